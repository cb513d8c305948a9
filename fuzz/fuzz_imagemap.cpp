// SPDX-License-Identifier: GPL-3.0-or-later
// The image map and the script template: link areas of any kind, place and address (any UTF-16,
// lone surrogates included) and any template. The map must stay well formed, with every address
// inside its own quotes, also once it is filled into a script, where it stands in a double-quoted
// string.

#include "model/CAreaObject.h"
#include "model/CPopupDocument.h"
#include "output/DemoPage.h"
#include "output/PublishOptions.h"
#include "output/ScriptTemplate.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string_view>

namespace {

// The targets the link properties dialog offers.
constexpr const char* kTargets[] = {"", "_self", "_blank", "_media", "_parent", "_top"};

class Markup
{
public:
    explicit Markup(std::string_view text) : m_text(text) {}

    bool Take(std::string_view expected)
    {
        if (m_text.substr(m_at, expected.size()) != expected)
            return false;
        m_at += expected.size();
        return true;
    }
    bool TakeNumber()
    {
        Take("-");
        const size_t from = m_at;
        while (m_at < m_text.size() && m_text[m_at] >= '0' && m_text[m_at] <= '9')
            ++m_at;
        return m_at > from;
    }
    bool TakeWhile(bool (*allowed)(char))
    {
        const size_t from = m_at;
        while (m_at < m_text.size() && allowed(m_text[m_at]))
            ++m_at;
        return m_at > from;
    }
    bool AtEnd() const { return m_at == m_text.size(); }

private:
    std::string_view m_text;
    size_t m_at = 0;
};

bool TargetCharacter(char c)
{
    return c == '_' || (c >= 'a' && c <= 'z');
}

// Inside a single-quoted attribute that is itself inside a double-quoted script string: printable
// ASCII but for what could end either, start markup or escape.
bool AddressCharacter(char c)
{
    return c >= 0x20 && c < 0x7F && c != '\'' && c != '"' && c != '<' && c != '>' && c != '\\';
}

bool AreaIsWellFormed(Markup& markup)
{
    if (markup.Take("target=") && (!markup.TakeWhile(TargetCharacter) || !markup.Take(" ")))
        return false;
    if (!markup.Take("coords='"))
        return false;
    for (int i = 0; i < 4; ++i)
        if (!markup.TakeNumber() || !markup.Take(i < 3 ? "," : "'"))
            return false;
    if (!markup.Take(" href="))
        return false;
    if (!markup.Take("javascript:void(0);")) {
        if (!markup.Take("'"))
            return false;
        markup.TakeWhile(AddressCharacter);
        if (!markup.Take("'"))
            return false;
    }
    return markup.Take(" onClick='Hide();'>");
}

bool MapIsWellFormed(std::string_view map, int areas)
{
    Markup markup(map);
    if (!markup.Take("<map name='KV'>"))
        return false;
    for (int i = 0; i < areas; ++i)
        if (!markup.Take("<area shape='rect' ") || !AreaIsWellFormed(markup))
            return false;
    return markup.Take("</map>") && markup.AtEnd();
}

// Each double-quoted string of the records holds printable ASCII only, without a quote or a backslash
// that does not start a \u escape: nothing a user typed can end it early.
bool RecordsAreWellFormed(std::string_view records)
{
    bool inString = false;
    for (size_t i = 0; i < records.size(); ++i) {
        const char c = records[i];
        if (c < 0x20 || c >= 0x7F || c == '\'' || c == '<' || c == '>')
            return false;
        if (c == '"')
            inString = !inString;
        else if (c == '\\' && (!inString || records.substr(i + 1, 1) != "u"))
            return false;
    }
    return !inString && records.front() == '[' && records.back() == ']';
}

QString ConsumeUtf16(FuzzedDataProvider& provider)
{
    const std::string raw = provider.ConsumeRandomLengthString(256);
    QString text;
    for (size_t i = 0; i + 1 < raw.size(); i += 2)
        text += QChar(char16_t(uint8_t(raw[i]) | uint8_t(raw[i + 1]) << 8));
    return text;
}

std::string_view View(const QByteArray& bytes)
{
    return {bytes.constData(), size_t(bytes.size())};
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    FuzzedDataProvider provider(data, size);
    CPopupDocument document;
    const int areas = provider.ConsumeIntegralInRange(0, 6);
    for (int i = 0; i < areas; ++i) {
        auto area = std::make_unique<CAreaObject>();
        area->SetKind(LinkKind(provider.ConsumeIntegralInRange(0, 2)));
        const int left = provider.ConsumeIntegral<int16_t>(), top = provider.ConsumeIntegral<int16_t>();
        area->SetRect(
            QRect(left, top, provider.ConsumeIntegral<uint16_t>(), provider.ConsumeIntegral<uint16_t>()));
        area->SetTarget(QString::fromLatin1(provider.PickValueInArray(kTargets)));
        area->SetAddress(provider.ConsumeBool() ? ConsumeUtf16(provider)
                                                : QString::fromUtf8(provider.ConsumeRandomLengthString(256)));
        document.AddObject(std::move(area));
    }

    const QByteArray map = BuildImageMap(document);
    if (!MapIsWellFormed(View(map), areas))
        std::abort();

    PublishOptions options;
    options.horizontalOffset = provider.ConsumeIntegral<int32_t>();
    options.topOffset = provider.ConsumeIntegral<int32_t>();
    // No word is searched for inside the inserted map: it lands as it was built.
    const QByteArray script = FillTemplate("var map = \"MAP_PLACEHOLDER\";", QStringLiteral("KV_1.png"),
                                           QStringLiteral("KV_1.gif"), document, options, FillOrder::Publish);
    const std::string_view filled = View(script);
    constexpr std::string_view before = "var map = \"", after = "\";";
    if (filled.substr(0, before.size()) != before || filled.size() < before.size() + after.size() ||
        filled.substr(filled.size() - after.size()) != after ||
        filled.substr(before.size(), filled.size() - before.size() - after.size()) != View(map))
        std::abort();

    // The same areas as records: every string stays a string, whatever the address held.
    const QByteArray records =
        FillTemplate("MAP_AREAS", QStringLiteral("KV_1.png"), QStringLiteral("KV_1.gif"), document, options,
                     FillOrder::Publish);
    if (records != BuildAreaRecords(document) || !RecordsAreWellFormed(View(records)))
        std::abort();

    // Any template: filling never fails, and a template without placeholder words stays as it is.
    const std::string rest = provider.ConsumeRemainingBytesAsString();
    const QByteArray templateText(rest.data(), qsizetype(rest.size()));
    const QByteArray any = FillTemplate(templateText, QStringLiteral("KV_1.png"), QStringLiteral("KV_1.gif"),
                                        document, options, FillOrder::Preview);
    bool hasPlaceholder = false;
    for (const char* name :
         {"IMAGE_URL",        "COOKIE_NAME",       "IMAGE_HEIGHT",   "IMAGE_WIDTH",       "COOKIE_TIMEOUT",
          "COOKIE_ENABLED",   "TIMEOUT_ENABLED",   "TIME_OUT",       "MAP_PLACEHOLDER",   "TRANS_SRC",
          "AXIS_LEFT",        "AXIS_TOP",          "AXIS_CENTER",    "CLOSE_BUTTON",      "BACKDROP_ENABLED",
          "SHOW_TRIGGER",     "SHOW_DELAY",        "SCROLL_PERCENT", "POPUP_DESCRIPTION", "PAGE_WIDTH",
          "PAGE_HEIGHT",      "PICTURE_2X",        "WEBP_1X",        "WEBP_2X",           "VERTICAL_ALIGN",
          "MAP_AREAS",        "REPEAT_SECONDS",    "STOP_CLOSED",    "STOP_CLICKED",      "MAX_SHOWS",
          "INACTIVITY_DELAY", "PHONE_EXIT_INTENT", "SHOW_DEVICES",   "SHOW_VISITORS",     "SHOW_FROM",
          "SHOW_UNTIL",       "PAGES_INCLUDED",    "PAGES_EXCLUDED", "ANALYTICS_ENABLED", "POPUP_KIND",
          "KIND_EDGE"})
        hasPlaceholder = hasPlaceholder || templateText.contains(name);
    if (!hasPlaceholder && any != templateText)
        std::abort();
    return 0;
}
