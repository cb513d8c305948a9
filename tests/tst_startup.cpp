// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up as a real process: this test copies its own executable into a folder laid out like the
// program's, with or without a template file, starts it from elsewhere and reads what it reports.

#include "app/CDesignerApp.h"
#include "app/CMainFrame.h"
#include "tests/TestFiles.h"

#include <QAbstractButton>
#include <QCryptographicHash>
#include <QFileInfo>
#include <QGuiApplication>
#include <QMessageBox>
#include <QProcess>
#include <QProxyStyle>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QtTest>

#include <cstdio>

namespace {

// As the first argument it makes main() play the program instead of running the tests.
constexpr char kChildFlag[] = "--start-as-program";

// How many of the files mapped into this process have part in their path.
int Mapped(const QByteArray& part)
{
    // The -1 keeps "could not tell" apart from "none mapped": the parent expects 0, so an
    // unreadable map fails the test instead of passing it.
    const QByteArray maps = ReadAll(QStringLiteral("/proc/self/maps"));
    if (maps.isEmpty())
        return -1;
    // One library is usually mapped in several pieces, each on its own line. The set counts its
    // path, the text after the last space, once.
    QSet<QByteArray> files;
    for (const QByteArray& line : maps.split('\n'))
        if (line.contains(part))
            files.insert(line.mid(line.lastIndexOf(' ') + 1));
    return int(files.size());
}

// Runs the program's start-up in this process and prints what a user would have seen.
int RunAsProgram(int argc, char** argv)
{
    // The application object gets the full argument list, so Qt's own -style option takes effect
    // in it.
    CDesignerApp app(argc, argv);
    QStringList seen;
    QTimer watcher;
    // A modal box holds InitInstance() in a nested event loop, where this timer still fires. It
    // notes the title, text and icon, then clicks OK; without that the child would wait until the
    // parent's timeout.
    QObject::connect(&watcher, &QTimer::timeout, [&] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            seen << QStringLiteral("box=%1|%2|%3").arg(box->windowTitle(), box->text()).arg(int(box->icon()));
            box->button(QMessageBox::Ok)->click();
        }
    });
    // Must run before InitInstance(), since a box opens inside that call.
    watcher.start(5);

    const bool started = app.InitInstance();
    watcher.stop();
    // Boxes come first in the report, before the result of the start. The parent compares the
    // whole list in order, so each line added here needs its match in
    // startsFromTheProgramFolder().
    QStringList report = seen;
    report << QStringLiteral("started=%1").arg(started);
    // Hidden top-level widgets are listed too, so only the visible ones are counted.
    int visibleWindows = 0;
    for (QWidget* widget : QApplication::topLevelWidgets())
        visibleWindows += widget->isVisible() ? 1 : 0;
    report << QStringLiteral("windows=%1").arg(visibleWindows);
    // The lines in this block appear only when there is a main window. The missing template case
    // expects none of them, so there MainFrame() has to be null.
    if (CMainFrame* frame = app.MainFrame()) {
        // Up to its first paint the window reads no raster picture (the first one loads every image
        // format plugin) and loads no transfer library (libcurl brings thirty more).
        if (QTest::qWaitForWindowExposed(frame))
            QCoreApplication::processEvents();
        report << QStringLiteral("image format plugins=%1").arg(Mapped("/imageformats/"));
        report << QStringLiteral("libcurl=%1").arg(Mapped("/libcurl"));
        // The program's style is expected to be a proxy around the one the user asked for, so the
        // name is taken from the style beneath it.
        const auto* style = qobject_cast<const QProxyStyle*>(QApplication::style());
        report << QStringLiteral("style=%1")
                      .arg(style ? style->baseStyle()->name() : QStringLiteral("not ours"));
        const QByteArray text = frame->TemplateText();
        report << QStringLiteral("title=%1").arg(frame->windowTitle());
        // Size and hash stand in for the bytes, because a template may hold line breaks and NULs
        // that would tear this line-by-line report apart.
        report << QStringLiteral("template=%1:%2")
                      .arg(text.size())
                      .arg(QString::fromLatin1(
                          QCryptographicHash::hash(text, QCryptographicHash::Sha256).toHex()));
        report << QStringLiteral("settings=%1/%2").arg(app.organizationName(), app.applicationName());
    }
    std::fputs(qPrintable(report.join('\n') + '\n'), stdout);
    // The main event loop is never entered, so the process ends once the report is printed. Its
    // exit code repeats the result of InitInstance().
    return started ? 0 : 1;
}

// Gives the same hexadecimal form as the child's template line, so the two can be compared as
// text.
QString Sha256(const QByteArray& bytes)
{
    return QString::fromLatin1(QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex());
}

} // namespace

// The start-up test launches a copy of this executable, which main() sends into RunAsProgram(),
// and compares its printed report. The other two call static functions of CDesignerApp directly
// and need no window.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void startsFromTheProgramFolder_data();
    void startsFromTheProgramFolder();
    void findsTheDataFolder_data();
    void findsTheDataFolder();
    void belongsToItsDesktopEntry();
};

// On Wayland the window's app id is the desktop file name, by which docks find the menu entry.
void TestStartup::belongsToItsDesktopEntry()
{
    // Static, so the names can be set and read back without making a CDesignerApp.
    CDesignerApp::SetIdentity();
    const QString entry = QGuiApplication::desktopFileName() + QStringLiteral(".desktop");
    // The name must match a file in the source tree's desktop folder. Renaming either one alone
    // fails here.
    QVERIFY2(QFileInfo::exists(QStringLiteral(QUILLORY_SOURCE_DIR "/desktop/") + entry), qPrintable(entry));
}

void TestStartup::startsFromTheProgramFolder_data()
{
    QTest::addColumn<QString>("programFolder");
    QTest::addColumn<QString>("dataFolder");
    QTest::addColumn<bool>("templatePresent");
    QTest::addColumn<QByteArray>("templateBytes");

    const QString beside = QStringLiteral("program");
    QTest::newRow("missing template") << beside << beside << false << QByteArray();
    // An empty template is still a template: the program has to start with it, unlike with a
    // missing one.
    QTest::newRow("empty template") << beside << beside << true << QByteArray();
    // Mixes CRLF and LF endings, so any newline translation would change the size and the hash.
    QTest::newRow("text template") << beside << beside << true
                                   << QByteArray("var a = 'IMAGE_URL';\r\nvar b = IMAGE_WIDTH;\n");
    // The length is given because the data holds NUL bytes; read as a C string it would end after
    // "MZ".
    QTest::newRow("binary template") << beside << beside << true
                                     << QByteArray("MZ\0\x01\xff\xfe\r\n\r\0\x80 tail\0", 16);
    // Here the template lies in the share folder and not beside the executable.
    QTest::newRow("installed") << QStringLiteral("usr/bin") << QStringLiteral("usr/share/quillory") << true
                               << QByteArray("var a = 'IMAGE_URL';\n");
}

void TestStartup::startsFromTheProgramFolder()
{
    QFETCH(QString, programFolder);
    QFETCH(QString, dataFolder);
    QFETCH(bool, templatePresent);
    QFETCH(QByteArray, templateBytes);

    QTemporaryDir root;
    QVERIFY(root.isValid());
    QDir folders(root.path());
    QVERIFY(folders.mkpath(programFolder));
    // Made even when no template is written, so the missing case lacks the file alone and not its
    // folder.
    QVERIFY(folders.mkpath(dataFolder + QStringLiteral("/resources")));
    QVERIFY(folders.mkpath(QStringLiteral("elsewhere/resources")));
    const QString program = root.filePath(programFolder + QStringLiteral("/quillory"));
    // The copy takes the permissions along, so it can be executed. It is needed because the data
    // folder is looked for from where the executable lies.
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));

    if (templatePresent) {
        // The file object ends with this block, which closes and flushes it before the child
        // starts.
        QFile file(root.filePath(dataFolder + QStringLiteral("/resources/file.dat")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        QCOMPARE(file.write(templateBytes), templateBytes.size());
    }
    // A decoy in the working folder: the program must never read it.
    QFile decoy(root.filePath(QStringLiteral("elsewhere/resources/file.dat")));
    // If the decoy were read, the missing template case would find a file and the others would
    // report a different size and hash.
    QVERIFY(decoy.open(QIODevice::WriteOnly));
    decoy.write("decoy");
    decoy.close();

    QProcess process;
    process.setWorkingDirectory(root.filePath(QStringLiteral("elsewhere")));
    // The style that the user asks for is the one the window is drawn in.
    process.start(program,
                  {QString::fromLatin1(kChildFlag), QStringLiteral("-style"), QStringLiteral("windows")});
    // False when the child cannot be started or is still running after a minute.
    QVERIFY(process.waitForFinished(60000));
    const QStringList report =
        QString::fromUtf8(process.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts);
    const QString errors = QString::fromUtf8(process.readAllStandardError());

    // A failed start shows one critical box, leaves no visible window and exits with 1.
    if (!templatePresent) {
        QCOMPARE(process.exitCode(), 1);
        const QString box =
            QStringLiteral("box=Quillory|Error while opening .dat file|%1").arg(int(QMessageBox::Critical));
        QCOMPARE(report, QStringList({box, QStringLiteral("started=0"), QStringLiteral("windows=0")}));
        return;
    }
    QVERIFY2(process.exitCode() == 0, qPrintable(errors));
    // The list must keep the order in which RunAsProgram() reports. Since it is compared whole, an
    // unexpected box would fail it with an extra line in front.
    const QStringList expected = {
        QStringLiteral("started=1"),
        QStringLiteral("windows=1"),
        QStringLiteral("image format plugins=0"),
        QStringLiteral("libcurl=0"),
        QStringLiteral("style=windows"),
        QStringLiteral("title=Quillory v1.0"),
        QStringLiteral("template=%1:%2").arg(templateBytes.size()).arg(Sha256(templateBytes)),
        QStringLiteral("settings=Quillory/Quillory v1.0"),
    };
    QCOMPARE(report, expected);
}

void TestStartup::findsTheDataFolder_data()
{
    QTest::addColumn<QStringList>("folders"); // made under a scratch root
    QTest::addColumn<QString>("executableFolder");
    QTest::addColumn<QString>("expected");

    QTest::newRow("build folder") << QStringList{QStringLiteral("build/resources")} << QStringLiteral("build")
                                  << QStringLiteral("build");
    QTest::newRow("installed") << QStringList{QStringLiteral("usr/bin"),
                                              QStringLiteral("usr/share/quillory/resources")}
                               << QStringLiteral("usr/bin") << QStringLiteral("usr/share/quillory");
    // With both folders present the one beside the executable is taken, so an installed copy does
    // not draw a local one away from its own files.
    QTest::newRow("beside the program wins")
        << QStringList{QStringLiteral("usr/bin/resources"), QStringLiteral("usr/share/quillory/resources")}
        << QStringLiteral("usr/bin") << QStringLiteral("usr/bin");
    // The share folder exists but has no resources in it, so it does not count, and the answer
    // falls back to the executable's own folder.
    QTest::newRow("missing") << QStringList{QStringLiteral("usr/bin"), QStringLiteral("usr/share/quillory")}
                             << QStringLiteral("usr/bin") << QStringLiteral("usr/bin");
    // A resources folder under another program's name is no match either.
    QTest::newRow("another program's share")
        << QStringList{QStringLiteral("usr/bin"), QStringLiteral("usr/share/other/resources")}
        << QStringLiteral("usr/bin") << QStringLiteral("usr/bin");
}

void TestStartup::findsTheDataFolder()
{
    QFETCH(QStringList, folders);
    QFETCH(QString, executableFolder);
    QFETCH(QString, expected);

    QTemporaryDir root;
    for (const QString& folder : folders)
        QVERIFY(QDir(root.path()).mkpath(folder));
    // Paths are compared as text, so the result must come without a leftover ".." such as
    // usr/bin/../share/quillory.
    QCOMPARE(CDesignerApp::DataFolder(root.filePath(executableFolder)), root.filePath(expected));
}

int main(int argc, char** argv)
{
    // Decided before any application object exists, because a process may hold only one and the
    // child makes a CDesignerApp.
    if (argc > 1 && qstrcmp(argv[1], kChildFlag) == 0)
        return RunAsProgram(argc, argv);
    // The parent shows no windows, so the core application is enough; applicationFilePath() relies
    // on it.
    QCoreApplication app(argc, argv);
    TestStartup test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_startup.moc"
