// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/LinkKind.h"

#include <QString>
#include <QStringList>

// The values the link properties dialog shows and returns.
struct LinkProperties
{
    LinkKind kind = LinkKind::Close;
    QString webAddress;
    QString mailAddress;
    QString target;
    // Names the area for screen readers; empty leaves the area element as it always was.
    QString linkText;

    // The targets a web link may have. The area markup carries the target unquoted, so nothing else
    // may ever become one.
    static const QStringList& Targets()
    {
        static const QStringList values = {QStringLiteral("_self"), QStringLiteral("_blank"),
                                           QStringLiteral("_media"), QStringLiteral("_parent"),
                                           QStringLiteral("_top")};
        return values;
    }
};
