// SPDX-License-Identifier: GPL-3.0-or-later
// The mark that keeps two running programs from working on one design.

#include "output/DesignLock.h"

#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// Writes a mark in the layout marksAndReleases expects from Acquire: process number, newline, host
// name, newline. A failed QVERIFY returns only from this helper, so the calling test records the
// failure but keeps running.
void WriteMark(const QString& designPath, qint64 process, const QString& host)
{
    QFile mark(DesignLock::LockFilePath(designPath));
    QVERIFY(mark.open(QIODevice::WriteOnly));
    mark.write(QByteArray::number(process) + '\n' + host.toUtf8() + '\n');
}

// A missing or unreadable file gives an empty array, so a comparison with the expected mark fails.
QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// QtTest runs init before and cleanup after each test function and each data row, while m_folder
// lasts for the whole run. Program copies are therefore reused between rows, but the mark has to
// be removed each time.
class TestDesignLock : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void marksAndReleases();
    void otherMarks_data();
    void otherMarks();
    void releaseLeavesAnotherProgramsMark();
    void folderWithoutRoom();

private:
    // A process that runs as long as the test needs, under a name of the program's.
    qint64 StartHolder(const QString& name);

    QTemporaryDir m_folder;
    QString m_design;
    QList<QProcess*> m_holders;
};

void TestDesignLock::init()
{
    QVERIFY(m_folder.isValid());
    m_design = m_folder.filePath(QStringLiteral("Summer sale.quillory"));
    // Some tests end with another program's mark still in place. The result is ignored because
    // having no mark to remove is fine.
    QFile::remove(DesignLock::LockFilePath(m_design));
}

void TestDesignLock::cleanup()
{
    for (QProcess* holder : std::as_const(m_holders)) {
        holder->kill();
        // Waiting reaps the killed child, so its process number no longer counts as running when
        // otherMarks goes on to call Acquire.
        holder->waitForFinished();
        delete holder;
    }
    // otherMarks may call cleanup itself before QtTest does; without clearing, the second call
    // would delete the same processes twice.
    m_holders.clear();
}

// Copies /bin/sleep under the wanted name, so the running process carries that program name.
// Returns 0 if the copy or the start fails.
qint64 TestDesignLock::StartHolder(const QString& name)
{
    const QString program = m_folder.filePath(name);
    if (!QFile::exists(program) && !QFile::copy(QStringLiteral("/bin/sleep"), program))
        return 0;
    auto* holder = new QProcess;
    // Listed before starting, so cleanup deletes it even when the start fails.
    m_holders.append(holder);
    holder->start(program, {QStringLiteral("600")});
    return holder->waitForStarted() ? holder->processId() : 0;
}

void TestDesignLock::marksAndReleases()
{
    const QString lockPath = DesignLock::LockFilePath(m_design);
    QCOMPARE(lockPath, m_folder.filePath(QStringLiteral(".Summer sale.quillory.lock")));
    {
        DesignLock lock;
        QCOMPARE(lock.Acquire(m_design), DesignLock::Result::Locked);
        QCOMPARE(ReadAll(lockPath),
                 QByteArray::number(qint64(::getpid())) + '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
        // A second window of this program asking for the same design is refused too.
        DesignLock second;
        QCOMPARE(second.Acquire(m_design), DesignLock::Result::HeldByOther);
    }
    // Nothing calls Release here; leaving the block must remove the mark.
    QVERIFY(!QFile::exists(lockPath));
}

void TestDesignLock::otherMarks_data()
{
    QTest::addColumn<QString>("holder"); // the program whose process the mark names
    QTest::addColumn<bool>("running");
    QTest::addColumn<bool>("otherHost");
    QTest::addColumn<DesignLock::Result>("result");

    QTest::newRow("a running Quillory")
        << QStringLiteral("quillory") << true << false << DesignLock::Result::HeldByOther;
    // The process is dead on this machine, yet the mark still holds because it names another host.
    QTest::newRow("on another computer")
        << QStringLiteral("quillory") << false << true << DesignLock::Result::HeldByOther;
    QTest::newRow("a Quillory that crashed")
        << QStringLiteral("quillory") << false << false << DesignLock::Result::Locked;
    // The number is alive but belongs to a program called editor, so the mark counts as stale.
    QTest::newRow("its number taken by another program")
        << QStringLiteral("editor") << true << false << DesignLock::Result::Locked;
}

void TestDesignLock::otherMarks()
{
    QFETCH(QString, holder);
    QFETCH(bool, running);
    QFETCH(bool, otherHost);
    QFETCH(DesignLock::Result, result);

    // Started even for rows that are not running, to get a number that really belonged to a
    // process.
    const qint64 process = StartHolder(holder);
    QVERIFY(process > 0);
    if (!running)
        cleanup();
    WriteMark(m_design, process,
              otherHost ? QStringLiteral("elsewhere.example") : QSysInfo::machineHostName());

    DesignLock lock;
    QCOMPARE(lock.Acquire(m_design), result);
    const QByteArray mark = ReadAll(DesignLock::LockFilePath(m_design));
    if (result == DesignLock::Result::Locked) {
        // The newline ends the number, so 12 cannot match a mark that begins with 123.
        QVERIFY(mark.startsWith(QByteArray::number(qint64(::getpid())) + '\n'));
    } else {
        QVERIFY(mark.startsWith(QByteArray::number(process) + '\n'));
        QVERIFY2(lock.Holder().contains(QString::number(process)), qPrintable(lock.Holder()));
    }
}

void TestDesignLock::releaseLeavesAnotherProgramsMark()
{
    DesignLock lock;
    QCOMPARE(lock.Acquire(m_design), DesignLock::Result::Locked);
    // Taken over by another program, as after this one was thought crashed.
    WriteMark(m_design, 1, QStringLiteral("elsewhere.example"));
    lock.Release();
    QVERIFY(QFile::exists(DesignLock::LockFilePath(m_design)));
}

void TestDesignLock::folderWithoutRoom()
{
    DesignLock lock;
    // The folder "gone" is never created, so no mark can be written there.
    QCOMPARE(lock.Acquire(m_folder.filePath(QStringLiteral("gone/Summer sale.quillory"))),
             DesignLock::Result::NotWritable);
}

QTEST_GUILESS_MAIN(TestDesignLock)
#include "tst_designlock.moc"
