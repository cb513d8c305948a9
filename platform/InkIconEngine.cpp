// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/InkIconEngine.h"

#include <QGuiApplication>
#include <QPainter>
#include <QPalette>
#include <QPixmap>
#include <QSvgRenderer>

namespace {

// The near-black and navy the drawings use for their lines and letters.
const QByteArray kInks[] = {"#182654", "#202028", "#303030"};

// Read from the application palette at each call, so a change of theme shows at the next drawing.
// Modes other than Disabled share the normal text colour.
QColor InkFor(QIcon::Mode mode)
{
    const QPalette palette = QGuiApplication::palette();
    return palette.color(mode == QIcon::Disabled ? QPalette::Disabled : QPalette::Normal,
                         QPalette::WindowText);
}

} // namespace

InkIconEngine::InkIconEngine(const QByteArray& svg) : m_svg(svg) {}

// Plain byte search; IconStrip uses this engine only for drawings in which it succeeds.
bool InkIconEngine::HasInk(const QByteArray& svg)
{
    for (const QByteArray& ink : kInks)
        if (svg.contains(ink))
            return true;
    return false;
}

QByteArray InkIconEngine::Inked(const QByteArray& svg, const QColor& colour)
{
    QByteArray inked = svg;
    // The name is #rrggbb without alpha, so a translucent colour needs the opacity added to the
    // root element: alpha 128 becomes 0.502.
    const QByteArray name = colour.name(QColor::HexRgb).toLatin1();
    for (const QByteArray& ink : kInks)
        inked.replace(ink, name);
    // A disabled colour is often half transparent.
    if (colour.alpha() < 255)
        inked.replace("<svg ", "<svg opacity=\"" + QByteArray::number(colour.alphaF(), 'f', 3) + "\" ");
    return inked;
}

void InkIconEngine::paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State)
{
    // Parsed anew for each drawing, since the ink depends on mode and palette.
    QSvgRenderer renderer(Inked(m_svg, InkFor(mode)));
    renderer.render(painter, rect);
}

QPixmap InkIconEngine::pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state)
{
    return scaledPixmap(size, mode, state, 1.0);
}

// QIcon asks for the size in device pixels already and sets the ratio on what it gets.
QPixmap InkIconEngine::scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal)
{
    QPixmap pixmap(size);
    // A new pixmap has undefined content; what the drawing leaves open must stay see-through.
    pixmap.fill(Qt::transparent);
    {
        // The inner scope ends the painter before the pixmap is returned.
        QPainter painter(&pixmap);
        paint(&painter, QRect(QPoint(), pixmap.size()), mode, state);
    }
    return pixmap;
}

QSize InkIconEngine::actualSize(const QSize& size, QIcon::Mode, QIcon::State)
{
    return size;
}

QIconEngine* InkIconEngine::clone() const
{
    return new InkIconEngine(m_svg);
}

QString InkIconEngine::key() const
{
    return QStringLiteral("InkIconEngine");
}
