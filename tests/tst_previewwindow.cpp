// SPDX-License-Identifier: GPL-3.0-or-later
// Preview from the window: the browser is given the program's own address on the loopback, which
// serves the preview's files and nothing else while the window is open.

#include "res/CommandIds.h"
#include "tests/DesignerWindow.h"
#include "tests/LoopbackHttp.h"

#include <QtTest>

class TestPreviewWindow : public QObject
{
    Q_OBJECT
private slots:
    void previewIsServedFromTheLoopback();
};

void TestPreviewWindow::previewIsServedFromTheLoopback()
{
    QUrl page;
    {
        DesignerWindow window;
        QVERIFY(window.StartOnBlue());
        window.Trigger(Id::Preview);
        QCOMPARE(window.opened.size(), 1);
        page = window.opened[0];
        QCOMPARE(page.scheme(), QStringLiteral("http"));
        QCOMPARE(page.host(), QStringLiteral("127.0.0.1"));
        const QString name = window.Document().GetName();
        QCOMPARE(page.fileName(), name + QStringLiteral(".html"));
        const auto port = quint16(page.port());

        HttpAnswer answer;
        QVERIFY(AskLoopback(port, HttpRequest(port, page.path().toLatin1()), answer));
        QCOMPARE(answer.status, QByteArray("200 OK"));
        QCOMPARE(answer.headers.value("content-type"), QByteArray("text/html; charset=utf-8"));
        QVERIFY(answer.body.contains((name + QStringLiteral(".js")).toLatin1()));

        const QByteArray script = page.resolved(QUrl(name + QStringLiteral(".js"))).path().toLatin1();
        QVERIFY(AskLoopback(port, HttpRequest(port, script), answer));
        QCOMPARE(answer.status, QByteArray("200 OK"));
        QCOMPARE(answer.headers.value("content-type"), QByteArray("text/javascript; charset=utf-8"));
        QCOMPARE(answer.headers.value("x-content-type-options"), QByteArray("nosniff"));

        // The same file without the secret part of the address is not given out.
        QVERIFY(
            AskLoopback(port, HttpRequest(port, '/' + (name + QStringLiteral(".js")).toLatin1()), answer));
        QCOMPARE(answer.status, QByteArray("404 Not Found"));
    }
    // The window is gone, and the server with it.
    QTcpSocket socket;
    socket.connectToHost(QStringLiteral("127.0.0.1"), quint16(page.port()));
    QVERIFY(!socket.waitForConnected(10000));
}

QTEST_MAIN(TestPreviewWindow)
#include "tst_previewwindow.moc"
