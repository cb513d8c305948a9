// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FontDescription.h"

#include <QSize>
#include <QStringList>

class CPopupDocument;
class CTextObject;

// Whether a text stays readable when its popup is shown on a phone: the popup's size on the page,
// made smaller to fit a phone's screen as the popup script makes it, scales the text with it.
namespace PhoneReadability {
// A common phone screen's width, and the margin the script keeps on each side, in CSS pixels.
inline constexpr int kScreenWidth = 390;
inline constexpr int kScreenMargin = 8;
// Smaller text than this many CSS pixels is hard to read on a phone.
inline constexpr double kMinTextPixels = 12;

// The size in CSS pixels a font of fontPixels picture pixels shows at on the phone, for a picture of
// that size shown pageWidth wide on the page (0: the default size).
double ShownPixels(int fontPixels, const QSize& picture, int pageWidth);
// The font's character height in picture pixels.
int FontPixels(const FontDescription& font);
// A text with characters is shown smaller than kMinTextPixels.
bool IsSmall(const CTextObject& text, const QSize& picture, int pageWidth);
// The names of the document's texts that are, in drawing order.
QStringList SmallTexts(const CPopupDocument& document, int pageWidth);
} // namespace PhoneReadability
