// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ThumbnailLoader.h"

#include "platform/PictureLoader.h"

#include <QCoreApplication>
#include <QFile>
#include <QImageReader>

#include <atomic>

namespace {

std::atomic<int> decodeCount{0};

bool Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// libjpeg decodes at 1/2, 1/4 or 1/8 scale almost for the price of reading the file. The largest of
// these reductions that still covers the thumbnail is used.
int JpegReduction(QSize picture, QSize target)
{
    const QSize least = target.expandedTo(QSize(1, 1));
    for (int reduction = 8; reduction > 1; reduction /= 2) {
        if (picture.width() / reduction >= least.width() && picture.height() / reduction >= least.height())
            return reduction;
    }
    return 1;
}

// The file as the decoder reads it, straight from the disk (a thumbnail needs none of it kept); a
// raised flag ends the file early, so a decode that is no longer wanted stops at its next read.
class CancellableFile : public QFile
{
public:
    CancellableFile(const QString& path, const std::atomic_bool* cancelled)
        : QFile(path), m_cancelled(cancelled)
    {}

protected:
    qint64 readData(char* data, qint64 maxSize) override
    {
        if (m_cancelled && m_cancelled->load(std::memory_order_relaxed))
            return -1;
        return QFile::readData(data, maxSize);
    }

private:
    const std::atomic_bool* m_cancelled;
};

} // namespace

int ThumbnailLoader::DecodeCount()
{
    return decodeCount.load();
}

bool ThumbnailLoader::LoadThumbnail(const QString& path, const TargetSize& targetFor, QImage& thumbnail,
                                    QString* error, const std::atomic_bool* cancelled)
{
    CancellableFile file(path, cancelled);
    if (!PictureLoader::OpenFile(file, error))
        return false;
    QImageReader reader(&file);
    if (!PictureLoader::PrepareReader(reader, file, path, error))
        return false;

    const QByteArray format = reader.format();
    // The header's size is the stored one; the orientation tag may turn it by a quarter.
    const QSize stored = reader.size();
    const bool turned = reader.transformation() & QImageIOHandler::TransformationRotate90;

    QSize target;
    if (stored.isValid()) {
        target = targetFor(turned ? stored.transposed() : stored);
        if (format == "jpeg" && reader.supportsOption(QImageIOHandler::ScaledSize)) {
            // Qt's reader picks libjpeg's scale from the size asked for and stretches whatever it
            // decoded to that size. Rounding the reduced size down keeps its choice at exactly
            // the reduction wanted (rounding up would make it pick the next larger scale).
            const int reduction = JpegReduction(stored, turned ? target.transposed() : target);
            if (reduction > 1)
                reader.setScaledSize(QSize(stored.width() / reduction, stored.height() / reduction));
        } else if (!target.isEmpty() && reader.supportsOption(QImageIOHandler::ScaledSize)) {
            // The decoder stretches smoothly too, the same way up to rounding, and sooner after each
            // row was decoded than a stretch of the whole picture afterwards.
            reader.setScaledSize(turned ? target.transposed() : target);
        }
    }

    QImage decoded;
    ++decodeCount;
    if (!PictureLoader::Decode(reader, decoded, error))
        return false;
    if (cancelled && *cancelled)
        return Fail(error, reader.errorString());
    if (!stored.isValid())
        target = targetFor(decoded.size());

    thumbnail = QImage();
    if (target.isEmpty())
        return true;
    decoded = decoded.convertToFormat(decoded.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied
                                                                : QImage::Format_RGB32);
    // A smooth downscale averages every source pixel into the thumbnail, as a halftone stretch does.
    thumbnail = decoded.size() == target
                    ? decoded
                    : decoded.scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return !thumbnail.isNull() ||
           Fail(error, QCoreApplication::translate("ThumbnailLoader", "Out of memory."));
}
