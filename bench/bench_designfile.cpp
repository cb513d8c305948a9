// Saving a design on a 24-megapixel photograph and opening it again, against copying the photograph's
// file and loading the copy with the picture loader, both in the same run and the same folder. A design
// keeps the picture's own bytes, so saving writes at least those bytes and opening reads and decodes them
// at least once: the anchor does exactly that and no more, so what lies above it is the design file's own
// cost (archive, checksums, document, the copies between them and the wait for the disk).

#include "bench/BenchPhoto.h"
#include "model/CPopupDocument.h"
#include "model/DesignObjectState.h"
#include "output/AtomicFile.h"
#include "output/DesignFile.h"
#include "platform/PictureLoader.h"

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

void SaveAndOpenAgainstCopyAndLoad(benchmark::State& state)
{
    const Format& format = kFormats[state.range(0)];
    state.SetLabel(format.extension);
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
    const DesignData design = DesignFile::Capture(document, PublishOptions());
    const QString designPath = folder.filePath(QStringLiteral("design.quillory"));
    const QString copyPath = folder.filePath(QStringLiteral("copy.") + QLatin1String(format.extension));

    double saveTotal = 0, openTotal = 0, anchorTotal = 0;
    int round = 0;
    const auto designSide = [&] {
        const auto start = std::chrono::steady_clock::now();
        const bool saved = DesignFile::Save(designPath, design);
        const double saving = Seconds(start);
        DesignData opened;
        const bool read = saved && DesignFile::Load(designPath, opened);
        const double seconds = Seconds(start);
        benchmark::DoNotOptimize(opened.picture.constBits());
        saveTotal += saving;
        openTotal += seconds - saving;
        state.SetIterationTime(seconds);
        return read && opened.picture.size() == kPhotoSize;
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
}
BENCHMARK(SaveAndOpenAgainstCopyAndLoad)
    ->DenseRange(0, 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(3.0);

} // namespace
