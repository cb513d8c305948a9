// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>
#include <QTransform>

#include <optional>

class QRect;

// What design objects draw on: a 32-bit picture with an optional clip. When the clip is set (a
// rendering limited to dirty rectangles) every drawing operation, painted or inverted, stays inside it.
class DrawingSurface
{
public:
    explicit DrawingSurface(QImage& image, std::optional<QRegion> clip = std::nullopt);
    ~DrawingSurface();
    DrawingSurface(const DrawingSurface&) = delete;
    DrawingSurface& operator=(const DrawingSurface&) = delete;

    QImage& Image() { return m_image; }
    QPainter& Painter();
    // Objects draw in their own coordinates, which toImage maps onto the picture: the popup picture at
    // another size than the background is drawn at its own resolution. Set before the first drawing.
    void SetTransform(const QTransform& toImage) { m_toImage = toImage; }

    // True when drawing inside rect could change a pixel of the clip.
    bool Touches(const QRect& rect) const;

    // A dashed outline along the rectangle's inner border in two tones, in a checkerboard aligned to the
    // picture: every pixel of it moves at least 64 levels a channel away from the picture under it,
    // whatever that is, and drawing it twice restores the pixels exactly.
    void InvertFocusRect(const QRect& rect);

    // The same two tones along a one-pixel line traced round path, every pixel of it inverted once.
    void InvertOutline(const QPainterPath& path);

    // What the two tones do to a pixel. Flipping the top bit of a channel moves it by 128; flipping the
    // two top bits by 64 or 192. Inverting all bits would move mid-grey 127 only to 128.
    static constexpr quint32 kDashMask = 0x00808080u;
    static constexpr quint32 kGapMask = 0x00C0C0C0u;

private:
    void InvertDots(const QRect& outline, const QRect& clip);

    QImage& m_image;
    std::optional<QRegion> m_clip;
    QTransform m_toImage;
    std::optional<QPainter> m_painter;
};
