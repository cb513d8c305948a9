// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "publish/CPublishDlg.h"
#include "publish/FtpWorkers.h"

#include <QIcon>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <mutex>

class FtpClient;
class QMessageBox;
class QProgressBar;
class QTreeWidget;
class QTreeWidgetItem;

// Wizard page 3: the server's folders as a tree, filled as folders are opened, and the upload of the
// popup's files into the chosen one. Network work runs on workers (FtpWorkers); every control is
// touched on the user-interface thread only.
class CFtpDlg : public FtpPage
{
    Q_OBJECT
public:
    static constexpr int kDialogId = 138;
    static constexpr int kImagesId = 139;
    static constexpr int kTreeId = 1014;
    static constexpr int kProgressId = 1016;
    static constexpr int kStatusId = 1017;

    // The item value of every tree item.
    enum TreeItemState
    {
        Plain = 0,
        Unlisted = 1,
        Requested = 2
    };
    // Pictures of the tree.
    enum
    {
        FolderImage = 0,
        ServerImage = 1
    };

    // The wizard's pages this page sends the user back to.
    enum Page
    {
        PositionPage = 0,
        OptionsPage = 1,
        CredentialsPage = 2,
        FolderPage = 3
    };

    // Items added to the tree per turn of the event loop, so that a huge folder does not freeze it.
    static constexpr int kItemsPerBatch = 5000;

    // Makes the client of each new connection; the default one uses the system's certificates.
    using ClientFactory = std::function<std::unique_ptr<FtpClient>()>;
    // Asks the user whether to trust an SSH server's host key that this computer does not know; true
    // trusts it. The default one runs the HostKeyQuestion box.
    using HostKeyRunner =
        std::function<bool(const QString& host, const QString& keyType, const QString& fingerprint)>;

    explicit CFtpDlg(CPublishDlg& wizard, ClientFactory clientFactory = {});
    // Aborts what the workers are doing and waits for them.
    ~CFtpDlg() override;

    void Connect(const QString& server, const QString& user, const QString& password) override;
    void StartUpload(const QString& folder, const QStringList& files) override;

    void SetHostKeyRunner(HostKeyRunner runner) { m_runHostKey = std::move(runner); }
    // The question about an unknown host key, with its SHA-256 fingerprint: "Trust" or "Cancel".
    static QMessageBox* HostKeyQuestion(QWidget* parent, const QString& host, const QString& keyType,
                                        const QString& fingerprint);

    // Folder paths in the server's own bytes, which may not be UTF-8.
    QByteArray FolderPath(const QTreeWidgetItem* item) const;
    QByteArray SelectedPath() const;

    // After an upload: the files of those names that were in the folder before, and those whose
    // stored size the server told neither by SIZE nor in the folder's listing.
    QStringList ReplacedFiles() const override { return m_replaced; }
    QStringList UnverifiedFiles() const override { return m_unverified; }

    QTreeWidget* Tree() const { return m_tree; }
    QProgressBar* Progress() const { return m_progress; }
    bool IsListing() const { return m_listing; }

private:
    // One connection and the lock that lets one job at a time use it.
    struct Connection
    {
        std::unique_ptr<FtpClient> client;
        std::mutex busy;
    };
    struct FolderListJob
    {
        QByteArray path;
        QTreeWidgetItem* item = nullptr;
        QList<QByteArray> names;
        bool cut = false;
        QString error; // why the listing failed, empty when it did not
    };
    struct UploadJob
    {
        QByteArray remoteFolder; // the selected folder, read while the tree could not change
        QString folder;
        QStringList files; // in upload order, the script last
    };

    void OnRootListed(const QByteArray& rootPath, const FolderListJob& job);
    void OnConnectFailed(const QString& text);
    void OnFolderListed(const FolderListJob& job);
    void AddFolders(QTreeWidgetItem* parent, QList<QByteArray> names, qsizetype from, QStringList notes,
                    int generation);
    std::unique_ptr<FtpClient> MakeClient();
    static QStringList FilesThere(FtpClient& client, const QStringList& names);
    void OnUploadFailed();
    void OnProgress(int percent);

    void OnItemExpanded(QTreeWidgetItem* item);
    void ResetTree(const QString& status);
    QTreeWidgetItem* AddRoot();
    QTreeWidgetItem* NewFolder(const QByteArray& name) const;
    void CloseConnection();

    CPublishDlg& m_wizard;
    ClientFactory m_clientFactory;
    HostKeyRunner m_runHostKey;
    QList<QIcon> m_images;
    std::shared_ptr<Connection> m_connection;
    QString m_server;
    QString m_user;
    QString m_password;
    QByteArray m_rootPath;
    bool m_listing = false;
    QStringList m_replaced;
    QStringList m_unverified;
    // Counts connections; a report from a worker of an earlier one finds the tree rebuilt and is dropped.
    int m_generation = 0;
    QTreeWidget* m_tree;
    QProgressBar* m_progress;
    FtpWorkers m_workers; // last: it goes first, while everything its workers report to is whole
};
