// SPDX-License-Identifier: GPL-3.0-or-later
// The output writer against the floors it is measured by, each in the same run and in alternating
// order, on a 24-megapixel design:
// - keying as SavePopupPicture runs it (the final rendering handed over by the document, keyed in
//   place) against memcmp of the same two buffers: both read every byte of both pictures once, and
//   memcmp is the least any pass that compares them can cost;
// - SavePopupPicture (render, key, encode, commit) against the encoder alone writing the same
//   composed picture into the same folder: the anchor is exactly the work the save cannot avoid, so
//   the ratio is what rendering, keying and the file handling add to it.

#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "output/GifWriter.h"
#include "output/PopupPicture.h"
#include "platform/ScreenDpi.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstring>
#include <iterator>
#include <memory>

namespace {

constexpr QSize kDesignSize(6000, 4000);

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
        document.AddObject(std::move(text));
    }
}

bool Encode(const QImage& picture, QIODevice& device, const QByteArray& format)
{
    if (format == "gif")
        return GifWriter::Write(picture, device);
    return QImageWriter(&device, format).write(picture);
}

bool SaveAs(const QImage& picture, const QString& path, const QByteArray& format)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && Encode(picture, file, format);
}

struct Design
{
    QTemporaryDir folder{QDir::tempPath() + QStringLiteral("/bench_output-XXXXXX")};
    CPopupDocument document;
    QString extension;

    bool Make(const QByteArray& format, const char* fileExtension, bool withAlpha, int levels)
    {
        extension = QLatin1Char('.') + QLatin1String(fileExtension);
        const QString background = folder.filePath(QStringLiteral("background") + extension);
        if (!SaveAs(MakePicture(kDesignSize, withAlpha, levels), background, format) ||
            !document.SetBackgroundPicture(background))
            return false;
        AddTexts(document);
        return true;
    }
};

// Compares in pages, so that a difference does not end the comparison early: every byte is read, as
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
    Design design;
    if (!design.Make("png", "png", true, 0)) {
        state.SkipWithError("cannot make the design");
        return;
    }
    CPopupDocument& document = design.document;
    double keyTotal = 0, compareTotal = 0;
    int round = 0;
    for (auto _ : state) {
        // As the save does it: the document renders, hands its composition over, and it is keyed
        // in place. The rendering is not timed.
        if (!document.RenderFinal()) {
            state.SkipWithError("the design does not render");
            return;
        }
        QImage work = document.TakeImage();
        const QImage& pristine = document.GetPristineImage();
        const size_t bytes = size_t(work.sizeInBytes());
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
BENCHMARK(KeyingAgainstMemcmp)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(8)->Repetitions(3);

struct Format
{
    const char* label;
    const char* extension;
    const char* qtFormat;
    bool withAlpha;
    int levels;
};

// A GIF of a photograph makes the writer choose a palette for millions of colours; a posterized one
// has a palette's worth already.
constexpr Format kFormats[] = {
    {"jpg", "jpg", "jpeg", false, 0},
    {"bmp", "bmp", "bmp", false, 0},
    {"gif posterized", "gif", "gif", true, 6},
    {"gif photograph", "gif", "gif", true, 0},
    {"png", "png", "png", true, 0},
};

void SaveAgainstEncoder(benchmark::State& state)
{
    SetScreenDpi(96);
    const Format& format = kFormats[state.range(0)];
    state.SetLabel(format.label);
    Design design;
    if (!design.Make(format.qtFormat, format.extension, format.withAlpha, format.levels)) {
        state.SkipWithError("cannot make the design");
        return;
    }
    CPopupDocument& document = design.document;
    // The composed picture the save hands its encoder, made once the way the save makes it.
    const QString composedPath = design.folder.filePath(QStringLiteral("composed") + design.extension);
    const QString picturePath = design.folder.filePath(document.GetName() + design.extension);
    if (!SavePopupPicture(document, composedPath)) {
        state.SkipWithError("SavePopupPicture failed");
        return;
    }
    QImage composed;
    {
        benchmark::DoNotOptimize(document.RenderFinal());
        composed = document.TakeImage();
        if (document.GetPristineImage().hasAlphaChannel() &&
            !KeyTransparency(composed, document.GetPristineImage())) {
            state.SkipWithError("KeyTransparency failed");
            return;
        }
        if (format.qtFormat == QByteArrayLiteral("jpeg") || format.qtFormat == QByteArrayLiteral("bmp"))
            composed = composed.convertToFormat(QImage::Format_RGB32);
    }
    const QString encoderPath = design.folder.filePath(QStringLiteral("encoder") + design.extension);

    double saveTotal = 0, encoderTotal = 0;
    int round = 0;
    const auto save = [&] {
        const auto start = std::chrono::steady_clock::now();
        const bool saved = SavePopupPicture(document, picturePath);
        const double seconds = Seconds(start);
        saveTotal += seconds;
        state.SetIterationTime(seconds);
        return saved;
    };
    const auto encoder = [&] {
        const auto start = std::chrono::steady_clock::now();
        const bool saved = SaveAs(composed, encoderPath, format.qtFormat);
        encoderTotal += Seconds(start);
        return saved;
    };
    for (auto _ : state) {
        bool saved = true, encoded = true;
        if (round++ % 2 == 0) {
            saved = save();
            encoded = encoder();
        } else {
            encoded = encoder();
            saved = save();
        }
        if (!saved || !encoded) {
            state.SkipWithError(!saved ? "SavePopupPicture failed" : "the encoder failed");
            return;
        }
    }
    using benchmark::Counter;
    state.counters["save_ms"] = Counter(1000 * saveTotal, Counter::kAvgIterations);
    state.counters["encoder_ms"] = Counter(1000 * encoderTotal, Counter::kAvgIterations);
    state.counters["times_encoder"] = saveTotal / encoderTotal;
}
BENCHMARK(SaveAgainstEncoder)
    ->DenseRange(0, int(std::size(kFormats)) - 1)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(4)
    ->Repetitions(3);

} // namespace
