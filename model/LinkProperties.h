#pragma once

#include "model/LinkKind.h"

#include <QString>

// The values the link properties dialog shows and returns.
struct LinkProperties
{
    LinkKind kind = LinkKind::Close;
    QString webAddress;
    QString mailAddress;
    QString target;
    // Names the area for screen readers; empty leaves the area element as it always was.
    QString linkText;
};
