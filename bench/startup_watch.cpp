// SPDX-License-Identifier: GPL-3.0-or-later
// Preloaded into each program bench_startup starts (LD_PRELOAD), so that the shipped executable is
// measured as it is: at the first paint of the first main window it writes "shown", then every
// shared library the process has mapped, one a line, and ends the process at once.

#include <QCoreApplication>
#include <QEvent>
#include <QFile>
#include <QMainWindow>
#include <QSet>
#include <QTimer>

#include <cstdio>
#include <cstdlib>

namespace {

// The watch itself is no library of the program's.
constexpr char kOwnName[] = "startup_watch";

QSet<QByteArray> MappedLibraries()
{
    QSet<QByteArray> libraries;
    QFile maps(QStringLiteral("/proc/self/maps"));
    if (!maps.open(QIODevice::ReadOnly))
        return libraries;
    for (const QByteArray& line : maps.readAll().split('\n')) {
        const qsizetype slash = line.indexOf('/');
        if (slash < 0)
            continue;
        const QByteArray path = line.mid(slash);
        const QByteArray name = path.mid(path.lastIndexOf('/') + 1);
        if ((name.endsWith(".so") || name.contains(".so.")) && !name.contains(kOwnName))
            libraries.insert(path);
    }
    return libraries;
}

class FirstPaintWatch : public QObject
{
protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && !m_seen && qobject_cast<QMainWindow*>(watched)) {
            m_seen = true;
            // After this paint, and those of the children in the same pass.
            QTimer::singleShot(0, [] {
                QByteArray report("shown\n");
                for (const QByteArray& library : MappedLibraries())
                    report += library + '\n';
                std::fwrite(report.constData(), 1, size_t(report.size()), stdout);
                std::fflush(stdout);
                std::_Exit(0);
            });
        }
        return false;
    }

private:
    bool m_seen = false;
};

void InstallWatch()
{
    QCoreApplication::instance()->installEventFilter(new FirstPaintWatch);
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(InstallWatch)
