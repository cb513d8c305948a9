// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

#include <functional>

// What a connection to a file server does, as FtpClient offers it (see there for each call). The
// implementation on libcurl lives in a module of its own, loaded when the first connection is made:
// libcurl and the libraries it needs would otherwise be loaded at every start of the program.
class FtpSession
{
public:
    struct Timeouts
    {
        int connectSeconds = 20;
        // A transfer or a reply slower than one byte a second for this long is given up.
        int stallSeconds = 30;
        // A folder listing that has not ended by then fails, however steadily it trickles.
        int listingSeconds = 60;
    };

    // A listing is cut here: beyond it a server could only be streaming without end.
    static constexpr qsizetype kMaxListingBytes = 16 * 1024 * 1024;

    using HostKeyQuestion =
        std::function<bool(const QString& host, const QString& keyType, const QString& fingerprint)>;

    virtual ~FtpSession() = default;

    virtual void SetTimeouts(const Timeouts& timeouts) = 0;
    virtual void SetCaFile(const QString& path) = 0;
    virtual void SetHostKeyQuestion(HostKeyQuestion question) = 0;
    [[nodiscard]] virtual bool Open(const QString& serverText, const QString& user,
                                    const QString& password) = 0;
    virtual QByteArray LoginFolder() const = 0;
    virtual QByteArray StartFolder() const = 0;
    [[nodiscard]] virtual bool ChangeFolder(const QByteArray& path) = 0;
    virtual bool ListFolders(QList<QByteArray>& names, bool* cut) = 0;
    [[nodiscard]] virtual bool ListFiles(QList<QByteArray>& names) = 0;
    virtual bool Store(const QString& localPath, const QString& remoteName, const QString& permissions) = 0;
    virtual qint64 StoredSize() const = 0;
    virtual QString ErrorText() const = 0;
    virtual void Abort() = 0;
    virtual bool Aborted() const = 0;
};

// The module's one entry: a new session, owned by the caller.
using FtpSessionFactory = FtpSession* (*)();
inline constexpr char kFtpSessionFactoryName[] = "quillory_create_ftp_session";
