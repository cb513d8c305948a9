/*
 * Concatenates the objects' area markup, in list order, as UTF-8.
 */
#include "output/ImageMap.h"

#include "model/CPopupDocument.h"

QByteArray BuildImageMap(const CPopupDocument& document)
{
    QByteArray map("<map name='KV'>");
    for (int i = 0; i < document.m_objects.GetCount(); ++i) {
        QString markup;
        // An object returning false adds nothing; with none, the map element stays empty.
        if (document.m_objects.GetAt(i)->GetAreaMarkup(markup))
            map += markup.toUtf8();
    }
    map += "</map>";
    return map;
}
