// Memory held after Preview of a 24-megapixel PNG with alpha, against the budget of 12 bytes a pixel
// and 80 MB: what the design keeps (the picture as loaded, its background over white, the canvas)
// is three 32-bit pictures, and the budget leaves 80 MB for the program's other needs. Measured as
// the growth of the process's resident memory from before the picture was loaded, after the design
// was drawn and previewed (the browser is not opened). The peak during the preview is reported too.
// Run alone, in a process of its own: the peak is the whole process's.

#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "output/Preview.h"
#include "platform/ScreenDpi.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <malloc.h>
#include <memory>

namespace {

constexpr QSize kPictureSize(6000, 4000);

// Resident and peak resident memory in bytes, from /proc.
qint64 StatusField(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

QString MakeBackground(const QTemporaryDir& folder)
{
    QImage picture(kPictureSize, QImage::Format_ARGB32);
    const int frame = kPictureSize.width() / 20;
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const bool clear = x < frame || y < frame || x >= kPictureSize.width() - frame ||
                               y >= kPictureSize.height() - frame;
            line[x] = qRgba(40 + 180 * x / kPictureSize.width(), 60 + 150 * y / kPictureSize.height(),
                            120 + (x ^ y) % 64, clear ? 0 : 255);
        }
    }
    const QString path = folder.filePath(QStringLiteral("background.png"));
    if (!picture.save(path))
        return {};
    return path;
}

void MemoryAfterPreview(benchmark::State& state)
{
    SetScreenDpi(96);
    QTemporaryDir folder;
    const QString background = MakeBackground(folder);
    QTemporaryDir temp;
    qputenv("TMPDIR", QFile::encodeName(temp.path()));
    if (background.isEmpty()) {
        state.SkipWithError("cannot write the background");
        return;
    }
    malloc_trim(0);
    const qint64 before = StatusField("VmRSS:");
    qint64 after = 0, peak = 0;
    for (auto _ : state) {
        CPopupDocument document;
        if (!document.SetBackgroundPicture(background)) {
            state.SkipWithError("cannot load the background");
            return;
        }
        for (int i = 0; i < 12; ++i) {
            auto text = std::make_unique<CTextObject>();
            text->SetRect(QRect((i % 4) * 1500, (i / 4) * 1300, 240, 80));
            text->SetText(QStringLiteral("Summer sale %1").arg(i));
            document.AddObject(std::move(text));
        }
        document.RenderDesign();
        QUrl page;
        if (!Preview::WriteFiles(document, QByteArray("IMAGE_URL"), QString(), &page)) {
            state.SkipWithError("the preview failed");
            return;
        }
        after = StatusField("VmRSS:");
        peak = StatusField("VmHWM:");
    }
    const double pixels = double(kPictureSize.width()) * kPictureSize.height();
    const double budget = 12 * pixels + 80.0 * 1024 * 1024;
    constexpr double kMB = 1024.0 * 1024.0;
    state.counters["after_preview_MB"] = double(after - before) / kMB;
    state.counters["bytes_a_pixel_after"] = double(after - before) / pixels;
    state.counters["peak_MB"] = double(peak - before) / kMB;
    state.counters["budget_MB"] = budget / kMB;
    state.counters["times_budget"] = double(after - before) / budget;
}
BENCHMARK(MemoryAfterPreview)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
