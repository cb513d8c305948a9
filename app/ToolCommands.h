#pragma once

#include "canvas/DesignTool.h"
#include "res/CommandIds.h"

#include <QtGlobal>

// The drawing tools as the menu and the tools toolbar offer them, in their order on both.
struct ToolCommand
{
    DesignTool tool;
    int buttonId;         // tools toolbar
    int menuId;           // Draw menu
    const char* menuText; // untranslated, in the main frame's context
};

inline constexpr ToolCommand kToolCommands[] = {
    {DesignTool::Select, Id::ToolSelect, Id::DrawArrow, QT_TRANSLATE_NOOP("CMainFrame", "&Arrow")},
    {DesignTool::Area, Id::ToolArea, Id::DrawRectangle, QT_TRANSLATE_NOOP("CMainFrame", "&Rectangle")},
    {DesignTool::Text, Id::ToolText, Id::DrawText, QT_TRANSLATE_NOOP("CMainFrame", "&Text")},
};
