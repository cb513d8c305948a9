// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ButtonLook.h"

#include <QDialog>

class QCheckBox;
class QPushButton;
class QSpinBox;

// The colours, border, corners and shadow of a button, each reachable by its mnemonic.
class ButtonLookDlg : public QDialog
{
    Q_OBJECT

public:
    ButtonLookDlg(const ButtonLook& look, QWidget* parent);

    ButtonLook Look() const;
    // Modal; true with OK, and look then holds what was chosen.
    static bool Run(ButtonLook& look, QWidget* parent);

private:
    QColor m_fill;
    QColor m_border;
    QPushButton* m_fillButton = nullptr;
    QPushButton* m_borderButton = nullptr;
    QSpinBox* m_borderWidth = nullptr;
    QSpinBox* m_radius = nullptr;
    QCheckBox* m_shadow = nullptr;
};
