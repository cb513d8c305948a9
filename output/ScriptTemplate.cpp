#include "output/ScriptTemplate.h"

#include "model/CPopupDocument.h"
#include "output/AtomicFile.h"
#include "output/DemoPage.h"

#include <utility>
#include <vector>

namespace {

QByteArray Flag(bool on)
{
    return on ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

} // namespace

QByteArray ReplaceAll(const QByteArray& text, QByteArrayView name, QByteArrayView value)
{
    if (name.isEmpty())
        return text;
    qsizetype found = text.indexOf(name);
    if (found < 0)
        return text;
    QByteArray result;
    result.reserve(text.size());
    qsizetype from = 0;
    while (found >= 0) {
        result.append(text.constData() + from, found - from);
        result.append(value);
        from = found + name.size();
        found = text.indexOf(name, from);
    }
    result.append(text.constData() + from, text.size() - from);
    return result;
}

QByteArray FillTemplate(const QByteArray& templateText, const QString& imageUrl,
                        const QString& transparentSource, const CPopupDocument& document,
                        const PublishOptions& options, FillOrder order)
{
    const QSize size = document.GetPictureSize();
    using Replacement = std::pair<QByteArrayView, QByteArray>;
    const Replacement cookieTimeout{"COOKIE_TIMEOUT", QByteArray::number(options.repeatIntervalMs)};
    const Replacement cookieEnabled{"COOKIE_ENABLED", Flag(options.repeatEnabled)};
    const Replacement timeoutEnabled{"TIMEOUT_ENABLED", Flag(options.closeAfterEnabled)};
    const Replacement timeOut{"TIME_OUT", QByteArray::number(options.closeAfterMs)};

    std::vector<Replacement> replacements{
        {"IMAGE_URL", imageUrl.toUtf8()},
        {"COOKIE_NAME", document.GetName().toUtf8()},
        {"IMAGE_HEIGHT", QByteArray::number(size.height())},
        {"IMAGE_WIDTH", QByteArray::number(size.width())},
    };
    if (order == FillOrder::Preview)
        replacements.insert(replacements.end(), {timeoutEnabled, cookieTimeout, timeOut, cookieEnabled});
    else
        replacements.insert(replacements.end(), {cookieTimeout, cookieEnabled, timeoutEnabled, timeOut});
    replacements.insert(replacements.end(), {
                                                {"MAP_PLACEHOLDER", BuildImageMap(document)},
                                                {"TRANS_SRC", transparentSource.toUtf8()},
                                                {"AXIS_LEFT", QByteArray::number(options.horizontalOffset)},
                                                {"AXIS_TOP", QByteArray::number(options.topOffset)},
                                                {"AXIS_CENTER", options.horizontalAlign.toUtf8()},
                                            });

    QByteArray text = templateText;
    for (const auto& [name, value] : replacements)
        text = ReplaceAll(text, name, value);
    return text;
}

bool WriteScriptFile(const QString& scriptPath, const QByteArray& templateText, const QString& imageUrl,
                     const QString& transparentSource, const CPopupDocument& document,
                     const PublishOptions& options, FillOrder order)
{
    return WriteFileAtomically(
        scriptPath, FillTemplate(templateText, imageUrl, transparentSource, document, options, order));
}
