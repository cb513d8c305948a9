// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/DrawingSurface.h"

#include <QPainterPath>
#include <QPen>
#include <QRect>

#include <algorithm>

// The surface keeps a reference to the picture, so the picture must outlive it.
DrawingSurface::DrawingSurface(QImage& image, std::optional<QRegion> clip)
    : m_image(image), m_clip(std::move(clip))
{}

DrawingSurface::~DrawingSurface()
{
    if (m_painter)
        m_painter->end();
}

// The painter is made on first use and takes the transform at that moment, so a later SetTransform
// does not reach it.
QPainter& DrawingSurface::Painter()
{
    if (!m_painter) {
        m_painter.emplace(&m_image);
        m_painter->setRenderHint(QPainter::TextAntialiasing);
        m_painter->setTransform(m_toImage);
        if (m_clip)
            m_painter->setClipRegion(*m_clip);
    }
    return *m_painter;
}

// The rectangle is mapped to picture pixels first: at scale 2, one starting at (10, 10) starts at
// (20, 20), which misses a picture 15 pixels wide.
bool DrawingSurface::Touches(const QRect& rect) const
{
    const QRect area = m_toImage.mapRect(rect.normalized()).intersected(m_image.rect());
    if (area.isEmpty())
        return false;
    return !m_clip || m_clip->intersects(area);
}

// Works directly on picture pixels, without the transform or the painter. Pictures of another
// depth are left alone, as the masks fit 32-bit pixels.
void DrawingSurface::InvertFocusRect(const QRect& rect)
{
    const QRect outline = rect.normalized();
    if (outline.isEmpty() || m_image.depth() != 32)
        return;
    if (!m_clip) {
        InvertDots(outline, m_image.rect());
        return;
    }
    // The region's rectangles never overlap, so no pixel is inverted twice.
    for (const QRect& part : *m_clip)
        InvertDots(outline, part.intersected(m_image.rect()));
}

void DrawingSurface::InvertDots(const QRect& outline, const QRect& clip)
{
    if (clip.isEmpty())
        return;
    const int left = outline.left(), right = outline.right(), top = outline.top(), bottom = outline.bottom();
    auto invertRow = [&](int y, int fromX, int toX) {
        if (y < clip.top() || y > clip.bottom())
            return;
        fromX = std::max(fromX, clip.left());
        toX = std::min(toX, clip.right());
        auto* pixels = reinterpret_cast<quint32*>(m_image.scanLine(y));
        // The tone depends on picture coordinates, not on the start of the line, so parts drawn
        // for different clip rectangles join without a seam.
        for (int x = fromX; x <= toX; ++x)
            pixels[x] ^= ((x + y) & 1) ? kDashMask : kGapMask;
    };
    auto invertColumn = [&](int x, int fromY, int toY) {
        if (x < clip.left() || x > clip.right())
            return;
        fromY = std::max(fromY, clip.top());
        toY = std::min(toY, clip.bottom());
        for (int y = fromY; y <= toY; ++y)
            reinterpret_cast<quint32*>(m_image.scanLine(y))[x] ^= ((x + y) & 1) ? kDashMask : kGapMask;
    };
    // The rows own the corners and the columns run between them, because a pixel inverted twice
    // would vanish. A 4 by 3 outline gives 4 + 4 + 1 + 1 = 10 pixels; one a single pixel high or
    // wide is drawn once.
    invertRow(top, left, right);
    if (bottom != top)
        invertRow(bottom, left, right);
    if (bottom - top >= 2) {
        invertColumn(left, top + 1, bottom - 1);
        if (right != left)
            invertColumn(right, top + 1, bottom - 1);
    }
}

void DrawingSurface::InvertOutline(const QPainterPath& path)
{
    if (path.isEmpty() || m_image.depth() != 32)
        return;
    // The line is traced into a mask first, so that no pixel is inverted twice where it meets itself.
    const QRect bounds = path.boundingRect().toAlignedRect().adjusted(-1, -1, 1, 1);
    QImage mask(bounds.size(), QImage::Format_ARGB32_Premultiplied);
    mask.fill(Qt::transparent);
    {
        QPainter painter(&mask);
        painter.translate(-bounds.topLeft());
        // Width 0 is a cosmetic pen, one pixel wide.
        painter.setPen(QPen(Qt::black, 0));
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(path);
    }
    // Limiting the parts to both picture and bounds keeps the reads from the mask and the writes
    // to the picture in range.
    const QRegion within = m_clip ? (*m_clip & m_image.rect()) : QRegion(m_image.rect());
    for (const QRect& part : within& bounds) {
        for (int y = part.top(); y <= part.bottom(); ++y) {
            const auto* traced = reinterpret_cast<const quint32*>(mask.constScanLine(y - bounds.top()));
            auto* pixels = reinterpret_cast<quint32*>(m_image.scanLine(y));
            for (int x = part.left(); x <= part.right(); ++x)
                if (qAlpha(traced[x - bounds.left()]) != 0)
                    pixels[x] ^= ((x + y) & 1) ? kDashMask : kGapMask;
        }
    }
}
