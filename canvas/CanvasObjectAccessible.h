// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleActionInterface>
#include <QAccessibleInterface>
#include <QCoreApplication>
#include <QPointer>

class CDesignObject;
class CDesignWnd;

// One design object on the canvas, for screen readers: a link area is a link, a text object static
// text. Its name says what it does and where it lies in the picture; its action selects it.
class CanvasObjectAccessible : public QAccessibleInterface, public QAccessibleActionInterface
{
    Q_DECLARE_TR_FUNCTIONS(CanvasObjectAccessible)

public:
    // Neither is owned; the canvas's interface forgets this one before object goes.
    CanvasObjectAccessible(CDesignWnd* canvas, CDesignObject* object);

    // "Web link to https://example.org/, 80, 100, 330 by 100": what the object does, then its left,
    // top, width and height in picture pixels.
    static QString Describe(const CDesignObject& object);

    CDesignObject* Object() const { return m_object; }

    bool isValid() const override;
    QObject* object() const override { return nullptr; }
    QWindow* window() const override;
    QAccessibleInterface* parent() const override;
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override;
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override;
    QAccessible::Role role() const override;
    QAccessible::State state() const override;
    void* interface_cast(QAccessible::InterfaceType type) override;

    QStringList actionNames() const override;
    void doAction(const QString& actionName) override;
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    bool IsSelected() const;
    // The object's rectangle on the canvas's viewport.
    QRect WindowRect() const;

    QPointer<CDesignWnd> m_canvas;
    CDesignObject* m_object;
};
