// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

// The logical description of a text font. Negative heights are character heights in pixels,
// positive ones cell heights (ascent plus descent); weights run from 100 to 900 with 400 normal.
struct FontDescription
{
    static constexpr int kMaxFaceNameLength = 31;

    int height = -13;
    int weight = 400;
    bool italic = false;
    bool underline = false;
    bool strikeOut = false;
    QString faceName = QStringLiteral("Arial");

    void SetFaceName(const QString& name) { faceName = name.left(kMaxFaceNameLength); }

    friend bool operator==(const FontDescription&, const FontDescription&) = default;
};
