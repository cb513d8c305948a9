#include "platform/PictureLoader.h"

#include <QBuffer>
#include <QFile>
#include <QImageReader>
#include <QtEndian>

#include <mutex>

namespace {

bool Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// A JPEG decoder pads a truncated scan and reports success, so check that the end-of-image marker
// follows the first scan. Markers before the scan (thumbnails in APP segments among them) are
// skipped by their lengths; inside entropy-coded data 0xFF is always stuffed, so 0xFF 0xD9 there is
// the real end.
bool JpegIsComplete(const QByteArray& data)
{
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qsizetype size = data.size();
    qsizetype pos = 2; // after SOI
    while (pos + 4 <= size) {
        if (bytes[pos] != 0xFF)
            return false;
        const uchar marker = bytes[pos + 1];
        if (marker == 0xFF) {
            ++pos; // fill byte
            continue;
        }
        const int length = (bytes[pos + 2] << 8) | bytes[pos + 3];
        if (marker == 0xDA) {
            // Searched from the end, where a whole file has it.
            return data.lastIndexOf(QByteArray("\xFF\xD9", 2)) >= pos + 2 + length;
        }
        if (length < 2)
            return false;
        pos += 2 + length;
    }
    return false;
}

// A GIF decoder shows whatever frames arrived; a whole file ends with the trailer byte.
bool GifIsComplete(const QByteArray& data)
{
    return !data.isEmpty() && uchar(data.back()) == 0x3B;
}

// A PNG decoder keeps the rows it had when the file ends early; a whole file holds its end chunk.
bool PngIsComplete(const QByteArray& data)
{
    static const QByteArray endChunk("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    return data.indexOf(endChunk, 8) >= 0;
}

// A BMP decoder leaves missing rows blank, so check that the file holds every byte its header
// promises: the rows of an uncompressed picture, or the stated size of a run-length coded one.
bool BmpIsComplete(const QByteArray& data)
{
    if (data.size() < 26)
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(data.constData());
    const qint64 pixelOffset = qFromLittleEndian<quint32>(bytes + 10);
    const quint32 headerSize = qFromLittleEndian<quint32>(bytes + 14);
    qint64 width = 0, height = 0, bitsPerPixel = 0, compression = 0, imageSize = 0;
    if (headerSize == 12) {
        width = qFromLittleEndian<quint16>(bytes + 18);
        height = qFromLittleEndian<quint16>(bytes + 20);
        bitsPerPixel = qFromLittleEndian<quint16>(bytes + 24);
    } else {
        if (data.size() < 38)
            return false;
        width = qFromLittleEndian<qint32>(bytes + 18);
        height = qFromLittleEndian<qint32>(bytes + 22);
        bitsPerPixel = qFromLittleEndian<quint16>(bytes + 28);
        compression = qFromLittleEndian<quint32>(bytes + 30);
        imageSize = qFromLittleEndian<quint32>(bytes + 34);
    }
    const qint64 rows = height < 0 ? -height : height;
    switch (compression) {
    case 0: // uncompressed
    case 3: // bit fields
    case 6: // bit fields with alpha
        return data.size() >= pixelOffset + ((width * bitsPerPixel + 31) / 32) * 4 * rows;
    case 1: // run-length coded, 8 bits
    case 2: // run-length coded, 4 bits
        return data.size() >= pixelOffset + imageSize;
    default:
        return true;
    }
}

} // namespace

bool PictureLoader::IsComplete(const QByteArray& data, const QByteArray& format)
{
    if (format == "jpeg" || format == "jpg")
        return JpegIsComplete(data);
    if (format == "gif")
        return GifIsComplete(data);
    if (format == "png")
        return PngIsComplete(data);
    if (format == "bmp" || format == "dib")
        return BmpIsComplete(data);
    return true;
}

bool PictureLoader::ReadFile(const QString& path, QByteArray& data, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Fail(error, file.errorString());
    if (file.size() > kMaxFileBytes)
        return Fail(error, QStringLiteral("The file is too large."));
    data = file.readAll();
    return file.error() == QFileDevice::NoError || Fail(error, file.errorString());
}

bool PictureLoader::PrepareReader(QImageReader& reader, const QByteArray& data, QString* error)
{
    static std::once_flag limitSet;
    std::call_once(limitSet, [] { QImageReader::setAllocationLimit(kAllocationLimitMB); });

    reader.setAutoTransform(true);
    reader.setDecideFormatFromContent(true);
    const QByteArray format = reader.format();
    if (format.isEmpty())
        return Fail(error, reader.errorString());
    if (!IsComplete(data, format))
        return Fail(error, QStringLiteral("The picture file is truncated."));
    // The stored size; an orientation tag may turn it, which changes nothing here.
    const QSize size = reader.size();
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > qint64(kAllocationLimitMB) * 1024 * 1024)
        return Fail(error, QStringLiteral("The picture is too large."));
    return true;
}

bool PictureLoader::Load(const QString& path, QImage& picture, QString* error)
{
    QByteArray data;
    return ReadFile(path, data, error) && LoadFromData(data, picture, error);
}

bool PictureLoader::LoadFromData(const QByteArray& data, QImage& picture, QString* error)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    if (!PrepareReader(reader, data, error))
        return false;

    QImage decoded;
    if (!reader.read(&decoded) || decoded.isNull())
        return Fail(error, reader.errorString());
    picture =
        decoded.convertToFormat(decoded.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return !picture.isNull() || Fail(error, QStringLiteral("Out of memory."));
}
