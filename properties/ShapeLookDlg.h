// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ShapeLook.h"

#include <QDialog>

class QComboBox;
class QPushButton;
class QSpinBox;

// The outline, fill, opacity and border of a shape, each reachable by its mnemonic.
class ShapeLookDlg : public QDialog
{
    Q_OBJECT

public:
    ShapeLookDlg(const ShapeLook& look, QWidget* parent);

    ShapeLook Look() const;
    // Modal; true with OK, and look then holds what was chosen.
    static bool Run(ShapeLook& look, QWidget* parent);

private:
    QSpinBox* AddSpinBox(const char* name, int maximum, int value, const QString& suffix);

    QColor m_fill;
    QColor m_border;
    QComboBox* m_kind = nullptr;
    QPushButton* m_fillButton = nullptr;
    QPushButton* m_borderButton = nullptr;
    QSpinBox* m_opacity = nullptr;
    QSpinBox* m_borderWidth = nullptr;
    QSpinBox* m_radius = nullptr;
};
