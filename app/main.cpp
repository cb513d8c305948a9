#include "app/CDesignerApp.h"
#include "app/CommandLine.h"

#include <QGuiApplication>

int main(int argc, char** argv)
{
    if (CommandLine::IsHeadless(argc, argv)) {
        // Files only: no display is needed, and none is opened.
        if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
            qputenv("QT_QPA_PLATFORM", "offscreen");
        QGuiApplication app(argc, argv);
        CDesignerApp::SetIdentity();
        CommandLine commandLine;
        if (!commandLine.Parse(app.arguments()))
            return commandLine.ExitCode();
        return commandLine.RunHeadless();
    }

    CDesignerApp app(argc, argv);
    CDesignerApp::SetIdentity();
    CommandLine commandLine;
    if (!commandLine.Parse(app.arguments()))
        return commandLine.ExitCode();
    if (!app.InitInstance())
        return 1;
    if (!commandLine.DesignToOpen().isEmpty())
        app.MainFrame()->OpenDesign(commandLine.DesignToOpen());
    return app.exec();
}
