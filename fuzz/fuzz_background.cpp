// SPDX-License-Identifier: GPL-3.0-or-later
// Background pictures: any bytes, under each name a picture may have. A picture is accepted only
// under the name of its own format, comes out 32-bit and within the allocation limit; a refusal
// always says why.

#include "fuzz/FuzzSupport.h"
#include "platform/PictureLoader.h"

#include <QByteArray>
#include <QImage>
#include <QImageReader>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SilenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    int accepted = 0;
    for (const char* name : {"picture.jpg", "picture.png", "picture.bmp", "picture.gif", "picture.tif"}) {
        QImage picture;
        QString error;
        if (!PictureLoader::LoadFromData(bytes, QString::fromLatin1(name), picture, &error)) {
            if (error.isEmpty() || !picture.isNull())
                std::abort();
            continue;
        }
        ++accepted;
        if (picture.isNull() || !error.isEmpty() ||
            (picture.format() != QImage::Format_ARGB32 && picture.format() != QImage::Format_RGB32) ||
            picture.sizeInBytes() > qsizetype(PictureLoader::kAllocationLimitMB) * 1024 * 1024)
            std::abort();
    }
    // One format a file: the signatures exclude each other.
    if (accepted > 1 || QImageReader::allocationLimit() != PictureLoader::kAllocationLimitMB)
        std::abort();
    return 0;
}
