#include "publish/CNumberEdit.h"

CNumberEdit::CNumberEdit(int maximum, const QString& suffix, QWidget* parent) : QSpinBox(parent)
{
    setRange(0, maximum);
    setSuffix(suffix);
    // An empty field becomes the nearest number in range, 0, rather than the number it had.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
}

std::int32_t CNumberEdit::Number() const
{
    return cleanText().isEmpty() ? 0 : value();
}

QValidator::State CNumberEdit::validate(QString& input, int& pos) const
{
    // QSpinBox itself would take a sign, blanks and the locale's group separators.
    QStringView number(input);
    if (number.endsWith(suffix()))
        number.chop(suffix().size());
    for (const QChar c : number) {
        if (c < u'0' || c > u'9')
            return QValidator::Invalid;
    }
    return QSpinBox::validate(input, pos);
}
