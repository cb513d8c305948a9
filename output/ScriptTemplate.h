// SPDX-License-Identifier: GPL-3.0-or-later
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

// Which order the four timing placeholders are tried in. The template is filled in one pass, and no two
// words start alike, so both orders give the same script; the choice is kept for the callers.
enum class FillOrder
{
    Publish, // COOKIE_TIMEOUT, COOKIE_ENABLED, TIMEOUT_ENABLED, TIME_OUT
    Preview, // TIMEOUT_ENABLED, COOKIE_TIMEOUT, TIME_OUT, COOKIE_ENABLED
};

// The script of one design: the template with its placeholder words replaced by the design's values, in
// one pass over the template's own text. A word is found only in the template, never inside a value put
// in, and each value is written for the place its word stands in the template: numbers and flags as
// script literals, names and texts escaped for a double-quoted script string. Nothing else in the bytes
// changes. For an ordinary design (no value holding a placeholder word) the script is byte for byte what
// replacing the words one after the other gave.
QByteArray FillTemplate(const QByteArray& templateText, const ScriptPictures& pictures,
                        const CPopupDocument& document, const PublishOptions& options, FillOrder order);
// The same with the picture and the transparent layer alone, shown at the picture's own size.
QByteArray FillTemplate(const QByteArray& templateText, const QString& imageUrl,
                        const QString& transparentSource, const CPopupDocument& document,
                        const PublishOptions& options, FillOrder order);

// FillTemplate, written to scriptPath byte for byte, replacing an earlier file. True when the whole
// script was written; otherwise an earlier file of that name is left as it was.
[[nodiscard]] bool WriteScriptFile(const QString& scriptPath, const QByteArray& templateText,
                                   const QString& imageUrl, const QString& transparentSource,
                                   const CPopupDocument& document, const PublishOptions& options,
                                   FillOrder order);

// The popup's accessible name when the options give none of their own: the texts of the text objects in
// reading order (top to bottom, then left to right), each with its line breaks and runs of blanks made
// single blanks, joined by one blank. Empty texts add nothing.
QString DescribeDesign(const CPopupDocument& document);

// text as it may stand between the double quotes of a script string: printable ASCII stays, except
// the quotes, the backslash and the markup characters, which become \uXXXX escapes like everything else.
QByteArray EscapeForScriptString(const QString& text);

// The word that names a trigger to the script.
QByteArray ShowTriggerName(ShowTrigger trigger);

// The word that names a stop rule to the script: "never", "period" or "forever".
QByteArray StopRuleName(StopRule rule);

// The words that name the device and visitor rules to the script: "all", "desktop", "phone"; "all",
// "first", "later".
QByteArray DeviceRuleName(DeviceRule rule);
QByteArray VisitorRuleName(VisitorRule rule);

// The page patterns of a list (see PublishOptions::includePages) as a script array of strings.
QByteArray PatternArray(const QString& patterns);

// The word that names the vertical placement to the script: "top", "middle" or "bottom".
QByteArray VerticalAlignName(VerticalAlign align);

// The words that name the popup's kind, a slide-in's corner and a bar's edge to the script and in the
// design file: "centred", "slide-in", "bar", "full-screen"; "bottom-right", "bottom-left", "top-right",
// "top-left"; "top", "bottom".
QByteArray PopupKindName(PopupKind kind);
QByteArray SlideCornerName(SlideCorner corner);
QByteArray BarEdgeName(BarEdge edge);
// Where the kind sits: the corner of a slide-in, the edge of a bar, "none" for the other kinds.
QByteArray KindEdgeName(const PublishOptions& options);

// The link areas as a script array of records, one per link area in creation order:
// {kind:"close"|"web"|"mail",coords:[left,top,right,bottom],address:"…",target:"…",text:"…"}, coords in
// picture pixels, address and target only for web and mail links (the address as typed, without
// "mailto:"), target and text only when set; every string escaped for a script string. The script builds
// its area elements from these, so no markup is ever parsed in the visitor's browser.
QByteArray BuildAreaRecords(const CPopupDocument& document);
