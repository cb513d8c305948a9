// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/FtpEndpoint.h"

#include <QUrl>

#include <arpa/inet.h>

namespace {

// A literal IPv6 address with no zone: the system's parser, so that the program need not load a
// network library at start for this one check.
bool IsIpv6Address(const QString& text)
{
    in6_addr address;
    return inet_pton(AF_INET6, text.toLatin1().constData(), &address) == 1;
}

bool HasControl(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

QString TrimBlanks(const QString& text)
{
    qsizetype begin = 0, end = text.size();
    while (begin < end && text.at(begin) == QLatin1Char(' '))
        ++begin;
    while (end > begin && text.at(end - 1) == QLatin1Char(' '))
        --end;
    return text.mid(begin, end - begin);
}

// A name of the DNS in its ASCII form: labels of letters, digits, "-" and "_", none empty, none
// beginning with "-".
bool IsHostName(const QString& host)
{
    if (host.isEmpty() || host.size() > 253)
        return false;
    for (const QString& label : host.split(QLatin1Char('.'))) {
        if (label.isEmpty() || label.size() > 63 || label.startsWith(QLatin1Char('-')))
            return false;
        for (const QChar c : label) {
            if (c.unicode() > 0x7f ||
                (!c.isLetterOrNumber() && c != QLatin1Char('-') && c != QLatin1Char('_')))
                return false;
        }
    }
    return true;
}

} // namespace

FtpEndpoint FtpEndpoint::Parse(const QString& serverText)
{
    FtpEndpoint result;
    if (HasControl(serverText))
        return result;
    QString text = TrimBlanks(serverText);
    if (text.isEmpty())
        return result;
    const qsizetype schemeEnd = text.indexOf(QLatin1String("://"));
    if (schemeEnd < 0) {
        // A bare IPv6 address has colons that a URL would read as a port.
        if (text.count(QLatin1Char(':')) > 1 && !text.contains(QLatin1Char('[')) && IsIpv6Address(text))
            text = QLatin1Char('[') + text + QLatin1Char(']');
        text.prepend(QLatin1String("ftp://"));
    }

    const QUrl url(text, QUrl::StrictMode);
    if (!url.isValid() || url.hasQuery() || url.hasFragment() || !url.password().isEmpty() ||
        text.contains(QLatin1String(":@")))
        return result;
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("ftp"))
        result.protocol = Protocol::Ftp;
    else if (scheme == QLatin1String("ftps"))
        result.protocol = Protocol::Ftps;
    else if (scheme == QLatin1String("sftp"))
        result.protocol = Protocol::Sftp;
    else
        return result;

    // QUrl takes "host:" as no port at all.
    const QString authority =
        text.mid(text.indexOf(QLatin1String("://")) + 3).section(QLatin1Char('/'), 0, 0);
    if (authority.endsWith(QLatin1Char(':')))
        return result;
    const int port = url.port(0);
    if (port < 0 || port > 65535 || (port == 0 && url.port() != -1))
        return result;

    const QString host = url.host(QUrl::EncodeUnicode);
    if (host.contains(QLatin1Char(':'))) {
        if (!IsIpv6Address(host))
            return result;
    } else if (!IsHostName(host)) {
        return result;
    }

    const QString user = url.userName(QUrl::FullyDecoded);
    const QString path = url.path(QUrl::FullyDecoded);
    if (HasControl(user) || HasControl(path) || (authority.contains(QLatin1Char('@')) && user.isEmpty()))
        return result;

    result.host = host;
    result.port = port;
    result.user = user;
    QString folder = path;
    while (folder.startsWith(QLatin1Char('/')))
        folder.remove(0, 1);
    while (folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    result.folder = folder;
    result.valid = true;
    return result;
}
