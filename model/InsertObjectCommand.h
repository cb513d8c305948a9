// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUndoCommand>

#include <memory>

class CDesignObject;
class CPopupDocument;

// Puts a new object into the document (drawn, pasted or duplicated); undone, the command keeps the
// object until it is redone or the command goes.
class InsertObjectCommand : public QUndoCommand
{
public:
    InsertObjectCommand(CPopupDocument& document, std::unique_ptr<CDesignObject> object, int index,
                        const QString& text);
    ~InsertObjectCommand() override;

    void redo() override;
    void undo() override;

    CDesignObject* Object() const { return m_object; }

private:
    CPopupDocument& m_document;
    CDesignObject* m_object;
    std::unique_ptr<CDesignObject> m_held;
    int m_index;
};
