// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/CObjectTracker.h"
#include "canvas/CanvasHost.h"
#include "model/CAreaObject.h"
#include "model/CPopupDocument.h"
#include "platform/DrawingSurface.h"

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include <QtTest>

#include <optional>

namespace {

// Right and bottom are exclusive here: Edges(10, 10, 110, 35) is 100 wide and 25 high, and its
// last pixel is (109, 34). QRect's own right() and bottom() would give 109 and 34, so the rows
// below spell out edges through this helper instead.
QRect Edges(int left, int top, int right, int bottom)
{
    return QRect(left, top, right - left, bottom - top);
}

// Remembers what the tracker reports.
class RecordingHost : public CanvasHost
{
public:
    // Kept in call order with null entries included, so a test can compare the whole list and
    // notice a missing or a doubled report.
    QList<CDesignObject*> synced;

    void SyncSelection(CDesignObject* object) override { synced.append(object); }
    void UpdateToolButtons() override {}
    void RemoveObjectFromList(CDesignObject*) override {}
    void AddObjectToList(CDesignObject*) override {}
    void OnObjectChanged(CDesignObject*) override {}
    std::optional<QColor> ChooseColor(const QColor&) override { return std::nullopt; }
};

// A document on a plain picture of the given size, holding one link area.
struct Design
{
    // Declared first and so destroyed last: the directory with the picture outlives the document.
    // The tracker below holds the addresses of the document and the host, so it has to stay
    // declared after both.
    QTemporaryDir folder;
    CPopupDocument document;
    RecordingHost host;
    CObjectTracker tracker{&document, &host};
    // Not owned: the document takes over the area in the constructor, and this pointer is for
    // reading the result.
    CDesignObject* object = nullptr;

    // The picture goes through a real file because the document takes a path. The area ends up
    // selected, so each test starts with a frame to work on.
    Design(QSize pictureSize, const QRect& objectRect)
    {
        QImage picture(pictureSize, QImage::Format_RGB32);
        picture.fill(QColor(90, 140, 60));
        const QString path = folder.filePath(QStringLiteral("picture.png"));
        if (!picture.save(path) || !document.SetBackgroundPicture(path))
            qFatal("cannot make the test picture");
        auto area = std::make_unique<CAreaObject>();
        area->SetRect(objectRect);
        // Taken before the move below, which leaves area null.
        object = area.get();
        tracker.Select(document.AddObject(std::move(area)));
    }
};

// Most expected numbers below derive from this 100 x 25 rectangle. Its frame is 7,7 to 113,38 and
// the middle of that frame is at (60, 22) in whole pixels.
const QRect kExampleRect = Edges(10, 10, 110, 35);

} // namespace

// QtTest keeps column values as QVariant, so both types must be known to the meta-type system
// before addColumn and QFETCH use them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(TrackerHit)
Q_DECLARE_METATYPE(std::optional<Qt::CursorShape>)

class TestObjectTracker : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs these slots in turn. A slot ending in _data fills the table for the slot of the
    // same name, which then runs once per row with a new Design.
    void frameRectGrowsByThree();
    void handleRects_data();
    void handleRects();
    void hitTest_data();
    void hitTest();
    void polygonHitTest_data();
    void polygonHitTest();
    void dragsAreConstrained_data();
    void dragsAreConstrained();
    void shiftKeepsProportions_data();
    void shiftKeepsProportions();
    void selectingNoneReportsNone();
    void cursors_data();
    void cursors();
    void drawInvertsHandlesAndOutline_data();
    void drawInvertsHandlesAndOutline();
};

void TestObjectTracker::frameRectGrowsByThree()
{
    Design design(QSize(300, 200), kExampleRect);
    QRect frame;
    QVERIFY(design.tracker.GetFrameRect(frame));
    QCOMPARE(frame, Edges(7, 7, 113, 38));
}

// Handles are 6 x 6 and lie inside the frame's edges. Side handles are centred on the frame: for
// the left one (7 + 38) / 2 = 22, so it spans 19 to 25; for the top one (7 + 113) / 2 = 60, so 57
// to 63.
void TestObjectTracker::handleRects_data()
{
    QTest::addColumn<TrackerHit>("hit");
    QTest::addColumn<QRect>("expected");
    QTest::newRow("top-left") << TrackerHit::TopLeft << Edges(7, 7, 13, 13);
    QTest::newRow("left") << TrackerHit::Left << Edges(7, 19, 13, 25);
    QTest::newRow("bottom-left") << TrackerHit::BottomLeft << Edges(7, 32, 13, 38);
    QTest::newRow("bottom") << TrackerHit::Bottom << Edges(57, 32, 63, 38);
    QTest::newRow("bottom-right") << TrackerHit::BottomRight << Edges(107, 32, 113, 38);
    QTest::newRow("right") << TrackerHit::Right << Edges(107, 19, 113, 25);
    QTest::newRow("top-right") << TrackerHit::TopRight << Edges(107, 7, 113, 13);
    QTest::newRow("top") << TrackerHit::Top << Edges(57, 7, 63, 13);
    // Not a handle: the rectangle is left as it was.
    QTest::newRow("move") << TrackerHit::Move << Edges(1, 2, 3, 4);
}

void TestObjectTracker::handleRects()
{
    QFETCH(TrackerHit, hit);
    QFETCH(QRect, expected);
    Design design(QSize(300, 200), kExampleRect);
    // A value no handle has, so that the "move" row can tell an untouched rectangle from a written
    // one.
    QRect handle = Edges(1, 2, 3, 4);
    design.tracker.GetHandleRect(hit, handle);
    QCOMPARE(handle, expected);
}

void TestObjectTracker::hitTest_data()
{
    QTest::addColumn<QRect>("object");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<TrackerHit>("expected");
    QTest::newRow("on top-left handle") << kExampleRect << QPoint(8, 8) << TrackerHit::TopLeft;
    QTest::newRow("inside") << kExampleRect << QPoint(60, 20) << TrackerHit::Move;
    QTest::newRow("last pixel of bottom-right") << kExampleRect << QPoint(112, 37) << TrackerHit::BottomRight;
    // The handle spans 107 to 113 with 113 excluded, so x = 113 is already past it. Move doubles
    // as the answer for a point on no handle, even one far from the object.
    QTest::newRow("just right of the frame") << kExampleRect << QPoint(113, 37) << TrackerHit::Move;
    QTest::newRow("far outside") << kExampleRect << QPoint(250, 150) << TrackerHit::Move;
    // A 6 x 6 object: its top-left and left handles overlap, and the lower number wins.
    QTest::newRow("overlapping handles") << Edges(10, 10, 16, 16) << QPoint(8, 11) << TrackerHit::TopLeft;
}

// In the overlapping row the frame is 7,7 to 19,19. The top-left handle covers y 7 to 13 and the
// left one y 10 to 16, so (8, 11) lies in both.
void TestObjectTracker::hitTest()
{
    QFETCH(QRect, object);
    QFETCH(QPoint, point);
    QFETCH(TrackerHit, expected);
    Design design(QSize(300, 200), object);
    QCOMPARE(design.tracker.HitTest(point), expected);
}

void TestObjectTracker::polygonHitTest_data()
{
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<TrackerHit>("expected");
    // A polygon with a point on each corner of 50,50 to 150,100: each point's handle lies on a corner
    // of its rectangle, the sizing handles a handle further out, in the frame 41,41 to 160,110.
    QTest::newRow("on the top-left point") << QPoint(50, 50) << TrackerHit::Point;
    QTest::newRow("first pixel of its handle") << QPoint(47, 47) << TrackerHit::Point;
    // The sizing handle covers 41 to 47 and the point's handle 47 to 53, so they touch without
    // overlapping: 46 belongs to the first, 47 to the second.
    QTest::newRow("last pixel of the top-left handle") << QPoint(46, 46) << TrackerHit::TopLeft;
    QTest::newRow("on the top-left handle") << QPoint(43, 43) << TrackerHit::TopLeft;
    QTest::newRow("on the top handle") << QPoint(100, 43) << TrackerHit::Top;
    QTest::newRow("on the right handle") << QPoint(156, 75) << TrackerHit::Right;
    QTest::newRow("on the bottom-right handle") << QPoint(157, 107) << TrackerHit::BottomRight;
    QTest::newRow("on the bottom-right point") << QPoint(150, 100) << TrackerHit::Point;
    // The point handles end at x = 53 and start again at x = 147, and the top sizing handle ends
    // at y = 47, so nothing covers this spot.
    QTest::newRow("on a side between points") << QPoint(100, 50) << TrackerHit::Move;
    QTest::newRow("inside") << QPoint(100, 75) << TrackerHit::Move;
}

void TestObjectTracker::polygonHitTest()
{
    QFETCH(QPoint, point);
    QFETCH(TrackerHit, expected);
    // The area is selected while still empty and gets its polygon afterwards, so the frame has to
    // follow the object's present shape, not the one it had on selection.
    Design design(QSize(300, 200), QRect());
    static_cast<CAreaObject*>(design.object)
        ->SetShape(AreaShape::Poly, {{50, 50}, {150, 50}, {150, 100}, {50, 100}});
    QRect frame;
    QVERIFY(design.tracker.GetFrameRect(frame));
    QCOMPARE(frame, Edges(41, 41, 160, 110));
    QCOMPARE(design.tracker.HitTest(point), expected);
}

// The press point picks the handle, or a move when it is on none. In the first row the left edge
// stops 12 short of the right one: 200 - 12 = 188.
void TestObjectTracker::dragsAreConstrained_data()
{
    QTest::addColumn<QRect>("object");
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("moveTo");
    QTest::addColumn<QRect>("expected");
    // The picture is 500 x 400 in every row.
    QTest::newRow("left edge past the right one")
        << Edges(100, 100, 200, 140) << QPoint(98, 118) << QPoint(250, 118) << Edges(188, 100, 200, 140);
    QTest::newRow("bottom-right beyond the corner")
        << Edges(400, 300, 450, 350) << QPoint(450, 350) << QPoint(600, 500) << Edges(400, 300, 500, 400);
    // The press is 2 px up and left of the corner. The edge still lands on 250, not on 250 + 2.
    QTest::newRow("edge goes to the pointer, not to the grab")
        << Edges(100, 100, 200, 150) << QPoint(198, 148) << QPoint(250, 180) << Edges(100, 100, 250, 180);
    QTest::newRow("right edge to 5 px wide gives 12")
        << Edges(100, 100, 200, 150) << QPoint(200, 125) << QPoint(105, 125) << Edges(100, 100, 112, 150);
    // The dragged edge gives way and the opposite one stays: 150 - 12 = 138.
    QTest::newRow("top edge past the bottom gives 12")
        << Edges(100, 100, 200, 150) << QPoint(150, 100) << QPoint(150, 300) << Edges(100, 138, 200, 150);
    // Limiting the whole rectangle to the picture would pull the left edge from -20 to 0; the
    // limit applies to the dragged edge.
    QTest::newRow("undragged edges may stay outside")
        << Edges(-20, 10, 80, 60) << QPoint(80, 35) << QPoint(90, 35) << Edges(-20, 10, 90, 60);
    // The pointer moves by -50, which would put the left edge at -20. A move keeps the size, so
    // the right edge ends at 100.
    QTest::newRow("move to left -20 stops at 0")
        << Edges(30, 50, 130, 75) << QPoint(60, 60) << QPoint(10, 60) << Edges(0, 50, 100, 75);
    QTest::newRow("move beyond the bottom-right")
        << Edges(30, 50, 130, 75) << QPoint(60, 60) << QPoint(900, 900) << Edges(400, 375, 500, 400);
    // A 600 px object cannot fit in 500 px. The right-hand limit wins over the left one, which
    // gives 500 - 600 = -100.
    QTest::newRow("wider than the picture ends on its right edge")
        << Edges(0, 0, 600, 50) << QPoint(50, 20) << QPoint(40, 20) << Edges(-100, 0, 500, 50);
}

void TestObjectTracker::dragsAreConstrained()
{
    QFETCH(QRect, object);
    QFETCH(QPoint, press);
    QFETCH(QPoint, moveTo);
    QFETCH(QRect, expected);
    Design design(QSize(500, 400), object);
    // A press on no handle must start a drag as well, since the move rows rely on it.
    QVERIFY(design.tracker.BeginTrack(press));
    QVERIFY(design.tracker.IsTracking());
    design.tracker.Track(moveTo);
    design.tracker.EndTrack();
    QVERIFY(!design.tracker.IsTracking());
    QCOMPARE(design.object->GetRect(), expected);

    // After the drag the pointer no longer moves anything.
    design.tracker.Track(QPoint(250, 200));
    QCOMPARE(design.object->GetRect(), expected);
}

// The larger of the two scales wins. In the first row the width asks for 200 / 100 = 2 and the
// height for 60 / 50 = 1.2, so the result is 200 x 100.
void TestObjectTracker::shiftKeepsProportions_data()
{
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<QPoint>("moveTo");
    QTest::addColumn<QRect>("expected");
    // A 100 x 50 object from (100, 100) on a 500 x 400 picture, dragged with Shift held.
    QTest::newRow("bottom-right corner, wider")
        << QPoint(200, 150) << QPoint(300, 160) << Edges(100, 100, 300, 200);
    QTest::newRow("bottom-right corner, taller")
        << QPoint(200, 150) << QPoint(210, 200) << Edges(100, 100, 300, 200);
    // The pointer asks for 50 x 20, scales 0.5 and 0.4. The larger one gives 50 x 25, measured
    // back from the fixed corner (200, 150).
    QTest::newRow("top-left corner keeps the bottom-right")
        << QPoint(100, 100) << QPoint(150, 130) << Edges(150, 125, 200, 150);
    // A side handle has one scale to offer: 160 / 100 = 1.6 makes the height 80, and the top edge
    // stays in place.
    QTest::newRow("right side sets the height too")
        << QPoint(200, 125) << QPoint(260, 125) << Edges(100, 100, 260, 180);
    QTest::newRow("bottom side sets the width too")
        << QPoint(150, 150) << QPoint(150, 125) << Edges(100, 100, 150, 125);
}

void TestObjectTracker::shiftKeepsProportions()
{
    QFETCH(QPoint, press);
    QFETCH(QPoint, moveTo);
    QFETCH(QRect, expected);
    Design design(QSize(500, 400), Edges(100, 100, 200, 150));
    QVERIFY(design.tracker.BeginTrack(press));
    // Each move scales the rectangle the drag began with, not the one the last move left.
    design.tracker.Track(moveTo + QPoint(7, 3), true);
    // The result must be the same as if the first move had not happened; scaling from its
    // rectangle would carry its rounding along.
    design.tracker.Track(moveTo, true);
    design.tracker.EndTrack();
    QCOMPARE(design.object->GetRect(), expected);
}

void TestObjectTracker::selectingNoneReportsNone()
{
    Design design(QSize(300, 200), kExampleRect);
    // The constructor's Select must report exactly once.
    QCOMPARE(design.host.synced, QList<CDesignObject*>{design.object});

    design.tracker.Select(-1);
    QCOMPARE(design.tracker.GetSelected(), nullptr);
    // The outer parentheses keep the comma inside the braces from splitting the macro's arguments.
    QCOMPARE(design.host.synced, (QList<CDesignObject*>{design.object, nullptr}));
    QRect frame = Edges(1, 2, 3, 4);
    // Without a selection the call fails and also empties the rectangle, which is why it starts
    // out non-empty.
    QVERIFY(!design.tracker.GetFrameRect(frame));
    QVERIFY(frame.isEmpty());
    QCOMPARE(design.tracker.HitTest(QPoint(8, 8)), TrackerHit::Move);
}

void TestObjectTracker::cursors_data()
{
    QTest::addColumn<bool>("selected");
    // QPoint(0, 0) counts as null, so a row cannot ask for a drag that starts there.
    QTest::addColumn<QPoint>("press"); // a drag starts here when not null
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<std::optional<Qt::CursorShape>>("expected");
    const std::optional<Qt::CursorShape> none;
    QTest::newRow("nothing selected, on a handle's place") << false << QPoint() << QPoint(8, 8) << none;
    QTest::newRow("nothing selected, inside") << false << QPoint() << QPoint(60, 20) << none;
    QTest::newRow("top-left") << true << QPoint() << QPoint(8, 8) << std::optional(Qt::SizeFDiagCursor);
    QTest::newRow("right") << true << QPoint() << QPoint(110, 22) << std::optional(Qt::SizeHorCursor);
    QTest::newRow("bottom-left") << true << QPoint() << QPoint(8, 36) << std::optional(Qt::SizeBDiagCursor);
    QTest::newRow("top") << true << QPoint() << QPoint(60, 8) << std::optional(Qt::SizeVerCursor);
    QTest::newRow("inside") << true << QPoint() << QPoint(60, 20) << none;
    // The pointer is on no handle at (200, 150), so the cursor has to come from the handle grabbed
    // at the press.
    QTest::newRow("grabbed handle stays while tracking")
        << true << QPoint(112, 37) << QPoint(200, 150) << std::optional(Qt::SizeFDiagCursor);
    QTest::newRow("moving has none, even over a handle") << true << QPoint(60, 20) << QPoint(8, 8) << none;
}

void TestObjectTracker::cursors()
{
    QFETCH(bool, selected);
    QFETCH(QPoint, press);
    QFETCH(QPoint, point);
    QFETCH(std::optional<Qt::CursorShape>, expected);
    Design design(QSize(300, 200), kExampleRect);
    if (!selected)
        design.tracker.SetSelected(nullptr);
    // Track is not called, so the object and its handles stay where the rows expect them.
    if (!press.isNull())
        QVERIFY(design.tracker.BeginTrack(press));
    QCOMPARE(design.tracker.GetCursor(point), expected);
}

// Drawn handles are 5 x 5, one less than the 6 x 6 that react to the mouse: the top-left one fills
// 7 to 11.
void TestObjectTracker::drawInvertsHandlesAndOutline_data()
{
    QTest::addColumn<QPoint>("pixel"); // picture coordinates
    QTest::addColumn<bool>("inverted");
    QTest::newRow("inside the top-left handle") << QPoint(8, 8) << true;
    QTest::newRow("handle's last column is left out") << QPoint(12, 8) << false;
    QTest::newRow("handle's last row is left out") << QPoint(8, 12) << false;
    // Flipping is an XOR, so a pixel covered by both handle and outline would look unchanged if
    // each flipped it.
    QTest::newRow("outline under a handle is flipped once") << QPoint(10, 10) << true;
    QTest::newRow("top outline") << QPoint(30, 10) << true;
    QTest::newRow("bottom outline, last row of the object") << QPoint(30, 34) << true;
    // Row 28 lies between the right handle and the bottom-right one, so the outline alone has to
    // flip this pixel.
    QTest::newRow("right outline, last column of the object") << QPoint(109, 28) << true;
    QTest::newRow("below the object") << QPoint(30, 35) << false;
    QTest::newRow("inside the object") << QPoint(60, 20) << false;
    QTest::newRow("bottom-right corner inside its handle") << QPoint(109, 34) << true;
    QTest::newRow("inside the bottom-right handle") << QPoint(111, 36) << true;
}

void TestObjectTracker::drawInvertsHandlesAndOutline()
{
    QFETCH(QPoint, pixel);
    QFETCH(bool, inverted);
    Design design(QSize(300, 200), kExampleRect);
    // Draw gets the picture's position in the window, so picture pixel (8, 8) is looked up at (13,
    // 11). Two different offsets would expose swapped axes.
    const QPoint origin(5, 3);
    QImage window(200, 100, QImage::Format_ARGB32_Premultiplied);
    // A varied background shows that pixels are inverted and not painted in a fixed colour. The
    // alpha is 255, so premultiplying leaves the values alone.
    for (int y = 0; y < window.height(); ++y)
        for (int x = 0; x < window.width(); ++x)
            window.setPixel(x, y, qRgb(x & 0xFF, (y * 3) & 0xFF, 77));
    // QImage shares its data until one copy is written to; painting on the window detaches it and
    // leaves this one as it was.
    const QImage before = window;

    {
        // The inner block ends the painter before the pixels are read.
        QPainter painter(&window);
        design.tracker.Draw(painter, origin);
    }
    const QPoint at = pixel + origin;
    const QRgb expected = inverted ? before.pixel(at) ^ CObjectTracker::kFrameMask : before.pixel(at);
    QCOMPARE(window.pixel(at), expected);

    {
        QPainter painter(&window);
        // Drawing again at the same place must undo the first drawing. This compares the whole
        // image, so it also covers pixels that no row names.
        design.tracker.Draw(painter, origin);
    }
    QCOMPARE(window, before);
}

// The class with Q_OBJECT lives in this source file and not in a header, so the moc output has to
// be included after it.
QTEST_MAIN(TestObjectTracker)
#include "tst_objecttracker.moc"
