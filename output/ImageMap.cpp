// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/ImageMap.h"

#include "model/CPopupDocument.h"

// Joins the area markup of the design's objects in list order; an object whose GetAreaMarkup
// returns false adds nothing, so a design without areas still yields an empty map element.
QByteArray BuildImageMap(const CPopupDocument& document)
{
    QByteArray map("<map name='KV'>");
    for (int i = 0; i < document.Objects().GetCount(); ++i) {
        QString markup;
        if (document.Objects().GetAt(i)->GetAreaMarkup(markup))
            map += markup.toUtf8();
    }
    map += "</map>";
    return map;
}
