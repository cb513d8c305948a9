// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QImage>
#include <QString>

class QFile;
class QIODevice;
class QImageReader;

// Reads background pictures into 32-bit pictures: ARGB32, not premultiplied, when the file has an
// alpha channel, RGB32 otherwise. A file is read only in the format its name promises (.jpg and
// .jpeg JPEG, .png PNG, .bmp BMP, .gif GIF, in any letter case) and only when its content is that
// format; a corrupt, truncated or oversized file is refused and nothing ever allocates without bound.
// The reasons given are short sentences, shown to the user as they stand.
class PictureLoader
{
public:
    // Largest decoded picture accepted, in megabytes of 32-bit pixels (about 67 megapixels).
    static constexpr int kAllocationLimitMB = 256;
    // Largest file read.
    static constexpr qint64 kMaxFileBytes = qint64(256) * 1024 * 1024;

    [[nodiscard]] static bool Load(const QString& path, QImage& picture, QString* error = nullptr);
    // fileName (a path will do) says which format data must be.
    [[nodiscard]] static bool LoadFromData(const QByteArray& data, const QString& fileName, QImage& picture,
                                           QString* error = nullptr);

    // The Qt format name the extension of fileName promises ("jpeg", "png", "bmp", "gif"); empty for
    // any other name.
    static QByteArray FormatForName(const QString& fileName);

    // Opens file (its name set) for reading, refusing one larger than kMaxFileBytes.
    [[nodiscard]] static bool OpenFile(QFile& file, QString* error = nullptr);
    // The whole file, up to kMaxFileBytes.
    [[nodiscard]] static bool ReadFile(const QString& path, QByteArray& data, QString* error = nullptr);
    // Sets reader (reading file, a random-access device) up with the loader's limits and checks what
    // can be checked before decoding: the format fileName promises, a whole file, a size within the
    // allocation limit. The checks read only the parts of file they need; file is left at its start.
    [[nodiscard]] static bool PrepareReader(QImageReader& reader, QIODevice& file, const QString& fileName,
                                            QString* error = nullptr);
    // Decodes the picture of a prepared reader, refusing one the decoder had to make up pixels for.
    [[nodiscard]] static bool Decode(QImageReader& reader, QImage& decoded, QString* error = nullptr);
};
