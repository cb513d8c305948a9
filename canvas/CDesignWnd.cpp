#include "canvas/CDesignWnd.h"

#include "canvas/CTextEdit.h"
#include "canvas/CanvasHost.h"
#include "model/CDesignObject.h"
#include "properties/CRectAreaDlg.h"

#include <QPaintEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace {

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
        bar->setSingleStep(1);
        // Emitted before the bar takes its new position, so the canvas can put its own in place.
        connect(bar, &QAbstractSlider::actionTriggered, this,
                [this, orientation](int action) { OnScrollAction(orientation, action); });
    }
    RecalcScrollBars();
}

CDesignWnd::~CDesignWnd()
{
    // The editor is a child of the viewport: close it while the canvas is still whole.
    EndEditing(false);
}

void CDesignWnd::EndEditing(bool keep)
{
    if (!m_editing)
        return;
    CDesignObject* editing = m_editing;
    m_editing = nullptr;
    editing->EndEdit(keep);
}

void CDesignWnd::ChangePicture(const QString& path)
{
    EndEditing(false);
    m_tracker.SetSelected(nullptr);
    m_document.m_objects.RemoveAll();
    m_document.NewName();
    // A picture that cannot be read leaves the document without one; the new design starts anyway.
    m_document.SetBackgroundPicture(path);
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
    EndEditing(false);
    m_tracker.SetSelected(nullptr);
    m_document.m_objects.Remove(object);
    // The list entry is found by the pointer alone; the object itself is gone by now.
    if (m_host)
        m_host->RemoveObjectFromList(object);
    m_document.RenderDesign();
    viewport()->update();
    if (isVisible())
        viewport()->repaint();
}

void CDesignWnd::InvalidateObject(CDesignObject* object)
{
    if (!object)
        return;
    m_document.RenderDesign();
    viewport()->update(ToWindow(object->GetRect()));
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
    if (m_textEditorFactory)
        return m_textEditorFactory(owner, rect, font);
    // The editor lies on the viewport, whose coordinates are the canvas's window coordinates.
    return std::make_unique<CTextEdit>(&owner, rect, font, viewport());
}

void CDesignWnd::paintEvent(QPaintEvent* event)
{
    QPainter painter(viewport());
    const QImage& canvas = m_document.GetCanvasBitmap();
    // The picture's own rectangle is left to the copy below; erasing it too would make it flicker.
    const QRect picture = HasPicture() && !canvas.isNull() ? QRect(QPoint(0, 0), canvas.size()) : QRect();
    const QColor window = viewport()->palette().color(viewport()->backgroundRole());
    for (const QRect& part : event->region() - QRegion(picture))
        painter.fillRect(part, window);

    if (HasPicture()) {
        m_document.PaintCanvas(painter, m_origin);
        m_tracker.Draw(painter, m_origin);
    }
    if (m_dragging)
        PaintRubberBand(painter);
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
    const QSize picture = m_document.GetPictureSize();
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
