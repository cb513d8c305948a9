// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A real FTP server for a test: tests/ftp_server.py (pyftpdlib) in its own process, on 127.0.0.1
// and a port of the system's choosing, serving a fresh home folder to one user.

#include <QDeadlineTimer>
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>
#include <QThread>
#include <QtDebug>

#include <csignal>
#include <sys/prctl.h>
#include <sys/types.h>

class FtpTestServer
{
public:
    struct Options
    {
        QString user = QStringLiteral("alice");
        QString password = QStringLiteral("secret");
        QString perm = QStringLiteral("elradfmwMT");
        bool tls = false;
        bool mlst = true;
        QString listStyle = QStringLiteral("unix"); // or "dos"
        // Where a session starts, as the server names it ("/www"); the home folder when empty.
        QString loginFolder;
        // Folders of the home (relative paths, made before Start) that may not be entered.
        QStringList lockedFolders;
        // The server takes an upload whole and then never answers.
        bool silentAfterUpload = false;
        // Listings end after this many lines and part of the next, and the server reports the failure.
        int cutListingAfter = 0;
        // Folder lines added to every listing, for names that no file system here can hold.
        QStringList fakeFolders;
        // And this many more, "many0000000" on.
        int manyFolders = 0;
        // Listings that never end: "slow" (a line every 0.2 s) or "fast" (as fast as they are read).
        QString endlessListing;
        // Uploads are confirmed before any of their data is read, and nothing is stored.
        bool confirmBeforeReading = false;
        // SIZE is refused (550).
        bool refusesSize = false;
        // SIZE is answered 213 without a number.
        bool sizeSaysNothing = false;
        // MLSD lines tell no sizes (LIST lines still do).
        bool listsNoSizes = false;
    };

    // Two constructors where one with "= {}" would do: GCC 12 cannot take a default argument of a
    // nested type with member initialisers inside the class.
    FtpTestServer() : FtpTestServer(Options()) {}
    explicit FtpTestServer(const Options& options) : m_options(options) {}
    ~FtpTestServer() { Kill(); }

    FtpTestServer(const FtpTestServer&) = delete;
    FtpTestServer& operator=(const FtpTestServer&) = delete;

    // Starts the server and waits until it listens; false (with the reason as a warning) otherwise.
    bool Start()
    {
        if (m_process.state() != QProcess::NotRunning)
            return true;
        const QString script = QStringLiteral(QUILLORY_SOURCE_DIR "/tests/ftp_server.py");
        const QString portFile = m_files.filePath(QStringLiteral("port"));
        QFile::remove(portFile);
        QStringList arguments{QStringLiteral("-u"),           script,
                              QStringLiteral("--root"),       Home(),
                              QStringLiteral("--user"),       m_options.user,
                              QStringLiteral("--password"),   m_options.password,
                              QStringLiteral("--perm"),       m_options.perm,
                              QStringLiteral("--port-file"),  portFile,
                              QStringLiteral("--list-style"), m_options.listStyle};
        if (m_options.tls)
            arguments << QStringLiteral("--tls") << CaFile() << m_files.filePath(QStringLiteral("key.pem"));
        if (!m_options.mlst)
            arguments << QStringLiteral("--no-mlst");
        if (!m_options.loginFolder.isEmpty())
            arguments << QStringLiteral("--start-folder") << m_options.loginFolder;
        for (const QString& folder : m_options.lockedFolders)
            arguments << QStringLiteral("--no-enter") << folder;
        if (m_options.silentAfterUpload)
            arguments << QStringLiteral("--silent-after-upload");
        if (m_options.cutListingAfter > 0)
            arguments << QStringLiteral("--cut-listing") << QString::number(m_options.cutListingAfter);
        for (const QString& name : m_options.fakeFolders)
            arguments << QStringLiteral("--fake-folder=") + name;
        if (m_options.manyFolders > 0)
            arguments << QStringLiteral("--many-folders") << QString::number(m_options.manyFolders);
        if (!m_options.endlessListing.isEmpty())
            arguments << QStringLiteral("--endless-listing") << m_options.endlessListing;
        if (m_options.confirmBeforeReading)
            arguments << QStringLiteral("--confirm-before-reading");
        if (m_options.refusesSize)
            arguments << QStringLiteral("--refuse-size");
        if (m_options.sizeSaysNothing)
            arguments << QStringLiteral("--size-says-nothing");
        if (m_options.listsNoSizes)
            arguments << QStringLiteral("--no-listed-sizes");

        // Debian's own interpreter: a python3 earlier on PATH may lack Debian's modules.
        const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                                   ? QStringLiteral("/usr/bin/python3")
                                   : QStringLiteral("python3");
        m_process.setProgram(python);
        m_process.setArguments(arguments);
        m_process.setProcessChannelMode(QProcess::MergedChannels);
        m_process.setStandardOutputFile(LogPath(), QIODevice::Append);
        m_process.setStandardInputFile(QProcess::nullDevice());
        // The server goes with the test process, however that ends.
        m_process.setChildProcessModifier([] { ::prctl(PR_SET_PDEATHSIG, SIGKILL); });
        m_process.start();
        if (!m_process.waitForStarted(5000)) {
            qWarning("FtpTestServer: cannot start %s: %s", qPrintable(python),
                     qPrintable(m_process.errorString()));
            return false;
        }
        const QDeadlineTimer deadline(10000);
        while (!deadline.hasExpired()) {
            QFile file(portFile);
            if (file.open(QIODevice::ReadOnly)) {
                m_port = file.readAll().trimmed().toInt();
                if (m_port > 0)
                    return true;
            }
            if (m_process.state() == QProcess::NotRunning)
                break;
            QThread::msleep(10);
        }
        qWarning("FtpTestServer: the server did not start listening. Its log:\n%s", qPrintable(Log()));
        Kill();
        return false;
    }

    QString Home() const { return m_home.path(); }
    int Port() const { return m_port; }
    // The server as a user types it.
    QString ServerText() const
    {
        return (m_options.tls ? QStringLiteral("ftps://127.0.0.1:") : QStringLiteral("127.0.0.1:")) +
               QString::number(m_port);
    }
    // The server's self-signed certificate, to trust for ftps.
    QString CaFile() const { return m_files.filePath(QStringLiteral("cert.pem")); }
    QString Log() const
    {
        QFile file(LogPath());
        return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
    }

    // The server dies at once, as in a crash.
    void Kill()
    {
        if (m_process.state() == QProcess::NotRunning)
            return;
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // The server stops answering (and Thaw lets it go on).
    void Freeze() { Signal(SIGSTOP); }
    void Thaw() { Signal(SIGCONT); }

private:
    QString LogPath() const { return m_files.filePath(QStringLiteral("server.log")); }

    void Signal(int signal)
    {
        if (m_process.state() != QProcess::NotRunning)
            ::kill(pid_t(m_process.processId()), signal);
    }

    Options m_options;
    QTemporaryDir m_home;
    QTemporaryDir m_files; // port file, log and certificate, outside the served folder
    QProcess m_process;
    int m_port = 0;
};
