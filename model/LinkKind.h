// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What a link area does when the visitor clicks it.
enum class LinkKind : int
{
    Close = 0,
    Web = 1,
    Mail = 2,
};
