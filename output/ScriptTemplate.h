#pragma once

#include "output/PublishOptions.h"

#include <QByteArray>
#include <QByteArrayView>
#include <QString>

class CPopupDocument;

// Which order the four timing placeholders are replaced in. The orders differ only for a template
// in which their names run into each other.
enum class FillOrder
{
    Publish, // COOKIE_TIMEOUT, COOKIE_ENABLED, TIMEOUT_ENABLED, TIME_OUT
    Preview, // TIMEOUT_ENABLED, COOKIE_TIMEOUT, TIME_OUT, COOKIE_ENABLED
};

// The script of one design: the template with its thirteen placeholder words replaced, one after
// the other, by the design's values. Nothing else in the bytes changes.
QByteArray FillTemplate(const QByteArray& templateText, const QString& imageUrl,
                        const QString& transparentSource, const CPopupDocument& document,
                        const PublishOptions& options, FillOrder order);

// FillTemplate, written to scriptPath byte for byte, replacing an earlier file. True when the whole
// script was written; otherwise an earlier file of that name is left as it was.
bool WriteScriptFile(const QString& scriptPath, const QByteArray& templateText, const QString& imageUrl,
                     const QString& transparentSource, const CPopupDocument& document,
                     const PublishOptions& options, FillOrder order);

// Every occurrence of name, found from the start without overlapping, replaced by value; the
// inserted values are not searched again.
QByteArray ReplaceAll(const QByteArray& text, QByteArrayView name, QByteArrayView value);
