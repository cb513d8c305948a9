// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FontDescription.h"

#include <QFont>

// A font made from a FontDescription. Changing the description re-creates the font in place, so
// everyone holding the LogicalFont sees the new face at once.
class LogicalFont
{
public:
    explicit LogicalFont(const FontDescription& description = {});

    const FontDescription& Description() const { return m_description; }
    void Recreate(const FontDescription& description);

    const QFont& Font() const { return m_font; }

    static QFont MakeFont(const FontDescription& description);

private:
    FontDescription m_description;
    QFont m_font;
};
