// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/CDesignWnd.h"
#include "canvas/CanvasHost.h"
#include "canvas/DesignTool.h"
#include "model/CAreaObject.h"
#include "model/CTextObject.h"
#include "model/InPlaceEditor.h"
#include "model/LinkProperties.h"
#include "platform/DrawingSurface.h"
#include "platform/ScreenDpi.h"
#include "tests/UserActions.h"

#include <QApplication>
#include <QImage>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QPointer>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

// Takes exclusive right and bottom edges, unlike QRect's own two-corner constructor. Edges(100,
// 100, 300, 150) is 200 wide and 50 high, and its last pixel is (299, 149). Expected rectangles in
// the tests can thus be written with the same numbers as the drag that makes them.
QRect Edges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

// No two neighbouring pixels alike, so that a misplaced copy shows.
QString MakePicture(const QTemporaryDir& folder, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    // One step across changes red by 7, one step down changes green by 5, both modulo 256, so a
    // copy that is off by a single pixel in either direction gives a different colour.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y,
                             qRgb((x * 7 + y) & 0xFF, (y * 5 + 40) & 0xFF, (x * 3 + y * 2 + 90) & 0xFF));
    // The size is part of the name, so a second picture of another size in the same folder does
    // not overwrite the first; newPictureDiscardsDesign() relies on this.
    const QString path =
        folder.filePath(QStringLiteral("picture%1x%2.png").arg(size.width()).arg(size.height()));
    // QVERIFY cannot be used here because it returns without a value; qFatal ends the run instead
    // of letting a test go on without its picture.
    if (!picture.save(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Stands in for the canvas's surroundings and keeps the calls in order. The lists hold bare
// pointers that the tests compare but do not dereference, so an entry may outlive its object.
class RecordingHost : public CanvasHost
{
public:
    QList<CDesignObject*> added;
    QList<CDesignObject*> synced;
    QList<CDesignObject*> removed;
    int toolUpdates = 0;

    void SyncSelection(CDesignObject* object) override { synced.append(object); }
    void UpdateToolButtons() override { ++toolUpdates; }
    void RemoveObjectFromList(CDesignObject* object) override { removed.append(object); }
    void AddObjectToList(CDesignObject* object) override { added.append(object); }
    void OnObjectChanged(CDesignObject*) override {}
    // Answers at once with no colour, so no dialog can block a test run.
    std::optional<QColor> ChooseColor(const QColor&) override { return std::nullopt; }
};

// The smallest real in-place editor: a plain-text edit over the text's rectangle.
class PlainEditor : public InPlaceEditor
{
public:
    // The edit is a child of the given widget, so the rectangle is in that widget's coordinates.
    // Canvas passes the viewport, which makes it window coordinates with the scrolling already
    // taken into account.
    PlainEditor(QWidget* parent, const QRect& rect, const QFont& font) : m_edit(new QPlainTextEdit(parent))
    {
        m_edit->setGeometry(rect);
        m_edit->setFont(font);
        m_edit->show();
    }
    // Deleting the child directly also takes it off its parent's list, so the parent does not
    // delete it again. It also clears the QPointers in Canvas::editors, which is how the tests
    // notice a closed editor.
    ~PlainEditor() override { delete m_edit; }

    // QPlainTextEdit separates lines with a bare line feed while the text objects hold CR LF, so
    // "Hello\nthere" in the edit is handed back as "Hello\r\nthere".
    QString Text() const override
    {
        return m_edit->toPlainText().replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    }
    void SetText(const QString& text) override { m_edit->setPlainText(text); }
    void ApplyFont(const QFont& font) override { m_edit->setFont(font); }
    void SelectAllAndFocus() override
    {
        m_edit->selectAll();
        m_edit->setFocus();
    }

    // Public so that Canvas can keep a QPointer to the edit after ownership of the editor has
    // passed on.
    QPlainTextEdit* m_edit;
};

// Installed on the viewport as an event filter, it adds up the regions of all paint events since
// painted was last reset. Reset it after pending paints have run, or they count towards the next
// step.
class PaintRecorder : public QObject
{
public:
    QRegion painted;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted += static_cast<QPaintEvent*>(event)->region();
        // Returning false lets the event go on to the viewport, so watching does not stop the
        // painting.
        return false;
    }
};

// A shown canvas with a picture, its viewport at the given size, recording what it asks for.
struct Canvas
{
    // Member order matters: wnd is built with the address of host, so host must come before it
    // and, as members are destroyed in reverse, is still there while wnd is torn down. The folder
    // goes last, after the window that opened pictures from it.
    QTemporaryDir folder;
    RecordingHost host;
    CDesignWnd wnd{&host};
    int linkDialogs = 0;
    // One entry for each editor the factory has made, so the size counts openings, while a null
    // entry means that this editor has been destroyed since.
    QList<QPointer<QPlainTextEdit>> editors;

    // Both callbacks are in place before any object can be created, and the window is exposed
    // before it is measured. They capture this, so a Canvas must stay at its address.
    Canvas(QSize picture, QSize viewport)
    {
        // Counts the request and returns false without showing a dialog. The new area stays in the
        // document all the same: createsObjects() finds one object and one dialog call.
        wnd.SetLinkDialogRunner([this](LinkProperties&) {
            ++linkDialogs;
            return false;
        });
        wnd.SetTextEditorFactory([this](CTextObject&, const QRect& rect, const QFont& font) {
            auto editor = std::make_unique<PlainEditor>(wnd.viewport(), rect, font);
            // Noted before the return, since afterwards the editor belongs to the caller.
            editors.append(editor->m_edit);
            return editor;
        });
        wnd.show();
        if (!QTest::qWaitForWindowExposed(&wnd))
            qFatal("the canvas is not shown");
        SetViewportSize(viewport);
        if (!wnd.ChangePicture(MakePicture(folder, picture)))
            qFatal("the picture cannot be opened");
    }

    // Grows the outer window by what the viewport lacks, so frame and scroll bars need not be
    // known. This works as long as they take up the same room before and after, which holds
    // because a bar that is not needed is disabled rather than hidden.
    void SetViewportSize(QSize size) { wnd.resize(wnd.size() + size - wnd.viewport()->size()); }
    QWidget* Viewport() const { return wnd.viewport(); }

    void Press(QPoint at) { QTest::mousePress(Viewport(), Qt::LeftButton, {}, at); }
    void MoveTo(QPoint at) { QTest::mouseMove(Viewport(), at); }
    void Release(QPoint at) { QTest::mouseRelease(Viewport(), Qt::LeftButton, {}, at); }
    // The leading :: picks the free function from tests/UserActions.h; without it the member would
    // find itself. Equal points make a click.
    void Drag(QPoint from, QPoint to) { ::Drag(Viewport(), from, to); }
    // Creates with tool by a drag in window coordinates.
    CDesignObject* Create(DesignTool tool, QPoint from, QPoint to)
    {
        // The tool has to be set for every object, because it falls back to Select after one is
        // created. The result is the last entry of the list, so the drag must really create
        // something: otherwise an older object comes back, or the index is -1 on an empty list.
        wnd.SetTool(tool);
        Drag(from, to);
        return wnd.GetDocument().Objects().GetAt(wnd.GetDocument().Objects().GetCount() - 1);
    }
    // Sends the move straight to the viewport with a button state chosen by the caller. With
    // Qt::NoButton it is either plain hovering or, during a drag, the sign that the button came up
    // somewhere else.
    void SendMove(QPoint at, Qt::MouseButtons buttons)
    {
        QMouseEvent move(QEvent::MouseMove, at, Viewport()->mapToGlobal(at), Qt::NoButton, buttons, {});
        QApplication::sendEvent(Viewport(), &move);
    }
    // Renders the viewport as it is now, including what is drawn over the composition, such as the
    // selection frame and the rubber band. GetCanvasBitmap() holds the composition without these.
    QImage Shown() const { return Viewport()->grab().toImage(); }
};

// Three text objects that overlap each other, composed.
void AddOverlappingTexts(CPopupDocument& document)
{
    // The first two share the pixels 150..259 by 60..99. The third starts at y = 200, below both,
    // and comes into play when a test moves or creates an object across it.
    for (const QRect& rect : {Edges(20, 20, 260, 100), Edges(150, 60, 390, 140), Edges(100, 200, 340, 280)}) {
        auto text = std::make_unique<CTextObject>();
        text->SetRect(rect);
        text->SetText(QStringLiteral("Summer sale\r\nEverything must go, today only!"));
        document.AddObject(std::move(text));
    }
    document.RenderDesign();
}

// How a drag can lose the mouse without its button coming up on the canvas.
enum CaptureLoss
{
    // Passed through the test data as an int, which spares this local type a metatype declaration.
    Ungrab,
    MoveWithoutButton,
    OtherWindowActive
};

} // namespace

// Needed for the DesignTool column in createsObjects_data(). The macro specialises a Qt template
// and so has to stand outside any namespace.
Q_DECLARE_METATYPE(DesignTool)

class TestDesignWnd : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test runs this once before the first test function, so the whole suite works at 96 dpi
    // whatever screen it runs on.
    void initTestCase() { SetScreenDpi(96); }

    void createsObjects_data();
    void createsObjects();
    void scrollRangeFollowsSizes();
    void wheelScrollsByLines_data();
    void wheelScrollsByLines();
    void scrollRequests_data();
    void scrollRequests();
    void paintsPictureAtOrigin_data();
    void paintsPictureAtOrigin();
    void deleteKey_data();
    void deleteKey();
    void pressNearSelectionMovesIt_data();
    void pressNearSelectionMovesIt();
    void dragOutsidePictureComesBackOnMove();
    void rubberBandShowsWhileDragging();
    void outlinesShowOnAnyPicture_data();
    void outlinesShowOnAnyPicture();
    void movesRepaintOnlyTheTwoFrames();
    void createAndDeleteComposeLikeAFullRendering();
    void captureLost_data();
    void captureLost();
    void cursorFollowsHandles_data();
    void cursorFollowsHandles();
    void scrollingWhileEditingKeepsText();
    void doubleClick_data();
    void doubleClick();
    void newPictureDiscardsDesign();
    void unreadablePictureKeepsDesign();
};

// The from and to columns are window coordinates, the expected rectangle is in picture
// coordinates; they differ by the scroll position.
void TestDesignWnd::createsObjects_data()
{
    QTest::addColumn<DesignTool>("tool");
    QTest::addColumn<QPoint>("scroll");
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QRect>("expected"); // picture coordinates
    const QPoint none(0, 0);
    // Press and release at one point give an empty rectangle, which is replaced by the tool's
    // default size with its top-left corner at the click: 100 x 25 for an area, 120 x 40 for a
    // text.
    QTest::newRow("area click") << DesignTool::Area << none << QPoint(40, 30) << QPoint(40, 30)
                                << QRect(40, 30, 100, 25);
    QTest::newRow("text click") << DesignTool::Text << none << QPoint(40, 30) << QPoint(40, 30)
                                << QRect(40, 30, 120, 40);
    // The largest drag that still counts as a click: both sides are 11. The next rows show that
    // one side above 11 is enough to keep the dragged size, even when the other is as small as 5.
    QTest::newRow("11 x 11 gives the default")
        << DesignTool::Area << none << QPoint(40, 30) << QPoint(51, 41) << QRect(40, 30, 100, 25);
    QTest::newRow("11 x 100 is kept")
        << DesignTool::Area << none << QPoint(40, 30) << QPoint(51, 130) << QRect(40, 30, 11, 100);
    QTest::newRow("100 x 5 is kept") << DesignTool::Text << none << QPoint(40, 30) << QPoint(140, 35)
                                     << QRect(40, 30, 100, 5);
    // The first size above the limit on both sides; together with the 11 x 11 row it pins the
    // limit exactly.
    QTest::newRow("12 x 12 is kept") << DesignTool::Area << none << QPoint(40, 30) << QPoint(52, 42)
                                     << QRect(40, 30, 12, 12);
    QTest::newRow("forward drag") << DesignTool::Area << none << QPoint(40, 30) << QPoint(240, 130)
                                  << QRect(40, 30, 200, 100);
    // Dragging up and to the left must give the same normalised rectangle as the forward drag, not
    // one with negative width and height.
    QTest::newRow("reversed drag") << DesignTool::Area << none << QPoint(240, 130) << QPoint(40, 30)
                                   << QRect(40, 30, 200, 100);
    // Window point (40, 30) with the picture scrolled by (50, 20) is picture point (90, 50).
    QTest::newRow("scrolled click") << DesignTool::Area << QPoint(50, 20) << QPoint(40, 30) << QPoint(40, 30)
                                    << QRect(90, 50, 100, 25);
}

void TestDesignWnd::createsObjects()
{
    QFETCH(DesignTool, tool);
    QFETCH(QPoint, scroll);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QRect, expected);
    Canvas canvas(QSize(1000, 700), QSize(600, 400));
    // setSliderPosition() goes through the slider's action signal, as a dragged thumb does, so the
    // window gets to react to a scroll request and not merely to a changed value.
    canvas.wnd.horizontalScrollBar()->setSliderPosition(scroll.x());
    canvas.wnd.verticalScrollBar()->setSliderPosition(scroll.y());
    // The origin is where the picture's top-left corner lies in window coordinates, hence the
    // negative of the scroll position.
    QCOMPARE(canvas.wnd.Origin(), -scroll);

    CDesignObject* object = canvas.Create(tool, from, to);
    QCOMPARE(canvas.wnd.GetDocument().Objects().GetCount(), 1);
    QCOMPARE(object->GetRect(), expected);
    const bool isText = tool == DesignTool::Text;
    QCOMPARE(dynamic_cast<CTextObject*>(object) != nullptr, isText);

    // Comparing the whole list also proves that the host was told exactly once.
    QCOMPARE(canvas.host.added, QList<CDesignObject*>{object});
    QCOMPARE(canvas.wnd.GetSelectedObject(), object);
    // Only the last notice counts here; others may come before it while the object is being made.
    QCOMPARE(canvas.host.synced.last(), object);
    // Holds for an area as well, although its link dialog has already returned and no editor was
    // opened.
    QCOMPARE(canvas.wnd.Editing(), object);
    QCOMPARE(canvas.linkDialogs, isText ? 0 : 1);
    QCOMPARE(canvas.editors.size(), isText ? 1 : 0);
    // For the plain text click this expects (42, 32) with 116 x 36, from the object's (40, 30)
    // with 120 x 40. The editor sits in window coordinates, so the scroll position is taken off
    // first.
    if (isText) {
        QVERIFY(static_cast<CTextObject*>(object)->IsEditing());
        // Over the text's own rectangle, 2 pixels in, where the scrolled picture shows it.
        QCOMPARE(canvas.editors[0]->geometry(), expected.translated(-scroll).adjusted(2, 2, -2, -2));
    }
    // Creating one object uses up the tool, and the host hears of the change once so that its
    // buttons can follow.
    QCOMPARE(canvas.wnd.GetTool(), DesignTool::Select);
    QCOMPARE(canvas.host.toolUpdates, 1);
    QVERIFY(!canvas.wnd.IsDragging());
}

void TestDesignWnd::scrollRangeFollowsSizes()
{
    Canvas canvas(QSize(1000, 700), QSize(600, 400));
    QScrollBar* across = canvas.wnd.horizontalScrollBar();
    QScrollBar* down = canvas.wnd.verticalScrollBar();
    QVERIFY(across->isVisible() && down->isVisible());
    QVERIFY(across->isEnabled() && down->isEnabled());
    // The range covers every pixel of the picture, 0 .. 999, with the client width as the page;
    // Qt's maximum is the last position, the range's end less the page plus one.
    QCOMPARE(across->minimum(), 0);
    // The maximum is 1000 - 600 = 400, and 400 + 600 - 1 = 999. Down the picture it is 700 - 400 =
    // 300, and 300 + 400 - 1 = 699.
    QCOMPARE(across->maximum() + across->pageStep() - 1, 999);
    QCOMPARE(across->pageStep(), 600);
    QCOMPARE(down->maximum() + down->pageStep() - 1, 699);
    QCOMPARE(down->pageStep(), 400);

    // A full page of 600 would overshoot, so the position stops at the maximum of 400; the
    // vertical page of 400 stops at 300 in the same way.
    across->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(canvas.wnd.Origin().x(), -400);
    down->triggerAction(QAbstractSlider::SliderPageStepAdd);
    QCOMPARE(canvas.wnd.Origin().y(), -300);

    // A taller window pulls the picture down so that no space is left below it.
    canvas.SetViewportSize(QSize(600, 500));
    // With 500 rows visible the last vertical position is 700 - 500 = 200, so the old 300 is
    // pulled back. The horizontal position still fits and stays.
    QCOMPARE(canvas.wnd.Origin(), QPoint(-400, -200));
    QCOMPARE(down->value(), 200);

    canvas.SetViewportSize(QSize(1100, 500));
    // At 1100 pixels the whole width of 1000 fits, so the origin returns to 0. The bar is disabled
    // but stays visible, which keeps the viewport from changing size when scrolling becomes
    // unnecessary.
    QVERIFY(!across->isEnabled());
    QVERIFY(across->isVisible());
    QCOMPARE(canvas.wnd.Origin(), QPoint(0, -200));
}

void TestDesignWnd::scrollRequests_data()
{
    QTest::addColumn<int>("start"); // position of the horizontal thumb
    QTest::addColumn<QAbstractSlider::SliderAction>("action");
    QTest::addColumn<int>("expected"); // m_origin.x afterwards
    // The picture is 1000 wide in a 600-wide window: positions 0 .. 400.
    QTest::newRow("line right from the left end") << 0 << QAbstractSlider::SliderSingleStepAdd << -1;
    QTest::newRow("line left at the left end") << 0 << QAbstractSlider::SliderSingleStepSub << 0;
    QTest::newRow("line right at the right end") << 400 << QAbstractSlider::SliderSingleStepAdd << -400;
    QTest::newRow("line left from the right end") << 400 << QAbstractSlider::SliderSingleStepSub << -399;
    // 300 + 600 is cut to 400, and in the next row 100 - 600 is cut to 0.
    QTest::newRow("page right stops at the end") << 300 << QAbstractSlider::SliderPageStepAdd << -400;
    QTest::newRow("page left stops at the start") << 100 << QAbstractSlider::SliderPageStepSub << 0;
    QTest::newRow("top") << 250 << QAbstractSlider::SliderToMinimum << 0;
    // Differs from what a slider does by default, which would be a jump to 400. The request leaves
    // the position at 250, and with it the bar's value.
    QTest::newRow("bottom changes nothing") << 250 << QAbstractSlider::SliderToMaximum << -250;
}

void TestDesignWnd::scrollRequests()
{
    QFETCH(int, start);
    QFETCH(QAbstractSlider::SliderAction, action);
    QFETCH(int, expected);
    Canvas canvas(QSize(1000, 700), QSize(600, 400));
    QScrollBar* bar = canvas.wnd.horizontalScrollBar();
    bar->setSliderPosition(start);
    QCOMPARE(canvas.wnd.Origin().x(), -start);

    bar->triggerAction(action);
    QCOMPARE(canvas.wnd.Origin().x(), expected);
    // The thumb must follow the origin after every request, including those that were cut short or
    // ignored; otherwise the next step would start from the wrong place.
    QCOMPARE(bar->value(), -expected);
    QCOMPARE(canvas.wnd.Origin().y(), 0);
}

void TestDesignWnd::paintsPictureAtOrigin_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QPoint>("scroll");
    // Covers the part of the window that the picture does not reach; in the second row all sample
    // points lie inside the picture.
    QTest::newRow("smaller than the window") << QSize(300, 200) << QPoint(0, 0);
    QTest::newRow("scrolled") << QSize(1000, 700) << QPoint(37, 11);
}

void TestDesignWnd::paintsPictureAtOrigin()
{
    QFETCH(QSize, picture);
    QFETCH(QPoint, scroll);
    Canvas canvas(picture, QSize(600, 400));
    canvas.wnd.horizontalScrollBar()->setSliderPosition(scroll.x());
    canvas.wnd.verticalScrollBar()->setSliderPosition(scroll.y());
    CDesignObject* object = canvas.Create(DesignTool::Area, QPoint(50, 40), QPoint(150, 100));
    // The selection frame reaches 3 pixels beyond the object. Taking off the scroll position
    // brings it to window coordinates, here (47, 37) up to but not including (153, 103) in both
    // rows.
    const QRect frame = object->GetRect().adjusted(-3, -3, 3, 3).translated(-scroll);

    const QImage shown = canvas.Shown();
    const QImage& composed = canvas.wnd.GetDocument().GetCanvasBitmap();
    const QColor window = canvas.Viewport()->palette().color(QPalette::Base);
    // For the 300 x 200 picture, (299, 199) is its very last pixel and the two points after it
    // must show the window's base colour. For the scrolled picture, window point (5, 5) has to
    // show picture pixel (42, 16).
    for (const QPoint at :
         {QPoint(5, 5), QPoint(200, 150), QPoint(299, 199), QPoint(450, 300), QPoint(599, 399)}) {
        const QPoint inPicture = at + scroll;
        if (!QRect(QPoint(0, 0), picture).contains(inPicture))
            QCOMPARE(shown.pixelColor(at), window);
        else if (!frame.contains(at))
            QCOMPARE(shown.pixel(at), composed.pixel(inPicture));
    }
    // The selection frame is drawn over the composition by inversion.
    const QPoint handle = frame.topLeft() + QPoint(1, 1);
    // The alpha byte is masked out on both sides because the XOR mask concerns the three colour
    // channels.
    QCOMPARE(shown.pixel(handle) & 0xFFFFFFu,
             (composed.pixel(handle + scroll) & 0xFFFFFFu) ^ CObjectTracker::kFrameMask);
}

void TestDesignWnd::deleteKey_data()
{
    QTest::addColumn<bool>("selected");
    QTest::newRow("with a selection") << true;
    QTest::newRow("without a selection") << false;
}

void TestDesignWnd::deleteKey()
{
    QFETCH(bool, selected);
    Canvas canvas(QSize(300, 200), QSize(600, 400));
    CDesignObject* object = canvas.Create(DesignTool::Area, QPoint(50, 40), QPoint(150, 100));
    if (!selected)
        canvas.wnd.SetSelection(nullptr);
    // Creating and deselecting have already left entries, which would hide whether the key press
    // itself causes a notice.
    canvas.host.synced.clear();

    // The key goes to the window itself, not to the viewport that gets the mouse events.
    QTest::keyClick(&canvas.wnd, Qt::Key_Delete);
    if (!selected) {
        QCOMPARE(canvas.wnd.GetDocument().Objects().GetCount(), 1);
        QVERIFY(canvas.host.removed.isEmpty());
        QVERIFY(canvas.host.synced.isEmpty());
        return;
    }
    QCOMPARE(canvas.wnd.GetDocument().Objects().GetCount(), 0);
    // The object has left the document by now, so its pointer serves as an identity and must not
    // be followed.
    QCOMPARE(canvas.host.removed, QList<CDesignObject*>{object});
    QCOMPARE(canvas.wnd.GetSelectedObject(), nullptr);
    QCOMPARE(canvas.host.synced.last(), nullptr);
    QCOMPARE(canvas.wnd.Editing(), nullptr);
    // Neither the outline nor the selection frame is left on the window.
    const QImage shown = canvas.Shown().convertToFormat(QImage::Format_RGB32);
    // Compared with the bare background, not with the composition, so an outline still composed
    // would show up too. QImage's comparison needs equal formats, hence the conversion above. The
    // picture is smaller than the window and lies at (0, 0), so no offset is needed.
    QCOMPARE(shown.copy(0, 0, 300, 200), canvas.wnd.GetDocument().GetBackgroundBitmap());
}

void TestDesignWnd::pressNearSelectionMovesIt_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<bool>("moves");
    // The object is (100, 100, 300, 150); its frame reaches 3 pixels beyond.
    QTest::newRow("3 px above") << QPoint(130, 97) << true;
    QTest::newRow("3 px below") << QPoint(130, 152) << true;
    QTest::newRow("3 px left") << QPoint(97, 110) << true;
    QTest::newRow("3 px right") << QPoint(302, 110) << true;
    QTest::newRow("4 px above deselects") << QPoint(130, 96) << false;
}

void TestDesignWnd::pressNearSelectionMovesIt()
{
    QFETCH(QPoint, press);
    QFETCH(bool, moves);
    Canvas canvas(QSize(500, 400), QSize(600, 400));
    CDesignObject* object = canvas.Create(DesignTool::Area, QPoint(100, 100), QPoint(300, 150));
    QCOMPARE(object->GetRect(), Edges(100, 100, 300, 150));

    // Inside the frame the press picks up the selected object, which moves by (10, 20). One pixel
    // further out it misses, the selection is dropped and the object stays.
    canvas.Drag(press, press + QPoint(10, 20));
    QCOMPARE(object->GetRect(), moves ? Edges(110, 120, 310, 170) : Edges(100, 100, 300, 150));
    QCOMPARE(canvas.wnd.GetSelectedObject(), moves ? object : nullptr);
    QVERIFY(!canvas.wnd.Tracker().IsTracking());
}

void TestDesignWnd::dragOutsidePictureComesBackOnMove()
{
    Canvas canvas(QSize(300, 200), QSize(600, 400));
    // Creating does not confine the rectangle: it reaches 50 pixels past the right edge of the
    // picture and 60 past the bottom.
    CDesignObject* object = canvas.Create(DesignTool::Area, QPoint(250, 150), QPoint(350, 260));
    QCOMPARE(object->GetRect(), Edges(250, 150, 350, 260));

    canvas.Drag(QPoint(260, 160), QPoint(261, 160));
    // A move of one pixel is enough to bring the object back. It keeps its size of 100 x 110 and
    // is pushed against the far corner, so its left edge is 300 - 100 = 200 and its top 200 - 110
    // = 90.
    QCOMPARE(object->GetRect(), Edges(200, 90, 300, 200));
}

void TestDesignWnd::rubberBandShowsWhileDragging()
{
    Canvas canvas(QSize(500, 400), QSize(600, 400));
    // The rubber band is drawn on the window and not composed, so each shown pixel can be compared
    // with the composed one beneath it. Nothing is scrolled here, so both use the same
    // coordinates.
    const QImage& composed = canvas.wnd.GetDocument().GetCanvasBitmap();
    // How many of ten pixels of a row, from x on, show the band's dots; -1 when one differs otherwise
    // than by the band's two tones, or when the dots come without the dashes between them.
    auto invertedInRow = [&](const QImage& shown, int x, int y) {
        int dots = 0;
        int dashes = 0;
        for (int i = x; i < x + 10; ++i) {
            const QRgb on = shown.pixel(i, y) & 0xFFFFFFu, under = composed.pixel(i, y) & 0xFFFFFFu;
            if (on == (under ^ DrawingSurface::kGapMask))
                ++dots;
            else if (on == (under ^ DrawingSurface::kDashMask))
                ++dashes;
            else if (on != under)
                return -1;
        }
        // Either the row is untouched or all ten pixels belong to the band. Five dots therefore
        // also mean five dashes.
        return dots + dashes == 0 || dots + dashes == 10 ? dots : -1;
    };
    canvas.wnd.SetTool(DesignTool::Area);
    canvas.Press(QPoint(50, 40));
    canvas.MoveTo(QPoint(150, 100));
    QImage shown = canvas.Shown();
    // The band from (50, 40) to (150, 100) has its top edge on row 40 and its bottom edge on row
    // 99. Row 70 crosses its inside, which must stay unchanged.
    QCOMPARE(invertedInRow(shown, 60, 40), 5);
    QCOMPARE(invertedInRow(shown, 60, 99), 5);
    QCOMPARE(invertedInRow(shown, 60, 70), 0);

    canvas.MoveTo(QPoint(120, 80));
    shown = canvas.Shown();
    // After shrinking to (120, 80) the old bottom edge must be gone without a trace, and the new
    // one lies on row 79.
    QCOMPARE(invertedInRow(shown, 60, 99), 0);
    QCOMPARE(invertedInRow(shown, 60, 79), 5);
    canvas.Release(QPoint(120, 80));
    QCOMPARE(canvas.wnd.GetDocument().Objects().GetAt(0)->GetRect(), Edges(50, 40, 120, 80));
}

void TestDesignWnd::outlinesShowOnAnyPicture_data()
{
    QTest::addColumn<QColor>("colour");
    QTest::newRow("black") << QColor(0, 0, 0);
    QTest::newRow("white") << QColor(255, 255, 255);
    // The hard case for drawing by inversion: flipping all bits of 127 gives 128, which the eye
    // cannot tell from the picture. The two greys check both sides of the middle.
    QTest::newRow("mid-grey, dark side") << QColor(127, 127, 127);
    QTest::newRow("mid-grey, light side") << QColor(128, 128, 128);
}

void TestDesignWnd::outlinesShowOnAnyPicture()
{
    QFETCH(QColor, colour);
    Canvas canvas(QSize(500, 400), QSize(600, 400));
    QImage flat(500, 400, QImage::Format_RGB32);
    flat.fill(colour);
    const QString path = canvas.folder.filePath(QStringLiteral("flat.png"));
    QVERIFY(flat.save(path));
    QVERIFY(canvas.wnd.ChangePicture(path));

    // A link area's outline (composed), the selection's frame and handles, and a rubber band.
    CDesignObject* area = canvas.Create(DesignTool::Area, QPoint(40, 40), QPoint(200, 120));
    canvas.wnd.SetSelection(area);
    canvas.wnd.SetTool(DesignTool::Area);
    canvas.Press(QPoint(260, 200));
    canvas.MoveTo(QPoint(400, 300));
    const QImage shown = canvas.Shown();
    QRegion drawn;
    // Relies on the eight handles having consecutive values from TopLeft to Top. GetHandleRect()
    // fills the rectangle it is given.
    for (int hit = int(TrackerHit::TopLeft); hit <= int(TrackerHit::Top); ++hit) {
        QRect handle;
        canvas.wnd.Tracker().GetHandleRect(TrackerHit(hit), handle);
        // The visible handle is one pixel narrower and lower than the rectangle returned, so the
        // last column and row are left out of the expected pixels.
        drawn += handle.adjusted(0, 0, -1, -1);
    }
    // Releasing creates a second area and selects it, so the picture and the handles of the first
    // one had to be taken before this.
    canvas.Release(QPoint(400, 300));

    // All three channels must differ by at least 64, so a line that differs in one channel alone
    // does not pass.
    auto farFromPicture = [&](QPoint at) {
        const QColor on = shown.pixelColor(at);
        return std::abs(on.red() - colour.red()) >= 64 && std::abs(on.green() - colour.green()) >= 64 &&
               std::abs(on.blue() - colour.blue()) >= 64;
    };
    // Every pixel of each outline and handle stands out, and every pixel drawn at all does.
    for (const QRect& rect : {Edges(40, 40, 200, 120), Edges(260, 200, 400, 300)})
        drawn += QRegion(rect) - QRegion(rect.adjusted(1, 1, -1, -1));
    // Checks both directions over the whole picture: an expected pixel that is unchanged fails,
    // and so does a changed pixel outside the expected outlines and handles.
    for (int y = 0; y < 400; ++y) {
        for (int x = 0; x < 500; ++x) {
            const bool changed = shown.pixelColor(x, y) != colour;
            QVERIFY2(changed == drawn.contains(QPoint(x, y)),
                     qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(shown.pixel(x, y), 0, 16)));
            if (changed)
                QVERIFY2(farFromPicture(QPoint(x, y)), qPrintable(QStringLiteral("%1,%2").arg(x).arg(y)));
        }
    }
    QCOMPARE(shown.pixelColor(100, 80), colour);
    QCOMPARE(shown.pixelColor(450, 350), colour);

    // And nothing of it reaches the popup picture.
    CPopupDocument& document = canvas.wnd.GetDocument();
    QVERIFY(document.RenderFinal());
    // The document holds one area from the first drag and one from the released band, so equality
    // with the pristine picture shows that neither outline is rendered into the result.
    QCOMPARE(document.GetImage(), document.GetPristineImage());
}

void TestDesignWnd::wheelScrollsByLines_data()
{
    QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
    QTest::addColumn<QPoint>("origin");
    // One notch: three lines of 20 pixels; with Shift sideways.
    QTest::newRow("wheel down") << Qt::KeyboardModifiers() << QPoint(0, -60);
    QTest::newRow("shift and wheel down") << Qt::KeyboardModifiers(Qt::ShiftModifier) << QPoint(-60, 0);
}

void TestDesignWnd::wheelScrollsByLines()
{
    QFETCH(Qt::KeyboardModifiers, modifiers);
    QFETCH(QPoint, origin);
    Canvas canvas(QSize(1000, 700), QSize(600, 400));
    QWheelEvent wheel(QPointF(100, 100), canvas.Viewport()->mapToGlobal(QPointF(100, 100)), QPoint(),
                      QPoint(0, -120), Qt::NoButton, modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(canvas.Viewport(), &wheel);
    QCOMPARE(canvas.wnd.Origin(), origin);
    // The bars' arrows still move one pixel.
    canvas.wnd.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(canvas.wnd.Origin(), origin + QPoint(0, -1));
}

void TestDesignWnd::movesRepaintOnlyTheTwoFrames()
{
    Canvas canvas(QSize(500, 400), QSize(600, 400));
    CPopupDocument& document = canvas.wnd.GetDocument();
    AddOverlappingTexts(document);
    CDesignObject* moved = document.Objects().GetAt(1);

    PaintRecorder recorder;
    canvas.Viewport()->installEventFilter(&recorder);
    // The first text ends with row 99, so (200, 100) hits the second text alone, the object at
    // index 1.
    canvas.Press(QPoint(200, 100));
    QCOMPARE(canvas.wnd.GetSelectedObject(), moved);
    // Selecting repaints the frame. That has to be over before the loop measures anything, or it
    // would be counted with the first move.
    QTRY_VERIFY(!recorder.painted.isEmpty());

    QPoint pointer(200, 100);
    // The steps take the object from its first neighbour across the third text and at last against
    // the left edge, where the pointer itself is outside the window at x = -8.
    for (const QPoint step : {QPoint(7, 3), QPoint(-20, 40), QPoint(5, 90), QPoint(-200, -50)}) {
        const QRect before = moved->GetRect().adjusted(-3, -3, 3, 3);
        // Lets paints that are still pending run before the record is cleared, so the region
        // collected afterwards belongs to this move.
        QTest::qWait(0);
        recorder.painted = QRegion();
        pointer += step;
        canvas.MoveTo(pointer);
        const QRect after = moved->GetRect().adjusted(-3, -3, 3, 3);
        QTRY_VERIFY(!recorder.painted.isEmpty());
        // Gives a late additional paint the chance to arrive; without this wait an unwanted
        // repaint could slip past the comparison.
        QTest::qWait(0);
        // Exact equality: a smaller region would leave remains of the old frame, a larger one
        // would mean needless painting. The cut with the viewport matters in the last step, where
        // the frame reaches past the left edge.
        QCOMPARE(recorder.painted, (QRegion(before) + QRegion(after)) & canvas.Viewport()->rect());
    }
    canvas.Release(pointer);

    // What the dirty renderings left equals a full rendering of the design as it now is.
    const QImage composed = document.GetCanvasBitmap().copy();
    document.RenderDesign();
    QCOMPARE(composed, document.GetCanvasBitmap());
}

void TestDesignWnd::createAndDeleteComposeLikeAFullRendering()
{
    Canvas canvas(QSize(500, 400), QSize(600, 400));
    CPopupDocument& document = canvas.wnd.GetDocument();
    AddOverlappingTexts(document);
    // Besides comparing, this leaves the document fully rendered, so a failure belongs to the one
    // step made since the previous check and errors cannot add up or cancel out.
    auto composedLikeFull = [&document] {
        const QImage composed = document.GetCanvasBitmap().copy();
        document.RenderDesign();
        return composed == document.GetCanvasBitmap();
    };

    // Each is composed only where the object lies, over and under the text objects around it.
    CDesignObject* area = canvas.Create(DesignTool::Area, QPoint(120, 50), QPoint(300, 120));
    QVERIFY(composedLikeFull());
    canvas.Create(DesignTool::Text, QPoint(200, 90), QPoint(330, 230));
    // Creating a text leaves its editor open; committing closes it before the composition is
    // compared.
    canvas.wnd.CommitEditing();
    QVERIFY(composedLikeFull());
    canvas.wnd.DeleteDesignObject(area);
    QVERIFY(composedLikeFull());
    // With the area gone, index 1 is still the second of the three original texts, which overlaps
    // the first text and the new one.
    canvas.wnd.DeleteDesignObject(document.Objects().GetAt(1));
    QVERIFY(composedLikeFull());
    // Four rounds for the two creations and two deletions above, checked after each, so that
    // restoring an object into the middle of the stack is tested as well as removing it.
    for (int i = 0; i < 4; ++i) {
        canvas.wnd.Undo();
        QVERIFY(composedLikeFull());
    }
    for (int i = 0; i < 4; ++i) {
        canvas.wnd.Redo();
        QVERIFY(composedLikeFull());
    }
}

void TestDesignWnd::captureLost_data()
{
    QTest::addColumn<bool>("tracking"); // else a rubber band
    QTest::addColumn<int>("cause");
    QTest::newRow("rubber band, ungrab") << false << int(Ungrab);
    QTest::newRow("rubber band, button up elsewhere") << false << int(MoveWithoutButton);
    QTest::newRow("rubber band, other window active") << false << int(OtherWindowActive);
    QTest::newRow("tracking, ungrab") << true << int(Ungrab);
    QTest::newRow("tracking, button up elsewhere") << true << int(MoveWithoutButton);
    QTest::newRow("tracking, other window active") << true << int(OtherWindowActive);
}

void TestDesignWnd::captureLost()
{
    QFETCH(bool, tracking);
    QFETCH(int, cause);
    Canvas canvas(QSize(500, 400), QSize(600, 400));
    // The canvas has to be the active window first, otherwise activating the other one would take
    // nothing away from it.
    QApplication::setActiveWindow(&canvas.wnd);
    CDesignObject* object = nullptr;
    if (tracking)
        object = canvas.Create(DesignTool::Area, QPoint(100, 100), QPoint(300, 150));
    else
        canvas.wnd.SetTool(DesignTool::Area);
    // One object when tracking, none for the rubber band; the interrupted drag must not change
    // this.
    const int count = canvas.wnd.GetDocument().Objects().GetCount();

    canvas.Press(QPoint(150, 120));
    canvas.MoveTo(QPoint(160, 130));
    // Makes sure that a drag is really under way; without it the checks below would pass even if
    // the press had done nothing.
    QVERIFY(tracking ? canvas.wnd.Tracker().IsTracking() : canvas.wnd.IsDragging());
    // Declared outside the switch so that the window stays open through the checks that follow;
    // inside the case it would be closed again at once.
    QWidget other;
    switch (cause) {
    case Ungrab: {
        QEvent ungrab(QEvent::UngrabMouse);
        QApplication::sendEvent(canvas.Viewport(), &ungrab);
        break;
    }
    case MoveWithoutButton:
        // Comes 10 pixels further on, but as no button is down it must end the drag without moving
        // the object.
        canvas.SendMove(QPoint(170, 140), Qt::NoButton);
        break;
    default:
        other.show();
        QApplication::setActiveWindow(&other);
        break;
    }
    QVERIFY(!canvas.wnd.Tracker().IsTracking());
    QVERIFY(!canvas.wnd.IsDragging());

    // Nothing goes on when the button finally comes up.
    canvas.MoveTo(QPoint(200, 200));
    canvas.Release(QPoint(200, 200));
    QCOMPARE(canvas.wnd.GetDocument().Objects().GetCount(), count);
    // Press at (150, 120) and move to (160, 130) shifted the object by (10, 10). Neither the move
    // to (170, 140) nor the later one to (200, 200) may add to that.
    if (tracking) {
        // The object keeps the place it had reached.
        QCOMPARE(object->GetRect(), Edges(110, 110, 310, 160));
    } else {
        // No object came of the drag, so the tool is not used up and the host has no change to
        // show.
        QCOMPARE(canvas.wnd.GetTool(), DesignTool::Area);
        QCOMPARE(canvas.host.toolUpdates, 0);
    }
}

void TestDesignWnd::cursorFollowsHandles_data()
{
    QTest::addColumn<QPoint>("at"); // window coordinates
    QTest::addColumn<Qt::CursorShape>("expected");
    // The object lies at window (100, 100, 300, 150) in a picture scrolled 37 pixels right.
    QTest::newRow("top-left handle") << QPoint(98, 98) << Qt::SizeFDiagCursor;
    QTest::newRow("right handle") << QPoint(301, 125) << Qt::SizeHorCursor;
    QTest::newRow("bottom handle") << QPoint(200, 151) << Qt::SizeVerCursor;
    QTest::newRow("inside") << QPoint(150, 120) << Qt::ArrowCursor;
    QTest::newRow("away") << QPoint(500, 300) << Qt::ArrowCursor;
}

void TestDesignWnd::cursorFollowsHandles()
{
    QFETCH(QPoint, at);
    QFETCH(Qt::CursorShape, expected);
    Canvas canvas(QSize(1000, 700), QSize(600, 400));
    canvas.wnd.horizontalScrollBar()->setSliderPosition(37);
    canvas.Create(DesignTool::Area, QPoint(100, 100), QPoint(300, 150));
    // Starts from a place away from the object, since creating it left the pointer at its
    // bottom-right corner. The second move then has to set the cursor afresh.
    canvas.SendMove(QPoint(400, 350), Qt::NoButton);
    canvas.SendMove(at, Qt::NoButton);
    QCOMPARE(canvas.Viewport()->cursor().shape(), expected);
}

void TestDesignWnd::scrollingWhileEditingKeepsText()
{
    Canvas canvas(QSize(1000, 700), QSize(600, 400));
    auto* text = dynamic_cast<CTextObject*>(canvas.Create(DesignTool::Text, QPoint(50, 50), QPoint(50, 50)));
    QVERIFY(text);
    QCOMPARE(canvas.editors.size(), 1);
    canvas.editors[0]->setPlainText(QStringLiteral("Hello\nthere"));

    // A single pixel is enough: scrolling commits and closes the editor, so the edit does not stay
    // behind at its old place over the moved picture.
    canvas.wnd.verticalScrollBar()->triggerAction(QAbstractSlider::SliderSingleStepAdd);
    QCOMPARE(canvas.wnd.Origin(), QPoint(0, -1));
    QVERIFY(!text->IsEditing());
    QVERIFY(canvas.editors[0].isNull());
    QCOMPARE(canvas.wnd.Editing(), nullptr);
    // The text typed into the edit has reached the object, with the line end converted by
    // PlainEditor::Text().
    QCOMPARE(text->GetText(), QStringLiteral("Hello\r\nthere"));
}

void TestDesignWnd::doubleClick_data()
{
    QTest::addColumn<bool>("existing"); // else the double-click creates the object
    QTest::addColumn<int>("editorsOpened");
    // The first press creates the text and opens its editor; the second press must neither create
    // another object nor open a second editor.
    QTest::newRow("while creating with the text tool") << false << 1;
    // Create() accounts for the first editor, the double-click for the second.
    QTest::newRow("on a text object") << true << 2;
}

void TestDesignWnd::doubleClick()
{
    QFETCH(bool, existing);
    QFETCH(int, editorsOpened);
    Canvas canvas(QSize(500, 400), QSize(600, 400));
    const QPoint at(100, 100);
    if (existing) {
        canvas.Create(DesignTool::Text, at, at);
        // A click on empty picture, well away from the text at (100, 100) with 120 x 40, ends the
        // editing so that the double-click meets a closed text object.
        canvas.Drag(QPoint(400, 350), QPoint(400, 350));
        QCOMPARE(canvas.wnd.Editing(), nullptr);
    } else {
        canvas.wnd.SetTool(DesignTool::Text);
    }

    // Through the window, so that the system makes the double-click out of two presses.
    const QPoint inWindow = canvas.Viewport()->mapTo(&canvas.wnd, at + QPoint(5, 5));
    QTest::mouseDClick(canvas.wnd.windowHandle(), Qt::LeftButton, {}, inWindow);

    QCOMPARE(canvas.wnd.GetDocument().Objects().GetCount(), 1);
    auto* text = static_cast<CTextObject*>(canvas.wnd.GetDocument().Objects().GetAt(0));
    QCOMPARE(canvas.editors.size(), editorsOpened);
    QVERIFY(text->IsEditing());
    QCOMPARE(canvas.wnd.Editing(), text);
    QVERIFY(!canvas.editors.last().isNull());
}

void TestDesignWnd::newPictureDiscardsDesign()
{
    Canvas canvas(QSize(1000, 700), QSize(600, 400));
    canvas.wnd.horizontalScrollBar()->setSliderPosition(120);
    canvas.wnd.verticalScrollBar()->setSliderPosition(80);
    // Leaves one object of each kind, and the text's editor is still open when the picture
    // changes, so closing it is part of what is tested.
    canvas.Create(DesignTool::Area, QPoint(20, 20), QPoint(20, 20));
    canvas.Create(DesignTool::Text, QPoint(200, 200), QPoint(200, 200));
    QCOMPARE(canvas.editors.size(), 1);
    const QString oldName = canvas.wnd.GetDocument().GetName();
    QTest::qWait(2); // the name is made from the tick count

    // The new picture is wider than the window but lower, 800 x 300 against 600 x 400, so
    // afterwards the horizontal bar is enabled and the vertical one is not.
    QVERIFY(canvas.wnd.ChangePicture(MakePicture(canvas.folder, QSize(800, 300))));
    QCOMPARE(canvas.wnd.GetDocument().Objects().GetCount(), 0);
    QVERIFY(canvas.editors[0].isNull());
    QCOMPARE(canvas.wnd.Editing(), nullptr);
    QCOMPARE(canvas.wnd.GetSelectedObject(), nullptr);
    // The host must hear that the selection is gone, as the objects it was told about no longer
    // belong to the design.
    QCOMPARE(canvas.host.synced.last(), nullptr);
    QVERIFY(canvas.wnd.GetDocument().GetName() != oldName);
    QCOMPARE(canvas.wnd.Origin(), QPoint(0, 0));
    QCOMPARE(canvas.wnd.horizontalScrollBar()->value(), 0);
    QVERIFY(canvas.wnd.horizontalScrollBar()->isEnabled());
    QVERIFY(!canvas.wnd.verticalScrollBar()->isEnabled());
}

void TestDesignWnd::unreadablePictureKeepsDesign()
{
    Canvas canvas(QSize(1000, 700), QSize(600, 400));
    canvas.Create(DesignTool::Area, QPoint(20, 20), QPoint(120, 60));
    const QString name = canvas.wnd.GetDocument().GetName();
    // Taken with the selection frame showing, so the comparison at the end also proves that the
    // selection has survived.
    const QImage before = canvas.Shown();

    QString error;
    QVERIFY(!canvas.wnd.ChangePicture(canvas.folder.filePath(QStringLiteral("missing.png")), &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(canvas.wnd.HasPicture());
    QCOMPARE(canvas.wnd.GetDocument().Objects().GetCount(), 1);
    QCOMPARE(canvas.wnd.GetDocument().GetName(), name);
    // The single entry is the creation of the area: the failed change neither clears the history
    // nor adds to it.
    QCOMPARE(canvas.wnd.UndoStack().count(), 1);
    QCOMPARE(canvas.Shown(), before);
}

// Supplies main() with the application object that widgets need. The include below brings in the
// meta-object code, which is required because the Q_OBJECT class is defined in a source file and
// not in a header.
QTEST_MAIN(TestDesignWnd)
#include "tst_designwnd.moc"
