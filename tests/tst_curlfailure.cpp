// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/CurlFailure.h"

#include <QtTest>

#include <curl/curl.h>

// The failures users meet, in the program's words, whatever libcurl says in English.
class TestCurlFailure : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test runs this function first and then calls headline() once for each row. A row is one
    // failure: the libcurl code, the server's reply code if there was one, libcurl's own English
    // text and the sentence the user must see. Rows that share a code but differ in reply or text
    // show which input decides the sentence.
    void headline_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QByteArray>("libraryText");
        QTest::addColumn<QString>("expected");
        // These three sentences are each expected by several rows. Sharing one constant makes the
        // rows demand the same wording for FTP and SFTP, although the two arrive with different
        // codes and replies.
        const QString refusedAccess = "The server refused access: no permission, or no such folder or file.";
        const QString full = "The server has no room for the file: its disk or the account's quota is full.";
        const QString login = "The server refused the login: check the user name and the password.";
        QTest::newRow("connection refused") << int(CURLE_COULDNT_CONNECT) << QByteArray()
                                            << QByteArray("Failed to connect to 127.0.0.1 port 9")
                                            << "The server did not take the connection: nothing answers on "
                                               "that port, or a firewall is in the way.";
        QTest::newRow("host not found")
            << int(CURLE_COULDNT_RESOLVE_HOST) << QByteArray()
            << QByteArray("Could not resolve host: x.invalid")
            << "The server's name was not found: check its spelling and the network connection.";
        QTest::newRow("timeout") << int(CURLE_OPERATION_TIMEDOUT) << QByteArray()
                                 << QByteArray("Connection timed out after 20001 milliseconds")
                                 << "The server did not answer in time.";
        // FTP brings the reply 530 and the SFTP row below brings an empty reply, yet both expect
        // the login sentence. CURLE_LOGIN_DENIED must therefore be enough, with or without a
        // reply.
        QTest::newRow("FTP login refused")
            << int(CURLE_LOGIN_DENIED) << QByteArray("530") << QByteArray("Access denied: 530") << login;
        QTest::newRow("SFTP login refused")
            << int(CURLE_LOGIN_DENIED) << QByteArray() << QByteArray("Authentication failure") << login;
        QTest::newRow("certificate not trusted")
            << int(CURLE_PEER_FAILED_VERIFICATION) << QByteArray()
            << QByteArray("SSL certificate problem: self-signed certificate")
            << "The server's identity could not be verified (its certificate or host key).";
        QTest::newRow("TLS handshake")
            << int(CURLE_SSL_CONNECT_ERROR) << QByteArray()
            << QByteArray("OpenSSL SSL_connect: Connection reset by peer")
            << "The secure connection (TLS) could not be made: the server's "
               "certificate is not trusted, or the server does not speak TLS as asked.";
        QTest::newRow("no TLS offered")
            << int(CURLE_USE_SSL_FAILED) << QByteArray() << QByteArray("Requested SSL level failed")
            << "The server does not offer a secure connection (TLS).";
        // CURLE_RECV_ERROR with an empty reply is also what the "broken off" row passes. The two
        // rows differ in libraryText alone, so the sentence for an oversized reply has to come
        // from libcurl's text; if that text is ignored, this row falls back to the plain broken
        // connection.
        QTest::newRow("too large reply")
            << int(CURLE_RECV_ERROR) << QByteArray()
            << QByteArray("Too large response headers: 307244 > 307200")
            << "The server's reply was far longer than any server's; the connection was given up.";
        QTest::newRow("broken off") << int(CURLE_RECV_ERROR) << QByteArray()
                                    << QByteArray("Failure when receiving data from the peer")
                                    << "The connection to the server broke off.";
        // CURLE_UPLOAD_FAILED does not say why an upload failed, so the reply decides: 552 and 452
        // mean no room, while 550, in a later row, means refused access. The library text repeats
        // the number but need not be parsed.
        QTest::newRow("FTP quota full")
            << int(CURLE_UPLOAD_FAILED) << QByteArray("552") << QByteArray("Failed FTP upload: 552") << full;
        QTest::newRow("FTP disk full, transient")
            << int(CURLE_UPLOAD_FAILED) << QByteArray("452") << QByteArray("Failed FTP upload: 452") << full;
        QTest::newRow("SFTP disk full") << int(CURLE_REMOTE_DISK_FULL) << QByteArray()
                                        << QByteArray("Disk full or allocation exceeded") << full;
        QTest::newRow("FTP permission") << int(CURLE_UPLOAD_FAILED) << QByteArray("550")
                                        << QByteArray("Failed FTP upload: 550") << refusedAccess;
        // Changing folders fails with a different code than uploading does, but the same reply 550
        // leads to the same sentence.
        QTest::newRow("FTP folder refused")
            << int(CURLE_REMOTE_ACCESS_DENIED) << QByteArray("550")
            << QByteArray("Server denied you to change to the given directory") << refusedAccess;
        QTest::newRow("SFTP permission") << int(CURLE_REMOTE_ACCESS_DENIED) << QByteArray()
                                         << QByteArray("Permission denied") << refusedAccess;
        // This code says plainly that the target is missing, so the expected sentence leaves out
        // the permission half of refusedAccess.
        QTest::newRow("SFTP no such file")
            << int(CURLE_REMOTE_FILE_NOT_FOUND) << QByteArray() << QByteArray("No such file or directory")
            << "The server has no such folder or file.";
        QTest::newRow("SSH handshake")
            << int(CURLE_FAILED_INIT) << QByteArray() << QByteArray("Failure establishing ssh session: -5")
            << "The SSH connection to the server failed.";
        // A refusal libcurl gives no code of its own for still says what the server refused.
        QTest::newRow("other code, quota reply")
            << int(CURLE_FTP_COULDNT_RETR_FILE) << QByteArray("552") << QByteArray("RETR failed") << full;
        // No rule fits this code, there is no reply and the text says nothing known, so the
        // general sentence must come out. It is never empty and never libcurl's English.
        QTest::newRow("anything else") << int(CURLE_FTP_WEIRD_PASV_REPLY) << QByteArray()
                                       << QByteArray("weird reply") << "The connection to the server failed.";
    }

    void headline()
    {
        // The names and types must match the columns added in headline_data(), or Qt Test aborts.
        // The code travels as an int because a column needs a type known to Qt's meta-type system.
        QFETCH(int, code);
        QFETCH(QByteArray, reply);
        QFETCH(QByteArray, libraryText);
        QFETCH(QString, expected);
        QCOMPARE(CurlFailure::Headline(code, reply, libraryText), expected);
    }
};

// The guiless main creates a QCoreApplication, so the test runs on a machine without a display.
QTEST_GUILESS_MAIN(TestCurlFailure)
#include "tst_curlfailure.moc"
