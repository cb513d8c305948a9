// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QDialog>

// A small fixed dialog with icon, version and OK button.
class CAboutDlg : public QDialog
{
    Q_OBJECT
public:
    explicit CAboutDlg(QWidget* parent = nullptr);
};
