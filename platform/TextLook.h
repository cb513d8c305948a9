// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QPoint>

// How a text's lines sit in their box.
enum class TextAlign
{
    Left,
    Centre,
    Right
};

// The layout and effects of a text besides its font and colour. The defaults draw text as plain,
// left-aligned lines at the font's own line height.
struct TextLook
{
    static constexpr int kMinLineSpacing = 100; // percent of the font's line height
    static constexpr int kMaxLineSpacing = 300;
    static constexpr int kMaxOutlineWidth = 10;
    static constexpr int kMaxShadowOffset = 50;
    static constexpr int kMaxShadowBlur = 20;

    TextAlign align = TextAlign::Left;
    int lineSpacing = kMinLineSpacing;
    // No outline at width 0.
    int outlineWidth = 0;
    QColor outlineColor = Qt::white;
    bool shadow = false;
    QColor shadowColor = Qt::black;
    QPoint shadowOffset{2, 2};
    int shadowBlur = 3;

    friend bool operator==(const TextLook&, const TextLook&) = default;
};
