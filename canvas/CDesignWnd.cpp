// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/CDesignWnd.h"

#include "canvas/CTextEdit.h"
#include "canvas/CanvasAccessible.h"
#include "canvas/CanvasHost.h"
#include "model/CAreaObject.h"
#include "model/CButtonObject.h"
#include "model/CDesignObject.h"
#include "model/CPictureObject.h"
#include "model/CShapeObject.h"
#include "model/CTextObject.h"
#include "model/ChangeObjectCommand.h"
#include "model/InsertObjectCommand.h"
#include "model/RemoveObjectCommand.h"
#include "output/DesignFile.h"
#include "output/PhoneReadability.h"
#include "platform/DrawingSurface.h"
#include "platform/PictureLoader.h"
#include "properties/ButtonLookDlg.h"
#include "properties/CRectAreaDlg.h"
#include "properties/ShapeLookDlg.h"

#include <QCoreApplication>
#include <QCursor>
#include <QFileInfo>
#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>
#include <QWheelEvent>

#include <algorithm>

namespace {

constexpr int kWheelLine = 20;
// One notch of a wheel, in eighths of a degree.
constexpr int kWheelNotch = 120;

// One axis of the sizing rules. The bar's range is the picture's pixels, 0 .. picture - 1, with the
// client extent as its page; Qt's maximum is the largest position, which is that range's end less
// the page plus one.
void SizeAxis(QScrollBar* bar, int client, int picture, int& origin)
{
    const bool scrolls = client < picture;
    bar->setEnabled(scrolls);
    if (scrolls) {
        bar->setPageStep(client);
        bar->setRange(0, (picture - 1) - client + 1);
        origin = std::max(origin, client - picture);
    } else {
        // A disabled bar shows no thumb left over from an earlier size.
        bar->setRange(0, 0);
        origin = 0;
    }
}

} // namespace

CDesignWnd::CDesignWnd(CanvasHost* host, QWidget* parent)
    : QAbstractScrollArea(parent), m_host(host), m_tracker(&m_document, host)
{
    // Both bars stay from creation on; they are only ever enabled or disabled.
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);
    setFocusPolicy(Qt::StrongFocus);

    // The paint event erases what lies outside the picture and copies the picture over the rest.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);
    viewport()->setBackgroundRole(QPalette::Base);
    viewport()->setMouseTracking(true);
    viewport()->setCursor(Qt::ArrowCursor);

    for (const Qt::Orientation orientation : {Qt::Horizontal, Qt::Vertical}) {
        QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
        // A wheel notch moves the platform's three lines of this many pixels; the bar's arrows still
        // move one pixel (OnScrollAction).
        bar->setSingleStep(kWheelLine);
        // Emitted before the bar takes its new position, so the canvas can put its own in place.
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, orientation](int action) { OnScrollAction(orientation, action); });
    }
    RecalcScrollBars();
    m_document.SetObserver(this);
    CanvasAccessible::Install();
    m_tracker.SetSelectionObserver(
        [this](CDesignObject* selected) { CanvasAccessible::SelectionChanged(this, selected); });
}

CDesignWnd::~CDesignWnd()
{
    CanvasAccessible::CanvasDestroying(this);
    // The editor is a child of the viewport: close it while the canvas is still whole.
    EndEditing(false);
    m_document.SetObserver(nullptr);
    m_undoStack.clear();
}

void CDesignWnd::EndEditing(bool keep)
{
    if (!m_editing)
        return;
    CDesignObject* editing = m_editing;
    m_editing = nullptr;
    DesignObjectState before = DesignObjectState::Capture(*editing);
    // The box grew with the text; undo takes both back.
    before.rect = m_editingRect;
    editing->EndEdit(keep);
    if (!keep)
        editing->SetRect(m_editingRect);
    const DesignObjectState after = DesignObjectState::Capture(*editing);
    if (keep && !(before == after))
        m_undoStack.push(new ChangeObjectCommand(m_document, editing, before, after,
                                                 tr("Edit %1").arg(editing->GetName())));
}

void CDesignWnd::ClearDesign()
{
    EndEditing(false);
    m_polygon.clear();
    m_tracker.SetSelected(nullptr);
    m_undoStack.clear();
    m_document.RemoveAllObjects();
}

bool CDesignWnd::ChangePicture(const QString& path, QString* error)
{
    QByteArray data;
    QImage picture;
    if (!PictureLoader::ReadFile(path, data, error) ||
        !PictureLoader::LoadFromData(data, path, picture, error))
        return false;
    {
        const ReplacingDesign replacing(m_replacing);
        ClearDesign();
        m_document.NewName();
        m_document.SetBackground(data, path, picture);
    }
    ShowNewDesign();
    return true;
}

void CDesignWnd::LoadDesign(const DesignData& design)
{
    {
        const ReplacingDesign replacing(m_replacing);
        ClearDesign();
        DesignFile::Restore(design, m_document);
    }
    ShowNewDesign();
}

void CDesignWnd::ShowNewDesign()
{
    m_document.RenderDesign();
    m_origin = QPoint(0, 0);
    horizontalScrollBar()->setValue(0);
    verticalScrollBar()->setValue(0);
    RecalcScrollBars();
    viewport()->update();
    if (isVisible())
        viewport()->repaint();
}

void CDesignWnd::SetSelection(CDesignObject* object)
{
    EndEditing(true);
    m_tracker.SetSelected(object);
    viewport()->update();
}

void CDesignWnd::DeleteDesignObject(CDesignObject* object)
{
    if (!object || m_document.IndexOf(object) < 0)
        return;
    EndEditing(false);
    m_tracker.SetSelected(nullptr);
    m_undoStack.push(new RemoveObjectCommand(m_document, object, tr("Delete %1").arg(object->GetName())));
    if (isVisible())
        viewport()->repaint();
}

void CDesignWnd::Undo()
{
    EndEditing(true);
    m_undoStack.undo();
}

void CDesignWnd::Redo()
{
    EndEditing(true);
    m_undoStack.redo();
}

void CDesignWnd::EditObject(CDesignObject* object, const QString& label, const std::function<void()>& change)
{
    if (!object)
        return;
    const DesignObjectState before = DesignObjectState::Capture(*object);
    change();
    const DesignObjectState after = DesignObjectState::Capture(*object);
    // A box that a restyle grew while it is typed in goes back with that step, not with the typing.
    if (object == m_editing)
        m_editingRect = after.rect;
    if (!(before == after))
        m_undoStack.push(new ChangeObjectCommand(m_document, object, before, after, label));
}

void CDesignWnd::ObjectInserted(CDesignObject* object, int index)
{
    object->SetListener(m_host);
    if (m_host)
        m_host->InsertObjectInList(object, index);
    CanvasAccessible::ObjectInserted(this, object);
}

void CDesignWnd::ObjectRemoving(CDesignObject* object)
{
    if (m_editing == object)
        EndEditing(false);
    if (m_tracker.GetSelected() == object)
        m_tracker.SetSelected(nullptr);
    CanvasAccessible::ObjectRemoving(this, object);
    // The list entry is found by the pointer alone.
    if (m_host)
        m_host->RemoveObjectFromList(object);
}

void CDesignWnd::AreaChanged(const QRect& rect)
{
    // A design being replaced is composed once, whole, when it is in place.
    if (m_replacing)
        return;
    // Only the changed rectangle is composed again; the frame around a selection may lie outside it.
    m_document.RenderDesign({rect});
    viewport()->update();
}

void CDesignWnd::ObjectChanged(CDesignObject* object)
{
    if (m_host && object == m_tracker.GetSelected())
        m_host->SyncSelection(object);
    CanvasAccessible::ObjectChanged(this, object);
}

bool CDesignWnd::MoveSelectionBy(QPoint step, bool repeated)
{
    CDesignObject* selected = m_tracker.GetSelected();
    if (!selected || m_tracker.IsTracking())
        return false;
    // An open text editor has the keys itself; what is left "in editing" here is a drawn link area.
    EndEditing(true);
    const QSize picture = m_document.GetPictureSize();
    const DesignObjectState before = DesignObjectState::Capture(*selected);
    DesignObjectState after = before;
    // Kept inside the picture, as the mouse keeps it, along the axis it moves; an object larger
    // than the picture does not move that way.
    auto along = [](int start, int step, int size, int limit) {
        return step == 0 || size > limit ? start : std::clamp(start + step, 0, limit - size);
    };
    QRect rect = before.rect;
    rect.moveTo(along(rect.left(), step.x(), rect.width(), picture.width()),
                along(rect.top(), step.y(), rect.height(), picture.height()));
    after.rect = rect;
    if (after == before)
        return true;
    m_undoStack.push(new ChangeObjectCommand(
        m_document, selected, before, after, tr("Move %1").arg(selected->GetName()),
        repeated ? ChangeObjectCommand::Run::Continues : ChangeObjectCommand::Run::Starts));
    return true;
}

void CDesignWnd::InvalidateObject(CDesignObject* object)
{
    if (!object)
        return;
    m_document.RenderDesign();
    viewport()->update(ToWindow(object->GetRect()));
}

bool CDesignWnd::HasLookSelected() const
{
    const CDesignObject* selected = m_tracker.GetSelected();
    return dynamic_cast<const CButtonObject*>(selected) || dynamic_cast<const CShapeObject*>(selected);
}

bool CDesignWnd::IsLinkSelected() const
{
    const CDesignObject* selected = m_tracker.GetSelected();
    return dynamic_cast<const CAreaObject*>(selected) || dynamic_cast<const CButtonObject*>(selected);
}

void CDesignWnd::EditLook()
{
    CDesignObject* selected = m_tracker.GetSelected();
    if (!HasLookSelected())
        return;
    EndEditing(true);
    EditObject(selected, tr("Look of %1").arg(selected->GetName()), [&] {
        if (auto* shape = dynamic_cast<CShapeObject*>(selected)) {
            shape->Edit(*this, m_origin);
            return;
        }
        auto* button = static_cast<CButtonObject*>(selected);
        ButtonLook look = button->GetLook();
        const bool accepted =
            m_buttonLookRunner ? m_buttonLookRunner(look) : ButtonLookDlg::Run(look, window());
        if (accepted)
            button->SetLook(look);
    });
}

bool CDesignWnd::InsertPicture(const QString& path, QString* error)
{
    if (!HasPicture())
        return false;
    QByteArray data;
    if (!PictureLoader::ReadFile(path, data, error))
        return false;
    auto picture = std::make_unique<CPictureObject>(nullptr, &m_document);
    if (!picture->SetPicture(data, QFileInfo(path).fileName(), error))
        return false;
    EndEditing(true);
    const QSize room = m_document.GetPictureSize();
    QSize size = picture->GetImage().size();
    if (size.width() > room.width() || size.height() > room.height())
        size.scale(room, Qt::KeepAspectRatio);
    size = size.expandedTo(QSize(1, 1));
    picture->SetRect(
        QRect(QPoint((room.width() - size.width()) / 2, (room.height() - size.height()) / 2), size));
    CDesignObject* placed = picture.get();
    m_undoStack.push(new InsertObjectCommand(m_document, std::move(picture), m_document.Objects().GetCount(),
                                             tr("Create %1").arg(placed->GetName())));
    m_tracker.SetSelected(placed);
    viewport()->update();
    return true;
}

bool CDesignWnd::RunShapeDialog(ShapeLook& look)
{
    if (m_shapeLookRunner)
        return m_shapeLookRunner(look);
    return ShapeLookDlg::Run(look, window());
}

bool CDesignWnd::RunLinkDialog(LinkProperties& properties)
{
    if (m_linkDialogRunner)
        return m_linkDialogRunner(properties);
    return CRectAreaDlg::Run(properties, window());
}

std::unique_ptr<InPlaceEditor> CDesignWnd::OpenTextEditor(CTextObject& owner, const QRect& rect,
                                                          const QFont& font)
{
    // The object placed rect at the scroll origin as if the picture were at its own size.
    const QRect window = m_zoom.ToView(rect.translated(-m_origin)).translated(m_origin);
    if (m_textEditorFactory)
        return m_textEditorFactory(owner, window, m_zoom.ScaledFont(font));
    // The editor lies on the viewport, whose coordinates are the canvas's window coordinates.
    auto editor = std::make_unique<CTextEdit>(&owner, window, font, viewport(), m_zoom);
    connect(editor.get(), &CTextEdit::Refused, this, &CDesignWnd::ShowStatusMessage);
    return editor;
}

QRect CDesignWnd::ToWindow(const QRect& pictureRect) const
{
    const QRect view = m_zoom.ToView(pictureRect).translated(m_origin);
    return m_zoom.IsActualSize() ? view : view.adjusted(-1, -1, 1, 1);
}

void CDesignWnd::SetPageWidth(int pageWidth)
{
    if (m_pageWidth == pageWidth)
        return;
    m_pageWidth = pageWidth;
    viewport()->update();
}

QRect CDesignWnd::PhoneBadgeRect(const CDesignObject* object) const
{
    const auto* text = dynamic_cast<const CTextObject*>(object);
    if (!text || !PhoneReadability::IsSmall(*text, m_document.GetPictureSize(), m_pageWidth))
        return {};
    const QRect shown = m_zoom.ToView(text->GetRect()).translated(m_origin);
    return QRect(shown.right() + 1 - kPhoneBadgeSize, shown.top(), kPhoneBadgeSize, kPhoneBadgeSize);
}

void CDesignWnd::PaintPhoneBadges(QPainter& painter) const
{
    const CObjectList& objects = m_document.Objects();
    for (int i = 0; i < objects.GetCount(); ++i) {
        const QRect badge = PhoneBadgeRect(objects.GetAt(i));
        if (badge.isEmpty())
            continue;
        painter.fillRect(badge, QColor::fromRgb(kPhoneBadgeColour));
        painter.setPen(Qt::black);
        painter.drawRect(badge.adjusted(0, 0, -1, -1));
        painter.drawText(badge, Qt::AlignCenter, QStringLiteral("!"));
    }
}

void CDesignWnd::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QImage& canvas = m_document.GetCanvasBitmap();
    // The picture's own rectangle is left to the copy below; erasing it too would make it flicker.
    const QRect picture =
        HasPicture() && !canvas.isNull() ? QRect(m_origin, m_zoom.ToView(canvas.size())) : QRect();
    const QColor window = viewport()->palette().color(viewport()->backgroundRole());
    for (const QRect& part : event->region() - QRegion(picture))
        painter.fillRect(part, window);

    if (HasPicture()) {
        PaintPicture(painter, event->region() & picture);
        PaintPhoneBadges(painter);
        m_tracker.Draw(painter, m_origin);
    }
    if (m_dragging)
        PaintRubberBand(painter);
    PaintPolygon(painter);
}

void CDesignWnd::PaintPicture(QPainter& painter, const QRegion& region) const
{
    if (m_zoom.IsActualSize()) {
        m_document.PaintCanvas(painter, m_origin);
        return;
    }
    // Only the picture pixels under the repainted parts are scaled. Smaller than the picture it is
    // smoothed, so that thin lines stay; larger, its pixels show as squares.
    const QImage& canvas = m_document.GetCanvasBitmap();
    painter.save();
    painter.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom.Smooths());
    painter.translate(m_origin);
    painter.scale(m_zoom.Factor(), m_zoom.Factor());
    for (const QRect& part : region) {
        const QRect source = m_zoom.ToPicture(part.translated(-m_origin)).intersected(canvas.rect());
        if (!source.isEmpty())
            painter.drawImage(source.topLeft(), canvas, source);
    }
    painter.restore();
    if (m_zoom.Smooths())
        PaintAreaOutlines(painter, region);
}

void CDesignWnd::PaintAreaOutlines(QPainter& painter, const QRegion& region) const
{
    // Smoothing blends a link area's one-pixel outline into the picture around it. Along each
    // outline the composition is sampled instead, so that every pixel of it keeps its two tones'
    // distance from the picture.
    const QImage& canvas = m_document.GetCanvasBitmap();
    for (int i = 0; i < m_document.Objects().GetCount(); ++i) {
        const CDesignObject* object = m_document.Objects().GetAt(i);
        const auto* area = dynamic_cast<const CAreaObject*>(object);
        if (!area)
            continue;
        if (area->GetShape() != AreaShape::Rect) {
            PaintShapedOutline(painter, region, *area);
            continue;
        }
        const QRect r = object->GetRect().normalized().intersected(canvas.rect());
        const QRect v = m_zoom.ToView(r).translated(m_origin);
        if (r.isEmpty() || v.isEmpty() || !region.intersects(v))
            continue;
        const std::pair<QRect, QRect> strips[] = {
            {QRect(r.left(), r.top(), r.width(), 1), QRect(v.left(), v.top(), v.width(), 1)},
            {QRect(r.left(), r.bottom(), r.width(), 1), QRect(v.left(), v.bottom(), v.width(), 1)},
            {QRect(r.left(), r.top(), 1, r.height()), QRect(v.left(), v.top(), 1, v.height())},
            {QRect(r.right(), r.top(), 1, r.height()), QRect(v.right(), v.top(), 1, v.height())},
        };
        for (const auto& [source, target] : strips)
            painter.drawImage(target, canvas, source);
    }
}

void CDesignWnd::PaintShapedOutline(QPainter& painter, const QRegion& region, const CAreaObject& area) const
{
    // A curve or a slanted edge has no strips to sample: it is traced again at the view's scale, in
    // the outline's first tone.
    const QRect v = m_zoom.ToView(area.GetRect()).translated(m_origin).adjusted(-1, -1, 1, 1);
    if (!region.intersects(v))
        return;
    painter.save();
    painter.setClipRegion(region);
    painter.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    painter.setPen(QPen(QColor::fromRgb(0xFF000000u | DrawingSurface::kDashMask), 0));
    painter.setBrush(Qt::NoBrush);
    painter.translate(m_origin);
    painter.scale(m_zoom.Factor(), m_zoom.Factor());
    painter.drawPath(area.Outline());
    painter.restore();
}

void CDesignWnd::ZoomToFit()
{
    SetZoomPercent(ViewZoom::FitPercent(m_document.GetPictureSize(), viewport()->size()));
}

void CDesignWnd::SetZoom(const ViewZoom& zoom, std::optional<QPoint> anchor)
{
    // A drag under way keeps the scale it began with.
    if (zoom == m_zoom || m_dragging || m_tracker.IsTracking())
        return;
    // The editor was laid out for the old scale.
    EndEditing(true);
    const QPoint at = anchor.value_or(viewport()->rect().center());
    const QPointF inPicture = QPointF(at - m_origin) / m_zoom.Factor();
    m_zoom = zoom;
    m_tracker.SetZoom(m_zoom);
    m_origin = at - (inPicture * m_zoom.Factor()).toPoint();
    m_origin = QPoint(std::min(m_origin.x(), 0), std::min(m_origin.y(), 0));
    RecalcScrollBars();
    horizontalScrollBar()->setValue(-m_origin.x());
    verticalScrollBar()->setValue(-m_origin.y());
    UpdateCursor(viewport()->mapFromGlobal(QCursor::pos()));
    viewport()->update();
    emit ZoomChanged(m_zoom.Percent());
}

void CDesignWnd::wheelEvent(QWheelEvent* event)
{
    if (event->modifiers() & Qt::ControlModifier) {
        event->accept();
        m_zoomWheelDelta += event->angleDelta().y();
        const QPoint at = event->position().toPoint();
        // Every whole notch is a step; the view changes once for all of them.
        ViewZoom zoom = m_zoom;
        for (; m_zoomWheelDelta >= kWheelNotch; m_zoomWheelDelta -= kWheelNotch)
            zoom = ViewZoom(zoom.LargerStep());
        for (; m_zoomWheelDelta <= -kWheelNotch; m_zoomWheelDelta += kWheelNotch)
            zoom = ViewZoom(zoom.SmallerStep());
        if (zoom.Percent() != m_zoom.Percent())
            SetZoom(zoom, at);
        return;
    }
    if (!(event->modifiers() & Qt::ShiftModifier)) {
        QAbstractScrollArea::wheelEvent(event);
        return;
    }
    // Shift turns the wheel sideways, as desktop programs do.
    QWheelEvent sideways(
        event->position(), event->globalPosition(), QPoint(event->pixelDelta().y(), event->pixelDelta().x()),
        QPoint(event->angleDelta().y(), event->angleDelta().x()), event->buttons(),
        event->modifiers() & ~Qt::ShiftModifier, event->phase(), event->inverted(), event->source());
    QCoreApplication::sendEvent(horizontalScrollBar(), &sideways);
    event->setAccepted(sideways.isAccepted());
}

void CDesignWnd::resizeEvent(QResizeEvent* event)
{
    QAbstractScrollArea::resizeEvent(event);
    RecalcScrollBars();
}

void CDesignWnd::scrollContentsBy(int, int)
{
    // m_origin follows the scroll requests themselves (OnScrollAction), not the bars' values.
}

void CDesignWnd::RecalcScrollBars()
{
    const QSize client = viewport()->size();
    const QSize picture = m_zoom.ToView(m_document.GetPictureSize());
    SizeAxis(verticalScrollBar(), client.height(), picture.height(), m_origin.ry());
    SizeAxis(horizontalScrollBar(), client.width(), picture.width(), m_origin.rx());
}

void CDesignWnd::OnScrollAction(Qt::Orientation orientation, int action)
{
    QScrollBar* bar = orientation == Qt::Horizontal ? horizontalScrollBar() : verticalScrollBar();
    int& origin = orientation == Qt::Horizontal ? m_origin.rx() : m_origin.ry();

    // The editor sits at a fixed place over the window; it cannot follow the picture.
    EndEditing(true);

    const int page = bar->pageStep();
    const int largest = bar->maximum();
    switch (action) {
    case QAbstractSlider::SliderSingleStepSub:
        if (origin < 0)
            origin += 1;
        break;
    case QAbstractSlider::SliderSingleStepAdd:
        if (origin > -largest)
            origin -= 1;
        break;
    case QAbstractSlider::SliderPageStepSub:
        origin = std::min(origin + page, 0);
        break;
    case QAbstractSlider::SliderPageStepAdd:
        origin = std::max(origin - page, -largest);
        break;
    case QAbstractSlider::SliderMove:
        // Dragging the thumb, and the wheel, carry the position itself.
        origin = -bar->sliderPosition();
        break;
    case QAbstractSlider::SliderToMinimum:
        origin = 0;
        break;
    default:
        // Scrolling to the bottom or end changes nothing.
        break;
    }
    bar->setSliderPosition(-origin);
    viewport()->update();
}
