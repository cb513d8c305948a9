#pragma once

#include <QString>

#include <cstdint>

// When the popup appears on the page that loads it.
enum class ShowTrigger
{
    AtOnce,        // as soon as its pictures are there
    AfterDelay,    // showDelaySeconds after the page loaded the script
    AtScrollDepth, // once the visitor has scrolled showScrollPercent of the page
    OnExitIntent,  // when the pointer leaves the window towards the top; never on touch screens
};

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
    std::int32_t topOffset = 0;                         // pixels from the top

    bool closeButton = true; // a button the script draws in the popup's top right corner
    bool backdrop = false;   // dims the page; a click outside closes; focus stays inside
    ShowTrigger showTrigger = ShowTrigger::AtOnce;
    std::int32_t showDelaySeconds = 5;   // for AfterDelay
    std::int32_t showScrollPercent = 50; // for AtScrollDepth, 0 to 100
    // The popup's accessible name; empty means the text objects' texts in reading order.
    QString description;

    friend bool operator==(const PublishOptions&, const PublishOptions&) = default;
};
