// SPDX-License-Identifier: GPL-3.0-or-later
#include "res/StringTable.h"

#include "res/CommandIds.h"

#include <QCoreApplication>
#include <QHash>

namespace {

// Kept in English here; shown in the user's language.
const char* Source(int id)
{
    // Built once, on the first call. QT_TRANSLATE_NOOP leaves the literal as it is and only marks
    // it for the translation tools, so its context must stay the same as the one Load passes to
    // translate. A line break splits an entry into prompt and tooltip and belongs to the text to
    // be translated: a translation without it would show whole in both places.
    static const QHash<int, const char*> strings = {
        {Id::MainFrame, QT_TRANSLATE_NOOP("StringTable", "Quillory")},
        {Id::DrawArrow, QT_TRANSLATE_NOOP("StringTable", "Select")},
        {Id::DrawRectangle, QT_TRANSLATE_NOOP("StringTable", "Area map object")},
        {Id::DrawText, QT_TRANSLATE_NOOP("StringTable", "Text object")},
        {Id::DrawCircle, QT_TRANSLATE_NOOP("StringTable", "Circular area map object")},
        {Id::DrawPolygon,
         QT_TRANSLATE_NOOP("StringTable",
                           "Polygon area map object: click each point, double-click or Enter to close")},
        {Id::DrawButton, QT_TRANSLATE_NOOP("StringTable", "Button")},
        {Id::DrawShape, QT_TRANSLATE_NOOP("StringTable", "Shape")},
        {Id::InsertPicture,
         QT_TRANSLATE_NOOP("StringTable", "Place a picture file on the background\nPicture")},
        {Id::EditObject,
         QT_TRANSLATE_NOOP("StringTable", "Type the selected object's text in place\nEdit in Place")},
        {Id::EditLink,
         QT_TRANSLATE_NOOP("StringTable", "Edit the selected link area's or button's link\nLink")},
        {Id::EditLook,
         QT_TRANSLATE_NOOP("StringTable",
                           "Colours, border, corners and shadow of the selected button or shape\nLook")},
        {Id::StyleBold, QT_TRANSLATE_NOOP("StringTable", "Bold text")},
        {Id::StyleItalic, QT_TRANSLATE_NOOP("StringTable", "Italic text")},
        {Id::StyleUnderline, QT_TRANSLATE_NOOP("StringTable", "Underlined text")},
        {Id::StyleStrikeOut, QT_TRANSLATE_NOOP("StringTable", "Strikeout text")},
        {Id::StyleTextColor, QT_TRANSLATE_NOOP("StringTable", "Foreground text color")},
        {Id::Publish, QT_TRANSLATE_NOOP("StringTable", "Publish")},
        {Id::Preview, QT_TRANSLATE_NOOP("StringTable", "Preview")},
        {Id::FileNew,
         QT_TRANSLATE_NOOP("StringTable", "Start a new design on a picture file\nNew from Picture")},
        {Id::FileOpen, QT_TRANSLATE_NOOP("StringTable", "Open a saved design\nOpen")},
        {Id::FileSave, QT_TRANSLATE_NOOP("StringTable", "Save the design\nSave")},
        {Id::FileSaveAs,
         QT_TRANSLATE_NOOP("StringTable", "Save the design under another file name\nSave As")},
        {Id::FileSaveAsNewPopup,
         QT_TRANSLATE_NOOP(
             "StringTable",
             "Save a copy of the design as a second popup, with files of its own\nSave as New Popup")},
        {Id::FileRecent, QT_TRANSLATE_NOOP("StringTable", "Open a design saved lately\nOpen Recent")},
        {Id::EditUndo, QT_TRANSLATE_NOOP("StringTable", "Undo the last change\nUndo")},
        {Id::EditRedo, QT_TRANSLATE_NOOP("StringTable", "Redo the change undone last\nRedo")},
        {Id::EditCut, QT_TRANSLATE_NOOP("StringTable", "Move the selected object to the clipboard\nCut")},
        {Id::EditCopy, QT_TRANSLATE_NOOP("StringTable", "Copy the selected object to the clipboard\nCopy")},
        {Id::EditPaste, QT_TRANSLATE_NOOP("StringTable", "Insert the objects on the clipboard\nPaste")},
        {Id::EditDuplicate,
         QT_TRANSLATE_NOOP("StringTable", "Make a copy of the selected object\nDuplicate")},
        {Id::EditDelete, QT_TRANSLATE_NOOP("StringTable", "Delete the selected object\nDelete")},
        {Id::ViewZoomIn, QT_TRANSLATE_NOOP("StringTable", "Show the design larger\nZoom In")},
        {Id::ViewZoomOut, QT_TRANSLATE_NOOP("StringTable", "Show the design smaller\nZoom Out")},
        {Id::ViewActualSize,
         QT_TRANSLATE_NOOP("StringTable", "Show the design at its own size\nActual Size")},
        {Id::ViewFitToWindow,
         QT_TRANSLATE_NOOP("StringTable", "Show the whole picture in the window\nFit to Window")},
        {Id::AppAbout, QT_TRANSLATE_NOOP("StringTable",
                                         "Display program information, version number and copyright\nAbout")},
        {Id::AppExit, QT_TRANSLATE_NOOP("StringTable", "Quit the application\nExit")},
        {Id::IdleMessage, QT_TRANSLATE_NOOP("StringTable", "Ready")},
        {Id::IndicatorCaps, QT_TRANSLATE_NOOP("StringTable", "CAP")},
        {Id::IndicatorNum, QT_TRANSLATE_NOOP("StringTable", "NUM")},
        {Id::IndicatorScroll, QT_TRANSLATE_NOOP("StringTable", "SCRL")},
    };
    // An id without an entry, such as Id::ObjectList, gives a null pointer, the default value of
    // the hash's value type. Load checks for it.
    return strings.value(id);
}

} // namespace

// The translation is looked up at each call and not kept, so the result follows the translators
// installed at that moment. Where none of them knows the text, translate gives back the English
// source.
QString StringTable::Load(int id)
{
    const char* source = Source(id);
    return source ? QCoreApplication::translate("StringTable", source) : QString();
}

QString StringTable::Untranslated(int id)
{
    // A null pointer becomes a null QString here, so an unknown id needs no check of its own. The
    // string comes whole, line break included: Id::FileSave gives "Save the design\nSave", not
    // just one of its parts.
    return QString::fromUtf8(Source(id));
}

// Works on the translated text, so the split falls wherever the translation has its line break. An
// unknown id gives an empty prompt.
QString StringTable::Prompt(int id)
{
    const QString text = Load(id);
    // For "Open a saved design\nOpen" the break is at index 19 and left(19) keeps "Open a saved
    // design". Without a break indexOf gives -1, and left returns the entire string for a negative
    // length, so "Bold text" is its own prompt.
    return text.left(text.indexOf(QLatin1Char('\n')));
}

// The counterpart of Prompt: both split at the first line break, so a string without one serves as
// prompt and tooltip alike.
QString StringTable::Tooltip(int id)
{
    const QString text = Load(id);
    // The + 1 steps over the break and also covers its absence: with the break at 19, mid(20)
    // gives "Open"; with none, -1 + 1 is 0 and the whole string remains. The cut comes after the
    // split, so the prompt's length does not count towards the 79. The English polygon text, 73
    // characters without a break, just fits, but a longer translation of it would lose its end.
    return text.mid(text.indexOf(QLatin1Char('\n')) + 1).left(79);
}
