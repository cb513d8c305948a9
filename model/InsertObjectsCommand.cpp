// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/InsertObjectsCommand.h"

#include "model/CDesignObject.h"
#include "model/CPopupDocument.h"

// Moves a run of objects in and out of the document as one undo step, with m_objects naming them
// in order whichever side owns them.
InsertObjectsCommand::InsertObjectsCommand(CPopupDocument& document,
                                           std::vector<std::unique_ptr<CDesignObject>> objects, int index,
                                           const QString& text)
    : QUndoCommand(text), m_document(document), m_held(std::move(objects)), m_index(index)
{
    m_objects.reserve(m_held.size());
    for (const auto& object : m_held)
        m_objects.push_back(object.get());
}

InsertObjectsCommand::~InsertObjectsCommand() = default;

void InsertObjectsCommand::redo()
{
    if (!m_held.empty())
        m_document.InsertObjects(std::move(m_held), m_index);
    // A moved-from vector need not be empty, and the check above relies on it being so.
    m_held.clear();
}

void InsertObjectsCommand::undo()
{
    if (m_objects.empty())
        return;
    // One index is enough, as the run goes back in from there.
    m_index = m_document.IndexOf(m_objects.front());
    m_held = m_document.TakeObjects(m_objects);
}
