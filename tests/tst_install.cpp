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

namespace {

const QString kAppId = QStringLiteral("org.quillory.Quillory");
const QString kDesignType = QStringLiteral("application/x-quillory-design");

struct Run
{
    int exitCode = -1;
    QString output; // standard output and error together
};

Run RunTool(const QString& program, const QStringList& arguments, const QString& workingFolder = {})
{
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    if (!workingFolder.isEmpty())
        process.setWorkingDirectory(workingFolder);
    process.start(program, arguments);
    if (!process.waitForFinished(300000) || process.exitStatus() != QProcess::NormalExit)
        return {-1, program + QStringLiteral(" did not finish: ") + process.errorString()};
    return {process.exitCode(), QString::fromUtf8(process.readAll())};
}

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
    void installedProgramStarts();
    void installedProgramFindsItsFtpModule();
    void manualPageCoversEveryOption();
    void debianPackageInstallsAndStarts();

private:
    QTemporaryDir m_prefix;
    QTemporaryDir m_elsewhere;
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
    QTest::newRow("manual page") << QStringLiteral("share/man/man1/quillory.1") << QSize();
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
    QVERIFY(file.size() > 0);
    if (path.startsWith(QStringLiteral("bin/")))
        QVERIFY(file.isExecutable());
    if (iconSize.isValid()) {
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

    QTest::newRow("desktop entry") << QStringLiteral("desktop-file-validate") << QStringList()
                                   << QStringLiteral("share/applications/%1.desktop").arg(kAppId);
    QTest::newRow("metainfo") << QStringLiteral("appstream-util")
                              << QStringList{QStringLiteral("validate-relax"), QStringLiteral("--nonet")}
                              << QStringLiteral("share/metainfo/%1.metainfo.xml").arg(kAppId);
}

void TestInstall::validatesTheDesktopData()
{
    QFETCH(QString, tool);
    QFETCH(QStringList, options);
    QFETCH(QString, path);

    const QString program = QStandardPaths::findExecutable(tool);
    QVERIFY2(!program.isEmpty(), qPrintable(tool + QStringLiteral(" is not installed")));
    const Run run = RunTool(program, options << m_prefix.filePath(path));
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
}

void TestInstall::designFilesOpenWithTheProgram()
{
    QMimeDatabase types;
    QCOMPARE(
        types.mimeTypeForFile(QStringLiteral("Summer sale.quillory"), QMimeDatabase::MatchExtension).name(),
        kDesignType);

    QSettings entry(m_prefix.filePath(QStringLiteral("share/applications/%1.desktop").arg(kAppId)),
                    QSettings::IniFormat);
    entry.beginGroup(QStringLiteral("Desktop Entry"));
    // The lists end in ";", which QSettings reads as part of the text.
    QVERIFY(entry.value(QStringLiteral("MimeType")).toString().split(';').contains(kDesignType));
    const QStringList command = entry.value(QStringLiteral("Exec")).toString().split(' ');
    QCOMPARE(command, QStringList({QStringLiteral("quillory"), QStringLiteral("%f")}));
    QVERIFY(QFileInfo(m_prefix.filePath(QStringLiteral("bin/") + command.constFirst())).isExecutable());
    const QString icon = entry.value(QStringLiteral("Icon")).toString();
    QVERIFY(QFileInfo::exists(
        m_prefix.filePath(QStringLiteral("share/icons/hicolor/scalable/apps/%1.svg").arg(icon))));
    QVERIFY(QFileInfo::exists(
        m_prefix.filePath(QStringLiteral("share/icons/hicolor/48x48/apps/%1.png").arg(icon))));
}

void TestInstall::installedProgramStarts()
{
    const Run run = RunTool(m_prefix.filePath(QStringLiteral("bin/quillory")), {QStringLiteral("--version")},
                            m_elsewhere.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY2(run.output.contains(QStringLiteral("quillory " QUILLORY_VERSION "\n")), qPrintable(run.output));
}

void TestInstall::installedProgramFindsItsFtpModule()
{
    QCOMPARE(FtpClient::FindModule(m_prefix.filePath(QStringLiteral("bin"))),
             m_prefix.filePath(QStringLiteral("lib/quillory/quillory-ftp.so")));
}

void TestInstall::manualPageCoversEveryOption()
{
    const QString page = m_prefix.filePath(QStringLiteral("share/man/man1/quillory.1"));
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

void TestInstall::debianPackageInstallsAndStarts()
{
    QTemporaryDir packages;
    const Run cpack = RunTool(QStringLiteral(QUILLORY_CPACK_COMMAND),
                              {QStringLiteral("-G"), QStringLiteral("DEB"), QStringLiteral("--config"),
                               QStringLiteral(QUILLORY_BINARY_DIR "/CPackConfig.cmake"), QStringLiteral("-B"),
                               packages.path()});
    QVERIFY2(cpack.exitCode == 0, qPrintable(cpack.output));
    const QStringList debs = QDir(packages.path()).entryList({QStringLiteral("quillory_*.deb")}, QDir::Files);
    QCOMPARE(debs.size(), 1);
    const QString deb = packages.filePath(debs.constFirst());

    const Run fields =
        RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--field"), deb, QStringLiteral("Package"),
                                             QStringLiteral("Version"), QStringLiteral("Depends")});
    QVERIFY2(fields.exitCode == 0, qPrintable(fields.output));
    QVERIFY2(fields.output.contains(QStringLiteral("Package: quillory\n")), qPrintable(fields.output));
    QVERIFY2(fields.output.contains(QStringLiteral("Version: " QUILLORY_VERSION)), qPrintable(fields.output));
    for (const char* dependency : {"libqt6widgets6", "libqt6svg6", "qt6-qpa-plugins", "libcurl4"})
        QVERIFY2(fields.output.contains(QLatin1String(dependency)), qPrintable(fields.output));

    // Unpacked into a scratch root as dpkg would lay it out, without touching this machine's own.
    QTemporaryDir root;
    const Run unpack = RunTool(QStringLiteral("dpkg-deb"), {QStringLiteral("--extract"), deb, root.path()});
    QVERIFY2(unpack.exitCode == 0, qPrintable(unpack.output));
    for (const QString& path : {QStringLiteral("usr/lib/quillory/quillory-ftp.so"),
                                QStringLiteral("usr/share/quillory/resources/file.dat"),
                                QStringLiteral("usr/share/quillory/help/manual.html"),
                                QStringLiteral("usr/share/applications/%1.desktop").arg(kAppId),
                                QStringLiteral("usr/share/mime/packages/%1.xml").arg(kAppId)})
        QVERIFY2(QFileInfo(root.filePath(path)).isFile(), qPrintable(path));
    const Run run = RunTool(root.filePath(QStringLiteral("usr/bin/quillory")), {QStringLiteral("--version")},
                            m_elsewhere.path());
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY2(run.output.contains(QStringLiteral("quillory " QUILLORY_VERSION "\n")), qPrintable(run.output));
}

QTEST_GUILESS_MAIN(TestInstall)
#include "tst_install.moc"
