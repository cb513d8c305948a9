// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas at other scales: every tool works in picture pixels, the keys and the wheel change the
// zoom, and nothing that is written depends on it.

#include "canvas/ViewZoom.h"
#include "platform/ScreenDpi.h"
#include "res/CommandIds.h"
#include "tests/DesignerWindow.h"
#include "tests/PublishedOutputs.h"

#include <QScrollBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QWheelEvent>

#include <memory>

namespace {

void SendWheel(QWidget* widget, QPoint at, int notches, Qt::KeyboardModifiers modifiers)
{
    QWheelEvent wheel(at, widget->mapToGlobal(at), QPoint(), QPoint(0, 120 * notches), Qt::NoButton,
                      modifiers, Qt::NoScrollPhase, false);
    QApplication::sendEvent(widget, &wheel);
}

} // namespace

class TestZoom : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();
    void stepsAndMapping();
    void edgesAtEveryStep_data();
    void edgesAtEveryStep();
    void menuOffersEveryStep();
    void drawsAtPictureCoordinates_data();
    void drawsAtPictureCoordinates();
    void rubberBandShowsTheRectangleToCome_data();
    void rubberBandShowsTheRectangleToCome();
    void dragsMoveAndResizeByPicturePixels_data();
    void dragsMoveAndResizeByPicturePixels();
    void handlesKeepTheirScreenSize_data();
    void handlesKeepTheirScreenSize();
    void keysAndWheelChangeTheZoom();
    void fitShowsTheWholePicture();
    void outputDoesNotDependOnZoom();
    void textEditorLiesOverTheObject();
    void paintsThePictureScaled();
    void outlinesShowWhenSmaller_data();
    void outlinesShowWhenSmaller();

private:
    // The zoom at percent, scrolled to the picture's top-left corner.
    void ZoomAtCorner(int percent);
    // The same edits at any zoom, as screen points scaled from the picture points.
    void MoveResizeAndNudge(int percent);
    // The canvas on picture, saved in this test's own folder.
    [[nodiscard]] bool ShowPicture(const QImage& picture);

    std::unique_ptr<IsolatedSession> m_session;
    std::unique_ptr<DesignerWindow> m_window;
    std::unique_ptr<QTemporaryDir> m_pictures;
};

void TestZoom::initTestCase()
{
    SetScreenDpi(96);
    m_session = std::make_unique<IsolatedSession>();
}

void TestZoom::init()
{
    m_window = std::make_unique<DesignerWindow>();
    QVERIFY(m_window->StartOnBlue());
    m_pictures = std::make_unique<QTemporaryDir>();
}

void TestZoom::cleanup()
{
    m_window.reset();
    m_pictures.reset();
}

bool TestZoom::ShowPicture(const QImage& picture)
{
    const QString path = m_pictures->filePath(QStringLiteral("picture.png"));
    return picture.save(path) && m_window->Canvas()->ChangePicture(path);
}

void TestZoom::ZoomAtCorner(int percent)
{
    CDesignWnd* canvas = m_window->Canvas();
    canvas->SetZoomPercent(percent);
    QCOMPARE(canvas->ZoomPercent(), percent);
    canvas->horizontalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    canvas->verticalScrollBar()->triggerAction(QAbstractSlider::SliderToMinimum);
    QCOMPARE(canvas->Origin(), QPoint(0, 0));
}

void TestZoom::stepsAndMapping()
{
    QCOMPARE(ViewZoom(100).LargerStep(), 150);
    QCOMPARE(ViewZoom(100).SmallerStep(), 67);
    QCOMPARE(ViewZoom(400).LargerStep(), 400);
    QCOMPARE(ViewZoom(25).SmallerStep(), 25);
    QCOMPARE(ViewZoom(70).Percent(), 67);
    // Left of and above the picture the mapping goes on rounding down.
    QCOMPARE(ViewZoom(200).ToPicture(QPoint(-1, -3)), QPoint(-1, -2));
    QCOMPARE(ViewZoom(300).ToView(QRect(10, 20, 5, 1)), QRect(30, 60, 15, 3));
    QCOMPARE(ViewZoom(33).ToView(QRect(0, 0, 3, 3)), QRect(0, 0, 1, 1));
    QCOMPARE(ViewZoom(50).ToPicture(QRect(5, 5, 2, 2)), QRect(10, 10, 4, 4));
}

void TestZoom::edgesAtEveryStep_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QRect>("shown");   // where picture pixels 3,5 4 x 6 are shown
    QTest::addColumn<QRect>("covered"); // the picture pixels under view pixels 3,5 4 x 6
    // The right and bottom edges round up, the left and top ones down: a partly covered pixel counts.
    QTest::newRow("25 %") << 25 << QRect(0, 1, 2, 2) << QRect(12, 20, 16, 24);
    QTest::newRow("33 %") << 33 << QRect(0, 1, 3, 3) << QRect(9, 15, 13, 19);
    QTest::newRow("50 %") << 50 << QRect(1, 2, 3, 4) << QRect(6, 10, 8, 12);
    QTest::newRow("67 %") << 67 << QRect(2, 3, 3, 5) << QRect(4, 7, 7, 10);
    QTest::newRow("100 %") << 100 << QRect(3, 5, 4, 6) << QRect(3, 5, 4, 6);
    QTest::newRow("150 %") << 150 << QRect(4, 7, 7, 10) << QRect(2, 3, 3, 5);
    QTest::newRow("200 %") << 200 << QRect(6, 10, 8, 12) << QRect(1, 2, 3, 4);
    QTest::newRow("300 %") << 300 << QRect(9, 15, 12, 18) << QRect(1, 1, 2, 3);
    QTest::newRow("400 %") << 400 << QRect(12, 20, 16, 24) << QRect(0, 1, 2, 2);
}

void TestZoom::edgesAtEveryStep()
{
    QFETCH(int, percent);
    QFETCH(QRect, shown);
    QFETCH(QRect, covered);
    const ViewZoom zoom(percent);
    QCOMPARE(zoom.Percent(), percent);
    QCOMPARE(zoom.ToView(QRect(3, 5, 4, 6)), shown);
    QCOMPARE(zoom.ToPicture(QRect(3, 5, 4, 6)), covered);
}

// Zoom In and Zoom Out walk through every step, those above actual size included, and stop at the ends.
void TestZoom::menuOffersEveryStep()
{
    CDesignWnd* canvas = m_window->Canvas();
    QAction* shown = m_window->frame.findChild<QAction*>(QStringLiteral("zoomShown"));
    QVERIFY(shown);
    QAction* zoomIn = m_window->frame.MenuAction(Id::ViewZoomIn);
    QAction* zoomOut = m_window->frame.MenuAction(Id::ViewZoomOut);
    QList<int> steps;
    while (zoomIn->isEnabled() && steps.size() < 20) {
        m_window->Trigger(Id::ViewZoomIn);
        steps << canvas->ZoomPercent();
        QCOMPARE(shown->text(), QStringLiteral("Zoom: %1 %").arg(steps.last()));
    }
    QCOMPARE(steps, QList<int>({150, 200, 300, 400}));
    steps.clear();
    while (zoomOut->isEnabled() && steps.size() < 20) {
        m_window->Trigger(Id::ViewZoomOut);
        steps << canvas->ZoomPercent();
    }
    QCOMPARE(steps, QList<int>({300, 200, 150, 100, 67, 50, 33, 25}));
    QVERIFY(zoomIn->isEnabled());
}

void TestZoom::drawsAtPictureCoordinates_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<DesignTool>("tool");
    QTest::addColumn<QRect>("expected");
    // Dragged from window point 60,30 to 180,150.
    QTest::newRow("area 50 %") << 50 << DesignTool::Area << QRect(120, 60, 240, 240);
    QTest::newRow("area 100 %") << 100 << DesignTool::Area << QRect(60, 30, 120, 120);
    QTest::newRow("area 200 %") << 200 << DesignTool::Area << QRect(30, 15, 60, 60);
    QTest::newRow("area 300 %") << 300 << DesignTool::Area << QRect(20, 10, 40, 40);
    QTest::newRow("text 50 %") << 50 << DesignTool::Text << QRect(120, 60, 240, 240);
    QTest::newRow("text 300 %") << 300 << DesignTool::Text << QRect(20, 10, 40, 40);
}

void TestZoom::drawsAtPictureCoordinates()
{
    QFETCH(int, percent);
    QFETCH(DesignTool, tool);
    QFETCH(QRect, expected);
    ZoomAtCorner(percent);
    CDesignWnd* canvas = m_window->Canvas();
    canvas->SetTool(tool);
    m_window->Drag(QPoint(60, 30), QPoint(180, 150));
    canvas->CommitEditing();
    QVERIFY(canvas->GetSelectedObject());
    QCOMPARE(canvas->GetSelectedObject()->GetRect(), expected);
    // Clicked again inside it, the same object is hit.
    canvas->SetSelection(nullptr);
    QTest::mouseClick(m_window->Viewport(), Qt::LeftButton, {}, QPoint(170, 140));
    QCOMPARE(canvas->GetSelectedObject(), m_window->Document().Objects().GetAt(0));
}

void TestZoom::rubberBandShowsTheRectangleToCome_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QRect>("band");
    // Dragged from window point 61,31 to 181,152: the band's edges stand where the object's will.
    QTest::newRow("100 %") << 100 << QRect(61, 31, 120, 121);
    QTest::newRow("200 %") << 200 << QRect(60, 30, 120, 122);
    QTest::newRow("300 %") << 300 << QRect(60, 30, 120, 120);
}

void TestZoom::rubberBandShowsTheRectangleToCome()
{
    QFETCH(int, percent);
    QFETCH(QRect, band);
    ZoomAtCorner(percent);
    CDesignWnd* canvas = m_window->Canvas();
    canvas->SetTool(DesignTool::Area);
    QWidget* viewport = m_window->Viewport();
    QTest::mousePress(viewport, Qt::LeftButton, {}, QPoint(61, 31));
    const QImage before = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QTest::mouseMove(viewport, QPoint(181, 152));
    const QImage during = viewport->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QRect changed;
    for (int y = 0; y < during.height(); ++y)
        for (int x = 0; x < during.width(); ++x)
            if (during.pixel(x, y) != before.pixel(x, y))
                changed |= QRect(x, y, 1, 1);
    QCOMPARE(changed, band);
    QTest::mouseRelease(viewport, Qt::LeftButton, {}, QPoint(181, 152));
    canvas->CommitEditing();
    QVERIFY(canvas->GetSelectedObject());
    const QRect object = canvas->GetSelectedObject()->GetRect();
    QCOMPARE(QRect(object.topLeft() * percent / 100, object.size() * percent / 100), band);
}

void TestZoom::dragsMoveAndResizeByPicturePixels_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("drag");
    QTest::addColumn<QRect>("expected");
    // The area stands at 100,60 80 x 50, shown at 200,120 160 x 100; its bottom-right handle lies at
    // 357,217 and its right one at 357,167 (6 x 6 screen pixels each).
    QTest::newRow("move") << QPoint(280, 170) << QPoint(40, 30) << QRect(120, 75, 80, 50);
    QTest::newRow("move odd") << QPoint(280, 170) << QPoint(-41, 7) << QRect(79, 63, 80, 50);
    QTest::newRow("resize corner") << QPoint(360, 220) << QPoint(40, 20) << QRect(100, 60, 100, 60);
    QTest::newRow("resize right") << QPoint(359, 170) << QPoint(-30, 50) << QRect(100, 60, 64, 50);
}

void TestZoom::dragsMoveAndResizeByPicturePixels()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, drag);
    QFETCH(QRect, expected);
    CDesignObject* area = m_window->NewArea(QPoint(100, 60));
    QVERIFY(area);
    m_window->Canvas()->EditObject(area, QStringLiteral("Place"),
                                   [area] { area->SetRect(QRect(100, 60, 80, 50)); });
    ZoomAtCorner(200);
    m_window->Drag(press, press + drag, 2);
    QCOMPARE(area->GetRect(), expected);

    m_window->Canvas()->Undo();
    QCOMPARE(area->GetRect(), QRect(100, 60, 80, 50));
    m_window->Canvas()->Redo();
    QCOMPARE(area->GetRect(), expected);
}

void TestZoom::handlesKeepTheirScreenSize_data()
{
    QTest::addColumn<QPoint>("at");
    QTest::addColumn<Qt::CursorShape>("cursor");
    // The frame is the area's 200,120 160 x 100 grown by 3 screen pixels: 197,117 to 362,222.
    QTest::newRow("bottom-right handle, first pixel") << QPoint(357, 217) << Qt::SizeFDiagCursor;
    QTest::newRow("bottom-right handle, last pixel") << QPoint(362, 222) << Qt::SizeFDiagCursor;
    QTest::newRow("beside the bottom-right handle") << QPoint(356, 216) << Qt::ArrowCursor;
    QTest::newRow("top-left handle") << QPoint(199, 119) << Qt::SizeFDiagCursor;
    QTest::newRow("right handle") << QPoint(360, 170) << Qt::SizeHorCursor;
    QTest::newRow("top handle") << QPoint(280, 120) << Qt::SizeVerCursor;
    QTest::newRow("inside") << QPoint(280, 170) << Qt::ArrowCursor;
}

void TestZoom::handlesKeepTheirScreenSize()
{
    QFETCH(QPoint, at);
    QFETCH(Qt::CursorShape, cursor);
    CDesignObject* area = m_window->NewArea(QPoint(100, 60));
    QVERIFY(area);
    area->SetRect(QRect(100, 60, 80, 50));
    ZoomAtCorner(200);
    QTest::mouseMove(m_window->Viewport(), at);
    QCOMPARE(m_window->Viewport()->cursor().shape(), cursor);
}

void TestZoom::keysAndWheelChangeTheZoom()
{
    CDesignWnd* canvas = m_window->Canvas();
    QAction* shown = m_window->frame.findChild<QAction*>(QStringLiteral("zoomShown"));
    QVERIFY(shown);
    QCOMPARE(shown->text(), QStringLiteral("Zoom: 100 %"));

    QTest::keyClick(canvas, Qt::Key_Plus, Qt::ControlModifier);
    QCOMPARE(canvas->ZoomPercent(), 150);
    QTest::keyClick(canvas, Qt::Key_Equal, Qt::ControlModifier);
    QCOMPARE(canvas->ZoomPercent(), 200);
    QCOMPARE(shown->text(), QStringLiteral("Zoom: 200 %"));
    // The bars span the picture at twice its 640 x 400 pixels.
    QCOMPARE(canvas->horizontalScrollBar()->maximum(), 1280 - canvas->viewport()->width());
    QCOMPARE(canvas->verticalScrollBar()->maximum(), 800 - canvas->viewport()->height());
    QTest::keyClick(canvas, Qt::Key_Minus, Qt::ControlModifier);
    QCOMPARE(canvas->ZoomPercent(), 150);
    QTest::keyClick(canvas, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(canvas->ZoomPercent(), 100);
    QVERIFY(!m_window->frame.MenuAction(Id::ViewActualSize)->isEnabled());

    // The wheel zooms around the pointer: the picture pixel under it stays there.
    const QPoint at(200, 100);
    SendWheel(m_window->Viewport(), at, 1, Qt::ControlModifier);
    QCOMPARE(canvas->ZoomPercent(), 150);
    QCOMPARE(ViewZoom(150).ToPicture(at - canvas->Origin()), QPoint(200, 100));
    SendWheel(m_window->Viewport(), at, 2, Qt::ControlModifier);
    QCOMPARE(canvas->ZoomPercent(), 300);
    QCOMPARE(ViewZoom(300).ToPicture(at - canvas->Origin()), QPoint(200, 100));
    QCOMPARE(canvas->horizontalScrollBar()->value(), -canvas->Origin().x());
    SendWheel(m_window->Viewport(), at, -1, Qt::ControlModifier);
    QCOMPARE(canvas->ZoomPercent(), 200);
    // Without Ctrl the wheel scrolls, at the same zoom.
    SendWheel(m_window->Viewport(), at, -1, Qt::NoModifier);
    QCOMPARE(canvas->ZoomPercent(), 200);

    // A drag under way keeps its scale.
    canvas->SetTool(DesignTool::Area);
    QTest::mousePress(m_window->Viewport(), Qt::LeftButton, {}, QPoint(10, 10));
    QVERIFY(canvas->IsDragging());
    SendWheel(m_window->Viewport(), at, 1, Qt::ControlModifier);
    QCOMPARE(canvas->ZoomPercent(), 200);
    QTest::mouseRelease(m_window->Viewport(), Qt::LeftButton, {}, QPoint(10, 10));

    // At the largest step Zoom In is off; Ctrl+0 gives the picture its own size again.
    canvas->SetZoomPercent(400);
    QVERIFY(!m_window->frame.MenuAction(Id::ViewZoomIn)->isEnabled());
    QTest::keyClick(canvas, Qt::Key_0, Qt::ControlModifier);
    QCOMPARE(canvas->ZoomPercent(), 100);
    QCOMPARE(canvas->Origin(), QPoint(0, 0));
    QVERIFY(m_window->frame.MenuAction(Id::ViewZoomIn)->isEnabled());
}

void TestZoom::fitShowsTheWholePicture()
{
    QImage large(3000, 1400, QImage::Format_RGB32);
    large.fill(QColor(90, 90, 90));
    QVERIFY(ShowPicture(large));
    CDesignWnd* canvas = m_window->Canvas();
    QVERIFY(canvas->horizontalScrollBar()->isEnabled());

    m_window->Trigger(Id::ViewFitToWindow);
    const int fitted = canvas->ZoomPercent();
    QVERIFY2(fitted < 100, qPrintable(QString::number(fitted)));
    const QSize view = canvas->viewport()->size();
    const QSize shown = ViewZoom(fitted).ToView(QSize(3000, 1400));
    QVERIFY(shown.width() <= view.width() && shown.height() <= view.height());
    // The next step would not fit.
    const QSize larger = ViewZoom(ViewZoom(fitted).LargerStep()).ToView(QSize(3000, 1400));
    QVERIFY(larger.width() > view.width() || larger.height() > view.height());
    QVERIFY(!canvas->horizontalScrollBar()->isEnabled());
    QVERIFY(!canvas->verticalScrollBar()->isEnabled());

    // A picture that fits already is shown at its own size, never enlarged.
    QVERIFY(canvas->ChangePicture(m_window->PicturePath(QStringLiteral("Blue.png"))));
    m_window->Trigger(Id::ViewFitToWindow);
    QCOMPARE(canvas->ZoomPercent(), 100);
}

void TestZoom::MoveResizeAndNudge(int percent)
{
    // In picture pixels: the area at 100,60 80 x 50 is moved by 10,10, its bottom-right handle
    // (grabbed at the rectangle's corner) dragged by 20,10, and it goes one pixel right by key.
    ZoomAtCorner(percent);
    const ViewZoom zoom(percent);
    m_window->Drag(zoom.ToView(QPoint(140, 85)), zoom.ToView(QPoint(150, 95)));
    m_window->Drag(zoom.ToView(QPoint(190, 120)), zoom.ToView(QPoint(210, 130)));
    QTest::keyClick(m_window->Canvas(), Qt::Key_Right);
}

void TestZoom::outputDoesNotDependOnZoom()
{
    CDesignObject* area = m_window->NewArea(QPoint(100, 60));
    QVERIFY(area);
    m_window->Canvas()->EditObject(area, QStringLiteral("Place"),
                                   [area] { area->SetRect(QRect(100, 60, 80, 50)); });
    QTest::keyClick(m_window->Viewport(), Qt::Key_Escape);
    const QMap<QString, QByteArray> before = PublishedOutputs(m_window->Document());
    QUndoStack& stack = m_window->Canvas()->UndoStack();
    const int start = stack.index();

    MoveResizeAndNudge(100);
    QCOMPARE(area->GetRect(), QRect(111, 70, 100, 60));
    QCOMPARE(stack.index(), start + 3);
    const QMap<QString, QByteArray> atActualSize = PublishedOutputs(m_window->Document());
    QVERIFY(atActualSize != before);

    ZoomAtCorner(200);
    while (stack.index() > start)
        m_window->Canvas()->Undo();
    QCOMPARE(area->GetRect(), QRect(100, 60, 80, 50));
    QCOMPARE(PublishedOutputs(m_window->Document()), before);

    MoveResizeAndNudge(200);
    QCOMPARE(area->GetRect(), QRect(111, 70, 100, 60));
    QCOMPARE(PublishedOutputs(m_window->Document()), atActualSize);
}

void TestZoom::textEditorLiesOverTheObject()
{
    ZoomAtCorner(200);
    CTextObject* text = m_window->NewText(QPoint(100, 60), QStringLiteral("Zoomed"));
    QVERIFY(text);
    QCOMPARE(text->GetRect(), QRect(50, 30, 120, 40));
    auto* editor = dynamic_cast<CTextEdit*>(text->GetEditor());
    QVERIFY(editor);
    // The text rectangle 52,32 116 x 36, at twice its size.
    QCOMPARE(editor->geometry(), QRect(104, 64, 232, 72));
    QCOMPARE(editor->font().pixelSize(), 2 * text->GetStyle().m_font.Font().pixelSize());

    // A new line grows the object by one line and the editor by twice as much.
    const int height = text->GetRect().height();
    QTest::keyClick(editor, Qt::Key_Return);
    const int grown = text->GetRect().height() - height;
    QVERIFY(grown > 0);
    QCOMPARE(editor->height(), 72 + 2 * grown);
    m_window->Canvas()->CommitEditing();
    QCOMPARE(text->GetText(), QStringLiteral("Zoomed\r\n"));

    // Edited again by a double-click, it opens at the same place; a zoom ends the edit, keeping it.
    QTest::mouseDClick(m_window->Viewport(), Qt::LeftButton, {}, QPoint(200, 80));
    editor = dynamic_cast<CTextEdit*>(text->GetEditor());
    QVERIFY(editor);
    QCOMPARE(editor->geometry(), QRect(104, 64, 232, 72 + 2 * grown));
    QTest::keyClicks(editor, QStringLiteral("Again"));
    // Ctrl+wheel over the editor is left to the canvas under it (Qt hands an ignored wheel event on to
    // the parent), and there the zoom ends the edit, keeping it.
    QWheelEvent overEditor(QPointF(10, 10), editor->viewport()->mapToGlobal(QPointF(10, 10)), QPoint(),
                           QPoint(0, -120), Qt::NoButton, Qt::ControlModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor->viewport(), &overEditor);
    QVERIFY(!overEditor.isAccepted());
    SendWheel(m_window->Viewport(), QPoint(10, 10), -1, Qt::ControlModifier);
    QCOMPARE(m_window->Canvas()->ZoomPercent(), 150);
    QVERIFY(!text->IsEditing());
    QCOMPARE(text->GetText(), QStringLiteral("Again"));
}

void TestZoom::paintsThePictureScaled()
{
    QImage squares(64, 48, QImage::Format_RGB32);
    for (int y = 0; y < squares.height(); ++y)
        for (int x = 0; x < squares.width(); ++x)
            squares.setPixel(x, y, qRgb(x * 4, y * 5, (x + y) & 1 ? 255 : 0));
    QVERIFY(ShowPicture(squares));
    CDesignWnd* canvas = m_window->Canvas();
    ZoomAtCorner(300);
    const QImage shown = canvas->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    // Each picture pixel is a 3 x 3 square of its own colour; beyond the picture is the window.
    for (const QPoint pixel : {QPoint(0, 0), QPoint(5, 7), QPoint(63, 47)}) {
        for (const QPoint within : {QPoint(0, 0), QPoint(2, 2)})
            QCOMPARE(QColor(shown.pixel(pixel * 3 + within)), QColor(squares.pixel(pixel)));
    }
    QCOMPARE(QColor(shown.pixel(64 * 3 + 1, 10)), canvas->viewport()->palette().color(QPalette::Base));
}

void TestZoom::outlinesShowWhenSmaller_data()
{
    QTest::addColumn<int>("percent");
    QTest::addColumn<QRect>("outline"); // where the area at 20,10 60 x 40 is shown
    QTest::newRow("25 %") << 25 << QRect(5, 2, 15, 11);
    QTest::newRow("33 %") << 33 << QRect(6, 3, 21, 14);
    QTest::newRow("50 %") << 50 << QRect(10, 5, 30, 20);
    QTest::newRow("67 %") << 67 << QRect(13, 6, 41, 28);
    QTest::newRow("200 %") << 200 << QRect(40, 20, 120, 80);
}

// Smoothing a smaller picture would blend a link area's one-pixel outline into the picture; every
// pixel of it still stands apart from a mid-grey picture by 64 levels or more.
void TestZoom::outlinesShowWhenSmaller()
{
    QFETCH(int, percent);
    QFETCH(QRect, outline);
    QImage grey(200, 120, QImage::Format_RGB32);
    grey.fill(QColor(128, 128, 128));
    QVERIFY(ShowPicture(grey));
    CDesignWnd* canvas = m_window->Canvas();
    CDesignObject* area = m_window->NewArea(QPoint(20, 10));
    QVERIFY(area);
    canvas->EditObject(area, QStringLiteral("Place"), [area] { area->SetRect(QRect(20, 10, 60, 40)); });
    canvas->SetSelection(nullptr);
    ZoomAtCorner(percent);
    const QImage shown = canvas->viewport()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    QList<QPoint> pixels;
    for (int x = outline.left(); x <= outline.right(); ++x)
        pixels << QPoint(x, outline.top()) << QPoint(x, outline.bottom());
    for (int y = outline.top(); y <= outline.bottom(); ++y)
        pixels << QPoint(outline.left(), y) << QPoint(outline.right(), y);
    for (const QPoint pixel : pixels) {
        const QRgb colour = shown.pixel(pixel);
        const int away = std::min(
            {std::abs(qRed(colour) - 128), std::abs(qGreen(colour) - 128), std::abs(qBlue(colour) - 128)});
        QVERIFY2(away >= 64,
                 qPrintable(QStringLiteral("%1,%2 is %3 away").arg(pixel.x()).arg(pixel.y()).arg(away)));
    }
    // Inside, the picture is as it was.
    QCOMPARE(QColor(shown.pixel(outline.center())), QColor(128, 128, 128));
}

QTEST_MAIN(TestZoom)
#include "tst_zoom.moc"
