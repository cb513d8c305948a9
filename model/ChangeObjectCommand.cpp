// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/ChangeObjectCommand.h"

#include "model/CDesignObject.h"
#include "model/CPopupDocument.h"

ChangeObjectCommand::ChangeObjectCommand(CPopupDocument& document, CDesignObject* object,
                                         const DesignObjectState& before, const DesignObjectState& after,
                                         const QString& text, Run run)
    : QUndoCommand(text), m_document(document), m_object(object), m_before(before), m_after(after), m_run(run)
{}

void ChangeObjectCommand::redo()
{
    Apply(m_after);
}

void ChangeObjectCommand::undo()
{
    Apply(m_before);
}

bool ChangeObjectCommand::mergeWith(const QUndoCommand* other)
{
    // Only a run of key repeats on the same object is one step; the first press of a run starts anew.
    const auto* next = static_cast<const ChangeObjectCommand*>(other);
    if (next->m_object != m_object || next->m_run != Run::Continues || next->text() != text())
        return false;
    m_after = next->m_after;
    return true;
}

void ChangeObjectCommand::Apply(const DesignObjectState& state)
{
    const QRect oldRect = m_object->GetRect();
    state.ApplyTo(*m_object);
    m_document.NotifyChanged(m_object, oldRect);
}
