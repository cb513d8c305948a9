// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/CurlFtpSession_Private.h"

#include "net/FtpListing.h"
#include "net/FtpLog.h"

#include <QCoreApplication>
#include <QDir>
#include <QtGlobal>

#include <algorithm>
#include <mutex>

namespace CurlFtp {

// Holds the machinery under the session: helpers for paths, escaping and lists, the libcurl
// callbacks, and the one place where requests are run. An operation calls Begin, sets options for
// its request and calls Perform, which resets those options afterwards. While Perform runs, the
// callbacks record replies, collect listings, feed uploads and decide when to give up, and they
// leave flags that Perform turns into messages. SetUpHandle gives the handle the settings that
// last for the session. libcurl's global set-up runs once per process, however many sessions are
// made.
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

// Makes server text fit for messages and logs: a line feed becomes \x0a, and a backslash is
// doubled so that a real one cannot be taken for such an escape.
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

// Returns an empty string on success, otherwise the message to show. "/a/./b//../c" gives a and c:
// the dot and the empty part are skipped, and ".." removes b. At the root ".." does nothing, so
// "/../x" gives x.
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
        // segments keeps the parts before the long one, so callers must not use it after a
        // failure. The message quotes 40 bytes of the name.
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
    // No segments give "/", the root; a and c give "/a/c".
    QByteArray path = '/' + segments.join('/');
    return path;
}

// libcurl copies the lines, so they may go once the list is made. An empty input gives a null
// list.
SList MakeList(const QList<QByteArray>& lines)
{
    curl_slist* list = nullptr;
    for (const QByteArray& line : lines)
        list = curl_slist_append(list, line.constData());
    return SList(list, &curl_slist_free_all);
}

// True for failures on this side or of the connection itself. ErrorText then leaves out the
// server's last reply, which belongs to an earlier step.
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

// Returns the name in the encoding of the file system, as libcurl takes it; empty when none of the
// paths exists.
QByteArray FirstExisting(const QStringList& paths)
{
    for (const QString& path : paths) {
        if (QFile::exists(path))
            return QFile::encodeName(path);
    }
    return {};
}

} // namespace CurlFtp

using namespace CurlFtp;

// Clears what belongs to one operation. The abort flag, the login, the current folder and
// storedSize outlast it. Callers also use it to drop the error of a probe, so results they still
// need must be copied out first.
void CurlFtpSession::Private::Begin()
{
    result = CURLE_OK;
    errorBuffer[0] = '\0';
    ownError.clear();
    replyCode.clear();
    replyLines.clear();
    lastReply.clear();
    stalled = false;
    // No real byte count equals -1, so the first count seen starts the stall clock afresh.
    lastMoved = -1;
    listing.clear();
    listingCut = false;
    listingOverdue = false;
    listingDeadline = Clock::time_point::max();
    reportedSize = -1;
    sshMethods.clear();
}

// Returns false so that a caller can report and leave in one statement.
bool CurlFtpSession::Private::Fail(const QString& message)
{
    ownError = message;
    return false;
}

bool CurlFtpSession::Private::CheckUsable()
{
    // Comes first, so that a cancelled session says so even when it is not open.
    if (aborted)
        return Fail(QCoreApplication::translate("FtpClient", "The connection was cancelled."));
    if (!open)
        return Fail(QCoreApplication::translate("FtpClient", "Not connected to a server."));
    return true;
}

// Gathers FTP reply lines into whole replies. "211-Features:" opens a reply and sets replyCode to
// 211, " MLST size*;" is added to it, and "211 End" closes it; lastReply then holds all three
// lines. A line such as "230 Logged in" is complete by itself.
void CurlFtpSession::Private::OnHeaderLine(QByteArray line)
{
    // Tells ProgressCallback that the server is alive although no data moved.
    replied = true;
    while (line.endsWith('\n') || line.endsWith('\r'))
        line.chop(1);
    // A reply code is three digits followed by a space, a hyphen or the end of the line: "213 5"
    // counts, "2130" does not.
    const bool coded =
        line.size() >= 3 &&
        std::all_of(line.begin(), line.begin() + 3, [](char c) { return c >= '0' && c <= '9'; }) &&
        (line.size() == 3 || line[3] == ' ' || line[3] == '-');
    // FEAT lists features on lines without a code, so coded lines cannot be mistaken for one.
    if (readingFeatures && !coded) {
        const QByteArray feature = line.trimmed().toUpper();
        if (feature == "MLST" || feature.startsWith("MLST "))
            featuresListMlst = true;
    }
    // An empty replyCode means no multi-line reply is open, so this line starts a new one. An open
    // reply ends just at its own code with a space; other codes inside it are text.
    if (replyCode.isEmpty()) {
        replyLines.clear();
        if (coded && line.size() > 3 && line[3] == '-')
            replyCode = line.first(3);
    } else if (line.startsWith(replyCode + ' ')) {
        replyCode.clear();
    }
    // Keeps a long reply from growing memory and messages; the closing line is still recognised
    // above when it is not stored.
    if (replyLines.size() < 12)
        replyLines << line;
    // The answer to SIZE: "213 1048576" sets 1048576. A later one replaces an earlier one, and
    // text that is no number leaves the value as it was.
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

// Puts back the options that single requests change, since the handle would carry them into the
// next one. It also drops the pointers to command lists and to the upload file, which belong to
// the caller and go when it returns.
void CurlFtpSession::Private::ResetRequest()
{
    curl_easy_setopt(curl, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 0L);
    curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(curl, CURLOPT_POSTQUOTE, nullptr);
    // -1 is libcurl's value for an unknown size.
    curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
    source = nullptr;
}

// Runs one request with the options the caller has just set. Begin is left to the caller, because
// one operation may run several requests.
bool CurlFtpSession::Private::Perform(const QByteArray& url)
{
    if (aborted)
        return Fail(QCoreApplication::translate("FtpClient", "The connection was cancelled."));
    curl_easy_setopt(curl, CURLOPT_URL, url.constData());
    result = curl_easy_perform(curl);
    readingFeatures = false;
    // libcurl has a single code for a stop by callback, so the flags tell the reasons apart, the
    // user's cancel first. A failed read of the local file sets no flag and keeps libcurl's text.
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

// An FTP URL counts from the login folder, and "%2F" makes it start at the root. With the login
// folder /home/u on port 21, /home/u/www ends in ":21/www/" and /etc in ":21/%2Fetc/". SFTP URLs
// are absolute as they are.
QByteArray CurlFtpSession::Private::FolderUrl(const Segments& segments) const
{
    QByteArray url = baseUrl + '/';
    qsizetype first = 0;
    bool fromRoot = false;
    if (!IsSftp()) {
        // Paths below the login folder stay relative to it. If the login folder is the root, its
        // list is empty and matches any path.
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
    // The closing slash marks a folder; without it libcurl would take the last part for a file.
    // The login folder itself needs nothing beyond the slash already there.
    if (!parts.isEmpty() || fromRoot)
        url += parts.join('/') + '/';
    return url;
}

QByteArray CurlFtpSession::Private::UrlSegment(const QByteArray& segment) const
{
    // Parts are escaped one at a time, so that the slashes between them survive: "a b" becomes
    // "a%20b". libcurl allocates the result, which is copied and then released.
    char* escaped = curl_easy_escape(curl, segment.constData(), int(segment.size()));
    QByteArray out(escaped);
    curl_free(escaped);
    return out;
}

// Serves two ends: the debug log, and the login methods an SSH server names. For SFTP it is
// therefore installed even with logging off.
int CurlFtpSession::Private::DebugCallback(CURL*, curl_infotype type, char* data, size_t size, void* user)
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
    // File contents and raw TLS bytes are not logged.
    default:
        return 0;
    }
    auto* d = static_cast<Private*>(user);
    // One call may bring several lines.
    for (QByteArray line : QByteArray(data, qsizetype(size)).split('\n')) {
        if (line.endsWith('\r'))
            line.chop(1);
        // What an SSH server that refuses a login says: the ways it would still take.
        if (type == CURLINFO_TEXT && line.startsWith(kSshMethodsText))
            d->sshMethods = line.mid(qsizetype(sizeof kSshMethodsText) - 1).trimmed();
        // Passwords are blanked before escaping, while the line still has the form in which
        // secrets holds them.
        if (!line.isEmpty() && lcFtp().isDebugEnabled())
            qCDebug(lcFtp, "%s %s", direction, qUtf8Printable(Escaped(FtpLog::Redacted(line, d->secrets))));
    }
    return 0;
}

size_t CurlFtpSession::Private::HeaderCallback(char* buffer, size_t size, size_t count, void* user)
{
    static_cast<Private*>(user)->OnHeaderLine(QByteArray(buffer, qsizetype(size * count)));
    // A different count would make libcurl fail the transfer.
    return size * count;
}

size_t CurlFtpSession::Private::WriteCallback(char* buffer, size_t size, size_t count, void* user)
{
    auto* d = static_cast<Private*>(user);
    const qsizetype bytes = qsizetype(size * count);
    // Fills the buffer exactly to the limit. With room for 10 bytes and 100 arriving, 10 are kept;
    // returning 0 then fails the transfer, which ReadListing accepts as a cut listing.
    if (d->listing.size() + bytes > kMaxListingBytes) {
        d->listing.append(buffer, kMaxListingBytes - d->listing.size());
        d->listingCut = true;
        return 0;
    }
    d->listing.append(buffer, bytes);
    return size_t(bytes);
}

size_t CurlFtpSession::Private::ReadCallback(char* buffer, size_t size, size_t count, void* user)
{
    auto* d = static_cast<Private*>(user);
    // 0 tells libcurl that the data has ended, so without a source nothing is sent.
    if (!d->source)
        return 0;
    const qint64 read = d->source->read(buffer, qint64(size * count));
    // A read error must stop the upload, as a 0 would look like the end of the file.
    return read < 0 ? CURL_READFUNC_ABORT : size_t(read);
}

// libcurl calls this regularly during a transfer, and a result other than 0 ends it. Each reason
// for stopping sets its own flag for Perform.
int CurlFtpSession::Private::ProgressCallback(void* user, curl_off_t, curl_off_t downNow, curl_off_t,
                                              curl_off_t upNow)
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
    // New bytes or a reply restart the stall clock. With a limit of 30 seconds and the last change
    // at second 10, the transfer is given up at the first call from second 40 on.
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

void CurlFtpSession::Private::SetUpHandle(const QString& user, const QString& password)
{
    // Clears the options of an earlier Open, so whatever the session relies on has to be set again
    // below.
    curl_easy_reset(curl);
    // Keeps libcurl from using signals for timeouts, which are unsuitable in a program with
    // threads.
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
    // Progress calls are off by default, and without them neither cancelling nor the listing and
    // stall limits would work.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);

    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, long(timeouts.connectSeconds));
    // Together with the next line: slower than one byte a second for the stall time counts as a
    // failure.
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, long(timeouts.stallSeconds));
    curl_easy_setopt(curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(timeouts.stallSeconds));
    curl_easy_setopt(curl, CURLOPT_TCP_KEEPALIVE, 1L);
    curl_easy_setopt(curl, CURLOPT_UPLOAD_BUFFERSIZE, kUploadBufferBytes);

    // libcurl copies both strings, so the temporaries may go.
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.toUtf8().constData());
    // What DebugCallback has blanked out of the log lines.
    secrets = {password.toUtf8()};
    // An SSH login's refusal names the methods the server takes only in libcurl's messages.
    if (lcFtp().isDebugEnabled() || IsSftp()) {
        curl_easy_setopt(curl, CURLOPT_DEBUGFUNCTION, &DebugCallback);
        curl_easy_setopt(curl, CURLOPT_DEBUGDATA, this);
        curl_easy_setopt(curl, CURLOPT_VERBOSE, 1L);
    }

    if (IsSftp())
        SetUpSsh();
    else
        SetUpFtp();
    if (!caFile.isEmpty())
        curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(caFile).constData());
    // Makes sure the first request starts with the same defaults as later ones, source included.
    ResetRequest();
}

void CurlFtpSession::Private::SetUpFtp()
{
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
    // One CWD per folder change instead of one per level.
    curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
    if (endpoint.protocol == FtpEndpoint::Protocol::Ftps) {
        // Requires TLS for both commands and data: if the server does not offer it, the request
        // fails instead of going on unencrypted.
        curl_easy_setopt(curl, CURLOPT_USE_SSL, long(CURLUSESSL_ALL));
        // Asks for encryption with AUTH TLS on the ordinary connection.
        curl_easy_setopt(curl, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
        // Before 8.9 libcurl closes a TLS 1.3 data connection without reading the session
        // tickets the server sent on it, so the close becomes a reset and the server can lose
        // the upload's tail yet confirm it. TLS 1.2 sends no tickets after the handshake.
        if (curl_version_info(CURLVERSION_NOW)->version_num < 0x080900)
            curl_easy_setopt(curl, CURLOPT_SSLVERSION,
                             long(CURL_SSLVERSION_TLSv1_2) | long(CURL_SSLVERSION_MAX_TLSv1_2));
    }
}
