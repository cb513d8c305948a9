#pragma once

#include "canvas/DesignTool.h"
#include "res/CommandIds.h"

// The drawing tools as the menu and the tools toolbar offer them, in their order on both.
struct ToolCommand
{
    DesignTool tool;
    int buttonId; // tools toolbar
    int menuId;   // Draw menu
    const char* menuText;
};

inline constexpr ToolCommand kToolCommands[] = {
    {DesignTool::Select, Id::ToolSelect, Id::DrawArrow, "Arrow"},
    {DesignTool::Area, Id::ToolArea, Id::DrawRectangle, "Rectangle"},
    {DesignTool::Text, Id::ToolText, Id::DrawText, "Text"},
};
