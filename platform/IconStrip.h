// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIcon>
#include <QList>
#include <QStringList>

// The row of pictures of a toolbar or the folder tree, one SVG drawing each, so that they stay sharp
// at any scale.
class IconStrip
{
public:
    // The icons of ":/icons/<name>.svg" in the order of the names.
    static QList<QIcon> Load(const QStringList& names);
};
