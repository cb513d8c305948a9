// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/CNumberEdit.h"

#include <QLineEdit>

CNumberEdit::CNumberEdit(int maximum, QWidget* parent) : QSpinBox(parent)
{
    setRange(0, maximum);
    // An empty field becomes the nearest number in range, 0, rather than the number it had.
    setCorrectionMode(QAbstractSpinBox::CorrectToNearestValue);
    // The field's own text change, typed; the spin box's, when a number is set.
    connect(lineEdit(), &QLineEdit::textChanged, this, &CNumberEdit::NumberEdited);
    connect(this, &QSpinBox::textChanged, this, &CNumberEdit::NumberEdited);
}

std::int32_t CNumberEdit::Number() const
{
    return cleanText().isEmpty() ? 0 : value();
}

QValidator::State CNumberEdit::validate(QString& input, int& pos) const
{
    // QSpinBox itself would take a sign, blanks and the locale's group separators.
    for (const QChar c : input) {
        if (c < u'0' || c > u'9')
            return QValidator::Invalid;
    }
    return QSpinBox::validate(input, pos);
}
