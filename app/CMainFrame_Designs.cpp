// SPDX-License-Identifier: GPL-3.0-or-later
// The main window's designs: starting one on a picture, opening, saving, the recent list, and asking
// before a modified design is discarded.

#include "app/CMainFrame.h"

#include "app/CObjectListBox.h"
#include "canvas/CDesignWnd.h"
#include "model/CAreaObject.h"
#include "model/CTextObject.h"
#include "output/DesignFile.h"
#include "output/DesignLock.h"
#include "output/Logging.h"

#include <QDir>
#include <QFileInfo>
#include <QMenu>
#include <QSettings>
#include <QUndoStack>

namespace {

// FillRecentMenu numbers the entries from 1, so with at most eight of them each access key is a
// single digit.
constexpr int kMaxRecentDesigns = 8;
const QString kRecentKey = QStringLiteral("Settings/RecentDesigns");
const QString kDesignSuffix = QStringLiteral(".quillory");

} // namespace

// Two records of change are combined: the undo stack's clean state and m_optionsChanged for the
// publish options. Both have to be reset after a load or save, or the design still counts as
// modified. Without a picture nothing counts as modified.
bool CMainFrame::IsDesignModified() const
{
    return m_canvas->HasPicture() && (!m_canvas->UndoStack().isClean() || m_optionsChanged);
}

void CMainFrame::UpdateModifiedMark()
{
    // Only a title made from the file has a place for the mark.
    setWindowModified(!m_currentFile.isEmpty() && IsDesignModified());
}

void CMainFrame::SetCurrentFile(const QString& path)
{
    m_currentFile = path;
    // A saved design is named by its file, with the mark of unsaved changes; one never saved keeps the
    // program's own title.
    setWindowFilePath(path);
    if (path.isEmpty())
        setWindowTitle(QStringLiteral("Quillory v1.0"));
    else if (m_readOnly)
        setWindowTitle(tr("%1[*] (read-only)").arg(QFileInfo(path).fileName()));
    else
        setWindowTitle(QString());
    UpdateModifiedMark();
}

// Marks path as open in this window. False when the user would rather not open a design that another
// Quillory has open; readOnly then says whether it is opened without the mark.
bool CMainFrame::LockDesign(const QString& path, std::unique_ptr<DesignLock>& lock, bool& readOnly)
{
    readOnly = false;
    if (m_lock && m_lock->LockedPath() == path)
        return true;
    lock = std::make_unique<DesignLock>();
    if (lock->Acquire(path) != DesignLock::Result::HeldByOther)
        return true;
    const QString holder = lock->Holder();
    lock.reset();
    const QMessageBox::StandardButton answer =
        m_askAboutLock
            ? m_askAboutLock(holder)
            : QMessageBox::question(
                  this, QStringLiteral("Quillory"),
                  tr("%1 is open in another Quillory (%2).\nOpen it read-only? You can save your changes "
                     "under another name.")
                      .arg(QFileInfo(path).fileName(), holder),
                  QMessageBox::Open | QMessageBox::Cancel, QMessageBox::Cancel);
    readOnly = answer == QMessageBox::Open;
    return readOnly;
}

void CMainFrame::ReportMessage(const QString& text)
{
    if (m_reportMessage)
        m_reportMessage(text);
}

void CMainFrame::CommitEditing()
{
    m_canvas->CommitEditing();
}

// True means the caller may go on and drop the current design. It is false when the user cancels
// and also when the chosen save fails or its file dialog is cancelled, so the design stays open.
bool CMainFrame::MaybeSave()
{
    // An edit still in progress has to reach the document first, or the test below could miss it.
    CommitEditing();
    if (!IsDesignModified())
        return true;
    // With no question installed the answer counts as Discard.
    switch (m_askToSave ? m_askToSave() : QMessageBox::Discard) {
    case QMessageBox::Save:
        return SaveDesign();
    case QMessageBox::Discard:
        return true;
    default:
        return false;
    }
}

bool CMainFrame::StartDesignOnPicture(const QString& path)
{
    QString error;
    if (!m_canvas->ChangePicture(path, &error)) {
        ReportMessage(
            tr("The picture could not be opened:\n%1\n%2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    m_canvas->GetDocument().ResetTextCounter();
    m_canvas->GetDocument().ResetLinkCounter();
    m_canvas->GetDocument().ResetButtonCounter();
    m_canvas->GetDocument().ResetShapeCounter();
    m_canvas->GetDocument().ResetPictureCounter();
    m_publishOptions = PublishOptions();
    m_canvas->SetPageWidth(m_publishOptions.pageWidth);
    m_optionsChanged = false;
    m_republishing = false;
    m_lock.reset();
    m_readOnly = false;
    SetCurrentFile(QString());
    UpdateToolButtons();
    update();
    return true;
}

bool CMainFrame::OpenDesign(const QString& path)
{
    const QString absolute = QFileInfo(path).absoluteFilePath();
    std::unique_ptr<DesignLock> lock;
    bool readOnly = false;
    if (!LockDesign(absolute, lock, readOnly))
        return false;
    DesignData design;
    QString error;
    if (!DesignFile::Load(path, design, &error)) {
        qCWarning(lcDesign).noquote() << "not opened:" << path << error;
        ReportMessage(
            tr("The design could not be opened:\n%1\n%2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    m_canvas->LoadDesign(design);
    m_publishOptions = design.options;
    m_canvas->SetPageWidth(m_publishOptions.pageWidth);
    m_optionsChanged = false;
    // Its files are on the user's site under its name already, or will be once it is published.
    m_republishing = true;
    if (lock)
        m_lock = std::move(lock);
    else if (readOnly)
        m_lock.reset();
    m_readOnly = readOnly;
    SetCurrentFile(absolute);
    AddRecentDesign(m_currentFile);
    UpdateToolButtons();
    update();
    return true;
}

bool CMainFrame::WriteDesign(const QString& path)
{
    CommitEditing();
    const QString absolute = QFileInfo(path).absoluteFilePath();
    std::unique_ptr<DesignLock> lock;
    if (!m_lock || m_lock->LockedPath() != absolute) {
        lock = std::make_unique<DesignLock>();
        if (lock->Acquire(absolute) == DesignLock::Result::HeldByOther) {
            ReportMessage(tr("The design could not be saved:\n%1\nIt is open in another Quillory (%2).")
                              .arg(QDir::toNativeSeparators(path), lock->Holder()));
            return false;
        }
    }
    QString error;
    if (!DesignFile::Save(path, DesignFile::Capture(m_canvas->GetDocument(), m_publishOptions), &error)) {
        qCWarning(lcDesign).noquote() << "not saved:" << path << error;
        ReportMessage(
            tr("The design could not be saved:\n%1\n%2").arg(QDir::toNativeSeparators(path), error));
        return false;
    }
    m_optionsChanged = false;
    m_canvas->UndoStack().setClean();
    if (lock)
        m_lock = std::move(lock);
    m_readOnly = false;
    SetCurrentFile(absolute);
    AddRecentDesign(m_currentFile);
    return true;
}

// An empty result means no file was chosen. Otherwise the suffix is added where it is missing:
// "shop" becomes "shop.quillory", while "shop.QUILLORY" stays as it is.
QString CMainFrame::ChooseDesignPath()
{
    QString path = m_chooseFile ? m_chooseFile(FileChoice::SaveDesign) : QString();
    if (!path.isEmpty() && !path.endsWith(kDesignSuffix, Qt::CaseInsensitive))
        path += kDesignSuffix;
    return path;
}

bool CMainFrame::SaveDesign()
{
    if (!m_canvas->HasPicture())
        return false;
    // A design open read-only is kept apart from the file another Quillory is working on.
    return m_currentFile.isEmpty() || m_readOnly ? SaveDesignAs() : WriteDesign(m_currentFile);
}

bool CMainFrame::SaveDesignAs()
{
    if (!m_canvas->HasPicture())
        return false;
    const QString path = ChooseDesignPath();
    return !path.isEmpty() && WriteDesign(path);
}

bool CMainFrame::SaveAsNewPopup()
{
    if (!m_canvas->HasPicture())
        return false;
    const QString path = ChooseDesignPath();
    if (path.isEmpty())
        return false;
    // The copy is a popup of its own: its files must not replace those of the design it came from.
    CPopupDocument& document = m_canvas->GetDocument();
    // Nor does it load through a line that names a .dat script: its script is published as .js.
    const QString oldName = document.GetName();
    const bool wasRepublishing = m_republishing;
    const bool wasScriptAsDat = m_publishOptions.scriptAsDat;
    document.NewName();
    m_republishing = false;
    m_publishOptions.scriptAsDat = false;
    if (!WriteDesign(path)) {
        document.SetName(oldName);
        m_republishing = wasRepublishing;
        m_publishOptions.scriptAsDat = wasScriptAsDat;
        return false;
    }
    return true;
}

QStringList CMainFrame::RecentDesigns()
{
    return QSettings().value(kRecentKey).toStringList();
}

void CMainFrame::AddRecentDesign(const QString& path)
{
    const QStringList before = RecentDesigns();
    QStringList recent = before;
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kMaxRecentDesigns)
        recent.removeLast();
    // Each write of the settings waits for the disk; saving or opening the first design again changes
    // nothing.
    if (recent != before)
        QSettings().setValue(kRecentKey, recent);
}

void CMainFrame::RemoveRecentDesign(const QString& path)
{
    QStringList recent = RecentDesigns();
    recent.removeAll(path);
    QSettings().setValue(kRecentKey, recent);
}

void CMainFrame::FillRecentMenu()
{
    m_recentMenu->clear();
    const QStringList recent = RecentDesigns();
    int number = 0;
    for (const QString& path : recent) {
        QAction* action = m_recentMenu->addAction(QStringLiteral("&%1 %2").arg(++number).arg(
            QDir::toNativeSeparators(path).replace(QLatin1Char('&'), QLatin1String("&&"))));
        action->setData(path);
        connect(action, &QAction::triggered, this, [this, path] {
            if (!QFileInfo::exists(path)) {
                RemoveRecentDesign(path);
                ReportMessage(tr("The design could not be opened:\n%1\nThe file no longer exists; it was "
                                 "removed from the recent designs.")
                                  .arg(QDir::toNativeSeparators(path)));
                return;
            }
            if (MaybeSave())
                static_cast<void>(OpenDesign(path));
        });
    }
    if (recent.isEmpty())
        m_recentMenu->addAction(tr("No recent designs"))->setEnabled(false);
}
