// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/LogicalFont.h"
#include "platform/TextLook.h"

#include <QColor>

// Colours, font and look of a text object.
class CTextStyle
{
public:
    // While this is off, m_backColor is kept but not painted.
    bool m_filled = false;
    QColor m_backColor = Qt::white;
    QColor m_textColor = Qt::black;
    LogicalFont m_font{DefaultFont()};
    TextLook m_look;

    static FontDescription DefaultFont();

    // Fonts are compared by description, so two styles whose fonts were created separately are
    // equal when the descriptions match.
    friend bool operator==(const CTextStyle& a, const CTextStyle& b)
    {
        return a.m_filled == b.m_filled && a.m_backColor == b.m_backColor && a.m_textColor == b.m_textColor &&
               a.m_font.Description() == b.m_font.Description() && a.m_look == b.m_look;
    }
};
