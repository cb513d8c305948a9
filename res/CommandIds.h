#pragma once

// Command, control and resource ids. The numbers are the program's own and are shared between the
// menu, the toolbars, the string table and the controls.
namespace Id {

// Resources
constexpr int MainFrame = 128; // menu, accelerators, icon and title of the main frame
constexpr int AboutDialog = 100;

// Tools
constexpr int ToolSelect = 102;
constexpr int ToolArea = 103;
constexpr int ToolText = 104;

// Text style commands
constexpr int StyleBold = 106;
constexpr int StyleItalic = 107;
constexpr int StyleUnderline = 108;
constexpr int StyleStrikeOut = 109;
constexpr int StyleTextColor = 110;

// Controls
constexpr int InPlaceEdit = 101;
constexpr int ObjectList = 111;
constexpr int FontList = 112;
constexpr int SizeList = 113;
constexpr int PublishButton = 114;
constexpr int PreviewButton = 115;

// Menu commands
constexpr int Publish = 32772;
constexpr int Preview = 32773;
constexpr int AppAbout = 57664;
constexpr int AppExit = 57665;

// Strings of the status bar
constexpr int IdleMessage = 57345;
constexpr int IndicatorCaps = 59137;
constexpr int IndicatorNum = 59138;
constexpr int IndicatorScroll = 59139;
constexpr int StatusBar = 59393;

} // namespace Id
