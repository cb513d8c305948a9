// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/CObjectTracker.h"

#include "canvas/CanvasHost.h"
#include "model/CAreaObject.h"
#include "model/CDesignObject.h"
#include "model/CPopupDocument.h"
#include "platform/DrawingSurface.h"

#include <QPainter>

#include <algorithm>
#include <cmath>

namespace {

// Rectangles here are handled by their exclusive right and bottom edges, as the sizing rules are.
struct Edges
{
    // A rectangle at left 10 with width 5 has right 15 here, while QRect::right() gives 14. Width
    // is then simply right minus left.
    int left, top, right, bottom;

    explicit Edges(const QRect& rect)
        : left(rect.left()), top(rect.top()), right(rect.left() + rect.width()),
          bottom(rect.top() + rect.height())
    {}
    QRect ToRect() const { return QRect(left, top, right - left, bottom - top); }
};

// These four tests split a handle into the edges it drags. A corner answers two of them, TopLeft
// both left and top; Move and Point answer none. Code written per edge so serves sides and corners
// alike.
bool MovesLeft(TrackerHit hit)
{
    return hit == TrackerHit::Left || hit == TrackerHit::TopLeft || hit == TrackerHit::BottomLeft;
}
bool MovesRight(TrackerHit hit)
{
    return hit == TrackerHit::Right || hit == TrackerHit::TopRight || hit == TrackerHit::BottomRight;
}
bool MovesTop(TrackerHit hit)
{
    return hit == TrackerHit::Top || hit == TrackerHit::TopLeft || hit == TrackerHit::TopRight;
}
bool MovesBottom(TrackerHit hit)
{
    return hit == TrackerHit::Bottom || hit == TrackerHit::BottomLeft || hit == TrackerHit::BottomRight;
}

// The handle of a polygon's point, centred on it.
QRect PointHandle(QPoint point)
{
    // Halved as an integer: a size of 7 would leave 3 pixels on each side of the point.
    constexpr int size = CObjectTracker::kHandleSize;
    return QRect(point - QPoint(size / 2, size / 2), QSize(size, size));
}

} // namespace

// Both pointers may be null. Without a document Select finds nothing and the picture counts as 0
// by 0; without a host Report skips it.
CObjectTracker::CObjectTracker(CPopupDocument* document, CanvasHost* host)
    : m_document(document), m_host(host)
{}

// Runs at each selection call, also when the same object is selected again. A null pointer tells
// the listeners that nothing is selected.
void CObjectTracker::Report() const
{
    if (m_host)
        m_host->SyncSelection(m_selected);
    if (m_observer)
        m_observer(m_selected);
}

// A negative index clears the selection, which is how a click beside the objects deselects.
void CObjectTracker::Select(int index)
{
    m_selected = index < 0 || !m_document ? nullptr : m_document->Objects().GetAt(index);
    Report();
}

// The tracker keeps a bare pointer, so whoever removes the selected object has to clear the
// selection, as CutSelection does before its command runs.
void CObjectTracker::SetSelected(CDesignObject* object)
{
    m_selected = object;
    Report();
}

// The frame is in view coordinates; callers add the scroll origin for the window. The margin is
// added after the zoom, so it has the same width on screen at any zoom. Without a selection frame
// becomes a null rectangle, which lets mouseMoveEvent ignore the result.
bool CObjectTracker::GetFrameRect(QRect& frame) const
{
    if (!m_selected) {
        frame = QRect();
        return false;
    }
    // ViewPoints is empty unless a polygon with points is selected, so it also picks the margin.
    const int margin = ViewPoints().isEmpty() ? kFrameMargin : kPolygonFrameMargin;
    frame = m_zoom.ToView(m_selected->GetRect()).adjusted(-margin, -margin, margin, margin);
    return true;
}

// Leaves handle untouched when nothing is selected or hit names no sizing handle. Callers pass a
// new QRect, which is empty and contains no point.
void CObjectTracker::GetHandleRect(TrackerHit hit, QRect& handle) const
{
    QRect frameRect;
    if (!GetFrameRect(frameRect))
        return;
    const Edges frame(frameRect);
    const int width = frame.right - frame.left;
    const int height = frame.bottom - frame.top;
    // Integer division truncates toward zero, also for frames narrower than a handle.
    const int middleX = frame.left + (width - kHandleSize) / 2;
    // In a frame 40 high, a handle of 7 starts at 33 / 2 = 16 and leaves 16 pixels above it and 17
    // below.
    const int middleY = frame.top + (height - kHandleSize) / 2;
    // The edges are exclusive, so the handle's last column is the frame's last column.
    const int farX = frame.right - kHandleSize;
    const int farY = frame.bottom - kHandleSize;

    QPoint corner;
    switch (hit) {
    case TrackerHit::TopLeft:
        corner = {frame.left, frame.top};
        break;
    case TrackerHit::Left:
        corner = {frame.left, middleY};
        break;
    case TrackerHit::BottomLeft:
        corner = {frame.left, farY};
        break;
    case TrackerHit::Bottom:
        corner = {middleX, farY};
        break;
    case TrackerHit::BottomRight:
        corner = {farX, farY};
        break;
    case TrackerHit::Right:
        corner = {farX, middleY};
        break;
    case TrackerHit::TopRight:
        corner = {farX, frame.top};
        break;
    case TrackerHit::Top:
        corner = {middleX, frame.top};
        break;
    default:
        return;
    }
    handle = QRect(corner, QSize(kHandleSize, kHandleSize));
}

// The points of a selected polygon scaled to the view; empty for other objects. With no selection
// the cast of a null pointer gives null, so that case needs no test of its own.
QList<QPoint> CObjectTracker::ViewPoints() const
{
    QList<QPoint> points;
    if (const auto* area = dynamic_cast<const CAreaObject*>(m_selected);
        area && area->GetShape() == AreaShape::Poly)
        for (const QPoint& point : area->GetPoints())
            points.append(m_zoom.ToView(point));
    return points;
}

// Searched from the last point back, so where handles overlap the later point is taken. Returns -1
// when no handle is hit.
int CObjectTracker::PointAt(QPoint point) const
{
    const QList<QPoint> points = ViewPoints();
    for (int i = int(points.size()) - 1; i >= 0; --i)
        if (PointHandle(points[i]).contains(point))
            return i;
    return -1;
}

// The loop needs TopLeft to Top to be consecutive enum values; where handles overlap in a small
// frame, the first one wins. Any other point gives Move, even one outside the frame, so
// PressWithSelectTool checks the frame before it begins a track.
TrackerHit CObjectTracker::SizingHandleAt(QPoint point) const
{
    if (m_selected) {
        for (int value = int(TrackerHit::TopLeft); value <= int(TrackerHit::Top); ++value) {
            QRect handle;
            GetHandleRect(TrackerHit(value), handle);
            if (handle.contains(point))
                return TrackerHit(value);
        }
    }
    return TrackerHit::Move;
}

// Points go before the sizing handles, so a polygon's point that lies under one of them can still
// be dragged.
TrackerHit CObjectTracker::HitTest(QPoint point) const
{
    if (PointAt(point) >= 0)
        return TrackerHit::Point;
    return SizingHandleAt(point);
}

// Fixes what is dragged for the whole track and keeps the starting geometry that Track works from.
// The point is in view coordinates.
bool CObjectTracker::BeginTrack(QPoint point)
{
    if (!m_selected)
        return false;
    m_hit = HitTest(point);
    m_pointIndex = m_hit == TrackerHit::Point ? PointAt(point) : -1;
    m_tracking = true;
    // In picture pixels: a press at (130, 75) on an object at (100, 60) keeps (30, 15). Track
    // subtracts it, so the object does not jump to put its corner under the pointer.
    m_grabOffset = m_zoom.ToPicture(point) - m_selected->GetRect().topLeft();
    m_startSize = m_selected->GetRect().size();
    m_startRect = m_selected->GetRect();
    const auto* area = dynamic_cast<const CAreaObject*>(m_selected);
    // Left empty for anything but a polygon; Track relies on that to tell the two apart.
    m_startPoints = area && area->GetShape() == AreaShape::Poly ? area->GetPoints() : QList<QPoint>();
    return true;
}

namespace {

// edges made to the proportions of start, the edges that the handle hit does not move staying put.
void KeepProportions(Edges& edges, TrackerHit hit, QSize start)
{
    // Such a start has no proportions and would divide by zero below.
    if (start.width() <= 0 || start.height() <= 0)
        return;
    const bool across = MovesLeft(hit) || MovesRight(hit);
    const bool down = MovesTop(hit) || MovesBottom(hit);
    // From a start of 100 by 50, the right handle dragged to a width of 150 gives 1.5 and so a
    // height of 75. A corner dragged to 150 by 60 has 1.5 and 1.2, takes 1.5 and also ends at 150
    // by 75.
    const double sx = double(edges.right - edges.left) / start.width();
    const double sy = double(edges.bottom - edges.top) / start.height();
    // A side handle sets the scale; a corner the larger of its two.
    const double scale = across && down ? std::max(sx, sy) : (across ? sx : sy);
    // An edge dragged over the opposite one can make the scale zero or negative; one pixel is the
    // least that is left.
    const int width = std::max(1, int(std::lround(start.width() * scale)));
    const int height = std::max(1, int(std::lround(start.height() * scale)));
    // The top and bottom handles move neither side, so the left edge stays and the right one takes
    // the new width. In the same way the side handles keep the top and move the bottom.
    if (MovesLeft(hit))
        edges.left = edges.right - width;
    else
        edges.right = edges.left + width;
    if (MovesTop(hit))
        edges.top = edges.bottom - height;
    else
        edges.bottom = edges.top + height;
}

} // namespace

// Called for each mouse move, it changes the selected object directly. No undo step is made here:
// FinishTrack compares the state before the drag with the final one and records a single step.
void CObjectTracker::Track(QPoint inView, bool keepProportions)
{
    if (!m_tracking || !m_selected)
        return;
    const QPoint point = m_zoom.ToPicture(inView);
    if (m_hit == TrackerHit::Point) {
        const QSize picture = m_document ? m_document->GetPictureSize() : QSize(0, 0);
        // A point is a pixel, so its largest x is the width less 1, while the exclusive right edge
        // of a rectangle may equal the width.
        const QPoint inside(std::clamp(point.x(), 0, std::max(0, picture.width() - 1)),
                            std::clamp(point.y(), 0, std::max(0, picture.height() - 1)));
        if (auto* area = dynamic_cast<CAreaObject*>(m_selected))
            (void)area->MovePoint(m_pointIndex, inside);
        // A dragged point has been held inside the picture already, so the rectangle rules below
        // do not apply to it.
        return;
    }
    QRect rect = m_selected->GetRect();
    if (m_hit == TrackerHit::Move) {
        rect.moveTopLeft(point - m_grabOffset);
    } else {
        // The dragged edge goes to the pointer itself, wherever on the handle it was grabbed.
        Edges edges(rect);
        if (MovesLeft(m_hit))
            edges.left = point.x();
        if (MovesRight(m_hit))
            edges.right = point.x();
        if (MovesTop(m_hit))
            edges.top = point.y();
        if (MovesBottom(m_hit))
            edges.bottom = point.y();
        if (keepProportions)
            KeepProportions(edges, m_hit, m_startSize);
        rect = edges.ToRect();
    }
    Constrain(rect);
    // A resized polygon is mapped anew from its points at the start of the drag, not from those of
    // the last mouse move, so rounding does not add up over a long drag.
    auto* area = dynamic_cast<CAreaObject*>(m_selected);
    if (area && !m_startPoints.isEmpty() && m_hit != TrackerHit::Move)
        area->SetShape(AreaShape::Poly, CAreaObject::MapPoints(m_startPoints, m_startRect, rect));
    else
        m_selected->SetRect(rect);
}

// A move shifts the whole rectangle and keeps its size; a sizing handle changes only the edges it
// drags. This relies on m_hit, so it has a meaning only during a track.
void CObjectTracker::Constrain(QRect& rect) const
{
    const QSize picture = m_document ? m_document->GetPictureSize() : QSize(0, 0);
    const int width = picture.width();
    const int height = picture.height();
    Edges r(rect);

    if (m_hit == TrackerHit::Move) {
        // In this order, so that a rectangle larger than the picture ends on its right and bottom.
        auto shift = [&r](int dx, int dy) {
            r.left += dx;
            r.right += dx;
            r.top += dy;
            r.bottom += dy;
        };
        // In a picture 400 wide, a rectangle 100 wide dropped at 350 reaches 450 and is shifted
        // back by 50 to 300. One 120 wide at 5 in a picture 100 wide is shifted by -25 and starts
        // at -20.
        if (r.left < 0)
            shift(-r.left, 0);
        if (r.top < 0)
            shift(0, -r.top);
        if (r.right > width)
            shift(width - r.right, 0);
        if (r.bottom > height)
            shift(0, height - r.bottom);
    }
    // An edge dragged over the opposite one stops short of it; the opposite edge stays put.
    if (MovesRight(m_hit)) {
        // The picture's edge is applied first and the minimum size second, so the minimum has the
        // last word. The other three edges keep the same order.
        if (r.right > width)
            r.right = width;
        if (r.right - r.left < kMinimumSize)
            r.right = r.left + kMinimumSize;
    }
    if (MovesLeft(m_hit)) {
        if (r.left < 0)
            r.left = 0;
        // With a minimum of 10 and the right edge at 100, a left edge dragged to 95 goes back to
        // 90.
        if (r.right - r.left < kMinimumSize)
            r.left = r.right - kMinimumSize;
    }
    if (MovesTop(m_hit)) {
        if (r.top < 0)
            r.top = 0;
        if (r.bottom - r.top < kMinimumSize)
            r.top = r.bottom - kMinimumSize;
    }
    if (MovesBottom(m_hit)) {
        if (r.bottom > height)
            r.bottom = height;
        if (r.bottom - r.top < kMinimumSize)
            r.bottom = r.top + kMinimumSize;
    }
    rect = r.ToRect();
}

// The origin takes view coordinates to those of the painter. The outline follows the object's own
// rectangle, while the sizing handles sit on the wider frame around it.
void CObjectTracker::Draw(QPainter& painter, QPoint origin) const
{
    if (!m_selected)
        return;
    // XOR leaves alpha alone, whatever the surface. Flipping each channel's second bit moves every
    // pixel 64 levels, so the frame shows on mid-grey as on black and white, and over a link area's
    // own two-tone outline it leaves each of its pixels 64 or more levels away from the picture.
    const QRegion handles = HandleRegion(origin);
    // The outline as four strips; where a handle lies over it, the handle alone is drawn, so that
    // every pixel is flipped once.
    QRegion outline;
    const QRect r = m_zoom.ToView(m_selected->GetRect()).translated(origin);
    if (!r.isEmpty()) {
        // The strips share their corner pixels. The region's union counts those once; filled one
        // by one, the strips would flip them twice and the corners would vanish.
        outline += QRect(r.left(), r.top(), r.width(), 1);
        outline += QRect(r.left(), r.bottom(), r.width(), 1);
        outline += QRect(r.left(), r.top(), 1, r.height());
        outline += QRect(r.right(), r.top(), 1, r.height());
    }
    painter.save();
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor flip = QColor::fromRgb(0xFF000000u | kFrameMask);
    // A region yields rectangles that do not overlap, so handles and outline can be filled in one
    // pass.
    for (const QRect& part : handles + outline)
        painter.fillRect(part, flip);
    painter.restore();
}

// Gathers the handles of the points and the eight sizing handles into one region, which also
// merges those that overlap. A handle is drawn one pixel smaller each way than the area that
// HitTest accepts: a size of 7 would show as 6 by 6.
QRegion CObjectTracker::HandleRegion(QPoint origin) const
{
    QRegion handles;
    const QList<QPoint> points = ViewPoints();
    // A filled rectangle without outline leaves out its last column and row.
    for (const QPoint& point : points)
        handles += PointHandle(point).translated(origin).adjusted(0, 0, -1, -1);
    for (int value = int(TrackerHit::TopLeft); value <= int(TrackerHit::Top); ++value) {
        QRect handle;
        GetHandleRect(TrackerHit(value), handle);
        handles += handle.translated(origin).adjusted(0, 0, -1, -1);
    }
    return handles;
}

// No value means that the tracker asks for no special shape, as for a move; UpdateCursor then
// shows the arrow.
std::optional<Qt::CursorShape> CObjectTracker::GetCursor(QPoint point) const
{
    if (!m_selected)
        return std::nullopt;
    // During a track the handle taken at the press decides, so the cursor keeps its shape when the
    // pointer runs ahead of the handle.
    switch (m_tracking ? m_hit : HitTest(point)) {
    case TrackerHit::TopLeft:
    case TrackerHit::BottomRight:
        return Qt::SizeFDiagCursor;
    case TrackerHit::Left:
    case TrackerHit::Right:
        return Qt::SizeHorCursor;
    case TrackerHit::BottomLeft:
    case TrackerHit::TopRight:
        return Qt::SizeBDiagCursor;
    case TrackerHit::Bottom:
    case TrackerHit::Top:
        return Qt::SizeVerCursor;
    case TrackerHit::Point:
        return Qt::SizeAllCursor;
    default:
        return std::nullopt;
    }
}
