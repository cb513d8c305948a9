// SPDX-License-Identifier: GPL-3.0-or-later
// Listing a folder of 3 000 pictures for the gallery against listing it with QDir: the first listing
// (with the first batch of watches), the watches the event loop then adds, and a listing again once
// every picture is watched.
//
// Filling the gallery's eight slots from eight 24-megapixel pictures of one format, for each of the
// four formats, against decoding the same files with QImageReader at thumbnail size. The anchor is
// run on as many threads as the gallery decodes with (CImagesPreview::kDecodeThreads), so the ratio
// is what the gallery adds to the decodes (its file checks, the smooth stretch, the hand-over to the
// window thread and the drawing), not what it gains by running them side by side; the same decodes
// one after another are reported as well. Time runs from the resize that shows the slots until the
// last slot is drawn.

#include "bench/BenchPhoto.h"
#include "gallery/CImagesPreview.h"
#include "gallery/CPictureFolders.h"
#include "platform/ThumbnailLoader.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QTemporaryDir>
#include <QThreadPool>
#include <QtConcurrent/QtConcurrentMap>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cmath>

namespace {

constexpr int kSlots = 8;
constexpr QSize kPhotoSize(6000, 4000);

constexpr const char* kExtensions[] = {"jpg", "png", "bmp", "gif"};

// One file per format, listed eight times under eight names (hard links): every decode reads a file
// of its own name from the page cache, as a warm folder would.
struct Photos
{
    QTemporaryDir folder;
    QStringList names[4];

    Photos()
    {
        for (int f = 0; f < 4; ++f) {
            const QString first = folder.filePath(QStringLiteral("photo0.%1").arg(kExtensions[f]));
            if (!WritePhoto(MakePhoto(kPhotoSize, f == 3), first))
                qFatal("cannot write %s", qPrintable(first));
            for (int i = 0; i < kSlots; ++i) {
                const QString name = QStringLiteral("photo%1.%2").arg(i).arg(kExtensions[f]);
                if (i > 0 && !QFile::link(first, folder.filePath(name)) &&
                    !QFile::copy(first, folder.filePath(name)))
                    qFatal("cannot list %s", qPrintable(name));
                names[f] << name;
            }
        }
    }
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

void ReadAtThumbnailSize(const QString& path)
{
    QImageReader reader(path);
    reader.setScaledSize(CImagesPreview::ThumbnailRect(0, reader.size()).size());
    const QImage thumbnail = reader.read();
    benchmark::DoNotOptimize(thumbnail.constBits());
}

bool FillSlots(const Photos& photos, int format)
{
    CImagesPreview gallery;
    gallery.SetPictureList(photos.folder.path(), photos.names[format]);
    const int edge = 2 * gallery.frameWidth();
    gallery.resize(40 + kSlots * 110 + edge, 90 + edge);
    gallery.show();
    QElapsedTimer limit;
    limit.start();
    while (gallery.IsLoading() && limit.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents, 10);
    return gallery.VisibleCount() == kSlots && !gallery.IsLoading();
}

void GalleryAgainstReader(benchmark::State& state)
{
    const int format = int(state.range(0));
    state.SetLabel(kExtensions[format]);
    const Photos& photos = ThePhotos();
    QStringList paths;
    for (const QString& name : photos.names[format])
        paths << photos.folder.filePath(name);
    {
        // The first widget shown sets up the style and the fonts; that is start-up, not filling.
        CImagesPreview warmUp;
        warmUp.resize(594, 94);
        warmUp.show();
    }
    QThreadPool readerPool;
    readerPool.setMaxThreadCount(CImagesPreview::kDecodeThreads);

    double galleryTotal = 0, parallelTotal = 0, sequentialTotal = 0;
    int round = 0;
    const auto gallery = [&] {
        const auto start = std::chrono::steady_clock::now();
        const bool filled = FillSlots(photos, format);
        const double seconds = Seconds(start);
        galleryTotal += seconds;
        state.SetIterationTime(seconds);
        return filled;
    };
    const auto reader = [&] {
        const auto start = std::chrono::steady_clock::now();
        QtConcurrent::blockingMap(&readerPool, paths, ReadAtThumbnailSize);
        parallelTotal += Seconds(start);
    };
    for (auto _ : state) {
        bool filled = true;
        if (round++ % 2 == 0) {
            filled = gallery();
            reader();
        } else {
            reader();
            filled = gallery();
        }
        const auto start = std::chrono::steady_clock::now();
        for (const QString& path : paths)
            ReadAtThumbnailSize(path);
        sequentialTotal += Seconds(start);
        if (!filled) {
            state.SkipWithError("the gallery did not fill its slots");
            return;
        }
    }
    using benchmark::Counter;
    state.counters["gallery_ms"] = Counter(1000 * galleryTotal, Counter::kAvgIterations);
    state.counters["reader_ms"] = Counter(1000 * parallelTotal, Counter::kAvgIterations);
    state.counters["reader_one_by_one_ms"] = Counter(1000 * sequentialTotal, Counter::kAvgIterations);
    state.counters["times_reader"] = galleryTotal / parallelTotal;
    state.counters["times_reader_one_by_one"] = galleryTotal / sequentialTotal;
}
BENCHMARK(GalleryAgainstReader)
    ->DenseRange(0, 3)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(3)
    ->Repetitions(3);

} // namespace

namespace {

constexpr int kListedPictures = 3000;

// Listing reads names and sizes only, so empty files stand in for pictures.
const QTemporaryDir& ManyPictures()
{
    static QTemporaryDir folder = [] {
        QTemporaryDir made;
        for (int i = 0; i < kListedPictures; ++i) {
            QFile file(made.filePath(QStringLiteral("picture%1.jpg").arg(i)));
            if (!file.open(QIODevice::WriteOnly))
                qFatal("cannot write %s", qPrintable(file.fileName()));
        }
        return made;
    }();
    return folder;
}

void ListingAgainstDirectory(benchmark::State& state)
{
    const QString folder = ManyPictures().path();
    double firstTotal = 0, watchTotal = 0, againTotal = 0, directoryTotal = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        CPictureFolders folders({folder});
        const double first = Seconds(start);
        firstTotal += first;
        state.SetIterationTime(first);
        // One batch of watches a pass of the event loop.
        start = std::chrono::steady_clock::now();
        for (int pass = 0; pass <= kListedPictures / CPictureFolders::kWatchBatch; ++pass)
            QCoreApplication::processEvents();
        watchTotal += Seconds(start);
        start = std::chrono::steady_clock::now();
        folders.Rescan();
        againTotal += Seconds(start);
        start = std::chrono::steady_clock::now();
        const QFileInfoList entries = QDir(folder).entryInfoList(QDir::Files, QDir::Unsorted);
        for (const QFileInfo& entry : entries)
            benchmark::DoNotOptimize(entry.size());
        directoryTotal += Seconds(start);
        if (folders.Paths().size() != kListedPictures || entries.size() != kListedPictures) {
            state.SkipWithError("the folder was not listed whole");
            return;
        }
    }
    using benchmark::Counter;
    state.counters["first_ms"] = Counter(1000 * firstTotal, Counter::kAvgIterations);
    state.counters["watch_ms"] = Counter(1000 * watchTotal, Counter::kAvgIterations);
    state.counters["again_ms"] = Counter(1000 * againTotal, Counter::kAvgIterations);
    state.counters["qdir_ms"] = Counter(1000 * directoryTotal, Counter::kAvgIterations);
    state.counters["first_times_qdir"] = firstTotal / directoryTotal;
    state.counters["again_times_qdir"] = againTotal / directoryTotal;
}

} // namespace

BENCHMARK(ListingAgainstDirectory)->Unit(benchmark::kMillisecond)->UseManualTime()->Iterations(10);
