// SPDX-License-Identifier: GPL-3.0-or-later
#include "properties/CPanelWnd.h"

#include <QPaintEvent>
#include <QPainter>

// Fills each exposed area with the one colour given at construction.
CPanelWnd::CPanelWnd(const QColor& backColor, QWidget* parent) : QWidget(parent), m_backColor(backColor)
{
    // Qt then erases nothing beforehand, so paintEvent must cover all of event->rect().
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void CPanelWnd::paintEvent(QPaintEvent* event)
{
    QPainter(this).fillRect(event->rect(), m_backColor);
}
