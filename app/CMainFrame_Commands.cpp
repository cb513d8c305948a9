// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's commands: one action each, built from tables, in the menus and on the toolbars,
// each enabled and checked by its own rule.

#include "app/CMainFrame.h"

#include "app/ToolCommands.h"

#include "app/CObjectListBox.h"
#include "canvas/CDesignWnd.h"
#include "canvas/ViewZoom.h"
#include "model/CTextObject.h"
#include "platform/IconStrip.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QKeySequence>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolBar>
#include <QUndoStack>
#include <QUrl>

// The command tables name only the fields a row needs; GCC 12 warns about every member a designated
// initializer leaves to its default, though each has one.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif

namespace {

// The platform's keys for a standard command, then the program's own extra ones it lacks.
QList<QKeySequence> StandardKeysAnd(QKeySequence::StandardKey standard, const QList<QKeySequence>& extra)
{
    // The platform's keys stay in front because a menu shows only the first shortcut of an action.
    // The list may be empty, and then the first extra key is the one shown.
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    // A key the platform already has is not added twice: where Copy already has Ctrl+Insert,
    // passing Ctrl+Insert changes nothing.
    for (const QKeySequence& key : extra)
        if (!keys.contains(key))
            keys.append(key);
    return keys;
}

} // namespace

// One command: how it is shown, what it does, and when it can be chosen. Its action is the same in
// the menu and on a toolbar.
struct CMainFrame::Command
{
    // 0 also keeps the action out of m_actions, so MenuAction() cannot find it.
    int id = 0;   // its strings in the string table; none for a command without
    QString text; // in the menu; without one, its tooltip
    QString icon; // in the icon strip; none for a menu item only
    QList<QKeySequence> keys;
    std::function<void()> run;
    // Copied into m_commandStates and asked again at each UpdateActions(), so it must give an
    // answer for every state of the canvas, with nothing selected too.
    std::function<bool()> enabled; // always, without a rule
    std::function<bool()> checked; // not checkable, without a rule
    // Read only while AddCommand() runs, which makes its own string of it.
    const char* objectName = nullptr;
    QString statusTip; // for a command without strings of its own
};

// Turns one row into an action owned by the window and records it twice: by id in m_actions for
// lookup, and with its rules in m_commandStates for UpdateActions(). Rows are mostly temporaries,
// so whatever is needed later is copied out here. The caller places the returned action in a menu
// or on a toolbar.
QAction* CMainFrame::AddCommand(const Command& command)
{
    auto* action = new QAction(this);
    action->setText(command.text.isEmpty() ? StringTable::Tooltip(command.id) : command.text);
    if (!command.icon.isEmpty()) {
        action->setIcon(IconStrip::Load({command.icon}).value(0));
        // Menus show no pictures; the toolbars do.
        action->setIconVisibleInMenu(false);
    }
    // Without a tip of its own the action keeps the one Qt derives from its text.
    if (const QString tip = StringTable::Tooltip(command.id); !tip.isEmpty())
        action->setToolTip(tip);
    action->setStatusTip(command.statusTip.isEmpty() ? StringTable::Prompt(command.id) : command.statusTip);
    action->setShortcuts(command.keys);
    // A checked rule alone makes the action checkable. Qt flips such an action by itself when it
    // is triggered, so its mark follows the rule again only at the next UpdateActions().
    action->setCheckable(bool(command.checked));
    if (command.objectName)
        action->setObjectName(QLatin1String(command.objectName));
    // Commands without an id would all land under key 0 and replace one another. The id is stored
    // as the action's data as well, which is what ToolbarAction() searches by.
    if (command.id != 0) {
        action->setData(command.id);
        m_actions.insert(command.id, action);
    }
    connect(action, &QAction::triggered, this, command.run);
    // Commands without rules are listed too; UpdateActions() then simply enables them.
    m_commandStates.append({action, command.enabled, command.checked});
    return action;
}

// The order of the rows is the order in the menu. Each call registers new actions, so an action
// that already exists is added with addAction() instead, as Preview and Publish are in the File
// menu.
void CMainFrame::AddCommands(QMenu* menu, const QList<Command>& commands)
{
    for (const Command& command : commands)
        menu->addAction(AddCommand(command));
}

void CMainFrame::AddToToolbar(QToolBar* toolbar, QAction* action)
{
    // Adding the action is what makes the toolbar create its button, so the size can be set only
    // afterwards. Icons of 16 by 16 give buttons of 23 by 23.
    toolbar->addAction(action);
    // The classic toolbar button: the image plus 7 pixels each way, so the fixed toolbar rectangles
    // hold all their buttons.
    if (QWidget* button = toolbar->widgetForAction(action))
        button->setFixedSize(toolbar->iconSize() + QSize(7, 7));
}

// Searches the toolbars themselves rather than m_actions, because a button may carry another
// action than the menu does. All three toolbars are dereferenced, so they must exist before the
// first call. The first action with the id wins, in the order main, tools, style; null when no
// toolbar has it.
QAction* CMainFrame::ToolbarAction(int commandId) const
{
    for (const QToolBar* toolbar : {m_mainToolbar, m_toolsToolbar, m_styleToolbar})
        for (QAction* action : toolbar->actions())
            if (action->data() == commandId)
                return action;
    return nullptr;
}

// Makes the actions that toolbars and menus share, so it has to run before CreateMenu(), which
// fetches them by id. The rules read m_canvas when they are asked and not here, since the
// constructor creates the canvas only after the toolbars.
void CMainFrame::CreateActions()
{
    const auto hasPicture = [this] {
        return m_canvas->HasPicture();
    };
    for (const ToolCommand& command : kToolCommands)
        AddCommand({.id = command.id,
                    .text = tr(command.menuText),
                    .icon = QLatin1String(command.icon),
                    .run = [this, tool = command.tool] { OnTool(tool); },
                    .enabled = hasPicture,
                    .checked =
                        [this, tool = command.tool] {
                            // With Area in use and a shape other than Rect, the Area row loses its
                            // mark and the row of that shape below takes it.
                            return m_canvas->GetTool() == tool &&
                                   (tool != DesignTool::Area || m_canvas->GetAreaShape() == AreaShape::Rect);
                        }});
    for (const AreaShapeCommand& command : kAreaShapeCommands)
        AddCommand({.id = command.id,
                    .text = tr(command.menuText),
                    .run = [this, shape = command.shape] { OnAreaShape(shape); },
                    .enabled = hasPicture,
                    .checked =
                        [this, shape = command.shape] {
                            // The tool is tested as well as the shape, so no shape is marked while
                            // another tool is in use.
                            return m_canvas->GetTool() == DesignTool::Area &&
                                   m_canvas->GetAreaShape() == shape;
                        }});
    for (const StyleCommand& command : kStyleCommands) {
        // Copied by value, as the lambdas outlive this pass of the loop.
        const TextStyle style = command.style;
        // The selected object decides which styles it supports; with nothing selected every style
        // command is disabled.
        const auto styled = [this, style] {
            const CDesignObject* selected = m_canvas->GetSelectedObject();
            return selected && selected->SupportsStyle(style);
        };
        // Stays empty for Colour, which has no on or off state. AddCommand() then makes that
        // action a plain, uncheckable one.
        std::function<bool()> on;
        if (style != TextStyle::Colour)
            on = [this, style] {
                const CDesignObject* selected = m_canvas->GetSelectedObject();
                return selected && selected->IsStyleOn(style);
            };
        AddCommand({.id = command.id,
                    .icon = QLatin1String(command.icon),
                    .run = [this, style] { OnStyleCommand(style); },
                    .enabled = styled,
                    .checked = on});
    }
    // Beside the tools on their toolbar, though it draws nothing itself: it places a picture file.
    AddCommand({.id = Id::InsertPicture,
                .text = tr("P&icture..."),
                .icon = QStringLiteral("tool-picture"),
                .run = [this] { OnInsertPicture(); },
                .enabled = hasPicture});
    // Must come before CreateMenu(), which puts the finished m_lookMenu on the menu bar.
    CreateLookCommands();
    AddCommand({.id = Id::Publish,
                .text = tr("Pu&blish..."),
                .icon = QStringLiteral("main-publish"),
                .run = [this] { OnPublish(); },
                .enabled = hasPicture});
    AddCommand({.id = Id::Preview,
                .text = tr("Pre&view..."),
                .icon = QStringLiteral("main-preview"),
                .run = [this] { OnPreview(); },
                .enabled = hasPicture});
}

// Builds the menu bar from left to right in the order of the calls. The canvas must exist by now,
// because the Edit and View menus connect to it and to its undo stack at once, and CreateActions()
// must have run, because many items are looked up in m_actions.
void CMainFrame::CreateMenu()
{
    CreateFileMenu();
    CreateEditMenu();
    CreateViewMenu();

    QMenu* draw = menuBar()->addMenu(tr("&Draw"));
    for (const ToolCommand& command : kToolCommands) {
        // The very action the toolbar uses, so both show the same enabled and checked state and
        // UpdateActions() sets it once.
        draw->addAction(m_actions.value(command.id));
        // The shapes follow directly below the Area tool they belong to.
        if (command.tool == DesignTool::Area)
            for (const AreaShapeCommand& shape : kAreaShapeCommands)
                draw->addAction(m_actions.value(shape.id));
    }
    draw->addSeparator();
    draw->addAction(m_actions.value(Id::InsertPicture));
    // The window stays this menu's parent, since addMenu() takes no ownership of a menu it is
    // handed.
    menuBar()->addMenu(m_lookMenu);

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    AddCommands(help, {
                          {.text = tr("Quillory &Help"),
                           .keys = QKeySequence::keyBindings(QKeySequence::HelpContents),
                           .run =
                               [this] {
                                   QDesktopServices::openUrl(QUrl::fromLocalFile(m_manualPath));
                               }},
                          {.id = Id::AppAbout,
                           .text = tr("&About..."),
                           .run =
                               [this] {
                                   // The window only asks: CDesignerApp connects this signal to
                                   // OnAppAbout(), which shows the dialog.
                                   emit AboutRequested();
                               }},
                      });

    // Menu items show the state of the moment they are opened.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateActions);
}

// The rows are added in several calls because the recent designs' submenu and the shared Preview
// and Publish actions sit between them. Commands that write or show a design need a picture; those
// that open or create one have no rule and stay enabled.
void CMainFrame::CreateFileMenu()
{
    const auto hasPicture = [this] {
        return m_canvas->HasPicture();
    };
    QMenu* file = menuBar()->addMenu(tr("&File"));
    AddCommands(file, {
                          {.id = Id::FileNew,
                           .text = tr("&New from Picture..."),
                           .keys = QKeySequence::keyBindings(QKeySequence::New),
                           .run =
                               [this] {
                                   OnNewFromPicture();
                               }},
                          {.id = Id::FileOpen,
                           .text = tr("&Open..."),
                           .keys = QKeySequence::keyBindings(QKeySequence::Open),
                           .run =
                               [this] {
                                   OnOpenDesign();
                               }},
                          {.text = tr("Add P&ictures..."),
                           .run = [this] { AddPictures(m_choosePictures()); },
                           .objectName = "addPicturesAction",
                           .statusTip = tr("Copy pictures into your own picture folder, for the gallery")},
                      });
    m_recentMenu = file->addMenu(tr("Open &Recent"));
    m_recentMenu->setObjectName(QStringLiteral("recentMenu"));
    m_recentMenu->menuAction()->setStatusTip(StringTable::Prompt(Id::FileRecent));
    // A submenu's action does not come from AddCommand(), so it is registered by hand. It gets no
    // entry in m_commandStates, and UpdateActions() leaves its state alone.
    m_actions.insert(Id::FileRecent, m_recentMenu->menuAction());
    // Filled each time it opens, so the list need not be kept up to date in between.
    connect(m_recentMenu, &QMenu::aboutToShow, this, &CMainFrame::FillRecentMenu);
    AddCommands(file, {
                          {.id = Id::FileSave,
                           .text = tr("&Save"),
                           .keys = QKeySequence::keyBindings(QKeySequence::Save),
                           .run = [this] { static_cast<void>(SaveDesign()); },
                           .enabled = hasPicture},
                          // Not every desktop has a key for Save As; the program keeps its own there.
                          {.id = Id::FileSaveAs,
                           .text = tr("Save &As..."),
                           .keys = StandardKeysAnd(QKeySequence::SaveAs,
                                                   {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}),
                           .run = [this] { static_cast<void>(SaveDesignAs()); },
                           .enabled = hasPicture},
                          {.id = Id::FileSaveAsNewPopup,
                           .text = tr("Save as New &Popup..."),
                           .run = [this] { static_cast<void>(SaveAsNewPopup()); },
                           .enabled = hasPicture},
                      });
    file->addSeparator();
    file->addAction(m_actions.value(Id::Preview));
    file->addAction(m_actions.value(Id::Publish));
    file->addSeparator();
    AddCommands(file, {{.id = Id::AppExit,
                        .text = tr("E&xit"),
                        .keys = QKeySequence::keyBindings(QKeySequence::Quit),
                        .run = [this] {
                            // Goes through closeEvent(), so a modified design is asked about first
                            // and the user can still cancel.
                            close();
                        }}});
}

// The two actions belong to the Edit menu but take their enabled state from the canvas's undo
// stack. For that reason they are registered in m_actions only: a row in m_commandStates without a
// rule would enable them even with nothing to undo.
void CMainFrame::CreateUndoActions(QMenu* edit)
{
    QUndoStack& stack = m_canvas->UndoStack();
    // The stack's own actions carry the step's name ("Undo Move Link #2") and enable themselves.
    QAction* undo = stack.createUndoAction(edit, tr("&Undo"));
    QAction* redo = stack.createRedoAction(edit, tr("&Redo"));
    // The step's name goes into a whole sentence, so that a language can place it ("Rückgängig: %1").
    connect(&stack, &QUndoStack::undoTextChanged, undo, [undo](const QString& step) {
        // A step named "Move Link #2" gives "&Undo Move Link #2"; the name is empty when there is
        // nothing to undo. Qt calls slots in the order they were connected, so this text replaces
        // the one the stack's own connection has just set.
        undo->setText(step.isEmpty() ? tr("&Undo") : tr("&Undo %1").arg(step));
    });
    connect(&stack, &QUndoStack::redoTextChanged, redo, [redo](const QString& step) {
        redo->setText(step.isEmpty() ? tr("&Redo") : tr("&Redo %1").arg(step));
    });
    undo->setShortcuts(StandardKeysAnd(QKeySequence::Undo, {QKeySequence(Qt::ALT | Qt::Key_Backspace)}));
    redo->setShortcuts(StandardKeysAnd(QKeySequence::Redo, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z),
                                                            QKeySequence(Qt::CTRL | Qt::Key_Y)}));
    // Triggered, they go through the canvas, which first ends an open text edit.
    disconnect(undo, &QAction::triggered, &stack, nullptr);
    // A null slot removes every connection from this signal to the stack. Were it left, one click
    // would reach both the stack and the canvas.
    disconnect(redo, &QAction::triggered, &stack, nullptr);
    connect(undo, &QAction::triggered, m_canvas, &CDesignWnd::Undo);
    connect(redo, &QAction::triggered, m_canvas, &CDesignWnd::Redo);
    for (const auto& [action, id] : {std::pair{undo, Id::EditUndo}, std::pair{redo, Id::EditRedo}}) {
        // Does by hand what AddCommand() does for a row with an id: data, status tip and the entry
        // in m_actions.
        action->setData(id);
        action->setStatusTip(StringTable::Prompt(id));
        m_actions.insert(id, action);
        edit->addAction(action);
    }
}

// Every command here acts on the canvas, and all but undo, redo and paste depend on what is
// selected there. The canvas must exist first, since its undo stack is used during the build.
void CMainFrame::CreateEditMenu()
{
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    CreateUndoActions(edit);
    edit->addSeparator();

    const auto selected = [this] {
        return m_canvas->GetSelectedObject() != nullptr;
    };
    AddCommands(edit,
                {
                    {.id = Id::EditCut,
                     .text = tr("Cu&t"),
                     .keys = StandardKeysAnd(QKeySequence::Cut, {QKeySequence(Qt::SHIFT | Qt::Key_Delete)}),
                     .run = [this] { m_canvas->CutSelection(); },
                     .enabled = selected},
                    {.id = Id::EditCopy,
                     .text = tr("&Copy"),
                     .keys = StandardKeysAnd(QKeySequence::Copy, {QKeySequence(Qt::CTRL | Qt::Key_Insert)}),
                     .run = [this] { m_canvas->CopySelection(); },
                     .enabled = selected},
                    {.id = Id::EditPaste,
                     .text = tr("&Paste"),
                     .keys = StandardKeysAnd(QKeySequence::Paste, {QKeySequence(Qt::SHIFT | Qt::Key_Insert)}),
                     .run = [this] { m_canvas->Paste(); },
                     .enabled =
                         [this] {
                             // Independent of the selection. The answer can change while another
                             // program is in front, which is why the clipboard's signal is
                             // connected below.
                             return m_canvas->CanPaste();
                         }},
                    {.id = Id::EditDuplicate,
                     .text = tr("&Duplicate"),
                     .keys = {QKeySequence(Qt::CTRL | Qt::Key_D)},
                     .run = [this] { m_canvas->DuplicateSelection(); },
                     .enabled = selected},
                    // The Delete key stays with the canvas and the object list, which each delete what
                    // they select; the menu only shows it.
                    {.id = Id::EditDelete,
                     .text = tr("De&lete"),
                     .keys = QKeySequence::keyBindings(QKeySequence::Delete),
                     .run = [this] { m_canvas->DeleteDesignObject(m_canvas->GetSelectedObject()); },
                     .enabled = selected},
                });
    edit->addSeparator();
    AddCommands(edit,
                {
                    // What a double-click does, for the keyboard, but a button's label is typed in place.
                    {.id = Id::EditObject,
                     .text = tr("&Edit in Place"),
                     .keys = {QKeySequence(Qt::Key_F2)},
                     .run = [this] { m_canvas->EditSelection(true); },
                     .enabled = selected},
                    {.id = Id::EditLink,
                     .text = tr("Lin&k..."),
                     .keys = {QKeySequence(Qt::ALT | Qt::Key_Return)},
                     .run = [this] { m_canvas->EditSelection(); },
                     .enabled =
                         [this] {
                             return m_canvas->IsLinkSelected();
                         }},
                    {.id = Id::EditLook,
                     .text = tr("L&ook..."),
                     .run = [this] { m_canvas->EditLook(); },
                     .enabled =
                         [this] {
                             return m_canvas->HasLookSelected();
                         }},
                });
    // With this context the shortcut counts only while the menu that holds the action has the
    // focus. The default context covers the whole window and would take the key before the canvas
    // or the object list received it.
    m_actions.value(Id::EditDelete)->setShortcutContext(Qt::WidgetShortcut);

    // A disabled action ignores its shortcut, so Paste has to be refreshed as soon as the
    // clipboard changes and not only when the menu opens.
    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::UpdateActions);
    // The stack turns clean or not clean as steps are done, undone or saved, and the mark follows
    // without being polled.
    connect(&m_canvas->UndoStack(), &QUndoStack::cleanChanged, this, &CMainFrame::UpdateModifiedMark);
}

void CMainFrame::CreateViewMenu()
{
    QMenu* view = menuBar()->addMenu(tr("&View"));
    // The scale of the moment heads the menu; it is no command.
    m_zoomShown = view->addAction(QString());
    m_zoomShown->setObjectName(QStringLiteral("zoomShown"));
    // Stays disabled: it has no entry in m_commandStates, so UpdateActions() changes only its
    // text.
    m_zoomShown->setEnabled(false);
    view->addSeparator();
    // Makes a new ViewZoom from the canvas's scale at each call, so the rules below never judge by
    // an old scale.
    const auto zoom = [this] {
        return ViewZoom(m_canvas->ZoomPercent());
    };
    // Ctrl+= is Ctrl++ without Shift on most keyboards.
    AddCommands(view,
                {
                    {.id = Id::ViewZoomIn,
                     .text = tr("Zoom &In"),
                     .keys = StandardKeysAnd(QKeySequence::ZoomIn, {QKeySequence(Qt::CTRL | Qt::Key_Equal)}),
                     .run = [this] { m_canvas->ZoomIn(); },
                     .enabled =
                         [zoom] {
                             // When the next larger step equals the present scale there is nowhere
                             // to go, and the command is disabled.
                             return zoom().LargerStep() != zoom().Percent();
                         }},
                    {.id = Id::ViewZoomOut,
                     .text = tr("Zoom &Out"),
                     .keys = QKeySequence::keyBindings(QKeySequence::ZoomOut),
                     .run = [this] { m_canvas->ZoomOut(); },
                     .enabled =
                         [zoom] {
                             return zoom().SmallerStep() != zoom().Percent();
                         }},
                    {.id = Id::ViewActualSize,
                     .text = tr("&Actual Size"),
                     .keys = {QKeySequence(Qt::CTRL | Qt::Key_0)},
                     .run = [this] { m_canvas->ZoomToActualSize(); },
                     .enabled =
                         [zoom] {
                             return !zoom().IsActualSize();
                         }},
                    {.id = Id::ViewFitToWindow,
                     .text = tr("&Fit to Window"),
                     .run =
                         [this] {
                             m_canvas->ZoomToFit();
                         }},
                });
    // Keeps the zoom keys right while the menu is closed: at the largest scale Zoom In is
    // disabled, and it must work again once the user has zoomed out.
    connect(m_canvas, &CDesignWnd::ZoomChanged, this, &CMainFrame::UpdateActions);
}

// Null without a canvas, without a selection, or when the selected object is of another type;
// dynamic_cast passes a null pointer through. The look commands use this both as their enabled
// rule and to find their target.
CTextObject* CMainFrame::SelectedText() const
{
    return m_canvas ? dynamic_cast<CTextObject*>(m_canvas->GetSelectedObject()) : nullptr;
}

// The one way the look commands alter a text. The canvas runs the edit under the given step name,
// and nothing happens when no text is selected. The inner lambda holds change by reference, so it
// is valid only until this call returns.
void CMainFrame::ChangeLook(const QString& step, const std::function<void(TextLook&)>& change)
{
    CTextObject* text = SelectedText();
    if (!text)
        return;
    // The text's name fills the %1: "Alignment of %1" for a text named "Title" becomes "Alignment
    // of Title".
    m_canvas->EditObject(text, step.arg(text->GetName()), [text, &change] {
        // The look is copied whole, changed in one place and set back, so the fields that change()
        // does not touch keep their values.
        TextLook look = text->GetStyle().m_look;
        change(look);
        text->SetLook(look);
    });
    UpdateStyleBar();
}

// The text look menu, which the style bar's Look button opens too: one command a row.
void CMainFrame::CreateLookCommands()
{
    m_lookMenu = new QMenu(tr("Te&xt"), this);
    m_lookMenu->setObjectName(QStringLiteral("lookMenu"));
    const auto hasText = [this] {
        return SelectedText() != nullptr;
    };
    // Turns a test of a look into a checked rule. The rule is copied into the returned lambda,
    // because the parameter is gone when UpdateActions() asks. Without a selected text the answer
    // is false, so nothing is marked.
    const auto lookIs = [this](const std::function<bool(const TextLook&)>& rule) {
        return [this, rule] {
            const CTextObject* text = SelectedText();
            return text && rule(text->GetStyle().m_look);
        };
    };
    // QT_TR_NOOP only marks the literals below for translation; tr(row.text) looks the translation
    // up when the action is made.
    struct AlignRow
    {
        TextAlign align;
        const char* text;
        Qt::Key key;
        const char* name;
    };
    const AlignRow aligns[] = {
        {TextAlign::Left, QT_TR_NOOP("Align &Left"), Qt::Key_L, "alignLeft"},
        {TextAlign::Centre, QT_TR_NOOP("Align &Centre"), Qt::Key_E, "alignCentre"},
        {TextAlign::Right, QT_TR_NOOP("Align &Right"), Qt::Key_R, "alignRight"},
    };
    for (const AlignRow& row : aligns)
        m_lookMenu->addAction(AddCommand(
            {.text = tr(row.text),
             .keys = {QKeySequence(Qt::CTRL | Qt::SHIFT | row.key)},
             .run =
                 [this, align = row.align] {
                     ChangeLook(tr("Alignment of %1"), [align](TextLook& look) { look.align = align; });
                 },
             .enabled = hasText,
             .checked = lookIs([align = row.align](const TextLook& look) { return look.align == align; }),
             .objectName = row.name,
             .statusTip = tr("Place the lines of the selected text")}));
    QMenu* spacing = m_lookMenu->addMenu(tr("Line &Spacing"));
    // Percentages are stored as whole numbers, so the mark can compare exactly; only the label is
    // divided. 115 is shown as 1.15, or 1,15 where the locale uses a comma. A text whose spacing
    // is not in this list leaves every item unmarked.
    for (const int percent : {100, 115, 150, 200, 250, 300})
        spacing->addAction(AddCommand(
            {.text = QLocale().toString(percent / 100.0, 'f', 2),
             .run =
                 [this, percent] {
                     ChangeLook(tr("Line spacing of %1"),
                                [percent](TextLook& look) { look.lineSpacing = percent; });
                 },
             .enabled = hasText,
             .checked = lookIs([percent](const TextLook& look) { return look.lineSpacing == percent; }),
             .statusTip = tr("Space the lines of the selected text by this many lines")}));
    m_lookMenu->addSeparator();
    QMenu* outline = m_lookMenu->addMenu(tr("&Outline"));
    // Width 0 is the state without an outline, hence its label "None".
    for (const int width : {0, 1, 2, 3, 4, 6})
        outline->addAction(AddCommand(
            {.text = width == 0 ? tr("None") : tr("%1 px").arg(width),
             .run =
                 [this, width] {
                     ChangeLook(tr("Outline of %1"), [width](TextLook& look) { look.outlineWidth = width; });
                 },
             .enabled = hasText,
             .checked = lookIs([width](const TextLook& look) { return look.outlineWidth == width; }),
             .statusTip = tr("Draw a line of this width around the letters")}));
    m_lookMenu->addAction(AddCommand({.text = tr("Ou&tline Colour..."),
                                      .run = [this] { ChooseLookColour(false); },
                                      .enabled = hasText,
                                      .objectName = "outlineColour",
                                      .statusTip = tr("Choose the colour of the outline")}));
    m_lookMenu->addSeparator();
    // The new value is worked out from the text's look inside the edit and not from the action's
    // check mark, which Qt has already flipped by then.
    m_lookMenu->addAction(AddCommand(
        {.text = tr("S&hadow"),
         .run =
             [this] { ChangeLook(tr("Shadow of %1"), [](TextLook& look) { look.shadow = !look.shadow; }); },
         .enabled = hasText,
         .checked = lookIs([](const TextLook& look) { return look.shadow; }),
         .objectName = "shadow",
         .statusTip = tr("Draw a shadow under the letters")}));
    QMenu* offset = m_lookMenu->addMenu(tr("Shadow O&ffset"));
    for (const int step : {1, 2, 4, 8})
        offset->addAction(AddCommand({.text = tr("%1 px").arg(step),
                                      .run =
                                          [this, step] {
                                              ChangeLook(tr("Shadow of %1"), [step](TextLook& look) {
                                                  // Picking an offset turns the shadow on too, or the
                                                  // choice would have no visible effect.
                                                  look.shadow = true;
                                                  look.shadowOffset = QPoint(step, step);
                                              });
                                          },
                                      .enabled = hasText,
                                      .checked = lookIs([step](const TextLook& look) {
                                          // Compares the offset alone, so the item stays marked
                                          // while the shadow is off and shows what turning it on
                                          // will use.
                                          return look.shadowOffset == QPoint(step, step);
                                      }),
                                      .statusTip = tr("Move the shadow this far right and down")}));
    QMenu* blur = m_lookMenu->addMenu(tr("Shadow &Blur"));
    for (const int radius : {0, 2, 4, 8})
        blur->addAction(AddCommand(
            {.text = radius == 0 ? tr("Sharp") : tr("%1 px").arg(radius),
             .run =
                 [this, radius] {
                     ChangeLook(tr("Shadow of %1"), [radius](TextLook& look) {
                         // As with the offset, a blur radius switches the shadow on, even the
                         // radius 0 for a sharp edge.
                         look.shadow = true;
                         look.shadowBlur = radius;
                     });
                 },
             .enabled = hasText,
             .checked = lookIs([radius](const TextLook& look) { return look.shadowBlur == radius; }),
             .statusTip = tr("Soften the shadow's edge by this much")}));
    m_lookMenu->addAction(AddCommand({.text = tr("Shadow Colo&ur..."),
                                      .run = [this] { ChooseLookColour(true); },
                                      .enabled = hasText,
                                      .objectName = "shadowColour",
                                      .statusTip = tr("Choose the colour of the shadow")}));
}

// Serves both colours: true for the shadow, false for the outline. The dialog starts from the
// present colour and runs before ChangeLook(), so cancelling it leaves the text unchanged and adds
// no undo step.
void CMainFrame::ChooseLookColour(bool shadow)
{
    const CTextObject* text = SelectedText();
    if (!text)
        return;
    const TextLook& current = text->GetStyle().m_look;
    const auto chosen = ChooseColor(shadow ? current.shadowColor : current.outlineColor);
    if (!chosen)
        return;
    // The chosen colour is copied into the lambda. ChangeLook() looks up the selected text again
    // instead of using the pointer from above.
    ChangeLook(shadow ? tr("Shadow of %1") : tr("Outline of %1"), [shadow, colour = *chosen](TextLook& look) {
        if (shadow) {
            look.shadow = true;
            look.shadowColor = colour;
        } else {
            look.outlineColor = colour;
            // A colour on an outline of width 0 would not show, so the width becomes 1; a width of
            // 3 stays 3.
            if (look.outlineWidth == 0)
                look.outlineWidth = 1;
        }
    });
}

void CMainFrame::CreateAccelerators()
{
    // The keys for moving between panes are taken by the window and do nothing.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)})
        new QShortcut(key, this);
}

// Asks every rule again and applies the answers. It runs when a menu opens, when the clipboard or
// the zoom changes, and through UpdateToolButtons(). No command updates another's state by itself,
// so a change that affects a rule must lead here.
void CMainFrame::UpdateActions()
{
    // The rules dereference m_canvas. It is null early in the constructor, and again in the
    // destructor once the canvas is deleted.
    if (!m_canvas)
        return;
    // as_const keeps the loop from detaching the list, which would copy it if it were shared.
    for (const CommandState& state : std::as_const(m_commandStates)) {
        state.action->setEnabled(!state.enabled || state.enabled());
        // setChecked() emits toggled() but not triggered(), to which the commands are connected,
        // so a refresh never runs one.
        if (state.checked)
            state.action->setChecked(state.checked());
    }
    // The two push buttons are no actions and have no row in m_commandStates, so they are set here
    // by the same condition as the Publish and Preview commands.
    const bool hasPicture = m_canvas->HasPicture();
    m_publishButton->setEnabled(hasPicture);
    m_previewButton->setEnabled(hasPicture);
    // The View menu is built after the canvas, so a call in between finds no item yet. At 100 the
    // text reads "Zoom: 100 %".
    if (m_zoomShown)
        m_zoomShown->setText(tr("Zoom: %1 %").arg(m_canvas->ZoomPercent()));
}

// The canvas's way in, through CanvasHost. It refreshes all commands and not just the tools,
// because their rules read the same canvas state.
void CMainFrame::UpdateToolButtons()
{
    UpdateActions();
}
