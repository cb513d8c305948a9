/*
 * Talks to an FTP, FTP over TLS or SFTP server through one libcurl handle: it logs in, changes
 * folder, lists subfolders and uploads files. Open must succeed first; it parses the address, sets
 * up the handle and learns the login folder, from which the other calls start. A call clears the
 * last outcome with Begin, sets its request options and runs Perform, while libcurl's callbacks
 * collect replies, listing bytes and progress in the shared private state. Failures return false
 * and leave their text to ErrorText. Abort sets a flag that the progress callback polls.
 */
#include "platform/FtpClient.h"

#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <mutex>

namespace {

// Listings are small; a server streaming without end must not exhaust memory.
constexpr qsizetype kMaxListingBytes = 64 * 1024 * 1024;
// Eight times libcurl's default: fewer, larger writes to the data connection. Larger buffers
// measured no faster on loopback.
constexpr long kUploadBufferBytes = 512 * 1024;

// The library's global set-up must be done before the first handle is made. Clients constructed at
// the same time on several threads wait here until one of them has done it.
void InitCurlOnce()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

bool IsControl(uint c)
{
    return c < 0x20 || c == 0x7f;
}

bool HasControl(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20)
            return true;
    }
    return false;
}

bool HasControl(const QByteArray& bytes)
{
    for (const char c : bytes) {
        if (uchar(c) < 0x20)
            return true;
    }
    return false;
}

// For messages only: what came from outside, with control characters shown as escapes.
QString Escaped(const QByteArray& raw)
{
    // The backslash is doubled as well, so that escapes stay unambiguous: a line feed shows as
    // \x0a, while the four typed characters \x0a show as \\x0a. Bytes from 0x80 up pass unchanged,
    // which keeps UTF-8 letters whole for the conversion at the end.
    QByteArray out;
    for (const char c : raw) {
        if (c == '\\')
            out += "\\\\";
        else if (IsControl(uchar(c)))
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

// Removes spaces only, not tabs or other white space. Text made of nothing but spaces becomes
// empty.
QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// Letters and digits of any script pass, and so does a dotted IPv4 address. Slashes, colons,
// blanks and "@" do not, so an address with a path or a user name in it is refused here. 253 is
// the longest name DNS allows in text form.
bool IsHostName(const QString& host)
{
    if (host.isEmpty() || host.size() > 253 || host.startsWith(QLatin1Char('-')) ||
        host.startsWith(QLatin1Char('.')) || host.contains(QLatin1String("..")))
        return false;
    for (const QChar c : host) {
        if (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('.') && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

bool IsIpv6(const QString& host)
{
    if (host.size() < 2 || host.size() > 45 || host.count(QLatin1Char(':')) < 2)
        return false;
    for (const QChar c : host) {
        if (!isxdigit(c.toLatin1()) && c != QLatin1Char(':') && c != QLatin1Char('.'))
            return false;
    }
    return true;
}

// Absolute remote path to its segments, "." and ".." resolved; false for a relative path or one
// holding a control character.
bool SplitPath(const QString& path, QStringList& segments)
{
    // Cleared before the checks, so a refused path leaves an empty list.
    segments.clear();
    if (!path.startsWith(QLatin1Char('/')) || HasControl(path))
        return false;
    for (const QString& part : path.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
        if (part == QLatin1String("."))
            continue;
        // Going up from the root stays at the root: "/a/../../b" ends as the single segment "b".
        if (part == QLatin1String("..")) {
            if (!segments.isEmpty())
                segments.removeLast();
            continue;
        }
        segments << part;
    }
    return true;
}

// The reverse of SplitPath; no segments give "/".
QString JoinPath(const QStringList& segments)
{
    return QLatin1Char('/') + segments.join(QLatin1Char('/'));
}

// --- Listings

enum class LineKind
{
    Entry,
    // Belongs to no name, such as the "total 12" line. It also ends the entry before it, so junk
    // that follows is not added to that name.
    Other,
    // Fits none of the known formats. After an entry it is read as the rest of a name that held a
    // line break; before the first one it is ignored.
    Junk
};

struct ListedEntry
{
    QByteArray name;
    bool folder = false;
    bool broken = false; // its name went on over the next line(s)
};

// Splits at runs of blanks and stops after maxTokens, leaving the rest of the line unread. The
// ends are the offsets just past each token, from which the callers find where a name starts: "a
// bc" gives "a" and "bc" with ends 1 and 5. The tokens point into the line and must not outlive
// it.
QList<QByteArrayView> Tokens(QByteArrayView line, int maxTokens, QList<qsizetype>* ends = nullptr)
{
    QList<QByteArrayView> tokens;
    qsizetype at = 0;
    while (at < line.size() && tokens.size() < maxTokens) {
        while (at < line.size() && line[at] == ' ')
            ++at;
        const qsizetype start = at;
        while (at < line.size() && line[at] != ' ')
            ++at;
        if (at > start) {
            tokens << line.sliced(start, at - start);
            if (ends)
                ends->append(at);
        }
    }
    return tokens;
}

bool AllDigits(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// Knows the English abbreviations only, in any case. ParseUnix has a fallback by column for other
// languages.
bool IsMonth(QByteArrayView token)
{
    static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    if (token.size() != 3)
        return false;
    const QByteArray lower = token.toByteArray().toLower();
    for (const char* month : kMonths) {
        if (lower == month)
            return true;
    }
    return false;
}

// Listings in the Unix style show "12:00" for recent files and "2020" for older ones. Digits are
// needed on both sides of the colon, since AllDigits refuses empty text.
bool IsClockOrYear(QByteArrayView token)
{
    const qsizetype colon = token.indexOf(':');
    if (colon < 0)
        return token.size() == 4 && AllDigits(token);
    return AllDigits(token.first(colon)) && AllDigits(token.sliced(colon + 1));
}

// "type=dir;size=4096;modify=...; name": the name is everything after the first blank.
LineKind ParseMlsd(QByteArrayView line, ListedEntry& entry)
{
    // A line without facts before its first blank is no entry. Only that blank is skipped, so
    // further blanks at the start of the name are kept.
    const qsizetype space = line.indexOf(' ');
    if (space <= 0 || !line.first(space).contains('='))
        return LineKind::Junk;
    entry.name = line.sliced(space + 1).toByteArray();
    entry.folder = false;
    for (const QByteArray& fact : line.first(space).toByteArray().split(';')) {
        const qsizetype eq = fact.indexOf('=');
        // Just "dir" counts as a folder. The entries "cdir" and "pdir", for the listed folder
        // itself and its parent, therefore drop out later with the files.
        if (eq > 0 && fact.first(eq).toLower() == "type")
            entry.folder = fact.sliced(eq + 1).toLower() == "dir";
    }
    return LineKind::Entry;
}

// "drwxr-xr-x 2 user group 4096 Jan  1 12:00 name": the name follows the date after one blank.
LineKind ParseUnix(QByteArrayView line, ListedEntry& entry)
{
    if (line.size() < 11 || !QByteArrayView("-dlcbps").contains(line[0]))
        return LineKind::Junk;
    // Checks the nine permission letters after the type. What follows them is left open, as some
    // servers add a mark such as "+" there.
    for (int i = 1; i < 10; ++i) {
        if (!QByteArrayView("rwxsStTlL-").contains(line[i]))
            return LineKind::Junk;
    }
    QList<qsizetype> ends;
    const QList<QByteArrayView> tokens = Tokens(line, 9, &ends);
    qsizetype nameAt = -1;
    // The month is searched for because the owner or group column can be missing. In "drwxr-xr-x 2
    // user group 4096 Jan 1 12:00 name" it is token 5, so the name starts one past the end of
    // token 7; without a group it is token 4. The first match wins, so a date inside the name does
    // no harm.
    for (int i = 2; i + 2 < tokens.size() && i <= 6; ++i) {
        if (IsMonth(tokens[i]) && tokens[i + 1].size() <= 2 && AllDigits(tokens[i + 1]) &&
            IsClockOrYear(tokens[i + 2])) {
            nameAt = ends[i + 2] + 1;
            break;
        }
    }
    if (nameAt < 0 && tokens.size() == 9)
        nameAt = ends[7] + 1; // the dates of another language, in the usual nine columns
    // A line that ends right after the date puts the name one past its end, which sliced() must
    // not be given.
    if (nameAt < 0 || nameAt > line.size())
        return LineKind::Junk;
    entry.name = line.sliced(nameAt).toByteArray();
    // A link has type "l" and so does not count as a folder, even when it points to one.
    entry.folder = line[0] == 'd';
    return LineKind::Entry;
}

// "01-01-20  12:00PM       <DIR>          name" (IIS and others).
LineKind ParseDos(QByteArrayView line, ListedEntry& entry)
{
    QList<qsizetype> ends;
    const QList<QByteArrayView> tokens = Tokens(line, 3, &ends);
    if (tokens.size() < 3)
        return LineKind::Junk;
    const QByteArrayView date = tokens[0];
    // The size is tested first, as the indexes below need at least eight characters. Years of two
    // or four digits are accepted, as in 01-01-20 and 01-01-2020.
    if ((date.size() != 8 && date.size() != 10) || date[2] != '-' || date[5] != '-' ||
        !AllDigits(date.first(2)) || !AllDigits(date.sliced(3, 2)) || !AllDigits(date.sliced(6)))
        return LineKind::Junk;
    QByteArrayView clock = tokens[1];
    if (clock.endsWith("AM") || clock.endsWith("PM") || clock.endsWith("am") || clock.endsWith("pm"))
        clock.chop(2);
    // The colon is asked for separately, because IsClockOrYear would also take a bare year such as
    // 2020.
    if (!clock.contains(':') || !IsClockOrYear(clock))
        return LineKind::Junk;
    qsizetype at = ends[2];
    if (tokens[2].compare("<DIR>", Qt::CaseInsensitive) == 0) {
        // The name column starts ten blanks after the marker; more are the name's own.
        for (int i = 0; i < 10 && at < line.size() && line[at] == ' '; ++i)
            ++at;
        entry.folder = true;
    } else if (AllDigits(tokens[2])) {
        // After a file size a single blank separates the name; any more belong to it.
        ++at;
        entry.folder = false;
    } else {
        return LineKind::Junk;
    }
    if (at > line.size())
        return LineKind::Junk;
    entry.name = line.sliced(at).toByteArray();
    return LineKind::Entry;
}

LineKind ParseLine(QByteArrayView line, bool mlsd, ListedEntry& entry)
{
    if (line.startsWith("total "))
        return LineKind::Other;
    if (line.isEmpty())
        return LineKind::Junk; // where it follows an entry, that name ended in a line break
    if (mlsd)
        return ParseMlsd(line, entry);
    // The two formats cannot be confused: a Unix line starts with a type letter or "-", a DOS line
    // with a digit. A parser that finds no match returns Junk, so the result of the last one
    // stands for both.
    if (ParseUnix(line, entry) == LineKind::Entry)
        return LineKind::Entry;
    return ParseDos(line, entry);
}

// libcurl turns the listing's CR LF and any lone CR into LF, so a name holding a line break
// arrives as an entry followed by lines that are no entry: such an entry is left out too.
void ParseListing(const QByteArray& data, bool mlsd, bool complete, QStringList& names)
{
    // Entries are collected first and turned into names afterwards, because only the lines after
    // an entry show whether its name was complete.
    QList<ListedEntry> entries;
    bool continuing = false;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        // A last line without a line feed is used only if the transfer succeeded. After a failure
        // it may hold half a name, which would look like another folder.
        if (end < 0) {
            if (!complete)
                break; // cut off by the failure
            end = data.size();
        }
        QByteArrayView line(data.constData() + start, end - start);
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        ListedEntry entry;
        switch (ParseLine(line, mlsd, entry)) {
        case LineKind::Entry:
            entries << entry;
            continuing = true;
            break;
        case LineKind::Junk:
            // For example, a folder named "a", line feed, "b" arrives as an entry "a" and a line
            // "b". The entry becomes "a\nb", is marked broken and is reported below instead of
            // being offered as "a", which might not exist.
            if (continuing) {
                entries.last().broken = true;
                entries.last().name += '\n' + line.toByteArray();
            }
            break;
        case LineKind::Other:
            continuing = false;
            break;
        }
    }
    for (const ListedEntry& entry : std::as_const(entries)) {
        if (entry.broken || HasControl(entry.name)) {
            qWarning("Left out a listed name holding control characters: \"%s\"",
                     qUtf8Printable(Escaped(entry.name)));
            continue;
        }
        if (!entry.folder || entry.name.isEmpty() || entry.name == "." || entry.name == "..")
            continue;
        names << QString::fromUtf8(entry.name);
    }
}

using SList = std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)>;

// libcurl copies the strings into the list but does not copy the list when it is set as an option.
// The returned owner must therefore live until Perform is done.
SList MakeList(const QList<QByteArray>& lines)
{
    curl_slist* list = nullptr;
    for (const QByteArray& line : lines)
        list = curl_slist_append(list, line.constData());
    return SList(list, &curl_slist_free_all);
}

} // namespace

FtpEndpoint FtpEndpoint::Parse(const QString& serverText)
{
    FtpEndpoint result;
    for (const QChar c : serverText) {
        if (IsControl(c.unicode()))
            return result;
    }
    QString text = TrimBlanks(serverText);
    const qsizetype schemeEnd = text.indexOf(QLatin1String("://"));
    if (schemeEnd >= 0) {
        const QString scheme = text.left(schemeEnd).toLower();
        if (scheme == QLatin1String("ftp"))
            result.protocol = Protocol::Ftp;
        else if (scheme == QLatin1String("ftps"))
            result.protocol = Protocol::Ftps;
        else if (scheme == QLatin1String("sftp"))
            result.protocol = Protocol::Sftp;
        else
            return result;
        text = text.mid(schemeEnd + 3);
    }
    // One closing slash is forgiven. A longer path stays in the text and fails the host or port
    // check.
    if (text.endsWith(QLatin1Char('/')))
        text.chop(1);

    QString host = text;
    QString portText;
    bool hasPort = false;
    if (text.startsWith(QLatin1Char('['))) {
        const qsizetype close = text.indexOf(QLatin1Char(']'));
        if (close < 0)
            return result;
        host = text.mid(1, close - 1);
        const QString rest = text.mid(close + 1);
        if (!rest.isEmpty()) {
            if (!rest.startsWith(QLatin1Char(':')))
                return result;
            hasPort = true;
            portText = rest.mid(1);
        }
        if (!IsIpv6(host))
            return result;
    } else {
        // One colon separates a port. With more, the whole text must be an IPv6 address, so a port
        // after such an address needs the brackets.
        const qsizetype colons = text.count(QLatin1Char(':'));
        if (colons == 1) {
            const qsizetype colon = text.indexOf(QLatin1Char(':'));
            host = text.left(colon);
            portText = text.mid(colon + 1);
            hasPort = true;
        }
        if (colons > 1 ? !IsIpv6(host) : !IsHostName(host))
            return result;
    }
    if (hasPort) {
        bool ok = false;
        const int port = portText.toInt(&ok);
        // toInt alone would also accept signs and surrounding blanks, such as "+21". An empty
        // port, as in "host:", is refused too.
        const bool digits =
            !portText.isEmpty() && portText.size() <= 5 &&
            std::all_of(portText.begin(), portText.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
        if (!digits || !ok || port < 1 || port > 65535)
            return result;
        result.port = port;
    }
    result.host = host;
    result.valid = true;
    return result;
}

// The state behind the client, and the pointer that libcurl hands back to the callbacks. It must
// stay at one address while the handle lives, which the owning pointer in FtpClient ensures.
struct FtpClient::Private
{
    CURL* curl = nullptr;
    Timeouts timeouts;
    QString caFile;

    FtpEndpoint endpoint;
    QByteArray baseUrl; // "ftp://host:port"
    bool open = false;
    // Whether ListFolders asks with MLSD. Open sets it from the server's FEAT answer, and a
    // refusal of MLSD clears it until the next Open.
    bool mlst = false;
    QString loginFolder;
    QStringList loginSegments; // empty unless the login folder is an absolute path
    bool loginAbsolute = false;
    // The folder that ListFolders and Store work in, as segments from the root. It changes only
    // when Open or ChangeFolder succeeds.
    QStringList current;

    // Atomic, so that another thread can set it while a call is running. Nothing sets it back, so
    // an aborted client stays unusable.
    std::atomic<bool> aborted{false};

    // The outcome of the last call.
    CURLcode result = CURLE_OK;
    // libcurl keeps the address of this buffer and writes to it during calls, so it has to live as
    // long as the handle.
    char errorBuffer[CURL_ERROR_SIZE] = {};
    // Takes precedence over libcurl's text in ErrorText.
    QString ownError;

    // Server replies, as they arrive line by line.
    QByteArray replyCode; // of a reply spanning lines, until its last line
    // The reply being received; it is copied to lastReply once its last line is in.
    QList<QByteArray> replyLines;
    QList<QByteArray> lastReply;
    bool readingFeatures = false;
    bool featuresListMlst = false;

    QByteArray listing;
    bool listingTooLong = false;
    // Borrowed from Store for the length of one upload; null at other times, when ReadCallback
    // reports the end of the data.
    QFile* source = nullptr;

    // Progress as the watchdog sees it.
    curl_off_t lastMoved = -1;
    std::chrono::steady_clock::time_point lastMove;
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
        // No byte count equals -1, so the first data of a call starts the stall clock afresh
        // instead of measuring from the call before.
        lastMoved = -1;
        listing.clear();
        listingTooLong = false;
    }

    // Returns false, so that callers can record the message and leave in one statement.
    bool Fail(const QString& message)
    {
        ownError = message;
        return false;
    }

    bool CheckUsable()
    {
        if (aborted)
            return Fail(QStringLiteral("The connection was cancelled."));
        if (!open)
            return Fail(QStringLiteral("Not connected to a server."));
        return true;
    }

    void OnHeaderLine(QByteArray line)
    {
        replied = true;
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        // Matches "211", "211 End" and "211-Features", but not an inner line such as " MLST
        // type*;size*;".
        const bool coded = line.size() >= 3 && AllDigits(QByteArrayView(line).first(3)) &&
                           (line.size() == 3 || line[3] == ' ' || line[3] == '-');
        // Only while Open runs its FEAT command. The features come as lines without a code,
        // between the first and the last line of the reply.
        if (readingFeatures && !coded) {
            const QByteArray feature = line.trimmed().toUpper();
            if (feature == "MLST" || feature.startsWith("MLST "))
                featuresListMlst = true;
        }
        // A code followed by "-" opens a reply of several lines, and the same code followed by a
        // blank closes it. "211-Features:" sets replyCode to "211", the lines after it are
        // gathered, and "211 End" empties replyCode again, which marks the reply as complete.
        if (replyCode.isEmpty()) {
            replyLines.clear();
            if (coded && line.size() > 3 && line[3] == '-')
                replyCode = line.first(3);
        } else if (line.startsWith(replyCode + ' ')) {
            replyCode.clear();
        }
        // Bounds what a long reply adds to an error message. The first line is always kept, and
        // the tests on the reply code rely on it.
        if (replyLines.size() < 12)
            replyLines << line;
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
        // The quote lists belong to the callers and are freed when these return, so the handle
        // must forget them before that.
        curl_easy_setopt(curl, CURLOPT_QUOTE, nullptr);
        curl_easy_setopt(curl, CURLOPT_POSTQUOTE, nullptr);
        curl_easy_setopt(curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(-1));
        source = nullptr;
    }

    // Runs the request that the caller has set up and then puts the options back, so a second
    // attempt has to set its own again. The options of the connection itself, such as timeouts and
    // login, stay.
    bool Perform(const QByteArray& url)
    {
        if (aborted)
            return Fail(QStringLiteral("The connection was cancelled."));
        curl_easy_setopt(curl, CURLOPT_URL, url.constData());
        result = curl_easy_perform(curl);
        readingFeatures = false;
        // The progress callback stops a call for two reasons, which libcurl reports with the same
        // code; the flags tell them apart.
        if (result == CURLE_ABORTED_BY_CALLBACK) {
            if (aborted)
                ownError = QStringLiteral("The connection was cancelled.");
            else if (stalled)
                ownError =
                    QStringLiteral("The server stopped answering for %1 seconds.").arg(timeouts.stallSeconds);
        } else if (result == CURLE_WRITE_ERROR && listingTooLong) {
            ownError = QStringLiteral("The server's folder listing is too long.");
        }
        ResetRequest();
        return result == CURLE_OK;
    }

    // The URL of a folder, ending in "/". FTP addresses a folder inside the login folder relative to
    // it, where libcurl starts each request, and any other from the root ("%2F" is the leading "/").
    QByteArray FolderUrl(const QStringList& segments) const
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

    // Escapes one segment at a time, so that "#", "%" or "?" in a name is not read as part of the
    // URL: "a#b" becomes "a%23b". The slashes between segments are added by the caller.
    QByteArray UrlSegment(const QString& segment) const
    {
        const QByteArray utf8 = segment.toUtf8();
        char* escaped = curl_easy_escape(curl, utf8.constData(), int(utf8.size()));
        QByteArray out(escaped);
        curl_free(escaped);
        return out;
    }

    // For FTP, libcurl passes the server's reply lines here. Returning anything but the full size
    // would end the transfer with an error.
    static size_t HeaderCallback(char* buffer, size_t size, size_t count, void* user)
    {
        static_cast<Private*>(user)->OnHeaderLine(QByteArray(buffer, qsizetype(size * count)));
        return size * count;
    }

    static size_t WriteCallback(char* buffer, size_t size, size_t count, void* user)
    {
        auto* d = static_cast<Private*>(user);
        const qsizetype bytes = qsizetype(size * count);
        // Tested before appending, so the listing never grows past the limit. Returning 0 makes
        // libcurl fail with a write error, and the flag lets Perform tell this cause from others.
        if (d->listing.size() + bytes > kMaxListingBytes) {
            d->listingTooLong = true;
            return 0;
        }
        d->listing.append(buffer, bytes);
        return size_t(bytes);
    }

    // Returning 0 means the end of the file. A read error must abort instead, or a partly read
    // file would look like a finished upload.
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
        const curl_off_t moved = downNow + upNow;
        if (moved == 0)
            return 0; // commands and replies alone: the response timeout watches those
        const auto now = std::chrono::steady_clock::now();
        // New bytes or a reply restart the clock. With a stall time of 10 seconds, an upload that
        // has sent its last byte has 10 seconds for the server's next reply, and each reply line
        // gives it 10 more.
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
        // Clears the options of an earlier Open but keeps the handle, so the options below are set
        // anew each time.
        curl_easy_reset(curl);
        // Keeps libcurl from using signals for timeouts, which is unsuitable in a program with
        // several threads.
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

        // libcurl copies string options, so these temporary byte arrays may go at the end of the
        // statement.
        curl_easy_setopt(curl, CURLOPT_USERNAME, user.toUtf8().constData());
        curl_easy_setopt(curl, CURLOPT_PASSWORD, password.toUtf8().constData());

        if (IsSftp()) {
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "sftp");
            curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES,
                             long(CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD));
            // Only a host key already in known_hosts is accepted: libcurl's own check rejects the
            // rest, where without the file it would accept any key.
            const QByteArray knownHosts = QFile::encodeName(QDir::homePath() + "/.ssh/known_hosts");
            curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, knownHosts.constData());
        } else {
            curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
            // One CWD per folder change instead of one per level.
            curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
            if (endpoint.protocol == FtpEndpoint::Protocol::Ftps) {
                // Requires TLS for both commands and data. If the server refuses it, the call
                // fails instead of sending the password unencrypted.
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
        if (!caFile.isEmpty())
            curl_easy_setopt(curl, CURLOPT_CAINFO, QFile::encodeName(caFile).constData());
        ResetRequest();
    }
};

// Making the handle can fail and leave it null; Open reports that, and the destructor then has
// nothing to close.
FtpClient::FtpClient() : d(std::make_unique<Private>())
{
    InitCurlOnce();
    d->curl = curl_easy_init();
}

FtpClient::~FtpClient()
{
    if (!d->curl)
        return;
    // Closing sends QUIT and waits for the answer; a server gone silent must not hold us long.
    curl_easy_setopt(d->curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(qMin(d->timeouts.stallSeconds, 2)));
    // Closing can still call back into the private state with the server's goodbye, so it is done
    // here, before that state is destroyed.
    curl_easy_cleanup(d->curl);
}

void FtpClient::SetTimeouts(const Timeouts& timeouts)
{
    d->timeouts = timeouts;
    // At least one second: to libcurl, 0 means its own default or no limit, and for the progress
    // callback it would mean a stall at once.
    d->timeouts.connectSeconds = qMax(1, timeouts.connectSeconds);
    d->timeouts.stallSeconds = qMax(1, timeouts.stallSeconds);
    // On an open client the new values are handed to the handle now; otherwise SetUpHandle does so
    // in Open.
    if (d->open) {
        curl_easy_setopt(d->curl, CURLOPT_CONNECTTIMEOUT, long(d->timeouts.connectSeconds));
        curl_easy_setopt(d->curl, CURLOPT_LOW_SPEED_TIME, long(d->timeouts.stallSeconds));
        curl_easy_setopt(d->curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(d->timeouts.stallSeconds));
    }
}

void FtpClient::SetCaFile(const QString& path)
{
    d->caFile = path;
    if (d->open)
        curl_easy_setopt(d->curl, CURLOPT_CAINFO, QFile::encodeName(path).constData());
}

bool FtpClient::Open(const QString& serverText, const QString& user, const QString& password)
{
    d->Begin();
    // Cleared before the checks, so a failed attempt leaves the client closed even if it was
    // connected before.
    d->open = false;
    if (d->aborted)
        return d->Fail(QStringLiteral("The connection was cancelled."));
    if (!d->curl)
        return d->Fail(QStringLiteral("The transfer library could not be initialised."));
    d->endpoint = FtpEndpoint::Parse(serverText);
    if (!d->endpoint.valid)
        return d->Fail(QStringLiteral("\"%1\" is not a server address.").arg(Escaped(serverText)));
    // A line break in either would end the USER or PASS command early and start another.
    if (HasControl(user) || HasControl(password))
        return d->Fail(QStringLiteral("The user name or password holds a control character."));

    const bool sftp = d->IsSftp();
    // FTP over TLS also defaults to 21, as it begins on the ordinary FTP port.
    const int port = d->endpoint.port ? d->endpoint.port : (sftp ? 22 : 21);
    // Parse took the brackets off an IPv6 address; a URL needs them to tell the address from the
    // port.
    const QString host = d->endpoint.host.contains(QLatin1Char(':'))
                             ? QLatin1Char('[') + d->endpoint.host + QLatin1Char(']')
                             : d->endpoint.host;
    d->baseUrl = (sftp ? "sftp://" : "ftp://") + host.toUtf8() + ':' + QByteArray::number(port);
    d->SetUpHandle(user, password);

    d->featuresListMlst = false;
    SList quote(nullptr, &curl_slist_free_all);
    if (!sftp) {
        // FEAT tells whether MLSD may be used; servers that send other encodings by default switch
        // to UTF-8 on OPTS. A server knowing neither refuses them harmlessly ("*").
        quote = MakeList({"*FEAT", "*OPTS UTF8 ON"});
        curl_easy_setopt(d->curl, CURLOPT_QUOTE, quote.get());
        d->readingFeatures = true;
    }
    // Logs in without transferring anything. In an SFTP URL "/~/" stands for the user's home
    // folder.
    curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    if (!d->Perform(d->baseUrl + (sftp ? "/~/" : "/")))
        return false;

    char* entry = nullptr;
    curl_easy_getinfo(d->curl, CURLINFO_FTP_ENTRY_PATH, &entry);
    // The text belongs to libcurl and is copied here, before another call can replace it.
    d->loginFolder = entry ? QString::fromUtf8(entry) : QString();
    // When the login folder is not an absolute path, the client starts at the root, and FolderUrl
    // addresses folders from there.
    d->loginAbsolute = SplitPath(d->loginFolder, d->loginSegments);
    if (!d->loginAbsolute)
        d->loginSegments.clear();
    d->current = d->loginSegments;
    d->mlst = d->featuresListMlst;
    d->open = true;
    return true;
}

QString FtpClient::LoginFolder() const
{
    return d->loginFolder;
}

bool FtpClient::ChangeFolder(const QString& path)
{
    d->Begin();
    if (!d->CheckUsable())
        return false;
    QStringList segments;
    if (!SplitPath(path, segments))
        return d->Fail(QStringLiteral("\"%1\" is not an absolute folder path.").arg(Escaped(path)));
    if (d->IsSftp()) {
        // Reading the folder is the only way SFTP has to ask whether it may be entered.
        curl_easy_setopt(d->curl, CURLOPT_DIRLISTONLY, 1L);
    } else {
        curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
    }
    // The current folder is replaced only after the server has accepted the new one, so a failed
    // change leaves the client where it was.
    if (!d->Perform(d->FolderUrl(segments)))
        return false;
    d->current = segments;
    return true;
}

bool FtpClient::ListFolders(QStringList& names)
{
    // Holds only this call's folders. After a failed transfer these can be the ones from the lines
    // that arrived whole, so false does not mean an empty list.
    names.clear();
    d->Begin();
    if (!d->CheckUsable())
        return false;
    const QByteArray url = d->FolderUrl(d->current);
    const bool mlsd = d->mlst && !d->IsSftp();
    if (mlsd)
        curl_easy_setopt(d->curl, CURLOPT_CUSTOMREQUEST, "MLSD");
    bool ok = d->Perform(url);
    QByteArray data = d->listing;
    bool parsedAsMlsd = mlsd;
    // A server that announces MLST but does not know MLSD: once refused, LIST from then on.
    if (!ok && mlsd && !d->lastReply.isEmpty() &&
        (d->lastReply.first().startsWith("500") || d->lastReply.first().startsWith("502"))) {
        d->mlst = false;
        // Clears the refusal, so that ErrorText speaks of the second attempt only. Perform has
        // already removed the MLSD command, so the same URL is now listed with LIST.
        d->Begin();
        ok = d->Perform(url);
        data = d->listing;
        parsedAsMlsd = false;
    }
    ParseListing(data, parsedAsMlsd, ok, names);
    return ok;
}

bool FtpClient::Store(const QString& localPath, const QString& remoteName, const QString& permissions)
{
    d->Begin();
    // The name must stay a single entry of the current folder, so separators of either kind and
    // the dot names are refused. A line break would end the SITE CHMOD command below and start
    // another.
    if (remoteName.isEmpty() || HasControl(remoteName) || remoteName.contains(QLatin1Char('/')) ||
        remoteName.contains(QLatin1Char('\\')) || remoteName == QLatin1String(".") ||
        remoteName == QLatin1String(".."))
        return d->Fail(QStringLiteral("\"%1\" is not a file name for the server.").arg(Escaped(remoteName)));
    // "644" passes, "0644" and "888" do not. Empty text is allowed and sends no command for
    // permissions.
    const bool permissionsValid =
        permissions.isEmpty() ||
        (permissions.size() == 3 && std::all_of(permissions.begin(), permissions.end(), [](QChar c) {
             return c >= QLatin1Char('0') && c <= QLatin1Char('7');
         }));
    if (!permissionsValid)
        return d->Fail(QStringLiteral("\"%1\" are not permissions (three octal digits, as 644).")
                           .arg(Escaped(permissions)));
    if (!d->CheckUsable())
        return false;

    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return d->Fail(QStringLiteral("Cannot read %1: %2").arg(localPath, file.errorString()));

    // Declared here and not in the block below, because libcurl reads the list during Perform,
    // after that block has ended.
    SList postQuote(nullptr, &curl_slist_free_all);
    if (!permissions.isEmpty()) {
        QByteArray command;
        if (d->IsSftp()) {
            // libcurl reads the path as a quoted string with backslash escapes.
            QByteArray path = JoinPath(d->current + QStringList{remoteName}).toUtf8();
            path.replace('\\', "\\\\").replace('"', "\\\"");
            command = "*chmod " + permissions.toLatin1() + " \"" + path + '"';
        } else {
            // Sent in the file's folder, where the transfer left the connection.
            command = "*SITE CHMOD " + permissions.toLatin1() + ' ' + remoteName.toUtf8();
        }
        postQuote = MakeList({command});
        curl_easy_setopt(d->curl, CURLOPT_POSTQUOTE, postQuote.get());
    }
    // The handle now borrows the local file, which stays open until Perform has finished and
    // forgotten it.
    d->source = &file;
    curl_easy_setopt(d->curl, CURLOPT_UPLOAD, 1L);
    // Tells libcurl how many bytes to expect, so that an upload that comes up short is reported as
    // an error.
    curl_easy_setopt(d->curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    return d->Perform(d->FolderUrl(d->current) + d->UrlSegment(remoteName));
}

// Prefers the client's own message, then libcurl's detailed text, then its general one for the
// code. After a success all are empty, and the server's last reply is not shown.
QString FtpClient::ErrorText() const
{
    QString text = d->ownError;
    if (text.isEmpty() && d->result != CURLE_OK)
        text = d->errorBuffer[0] ? QString::fromUtf8(d->errorBuffer)
                                 : QString::fromUtf8(curl_easy_strerror(d->result));
    if (text.isEmpty())
        return text;
    if (d->result == CURLE_PEER_FAILED_VERIFICATION && d->IsSftp())
        text += QStringLiteral(" (the server's host key must be in ~/.ssh/known_hosts)");
    // The server's own words often give the actual reason. They are escaped, as they come from
    // outside.
    for (const QByteArray& line : std::as_const(d->lastReply))
        text += QLatin1Char('\n') + Escaped(line);
    return text;
}

// Returns at once. A running call ends when libcurl next asks the progress callback, and later
// calls, Open included, fail with the message about cancelling.
void FtpClient::Abort()
{
    d->aborted = true;
}

bool FtpClient::Aborted() const
{
    return d->aborted;
}
