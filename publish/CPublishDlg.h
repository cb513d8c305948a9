// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/PopupExport.h"
#include "output/PublishOptions.h"
#include "publish/CCompleteDlg.h"

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class CConnectDlg;
class CPopupDocument;
class CPositionDlg;
class CPublishDlg;

class CSettingsDlg;
class QPushButton;
class QStackedWidget;

// The wizard's last page: the remote folder tree and the upload. The wizard only connects it and hands
// it the prepared files; the page reports back through SetPage, EnableButtons and FinishUpload, always on
// the user-interface thread. It is a child of the wizard and destroyed before the rest of it, so its
// destructor is the place to stop any worker that is still running.
class FtpPage : public QWidget
{
    Q_OBJECT
public:
    using QWidget::QWidget;

    // Connects anew with these texts; the page owns the connection.
    virtual void Connect(const QString& server, const QString& user, const QString& password) = 0;
    // Uploads the files of folder named in files, in that order; the last is the script.
    virtual void StartUpload(const QString& folder, const QStringList& files) = 0;
    // After an upload: the names that were on the server before it, and those whose stored size
    // could not be checked.
    virtual QStringList ReplacedFiles() const { return {}; }
    virtual QStringList UnverifiedFiles() const { return {}; }
};

// The publish wizard: position, display options, FTP account and remote folder, then either an export
// into a local folder or an upload, and at the end the completion dialog.
class CPublishDlg : public QDialog
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 136;
    static constexpr int kNextId = 1004;
    static constexpr int kPrevId = 1005;
    static constexpr int kPageWidth = 345;
    static constexpr int kPageHeight = 250;

    // The wizard's pages in the order they are walked.
    enum Page
    {
        kPositionPage = 0,
        kOptionsPage = 1,
        kCredentialsPage = 2,
        kFtpPage = 3,
        kPageCount = 4,
    };

    // Makes the FTP page for a wizard; none gives the real one (CFtpDlg).
    using FtpPageFactory = std::function<std::unique_ptr<FtpPage>(CPublishDlg& wizard)>;
    // The export folder, or empty when the user cancels.
    using FolderChooser = std::function<QString()>;
    // What the completion dialog is to show.
    struct Completion
    {
        bool saved = false; // exported into a folder; otherwise uploaded
        QList<CCompleteDlg::File> files;
        bool replaced = false;
        CCompleteDlg::ScriptNaming scriptNaming = CCompleteDlg::ScriptNaming::Unchanged;
        QStringList unverified; // uploaded files whose stored size the server did not tell
        QString clickOpener;    // the design's name when a click on the page opens the popup

        // The files' names in the order shown.
        QStringList Names() const
        {
            QStringList names;
            for (const CCompleteDlg::File& file : files)
                names << file.name;
            return names;
        }
    };
    using CompletionRunner = std::function<void(const Completion& completion)>;
    // Tells the user that something failed.
    using ErrorReporter = std::function<void(const QString& text)>;
    // Tells the user something worth knowing that failed nothing: the password was not kept.
    using NoticeReporter = std::function<void(const QString& text)>;

    CPublishDlg(CPopupDocument& document, const QByteArray& templateText,
                const QString& transparentPicturePath, QWidget* parent = nullptr,
                const FtpPageFactory& ftpPageFactory = {});
    ~CPublishDlg() override;

    void SetFolderChooser(FolderChooser chooser) { m_chooseFolder = std::move(chooser); }
    void SetCompletionRunner(CompletionRunner runner) { m_runCompletion = std::move(runner); }
    void SetErrorReporter(ErrorReporter reporter) { m_reportError = std::move(reporter); }
    void SetNoticeReporter(NoticeReporter reporter) { m_reportNotice = std::move(reporter); }

    int Page() const { return m_page; }
    void ShowPage();
    void SetPage(int index);
    void EnableButtons(bool prev, bool next);
    // Tells the user through the error reporter.
    void ReportError(const QString& text);
    // "Error while exporting files.", for every way that writing the files can fail.
    void ReportExportError(const QString& detail = {});
    // Called by the FTP page once everything is on the server; unverified names the files whose stored
    // size could not be checked.
    void FinishUpload(const QStringList& unverified = {});
    // The pages as they are now; read each time a script is written.
    PublishOptions GatherOptions() const;
    // Starts the options page from a design's stored display settings instead of a new design's.
    void SetDisplayOptions(const PublishOptions& options);
    // Starts every page from a design's stored options.
    void SetOptions(const PublishOptions& options);
    // The design's files were published under its name before: the completion dialog says they were replaced.
    void SetRepublishing(bool republishing) { m_republishing = republishing; }
    bool IsRepublishing() const { return m_republishing; }

    void OnNext();
    void OnPrev();

private:
    void Export();
    void PrepareUpload();
    // Shows the completion dialog, through the runner, for the files of a publication.
    void Complete(bool saved, const PublishedFiles& files, const QStringList& unverified = {});

    QByteArray m_templateText;
    CPopupDocument* m_document;
    QString m_transparentPicturePath;
    int m_page = kPositionPage;
    CSettingsDlg* m_optionsPage;
    CConnectDlg* m_credentialsPage;
    FtpPage* m_ftpPage;
    CPositionDlg* m_positionPage;
    QWidget* m_pages[kPageCount];
    QStackedWidget* m_stack;
    QPushButton* m_next;
    QPushButton* m_prev;
    QPushButton* m_cancel;

    bool m_republishing = false;
    // The design's script was published as .dat before this run.
    bool m_publishedAsDat = false;
    // What SetOptions gave: the options no page shows (the script's name) go on from here.
    PublishOptions m_givenOptions;
    // The files the upload carries, as they were prepared.
    PublishedFiles m_uploadFiles;
    FolderChooser m_chooseFolder;
    CompletionRunner m_runCompletion;
    ErrorReporter m_reportError;
    NoticeReporter m_reportNotice;
};
