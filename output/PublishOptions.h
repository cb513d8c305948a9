#pragma once

#include <QString>

#include <cstdint>

// The display options of one script file. A default record is the wizard's initial state and what
// Preview uses.
struct PublishOptions
{
    bool closeAfterEnabled = false;
    std::int32_t closeAfterMs = 0; // 0 when off
    bool repeatEnabled = false;
    std::int32_t repeatIntervalMs = 0; // 0 when off
    bool doNotPublish = false;
    QString horizontalAlign = QStringLiteral("center"); // "left", "center", "right" or empty
    std::int32_t horizontalOffset = 0;                  // pixels from the horizontal reference
    std::int32_t topOffset = 0;                         // pixels from the top
};
