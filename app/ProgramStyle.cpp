// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ProgramStyle.h"

#include <QIcon>

ProgramStyle::ProgramStyle() = default;

QIcon ProgramStyle::standardIcon(StandardPixmap standardIcon, const QStyleOption* option,
                                 const QWidget* widget) const
{
    // The buttons that a toolbar or the menu bar shows when the window is too narrow for all of it.
    switch (standardIcon) {
    case SP_ToolBarHorizontalExtensionButton:
        return QIcon(QStringLiteral(":/icons/toolbar-more-h.svg"));
    case SP_ToolBarVerticalExtensionButton:
        return QIcon(QStringLiteral(":/icons/toolbar-more-v.svg"));
    default:
        return QProxyStyle::standardIcon(standardIcon, option, widget);
    }
}
