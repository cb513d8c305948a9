// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/CurlFtpSession.h"

#include "net/CurlFailure.h"
#include "net/CurlFtpSession_Private.h"
#include "net/FtpListing.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QtGlobal>

#include <algorithm>

using namespace CurlFtp;

// Runs an FTP, FTPS or SFTP session on one libcurl handle that is kept for the session's whole
// life. Open parses the address, sets the handle up, logs in and works out the login and start
// folders; the calls that change folder, list and store need that to have succeeded. They begin by
// clearing the state of the previous operation, then check their input, set options and run the
// request through Private. Failures are left in Private as a message of our own or as libcurl's
// result, and ErrorText puts them into words afterwards. Abort raises a flag that the running
// transfer and later calls look at.
CurlFtpSession::CurlFtpSession() : d(std::make_unique<Private>())
{
    InitCurlOnce();
    d->curl = curl_easy_init();
}

CurlFtpSession::~CurlFtpSession()
{
    // The handle is null when curl_easy_init failed, and then there is nothing to close.
    if (!d->curl)
        return;
    // Closing sends QUIT and waits for the answer; a server gone silent must not hold us long.
    curl_easy_setopt(d->curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(qMin(d->timeouts.stallSeconds, 2)));
    // Runs while d still exists, because closing may call the header callback, which writes into
    // it.
    curl_easy_cleanup(d->curl);
}

void CurlFtpSession::SetTimeouts(const Timeouts& timeouts)
{
    d->timeouts = timeouts;
    // At least one second, since libcurl takes 0 as its own default or as no limit, not as a short
    // wait.
    d->timeouts.connectSeconds = qMax(1, timeouts.connectSeconds);
    d->timeouts.stallSeconds = qMax(1, timeouts.stallSeconds);
    d->timeouts.listingSeconds = qMax(1, timeouts.listingSeconds);
    // Before Open the values are just kept, and SetUpHandle puts them on the handle. The listing
    // limit is no libcurl option: ReadListing reads it from timeouts.
    if (d->open) {
        curl_easy_setopt(d->curl, CURLOPT_CONNECTTIMEOUT, long(d->timeouts.connectSeconds));
        curl_easy_setopt(d->curl, CURLOPT_LOW_SPEED_TIME, long(d->timeouts.stallSeconds));
        curl_easy_setopt(d->curl, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(d->timeouts.stallSeconds));
    }
}

// Kept for the next Open too, because SetUpHandle resets the handle and sets the file anew.
// libcurl copies the string, so the temporary may go.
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
    // The session counts as closed until the login is through, so a failed Open leaves the other
    // calls refusing with "Not connected".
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
    // A user name given by the caller wins over one written in the address.
    const QString userName = user.isEmpty() ? d->endpoint.user : user;
    // A line break in either would end the USER or PASS command early and start another; libcurl
    // sends them as they are.
    if (HasControl(userName.toUtf8()) || HasControl(password.toUtf8()))
        return d->Fail(
            QCoreApplication::translate("FtpClient", "The user name or password holds a control character."));
    // The folder is checked before connecting, so a bad one costs no login. The added slash makes
    // it absolute for SplitPath; it is joined to the login folder later.
    Segments folderSegments;
    const QString folderProblem = SplitPath('/' + d->endpoint.folder.toUtf8(), folderSegments);
    if (!folderProblem.isEmpty())
        return d->Fail(folderProblem);

    const bool sftp = d->IsSftp();
    // A port in the address wins; 0 stands for none given and becomes 22 for SFTP and 21 for FTP
    // and FTPS.
    const int port = d->endpoint.port ? d->endpoint.port : (sftp ? 22 : 21);
    d->port = port;
    // An IPv6 address needs brackets in a URL, or its colons would run into the port: "::1"
    // becomes "[::1]".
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
        // OnHeaderLine looks for MLST just while this is set; Perform clears it after the request.
        // The list in quote has to live until then, because libcurl keeps the pointer and not a
        // copy.
        d->readingFeatures = true;
    }
    if (sftp) {
        if (!d->ConnectSsh(d->baseUrl + "/~/"))
            return false;
    } else {
        // No listing is wanted here, just the login and the two commands above.
        curl_easy_setopt(d->curl, CURLOPT_NOBODY, 1L);
        if (!d->Perform(d->baseUrl + "/"))
            return false;
    }

    // The string belongs to the handle, so it is copied. Without one, loginFolder is empty and
    // fails SplitPath, which makes loginAbsolute false.
    char* entry = nullptr;
    curl_easy_getinfo(d->curl, CURLINFO_FTP_ENTRY_PATH, &entry);
    d->loginFolder = entry ? QByteArray(entry) : QByteArray();
    d->loginAbsolute = SplitPath(d->loginFolder, d->loginSegments).isEmpty();
    // SplitPath may have stored some parts before it failed.
    if (!d->loginAbsolute)
        d->loginSegments.clear();
    // The folder in the address counts from the login folder: login "/home/u" and folder "www/img"
    // give "/home/u/www/img".
    d->startSegments = d->loginSegments + folderSegments;
    d->current = d->loginSegments;
    // Taken over once the login is done, so the first listing knows whether it may ask for MLSD.
    d->mlst = d->featuresListMlst;
    d->open = true;
    // A start folder that cannot be entered fails the whole Open; without one, the login folder
    // stays current and needs no further request.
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

// The path is absolute, not relative to the current folder. The current folder changes after the
// server has let us in, so a failure leaves the old one in force.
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
    // Emptied before the checks, so a refused call leaves no names of an earlier listing behind.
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
        // Links count as files here, since their target is not looked up.
        if (entry.kind != FtpListing::Entry::Kind::Folder)
            names << entry.name;
    }
    // Names that arrived before a failure may be in the list even when this is false.
    return ok;
}

bool CurlFtpSession::Store(const QString& localPath, const QString& remoteName, const QString& permissions)
{
    d->Begin();
    // -1 means the size is unknown, and stays so when the store fails before the size is looked
    // up.
    d->storedSize = -1;
    // The name goes into the URL and, for FTP, bare into the SITE CHMOD and SIZE lines, so it is
    // checked before either is built.
    const QByteArray name = remoteName.toUtf8();
    if (!FtpListing::NameProblem(name).isEmpty() || name.contains('\\'))
        return d->Fail(QCoreApplication::translate("FtpClient", "\"%1\" is not a file name for the server.")
                           .arg(Escaped(remoteName)));
    // Empty leaves the permissions to the server. "644" passes; "0644" has four digits and "648"
    // an 8, so both are refused.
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
            // Backslashes are doubled first, or those added before the quotes would be doubled
            // too: a"b becomes a\"b.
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
    // Declared outside the if, because libcurl keeps just the pointer and the list must last until
    // Perform returns.
    SList postQuote = MakeList(afterwards);
    if (!afterwards.isEmpty())
        curl_easy_setopt(d->curl, CURLOPT_POSTQUOTE, postQuote.get());
    // ReadCallback reads from this file; ResetRequest clears the pointer before the file goes out
    // of scope.
    d->source = &file;
    curl_easy_setopt(d->curl, CURLOPT_UPLOAD, 1L);
    // With the size announced, libcurl reports an upload that ends short of it as a failure.
    curl_easy_setopt(d->curl, CURLOPT_INFILESIZE_LARGE, curl_off_t(file.size()));
    if (!d->Perform(d->FolderUrl(d->current) + d->UrlSegment(name)))
        return false;
    // A server that refuses SIZE, or answers it with no number, may still list the size.
    d->storedSize = d->IsSftp() ? d->SftpFileSize(name) : d->reportedSize;
    // The reported size is already copied, as it must be: ListedSize calls Begin, which sets
    // reportedSize back to -1.
    if (d->storedSize < 0 && !d->IsSftp() && !d->aborted)
        d->storedSize = d->ListedSize(name);
    // The size lookups swallow their own failures, so a cancel during them has to be reported
    // here.
    if (d->aborted)
        return d->Fail(QCoreApplication::translate("FtpClient", "The connection was cancelled."));
    // A server may confirm a store before it has read the data.
    if (d->storedSize >= 0 && d->storedSize != file.size())
        return d->Fail(
            QCoreApplication::translate("FtpClient", "The server holds %1 bytes of the %2 sent for \"%3\".")
                .arg(d->storedSize)
                .arg(file.size())
                .arg(Escaped(remoteName)));
    // A size still at -1 also ends here: with nothing to compare, libcurl's success decides.
    return true;
}

qint64 CurlFtpSession::StoredSize() const
{
    return d->storedSize;
}

// Builds the text from up to three parts: our own message, or else a headline with libcurl's
// detail; the login methods an SSH server named; and the server's reply lines if it refused.
QString CurlFtpSession::ErrorText() const
{
    if (d->ownError.isEmpty() && d->result == CURLE_OK)
        return {};
    // The server's last reply tells what it refused; after a failure of our own it is only the
    // reply before it ("234 AUTH TLS OK.") and reads like a success.
    const bool refused = !d->lastReply.isEmpty() &&
                         (d->lastReply.first().startsWith('4') || d->lastReply.first().startsWith('5'));
    // "550 No such file" after CURLE_REMOTE_ACCESS_DENIED is shown; the same reply before a
    // timeout is not, as it did not cause it.
    const bool showReply = refused && d->ownError.isEmpty() && !IsOwnFailure(d->result);
    QString text = d->ownError;
    if (text.isEmpty()) {
        // libcurl does not fill the buffer for each failure, so its general text for the code
        // stands in.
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
    // Nothing here lowers the flag again: Begin leaves it alone, so later calls, Open among them,
    // fail as cancelled.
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
