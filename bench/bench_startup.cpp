// Start-up to the first shown window, as whole processes on the same platform plugin (offscreen):
// the program, with its picture folder beside it, against a bare Qt main window of the same size,
// started the same way and in alternating order. The bare window is the fair anchor: its executable
// links Qt Widgets alone, so it pays for the process, Qt's libraries and the platform plugin, which no
// Qt program can avoid, and the ratio is everything the program's own start adds, the libraries it
// links among them. Run with the sample folder and with 200 pictures of 24 megapixels (50 of each
// format, hard links to four files); the program's icons are whatever this build has.

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

#include "bench/BenchPhoto.h"

namespace {

double Seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

QString ProbePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/startup_probe");
}

QString BarePath()
{
    return QCoreApplication::applicationDirPath() + QStringLiteral("/startup_bare");
}

// The program's folder: a copy of the probe (the program finds its files beside its executable, and
// a link would lead it back to the build folder), the data files and the picture folder.
class ProgramFolder
{
public:
    explicit ProgramFolder(bool largePictures)
    {
        QDir root(m_folder.path());
        root.mkpath(QStringLiteral("resources"));
        root.mkpath(QStringLiteral("CustomImages"));
        m_ok = QFile::copy(ProbePath(), root.filePath(QStringLiteral("startup_probe"))) &&
               QFile::setPermissions(root.filePath(QStringLiteral("startup_probe")),
                                     QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner) &&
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
    QString Probe() const { return m_folder.filePath(QStringLiteral("startup_probe")); }

private:
    QTemporaryDir m_folder;
    bool m_ok = false;
};

// Seconds from the start of the process until it reports its window shown; negative on failure.
double TimeToShown(const QString& program, const QStringList& arguments, const QString& runtimeFolder)
{
    QProcess process;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    environment.insert(QStringLiteral("XDG_RUNTIME_DIR"), runtimeFolder);
    process.setProcessEnvironment(environment);
    process.setProgram(program);
    process.setArguments(arguments);
    const auto start = std::chrono::steady_clock::now();
    process.start();
    QByteArray output;
    while (!output.contains("shown") && process.waitForReadyRead(30000))
        output += process.readAllStandardOutput();
    const double seconds = Seconds(start);
    process.waitForFinished(30000);
    return output.contains("shown") ? seconds : -1;
}

void StartupAgainstBareWindow(benchmark::State& state)
{
    const bool large = state.range(0) == 1;
    state.SetLabel(large ? "200 pictures of 24 MP" : "sample folder");
    ProgramFolder folder(large);
    QTemporaryDir runtime;
    QFile::setPermissions(runtime.path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    if (!folder.Ok()) {
        state.SkipWithError("cannot lay the program's folder out");
        return;
    }
    double programTotal = 0, bareTotal = 0;
    int round = 0;
    for (auto _ : state) {
        double program = 0, bare = 0;
        if (round++ % 2 == 0) {
            program = TimeToShown(folder.Probe(), {}, runtime.path());
            bare = TimeToShown(BarePath(), {}, runtime.path());
        } else {
            bare = TimeToShown(BarePath(), {}, runtime.path());
            program = TimeToShown(folder.Probe(), {}, runtime.path());
        }
        if (program < 0 || bare < 0) {
            state.SkipWithError(program < 0 ? "the program did not show its window"
                                            : "the bare window did not show");
            return;
        }
        programTotal += program;
        bareTotal += bare;
        state.SetIterationTime(program);
    }
    using benchmark::Counter;
    state.counters["program_ms"] = Counter(1000 * programTotal, Counter::kAvgIterations);
    state.counters["bare_window_ms"] = Counter(1000 * bareTotal, Counter::kAvgIterations);
    state.counters["times_bare_window"] = programTotal / bareTotal;
}
BENCHMARK(StartupAgainstBareWindow)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(10)
    ->Repetitions(3);

} // namespace
