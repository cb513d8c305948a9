// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas's mouse and keyboard handling: selecting, tracking, the rubber band and creation.

#include "canvas/CDesignWnd.h"

#include "canvas/CanvasAccessible.h"
#include "canvas/CanvasHost.h"
#include "model/CAreaObject.h"
#include "model/CButtonObject.h"
#include "model/CShapeObject.h"
#include "model/CTextObject.h"
#include "model/ChangeObjectCommand.h"
#include "model/InsertObjectCommand.h"
#include "platform/DrawingSurface.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include <algorithm>

namespace {

constexpr int kMinimumDrag = 12;

// The rectangle between two corners dragged in either direction.
QRect Spanned(QPoint from, QPoint to)
{
    return QRect(std::min(from.x(), to.x()), std::min(from.y(), to.y()), std::abs(to.x() - from.x()),
                 std::abs(to.y() - from.y()));
}

} // namespace

void CDesignWnd::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mousePressEvent(event);
        return;
    }
    event->accept();
    // A press while a drag still runs means its release never came.
    if (m_dragging || m_tracker.IsTracking())
        OnCaptureLost();

    setFocus(Qt::MouseFocusReason);
    if (!HasPicture())
        return;

    const QPoint point = event->position().toPoint();
    if (PlacesPolygon()) {
        AddPolygonPoint(point);
        return;
    }
    if (m_tool != DesignTool::Select) {
        EndEditing(true);
        m_dragging = true;
        m_dragStart = point;
        m_dragEnd = point;
        // The mouse stays with the viewport until release (Qt's implicit grab).
        DrawRubberBand(false, true, point);
        return;
    }
    PressWithSelectTool(point - m_origin);
}

void CDesignWnd::PressWithSelectTool(QPoint inView)
{
    if (CDesignObject* editing = m_editing) {
        EndEditing(true);
        viewport()->update(ToWindow(editing->GetRect()));
    }

    QRect frame;
    if (m_tracker.GetFrameRect(frame)) {
        // Inside its own frame the selection keeps the press, even under another object.
        if (frame.contains(inView)) {
            m_trackStart = DesignObjectState::Capture(*m_tracker.GetSelected());
            m_tracker.BeginTrack(inView);
            return;
        }
        viewport()->update(frame.translated(m_origin));
    }

    m_tracker.Select(m_document.HitTest(m_zoom.ToPicture(inView)));
    if (m_tracker.GetFrameRect(frame)) {
        viewport()->update(frame.translated(m_origin));
        if (frame.contains(inView)) {
            m_trackStart = DesignObjectState::Capture(*m_tracker.GetSelected());
            m_tracker.BeginTrack(inView);
        }
    }
}

QString CDesignWnd::StepName(TrackerHit hit)
{
    switch (hit) {
    case TrackerHit::Move:
        return tr("Move %1");
    case TrackerHit::Point:
        return tr("Move a point of %1");
    default:
        return tr("Resize %1");
    }
}

void CDesignWnd::FinishTrack()
{
    CDesignObject* selected = m_tracker.GetSelected();
    const TrackerHit hit = m_tracker.GetHit();
    if (m_tracker.IsTracking())
        m_tracker.EndTrack();
    if (!selected)
        return;
    const DesignObjectState after = DesignObjectState::Capture(*selected);
    // The object already stands where the mouse left it; the step only records it.
    if ((after.rect != m_trackStart.rect || after.points != m_trackStart.points) &&
        after.name == m_trackStart.name)
        m_undoStack.push(new ChangeObjectCommand(m_document, selected, m_trackStart, after,
                                                 StepName(hit).arg(selected->GetName())));
}

void CDesignWnd::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint point = event->position().toPoint();
    // A drag whose button is up was ended elsewhere: a popup or a modal window took the mouse.
    if ((m_dragging || m_tracker.IsTracking()) && !event->buttons().testFlag(Qt::LeftButton))
        OnCaptureLost();

    if (m_dragging)
        DrawRubberBand(true, true, point);
    if (!m_polygon.isEmpty()) {
        m_polygonPointer = point;
        viewport()->update();
    }

    if (m_tracker.IsTracking()) {
        constexpr int margin = CObjectTracker::kFrameMargin;
        const QRect before = m_tracker.GetSelected()->GetRect().adjusted(-margin, -margin, margin, margin);
        QRect beforeFrame, afterFrame;
        m_tracker.GetFrameRect(beforeFrame);
        m_tracker.Track(point - m_origin, event->modifiers().testFlag(Qt::ShiftModifier));
        m_tracker.GetFrameRect(afterFrame);
        const QRect after = m_tracker.GetSelected()->GetRect().adjusted(-margin, -margin, margin, margin);
        if (before != after) {
            // Only the two frames change: the rest of the composition and the window stay.
            m_document.RenderDesign({before, after});
            viewport()->update(ToWindow(before) | beforeFrame.translated(m_origin));
            viewport()->update(ToWindow(after) | afterFrame.translated(m_origin));
        }
    }
    UpdateCursor(point);
    event->accept();
}

void CDesignWnd::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseReleaseEvent(event);
        return;
    }
    event->accept();
    if (m_dragging) {
        m_dragging = false;
        DrawRubberBand(true, false, event->position().toPoint());
        FinishCreate(m_dragStart, m_dragEnd);
    }
    if (m_tracker.IsTracking())
        FinishTrack();
}

void CDesignWnd::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        QAbstractScrollArea::mouseDoubleClickEvent(event);
        return;
    }
    event->accept();
    // The first click of the two has placed the last point.
    if (PlacesPolygon()) {
        ClosePolygon();
        return;
    }
    // Qt sends this instead of the second press, so the press before it has already selected.
    EditSelection();
}

void CDesignWnd::EditSelection(bool inPlace)
{
    CDesignObject* selected = m_tracker.GetSelected();
    if (!selected || selected == m_editing)
        return;
    // A link area's dialog ends before Edit returns and is one step; a text edit becomes one when it ends.
    bool editing = false;
    EditObject(selected, tr("Edit %1").arg(selected->GetName()), [&] {
        editing = inPlace ? selected->EditInPlace(*this, m_origin) : selected->Edit(*this, m_origin);
    });
    if (editing) {
        m_editing = selected;
        m_editingRect = selected->GetRect();
    }
}

void CDesignWnd::keyPressEvent(QKeyEvent* event)
{
    if (PolygonKey(event))
        return;
    if (event->key() == Qt::Key_Delete) {
        if (CDesignObject* selected = m_tracker.GetSelected()) {
            m_tracker.SetSelected(nullptr);
            DeleteDesignObject(selected);
            event->accept();
        } else {
            event->ignore();
        }
        return;
    }
    const bool shift = event->modifiers() & Qt::ShiftModifier;
    const int step = shift ? 10 : 1;
    QPoint offset;
    switch (event->key()) {
    case Qt::Key_Left:
        offset = {-step, 0};
        break;
    case Qt::Key_Right:
        offset = {step, 0};
        break;
    case Qt::Key_Up:
        offset = {0, -step};
        break;
    case Qt::Key_Down:
        offset = {0, step};
        break;
    default:
        break;
    }
    const Qt::KeyboardModifiers other = event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier);
    if (!offset.isNull() && other == Qt::NoModifier && MoveSelectionBy(offset, event->isAutoRepeat())) {
        event->accept();
        return;
    }
    // The canvas has no keyboard scrolling: other keys go on as to any plain window.
    QFrame::keyPressEvent(event);
}

bool CDesignWnd::viewportEvent(QEvent* event)
{
    if (event->type() == QEvent::UngrabMouse)
        OnCaptureLost();
    return QAbstractScrollArea::viewportEvent(event);
}

void CDesignWnd::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        OnCaptureLost();
    QAbstractScrollArea::changeEvent(event);
}

// A screen reader hears the selected object get the focus, not only the canvas.
void CDesignWnd::focusInEvent(QFocusEvent* event)
{
    QAbstractScrollArea::focusInEvent(event);
    CanvasAccessible::FocusEntered(this);
}

void CDesignWnd::hideEvent(QHideEvent* event)
{
    OnCaptureLost();
    QAbstractScrollArea::hideEvent(event);
}

void CDesignWnd::OnCaptureLost()
{
    // The object keeps the rectangle it has reached, and that is a step like any other.
    if (m_tracker.IsTracking())
        FinishTrack();
    if (m_dragging) {
        m_dragging = false;
        viewport()->update(OutlineRegion(RubberBandRect()));
    }
}

void CDesignWnd::UpdateCursor(QPoint point)
{
    const Qt::CursorShape shape = m_tracker.GetCursor(point - m_origin).value_or(Qt::ArrowCursor);
    if (viewport()->cursor().shape() != shape)
        viewport()->setCursor(shape);
}

QRect CDesignWnd::RubberBandRect() const
{
    // Through the picture's pixels and back, so that at any zoom the band stands where the object will.
    return m_zoom.ToView(Spanned(ToPicture(m_dragStart), ToPicture(m_dragEnd))).translated(m_origin);
}

QRegion CDesignWnd::OutlineRegion(const QRect& rect)
{
    if (rect.isEmpty())
        return {};
    QRegion outline(rect);
    if (rect.width() > 2 && rect.height() > 2)
        outline -= QRegion(rect.adjusted(1, 1, -1, -1));
    return outline;
}

void CDesignWnd::DrawRubberBand(bool erase, bool draw, QPoint pointer)
{
    // The band is drawn over the composition in the paint event, so taking it away is repainting
    // where it was; nothing is composed again.
    if (erase)
        viewport()->update(OutlineRegion(RubberBandRect()));
    m_dragEnd = pointer;
    if (draw)
        viewport()->update(OutlineRegion(RubberBandRect()));
}

void CDesignWnd::PaintRubberBand(QPainter& painter) const
{
    const QRegion outline = OutlineRegion(RubberBandRect());
    if (outline.isEmpty())
        return;
    painter.save();
    // Two tones like a link area's outline: every pixel moved 128 levels, every other one 64 or 192;
    // the outline's parts never overlap.
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    const QColor dash = QColor::fromRgb(0xFF000000u | DrawingSurface::kDashMask);
    const QBrush dots(QColor::fromRgb(0xFF000000u | (DrawingSurface::kDashMask ^ DrawingSurface::kGapMask)),
                      Qt::Dense4Pattern);
    for (const QRect& part : outline) {
        painter.fillRect(part, dash);
        painter.fillRect(part, dots);
    }
    painter.restore();
}

void CDesignWnd::FinishCreate(QPoint from, QPoint to)
{
    // Listed when it enters the document, as undo and redo list it again.
    std::unique_ptr<CDesignObject> object;
    if (m_tool == DesignTool::Area)
        object = std::make_unique<CAreaObject>(nullptr, &m_document);
    else if (m_tool == DesignTool::Text)
        object = std::make_unique<CTextObject>(nullptr, &m_document);
    else if (m_tool == DesignTool::Button)
        object = std::make_unique<CButtonObject>(nullptr, &m_document);
    else if (m_tool == DesignTool::Shape)
        object = std::make_unique<CShapeObject>(nullptr, &m_document);
    else
        return;

    QRect rect = Spanned(ToPicture(from), ToPicture(to));
    // A click or a tiny drag gives the default size; a thin but long drag keeps its own.
    if (rect.width() < kMinimumDrag && rect.height() < kMinimumDrag)
        rect.setSize(object->GetDefaultSize());
    if (m_tool == DesignTool::Area && m_areaShape == AreaShape::Circle) {
        // A circle is drawn in the square the drag's longer side makes.
        const int side = std::max({rect.width(), rect.height(), kMinimumDrag});
        rect.setSize({side, side});
        static_cast<CAreaObject*>(object.get())->SetShape(AreaShape::Circle);
    }
    object->SetRect(rect);
    InsertDrawnObject(std::move(object));
}

void CDesignWnd::InsertDrawnObject(std::unique_ptr<CDesignObject> object)
{
    CDesignObject* created = object.get();
    m_undoStack.push(new InsertObjectCommand(m_document, std::move(object), m_document.Objects().GetCount(),
                                             tr("Create %1").arg(created->GetName())));
    m_tracker.SetSelected(created);
    // A link area runs its dialog before this returns, and what it sets belongs to the creation step;
    // a text object and a button leave the editor of their text open.
    created->EditInPlace(*this, m_origin);
    m_editing = created;
    m_editingRect = created->GetRect();
    viewport()->update();

    m_tool = DesignTool::Select;
    if (m_host)
        m_host->UpdateToolButtons();
}
