// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ObjectListener.h"

#include <QString>

class CDesignObject;

// What the canvas and its selection tracker tell the main window. The main window implements it,
// together with what the objects it creates tell it; the canvas never sees the main window itself.
class CanvasHost : public ObjectListener
{
public:
    // Every change of the selection, also to none.
    virtual void SyncSelection(CDesignObject* object) = 0;
    // After an object was created (the tool is back to Select).
    virtual void UpdateToolButtons() = 0;
    // After an object was deleted from the design.
    virtual void RemoveObjectFromList(CDesignObject* object) = 0;
    // After an object entered the design at index: drawn, pasted, or put back by undo.
    virtual void InsertObjectInList(CDesignObject* object, int index)
    {
        static_cast<void>(index);
        AddObjectToList(object);
    }
    // A short note for the status bar, such as why nothing was pasted.
    virtual void ShowStatusMessage(const QString& text) { static_cast<void>(text); }
};
