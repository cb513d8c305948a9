// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/InPlaceEditor.h"

#include <memory>

class CTextObject;
class QFont;
class QRect;
struct LinkProperties;
struct ShapeLook;

// What the canvas supplies to objects that are being edited: the link properties and shape dialogs and
// the in-place text editor, both of which are widgets the model does not know.
class ObjectEditHost
{
public:
    virtual ~ObjectEditHost() = default;

    // Runs the dialog modally on properties; true when it ended with OK.
    virtual bool RunLinkDialog(LinkProperties& properties) = 0;

    // Runs the shape look dialog modally on look; true when it ended with OK.
    virtual bool RunShapeDialog(ShapeLook&) { return false; }

    // Opens a visible editor over rect (canvas coordinates) for owner, in font; null when none
    // could be made.
    virtual std::unique_ptr<InPlaceEditor> OpenTextEditor(CTextObject& owner, const QRect& rect,
                                                          const QFont& font) = 0;
};
