#include "app/CDesignerApp.h"

#include <QCommandLineParser>

int main(int argc, char** argv)
{
    CDesignerApp app(argc, argv);
    app.setApplicationVersion(QStringLiteral(QUILLORY_VERSION));
    QCommandLineParser parser;
    parser.addHelpOption();
    parser.addVersionOption();
    parser.process(app);

    if (!app.InitInstance())
        return 1;
    return app.exec();
}
