// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QComboBox>

// The point-size list of the style toolbar: the sixteen sizes offered, nothing selected at first.
class CSizeCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit CSizeCombo(QWidget* parent = nullptr);

    // Selects the first item, from the top, whose number is points; otherwise the selection stays.
    void SelectPointSize(int points);
    // The selected item's number; 0 with no selection or an item that is not a number.
    int GetSelectedPointSize() const;

    static const QStringList& Sizes();
};
