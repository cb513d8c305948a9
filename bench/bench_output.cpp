// The output writer's two costs against the floors they are measured by, both in the same run: the
// transparency keying against a plain comparison of the same two pictures, and writing a popup
// picture (render, key, encode) against Qt loading and saving the background picture as it is.

#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "output/PopupPicture.h"
#include "platform/GifWriter.h"
#include "platform/ScreenDpi.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QPainter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <memory>

namespace {

double Seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// Gradients with sensor-like noise, like a photograph; with alpha, a transparent frame around it.
// levels > 0 posterizes each channel, as a GIF picture's palette would.
QImage MakePicture(QSize size, bool withAlpha, int levels = 0)
{
    QImage picture(size, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    quint32 state = 2463534242u;
    const int frame = size.width() / 20;
    for (int y = 0; y < size.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < size.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int noise = int(state % 13) - 6;
            int r = 40 + 180 * x / size.width() + noise;
            int g = 60 + 150 * y / size.height() + noise;
            int b = 200 - 100 * (x + y) / (size.width() + size.height()) + noise;
            if (levels > 0) {
                const int step = 256 / levels;
                r = r / step * step + step / 2;
                g = g / step * step + step / 2;
                b = b / step * step + step / 2;
            }
            const bool clear = withAlpha && (x < frame || y < frame || x >= size.width() - frame ||
                                             y >= size.height() - frame);
            line[x] = qRgba(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255), clear ? 0 : 255);
        }
    }
    return picture;
}

// A dozen text objects spread over the picture, some over its frame.
void AddTexts(CPopupDocument& document)
{
    const QSize size = document.GetPictureSize();
    for (int i = 0; i < 12; ++i) {
        auto text = std::make_unique<CTextObject>();
        text->SetRect(QRect((i % 4) * size.width() / 4, (i / 4) * size.height() / 3, 240, 80));
        text->SetText(QStringLiteral("Summer sale %1\r\nEverything must go, today only!").arg(i));
        document.m_objects.Add(std::move(text));
    }
}

// Compares in pages, so a difference does not end the comparison early: every byte is read, as
// the keying pass reads every byte.
int CompareWhole(const uchar* a, const uchar* b, size_t bytes)
{
    constexpr size_t kPage = 4096;
    int differing = 0;
    for (size_t at = 0; at < bytes; at += kPage)
        differing += std::memcmp(a + at, b + at, std::min(kPage, bytes - at)) != 0;
    return differing;
}

void KeyingAgainstMemcmp(benchmark::State& state)
{
    SetScreenDpi(96);
    const QImage pristine = MakePicture(QSize(6000, 4000), true);
    QImage work = pristine.copy();
    {
        QPainter painter(&work);
        painter.setFont(QFont(QStringLiteral("Liberation Sans"), 40));
        for (int i = 0; i < 40; ++i)
            painter.drawText(QPoint(150 * (i % 8) * 5 + 20, 100 * (i / 8) * 8 + 60),
                             QStringLiteral("Summer sale %1").arg(i));
    }
    const size_t bytes = size_t(work.sizeInBytes());
    if (work.bytesPerLine() != pristine.bytesPerLine()) {
        state.SkipWithError("the two pictures are laid out differently");
        return;
    }
    double keyTotal = 0, compareTotal = 0;
    int round = 0;
    const auto key = [&] {
        const auto start = std::chrono::steady_clock::now();
        const bool keyed = KeyTransparency(work, pristine);
        const double seconds = Seconds(start);
        keyTotal += seconds;
        state.SetIterationTime(seconds);
        return keyed;
    };
    const auto compare = [&] {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(CompareWhole(work.constBits(), pristine.constBits(), bytes));
        compareTotal += Seconds(start);
    };
    for (auto _ : state) {
        bool keyed = true;
        if (round++ % 2 == 0) {
            keyed = key();
            compare();
        } else {
            compare();
            keyed = key();
        }
        if (!keyed) {
            state.SkipWithError("the keying pass refused the pictures");
            return;
        }
    }
    using benchmark::Counter;
    state.counters["key_ms"] = Counter(1000 * keyTotal, Counter::kAvgIterations);
    state.counters["memcmp_ms"] = Counter(1000 * compareTotal, Counter::kAvgIterations);
    state.counters["times_memcmp"] = keyTotal / compareTotal;
}
BENCHMARK(KeyingAgainstMemcmp)->Unit(benchmark::kMillisecond)->UseManualTime()->MinTime(2.0);

struct Format
{
    const char* extension;
    const char* qtFormat;
    bool withAlpha;
    int levels;
};

constexpr Format kFormats[] = {
    {"png", "png", true, 0},
    {"jpg", "jpeg", false, 0},
    {"bmp", "bmp", false, 0},
    {"gif", "gif", true, 6},
};

bool SaveAs(const QImage& picture, const QString& path, const char* format)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (qstrcmp(format, "gif") == 0)
        return GifWriter::Write(picture, file);
    return QImageWriter(&file, format).write(picture);
}

// The floor: the background loaded and saved again by Qt (GIF by our writer, which Qt lacks).
bool LoadAndSave(const QString& source, const QString& target, const char* format)
{
    QImageReader reader(source);
    const QImage picture = reader.read();
    return !picture.isNull() && SaveAs(picture, target, format);
}

// The second argument puts both sides' files in the temporary folder (0) or in memory (1, /dev/shm).
// On disk the popup picture pays for its temporary name and rename; in memory the two sides differ only
// by rendering, keying and encoding.
void SaveAgainstLoadAndSave(benchmark::State& state)
{
    SetScreenDpi(96);
    const Format& format = kFormats[state.range(0)];
    const bool inMemory = state.range(1) == 1;
    state.SetLabel(QStringLiteral("%1, %2")
                       .arg(format.extension, inMemory ? "in memory" : "temporary folder")
                       .toStdString());
    if (inMemory && !QFileInfo(QStringLiteral("/dev/shm")).isWritable()) {
        state.SkipWithError("no /dev/shm");
        return;
    }
    QTemporaryDir folder(inMemory ? QStringLiteral("/dev/shm/bench_output-XXXXXX")
                                  : QDir::tempPath() + "/bench_output-XXXXXX");
    const QString extension = QLatin1Char('.') + QLatin1String(format.extension);
    const QString background = folder.filePath("background" + extension);
    if (!SaveAs(MakePicture(QSize(2400, 1600), format.withAlpha, format.levels), background,
                format.qtFormat)) {
        state.SkipWithError("cannot write the background");
        return;
    }
    CPopupDocument document;
    if (!document.SetBackgroundPicture(background)) {
        state.SkipWithError("cannot load the background");
        return;
    }
    AddTexts(document);
    const QString picturePath = folder.filePath(document.GetName() + extension);
    const QString pagePath = folder.filePath(document.GetName() + ".html");
    const QString copyPath = folder.filePath("copy" + extension);

    double saveTotal = 0, floorTotal = 0;
    int round = 0;
    const auto save = [&] {
        const auto start = std::chrono::steady_clock::now();
        const bool saved = SavePopupPicture(document, picturePath);
        const double seconds = Seconds(start);
        saveTotal += seconds;
        state.SetIterationTime(seconds);
        return saved;
    };
    const auto floor = [&] {
        const auto start = std::chrono::steady_clock::now();
        const bool saved = LoadAndSave(background, copyPath, format.qtFormat);
        floorTotal += Seconds(start);
        return saved;
    };
    for (auto _ : state) {
        bool saved = true, copied = true;
        if (round++ % 2 == 0) {
            saved = save();
            copied = floor();
        } else {
            copied = floor();
            saved = save();
        }
        if (!saved || !copied) {
            state.SkipWithError(!saved ? "SavePopupPicture failed" : "Qt could not load and save");
            return;
        }
    }
    using benchmark::Counter;
    state.counters["save_ms"] = Counter(1000 * saveTotal, Counter::kAvgIterations);
    state.counters["load_and_save_ms"] = Counter(1000 * floorTotal, Counter::kAvgIterations);
    state.counters["times_load_and_save"] = saveTotal / floorTotal;
}
BENCHMARK(SaveAgainstLoadAndSave)
    ->ArgsProduct({{0, 1, 2, 3}, {0, 1}})
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->MinTime(2.0);

} // namespace
