// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/LogicalFont.h"

#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

LogicalFont::LogicalFont(const FontDescription& description)
    : m_description(description), m_font(MakeFont(description))
{}

void LogicalFont::Recreate(const FontDescription& description)
{
    m_description = description;
    m_font = MakeFont(description);
}

QFont LogicalFont::MakeFont(const FontDescription& description)
{
    QFont font(description.faceName);
    font.setStyleStrategy(QFont::PreferAntialias);
    // A weight of 0 means "don't care", which the font system treats as normal.
    const int weight = description.weight <= 0 ? 400 : std::clamp(description.weight, 1, 1000);
    font.setWeight(QFont::Weight(weight));
    font.setItalic(description.italic);
    font.setUnderline(description.underline);
    font.setStrikeOut(description.strikeOut);

    if (description.height < 0) {
        font.setPixelSize(-description.height);
    } else if (description.height > 0) {
        // A cell height includes the internal leading: find the em size whose ascent plus descent
        // comes to the requested height.
        QFont reference = font;
        reference.setPixelSize(100);
        const qreal cell = QFontMetricsF(reference).ascent() + QFontMetricsF(reference).descent();
        const int pixels =
            cell > 0 ? int(std::lround(description.height * 100.0 / cell)) : description.height;
        font.setPixelSize(std::max(1, pixels));
    }
    return font;
}
