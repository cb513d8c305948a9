// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/AtomicFile.h"
#include "tests/TestFiles.h"

#include <QTemporaryDir>
#include <QtTest>

#include <sys/stat.h>

namespace {

mode_t ModeOf(const QString& path)
{
    struct stat info
    {
    };
    if (::lstat(QFile::encodeName(path).constData(), &info) != 0)
        return 0;
    return info.st_mode;
}

// The process's file mask, restored however the test ends.
class FileMask
{
public:
    explicit FileMask(mode_t mask) : m_previous(::umask(mask)) {}
    ~FileMask() { ::umask(m_previous); }
    FileMask(const FileMask&) = delete;
    FileMask& operator=(const FileMask&) = delete;

private:
    mode_t m_previous;
};

} // namespace

class TestAtomicFile : public QObject
{
    Q_OBJECT
private slots:
    // A web server must be able to read what is exported, and nothing written ever gains set-id or
    // sticky bits: a new file is 0666 less the file mask, a replaced regular file keeps its own
    // permission bits, and a link in the file's place is replaced without its target's mode.
    void mode_data()
    {
        QTest::addColumn<QString>("earlier"); // "none", "file" or "link"
        QTest::addColumn<int>("earlierMode"); // of the file, or of the link's target
        QTest::addColumn<int>("mask");
        QTest::addColumn<int>("expected");

        QTest::newRow("new file") << "none" << 0 << 022 << 0644;
        QTest::newRow("new file, private mask") << "none" << 0 << 077 << 0600;
        QTest::newRow("replaced file") << "file" << 0604 << 022 << 0604;
        QTest::newRow("replaced set-user-id file") << "file" << 04755 << 022 << 0755;
        QTest::newRow("replaced sticky, set-group-id file") << "file" << 03660 << 022 << 0660;
        QTest::newRow("link to a set-user-id file") << "link" << 04777 << 022 << 0644;
        QTest::newRow("link to a private file") << "link" << 0600 << 002 << 0664;
        QTest::newRow("dangling link") << "dangling" << 0 << 022 << 0644;
    }

    void mode()
    {
        QFETCH(QString, earlier);
        QFETCH(int, earlierMode);
        QFETCH(int, mask);
        QFETCH(int, expected);

        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("KV_1.png"));
        const QString elsewhere = folder.filePath(QStringLiteral("elsewhere"));
        QVERIFY(QDir().mkpath(elsewhere));
        const QString target = elsewhere + QStringLiteral("/target");
        if (earlier == "file" || earlier == "link") {
            const QString file = earlier == "file" ? path : target;
            QVERIFY(WriteFileAtomically(file, "earlier"));
            QCOMPARE(::chmod(QFile::encodeName(file).constData(), mode_t(earlierMode)), 0);
            QCOMPARE(ModeOf(file) & 07777, mode_t(earlierMode));
        }
        if (earlier == "link" || earlier == "dangling")
            QVERIFY(QFile::link(target, path));

        {
            const FileMask fileMask{mode_t(mask)};
            QVERIFY(WriteFileAtomically(path, "new"));
        }
        const mode_t written = ModeOf(path);
        QVERIFY(S_ISREG(written));
        QCOMPARE(written & 07777, mode_t(expected));
        QCOMPARE(ReadAll(path), QByteArray("new"));
        if (earlier == "link") {
            QCOMPARE(ReadAll(target), QByteArray("earlier"));
            QCOMPARE(ModeOf(target) & 07777, mode_t(earlierMode));
        }
        if (earlier == "dangling")
            QVERIFY(!QFile::exists(target));
        QCOMPARE(Entries(folder.path()),
                 (QStringList{QStringLiteral("KV_1.png"), QStringLiteral("elsewhere")}));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
