// SPDX-License-Identifier: GPL-3.0-or-later
#ifdef QT_WIDGETS_LIB
#include <QApplication>
using Application = QApplication;
#else
#include <QGuiApplication>
using Application = QGuiApplication;
#endif

#include <benchmark/benchmark.h>

// Runs the registered benchmarks under one Qt application object, which strips Qt's own options
// from argv before the benchmark library rejects leftovers.
int main(int argc, char** argv)
{
    // Must precede the application's constructor, which loads the platform plugin; a non-empty
    // value from the caller wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    Application app(argc, argv);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
