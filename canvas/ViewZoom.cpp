// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/ViewZoom.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// Rounds toward minus infinity, also for points left of or above the picture.
int FloorDivide(long long value, long long divisor)
{
    // C++ division drops the fraction toward zero, so a negative result with a remainder needs one
    // less: -50 by 100 gives 0, then -1.
    long long quotient = value / divisor;
    if ((value % divisor != 0) && ((value < 0) != (divisor < 0)))
        --quotient;
    return int(quotient);
}

int CeilDivide(long long value, long long divisor)
{
    // Rounding the negated value down rounds the value up: 165 by 100 goes through -2 to 2.
    return -FloorDivide(-value, divisor);
}

} // namespace

ViewZoom::ViewZoom(int percent)
{
    // On a tie the first, smaller step wins: 125 is 25 away from both 100 and 150 and becomes 100.
    m_percent = *std::min_element(kSteps.begin(), kSteps.end(), [percent](int a, int b) {
        return std::abs(a - percent) < std::abs(b - percent);
    });
}

int ViewZoom::LargerStep() const
{
    const auto next = std::upper_bound(kSteps.begin(), kSteps.end(), m_percent);
    return next == kSteps.end() ? m_percent : *next;
}

int ViewZoom::SmallerStep() const
{
    const auto at = std::lower_bound(kSteps.begin(), kSteps.end(), m_percent);
    // m_percent is itself a step, so the entry before it is the next smaller one.
    return at == kSteps.begin() ? m_percent : *(at - 1);
}

int ViewZoom::FitPercent(QSize picture, QSize view)
{
    // Tries the steps from the largest down. A picture of 800 by 600 in a view of 500 by 500 fails
    // at 100 and at 67 (536 wide) and fits at 50.
    for (auto step = kSteps.rbegin(); step != kSteps.rend(); ++step) {
        if (*step > kActualSize)
            continue;
        const QSize scaled = ViewZoom(*step).ToView(picture);
        if (scaled.width() <= view.width() && scaled.height() <= view.height())
            return *step;
    }
    return kSteps.front();
}

int ViewZoom::ToPicture(int view) const
{
    return FloorDivide(100LL * view, m_percent);
}

int ViewZoom::ToView(int picture) const
{
    return FloorDivide(1LL * picture * m_percent, 100);
}

QRect ViewZoom::ToView(const QRect& picture) const
{
    const QRect r = picture.normalized();
    const int left = ToView(r.left());
    const int top = ToView(r.top());
    // The edge is left plus width, as QRect::right() is one less. Left and top round down while
    // right and bottom round up, so partly covered pixels count: at 33 percent, x 1 with width 2
    // spans 0 to 1.
    const int right = CeilDivide(1LL * (r.left() + r.width()) * m_percent, 100);
    const int bottom = CeilDivide(1LL * (r.top() + r.height()) * m_percent, 100);
    return QRect(left, top, right - left, bottom - top);
}

QRect ViewZoom::ToPicture(const QRect& view) const
{
    const QRect r = view.normalized();
    const int left = ToPicture(r.left());
    const int top = ToPicture(r.top());
    const int right = CeilDivide(100LL * (r.left() + r.width()), m_percent);
    const int bottom = CeilDivide(100LL * (r.top() + r.height()), m_percent);
    return QRect(left, top, right - left, bottom - top);
}

QFont ViewZoom::ScaledFont(const QFont& font) const
{
    if (IsActualSize())
        return font;
    QFont scaled = font;
    // A font sized in points has a pixel size of -1. Pixel sizes stay at 1 or more, as Qt takes no
    // smaller one.
    if (font.pixelSize() > 0)
        scaled.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * Factor()))));
    else if (font.pointSizeF() > 0)
        scaled.setPointSizeF(font.pointSizeF() * Factor());
    return scaled;
}
