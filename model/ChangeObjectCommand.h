// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DesignObjectState.h"

#include <QUndoCommand>

class CDesignObject;
class CPopupDocument;

// Any change of one object that leaves it in the document: moved, resized, typed, restyled or linked
// elsewhere. It holds the whole state before and after, so undo and redo give back exactly that step.
class ChangeObjectCommand : public QUndoCommand
{
public:
    // Key presses and their repeats: the first press of a run starts a step, each repeat joins it.
    enum class Run
    {
        None,
        Starts,
        Continues
    };

    ChangeObjectCommand(CPopupDocument& document, CDesignObject* object, const DesignObjectState& before,
                        const DesignObjectState& after, const QString& text, Run run = Run::None);

    void redo() override;
    void undo() override;
    int id() const override { return m_run == Run::None ? -1 : kKeyRunId; }
    bool mergeWith(const QUndoCommand* other) override;

private:
    static constexpr int kKeyRunId = 1;
    void Apply(const DesignObjectState& state);

    CPopupDocument& m_document;
    CDesignObject* m_object;
    DesignObjectState m_before;
    DesignObjectState m_after;
    Run m_run;
};
