// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// Command, control and resource ids. The numbers are the program's own and are shared between the
// menu, the toolbars, the string table and the controls.
namespace Id {

// Resources
constexpr int MainFrame = 128; // menu, accelerators, icon and title of the main frame

// Text style commands
constexpr int StyleBold = 106;
constexpr int StyleItalic = 107;
constexpr int StyleUnderline = 108;
constexpr int StyleStrikeOut = 109;
constexpr int StyleTextColor = 110;

// Controls
constexpr int ObjectList = 111;

// Menu commands
constexpr int Publish = 32772;
constexpr int Preview = 32773;
constexpr int DrawArrow = 32777;
constexpr int DrawRectangle = 32778;
constexpr int DrawText = 32779;
constexpr int DrawButton = 32782;
constexpr int EditObject = 32783;
constexpr int EditLook = 32784;
constexpr int EditLink = 32785;
constexpr int DrawShape = 32786;
constexpr int InsertPicture = 32787;
constexpr int FileSaveAsNewPopup = 32780;
constexpr int EditDuplicate = 32781;
constexpr int ViewZoomIn = 32800;
constexpr int ViewZoomOut = 32801;
constexpr int ViewActualSize = 32802;
constexpr int ViewFitToWindow = 32803;
constexpr int DrawCircle = 32840;
constexpr int DrawPolygon = 32841;
constexpr int FileNew = 57600;
constexpr int FileOpen = 57601;
constexpr int FileSave = 57603;
constexpr int FileSaveAs = 57604;
constexpr int FileRecent = 57616;
constexpr int EditDelete = 57632;
constexpr int EditCopy = 57634;
constexpr int EditCut = 57635;
constexpr int EditPaste = 57637;
constexpr int EditUndo = 57643;
constexpr int EditRedo = 57644;
constexpr int AppAbout = 57664;
constexpr int AppExit = 57665;

// Strings of the status bar
constexpr int IdleMessage = 57345;
constexpr int IndicatorCaps = 59137;
constexpr int IndicatorNum = 59138;
constexpr int IndicatorScroll = 59139;

} // namespace Id
