// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <QHash>

class CDesignObject;
class CDesignWnd;

// The canvas as screen readers see it: its design objects as children in drawing order, each
// with its role, a name saying what it does and where it lies, and its selected state; then the
// canvas's own scroll bars. The focus follows the selection while the canvas has the focus.
class CanvasAccessible : public QAccessibleWidget
{
public:
    explicit CanvasAccessible(CDesignWnd* canvas);
    ~CanvasAccessible() override;

    // Makes this interface for every canvas from now on; more calls change nothing.
    static void Install();

    // What the canvas tells screen readers. Nothing is sent while none has asked for the canvas.
    static void SelectionChanged(CDesignWnd* canvas, CDesignObject* selected);
    static void FocusEntered(CDesignWnd* canvas);
    static void ObjectInserted(CDesignWnd* canvas, CDesignObject* object);
    static void ObjectChanged(CDesignWnd* canvas, CDesignObject* object);
    // Before the object leaves the design: its interface goes with it.
    static void ObjectRemoving(CDesignWnd* canvas, CDesignObject* object);
    // While the canvas can still say so: its design goes before the widget does.
    static void CanvasDestroying(CDesignWnd* canvas);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    CDesignWnd* Canvas() const;
    // The object's interface, made on first use and kept until the object leaves the design.
    QAccessibleInterface* ObjectInterface(CDesignObject* object) const;

private:
    static CanvasAccessible* Existing(const CDesignWnd* canvas);
    int ObjectCount() const;
    void ForgetObjects();

    // The interface may outlive the widget's pointer: the registry is cleaned by this key.
    const CDesignWnd* m_canvas;
    bool m_designGone = false;
    mutable QHash<CDesignObject*, QAccessible::Id> m_objects;
    CDesignObject* m_selected = nullptr;
};
