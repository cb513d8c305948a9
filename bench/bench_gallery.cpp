// Filling the gallery's five slots from five 24-megapixel photographs, against two baselines measured
// in the same run: decoding each file whole and stretching it (the plain way), and libjpeg's own
// reduced decode at 1/8 scale (the floor: nothing can read these files faster).

#include "gallery/CImagesPreview.h"
#include "platform/ThumbnailLoader.h"

#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <vector>

#include <jpeglib.h>

namespace {

constexpr int kPictures = 5;
constexpr QSize kPhotoSize(6000, 4000);

// Smooth gradients with a vignette and sensor-like noise, so that the files compress like photos.
QImage MakePhoto(int seed)
{
    QImage photo(kPhotoSize, QImage::Format_RGB32);
    quint32 state = 2463534242u + 977u * quint32(seed);
    const double cx = kPhotoSize.width() * (0.3 + 0.1 * seed);
    const double cy = kPhotoSize.height() * 0.45;
    const double reach = std::hypot(kPhotoSize.width(), kPhotoSize.height());
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int luma = int(state % 21) - 10;
            const int chroma = int((state >> 8) % 7) - 3;
            const double u = double(x) / photo.width();
            const double v = double(y) / photo.height();
            const double light = 1.0 - 0.6 * std::hypot(x - cx, y - cy) / reach;
            const int r = int((60 + 150 * u + 20 * seed) * light) + luma + chroma;
            const int g = int((90 + 110 * v) * light) + luma;
            const int b = int((200 - 120 * u * v + 10 * seed) * light) + luma - chroma;
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    return photo;
}

struct Photos
{
    QTemporaryDir folder;
    QStringList names;

    Photos()
    {
        for (int i = 0; i < kPictures; ++i) {
            const QString name = QStringLiteral("photo%1.jpg").arg(i);
            QImageWriter writer(folder.filePath(name), "jpeg");
            writer.setQuality(90);
            if (!writer.write(MakePhoto(i)))
                qFatal("cannot write %s: %s", qPrintable(name), qPrintable(writer.errorString()));
            names << name;
        }
    }
    QString Path(int i) const { return folder.filePath(names[i]); }
};

const Photos& ThePhotos()
{
    static const Photos photos;
    return photos;
}

double Seconds(const std::chrono::steady_clock::time_point& start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The floor: libjpeg's own reduced decode from the whole file in memory, its fastest source.
bool LibjpegReducedDecode(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray data = file.readAll();
    jpeg_decompress_struct info;
    jpeg_error_mgr errors;
    info.err = jpeg_std_error(&errors);
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, reinterpret_cast<const unsigned char*>(data.constData()), data.size());
    jpeg_read_header(&info, TRUE);
    info.scale_num = 1;
    info.scale_denom = 8;
    jpeg_start_decompress(&info);
    std::vector<JSAMPLE> row(size_t(info.output_width) * info.output_components);
    JSAMPROW rows[1] = {row.data()};
    while (info.output_scanline < info.output_height)
        jpeg_read_scanlines(&info, rows, 1);
    benchmark::DoNotOptimize(row.data());
    jpeg_finish_decompress(&info);
    jpeg_destroy_decompress(&info);
    return true;
}

// The plain way: the whole picture decoded, then stretched smoothly to the thumbnail.
void FullDecodeAndStretch(const QString& path, QSize thumbnail)
{
    QImageReader reader(path);
    const QImage full = reader.read();
    const QImage small = full.scaled(thumbnail, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    benchmark::DoNotOptimize(small.constBits());
}

bool FillFiveSlots(const Photos& photos)
{
    const int before = ThumbnailLoader::DecodeCount();
    CImagesPreview gallery;
    gallery.SetPictureList(photos.folder.path(), photos.names);
    const int edge = 2 * gallery.frameWidth();
    gallery.resize(590 + edge, 90 + edge);
    gallery.show();
    benchmark::DoNotOptimize(gallery.Strip().constBits());
    return ThumbnailLoader::DecodeCount() - before == kPictures;
}

// The three run in turn within each iteration, so that a change in the load of a shared machine
// weighs on all of them alike. The gallery and the floor run next to each other, in alternating
// order, and apart from the full decodes, which churn through far more memory. The time reported is
// the gallery's; the baselines are counters.
void GalleryAgainstBaselines(benchmark::State& state)
{
    const Photos& photos = ThePhotos();
    const QSize thumbnail = CImagesPreview::ThumbnailRect(0, kPhotoSize).size();
    {
        // The first widget shown sets up the style and the fonts; that is start-up, not filling.
        CImagesPreview warmUp;
        warmUp.resize(594, 94);
        warmUp.show();
    }

    double floorTotal = 0, naiveTotal = 0, galleryTotal = 0;
    const auto timeFloor = [&] {
        const auto start = std::chrono::steady_clock::now();
        bool opened = true;
        for (int i = 0; i < kPictures; ++i)
            opened = LibjpegReducedDecode(photos.Path(i)) && opened;
        floorTotal += Seconds(start);
        return opened;
    };
    const auto timeGallery = [&] {
        const auto start = std::chrono::steady_clock::now();
        const bool eachDecodedOnce = FillFiveSlots(photos);
        const double seconds = Seconds(start);
        galleryTotal += seconds;
        state.SetIterationTime(seconds);
        return eachDecodedOnce;
    };

    static int round = 0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < kPictures; ++i)
            FullDecodeAndStretch(photos.Path(i), thumbnail);
        naiveTotal += Seconds(start);

        bool opened = true, eachDecodedOnce = true;
        if (round++ % 2 == 0) {
            opened = timeFloor();
            eachDecodedOnce = timeGallery();
        } else {
            eachDecodedOnce = timeGallery();
            opened = timeFloor();
        }
        if (!opened || !eachDecodedOnce) {
            state.SkipWithError(!opened ? "cannot open a photo"
                                        : "the gallery did not decode each photo once");
            return;
        }
    }
    using benchmark::Counter;
    state.counters["gallery_ms"] = Counter(1000 * galleryTotal, Counter::kAvgIterations);
    state.counters["full_decode_ms"] = Counter(1000 * naiveTotal, Counter::kAvgIterations);
    state.counters["libjpeg_floor_ms"] = Counter(1000 * floorTotal, Counter::kAvgIterations);
    state.counters["faster_than_full_decode"] = naiveTotal / galleryTotal;
    state.counters["times_libjpeg_floor"] = galleryTotal / floorTotal;
}
BENCHMARK(GalleryAgainstBaselines)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Repetitions(6)
    ->ReportAggregatesOnly(true)
    ->ComputeStatistics("min", [](const std::vector<double>& values) {
        return *std::min_element(values.begin(), values.end());
    });

} // namespace
