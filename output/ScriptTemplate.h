#pragma once

#include "output/PublishOptions.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class CPopupDocument;

// The published pictures a script names, as bare file names beside the script. An empty name is a
// file that was not written (no 2x copy when the background lacks the pixels, no WebP copy where
// none was made); the script then leaves it out.
struct ScriptPictures
{
    QString picture;     // at the size on the page, in the background's own format: "KV_1.jpg"
    QString picture2x;   // at twice that size, same format: "KV_1_2x.jpg"
    QString webp;        // WebP at the size on the page: "KV_1.webp"
    QString webp2x;      // WebP at twice the size: "KV_1_2x.webp"
    QString transparent; // the transparent map layer: "KV_1.gif"
    QSize pageSize;      // the popup's size on the page in CSS pixels (PopupPageSize)
};

// Which order the four timing placeholders are replaced in. The orders differ only for a template
// in which their names run into each other.
enum class FillOrder
{
    Publish, // COOKIE_TIMEOUT, COOKIE_ENABLED, TIMEOUT_ENABLED, TIME_OUT
    Preview, // TIMEOUT_ENABLED, COOKIE_TIMEOUT, TIME_OUT, COOKIE_ENABLED
};

// The script of one design: the template with its placeholder words replaced, one after the other, by
// the design's values. Nothing else in the bytes changes. The thirteen original placeholders keep their
// order; the display settings added later are replaced before them and the description after them, so
// that no text the user typed (an address, a link text, the description) is ever rewritten by one of
// the later words. A template without the later words is filled exactly as before they existed.
QByteArray FillTemplate(const QByteArray& templateText, const ScriptPictures& pictures,
                        const CPopupDocument& document, const PublishOptions& options, FillOrder order);
// The same with the picture and the transparent layer alone, shown at the picture's own size.
QByteArray FillTemplate(const QByteArray& templateText, const QString& imageUrl,
                        const QString& transparentSource, const CPopupDocument& document,
                        const PublishOptions& options, FillOrder order);

// FillTemplate, written to scriptPath byte for byte, replacing an earlier file. True when the whole
// script was written; otherwise an earlier file of that name is left as it was.
bool WriteScriptFile(const QString& scriptPath, const QByteArray& templateText, const QString& imageUrl,
                     const QString& transparentSource, const CPopupDocument& document,
                     const PublishOptions& options, FillOrder order);

// The popup's accessible name when the options give none of their own: the texts of the text objects in
// reading order (top to bottom, then left to right), each with its line breaks and runs of blanks made
// single blanks, joined by one blank. Empty texts add nothing.
QString DescribeDesign(const CPopupDocument& document);

// text as it may stand between the double quotes of a script string: printable ASCII stays, except
// the quotes, the backslash and the markup characters, which become \uXXXX escapes like everything else.
QByteArray EscapeForScriptString(const QString& text);

// The word that names a trigger to the script.
QByteArray ShowTriggerName(ShowTrigger trigger);
