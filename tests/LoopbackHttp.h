// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// One request to a web server on the loopback, as a browser sends it, and its answer.

#include <QByteArray>
#include <QMap>
#include <QTcpSocket>

struct HttpAnswer
{
    QByteArray status;                    // "200 OK"
    QMap<QByteArray, QByteArray> headers; // names in lower case
    QByteArray body;
};

inline QByteArray HttpRequest(quint16 port, const QByteArray& target, const QByteArray& method = "GET",
                              QByteArray host = {})
{
    if (host.isEmpty())
        host = "127.0.0.1:" + QByteArray::number(port);
    return method + ' ' + target + " HTTP/1.1\r\nHost: " + host + "\r\nUser-Agent: test\r\n\r\n";
}

// False when nothing answers or the answer is no HTTP answer.
[[nodiscard]] inline bool AskLoopback(quint16 port, const QByteArray& request, HttpAnswer& answer)
{
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    if (!socket.waitForConnected(10000))
        return false;
    socket.write(request);
    QByteArray bytes;
    while (socket.state() == QAbstractSocket::ConnectedState && socket.waitForReadyRead(10000))
        bytes += socket.readAll();
    bytes += socket.readAll();
    const qsizetype end = bytes.indexOf("\r\n\r\n");
    if (end < 0)
        return false;
    const QList<QByteArray> lines = bytes.left(end).split('\n');
    answer.status = lines.value(0).trimmed().mid(QByteArrayLiteral("HTTP/1.1 ").size());
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const qsizetype colon = lines[i].indexOf(':');
        answer.headers.insert(lines[i].left(colon).trimmed().toLower(), lines[i].mid(colon + 1).trimmed());
    }
    answer.body = bytes.mid(end + 4);
    return true;
}
