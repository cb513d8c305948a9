// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QColor>
#include <QIconEngine>

// Draws an SVG icon whose lines are drawn in the program's ink colours in the text colour of the
// palette in use at the time it is painted, so that the icon stays readable on a dark theme as on
// a light one, and follows a theme changed while the program runs. The other colours of the
// drawing stay as drawn.
class InkIconEngine : public QIconEngine
{
public:
    explicit InkIconEngine(const QByteArray& svg);

    // Whether svg draws anything in an ink colour; an icon that does not needs no engine of this kind.
    static bool HasInk(const QByteArray& svg);
    // svg with its ink colours drawn in colour.
    static QByteArray Inked(const QByteArray& svg, const QColor& colour);

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override;
    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QPixmap scaledPixmap(const QSize& size, QIcon::Mode mode, QIcon::State state, qreal scale) override;
    QSize actualSize(const QSize& size, QIcon::Mode mode, QIcon::State state) override;
    QIconEngine* clone() const override;
    QString key() const override;

private:
    QByteArray m_svg;
};
