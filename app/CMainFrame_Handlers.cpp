// SPDX-License-Identifier: GPL-3.0-or-later
// What the main window's commands do: designs, tools, text styles, Preview and Publish.

#include "app/CMainFrame.h"

#include "canvas/CDesignWnd.h"
#include "model/CDesignObject.h"
#include "net/PreviewServer.h"
#include "output/Logging.h"
#include "output/Preview.h"
#include "properties/CFontCombo.h"
#include "properties/CSizeCombo.h"
#include "publish/BackgroundTask.h"
#include "publish/CPublishDlg.h"

#include <QDir>
#include <QFileInfo>
#include <QUrl>

namespace {

QString StyleStepName(TextStyle style)
{
    switch (style) {
    case TextStyle::Bold:
        return CMainFrame::tr("Bold %1");
    case TextStyle::Italic:
        return CMainFrame::tr("Italic %1");
    case TextStyle::Underline:
        return CMainFrame::tr("Underline %1");
    case TextStyle::StrikeOut:
        return CMainFrame::tr("Strikeout %1");
    case TextStyle::Colour:
        break;
    }
    return CMainFrame::tr("Colour of %1");
}

} // namespace

void CMainFrame::OnNewFromPicture()
{
    if (!MaybeSave())
        return;
    const QString path = m_chooseFile(FileChoice::OpenPicture);
    if (!path.isEmpty())
        static_cast<void>(StartDesignOnPicture(path));
}

void CMainFrame::OnInsertPicture()
{
    const QString path = m_chooseFile(FileChoice::PlacePicture);
    if (path.isEmpty())
        return;
    QString error;
    if (!m_canvas->InsertPicture(path, &error))
        ReportMessage(
            tr("The picture could not be placed:\n%1\n%2").arg(QDir::toNativeSeparators(path), error));
}

void CMainFrame::OnOpenDesign()
{
    if (!MaybeSave())
        return;
    const QString path = m_chooseFile(FileChoice::OpenDesign);
    if (!path.isEmpty())
        static_cast<void>(OpenDesign(path));
}

void CMainFrame::UpdateStyleBar()
{
    UpdateActions();
    CDesignObject* selected = m_canvas ? m_canvas->GetSelectedObject() : nullptr;
    // Disabled lists keep showing the last object's face and size.
    const bool styled = selected && selected->SupportsStyle(TextStyle::Colour);
    if (styled) {
        m_fontCombo->SelectFaceName(selected->GetFaceName());
        m_sizeCombo->SelectPointSize(selected->GetPointSize());
    }
    m_fontCombo->setEnabled(styled);
    m_sizeCombo->setEnabled(styled);
}

void CMainFrame::OnTool(DesignTool tool)
{
    m_canvas->SetTool(tool);
    // The area tool's own button and menu item draw rectangles.
    if (tool == DesignTool::Area)
        m_canvas->SetAreaShape(AreaShape::Rect);
    UpdateToolButtons();
}

void CMainFrame::OnAreaShape(AreaShape shape)
{
    m_canvas->SetTool(DesignTool::Area);
    m_canvas->SetAreaShape(shape);
    UpdateToolButtons();
}

void CMainFrame::OnStyleCommand(TextStyle style)
{
    if (CDesignObject* selected = m_canvas->GetSelectedObject())
        m_canvas->EditObject(selected, StyleStepName(style).arg(selected->GetName()),
                             [selected, style] { selected->ApplyStyle(style); });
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

// A browser that cannot read this program's temporary folder (a snap or a Flatpak) can still load
// the preview from the loopback, where the page also gets cookies as on a site. Without the server
// the page is opened from the folder.
QUrl CMainFrame::ServePreview(const QUrl& page, const QStringList& files)
{
    if (!m_previewServer) {
        auto server = std::make_unique<PreviewServer>();
        QString reason;
        if (!server->Start(&reason)) {
            qCWarning(lcOutput) << "the preview is opened from its folder: no server" << reason;
            return page;
        }
        m_previewServer = std::move(server);
    }
    const QUrl served = m_previewServer->Serve(QFileInfo(page.toLocalFile()).absolutePath(), files);
    return served.isEmpty() ? page : served;
}

void CMainFrame::OnPreview()
{
    CommitEditing();
    CPopupDocument& document = m_canvas->GetDocument();
    if (!document.HasPicture())
        return;
    QUrl page;
    QStringList files;
    const auto outcome =
        BackgroundTask::Run(this, tr("Preparing the preview..."), [&](const std::atomic_bool& cancelled) {
            return Preview::WriteFiles(document, m_templateText, m_transparentPicturePath, m_publishOptions,
                                       &page, &cancelled, &files);
        });
    if (outcome == BackgroundTask::Outcome::Failed)
        qCWarning(lcOutput) << "the preview files could not be written for" << document.GetName();
    if (outcome == BackgroundTask::Outcome::Done)
        (m_openPreview ? m_openPreview
                       : Preview::Opener(Preview::OpenWithDesktop))(ServePreview(page, files));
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
            m_canvas->SetPageWidth(chosen.pageWidth);
            m_optionsChanged = true;
        }
        m_republishing = true;
        UpdateModifiedMark();
    }
    m_canvas->setFocus();
}
