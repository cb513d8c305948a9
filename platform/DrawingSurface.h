#pragma once

#include <QImage>
#include <QPainter>
#include <QRegion>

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

    // True when drawing inside rect could change a pixel of the clip.
    bool Touches(const QRect& rect) const;

    // A dotted outline drawn by inverting every other pixel along the rectangle's inner border, in a
    // checkerboard aligned to the picture, so drawing it twice restores the pixels exactly.
    void InvertFocusRect(const QRect& rect);

private:
    void InvertDots(const QRect& outline, const QRect& clip);

    QImage& m_image;
    std::optional<QRegion> m_clip;
    std::optional<QPainter> m_painter;
};
