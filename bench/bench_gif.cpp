// SPDX-License-Identifier: GPL-3.0-or-later
// The GIF palette's quality: every sample picture, composed with two text objects as a design would
// be, written by the GIF writer and read back; the PSNR of what was read against the composed picture.
// The composed picture is the fair anchor: it is exactly what the writer was handed, so all of the
// loss is the palette's. Samples whose colours fit the palette come back exact and are left out of
// the mean (their PSNR is infinite). Also the count of palette entries the picture uses.

#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "output/GifWriter.h"
#include "platform/ScreenDpi.h"

#include <QBuffer>
#include <QDir>
#include <QImage>
#include <QImageReader>
#include <QSet>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

namespace {

QString SampleFolder()
{
    return QStringLiteral(QUILLORY_SOURCE_DIR "/CustomImages");
}

// Sum of squared differences over the colour channels of the opaque pixels, and their count.
double Psnr(const QImage& written, const QImage& composed)
{
    double squares = 0;
    qint64 samples = 0;
    for (int y = 0; y < composed.height(); ++y) {
        const auto* a = reinterpret_cast<const QRgb*>(composed.constScanLine(y));
        const auto* b = reinterpret_cast<const QRgb*>(written.constScanLine(y));
        for (int x = 0; x < composed.width(); ++x) {
            if (qAlpha(a[x]) < 128)
                continue;
            for (const int d :
                 {qRed(a[x]) - qRed(b[x]), qGreen(a[x]) - qGreen(b[x]), qBlue(a[x]) - qBlue(b[x])})
                squares += double(d) * d;
            samples += 3;
        }
    }
    if (squares == 0 || samples == 0)
        return INFINITY;
    return 10 * std::log10(255.0 * 255.0 / (squares / double(samples)));
}

int ColoursUsed(const QImage& picture)
{
    QSet<QRgb> colours;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* line = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < picture.width(); ++x)
            colours.insert(line[x]);
    }
    return int(colours.size());
}

void GifPaletteOnSamples(benchmark::State& state)
{
    SetScreenDpi(96);
    const QStringList names = QDir(SampleFolder()).entryList(QDir::Files, QDir::Name);
    double psnrTotal = 0, worst = INFINITY;
    int lossy = 0, fewestColours = 256;
    for (auto _ : state) {
        psnrTotal = 0;
        worst = INFINITY;
        lossy = 0;
        fewestColours = 256;
        for (const QString& name : names) {
            CPopupDocument document;
            if (!document.SetBackgroundPicture(SampleFolder() + QLatin1Char('/') + name)) {
                state.SkipWithError("cannot load a sample");
                return;
            }
            const QSize size = document.GetPictureSize();
            for (int i = 0; i < 2; ++i) {
                auto text = std::make_unique<CTextObject>();
                text->SetRect(QRect(size.width() / 8, size.height() / 4 + i * size.height() / 3,
                                    size.width() * 3 / 4, size.height() / 4));
                text->SetText(QStringLiteral("Summer sale, everything must go!"));
                document.AddObject(std::move(text));
            }
            benchmark::DoNotOptimize(document.RenderFinal());
            const QImage composed = document.GetImage().convertToFormat(QImage::Format_ARGB32);
            QByteArray bytes;
            QBuffer buffer(&bytes);
            buffer.open(QIODevice::WriteOnly);
            if (!GifWriter::Write(composed, buffer)) {
                state.SkipWithError("the GIF writer failed");
                return;
            }
            buffer.close();
            buffer.open(QIODevice::ReadOnly);
            const QImage written = QImageReader(&buffer, "gif").read().convertToFormat(QImage::Format_ARGB32);
            const double psnr = Psnr(written, composed);
            state.counters[(name + QStringLiteral("_dB")).toStdString()] = std::isinf(psnr) ? 999 : psnr;
            if (std::isinf(psnr))
                continue;
            ++lossy;
            psnrTotal += psnr;
            worst = std::min(worst, psnr);
            fewestColours = std::min(fewestColours, ColoursUsed(written));
        }
    }
    state.counters["mean_dB"] = lossy ? psnrTotal / lossy : 999;
    state.counters["worst_dB"] = lossy ? worst : 999;
    state.counters["fewest_colours_used"] = fewestColours;
}
BENCHMARK(GifPaletteOnSamples)->Unit(benchmark::kMillisecond)->Iterations(1);

} // namespace
