#include "net/CurlFtpSession.h"

#include "net/FtpEndpoint.h"

#include "net/CurlFailure.h"
#include "net/FtpListing.h"
#include "net/FtpLog.h"
#include "net/SshKnownHosts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryFile>
#include <QtGlobal>

#include <curl/curl.h>

#include <algorithm>
#include <chrono>
#include <mutex>

namespace {

// Eight times libcurl's default: fewer, larger writes to the data connection. Larger buffers
// measured no faster on loopback.
constexpr long kUploadBufferBytes = 512 * 1024;
// Each listed link costs a folder change to tell whether it is a folder.
constexpr int kMaxLinksProbed = 64;
// How libcurl reports the login methods an SSH server offers.
constexpr char kSshMethodsText[] = "SSH authentication methods available:";

using Segments = QList<QByteArray>;
using Clock = std::chrono::steady_clock;

void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool HasControl(const QByteArray& bytes)
{
    return std::any_of(bytes.begin(), bytes.end(),
                       [](char c) { return uchar(c) < 0x20 || uchar(c) == 0x7f; });
}

// For messages only: what came from outside, with control characters shown as escapes.
QString Escaped(const QByteArray& raw)
{
    QByteArray out;
    for (const char c : raw) {
        if (c == '\\')
            out += "\\\\";
        else if (uchar(c) < 0x20 || uchar(c) == 0x7f)
            out += "\\x" + QByteArray::number(uchar(c), 16).rightJustified(2, '0');
        else
            out += c;
    }
    return QString::fromUtf8(out);
}

QString Escaped(const QString& text)
{
    return Escaped(text.toUtf8());
}

// Absolute remote path to its segments, "." and ".." resolved; an empty text for a relative path or
// one holding a control character or a segment too long for any server, else the problem.
QString SplitPath(const QByteArray& path, Segments& segments)
{
    segments.clear();
    if (!path.startsWith('/') || HasControl(path))
        return QCoreApplication::translate("FtpClient", "\"%1\" is not an absolute folder path.")
            .arg(Escaped(path));
    for (const QByteArray& part : path.split('/')) {
        if (part.isEmpty() || part == ".")
            continue;
        if (part == "..") {
            if (!segments.isEmpty())
                segments.removeLast();
            continue;
        }
        if (part.size() > FtpListing::kMaxNameBytes)
            return QCoreApplication::translate("FtpClient",
                                               "The folder name \"%1...\" is longer than %2 bytes.")
                .arg(Escaped(part.left(40)))
                .arg(FtpListing::kMaxNameBytes);
        segments << part;
    }
    return {};
}

QByteArray JoinPath(const Segments& segments)
{
    QByteArray path = '/' + segments.join('/');
    return path;
}

using SList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

SList MakeList(const QList<QByteArray>& lines)
{
    curl_slist* list = nullptr;
    for (const QByteArray& line : lines)
        list = curl_slist_append(list, line.constData());
    return SList(list, &curl_slist_free_all);
}

// Failures that happen on our side of the connection, whatever the server said before them.
bool IsOwnFailure(CURLcode code)
{
    switch (code) {
    case CURLE_PEER_FAILED_VERIFICATION:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_ABORTED_BY_CALLBACK:
    case CURLE_COULDNT_CONNECT:
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_WRITE_ERROR:
    case CURLE_READ_ERROR:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_OUT_OF_MEMORY:
    case CURLE_SSH:
        return true;
    default:
        return false;
    }
}

QByteArray FirstExisting(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (QFile::exists(path))
            return QFile::encodeName(path);
    }
    return {};
}

} // namespace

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
    Segments loginSegments; // empty unless the login folder is an absolute path
    bool loginAbsolute = false;
    Segments startSegments;
    Segments current;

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
    Clock::time_point listingDeadline = Clock::time_point::max();
    QFile* source = nullptr;

    // Progress as the watchdog sees it.
    curl_off_t lastMoved = -1;
    Clock::time_point lastMove;
    bool replied = false; // a reply line came since the watchdog last looked
    bool stalled = false;

    bool IsSftp() const { return endpoint.protocol == FtpEndpoint::Protocol::Sftp; }

    void Begin()
    {
        result = CURLE_OK;
        errorBuffer[0] = '\0';
        ownError.clear();
        replyCode.clear();
        replyLines.clear();
        lastReply.clear();
        stalled = false;
        lastMoved = -1;
        listing.clear();
        listingCut = false;
        listingOverdue = false;
        listingDeadline = Clock::time_point::max();
        reportedSize = -1;
        sshMethods.clear();
    }

    bool Fail(const QString& message)
    {
        ownError = message;
        return false;
    }

    bool CheckUsable()
    {
        if (aborted)
            return Fail(QCoreApplication::translate("FtpClient", "The connection was cancelled."));
        if (!open)
            return Fail(QCoreApplication::translate("FtpClient", "Not connected to a server."));
        return true;
    }

    void OnHeaderLine(QByteArray line)
    {
        replied = true;
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const bool coded =
            line.size() >= 3 &&
            std::all_of(line.begin(), line.begin() + 3, [](char c) { return c >= '0' && c <= '9'; }) &&
            (line.size() == 3 || line[3] == ' ' || line[3] == '-');
        if (readingFeatures && !coded) {
            const QByteArray feature = line.trimmed().toUpper();
            if (feature == "MLST" || feature.startsWith("MLST "))
                featuresListMlst = true;
        }
        if (replyCode.isEmpty()) {
            replyLines.clear();
            if (coded && line.size() > 3 && line[3] == '-')
                replyCode = line.first(3);
        } else if (line.startsWith(replyCode + ' ')) {
            replyCode.clear();
        }
        if (replyLines.size() < 12)
            replyLines << line;
        if (line.startsWith("213 ")) {
            bool ok = false;
            const qint64 size = line.mid(4).trimmed().toLongLong(&ok);
            if (ok)
                reportedSize = size;
        }
        // The goodbye to our own QUIT says nothing about what failed.
        if (replyCode.isEmpty() && !replyLines.first().startsWith("221"))
            lastReply = replyLines;
    }

    // Request options back to a plain download of nothing, before each call sets its own.
    void ResetRequest()
    {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
        curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
        curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 0L);
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
        curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, nullptr);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
        source = nullptr;
    }

    bool Perform(const QByteArray& url)
    {
        if (aborted)
            return Fail(QCoreApplication::translate("FtpClient", "The connection was cancelled."));
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        result = curl_easy_perform(curl);
        readingFeatures = false;
        if (result == CURLE_ABORTED_BY_CALLBACK) {
            if (aborted)
                ownError = QCoreApplication::translate("FtpClient", "The connection was cancelled.");
            else if (listingOverdue)
                ownError = QCoreApplication::translate(
                               "FtpClient", "The server's folder listing did not end within %1 seconds.")
                               .arg(timeouts.listingSeconds);
            else if (stalled)
                ownError =
                    QCoreApplication::translate("FtpClient", "The server stopped answering for %1 seconds.")
                        .arg(timeouts.stallSeconds);
        }
        ResetRequest();
        return result == CURLE_OK;
    }

    // The URL of a folder, ending in "/". FTP addresses a folder inside the login folder relative to
    // it, where libcurl starts each request, and any other from the root ("%2F" is the leading "/").
    QByteArray FolderUrl(const Segments& segments) const
    {
        QByteArray url = baseUrl + '/';
        qsizetype first = 0;
        bool fromRoot = false;
        if (!IsSftp()) {
            if (loginAbsolute && segments.size() >= loginSegments.size() &&
                std::equal(loginSegments.begin(), loginSegments.end(), segments.begin()))
                first = loginSegments.size();
            else
                fromRoot = true;
        }
        if (fromRoot)
            url += "%2F";
        QList<QByteArray> parts;
        for (qsizetype i = first; i < segments.size(); ++i)
            parts << UrlSegment(segments[i]);
        if (!parts.isEmpty() || fromRoot)
            url += parts.join('/') + '/';
        return url;
    }

    QByteArray UrlSegment(const QByteArray& segment) const
    {
        char* escaped = curl_easy_escape(curl, segment.constData(), int(segment.size()));
        QByteArray out(escaped);
        curl_free(escaped);
        return out;
    }

    // Whether segments is a folder the server lets us enter.
    bool EnterFolder(const Segments& segments)
    {
        if (IsSftp()) {
            // Reading the folder is the only way SFTP has to ask whether it may be entered.
            curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
        } else {
            curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        }
        const bool entered = Perform(FolderUrl(segments));
        listing.clear();
        return entered;
    }

    static QString KnownHostsPath() { return QDir::homePath() + QStringLiteral("/.ssh/known_hosts"); }

    // Refused as a changed key: known by other key types, the host may be posing as the one known.
    QString OtherTypesMessage(const QString& name, const QByteArray& offered) const
    {
        QStringList types;
        const SshKnownHosts knownHosts(KnownHostsPath());
        for (const QByteArray& key : SshKnownHosts::OneOfEachType(knownHosts.KeysOf(endpoint.host, port)))
            types << QString::fromLatin1(SshKnownHosts::KeyType(key));
        return QCoreApplication::translate(
                   "FtpClient",
                   "Warning: the host key of %1 has changed: this computer knows it by its %2 "
                   "key, and it offered its %3 key instead, so this may not be the server "
                   "you know. The connection was refused. If the change is expected, remove the old "
                   "keys from ~/.ssh/known_hosts.")
            .arg(Escaped(name), types.join(QStringLiteral(", ")), QString::fromLatin1(offered));
    }

    int OnHostKey(const QByteArray& key)
    {
        hostKeyOffered = true;
        const SshKnownHosts knownHosts(KnownHostsPath());
        const QString fingerprint = SshKnownHosts::Fingerprint(key);
        const QString name = SshKnownHosts::EntryName(endpoint.host, endpoint.port);
        switch (knownHosts.Check(endpoint.host, endpoint.port, key)) {
        case SshKnownHosts::Verdict::Known:
            return CURLKHMATCH_OK;
        case SshKnownHosts::Verdict::Changed:
        case SshKnownHosts::Verdict::Revoked:
            ownError = QCoreApplication::translate(
                           "FtpClient", "Warning: the host key of %1 has changed (it now offers %2), so "
                                        "this may not be the server you know. The connection was refused. "
                                        "If the change is expected, remove the old key from "
                                        "~/.ssh/known_hosts.")
                           .arg(Escaped(name), fingerprint);
            return CURLKHMATCH_MISMATCH;
        case SshKnownHosts::Verdict::OtherTypes:
            ownError = OtherTypesMessage(name, SshKnownHosts::KeyType(key));
            return CURLKHMATCH_MISMATCH;
        case SshKnownHosts::Verdict::Unknown:
            break;
        }
        const QString type = QString::fromLatin1(SshKnownHosts::KeyType(key));
        if (!hostKeyQuestion || !hostKeyQuestion(name, type, fingerprint)) {
            ownError = QCoreApplication::translate("FtpClient", "The host key of %1 (%2) was not trusted.")
                           .arg(Escaped(name), fingerprint);
            return CURLKHMATCH_MISMATCH;
        }
        QString error;
        if (!knownHosts.Add(endpoint.host, endpoint.port, key, &error))
            qCWarning(lcFtp, "The trusted host key was not remembered: %s", qUtf8Printable(error));
        return CURLKHMATCH_OK;
    }

    // Logs in over SSH, asking the server for the host key types known_hosts holds for it, best
    // first, as OpenSSH does: left to itself libssh2 asks for ECDSA first, and a host known by its
    // ed25519 key would look new. libssh2 1.10 knows RSA host keys only with SHA-1 signatures, which
    // OpenSSH no longer makes; when no type was agreed on, the last try leaves the choice to libssh2,
    // and the host key check refuses a type the host is not known by.
    bool ConnectSsh(const QByteArray& url)
    {
        const SshKnownHosts knownHosts(KnownHostsPath());
        const QList<QByteArray> keys = SshKnownHosts::OneOfEachType(knownHosts.KeysOf(endpoint.host, port));
        for (const QByteArray& key : keys) {
            // libcurl asks for the type of the host's first line in the file it is given.
            auto file =
                std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/quillory-host-XXXXXX"));
            QString error;
            if (!file->open() || !SshKnownHosts(file->fileName()).Add(endpoint.host, port, key, &error))
                return Fail(QCoreApplication::translate("FtpClient", "Cannot prepare the host key check: %1")
                                .arg(error.isEmpty() ? file->errorString() : error));
            file->close();
            hostKeyTypeFile = std::move(file);
            curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS,
                             QFile::encodeName(hostKeyTypeFile->fileName()).constData());
            if (PerformSshLogin(url))
                return true;
            // Only a handshake that found no host key type in common goes on to the next type.
            if (hostKeyOffered || aborted || (result != CURLE_FAILED_INIT && result != CURLE_SSH))
                return false;
            qCDebug(lcFtp, "The server offers no %s host key", SshKnownHosts::KeyType(key).constData());
            Begin();
        }
        curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, nullptr);
        hostKeyTypeFile.reset();
        return PerformSshLogin(url);
    }

    bool PerformSshLogin(const QByteArray& url)
    {
        hostKeyOffered = false;
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        return Perform(url);
    }

    // The conversation for the trace, secrets masked; file contents and TLS records are left out.
    static int DebugCallback(CURL*, curl_infotype type, char* data, size_t size, void* user)
    {
        const char* direction = nullptr;
        switch (type) {
        case CURLINFO_TEXT:
            direction = "*";
            break;
        case CURLINFO_HEADER_IN:
            direction = "<";
            break;
        case CURLINFO_HEADER_OUT:
            direction = ">";
            break;
        default:
            return 0;
        }
        auto* d = static_cast<Private*>(user);
        for (QByteArray line : QByteArray(data, qsizetype(size)).split('\n')) {
            if (line.endsWith('\r'))
                line.chop(1);
            // What an SSH server that refuses a login says: the ways it would still take.
            if (type == CURLINFO_TEXT && line.startsWith(kSshMethodsText))
                d->sshMethods = line.mid(qsizetype(sizeof kSshMethodsText) - 1).trimmed();
            if (!line.isEmpty() && lcFtp().isDebugEnabled())
                qCDebug(lcFtp, "%s %s", direction,
                        qUtf8Printable(Escaped(FtpLog::Redacted(line, d->secrets))));
        }
        return 0;
    }

    static int HostKeyCallback(void* user, int, const char* key, size_t length)
    {
        return static_cast<Private*>(user)->OnHostKey(QByteArray(key, qsizetype(length)));
    }

    static size_t HeaderCallback(char* buffer, size_t size, size_t count, void* user)
    {
        static_cast<Private*>(user)->OnHeaderLine(QByteArray(buffer, qsizetype(size * count)));
        return size * count;
    }

    static size_t WriteCallback(char* buffer, size_t size, size_t count, void* user)
    {
        auto* d = static_cast<Private*>(user);
        const qsizetype bytes = qsizetype(size * count);
        if (d->listing.size() + bytes > kMaxListingBytes) {
            d->listing.append(buffer, kMaxListingBytes - d->listing.size());
            d->listingCut = true;
            return 0;
        }
        d->listing.append(buffer, bytes);
        return size_t(bytes);
    }

    static size_t ReadCallback(char* buffer, size_t size, size_t count, void* user)
    {
        auto* d = static_cast<Private*>(user);
        if (!d->source)
            return 0;
        const qint64 read = d->source->read(buffer, qint64(size * count));
        return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
    }

    // libcurl's low-speed check averages over several seconds, so a transfer that was fast is seen
    // to stall seconds late. Once data has moved, no further byte nor reply for the stall time ends
    // the call.
    static int ProgressCallback(void* user, curl_off_t, curl_off_t downNow, curl_off_t, curl_off_t upNow)
    {
        auto* d = static_cast<Private*>(user);
        if (d->aborted)
            return 1;
        const auto now = Clock::now();
        if (now >= d->listingDeadline) {
            d->listingOverdue = true;
            return 1;
        }
        const curl_off_t moved = downNow + upNow;
        if (moved == 0)
            return 0; // commands and replies alone: the response timeout watches those
        if (moved != d->lastMoved || d->replied) {
            d->lastMoved = moved;
            d->lastMove = now;
            d->replied = false;
        } else if (now - d->lastMove >= std::chrono::seconds(d->timeouts.stallSeconds)) {
            d->stalled = true;
            return 1;
        }
        return 0;
    }

    void SetUpHandle(const QString& user, const QString& password)
    {
        curl_easy_reset(curl);
        curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errorBuffer);
        curl_easy_setopt(curl, CURLOPT_HEADERFUNCTION, &HeaderCallback);
        curl_easy_setopt(curl, CURLOPT_HEADERDATA, this);
        curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, &WriteCallback);
        curl_easy_setopt(curl, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(curl, CURLOPT_READFUNCTION, &ReadCallback);
        curl_easy_setopt(curl, CURLOPT_READDATA, this);
        curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, &ProgressCallback);
        curl_easy_setopt(curl, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

        curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(timeouts.connectSeconds));
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(timeouts.stallSeconds));
        curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(timeouts.stallSeconds));
        curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
        curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBufferBytes);

        curl_easy_setopt(curl, CURLOPT_USERNAME, user.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.toUtf8().constData());
        secrets = {password.toUtf8()};
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &DebugCallback);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);

        if (IsSftp())
            SetUpSsh();
        else
            SetUpFtp();
        if (!caFile.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(caFile).constData());
        ResetRequest();
    }

    void SetUpSsh()
    {
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "sftp");
        long authTypes = CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
        if (!qEnvironmentVariableIsEmpty("SSH_AUTH_SOCK"))
            authTypes |= CURLSSH_AUTH_AGENT;
        const QString ssh = QDir::homePath() + QStringLiteral("/.ssh/");
        const QByteArray privateKey = FirstExisting({ssh + "id_ed25519", ssh + "id_ecdsa", ssh + "id_rsa"});
        if (!privateKey.isEmpty()) {
            authTypes |= CURLSSH_AUTH_PUBLICKEY;
            curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, privateKey.constData());
            const QByteArray publicKey = FirstExisting({QFile::decodeName(privateKey) + ".pub"});
            if (!publicKey.isEmpty())
                curl_easy_setopt(curl, CURLOPT_SSH_PUBLIC_KEYFILE, publicKey.constData());
        }
        curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, authTypes);
        // The key the server offers is checked against every line for the host, by us: given the file,
        // libcurl would offer only the key type of the host's first line, and against a server that
        // refuses that type the connection fails.
        curl_easy_setopt(curl, CURLOPT_SSH_HOSTKEYFUNCTION, &HostKeyCallback);
        curl_easy_setopt(curl, CURLOPT_SSH_HOSTKEYDATA, this);
    }

    void SetUpFtp()
    {
        curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
        // One CWD per folder change instead of one per level.
        curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
        if (endpoint.protocol == FtpEndpoint::Protocol::Ftps) {
            curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
            curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
            // Before 8.9 libcurl closes a TLS 1.3 data connection without reading the session
            // tickets the server sent on it, so the close becomes a reset and the server can lose
            // the upload's tail yet confirm it. TLS 1.2 sends no tickets after the handshake.
            if (curl_version_info(CURLVERSION_NOW)->version_num < 0x080900)
                curl_easy_setopt(curl, CURLOPT_SSLVERSION,
                                 long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
        }
    }

    // The listing of url, within the listing deadline and up to the size cap. A listing cut at the
    // cap counts as received, with cut set: libcurl reports our own stop there as a failed write.
    bool ReadListing(const QByteArray& url, QByteArray& data, bool& cut)
    {
        listingDeadline = Clock::now() + std::chrono::seconds(timeouts.listingSeconds);
        bool ok = Perform(url);
        listingDeadline = Clock::time_point::max();
        data = std::move(listing);
        listing.clear();
        cut = listingCut;
        if (cut) {
            ok = true;
            Begin();
        }
        return ok;
    }

    // The size of a file in the current folder as an SFTP server holds it, -1 where it cannot tell.
    // SFTP has no size command, and libcurl's quote commands none that reports: a request without
    // a body opens the file and reports the size the server gives for it. libcurl reports an empty
    // file as one of unknown size, and that is just what a store that lost everything leaves, so
    // then the folder's listing line for the name decides. A refused request only leaves it unknown.
    qint64 SftpFileSize(const QByteArray& name)
    {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
        curl_off_t size = -1;
        if (Perform(FolderUrl(current) + UrlSegment(name)))
            curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
        Begin();
        if (size >= 0 || aborted)
            return size;
        return ListedSize(name);
    }

    // The size the current folder's listing gives for a file, -1 where it gives none.
    qint64 ListedSize(const QByteArray& name)
    {
        QList<FtpListing::Entry> entries;
        bool wasCut = false;
        const bool listed = ListEntries(current, entries, wasCut);
        Begin();
        if (!listed)
            return -1;
        for (const FtpListing::Entry& entry : std::as_const(entries)) {
            if (entry.name == name && entry.kind == FtpListing::Entry::Kind::File)
                return entry.size;
        }
        return -1;
    }

    // The entries of a folder, fresh from the server: MLSD where it knows it, else LIST. False on a
    // listing error, with the entries received so far.
    bool ListEntries(const Segments& folder, QList<FtpListing::Entry>& entries, bool& wasCut)
    {
        const QByteArray url = FolderUrl(folder);
        const bool useMlsd = mlst && !IsSftp();
        if (useMlsd)
            curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
        QByteArray data;
        bool ok = ReadListing(url, data, wasCut);
        bool parsedAsMlsd = useMlsd;
        // A server that announces MLST but does not know MLSD: once refused, LIST from then on.
        if (!ok && useMlsd && !lastReply.isEmpty() &&
            (lastReply.first().startsWith("500") || lastReply.first().startsWith("502"))) {
            mlst = false;
            Begin();
            ok = ReadListing(url, data, wasCut);
            parsedAsMlsd = false;
        }
        QList<FtpListing::Rejected> rejected;
        entries = FtpListing::Parse(data, parsedAsMlsd ? FtpListing::Format::Mlsd : FtpListing::Format::List,
                                    ok && !wasCut, &rejected);
        for (const FtpListing::Rejected& name : std::as_const(rejected))
            qCWarning(lcFtp, "Left out a listed name that %s: \"%s\"", name.reason.constData(),
                      qUtf8Printable(Escaped(name.name)));
        return ok;
    }

    bool List(const Segments& folder, QList<QByteArray>& names, bool* cut)
    {
        QList<FtpListing::Entry> entries;
        bool wasCut = false;
        const bool ok = ListEntries(folder, entries, wasCut);
        if (cut)
            *cut = wasCut;
        int linksProbed = 0;
        for (const FtpListing::Entry& entry : std::as_const(entries)) {
            if (entry.kind == FtpListing::Entry::Kind::Folder) {
                names << entry.name;
            } else if (entry.kind == FtpListing::Entry::Kind::Link && ok && linksProbed < kMaxLinksProbed) {
                ++linksProbed;
                Begin();
                if (EnterFolder(folder + Segments{entry.name}))
                    names << entry.name;
            }
        }
        if (linksProbed > 0)
            Begin(); // a link that is no folder is not a failure of the listing
        return ok;
    }
};

CurlFtpSession::CurlFtpSession() : d(std::make_unique<Private>())
{
    InitCurlOnce();
    d->curl = curl_easy_init();
}

CurlFtpSession::~CurlFtpSession()
{
    if (!d->curl)
        return;
    // Closing sends QUIT and waits for the answer; a server gone silent must not hold us long.
    curl_easy_setopt(d->curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(qMin(d->timeouts.stallSeconds, 2)));
    curl_easy_cleanup(d->curl);
}

void CurlFtpSession::SetTimeouts(const Timeouts& timeouts)
{
    d->timeouts = timeouts;
    d->timeouts.connectSeconds = qMax(1, timeouts.connectSeconds);
    d->timeouts.stallSeconds = qMax(1, timeouts.stallSeconds);
    d->timeouts.listingSeconds = qMax(1, timeouts.listingSeconds);
    if (d->open) {
        curl_easy_setopt(d->curl, CURLOPT_CONNECTTIMEOUT, long(d->timeouts.connectSeconds));
        curl_easy_setopt(d->curl, CURLOPT_LOW_SPEED_TIME, long(d->timeouts.stallSeconds));
        curl_easy_setopt(d->curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(d->timeouts.stallSeconds));
    }
}

void CurlFtpSession::SetCaFile(const QString& path)
{
    d->caFile = path;
    if (d->open)
        curl_easy_setopt(d->curl, CURLOPT_CAINFO, QFile::encodeName(path).constData());
}

void CurlFtpSession::SetHostKeyQuestion(HostKeyQuestion question)
{
    d->hostKeyQuestion = std::move(question);
}

bool CurlFtpSession::Open(const QString& serverText, const QString& user, const QString& password)
{
    d->Begin();
    d->open = false;
    if (d->aborted)
        return d->Fail(QCoreApplication::translate("FtpClient", "The connection was cancelled."));
    if (!d->curl)
        return d->Fail(
            QCoreApplication::translate("FtpClient", "The transfer library could not be initialised."));
    d->endpoint = FtpEndpoint::Parse(serverText);
    if (!d->endpoint.valid)
        return d->Fail(QCoreApplication::translate("FtpClient", "\"%1\" is not a server address.")
                           .arg(Escaped(serverText)));
    const QString userName = user.isEmpty() ? d->endpoint.user : user;
    // A line break in either would end the USER or PASS command early and start another; libcurl
    // sends them as they are.
    if (HasControl(userName.toUtf8()) || HasControl(password.toUtf8()))
        return d->Fail(
            QCoreApplication::translate("FtpClient", "The user name or password holds a control character."));
    Segments folderSegments;
    const QString folderProblem = SplitPath('/' + d->endpoint.folder.toUtf8(), folderSegments);
    if (!folderProblem.isEmpty())
        return d->Fail(folderProblem);

    const bool sftp = d->IsSftp();
    const int port = d->endpoint.port ? d->endpoint.port : (sftp ? 22 : 21);
    d->port = port;
    const QString host = d->endpoint.host.contains(QLatin1Char(':'))
                             ? QLatin1Char('[') + d->endpoint.host + QLatin1Char(']')
                             : d->endpoint.host;
    d->baseUrl = (sftp ? "sftp://" : "ftp://") + host.toUtf8() + ':' + QByteArray::number(port);
    d->SetUpHandle(userName, password);

    d->featuresListMlst = false;
    SList quote(nullptr, &curl_slist_free_all);
    if (!sftp) {
        // FEAT tells whether MLSD may be used; servers that send other encodings by default switch
        // to UTF-8 on OPTS. A server knowing neither refuses them harmlessly ("*").
        quote = MakeList({"*FEAT", "*OPTS UTF8 ON"});
        curl_easy_setopt(d->curl, CURLOPT_QUOTE, quote.get());
        d->readingFeatures = true;
    }
    if (sftp) {
        if (!d->ConnectSsh(d->baseUrl + "/~/"))
            return false;
    } else {
        curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
        if (!d->Perform(d->baseUrl + "/"))
            return false;
    }

    char* entry = nullptr;
    curl_easy_getinfo(d->curl, CURLINFO_FTP_ENTRY_PATH, &entry);
    d->loginFolder = entry ? QByteArray(entry) : QByteArray();
    d->loginAbsolute = SplitPath(d->loginFolder, d->loginSegments).isEmpty();
    if (!d->loginAbsolute)
        d->loginSegments.clear();
    d->startSegments = d->loginSegments + folderSegments;
    d->current = d->loginSegments;
    d->mlst = d->featuresListMlst;
    d->open = true;
    if (!folderSegments.isEmpty()) {
        if (!d->EnterFolder(d->startSegments)) {
            d->open = false;
            return false;
        }
        d->current = d->startSegments;
    }
    return true;
}

QByteArray CurlFtpSession::LoginFolder() const
{
    return d->loginFolder;
}

QByteArray CurlFtpSession::StartFolder() const
{
    return JoinPath(d->startSegments);
}

bool CurlFtpSession::ChangeFolder(const QByteArray& path)
{
    d->Begin();
    if (!d->CheckUsable())
        return false;
    Segments segments;
    const QString problem = SplitPath(path, segments);
    if (!problem.isEmpty())
        return d->Fail(problem);
    if (!d->EnterFolder(segments))
        return false;
    d->current = segments;
    return true;
}

bool CurlFtpSession::ListFolders(QList<QByteArray>& names, bool* cut)
{
    names.clear();
    if (cut)
        *cut = false;
    d->Begin();
    if (!d->CheckUsable())
        return false;
    return d->List(d->current, names, cut);
}

bool CurlFtpSession::ListFiles(QList<QByteArray>& names)
{
    names.clear();
    d->Begin();
    if (!d->CheckUsable())
        return false;
    QList<FtpListing::Entry> entries;
    bool cut = false;
    const bool ok = d->ListEntries(d->current, entries, cut);
    for (const FtpListing::Entry& entry : std::as_const(entries)) {
        if (entry.kind != FtpListing::Entry::Kind::Folder)
            names << entry.name;
    }
    return ok;
}

bool CurlFtpSession::Store(const QString& localPath, const QString& remoteName, const QString& permissions)
{
    d->Begin();
    d->storedSize = -1;
    const QByteArray name = remoteName.toUtf8();
    if (!FtpListing::NameProblem(name).isEmpty() || name.contains('\\'))
        return d->Fail(QCoreApplication::translate("FtpClient", "\"%1\" is not a file name for the server.")
                           .arg(Escaped(remoteName)));
    const bool permissionsValid =
        permissions.isEmpty() ||
        (permissions.size() == 3 && std::all_of(permissions.begin(), permissions.end(), [](QChar c) {
             return c >= QLatin1Char('0') && c <= QLatin1Char('7');
         }));
    if (!permissionsValid)
        return d->Fail(QCoreApplication::translate("FtpClient",
                                                   "\"%1\" are not permissions (three octal digits, as 644).")
                           .arg(Escaped(permissions)));
    if (!d->CheckUsable())
        return false;

    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return d->Fail(QCoreApplication::translate("FtpClient", "Cannot read %1: %2")
                           .arg(localPath, file.errorString()));

    QList<QByteArray> afterwards;
    if (d->IsSftp()) {
        if (!permissions.isEmpty()) {
            // libcurl reads the path as a quoted string with backslash escapes.
            QByteArray path = JoinPath(d->current + Segments{name});
            path.replace('\\', "\\\\").replace('"', "\\\"");
            afterwards << "*chmod " + permissions.toLatin1() + " \"" + path + '"';
        }
    } else {
        // Sent in the file's folder, where the transfer left the connection. SIZE comes last, so its
        // reply is the last "213" of the store; a server that does not know it refuses harmlessly.
        if (!permissions.isEmpty())
            afterwards << "*SITE CHMOD " + permissions.toLatin1() + ' ' + name;
        afterwards << "*SIZE " + name;
    }
    SList postQuote = MakeList(afterwards);
    if (!afterwards.isEmpty())
        curl_easy_setopt(d->curl, CURLOPT_POSTQUOTE, postQuote.get());
    d->source = &file;
    curl_easy_setopt(d->curl, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(d->curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    if (!d->Perform(d->FolderUrl(d->current) + d->UrlSegment(name)))
        return false;
    // A server that refuses SIZE, or answers it with no number, may still list the size.
    d->storedSize = d->IsSftp() ? d->SftpFileSize(name) : d->reportedSize;
    if (d->storedSize < 0 && !d->IsSftp() && !d->aborted)
        d->storedSize = d->ListedSize(name);
    if (d->aborted)
        return d->Fail(QCoreApplication::translate("FtpClient", "The connection was cancelled."));
    // A server may confirm a store before it has read the data.
    if (d->storedSize >= 0 && d->storedSize != file.size())
        return d->Fail(
            QCoreApplication::translate("FtpClient", "The server holds %1 bytes of the %2 sent for \"%3\".")
                .arg(d->storedSize)
                .arg(file.size())
                .arg(Escaped(remoteName)));
    return true;
}

qint64 CurlFtpSession::StoredSize() const
{
    return d->storedSize;
}

QString CurlFtpSession::ErrorText() const
{
    if (d->ownError.isEmpty() && d->result == CURLE_OK)
        return {};
    // The server's last reply tells what it refused; after a failure of our own it is only the
    // reply before it ("234 AUTH TLS OK.") and reads like a success.
    const bool refused = !d->lastReply.isEmpty() &&
                         (d->lastReply.first().startsWith('4') || d->lastReply.first().startsWith('5'));
    const bool showReply = refused && d->ownError.isEmpty() && !IsOwnFailure(d->result);
    QString text = d->ownError;
    if (text.isEmpty()) {
        const QByteArray detail =
            d->errorBuffer[0] ? QByteArray(d->errorBuffer) : QByteArray(curl_easy_strerror(d->result));
        text = CurlFailure::Headline(d->result, showReply ? d->lastReply.first().left(3) : QByteArray(),
                                     detail) +
               QLatin1Char('\n') + Escaped(detail);
        if (d->result == CURLE_LOGIN_DENIED && d->IsSftp() && !d->sshMethods.isEmpty())
            text +=
                QLatin1Char('\n') + QCoreApplication::translate("FtpClient", "The server takes logins by: %1")
                                        .arg(Escaped(d->sshMethods));
    }
    if (!showReply)
        return text;
    for (const QByteArray& line : std::as_const(d->lastReply))
        text += QLatin1Char('\n') + Escaped(line);
    return text;
}

void CurlFtpSession::Abort()
{
    d->aborted = true;
}

bool CurlFtpSession::Aborted() const
{
    return d->aborted;
}

// The module's entry, kFtpSessionFactoryName; the only name it exports.
extern "C" Q_DECL_EXPORT FtpSession* quillory_create_ftp_session()
{
    return new CurlFtpSession;
}
