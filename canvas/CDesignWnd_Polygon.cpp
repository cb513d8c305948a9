// SPDX-License-Identifier: GPL-3.0-or-later
// Placing a polygon link area point by point.

#include "canvas/CDesignWnd.h"
#include "canvas/CanvasHost.h"
#include "model/CAreaObject.h"
#include "platform/DrawingSurface.h"

#include <QKeyEvent>
#include <QPainter>

#include <algorithm>

namespace {

// Two points enclose no area.
constexpr int kFewestPolygonPoints = 3;

} // namespace

// Choosing the tool that is already active keeps the points placed so far.
void CDesignWnd::SetTool(DesignTool tool)
{
    if (tool != m_tool)
        CancelPolygon();
    m_tool = tool;
}

void CDesignWnd::AddPolygonPoint(QPoint window)
{
    if (m_polygon.isEmpty())
        EndEditing(true);
    const QSize picture = m_document.GetPictureSize();
    const QPoint point = ToPicture(window);
    // Held on the picture's pixels: in a picture 400 wide, a click at 420 gives 399. The inner max
    // keeps the upper limit from falling below 0, which std::clamp does not allow.
    const QPoint inside(std::clamp(point.x(), 0, std::max(0, picture.width() - 1)),
                        std::clamp(point.y(), 0, std::max(0, picture.height() - 1)));
    // A click on the last point again adds nothing.
    if (m_polygon.isEmpty() || m_polygon.back() != inside)
        m_polygon.append(inside);
    // In window coordinates, unlike the points, which are picture pixels.
    m_polygonPointer = window;
    viewport()->update();
}

void CDesignWnd::ClosePolygon()
{
    // The points stay, so the user can go on placing.
    if (m_polygon.size() < kFewestPolygonPoints) {
        ShowStatusMessage(tr("A polygon needs at least three points."));
        return;
    }
    auto area = std::make_unique<CAreaObject>(nullptr, &m_document);
    area->SetShape(AreaShape::Poly, m_polygon);
    // Emptied after the area has taken the points and before the insertion, which may run a
    // dialog: while points are left, PaintPolygon draws the line and PolygonKey takes keys.
    m_polygon.clear();
    InsertDrawnObject(std::move(area));
}

void CDesignWnd::CancelPolygon()
{
    if (m_polygon.isEmpty())
        return;
    m_polygon.clear();
    viewport()->update();
}

// True means the key is used up and keyPressEvent stops there. Keys other than Enter and Esc go on
// to their usual meaning even while a polygon is being placed.
bool CDesignWnd::PolygonKey(QKeyEvent* event)
{
    if (m_polygon.isEmpty())
        return false;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        ClosePolygon();
        break;
    case Qt::Key_Escape:
        CancelPolygon();
        break;
    default:
        return false;
    }
    event->accept();
    return true;
}

void CDesignWnd::PaintPolygon(QPainter& painter) const
{
    if (m_polygon.isEmpty())
        return;
    QPolygon line;
    // Converted at each paint, so the line follows the zoom and the scroll origin.
    for (const QPoint& point : m_polygon)
        line << m_zoom.ToView(point) + m_origin;
    line << m_polygonPointer;
    painter.save();
    // In the rubber band's tones, so that the line shows on any picture.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    // A pen of width 0 is cosmetic: one pixel wide under any scaling of the painter.
    painter.setPen(QPen(QColor::fromRgb(0xFF000000u | DrawingSurface::kDashMask), 0));
    painter.drawPolyline(line);
    painter.restore();
}
