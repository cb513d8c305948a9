// SPDX-License-Identifier: GPL-3.0-or-later
// Every change of a design is one step: undone, the canvas and the output are exactly as before it;
// redone, exactly as after it.

#include "model/CPictureObject.h"
#include "model/CShapeObject.h"
#include "platform/ScreenDpi.h"
#include "properties/CFontCombo.h"
#include "properties/CSizeCombo.h"
#include "res/CommandIds.h"
#include "tests/DesignerWindow.h"
#include "tests/PublishedOutputs.h"
#include "tests/UserActions.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QClipboard>
#include <QColorDialog>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QMimeData>
#include <QTimer>
#include <QUndoStack>

#include <memory>

namespace {

// The user actions that Perform() can carry out. The data table of undoAndRedoGiveBackEachStep()
// pairs a value with the step name expected in the Undo menu, so a new value needs a branch there
// and a row in the table. Bold, Italic, Underline and Strikeout must stay next to each other in
// this order, because Perform() turns their distance from Bold into an array index.
enum class Edit
{
    CreateArea,
    CreateText,
    CreateButton,
    Delete,
    Move,
    Resize,
    ArrowKeys,
    Typing,
    Face,
    Size,
    Bold,
    Italic,
    Underline,
    Strikeout,
    Colour,
    LinkProperties,
    Cut,
    Paste,
    Duplicate,
    ButtonLabel,
    ButtonLink,
    ButtonLook,
    ButtonBold,
    CreateShape,
    InsertPicture,
    PasteButton,
    DuplicateShape,
    ShapeByDoubleClick,
    ShapeLookCommand,
    EditByKey
};

// What the user sees and what Publish would write.
struct Snapshot
{
    QImage canvas;
    // Contents of the published files, keyed by file name.
    QMap<QString, QByteArray> files;
    QStringList list;

    // The defaulted comparison goes through the fields one by one, so a field added here takes
    // part in it without further code. QImage compares pixels, not identity.
    friend bool operator==(const Snapshot&, const Snapshot&) = default;
};

// count link areas in the clipboard's form, spread over a 640 x 400 picture.
QJsonArray Areas(int count)
{
    // x stays within 0 to 499 and y within 0 to 299. With a size of 30 x 20, plus the 10 pixels a
    // paste adds, the areas still lie inside the picture and are not pushed back from its edge.
    // For i = 999: 36963 % 500 = 463 and 10989 % 300 = 189.
    QJsonArray areas;
    for (int i = 0; i < count; ++i)
        areas.append(QJsonObject{{"kind", "area"},
                                 {"name", QStringLiteral("Link #%1").arg(i + 1)},
                                 {"rect", QJsonArray{(i * 37) % 500, (i * 11) % 300, 30, 20}},
                                 {"link", "close"},
                                 {"address", ""},
                                 {"target", ""}});
    return areas;
}

void PutOnClipboard(const QByteArray& payload)
{
    // The clipboard takes ownership of the object in setMimeData(), so it is not deleted here.
    auto* data = new QMimeData;
    data->setData(CDesignWnd::kObjectsMimeType, payload);
    QApplication::clipboard()->setMimeData(data);
}

// Records the state at this moment. The bitmap is copied deeply, so that later painting on the
// canvas cannot change a snapshot that was taken earlier.
Snapshot Take(DesignerWindow& window)
{
    Snapshot snapshot;
    snapshot.canvas = window.Document().GetCanvasBitmap().copy();
    for (int row = 0; row < window.frame.ObjectList()->count(); ++row)
        snapshot.list.append(window.frame.ObjectList()->item(row)->text());
    snapshot.files = PublishedOutputs(window.Document());
    return snapshot;
}

} // namespace

// Lets an Edit travel in a QVariant, which addColumn<Edit>() and QFETCH rely on. The macro has to
// stand at global scope, outside the namespace above.
Q_DECLARE_METATYPE(Edit)

class TestUndo : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls initTestCase() once for the run, and init() and cleanup() around each test
    // function, and around each row where a function has data. A function whose name ends in _data
    // supplies the rows for the function of the same name without that ending.
    void initTestCase();
    void init();
    void cleanup();
    void undoAndRedoGiveBackEachStep_data();
    void undoAndRedoGiveBackEachStep();
    void keyRepeatsAreOneStep();
    void pasteBetweenWindowsAndKeepInsidePicture();
    void pasteOfManyObjectsIsOneStep();
    void pasteRefusesWhatItCannotTakeWhole_data();
    void pasteRefusesWhatItCannotTakeWhole();
    void noPasteWithoutPicture();
    void editorKeepsItsOwnUndo();

private:
    void Perform(Edit edit);
    // Sets the selection directly, without a mouse click, so that the command that follows has its
    // target.
    void Select(CDesignObject* object) { m_window->Canvas()->SetSelection(object); }

    // Declared before m_window, so it is destroyed after it: members go in reverse order, and a
    // window must not outlive the session it was made in.
    std::unique_ptr<IsolatedSession> m_session;
    std::unique_ptr<DesignerWindow> m_window;
    // Plain pointers to objects of the current window's design, not owned here. init() sets the
    // area and the text for each test, the button and the shape just for
    // undoAndRedoGiveBackEachStep(), so other tests must not use those two.
    CAreaObject* m_area = nullptr;
    CTextObject* m_text = nullptr;
    CButtonObject* m_button = nullptr;
    CShapeObject* m_shape = nullptr;
};

void TestUndo::initTestCase()
{
    // Set before the first window is made, so that all the tests lay out text at the same
    // resolution.
    SetScreenDpi(96);
    m_session = std::make_unique<IsolatedSession>();
}

void TestUndo::init()
{
    m_window = std::make_unique<DesignerWindow>();
    // If a check in init() fails, Qt Test records it and skips the test function, so the tests may
    // rely on the objects made here.
    QVERIFY(m_window->StartOnBlue());
    m_area = m_window->NewArea(QPoint(300, 200));
    m_text = m_window->NewText(QPoint(40, 40), QStringLiteral("Hello"));
    // Closes the text editor, so that a test starts with no editing in progress that could add to
    // its first step.
    m_window->Canvas()->CommitEditing();
    QVERIFY(m_area && m_text);
    // The steps of a button are tried on one of its own; the paste tests count objects.
    if (QTest::currentTestFunction() == QByteArrayView("undoAndRedoGiveBackEachStep")) {
        m_button = m_window->NewButton(QPoint(60, 320), QStringLiteral("Buy now"));
        m_window->Canvas()->CommitEditing();
        QVERIFY(m_button);
        QCOMPARE(m_button->GetText(), QStringLiteral("Buy now"));
        // A single click with the shape tool, without a drag, has to create a shape and leave it
        // selected; the selection is how the test gets hold of it. Edit::CreateShape covers the
        // drag.
        m_window->Canvas()->SetTool(DesignTool::Shape);
        QTest::mouseClick(m_window->Viewport(), Qt::LeftButton, {}, QPoint(250, 300));
        m_shape = dynamic_cast<CShapeObject*>(m_window->Canvas()->GetSelectedObject());
        QVERIFY(m_shape);
    }
    // Checked last, to show that creating the other objects has not changed the text.
    QCOMPARE(m_text->GetText(), QStringLiteral("Hello"));
}

void TestUndo::cleanup()
{
    // Destroys the window together with its undo stack, so that no step or object is carried over
    // into the next test or row.
    m_window.reset();
}

// Carries out one action by way of the mouse, the keys, the toolbar or the menus. A branch must
// leave exactly one new step on the undo stack, as the caller counts them. Branches that change an
// existing object select it first, and answers to dialogs are laid ready before the command that
// asks for them.
void TestUndo::Perform(Edit edit)
{
    CDesignWnd* canvas = m_window->Canvas();
    QWidget* viewport = m_window->Viewport();
    switch (edit) {
    case Edit::CreateArea:
        m_window->NewArea(QPoint(500, 50));
        break;
    case Edit::CreateText:
        m_window->NewText(QPoint(450, 300), QString());
        // Creating the object and closing its editor have to count together as one step, "Create
        // Text #2", not as a creation followed by an edit.
        canvas->CommitEditing();
        break;
    case Edit::CreateButton:
        m_window->NewButton(QPoint(450, 120), QString());
        canvas->CommitEditing();
        break;
    case Edit::ButtonLabel: {
        // A button has one line: Return adds no line break.
        Select(m_button);
        QTest::keyClick(canvas, Qt::Key_F2);
        auto* editor = dynamic_cast<CTextEdit*>(m_button->GetEditor());
        QVERIFY(editor);
        // Ctrl+End puts the cursor behind "Buy now" and drops any selection, so that the typed
        // text is added and does not replace the label.
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
        QTest::keyClick(editor, Qt::Key_Return);
        QTest::keyClicks(editor, QStringLiteral(" kaufen"));
        canvas->CommitEditing();
        QCOMPARE(m_button->GetText(), QStringLiteral("Buy now kaufen"));
        break;
    }
    case Edit::ButtonLink:
        Select(m_button);
        // The link values must be in place before the double-click, which uses them as the answer
        // for the link. The linkText is expected to become the button's label, and the whole
        // change to be a single step.
        m_window->link.kind = LinkKind::Mail;
        m_window->link.mailAddress = QStringLiteral("sales@example.com");
        m_window->link.linkText = QStringLiteral("Write to us");
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, m_button->GetRect().center());
        QCOMPARE(m_button->GetText(), QStringLiteral("Write to us"));
        break;
    case Edit::ButtonLook:
        Select(m_button);
        // Stands in for the dialog, which would otherwise wait for a user: it fills in the look
        // and returns true for accepted. It must be set before the command is triggered.
        canvas->SetButtonLookRunner([](ButtonLook& look) {
            look = {QColor(250, 200, 0), QColor(90, 40, 0), 3, 0, true};
            return true;
        });
        m_window->Trigger(Id::EditLook);
        break;
    case Edit::CreateShape:
        m_window->Canvas()->SetTool(DesignTool::Shape);
        m_window->Drag(QPoint(420, 40), QPoint(520, 90));
        QVERIFY(dynamic_cast<CShapeObject*>(canvas->GetSelectedObject()));
        break;
    case Edit::InsertPicture:
        // The path is the answer to the file question that the command asks, so it is stored
        // before the trigger.
        m_window->files[CMainFrame::FileChoice::PlacePicture] =
            m_window->PicturePath(QStringLiteral("Orange.JPG"));
        m_window->Trigger(Id::InsertPicture);
        QVERIFY(dynamic_cast<CPictureObject*>(canvas->GetSelectedObject()));
        break;
    case Edit::PasteButton:
        Select(m_button);
        // Copying must not add a step: the caller allows one for this whole branch, and that is
        // the paste.
        m_window->Trigger(Id::EditCopy);
        m_window->Trigger(Id::EditPaste);
        break;
    case Edit::DuplicateShape:
        Select(m_shape);
        m_window->Trigger(Id::EditDuplicate);
        break;
    case Edit::ShapeByDoubleClick:
    case Edit::ShapeLookCommand:
        Select(m_shape);
        // Both ways of changing a shape get the same answer, so they differ just in the route and
        // in the name of the step: "Look of Shape #1" for the command, "Edit Shape #1" for the
        // double-click.
        canvas->SetShapeLookRunner([](ShapeLook& look) {
            look = {ShapeKind::Ellipse, QColor(20, 160, 90), 70, QColor(0, 0, 0), 2, 0};
            return true;
        });
        if (edit == Edit::ShapeLookCommand)
            m_window->Trigger(Id::EditLook);
        else
            QTest::mouseDClick(viewport, Qt::LeftButton, {}, m_shape->GetRect().center());
        break;
    case Edit::ButtonBold:
        Select(m_button);
        m_window->frame.ToolbarAction(Id::StyleBold)->trigger();
        break;
    case Edit::EditByKey:
        Select(m_text);
        QTest::keyClick(canvas, Qt::Key_F2);
        // The keys below go to the editor widget, not to the canvas, so the editor has to be open
        // by now.
        QVERIFY(m_text->IsEditing());
        QTest::keyClicks(dynamic_cast<CTextEdit*>(m_text->GetEditor()), QStringLiteral(" there"));
        canvas->CommitEditing();
        break;
    case Edit::Delete:
        Select(m_area);
        QTest::keyClick(canvas, Qt::Key_Delete);
        break;
    case Edit::Move:
        Select(m_area);
        // The drag begins inside the area, away from its corners, so that it moves the area and
        // does not resize it.
        m_window->Drag(QPoint(340, 210), QPoint(360, 240));
        break;
    case Edit::Resize: {
        Select(m_area);
        const QRect rect = m_area->GetRect();
        // bottomRight() is the last pixel inside the rectangle, so 3 pixels further on lies just
        // outside it, where the corner can be gripped. An area at (300, 200) of 80 x 30 has its
        // bottomRight() at (379, 229), and the press lands on (382, 232).
        const QPoint corner = rect.bottomRight() + QPoint(3, 3);
        m_window->Drag(corner, corner + QPoint(30, 20));
        break;
    }
    case Edit::ArrowKeys:
        Select(m_text);
        canvas->setFocus();
        QTest::keyClick(canvas, Qt::Key_Right, Qt::ShiftModifier);
        break;
    case Edit::Typing:
        Select(m_text);
        // The point has to lie on the text, which init() places at (40, 40).
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, QPoint(60, 50));
        QVERIFY(m_text->IsEditing());
        QTest::keyClicks(dynamic_cast<CTextEdit*>(m_text->GetEditor()), QStringLiteral("Sale!"));
        canvas->CommitEditing();
        break;
    case Edit::Face:
        Select(m_text);
        // Picks an entry other than the current one. Choosing the same face again would change
        // nothing, and the caller demands a visible change.
        Choose(m_window->frame.FontList(), m_window->frame.FontList()->currentIndex() == 0 ? 1 : 0);
        break;
    case Edit::Size:
        Select(m_text);
        Choose(m_window->frame.SizeList(), m_window->frame.SizeList()->count() - 1);
        break;
    case Edit::Bold:
    case Edit::Italic:
    case Edit::Underline:
    case Edit::Strikeout: {
        Select(m_text);
        // Same order as in Edit: Italic minus Bold is 1, which selects Id::StyleItalic.
        const int ids[] = {Id::StyleBold, Id::StyleItalic, Id::StyleUnderline, Id::StyleStrikeOut};
        m_window->frame.ToolbarAction(ids[int(edit) - int(Edit::Bold)])->trigger();
        break;
    }
    case Edit::Colour:
        Select(m_text);
        // The timer is started before the trigger, because the trigger does not return while the
        // modal colour dialog is open. The dialog's own event loop then runs this function, which
        // picks a colour and accepts.
        QTimer::singleShot(0, [] {
            auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            chooser->setCurrentColor(QColor(250, 200, 0));
            chooser->accept();
        });
        m_window->frame.ToolbarAction(Id::StyleTextColor)->trigger();
        break;
    case Edit::LinkProperties:
        Select(m_area);
        m_window->link.kind = LinkKind::Mail;
        m_window->link.mailAddress = QStringLiteral("sales@example.com");
        QTest::mouseDClick(viewport, Qt::LeftButton, {}, m_area->GetRect().center());
        break;
    case Edit::Cut:
        Select(m_area);
        m_window->Trigger(Id::EditCut);
        break;
    case Edit::Paste:
        Select(m_text);
        m_window->Trigger(Id::EditCopy);
        m_window->Trigger(Id::EditPaste);
        break;
    case Edit::Duplicate:
        Select(m_area);
        m_window->Trigger(Id::EditDuplicate);
        break;
    }
}

void TestUndo::undoAndRedoGiveBackEachStep_data()
{
    // The step column holds the name without the "&Undo " in front. Numbers follow from init(),
    // which has already made Link #1, Text #1, Button #1 and Shape #1: a further object of those
    // kinds is #2, while the first picture is #1.
    QTest::addColumn<Edit>("edit");
    QTest::addColumn<QString>("step");
    QTest::newRow("create area") << Edit::CreateArea << "Create Link #2";
    QTest::newRow("create text") << Edit::CreateText << "Create Text #2";
    QTest::newRow("delete") << Edit::Delete << "Delete Link #1";
    QTest::newRow("move") << Edit::Move << "Move Link #1";
    QTest::newRow("resize") << Edit::Resize << "Resize Link #1";
    QTest::newRow("arrow keys") << Edit::ArrowKeys << "Move Text #1";
    QTest::newRow("typing") << Edit::Typing << "Edit Text #1";
    QTest::newRow("face") << Edit::Face << "Font of Text #1";
    QTest::newRow("size") << Edit::Size << "Size of Text #1";
    QTest::newRow("bold") << Edit::Bold << "Bold Text #1";
    QTest::newRow("italic") << Edit::Italic << "Italic Text #1";
    QTest::newRow("underline") << Edit::Underline << "Underline Text #1";
    QTest::newRow("strikeout") << Edit::Strikeout << "Strikeout Text #1";
    QTest::newRow("colour") << Edit::Colour << "Colour of Text #1";
    QTest::newRow("link properties") << Edit::LinkProperties << "Edit Link #1";
    QTest::newRow("cut") << Edit::Cut << "Cut Link #1";
    QTest::newRow("paste") << Edit::Paste << "Paste Text #2";
    QTest::newRow("duplicate") << Edit::Duplicate << "Duplicate Link #2";
    QTest::newRow("create button") << Edit::CreateButton << "Create Button #2";
    QTest::newRow("button label") << Edit::ButtonLabel << "Edit Button #1";
    QTest::newRow("button link") << Edit::ButtonLink << "Edit Button #1";
    QTest::newRow("button look") << Edit::ButtonLook << "Look of Button #1";
    QTest::newRow("button bold") << Edit::ButtonBold << "Bold Button #1";
    QTest::newRow("create shape") << Edit::CreateShape << "Create Shape #2";
    QTest::newRow("insert picture") << Edit::InsertPicture << "Create Picture #1";
    QTest::newRow("paste button") << Edit::PasteButton << "Paste Button #2";
    QTest::newRow("duplicate shape") << Edit::DuplicateShape << "Duplicate Shape #2";
    QTest::newRow("shape by double-click") << Edit::ShapeByDoubleClick << "Edit Shape #1";
    QTest::newRow("shape look") << Edit::ShapeLookCommand << "Look of Shape #1";
    QTest::newRow("edit by key") << Edit::EditByKey << "Edit Text #1";
}

void TestUndo::undoAndRedoGiveBackEachStep()
{
    QFETCH(Edit, edit);
    QFETCH(QString, step);
    QUndoStack& stack = m_window->Canvas()->UndoStack();
    const Snapshot before = Take(*m_window);
    // init() has already left steps on the stack, so the test counts from here and not from zero.
    const int steps = stack.count();

    Perform(edit);
    QCOMPARE(stack.count(), steps + 1);
    // The menu shows the name of the step on top of the stack, for example "&Undo Move Link #1";
    // this also proves that the new step is the expected one.
    QCOMPARE(m_window->frame.MenuAction(Id::EditUndo)->text(), QStringLiteral("&Undo ") + step);
    const Snapshot after = Take(*m_window);
    // Without this, an action that changed nothing would pass the comparisons below.
    QVERIFY(!(after == before));

    m_window->Trigger(Id::EditUndo);
    const Snapshot undone = Take(*m_window);
    QVERIFY(undone.canvas == before.canvas);
    QCOMPARE(undone.list, before.list);
    // The names are compared first, because the loop goes through the earlier files and would miss
    // one that undo left over. Going file by file then lets a failure report which file differs.
    QCOMPARE(undone.files.keys(), before.files.keys());
    for (const QString& name : before.files.keys())
        QVERIFY2(undone.files.value(name) == before.files.value(name), qPrintable(name));

    m_window->Trigger(Id::EditRedo);
    const Snapshot redone = Take(*m_window);
    QVERIFY(redone.canvas == after.canvas);
    QCOMPARE(redone.list, after.list);
    QVERIFY(redone.files == after.files);
}

void TestUndo::keyRepeatsAreOneStep()
{
    CDesignWnd* canvas = m_window->Canvas();
    Select(m_text);
    canvas->setFocus();
    const QPoint start = m_text->GetRect().topLeft();
    QUndoStack& stack = canvas->UndoStack();
    const int steps = stack.count();
    // A held key: one press, then repeats.
    QTest::keyPress(canvas, Qt::Key_Down);
    // These presses are not marked as repeats, so they count as separate steps even though no
    // release comes between them.
    for (int i = 0; i < 4; ++i)
        QTest::sendKeyEvent(QTest::KeyAction::Press, canvas, Qt::Key_Down, QString(), Qt::NoModifier, -1);
    // The last argument marks the event as an automatic repeat. Repeats are merged into the step
    // of the press before them.
    QKeyEvent repeat(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString(), true);
    for (int i = 0; i < 4; ++i)
        QApplication::sendEvent(canvas, &repeat);
    QCOMPARE(stack.count(), steps + 5); // five separate presses, the last with four repeats
    // Nine key events, one pixel each: five presses and four repeats.
    QCOMPARE(m_text->GetRect().topLeft(), start + QPoint(0, 9));
    m_window->Trigger(Id::EditUndo);
    // Undo takes back the fifth press with its four repeats, 5 pixels in one go, and so 9 becomes
    // 4.
    QCOMPARE(m_text->GetRect().topLeft(), start + QPoint(0, 4));
    m_window->Trigger(Id::EditRedo);
    QCOMPARE(m_text->GetRect().topLeft(), start + QPoint(0, 9));
    m_window->Trigger(Id::EditUndo);

    // Right after a link area is drawn, the keys move it too.
    CAreaObject* drawn = m_window->NewArea(QPoint(500, 300));
    canvas->setFocus();
    const QPoint drawnAt = drawn->GetRect().topLeft();
    QTest::keyClick(canvas, Qt::Key_Up);
    // No selection is made in between: the area just drawn must already be the selected object.
    QCOMPARE(drawn->GetRect().topLeft(), drawnAt + QPoint(0, -1));
    Select(m_text);

    // Kept inside the picture, however long the key is held.
    for (int i = 0; i < 100; ++i)
        QTest::keyClick(canvas, Qt::Key_Left, Qt::ShiftModifier);
    // The text was placed at x = 40, so 100 presses would carry it far past the left edge if
    // movement were not limited at 0.
    QCOMPARE(m_text->GetRect().left(), 0);
}

void TestUndo::pasteBetweenWindowsAndKeepInsidePicture()
{
    // Near the bottom right corner: a pasted copy moved 10 pixels on would stick out.
    Select(m_area);
    m_window->Trigger(Id::EditCopy);
    auto other = std::make_unique<DesignerWindow>();
    // The second window needs a picture before it accepts a paste; noPasteWithoutPicture() covers
    // a window that has none.
    other->frame.OnPictureChosen(QStringLiteral("Orange.JPG"));
    QVERIFY(other->frame.MenuAction(Id::EditPaste)->isEnabled());
    other->Trigger(Id::EditPaste);
    auto* pasted = dynamic_cast<CAreaObject*>(other->Canvas()->GetSelectedObject());
    QVERIFY(pasted);
    QCOMPARE(pasted->GetAddress(), QStringLiteral("https://example.com/a"));
    QCOMPARE(pasted->GetRect(), m_area->GetRect().translated(10, 10));
    QCOMPARE(pasted->GetName(), QStringLiteral("Link #1")); // a name of the window it lands in

    // A 10 x 10 area here ends exactly at the corner of the 640 x 400 picture. Shifted by 10 it
    // would reach to 650 x 410, so the copy is held back on both axes and lands exactly on the
    // original.
    m_area->SetRect(QRect(630, 390, 10, 10));
    Select(m_area);
    m_window->Trigger(Id::EditDuplicate);
    const QRect copy = m_window->Canvas()->GetSelectedObject()->GetRect();
    QCOMPARE(copy, QRect(630, 390, 10, 10));

    // Something else on the clipboard is not pasted.
    QApplication::clipboard()->setText(QStringLiteral("plain text"));
    // Asked of the window that could paste a moment ago and still has its picture, so the
    // clipboard's content alone decides.
    QVERIFY(!other->frame.MenuAction(Id::EditPaste)->isEnabled());
}

void TestUndo::pasteOfManyObjectsIsOneStep()
{
    PutOnClipboard(QJsonDocument(Areas(1000)).toJson(QJsonDocument::Compact));
    QUndoStack& stack = m_window->Canvas()->UndoStack();
    const int steps = stack.count();
    m_window->Trigger(Id::EditPaste);
    QCOMPARE(stack.count(), steps + 1);
    QCOMPARE(stack.undoText(), QStringLiteral("Paste 1000 objects"));
    // The area and the text from init() plus 1000 pasted objects; the last one therefore has index
    // 1001.
    QCOMPARE(m_window->Document().Objects().GetCount(), 1002);
    QCOMPARE(m_window->frame.ObjectList()->count(), 1002);
    CDesignObject* last = m_window->Document().Objects().GetAt(1001);
    QCOMPARE(m_window->Canvas()->GetSelectedObject(), last);
    // The last area was built with i = 999 at (463, 189); 10 pixels on makes (473, 199).
    QCOMPARE(last->GetRect(), QRect(473, 199, 30, 20)); // 10 pixels on from where it was copied

    m_window->Trigger(Id::EditUndo);
    QCOMPARE(m_window->Document().Objects().GetCount(), 2);
    QCOMPARE(m_window->frame.ObjectList()->count(), 2);
    // The objects left must be the two from before the paste, not just any two.
    QCOMPARE(m_window->frame.ObjectList()->item(1)->text(), m_text->GetName());
    m_window->Trigger(Id::EditRedo);
    QCOMPARE(m_window->Document().Objects().GetCount(), 1002);
    QCOMPARE(m_window->frame.ObjectList()->count(), 1002);
    // Compares pointers: redo has to bring back the very same object, not an equal new one, so
    // undo must keep the removed objects alive.
    QCOMPARE(m_window->Document().Objects().GetAt(1001), last);
}

void TestUndo::pasteRefusesWhatItCannotTakeWhole_data()
{
    QTest::addColumn<QByteArray>("payload");
    QTest::addColumn<QString>("message");
    const QString damaged =
        QStringLiteral("Nothing was pasted: the objects on the clipboard are damaged or more than 100000.");
    auto json = [](const QJsonArray& array) {
        return QJsonDocument(array).toJson(QJsonDocument::Compact);
    };
    // One above the limit of 100000 for a single paste.
    QTest::newRow("more objects than a paste takes") << json(Areas(100001)) << damaged;
    QJsonArray oneBad = Areas(3);
    // toObject() gives a copy, so the changed object has to be written back into the array. Its
    // neighbours stay valid, which shows that one bad entry makes the whole paste fail.
    QJsonObject circle = oneBad.at(1).toObject();
    circle[QLatin1String("kind")] = QStringLiteral("circle");
    oneBad[1] = circle;
    QTest::newRow("one damaged object among good ones") << json(oneBad) << damaged;
    // Valid JSON, but an object at the top level where an array is expected.
    QTest::newRow("no list of objects") << QByteArray("{\"kind\": \"area\"}") << damaged;
    // 99999 objects pass the limit of a single paste, but with the two already in the design they
    // would make 100001, one too many.
    QTest::newRow("more than a design holds")
        << json(Areas(99999)) << QStringLiteral("Nothing was pasted: a design holds at most 100000 objects.");
}

// A refused paste is all or nothing: the design, the object list and the undo stack stay as they
// were, and the message pane gives the reason.
void TestUndo::pasteRefusesWhatItCannotTakeWhole()
{
    QFETCH(QByteArray, payload);
    QFETCH(QString, message);
    PutOnClipboard(payload);
    const int steps = m_window->Canvas()->UndoStack().count();
    m_window->Trigger(Id::EditPaste);
    QCOMPARE(m_window->Document().Objects().GetCount(), 2);
    QCOMPARE(m_window->frame.ObjectList()->count(), 2);
    QCOMPARE(m_window->Canvas()->UndoStack().count(), steps);
    QCOMPARE(m_window->frame.MessagePane()->text(), message);
}

void TestUndo::noPasteWithoutPicture()
{
    // The clipboard holds a valid area, so the missing picture is the one thing that can prevent
    // the paste.
    PutOnClipboard(QJsonDocument(Areas(1)).toJson(QJsonDocument::Compact));
    DesignerWindow bare;
    QVERIFY(!bare.frame.MenuAction(Id::EditPaste)->isEnabled());
    // Called directly, past the disabled menu entry, so that Paste() itself has to refuse as well.
    bare.Canvas()->Paste();
    QCOMPARE(bare.Document().Objects().GetCount(), 0);
    QCOMPARE(bare.frame.ObjectList()->count(), 0);
    QCOMPARE(bare.Canvas()->UndoStack().count(), 0);
}

void TestUndo::editorKeepsItsOwnUndo()
{
    // Inside the text editor Ctrl+Z undoes typing there, not a step of the design.
    Select(m_text);
    QTest::mouseDClick(m_window->Viewport(), Qt::LeftButton, {}, QPoint(60, 50));
    auto* editor = dynamic_cast<CTextEdit*>(m_text->GetEditor());
    QVERIFY(editor);
    // Moves the cursor to the end of the line and drops any selection the double-click made, so
    // that "XY" is appended.
    QTest::keyClick(editor, Qt::Key_End);
    QTest::keyClicks(editor, QStringLiteral("XY"));
    // Counted after the typing and before Ctrl+Z, so that a design step undone by mistake would
    // show.
    const int steps = m_window->Canvas()->UndoStack().count();
    QTest::keyClick(editor, Qt::Key_Z, Qt::ControlModifier);
    // An undo of the design in place of the typing could have closed the editor; it must still be
    // open.
    QVERIFY(m_text->IsEditing());
    QCOMPARE(m_window->Canvas()->UndoStack().count(), steps);
    QVERIFY(!editor->toPlainText().endsWith(QStringLiteral("XY")));
}

// Supplies main() with a QApplication, which the windows need. The moc include below is required
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestUndo)
#include "tst_undo.moc"
