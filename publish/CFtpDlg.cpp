// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/CFtpDlg.h"

#include "net/FtpClient.h"
#include "platform/IconStrip.h"

#include <QDir>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Runs the server side of publishing: connecting, showing remote folders as a lazily filled tree,
// and uploading files into the selected folder. Connect, an opened folder and StartUpload each
// start a worker job that locks the shared connection, does the network calls and hands its result
// back through FtpWorkers::Report to a handler that touches the controls. Jobs carry the value
// m_generation had when they started, and their handlers do nothing once a newer Connect has
// raised it. m_listing admits one folder listing at a time, from the request until the last batch
// of items is in the tree.
constexpr int kStateRole = Qt::UserRole;

// A published script: the one the page loads (.js, or .dat for an older design) and the popup's own.
bool IsScript(const QString& name)
{
    return name.endsWith(QLatin1String(".js")) || name.endsWith(QLatin1String(".dat"));
}
// The folder's name as the server sent it; the text shown may have lost bytes that are not UTF-8.
constexpr int kNameRole = Qt::UserRole + 1;
// The longest error text shown, as the connection error reports it.
constexpr qsizetype kErrorTextLimit = 1023;

// An item without this data reads as 0, which is Plain.
CFtpDlg::TreeItemState StateOf(const QTreeWidgetItem* item)
{
    return static_cast<CFtpDlg::TreeItemState>(item->data(0, kStateRole).toInt());
}

// The item has no parent or tree yet, so the caller must attach it to hand over ownership.
QTreeWidgetItem* NewItem(const QString& text, CFtpDlg::TreeItemState state)
{
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, kStateRole, int(state));
    return item;
}

// Gives the lines to show below a folder's children: none after a full listing, and both, the
// error first, when a listing failed and was also cut.
QStringList Notes(bool cut, const QString& error)
{
    QStringList notes;
    if (!error.isEmpty())
        notes << CFtpDlg::tr("(listing failed: %1)").arg(error.left(kErrorTextLimit));
    if (cut)
        notes << CFtpDlg::tr("(listing cut)");
    return notes;
}

} // namespace

CFtpDlg::CFtpDlg(CPublishDlg& wizard, ClientFactory clientFactory)
    : m_wizard(wizard), m_clientFactory(std::move(clientFactory)), m_workers(this)
{
    setObjectName(QStringLiteral("ftpPage"));
    if (!m_clientFactory)
        m_clientFactory = [] {
            return std::make_unique<FtpClient>();
        };
    m_runHostKey = [this](const QString& host, const QString& keyType, const QString& fingerprint) {
        // exec() runs an event loop of its own, in which the box can be deleted along with its
        // parent. The QPointer is then null and the delete below does nothing.
        QPointer<QMessageBox> box = HostKeyQuestion(this, host, keyType, fingerprint);
        const bool trusted = box->exec() == QMessageBox::Yes;
        delete box;
        return trusted;
    };

    // Bitmap 139: a folder and the server at the tree's root.
    m_images = IconStrip::Load({QStringLiteral("ftp-folder"), QStringLiteral("ftp-server")});

    auto* selectLabel = new QLabel(tr("Select &directory:"), this);
    selectLabel->setObjectName(QStringLiteral("selectDirectoryLabel"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setItemsExpandable(true);
    m_tree->setIconSize(QSize(16, 16));
    // Rows of one height need no measuring, which keeps a folder of many thousands quick to fill.
    m_tree->setUniformRowHeights(true);
    m_tree->setSortingEnabled(false);
    m_tree->setFocusPolicy(Qt::StrongFocus);
    selectLabel->setBuddy(m_tree);
    auto* statusLabel = new QLabel(tr("Upload status:"), this);
    statusLabel->setObjectName(QStringLiteral("uploadStatusLabel"));
    m_progress = new QProgressBar(this);
    m_progress->setObjectName(QStringLiteral("uploadProgress"));
    m_progress->setRange(0, 100);
    m_progress->setValue(0);
    m_progress->setTextVisible(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(10, 10, 10, 10);
    layout->setSpacing(4);
    layout->addWidget(selectLabel);
    layout->addWidget(m_tree, 1);
    layout->addSpacing(4);
    layout->addWidget(statusLabel);
    layout->addWidget(m_progress);

    connect(m_tree, &QTreeWidget::itemExpanded, this, &CFtpDlg::OnItemExpanded);
}

CFtpDlg::~CFtpDlg()
{
    // Aborting first makes a blocked network call return, so that the wait in Shutdown is not for
    // a whole transfer.
    CloseConnection();
    m_workers.Shutdown();
}

// Abort is called without taking the connection's lock, because a worker holds that lock
// throughout the very call that is to be interrupted.
void CFtpDlg::CloseConnection()
{
    // The workers still holding it end soon and the last one lets it go.
    if (m_connection)
        m_connection->client->Abort();
    m_connection.reset();
}

// Connect must raise m_generation before calling this, as the question keeps the number found here
// and is answered only while that number is current.
std::unique_ptr<FtpClient> CFtpDlg::MakeClient()
{
    std::unique_ptr<FtpClient> client = m_clientFactory();
    // Asked on the worker, inside the SSH handshake, and answered on this thread.
    client->SetHostKeyQuestion([this, generation = m_generation](const QString& host, const QString& keyType,
                                                                 const QString& fingerprint) {
        // Stays false when the handler is dropped or never runs, so an unanswered question counts
        // as a refusal. The handler writes to this local by reference and so relies on Report
        // returning only after it has run.
        bool trusted = false;
        m_workers.Report([&, this] {
            if (generation == m_generation)
                trusted = m_runHostKey(host, keyType, fingerprint);
        });
        return trusted;
    });
    return client;
}

// The box is returned without being run. The parent owns it, but the caller may delete it sooner.
QMessageBox* CFtpDlg::HostKeyQuestion(QWidget* parent, const QString& host, const QString& keyType,
                                      const QString& fingerprint)
{
    auto* box = new QMessageBox(QMessageBox::Warning, QStringLiteral("Quillory"),
                                tr("This computer has not connected to %1 before.").arg(host),
                                QMessageBox::Yes | QMessageBox::Cancel, parent);
    box->setObjectName(QStringLiteral("hostKeyQuestion"));
    // The host and key texts come from outside, so they are shown literally and not read as rich
    // text.
    box->setTextFormat(Qt::PlainText);
    box->setInformativeText(tr("Its %1 host key has the fingerprint\n%2\n\nTrust it only if "
                               "it is the one your provider gives. A trusted key is "
                               "remembered in ~/.ssh/known_hosts.")
                                .arg(keyType, fingerprint));
    // Only the caption changes: the button is still QMessageBox::Yes, the result the default
    // runner tests for.
    box->button(QMessageBox::Yes)->setText(tr("&Trust"));
    // Pressing Enter at once must not trust the key.
    box->setDefaultButton(QMessageBox::Cancel);
    return box;
}

void CFtpDlg::Connect(const QString& server, const QString& user, const QString& password)
{
    m_server = server;
    m_user = user;
    m_password = password;
    // Raised before anything else is torn down, so that reports still under way from the old
    // connection are ignored and cannot touch the new tree.
    ++m_generation;
    // The old listing's report will be dropped and can no longer clear this flag, which would
    // otherwise block every folder of the new tree.
    m_listing = false;
    CloseConnection();
    m_progress->setValue(0);

    ResetTree(tr("Connecting..."));
    m_tree->setEnabled(false);
    // Both buttons stay off until OnRootListed or OnConnectFailed turns them on again.
    m_wizard.EnableButtons(false, false);

    auto connection = std::make_shared<Connection>();
    connection->client = MakeClient();
    m_connection = connection;
    // The worker has its own shared_ptr, so the client outlives a CloseConnection that happens
    // during the job.
    m_workers.Start([this, connection, generation = m_generation, server, user, password] {
        QByteArray rootPath;
        FolderListJob job;
        QString error;
        bool opened = false;
        {
            std::lock_guard lock(connection->busy);
            FtpClient& client = *connection->client;
            opened = client.Open(server, user, password);
            if (opened) {
                // FolderPath appends names directly to this path, so it must end in a slash:
                // "/home/me" becomes "/home/me/", while "/" stays as it is.
                rootPath = client.StartFolder();
                if (!rootPath.endsWith('/'))
                    rootPath += '/';
                // A listing that breaks off shows what came before.
                if (!client.ListFolders(job.names, &job.cut))
                    job.error = client.ErrorText();
            } else {
                error = client.ErrorText().left(kErrorTextLimit);
            }
        }
        m_workers.Report([&, this] {
            if (generation != m_generation)
                return;
            if (opened)
                OnRootListed(rootPath, job);
            else
                OnConnectFailed(error);
        });
    });
}

void CFtpDlg::OnRootListed(const QByteArray& rootPath, const FolderListJob& job)
{
    m_rootPath = rootPath;
    m_tree->clear();
    m_tree->setEnabled(true);
    QTreeWidgetItem* root = AddRoot();
    // The root is Plain, so expanding it does not make OnItemExpanded request a listing.
    root->setExpanded(true);
    m_tree->setCurrentItem(root);
    m_wizard.EnableButtons(true, true);
    // Keeps other folders closed while the root's batches are being added; AddFolders clears it
    // after the last one.
    m_listing = true;
    AddFolders(root, job.names, 0, Notes(job.cut, job.error), m_generation);
}

void CFtpDlg::OnConnectFailed(const QString& text)
{
    // Without a connection, OnItemExpanded and StartUpload return without starting a job.
    m_connection.reset();
    m_wizard.ReportError(tr("Ftp connection error:\n%1").arg(text));
    ResetTree(tr("Failed connect to server"));
    m_tree->setEnabled(false);
    m_wizard.SetPage(OptionsPage);
    m_wizard.EnableButtons(true, true);
}

// A folder goes from Unlisted to Requested once and never back, so closing and reopening it does
// not ask the server again.
void CFtpDlg::OnItemExpanded(QTreeWidgetItem* item)
{
    if (StateOf(item) != Unlisted)
        return;
    // One listing at a time on the connection: this folder can be opened once the other has arrived.
    if (m_listing || !m_connection) {
        // The folder is closed but still Unlisted, so opening it later tries again.
        item->setExpanded(false);
        return;
    }
    m_listing = true;
    item->setData(0, kStateRole, int(Requested));

    // The path is worked out here because tree items belong to this thread. The worker only
    // carries the item pointer along and does not follow it.
    FolderListJob job{FolderPath(item), item, {}, false, {}};
    m_workers.Start([this, connection = m_connection, generation = m_generation, job]() mutable {
        {
            std::lock_guard lock(connection->busy);
            FtpClient& client = *connection->client;
            // A folder the server does not let us into simply has no children.
            if (client.ChangeFolder(job.path) && !client.ListFolders(job.names, &job.cut))
                job.error = client.ErrorText();
        }
        m_workers.Report([this, generation, &job] {
            if (generation == m_generation)
                OnFolderListed(job);
        });
    });
}

void CFtpDlg::OnFolderListed(const FolderListJob& job)
{
    // Removes the "Loading contents..." placeholder. takeChildren gives up ownership, so the items
    // must be deleted here.
    qDeleteAll(job.item->takeChildren());
    AddFolders(job.item, job.names, 0, Notes(job.cut, job.error), m_generation);
}

// Adds names[from..to) and queues itself for the rest: 12000 names arrive as 5000, 5000 and 2000.
// Notes follow the last batch, and only then is m_listing cleared. An empty list goes straight to
// that end. A stale call leaves m_listing alone, since it now belongs to the newer connection.
void CFtpDlg::AddFolders(QTreeWidgetItem* parent, QList<QByteArray> names, qsizetype from, QStringList notes,
                         int generation)
{
    // A reconnection has rebuilt the tree, and parent with it.
    if (generation != m_generation)
        return;
    const qsizetype to = qMin(names.size(), from + kItemsPerBatch);
    QList<QTreeWidgetItem*> batch;
    batch.reserve(to - from);
    for (qsizetype i = from; i < to; ++i)
        batch << NewFolder(names[i]);
    parent->addChildren(batch);
    if (to < names.size()) {
        // The parent pointer may be dangling when the timer fires, which is why the generation is
        // compared before parent is used. With this as context, the call is dropped if the page is
        // destroyed.
        QTimer::singleShot(0, this, [=, this, names = std::move(names)]() mutable {
            AddFolders(parent, std::move(names), to, notes, generation);
        });
        return;
    }
    for (const QString& note : notes)
        parent->addChild(NewItem(note, Plain));
    m_listing = false;
}

// Climbs from the item to the Plain root, putting each ancestor's raw name in front. With the root
// path "/home/me/" and "b" inside "a", the path grows from "b" to "a/b" and the result is
// "/home/me/a/b".
QByteArray CFtpDlg::FolderPath(const QTreeWidgetItem* item) const
{
    QByteArray path = item->data(0, kNameRole).toByteArray();
    for (const QTreeWidgetItem* ancestor = item->parent(); ancestor; ancestor = ancestor->parent()) {
        if (StateOf(ancestor) == Plain)
            break;
        path.prepend('/');
        path.prepend(ancestor->data(0, kNameRole).toByteArray());
    }
    return m_rootPath + path;
}

QByteArray CFtpDlg::SelectedPath() const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    // A note in the tree ("Loading contents...", "(listing cut)") stands for its folder.
    while (item && item->parent() && StateOf(item) == Plain)
        item = item->parent();
    // No selection, the root itself and a note directly under the root all mean the start folder.
    if (!item || !item->parent())
        return m_rootPath;
    return FolderPath(item);
}

void CFtpDlg::StartUpload(const QString& folder, const QStringList& files)
{
    // Returns before the buttons are disabled, as no report would follow to enable them.
    if (!m_connection || files.isEmpty())
        return;
    m_replaced.clear();
    m_unverified.clear();
    m_tree->setEnabled(false);
    UploadJob job{SelectedPath(), QDir::cleanPath(folder), files};
    m_wizard.EnableButtons(false, false);

    m_workers.Start([this, connection = m_connection, generation = m_generation, job] {
        // The reports below are made with the connection locked, so a handler must not lock it
        // too, or both threads would wait for each other.
        const auto report = [&](std::function<void()> handler) {
            return m_workers.Report([this, generation, handler] {
                if (generation == m_generation)
                    handler();
            });
        };
        const auto failed = [&] {
            report([this] { OnUploadFailed(); });
        };
        const auto local = [&](const QString& name) {
            return QDir(job.folder).filePath(name);
        };
        // Waits here while a folder listing still has the connection.
        std::lock_guard lock(connection->busy);
        FtpClient& client = *connection->client;
        if (!client.ChangeFolder(job.remoteFolder))
            return failed();
        // Must come before the first Store, or the files just sent would count as replaced.
        const QStringList replaced = FilesThere(client, job.files);
        QStringList unverified;
        const auto store = [&](const QString& name, const QString& permissions = {}) {
            if (!client.Store(local(name), name, permissions))
                return false;
            // A negative size means the size is not known. The upload goes on and the name is only
            // noted.
            if (client.StoredSize() < 0)
                unverified << name;
            return true;
        };
        constexpr int kDone = 100;
        const qsizetype count = job.files.size();
        for (qsizetype i = 0; i < count; ++i) {
            // The web server must be able to read the scripts, the page's and the popup's own; the
            // permission request that follows each is allowed to fail.
            const QString& name = job.files[i];
            if (!store(name, IsScript(name) ? QStringLiteral("644") : QString()))
                return failed();
            // Rounded down, so three files give 33 and 66. Before the last file the value stays
            // below 100, which OnProgress takes as the end.
            const int percent = int((i + 1) * kDone / count);
            if (i + 1 < count && !report([this, percent] { OnProgress(percent); }))
                return;
        }
        report([&, this] {
            // Both lists are set on the user-interface thread before OnProgress(100), which passes
            // m_unverified to the wizard.
            m_replaced = replaced;
            m_unverified = unverified;
            OnProgress(kDone);
        });
    });
}

QStringList CFtpDlg::FilesThere(FtpClient& client, const QStringList& names)
{
    // A folder that cannot be listed replaces nothing that we know of.
    QList<QByteArray> listed;
    if (!client.ListFiles(listed))
        return {};
    QStringList there;
    for (const QString& name : names) {
        // Compares exact bytes, so a name differing only in case is not a match.
        if (listed.contains(name.toUtf8()))
            there << name;
    }
    return there;
}

void CFtpDlg::OnUploadFailed()
{
    m_wizard.ReportError(tr("Error while file uploading."));
    m_wizard.reject();
}

void CFtpDlg::OnProgress(int percent)
{
    m_progress->setValue(percent);
    if (percent == 100) {
        m_wizard.EnableButtons(true, true);
        m_wizard.FinishUpload(m_unverified);
    }
}

// Deletes every item, so item pointers held by earlier jobs are invalid from here on.
void CFtpDlg::ResetTree(const QString& status)
{
    m_tree->clear();
    QTreeWidgetItem* root = AddRoot();
    root->addChild(NewItem(status, Plain));
    root->setExpanded(true);
}

// The root carries no name data. Being Plain, it ends the climb in FolderPath, and m_rootPath
// stands in for it.
QTreeWidgetItem* CFtpDlg::AddRoot()
{
    QTreeWidgetItem* root = NewItem(m_server, Plain);
    root->setIcon(0, m_images[ServerImage]);
    m_tree->addTopLevelItem(root);
    return root;
}

QTreeWidgetItem* CFtpDlg::NewFolder(const QByteArray& name) const
{
    QTreeWidgetItem* folder = NewItem(QString::fromUtf8(name), Unlisted);
    folder->setData(0, kNameRole, name);
    folder->setIcon(0, m_images[FolderImage]);
    // This child gives the folder its expand arrow before anything is known of its contents.
    QTreeWidgetItem* placeholder = NewItem(tr("Loading contents..."), Plain);
    placeholder->setIcon(0, m_images[FolderImage]);
    folder->addChild(placeholder);
    return folder;
}
