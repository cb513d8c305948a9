#pragma once

#include <QImage>
#include <QString>

class QByteArray;
class QImageReader;

// Reads picture files (BMP, GIF, JPEG, PNG and whatever else the image plugins read) into 32-bit
// pictures: ARGB32, not premultiplied, when the file has an alpha channel, RGB32 otherwise.
// A corrupt, truncated or oversized file is refused; nothing ever allocates without bound.
class PictureLoader
{
public:
    // Largest decoded picture accepted, in megabytes of 32-bit pixels (about 67 megapixels).
    static constexpr int kAllocationLimitMB = 256;
    // Largest file read.
    static constexpr qint64 kMaxFileBytes = qint64(256) * 1024 * 1024;

    static bool Load(const QString& path, QImage& picture, QString* error = nullptr);
    static bool LoadFromData(const QByteArray& data, QImage& picture, QString* error = nullptr);

    // The whole file, up to kMaxFileBytes: the completeness check needs all of it.
    static bool ReadFile(const QString& path, QByteArray& data, QString* error = nullptr);
    // Sets reader (reading data) up with the loader's limits and checks what can be checked before
    // decoding: a known format, a whole file, a size within the allocation limit.
    static bool PrepareReader(QImageReader& reader, const QByteArray& data, QString* error = nullptr);

private:
    // Decoders pad or keep what they have of a truncated file and report success.
    static bool IsComplete(const QByteArray& data, const QByteArray& format);
};
