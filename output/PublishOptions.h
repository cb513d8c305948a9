// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSize>
#include <QString>

#include <algorithm>
#include <cstdint>

// When the popup appears on the page that loads it.
enum class ShowTrigger
{
    AtOnce,          // as soon as its pictures are there
    AfterDelay,      // showDelaySeconds after the page loaded the script
    AtScrollDepth,   // once the visitor has scrolled showScrollPercent of the page
    OnExitIntent,    // when the pointer leaves the window towards the top; on touch screens only with
                     // exitIntentOnPhones
    OnClick,         // when the visitor clicks an element marked for this design, or a link to #<name>
    AfterInactivity, // after inactivitySeconds without pointer, key, scroll or touch
};

// Which edge of the viewport the popup keeps its vertical offset from.
enum class VerticalAlign
{
    Top,    // topOffset pixels below the viewport's top edge
    Middle, // centred in the viewport, shifted down by topOffset
    Bottom, // topOffset pixels above the viewport's bottom edge
};

// What kind of popup the script shows.
enum class PopupKind
{
    Centred,    // a window placed by the alignment and offsets, with or without backdrop
    SlideIn,    // slides in at a corner of the viewport; no backdrop, the page stays usable
    Bar,        // across the top or bottom of the viewport; no backdrop, the page stays usable
    FullScreen, // centred on a backdrop that covers the whole page
};

// The corner a slide-in comes in at.
enum class SlideCorner
{
    BottomRight,
    BottomLeft,
    TopRight,
    TopLeft,
};

// The edge of the viewport a bar sits on.
enum class BarEdge
{
    Top,
    Bottom,
};

// How the "Show every" period is shown on the options page; the period itself is kept in seconds.
enum class RepeatUnit
{
    Minutes,
    Hours,
    Days,
    Weeks,
};

// Whether a visitor who closed the popup, or followed one of its links, is spared it from then on.
enum class StopRule
{
    Never,     // the other rules alone decide
    ForPeriod, // for the "Show every" period, counted from the close or the click
    Forever,   // as long as the visitor's browser keeps what the popup stored
};

// Which devices the popup shows on: a phone is a viewport under 768 CSS pixels wide or a coarse pointer.
enum class DeviceRule
{
    All,
    Desktop,
    Phone,
};

// Whom the popup shows to, by what the visitor's browser remembers.
enum class VisitorRule
{
    All,
    FirstVisit,  // during a visitor's first visit: their first 30 minutes on the site
    LaterVisits, // on visits after that
};

// The longest "Show every" period.
inline constexpr std::int32_t kMaxRepeatSeconds = 365 * 24 * 60 * 60;

// The display options of one script file. A default record is what a new design starts with: the
// wizard's initial state and what Preview uses. The settings below the first eight are off or at their
// old meaning by default, except the close button, which new designs get; with closeButton false too, a
// record fills a template exactly as before those settings existed.
struct PublishOptions
{
    bool closeAfterEnabled = false;
    std::int32_t closeAfterMs = 0; // 0 when off
    bool repeatEnabled = false;
    std::int32_t repeatIntervalMs = 0; // 0 when off
    bool doNotPublish = false;
    QString horizontalAlign = QStringLiteral("center"); // "left", "center" or "right" or empty
    std::int32_t horizontalOffset = 0;                  // pixels from the horizontal reference
    std::int32_t topOffset = 0;                         // pixels from the vertical reference

    bool closeButton = true; // a button the script draws in the popup's top right corner
    bool backdrop = false;   // dims the page; a click outside closes; focus stays inside
    ShowTrigger showTrigger = ShowTrigger::AtOnce;
    std::int32_t showDelaySeconds = 5;   // for AfterDelay
    std::int32_t showScrollPercent = 50; // for AtScrollDepth, 0 to 100
    // The popup's accessible name; empty means the text objects' texts in reading order.
    QString description;

    // New designs sit in the middle of the viewport; a design saved before this setting existed reads as
    // Top, where every popup used to sit.
    VerticalAlign verticalAlign = VerticalAlign::Middle;
    // The popup's width on the page in CSS pixels, its height in proportion; 0 is the default size
    // (PopupPageSize). The published pictures are written at this size and at twice it.
    std::int32_t pageWidth = 0;
    // The script is published as <name>.dat, as every design was before .js: kept for a design
    // published so, whose line on the site's pages names the .dat file.
    bool scriptAsDat = false;

    // --- How often a visitor sees the popup. Defaults repeat today's behaviour. ---
    // The "Show every" period in seconds, up to kMaxRepeatSeconds; 0 takes it from repeatIntervalMs,
    // which a design saved before seconds were kept holds (and which stops at 24.8 days).
    std::int32_t repeatSeconds = 0;
    RepeatUnit repeatUnit = RepeatUnit::Minutes;
    StopRule stopAfterClose = StopRule::Never;
    StopRule stopAfterClick = StopRule::Never;
    // At most this many times per visitor; 0 for no limit.
    std::int32_t maxShows = 0;
    // The show, close and click also go to the analytics the page already uses.
    bool reportToAnalytics = false;
    // --- When, beyond the first four triggers ---
    std::int32_t inactivitySeconds = 30; // for AfterInactivity
    // With OnExitIntent on a touch screen: a quick scroll back up after reading some of the page.
    bool exitIntentOnPhones = false;
    // --- Where and for whom ---
    DeviceRule devices = DeviceRule::All;
    VisitorRule visitors = VisitorRule::All;
    // Address patterns matched against the page's path and query, * for any run of characters, separated
    // by blanks: shown only on pages matching one of includePages (all pages when empty), never on those
    // matching one of excludePages.
    QString includePages;
    QString excludePages;
    // In the visitor's local time, "yyyy-MM-ddTHH:mm"; empty for no limit.
    QString showFrom;
    QString showUntil;
    // --- end of how often ---

    // --- What kind of popup ---
    PopupKind kind = PopupKind::Centred;
    SlideCorner slideCorner = SlideCorner::BottomRight; // for SlideIn
    BarEdge barEdge = BarEdge::Bottom;                  // for Bar

    friend bool operator==(const PublishOptions&, const PublishOptions&) = default;
};

// The "Show every" period in seconds, whichever field holds it, at most kMaxRepeatSeconds.
inline std::int32_t RepeatPeriodSeconds(const PublishOptions& options)
{
    constexpr std::int32_t msPerSecond = 1000;
    const qint64 seconds = options.repeatSeconds > 0
                               ? options.repeatSeconds
                               : (qint64(options.repeatIntervalMs) + msPerSecond - 1) / msPerSecond;
    return std::int32_t(std::clamp<qint64>(seconds, 0, kMaxRepeatSeconds));
}

// The options as Preview shows them: the design's own, without the rules of how often a visitor sees the
// popup, so that it shows every time it is previewed.
inline PublishOptions ForPreview(PublishOptions options)
{
    const PublishOptions fresh;
    options.repeatEnabled = fresh.repeatEnabled;
    options.repeatIntervalMs = fresh.repeatIntervalMs;
    options.repeatSeconds = fresh.repeatSeconds;
    options.stopAfterClose = fresh.stopAfterClose;
    options.stopAfterClick = fresh.stopAfterClick;
    options.maxShows = fresh.maxShows;
    return options;
}

// Seconds in one RepeatUnit.
inline constexpr std::int32_t RepeatUnitSeconds(RepeatUnit unit)
{
    switch (unit) {
    case RepeatUnit::Hours:
        return 60 * 60;
    case RepeatUnit::Days:
        return 24 * 60 * 60;
    case RepeatUnit::Weeks:
        return 7 * 24 * 60 * 60;
    case RepeatUnit::Minutes:
    default:
        return 60;
    }
}

// The widest a popup is shown by default: wider pictures are made smaller on the page.
inline constexpr std::int32_t kDefaultMaxPageWidth = 800;

// The size on the page of a popup on a picture of pictureSize, in CSS pixels: pageWidth wide (or the
// picture's own width, at most kDefaultMaxPageWidth, when pageWidth is 0), the height in proportion,
// at least 1 by 1. An empty picture gives an empty size.
inline QSize PopupPageSize(const QSize& pictureSize, std::int32_t pageWidth)
{
    if (pictureSize.isEmpty())
        return {};
    const qint64 width = pageWidth > 0 ? pageWidth : std::min(pictureSize.width(), kDefaultMaxPageWidth);
    const qint64 height =
        (qint64(pictureSize.height()) * width + pictureSize.width() / 2) / pictureSize.width();
    return {int(width), int(std::max<qint64>(1, height))};
}
