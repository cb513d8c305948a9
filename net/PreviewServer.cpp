// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/PreviewServer.h"

#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace {

// Answers HTTP requests for a fixed set of files from one worker thread, one connection at a time
// and one request per connection. Start opens the listener and a wake pipe, draws the secret and
// only then launches Run, which waits on both descriptors and passes each connection to Answer.
// Serve replaces the table of files from the caller's thread while PathFor reads it on the worker,
// so both take m_filesLock. Port and secret need no lock, as they are set before the thread
// exists.
constexpr int kMaxRequestBytes = 8192;
// A client that stops reading or writing halfway does not hold the next request up for long.
constexpr int kSocketTimeoutSeconds = 5;

// Reads errno, so it must run before any other system call can overwrite it.
QString SystemReason(const char* step)
{
    return QStringLiteral("%1: %2").arg(QLatin1String(step), QString::fromLocal8Bit(std::strerror(errno)));
}

// send may take only part of the bytes, so it is repeated from where it stopped. MSG_NOSIGNAL
// turns a connection the client has closed into an error return; otherwise SIGPIPE would end the
// whole program. A send that times out also gives false.
bool SendAll(int connection, const QByteArray& bytes)
{
    qsizetype sent = 0;
    while (sent < bytes.size()) {
        const ssize_t step =
            ::send(connection, bytes.constData() + sent, size_t(bytes.size() - sent), MSG_NOSIGNAL);
        if (step < 0 && errno == EINTR)
            continue;
        if (step <= 0)
            return false;
        sent += step;
    }
    return true;
}

// Each line in extraHeaders must bring its own CR LF, because the one added after them is the
// blank line that ends the head.
QByteArray Response(const char* status, const QByteArray& type, const QByteArray& body, bool withBody,
                    const QByteArray& extraHeaders = {})
{
    QByteArray response = QByteArrayLiteral("HTTP/1.1 ") + status + "\r\n";
    response += "Content-Type: " + type + "\r\n";
    // Counts the body even when withBody is false: the answer to HEAD states the length GET would
    // send.
    response += "Content-Length: " + QByteArray::number(body.size()) + "\r\n";
    response += "X-Content-Type-Options: nosniff\r\n"
                "Cache-Control: no-store\r\n"
                "Referrer-Policy: no-referrer\r\n"
                "Connection: close\r\n" +
                extraHeaders + "\r\n";
    if (withBody)
        response += body;
    return response;
}

// Gives an empty result when the client closes, fails or times out before the blank line. The
// limit is tested between reads, so up to 8191 + 1024 bytes can be returned, possibly without a
// blank line.
QByteArray ReadRequestHead(int connection)
{
    QByteArray head;
    char buffer[1024];
    while (!head.contains("\r\n\r\n") && head.size() < kMaxRequestBytes) {
        const ssize_t got = ::recv(connection, buffer, sizeof buffer, 0);
        if (got < 0 && errno == EINTR)
            continue;
        if (got <= 0)
            return {};
        head.append(buffer, got);
    }
    return head;
}

} // namespace

// The order matters. Closing the write end wakes the worker, the join waits for an answer still
// under way, and only then are the descriptors closed that the worker polls; closed earlier, their
// numbers could be reused under it.
PreviewServer::~PreviewServer()
{
    if (m_wakeWrite >= 0)
        ::close(m_wakeWrite);
    if (m_worker.joinable())
        m_worker.join();
    for (int descriptor : {m_listener, m_wakeRead})
        if (descriptor >= 0)
            ::close(descriptor);
}

bool PreviewServer::Start(QString* error)
{
    if (IsRunning())
        return true;
    // Takes the reason before closing anything, since close may change errno. Setting the
    // descriptors back to -1 makes IsRunning false again, so Start can be retried.
    const auto fail = [&](const char* step) {
        if (error)
            *error = SystemReason(step);
        for (int* descriptor : {&m_listener, &m_wakeRead, &m_wakeWrite}) {
            if (*descriptor >= 0)
                ::close(*descriptor);
            *descriptor = -1;
        }
        return false;
    };
    m_listener = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (m_listener < 0)
        return fail("socket");
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the system choose; getsockname then writes the chosen port back into address.
    address.sin_port = 0;
    socklen_t length = sizeof address;
    if (::bind(m_listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0)
        return fail("bind");
    if (::listen(m_listener, 16) != 0)
        return fail("listen");
    if (::getsockname(m_listener, reinterpret_cast<sockaddr*>(&address), &length) != 0)
        return fail("getsockname");
    m_port = ntohs(address.sin_port);
    int wake[2];
    // O_CLOEXEC matters for stopping: a started program that inherited the write end would keep
    // the pipe open, and closing ours would no longer wake the worker.
    if (::pipe2(wake, O_CLOEXEC) != 0)
        return fail("pipe");
    m_wakeRead = wake[0];
    m_wakeWrite = wake[1];
    // 16 random bytes, which become 32 hex digits in the path.
    const quint64 secret[2] = {QRandomGenerator::system()->generate64(),
                               QRandomGenerator::system()->generate64()};
    m_secret = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(secret), sizeof secret).toHex());
    m_worker = std::thread([this] { Run(); });
    return true;
}

QUrl PreviewServer::Serve(const QString& folder, const QStringList& fileNames)
{
    if (!IsRunning() || fileNames.isEmpty())
        return {};
    QHash<QString, QString> files;
    for (const QString& name : fileNames)
        files.insert(name, folder + QLatin1Char('/') + name);
    {
        // Held for the swap alone. A request that already has its path goes on with the old file.
        const std::lock_guard lock(m_filesLock);
        m_files = files;
    }
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(QStringLiteral("127.0.0.1"));
    url.setPort(m_port);
    url.setPath(QLatin1Char('/') + m_secret + QLatin1Char('/') + fileNames.constFirst());
    return url;
}

QByteArray PreviewServer::ContentType(const QString& fileName)
{
    static const QHash<QString, QByteArray> types{
        {QStringLiteral("html"), "text/html; charset=utf-8"},
        {QStringLiteral("htm"), "text/html; charset=utf-8"},
        {QStringLiteral("js"), "text/javascript; charset=utf-8"},
        {QStringLiteral("gif"), "image/gif"},
        {QStringLiteral("png"), "image/png"},
        {QStringLiteral("jpg"), "image/jpeg"},
        {QStringLiteral("jpeg"), "image/jpeg"},
        {QStringLiteral("bmp"), "image/bmp"},
        {QStringLiteral("webp"), "image/webp"},
    };
    // Anything else, the old .dat script among it, is sent as bytes, as web servers do.
    return types.value(QFileInfo(fileName).suffix().toLower(), "application/octet-stream");
}

// Ends when the wake pipe reports something or poll fails for a reason other than a signal.
void PreviewServer::Run()
{
    for (;;) {
        pollfd waits[2] = {{m_listener, POLLIN, 0}, {m_wakeRead, POLLIN, 0}};
        if (::poll(waits, 2, -1) < 0) {
            if (errno == EINTR)
                continue;
            return;
        }
        // Closing the write end shows up as POLLHUP, not POLLIN, hence the test for any event. It
        // comes before accept4, so stopping goes ahead of waiting connections.
        if (waits[1].revents != 0)
            return;
        const int connection = ::accept4(m_listener, nullptr, nullptr, SOCK_CLOEXEC);
        if (connection < 0)
            continue;
        // Applies to each single recv or send, not to the request as a whole.
        const timeval timeout{kSocketTimeoutSeconds, 0};
        ::setsockopt(connection, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout);
        ::setsockopt(connection, SOL_SOCKET, SO_SNDTIMEO, &timeout, sizeof timeout);
        Answer(connection);
        ::close(connection);
    }
}

// The file a request target names, or empty: only "/<secret>/<name>" of a file given to Serve.
QString PreviewServer::PathFor(const QByteArray& target) const
{
    // The query is cut before decoding, so that an escaped "?" (%3F) in a file name stays part of
    // the name.
    const qsizetype query = target.indexOf('?');
    const QByteArray path = query < 0 ? target : target.left(query);
    const QByteArray prefix = '/' + m_secret.toLatin1() + '/';
    if (!path.startsWith(prefix))
        return {};
    const QString name = QUrl::fromPercentEncoding(path.mid(prefix.size()));
    const std::lock_guard lock(m_filesLock);
    // Looks the whole name up and never builds a path from it; an unknown name gives an empty
    // path, which Answer turns into 404.
    return m_files.value(name);
}

void PreviewServer::Answer(int connection)
{
    const QByteArray head = ReadRequestHead(connection);
    // If the blank line is missing, indexOf gives -1 and left an empty text. The request then has
    // one part instead of three and gets the 400 below, which covers failed and oversized reads.
    const QList<QByteArray> lines = head.left(head.indexOf("\r\n\r\n")).split('\n');
    const QList<QByteArray> request = lines.value(0).trimmed().split(' ');
    if (request.size() != 3 || !request[2].startsWith("HTTP/1.")) {
        SendAll(connection, Response("400 Bad Request", "text/plain", "Bad request\n", true));
        return;
    }
    // A page elsewhere that points a name of its own at this port does not get an answer.
    const QByteArray host = "host: 127.0.0.1:" + QByteArray::number(m_port);
    bool hostMatches = false;
    for (const QByteArray& line : lines)
        hostMatches = hostMatches || line.trimmed().toLower() == host;
    if (!hostMatches) {
        SendAll(connection, Response("400 Bad Request", "text/plain", "Bad request\n", true));
        return;
    }
    const bool headOnly = request[0] == "HEAD";
    if (request[0] != "GET" && !headOnly) {
        SendAll(connection, Response("405 Method Not Allowed", "text/plain", "Method not allowed\n", true,
                                     "Allow: GET, HEAD\r\n"));
        return;
    }
    const QString path = PathFor(request[1]);
    QFile file(path);
    // Opened anew for each request, so a reload shows the file as it is now.
    if (path.isEmpty() || !file.open(QIODevice::ReadOnly)) {
        SendAll(connection, Response("404 Not Found", "text/plain", "Not found\n", !headOnly));
        return;
    }
    SendAll(connection, Response("200 OK", ContentType(path), file.readAll(), !headOnly));
}
