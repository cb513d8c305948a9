// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The styles a text object can switch on its own text.
enum class TextStyle
{
    Bold,
    Italic,
    Underline,
    StrikeOut,
    Colour
};
