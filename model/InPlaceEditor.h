// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QFont;

// The model's view of the editor in which a text object is typed on the canvas. Destroying it
// closes the editor.
class InPlaceEditor
{
public:
    virtual ~InPlaceEditor() = default;

    // The typed text with CR LF line breaks.
    virtual QString Text() const = 0;
    virtual void SetText(const QString& text) = 0;
    // Takes a new font at once, redrawn, with no margins.
    virtual void ApplyFont(const QFont& font) = 0;
    virtual void SelectAllAndFocus() = 0;
};
