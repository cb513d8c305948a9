// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CMainFrame.h"
#include "app/CObjectListBox.h"
#include "canvas/CDesignWnd.h"
#include "canvas/CTextEdit.h"
#include "canvas/DesignTool.h"
#include "model/CAreaObject.h"
#include "model/CTextObject.h"
#include "model/LinkProperties.h"
#include "platform/ScreenDpi.h"
#include "properties/CFontCombo.h"
#include "properties/CSizeCombo.h"
#include "res/CommandIds.h"

#include <QAbstractItemView>
#include <QAction>
#include <QColorDialog>
#include <QFontDatabase>
#include <QImage>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "tests/ProgramFolder.h"
#include "tests/UserActions.h"

namespace {

// Chooses an entry as the user does: the list drops down, the entry is picked, Enter confirms it.
void Choose(QComboBox* list, const QString& text)
{
    // A failed check returns from this helper only. The test is marked as failed, but its caller
    // runs on.
    const int index = list->findText(text);
    QVERIFY2(index >= 0, qPrintable(text));
    Choose(list, index);
}

} // namespace

// Each test gets a fresh main window and works it with clicks and keys where it can, then compares
// the selected object, its open editor and the toolbar. These three have to agree after every
// change.
class TestStylePanel : public QObject
{
    Q_OBJECT
private slots:
    // Fixes the conversion from points to pixels at 96/72, on which the expected heights and pixel
    // sizes below rest.
    void initTestCase() { SetScreenDpi(96); }
    void init();
    void cleanup();

    void listsLieOverTheirRoom();
    void listsShowAScrollBar_data();
    void listsShowAScrollBar();
    void styleBarFollowsSelection_data();
    void styleBarFollowsSelection();
    void boldButton_data();
    void boldButton();
    void faceChoiceKeepsSizeAndStyles();
    void sizeChoice_data();
    void sizeChoice();
    void colourButtonStartsFromTheObjectsColour();
    void lookCommands_data();
    void lookCommands();
    void fontListHasEachFaceOnce();
    void fontListFillsFromTheFontSystem();
    void fontListServesBeforeItFills_data();
    void fontListServesBeforeItFills();

private:
    // The two default positions lie apart, so an area made after a text object is not clicked onto
    // the same spot.
    CTextObject* NewText(QPoint at = QPoint(40, 40));
    CAreaObject* NewArea(QPoint at = QPoint(300, 200));
    void Click(int commandId);
    // Looked up by object name, so the toolbar has to keep the name "styleToolbar".
    QToolBar* StyleToolbar() const { return m_frame->findChild<QToolBar*>(QStringLiteral("styleToolbar")); }

    // Both are made anew by init() for each test and row, and deleted by cleanup().
    ProgramFolder* m_folder = nullptr;
    CMainFrame* m_frame = nullptr;
};

void TestStylePanel::init()
{
    m_folder = new ProgramFolder({{QStringLiteral("Sand.png"), QColor(240, 230, 200)}}, QSize(800, 500));
    m_frame = new CMainFrame(nullptr, m_folder->root.path());
    // Designs made here are thrown away unsaved without the question that would wait for an answer.
    m_frame->SetSaveQuestion([] { return QMessageBox::Discard; });
    // cleanup() deletes the window itself; if closing deleted it too, that would be a second
    // delete.
    m_frame->setAttribute(Qt::WA_DeleteOnClose, false);
    // Answers as a cancelled dialog would, so that no modal window stops a test.
    m_frame->Canvas()->SetLinkDialogRunner([](LinkProperties&) { return false; });
    m_frame->show();
    QVERIFY(QTest::qWaitForWindowActive(m_frame));
    // The font list fills from the event loop some time after the window is made, so tests that
    // pick a face must not start earlier.
    QTRY_VERIFY(m_frame->FontList()->count() > 0);
    m_frame->OnPictureChosen(QStringLiteral("Sand.png"));
}

void TestStylePanel::cleanup()
{
    // The window goes first, since it was built on the folder's path.
    delete m_frame;
    delete m_folder;
}

CTextObject* TestStylePanel::NewText(QPoint at)
{
    // Makes the object as a user does, with the tool and a click on the canvas. The new object has
    // to be selected with its editor open, and callers rely on both.
    m_frame->Canvas()->SetTool(DesignTool::Text);
    QTest::mouseClick(m_frame->Canvas()->viewport(), Qt::LeftButton, {}, at);
    auto* text = dynamic_cast<CTextObject*>(m_frame->Canvas()->GetSelectedObject());
    // QVERIFY returns without a value and so cannot be used in a function that returns a pointer.
    // Hence qFatal, which ends the whole run.
    if (!text || !dynamic_cast<CTextEdit*>(text->GetEditor()))
        qFatal("no text object in editing");
    return text;
}

CAreaObject* TestStylePanel::NewArea(QPoint at)
{
    // Works as NewText() does, but a link area is only checked for being selected.
    m_frame->Canvas()->SetTool(DesignTool::Area);
    QTest::mouseClick(m_frame->Canvas()->viewport(), Qt::LeftButton, {}, at);
    auto* area = dynamic_cast<CAreaObject*>(m_frame->Canvas()->GetSelectedObject());
    if (!area)
        qFatal("no link area selected");
    return area;
}

void TestStylePanel::Click(int commandId)
{
    // Clicks the real button instead of triggering the action, so a disabled or missing button
    // shows up as a failure in the caller's checks.
    QTest::mouseClick(StyleToolbar()->widgetForAction(m_frame->ToolbarAction(commandId)), Qt::LeftButton);
}

void TestStylePanel::listsLieOverTheirRoom()
{
    QCOMPARE(m_frame->FontList()->parentWidget(), StyleToolbar());
    QCOMPARE(m_frame->SizeList()->parentWidget(), StyleToolbar());
    const QRect font = m_frame->FontList()->geometry();
    const QRect size = m_frame->SizeList()->geometry();
    // Only left, top and width are fixed, so the height is set to 0 on both sides. The size list
    // starts at 189, which leaves 11 pixels after the 178 of the font list. The height just has to
    // fit in the toolbar, as checked below.
    QCOMPARE(QRect(font.left(), font.top(), font.width(), 0), QRect(0, 0, 178, 0));
    QCOMPARE(QRect(size.left(), size.top(), size.width(), 0), QRect(189, 0, 68, 0));
    QVERIFY(font.bottom() < StyleToolbar()->height());
    QCOMPARE(m_frame->SizeList()->font(), m_frame->ObjectList()->font());
    QStringList sizes;
    for (int i = 0; i < m_frame->SizeList()->count(); ++i)
        sizes.append(m_frame->SizeList()->itemText(i));
    QCOMPARE(sizes, QStringList({"8", "9", "10", "11", "12", "14", "16", "18", "20", "22", "24", "26", "28",
                                 "36", "48", "72"}));
}

void TestStylePanel::listsShowAScrollBar_data()
{
    QTest::addColumn<bool>("fontList");
    QTest::newRow("font list") << true;
    QTest::newRow("size list") << false;
}

// Both lists hold more entries than their drop-down has rows: the scroll bar says so.
void TestStylePanel::listsShowAScrollBar()
{
    QFETCH(bool, fontList);
    // The lists are enabled only while a text object is selected.
    NewText();
    QComboBox* list = fontList ? static_cast<QComboBox*>(m_frame->FontList()) : m_frame->SizeList();
    // Twenty made-up faces, "Face 00" to "Face 19", make the result independent of the fonts
    // installed. The size list has its own fixed entries.
    if (fontList) {
        QStringList faces;
        for (int i = 0; i < 20; ++i)
            faces.append(QStringLiteral("Face %1").arg(i, 2, 10, QLatin1Char('0')));
        m_frame->FontList()->FillFontList(faces);
    }
    QVERIFY(list->isEnabled());
    // A precondition of the test: with fewer entries than rows, no scroll bar would be due.
    QVERIFY(list->count() > list->maxVisibleItems());

    list->showPopup();
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    QVERIFY(view->verticalScrollBarPolicy() != Qt::ScrollBarAlwaysOff);
    // The bar may appear only once the popup has been laid out, so this waits instead of checking
    // once.
    QTRY_VERIFY(view->verticalScrollBar()->isVisible());
    QVERIFY(view->verticalScrollBar()->maximum() > 0);
    list->hidePopup();
}

void TestStylePanel::styleBarFollowsSelection_data()
{
    QTest::addColumn<QStringList>("made");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("size");

    const QString defaultFace = CTextStyle::DefaultFont().faceName;
    QTest::newRow("nothing") << QStringList() << false << ""
                             << "";
    QTest::newRow("link area") << QStringList{"area"} << false << ""
                               << "";
    // A new text object starts with the default face at 10 points and with every style button off.
    QTest::newRow("new text object") << QStringList{"text"} << true << defaultFace << "10";
    // Disabled lists keep showing the last text object's face and size.
    QTest::newRow("link area after text") << QStringList{"text", "area"} << false << defaultFace << "10";
}

void TestStylePanel::styleBarFollowsSelection()
{
    QFETCH(QStringList, made);
    QFETCH(bool, enabled);
    QFETCH(QString, face);
    QFETCH(QString, size);

    // The object made last is the selected one, so "text", "area" ends with the area selected.
    for (const QString& kind : made) {
        if (kind == QLatin1String("text"))
            NewText();
        else
            NewArea();
    }
    // Relies on the style command ids being consecutive; an id added between these two is tested
    // as well. No button may be checked, even for a new text object.
    for (int id = Id::StyleBold; id <= Id::StyleTextColor; ++id) {
        QCOMPARE(m_frame->ToolbarAction(id)->isEnabled(), enabled);
        QVERIFY(!m_frame->ToolbarAction(id)->isChecked());
    }
    QCOMPARE(m_frame->FontList()->isEnabled(), enabled);
    QCOMPARE(m_frame->SizeList()->isEnabled(), enabled);
    QCOMPARE(m_frame->FontList()->currentText(), face);
    QCOMPARE(m_frame->SizeList()->currentText(), size);
}

void TestStylePanel::boldButton_data()
{
    QTest::addColumn<int>("weight");
    QTest::addColumn<int>("toggled");

    QTest::newRow("normal") << 400 << 700;
    QTest::newRow("bold") << 700 << 400;
    // Anything heavier than normal toggles back to 400, so 600 does not go up to 700 first.
    QTest::newRow("semibold counts as bold") << 600 << 400;
}

void TestStylePanel::boldButton()
{
    QFETCH(int, weight);
    QFETCH(int, toggled);

    CTextObject* text = NewText();
    // The weight is set directly on the object, since 600 is not a value the button itself
    // produces.
    FontDescription font = text->GetStyle().m_font.Description();
    font.weight = weight;
    text->SetFontDescription(font);
    // Comparing with 400 is enough because the rows hold only 400, 600 and 700.
    QCOMPARE(m_frame->ToolbarAction(Id::StyleBold)->isChecked(), weight != 400);

    Click(Id::StyleBold);
    QCOMPARE(text->GetStyle().m_font.Description().weight, toggled);
    QCOMPARE(m_frame->ToolbarAction(Id::StyleBold)->isChecked(), toggled != 400);
    // The open editor takes the new font at once.
    auto* editor = dynamic_cast<CTextEdit*>(text->GetEditor());
    QVERIFY(editor);
    QCOMPARE(editor->font().weight(), QFont::Weight(toggled));
}

void TestStylePanel::faceChoiceKeepsSizeAndStyles()
{
    CTextObject* text = NewText();
    // Size and styles are set away from their defaults first; otherwise a choice that reset them
    // would go unnoticed.
    text->SetPointSize(14);
    Click(Id::StyleBold);
    Click(Id::StyleItalic);
    Click(Id::StyleUnderline);
    // A face that is not listed gives index -1 and then an empty text, so the check below fails on
    // a machine without DejaVu Serif.
    const QString face =
        m_frame->FontList()->itemText(m_frame->FontList()->findText(QStringLiteral("DejaVu Serif")));
    QVERIFY(!face.isEmpty());

    Choose(m_frame->FontList(), face);
    QCOMPARE(text->GetFaceName(), face);
    QCOMPARE(text->GetPointSize(), 14);
    QVERIFY(text->IsStyleOn(TextStyle::Bold));
    QVERIFY(text->IsStyleOn(TextStyle::Italic));
    QVERIFY(text->IsStyleOn(TextStyle::Underline));
    // Never clicked above, so this shows that choosing a face does not switch on a style either.
    QVERIFY(!text->IsStyleOn(TextStyle::StrikeOut));
    QCOMPARE(m_frame->SizeList()->currentText(), QStringLiteral("14"));
    QCOMPARE(dynamic_cast<CTextEdit*>(text->GetEditor())->font().family(), face);
}

void TestStylePanel::sizeChoice_data()
{
    QTest::addColumn<QString>("chosen");
    QTest::addColumn<int>("height");

    // Heights are negative and count pixels, from points * 96 / 72. So 72 gives 96, 24 gives 32,
    // and 8 gives 10.67, which is rounded to 11.
    QTest::newRow("72") << "72" << -96;
    QTest::newRow("8") << "8" << -11;
    QTest::newRow("24") << "24" << -32;
}

void TestStylePanel::sizeChoice()
{
    QFETCH(QString, chosen);
    QFETCH(int, height);

    CTextObject* text = NewText();
    // Taken before the choice, to show that even 72 points does not resize the object.
    const QRect rect = text->GetRect();
    Choose(m_frame->SizeList(), chosen);
    QCOMPARE(text->GetPointSize(), chosen.toInt());
    QCOMPARE(text->GetStyle().m_font.Description().height, height);
    // The editor changes font at once; the object keeps its rectangle.
    QCOMPARE(dynamic_cast<CTextEdit*>(text->GetEditor())->font().pixelSize(), -height);
    QCOMPARE(text->GetRect(), rect);
    QCOMPARE(m_frame->SizeList()->currentText(), chosen);
}

void TestStylePanel::lookCommands_data()
{
    QTest::addColumn<QKeySequence>("keys");
    // Used only when keys is empty. Of the spacing row's text just the leading "s" matters: it
    // selects the branch that presses S, Down, Down and Enter.
    QTest::addColumn<QString>("menuKeys"); // typed into the Look button's menu, without keys
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("value");
    QTest::newRow("centre by keys") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E) << ""
                                    << "align" << int(TextAlign::Centre);
    QTest::newRow("right by keys") << QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R) << ""
                                   << "align" << int(TextAlign::Right);
    QTest::newRow("right from the Look menu") << QKeySequence() << "r"
                                              << "align" << int(TextAlign::Right);
    // Down from the first entry of the spacing menu: 1.00, 1.15, 1.50.
    QTest::newRow("spacing 1.5 from the Look menu") << QKeySequence() << "s\x1b\x1b"
                                                    << "spacing" << 150;
    QTest::newRow("shadow from the Look menu") << QKeySequence() << "h"
                                               << "shadow" << 1;
}

// Each look command changes the selected text in one undo step, reached by keys or the Look button.
void TestStylePanel::lookCommands()
{
    QFETCH(QKeySequence, keys);
    QFETCH(QString, menuKeys);
    QFETCH(QString, field);
    QFETCH(int, value);

    CTextObject* text = NewText();
    QTest::keyClicks(text->GetEditor() ? dynamic_cast<CTextEdit*>(text->GetEditor()) : nullptr,
                     QStringLiteral("Sale"));
    // Ends the typing first, so that the look command becomes an undo step of its own and undoing
    // it leaves "Sale" in place.
    m_frame->Canvas()->CommitEditing();
    const TextLook plain = text->GetStyle().m_look;
    // Reads the field afresh on each call and turns it into an int, so that one comparison serves
    // alignment, spacing and shadow.
    const auto read = [&] {
        const TextLook& look = text->GetStyle().m_look;
        if (field == QLatin1String("align"))
            return int(look.align);
        if (field == QLatin1String("spacing"))
            return look.lineSpacing;
        return int(look.shadow);
    };
    if (!keys.isEmpty()) {
        QTest::keySequence(m_frame, keys);
    } else {
        auto* look = StyleToolbar()->findChild<QToolButton*>(QStringLiteral("lookButton"));
        QVERIFY(look);
        bool typed = false;
        // Queued before the click, because the click may stay inside the menu's own event loop
        // until the menu closes. Keys sent after it would then come too late.
        QTimer::singleShot(0, [&] {
            QWidget* menu = QApplication::activePopupWidget();
            QVERIFY(menu);
            if (menuKeys.startsWith('s')) {
                QTest::keyClick(menu, Qt::Key_S);
                QWidget* spacing = QApplication::activePopupWidget();
                // The popup has to be a different one from the Look menu, which proves that S
                // opened the spacing submenu.
                QVERIFY(spacing && spacing != menu);
                QTest::keyClick(spacing, Qt::Key_Down);
                QTest::keyClick(spacing, Qt::Key_Down);
                QTest::keyClick(spacing, Qt::Key_Enter);
            } else {
                QTest::keyClicks(menu, menuKeys);
            }
            // A failed check above leaves only the lambda, so typed stays false and the wait below
            // fails as well.
            typed = true;
        });
        QTest::mouseClick(look, Qt::LeftButton);
        QTRY_VERIFY(typed);
    }
    // Waits, since the command may run only after the menu has closed.
    QTRY_COMPARE(read(), value);
    QCOMPARE(text->GetText(), QStringLiteral("Sale"));

    QTRY_VERIFY(!QApplication::activePopupWidget());
    // The offscreen platform leaves the closed menu the active window, so undo is chosen from its menu.
    m_frame->MenuAction(Id::EditUndo)->trigger();
    // A single undo must bring back the whole earlier look, which shows that the command made one
    // step and not several.
    QCOMPARE(text->GetStyle().m_look, plain);
    m_frame->MenuAction(Id::EditRedo)->trigger();
    QCOMPARE(read(), value);
}

void TestStylePanel::colourButtonStartsFromTheObjectsColour()
{
    CTextObject* text = NewText();
    const QColor blue(20, 40, 200);
    // The colours shown when the chooser opens, one per run. They start out invalid, so a chooser
    // that never appeared fails the comparisons at the end.
    QColor presets[2];

    // First the user picks blue, then opens the chooser again and cancels.
    for (int run = 0; run < 2; ++run) {
        // Queued before the button is clicked, because the chooser is modal and Click() returns
        // only after it is closed.
        QTimer::singleShot(0, [&, run] {
            auto* chooser = qobject_cast<QColorDialog*>(QApplication::activeModalWidget());
            QVERIFY(chooser);
            presets[run] = chooser->currentColor();
            if (run == 0) {
                chooser->setCurrentColor(blue);
                chooser->accept();
            } else {
                chooser->reject();
            }
        });
        Click(Id::StyleTextColor);
        // Holds after both runs: accepting sets blue, and cancelling must leave it as it is.
        QCOMPARE(text->GetStyle().m_textColor, blue);
    }
    QCOMPARE(presets[0], QColor(Qt::black));
    QCOMPARE(presets[1], blue);
}

void TestStylePanel::fontListHasEachFaceOnce()
{
    CFontCombo list;
    // Eight names give four entries: the one starting with "@" is dropped, and names that differ
    // only in case count as one. Sorting ignores case too, so "arial" stands between "Alpha" and
    // "Beta".
    list.FillFontList({"Zeta Sans", "@Vertical Face", "arial", "Beta", "Arial", "ARIAL", "beta", "Alpha"});
    QStringList items;
    for (int i = 0; i < list.count(); ++i)
        items.append(list.itemText(i));
    // The first report of a face is the one listed.
    QCOMPARE(items, QStringList({"Alpha", "arial", "Beta", "Zeta Sans"}));
    // Filling the list selects nothing.
    QCOMPARE(list.currentIndex(), -1);

    FontDescription description;
    description.SetFaceName(QStringLiteral("untouched"));
    // With nothing selected the call returns -1 and leaves the description alone.
    QCOMPARE(list.GetSelectedLogFont(description), -1);
    QCOMPARE(description.faceName, QStringLiteral("untouched"));

    // The name is found whatever its case, but the description gets the list's spelling. "Zeta
    // Sans" is the last of four entries, so its index is 3.
    list.SelectFaceName(QStringLiteral("ZETA SANS"));
    QCOMPARE(list.GetSelectedLogFont(description), 3);
    QCOMPARE(description.faceName, QStringLiteral("Zeta Sans"));
    // An unknown face keeps the earlier selection instead of clearing it.
    list.SelectFaceName(QStringLiteral("Not Installed"));
    QCOMPARE(list.currentIndex(), 3);
}

void TestStylePanel::fontListFillsFromTheFontSystem()
{
    CFontCombo list;
    // Filled from the event loop, not while being made.
    QCOMPARE(list.count(), 0);
    QTRY_VERIFY(list.count() > 0);

    QStringList items;
    for (int i = 0; i < list.count(); ++i) {
        const QString face = list.itemText(i);
        QVERIFY2(!face.startsWith(QLatin1Char('@')), qPrintable(face));
        QVERIFY2(QFontDatabase::isSmoothlyScalable(face), qPrintable(face));
        // Shown in its own face at 9 points.
        const QFont shown = list.itemData(i, Qt::FontRole).value<QFont>();
        QCOMPARE(shown.family(), face);
        // 9 points at 96 dpi are 9 * 96 / 72 = 12 pixels.
        QCOMPARE(shown.pixelSize(), 12);
        // Kept in lower case, so that the checks for duplicates and order below ignore case, as
        // the list does.
        items.append(face.toLower());
    }
    QStringList unique = items;
    unique.removeDuplicates();
    QCOMPARE(unique.size(), items.size());
    QStringList sorted = items;
    sorted.sort();
    QCOMPARE(items, sorted);
    // A new text object's face is one the list offers; the generic names are not.
    QVERIFY(list.findText(CTextStyle::DefaultFont().faceName) >= 0);
    QCOMPARE(list.findText(QStringLiteral("Sans Serif")), -1);
}

void TestStylePanel::fontListServesBeforeItFills_data()
{
    QTest::addColumn<bool>("dropDown");
    QTest::newRow("a face selected") << false;
    QTest::newRow("the list dropped down") << true;
}

// The faces are asked for on a worker; a list used before its report comes has them all the same,
// and the late report changes nothing.
void TestStylePanel::fontListServesBeforeItFills()
{
    QFETCH(bool, dropDown);
    const QString face = CTextStyle::DefaultFont().faceName;
    CFontCombo list;
    // Nothing lets the event loop run between this check and the use below, so the faces cannot
    // have come from the worker's report.
    QCOMPARE(list.count(), 0);
    if (dropDown) {
        list.showPopup();
        QVERIFY(list.view()->isVisible());
    } else {
        list.SelectFaceName(face);
    }
    const int faces = list.count();
    QVERIFY(faces > 0);
    const int selected = list.currentIndex();
    // Dropping the list down fills it but selects nothing, while selecting a face does both.
    QCOMPARE(selected >= 0, !dropDown);
    // Compared without case, since the list may spell the face differently.
    if (!dropDown)
        QCOMPARE(list.currentText().toLower(), face.toLower());

    // Runs the event loop long enough for the late report to arrive. It must neither add entries
    // nor move the selection.
    QTest::qWait(100);
    QCOMPARE(list.count(), faces);
    QCOMPARE(list.currentIndex(), selected);
}

// Makes a full QApplication, which the widgets here need.
QTEST_MAIN(TestStylePanel)
#include "tst_stylepanel.moc"
