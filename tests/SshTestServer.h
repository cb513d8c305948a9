// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A real SSH server for a test: Debian's OpenSSH sshd in its own process with its own configuration and
// host keys, on 127.0.0.1 and a free port, serving SFTP only, jailed in a fresh folder. The test user
// logs in with a key made here and placed in a scratch home folder, which also holds the known_hosts
// file the client reads.

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QThread>

#include <csignal>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

class SshTestServer
{
public:
    static constexpr const char* kSshd = "/usr/sbin/sshd";

    // How the server misbehaves. Any of these runs OpenSSH's sftp-server behind tests/sftp_relay.py,
    // which needs the real file system: the session is then not jailed, and paths are the jail's own.
    struct Options
    {
        bool losesHalfOfEachStore = false; // yet confirms the close of the file
        bool givesNoSizes = false;         // in attributes and in listings
        // Password logins are allowed too; sshd finds no password for the test user, so every
        // password is refused.
        bool refusesPasswords = false;
        // The host key types the server offers, as ssh-keygen names them.
        QStringList hostKeyTypes{QStringLiteral("ed25519"), QStringLiteral("ecdsa"), QStringLiteral("rsa")};
    };

    // Why the server cannot run here, or empty when it can.
    static QString Unavailable()
    {
        if (!QFile::exists(QLatin1String(kSshd)))
            return QStringLiteral("no %1 (Debian's openssh-server)").arg(QLatin1String(kSshd));
        // Jailing a session in a folder of its own takes root.
        if (::geteuid() != 0)
            return QStringLiteral("sshd serves a jailed session only when started as root");
        return {};
    }

    SshTestServer() : SshTestServer(Options()) {}
    explicit SshTestServer(Options options)
        : m_options(options), m_jail(JailParent() + QStringLiteral("/quillory-sftp-jail-XXXXXX"))
    {}
    ~SshTestServer()
    {
        if (m_process.state() != QProcess::NotRunning) {
            m_process.kill();
            m_process.waitForFinished(5000);
        }
    }
    SshTestServer(const SshTestServer&) = delete;
    SshTestServer& operator=(const SshTestServer&) = delete;

    // Makes the host keys and the user's key, starts sshd and waits until it listens.
    // False with Error() telling why.
    bool Start()
    {
        if (!m_files.isValid() || !m_jail.isValid() || !m_home.isValid())
            return Fail(QStringLiteral("cannot make the server's folders (jail %1)").arg(m_jail.path()));
        if (const QString why = JailProblem(m_jail.path()); !Relayed() && !why.isEmpty())
            return Fail(why);
        if (!QDir(m_home.path()).mkpath(QStringLiteral(".ssh")) ||
            !QDir(m_jail.path()).mkpath(QStringLiteral("site")))
            return Fail(QStringLiteral("cannot make the jail's site folder or the home's .ssh"));
        for (const QString& type : m_options.hostKeyTypes) {
            if (!KeyGen(type, HostKey(type)))
                return Fail(QStringLiteral("ssh-keygen could not make a %1 host key").arg(type));
        }
        if (!KeyGen(QStringLiteral("ed25519"), m_home.filePath(QStringLiteral(".ssh/id_ed25519"))))
            return Fail(QStringLiteral("ssh-keygen could not make the user's key"));
        QFile::copy(m_home.filePath(QStringLiteral(".ssh/id_ed25519.pub")),
                    m_files.filePath(QStringLiteral("authorized_keys")));
        // sshd running as root wants its privilege separation folder.
        QDir().mkpath(QStringLiteral("/run/sshd"));

        m_port = FreePort();
        const QString config = m_files.filePath(QStringLiteral("sshd_config"));
        QFile file(config);
        if (m_port == 0 || !file.open(QIODevice::WriteOnly))
            return Fail(QStringLiteral("no free port, or cannot write %1").arg(config));
        QString session = QStringLiteral("ChrootDirectory \"%1\"\n"
                                         "ForceCommand internal-sftp -d /site\n")
                              .arg(m_jail.path());
        if (Relayed()) {
            session = QStringLiteral("ForceCommand /usr/bin/python3 \"%1\"%2%3 \"%4\"\n")
                          .arg(QStringLiteral(QUILLORY_SOURCE_DIR "/tests/sftp_relay.py"),
                               m_options.losesHalfOfEachStore ? QStringLiteral(" --lose-half") : QString(),
                               m_options.givesNoSizes ? QStringLiteral(" --no-sizes") : QString(),
                               m_jail.filePath(QStringLiteral("site")));
        }
        QString hostKeys;
        for (const QString& type : m_options.hostKeyTypes)
            hostKeys += QStringLiteral("HostKey \"%1\"\n").arg(HostKey(type));
        const QString passwords = m_options.refusesPasswords ? QStringLiteral("yes") : QStringLiteral("no");
        file.write(QStringLiteral("ListenAddress 127.0.0.1\n"
                                  "Port %1\n"
                                  "PidFile none\n"
                                  "AuthorizedKeysFile \"%2\"\n"
                                  "StrictModes no\n"
                                  "UsePAM no\n"
                                  "PasswordAuthentication %3\n"
                                  "PermitEmptyPasswords no\n"
                                  "KbdInteractiveAuthentication no\n"
                                  "PubkeyAuthentication yes\n"
                                  "PermitRootLogin prohibit-password\n"
                                  "Subsystem sftp internal-sftp\n"
                                  "LogLevel VERBOSE\n")
                       .arg(m_port)
                       .arg(m_files.filePath(QStringLiteral("authorized_keys")), passwords)
                       .toUtf8() +
                   hostKeys.toUtf8() + session.toUtf8());
        file.close();

        m_process.setProgram(QLatin1String(kSshd));
        m_process.setArguments({QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config});
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(m_files.filePath(QStringLiteral("sshd.log")), QIODevice::Append);
        m_process.setStandardInputFile(QProcess::nullDevice());
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.start();
        if (!m_process.waitForStarted(5000))
            return Fail(
                QStringLiteral("cannot start %1: %2").arg(QLatin1String(kSshd), m_process.errorString()));
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            if (Log().contains(QStringLiteral("Server listening on 127.0.0.1 port %1").arg(m_port)))
                return true;
            if (m_process.state() == QProcess::NotRunning)
                break;
            QThread::msleep(10);
        }
        return Fail(QStringLiteral("sshd did not start listening. Its log:\n") + Log());
    }

    // Why Start failed.
    QString Error() const { return m_error; }

    int Port() const { return m_port; }
    QString ServerText() const { return QStringLiteral("sftp://127.0.0.1:%1").arg(m_port); }
    static QString User()
    {
        const passwd* entry = ::getpwuid(::geteuid());
        return entry ? QString::fromLocal8Bit(entry->pw_name) : QString();
    }
    // The scratch home folder: its .ssh holds the user's key and, once written, known_hosts.
    QString Home() const { return m_home.path(); }
    QString KnownHostsPath() const { return m_home.filePath(QStringLiteral(".ssh/known_hosts")); }
    // What a jailed session sees as "/"; "/site" in it is where a session starts, and writable.
    QString Jail() const { return m_jail.path(); }
    // The folder where a session starts, as the session names it.
    QByteArray SitePath() const
    {
        return Relayed() ? QFile::encodeName(QDir(m_jail.filePath(QStringLiteral("site"))).canonicalPath())
                         : QByteArray("/site");
    }
    QString Log() const
    {
        QFile file(m_files.filePath(QStringLiteral("sshd.log")));
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The server's name in known_hosts.
    QByteArray KnownHostName() const { return "[127.0.0.1]:" + QByteArray::number(m_port); }
    // The known_hosts line that trusts the server's ed25519 key.
    QByteArray TrustedHostLine() const
    {
        return KnownHostName() + ' ' + PublicKeyLine(QStringLiteral("ed25519"));
    }
    // The host's public key line ("ssh-ed25519 AAAA... comment") of a type, "ed25519", "ecdsa" or "rsa".
    QByteArray PublicKeyLine(const QString& type) const
    {
        QFile file(HostKey(type) + QStringLiteral(".pub"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }
    // The fingerprint as ssh-keygen prints it ("SHA256:..."), for a check by a tool that is not ours.
    QString Fingerprint(const QString& type) const
    {
        QProcess keygen;
        keygen.start(QStringLiteral("ssh-keygen"),
                     {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"),
                      QStringLiteral("-f"), HostKey(type) + QStringLiteral(".pub")});
        keygen.waitForFinished(10000);
        return QString::fromUtf8(keygen.readAllStandardOutput()).section(QLatin1Char(' '), 1, 1);
    }
    // A fresh key of a type that is not the host's, for a known_hosts line that no longer matches.
    QByteArray OtherPublicKeyLine(const QString& type)
    {
        const QString path = m_files.filePath(QStringLiteral("other_") + type);
        if (!QFile::exists(path) && !KeyGen(type, path))
            return {};
        QFile file(path + QStringLiteral(".pub"));
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    }

private:
    bool Fail(const QString& why)
    {
        m_error = QStringLiteral("SshTestServer: ") + why;
        return false;
    }

    // sshd jails a session only in a folder that root owns and no one else may write, nor any folder
    // above it; /tmp, where a clone may sit, is writable by all.
    static QString JailProblem(const QString& jail)
    {
        for (QString folder = QDir(jail).absolutePath();; folder = QFileInfo(folder).path()) {
            const QFileInfo info(folder);
            if (info.ownerId() != 0 ||
                (info.permissions() & (QFileDevice::WriteGroup | QFileDevice::WriteOther)))
                return QStringLiteral("sshd refuses a jail in %1: %2 is not owned by root alone, or others "
                                      "may write it")
                    .arg(jail, folder);
            if (info.isRoot())
                return {};
        }
    }

    // A folder of the system's own, made for root, wherever the test itself sits.
    static QString JailParent()
    {
        for (const QString& candidate :
             {QStringLiteral("/run"), QStringLiteral("/var/lib"), QCoreApplication::applicationDirPath()}) {
            if (JailProblem(candidate).isEmpty() && QFileInfo(candidate).isWritable())
                return candidate;
        }
        return QCoreApplication::applicationDirPath();
    }

    bool Relayed() const { return m_options.losesHalfOfEachStore || m_options.givesNoSizes; }
    QString HostKey(const QString& type) const { return m_files.filePath(QStringLiteral("host_") + type); }

    // type as ssh-keygen names it; "ecdsa384" is an ECDSA key on the larger curve.
    static bool KeyGen(const QString& type, const QString& path)
    {
        QStringList arguments{QStringLiteral("-q"), QStringLiteral("-t"), type};
        if (type == QLatin1String("ecdsa384"))
            arguments = {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ecdsa"),
                         QStringLiteral("-b"), QStringLiteral("384")};
        QProcess keygen;
        keygen.start(QStringLiteral("ssh-keygen"),
                     arguments + QStringList{QStringLiteral("-N"), QString(), QStringLiteral("-C"),
                                             QStringLiteral("test"), QStringLiteral("-f"), path});
        return keygen.waitForFinished(30000) && keygen.exitStatus() == QProcess::NormalExit &&
               keygen.exitCode() == 0;
    }

    // A port the system has just given out; sshd takes no port 0.
    static int FreePort()
    {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        if (fd < 0)
            return 0;
        sockaddr_in address = {};
        address.sin_family = AF_INET;
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t length = sizeof(address);
        int port = 0;
        if (::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0 &&
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length) == 0)
            port = ntohs(address.sin_port);
        ::close(fd);
        return port;
    }

    Options m_options;
    QTemporaryDir m_files; // configuration, keys and log
    QTemporaryDir m_jail;  // see JailParent
    QString m_error;
    QTemporaryDir m_home;
    QProcess m_process;
    int m_port = 0;
};
