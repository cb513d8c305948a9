#pragma once

#include "platform/LogicalFont.h"

#include <QColor>

// Colours and font of a text object.
class CTextStyle
{
public:
    bool m_filled = false;
    QColor m_backColor = Qt::white;
    QColor m_textColor = Qt::black;
    LogicalFont m_font{DefaultFont()};

    static FontDescription DefaultFont();
};
