// SPDX-License-Identifier: GPL-3.0-or-later
// Start-up to the first paint of the main window, as whole processes on X11 (xcb on a virtual X
// server of the bench's own): the shipped executable, with its picture folder beside it, against two
// anchors started the same way and in rotating order: a bare Qt main window, which pays only for what
// every Qt program pays (the process, Qt's libraries, the platform plugin), and a typical small Qt
// program (menu, toolbar of ten icons, a list of 50 items, status bar). Both anchors link Qt Widgets
// alone. Each process has a watch preloaded that lists the shared libraries it has mapped at that
// paint; their counts are the figures, and the time to the paint is reported beside them. Run with
// the sample folder and with 200 pictures of 24 megapixels (50 of each format, hard links to four
// files).

#include "bench/BenchPhoto.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QSet>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>

namespace {

constexpr int kWaitMs = 30000;

double Seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

QString BenchFile(const char* name)
{
    return QCoreApplication::applicationDirPath() + QLatin1Char('/') + QLatin1String(name);
}

// An X server of the bench's own, so that nothing on the desktop changes the figures.
class VirtualScreen
{
public:
    VirtualScreen()
    {
        // It writes the number of the display it took to standard output once it accepts clients.
        m_server.start(QStringLiteral("Xvfb"),
                       {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-nolisten"),
                        QStringLiteral("tcp"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1280x1024x24")});
        QByteArray number;
        while (!number.contains('\n') && m_server.waitForReadyRead(kWaitMs))
            number += m_server.readAllStandardOutput();
        if (number.contains('\n'))
            m_display = QLatin1Char(':') + QString::fromLatin1(number.trimmed());
    }
    ~VirtualScreen()
    {
        m_server.terminate();
        m_server.waitForFinished(kWaitMs);
    }
    VirtualScreen(const VirtualScreen&) = delete;
    VirtualScreen& operator=(const VirtualScreen&) = delete;

    QString Display() const { return m_display; }

private:
    QProcess m_server;
    QString m_display;
};

// The program's folder: a copy of the shipped executable (it finds its files beside itself, and a
// link would lead it back to the build folder), its data files and the picture folder.
class ProgramFolder
{
public:
    explicit ProgramFolder(bool largePictures)
    {
        QDir root(m_folder.path());
        root.mkpath(QStringLiteral("resources"));
        root.mkpath(QStringLiteral("CustomImages"));
        m_ok = QFile::copy(QStringLiteral(QUILLORY_PROGRAM), Program()) &&
               QFile::setPermissions(Program(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
               QFile::copy(QStringLiteral(QUILLORY_SOURCE_DIR "/resources/file.dat"),
                           root.filePath(QStringLiteral("resources/file.dat"))) &&
               QFile::copy(QStringLiteral(QUILLORY_SOURCE_DIR "/resources/trans.gif"),
                           root.filePath(QStringLiteral("resources/trans.gif")));
        const QString pictures = root.filePath(QStringLiteral("CustomImages"));
        if (!largePictures) {
            const QDir samples(QStringLiteral(QUILLORY_SOURCE_DIR "/CustomImages"));
            for (const QString& name : samples.entryList(QDir::Files))
                m_ok = m_ok && QFile::copy(samples.filePath(name), pictures + QLatin1Char('/') + name);
            return;
        }
        const char* formats[] = {"jpg", "png", "bmp", "gif"};
        for (int f = 0; f < 4 && m_ok; ++f) {
            const QString first = QStringLiteral("%1/picture0.%2").arg(pictures, formats[f]);
            m_ok = WritePhoto(MakePhoto(QSize(6000, 4000), f == 3), first);
            for (int i = 1; i < 50 && m_ok; ++i)
                m_ok = QFile::link(first,
                                   QStringLiteral("%1/picture%2.%3").arg(pictures).arg(i).arg(formats[f]));
        }
    }
    bool Ok() const { return m_ok; }
    QString Program() const { return m_folder.filePath(QStringLiteral("quillory")); }

private:
    QTemporaryDir m_folder;
    bool m_ok = false;
};

struct Start
{
    double seconds = -1; // negative when the window was never painted
    QSet<QByteArray> libraries;
};

// A home, settings and runtime folder of their own, empty, as at a first start.
class Session
{
public:
    explicit Session(const QString& display)
    {
        QFile::setPermissions(m_home.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        m_environment = QProcessEnvironment::systemEnvironment();
        m_environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        m_environment.insert(QStringLiteral("DISPLAY"), display);
        m_environment.remove(QStringLiteral("WAYLAND_DISPLAY"));
        m_environment.insert(QStringLiteral("LD_PRELOAD"), BenchFile("libstartup_watch.so"));
        m_environment.insert(QStringLiteral("HOME"), m_home.path());
        m_environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), m_home.path());
        m_environment.insert(QStringLiteral("XDG_CONFIG_HOME"), m_home.filePath(QStringLiteral("config")));
        m_environment.insert(QStringLiteral("XDG_DATA_HOME"), m_home.filePath(QStringLiteral("data")));
        m_environment.insert(QStringLiteral("XDG_CACHE_HOME"), m_home.filePath(QStringLiteral("cache")));
    }

    Start Run(const QString& program) const
    {
        QProcess process;
        process.setProcessEnvironment(m_environment);
        process.setProgram(program);
        Start start;
        const auto begin = std::chrono::steady_clock::now();
        process.start();
        QByteArray output;
        while (!output.contains("shown\n") && process.waitForReadyRead(kWaitMs))
            output += process.readAllStandardOutput();
        const double seconds = Seconds(begin);
        process.waitForFinished(kWaitMs);
        output += process.readAllStandardOutput();
        const qsizetype shown = output.indexOf("shown\n");
        if (shown < 0)
            return start;
        start.seconds = seconds;
        for (const QByteArray& line : output.mid(shown + 6).split('\n')) {
            if (!line.isEmpty())
                start.libraries.insert(line);
        }
        return start;
    }

private:
    QTemporaryDir m_home;
    QProcessEnvironment m_environment;
};

enum Program
{
    kQuillory,
    kTypical,
    kBare,
    kPrograms
};

void PrintExtra(const char* label, const QSet<QByteArray>& program, const QSet<QByteArray>& anchor)
{
    QList<QByteArray> extra = (program - anchor).values();
    std::sort(extra.begin(), extra.end());
    std::fprintf(stderr, "%s: %lld libraries the program maps and the typical program does not:\n", label,
                 qlonglong(extra.size()));
    for (const QByteArray& library : extra)
        std::fprintf(stderr, "  %s\n", library.constData());
}

void StartupAgainstQtPrograms(benchmark::State& state)
{
    const bool large = state.range(0) == 1;
    const char* label = large ? "200 pictures of 24 MP" : "sample folder";
    state.SetLabel(label);
    const VirtualScreen screen;
    const ProgramFolder folder(large);
    if (screen.Display().isEmpty() || !folder.Ok()) {
        state.SkipWithError(screen.Display().isEmpty() ? "cannot start Xvfb"
                                                       : "cannot lay the program's folder out");
        return;
    }
    const Session session(screen.Display());
    const std::array<QString, kPrograms> programs = {folder.Program(), BenchFile("startup_typical"),
                                                     BenchFile("startup_bare")};
    std::array<double, kPrograms> seconds{};
    std::array<QSet<QByteArray>, kPrograms> libraries;
    int round = 0;
    for (auto _ : state) {
        for (int i = 0; i < kPrograms; ++i) {
            const int which = (round + i) % kPrograms;
            const Start start = session.Run(programs[which]);
            if (start.seconds < 0) {
                state.SkipWithError(qPrintable(programs[which] + QStringLiteral(" was never painted")));
                return;
            }
            seconds[which] += start.seconds;
            if (which == kQuillory)
                state.SetIterationTime(start.seconds);
            libraries[which] = start.libraries;
        }
        ++round;
    }
    PrintExtra(label, libraries[kQuillory], libraries[kTypical]);
    using benchmark::Counter;
    const auto count = [&](Program which) {
        return double(libraries[which].size());
    };
    state.counters["libraries"] = count(kQuillory);
    state.counters["typical_libraries"] = count(kTypical);
    state.counters["bare_libraries"] = count(kBare);
    state.counters["libraries_times_typical"] = count(kQuillory) / count(kTypical);
    state.counters["libraries_times_bare"] = count(kQuillory) / count(kBare);
    state.counters["program_ms"] = Counter(1000 * seconds[kQuillory], Counter::kAvgIterations);
    state.counters["typical_ms"] = Counter(1000 * seconds[kTypical], Counter::kAvgIterations);
    state.counters["bare_ms"] = Counter(1000 * seconds[kBare], Counter::kAvgIterations);
    state.counters["times_typical"] = seconds[kQuillory] / seconds[kTypical];
    state.counters["times_bare"] = seconds[kQuillory] / seconds[kBare];
}
BENCHMARK(StartupAgainstQtPrograms)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(3);

} // namespace
