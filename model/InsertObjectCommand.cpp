// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/InsertObjectCommand.h"

#include "model/CDesignObject.h"
#include "model/CPopupDocument.h"

// Hands one object back and forth between the command and the document: m_held owns it while it is
// out, and m_object names it either way.
InsertObjectCommand::InsertObjectCommand(CPopupDocument& document, std::unique_ptr<CDesignObject> object,
                                         int index, const QString& text)
    : QUndoCommand(text), m_document(document), m_object(object.get()), m_held(std::move(object)),
      m_index(index)
{}

InsertObjectCommand::~InsertObjectCommand() = default;

void InsertObjectCommand::redo()
{
    if (m_held)
        m_document.InsertObject(std::move(m_held), m_index);
}

void InsertObjectCommand::undo()
{
    // Look up the place before the take, while the document still holds the object.
    m_index = m_document.IndexOf(m_object);
    m_held = m_document.TakeObject(m_object);
}
