// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <cstdint>
#include <limits>

// a * b / c in 64 bits, rounded to the nearest integer with halves away from zero. Like the classic
// helper it stands in for, it answers -1 for a zero divisor or a result outside the int range.
constexpr int MulDiv(int a, int b, int c)
{
    if (c == 0)
        return -1;
    const std::int64_t product = std::int64_t(a) * b;
    const bool negative = (product < 0) != (c < 0);
    const std::int64_t magnitudeProduct = product < 0 ? -product : product;
    const std::int64_t magnitudeDivisor = c < 0 ? -std::int64_t(c) : std::int64_t(c);
    const std::int64_t quotient = (magnitudeProduct + magnitudeDivisor / 2) / magnitudeDivisor;
    const std::int64_t result = negative ? -quotient : quotient;
    if (result > std::numeric_limits<int>::max() || result < std::numeric_limits<int>::min())
        return -1;
    return int(result);
}
