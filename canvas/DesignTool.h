// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The canvas's current tool; the tools toolbar's buttons are in the same order.
enum class DesignTool : int
{
    Select = 0,
    Area = 1,
    Text = 2,
    Button = 3,
    Shape = 4,
};
