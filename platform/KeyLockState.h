// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <optional>

// The state of the keyboard's lock keys, where the windowing system tells it (X11); nothing where
// it does not (Wayland, the offscreen platform).
class KeyLockState
{
public:
    struct Locks
    {
        bool capsLock = false;
        bool numLock = false;
        bool scrollLock = false;
    };

    static std::optional<Locks> Query();
};
