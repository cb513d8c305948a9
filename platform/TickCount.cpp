// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TickCount.h"

#include <ctime>

std::uint32_t TickCount()
{
    timespec now{};
    // Boot time counts suspended periods too, as the tick count of a desktop system does.
    if (clock_gettime(CLOCK_BOOTTIME, &now) != 0)
        clock_gettime(CLOCK_MONOTONIC, &now);
    const auto milliseconds = std::uint64_t(now.tv_sec) * 1000u + std::uint64_t(now.tv_nsec) / 1000000u;
    return std::uint32_t(milliseconds);
}
