// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ScreenDpi.h"

#include <QGuiApplication>
#include <QScreen>

#include <cmath>

namespace {
// Answers the override while it is above zero, else the primary screen's rounded logical dpi, else
// 96; setting 0 drops the override.
int g_dpiOverride = 0;
}

int ScreenDpi()
{
    if (g_dpiOverride > 0)
        return g_dpiOverride;
    if (const QScreen* screen = qGuiApp ? QGuiApplication::primaryScreen() : nullptr) {
        const int dpi = int(std::lround(screen->logicalDotsPerInchY()));
        if (dpi > 0)
            return dpi;
    }
    return 96;
}

void SetScreenDpi(int dpi)
{
    g_dpiOverride = dpi;
}
