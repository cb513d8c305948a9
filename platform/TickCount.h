// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>

// Milliseconds since the system started, wrapping at 32 bits.
std::uint32_t TickCount();
