#include "output/DemoPage.h"

#include "output/AtomicFile.h"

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
