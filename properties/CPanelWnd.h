// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>
#include <QWidget>

// A plain container of the main window, painted in one colour. Its children are placed by the
// main window.
class CPanelWnd : public QWidget
{
    Q_OBJECT
public:
    explicit CPanelWnd(const QColor& backColor, QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QColor m_backColor;
};
