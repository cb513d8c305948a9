// SPDX-License-Identifier: GPL-3.0-or-later
// Design files: any bytes. What is accepted is a design the program can take as it is: a name that is
// safe as a file name, a decoded picture, objects on it with targets the link dialog offers, and it
// comes back the same when written and read again. A refusal always says why.
//
// Bytes that are no archive are taken as the design's JSON, packed into an archive with a picture, and
// as a clipboard payload: a fuzzer cannot mend the archive's checksums, so without this it would
// hardly ever reach the readers of numbers and texts.

#include "fuzz/FuzzSupport.h"
#include "model/LinkProperties.h"
#include "output/DesignFile.h"

#include <QBuffer>
#include <QByteArray>
#include <QImage>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

#include <zip.h>

#include <cstdint>
#include <cstdlib>

namespace {

QByteArray g_picture;

QByteArray SmallPicture()
{
    QImage picture(16, 12, QImage::Format_RGB32);
    picture.fill(qRgb(20, 120, 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "png");
    return bytes;
}

// The design's own entries, stored, around json; empty when the archive cannot be made.
QByteArray Packed(const QByteArray& json)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!target)
        return {};
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    if (!archive) {
        zip_source_free(target);
        return {};
    }
    const std::pair<const char*, QByteArray> entries[] = {
        {"mimetype", DesignFile::kMimeType}, {"design.json", json}, {"picture.png", g_picture}};
    for (const auto& [name, data] : entries) {
        zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = source ? zip_file_add(archive, name, source, 0) : -1;
        if (index < 0)
            std::abort();
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    QByteArray bytes;
    if (zip_close(archive) == 0 && zip_source_open(target) == 0) {
        zip_source_seek(target, 0, SEEK_END);
        bytes.resize(qsizetype(zip_source_tell(target)));
        zip_source_seek(target, 0, SEEK_SET);
        if (zip_source_read(target, bytes.data(), zip_uint64_t(bytes.size())) != bytes.size())
            bytes.clear();
        zip_source_close(target);
    } else {
        zip_discard(archive);
    }
    zip_source_free(target);
    return bytes;
}

void Check(const QByteArray& bytes)
{
    DesignData design;
    QString error;
    if (!DesignFile::Read(bytes, design, &error)) {
        if (error.isEmpty())
            std::abort();
        return;
    }
    static const QRegularExpression name(QRegularExpression::anchoredPattern(QStringLiteral("KV_[0-9]+")));
    if (!name.match(design.name).hasMatch() || design.picture.isNull() ||
        design.pictureFileName.contains('/'))
        std::abort();
    for (const DesignObjectState& object : design.objects) {
        if (!object.target.isEmpty() && !LinkProperties::Targets().contains(object.target))
            std::abort();
        if (object.rect.width() < 0 || object.rect.height() < 0)
            std::abort();
    }
    QByteArray written;
    DesignData again;
    if (!DesignFile::Write(design, written, &error) || !DesignFile::Read(written, again, &error) ||
        again.name != design.name || again.pictureData != design.pictureData ||
        !(again.objects == design.objects) || !(again.options == design.options))
        std::abort();
}

// What a paste accepts goes back to the clipboard and comes again unchanged.
void CheckPayload(const QByteArray& json)
{
    QList<DesignObjectState> objects;
    if (!DesignFile::ObjectsFromJson(json, objects))
        return;
    QList<DesignObjectState> again;
    if (!DesignFile::ObjectsFromJson(DesignFile::ObjectsToJson(objects), again) || !(again == objects))
        std::abort();
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SilenceQt();
    g_picture = SmallPicture();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    if (bytes.startsWith("PK")) {
        Check(bytes);
        return 0;
    }
    CheckPayload(bytes);
    Check(Packed(bytes));
    return 0;
}
