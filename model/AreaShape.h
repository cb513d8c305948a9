// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The outline of a link area, as the image map's shape attribute names it.
enum class AreaShape : int
{
    Rect = 0,
    Circle = 1,
    Poly = 2,
};
