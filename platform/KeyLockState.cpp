// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/KeyLockState.h"

#include <QGuiApplication>

#ifdef QUILLORY_HAVE_XKB
#include <X11/XKBlib.h>
#endif

std::optional<KeyLockState::Locks> KeyLockState::Query()
{
#ifdef QUILLORY_HAVE_XKB
    auto* x11 = qGuiApp ? qGuiApp->nativeInterface<QNativeInterface::QX11Application>() : nullptr;
    Display* display = x11 ? x11->display() : nullptr;
    if (!display)
        return std::nullopt;
    unsigned int indicators = 0;
    if (XkbGetIndicatorState(display, XkbUseCoreKbd, &indicators) != Success)
        return std::nullopt;
    // The core keyboard's first three indicators are the caps, num and scroll lock lights.
    return Locks{(indicators & 1u) != 0, (indicators & 2u) != 0, (indicators & 4u) != 0};
#else
    return std::nullopt;
#endif
}
