// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/TextLookJson.h"

#include <QJsonValue>
#include <QRegularExpression>

#include <cmath>

namespace {

// Stores a text's look as fields of a JSON object and reads it back with checks. Write puts down
// every field that Read knows, and both sides take the alignment words from one function, so they
// cannot drift apart. The reading helpers share one rule: a missing field succeeds and leaves the
// value as it was, while a bad one returns false. Read stops at the first failure, when earlier
// fields may already have been changed in look.
const char* AlignName(TextAlign align)
{
    switch (align) {
    case TextAlign::Centre:
        return "centre";
    case TextAlign::Right:
        return "right";
    case TextAlign::Left:
    default:
        return "left";
    }
}

bool ReadInt(const QJsonObject& json, const char* key, int low, int high, int& value)
{
    // Only an absent key counts as left out; an explicit null is not a number and is refused.
    const QJsonValue field = json.value(QLatin1String(key));
    if (field.isUndefined())
        return true;
    if (!field.isDouble())
        return false;
    const double number = field.toDouble();
    // Written as a negated range so that NaN fails too. Fractions are refused rather than rounded:
    // 2.5 fails, 3.0 passes. The range check also keeps the conversion to int within bounds.
    if (!(number >= low && number <= high) || std::trunc(number) != number)
        return false;
    value = int(number);
    return true;
}

bool ReadColor(const QJsonObject& json, const char* key, QColor& value)
{
    const QJsonValue field = json.value(QLatin1String(key));
    if (field.isUndefined())
        return true;
    // Anchored to the whole string, so colour names and shorter or longer hex forms that QColor
    // would accept are refused.
    static const QRegularExpression hexColor(
        QRegularExpression::anchoredPattern(QStringLiteral("#[0-9a-fA-F]{6}")));
    if (!field.isString() || !hexColor.match(field.toString()).hasMatch())
        return false;
    value = QColor(field.toString());
    return true;
}

bool ReadAlign(const QJsonObject& json, TextAlign& align)
{
    const QJsonValue field = json.value(QLatin1String("align"));
    if (field.isUndefined())
        return true;
    // A value that is not a string reads as empty here and matches no candidate, so it is refused.
    for (const TextAlign candidate : {TextAlign::Left, TextAlign::Centre, TextAlign::Right}) {
        if (field.toString() == QLatin1String(AlignName(candidate))) {
            align = candidate;
            return true;
        }
    }
    return false;
}

} // namespace

namespace TextLookJson {

void Write(const TextLook& look, QJsonObject& json)
{
    json[QLatin1String("align")] = QLatin1String(AlignName(look.align));
    json[QLatin1String("lineSpacing")] = look.lineSpacing;
    json[QLatin1String("outlineWidth")] = look.outlineWidth;
    // HexRgb gives the #rrggbb form that ReadColor demands; any transparency is not stored.
    json[QLatin1String("outlineColor")] = look.outlineColor.name(QColor::HexRgb);
    json[QLatin1String("shadow")] = look.shadow;
    json[QLatin1String("shadowColor")] = look.shadowColor.name(QColor::HexRgb);
    json[QLatin1String("shadowX")] = look.shadowOffset.x();
    json[QLatin1String("shadowY")] = look.shadowOffset.y();
    json[QLatin1String("shadowBlur")] = look.shadowBlur;
}

bool Read(const QJsonObject& json, TextLook& look)
{
    // Start from the present offset, so that a file giving only shadowX keeps the old y.
    int x = look.shadowOffset.x();
    int y = look.shadowOffset.y();
    const QJsonValue shadow = json.value(QLatin1String("shadow"));
    if (!shadow.isUndefined() && !shadow.isBool())
        return false;
    look.shadow = shadow.toBool(look.shadow);
    if (!ReadAlign(json, look.align) ||
        !ReadInt(json, "lineSpacing", TextLook::kMinLineSpacing, TextLook::kMaxLineSpacing,
                 look.lineSpacing) ||
        !ReadInt(json, "outlineWidth", 0, TextLook::kMaxOutlineWidth, look.outlineWidth) ||
        !ReadColor(json, "outlineColor", look.outlineColor) ||
        !ReadColor(json, "shadowColor", look.shadowColor) ||
        !ReadInt(json, "shadowX", -TextLook::kMaxShadowOffset, TextLook::kMaxShadowOffset, x) ||
        !ReadInt(json, "shadowY", -TextLook::kMaxShadowOffset, TextLook::kMaxShadowOffset, y) ||
        !ReadInt(json, "shadowBlur", 0, TextLook::kMaxShadowBlur, look.shadowBlur))
        return false;
    look.shadowOffset = QPoint(x, y);
    return true;
}

} // namespace TextLookJson
