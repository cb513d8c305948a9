#include "output/DemoPage.h"

#include "model/CPopupDocument.h"
#include "output/AtomicFile.h"

QByteArray BuildImageMap(const CPopupDocument& document)
{
    QByteArray map("<map name='KV'>");
    for (int i = 0; i < document.m_objects.GetCount(); ++i) {
        QString markup;
        if (document.m_objects.GetAt(i)->GetAreaMarkup(markup))
            map += markup.toUtf8();
    }
    map += "</map>";
    return map;
}

namespace {

QByteArray DemoPageText(const QString& scriptSource)
{
    QByteArray page;
    page += "<HTML>\r\n"
            "<HEAD>\r\n"
            "<TITLE>Demo Page</TITLE>\r\n"
            "</HEAD>\r\n"
            "<BODY>\r\n";
    page += "<script type=\"text/javascript\" src=\"" + scriptSource.toUtf8() + "\"></script>\r\n";
    page += "</BODY>\r\n"
            "</HTML>\r\n";
    return page;
}

} // namespace

bool WriteDemoPage(const QString& scriptSource, const QString& pagePath)
{
    return WriteFileAtomically(pagePath, DemoPageText(scriptSource));
}
