// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/PopupPicture.h"

#include "model/CPopupDocument.h"
#include "output/AtomicFile.h"
#include "output/CancellableDevice.h"
#include "output/DemoPage.h"
#include "output/GifWriter.h"
#include "output/OutputFileSet.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace {

constexpr quint32 kOpaque = 0xFF000000u; // the alpha byte of a 32-bit pixel
// Qt takes PNG compression as 0 to 100, not as zlib levels: 9 would be almost none.
constexpr int kStrongestPngCompression = 100;
constexpr int kLosslessWebpQuality = 100;

} // namespace

QByteArray PictureFormatFor(const QString& path)
{
    const QString extension = QFileInfo(path).suffix();
    const auto is = [&](const char* name) {
        return extension.compare(QLatin1String(name), Qt::CaseInsensitive) == 0;
    };
    if (is("bmp"))
        return "bmp";
    if (is("jpg") || is("jpeg"))
        return "jpeg";
    if (is("gif"))
        return "gif";
    if (is("png"))
        return "png";
    return {};
}

namespace {

void KeyRow(quint32* work, const quint32* pristine, int width)
{
    int x = 0;
#if defined(__SSE2__)
    // Sixteen pixels at a time; a block the design did not touch is only read, never stored, so the
    // pass costs little more than comparing the two pictures.
    const __m128i opaque = _mm_set1_epi32(int(kOpaque));
    for (; x + 16 <= width; x += 16) {
        auto* w = reinterpret_cast<__m128i*>(work + x);
        const auto* p = reinterpret_cast<const __m128i*>(pristine + x);
        const __m128i w0 = _mm_loadu_si128(w), w1 = _mm_loadu_si128(w + 1);
        const __m128i w2 = _mm_loadu_si128(w + 2), w3 = _mm_loadu_si128(w + 3);
        const __m128i e0 = _mm_cmpeq_epi32(w0, _mm_loadu_si128(p));
        const __m128i e1 = _mm_cmpeq_epi32(w1, _mm_loadu_si128(p + 1));
        const __m128i e2 = _mm_cmpeq_epi32(w2, _mm_loadu_si128(p + 2));
        const __m128i e3 = _mm_cmpeq_epi32(w3, _mm_loadu_si128(p + 3));
        const __m128i all = _mm_and_si128(_mm_and_si128(e0, e1), _mm_and_si128(e2, e3));
        if (_mm_movemask_epi8(all) == 0xFFFF)
            continue;
        _mm_storeu_si128(w, _mm_or_si128(w0, _mm_andnot_si128(e0, opaque)));
        _mm_storeu_si128(w + 1, _mm_or_si128(w1, _mm_andnot_si128(e1, opaque)));
        _mm_storeu_si128(w + 2, _mm_or_si128(w2, _mm_andnot_si128(e2, opaque)));
        _mm_storeu_si128(w + 3, _mm_or_si128(w3, _mm_andnot_si128(e3, opaque)));
    }
#endif
    for (; x < width; ++x) {
        if (work[x] != pristine[x])
            work[x] |= kOpaque;
    }
}

} // namespace

// A transparent pixel would come out in whatever colour it hides, mostly black. Laid over white, as the
// canvas shows it.
void LayOverWhite(QImage& picture)
{
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const QRgb pixel = line[x];
            const int alpha = qAlpha(pixel);
            if (alpha == 255)
                continue;
            const auto blend = [alpha](int channel) {
                return (channel * alpha + 255 * (255 - alpha) + 127) / 255;
            };
            line[x] = qRgb(blend(qRed(pixel)), blend(qGreen(pixel)), blend(qBlue(pixel)));
        }
    }
    picture.reinterpretAsFormat(QImage::Format_RGB32);
}

bool EncodePicture(const QImage& picture, QIODevice& device, const QByteArray& format, int quality,
                   QString* error)
{
    if (format == "gif") {
        if (GifWriter::Write(picture, device))
            return true;
        if (error)
            *error = device.errorString();
        return false;
    }
    QImageWriter writer(&device, format);
    if (format == "jpeg") {
        writer.setProgressiveScanWrite(true);
        writer.setOptimizedWrite(true);
        if (quality >= 0)
            writer.setQuality(quality);
    } else if (format == "png") {
        writer.setCompression(kStrongestPngCompression);
    } else if (format == "webp") {
        // The plugin writes lossless at its highest quality, which keeps the keyed alpha exact.
        writer.setQuality(picture.hasAlphaChannel() ? kLosslessWebpQuality : quality);
    }
    if (writer.write(picture))
        return true;
    if (error)
        *error = writer.errorString();
    return false;
}

namespace {

bool SavePicture(const QImage& picture, const QString& path, const QByteArray& format,
                 const std::atomic_bool* cancelled)
{
    AtomicFile file(path);
    if (!file.Open())
        return false;
    CancellableDevice device(file, cancelled);
    const bool encoded = EncodePicture(picture, device, format);
    // Without a commit the temporary file goes and an earlier picture stays.
    return encoded && !CancellableDevice::IsRaised(cancelled) && file.Commit();
}

} // namespace

bool KeyTransparency(QImage& work, const QImage& pristine)
{
    const auto is32Bit = [](const QImage& picture) {
        return picture.format() == QImage::Format_ARGB32 || picture.format() == QImage::Format_RGB32;
    };
    if (work.size() != pristine.size() || !is32Bit(work) || !is32Bit(pristine))
        return false;
    const qsizetype workPitch = work.bytesPerLine();
    const qsizetype pristinePitch = pristine.bytesPerLine();
    uchar* workBits = work.bits(); // a picture shared with another would be copied first
    const uchar* pristineBits = pristine.constBits();
    if (!workBits)
        return false;
    for (int y = 0; y < work.height(); ++y)
        KeyRow(reinterpret_cast<quint32*>(workBits + y * workPitch),
               reinterpret_cast<const quint32*>(pristineBits + y * pristinePitch), work.width());
    return true;
}

bool SavePopupPicture(CPopupDocument& document, const QString& picturePath, const std::atomic_bool* cancelled)
{
    const QByteArray format = PictureFormatFor(picturePath);
    if (format.isEmpty() || !document.RenderFinal())
        return false;

    // The picture is the only handle on its buffer, so keying and flattening write into it in place.
    QImage picture = document.TakeImage();
    const QImage& pristine = document.GetPristineImage();
    // Without an alpha channel every pixel is opaque already and the pass would change nothing.
    const bool opaque = !pristine.hasAlphaChannel();
    if (!opaque) {
        if (!KeyTransparency(picture, pristine))
            return false;
        if (format == "jpeg" || format == "bmp")
            LayOverWhite(picture);
    }
    if (CancellableDevice::IsRaised(cancelled))
        return false;
    const bool saved = SavePicture(picture, picturePath, format, cancelled);
    // An opaque picture and its background share one buffer, so with the composition kept the design
    // still holds three full-size pictures, and the next save draws into this buffer instead of
    // having a fresh one zeroed page by page. With alpha, keeping it would make four.
    if (opaque)
        document.ReturnImage(std::move(picture));
    return saved;
}

bool WriteOutputFiles(CPopupDocument& document, const QString& folder, QString* pictureName,
                      QString* pageName, const std::atomic_bool* cancelled)
{
    const OutputFileSet files(document);
    if (pictureName)
        *pictureName = files.PictureName();
    if (pageName)
        *pageName = files.PageName();
    const QString picturePath = files.PicturePath(folder);
    if (!SavePopupPicture(document, picturePath, cancelled))
        return false;
    if (WriteDemoPage(files.ScriptName(), files.PagePath(folder)))
        return true;
    QFile::remove(picturePath);
    return false;
}
