// The main window's menu, accelerators and command handlers, and the state of its buttons.

#include "app/CMainFrame.h"

#include "app/ToolCommands.h"

#include "app/CObjectListBox.h"
#include "canvas/CDesignWnd.h"
#include "output/Preview.h"
#include "properties/CFontCombo.h"
#include "properties/CSizeCombo.h"
#include "publish/BackgroundTask.h"
#include "publish/CPublishDlg.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDesktopServices>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolBar>
#include <QUndoStack>
#include <QUrl>

namespace {

QString StyleStepName(int commandId)
{
    switch (commandId) {
    case Id::StyleBold:
        return CMainFrame::tr("Bold %1");
    case Id::StyleItalic:
        return CMainFrame::tr("Italic %1");
    case Id::StyleUnderline:
        return CMainFrame::tr("Underline %1");
    case Id::StyleStrikeOut:
        return CMainFrame::tr("Strikeout %1");
    default:
        return CMainFrame::tr("Colour of %1");
    }
}

// The platform's keys for a standard command, then the program's own extra ones it lacks.
QList<QKeySequence> StandardKeysAnd(QKeySequence::StandardKey standard, const QList<QKeySequence>& extra)
{
    QList<QKeySequence> keys = QKeySequence::keyBindings(standard);
    for (const QKeySequence& key : extra)
        if (!keys.contains(key))
            keys.append(key);
    return keys;
}

} // namespace

struct CMainFrame::CanvasCommand
{
    int id;
    const char* text;
    QList<QKeySequence> keys;
    void (CDesignWnd::*run)();
};

void CMainFrame::AddCanvasCommands(QMenu* menu, const QList<CanvasCommand>& commands)
{
    for (const CanvasCommand& command : commands) {
        QAction* action = AddMenuCommand(menu, command.id, tr(command.text));
        action->setShortcuts(command.keys);
        connect(action, &QAction::triggered, m_canvas, command.run);
    }
}

QAction* CMainFrame::AddMenuCommand(QMenu* menu, int commandId, const QString& text)
{
    QAction* action = menu->addAction(text);
    action->setData(commandId);
    action->setStatusTip(StringTable::Prompt(commandId));
    m_menuActions.insert(commandId, action);
    return action;
}

void CMainFrame::CreateMenu()
{
    CreateFileMenu();
    CreateEditMenu();
    CreateViewMenu();

    QMenu* draw = menuBar()->addMenu(tr("&Draw"));
    for (const ToolCommand& command : kToolCommands) {
        QAction* action = AddMenuCommand(draw, command.menuId, tr(command.menuText));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, tool = command.tool] { OnTool(int(tool)); });
    }

    QMenu* help = menuBar()->addMenu(tr("&Help"));
    QAction* manual = help->addAction(tr("Quillory &Help"));
    manual->setShortcuts(QKeySequence::HelpContents);
    connect(manual, &QAction::triggered, this,
            [this] { QDesktopServices::openUrl(QUrl::fromLocalFile(m_manualPath)); });
    connect(AddMenuCommand(help, Id::AppAbout, tr("&About...")), &QAction::triggered, this,
            &CMainFrame::AboutRequested);

    // Menu items show the state of the moment they are opened.
    for (QMenu* menu : menuBar()->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly))
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateMenuStates);
}

void CMainFrame::CreateFileMenu()
{
    QMenu* file = menuBar()->addMenu(tr("&File"));
    QAction* newDesign = AddMenuCommand(file, Id::FileNew, tr("&New from Picture..."));
    newDesign->setShortcuts(QKeySequence::New);
    connect(newDesign, &QAction::triggered, this, [this] {
        if (!MaybeSave())
            return;
        const QString path = m_chooseFile(FileChoice::OpenPicture);
        if (!path.isEmpty())
            StartDesignOnPicture(path);
    });
    QAction* open = AddMenuCommand(file, Id::FileOpen, tr("&Open..."));
    open->setShortcuts(QKeySequence::Open);
    connect(open, &QAction::triggered, this, [this] {
        if (!MaybeSave())
            return;
        const QString path = m_chooseFile(FileChoice::OpenDesign);
        if (!path.isEmpty())
            OpenDesign(path);
    });
    QAction* addPictures = file->addAction(tr("Add P&ictures..."));
    addPictures->setObjectName(QStringLiteral("addPicturesAction"));
    addPictures->setStatusTip(tr("Copy pictures into your own picture folder, for the gallery"));
    connect(addPictures, &QAction::triggered, this, [this] { AddPictures(m_choosePictures()); });
    m_recentMenu = file->addMenu(tr("Open &Recent"));
    m_recentMenu->setObjectName(QStringLiteral("recentMenu"));
    m_recentMenu->menuAction()->setStatusTip(StringTable::Prompt(Id::FileRecent));
    m_menuActions.insert(Id::FileRecent, m_recentMenu->menuAction());
    connect(m_recentMenu, &QMenu::aboutToShow, this, &CMainFrame::FillRecentMenu);
    QAction* save = AddMenuCommand(file, Id::FileSave, tr("&Save"));
    save->setShortcuts(QKeySequence::Save);
    connect(save, &QAction::triggered, this, &CMainFrame::SaveDesign);
    QAction* saveAs = AddMenuCommand(file, Id::FileSaveAs, tr("Save &As..."));
    // Not every desktop has a key for Save As; the program keeps its own there.
    saveAs->setShortcuts(
        StandardKeysAnd(QKeySequence::SaveAs, {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}));
    connect(saveAs, &QAction::triggered, this, &CMainFrame::SaveDesignAs);
    connect(AddMenuCommand(file, Id::FileSaveAsNewPopup, tr("Save as New &Popup...")), &QAction::triggered,
            this, &CMainFrame::SaveAsNewPopup);
    file->addSeparator();
    connect(AddMenuCommand(file, Id::Preview, tr("Pre&view...")), &QAction::triggered, this,
            &CMainFrame::OnPreview);
    connect(AddMenuCommand(file, Id::Publish, tr("Pu&blish...")), &QAction::triggered, this,
            &CMainFrame::OnPublish);
    file->addSeparator();
    QAction* exit = AddMenuCommand(file, Id::AppExit, tr("E&xit"));
    exit->setShortcuts(QKeySequence::Quit);
    connect(exit, &QAction::triggered, this, &QWidget::close);
}

void CMainFrame::CreateEditMenu()
{
    QMenu* edit = menuBar()->addMenu(tr("&Edit"));
    QUndoStack& stack = m_canvas->UndoStack();
    // The stack's own actions carry the step's name ("Undo Move Link #2") and enable themselves.
    QAction* undo = stack.createUndoAction(edit, tr("&Undo"));
    QAction* redo = stack.createRedoAction(edit, tr("&Redo"));
    // The step's name goes into a whole sentence, so that a language can place it ("Rückgängig: %1").
    connect(&stack, &QUndoStack::undoTextChanged, undo, [undo](const QString& step) {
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
    disconnect(redo, &QAction::triggered, &stack, nullptr);
    connect(undo, &QAction::triggered, m_canvas, &CDesignWnd::Undo);
    connect(redo, &QAction::triggered, m_canvas, &CDesignWnd::Redo);
    for (const auto& [action, id] : {std::pair{undo, Id::EditUndo}, std::pair{redo, Id::EditRedo}}) {
        action->setData(id);
        action->setStatusTip(StringTable::Prompt(id));
        m_menuActions.insert(id, action);
        edit->addAction(action);
    }
    edit->addSeparator();

    AddCanvasCommands(edit,
                      {
                          {Id::EditCut, QT_TR_NOOP("Cu&t"),
                           StandardKeysAnd(QKeySequence::Cut, {QKeySequence(Qt::SHIFT | Qt::Key_Delete)}),
                           &CDesignWnd::CutSelection},
                          {Id::EditCopy, QT_TR_NOOP("&Copy"),
                           StandardKeysAnd(QKeySequence::Copy, {QKeySequence(Qt::CTRL | Qt::Key_Insert)}),
                           &CDesignWnd::CopySelection},
                          {Id::EditPaste, QT_TR_NOOP("&Paste"),
                           StandardKeysAnd(QKeySequence::Paste, {QKeySequence(Qt::SHIFT | Qt::Key_Insert)}),
                           &CDesignWnd::Paste},
                          {Id::EditDuplicate,
                           QT_TR_NOOP("&Duplicate"),
                           {QKeySequence(Qt::CTRL | Qt::Key_D)},
                           &CDesignWnd::DuplicateSelection},
                      });
    // The Delete key stays with the canvas and the object list, which each delete what they select;
    // the menu only shows it.
    QAction* remove = AddMenuCommand(edit, Id::EditDelete, tr("De&lete"));
    remove->setShortcuts(QKeySequence::Delete);
    remove->setShortcutContext(Qt::WidgetShortcut);
    connect(remove, &QAction::triggered, this,
            [this] { m_canvas->DeleteDesignObject(m_canvas->GetSelectedObject()); });

    connect(QApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::UpdateEditActions);
    connect(&stack, &QUndoStack::cleanChanged, this, &CMainFrame::UpdateModifiedMark);
}

void CMainFrame::CreateViewMenu()
{
    QMenu* view = menuBar()->addMenu(tr("&View"));
    // The scale of the moment heads the menu; it is no command.
    m_zoomShown = view->addAction(QString());
    m_zoomShown->setObjectName(QStringLiteral("zoomShown"));
    m_zoomShown->setEnabled(false);
    view->addSeparator();
    // Ctrl+= is Ctrl++ without Shift on most keyboards.
    AddCanvasCommands(view,
                      {
                          {Id::ViewZoomIn, QT_TR_NOOP("Zoom &In"),
                           StandardKeysAnd(QKeySequence::ZoomIn, {QKeySequence(Qt::CTRL | Qt::Key_Equal)}),
                           &CDesignWnd::ZoomIn},
                          {Id::ViewZoomOut, QT_TR_NOOP("Zoom &Out"),
                           QKeySequence::keyBindings(QKeySequence::ZoomOut), &CDesignWnd::ZoomOut},
                          {Id::ViewActualSize,
                           QT_TR_NOOP("&Actual Size"),
                           {QKeySequence(Qt::CTRL | Qt::Key_0)},
                           &CDesignWnd::ZoomToActualSize},
                          {Id::ViewFitToWindow, QT_TR_NOOP("&Fit to Window"), {}, &CDesignWnd::ZoomToFit},
                      });
    connect(m_canvas, &CDesignWnd::ZoomChanged, this, &CMainFrame::UpdateZoomStates);
    UpdateZoomStates();
}

void CMainFrame::UpdateZoomStates()
{
    const ViewZoom zoom(m_canvas->ZoomPercent());
    m_zoomShown->setText(tr("Zoom: %1 %").arg(zoom.Percent()));
    m_menuActions.value(Id::ViewZoomIn)->setEnabled(zoom.LargerStep() != zoom.Percent());
    m_menuActions.value(Id::ViewZoomOut)->setEnabled(zoom.SmallerStep() != zoom.Percent());
    m_menuActions.value(Id::ViewActualSize)->setEnabled(!zoom.IsActualSize());
}

void CMainFrame::CreateAccelerators()
{
    // The keys for moving between panes are taken by the window and do nothing.
    for (const QKeySequence& key : {QKeySequence(Qt::Key_F6), QKeySequence(Qt::SHIFT | Qt::Key_F6)})
        new QShortcut(key, this);
}

void CMainFrame::UpdateEditActions()
{
    if (!m_canvas)
        return;
    const bool selected = m_canvas->GetSelectedObject() != nullptr;
    for (const int id : {Id::EditCut, Id::EditCopy, Id::EditDuplicate, Id::EditDelete})
        m_menuActions.value(id)->setEnabled(selected);
    m_menuActions.value(Id::EditPaste)->setEnabled(m_canvas->CanPaste());
    const bool hasPicture = m_canvas->HasPicture();
    for (const int id : {Id::FileSave, Id::FileSaveAs, Id::FileSaveAsNewPopup})
        m_menuActions.value(id)->setEnabled(hasPicture);
}

void CMainFrame::UpdateMenuStates()
{
    const bool hasPicture = m_canvas->HasPicture();
    const int tool = int(m_canvas->GetTool());
    m_menuActions.value(Id::Preview)->setEnabled(hasPicture);
    m_menuActions.value(Id::Publish)->setEnabled(hasPicture);
    for (const ToolCommand& command : kToolCommands) {
        QAction* action = m_menuActions.value(command.menuId);
        action->setEnabled(hasPicture);
        action->setChecked(int(command.tool) == tool);
    }
    UpdateEditActions();
}

void CMainFrame::UpdateToolButtons()
{
    const bool hasPicture = m_canvas->HasPicture();
    const int tool = int(m_canvas->GetTool());
    for (const ToolCommand& command : kToolCommands) {
        QAction* action = m_toolbarActions.value(command.buttonId);
        action->setEnabled(hasPicture);
        action->setChecked(int(command.tool) == tool);
    }
    m_publishButton->setEnabled(hasPicture);
    m_previewButton->setEnabled(hasPicture);
    UpdateMenuStates();
}

void CMainFrame::UpdateStyleBar()
{
    CDesignObject* selected = m_canvas ? m_canvas->GetSelectedObject() : nullptr;
    for (int id = Id::StyleBold; id <= Id::StyleTextColor; ++id) {
        QAction* action = m_toolbarActions.value(id);
        action->setEnabled(selected && selected->SupportsStyle(id));
        action->setChecked(selected && selected->IsStyleOn(id));
    }
    // Disabled lists keep showing the last object's face and size.
    const bool styled = selected && selected->SupportsStyle(Id::StyleTextColor);
    if (styled) {
        m_fontCombo->SelectFaceName(selected->GetFaceName());
        m_sizeCombo->SelectPointSize(selected->GetPointSize());
    }
    m_fontCombo->setEnabled(styled);
    m_sizeCombo->setEnabled(styled);
}

void CMainFrame::OnTool(int tool)
{
    m_canvas->SetTool(DesignTool(tool));
    UpdateToolButtons();
}

void CMainFrame::OnStyleCommand(int commandId)
{
    if (CDesignObject* selected = m_canvas->GetSelectedObject())
        m_canvas->EditObject(selected, StyleStepName(commandId).arg(selected->GetName()),
                             [selected, commandId] { selected->ApplyStyle(commandId); });
    // A checkable button toggles itself when clicked; its look is the object's state, not the click's.
    UpdateStyleBar();
}

void CMainFrame::OnFontChosen()
{
    CDesignObject* selected = m_canvas->GetSelectedObject();
    FontDescription chosen;
    if (selected && m_fontCombo->GetSelectedLogFont(chosen) >= 0)
        m_canvas->EditObject(selected, tr("Font of %1").arg(selected->GetName()),
                             [selected, &chosen] { selected->SetFaceName(chosen.faceName); });
}

void CMainFrame::OnSizeChosen()
{
    CDesignObject* selected = m_canvas->GetSelectedObject();
    if (!selected)
        return;
    if (const int points = m_sizeCombo->GetSelectedPointSize(); points != 0)
        m_canvas->EditObject(selected, tr("Size of %1").arg(selected->GetName()),
                             [selected, points] { selected->SetPointSize(points); });
}

void CMainFrame::OnObjectListSelChange(CDesignObject* object)
{
    if (object)
        m_canvas->SetSelection(object);
}

void CMainFrame::OnPreview()
{
    CommitEditing();
    CPopupDocument& document = m_canvas->GetDocument();
    if (!document.HasPicture())
        return;
    QUrl page;
    const auto outcome =
        BackgroundTask::Run(this, tr("Preparing the preview..."), [&](const std::atomic_bool& cancelled) {
            return Preview::WriteFiles(document, m_templateText, m_transparentPicturePath, &page, &cancelled);
        });
    if (outcome == BackgroundTask::Outcome::Done)
        (m_openPreview ? m_openPreview : Preview::Opener(Preview::OpenWithDesktop))(page);
    // Arrow keys move the selection again, not the entry of whatever list had the focus.
    m_canvas->setFocus();
}

void CMainFrame::OnPublish()
{
    CommitEditing();
    CPublishDlg wizard(m_canvas->GetDocument(), m_templateText, m_transparentPicturePath, this);
    wizard.SetOptions(m_publishOptions);
    wizard.SetRepublishing(m_republishing);
    if (m_runWizard ? m_runWizard(wizard) : wizard.exec() == QDialog::Accepted) {
        // What was published is kept with the design, "Do not publish" too, and its files now stand
        // under its name.
        const PublishOptions chosen = wizard.GatherOptions();
        if (!(chosen == m_publishOptions)) {
            m_publishOptions = chosen;
            m_optionsChanged = true;
        }
        m_republishing = true;
        UpdateModifiedMark();
    }
    m_canvas->setFocus();
}
