// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CommandLine.h"

#include "app/CDesignerApp.h"
#include "model/CPopupDocument.h"
#include "output/DesignFile.h"
#include "output/OutputFileSet.h"
#include "output/PopupExport.h"
#include "output/Preview.h"

#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

#include <fcntl.h>
#include <unistd.h>

namespace {

// Where the program's own reasons go: the error stream, or its saved copy while it is quieted.
int g_reasonStream = STDERR_FILENO;

// Passing stderr selects the reason stream rather than the stdio buffer: the bytes go straight to
// g_reasonStream, so they still come out while QuietLibraries has descriptor 2 pointing elsewhere.
void PrintLine(FILE* stream, const QString& text)
{
    const QByteArray line = text.toLocal8Bit() + '\n';
    if (stream != stderr) {
        std::fwrite(line.constData(), 1, size_t(line.size()), stream);
        std::fflush(stream);
        return;
    }
    // write may take just part of the line, so the loop goes on from the first unwritten byte; an
    // error or a zero result ends it.
    for (qsizetype written = 0; written < line.size();) {
        const ssize_t n = ::write(g_reasonStream, line.constData() + written, size_t(line.size() - written));
        if (n <= 0)
            return;
        written += n;
    }
}

// Whoever runs the program reads one line of reason on the error stream. The libraries report on the
// way, some of them straight to the stream (libpng's "Write Error" on a full disk): while files are
// read and written the stream goes nowhere, and only a fatal message still reaches it.
class QuietLibraries
{
public:
    // The copy of descriptor 2 is the way back. If dup fails, m_saved is negative, and both
    // constructor and destructor then leave the stream and the message handler as they are.
    QuietLibraries() : m_saved(::dup(STDERR_FILENO))
    {
        if (m_saved < 0)
            return;
        // Text buffered before this point must leave while descriptor 2 is still the real stream.
        std::fflush(stderr);
        const int nowhere = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
        // If /dev/null cannot be opened, the stream stays where it was, but the toolkit's messages
        // are still filtered below.
        if (nowhere >= 0) {
            ::dup2(nowhere, STDERR_FILENO);
            ::close(nowhere);
        }
        g_reasonStream = m_saved;
        // A message handler is a plain function pointer, so the lambda can capture nothing; it
        // reaches the saved stream through g_reasonStream.
        m_previousHandler =
            qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
                if (type == QtFatalMsg)
                    PrintLine(stderr, message);
            });
    }
    ~QuietLibraries()
    {
        if (m_saved < 0)
            return;
        qInstallMessageHandler(m_previousHandler);
        // Flushed before the descriptor is restored, so that what the libraries left in the buffer
        // goes nowhere too instead of appearing afterwards.
        std::fflush(stderr);
        ::dup2(m_saved, STDERR_FILENO);
        ::close(m_saved);
        // The saved descriptor is closed by now, so PrintLine has to be sent back to the standard
        // one.
        g_reasonStream = STDERR_FILENO;
    }
    // A copy would restore and close the same descriptor a second time.
    QuietLibraries(const QuietLibraries&) = delete;
    QuietLibraries& operator=(const QuietLibraries&) = delete;

private:
    int m_saved;
    QtMessageHandler m_previousHandler = nullptr;
};

// Returns the exit code 1, so a caller can report and leave in one statement.
int Failure(const QString& reason)
{
    PrintLine(stderr, QStringLiteral("quillory: ") + reason);
    return 1;
}

QString TransparentPicturePath()
{
    return CDesignerApp::ProgramFolder() + QStringLiteral("/resources/trans.gif");
}

// The template and the design read into document, or the reason they could not be.
bool LoadForOutput(const QString& path, QByteArray& templateText, CPopupDocument& document,
                   PublishOptions& options, QString& reason)
{
    if (!CDesignerApp::ReadTemplate(templateText, reason))
        return false;
    DesignData design;
    QString error;
    if (!DesignFile::Load(path, design, &error)) {
        reason = QStringLiteral("%1: %2").arg(path, error);
        return false;
    }
    // The document and options are touched only after the file has loaded; a failed load leaves
    // both as the caller passed them, though templateText is already filled.
    DesignFile::Restore(design, document);
    options = design.options;
    return true;
}

// What the toolkit takes from the command line itself. The window's application object removes them
// before the program looks, but the command line is checked before that object exists.
void AddToolkitOptions(QCommandLineParser& parser)
{
    struct ToolkitOption
    {
        const char* name;
        // Decides what happens to the next word: in "-platform offscreen" the second word is
        // consumed as the value, while without this it would count as a positional design. After
        // "-reverse" the next word is still free to be the design.
        bool takesValue;
    };
    static const ToolkitOption kOptions[] = {
        {"platform", true},        {"platformpluginpath", true},
        {"platformtheme", true},   {"plugin", true},
        {"qwindowgeometry", true}, {"qwindowicon", true},
        {"qwindowtitle", true},    {"session", true},
        {"display", true},         {"geometry", true},
        {"style", true},           {"stylesheet", true},
        {"qmljsdebugger", true},   {"reverse", false},
        {"widgetcount", false},
    };
    for (const ToolkitOption& each : kOptions) {
        QCommandLineOption option(QString::fromLatin1(each.name));
        if (each.takesValue)
            option.setValueName(QStringLiteral("value"));
        option.setFlags(QCommandLineOption::HiddenFromHelp);
        parser.addOption(option);
    }
}

const QString kExport = QStringLiteral("export");
const QString kTo = QStringLiteral("to");
const QString kPreview = QStringLiteral("preview");

// Everything the parser knows; the texts are translated when an application object is there.
void DescribeOptions(QCommandLineParser& parser)
{
    // The toolkit's options are words after one dash ("-style windows"), as ours may be too.
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    parser.setApplicationDescription(QCoreApplication::translate("CommandLine", "Designs web-page popups."));
    parser.addHelpOption();
    parser.addVersionOption();
    parser.addOptions({
        {kExport,
         QCoreApplication::translate("CommandLine",
                                     "Writes the published files of <design> and prints the script line."),
         QCoreApplication::translate("CommandLine", "design")},
        {kTo, QCoreApplication::translate("CommandLine", "The folder --export writes into."),
         QCoreApplication::translate("CommandLine", "folder")},
        {kPreview,
         QCoreApplication::translate(
             "CommandLine", "Writes the preview files of <design> and prints the demonstration page's path."),
         QCoreApplication::translate("CommandLine", "design")},
    });
    AddToolkitOptions(parser);
    parser.addPositionalArgument(
        QCoreApplication::translate("CommandLine", "design"),
        QCoreApplication::translate("CommandLine", "A design to open in the window."),
        QCoreApplication::translate("CommandLine", "[design]"));
}

} // namespace

// The program's name stays in front as the first element, which QCommandLineParser::parse expects
// and skips.
QStringList CommandLine::Arguments(int argc, char** argv)
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    return arguments;
}

// True means there is work left, in the window or headless. False means the run is already
// decided, and Finish then gives the message and exit code stored here.
bool CommandLine::Parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    DescribeOptions(parser);
    // Returns false itself, so each check below can record its result and leave Parse in one
    // statement.
    auto finish = [this](int code, const QString& message) {
        m_message = message;
        m_finished = true;
        m_exitCode = code;
        return false;
    };
    // Unlike process(), parse() neither prints nor exits, so errors, help and version all go
    // through finish. An unknown option is refused here, even beside --help.
    if (!parser.parse(arguments))
        return finish(1, QStringLiteral("quillory: ") + parser.errorText());
    // Asked before the combinations are checked, so "--help --to x" prints the help with code 0
    // instead of complaining about --to.
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        return finish(0, parser.helpText().trimmed());
    if (parser.isSet(QStringLiteral("version")))
        return finish(0, QStringLiteral("quillory ") + QCoreApplication::applicationVersion());

    const QStringList positional = parser.positionalArguments();
    const bool exporting = parser.isSet(kExport);
    const bool previewing = parser.isSet(kPreview);
    if (exporting && previewing)
        return finish(1, QCoreApplication::translate(
                             "CommandLine", "quillory: --export and --preview cannot be used together"));
    if (exporting && !parser.isSet(kTo))
        return finish(1,
                      QCoreApplication::translate("CommandLine", "quillory: --export needs --to <folder>"));
    if (!exporting && parser.isSet(kTo))
        return finish(1, QCoreApplication::translate("CommandLine", "quillory: --to goes with --export"));
    // The value of --export or --preview is already a design, so "--export a --to out b" names two
    // and is refused, just like "a b".
    if (positional.size() > 1 || ((exporting || previewing) && !positional.isEmpty()))
        return finish(1, QCoreApplication::translate("CommandLine", "quillory: one design at a time"));
    // Set after the checks have passed, so a refused command line does not change these fields.
    m_exporting = exporting;
    m_previewing = previewing;
    m_exportDesign = parser.value(kExport);
    m_exportFolder = parser.value(kTo);
    m_previewDesign = parser.value(kPreview);
    // value(0) gives an empty string when no design was named; the window is still opened then.
    m_design = positional.value(0);
    return true;
}

int CommandLine::Finish() const
{
    // Help and version text, with code 0, go to standard output; a refusal goes to the error
    // stream.
    if (!m_message.isEmpty())
        PrintLine(m_exitCode == 0 ? stdout : stderr, m_message);
    return m_exitCode;
}

bool CommandLine::OpensWindow() const
{
    return !m_finished && !m_exporting && !m_previewing;
}

int CommandLine::RunHeadless() const
{
    // Answered before the libraries are quieted, as no file is read or written for it.
    if (m_finished)
        return Finish();
    // Lives until after the return expression has been evaluated, so Export and Preview run
    // entirely quieted, and their Failure lines go out through the saved descriptor.
    const QuietLibraries quiet;
    if (m_exporting)
        return Export();
    if (m_previewing)
        return Preview();
    // Reached when the command line asks for the window, that is, when OpensWindow is true.
    return Failure(QCoreApplication::translate("CommandLine", "nothing to do"));
}

int CommandLine::Export() const
{
    QByteArray templateText;
    CPopupDocument document;
    PublishOptions options;
    QString reason;
    if (!LoadForOutput(m_exportDesign, templateText, document, options, reason))
        return Failure(reason);
    const QFileInfo folder(m_exportFolder);
    // The folder has to exist already; a missing path and a plain file are both refused before the
    // export starts.
    if (!folder.isDir())
        return Failure(QCoreApplication::translate("CommandLine", "%1: no such folder").arg(m_exportFolder));
    PublishedFiles files;
    // The folder is passed as an absolute path: "out" given in /home/me becomes /home/me/out, and
    // the names printed below are joined to that same path.
    if (!ExportPopup(document, folder.absoluteFilePath(), templateText, TransparentPicturePath(), options,
                     &files))
        return Failure(
            QCoreApplication::translate("CommandLine", "Error while exporting files. %1").arg(files.error));
    // Standard output is not redirected by QuietLibraries, so these lines can be printed while it
    // is active.
    for (const QString& name : files.Names())
        PrintLine(stdout, QCoreApplication::translate("CommandLine", "wrote %1")
                              .arg(QDir::toNativeSeparators(QDir(folder.absoluteFilePath()).filePath(name))));
    PrintLine(stdout, OutputFileSet::ScriptLine(files.script));
    return 0;
}

int CommandLine::Preview() const
{
    QByteArray templateText;
    CPopupDocument document;
    PublishOptions options;
    QString reason;
    if (!LoadForOutput(m_previewDesign, templateText, document, options, reason))
        return Failure(reason);
    QString page;
    // Before "::" the compiler ignores functions when looking up a name, so Preview here is not
    // this method. The callback takes the place of opening a browser: it keeps the page's local
    // path for printing and reports success.
    const bool written =
        Preview::Run(document, templateText, TransparentPicturePath(), options, [&page](const QUrl& url) {
            page = url.toLocalFile();
            return true;
        });
    if (!written)
        return Failure(QCoreApplication::translate(
            "CommandLine", "the preview files could not be written into the temporary folder"));
    PrintLine(stdout, page);
    return 0;
}
