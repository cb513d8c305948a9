// SPDX-License-Identifier: GPL-3.0-or-later
// The preview's web server, asked as a browser asks: over a socket on the loopback.

#include "net/PreviewServer.h"
#include "tests/LoopbackHttp.h"

#include <QTcpSocket>
#include <QTemporaryDir>
#include <QtTest>

// Asks a running PreviewServer for files over a loopback socket and checks status, headers and
// body. The served address has the form /secret/file, with a secret segment that the tests read
// out of the page address returned by Serve(). Start() comes first, then Serve() with a folder and
// the names that may be given out, and only then can requests be made. One folder of small files,
// filled once in initTestCase(), is shared by the tests, while each test or data row starts a
// server of its own.
class TestPreviewServer : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void answers_data();
    void answers();
    void servesOnlyTheLatestFiles();
    void isGoneWithItsObject();

private:
    QTemporaryDir m_folder;
    // The page stands first, and answers() expects Serve() to return its address. The other names
    // cover one file type each, with one extension in upper case.
    const QStringList m_files{QStringLiteral("KV_1.html"), QStringLiteral("KV_1.js"),
                              QStringLiteral("KV_1.webp"), QStringLiteral("KV_1.dat"),
                              QStringLiteral("KV_1.JPG")};
};

// The contents repeat the file's name, so a body shows which file was sent. secret.txt lies in the
// folder but not in m_files: a refusal of it shows that the list decides, not what the folder
// holds.
void TestPreviewServer::initTestCase()
{
    QVERIFY(m_folder.isValid());
    for (const QString& name : m_files + QStringList{QStringLiteral("secret.txt")}) {
        QFile file(m_folder.filePath(name));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("contents of " + name.toUtf8());
    }
}

void TestPreviewServer::answers_data()
{
    QTest::addColumn<QByteArray>("method");
    QTest::addColumn<QByteArray>("target"); // %s stands for the secret segment
    QTest::addColumn<QByteArray>("host");   // empty: 127.0.0.1 and the port
    QTest::addColumn<QByteArray>("status");
    QTest::addColumn<QByteArray>("type");
    QTest::addColumn<QByteArray>("body");

    QTest::newRow("page") << QByteArray("GET") << QByteArray("/%s/KV_1.html") << QByteArray()
                          << QByteArray("200 OK") << QByteArray("text/html; charset=utf-8")
                          << QByteArray("contents of KV_1.html");
    // The query after the question mark must not take part in finding the file.
    QTest::newRow("script") << QByteArray("GET") << QByteArray("/%s/KV_1.js?v=2") << QByteArray()
                            << QByteArray("200 OK") << QByteArray("text/javascript; charset=utf-8")
                            << QByteArray("contents of KV_1.js");
    QTest::newRow("WebP") << QByteArray("GET") << QByteArray("/%s/KV_1.webp") << QByteArray()
                          << QByteArray("200 OK") << QByteArray("image/webp")
                          << QByteArray("contents of KV_1.webp");
    // The type has to be found although the extension is in upper case, and the name keeps its own
    // spelling.
    QTest::newRow("JPEG, upper case")
        << QByteArray("GET") << QByteArray("/%s/KV_1.JPG") << QByteArray() << QByteArray("200 OK")
        << QByteArray("image/jpeg") << QByteArray("contents of KV_1.JPG");
    QTest::newRow("old script name") << QByteArray("GET") << QByteArray("/%s/KV_1.dat") << QByteArray()
                                     << QByteArray("200 OK") << QByteArray("application/octet-stream")
                                     << QByteArray("contents of KV_1.dat");
    // HEAD gives the status and type GET would give, with an empty body.
    QTest::newRow("head") << QByteArray("HEAD") << QByteArray("/%s/KV_1.js") << QByteArray()
                          << QByteArray("200 OK") << QByteArray("text/javascript; charset=utf-8")
                          << QByteArray();
    QTest::newRow("another file of the folder")
        << QByteArray("GET") << QByteArray("/%s/secret.txt") << QByteArray() << QByteArray("404 Not Found")
        << QByteArray("text/plain") << QByteArray("Not found\n");
    // Resolved, this path would lead back to a served file. It is refused as it was sent.
    QTest::newRow("up and back") << QByteArray("GET") << QByteArray("/%s/../%s/KV_1.html") << QByteArray()
                                 << QByteArray("404 Not Found") << QByteArray("text/plain")
                                 << QByteArray("Not found\n");
    QTest::newRow("without the secret")
        << QByteArray("GET") << QByteArray("/KV_1.html") << QByteArray() << QByteArray("404 Not Found")
        << QByteArray("text/plain") << QByteArray("Not found\n");
    // As long as a real secret, 32 characters, so it is turned down for its value and not for its
    // length.
    QTest::newRow("another secret") << QByteArray("GET")
                                    << QByteArray("/00112233445566778899aabbccddeeff/KV_1.html")
                                    << QByteArray() << QByteArray("404 Not Found") << QByteArray("text/plain")
                                    << QByteArray("Not found\n");
    // The address is right, so the answer is about the method: 405 and not 404.
    QTest::newRow("a form sent") << QByteArray("POST") << QByteArray("/%s/KV_1.html") << QByteArray()
                                 << QByteArray("405 Method Not Allowed") << QByteArray("text/plain")
                                 << QByteArray("Method not allowed\n");
    // Only the Host header differs from the "page" row. A foreign name that leads to the loopback
    // gets no file.
    QTest::newRow("another host name")
        << QByteArray("GET") << QByteArray("/%s/KV_1.html") << QByteArray("attacker.example:80")
        << QByteArray("400 Bad Request") << QByteArray("text/plain") << QByteArray("Bad request\n");
}

void TestPreviewServer::answers()
{
    QFETCH(QByteArray, method);
    QFETCH(QByteArray, target);
    QFETCH(QByteArray, host);
    QFETCH(QByteArray, status);
    QFETCH(QByteArray, type);
    QFETCH(QByteArray, body);

    PreviewServer server;
    QString error;
    QVERIFY2(server.Start(&error), qPrintable(error));
    // Called after Start(), since the address it returns carries the port.
    const QUrl page = server.Serve(m_folder.path(), m_files);
    QCOMPARE(page.scheme(), QStringLiteral("http"));
    QCOMPARE(page.host(), QStringLiteral("127.0.0.1"));
    // Splitting "/abc/KV_1.html" at the slashes gives an empty field 0, "abc" as field 1 and the
    // file name as field 2.
    const QByteArray secret = page.path().section(QLatin1Char('/'), 1, 1).toLatin1();
    QCOMPARE(secret.size(), 32);
    QCOMPARE(page.path(), QStringLiteral("/%1/KV_1.html").arg(QString::fromLatin1(secret)));

    HttpAnswer answer;
    QVERIFY(AskLoopback(quint16(page.port()),
                        HttpRequest(quint16(page.port()), target.replace("%s", secret), method, host),
                        answer));
    QCOMPARE(answer.status, status);
    QCOMPARE(answer.headers.value("content-type"), type);
    // Checked for each row, so refusals must carry this header as well as files.
    QCOMPARE(answer.headers.value("x-content-type-options"), QByteArray("nosniff"));
    QCOMPARE(answer.body, body);
}

// Both calls name the same folder, and both requests go to the same server. After the second
// Serve() the first address is answered with 404, although its file still exists.
void TestPreviewServer::servesOnlyTheLatestFiles()
{
    PreviewServer server;
    QVERIFY(server.Start());
    const QUrl first = server.Serve(m_folder.path(), {QStringLiteral("KV_1.html")});
    const QUrl second = server.Serve(m_folder.path(), {QStringLiteral("KV_1.js")});
    HttpAnswer answer;
    QVERIFY(AskLoopback(quint16(second.port()), HttpRequest(quint16(second.port()), first.path().toLatin1()),
                        answer));
    QCOMPARE(answer.status, QByteArray("404 Not Found"));
    QVERIFY(AskLoopback(quint16(second.port()), HttpRequest(quint16(second.port()), second.path().toLatin1()),
                        answer));
    QCOMPARE(answer.status, QByteArray("200 OK"));
}

// The port is copied out before the inner block ends, because the block's end destroys the server.
void TestPreviewServer::isGoneWithItsObject()
{
    quint16 port = 0;
    {
        PreviewServer server;
        QVERIFY(server.Start());
        port = quint16(server.Serve(m_folder.path(), m_files).port());
    }
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), port);
    QVERIFY(!socket.waitForConnected(10000));
    // A refused connection shows that nobody listens on the port any more; a mere timeout would
    // not pass.
    QCOMPARE(socket.error(), QAbstractSocket::ConnectionRefusedError);
}

// No widgets or pictures are used, so a core application without a display is enough.
QTEST_GUILESS_MAIN(TestPreviewServer)
#include "tst_previewserver.moc"
