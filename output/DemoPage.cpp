// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/DemoPage.h"

#include "output/AtomicFile.h"

#include <QCoreApplication>

// Builds a small HTML page around one script element and writes it through WriteFileAtomically;
// the page written to disk carries no note.
QByteArray DemoPageText(const QString& scriptSource, const QString& note)
{
    QByteArray page;
    page += "<HTML>\r\n"
            "<HEAD>\r\n"
            "<TITLE>Demo Page</TITLE>\r\n"
            "</HEAD>\r\n"
            "<BODY>\r\n";
    if (!note.isEmpty())
        page += "<p>" + note.toHtmlEscaped().toUtf8() + "</p>\r\n";
    // Not escaped, unlike the note, so scriptSource must hold nothing that would end the
    // attribute, such as a double quote.
    page += "<script type=\"text/javascript\" src=\"" + scriptSource.toUtf8() + "\"></script>\r\n";
    page += "</BODY>\r\n"
            "</HTML>\r\n";
    return page;
}

QString PreviewNote()
{
    return QCoreApplication::translate("Preview",
                                       "Preview: shown every time; on your site the repeat rule applies.");
}

bool WriteDemoPage(const QString& scriptSource, const QString& pagePath)
{
    return WriteFileAtomically(pagePath, DemoPageText(scriptSource));
}
