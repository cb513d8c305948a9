#include "output/ScriptTemplate.h"

#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "output/AtomicFile.h"
#include "output/ImageMap.h"

#include <algorithm>
#include <limits>
#include <utility>
#include <vector>

namespace {

QByteArray Flag(bool on)
{
    return on ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

QByteArray Milliseconds(std::int32_t seconds)
{
    const qint64 ms = std::clamp<qint64>(qint64(seconds) * 1000, 0, std::numeric_limits<std::int32_t>::max());
    return QByteArray::number(ms);
}

} // namespace

QString DescribeDesign(const CPopupDocument& document)
{
    struct Placed
    {
        QRect rect;
        QString text;
    };
    std::vector<Placed> texts;
    for (int i = 0; i < document.Objects().GetCount(); ++i) {
        const auto* object = dynamic_cast<const CTextObject*>(document.Objects().GetAt(i));
        if (!object)
            continue;
        const QString text = object->GetText().simplified();
        if (!text.isEmpty())
            texts.push_back({object->GetRect().normalized(), text});
    }
    // Stable, so that two texts starting at the same point keep the order they were made in.
    std::stable_sort(texts.begin(), texts.end(), [](const Placed& a, const Placed& b) {
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    QStringList parts;
    for (const Placed& placed : texts)
        parts.append(placed.text);
    return parts.join(QLatin1Char(' '));
}

QByteArray EscapeForScriptString(const QString& text)
{
    QByteArray escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        const bool plain = unit >= 0x20 && unit < 0x7F && unit != '"' && unit != '\'' && unit != '\\' &&
                           unit != '<' && unit != '>' && unit != '&';
        if (plain)
            escaped.append(char(unit));
        else
            escaped.append("\\u").append(QByteArray::number(unit, 16).rightJustified(4, '0'));
    }
    return escaped;
}

QByteArray ShowTriggerName(ShowTrigger trigger)
{
    switch (trigger) {
    case ShowTrigger::AfterDelay:
        return QByteArrayLiteral("after-delay");
    case ShowTrigger::AtScrollDepth:
        return QByteArrayLiteral("scroll-depth");
    case ShowTrigger::OnExitIntent:
        return QByteArrayLiteral("exit-intent");
    case ShowTrigger::AtOnce:
    default:
        return QByteArrayLiteral("at-once");
    }
}

QByteArray FillTemplate(const QByteArray& templateText, const QString& imageUrl,
                        const QString& transparentSource, const CPopupDocument& document,
                        const PublishOptions& options, FillOrder order)
{
    ScriptPictures pictures;
    pictures.picture = imageUrl;
    pictures.transparent = transparentSource;
    pictures.pageSize = document.GetPictureSize();
    return FillTemplate(templateText, pictures, document, options, order);
}

QByteArray FillTemplate(const QByteArray& templateText, const ScriptPictures& pictures,
                        const CPopupDocument& document, const PublishOptions& options, FillOrder order)
{
    const QString& imageUrl = pictures.picture;
    const QString& transparentSource = pictures.transparent;
    const QSize size = document.GetPictureSize();
    using Replacement = std::pair<QByteArrayView, QByteArray>;
    const Replacement cookieTimeout{"COOKIE_TIMEOUT", QByteArray::number(options.repeatIntervalMs)};
    const Replacement cookieEnabled{"COOKIE_ENABLED", Flag(options.repeatEnabled)};
    const Replacement timeoutEnabled{"TIMEOUT_ENABLED", Flag(options.closeAfterEnabled)};
    const Replacement timeOut{"TIME_OUT", QByteArray::number(options.closeAfterMs)};

    std::vector<Replacement> replacements{
        {"CLOSE_BUTTON", Flag(options.closeButton)},
        {"BACKDROP_ENABLED", Flag(options.backdrop)},
        {"SHOW_TRIGGER", ShowTriggerName(options.showTrigger)},
        {"SHOW_DELAY", Milliseconds(options.showDelaySeconds)},
        {"SCROLL_PERCENT", QByteArray::number(std::clamp(options.showScrollPercent, 0, 100))},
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
    const QString description =
        options.description.trimmed().isEmpty() ? DescribeDesign(document) : options.description.simplified();
    replacements.push_back({"POPUP_DESCRIPTION", EscapeForScriptString(description)});

    // Each word in turn, left to right without overlapping; what a value put in is not searched again
    // for the same word.
    QByteArray text = templateText;
    for (const auto& [name, value] : replacements)
        text.replace(name, value);
    return text;
}

bool WriteScriptFile(const QString& scriptPath, const QByteArray& templateText, const QString& imageUrl,
                     const QString& transparentSource, const CPopupDocument& document,
                     const PublishOptions& options, FillOrder order)
{
    return WriteFileAtomically(
        scriptPath, FillTemplate(templateText, imageUrl, transparentSource, document, options, order));
}
