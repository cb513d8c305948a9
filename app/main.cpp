// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CDesignerApp.h"
#include "app/CommandLine.h"
#include "app/Translations.h"

#include <cstdio>

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLocale>

namespace {

// Help, version or a refusal: said in the user's language, without loading any window system, not
// even one asked for by -platform.
int Answer(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    CDesignerApp::SetIdentity();
    Translations::Install(QLocale::system());
    // The same words as before the application object existed, so the parse ends here again.
    CommandLine commandLine;
    const bool parsed = commandLine.Parse(app.arguments());
    return parsed ? 1 : commandLine.Finish();
}

// Files only: no display is needed, and none is opened.
int RunWithoutWindow(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // Standard error carries the one line of a failure; Qt's own notes about the session are noise there.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& message) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "quillory: %s\n", qPrintable(message));
    });
    QGuiApplication app(argc, argv);
    CDesignerApp::SetIdentity();
    Translations::Install(QLocale::system());
    // Read again, now that a refusal can be given in the user's language.
    CommandLine commandLine;
    if (!commandLine.Parse(app.arguments()))
        return commandLine.Finish();
    return commandLine.RunHeadless();
}

} // namespace

int main(int argc, char** argv)
{
    // The whole command line is checked before anything needs a display, so that a wrong one is
    // refused alike with a display and without.
    CommandLine commandLine;
    if (!commandLine.Parse(CommandLine::Arguments(argc, argv)))
        return Answer(argc, argv);
    if (!commandLine.OpensWindow())
        return RunWithoutWindow(argc, argv);

    CDesignerApp app(argc, argv);
    CDesignerApp::SetIdentity();
    // LANGUAGE, LC_ALL, LC_MESSAGES and LANG choose the language, as for every desktop program.
    Translations::Install(QLocale::system());
    if (!app.InitInstance())
        return 1;
    if (!commandLine.DesignToOpen().isEmpty())
        static_cast<void>(app.MainFrame()->OpenDesign(commandLine.DesignToOpen()));
    return app.exec();
}
