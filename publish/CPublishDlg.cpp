// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/CPublishDlg.h"

#include "model/CTextObject.h"
#include "output/PhoneReadability.h"

#include "output/PopupExport.h"

#include "model/CAreaObject.h"
#include "model/CPopupDocument.h"
#include "output/AtomicFile.h"
#include "output/OutputFileSet.h"
#include "output/PopupPicture.h"
#include "output/PrivateTempFolder.h"
#include "output/ScriptTemplate.h"
#include "publish/BackgroundTask.h"
#include "publish/CCompleteDlg.h"
#include "publish/CConnectDlg.h"
#include "publish/CFtpDlg.h"
#include "publish/CPositionDlg.h"
#include "publish/CSettingsDlg.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QMessageBox>
#include <QPushButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Runs the publish wizard: its pages gather a PublishOptions, and the popup's files are then
// exported to a folder or uploaded by the FTP page. OnNext drives it, checking the options,
// passing the account to the FTP page and ending in Export or PrepareUpload. Both write files
// through BackgroundTask and meet again in Complete, which an upload reaches through FinishUpload.
// Between those steps m_uploadFiles keeps the names written for the upload and m_republishing
// whether files were replaced. The folder choice, the messages and the final dialog go through
// callable members that are tested before use.
bool HasCloseArea(const CPopupDocument& document)
{
    for (int i = 0; i < document.Objects().GetCount(); ++i) {
        // The cast gives null for objects of other types, which are passed over.
        const auto* area = dynamic_cast<const CAreaObject*>(document.Objects().GetAt(i));
        if (area && area->GetKind() == LinkKind::Close)
            return true;
    }
    return false;
}

} // namespace

// The wizard keeps a pointer to the document and reads it again when it writes files and reports
// the result, so the document must outlive it.
CPublishDlg::CPublishDlg(CPopupDocument& document, const QByteArray& templateText,
                         const QString& transparentPicturePath, QWidget* parent,
                         const FtpPageFactory& ftpPageFactory)
    : QDialog(parent), m_templateText(templateText), m_document(&document),
      m_transparentPicturePath(transparentPicturePath)
{
    setObjectName(QStringLiteral("publishDialog"));
    setWindowTitle(tr("Publish Popup"));

    m_stack = new QStackedWidget(this);
    m_stack->setObjectName(QStringLiteral("pageStack"));
    m_stack->setFixedSize(kPageWidth, kPageHeight);

    // Created in this order so that each page's own start-up (the stored account above all) runs before
    // the later ones exist.
    m_credentialsPage = new CConnectDlg(m_stack);
    m_optionsPage = new CSettingsDlg(m_stack);
    // The page is created while the wizard is half built: the position page, the buttons and the
    // handlers do not exist yet. Its constructor may keep the reference but must not call anything
    // that needs them. No factory, or a factory that returns null, leads to CFtpDlg.
    std::unique_ptr<FtpPage> ftpPage;
    if (ftpPageFactory)
        ftpPage = ftpPageFactory(*this);
    if (!ftpPage)
        ftpPage = std::make_unique<CFtpDlg>(*this);
    m_ftpPage = ftpPage.release();
    m_positionPage = new CPositionDlg(m_stack);

    m_optionsPage->SetHasCloseArea(HasCloseArea(document));
    m_positionPage->SetPictureSize(document.GetPictureSize());
    QList<QPair<QString, int>> texts;
    for (int i = 0; i < document.Objects().GetCount(); ++i) {
        const auto* text = dynamic_cast<const CTextObject*>(document.Objects().GetAt(i));
        // A text of blanks only has nothing to read, so it is left out of the check for phones.
        if (text && !text->GetText().trimmed().isEmpty())
            texts.append(
                {text->GetName(), PhoneReadability::FontPixels(text->GetStyle().m_font.Description())});
    }
    m_positionPage->SetTextSizes(texts);

    // OnNext and OnPrev move by one index, so the values of these constants set the order of the
    // steps, not the order in which the pages were created.
    m_pages[kPositionPage] = m_positionPage;
    m_pages[kOptionsPage] = m_optionsPage;
    m_pages[kCredentialsPage] = m_credentialsPage;
    m_pages[kFtpPage] = m_ftpPage;
    for (QWidget* page : m_pages) {
        page->setFixedSize(kPageWidth, kPageHeight);
        // Adding a page makes the stack its parent, which also gives the FTP page, released from
        // its unique_ptr above, an owner.
        m_stack->addWidget(page);
    }

    m_cancel = new QPushButton(tr("Cancel"), this);
    m_cancel->setObjectName(QStringLiteral("cancelButton"));
    // With this off, Enter presses the default button, Next, even while the focus is on Cancel;
    // Prev is treated alike.
    m_cancel->setAutoDefault(false);
    m_prev = new QPushButton(tr("<< &Prev"), this);
    m_prev->setObjectName(QStringLiteral("prevButton"));
    // The arrows would be read out as signs.
    m_prev->setAccessibleName(tr("Back"));
    m_prev->setAutoDefault(false);
    m_next = new QPushButton(tr("&Next>>"), this);
    m_next->setObjectName(QStringLiteral("nextButton"));
    m_next->setAccessibleName(tr("Next"));
    m_next->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->setContentsMargins(10, 0, 10, 10);
    buttons->addWidget(m_cancel);
    buttons->addStretch();
    buttons->addWidget(m_prev);
    buttons->addWidget(m_next);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(m_stack);
    layout->addLayout(buttons);
    // Keeps the dialog at the size its layout asks for, so the user cannot resize it around the
    // fixed pages.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(m_next, &QPushButton::clicked, this, &CPublishDlg::OnNext);
    connect(m_prev, &QPushButton::clicked, this, &CPublishDlg::OnPrev);
    connect(m_cancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(m_credentialsPage, &CConnectDlg::EnableButtonsRequested, this, &CPublishDlg::EnableButtons);

    m_chooseFolder = [this] {
        return QFileDialog::getExistingDirectory(this, tr("Please select folder for file exporting"),
                                                 QString(), QFileDialog::ShowDirsOnly);
    };
    m_runCompletion = [this](const Completion& completion) {
        // After an upload the wizard is already gone from the screen.
        CCompleteDlg dialog(completion.saved, completion.saved ? this : parentWidget());
        dialog.SetFiles(completion.files);
        dialog.SetReplaced(completion.replaced);
        dialog.SetScriptNaming(completion.scriptNaming);
        dialog.SetUnverifiedFiles(completion.unverified);
        dialog.SetClickOpener(completion.clickOpener);
        dialog.exec();
    };
    m_reportError = [this](const QString& text) {
        QMessageBox::critical(this, QStringLiteral("Quillory"), text);
    };
    m_reportNotice = [this](const QString& text) {
        QMessageBox::warning(this, QStringLiteral("Quillory"), text);
    };

    ShowPage();
}

// Deleting a child takes it out of its parent, so the stack does not delete the page a second
// time.
CPublishDlg::~CPublishDlg()
{
    // The FTP page may still have a worker running; it has to stop while the wizard is whole.
    delete m_ftpPage;
}

void CPublishDlg::ShowPage()
{
    m_stack->setCurrentWidget(m_pages[m_page]);
    // Nothing comes before the first page, so Prev is turned off, and the focus on Next lets Enter
    // go straight on. For the other pages the button states are left as they are.
    if (m_page == kPositionPage) {
        m_prev->setEnabled(false);
        m_next->setFocus();
    }
}

// Jumps without the work OnNext does on the way: no values are checked, no account is saved and no
// connection is started. The index goes straight into m_pages, so it must be one of the page
// constants.
void CPublishDlg::SetPage(int index)
{
    m_page = index;
    ShowPage();
}

void CPublishDlg::ReportError(const QString& text)
{
    if (m_reportError)
        m_reportError(text);
}

void CPublishDlg::ReportExportError(const QString& detail)
{
    const QString text = tr("Error while exporting files.");
    // Without a detail only the general sentence is shown; otherwise the detail follows on a line
    // of its own.
    ReportError(detail.isEmpty() ? text : text + QLatin1Char('\n') + detail);
}

void CPublishDlg::EnableButtons(bool prev, bool next)
{
    m_next->setEnabled(next);
    m_prev->setEnabled(prev);
}

PublishOptions CPublishDlg::GatherOptions() const
{
    // Starting from the options given to SetOptions carries along the fields that no page shows.
    // The rest is read from the controls at each call, which still works after done(), since that
    // only hides the wizard.
    PublishOptions options = m_givenOptions;
    options.closeAfterEnabled = m_optionsPage->IsCloseAfter();
    options.closeAfterMs = m_optionsPage->CloseAfterMs();
    options.repeatEnabled = m_optionsPage->IsRepeat();
    options.repeatIntervalMs = m_optionsPage->RepeatIntervalMs();
    options.repeatSeconds = m_optionsPage->RepeatSeconds();
    options.repeatUnit = m_optionsPage->RepeatPeriodUnit();
    // Writes its fields into options directly, so it has to come after the copy above.
    m_optionsPage->ApplyVisitorRules(options);
    options.doNotPublish = m_optionsPage->IsDoNotPublish();
    options.horizontalAlign = m_positionPage->HorizontalAlign();
    options.horizontalOffset = m_positionPage->HorizontalOffset();
    options.topOffset = m_positionPage->TopOffset();
    options.verticalAlign = m_positionPage->VerticalPlacement();
    options.pageWidth = m_positionPage->PageWidth();
    options.scriptAsDat = m_optionsPage->IsScriptAsDat();
    options.closeButton = m_optionsPage->HasCloseButton();
    options.backdrop = m_optionsPage->HasBackdrop();
    options.kind = m_optionsPage->Kind();
    options.slideCorner = m_optionsPage->Corner();
    options.barEdge = m_optionsPage->Edge();
    options.showTrigger = m_optionsPage->Trigger();
    options.showDelaySeconds = m_optionsPage->ShowDelaySeconds();
    options.showScrollPercent = m_optionsPage->ShowScrollPercent();
    options.inactivitySeconds = m_optionsPage->InactivitySeconds();
    options.exitIntentOnPhones = m_optionsPage->ExitIntentOnPhones();
    options.description = m_optionsPage->Description();
    return options;
}

void CPublishDlg::SetOptions(const PublishOptions& options)
{
    m_givenOptions = options;
    m_positionPage->SetPosition(options);
    m_optionsPage->SetTimingOptions(options);
    m_optionsPage->SetDisplayOptions(options);
    // Kept apart from the check box, which the user may change, so that Complete can tell a name
    // that was kept from one that was switched.
    m_publishedAsDat = options.scriptAsDat;
    m_optionsPage->SetScriptAsDat(options.scriptAsDat);
}

void CPublishDlg::SetDisplayOptions(const PublishOptions& options)
{
    // Changes the options page only; the position page and the options that GatherOptions starts
    // from stay as they were.
    m_optionsPage->SetDisplayOptions(options);
}

void CPublishDlg::OnNext()
{
    // The page names what is wrong; its values are not used until it is put right.
    if (m_page == kOptionsPage && !m_optionsPage->CheckValues())
        return;
    // A popup that is not to be published ends the wizard here, with an export in place of the
    // account and FTP pages.
    if (m_page == kOptionsPage && m_optionsPage->IsDoNotPublish()) {
        Export();
        return;
    }
    // The account page is about to be shown, and without a server name there is nothing to connect
    // to.
    if (m_page == kOptionsPage)
        m_next->setEnabled(!m_credentialsPage->ServerName().isEmpty());
    if (m_page == kPositionPage)
        m_prev->setEnabled(true);
    if (m_page == kCredentialsPage) {
        m_credentialsPage->SaveCredentials();
        // Said now, while the user still knows which password is meant; the page itself is about to go.
        const QString notice = m_credentialsPage->PasswordNotice();
        if (!notice.isEmpty() && m_reportNotice)
            m_reportNotice(notice);
        // The connection is started before the FTP page is shown, with the values as they stand on
        // the account page.
        m_ftpPage->Connect(m_credentialsPage->ServerName(), m_credentialsPage->UserName(),
                           m_credentialsPage->Password());
    }
    // On every page before the last, Next only turns the page; on the FTP page it falls through
    // and starts the upload.
    if (m_page < kFtpPage) {
        ++m_page;
        ShowPage();
        return;
    }
    PrepareUpload();
}

void CPublishDlg::OnPrev()
{
    // Relies on Prev being disabled on the first page, which ShowPage sees to; otherwise the index
    // would leave m_pages.
    --m_page;
    if (m_page == kPositionPage)
        m_next->setEnabled(true);
    ShowPage();
}

void CPublishDlg::Export()
{
    // Closing the folder dialog without a choice gives an empty path and leaves the wizard open.
    const QString chosen = m_chooseFolder ? m_chooseFolder() : QString();
    if (chosen.isEmpty())
        return;
    if (!QDir::isAbsolutePath(chosen)) {
        done(QDialog::Accepted);
        return;
    }
    // Removes redundant parts, so "/site/old/../popup" becomes "/site/popup".
    const QString folder = QDir::cleanPath(chosen);
    // Widgets may be read on the GUI thread only, so the options are gathered before the
    // background task starts.
    const PublishOptions options = GatherOptions();

    // The command line's export writes the same files the same way.
    PublishedFiles files;
    const auto outcome =
        BackgroundTask::Run(this, tr("Exporting files..."), [&](const std::atomic_bool& cancelled) {
            return ExportPopup(*m_document, folder, m_templateText, m_transparentPicturePath, options, &files,
                               &cancelled);
        });
    // Cancelled: back to the wizard, which can export again.
    if (outcome == BackgroundTask::Outcome::Cancelled)
        return;

    if (outcome == BackgroundTask::Outcome::Done) {
        // Replaced only when a file of one of these names was in the chosen folder before.
        m_republishing = files.replaced;
        // Shown before done(), while the wizard is still on the screen to be the parent of the
        // final dialog.
        Complete(true, files);
    } else {
        ReportExportError(files.error);
    }
    // Reached after a success and after a reported failure alike; a cancelled export has already
    // returned.
    done(QDialog::Accepted);
}

void CPublishDlg::PrepareUpload()
{
    // Whatever fails, the user hears of it and the wizard stays on its last page, ready to try again.
    const QString temp = PrivateTempFolder::Path();
    // An empty path means there is no temporary folder to write to, so nothing is started.
    if (temp.isEmpty()) {
        ReportExportError();
        return;
    }
    const PublishOptions options = GatherOptions();
    PublishedFiles files;
    const auto outcome =
        BackgroundTask::Run(this, tr("Preparing the upload..."), [&](const std::atomic_bool& cancelled) {
            return WritePopupFiles(*m_document, temp, m_templateText, m_transparentPicturePath, options,
                                   OutputPurpose::Publish, &files, &cancelled);
        });
    // A failure is reported here; a cancelled run shows no message. Both then leave through the
    // next test, and only a finished one goes on to the upload.
    if (outcome == BackgroundTask::Outcome::Failed)
        ReportExportError(files.error);
    if (outcome != BackgroundTask::Outcome::Done)
        return;
    // Stored before the upload starts, because FinishUpload takes the file names from here.
    m_uploadFiles = files;
    m_ftpPage->StartUpload(temp, files.Names());
}

void CPublishDlg::FinishUpload(const QStringList& unverified)
{
    // Takes the wizard off the screen first; the final dialog then gets the wizard's parent as its
    // own.
    done(QDialog::Accepted);
    // "Files replaced" only where the server held a file of one of these names before the upload.
    if (m_ftpPage && !m_uploadFiles.script.isEmpty())
        m_republishing = !m_ftpPage->ReplacedFiles().isEmpty();
    // A copy, so names filled in below do not enter m_uploadFiles. They leave the high-density and
    // web copies empty, and Complete then does not list those.
    PublishedFiles files = m_uploadFiles;
    // An upload the page started without this wizard's preparation names the set by the design alone.
    if (files.script.isEmpty()) {
        const OutputFileSet names(*m_document, GatherOptions());
        files.script = names.ScriptName();
        files.popupScript = names.PopupScriptName();
        files.picture = names.PictureName();
        files.transparent = names.TransparentName();
    }
    Complete(false, files, unverified);
}

void CPublishDlg::Complete(bool saved, const PublishedFiles& files, const QStringList& unverified)
{
    if (!m_runCompletion)
        return;
    Completion completion;
    completion.saved = saved;
    using Role = CCompleteDlg::FileRole;
    // The list runs from the script through the pictures to the transparent picture. The popup
    // script is added only when it has a name.
    completion.files = {{Role::Script, files.script}};
    if (!files.popupScript.isEmpty())
        completion.files.append({Role::PopupScript, files.popupScript});
    completion.files.append({Role::Picture, files.picture});
    // The copies that were not written (a background without the pixels for 2x) are not listed.
    for (const auto& [role, name] :
         {std::pair{Role::HighDensityPicture, files.picture2x}, std::pair{Role::WebPicture, files.webp},
          std::pair{Role::HighDensityWebPicture, files.webp2x}})
        if (!name.isEmpty())
            completion.files.append({role, name});
    completion.files.append({Role::MapPicture, files.transparent});
    completion.replaced = m_republishing;
    // Set only for a design whose stored options had the script as .dat: with the box still
    // checked it is KeptAsDat, with the box cleared SwitchedToJs. For any other design the field
    // keeps its initial value.
    if (m_publishedAsDat)
        completion.scriptNaming = GatherOptions().scriptAsDat ? CCompleteDlg::ScriptNaming::KeptAsDat
                                                              : CCompleteDlg::ScriptNaming::SwitchedToJs;
    completion.unverified = unverified;
    // Only a popup opened by a click needs an opener, so for other triggers the name is left
    // unset.
    if (GatherOptions().showTrigger == ShowTrigger::OnClick)
        completion.clickOpener = m_document->GetName();
    m_runCompletion(completion);
}
