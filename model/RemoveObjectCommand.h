// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QUndoCommand>

#include <memory>

class CDesignObject;
class CPopupDocument;

// Deletes an object from the document; the command keeps it, so undo puts it back at its place.
class RemoveObjectCommand : public QUndoCommand
{
public:
    RemoveObjectCommand(CPopupDocument& document, CDesignObject* object, const QString& text);
    ~RemoveObjectCommand() override;

    void redo() override;
    void undo() override;

private:
    CPopupDocument& m_document;
    CDesignObject* m_object;
    std::unique_ptr<CDesignObject> m_held;
    int m_index = -1;
};
