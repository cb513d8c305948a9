// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "canvas/DesignTool.h"
#include "model/AreaShape.h"
#include "model/TextStyle.h"
#include "res/CommandIds.h"

#include <QtGlobal>

#include <optional>

// The drawing tools as the Draw menu and the tools toolbar offer them, in their order on both.
struct ToolCommand
{
    DesignTool tool;
    int id;
    const char* menuText; // untranslated, in the main frame's context
    const char* icon;     // in the icon strip
};

inline constexpr ToolCommand kToolCommands[] = {
    {DesignTool::Select, Id::DrawArrow, QT_TRANSLATE_NOOP("CMainFrame", "&Arrow"), "tool-select"},
    {DesignTool::Area, Id::DrawRectangle, QT_TRANSLATE_NOOP("CMainFrame", "&Rectangle"), "tool-area"},
    {DesignTool::Text, Id::DrawText, QT_TRANSLATE_NOOP("CMainFrame", "&Text"), "tool-text"},
    {DesignTool::Button, Id::DrawButton, QT_TRANSLATE_NOOP("CMainFrame", "&Button"), "tool-button"},
    {DesignTool::Shape, Id::DrawShape, QT_TRANSLATE_NOOP("CMainFrame", "S&hape"), "tool-shape"},
};

// The area tool's other outlines, after its rectangle in the Draw menu and on its button's drop-down.
struct AreaShapeCommand
{
    AreaShape shape;
    int id;
    const char* menuText; // untranslated, in the main frame's context
};

inline constexpr AreaShapeCommand kAreaShapeCommands[] = {
    {AreaShape::Circle, Id::DrawCircle, QT_TRANSLATE_NOOP("CMainFrame", "&Circle")},
    {AreaShape::Poly, Id::DrawPolygon, QT_TRANSLATE_NOOP("CMainFrame", "&Polygon")},
};

// The text style toolbar's buttons, in their order there.
struct StyleCommand
{
    TextStyle style;
    int id;
    const char* icon;
};

inline constexpr StyleCommand kStyleCommands[] = {
    {TextStyle::Bold, Id::StyleBold, "style-bold"},
    {TextStyle::Italic, Id::StyleItalic, "style-italic"},
    {TextStyle::Underline, Id::StyleUnderline, "style-underline"},
    {TextStyle::StrikeOut, Id::StyleStrikeOut, "style-strikeout"},
    {TextStyle::Colour, Id::StyleTextColor, "style-textcolour"},
};

// The style a command of the style toolbar switches; none for any other command.
inline std::optional<TextStyle> StyleOfCommand(int commandId)
{
    for (const StyleCommand& command : kStyleCommands)
        if (command.id == commandId)
            return command.style;
    return std::nullopt;
}
