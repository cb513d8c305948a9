// SPDX-License-Identifier: GPL-3.0-or-later
// One design, one window: a design open in another running Quillory is opened read-only or not at
// all, and the mark beside a design lasts as long as the window has it.

#include "output/DesignLock.h"
#include "res/CommandIds.h"
#include "tests/DesignerWindow.h"

#include <QFile>
#include <QProcess>
#include <QSysInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// What lies beside the design before the window under test opens it. Both marks name a process
// that was really started; for CrashedQuillory it has ended by the time the mark is written.
enum class Mark
{
    None,
    RunningQuillory,
    CrashedQuillory,
};

// Forges the lock file by hand: the process id on the first line, this machine's host name on the
// second.
void WriteMark(const QString& designPath, qint64 process)
{
    QFile mark(DesignLock::LockFilePath(designPath));
    QVERIFY(mark.open(QIODevice::WriteOnly));
    mark.write(QByteArray::number(process) + '\n' + QSysInfo::machineHostName().toUtf8() + '\n');
}

} // namespace

class TestDesignLocks : public QObject
{
    Q_OBJECT
private slots:
    void init();
    void cleanup();
    void openingADesign_data();
    void openingADesign();
    void markGoesWithTheWindow();

private:
    // A saved design that no window has open.
    QString SavedDesign();

    QTemporaryDir m_folder;
    std::unique_ptr<DesignerWindow> m_window;
    std::unique_ptr<QProcess> m_holder;
};

void TestDesignLocks::init()
{
    m_window = std::make_unique<DesignerWindow>();
}

// Qt Test runs this after every test function and data row, failed ones too, so a sleeping holder
// does not outlive its row.
void TestDesignLocks::cleanup()
{
    m_window.reset();
    if (m_holder) {
        m_holder->kill();
        m_holder->waitForFinished();
        m_holder.reset();
    }
}

// Returns an empty string if a step fails, which callers must check. The folder is shared by all
// rows, so the file of an earlier row is removed first.
QString TestDesignLocks::SavedDesign()
{
    const QString path = m_folder.filePath(QStringLiteral("Summer sale.quillory"));
    QFile::remove(path);
    if (!m_window->StartOnBlue())
        return {};
    // The path has to be in place before Trigger, because the save picks it up while the command
    // runs.
    m_window->files[CMainFrame::FileChoice::SaveDesign] = path;
    m_window->Trigger(Id::FileSave);
    // A new design lets go of the saved one.
    m_window->frame.OnPictureChosen(QStringLiteral("Blue.png"));
    return QFile::exists(path) && !QFile::exists(DesignLock::LockFilePath(path)) ? path : QString();
}

void TestDesignLocks::openingADesign_data()
{
    // The answer is what the lock question returns if it is put. The last three columns are what
    // must follow from mark and answer together.
    QTest::addColumn<Mark>("mark");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("opened");
    QTest::addColumn<bool>("readOnly");

    QTest::newRow("no other window") << Mark::None << QMessageBox::Cancel << false << true << false;
    QTest::newRow("left by a Quillory that crashed")
        << Mark::CrashedQuillory << QMessageBox::Cancel << false << true << false;
    QTest::newRow("open elsewhere, cancelled")
        << Mark::RunningQuillory << QMessageBox::Cancel << true << false << false;
    QTest::newRow("open elsewhere, read-only")
        << Mark::RunningQuillory << QMessageBox::Open << true << true << true;
}

void TestDesignLocks::openingADesign()
{
    QFETCH(Mark, mark);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, asked);
    QFETCH(bool, opened);
    QFETCH(bool, readOnly);

    const QString path = SavedDesign();
    QVERIFY(!path.isEmpty());
    // Read before the window touches the file, so that the read-only row can compare its bytes
    // after Save.
    const QByteArray saved = [&] {
        QFile file(path);
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
    }();
    if (mark != Mark::None) {
        // Another Quillory: a running process under the program's name.
        const QString program = m_folder.filePath(QStringLiteral("quillory"));
        // The copy stays in the folder for later rows, and QFile::copy refuses to overwrite an
        // existing file.
        if (!QFile::exists(program))
            QVERIFY(QFile::copy(QStringLiteral("/bin/sleep"), program));
        m_holder = std::make_unique<QProcess>();
        m_holder->start(program, {QStringLiteral("600")});
        QVERIFY(m_holder->waitForStarted());
        // Asked while the process runs: QProcess gives 0 once it has finished.
        const qint64 process = m_holder->processId();
        if (mark == Mark::CrashedQuillory) {
            // Waiting after the kill collects the child, so its id no longer belongs to any
            // process when the mark is read.
            m_holder->kill();
            m_holder->waitForFinished();
        }
        // Written last, since SavedDesign insists that no lock file is there.
        WriteMark(path, process);
    }
    QStringList holders;
    // Collects the holder given with each question; an empty list afterwards means that nobody was
    // asked.
    m_window->frame.SetLockQuestion([&](const QString& holder) {
        holders.append(holder);
        return answer;
    });

    QCOMPARE(m_window->frame.OpenDesign(path), opened);
    QCOMPARE(!holders.isEmpty(), asked);
    QCOMPARE(m_window->frame.CurrentFile() == path, opened);
    QCOMPARE(m_window->frame.IsReadOnly(), readOnly);
    if (!opened)
        return;
    QCOMPARE(m_window->frame.windowTitle().contains(QStringLiteral("(read-only)")), readOnly);
    // In the crashed row this also shows that the stale mark was replaced by one with this
    // process's id.
    QFile markFile(DesignLock::LockFilePath(path));
    QVERIFY(markFile.open(QIODevice::ReadOnly));
    // A read-only window leaves the other Quillory's mark alone; otherwise the mark is this window's.
    QCOMPARE(markFile.readAll().startsWith(QByteArray::number(QCoreApplication::applicationPid()) + '\n'),
             !readOnly);

    // Save keeps a read-only design apart from the file: it asks for another name.
    const QString other = m_folder.filePath(QStringLiteral("My copy.quillory"));
    QFile::remove(other);
    m_window->files[CMainFrame::FileChoice::SaveDesign] = other;
    m_window->Trigger(Id::FileSave);
    QCOMPARE(m_window->frame.CurrentFile(), readOnly ? other : path);
    QFile again(path);
    QVERIFY(again.open(QIODevice::ReadOnly));
    // Writable rows save to the path itself, so their bytes are not compared.
    if (readOnly)
        QCOMPARE(again.readAll(), saved);
    QVERIFY(!m_window->frame.IsReadOnly());
}

void TestDesignLocks::markGoesWithTheWindow()
{
    const QString path = SavedDesign();
    QVERIFY(!path.isEmpty());
    QVERIFY(m_window->frame.OpenDesign(path));
    QVERIFY(QFile::exists(DesignLock::LockFilePath(path)));
    // Destroying the window is the step under test. The reset in cleanup then finds an empty
    // pointer and does nothing.
    m_window.reset();
    QVERIFY(!QFile::exists(DesignLock::LockFilePath(path)));
}

QTEST_MAIN(TestDesignLocks)
#include "tst_designlocks.moc"
