// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

// How a button is painted around its label.
struct ButtonLook
{
    static constexpr int kMaxBorderWidth = 20;
    static constexpr int kMaxCornerRadius = 100;
    // How far the shadow lies below and to the right of the button.
    static constexpr int kShadowOffset = 3;

    QColor fill = QColor(0x1e, 0x6f, 0xd9);
    QColor border = QColor(0x14, 0x4a, 0x91);
    int borderWidth = 1;
    int cornerRadius = 8;
    bool shadow = false;

    friend bool operator==(const ButtonLook&, const ButtonLook&) = default;
};
