// Started by bench_startup, once as the program and once as a bare Qt main window: each writes
// "shown" to its standard output when its window has had its first paint, and ends at once.

#include "app/CDesignerApp.h"
#include "app/Translations.h"

#include <QApplication>
#include <QLocale>
#include <QMainWindow>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

class FirstPaint : public QObject
{
public:
    explicit FirstPaint(QWidget* window) : m_window(window) {}

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_window && event->type() == QEvent::Paint && !m_seen) {
            m_seen = true;
            // After this paint, and those of the children in the same pass.
            QTimer::singleShot(0, [] {
                std::fputs("shown\n", stdout);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    QWidget* m_window;
    bool m_seen = false;
};

} // namespace

int main(int argc, char** argv)
{
    if (argc > 1 && std::strcmp(argv[1], "bare") == 0) {
        QApplication app(argc, argv);
        QMainWindow window;
        window.resize(1024, 740); // the size of the program's window
        FirstPaint probe(&window);
        window.installEventFilter(&probe);
        window.show();
        return app.exec();
    }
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
