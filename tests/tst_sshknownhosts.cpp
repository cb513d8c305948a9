// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/SshKnownHosts.h"

#include <QTemporaryDir>
#include <QtTest>

namespace {

// A key blob as SSH sends it: the type, length first, then the key's own bytes.
QByteArray Blob(const QByteArray& type, char fill)
{
    // Builds the four length bytes, highest first, then the type text and 32 copies of fill. Two
    // blobs of one type therefore differ only in their last 32 bytes.
    QByteArray blob;
    const quint32 length = quint32(type.size());
    // The QByteArray in second place makes each + join bytes; four plain chars would be added up
    // as integers. For "ssh-rsa", seven characters long, the result is 0, 0, 0, 7.
    blob += char(length >> 24) + QByteArray(1, char(length >> 16)) + char(length >> 8) + char(length);
    return blob + type + QByteArray(32, fill);
}

// The first two keys share a type and differ in their bytes, so one can stand for a changed key of
// the other.
const QByteArray kEd25519 = Blob("ssh-ed25519", 'a');
const QByteArray kOtherEd25519 = Blob("ssh-ed25519", 'b');
const QByteArray kEcdsa = Blob("ecdsa-sha2-nistp256", 'c');
const QByteArray kEcdsa384 = Blob("ecdsa-sha2-nistp384", 'd');
const QByteArray kRsa = Blob("ssh-rsa", 'e');

// "host" in a line stands for the server's name in the file, a key name for its line's key.
QByteArray Line(const QString& text, const QByteArray& host)
{
    // Built on the first call, when the key constants above already hold their values.
    static const QHash<QString, QByteArray> keys{{"ed25519", kEd25519},
                                                 {"other", kOtherEd25519},
                                                 {"ecdsa", kEcdsa},
                                                 {"ecdsa384", kEcdsa384},
                                                 {"rsa", kRsa}};
    QList<QByteArray> fields;
    for (const QString& word : text.split(' ')) {
        // Only a whole word counts as a key name, so "other.example" stays text. A key name
        // becomes two fields, so "host ed25519" gives three: name, type and Base64 key. In other
        // words "host" is replaced wherever it stands, as in "!host".
        if (keys.contains(word))
            fields << SshKnownHosts::KeyType(keys[word]) << keys[word].toBase64();
        else
            fields << word.toUtf8().replace("host", host);
    }
    return fields.join(' ');
}

} // namespace

// Each row is written out as a real known_hosts file and loaded again, then asked for its verdict
// on the offered key and for the keys it holds for the server.
class TestSshKnownHosts : public QObject
{
    Q_OBJECT

private slots:
    void check_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QByteArray>("offered");
        QTest::addColumn<int>("verdict");
        QTest::addColumn<QList<QByteArray>>("askFor"); // the keys whose types are asked for, in order
        using V = SshKnownHosts::Verdict;
        QTest::newRow("no lines") << QStringList() << kEcdsa << int(V::Unknown) << QList<QByteArray>();
        QTest::newRow("only other hosts")
            << QStringList{"other.example ed25519"} << kEd25519 << int(V::Unknown) << QList<QByteArray>();
        QTest::newRow("known") << QStringList{"host ed25519"} << kEd25519 << int(V::Known)
                               << QList<QByteArray>{kEd25519};
        QTest::newRow("same type, another key")
            << QStringList{"host ed25519"} << kOtherEd25519 << int(V::Changed) << QList<QByteArray>{kEd25519};
        // The host is known, by another type than offered: never a new host.
        QTest::newRow("other types only")
            << QStringList{"host ed25519"} << kEcdsa << int(V::OtherTypes) << QList<QByteArray>{kEd25519};
        // Five lines give four keys: the second ed25519 key is dropped because the earlier line
        // already supplied that type. The order of the result differs from that of the file, where
        // rsa comes first.
        QTest::newRow("best type first, one key a type")
            << QStringList{"host rsa", "host ecdsa384", "host ecdsa", "host ed25519", "host other"} << kRsa
            << int(V::Known) << QList<QByteArray>{kEd25519, kEcdsa, kEcdsa384, kRsa};
        // The revoked line beats the plain line with the same key, and that key also leaves the
        // list, so only rsa remains.
        QTest::newRow("revoked") << QStringList{"@revoked host ed25519", "host ed25519", "host rsa"}
                                 << kEd25519 << int(V::Revoked) << QList<QByteArray>{kRsa};
        // A revoked key decides the verdict only when it is the one offered. Here the rsa line
        // alone makes the host known.
        QTest::newRow("revoked, another type offered")
            << QStringList{"@revoked host ed25519", "host rsa"} << kEcdsa << int(V::OtherTypes)
            << QList<QByteArray>{kRsa};
        QTest::newRow("certificate authority lines do not count")
            << QStringList{"@cert-authority host ed25519"} << kEcdsa << int(V::Unknown)
            << QList<QByteArray>();
        // The wildcard alone would take in the server; the negated name after it excludes the
        // server from the whole line.
        QTest::newRow("negated pattern")
            << QStringList{"[*]:2222,!host ed25519"} << kEcdsa << int(V::Unknown) << QList<QByteArray>();
    }

    void check()
    {
        QFETCH(QStringList, lines);
        QFETCH(QByteArray, offered);
        QFETCH(int, verdict);
        QFETCH(QList<QByteArray>, askFor);
        QTemporaryDir folder;
        const QString path = folder.filePath("known_hosts");
        // The lines must carry the name in the form that is looked up for this port, so it comes
        // from EntryName itself.
        const QByteArray host = SshKnownHosts::EntryName("sftp.example", 2222).toUtf8();
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // With no lines the file still exists, but is empty.
        for (const QString& line : lines)
            file.write(Line(line, host) + '\n');
        // Closing writes out what is buffered before the file is read by its path.
        file.close();

        const SshKnownHosts knownHosts(path);
        QCOMPARE(int(knownHosts.Check("sftp.example", 2222, offered)), verdict);
        QCOMPARE(SshKnownHosts::OneOfEachType(knownHosts.KeysOf("sftp.example", 2222)), askFor);
        // Another port is another host.
        QCOMPARE(knownHosts.KeysOf("sftp.example", 22), QList<QByteArray>());
    }
};

QTEST_GUILESS_MAIN(TestSshKnownHosts)
#include "tst_sshknownhosts.moc"
