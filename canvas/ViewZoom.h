// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFont>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <array>

// The canvas's scale, one of a fixed set of percentages, and the mapping between picture pixels and
// view pixels: the picture scaled, its top-left corner at 0,0. Zoom is a view state only; the design
// is always kept in picture pixels.
class ViewZoom
{
public:
    static constexpr std::array<int, 9> kSteps = {25, 33, 50, 67, 100, 150, 200, 300, 400};
    static constexpr int kActualSize = 100;

    // A percentage off the steps is taken as the nearest step.
    explicit ViewZoom(int percent = kActualSize);

    int Percent() const { return m_percent; }
    double Factor() const { return m_percent / 100.0; }
    bool IsActualSize() const { return m_percent == kActualSize; }
    // Below actual size the picture is smoothed, so that thin lines stay; above it, its pixels show
    // as squares.
    bool Smooths() const { return m_percent < kActualSize; }
    // The next step up or down; the largest or smallest step stays as it is.
    int LargerStep() const;
    int SmallerStep() const;
    // The largest step up to actual size at which picture fits inside view; the smallest step when
    // none does.
    static int FitPercent(QSize picture, QSize view);

    // A view pixel lies on the picture pixel under its top-left corner.
    int ToPicture(int view) const;
    QPoint ToPicture(QPoint view) const { return {ToPicture(view.x()), ToPicture(view.y())}; }
    int ToView(int picture) const;
    QPoint ToView(QPoint picture) const { return {ToView(picture.x()), ToView(picture.y())}; }
    // Every view pixel that shows part of the rectangle's pixels.
    QRect ToView(const QRect& picture) const;
    QSize ToView(QSize picture) const { return ToView(QRect(QPoint(0, 0), picture)).size(); }
    // Every picture pixel shown in part by the rectangle's view pixels.
    QRect ToPicture(const QRect& view) const;
    // The font as large on the screen as font is on the picture.
    QFont ScaledFont(const QFont& font) const;

    friend bool operator==(const ViewZoom&, const ViewZoom&) = default;

private:
    int m_percent;
};
