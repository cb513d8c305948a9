#include "app/CDesignerApp.h"
#include "app/CommandLine.h"
#include "app/Translations.h"

#include <cstdio>

#include <QGuiApplication>
#include <QLocale>

int main(int argc, char** argv)
{
    if (CommandLine::IsHeadless(argc, argv)) {
        // Files only: no display is needed, and none is opened.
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
        CommandLine commandLine;
        if (!commandLine.Parse(app.arguments()))
            return commandLine.ExitCode();
        return commandLine.RunHeadless();
    }

    CDesignerApp app(argc, argv);
    CDesignerApp::SetIdentity();
    // LANGUAGE, LC_ALL, LC_MESSAGES and LANG choose the language, as for every desktop program.
    Translations::Install(QLocale::system());
    CommandLine commandLine;
    if (!commandLine.Parse(app.arguments()))
        return commandLine.ExitCode();
    if (!app.InitInstance())
        return 1;
    if (!commandLine.DesignToOpen().isEmpty())
        static_cast<void>(app.MainFrame()->OpenDesign(commandLine.DesignToOpen()));
    return app.exec();
}
