#include "res/StringTable.h"

#include "res/CommandIds.h"

#include <QCoreApplication>
#include <QHash>

QString StringTable::Load(int id)
{
    static const QHash<int, QString> strings = {
        {Id::MainFrame, QStringLiteral("Quillory")},
        {Id::ToolSelect, QStringLiteral("Select")},
        {Id::ToolArea, QStringLiteral("Area map object")},
        {Id::ToolText, QStringLiteral("Text object")},
        {Id::StyleBold, QStringLiteral("Bold text")},
        {Id::StyleItalic, QStringLiteral("Italic text")},
        {Id::StyleUnderline, QStringLiteral("Underlined text")},
        {Id::StyleStrikeOut, QStringLiteral("Strikeout text")},
        {Id::StyleTextColor, QStringLiteral("Foreground text color")},
        {Id::Publish, QStringLiteral("Publish")},
        {Id::Preview, QStringLiteral("Preview")},
        {Id::FileNew, QStringLiteral("Start a new design on a picture file\nNew from Picture")},
        {Id::FileOpen, QStringLiteral("Open a saved design\nOpen")},
        {Id::FileSave, QStringLiteral("Save the design\nSave")},
        {Id::FileSaveAs, QStringLiteral("Save the design under another file name\nSave As")},
        {Id::FileSaveAsNewPopup,
         QStringLiteral(
             "Save a copy of the design as a second popup, with files of its own\nSave as New Popup")},
        {Id::FileRecent, QStringLiteral("Open a design saved lately\nOpen Recent")},
        {Id::EditUndo, QStringLiteral("Undo the last change\nUndo")},
        {Id::EditRedo, QStringLiteral("Redo the change undone last\nRedo")},
        {Id::EditCut, QStringLiteral("Move the selected object to the clipboard\nCut")},
        {Id::EditCopy, QStringLiteral("Copy the selected object to the clipboard\nCopy")},
        {Id::EditPaste, QStringLiteral("Insert the objects on the clipboard\nPaste")},
        {Id::EditDuplicate, QStringLiteral("Make a copy of the selected object\nDuplicate")},
        {Id::EditDelete, QStringLiteral("Delete the selected object\nDelete")},
        {Id::ViewZoomIn, QCoreApplication::translate("StringTable", "Show the design larger\nZoom In")},
        {Id::ViewZoomOut, QCoreApplication::translate("StringTable", "Show the design smaller\nZoom Out")},
        {Id::ViewActualSize,
         QCoreApplication::translate("StringTable", "Show the design at its own size\nActual Size")},
        {Id::ViewFitToWindow,
         QCoreApplication::translate("StringTable", "Show the whole picture in the window\nFit to Window")},
        {Id::AppAbout, QStringLiteral("Display program information, version number and copyright\nAbout")},
        {Id::AppExit, QStringLiteral("Quit the application\nExit")},
        {Id::IdleMessage, QStringLiteral("Ready")},
        {Id::IndicatorCaps, QStringLiteral("CAP")},
        {Id::IndicatorNum, QStringLiteral("NUM")},
        {Id::IndicatorScroll, QStringLiteral("SCRL")},
    };
    return strings.value(id);
}

QString StringTable::Prompt(int id)
{
    const QString text = Load(id);
    return text.left(text.indexOf(QLatin1Char('\n')));
}

QString StringTable::Tooltip(int id)
{
    return Load(id).left(79);
}
