// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/GifWriter.h"

#include "output/GifQuantizer.h"

#include <QCoreApplication>
#include <QIODevice>
#include <QImage>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <vector>

namespace {

using Encoding = GifQuantizer::Result;

// Writes a picture as a GIF of one image through giflib. Write checks the size, brings the pixels
// to a 32-bit format, has GifQuantizer make palette and indices, and passes them to WriteEncoding.
// That builds the colour table, opens the encoder on the device and writes the screen, the
// transparency block if needed, the image header and the rows, in the order the format asks for.
// Errors come back through Fail as false with a message, and the device may by then hold part of a
// file.
bool Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

int WriteToDevice(GifFileType* gif, const GifByteType* data, int length)
{
    auto* device = static_cast<QIODevice*>(gif->UserData);
    // giflib compares the returned count with the length it asked for, so 0 turns a short write
    // into an encoder error.
    return device->write(reinterpret_cast<const char*>(data), length) == length ? length : 0;
}

struct MapDeleter
{
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

bool WriteEncoding(const Encoding& encoding, int width, int height, QIODevice& device, QString* error)
{
    // A GIF colour table has a power of two entries. Five colours need 3 bits, so the table has 8
    // entries and the last three stay black.
    const int bits = std::max(1, GifBitSize(int(encoding.colours.size())));
    std::vector<GifColorType> entries(size_t(1) << bits, GifColorType{0, 0, 0});
    for (size_t i = 0; i < encoding.colours.size(); ++i)
        entries[i] = {GifByteType(qRed(encoding.colours[i])), GifByteType(qGreen(encoding.colours[i])),
                      GifByteType(qBlue(encoding.colours[i]))};
    std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(int(entries.size()), entries.data()));
    if (!map)
        return Fail(error, QCoreApplication::translate("GifWriter", "Out of memory."));

    int code = 0;
    GifFileType* gif = EGifOpen(&device, WriteToDevice, &code);
    if (!gif)
        return Fail(error, QString::fromLatin1(GifErrorString(code)));
    // Every way out after opening goes through here, because closing also frees gif. That is why
    // gif->Error is copied to code beforehand, and an earlier error is not replaced by one from
    // closing.
    const auto closeWith = [&](bool written) {
        int closeCode = 0;
        // Closing writes the trailer; a failure there is a failed write too.
        if (EGifCloseFile(gif, &closeCode) != GIF_OK && written) {
            written = false;
            code = closeCode;
        }
        return written || Fail(error, QString::fromLatin1(GifErrorString(code)));
    };

    // Has to come before the screen descriptor, which writes the file signature. Transparency
    // belongs to the 89a version of the format.
    EGifSetGifVersion(gif, encoding.anyTransparent);
    if (EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) != GIF_OK) {
        code = gif->Error;
        return closeWith(false);
    }
    // A graphics control block applies to the image that follows it, so it goes ahead of the image
    // descriptor.
    if (encoding.anyTransparent) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = GifQuantizer::kTransparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK) {
            code = gif->Error;
            return closeWith(false);
        }
    }
    // No colour map of its own, so the image uses the screen's. It is not interlaced, so the rows
    // can follow simply from top to bottom.
    if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_OK) {
        code = gif->Error;
        return closeWith(false);
    }
    // The encoder masks each row in place, so it gets the rows of our own buffer.
    auto* rows = const_cast<GifPixelType*>(encoding.indices.data());
    for (int y = 0; y < height; ++y) {
        if (EGifPutLine(gif, rows + size_t(y) * size_t(width), width) != GIF_OK) {
            code = gif->Error;
            return closeWith(false);
        }
    }
    return closeWith(true);
}

} // namespace

bool GifWriter::Write(const QImage& picture, QIODevice& device, QString* error)
{
    if (picture.isNull())
        return Fail(error, QCoreApplication::translate("GifWriter", "The picture is empty."));
    if (picture.width() > kMaxSide || picture.height() > kMaxSide)
        return Fail(error,
                    QCoreApplication::translate("GifWriter", "The picture is too large for a GIF file."));

    const bool withAlpha = picture.hasAlphaChannel();
    QImage pixels = picture;
    const QImage::Format wanted = withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    // The quantizer reads scan lines as QRgb values, which these two formats provide, with colours
    // not multiplied by alpha.
    if (pixels.format() != wanted)
        pixels = picture.convertToFormat(wanted);
    if (pixels.isNull())
        return Fail(error, QCoreApplication::translate("GifWriter", "Out of memory."));

    // Catches failed allocations of the quantizer and of the table in WriteEncoding, which is
    // allocated before the encoder is opened.
    try {
        Encoding encoding;
        GifQuantizer::Quantize(pixels, withAlpha, encoding);
        return WriteEncoding(encoding, pixels.width(), pixels.height(), device, error);
    } catch (const std::bad_alloc&) {
        return Fail(error, QCoreApplication::translate("GifWriter", "Out of memory."));
    }
}
