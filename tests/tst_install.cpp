// SPDX-License-Identifier: GPL-3.0-or-later
// The installation as a user gets it: `cmake --install` into a scratch prefix, and the .deb that CPack
// builds unpacked into a scratch root. Both must hold the program, its data and the files that make it
// a member of the desktop, and the installed program must start.

#include "net/FtpClient.h"
#include "tests/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QMimeDatabase>
#include <QProcess>
#include <QRegularExpression>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <unistd.h>

namespace {

// The desktop entry, the metainfo, the MIME package and the icon files all take their names from
// this id, so the paths built from it in the tests below change together with it.
const QString kAppId = QStringLiteral("org.quillory.Quillory");
const QString kDesignType = QStringLiteral("application/x-quillory-design");

// Callers test exitCode against 0, and the initial -1 also marks a tool that failed to start,
// crashed or ran out of time, so those cases need no check of their own.
struct Run
{
    int exitCode = -1;
    QString output; // standard output and error together
};

// Blocks until the tool ends. The arguments go to the process as a list with no shell between, so
// paths with spaces need no quoting. An empty workingFolder leaves the tool in the test's own
// current folder.
Run RunTool(const QString& program, const QStringList& arguments, const QString& workingFolder = {})
{
    QProcess process;
    // With the channels merged, readAll() returns errors too, in the order they were written, and
    // a failing test can print the whole story.
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    // The wait lasts at most 300000 ms, five minutes, which leaves room for packaging. It also
    // returns false when the program could not be started. A crashed process counts as finished,
    // so only exitStatus() tells it from one that returned a code.
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, program + QStringLiteral(" did not finish: ") + process.errorString()};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

// A file that cannot be opened gives an empty string, so a caller that searches the text fails on
// its first search.
QString ReadText(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

} // namespace

class TestInstall : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void installsTheTree_data();
    void installsTheTree();
    void validatesTheDesktopData_data();
    void validatesTheDesktopData();
    void designFilesOpenWithTheProgram();
    void designFilesAreKnownByTheirContent_data();
    void designFilesAreKnownByTheirContent();
    void windowBelongsToItsMenuEntry();
    void installedProgramStarts();
    void installedProgramFindsItsFtpModule();
    void manualPageCoversEveryOption();
    void manualRendersItsTables();
    void debianPackageInstallsAndStarts();
    void debianPackagePassesLintian();

private:
    QString BuildDebianPackage();

    QTemporaryDir m_prefix;
    QTemporaryDir m_packages;
    QString m_deb;
    // Stays empty and serves as the working folder of the started program, which therefore cannot
    // pick up its data through a path relative to the build or source tree.
    QTemporaryDir m_elsewhere;
    // Takes the place of the user's own data folder, so MIME types or default programs set up on
    // this machine cannot sway the result.
    QTemporaryDir m_userData;
};

void TestInstall::initTestCase()
{
    QVERIFY(m_prefix.isValid());
    const Run install = RunTool(QStringLiteral(QUILLORY_CMAKE_COMMAND),
                                {QStringLiteral("--install"), QStringLiteral(QUILLORY_BINARY_DIR),
                                 QStringLiteral("--prefix"), m_prefix.path()});
    QVERIFY2(install.exitCode == 0, qPrintable(install.output));
    // Neither the program nor its data go where older installations put them: that folder holds
    // the FTP module alone.
    QCOMPARE(Entries(m_prefix.filePath(QStringLiteral("lib/quillory"))),
             QStringList{QStringLiteral("quillory-ftp.so")});

    // The MIME database is read on first use: from here on it sees the scratch prefix and no user's own.
    qputenv("XDG_DATA_DIRS", QFile::encodeName(m_prefix.filePath(QStringLiteral("share"))) + ":/usr/share");
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_userData.path()));
    // As the README's install steps and the package's dpkg trigger do.
    const Run mime =
        RunTool(QStringLiteral("update-mime-database"), {m_prefix.filePath(QStringLiteral("share/mime"))});
    QVERIFY2(mime.exitCode == 0, qPrintable(mime.output));
}

void TestInstall::installsTheTree_data()
{
    QTest::addColumn<QString>("path");
    QTest::addColumn<QSize>("iconSize"); // for PNG icons; invalid for other files

    QTest::newRow("program") << QStringLiteral("bin/quillory") << QSize();
    QTest::newRow("FTP module") << QStringLiteral("lib/quillory/quillory-ftp.so") << QSize();
    QTest::newRow("template") << QStringLiteral("share/quillory/resources/file.dat") << QSize();
    QTest::newRow("transparent picture") << QStringLiteral("share/quillory/resources/trans.gif") << QSize();
    QTest::newRow("a sample picture")
        << QStringLiteral("share/quillory/CustomImages/Mint_Card.png") << QSize();
    QTest::newRow("manual") << QStringLiteral("share/quillory/help/manual.html") << QSize();
    QTest::newRow("manual's picture") << QStringLiteral("share/quillory/help/screenshot.png") << QSize();
    QTest::newRow("desktop entry") << QStringLiteral("share/applications/%1.desktop").arg(kAppId) << QSize();
    QTest::newRow("metainfo") << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId) << QSize();
    QTest::newRow("design file type") << QStringLiteral("share/mime/packages/%1.xml").arg(kAppId) << QSize();
    QTest::newRow("manual page") << QStringLiteral("share/man/man1/quillory.1.gz") << QSize();
    QTest::newRow("licence") << QStringLiteral("share/doc/quillory/copyright") << QSize();
    QTest::newRow("package history") << QStringLiteral("share/doc/quillory/changelog.Debian.gz") << QSize();
    QTest::newRow("scalable icon") << QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(kAppId)
                                   << QSize();
    for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
        QTest::addRow("%d px icon", size)
            << QStringLiteral("share/icons/hicolor/%1x%1/apps/%2.png").arg(size).arg(kAppId)
            << QSize(size, size);
}

void TestInstall::installsTheTree()
{
    QFETCH(QString, path);
    QFETCH(QSize, iconSize);

    const QFileInfo file(m_prefix.filePath(path));
    QVERIFY2(file.isFile(), qPrintable(path));
    // A file that was created but never filled would pass isFile().
    QVERIFY(file.size() > 0);
    if (path.startsWith(QStringLiteral("bin/")))
        QVERIFY(file.isExecutable());
    // A default QSize() is -1 by -1 and so invalid, which keeps rows without an icon size out of
    // the picture checks.
    if (iconSize.isValid()) {
        // The reader takes format and size from the file without decoding the whole picture. A 32
        // px picture installed under 48x48 is caught here, though its path is right.
        QImageReader reader(file.filePath());
        QCOMPARE(reader.format(), QByteArray("png"));
        QCOMPARE(reader.size(), iconSize);
    }
}

void TestInstall::validatesTheDesktopData_data()
{
    QTest::addColumn<QString>("tool");
    QTest::addColumn<QStringList>("options");
    QTest::addColumn<QString>("path");
    QTest::addColumn<QStringList>("allowedNotes");

    const QString metainfo = QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId);
    QTest::newRow("desktop entry") << QStringLiteral("desktop-file-validate") << QStringList()
                                   << QStringLiteral("share/applications/%1.desktop").arg(kAppId)
                                   << QStringList();
    QTest::newRow("metainfo, appstream-util")
        << QStringLiteral("appstream-util")
        << QStringList{QStringLiteral("validate"), QStringLiteral("--nonet")} << metainfo << QStringList();
    // The id is the desktop entry's name, which docks match the running window by; the README says so.
    QTest::newRow("metainfo, appstreamcli")
        << QStringLiteral("appstreamcli")
        << QStringList{QStringLiteral("validate"), QStringLiteral("--pedantic"), QStringLiteral("--no-net")}
        << metainfo << QStringList{QStringLiteral("cid-contains-uppercase-letter")};
}

void TestInstall::validatesTheDesktopData()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, options);
    QFETCH(QString, path);
    QFETCH(QStringList, allowedNotes);

    const QString program = QStandardPaths::findExecutable(tool);
    QVERIFY2(!program.isEmpty(), qPrintable(tool + QStringLiteral(" is not installed")));
    const Run run = RunTool(program, options << m_prefix.filePath(path));
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // Every remark, down to the pedantic ones, is either mended or named above.
    const QRegularExpression note(QStringLiteral("^[EWIP]: \\S+: (\\S+)"),
                                  QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : note.globalMatch(run.output))
        QVERIFY2(allowedNotes.contains(match.captured(1)), qPrintable(run.output));
}

// Follows the chain a desktop follows when a design is opened: file name to MIME type, type to
// desktop entry, entry to program and icon. Each link is compared with the next, so renaming one
// end alone fails. Splitting the MimeType list at ";" leaves an empty last piece, which does not
// disturb contains().
void TestInstall::designFilesOpenWithTheProgram()
{
    // MatchExtension goes by the name alone, so "Summer sale.quillory" does not have to exist.
    QMimeDatabase types;
    QCOMPARE(
        types.mimeTypeForFile(QStringLiteral("Summer sale.quillory"), QMimeDatabase::MatchExtension).name(),
        kDesignType);

    QSettings entry(m_prefix.filePath(QStringLiteral("share/applications/%1.desktop").arg(kAppId)),
                    QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    // The lists end in ";", which QSettings reads as part of the text.
    QVERIFY(entry.value(QStringLiteral("MimeType")).toString().split(';').contains(kDesignType));
    // The command must split into exactly two words, the program and %f, the place where the
    // desktop puts the one file to open. An added option or a doubled space makes the lists
    // differ.
    const QStringList command = entry.value(QStringLiteral("Exec")).toString().split(' ');
    QCOMPARE(command, QStringList({QStringLiteral("quillory"), QStringLiteral("%f")}));
    QVERIFY(QFileInfo(m_prefix.filePath(QStringLiteral("bin/") + command.constFirst())).isExecutable());
    // Icon holds a bare name without folder or suffix. Put into the theme's paths, it must lead to
    // both the scalable picture and the 48 px one.
    const QString icon = entry.value(QStringLiteral("Icon")).toString();
    QVERIFY(QFileInfo::exists(
        m_prefix.filePath(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(icon))));
    QVERIFY(QFileInfo::exists(
        m_prefix.filePath(QStringLiteral("share/icons/hicolor/48x48/apps/%1.png").arg(icon))));
}

void TestInstall::designFilesAreKnownByTheirContent_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("type");

    QFile design(QStringLiteral(QUILLORY_SOURCE_DIR "/fuzz/corpus/fuzz_designfile/design_empty.quillory"));
    QVERIFY(design.open(QIODevice::ReadOnly));
    QTest::newRow("design") << design.readAll() << kDesignType;
    // A ZIP archive whose first entry is another file stays a ZIP archive.
    QByteArray other("PK\x03\x04", 4);
    other += QByteArray(26, '\0') + "word/document.xml" + QByteArray(64, 'x');
    QTest::newRow("other archive") << other << QStringLiteral("application/zip");
}

void TestInstall::designFilesAreKnownByTheirContent()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, type);

    // Renamed without its ending, as a user or a mail program may do.
    QTemporaryDir folder;
    QFile file(folder.filePath(QStringLiteral("Summer sale")));
    QVERIFY(file.open(QIODevice::WriteOnly));
    QCOMPARE(file.write(bytes), bytes.size());
    file.close();
    // GLib reads shared-mime-info as file managers do. (Qt 6.4 lets the system's application/zip win
    // over a more specific type from a folder listed before the system's.)
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    QVERIFY2(!gio.isEmpty(), "gio is not installed");
    const Run info = RunTool(gio, {QStringLiteral("info"),
                                   QStringLiteral("--attributes=standard::content-type"), file.fileName()});
    QVERIFY2(info.exitCode == 0, qPrintable(info.output));
    QVERIFY2(info.output.contains(QStringLiteral("standard::content-type: %1\n").arg(type)),
             qPrintable(info.output));
}

// On X11 a dock ties a window to its menu entry by the window's class; on Wayland by the app id,
// which Qt takes from the same desktop file name.
void TestInstall::windowBelongsToItsMenuEntry()
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    QVERIFY2(!xvfb.isEmpty(), "Xvfb is not installed");
    QProcess server;
    server.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    // Xvfb picks a free display and writes its number on the descriptor given.
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x900x24")});
    QVERIFY2(server.waitForStarted(), qPrintable(server.errorString()));
    QVERIFY(server.waitForReadyRead(30000));
    const QString display = QLatin1Char(':') + QString::fromLatin1(server.readLine()).trimmed();

    QProcess program;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
    // libxkbcommon-x11 reads past the end of a string it copies, which AddressSanitizer's strict
    // string checks report in the X11 platform's start; the program's own code is still checked.
    if (environment.contains(QStringLiteral("ASAN_OPTIONS")))
        environment.insert(QStringLiteral("ASAN_OPTIONS"), environment.value(QStringLiteral("ASAN_OPTIONS")) +
                                                               QStringLiteral(":strict_string_checks=0"));
    program.setProcessEnvironment(environment);
    program.setWorkingDirectory(m_elsewhere.path());
    program.start(m_prefix.filePath(QStringLiteral("bin/quillory")), {});
    QVERIFY2(program.waitForStarted(), qPrintable(program.errorString()));

    QString windowClass;
    QDeadlineTimer deadline(60000);
    while (windowClass.isEmpty() && !deadline.hasExpired() && program.state() == QProcess::Running) {
        QProcess tree;
        tree.setProcessEnvironment(environment);
        tree.start(QStringLiteral("xwininfo"), {QStringLiteral("-root"), QStringLiteral("-tree")});
        tree.waitForFinished();
        // A window line: id, title, then (instance class) for a window that has a class.
        const QRegularExpression main(QStringLiteral("^\\s+0x[0-9a-f]+ \"Quillory[^\"]*\": (\\(\"[^)]+\\))"),
                                      QRegularExpression::MultilineOption);
        windowClass = main.match(QString::fromUtf8(tree.readAll())).captured(1);
        if (windowClass.isEmpty())
            QTest::qWait(100);
    }
    program.kill();
    program.waitForFinished();
    server.kill();
    server.waitForFinished();

    QSettings entry(m_prefix.filePath(QStringLiteral("share/applications/%1.desktop").arg(kAppId)),
                    QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    const QString wmClass = entry.value(QStringLiteral("StartupWMClass")).toString();
    QVERIFY(!wmClass.isEmpty());
    QCOMPARE(windowClass, QStringLiteral("(\"%1\" \"Quillory v1.0\")").arg(wmClass));
}

void TestInstall::installedProgramStarts()
{
    const Run run = RunTool(m_prefix.filePath(QStringLiteral("bin/quillory")), {QStringLiteral("--version")},
                            m_elsewhere.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    // The newline after the version keeps 1.2 from matching a program that reports 1.20.
    // contains() is used since the merged output may carry other lines as well.
    QVERIFY2(run.output.contains(QStringLiteral("quillory " QUILLORY_VERSION "\n")), qPrintable(run.output));
}

// The program's folder alone must lead to the module beside it in lib. The paths are compared as
// text, so a result still holding "bin/.." would not match.
void TestInstall::installedProgramFindsItsFtpModule()
{
    QCOMPARE(FtpClient::FindModule(m_prefix.filePath(QStringLiteral("bin"))),
             m_prefix.filePath(QStringLiteral("lib/quillory/quillory-ftp.so")));
}

void TestInstall::manualPageCoversEveryOption()
{
    const Run unpacked =
        RunTool(QStringLiteral("gzip"),
                {QStringLiteral("-dc"), m_prefix.filePath(QStringLiteral("share/man/man1/quillory.1.gz"))});
    QVERIFY2(unpacked.exitCode == 0, qPrintable(unpacked.output));
    QTemporaryDir scratch;
    const QString page = scratch.filePath(QStringLiteral("quillory.1"));
    QFile pageFile(page);
    QVERIFY(pageFile.open(QIODevice::WriteOnly));
    pageFile.write(unpacked.output.toUtf8());
    pageFile.close();
    const QString groff = QStandardPaths::findExecutable(QStringLiteral("groff"));
    QVERIFY2(!groff.isEmpty(), "groff is not installed");
    const Run check =
        RunTool(groff, {QStringLiteral("-man"), QStringLiteral("-ww"), QStringLiteral("-z"), page});
    QVERIFY2(check.exitCode == 0 && check.output.isEmpty(), qPrintable(check.output));

    const Run help = RunTool(m_prefix.filePath(QStringLiteral("bin/quillory")), {QStringLiteral("--help")});
    QVERIFY2(help.exitCode == 0, qPrintable(help.output));
    const QString text = ReadText(page);
    const QRegularExpression option(QStringLiteral("^\\s+(?:-\\w, )?--([\\w-]+)"),
                                    QRegularExpression::MultilineOption);
    int options = 0;
    for (const QRegularExpressionMatch& match : option.globalMatch(help.output)) {
        const QString name = match.captured(1);
        QVERIFY2(text.contains(QStringLiteral("\\-\\-") + QString(name).replace('-', QStringLiteral("\\-"))),
                 qPrintable(QStringLiteral("--%1 is not in the manual page").arg(name)));
        ++options;
    }
    QVERIFY2(options >= 2, qPrintable(help.output));
}

void TestInstall::manualRendersItsTables()
{
    const QString manual = ReadText(m_prefix.filePath(QStringLiteral("share/quillory/help/manual.html")));
    QVERIFY(manual.contains(QStringLiteral("<table>")));
    // A table left as Markdown shows its rule line to the reader.
    QVERIFY2(!manual.contains(QStringLiteral("|---")), "the manual shows a table's Markdown");
}

// Built once, for the tests that read the package.
QString TestInstall::BuildDebianPackage()
{
    if (!m_deb.isEmpty())
        return m_deb;
    const Run cpack = RunTool(QStringLiteral(QUILLORY_CPACK_COMMAND),
                              {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                               QStringLiteral(QUILLORY_BINARY_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                               m_packages.path()});
    if (cpack.exitCode != 0) {
        qWarning("%s", qPrintable(cpack.output));
        return {};
    }
    const QStringList debs =
        QDir(m_packages.path()).entryList({QStringLiteral("quillory_*.deb")}, QDir::Files);
    if (debs.size() == 1)
        m_deb = m_packages.filePath(debs.constFirst());
    return m_deb;
}

void TestInstall::debianPackageInstallsAndStarts()
{
    const QString deb = BuildDebianPackage();
    QVERIFY(!deb.isEmpty());
    QCOMPARE(QFileInfo(deb).fileName(), QStringLiteral("quillory_" QUILLORY_VERSION "-1_amd64.deb"));

    const Run fields =
        RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, QStringLiteral("Package"),
                                             QStringLiteral("Version"), QStringLiteral("Depends")});
    QVERIFY2(fields.exitCode == 0, qPrintable(fields.output));
    QVERIFY2(fields.output.contains(QStringLiteral("Package: quillory\n")), qPrintable(fields.output));
    QVERIFY2(fields.output.contains(QStringLiteral("Version: " QUILLORY_VERSION "-1\n")),
             qPrintable(fields.output));
    // libzip is loaded, not linked, when a design is first read or written.
    for (const char* dependency : {"libqt6widgets6", "libqt6svg6", "qt6-qpa-plugins", "libcurl4", "libzip4"})
        QVERIFY2(fields.output.contains(QLatin1String(dependency)), qPrintable(fields.output));

    // Unpacked into a scratch root as dpkg would lay it out, without touching this machine's own.
    QTemporaryDir root;
    const Run unpack = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), deb, root.path()});
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.output));
    for (const QString& path : {QStringLiteral("usr/lib/quillory/quillory-ftp.so"),
                                QStringLiteral("usr/share/quillory/resources/file.dat"),
                                QStringLiteral("usr/share/quillory/help/manual.html"),
                                QStringLiteral("usr/share/applications/%1.desktop").arg(kAppId),
                                QStringLiteral("usr/share/mime/packages/%1.xml").arg(kAppId),
                                QStringLiteral("usr/share/doc/quillory/copyright"),
                                QStringLiteral("usr/share/doc/quillory/changelog.Debian.gz")})
        QVERIFY2(QFileInfo(root.filePath(path)).isFile(), qPrintable(path));
    const Run run = RunTool(root.filePath(QStringLiteral("usr/bin/quillory")), {QStringLiteral("--version")},
                            m_elsewhere.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY2(run.output.contains(QStringLiteral("quillory " QUILLORY_VERSION "\n")), qPrintable(run.output));
}

// The tags lintian may still give, each with its reason in the README; any other error or warning fails.
void TestInstall::debianPackagePassesLintian()
{
    const QString deb = BuildDebianPackage();
    QVERIFY(!deb.isEmpty());
    const QString lintian = QStandardPaths::findExecutable(QStringLiteral("lintian"));
    QVERIFY2(!lintian.isEmpty(), "lintian is not installed");
    // As root lintian refuses to run unless told that this is meant.
    QStringList arguments{QStringLiteral("--fail-on"), QStringLiteral("error,warning"),
                          QStringLiteral("--display-info"), deb};
    if (geteuid() == 0)
        arguments.prepend(QStringLiteral("--allow-root"));
    const Run run = RunTool(lintian, arguments);
    const QStringList allowed{};
    const QRegularExpression tag(QStringLiteral("^([EW]): quillory[^:]*: (\\S+)"),
                                 QRegularExpression::MultilineOption);
    for (const QRegularExpressionMatch& match : tag.globalMatch(run.output))
        QVERIFY2(allowed.contains(match.captured(2)), qPrintable(run.output));
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
}

// Creates a QCoreApplication only, so the tests run without a display.
QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
