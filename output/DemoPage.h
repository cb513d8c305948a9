#pragma once

// Until every user of the image map includes its own header.
#include "output/ImageMap.h"

#include <QByteArray>
#include <QString>

// Writes the demonstration page, eight lines whose only content is the script element loading
// scriptSource (a bare file name, written as it is). False when the page could not be written
// whole; an earlier page of that name is then left as it was.
bool WriteDemoPage(const QString& scriptSource, const QString& pagePath);
