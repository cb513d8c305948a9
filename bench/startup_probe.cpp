// The program as bench_startup starts it: it writes "shown" to its standard output when its window
// has had its first paint, and ends at once.

#include "app/CDesignerApp.h"
#include "app/Translations.h"
#include "bench/FirstPaint.h"

#include <QLocale>

int main(int argc, char** argv)
{
    // The program's own start, as its main function runs it.
    CDesignerApp app(argc, argv);
    CDesignerApp::SetIdentity();
    Translations::Install(QLocale::system());
    if (!app.InitInstance())
        return 1;
    FirstPaint probe(app.MainFrame());
    app.MainFrame()->installEventFilter(&probe);
    return app.exec();
}
