// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QColor>

#include <optional>

class CDesignObject;

// What design objects tell the main window, and the one question they ask it. The main window
// implements it; the model never sees a widget.
class ObjectListener
{
public:
    virtual ~ObjectListener() = default;

    // Called as the last step of an object's construction.
    virtual void AddObjectToList(CDesignObject* object) = 0;
    // Called after an object's style changed.
    virtual void OnObjectChanged(CDesignObject* object) = 0;
    // Runs the colour chooser preset to initial; nothing when it was cancelled.
    virtual std::optional<QColor> ChooseColor(const QColor& initial) = 0;
};
