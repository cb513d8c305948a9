// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QProxyStyle>

// The platform's style, with the few standard pictures that every main window shows drawn from the
// program's own SVG drawings. The style's own are PNG files, and reading the first of them loads
// every image format plugin on the user-interface thread before the window can first be painted.
class ProgramStyle : public QProxyStyle
{
    Q_OBJECT
public:
    // Everything else is drawn by the style that the platform, QT_STYLE_OVERRIDE or -style chose.
    ProgramStyle();

    QIcon standardIcon(StandardPixmap standardIcon, const QStyleOption* option = nullptr,
                       const QWidget* widget = nullptr) const override;
};
