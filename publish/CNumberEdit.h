// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QSpinBox>

#include <cstdint>

// A number field of the publish pages: a spin box that takes the digits 0 to 9 only, so no sign, within
// 0 and its maximum. Its unit is the label beside it ("(sec.)", "pixels from top."), so the field shows
// none of its own. An emptied field counts as 0, as the classic edit did, and shows 0 once the user
// leaves it.
class CNumberEdit : public QSpinBox
{
    Q_OBJECT
public:
    explicit CNumberEdit(int maximum, QWidget* parent = nullptr);

    // The number shown; 0 while the field is empty.
    std::int32_t Number() const;

signals:
    // Every change of the text, an emptied field too: the spin box's own signals wait for a number.
    void NumberEdited();

protected:
    QValidator::State validate(QString& input, int& pos) const override;
};
