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
#include <cstring>

namespace {

void PrintLine(FILE* stream, const QString& text)
{
    std::fputs(text.toLocal8Bit().constData(), stream);
    std::fputc('\n', stream);
    std::fflush(stream);
}

int Failure(const QString& reason)
{
    PrintLine(stderr, QStringLiteral("quillory: ") + reason);
    return 1;
}

bool ReadTemplate(QByteArray& text)
{
    QFile file(CDesignerApp::TemplatePath());
    if (!file.open(QIODevice::ReadOnly))
        return false;
    text = file.readAll();
    return file.error() == QFileDevice::NoError;
}

QString TransparentPicturePath()
{
    return CDesignerApp::ProgramFolder() + QStringLiteral("/resources/trans.gif");
}

// The template and the design read into document, or the reason they could not be.
bool LoadForOutput(const QString& path, QByteArray& templateText, CPopupDocument& document,
                   PublishOptions& options, QString& reason)
{
    if (!ReadTemplate(templateText)) {
        reason = QStringLiteral("Error while opening .dat file");
        return false;
    }
    DesignData design;
    QString error;
    if (!DesignFile::Load(path, design, &error)) {
        reason = QStringLiteral("%1: %2").arg(path, error);
        return false;
    }
    DesignFile::Restore(design, document);
    options = design.options;
    return true;
}

} // namespace

bool CommandLine::IsHeadless(int argc, char** argv)
{
    // Help and version only print: they too must work where there is no display.
    static const char* const windowless[] = {"--export", "--preview", "--help", "-h", "--help-all",
                                             "--version", "-v", "-?"};
    for (int i = 1; i < argc; ++i) {
        for (const char* option : windowless) {
            const size_t length = std::strlen(option);
            if (std::strncmp(argv[i], option, length) == 0 && (argv[i][length] == '\0' || argv[i][length] == '='))
                return true;
        }
    }
    return false;
}

bool CommandLine::Parse(const QStringList& arguments)
{
    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Designs web-page popups."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption exportOption(
        QStringLiteral("export"),
        QStringLiteral("Writes the published files of <design> and prints the script line."),
        QStringLiteral("design"));
    const QCommandLineOption toOption(
        QStringLiteral("to"), QStringLiteral("The folder --export writes into."), QStringLiteral("folder"));
    const QCommandLineOption previewOption(
        QStringLiteral("preview"),
        QStringLiteral("Writes the preview files of <design> and prints the demonstration page's path."),
        QStringLiteral("design"));
    parser.addOptions({exportOption, toOption, previewOption});
    parser.addPositionalArgument(QStringLiteral("design"), QStringLiteral("A design to open in the window."),
                                 QStringLiteral("[design]"));

    auto finish = [this](int code, const QString& message) {
        if (!message.isEmpty())
            PrintLine(code == 0 ? stdout : stderr, message);
        m_finished = true;
        m_exitCode = code;
        return false;
    };
    if (!parser.parse(arguments))
        return finish(1, QStringLiteral("quillory: ") + parser.errorText());
    if (parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")))
        return finish(0, parser.helpText().trimmed());
    if (parser.isSet(QStringLiteral("version")))
        return finish(0, QStringLiteral("quillory ") + QCoreApplication::applicationVersion());

    const QStringList positional = parser.positionalArguments();
    const bool exporting = parser.isSet(exportOption);
    const bool previewing = parser.isSet(previewOption);
    if (exporting && previewing)
        return finish(1, QStringLiteral("quillory: --export and --preview cannot be used together"));
    if (exporting && !parser.isSet(toOption))
        return finish(1, QStringLiteral("quillory: --export needs --to <folder>"));
    if (!exporting && parser.isSet(toOption))
        return finish(1, QStringLiteral("quillory: --to goes with --export"));
    if (positional.size() > 1 || ((exporting || previewing) && !positional.isEmpty()))
        return finish(1, QStringLiteral("quillory: one design at a time"));
    m_exportDesign = parser.value(exportOption);
    m_exportFolder = parser.value(toOption);
    m_previewDesign = parser.value(previewOption);
    m_design = positional.value(0);
    return true;
}

int CommandLine::RunHeadless() const
{
    if (m_finished)
        return m_exitCode;
    if (!m_exportDesign.isEmpty())
        return Export();
    if (!m_previewDesign.isEmpty())
        return Preview();
    return Failure(QStringLiteral("nothing to do"));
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
    if (!folder.isDir())
        return Failure(QStringLiteral("%1: no such folder").arg(m_exportFolder));
    PublishedFiles files;
    if (!ExportPopup(document, folder.absoluteFilePath(), templateText, TransparentPicturePath(), options,
                     &files))
        return Failure(QStringLiteral("Error while exporting files. %1 could not be written whole.")
                           .arg(QDir::toNativeSeparators(folder.absoluteFilePath())));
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
    const bool written =
        Preview::Run(document, templateText, TransparentPicturePath(), [&page](const QUrl& url) {
            page = url.toLocalFile();
            return true;
        });
    if (!written)
        return Failure(QStringLiteral("the preview files could not be written into the temporary folder"));
    PrintLine(stdout, page);
    return 0;
}
