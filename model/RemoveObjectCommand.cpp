// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/RemoveObjectCommand.h"

#include "model/CDesignObject.h"
#include "model/CPopupDocument.h"

// Takes an object out of the document on redo and hands it back on undo, owning it through m_held
// in between.
RemoveObjectCommand::RemoveObjectCommand(CPopupDocument& document, CDesignObject* object, const QString& text)
    : QUndoCommand(text), m_document(document), m_object(object)
{}

RemoveObjectCommand::~RemoveObjectCommand() = default;

void RemoveObjectCommand::redo()
{
    // Must come before the take, after which the object has no index.
    m_index = m_document.IndexOf(m_object);
    m_held = m_document.TakeObject(m_object);
}

void RemoveObjectCommand::undo()
{
    if (m_held)
        m_document.InsertObject(std::move(m_held), m_index);
}
