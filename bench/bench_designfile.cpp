// SPDX-License-Identifier: GPL-3.0-or-later
// Saving a design on a 24-megapixel photograph and opening it again in the main window, as File > Save
// and File > Open do it (the window's own calls: the file read, the objects restored, the design
// drawn into the canvas and shown), against copying the photograph's file and loading the copy with
// the picture loader, both in the same run and the same folder. A design keeps the picture's own
// bytes, so saving writes at least those bytes and opening reads and decodes them at least once: the
// anchor does exactly that and no more, so what lies above it is the design's own cost (archive,
// checksums, document, drawing, the copies between them and the wait for the disk).

#include "app/CMainFrame.h"
#include "bench/BenchPhoto.h"
#include "canvas/CDesignWnd.h"
#include "model/CPopupDocument.h"
#include "model/DesignObjectState.h"
#include "output/AtomicFile.h"
#include "output/DesignFile.h"
#include "platform/PictureLoader.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

constexpr QSize kPhotoSize(6000, 4000);

double Seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

struct Format
{
    const char* extension;
    const char* qtFormat;
};

constexpr Format kFormats[] = {{"jpg", "jpeg"}, {"png", "png"}};

// A few objects of each kind, as a real design has them; they add little to the file.
void Furnish(CPopupDocument& document)
{
    for (int i = 0; i < 6; ++i) {
        DesignObjectState object;
        object.kind = i % 2 ? DesignObjectState::Kind::Text : DesignObjectState::Kind::Area;
        object.rect = QRect(200 + 900 * i, 300 + 500 * i, 600, 200);
        object.linkKind = LinkKind::Web;
        object.address = QStringLiteral("https://example.com/offer/%1").arg(i);
        object.text = QStringLiteral("Summer sale %1\r\nEverything must go, today only!").arg(i);
        document.AddObject(object.Create(false));
    }
}

// The window's program folder (its data files, an empty picture folder) and a home of its own, so
// that the recent designs it records go nowhere else.
struct WindowFolders
{
    QTemporaryDir program;
    QTemporaryDir home;

    WindowFolders()
    {
        QDir(program.path()).mkpath(QStringLiteral("resources"));
        QDir(program.path()).mkpath(QStringLiteral("CustomImages"));
        QFile::copy(QStringLiteral(QUILLORY_SOURCE_DIR "/resources/file.dat"),
                    program.filePath(QStringLiteral("resources/file.dat")));
        QFile::copy(QStringLiteral(QUILLORY_SOURCE_DIR "/resources/trans.gif"),
                    program.filePath(QStringLiteral("resources/trans.gif")));
        for (const char* variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
            qputenv(variable, QFile::encodeName(home.path()));
    }
};

void SaveAndOpenAgainstCopyAndLoad(benchmark::State& state)
{
    const Format& format = kFormats[state.range(0)];
    state.SetLabel(format.extension);
    static WindowFolders windowFolders;
    QTemporaryDir folder(QDir::tempPath() + QStringLiteral("/bench_designfile-XXXXXX"));
    const QString photo = folder.filePath(QStringLiteral("photo.") + QLatin1String(format.extension));
    QImageWriter writer(photo, format.qtFormat);
    if (qstrcmp(format.qtFormat, "jpeg") == 0)
        writer.setQuality(90);
    if (!writer.write(MakePhoto(kPhotoSize))) {
        state.SkipWithError("cannot write the photograph");
        return;
    }
    CPopupDocument document;
    if (!document.SetBackgroundPicture(photo)) {
        state.SkipWithError("cannot load the photograph");
        return;
    }
    Furnish(document);
    const QString designPath = folder.filePath(QStringLiteral("design.quillory"));
    const QString copyPath = folder.filePath(QStringLiteral("copy.") + QLatin1String(format.extension));
    CMainFrame frame(nullptr, windowFolders.program.path());
    frame.SetMessageReporter([](const QString& text) { qWarning("%s", qPrintable(text)); });
    frame.show();
    QCoreApplication::processEvents();
    // The design once, as made elsewhere; then the window saves it under the name it was opened by.
    if (!DesignFile::Save(designPath, DesignFile::Capture(document, PublishOptions())) ||
        !frame.OpenDesign(designPath)) {
        state.SkipWithError("cannot make the design");
        return;
    }

    double saveTotal = 0, openTotal = 0, anchorTotal = 0;
    int round = 0;
    const auto designSide = [&] {
        const auto start = std::chrono::steady_clock::now();
        const bool saved = frame.SaveDesign();
        const double saving = Seconds(start);
        const bool opened = saved && frame.OpenDesign(designPath);
        // What the window still had to draw once Open returned.
        QCoreApplication::processEvents();
        const double seconds = Seconds(start);
        saveTotal += saving;
        openTotal += seconds - saving;
        state.SetIterationTime(seconds);
        return opened && frame.Canvas()->GetDocument().GetPictureSize() == kPhotoSize &&
               frame.Canvas()->GetDocument().Objects().GetCount() == 6;
    };
    const auto anchor = [&] {
        const auto start = std::chrono::steady_clock::now();
        QImage loaded;
        const bool copied = CopyFileAtomically(photo, copyPath) && PictureLoader::Load(copyPath, loaded);
        anchorTotal += Seconds(start);
        benchmark::DoNotOptimize(loaded.constBits());
        return copied && loaded.size() == kPhotoSize;
    };
    for (auto _ : state) {
        bool designed = true, copied = true;
        if (round++ % 2 == 0) {
            designed = designSide();
            copied = anchor();
        } else {
            copied = anchor();
            designed = designSide();
        }
        if (!designed || !copied) {
            state.SkipWithError(!designed ? "the design was not saved and opened whole"
                                          : "the photograph was not copied and loaded");
            return;
        }
    }
    using benchmark::Counter;
    state.counters["file_MB"] = double(QFileInfo(designPath).size()) / (1024 * 1024);
    state.counters["save_ms"] = Counter(1000 * saveTotal, Counter::kAvgIterations);
    state.counters["open_ms"] = Counter(1000 * openTotal, Counter::kAvgIterations);
    state.counters["copy_and_load_ms"] = Counter(1000 * anchorTotal, Counter::kAvgIterations);
    state.counters["times_copy_and_load"] = (saveTotal + openTotal) / anchorTotal;
    state.counters["open_times_load"] = openTotal / anchorTotal;
}
BENCHMARK(SaveAndOpenAgainstCopyAndLoad)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);

} // namespace
