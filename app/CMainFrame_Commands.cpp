// The main window's menu, accelerators and command handlers, and the state of its buttons.

#include "app/CMainFrame.h"

#include "app/CObjectListBox.h"
#include "canvas/CDesignWnd.h"
#include "canvas/DesignTool.h"
#include "output/Preview.h"
#include "properties/CFontCombo.h"
#include "properties/CSizeCombo.h"
#include "publish/BackgroundTask.h"
#include "publish/CPublishDlg.h"
#include "res/CommandIds.h"
#include "res/StringTable.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QShortcut>
#include <QToolBar>

namespace {
constexpr int kDrawArrow = 32777;
constexpr int kDrawRectangle = 32778;
constexpr int kDrawText = 32779;
} // namespace

void CMainFrame::CreateMenu()
{
    auto addItem = [this](QMenu* menu, int commandId, const QString& text) {
        QAction* action = menu->addAction(text);
        action->setData(commandId);
        action->setStatusTip(StringTable::Prompt(commandId));
        m_menuActions.insert(commandId, action);
        return action;
    };

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    connect(addItem(file, Id::Preview, QStringLiteral("Preview...")), &QAction::triggered, this,
            &CMainFrame::OnPreview);
    connect(addItem(file, Id::Publish, QStringLiteral("Publish...")), &QAction::triggered, this,
            &CMainFrame::OnPublish);
    file->addSeparator();
    connect(addItem(file, Id::AppExit, QStringLiteral("E&xit")), &QAction::triggered, this, &QWidget::close);

    QMenu* draw = menuBar()->addMenu(QStringLiteral("&Draw"));
    const std::pair<int, const char*> tools[] = {
        {kDrawArrow, "Arrow"}, {kDrawRectangle, "Rectangle"}, {kDrawText, "Text"}};
    for (int tool = 0; tool < 3; ++tool) {
        QAction* action = addItem(draw, tools[tool].first, QString::fromLatin1(tools[tool].second));
        action->setCheckable(true);
        connect(action, &QAction::triggered, this, [this, tool] { OnTool(tool); });
    }

    QMenu* help = menuBar()->addMenu(QStringLiteral("&Help"));
    connect(addItem(help, Id::AppAbout, QStringLiteral("&About...")), &QAction::triggered, this,
            &CMainFrame::AboutRequested);

    // Menu items show the state of the moment they are opened.
    for (QMenu* menu : {file, draw, help})
        connect(menu, &QMenu::aboutToShow, this, &CMainFrame::UpdateMenuStates);
}

void CMainFrame::CreateAccelerators()
{
    // The program has no clipboard, undo or pane commands: these keys are taken by the window and do
    // nothing, unless a text field with the focus uses them itself.
    const QKeySequence keys[] = {
        QKeySequence(Qt::CTRL | Qt::Key_C), QKeySequence(Qt::CTRL | Qt::Key_Insert),
        QKeySequence(Qt::CTRL | Qt::Key_V), QKeySequence(Qt::SHIFT | Qt::Key_Insert),
        QKeySequence(Qt::CTRL | Qt::Key_X), QKeySequence(Qt::SHIFT | Qt::Key_Delete),
        QKeySequence(Qt::CTRL | Qt::Key_Z), QKeySequence(Qt::ALT | Qt::Key_Backspace),
        QKeySequence(Qt::Key_F6),           QKeySequence(Qt::SHIFT | Qt::Key_F6),
    };
    for (const QKeySequence& key : keys)
        new QShortcut(key, this);
}

void CMainFrame::UpdateMenuStates()
{
    const bool hasPicture = m_canvas->HasPicture();
    const int tool = int(m_canvas->GetTool());
    m_menuActions.value(Id::Preview)->setEnabled(hasPicture);
    m_menuActions.value(Id::Publish)->setEnabled(hasPicture);
    const int drawIds[] = {kDrawArrow, kDrawRectangle, kDrawText};
    for (int i = 0; i < 3; ++i) {
        QAction* action = m_menuActions.value(drawIds[i]);
        action->setEnabled(hasPicture);
        action->setChecked(i == tool);
    }
}

void CMainFrame::UpdateToolButtons()
{
    const bool hasPicture = m_canvas->HasPicture();
    const int tool = int(m_canvas->GetTool());
    const int toolIds[] = {Id::ToolSelect, Id::ToolArea, Id::ToolText};
    for (int i = 0; i < 3; ++i) {
        QAction* action = m_toolbarActions.value(toolIds[i]);
        action->setEnabled(hasPicture);
        action->setChecked(i == tool);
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
        selected->ApplyStyle(commandId);
    // A checkable button toggles itself when clicked; its look is the object's state, not the click's.
    UpdateStyleBar();
}

void CMainFrame::OnFontChosen()
{
    CDesignObject* selected = m_canvas->GetSelectedObject();
    FontDescription chosen;
    if (selected && m_fontCombo->GetSelectedLogFont(chosen) >= 0)
        selected->SetFaceName(chosen.faceName);
}

void CMainFrame::OnSizeChosen()
{
    CDesignObject* selected = m_canvas->GetSelectedObject();
    if (!selected)
        return;
    if (const int points = m_sizeCombo->GetSelectedPointSize(); points != 0)
        selected->SetPointSize(points);
}

void CMainFrame::OnObjectListSelChange(CDesignObject* object)
{
    if (object)
        m_canvas->SetSelection(object);
}

void CMainFrame::OnPreview()
{
    CPopupDocument& document = m_canvas->GetDocument();
    if (!document.HasPicture())
        return;
    QUrl page;
    const auto outcome = BackgroundTask::Run(
        this, QStringLiteral("Preparing the preview..."), [&](const std::atomic_bool& cancelled) {
            return Preview::WriteFiles(document, m_templateText, m_transparentPicturePath, &page, &cancelled);
        });
    if (outcome == BackgroundTask::Outcome::Done)
        Preview::OpenWithDesktop(page);
}

void CMainFrame::OnPublish()
{
    CPublishDlg(m_canvas->GetDocument(), m_templateText, m_transparentPicturePath, this).exec();
}
