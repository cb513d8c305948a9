// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/PublishOptions.h"

#include <QByteArray>
#include <QString>

// The small script a page loads for a design published as .js: it asks for the popup's own script
// (OutputFileSet::PopupScriptName) beside itself, at once for a popup that shows at once or on a click,
// otherwise after the page's load event, so that the popup's bytes never compete with the page's own.
class PopupLoader
{
public:
    // The loader template as published, built into the program from resources/loader.dat.
    static QByteArray TemplateText();

    // templateText with its words replaced in one pass over the template's own text: COOKIE_NAME by the
    // design's name and POPUP_SCRIPT by popupScript, both escaped for a double-quoted script string, and
    // SHOW_TRIGGER by the trigger's word (ShowTriggerName). Nothing else in the bytes changes.
    static QByteArray Fill(const QByteArray& templateText, const QString& designName,
                           const QString& popupScript, ShowTrigger trigger);
    // Fill on TemplateText.
    static QByteArray Script(const QString& designName, const QString& popupScript, ShowTrigger trigger);
};
