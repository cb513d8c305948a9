#pragma once

#include "platform/FtpEndpoint.h"

#include <QByteArray>
#include <QList>
#include <QString>

#include <atomic>
#include <functional>
#include <memory>

// One connection to a file server on libcurl: one easy handle, so one control connection serves every
// operation of a page. The calls block and are meant for a worker thread; one thread at a time may use a
// client. Abort() alone may be called from any thread. Remote paths are absolute and in the server's own
// bytes ("/", "/home/user/a b"), so a name that is not UTF-8 goes back as it came.
class FtpClient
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

    // Asked, on the calling thread, whether to trust an SSH server's host key that known_hosts does
    // not hold; true adds it there. Without a question such keys are refused.
    using HostKeyQuestion =
        std::function<bool(const QString& host, const QString& keyType, const QString& fingerprint)>;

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
    bool Open(const QString& serverText, const QString& user, const QString& password);
    // The folder the server put us in after login, as it reported it; empty when it did not say.
    QByteArray LoginFolder() const;
    // Where browsing starts: the login folder, or the folder inside it that the server text names.
    QByteArray StartFolder() const;

    // Makes path the current folder; false when the server refuses it.
    bool ChangeFolder(const QByteArray& path);
    // The sub-folders of the current folder, fresh from the server, in the order listed; links among
    // them when a folder change into them succeeds. Names that cannot be sent back are left out
    // (logged). A listing beyond kMaxListingBytes is cut there and sets cut. False on a listing error,
    // with the names received so far.
    bool ListFolders(QList<QByteArray>& names, bool* cut = nullptr);
    // Stores a local file in the current folder under remoteName, binary, and compares the size the
    // server then reports with the file's (a failure where they differ). With permissions (octal, as "644")
    // the server is then asked to set them; a refusal of that request is ignored.
    bool Store(const QString& localPath, const QString& remoteName, const QString& permissions = {});
    // The size the server reported for the file of the last store, -1 where it could not tell.
    qint64 StoredSize() const;

    // What failed last; the server's reply is added when it was the server that refused.
    QString ErrorText() const;

    // Makes the running call and every later one fail soon; the connection is of no further use.
    void Abort();
    bool Aborted() const;

private:
    struct Private;
    std::unique_ptr<Private> d;
};
