// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/PhoneReadability.h"

#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "output/PublishOptions.h"

#include <algorithm>
#include <cstdlib>

namespace PhoneReadability {

// Scales a font from picture pixels to page pixels and then to the phone. With a page size 500
// wide for a picture 1000 wide, a 30 pixel font is 15 on the page and 15 * 374 / 500 = 11.22 on
// the phone, just under kMinTextPixels.
double ShownPixels(int fontPixels, const QSize& picture, int pageWidth)
{
    const QSize page = PopupPageSize(picture, pageWidth);
    // Returning here also avoids dividing by a zero width; IsSmall then counts a text with
    // characters as small.
    if (page.isEmpty())
        return 0;
    // The limit of 1 keeps a popup narrower than the 374 pixels between the margins from being
    // enlarged.
    const double phone = std::min(1.0, double(kScreenWidth - 2 * kScreenMargin) / page.width());
    return double(fontPixels) * page.width() / picture.width() * phone;
}

int FontPixels(const FontDescription& font)
{
    // A positive height is the cell's, a little more than the characters'; it is taken as it is.
    return std::abs(font.height);
}

bool IsSmall(const CTextObject& text, const QSize& picture, int pageWidth)
{
    if (text.GetText().trimmed().isEmpty())
        return false;
    return ShownPixels(FontPixels(text.GetStyle().m_font.Description()), picture, pageWidth) < kMinTextPixels;
}

QStringList SmallTexts(const CPopupDocument& document, int pageWidth)
{
    QStringList names;
    const CObjectList& objects = document.Objects();
    for (int i = 0; i < objects.GetCount(); ++i) {
        const auto* text = dynamic_cast<const CTextObject*>(objects.GetAt(i));
        if (text && IsSmall(*text, document.GetPictureSize(), pageWidth))
            names.append(text->GetName());
    }
    return names;
}

} // namespace PhoneReadability
