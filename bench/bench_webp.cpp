// SPDX-License-Identifier: GPL-3.0-or-later
// What the popup's pictures cost a visitor, on a design over a 24-megapixel photograph:
// - the bytes a browser with WebP support fetches on a high-density screen (the 2x WebP copy; on other
//   screens the 1x one, also reported) against the one full-size JPEG the program used to publish,
//   each with its PSNR against the design composed at its own size;
// - the lossy WebP quality against the JPEG encoder's default at one size, so that the quality chosen
//   is seen to keep the JPEG's fidelity for fewer bytes;
// - the time to publish the whole set against writing the old single full-size JPEG in the same run.

#include "bench/BenchPhoto.h"
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "output/OutputFileSet.h"
#include "output/PopupExport.h"
#include "output/PopupPicture.h"
#include "output/PublishedPictures.h"
#include "platform/ScreenDpi.h"

#include <QBuffer>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <sys/resource.h>

namespace {

constexpr QSize kPhotoSize(6000, 4000);
constexpr int kCameraQuality = 92;
const QString kNoTransparentPicture = QStringLiteral("/nonexistent/trans.gif"); // left out of the set

struct PhotoDesign
{
    QTemporaryDir folder;
    CPopupDocument document;
    bool ok = false;

    PhotoDesign()
    {
        SetScreenDpi(96);
        // As a camera writes it: at a quality well above the encoder's default, so that publishing it
        // again at the default is a real second compression, as for a user's photograph.
        const QString path = folder.filePath(QStringLiteral("photo.jpg"));
        QImageWriter writer(path, "jpeg");
        writer.setQuality(kCameraQuality);
        ok = writer.write(MakePhoto(kPhotoSize)) && document.SetBackgroundPicture(path);
        auto text = std::make_unique<CTextObject>();
        text->SetRect(QRect(400, 400, 3000, 900));
        text->SetText(QStringLiteral("Summer sale: everything half price"));
        FontDescription font = text->GetStyle().m_font.Description();
        font.height = -240;
        text->SetFontDescription(font);
        document.AddObject(std::move(text));
    }
};

double Psnr(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    double squares = 0;
    for (int row = 0; row < x.height(); ++row) {
        const auto* p = reinterpret_cast<const QRgb*>(x.constScanLine(row));
        const auto* q = reinterpret_cast<const QRgb*>(y.constScanLine(row));
        for (int column = 0; column < x.width(); ++column) {
            const double dr = qRed(p[column]) - qRed(q[column]), dg = qGreen(p[column]) - qGreen(q[column]),
                         db = qBlue(p[column]) - qBlue(q[column]);
            squares += dr * dr + dg * dg + db * db;
        }
    }
    const double mse = squares / (3.0 * x.width() * x.height());
    return mse == 0 ? 99.0 : 10.0 * std::log10(255.0 * 255.0 / mse);
}

QByteArray Encoded(const QImage& picture, const QByteArray& format, int quality)
{
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    writer.setQuality(quality);
    writer.write(picture);
    return buffer.data();
}

double FileSize(const QString& path)
{
    return double(QFileInfo(path).size());
}

void WebpAgainstFullSizeJpeg(benchmark::State& state)
{
    PhotoDesign design;
    if (!design.ok)
        return state.SkipWithError("the photograph could not be made");
    const QImage full = ComposePopupPicture(design.document, kPhotoSize);
    const QByteArray oldJpeg = Encoded(full, "jpeg", -1); // what was published before: full size, default
    const double oldPsnr = Psnr(QImage::fromData(oldJpeg, "jpeg"), full);

    QTemporaryDir out;
    PublishedFiles files;
    for (auto _ : state) {
        if (!WritePopupFiles(design.document, out.path(), "IMAGE_URL", kNoTransparentPicture,
                             PublishOptions(), OutputPurpose::Publish, &files))
            return state.SkipWithError(qPrintable(files.error));
    }
    const OutputFileSet names(design.document);
    const QSize pageSize = PopupPageSize(kPhotoSize, 0);
    const double webp2x = FileSize(names.Webp2xPath(out.path()));
    const double webp1x = FileSize(names.WebpPath(out.path()));
    state.counters["jpeg_full_bytes"] = double(oldJpeg.size());
    state.counters["jpeg_full_psnr"] = oldPsnr;
    state.counters["webp2x_bytes"] = webp2x;
    state.counters["webp2x_psnr"] =
        Psnr(QImage(names.Webp2xPath(out.path())), ComposePopupPicture(design.document, pageSize * 2));
    state.counters["webp1x_bytes"] = webp1x;
    state.counters["webp1x_psnr"] =
        Psnr(QImage(names.WebpPath(out.path())), ComposePopupPicture(design.document, pageSize));
    state.counters["jpeg2x_bytes"] = FileSize(names.Picture2xPath(out.path()));
    state.counters["ratio_2x_screen"] = webp2x / double(oldJpeg.size());
    state.counters["ratio_1x_screen"] = webp1x / double(oldJpeg.size());
}

// At one size (the 2x copy's), the WebP quality chosen against the JPEG encoder's default.
void WebpQualityAgainstJpegAtOneSize(benchmark::State& state)
{
    PhotoDesign design;
    if (!design.ok)
        return state.SkipWithError("the photograph could not be made");
    const QImage picture = ComposePopupPicture(design.document, PopupPageSize(kPhotoSize, 0) * 2);
    QByteArray jpeg, webp;
    const int quality = state.range(0) < 0 ? kWebpPhotoQuality : int(state.range(0));
    for (auto _ : state) {
        jpeg = Encoded(picture, "jpeg", -1);
        webp = Encoded(picture, "webp", quality);
    }
    state.counters["jpeg_bytes"] = double(jpeg.size());
    state.counters["jpeg_psnr"] = Psnr(QImage::fromData(jpeg, "jpeg"), picture);
    state.counters["webp_bytes"] = double(webp.size());
    state.counters["webp_psnr"] = Psnr(QImage::fromData(webp, "webp"), picture);
    state.counters["bytes_ratio"] = double(webp.size()) / double(jpeg.size());
}

// The whole published set against the single full-size JPEG written the old way, in alternating order.
void PublishTimeAgainstOldJpeg(benchmark::State& state)
{
    PhotoDesign design;
    if (!design.ok)
        return state.SkipWithError("the photograph could not be made");
    QTemporaryDir out;
    double now = 0, before = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        if (!SavePopupPicture(design.document, out.filePath(QStringLiteral("old.jpg"))))
            return state.SkipWithError("the old picture could not be written");
        before += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
        start = std::chrono::steady_clock::now();
        if (!WritePopupFiles(design.document, out.path(), "IMAGE_URL", kNoTransparentPicture,
                             PublishOptions(), OutputPurpose::Publish, nullptr))
            return state.SkipWithError("the set could not be written");
        now += std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    }
    state.counters["set_seconds"] = now / double(state.iterations());
    state.counters["old_jpeg_seconds"] = before / double(state.iterations());
    state.counters["ratio"] = now / before;
}

// The process's peak after publishing once: 0 the old full-size picture, 1 the whole set. The peak is the
// whole process's, so each runs alone: --benchmark_filter=PeakMemory/0 and PeakMemory/1.
void PeakMemory(benchmark::State& state)
{
    PhotoDesign design;
    if (!design.ok)
        return state.SkipWithError("the photograph could not be made");
    QTemporaryDir out;
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    const double loaded = double(usage.ru_maxrss) / 1024.0;
    for (auto _ : state) {
        const bool written =
            state.range(0) == 0
                ? SavePopupPicture(design.document, out.filePath(QStringLiteral("old.jpg")))
                : WritePopupFiles(design.document, out.path(), "IMAGE_URL", kNoTransparentPicture,
                                  PublishOptions(), OutputPurpose::Publish, nullptr);
        if (!written)
            return state.SkipWithError("the pictures could not be written");
    }
    getrusage(RUSAGE_SELF, &usage);
    state.counters["peak_mib"] = double(usage.ru_maxrss) / 1024.0;
    state.counters["design_loaded_mib"] = loaded;
}

} // namespace

BENCHMARK(PeakMemory)->Unit(benchmark::kMillisecond)->Iterations(1)->Arg(0)->Arg(1);
BENCHMARK(WebpAgainstFullSizeJpeg)->Unit(benchmark::kMillisecond)->Iterations(1);
// -1 is the quality the program publishes with; the others show where it lies.
BENCHMARK(WebpQualityAgainstJpegAtOneSize)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(1)
    ->Arg(-1)
    ->Arg(60)
    ->Arg(70)
    ->Arg(90);
BENCHMARK(PublishTimeAgainstOldJpeg)->Unit(benchmark::kMillisecond)->Iterations(3);
