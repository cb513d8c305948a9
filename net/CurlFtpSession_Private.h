// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The inside of CurlFtpSession, shared by its files: CurlFtpSession.cpp (the calls of FtpSession),
// CurlFtpSession_Private.cpp (requests, replies and transfers), CurlFtpSession_Listing.cpp (folders
// and listings) and CurlFtpSession_Ssh.cpp (the SSH login and the host key).

#include "net/CurlFtpSession.h"
#include "net/FtpEndpoint.h"
#include "net/FtpListing.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryFile>

#include <curl/curl.h>

#include <atomic>
#include <chrono>
#include <memory>

namespace CurlFtp {

// Eight times libcurl's default: fewer, larger writes to the data connection. Larger buffers
// measured no faster on loopback.
constexpr long kUploadBufferBytes = 512 * 1024;
// Each listed link costs a folder change to tell whether it is a folder.
constexpr int kMaxLinksProbed = 64;
// How libcurl reports the login methods an SSH server offers.
constexpr char kSshMethodsText[] = "SSH authentication methods available:";

using Segments = QList<QByteArray>;
using Clock = std::chrono::steady_clock;

void InitCurlOnce();

bool HasControl(const QByteArray& bytes);

// For messages only: what came from outside, with control characters shown as escapes.
QString Escaped(const QByteArray& raw);

QString Escaped(const QString& text);

// Absolute remote path to its segments, "." and ".." resolved; an empty text for a relative path or
// one holding a control character or a segment too long for any server, else the problem.
QString SplitPath(const QByteArray& path, Segments& segments);

QByteArray JoinPath(const Segments& segments);

using SList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

SList MakeList(const QList<QByteArray>& lines);

// Failures that happen on our side of the connection, whatever the server said before them.
bool IsOwnFailure(CURLcode code);

QByteArray FirstExisting(const QStringList& paths);

} // namespace CurlFtp

struct CurlFtpSession::Private
{
    CURL* curl = nullptr;
    Timeouts timeouts;
    QString caFile;
    HostKeyQuestion hostKeyQuestion;

    FtpEndpoint endpoint;
    int port = 0;
    QByteArray baseUrl; // "ftp://host:port"
    // The one-line known_hosts that makes libcurl ask the server for one host key type.
    std::unique_ptr<QTemporaryFile> hostKeyTypeFile;
    bool hostKeyOffered = false; // the handshake reached the server's host key
    QList<QByteArray> secrets;   // masked in the trace
    QByteArray sshMethods;       // the login methods the SSH server named last
    bool open = false;
    bool mlst = false;
    QByteArray loginFolder;
    CurlFtp::Segments loginSegments; // empty unless the login folder is an absolute path
    bool loginAbsolute = false;
    CurlFtp::Segments startSegments;
    CurlFtp::Segments current;

    std::atomic<bool> aborted{false};

    // The outcome of the last call.
    CURLcode result = CURLE_OK;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    QString ownError;

    // Server replies, as they arrive line by line.
    QByteArray replyCode; // of a reply spanning lines, until its last line
    QList<QByteArray> replyLines;
    QList<QByteArray> lastReply;
    bool readingFeatures = false;
    bool featuresListMlst = false;
    qint64 reportedSize = -1; // from the last "213" reply of a store
    qint64 storedSize = -1;   // what the server held after the last store, -1 where it did not tell

    QByteArray listing;
    bool listingCut = false;
    bool listingOverdue = false;
    CurlFtp::Clock::time_point listingDeadline = CurlFtp::Clock::time_point::max();
    QFile* source = nullptr;

    // Progress as the watchdog sees it.
    curl_off_t lastMoved = -1;
    CurlFtp::Clock::time_point lastMove;
    bool replied = false; // a reply line came since the watchdog last looked
    bool stalled = false;

    bool IsSftp() const { return endpoint.protocol == FtpEndpoint::Protocol::Sftp; }

    void Begin();

    bool Fail(const QString& message);

    [[nodiscard]] bool CheckUsable();

    void OnHeaderLine(QByteArray line);

    // Request options back to a plain download of nothing, before each call sets its own.
    void ResetRequest();

    [[nodiscard]] bool Perform(const QByteArray& url);

    // The URL of a folder, ending in "/". FTP addresses a folder inside the login folder relative to
    // it, where libcurl starts each request, and any other from the root ("%2F" is the leading "/").
    QByteArray FolderUrl(const CurlFtp::Segments& segments) const;

    QByteArray UrlSegment(const QByteArray& segment) const;

    // Whether segments is a folder the server lets us enter.
    [[nodiscard]] bool EnterFolder(const CurlFtp::Segments& segments);

    static QString KnownHostsPath() { return QDir::homePath() + QStringLiteral("/.ssh/known_hosts"); }

    // Refused as a changed key: known by other key types, the host may be posing as the one known.
    QString OtherTypesMessage(const QString& name, const QByteArray& offered) const;

    int OnHostKey(const QByteArray& key);

    // Logs in over SSH, asking the server for the host key types known_hosts holds for it, best
    // first, as OpenSSH does: left to itself libssh2 asks for ECDSA first, and a host known by its
    // ed25519 key would look new. libssh2 1.10 knows RSA host keys only with SHA-1 signatures, which
    // OpenSSH no longer makes; when no type was agreed on, the last try leaves the choice to libssh2,
    // and the host key check refuses a type the host is not known by.
    [[nodiscard]] bool ConnectSsh(const QByteArray& url);

    [[nodiscard]] bool PerformSshLogin(const QByteArray& url);

    // The conversation for the trace, secrets masked; file contents and TLS records are left out.
    static int DebugCallback(CURL*, curl_infotype type, char* data, size_t size, void* user);

    static int HostKeyCallback(void* user, int, const char* key, size_t length)
    {
        return static_cast<Private*>(user)->OnHostKey(QByteArray(key, qsizetype(length)));
    }

    static size_t HeaderCallback(char* buffer, size_t size, size_t count, void* user);

    static size_t WriteCallback(char* buffer, size_t size, size_t count, void* user);

    static size_t ReadCallback(char* buffer, size_t size, size_t count, void* user);

    // libcurl's low-speed check averages over several seconds, so a transfer that was fast is seen
    // to stall seconds late. Once data has moved, no further byte nor reply for the stall time ends
    // the call.
    static int ProgressCallback(void* user, curl_off_t, curl_off_t downNow, curl_off_t, curl_off_t upNow);

    void SetUpHandle(const QString& user, const QString& password);

    void SetUpSsh();

    void SetUpFtp();

    // The listing of url, within the listing deadline and up to the size cap. A listing cut at the
    // cap counts as received, with cut set: libcurl reports our own stop there as a failed write.
    [[nodiscard]] bool ReadListing(const QByteArray& url, QByteArray& data, bool& cut);

    // The size of a file in the current folder as an SFTP server holds it, -1 where it cannot tell.
    // SFTP has no size command, and libcurl's quote commands none that reports: a request without
    // a body opens the file and reports the size the server gives for it. libcurl reports an empty
    // file as one of unknown size, and that is just what a store that lost everything leaves, so
    // then the folder's listing line for the name decides. A refused request only leaves it unknown.
    qint64 SftpFileSize(const QByteArray& name);

    // The size the current folder's listing gives for a file, -1 where it gives none.
    qint64 ListedSize(const QByteArray& name);

    // The entries of a folder, fresh from the server: MLSD where it knows it, else LIST. False on a
    // listing error, with the entries received so far.
    [[nodiscard]] bool ListEntries(const CurlFtp::Segments& folder, QList<FtpListing::Entry>& entries,
                                   bool& wasCut);

    [[nodiscard]] bool List(const CurlFtp::Segments& folder, QList<QByteArray>& names, bool* cut);
};
