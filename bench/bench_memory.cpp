// SPDX-License-Identifier: GPL-3.0-or-later
// Peak memory of a Preview of a 24-megapixel PNG with alpha, against the budget of 12 bytes a pixel
// and 80 MB: what the design keeps (the picture as loaded, its background over white, the canvas)
// is three 32-bit pictures, and the budget leaves 80 MB for everything else, the preview's own work
// among it. Each case runs in a process of its own (memory_preview), so that the peak is the case's:
// the process's highest resident memory, whole (the program's own start-up among it), and its growth
// from just before the picture was loaded, with the document and the preview writer alone and with
// the main window as the user drives it. What is held after the preview is reported beside them.

#include <QCoreApplication>
#include <QProcess>
#include <QSize>

#include <benchmark/benchmark.h>

namespace {

constexpr QSize kPictureSize(6000, 4000);
constexpr int kWaitMs = 300000;
constexpr const char* kCases[] = {"document", "window"};

void PeakDuringPreview(benchmark::State& state)
{
    const char* which = kCases[state.range(0)];
    state.SetLabel(which);
    qint64 baseline = 0, peak = 0, after = 0;
    for (auto _ : state) {
        QProcess child;
        child.start(QCoreApplication::applicationDirPath() + QStringLiteral("/memory_preview"),
                    {QString::fromLatin1(which)});
        if (!child.waitForFinished(kWaitMs) || child.exitCode() != 0) {
            state.SkipWithError("the preview failed");
            return;
        }
        const QList<QByteArray> figures = child.readAllStandardOutput().trimmed().split(' ');
        if (figures.size() != 3) {
            state.SkipWithError("the preview reported no figures");
            return;
        }
        baseline = figures[0].toLongLong();
        peak = figures[1].toLongLong();
        after = figures[2].toLongLong();
    }
    const double pixels = double(kPictureSize.width()) * kPictureSize.height();
    constexpr double kMB = 1024.0 * 1024.0;
    const double budget = 12 * pixels + 80 * kMB;
    state.counters["process_peak_MB"] = double(peak) / kMB;
    state.counters["peak_growth_MB"] = double(peak - baseline) / kMB;
    state.counters["after_preview_MB"] = double(after - baseline) / kMB;
    state.counters["budget_MB"] = budget / kMB;
    state.counters["growth_bytes_a_pixel"] = double(peak - baseline) / pixels;
    state.counters["process_peak_times_budget"] = double(peak) / budget;
}
BENCHMARK(PeakDuringPreview)->DenseRange(0, 1)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
