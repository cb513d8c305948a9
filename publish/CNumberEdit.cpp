#include "publish/CNumberEdit.h"

#include <QRegularExpressionValidator>

#include <algorithm>
#include <limits>

namespace {

constexpr std::int64_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int64_t kMax = std::numeric_limits<std::int32_t>::max();

bool IsBlank(QChar c)
{
    const char16_t u = c.unicode();
    return u == u' ' || u == u'\t' || u == u'\n' || u == u'\v' || u == u'\f' || u == u'\r';
}

std::int32_t Clamp(std::int64_t value)
{
    return static_cast<std::int32_t>(std::clamp(value, kMin, kMax));
}

} // namespace

CNumberEdit::CNumberEdit(QWidget* parent) : QLineEdit(parent)
{
    setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9]*")), this));
}

std::int32_t CNumberEdit::ParseNumber(const QString& text)
{
    qsizetype i = 0;
    const qsizetype size = text.size();
    while (i < size && IsBlank(text[i]))
        ++i;
    bool negative = false;
    if (i < size && (text[i] == u'+' || text[i] == u'-')) {
        negative = text[i] == u'-';
        ++i;
    }
    // Digits past the 32-bit range change nothing once the value is held at the bound.
    std::int64_t magnitude = 0;
    for (; i < size && text[i] >= u'0' && text[i] <= u'9'; ++i)
        magnitude = std::min(magnitude * 10 + (text[i].unicode() - u'0'), kMax + 1);
    return Clamp(negative ? -magnitude : magnitude);
}

std::int32_t CNumberEdit::NumberTimes(std::int32_t factor) const
{
    return Clamp(static_cast<std::int64_t>(Number()) * factor);
}
