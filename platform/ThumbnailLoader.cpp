#include "ThumbnailLoader.h"

#include "PictureLoader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>

#include <atomic>
#include <mutex>

namespace {

std::atomic<int> decodeCount{0};

bool Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// The whole file is read first: the completeness check needs all of it.
bool ReadWholeFile(const QString& path, QByteArray& data, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, file.errorString());
    if (file.size() > PictureLoader::kMaxFileBytes)
        return Fail(error, QStringLiteral("The file is too large."));
    data = file.readAll();
    return file.error() == QFileDevice::NoError || Fail(error, file.errorString());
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

} // namespace

int ThumbnailLoader::DecodeCount()
{
    return decodeCount.load();
}

bool ThumbnailLoader::LoadThumbnail(const QString& path, const TargetSize& targetFor, QImage& thumbnail,
                                    QString* error)
{
    static std::once_flag limitSet;
    std::call_once(limitSet, [] { QImageReader::setAllocationLimit(PictureLoader::kAllocationLimitMB); });

    QByteArray data;
    if (!ReadWholeFile(path, data, error))
        return false;
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    reader.setAutoTransform(true);
    reader.setDecideFormatFromContent(true);

    const QByteArray format = reader.format();
    if (format.isEmpty())
        return Fail(error, reader.errorString());
    if (!PictureLoader::IsComplete(data, format))
        return Fail(error, QStringLiteral("The picture file is truncated."));

    // The header's size is the stored one; the orientation tag may turn it by a quarter.
    const QSize stored = reader.size();
    if (stored.isValid() && qint64(stored.width()) * stored.height() * 4 >
                                qint64(PictureLoader::kAllocationLimitMB) * 1024 * 1024)
        return Fail(error, QStringLiteral("The picture is too large."));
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
        }
    }

    QImage decoded;
    ++decodeCount;
    if (!reader.read(&decoded) || decoded.isNull())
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
    return !thumbnail.isNull() || Fail(error, QStringLiteral("Out of memory."));
}
