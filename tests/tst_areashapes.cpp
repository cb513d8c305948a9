// SPDX-License-Identifier: GPL-3.0-or-later
// Circle and polygon link areas: their published coordinates, what they hit, how they follow their
// rectangle, how the clipboard and design file read them, and how the canvas draws and edits them.

#include "canvas/CDesignWnd.h"
#include "canvas/CanvasHost.h"
#include "model/CAreaObject.h"
#include "model/CPopupDocument.h"
#include "model/DesignObjectState.h"
#include "model/LinkProperties.h"
#include "output/DesignFile.h"
#include "output/ScriptTemplate.h"

#include <QApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Lets the enum be stored in a QVariant, which the data tables and QFETCH use for their columns.
// It has to stand outside any namespace and before the first use as a column type.
Q_DECLARE_METATYPE(AreaShape)

namespace {

using Points = QList<QPoint>;

// The rectangle is set before the shape, because the points of a polygon then decide the
// rectangle. Polygon rows can therefore pass an empty one: 10,10 90,10 50,70 yields 10,10 with 81
// x 61 pixels. Rectangles and circles pass no points and keep the rectangle given.
std::unique_ptr<CAreaObject> MakeArea(AreaShape shape, const QRect& rect, const Points& points)
{
    auto area = std::make_unique<CAreaObject>();
    area->SetRect(rect);
    area->SetShape(shape, points);
    return area;
}

// A refusal becomes the word "none", so a failed comparison shows it in plain text beside the
// expected markup instead of an empty string.
QString Markup(const CAreaObject& area)
{
    QString markup;
    if (!area.GetAreaMarkup(markup))
        return QStringLiteral("none");
    return markup;
}

// Satisfies the interface the canvas calls back into while ignoring every notice, so the canvas
// can run without a main window, object list or tool buttons. Asked for a colour, it answers that
// none was chosen.
class QuietHost : public CanvasHost
{
public:
    void SyncSelection(CDesignObject*) override {}
    void UpdateToolButtons() override {}
    void RemoveObjectFromList(CDesignObject*) override {}
    void AddObjectToList(CDesignObject*) override {}
    void OnObjectChanged(CDesignObject*) override {}
    std::optional<QColor> ChooseColor(const QColor&) override { return std::nullopt; }
};

// A shown canvas on a grey 300 x 200 picture at actual size, the link dialog answered with Cancel.
struct Canvas
{
    QTemporaryDir folder;
    QuietHost host;
    // The host is declared before the canvas that is given its address. Members are destroyed in
    // reverse order, so the host outlives the canvas; swapping the two lines would break that.
    CDesignWnd wnd{&host};
    // Counts how often the canvas asked for link properties, which shows whether an area got as
    // far as being created.
    int linkDialogs = 0;

    Canvas()
    {
        // Takes the place of a modal dialog, which would block the test. Returning false stands
        // for Cancel, and the area remains in the design all the same, as drawingAPolygon checks.
        // The lambda holds this, so a Canvas must stay where it was constructed.
        wnd.SetLinkDialogRunner([this](LinkProperties&) {
            ++linkDialogs;
            return false;
        });
        wnd.show();
        if (!QTest::qWaitForWindowExposed(&wnd))
            qFatal("the canvas is not shown");
        // Grows the window by what the viewport lacks, so that the viewport, not the window with
        // its borders, becomes 400 x 300. The 300 x 200 picture then fits with room to spare. It
        // is done after showing, when the viewport has its real size.
        wnd.resize(wnd.size() + QSize(400, 300) - wnd.viewport()->size());
        // One even colour makes drawn pixels easy to tell: outlineOnTheCanvas treats any pixel
        // that is not this grey as drawn. PNG is lossless, so the value survives saving and
        // loading.
        QImage picture(300, 200, QImage::Format_RGB32);
        picture.fill(QColor(128, 128, 128));
        const QString path = folder.filePath(QStringLiteral("grey.png"));
        if (!picture.save(path) || !wnd.ChangePicture(path))
            qFatal("the picture cannot be opened");
    }

    QWidget* Viewport() const { return wnd.viewport(); }
    // Turns picture coordinates into viewport coordinates by adding the picture's origin. There is
    // no scaling in it, so it holds only at actual size.
    QPoint At(QPoint picture) const { return picture + wnd.Origin(); }
    void Click(QPoint picture) { QTest::mouseClick(Viewport(), Qt::LeftButton, {}, At(picture)); }
    void DoubleClick(QPoint picture)
    {
        // What Qt delivers for one: press, release, double-click, release.
        Click(picture);
        QTest::mouseDClick(Viewport(), Qt::LeftButton, {}, At(picture));
    }
    int Count() const { return wnd.GetDocument().Objects().GetCount(); }
    // Gives the newest object, or null when that is not a link area. It asks for index Count() -
    // 1, so at least one object must exist.
    CAreaObject* Last() const
    {
        return dynamic_cast<CAreaObject*>(wnd.GetDocument().Objects().GetAt(Count() - 1));
    }
    // Each click places one point and the polygon is left open. The caller has to finish or drop
    // it, by Enter, Esc, a double-click or another tool.
    void StartPolygon(const Points& points)
    {
        wnd.SetTool(DesignTool::Area);
        wnd.SetAreaShape(AreaShape::Poly);
        for (const QPoint& point : points)
            Click(point);
    }
};

} // namespace

// The tests move from the model outwards: published text, hits and scaling are checked on bare
// objects, reading and writing on JSON, and drawing, dragging and undo on a shown canvas. Each
// canvas test builds its own Canvas, so the first area is "Link #1" every time.
class TestAreaShapes : public QObject
{
    Q_OBJECT
private slots:
    void publishedCoords_data();
    void publishedCoords();
    void hitTest_data();
    void hitTest();
    void pointsFollowTheRectangle_data();
    void pointsFollowTheRectangle();
    void clipboardShapes_data();
    void clipboardShapes();
    void drawingAPolygon_data();
    void drawingAPolygon();
    void drawingACircle();
    void pointMoveIsUndone();
    void polygonResizedByItsHandles_data();
    void polygonResizedByItsHandles();
    void outlineOnTheCanvas_data();
    void outlineOnTheCanvas();
    void duplicateKeepsTheOutline();
};

void TestAreaShapes::publishedCoords_data()
{
    QTest::addColumn<AreaShape>("shape");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<Points>("points");
    QTest::addColumn<QString>("markup");
    QTest::addColumn<QByteArray>("record");

    // Published right and bottom edges lie one past the last pixel: 10 + 100 = 110 and 20 + 25 =
    // 45. The script record of a plain rectangle has no shape and no points, unlike those of the
    // other two shapes.
    QTest::newRow("rectangle") << AreaShape::Rect << QRect(10, 20, 100, 25) << Points{}
                               << "<area shape='rect' coords='10,20,110,45' href=javascript:void(0); "
                                  "onClick='Hide();'>"
                               << QByteArray("[{kind:\"close\",coords:[10,20,110,45]}]");
    // The centre is left plus half the width and top plus half the height, 10 + 50 = 60 and 20 +
    // 50 = 70. The radius is (100 - 1) / 2 = 49 in whole numbers, which keeps the circle inside
    // its rectangle.
    QTest::newRow("circle in a square") << AreaShape::Circle << QRect(10, 20, 100, 100) << Points{}
                                        << "<area shape='circle' coords='60,70,49' href=javascript:void(0); "
                                           "onClick='Hide();'>"
                                        << QByteArray("[{kind:\"close\",coords:[10,20,110,120],shape:"
                                                      "\"circle\",points:[60,70,49]}]");
    // The shorter side sets the radius: (20 - 1) / 2 = 9, while the centre stays in the middle of
    // the whole rectangle, at 41 / 2 = 20 and 20 / 2 = 10.
    QTest::newRow("circle in a wide rectangle")
        << AreaShape::Circle << QRect(0, 0, 41, 20) << Points{}
        << "<area shape='circle' coords='20,10,9' href=javascript:void(0); onClick='Hide();'>"
        << QByteArray("[{kind:\"close\",coords:[0,0,41,20],shape:\"circle\",points:[20,10,9]}]");
    // The markup lists only the points. The record also carries the box round them, again with
    // edges one past the last pixel: the points reach 90 and 70, so the box ends at 91,71.
    QTest::newRow("triangle") << AreaShape::Poly << QRect() << Points{{10, 10}, {90, 10}, {50, 70}}
                              << "<area shape='poly' coords='10,10,90,10,50,70' href=javascript:void(0); "
                                 "onClick='Hide();'>"
                              << QByteArray("[{kind:\"close\",coords:[10,10,91,71],shape:\"poly\",points:[10,"
                                            "10,90,10,50,70]}]");
}

void TestAreaShapes::publishedCoords()
{
    QFETCH(AreaShape, shape);
    QFETCH(QRect, rect);
    QFETCH(Points, points);
    QFETCH(QString, markup);
    QFETCH(QByteArray, record);
    CPopupDocument document;
    std::unique_ptr<CAreaObject> area = MakeArea(shape, rect, points);
    // The markup is read before the area is handed over: after the move the document owns it and
    // the local pointer is empty.
    QCOMPARE(Markup(*area), markup);
    document.AddObject(std::move(area));
    QCOMPARE(BuildAreaRecords(document), record);
}

void TestAreaShapes::hitTest_data()
{
    QTest::addColumn<AreaShape>("shape");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<Points>("points");
    QTest::addColumn<QPoint>("probe");
    QTest::addColumn<bool>("hit");

    // Centre 60,70, radius 49.
    const QRect square(10, 20, 100, 100);
    QTest::newRow("circle centre") << AreaShape::Circle << square << Points{} << QPoint(60, 70) << true;
    // 109 is exactly 49 to the right of the centre and still counts; 110 in the next row is 50
    // away and misses. The pair pins the edge down to one pixel.
    QTest::newRow("circle on its radius")
        << AreaShape::Circle << square << Points{} << QPoint(109, 70) << true;
    QTest::newRow("circle past its radius")
        << AreaShape::Circle << square << Points{} << QPoint(110, 70) << false;
    // 14,24 lies inside the box, but 46 left of the centre and 46 above it, about 65 away and so
    // beyond the radius of 49. The next row probes the same point in a rectangle, where it hits.
    QTest::newRow("circle box corner") << AreaShape::Circle << square << Points{} << QPoint(14, 24) << false;
    QTest::newRow("rectangle box corner") << AreaShape::Rect << square << Points{} << QPoint(14, 24) << true;
    const Points triangle{{10, 10}, {90, 10}, {50, 70}};
    QTest::newRow("triangle inside") << AreaShape::Poly << QRect() << triangle << QPoint(50, 30) << true;
    // At height 65 the triangle's left side has come in to about x = 47, so 15 is outside although
    // the box contains it.
    QTest::newRow("triangle box corner") << AreaShape::Poly << QRect() << triangle << QPoint(15, 65) << false;
    // The fourth point pulls the lower side up to 50,20 and leaves two arms. At height 50 the left
    // arm reaches to about x = 31, so 10 hits. At height 60 the gap runs from 25 to 75, so 50
    // misses, even though the polygon lies on both sides of it.
    const Points notch{{0, 0}, {100, 0}, {100, 100}, {50, 20}, {0, 100}};
    QTest::newRow("notch arm") << AreaShape::Poly << QRect() << notch << QPoint(10, 50) << true;
    QTest::newRow("notch gap") << AreaShape::Poly << QRect() << notch << QPoint(50, 60) << false;
}

void TestAreaShapes::hitTest()
{
    QFETCH(AreaShape, shape);
    QFETCH(QRect, rect);
    QFETCH(Points, points);
    QFETCH(QPoint, probe);
    QFETCH(bool, hit);
    CPopupDocument document;
    document.AddObject(MakeArea(shape, rect, points));
    // HitTest gives the index of the object hit, or -1. With a single object in the document, a
    // hit can only be 0.
    QCOMPARE(document.HitTest(probe), hit ? 0 : -1);
}

void TestAreaShapes::pointsFollowTheRectangle_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<Points>("points");

    // The triangle spans 10,10 to 90,70: 81 x 61 pixels.
    QTest::newRow("moved") << QRect(30, 5, 81, 61) << Points{{30, 5}, {110, 5}, {70, 65}};
    // Scaling goes by the distance between the outermost pixels, one less than the size: 80
    // becomes 40 and 60 becomes 30. The point 50,70 lies 40 and 60 from the corner, so it lands at
    // 10 + 20 = 30 and 10 + 30 = 40.
    QTest::newRow("halved") << QRect(10, 10, 41, 31) << Points{{10, 10}, {50, 10}, {30, 40}};
    QTest::newRow("doubled and moved") << QRect(0, 0, 161, 121) << Points{{0, 0}, {160, 0}, {80, 120}};
}

void TestAreaShapes::pointsFollowTheRectangle()
{
    QFETCH(QRect, rect);
    QFETCH(Points, points);
    std::unique_ptr<CAreaObject> area = MakeArea(AreaShape::Poly, {}, {{10, 10}, {90, 10}, {50, 70}});
    // Checks the starting point of every row: no rectangle was given, so this one comes from the
    // points, 90 - 10 + 1 = 81 and 70 - 10 + 1 = 61.
    QCOMPARE(area->GetRect(), QRect(10, 10, 81, 61));
    area->SetRect(rect);
    QCOMPARE(area->GetPoints(), points);
    // The rectangle must come out exactly as it was set. Rounding may shift inner points, but the
    // outermost ones have to land on its edges.
    QCOMPARE(area->GetRect(), rect);
}

void TestAreaShapes::clipboardShapes_data()
{
    // Each row gives only the fields that differ from the complete area built in the test. In the
    // refused rows the shape and points are mere fillers, since the test returns before comparing
    // them.
    QTest::addColumn<QJsonObject>("fields");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<AreaShape>("shape");
    QTest::addColumn<Points>("points");

    const QJsonArray triangle{QJsonArray{10, 10}, QJsonArray{90, 10}, QJsonArray{50, 70}};
    // A rectangle is written as left, top, width and height, so this is the exact span of the
    // triangle above.
    const QJsonArray spanned{10, 10, 81, 61};
    QTest::newRow("no shape") << QJsonObject{} << true << AreaShape::Rect << Points{};
    QTest::newRow("rect") << QJsonObject{{"shape", "rect"}} << true << AreaShape::Rect << Points{};
    QTest::newRow("circle") << QJsonObject{{"shape", "circle"}} << true << AreaShape::Circle << Points{};
    QTest::newRow("polygon") << QJsonObject{{"shape", "poly"}, {"points", triangle}, {"rect", spanned}}
                             << true << AreaShape::Poly << Points{{10, 10}, {90, 10}, {50, 70}};
    QTest::newRow("unknown shape") << QJsonObject{{"shape", "star"}} << false << AreaShape::Rect << Points{};
    QTest::newRow("polygon without points")
        << QJsonObject{{"shape", "poly"}, {"rect", spanned}} << false << AreaShape::Rect << Points{};
    // The two points do span the given rectangle, so their number is the only thing left to
    // refuse.
    QTest::newRow("polygon of two points")
        << QJsonObject{{"shape", "poly"},
                       {"points", QJsonArray{QJsonArray{10, 10}, QJsonArray{90, 70}}},
                       {"rect", spanned}}
        << false << AreaShape::Rect << Points{};
    // The size fits but the corner does not: the points begin at 10,10 and the rectangle at 0,0.
    // The two must agree exactly, so the reader does not quietly pick one of them.
    QTest::newRow("polygon outside its rectangle")
        << QJsonObject{{"shape", "poly"}, {"points", triangle}, {"rect", QJsonArray{0, 0, 81, 61}}} << false
        << AreaShape::Rect << Points{};
    QTest::newRow("point of three numbers")
        << QJsonObject{{"shape", "poly"},
                       {"points", QJsonArray{QJsonArray{10, 10, 1}, QJsonArray{90, 10}, QJsonArray{50, 70}}},
                       {"rect", spanned}}
        << false << AreaShape::Rect << Points{};
    // The width 1999991 is 2000000 - 10 + 1, so rectangle and points agree here. What gets the row
    // refused is the size of the coordinate alone.
    QTest::newRow("point beyond the coordinates")
        << QJsonObject{{"shape", "poly"},
                       {"points",
                        QJsonArray{QJsonArray{10, 10}, QJsonArray{2000000, 10}, QJsonArray{50, 70}}},
                       {"rect", QJsonArray{10, 10, 1999991, 61}}}
        << false << AreaShape::Rect << Points{};
}

// The clipboard carries objects as the design file does, and is outside input.
void TestAreaShapes::clipboardShapes()
{
    QFETCH(QJsonObject, fields);
    QFETCH(bool, accepted);
    QFETCH(AreaShape, shape);
    QFETCH(Points, points);
    QJsonObject area{{"kind", "area"},  {"name", "Link #1"}, {"rect", QJsonArray{1, 2, 30, 20}},
                     {"link", "close"}, {"address", ""},     {"target", ""}};
    // Fields of the row replace those of the same key and add the missing ones. A polygon row thus
    // brings its own rect in place of 1,2,30,20.
    for (auto field = fields.begin(); field != fields.end(); ++field)
        area[field.key()] = field.value();
    QList<DesignObjectState> objects;
    QCOMPARE(DesignFile::ObjectsFromJson(QJsonDocument(QJsonArray{area}).toJson(), objects), accepted);
    if (!accepted)
        return;
    QCOMPARE(objects.size(), 1);
    QCOMPARE(objects[0].areaShape, shape);
    QCOMPARE(objects[0].points, points);
    // And back: what is written reads as the same state.
    QList<DesignObjectState> again;
    // Writing the objects and reading them again must give equal states, so nothing the reader
    // accepts is lost or altered by the writer.
    QVERIFY(DesignFile::ObjectsFromJson(DesignFile::ObjectsToJson(objects), again));
    QVERIFY(again == objects);
}

void TestAreaShapes::drawingAPolygon_data()
{
    QTest::addColumn<QString>("ending");
    // Counts the points placed in all, including the one set by the first click of a double-click.
    // Three are needed for a polygon.
    QTest::addColumn<int>("clicks");
    QTest::addColumn<bool>("created");

    QTest::newRow("double-click") << "double-click" << 3 << true;
    QTest::newRow("Enter") << "Enter" << 4 << true;
    QTest::newRow("keypad Enter") << "keypad Enter" << 3 << true;
    QTest::newRow("Esc") << "Esc" << 4 << false;
    // With too few points the ending key is not obeyed: no area is made, no dialog opens, and the
    // polygon stays open with its points. Esc and a change of tool drop it instead.
    QTest::newRow("Enter after two points") << "Enter" << 2 << false;
    QTest::newRow("double-click after one point") << "double-click" << 1 << false;
    QTest::newRow("other tool") << "tool" << 4 << false;
}

void TestAreaShapes::drawingAPolygon()
{
    QFETCH(QString, ending);
    QFETCH(int, clicks);
    QFETCH(bool, created);
    Canvas canvas;
    const Points corners{{20, 30}, {120, 40}, {100, 150}, {30, 120}};
    // These are both the points clicked and the points the finished polygon must have. For a
    // double-click the last of them is held back from StartPolygon and placed by the double-click
    // itself.
    const Points placed = corners.mid(0, clicks);
    // The double-click's first click places the last point.
    canvas.StartPolygon(ending == QLatin1String("double-click") ? placed.mid(0, clicks - 1) : placed);
    if (ending == QLatin1String("double-click"))
        canvas.DoubleClick(placed.back());
    else if (ending == QLatin1String("Enter"))
        QTest::keyClick(&canvas.wnd, Qt::Key_Return);
    else if (ending == QLatin1String("keypad Enter"))
        QTest::keyClick(&canvas.wnd, Qt::Key_Enter, Qt::KeypadModifier);
    else if (ending == QLatin1String("Esc"))
        QTest::keyClick(&canvas.wnd, Qt::Key_Escape);
    else
        canvas.wnd.SetTool(DesignTool::Select);

    if (!created) {
        QCOMPARE(canvas.Count(), 0);
        QCOMPARE(canvas.linkDialogs, 0);
        // A polygon dropped is gone; one left open keeps its points.
        QCOMPARE(canvas.wnd.PolygonPoints(), clicks < 3 ? placed : Points{});
        return;
    }
    QCOMPARE(canvas.Count(), 1);
    CAreaObject* area = canvas.Last();
    QVERIFY(area);
    QCOMPARE(area->GetShape(), AreaShape::Poly);
    // The points must match exactly, so the second half of a double-click may not add its position
    // again as an extra corner.
    QCOMPARE(area->GetPoints(), placed);
    QCOMPARE(area->GetName(), QStringLiteral("Link #1"));
    // The dialog is asked once, and its Cancel leaves the new area in the design.
    QCOMPARE(canvas.linkDialogs, 1);
    QCOMPARE(canvas.wnd.GetTool(), DesignTool::Select);
    QVERIFY(canvas.wnd.PolygonPoints().isEmpty());
    QCOMPARE(canvas.wnd.GetSelectedObject(), area);
    // Creating it is one step.
    canvas.wnd.Undo();
    QCOMPARE(canvas.Count(), 0);
    canvas.wnd.Redo();
    // The area is fetched afresh, because the object that redo puts back need not be the one the
    // earlier pointer refers to.
    QCOMPARE(canvas.Last()->GetPoints(), placed);
}

void TestAreaShapes::drawingACircle()
{
    Canvas canvas;
    canvas.wnd.SetTool(DesignTool::Area);
    canvas.wnd.SetAreaShape(AreaShape::Circle);
    QTest::mousePress(canvas.Viewport(), Qt::LeftButton, {}, canvas.At({40, 50}));
    QTest::mouseMove(canvas.Viewport(), canvas.At({80, 70}));
    QTest::mouseRelease(canvas.Viewport(), Qt::LeftButton, {}, canvas.At({100, 70}));
    QCOMPARE(canvas.Count(), 1);
    CAreaObject* area = canvas.Last();
    QCOMPARE(area->GetShape(), AreaShape::Circle);
    // The drag goes 60 to the right but only 20 down, from 40,50 to 100,70. For a circle the
    // longer side counts for both, giving a square of 60 x 60 from the starting corner.
    QCOMPARE(area->GetRect(), QRect(40, 50, 60, 60));
    // Centre 40 + 30 = 70 and 50 + 30 = 80, radius (60 - 1) / 2 = 29.
    QCOMPARE(area->GetCoords(), (QList<int>{70, 80, 29}));
}

void TestAreaShapes::pointMoveIsUndone()
{
    Canvas canvas;
    canvas.StartPolygon({{20, 30}, {120, 40}, {100, 150}});
    QTest::keyClick(&canvas.wnd, Qt::Key_Return);
    CAreaObject* area = canvas.Last();
    QCOMPARE(canvas.wnd.GetSelectedObject(), area);
    const Points drawn{{20, 30}, {120, 40}, {100, 150}};
    const Points moved{{20, 30}, {160, 20}, {100, 150}};

    // The second point's handle is grabbed and dragged.
    QTest::mousePress(canvas.Viewport(), Qt::LeftButton, {}, canvas.At({121, 41}));
    QTest::mouseMove(canvas.Viewport(), canvas.At({140, 30}));
    QTest::mouseMove(canvas.Viewport(), canvas.At({160, 20}));
    QTest::mouseRelease(canvas.Viewport(), Qt::LeftButton, {}, canvas.At({160, 20}));
    // The press was one pixel off the point, at 121,41 for 120,40, yet the point ends exactly
    // under the pointer at 160,20. The distance at which the handle was grabbed is not carried
    // along.
    QCOMPARE(area->GetPoints(), moved);
    // The box is taken anew from the points: x now runs from 20 to 160 and y from 20 to 150, which
    // makes 141 x 131.
    QCOMPARE(area->GetRect(), QRect(20, 20, 141, 131));
    QCOMPARE(canvas.wnd.UndoStack().undoText(), QStringLiteral("Move a point of Link #1"));

    canvas.wnd.Undo();
    // One Undo brings back the drawn points although the drag reported two moves, so a whole drag
    // is a single step. The same object is changed in place, which is why the pointer can still be
    // used.
    QCOMPARE(area->GetPoints(), drawn);
    QCOMPARE(area->GetRect(), QRect(20, 30, 101, 121));
    canvas.wnd.Redo();
    QCOMPARE(area->GetPoints(), moved);

    // The arrow keys move the whole area.
    QTest::keyClick(&canvas.wnd, Qt::Key_Right, Qt::ShiftModifier);
    // With Shift an arrow key moves by 10 pixels: every x grows by 10 and every y stays. It is a
    // step apart from the drag, as the Undo after it shows.
    QCOMPARE(area->GetPoints(), (Points{{30, 30}, {170, 20}, {110, 150}}));
    canvas.wnd.Undo();
    QCOMPARE(area->GetPoints(), moved);
}

void TestAreaShapes::polygonResizedByItsHandles_data()
{
    // All positions are in picture coordinates. The drag runs from press through the points of via
    // to release, and the last two columns tell what must be there afterwards.
    QTest::addColumn<QPoint>("press");
    QTest::addColumn<Points>("via");
    QTest::addColumn<QPoint>("release");
    // Shift keeps the proportions and the opposite corner. In its row the height asked for is 151
    // - 60 = 91, so the width becomes 101 * 91 / 121, about 76, and the left edge 121 - 76 = 45
    // although the pointer is at 70.
    QTest::addColumn<bool>("shift");
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<Points>("points");

    // The triangle 20,30 120,40 100,150 spans 20,30 to 120,150: its frame lies 9 pixels round that,
    // 11,21 to 129,159, each handle 6 pixels square inside it; each press is at a handle's centre.
    const QPoint topLeft(14, 24), left(14, 90), bottomLeft(14, 157), bottom(70, 157), bottomRight(127, 157),
        right(127, 90), topRight(127, 24), top(70, 24);
    // The release point is one past the new last pixel: 221 - 20 = 201 wide and 191 - 30 = 161
    // high. Distances from the fixed corner grow from 100 to 200 and from 120 to 160, so the
    // second point's 10 down becomes 13 and its y 43.
    QTest::newRow("bottom-right, larger")
        << bottomRight << Points{} << QPoint(221, 191) << false << QRect(20, 30, 201, 161)
        << Points{{20, 30}, {220, 43}, {180, 190}};
    QTest::newRow("left, narrower") << left << Points{} << QPoint(70, 90) << false << QRect(70, 30, 51, 121)
                                    << Points{{70, 30}, {120, 40}, {110, 150}};
    QTest::newRow("top, lower") << top << Points{} << QPoint(70, 90) << false << QRect(20, 90, 101, 61)
                                << Points{{20, 90}, {120, 95}, {100, 150}};
    // The pointer goes to 260, below the picture, and the box stops at the picture's height of
    // 200: 200 - 30 = 170 high, with 199 as its last row.
    QTest::newRow("bottom, to the picture's bottom")
        << bottom << Points{} << QPoint(70, 260) << false << QRect(20, 30, 101, 170)
        << Points{{20, 30}, {120, 44}, {100, 199}};
    // The pointer at 25 would leave a width of 5, but 12 is the least. The third point's distance
    // of 80 then becomes 80 * 11 / 100 = 8.8 and is rounded to 9, hence x = 29.
    QTest::newRow("right, past the smallest width")
        << right << Points{} << QPoint(25, 90) << false << QRect(20, 30, 12, 121)
        << Points{{20, 30}, {31, 40}, {29, 150}};
    QTest::newRow("top-right") << topRight << Points{} << QPoint(170, 50) << false << QRect(20, 50, 150, 101)
                               << Points{{20, 50}, {169, 58}, {139, 150}};
    QTest::newRow("bottom-left") << bottomLeft << Points{} << QPoint(0, 110) << false << QRect(0, 30, 121, 80)
                                 << Points{{0, 30}, {120, 37}, {96, 109}};
    // Shift: the proportions of 101 x 121, scaled by the larger of 51/101 and 91/121.
    QTest::newRow("top-left, Shift") << topLeft << Points{} << QPoint(70, 60) << true << QRect(45, 60, 76, 91)
                                     << Points{{45, 60}, {120, 68}, {105, 150}};
    // Squeezed to the smallest box on the way, the points part again: each step scales the triangle
    // the drag began with.
    QTest::newRow("bottom-right, by the smallest box")
        << bottomRight << Points{{25, 35}, {60, 80}} << QPoint(221, 191) << false << QRect(20, 30, 201, 161)
        << Points{{20, 30}, {220, 43}, {180, 190}};
}

// A polygon's sizing handles scale all its points into the new box, as one step of the design.
void TestAreaShapes::polygonResizedByItsHandles()
{
    QFETCH(QPoint, press);
    QFETCH(Points, via);
    QFETCH(QPoint, release);
    QFETCH(bool, shift);
    QFETCH(QRect, rect);
    QFETCH(Points, points);

    Canvas canvas;
    const Points drawn{{20, 30}, {120, 40}, {100, 150}};
    canvas.StartPolygon(drawn);
    QTest::keyClick(&canvas.wnd, Qt::Key_Return);
    CAreaObject* area = canvas.Last();
    // Finishing the polygon selects it. Without a selected area there would be no handle under the
    // press that follows.
    QCOMPARE(canvas.wnd.GetSelectedObject(), area);
    canvas.wnd.SetTool(DesignTool::Select);

    const Qt::KeyboardModifiers keys = shift ? Qt::ShiftModifier : Qt::NoModifier;
    QTest::mousePress(canvas.Viewport(), Qt::LeftButton, keys, canvas.At(press));
    for (const QPoint& step : via)
        QTest::mouseMove(canvas.Viewport(), canvas.At(step));
    // A move event carries its modifiers only when sent whole.
    QMouseEvent move(QEvent::MouseMove, canvas.At(release),
                     canvas.Viewport()->mapToGlobal(canvas.At(release)), Qt::NoButton, Qt::LeftButton, keys);
    // The event is delivered before sendEvent returns, so it can live on the stack. It says that
    // no button changed while the left one is held, which is what a move during a drag looks like.
    QApplication::sendEvent(canvas.Viewport(), &move);
    QTest::mouseRelease(canvas.Viewport(), Qt::LeftButton, keys, canvas.At(release));
    QCOMPARE(area->GetPoints(), points);
    QCOMPARE(area->GetRect(), rect);
    // One step for creating the polygon and one for the resize, however many moves the drag had on
    // the way.
    QCOMPARE(canvas.wnd.UndoStack().count(), 2);
    QCOMPARE(canvas.wnd.UndoStack().undoText(), QStringLiteral("Resize Link #1"));

    // The design file holds the scaled points.
    DesignData design = DesignFile::Capture(canvas.wnd.GetDocument(), {});
    QByteArray bytes;
    // The design goes to bytes and back in memory, so the points compared are those the reader
    // restored, not those still held by the canvas.
    QVERIFY(DesignFile::Write(design, bytes));
    DesignData read;
    QVERIFY(DesignFile::Read(bytes, read));
    QCOMPARE(read.objects.size(), 1);
    QCOMPARE(read.objects[0].points, points);

    canvas.wnd.Undo();
    QCOMPARE(area->GetPoints(), drawn);
    // The old box has to return with the old points: 20 to 120 is 101 pixels and 30 to 150 is 121.
    QCOMPARE(area->GetRect(), QRect(20, 30, 101, 121));
    canvas.wnd.Redo();
    QCOMPARE(area->GetPoints(), points);
    QCOMPARE(area->GetRect(), rect);
}

void TestAreaShapes::outlineOnTheCanvas_data()
{
    QTest::addColumn<AreaShape>("shape");
    QTest::addColumn<Points>("points");
    // Outlined points must differ from the grey picture and plain ones must still be grey. The
    // plain ones lie inside the shape or at corners of its box, where a wrongly drawn frame or
    // filling would show.
    QTest::addColumn<Points>("outlined");
    QTest::addColumn<Points>("plain");

    // The circle of the rectangle 40,40 101 x 101: centre 90,90, radius 50.
    QTest::newRow("circle") << AreaShape::Circle << Points{} << Points{{140, 90}, {90, 40}, {40, 90}}
                            << Points{{40, 40}, {140, 140}, {90, 90}};
    // 40,40 and 140,140 are the outermost corner pixels. 41,41 is one step inside and must be
    // plain, so the line is one pixel wide at that corner.
    QTest::newRow("rectangle") << AreaShape::Rect << Points{} << Points{{40, 40}, {140, 140}, {90, 40}}
                               << Points{{90, 90}, {41, 41}};
    // 90,90 is the middle of the slanting side from 140,40 to 40,140. The box corner 140,140 lies
    // beyond that side, and 60,60 is inside the triangle.
    QTest::newRow("triangle") << AreaShape::Poly << Points{{40, 40}, {140, 40}, {40, 140}}
                              << Points{{40, 40}, {90, 40}, {40, 90}, {90, 90}}
                              << Points{{140, 140}, {60, 60}};
}

// The outline is drawn where a click hits: along the circle or the polygon, not round its box.
void TestAreaShapes::outlineOnTheCanvas()
{
    QFETCH(AreaShape, shape);
    QFETCH(Points, points);
    QFETCH(Points, outlined);
    QFETCH(Points, plain);
    Canvas canvas;
    CPopupDocument& document = canvas.wnd.GetDocument();
    // The area goes straight into the document, without a drag or the link dialog. The rectangle
    // fits all three shapes, as the triangle's points span the same 40 to 140.
    document.AddObject(MakeArea(shape, QRect(40, 40, 101, 101), points));
    // The whole picture is composed before any pixel is read; the bitmap fetched next is the
    // result of this call.
    QVERIFY(document.RenderDesign({QRect(0, 0, 300, 200)}));
    const QImage& composed = document.GetCanvasBitmap();
    // The comparison is only for being this grey or not, so the test does not depend on the colour
    // of the outline.
    const QRgb grey = qRgb(128, 128, 128);
    for (const QPoint& point : outlined)
        QVERIFY2(composed.pixel(point) != grey,
                 qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
    for (const QPoint& point : plain)
        QVERIFY2(composed.pixel(point) == grey,
                 qPrintable(QStringLiteral("%1,%2").arg(point.x()).arg(point.y())));
}

void TestAreaShapes::duplicateKeepsTheOutline()
{
    Canvas canvas;
    canvas.StartPolygon({{20, 30}, {120, 40}, {100, 150}});
    QTest::keyClick(&canvas.wnd, Qt::Key_Return);
    // The polygon is still selected from being finished, so it is what gets duplicated. The copy
    // goes to the end of the object order, where Last finds it.
    canvas.wnd.DuplicateSelection();
    QCOMPARE(canvas.Count(), 2);
    QCOMPARE(canvas.Last()->GetName(), QStringLiteral("Link #2"));
    QCOMPARE(canvas.Last()->GetShape(), AreaShape::Poly);
    // The copy lies 10 pixels to the right and 10 below, so that it does not hide exactly over the
    // first. Every point is shifted alike, which keeps the outline.
    QCOMPARE(canvas.Last()->GetPoints(), (Points{{30, 40}, {130, 50}, {110, 160}}));
}

// Supplies main with a QApplication, needed here for the canvas widget and its events.
QTEST_MAIN(TestAreaShapes)
#include "tst_areashapes.moc"
