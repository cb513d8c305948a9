// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "net/FtpEndpoint.h"
#include "net/FtpSession.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>
#include <functional>
#include <memory>

// One connection to a file server on libcurl, loaded with the first connection (see FtpSession): one
// easy handle, so one control connection serves every operation of a page. The calls block and are
// meant for a worker thread; one thread at a time may use a client. Abort() alone may be called from
// any thread. Remote paths are absolute and in the server's own bytes ("/", "/home/user/a b"), so a
// name that is not UTF-8 goes back as it came.
class FtpClient
{
public:
    using Timeouts = FtpSession::Timeouts;

    // A listing is cut here: beyond it a server could only be streaming without end.
    static constexpr qsizetype kMaxListingBytes = FtpSession::kMaxListingBytes;

    // Asked, on the calling thread, whether to trust an SSH server's host key that known_hosts does
    // not hold; true adds it there. Without a question such keys are refused.
    using HostKeyQuestion = FtpSession::HostKeyQuestion;

    FtpClient();
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    void SetTimeouts(const Timeouts& timeouts);
    // Certificates to trust for ftps:// instead of the system's; for servers with their own authority.
    void SetCaFile(const QString& path);
    void SetHostKeyQuestion(HostKeyQuestion question);

    // Connects and logs in, and enters the folder that the server text names, if any. An empty user
    // takes the one the server text names. False with ErrorText() when the server is unreachable or
    // refuses the login or the folder.
    [[nodiscard]] bool Open(const QString& serverText, const QString& user, const QString& password);
    // The folder the server put us in after login, as it reported it; empty when it did not say.
    QByteArray LoginFolder() const;
    // Where browsing starts: the login folder, or the folder inside it that the server text names.
    QByteArray StartFolder() const;

    // Makes path the current folder; false when the server refuses it.
    [[nodiscard]] bool ChangeFolder(const QByteArray& path);
    // The sub-folders of the current folder, fresh from the server, in the order listed; links among
    // them when a folder change into them succeeds. Names that cannot be sent back are left out
    // (logged). A listing beyond kMaxListingBytes is cut there and sets cut. False on a listing error,
    // with the names received so far.
    [[nodiscard]] bool ListFolders(QList<QByteArray>& names, bool* cut = nullptr);
    // The names of the current folder's entries that are not folders (files, and links listed as
    // such), fresh from the server, in the order listed. False on a listing error, with the names
    // received so far.
    [[nodiscard]] bool ListFiles(QList<QByteArray>& names);
    // Stores a local file in the current folder under remoteName, binary, and compares the size the
    // server then holds with the file's (a failure where they differ): as SIZE reports it, or where the
    // server refuses SIZE or says nothing, as the folder's listing gives it. With permissions (octal, as
    // "644") the server is then asked to set them; a refusal of that request is ignored.
    [[nodiscard]] bool Store(const QString& localPath, const QString& remoteName,
                             const QString& permissions = {});
    // The size the server reported for the file of the last store, -1 where neither SIZE nor the
    // listing told: the store was then taken on trust.
    qint64 StoredSize() const;

    // What failed last; the server's reply is added when it was the server that refused.
    QString ErrorText() const;

    // Makes the running call and every later one fail soon; the connection is of no further use.
    void Abort();
    bool Aborted() const;

    // Where the module with the libcurl session is looked for, in this order: lib/quillory/ beside
    // the executable (the build folder), then lib/quillory/ one folder up (an installation's bin/,
    // the build folder's tests and benchmarks).
    static QStringList ModuleCandidates(const QString& executableFolder);
    // The first of them that exists, which is loaded; empty when there is none, and then every call
    // fails and says why.
    static QString FindModule(const QString& executableFolder);

private:
    std::unique_ptr<FtpSession> d;
};
