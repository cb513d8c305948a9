#include "res/StringTable.h"

#include "res/CommandIds.h"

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
