// SPDX-License-Identifier: GPL-3.0-or-later
#include "gallery/CImagesPreview.h"

#include "gallery/GalleryAccessible.h"
#include "platform/ThumbnailLoader.h"

#include <QFileInfo>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

#include <algorithm>
#include <utility>

namespace {

// Draws a row of thumbnails into an off-screen strip and paints that strip, with selection, focus
// and broken signs laid over it. Setting a list or changing the view leads to RebuildStrip, which
// copies the pixels still in view and has RequestSlot start a pool decode for each slot that came
// in. The worker touches no strip pixels: it queues its result to OnThumbnailReady on the window's
// thread. Pending requests and broken marks are keyed by list index, not slot, so they survive
// scrolling. m_firstVisible and m_visibleCount must hold their new values before RebuildStrip or
// DropRequests runs.
constexpr int kSlotPitch = 110;
constexpr int kButtonWidth = 20;
constexpr int kBorderWidth = 2;
// The part of the strip that holds the slots, moved as a whole when scrolling or resizing.
constexpr int kBandLeft = 20;
// Top and height repeat the 10 and 71 of SlotFrameRect; a scroll would cut frames if only one of
// them changed.
constexpr int kBandTop = 10;
constexpr int kBandHeight = 71;

constexpr QRgb kSlotFrameColor = qRgb(221, 221, 221);
constexpr QRgb kSlotInteriorColor = qRgb(255, 255, 255);
constexpr QRgb kSelectionColor = qRgb(0, 0, 170);
constexpr int kBrokenIconSize = 32;

QString JoinPath(const QString& folder, const QString& name)
{
    // An empty folder adds no slash, so names that are already paths pass through unchanged.
    if (folder.isEmpty() || folder.endsWith(QLatin1Char('/')))
        return folder + name;
    return folder + QLatin1Char('/') + name;
}

void DrawBorder(QPainter& painter, const QRect& rect, const QColor& color)
{
    painter.fillRect(rect.x(), rect.y(), rect.width(), kBorderWidth, color);
    // QRect::bottom() is the last row inside the rectangle, hence the + 1: for top 10 and height
    // 71 it is 80, and the border fills rows 79 and 80.
    painter.fillRect(rect.x(), rect.bottom() - kBorderWidth + 1, rect.width(), kBorderWidth, color);
    painter.fillRect(rect.x(), rect.y(), kBorderWidth, rect.height(), color);
    painter.fillRect(rect.right() - kBorderWidth + 1, rect.y(), kBorderWidth, rect.height(), color);
}

// The arrow glyphs are drawn rather than taken from a symbol font, which may not be installed.
QIcon ArrowIcon(bool pointsLeft, const QColor& color)
{
    QPixmap pixmap(8, 13);
    // A new pixmap's content is undefined; without this the area around the triangle could show
    // garbage.
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(Qt::NoPen);
    painter.setBrush(color);
    const QPolygonF triangle = pointsLeft ? QPolygonF({QPointF(8, 0), QPointF(8, 13), QPointF(0, 6.5)})
                                          : QPolygonF({QPointF(0, 0), QPointF(0, 13), QPointF(8, 6.5)});
    painter.drawPolygon(triangle);
    return QIcon(pixmap);
}

QPushButton* MakeArrowButton(QWidget* parent, bool pointsLeft, int id)
{
    auto* button = new QPushButton(parent);
    button->setObjectName(pointsLeft ? QStringLiteral("leftButton") : QStringLiteral("rightButton"));
    button->setProperty("id", id);
    // The colour is read once, here, so the icon keeps the one the palette had when the button was
    // made.
    button->setIcon(ArrowIcon(pointsLeft, parent->palette().color(QPalette::ButtonText)));
    button->setIconSize(QSize(8, 13));
    // The strip's own keys scroll it; the buttons would only add tab stops.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

} // namespace

CImagesPreview::CImagesPreview(QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(2);
    setFocusPolicy(Qt::StrongFocus);
    m_brokenIcon = QIcon(QStringLiteral(":/icons/picture-broken.svg"));
    m_leftButton = MakeArrowButton(this, true, kScrollLeftId);
    m_leftButton->setAccessibleName(tr("Scroll left"));
    m_rightButton = MakeArrowButton(this, false, kScrollRightId);
    m_rightButton->setAccessibleName(tr("Scroll right"));
    GalleryAccessible::Install();
    connect(m_leftButton, &QPushButton::clicked, this, &CImagesPreview::OnScrollLeft);
    connect(m_rightButton, &QPushButton::clicked, this, &CImagesPreview::OnScrollRight);
    // With no pictures and no slots yet, both arrows start disabled.
    UpdateArrows();
    m_decodePool.setMaxThreadCount(kDecodeThreads);
    // The error text is not asked for: a failed load shows only as the broken sign and the name.
    m_decoder = [](const QString& path, const ThumbnailLoader::TargetSize& targetFor, QImage& thumbnail,
                   const std::atomic_bool* cancelled) {
        return ThumbnailLoader::LoadThumbnail(path, targetFor, thumbnail, nullptr, cancelled);
    };
}

CImagesPreview::~CImagesPreview()
{
    GalleryAccessible::GalleryDestroying(this);
    // The decodes hold this window to report to; stopped, they end at their next read.
    DropRequests(true);
    // Held decodes were never started and can just be discarded; clear() then removes those queued
    // in the pool, and waitForDone() lets the running ones finish while the members they use still
    // exist.
    m_heldDecodes.clear();
    m_decodePool.clear();
    m_decodePool.waitForDone();
}

void CImagesPreview::SetPictureList(const QString& folder, const QStringList& names)
{
    QStringList paths;
    paths.reserve(names.size());
    for (const QString& name : names)
        paths.append(JoinPath(folder, name));
    SetPictures(paths);
}

void CImagesPreview::SetPictures(const QStringList& paths)
{
    // Must come before the list changes: the pending keys are indexes into the old list, and a
    // late result would be drawn for a different picture.
    DropRequests(true);
    m_picturePaths = paths;
    // Names and paths stay parallel, one name per path, as Choose and the painting use one index
    // for both.
    m_pictureNames.clear();
    for (const QString& path : paths)
        m_pictureNames.append(QFileInfo(path).fileName());
    m_broken.clear();
    m_selectedIndex = -1;
    UpdateArrows();
    GalleryAccessible::ListChanged(this);
}

void CImagesPreview::UpdatePictures(const QStringList& paths)
{
    // Read before SetPictures clears the selection. Without a selection the index is -1 and
    // value() gives an empty string, which leads to -1 again below; a path no longer listed also
    // gives -1 from indexOf.
    const QString selected = m_picturePaths.value(m_selectedIndex);
    const int first = m_firstVisible;
    SetPictures(paths);
    SetSelectedIndex(selected.isEmpty() ? -1 : int(m_picturePaths.indexOf(selected)));
    // With 4 visible slots, first 6 and a list cut to 7 pictures, the upper bound is 3 and the
    // strip moves back to 3. The inner max keeps that bound from going negative when the list is
    // shorter than the strip.
    m_firstVisible = std::clamp(first, 0, std::max(int(m_picturePaths.size()) - m_visibleCount, 0));
    UpdateArrows();
    const QRect client = contentsRect();
    if (client.width() <= 0 || client.height() <= 0)
        return;
    // An old count of 0 makes the copied band empty and the range of new slots the whole strip, so
    // nothing of the old list is kept.
    RebuildStrip(client.width(), client.height(), 0, m_visibleCount, m_firstVisible, m_firstVisible);
    update();
    // If no slot asked for a picture, as with an empty list, OnThumbnailReady will not run to send
    // the signal.
    if (m_pending.isEmpty())
        emit ThumbnailsReady();
}

int CImagesPreview::SlotCount(int clientWidth)
{
    // A width of 700 gives 660 / 110 = 6 slots, 699 gives 5. Division truncates toward zero, so a
    // width below 40 gives 0, not a negative count.
    return (clientWidth - 40) / kSlotPitch;
}

QRect CImagesPreview::SlotFrameRect(int slot)
{
    return QRect(30 + kSlotPitch * slot, 10, 98, 71);
}

QRect CImagesPreview::ThumbnailRect(int slot, QSize pictureSize)
{
    const int w = pictureSize.width();
    const int h = pictureSize.height();
    if (w <= 0 || h <= 0)
        return QRect();
    // Fit into a 100 x 75 box, then leave the slot's margins.
    int tw = 100, th = 75;
    // Compares the aspect ratios by cross-multiplying, in 64 bits so that large dimensions don't
    // overflow. A 200 x 100 picture gives 15000 > 10000, so it fills the width and th becomes 50.
    if (w * 75LL > h * 100LL)
        th = int(h * 100LL / w);
    else
        tw = int(w * 75LL / h);
    const int left = kSlotPitch * slot + 34 + (100 - tw) / 2;
    const int top = 15 + (75 - th) / 2;
    const int right = kSlotPitch * slot + 24 + tw + (100 - tw) / 2;
    const int bottom = th + 1 + (75 - th) / 2;
    // The result is tw - 10 wide and th - 14 high: 90 x 36 for a 200 x 100 picture. A 1000 x 100
    // one has th = 10 and so a negative height; callers must expect an invalid rectangle.
    return QRect(left, top, right - left, bottom - top);
}

void CImagesPreview::SetSelectedIndex(int index)
{
    // The member changes before the notice goes out, so SelectedIndex() already gives the new
    // value during it. The index is not checked and nothing is repainted here; both are left to
    // the callers.
    const int previous = std::exchange(m_selectedIndex, index);
    GalleryAccessible::SelectionChanged(this, previous);
}

void CImagesPreview::UpdateArrows()
{
    m_leftButton->setEnabled(m_firstVisible > 0);
    // With 10 pictures and 6 slots the last position is 4: 4 + 6 < 10 is false and the button goes
    // off. A disabled button sends no click, which is what bounds the arrow scrolling.
    m_rightButton->setEnabled(m_firstVisible + m_visibleCount < m_pictureNames.size());
}

void CImagesPreview::resizeEvent(QResizeEvent* event)
{
    QFrame::resizeEvent(event);
    const QRect client = contentsRect();
    OnSize(std::max(client.width(), 0), std::max(client.height(), 0));
}

void CImagesPreview::OnSize(int cx, int cy)
{
    // An empty size leaves the strip and the slot count alone, so the next real size can still
    // reuse the old pixels.
    if (cx == 0 || cy == 0)
        return;
    const int oldCount = m_visibleCount;
    m_visibleCount = SlotCount(cx);
    const QPoint origin = ClientOrigin();
    m_leftButton->setGeometry(origin.x(), origin.y(), kButtonWidth, cy);
    m_rightButton->setGeometry(origin.x() + cx - kButtonWidth, origin.y(), kButtonWidth, cy);
    UpdateArrows();
    RebuildStrip(cx, cy, oldCount, m_visibleCount, m_firstVisible, m_firstVisible);
}

void CImagesPreview::OnScrollRight()
{
    Scroll(1);
}

void CImagesPreview::OnScrollLeft()
{
    Scroll(-1);
}

// The arrow rule disables the button that would move past an end, so no bound is applied here.
void CImagesPreview::Scroll(int step)
{
    const int oldFirst = m_firstVisible;
    // Set before RebuildStrip, whose DropRequests decides by this value which decodes are still
    // wanted.
    m_firstVisible += step;
    const QRect client = contentsRect();
    RebuildStrip(std::max(client.width(), 0), std::max(client.height(), 0), m_visibleCount, m_visibleCount,
                 oldFirst, m_firstVisible);
    update();
    UpdateArrows();
}

void CImagesPreview::RebuildStrip(int cx, int cy, int oldCount, int newCount, int oldFirst, int newFirst)
{
    // Decodes of slots still in view go on; their results find their new place by list index.
    DropRequests(false);
    const QImage oldStrip = std::exchange(m_strip, QImage(cx, cy, QImage::Format_RGB32));
    m_strip.fill(palette().color(QPalette::Base));
    QPainter painter(&m_strip);

    // Thumbnails already drawn move with the scroll instead of being loaded again.
    const int shift = oldFirst - newFirst;
    if (!oldStrip.isNull()) {
        // Scrolling right from 0 to 1 gives shift -1, and the band is drawn 110 pixels further
        // left, so slot 1 lands on slot 0. Scrolling left by one with 6 slots gives shift 1 and a
        // band of 5 pitches, leaving out the slot that moves off the right end.
        const QRect band =
            QRect(kBandLeft, kBandTop, (std::min(oldCount, newCount) - shift) * kSlotPitch, kBandHeight)
                .intersected(oldStrip.rect());
        if (!band.isEmpty()) {
            // Copies the pixels as they are, without blending; the mode is set back afterwards for
            // the drawing that follows.
            painter.setCompositionMode(QPainter::CompositionMode_Source);
            painter.drawImage(band.topLeft() + QPoint(kSlotPitch * shift, 0), oldStrip, band);
            painter.setCompositionMode(QPainter::CompositionMode_SourceOver);
        }
        // The strip only shrank or kept its count, so the copied band already holds every slot.
        if (newCount <= oldCount && newFirst == oldFirst)
            return;
    }

    // The pictures that came in at the left after a scroll to the left; otherwise the slots that were
    // not in the old strip (all of them at the first build).
    const int begin = oldFirst > newFirst ? newFirst : oldFirst + oldCount;
    // Scrolling right from 0 to 1 with 6 slots asks for index 6 alone; scrolling left from 1 to 0
    // asks for index 0 alone. A jump from 0 to 10 runs through 6 to 15, and the slot test below
    // skips 6 to 9, which were passed over.
    const int end = oldFirst > newFirst ? newFirst + shift : newFirst + newCount;
    for (int index = std::max(begin, 0); index < end && index < m_pictureNames.size(); ++index) {
        // Only visible slots: with no slot at all a scroll would otherwise decode a picture for a
        // slot that is not in the strip.
        const int slot = index - newFirst;
        if (slot >= 0 && slot < newCount)
            RequestSlot(painter, slot, index);
    }
}

void CImagesPreview::RequestSlot(QPainter& painter, int slot, int index)
{
    const QRect frame = SlotFrameRect(slot);
    painter.fillRect(frame, QColor(kSlotInteriorColor));
    DrawBorder(painter, frame, QColor(kSlotFrameColor));

    const QString path = m_picturePaths[index];
    // A picture that comes back into view is tried again, so its earlier failure no longer counts.
    m_broken.remove(index);

    // The flag is shared by the pending entry and the worker, so it outlives whichever lets go
    // first. The id tells apart two requests for the same index.
    const Request request{++m_lastRequest, std::make_shared<std::atomic_bool>(false)};
    if (const auto earlier = m_pending.constFind(index); earlier != m_pending.constEnd())
        *earlier->cancelled = true;
    m_pending.insert(index, request);
    // Path, request and decoder are captured as copies: the worker reads neither the picture list
    // nor m_decoder, which this thread may change meanwhile.
    auto decode = [this, path, index, request, decoder = m_decoder] {
        if (*request.cancelled)
            return;
        QSize pictureSize;
        const auto targetFor = [&pictureSize](QSize size) {
            pictureSize = size;
            // Slot 0 serves for any slot, since only the size is used and it doesn't depend on the
            // slot. The picture's own size is kept because OnThumbnailReady needs it to centre the
            // thumbnail.
            const QRect target = ThumbnailRect(0, size);
            return target.isValid() ? target.size() : QSize();
        };
        QImage thumbnail;
        const bool loaded = decoder(path, targetFor, thumbnail, request.cancelled.get());
        if (*request.cancelled)
            return;
        // Queued to this window's thread; the window waits for the pool before it goes.
        QMetaObject::invokeMethod(
            this, [=, this] { OnThumbnailReady(request.id, index, loaded, pictureSize, thumbnail); },
            Qt::QueuedConnection);
    };
    // The leftmost slots first.
    if (m_decodesHeld)
        m_heldDecodes.append({std::move(decode), -slot});
    else
        m_decodePool.start(std::move(decode), -slot);
}

void CImagesPreview::SetDecodesHeld(bool held)
{
    m_decodesHeld = held;
    if (held)
        return;
    // Those of slots that have left the strip meanwhile end at once: their requests were dropped.
    for (HeldDecode& waiting : m_heldDecodes)
        m_decodePool.start(std::move(waiting.decode), waiting.priority);
    m_heldDecodes.clear();
}

void CImagesPreview::OnThumbnailReady(quint64 request, int index, bool loaded, QSize pictureSize,
                                      const QImage& thumbnail)
{
    const auto pending = m_pending.constFind(index);
    // A picture for a slot that has left the strip, or an earlier request for one that came back.
    if (pending == m_pending.constEnd() || pending->id != request)
        return;
    // Erased before drawing, so that the test at the end sees whether this was the last one
    // awaited.
    m_pending.erase(pending);

    // Taken from the present scroll position, not the one at the request: a picture asked for at
    // slot 5 is drawn at slot 4 if the strip has moved right by one since.
    const int slot = index - m_firstVisible;
    const QRect frame = SlotFrameRect(slot);
    {
        QPainter painter(&m_strip);
        if (!loaded) {
            // It keeps its place and index; its sign is drawn over the strip, at the screen's scale.
            m_broken.insert(index);
        } else if (!thumbnail.isNull()) {
            // Pictures with alpha blend over the white interior.
            painter.drawImage(ThumbnailRect(slot, pictureSize).topLeft(), thumbnail);
        }
    }
    update(frame.translated(ClientOrigin()));
    if (m_pending.isEmpty())
        emit ThumbnailsReady();
}

void CImagesPreview::DropRequests(bool everything)
{
    // Raising the flag stops the worker early; erasing the entry makes OnThumbnailReady ignore a
    // result that was already queued. The loop goes on from the iterator erase() returns, as the
    // erased one is no longer valid.
    for (auto request = m_pending.begin(); request != m_pending.end();) {
        const bool visible =
            request.key() >= m_firstVisible && request.key() < m_firstVisible + m_visibleCount;
        if (everything || !visible) {
            *request->cancelled = true;
            request = m_pending.erase(request);
        } else {
            ++request;
        }
    }
}

void CImagesPreview::DrawBrokenSlot(QPainter& painter, int slot, int index)
{
    const QRect frame = SlotFrameRect(slot).translated(ClientOrigin());
    const QRect icon(frame.center().x() - kBrokenIconSize / 2, frame.top() + 8, kBrokenIconSize,
                     kBrokenIconSize);
    m_brokenIcon.paint(&painter, icon);
    // With the frame from 10 to 80 the icon takes rows 18 to 49 and the text rows 52 to 77, which
    // keeps the name inside the border.
    const QRect text(frame.left() + 4, icon.bottom() + 3, frame.width() - 8,
                     frame.bottom() - icon.bottom() - 5);
    painter.setPen(palette().color(QPalette::Active, QPalette::Text));
    painter.drawText(text, Qt::AlignHCenter | Qt::AlignTop,
                     painter.fontMetrics().elidedText(m_pictureNames[index], Qt::ElideMiddle, text.width()));
}

void CImagesPreview::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    const QPoint origin = ClientOrigin();
    painter.drawImage(origin, m_strip);
    for (int slot = 0; slot < m_visibleCount; ++slot) {
        const int index = m_firstVisible + slot;
        if (m_broken.contains(index))
            DrawBrokenSlot(painter, slot, index);
    }
    // Selection, focus ring and broken signs are painted here and not into the strip, so scrolling
    // doesn't drag old copies of them along.
    const bool selectionVisible =
        m_selectedIndex >= m_firstVisible && m_selectedIndex < m_firstVisible + m_visibleCount;
    if (selectionVisible)
        DrawBorder(painter, SlotFrameRect(m_selectedIndex - m_firstVisible).translated(origin),
                   QColor(kSelectionColor));
    if (hasFocus()) {
        // Dotted, around the selected slot or around the strip while nothing is selected; the style's
        // own focus frame would tint the picture it surrounds.
        const QRect ring =
            selectionVisible
                ? SlotFrameRect(m_selectedIndex - m_firstVisible).translated(origin).adjusted(-3, -3, 2, 2)
                : contentsRect().adjusted(kButtonWidth + 2, 2, -kButtonWidth - 3, -3);
        QPen pen(palette().color(QPalette::Text), 0, Qt::DotLine);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(ring);
    }
    drawFrame(&painter);
}

int CImagesPreview::IndexAt(QPoint point) const
{
    // The point is relative to the client area, as the mouse handlers subtract its origin. Frames
    // are 98 wide at a pitch of 110, so a click in the 12 pixels between two of them hits nothing.
    for (int slot = 0; slot < m_visibleCount && m_firstVisible + slot < m_pictureNames.size(); ++slot) {
        if (SlotFrameRect(slot).contains(point))
            return m_firstVisible + slot;
    }
    return -1;
}

void CImagesPreview::mousePressEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDown(event->position().toPoint() - ClientOrigin());
    else
        QFrame::mousePressEvent(event);
}

void CImagesPreview::mouseDoubleClickEvent(QMouseEvent* event)
{
    if (event->button() == Qt::LeftButton)
        OnLButtonDblClk(event->position().toPoint() - ClientOrigin());
    else
        QFrame::mouseDoubleClickEvent(event);
}

void CImagesPreview::OnLButtonDown(QPoint point)
{
    const int index = IndexAt(point);
    if (index < 0)
        return;
    SetSelectedIndex(index);
    update();
}

// The first click of a double click has already selected the slot under the pointer.
void CImagesPreview::OnLButtonDblClk(QPoint point)
{
    const int index = IndexAt(point);
    if (index < 0)
        return;
    SetSelectedIndex(index);
    update();
    Choose(index);
}

void CImagesPreview::Choose(int index)
{
    emit PictureChosen(m_pictureNames[index], m_picturePaths[index]);
}

void CImagesPreview::SelectAndShow(int index)
{
    // Also takes in the -1 that End gives for an empty list.
    if (index < 0 || index >= m_pictureNames.size())
        return;
    SetSelectedIndex(index);
    // Without slots the second branch would hold even for the first visible index and move the
    // strip past it.
    if (m_visibleCount > 0) {
        if (index < m_firstVisible)
            Scroll(index - m_firstVisible);
        else if (index >= m_firstVisible + m_visibleCount)
            Scroll(index - (m_firstVisible + m_visibleCount - 1));
    }
    update();
}

void CImagesPreview::keyPressEvent(QKeyEvent* event)
{
    const int count = int(m_pictureNames.size());
    // Without a selection the first step lands on the leftmost visible picture.
    switch (event->key()) {
    case Qt::Key_Left:
        SelectAndShow(m_selectedIndex < 0 ? m_firstVisible : std::max(m_selectedIndex - 1, 0));
        break;
    case Qt::Key_Right:
        SelectAndShow(m_selectedIndex < 0 ? m_firstVisible : std::min(m_selectedIndex + 1, count - 1));
        break;
    case Qt::Key_Home:
        SelectAndShow(0);
        break;
    case Qt::Key_End:
        SelectAndShow(count - 1);
        break;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (m_selectedIndex >= 0 && m_selectedIndex < count)
            Choose(m_selectedIndex);
        break;
    default:
        QFrame::keyPressEvent(event);
        // Leaves before accept(), so that the base class decides whether an unused key goes on to
        // the parent.
        return;
    }
    event->accept();
}

void CImagesPreview::focusInEvent(QFocusEvent* event)
{
    QFrame::focusInEvent(event);
    GalleryAccessible::FocusEntered(this);
}
