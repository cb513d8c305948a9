// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The part of the selection frame a point falls on. Handles are numbered counter-clockwise from the
// top-left corner; where handles overlap the lower number wins.
enum class TrackerHit : int
{
    None = 0,
    TopLeft = 1,
    Left = 2,
    BottomLeft = 3,
    Bottom = 4,
    BottomRight = 5,
    Right = 6,
    TopRight = 7,
    Top = 8,
    Move = 9,
    // One of a polygon area's points, whose handles win over the sizing handles.
    Point = 10,
};
