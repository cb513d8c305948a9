// SPDX-License-Identifier: GPL-3.0-or-later
// Gallery thumbnails: any bytes, as a file named after the format its first bytes claim (or as a
// .png when they claim none). A thumbnail that loads has exactly the size asked for.

#include "fuzz/FuzzSupport.h"
#include "platform/PictureLoader.h"
#include "platform/ThumbnailLoader.h"

#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>
#include <memory>

namespace {

std::unique_ptr<QTemporaryDir> folder;

QString NameFor(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xD8"))
        return QStringLiteral("picture.jpg");
    if (bytes.startsWith("BM"))
        return QStringLiteral("picture.bmp");
    if (bytes.startsWith("GIF"))
        return QStringLiteral("picture.gif");
    return QStringLiteral("picture.png");
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SilenceQt();
    folder = std::make_unique<QTemporaryDir>();
    return folder->isValid() ? 0 : 1;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString path = folder->filePath(NameFor(bytes));
    {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size())
            std::abort();
    }
    // A gallery slot's size, the picture fitted into it; a picture too thin for a pixel gets none.
    QSize asked;
    const auto targetFor = [&asked](QSize pictureSize) {
        asked = pictureSize.scaled(96, 72, Qt::KeepAspectRatio);
        return asked;
    };
    QImage thumbnail;
    QString error;
    if (ThumbnailLoader::LoadThumbnail(path, targetFor, thumbnail, &error)) {
        if (asked.isEmpty() ? !thumbnail.isNull() : thumbnail.size() != asked)
            std::abort();
    } else if (error.isEmpty()) {
        std::abort();
    }
    if (QImageReader::allocationLimit() != PictureLoader::kAllocationLimitMB)
        std::abort();
    return 0;
}
