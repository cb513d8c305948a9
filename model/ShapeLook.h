// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// The outline a shape takes.
enum class ShapeKind : int
{
    Rectangle = 0,
    RoundedRectangle = 1,
    Ellipse = 2,
};

// How a shape is painted: its fill, how much of the picture shows through it, and its border.
struct ShapeLook
{
    static constexpr int kMaxBorderWidth = 20;
    static constexpr int kMaxCornerRadius = 100;
    static constexpr int kOpaque = 100;

    ShapeKind kind = ShapeKind::Rectangle;
    QColor fill = QColor(0xff, 0xd6, 0x4a);
    int opacity = kOpaque; // per cent, 0 (only the border shows) to 100
    QColor border = QColor(0x33, 0x33, 0x33);
    int borderWidth = 0;
    int cornerRadius = 12; // rounded rectangles only

    friend bool operator==(const ShapeLook&, const ShapeLook&) = default;
};
