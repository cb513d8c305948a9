// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Finding a dialog's controls by object name and using them as the user does, so their handlers run;
// dragging with the mouse.

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAbstractSpinBox>
#include <QComboBox>
#include <QLineEdit>
#include <QString>
#include <QWidget>
#include <QtTest>

// The control, or the test ends here: every later step would only fail less clearly.
template <typename T> T* Child(QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QLatin1String(name));
    if (!child)
        qFatal("no control %s", name);
    return child;
}

inline void Click(QAbstractButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton, {}, QPoint(6, button->height() / 2));
}

// False, without a click, when the button is disabled.
inline bool Click(QWidget& parent, const char* name)
{
    auto* button = Child<QAbstractButton>(parent, name);
    if (!button->isEnabled())
        return false;
    Click(button);
    return true;
}

// Replaces the field's text by typing, after emptying it with Delete: text the field refuses, or none,
// leaves it empty. A number field's unit stays.
inline void Type(QWidget& parent, const char* edit, const QString& text)
{
    auto* number = parent.findChild<QAbstractSpinBox*>(QLatin1String(edit));
    QWidget* field = number;
    if (number) {
        number->selectAll();
    } else {
        auto* line = Child<QLineEdit>(parent, edit);
        line->selectAll();
        field = line;
    }
    QTest::keyClick(field, Qt::Key_Delete);
    QTest::keyClicks(field, text);
}

// Presses the left button at from and releases it at to, after moving there in steps equal moves; with
// no moves and to at from, it is a click.
inline void Drag(QWidget* widget, QPoint from, QPoint to, int steps = 1)
{
    QTest::mousePress(widget, Qt::LeftButton, {}, from);
    for (int step = 1; step <= steps; ++step)
        QTest::mouseMove(widget, from + (to - from) * step / steps);
    QTest::mouseRelease(widget, Qt::LeftButton, {}, to);
}

// Chooses an entry as the user does: the list drops down, the entry is picked, Enter confirms it.
inline void Choose(QComboBox* list, int index)
{
    list->showPopup();
    QAbstractItemView* view = list->view();
    QTRY_VERIFY(view->isVisible());
    view->setCurrentIndex(list->model()->index(index, 0));
    QTest::keyClick(view, Qt::Key_Return);
    QTRY_VERIFY(!view->isVisible());
}
