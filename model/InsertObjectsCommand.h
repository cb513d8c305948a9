// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUndoCommand>

#include <memory>
#include <vector>

class CDesignObject;
class CPopupDocument;

// Puts a run of new objects into the document as one step (a paste); undone, the command keeps them
// until they are redone or the command goes.
class InsertObjectsCommand : public QUndoCommand
{
public:
    InsertObjectsCommand(CPopupDocument& document, std::vector<std::unique_ptr<CDesignObject>> objects,
                         int index, const QString& text);
    ~InsertObjectsCommand() override;

    void redo() override;
    void undo() override;

private:
    CPopupDocument& m_document;
    std::vector<CDesignObject*> m_objects;
    std::vector<std::unique_ptr<CDesignObject>> m_held;
    int m_index;
};
