#pragma once

#include <QByteArray>
#include <QString>

class CPopupDocument;

// The image map of a design: one map element named "KV" holding the area element of every link
// area in creation order. It goes into the script, never into a file of its own.
QByteArray BuildImageMap(const CPopupDocument& document);

// Writes the demonstration page, eight lines whose only content is the script element loading
// scriptSource (a bare file name, written as it is). False when the page could not be written
// whole; an earlier page of that name is then left as it was.
bool WriteDemoPage(const QString& scriptSource, const QString& pagePath);
