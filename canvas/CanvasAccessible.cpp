// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/CanvasAccessible.h"

#include "canvas/CDesignWnd.h"
#include "canvas/CanvasObjectAccessible.h"
#include "model/CDesignObject.h"

#include <QCoreApplication>

#include <utility>

namespace {

// The canvases whose interface a screen reader has asked for.
QHash<const CDesignWnd*, CanvasAccessible*>& Registry()
{
    // Built on first use. The pointers are not owned: the constructor adds an entry, and the
    // destructor or CanvasDestroying takes it out, so an entry always names a living interface.
    static QHash<const CDesignWnd*, CanvasAccessible*> registry;
    return registry;
}

// Null for another class or object leaves the request to Qt's other factories.
QAccessibleInterface* CanvasFactory(const QString& className, QObject* object)
{
    if (className != QLatin1String("CDesignWnd"))
        return nullptr;
    auto* canvas = qobject_cast<CDesignWnd*>(object);
    return canvas ? new CanvasAccessible(canvas) : nullptr;
}

void Send(QAccessibleInterface* iface, QAccessible::Event type)
{
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

// The event carries flags for what changed, not the new values. A screen reader asks the
// interface's state() for those, so one function serves both gaining and losing the selection.
void SendSelectedState(QAccessibleInterface* iface)
{
    QAccessible::State changed;
    changed.selected = true;
    changed.focused = true;
    QAccessibleStateChangeEvent event(iface, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

// Starting from the present selection lets the first SelectionChanged report the right object as
// deselected.
CanvasAccessible::CanvasAccessible(CDesignWnd* canvas)
    : QAccessibleWidget(canvas, QAccessible::Canvas), m_canvas(canvas)
{
    Registry().insert(canvas, this);
    m_selected = canvas->GetSelectedObject();
}

// m_canvas serves only as a key here and is not dereferenced. The entry is removed only if it is
// still this interface's own.
CanvasAccessible::~CanvasAccessible()
{
    if (Existing(m_canvas) == this)
        Registry().remove(m_canvas);
    ForgetObjects();
}

// The hash holds ids; deleting by id frees the interface and drops it from Qt's table.
void CanvasAccessible::ForgetObjects()
{
    for (const QAccessible::Id id : std::as_const(m_objects))
        QAccessible::deleteAccessibleInterface(id);
    m_objects.clear();
    m_selected = nullptr;
}

// With the entry gone, later notifications find nothing. The interface itself may live on, and
// m_designGone then makes it report no objects.
void CanvasAccessible::CanvasDestroying(CDesignWnd* canvas)
{
    if (CanvasAccessible* self = Existing(canvas)) {
        Registry().remove(canvas);
        self->ForgetObjects();
        self->m_designGone = true;
    }
}

void CanvasAccessible::Install()
{
    static const bool installed = [] {
        QAccessible::installFactory(CanvasFactory);
        return true;
    }();
    static_cast<void>(installed);
}

CanvasAccessible* CanvasAccessible::Existing(const CDesignWnd* canvas)
{
    return Registry().value(canvas, nullptr);
}

CDesignWnd* CanvasAccessible::Canvas() const
{
    return static_cast<CDesignWnd*>(widget());
}

QString CanvasAccessible::text(QAccessible::Text t) const
{
    const QString own = QAccessibleWidget::text(t);
    if (t == QAccessible::Name && own.isEmpty())
        return QCoreApplication::translate("CanvasAccessible", "Design");
    return own;
}

int CanvasAccessible::ObjectCount() const
{
    return m_designGone ? 0 : Canvas()->GetDocument().Objects().GetCount();
}

int CanvasAccessible::childCount() const
{
    return ObjectCount() + QAccessibleWidget::childCount();
}

// Objects come first, then the widget's own children. With 3 objects, indexes 0 to 2 are objects
// and index 3 is the widget's child 0.
QAccessibleInterface* CanvasAccessible::child(int index) const
{
    const int objects = ObjectCount();
    if (index < 0)
        return nullptr;
    if (index < objects)
        return ObjectInterface(Canvas()->GetDocument().Objects().GetAt(index));
    return QAccessibleWidget::child(index - objects);
}

// The reverse of child(). The base's -1 must not be shifted: with 3 objects it would come out as
// 2, a valid index.
int CanvasAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    if (const auto* item = dynamic_cast<const CanvasObjectAccessible*>(child))
        return m_designGone ? -1 : Canvas()->GetDocument().Objects().IndexOf(item->Object());
    const int widget = QAccessibleWidget::indexOfChild(child);
    return widget < 0 ? -1 : ObjectCount() + widget;
}

QAccessibleInterface* CanvasAccessible::focusChild() const
{
    if (CDesignObject* selected = m_designGone ? nullptr : Canvas()->GetSelectedObject();
        selected && Canvas()->hasFocus())
        return ObjectInterface(selected);
    return QAccessibleWidget::focusChild();
}

QAccessibleInterface* CanvasAccessible::childAt(int x, int y) const
{
    // The topmost object under the point, as a click would find it.
    for (int i = ObjectCount() - 1; i >= 0; --i) {
        // Both the point and rect() are in screen coordinates.
        QAccessibleInterface* item = child(i);
        if (item && item->rect().contains(x, y))
            return item;
    }
    return QAccessibleWidget::childAt(x, y);
}

// Objects outside the design get null. Qt owns an interface once it is registered; only its id is
// kept here, for lookup and for deletion later.
QAccessibleInterface* CanvasAccessible::ObjectInterface(CDesignObject* object) const
{
    if (!object || m_designGone || Canvas()->GetDocument().Objects().IndexOf(object) < 0)
        return nullptr;
    if (const auto known = m_objects.constFind(object); known != m_objects.constEnd())
        return QAccessible::accessibleInterface(*known);
    auto* iface = new CanvasObjectAccessible(Canvas(), object);
    m_objects.insert(object, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

void CanvasAccessible::SelectionChanged(CDesignWnd* canvas, CDesignObject* selected)
{
    CanvasAccessible* self = Existing(canvas);
    if (!self)
        return;
    // The new selection is stored before anything is sent, and a repeated selection sends nothing.
    CDesignObject* previous = std::exchange(self->m_selected, selected);
    if (previous == selected)
        return;
    if (QAccessibleInterface* before = self->ObjectInterface(previous))
        SendSelectedState(before);
    QAccessibleInterface* now = self->ObjectInterface(selected);
    if (now) {
        SendSelectedState(now);
        Send(now, QAccessible::Selection);
    }
    // With nothing selected, the focus is reported on the canvas itself.
    if (canvas->hasFocus())
        Send(now ? now : self, QAccessible::Focus);
}

void CanvasAccessible::FocusEntered(CDesignWnd* canvas)
{
    CanvasAccessible* self = Existing(canvas);
    if (!self)
        return;
    // Without a selection ObjectInterface gets null and no event of this kind is sent.
    if (QAccessibleInterface* selected = self->ObjectInterface(canvas->GetSelectedObject()))
        Send(selected, QAccessible::Focus);
}

void CanvasAccessible::ObjectInserted(CDesignWnd* canvas, CDesignObject* object)
{
    if (CanvasAccessible* self = Existing(canvas)) {
        // This also makes the object's interface, so ObjectChanged will report its later changes.
        if (QAccessibleInterface* iface = self->ObjectInterface(object))
            Send(iface, QAccessible::ObjectCreated);
    }
}

void CanvasAccessible::ObjectChanged(CDesignWnd* canvas, CDesignObject* object)
{
    CanvasAccessible* self = Existing(canvas);
    if (!self)
        return;
    // Only objects already announced: the name says where the object lies.
    if (self->m_objects.contains(object)) {
        if (QAccessibleInterface* iface = self->ObjectInterface(object)) {
            Send(iface, QAccessible::NameChanged);
            Send(iface, QAccessible::LocationChanged);
        }
    }
}

void CanvasAccessible::ObjectRemoving(CDesignWnd* canvas, CDesignObject* object)
{
    CanvasAccessible* self = Existing(canvas);
    if (!self)
        return;
    // Otherwise the next SelectionChanged would look up an object that has left the design.
    if (self->m_selected == object)
        self->m_selected = nullptr;
    // take() gives 0 for an object that never had an interface, and then there is nothing to
    // announce.
    const QAccessible::Id id = self->m_objects.take(object);
    if (!id)
        return;
    // The event needs a living interface, so it goes out before the deletion.
    Send(QAccessible::accessibleInterface(id), QAccessible::ObjectDestroyed);
    QAccessible::deleteAccessibleInterface(id);
}
