// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/CurlFailure.h"

#include <QCoreApplication>

#include <curl/curl.h>

namespace {

// Chooses one translated sentence for a failed transfer from libcurl's result, the server's reply
// code and libcurl's own text. The text is looked at first, then the result code, and the reply
// code is consulted where the result is too general. Each sentence is marked for translation at
// its place and looked up through Text, in the same context as the rest of the FTP code.
QString Text(const char* source)
{
    return QCoreApplication::translate("FtpClient", source);
}

// Refusals whose reply code says more than libcurl's result does.
QString FromReply(const QByteArray& replyCode)
{
    // Same sentence as for CURLE_LOGIN_DENIED, so a refused login reads alike whichever way it is
    // reported.
    if (replyCode == "530")
        return Text(QT_TRANSLATE_NOOP("FtpClient",
                                      "The server refused the login: check the user name and the password."));
    if (replyCode == "452" || replyCode == "552")
        return Text(QT_TRANSLATE_NOOP(
            "FtpClient", "The server has no room for the file: its disk or the account's quota is full."));
    // These codes cover both a missing file and missing rights, so the sentence names both.
    if (replyCode == "550" || replyCode == "553" || replyCode == "450")
        return Text(QT_TRANSLATE_NOOP(
            "FtpClient", "The server refused access: no permission, or no such folder or file."));
    // An empty string tells the caller to use its own, more general sentence.
    return {};
}

} // namespace

// The first match wins. With CURLE_UPLOAD_FAILED and reply "552" the switch asks FromReply and
// yields the sentence about a full disk; with the same result and an empty reply code it yields
// the one about refused access.
QString CurlFailure::Headline(int curlCode, const QByteArray& replyCode, const QByteArray& libraryText)
{
    // libcurl's own limit on the length of replies, reported as a failed receive.
    if (libraryText.startsWith("Too large response headers"))
        return Text(QT_TRANSLATE_NOOP(
            "FtpClient",
            "The server's reply was far longer than any server's; the connection was given up."));
    // The code arrives as a plain int, so that the header need not include libcurl's.
    switch (CURLcode(curlCode)) {
    case CURLE_COULDNT_CONNECT:
        return Text(QT_TRANSLATE_NOOP(
            "FtpClient", "The server did not take the connection: nothing answers on that port, or a "
                         "firewall is in the way."));
    case CURLE_COULDNT_RESOLVE_HOST:
    case CURLE_COULDNT_RESOLVE_PROXY:
        return Text(QT_TRANSLATE_NOOP(
            "FtpClient", "The server's name was not found: check its spelling and the network connection."));
    case CURLE_OPERATION_TIMEDOUT:
        return Text(QT_TRANSLATE_NOOP("FtpClient", "The server did not answer in time."));
    case CURLE_LOGIN_DENIED:
        return Text(QT_TRANSLATE_NOOP("FtpClient",
                                      "The server refused the login: check the user name and the password."));
    case CURLE_USE_SSL_FAILED:
        return Text(QT_TRANSLATE_NOOP("FtpClient", "The server does not offer a secure connection (TLS)."));
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_SSL_CERTPROBLEM:
    case CURLE_SSL_CIPHER:
    case CURLE_SSL_CACERT_BADFILE:
    case CURLE_SSL_ISSUER_ERROR:
        return Text(QT_TRANSLATE_NOOP(
            "FtpClient", "The secure connection (TLS) could not be made: the server's certificate is not "
                         "trusted, or the server does not speak TLS as asked."));
    case CURLE_PEER_FAILED_VERIFICATION:
        return Text(QT_TRANSLATE_NOOP(
            "FtpClient", "The server's identity could not be verified (its certificate or host key)."));
    case CURLE_REMOTE_DISK_FULL:
        return Text(QT_TRANSLATE_NOOP(
            "FtpClient", "The server has no room for the file: its disk or the account's quota is full."));
    // For these three results the server said no to a command, and its reply code may hold the
    // exact reason.
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_UPLOAD_FAILED:
    case CURLE_QUOTE_ERROR:
        if (const QString text = FromReply(replyCode); !text.isEmpty())
            return text;
        return Text(QT_TRANSLATE_NOOP(
            "FtpClient", "The server refused access: no permission, or no such folder or file."));
    case CURLE_REMOTE_FILE_NOT_FOUND:
        return Text(QT_TRANSLATE_NOOP("FtpClient", "The server has no such folder or file."));
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
        return Text(QT_TRANSLATE_NOOP("FtpClient", "The connection to the server broke off."));
    // CURLE_FAILED_INIT shares the SSH sentence, so a failed start of the library under another
    // protocol would read as an SSH failure too.
    case CURLE_SSH:
    case CURLE_FAILED_INIT:
        return Text(QT_TRANSLATE_NOOP("FtpClient", "The SSH connection to the server failed."));
    default:
        break;
    }
    // Results without a case of their own still gain from a known reply code: "530" here gives the
    // login sentence.
    if (const QString text = FromReply(replyCode); !text.isEmpty())
        return text;
    return Text(QT_TRANSLATE_NOOP("FtpClient", "The connection to the server failed."));
}
