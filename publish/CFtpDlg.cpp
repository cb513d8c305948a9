#include "publish/CFtpDlg.h"

#include "platform/FtpClient.h"
#include "platform/IconStrip.h"

#include <QDir>
#include <QLabel>
#include <QProgressBar>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

const QString kLoading = QStringLiteral("Loading contents...");
const QString kConnecting = QStringLiteral("Connecting...");
const QString kFailed = QStringLiteral("Failed connect to server");
const QString kConnectError = QStringLiteral("Ftp connection error:\n%1");
const QString kUploadError = QStringLiteral("Error while file uploading.");
constexpr int kStateRole = Qt::UserRole;
// The longest error text shown, as the connection error reports it.
constexpr qsizetype kErrorTextLimit = 1023;

CFtpDlg::TreeItemState StateOf(const QTreeWidgetItem* item)
{
    return static_cast<CFtpDlg::TreeItemState>(item->data(0, kStateRole).toInt());
}

QTreeWidgetItem* NewItem(const QString& text, CFtpDlg::TreeItemState state)
{
    auto* item = new QTreeWidgetItem(QStringList{text});
    item->setData(0, kStateRole, int(state));
    return item;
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

    // Bitmap 139: a folder and the server at the tree's root.
    m_images = IconStrip::Load({QStringLiteral("ftp-folder"), QStringLiteral("ftp-server")});

    auto* selectLabel = new QLabel(QStringLiteral("Select directory:"), this);
    selectLabel->setObjectName(QStringLiteral("selectDirectoryLabel"));
    m_tree = new QTreeWidget(this);
    m_tree->setObjectName(QStringLiteral("folderTree"));
    m_tree->setHeaderHidden(true);
    m_tree->setRootIsDecorated(true);
    m_tree->setItemsExpandable(true);
    m_tree->setIconSize(QSize(16, 16));
    m_tree->setSortingEnabled(false);
    m_tree->setFocusPolicy(Qt::StrongFocus);
    selectLabel->setBuddy(m_tree);
    auto* statusLabel = new QLabel(QStringLiteral("Upload status:"), this);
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
    CloseConnection();
    m_workers.Shutdown();
}

void CFtpDlg::CloseConnection()
{
    // The workers still holding it end soon and the last one lets it go.
    if (m_connection)
        m_connection->client->Abort();
    m_connection.reset();
}

void CFtpDlg::Connect(const QString& server, const QString& user, const QString& password)
{
    m_server = server;
    m_user = user;
    m_password = password;
    ++m_generation;
    m_listing = false;
    CloseConnection();
    m_progress->setValue(0);

    ResetTree(kConnecting);
    m_tree->setEnabled(false);
    m_wizard.EnableButtons(false, false);

    auto connection = std::make_shared<Connection>();
    connection->client = m_clientFactory();
    m_connection = connection;
    m_workers.Start([this, connection, generation = m_generation, server, user, password] {
        QString rootPath;
        QStringList names;
        QString error;
        bool opened = false;
        {
            std::lock_guard lock(connection->busy);
            opened = connection->client->Open(server, user, password);
            if (opened) {
                QString login = connection->client->LoginFolder();
                while (login.endsWith(QLatin1Char('/')))
                    login.chop(1);
                rootPath = login + QLatin1Char('/');
                // A listing that breaks off shows what came before.
                connection->client->ListFolders(names);
            } else {
                error = connection->client->ErrorText().left(kErrorTextLimit);
            }
        }
        m_workers.Report([=, this] {
            if (generation != m_generation)
                return;
            if (opened)
                OnRootListed(rootPath, names);
            else
                OnConnectFailed(error);
        });
    });
}

void CFtpDlg::OnRootListed(const QString& rootPath, const QStringList& names)
{
    m_rootPath = rootPath;
    m_tree->clear();
    m_tree->setEnabled(true);
    QTreeWidgetItem* root = AddRoot();
    for (const QString& name : names)
        AddFolder(root, name);
    root->setExpanded(true);
    m_tree->setCurrentItem(root);
    m_wizard.EnableButtons(true, true);
}

void CFtpDlg::OnConnectFailed(const QString& text)
{
    m_connection.reset();
    m_wizard.ReportError(kConnectError.arg(text));
    ResetTree(kFailed);
    m_tree->setEnabled(false);
    m_wizard.SetPage(1);
    m_wizard.EnableButtons(true, true);
}

void CFtpDlg::OnItemExpanded(QTreeWidgetItem* item)
{
    if (StateOf(item) != Unlisted)
        return;
    // One listing at a time on the connection: this folder can be opened once the other has arrived.
    if (m_listing || !m_connection) {
        item->setExpanded(false);
        return;
    }
    m_listing = true;
    item->setData(0, kStateRole, int(Requested));

    FolderListJob job{FolderPath(item), item, {}};
    m_workers.Start([this, connection = m_connection, generation = m_generation, job]() mutable {
        {
            std::lock_guard lock(connection->busy);
            if (connection->client->ChangeFolder(job.path))
                connection->client->ListFolders(job.names);
        }
        m_workers.Report([this, generation, &job] {
            if (generation == m_generation)
                OnFolderListed(job);
        });
    });
}

void CFtpDlg::OnFolderListed(const FolderListJob& job)
{
    qDeleteAll(job.item->takeChildren());
    for (const QString& name : job.names)
        AddFolder(job.item, name);
    m_listing = false;
}

QString CFtpDlg::FolderPath(const QTreeWidgetItem* item) const
{
    QString path = item->text(0);
    for (const QTreeWidgetItem* ancestor = item->parent(); ancestor; ancestor = ancestor->parent()) {
        path.prepend(QLatin1Char('/'));
        if (StateOf(ancestor) == Plain)
            break;
        path.prepend(ancestor->text(0));
    }
    while (path.startsWith(QLatin1Char('/')))
        path.remove(0, 1);
    return m_rootPath + path;
}

QString CFtpDlg::SelectedPath() const
{
    const QTreeWidgetItem* item = m_tree->currentItem();
    if (!item || !item->parent())
        return m_rootPath;
    return FolderPath(item);
}

void CFtpDlg::StartUpload(const QString& folder, const QString& picture, const QString& demoPage,
                          const QString& script, const QString& transparent)
{
    if (!m_connection)
        return;
    m_tree->setEnabled(false);
    UploadJob job{SelectedPath(), picture, demoPage, QDir::cleanPath(folder), script, transparent};
    m_wizard.EnableButtons(false, false);

    m_workers.Start([this, connection = m_connection, generation = m_generation, job] {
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
        if (!client.ChangeFolder(job.remoteFolder) || !client.Store(local(job.picture), job.picture))
            return failed();
        if (!report([this] { OnProgress(33); }))
            return;
        if (!client.Store(local(job.transparent), job.transparent))
            return failed();
        if (!report([this] { OnProgress(66); }))
            return;
        // The permission request that follows the script is allowed to fail.
        if (!client.Store(local(job.script), job.script, QStringLiteral("644")))
            return failed();
        report([this] { OnProgress(100); });
    });
}

void CFtpDlg::OnUploadFailed()
{
    m_wizard.ReportError(kUploadError);
    m_wizard.reject();
}

void CFtpDlg::OnProgress(int percent)
{
    m_progress->setValue(percent);
    if (percent == 100) {
        m_wizard.EnableButtons(true, true);
        m_wizard.FinishUpload();
    }
}

void CFtpDlg::ResetTree(const QString& status)
{
    m_tree->clear();
    QTreeWidgetItem* root = AddRoot();
    root->addChild(NewItem(status, Plain));
    root->setExpanded(true);
}

QTreeWidgetItem* CFtpDlg::AddRoot()
{
    QTreeWidgetItem* root = NewItem(m_server, Plain);
    root->setIcon(0, m_images[ServerImage]);
    m_tree->addTopLevelItem(root);
    return root;
}

void CFtpDlg::AddFolder(QTreeWidgetItem* parent, const QString& name)
{
    QTreeWidgetItem* folder = NewItem(name, Unlisted);
    folder->setIcon(0, m_images[FolderImage]);
    QTreeWidgetItem* placeholder = NewItem(kLoading, Plain);
    placeholder->setIcon(0, m_images[FolderImage]);
    folder->addChild(placeholder);
    parent->addChild(folder);
}
