// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Until every user of the image map includes its own header.
#include "output/ImageMap.h"

#include <QByteArray>
#include <QString>

// The demonstration page: eight lines whose only content is the script element loading scriptSource
// (a bare file name, written as it is), and with a note a ninth, the note as a paragraph before it.
QByteArray DemoPageText(const QString& scriptSource, const QString& note = {});

// Writes DemoPageText without a note. False when the page could not be written whole; an earlier page
// of that name is then left as it was.
[[nodiscard]] bool WriteDemoPage(const QString& scriptSource, const QString& pagePath);

// What a preview's page tells the user: unlike on the site, the popup shows at every visit.
QString PreviewNote();
