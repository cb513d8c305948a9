// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/CanvasObjectAccessible.h"

#include "canvas/CDesignWnd.h"
#include "model/CAreaObject.h"
#include "model/CTextObject.h"

#include <QWidget>
#include <QWindow>

CanvasObjectAccessible::CanvasObjectAccessible(CDesignWnd* canvas, CDesignObject* object)
    : m_canvas(canvas), m_object(object)
{}

QString CanvasObjectAccessible::Describe(const CDesignObject& object)
{
    // Normalizing first gives a width and height that are not negative, whichever way the
    // rectangle was drawn.
    const QRect rect = object.GetRect().normalized();
    const QString left = QString::number(rect.left());
    const QString top = QString::number(rect.top());
    const QString width = QString::number(rect.width());
    const QString height = QString::number(rect.height());
    // One pass of arg: a typed "%1" stays as typed.
    if (const auto* text = dynamic_cast<const CTextObject*>(&object)) {
        // Line breaks and runs of spaces become single spaces, so the name is one line and a text
        // of spaces alone counts as empty.
        const QString typed = text->GetText().simplified();
        if (typed.isEmpty())
            return tr("Empty text, %1, %2, %3 by %4").arg(left, top, width, height);
        return tr("Text %1, %2, %3, %4 by %5").arg(typed, left, top, width, height);
    }
    // An object that is neither a text nor an area is described by its plain name.
    const auto* area = dynamic_cast<const CAreaObject*>(&object);
    if (!area)
        return object.GetName();
    const QString address = area->GetAddress().trimmed();
    switch (area->GetKind()) {
    case LinkKind::Web:
        return tr("Web link to %1, %2, %3, %4 by %5").arg(address, left, top, width, height);
    case LinkKind::Mail:
        return tr("Mail link to %1, %2, %3, %4 by %5").arg(address, left, top, width, height);
    case LinkKind::Close:
    default:
        return tr("Close link, %1, %2, %3 by %4").arg(left, top, width, height);
    }
}

// The guarded pointer turns null when the canvas is destroyed. The methods that use the canvas
// test it first, as a screen reader may still hold this interface.
bool CanvasObjectAccessible::isValid() const
{
    return !m_canvas.isNull();
}

QWindow* CanvasObjectAccessible::window() const
{
    return m_canvas ? m_canvas->window()->windowHandle() : nullptr;
}

QAccessibleInterface* CanvasObjectAccessible::parent() const
{
    return m_canvas ? QAccessible::queryAccessibleInterface(m_canvas.data()) : nullptr;
}

QString CanvasObjectAccessible::text(QAccessible::Text t) const
{
    if (!m_canvas)
        return {};
    switch (t) {
    case QAccessible::Name:
        return Describe(*m_object);
    case QAccessible::Description:
        // The name the object list shows.
        return m_object->GetName();
    default:
        return {};
    }
}

// The canvas must exist; rect() and state() check that before calling. At 50 percent with the
// origin at 10, 20, a picture rectangle at 80, 100 of 330 by 100 becomes 40, 50 of 165 by 50, and
// then moves to 50, 70.
QRect CanvasObjectAccessible::WindowRect() const
{
    const ViewZoom zoom(m_canvas->ZoomPercent());
    return zoom.ToView(m_object->GetRect().normalized()).translated(m_canvas->Origin());
}

QRect CanvasObjectAccessible::rect() const
{
    if (!m_canvas)
        return {};
    const QRect window = WindowRect();
    // Only the corner needs mapping to the screen; the size is already in view pixels.
    return QRect(m_canvas->viewport()->mapToGlobal(window.topLeft()), window.size());
}

QAccessible::Role CanvasObjectAccessible::role() const
{
    return dynamic_cast<const CTextObject*>(m_object) ? QAccessible::StaticText : QAccessible::Link;
}

bool CanvasObjectAccessible::IsSelected() const
{
    return m_canvas && m_canvas->GetSelectedObject() == m_object;
}

QAccessible::State CanvasObjectAccessible::state() const
{
    QAccessible::State state;
    if (!m_canvas)
        return state;
    state.focusable = true;
    state.selectable = true;
    state.selected = IsSelected();
    // A selected object has the focus only while the canvas has it, which matches
    // CanvasAccessible::focusChild.
    state.focused = state.selected && m_canvas->hasFocus();
    state.offscreen = !WindowRect().intersects(m_canvas->viewport()->rect());
    return state;
}

void* CanvasObjectAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The cast matters: the action interface is the second base, so its address differs from that
    // of the first.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList CanvasObjectAccessible::actionNames() const
{
    return {setFocusAction()};
}

void CanvasObjectAccessible::doAction(const QString& actionName)
{
    if (m_canvas && actionName == setFocusAction()) {
        // The focus comes first, because CanvasAccessible::SelectionChanged reports a focused
        // object only when the canvas already has the focus.
        m_canvas->setFocus(Qt::OtherFocusReason);
        m_canvas->SetSelection(m_object);
    }
}
