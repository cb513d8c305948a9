// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/FtpClient.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLibrary>

#include <algorithm>
#include <atomic>
#include <utility>

namespace {

// Finds and loads the module that holds the real session, and passes the calls of FtpClient on to
// it. LoadedModule resolves the module's factory once, and MakeSession turns it into a session for
// each client. Where the module cannot be had, MakeSession returns a NoSession carrying the
// reason, so the forwarding methods need no check of their own. A missing module therefore shows
// not at construction but when a call such as Open fails and ErrorText is read.
constexpr char kModuleFile[] = "quillory-ftp.so";

// The module, loaded once per run by whichever thread asks first.
struct Module
{
    // Null when the module was not found or did not load; error then says which.
    FtpSessionFactory create = nullptr;
    QString error;
};

const Module& LoadedModule()
{
    // A local static is initialised once even when threads race for it; the others wait for the
    // first. A failure is kept as well, so a module installed while the program runs is not
    // noticed until the next start.
    static const Module module = [] {
        Module loaded;
        const QString folder = QCoreApplication::applicationDirPath();
        const QString path = FtpClient::FindModule(folder);
        if (path.isEmpty()) {
            // Names the last candidate, the place of an installation, rather than the one beside
            // the executable.
            loaded.error = QCoreApplication::translate("FtpClient", "The FTP module %1 is not installed.")
                               .arg(FtpClient::ModuleCandidates(folder).constLast());
            return loaded;
        }
        // Never unloaded: sessions may be made until the program ends.
        static QLibrary library;
        library.setFileName(path);
        // resolve() loads the library if need be and gives null when either the loading or the
        // lookup of the name fails. The cast checks nothing: the module's function must have
        // exactly the type FtpSessionFactory.
        loaded.create = reinterpret_cast<FtpSessionFactory>(library.resolve(kFtpSessionFactoryName));
        if (!loaded.create)
            loaded.error = QCoreApplication::translate("FtpClient", "The FTP module could not be loaded: %1")
                               .arg(library.errorString());
        return loaded;
    }();
    return module;
}

// Stands in for a session when the module is missing: every call fails with the reason.
class NoSession : public FtpSession
{
public:
    explicit NoSession(QString reason) : m_reason(std::move(reason)) {}

    void SetTimeouts(const Timeouts&) override {}
    void SetCaFile(const QString&) override {}
    void SetHostKeyQuestion(HostKeyQuestion) override {}
    bool Open(const QString&, const QString&, const QString&) override { return false; }
    QByteArray LoginFolder() const override { return {}; }
    QByteArray StartFolder() const override { return {}; }
    bool ChangeFolder(const QByteArray&) override { return false; }
    // The caller's list and cut flag are left as they were.
    bool ListFolders(QList<QByteArray>&, bool*) override { return false; }
    bool ListFiles(QList<QByteArray>&) override { return false; }
    bool Store(const QString&, const QString&, const QString&) override { return false; }
    qint64 StoredSize() const override { return -1; }
    QString ErrorText() const override { return m_reason; }
    void Abort() override { m_aborted = true; }
    bool Aborted() const override { return m_aborted; }

private:
    QString m_reason;
    // Atomic because Abort() may come from another thread than the one reading Aborted().
    std::atomic_bool m_aborted{false};
};

std::unique_ptr<FtpSession> MakeSession()
{
    const Module& module = LoadedModule();
    if (module.create)
        if (FtpSession* session = module.create())
            return std::unique_ptr<FtpSession>(session);
    return std::make_unique<NoSession>(module.error);
}

} // namespace

QStringList FtpClient::ModuleCandidates(const QString& executableFolder)
{
    const QString inLib = QStringLiteral("lib/quillory/") + QLatin1String(kModuleFile);
    // A relative folder is made absolute first, against the working directory. For /opt/app/bin
    // the results are /opt/app/bin/lib/quillory/quillory-ftp.so and, with ".." folded away,
    // /opt/app/lib/quillory/quillory-ftp.so.
    const QString folder = QFileInfo(executableFolder).absoluteFilePath();
    return {QDir::cleanPath(folder + QLatin1Char('/') + inLib),
            QDir::cleanPath(folder + QStringLiteral("/../") + inLib)};
}

QString FtpClient::FindModule(const QString& executableFolder)
{
    const QStringList candidates = ModuleCandidates(executableFolder);
    // Tests only that a regular file is there, not that it loads: a broken module in the first
    // place is still chosen, and the second is not tried.
    const auto found = std::find_if(candidates.begin(), candidates.end(),
                                    [](const QString& path) { return QFileInfo(path).isFile(); });
    return found != candidates.end() ? *found : QString();
}

// The first client pays for loading the library, on its own thread; later ones only call the
// factory.
FtpClient::FtpClient() : d(MakeSession()) {}

FtpClient::~FtpClient() = default;

void FtpClient::SetTimeouts(const Timeouts& timeouts)
{
    d->SetTimeouts(timeouts);
}

void FtpClient::SetCaFile(const QString& path)
{
    d->SetCaFile(path);
}

void FtpClient::SetHostKeyQuestion(HostKeyQuestion question)
{
    d->SetHostKeyQuestion(std::move(question));
}

bool FtpClient::Open(const QString& serverText, const QString& user, const QString& password)
{
    return d->Open(serverText, user, password);
}

QByteArray FtpClient::LoginFolder() const
{
    return d->LoginFolder();
}

QByteArray FtpClient::StartFolder() const
{
    return d->StartFolder();
}

bool FtpClient::ChangeFolder(const QByteArray& path)
{
    return d->ChangeFolder(path);
}

bool FtpClient::ListFolders(QList<QByteArray>& names, bool* cut)
{
    // cut may be null, its default, and is passed on as it is.
    return d->ListFolders(names, cut);
}

bool FtpClient::ListFiles(QList<QByteArray>& names)
{
    return d->ListFiles(names);
}

bool FtpClient::Store(const QString& localPath, const QString& remoteName, const QString& permissions)
{
    return d->Store(localPath, remoteName, permissions);
}

qint64 FtpClient::StoredSize() const
{
    return d->StoredSize();
}

QString FtpClient::ErrorText() const
{
    return d->ErrorText();
}

void FtpClient::Abort()
{
    // Takes no lock: one held by a running Store() would make the abort wait for the very call it
    // is to end. The pointer itself does not change between construction and destruction.
    d->Abort();
}

bool FtpClient::Aborted() const
{
    return d->Aborted();
}
