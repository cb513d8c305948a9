// SPDX-License-Identifier: GPL-3.0-or-later
// The program's headless command line run as the real executable in a child process: its export against
// the publish wizard's export of the same design, its preview, and its failures.
#include "model/CPopupDocument.h"
#include "model/DesignObjectState.h"
#include "output/DesignFile.h"
#include "output/GifWriter.h"
#include "output/OutputFileSet.h"
#include "publish/CPublishDlg.h"
#include "tests/IsolatedSession.h"
#include "tests/TestFiles.h"
#include "tests/UserActions.h"

#include <QApplication>
#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>

#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kProgram = QStringLiteral(QUILLORY_PROGRAM);

// The data files the program reads beside itself; the wizard is given the same ones.
QString ProgramFile(const QString& relative)
{
    return QFileInfo(kProgram).absolutePath() + QLatin1Char('/') + relative;
}

// Gradients with noise, so that every format has real work to do and the files are not tiny.
QImage Photo(QSize size, bool plain = false)
{
    QImage photo(size, QImage::Format_RGB32);
    if (plain) {
        photo.fill(QColor(90, 150, 210));
        return photo;
    }
    quint32 state = 2463534242u;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int noise = int(state % 31) - 15;
            line[x] = qRgb(qBound(0, 40 + 180 * x / size.width() + noise, 255),
                           qBound(0, 70 + 150 * y / size.height() + noise, 255),
                           qBound(0, 210 - 90 * (x + y) / (size.width() + size.height()) + noise, 255));
        }
    }
    return photo;
}

QString SavePicture(const QString& path, QSize size, bool plain)
{
    const QImage photo = Photo(size, plain);
    bool saved = false;
    if (path.endsWith(QLatin1String(".gif"))) {
        QFile file(path);
        saved = file.open(QIODevice::WriteOnly) && GifWriter::Write(photo, file);
    } else {
        saved = photo.save(path);
    }
    if (!saved)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Options unlike the wizard's defaults in every field the script carries.
PublishOptions StoredOptions()
{
    PublishOptions options;
    options.horizontalAlign = QStringLiteral("right");
    options.horizontalOffset = 40;
    options.topOffset = 25;
    options.closeAfterEnabled = true;
    options.closeAfterMs = 12000;
    options.repeatEnabled = true;
    options.repeatIntervalMs = 3 * 60000;
    return options;
}

// A web link, a close area and a text in a style of every kind, with text and address beyond ASCII.
void Furnish(CPopupDocument& document)
{
    DesignObjectState web;
    web.kind = DesignObjectState::Kind::Area;
    web.rect = QRect(10, 10, 80, 30);
    web.linkKind = LinkKind::Web;
    web.address = QStringLiteral("https://example.com/größe?a=1&b='2'");
    web.target = QStringLiteral("_blank");
    DesignObjectState close = web;
    close.rect = QRect(document.GetPictureSize().width() - 30, 4, 26, 26);
    close.linkKind = LinkKind::Close;
    close.address.clear();
    close.target.clear();
    DesignObjectState text;
    text.kind = DesignObjectState::Kind::Text;
    text.rect = QRect(16, 48, 170, 70);
    text.text = QStringLiteral("Sommerpreise für alle,\r\nnur heute");
    text.font.SetFaceName(QStringLiteral("Liberation Serif"));
    text.font.height = -19;
    text.font.weight = 700;
    text.font.italic = true;
    text.font.underline = true;
    text.font.strikeOut = true;
    text.textColor = QColor(200, 30, 60);
    DesignObjectState button = text;
    button.kind = DesignObjectState::Kind::Button;
    button.rect = QRect(20, 10, 36, 24);
    button.text = QStringLiteral("Jetzt kaufen");
    button.textColor = Qt::white;
    button.linkKind = LinkKind::Mail;
    button.address = QStringLiteral("shop@example.com");
    button.look = {QColor(20, 110, 220), QColor(10, 50, 120), 2, 10, true};
    DesignObjectState shape;
    shape.kind = DesignObjectState::Kind::Shape;
    shape.rect = QRect(2, 2, 30, 20);
    shape.shape = {ShapeKind::Ellipse, QColor(250, 200, 40), 70, QColor(0, 0, 0), 2, 0};
    DesignObjectState picture;
    picture.kind = DesignObjectState::Kind::Picture;
    picture.rect = QRect(30, 20, 24, 18);
    QImage logo(12, 9, QImage::Format_ARGB32);
    logo.fill(QColor(200, 20, 90, 128));
    QBuffer buffer(&picture.pictureData);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    picture.pictureFileName = QStringLiteral("logo.png");
    for (const DesignObjectState& object : {web, close, shape, text, button, picture})
        document.AddObject(object.Create(false));
}

// The wizard's export into folder, its pages set by the user to options; the script name it completed
// with, or empty.
QString ExportWithWizard(CPopupDocument& document, const QString& folder, const PublishOptions& options)
{
    QFile templateFile(ProgramFile(QStringLiteral("resources/file.dat")));
    if (!templateFile.open(QIODevice::ReadOnly))
        qFatal("no template beside the program");
    CPublishDlg wizard(document, templateFile.readAll(), ProgramFile(QStringLiteral("resources/trans.gif")));
    wizard.SetFolderChooser([folder] { return folder; });
    QString script;
    wizard.SetCompletionRunner([&script](const CPublishDlg::Completion& completion) {
        if (completion.saved)
            script = completion.Names().value(0);
    });
    QStringList errors;
    wizard.SetErrorReporter([&errors](const QString& text) { errors << text; });
    wizard.show();

    const char* align = options.horizontalAlign == QLatin1String("left")    ? "leftRadio"
                        : options.horizontalAlign == QLatin1String("right") ? "rightRadio"
                                                                            : "centerRadio";
    Click(Child<QAbstractButton>(wizard, align));
    Type(wizard, "horizontalOffsetEdit", QString::number(options.horizontalOffset));
    Type(wizard, "topOffsetEdit", QString::number(options.topOffset));
    Click(Child<QPushButton>(wizard, "nextButton"));
    if (options.closeAfterEnabled) {
        Click(Child<QAbstractButton>(wizard, "closeAfterRadio"));
        Type(wizard, "closeSecondsEdit", QString::number(options.closeAfterMs / 1000));
    }
    if (options.repeatEnabled) {
        Click(Child<QAbstractButton>(wizard, "showEveryRadio"));
        Type(wizard, "repeatMinutesEdit", QString::number(options.repeatIntervalMs / 60000));
    }
    Click(Child<QAbstractButton>(wizard, "doNotPublishCheck"));

    // The pages must hold what the design holds, or the comparison below proves nothing.
    const PublishOptions shown = wizard.GatherOptions();
    if (shown.horizontalAlign != options.horizontalAlign ||
        shown.horizontalOffset != options.horizontalOffset || shown.topOffset != options.topOffset ||
        shown.closeAfterEnabled != options.closeAfterEnabled || shown.closeAfterMs != options.closeAfterMs ||
        shown.repeatEnabled != options.repeatEnabled || shown.repeatIntervalMs != options.repeatIntervalMs)
        return QString();
    Click(Child<QPushButton>(wizard, "nextButton"));
    return errors.isEmpty() ? script : QString();
}

struct Run
{
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
};

// The program as a user's shell starts it without a desktop session: no display, no platform chosen.
QProcessEnvironment HeadlessEnvironment()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"})
        environment.remove(QLatin1String(name));
    // The reasons are checked in English, whatever language the machine speaks.
    for (const char* name : {"LANGUAGE", "LC_ALL", "LC_MESSAGES"})
        environment.remove(QLatin1String(name));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("C.UTF-8"));
    // In a sanitized build a finding must not pass for the program's own exit code 1.
    for (const char* name : {"ASAN_OPTIONS", "UBSAN_OPTIONS"}) {
        const QString options = environment.value(QLatin1String(name));
        environment.insert(QLatin1String(name), options + (options.isEmpty() ? "" : ":") + "exitcode=86");
    }
    return environment;
}

Run RunProgram(const QStringList& arguments, const QProcessEnvironment& environment = HeadlessEnvironment(),
               qint64 fileSizeLimit = 0)
{
    QProcess process;
    process.setProcessEnvironment(environment);
    if (fileSizeLimit > 0) {
        // As on a full disk: writes past the limit fail with EFBIG instead of killing the program.
        process.setChildProcessModifier([fileSizeLimit] {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{rlim_t(fileSizeLimit), rlim_t(fileSizeLimit)};
            if (setrlimit(RLIMIT_FSIZE, &limit) != 0)
                _exit(99);
        });
    }
    process.start(kProgram, arguments);
    Run run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
    } else if (process.exitStatus() == QProcess::NormalExit) {
        run.exitCode = process.exitCode();
    }
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

// A design saved on a picture of the given file name, and the document it was made from.
struct SavedDesign
{
    QTemporaryDir folder;
    CPopupDocument document;
    QString path;

    // A plain picture makes small files, a photo large ones.
    SavedDesign(const QString& pictureName, QSize size, const PublishOptions& options, bool plain = false)
    {
        if (!document.SetBackgroundPicture(SavePicture(folder.filePath(pictureName), size, plain)))
            qFatal("the picture could not be opened");
        Furnish(document);
        path = folder.filePath(QStringLiteral("sale.quillory"));
        QString error;
        if (!DesignFile::Save(path, DesignFile::Capture(document, options), &error))
            qFatal("cannot save the design: %s", qPrintable(error));
    }
};

} // namespace

class TestCommandLine : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { QVERIFY2(QFileInfo(kProgram).isExecutable(), qPrintable(kProgram)); }

    void exportMatchesTheWizard_data();
    void exportMatchesTheWizard();
    void previewWritesIntoThePrivateFolder();
    void failures_data();
    void failures();
    void wrongCommandLines_data();
    void wrongCommandLines();
    void previewFailures_data();
    void previewFailures();
    void version();
    void languageFromLocale_data();
    void languageFromLocale();
};

void TestCommandLine::exportMatchesTheWizard_data()
{
    QTest::addColumn<QString>("picture");
    QTest::addColumn<QString>("transparent");
    // The files after the pictures, in the order written: the popup's script, then the loader.
    QTest::addColumn<QStringList>("scripts");
    const QStringList js{"_popup.js", ".js"};
    QTest::newRow("png") << "beach.png"
                         << ".gif" << js;
    QTest::newRow("jpg") << "beach.jpg"
                         << ".gif" << js;
    QTest::newRow("bmp") << "beach.bmp"
                         << ".gif" << js;
    // A GIF background gives the transparent copy another name.
    QTest::newRow("gif") << "beach.gif"
                         << "_trans.gif" << js;
}

void TestCommandLine::exportMatchesTheWizard()
{
    QFETCH(QString, picture);
    QFETCH(QString, transparent);
    QFETCH(QStringList, scripts);
    const PublishOptions options = StoredOptions();
    SavedDesign design(picture, QSize(220, 160), options);

    QTemporaryDir byWizard;
    const QString script = ExportWithWizard(design.document, byWizard.path(), options);
    QCOMPARE(script, OutputFileSet(design.document, options).ScriptName());

    QTemporaryDir byCommand;
    const Run run =
        RunProgram({QStringLiteral("--export"), design.path, QStringLiteral("--to"), byCommand.path()});
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    // Each file written, the pictures first and the script the page loads last, then the line to paste.
    const QString name = design.document.GetName();
    QString expected;
    QStringList written{name + picture.mid(picture.indexOf('.')), name + ".webp", name + transparent};
    for (const QString& suffix : scripts)
        written << name + suffix;
    for (const QString& file : written)
        expected += "wrote " + QDir(byCommand.path()).filePath(file) + '\n';
    expected += "<script src=\"" + name + scripts.last() + "\" defer></script>\n";
    QCOMPARE(QString::fromUtf8(run.out), expected);

    const QStringList files = Entries(byWizard.path());
    QCOMPARE(files.size(), written.size());
    QCOMPARE(Entries(byCommand.path()), files);
    for (const QString& file : files) {
        const QByteArray expected = ReadAll(byWizard.filePath(file));
        QVERIFY2(!expected.isEmpty(), qPrintable(file));
        QVERIFY2(ReadAll(byCommand.filePath(file)) == expected, qPrintable(file));
    }
}

// Without a display the program runs on a platform that opens nothing: the printed path is the answer.
void TestCommandLine::previewWritesIntoThePrivateFolder()
{
    // The preview shows the design at its own size on the page.
    PublishOptions options = StoredOptions();
    options.pageWidth = 60;
    SavedDesign design(QStringLiteral("beach.png"), QSize(120, 90), options);
    QTemporaryDir temp;
    QProcessEnvironment environment = HeadlessEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), temp.path());

    const Run run = RunProgram({QStringLiteral("--preview"), design.path}, environment);
    QCOMPARE(run.err, QByteArray());
    QCOMPARE(run.exitCode, 0);
    QVERIFY(run.out.endsWith('\n'));
    QCOMPARE(run.out.count('\n'), 1);
    const QString page = QString::fromLocal8Bit(run.out.chopped(1));

    const QString privateFolder =
        QFileInfo(temp.path()).canonicalFilePath() + QStringLiteral("/quillory-%1").arg(getuid());
    const OutputFileSet files(design.document);
    QCOMPARE(page, files.PagePath(privateFolder));
    QVERIFY(QFileInfo(page).isFile());
    QCOMPARE(QImage(files.PicturePath(privateFolder)).size(), QSize(60, 45));
    QCOMPARE(QImage(files.Picture2xPath(privateFolder)).size(), QSize(120, 90));
    const QString name = design.document.GetName();
    QStringList written{files.PictureName(), files.Picture2xName(),  files.WebpName(),
                        files.Webp2xName(),  files.PageName(),       name + ".js",
                        name + "_popup.js",  files.TransparentName()};
    written.sort();
    QCOMPARE(Entries(privateFolder), written);
}

void TestCommandLine::failures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("fileSizeLimit");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing design") << "missing" << 0 << "No such file or directory";
    QTest::newRow("not a design") << "text" << 0 << "The file is not a Quillory design.";
    QTest::newRow("bytes cut off") << "truncated" << 0 << "The file is damaged or incomplete.";
    QTest::newRow("bytes changed") << "corrupt" << 0 << "The file is damaged or incomplete.";
    QTest::newRow("folder missing") << "no folder" << 0 << "no such folder";
    // The published files are named after the design and its script line quotes the name.
    QTest::newRow("name with a line break")
        << "line break" << 0 << "The design's name is not KV_ followed by 1 to 10 digits.";
    // A photo's popup picture is larger than the limit, a plain one smaller; the script is larger.
    QTest::newRow("disk full at the picture") << "full picture" << 32768 << ".png: File too large";
    QTest::newRow("disk full at the script") << "full script" << 16384 << ".js: File too large";
    QTest::newRow("no --to") << "no to" << 0 << "--export needs --to <folder>";
    // Only a regular file is read: a pipe would wait for a writer for ever, a device read without end.
    QTest::newRow("a pipe") << "pipe" << 0 << "It is not a file but a pipe, a socket or a device.";
    QTest::newRow("a device") << "device" << 0 << "It is not a file but a pipe, a socket or a device.";
    QTest::newRow("a folder") << "folder" << 0 << "It is a folder, not a file.";
}

// Every failure: exit code 1, one line on stderr with the reason, nothing on stdout and nothing
// half-written in the folder.
void TestCommandLine::failures()
{
    QFETCH(QString, setup);
    QFETCH(int, fileSizeLimit);
    QFETCH(QString, reason);

    SavedDesign design(QStringLiteral("beach.png"), QSize(200, 150), StoredOptions(),
                       setup == QLatin1String("full script"));
    QTemporaryDir out;
    QString designPath = design.path;
    QString folder = out.path();

    const QByteArray saved = ReadAll(design.path);
    auto rewrite = [&designPath](const QByteArray& bytes) {
        QFile file(designPath);
        return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
    };
    if (setup == QLatin1String("missing")) {
        designPath = design.folder.filePath(QStringLiteral("gone.quillory"));
    } else if (setup == QLatin1String("text")) {
        QVERIFY(rewrite("not a design at all\n"));
    } else if (setup == QLatin1String("truncated")) {
        QVERIFY(rewrite(saved.left(saved.size() * 2 / 3)));
    } else if (setup == QLatin1String("corrupt")) {
        // Inside the picture's stored bytes: only the entry's checksum tells.
        QByteArray changed = saved;
        for (qsizetype i = saved.size() / 2; i < saved.size() / 2 + 64; ++i)
            changed[i] = char(changed[i] ^ 0x5A);
        QVERIFY(rewrite(changed));
    } else if (setup == QLatin1String("no folder")) {
        folder = out.filePath(QStringLiteral("missing"));
    } else if (setup == QLatin1String("line break")) {
        DesignData renamed = DesignFile::Capture(design.document, StoredOptions());
        renamed.name += QLatin1Char('\n');
        QVERIFY(DesignFile::Save(designPath, renamed));
    } else if (setup == QLatin1String("pipe")) {
        designPath = design.folder.filePath(QStringLiteral("pipe.quillory"));
        QVERIFY(mkfifo(QFile::encodeName(designPath).constData(), 0600) == 0);
    } else if (setup == QLatin1String("device")) {
        designPath = QStringLiteral("/dev/zero");
    } else if (setup == QLatin1String("folder")) {
        designPath = design.folder.filePath(QStringLiteral("folder.quillory"));
        QVERIFY(QDir().mkdir(designPath));
    }
    QStringList arguments{QStringLiteral("--export"), designPath};
    if (setup != QLatin1String("no to"))
        arguments << QStringLiteral("--to") << folder;

    QProcessEnvironment environment = HeadlessEnvironment();
    QTemporaryDir suppressions(QDir::tempPath() + QStringLiteral("/lsan-XXXXXX"));
    if (fileSizeLimit > 0) {
        // Qt's PNG writer loses its table of row pointers when libpng gives up on the failed write: a
        // leak of Qt's own, in a program that ends right after it.
        const QString path = suppressions.filePath(QStringLiteral("lsan.supp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("leak:libQt6Gui.so\n");
        file.close();
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions='%1':print_suppressions=0").arg(path));
    }
    const Run run = RunProgram(arguments, environment, fileSizeLimit);
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.endsWith('\n') && run.err.count('\n') == 1, run.err.constData());
    const QString line = QString::fromLocal8Bit(run.err);
    QVERIFY2(line.contains(reason), qPrintable(line));
    if (setup != QLatin1String("no folder") && setup != QLatin1String("no to") && fileSizeLimit == 0)
        QVERIFY2(line.contains(designPath), qPrintable(line));
    if (setup == QLatin1String("no folder"))
        QVERIFY2(line.contains(folder), qPrintable(line));

    // The set is written whole or not at all: nothing of it is left, not even a temporary file.
    QCOMPARE(Entries(out.path()), QStringList());
    if (fileSizeLimit > 0)
        QVERIFY2(line.contains("Error while exporting files. " +
                               QDir(out.path()).filePath(design.document.GetName())),
                 qPrintable(line));
}

void TestCommandLine::wrongCommandLines_data()
{
    QTest::addColumn<QStringList>("arguments"); // DESIGN and FOLDER stand for a saved design and a folder
    QTest::addColumn<bool>("display");
    QTest::addColumn<QString>("reason");

    const QString design = QStringLiteral("DESIGN");
    const QString folder = QStringLiteral("FOLDER");
    const struct
    {
        const char* name;
        QStringList arguments;
        QString reason;
    } rows[] = {
        {"unknown option", {QStringLiteral("--frobnicate")}, QStringLiteral("Unknown option 'frobnicate'.")},
        {"unknown word after one dash",
         {QStringLiteral("-frobnicate"), design},
         QStringLiteral("Unknown option 'frobnicate'.")},
        // A refusal loads no window system, not even the one asked for.
        {"unknown option beside -platform xcb",
         {QStringLiteral("-platform"), QStringLiteral("xcb"), QStringLiteral("--frobnicate")},
         QStringLiteral("Unknown option 'frobnicate'.")},
        {"--to without --export",
         {QStringLiteral("--to"), folder},
         QStringLiteral("--to goes with --export")},
        {"--export without its design",
         {QStringLiteral("--export")},
         QStringLiteral("Missing value after '--export'.")},
        {"--export with --preview",
         {QStringLiteral("--export"), design, QStringLiteral("--to"), folder, QStringLiteral("--preview"),
          design},
         QStringLiteral("--export and --preview cannot be used together")},
        {"a design besides --export",
         {QStringLiteral("--export"), design, QStringLiteral("--to"), folder, design},
         QStringLiteral("one design at a time")},
        {"a design besides --preview",
         {design, QStringLiteral("--preview"), design},
         QStringLiteral("one design at a time")},
        {"two designs for the window", {design, design}, QStringLiteral("one design at a time")},
    };
    for (const auto& row : rows) {
        for (const bool display : {false, true})
            QTest::newRow(qPrintable(QStringLiteral("%1, %2").arg(QLatin1String(row.name),
                                                                  display ? "with a display" : "no display")))
                << row.arguments << display << row.reason;
    }
}

// Refused before anything is read or shown: exit code 1, the one line on stderr, nothing on stdout and
// nothing written.
void TestCommandLine::wrongCommandLines()
{
    QFETCH(QStringList, arguments);
    QFETCH(bool, display);
    QFETCH(QString, reason);
    SavedDesign design(QStringLiteral("beach.png"), QSize(60, 40), StoredOptions(), true);
    QTemporaryDir out;
    arguments.replaceInStrings(QStringLiteral("DESIGN"), design.path);
    arguments.replaceInStrings(QStringLiteral("FOLDER"), out.path());
    QProcessEnvironment environment = HeadlessEnvironment();
    QTemporaryDir temp;
    environment.insert(QStringLiteral("TMPDIR"), temp.path());
    // The offscreen platform is a display as far as the program can tell.
    if (display)
        environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));

    const Run run = RunProgram(arguments, environment);
    QCOMPARE(run.out, QByteArray());
    QCOMPARE(QString::fromLocal8Bit(run.err), QStringLiteral("quillory: ") + reason + QLatin1Char('\n'));
    QCOMPARE(run.exitCode, 1);
    QCOMPARE(Entries(out.path()), QStringList());
    QVERIFY(!QFileInfo::exists(temp.filePath(QStringLiteral("quillory-%1").arg(getuid()))));
}

void TestCommandLine::previewFailures_data()
{
    QTest::addColumn<QString>("setup");
    QTest::addColumn<int>("fileSizeLimit");
    QTest::newRow("temporary folder is a file") << "file" << 0;
    QTest::newRow("disk full") << "full" << 4096;
}

void TestCommandLine::previewFailures()
{
    QFETCH(QString, setup);
    QFETCH(int, fileSizeLimit);
    SavedDesign design(QStringLiteral("beach.png"), QSize(200, 150), StoredOptions());
    QTemporaryDir temp;
    QString tmpdir = temp.path();
    if (setup == QLatin1String("file")) {
        tmpdir = temp.filePath(QStringLiteral("a file"));
        QFile file(tmpdir);
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    QProcessEnvironment environment = HeadlessEnvironment();
    environment.insert(QStringLiteral("TMPDIR"), tmpdir);
    // Qt would make its runtime folder in the temporary folder otherwise, and say so when it cannot.
    QTemporaryDir runtime;
    QVERIFY(QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtime.path());
    QTemporaryDir suppressions(QDir::tempPath() + QStringLiteral("/lsan-XXXXXX"));
    if (fileSizeLimit > 0) {
        // As for the export on a full disk: Qt's PNG writer leaks when libpng gives up.
        const QString path = suppressions.filePath(QStringLiteral("lsan.supp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write("leak:libQt6Gui.so\n");
        file.close();
        environment.insert(QStringLiteral("LSAN_OPTIONS"),
                           QStringLiteral("suppressions='%1':print_suppressions=0").arg(path));
    }

    const Run run = RunProgram({QStringLiteral("--preview"), design.path}, environment, fileSizeLimit);
    QCOMPARE(run.out, QByteArray());
    QVERIFY2(run.err.startsWith("quillory: ") && run.err.endsWith('\n') && run.err.count('\n') == 1,
             run.err.constData());
    QVERIFY2(run.err.contains("could not be written"), run.err.constData());
    QCOMPARE(run.exitCode, 1);
}

void TestCommandLine::version()
{
    const Run run = RunProgram({QStringLiteral("--version")});
    QCOMPARE(run.exitCode, 0);
    QCOMPARE(run.err, QByteArray());
    QVERIFY2(run.out.endsWith(" " QUILLORY_VERSION "\n"), run.out.constData());
    QCOMPARE(run.out.count('\n'), 1);
}

void TestCommandLine::languageFromLocale_data()
{
    QTest::addColumn<QString>("variables");
    QTest::addColumn<bool>("german");
    QTest::newRow("LANG German") << "LANG=de_DE.UTF-8" << true;
    QTest::newRow("LANG German, no country") << "LANG=de" << true;
    QTest::newRow("LANG Austrian") << "LANG=de_AT.UTF-8" << true;
    QTest::newRow("LC_ALL over LANG") << "LANG=C LC_ALL=de_DE.UTF-8" << true;
    QTest::newRow("LC_MESSAGES over LANG") << "LANG=en_US.UTF-8 LC_MESSAGES=de_DE.UTF-8" << true;
    QTest::newRow("LANGUAGE, first one translated") << "LANG=fr_FR.UTF-8 LANGUAGE=fr:de" << true;
    QTest::newRow("LC_ALL English over German LANG") << "LANG=de_DE.UTF-8 LC_ALL=C" << false;
    QTest::newRow("LANG=C") << "LANG=C" << false;
    QTest::newRow("LANG US English") << "LANG=en_US.UTF-8" << false;
    QTest::newRow("LANG French, not translated") << "LANG=fr_FR.UTF-8" << false;
}

// The language comes from the environment as for every program of the desktop, with Qt's own texts
// in the same language.
void TestCommandLine::languageFromLocale()
{
    QFETCH(QString, variables);
    QFETCH(bool, german);
    // The program's own text, one from Qt's catalogue, and a refusal.
    const QString help = german ? QStringLiteral("Entwirft Popups für Webseiten.")
                                : QStringLiteral("Designs web-page popups.");
    const QString qtsHelp = german ? QStringLiteral("Zeigt Versionsinformation an.")
                                   : QStringLiteral("Displays version information.");
    const QString reason = german ? QStringLiteral("quillory: --export braucht --to <ordner>")
                                  : QStringLiteral("quillory: --export needs --to <folder>");
    QProcessEnvironment environment = HeadlessEnvironment();
    environment.remove(QStringLiteral("LANG"));
    for (const QString& variable : variables.split(QLatin1Char(' ')))
        environment.insert(variable.section(QLatin1Char('='), 0, 0), variable.section(QLatin1Char('='), 1));

    const Run shown = RunProgram({QStringLiteral("--help")}, environment);
    QCOMPARE(shown.exitCode, 0);
    const QString text = QString::fromUtf8(shown.out);
    QVERIFY2(text.contains(help), qPrintable(text));
    QVERIFY2(text.contains(qtsHelp), qPrintable(text));

    const Run refused =
        RunProgram({QStringLiteral("--export"), QStringLiteral("design.quillory")}, environment);
    QCOMPARE(refused.exitCode, 1);
    QCOMPARE(QString::fromUtf8(refused.err).trimmed(), reason);
}

int main(int argc, char** argv)
{
    HideUserKeyring();
    QApplication app(argc, argv);
    IsolatedSession session;
    TestCommandLine test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_commandline.moc"
