// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/PublishedPictures.h"

#include "model/CPopupDocument.h"
#include "output/AtomicFile.h"
#include "output/CancellableDevice.h"
#include "output/FileSetWriter.h"
#include "output/OutputFileSet.h"
#include "output/PopupPicture.h"
#include "platform/DrawingSurface.h"

#include <QCoreApplication>
#include <QImageWriter>

#include <algorithm>
#include <vector>

namespace {

// Serves both as the scale of the sharper copy and as the threshold for making one: the picture
// must be at least this many times as wide as the page size.
constexpr int kHighDensityScale = 2;

// Where one source pixel of a reduction lands: in output pixel first, and with what is left of it in the
// next one.
struct Share
{
    // Index of the output pixel, kept within the output by Shares.
    int first = 0;
    // Fraction of the source pixel that goes to first; the remainder, 1 - firstWeight, goes to
    // first + 1.
    float firstWeight = 1;
};

// Works along one axis, so ReduceWithAlpha calls it once for columns and once for rows. Reducing 5
// pixels to 2 gives a scale of 0.4: source pixel 2 spans 0.8 to 1.2, so first is 0 and firstWeight
// is (1 - 0.8) / 0.4 = 0.5, the other half going to output pixel 1.
std::vector<Share> Shares(int sourceLength, int length)
{
    std::vector<Share> shares(static_cast<size_t>(sourceLength));
    const double scale = double(length) / sourceLength;
    for (int i = 0; i < sourceLength; ++i) {
        const double start = i * scale, end = (i + 1) * scale;
        const int first = std::min(int(start), length - 1);
        const double boundary = first + 1;
        // The last output pixel has no neighbour to spill into, so it takes the whole weight even
        // if rounding puts end a little past the boundary.
        shares[size_t(i)] = {
            first, end <= boundary || first == length - 1 ? 1.0f : float((boundary - start) / scale)};
    }
    return shares;
}

// An area-averaging reduction of a picture with alpha that premultiplies each row as it reads it:
// QImage::scaled would first make a premultiplied copy of the whole full-size picture.
QImage ReduceWithAlpha(const QImage& source, const QSize& size)
{
    QImage result(size, QImage::Format_ARGB32);
    if (result.isNull())
        return {};
    const std::vector<Share> columns = Shares(source.width(), size.width());
    const std::vector<Share> rows = Shares(source.height(), size.height());
    constexpr int kChannels = 4;
    const size_t rowFloats = size_t(size.width()) * kChannels;
    // Running sums for two output rows are enough, because a source row is shared between at most
    // two.
    std::vector<float> current(rowFloats), next(rowFloats);
    // Source pixels per output pixel, which is the total weight each sum collects: 1600 by 1200
    // reduced to 800 by 600 gives 4.
    const float area = float(double(source.width()) / size.width() * double(source.height()) / size.height());
    int outputRow = 0;
    // Turns the sums in current into output row outputRow, then moves on by one row.
    const auto finish = [&] {
        auto* line = reinterpret_cast<QRgb*>(result.scanLine(outputRow));
        for (int x = 0; x < size.width(); ++x) {
            const float* sum = &current[size_t(x) * kChannels];
            const float alpha = sum[3] / area;
            const auto channel = [&](float value) {
                // Dividing by the summed alpha undoes the premultiplying, so transparent pixels
                // don't darken an edge. One opaque pixel of red 255 among three clear ones, with
                // area 4, gives red 255 / 1 = 255 and alpha 0.25, stored as 64. A fully clear sum
                // gives 0 instead of a division by zero.
                return alpha > 0 ? std::clamp(int(value / sum[3] + 0.5f), 0, 255) : 0;
            };
            line[x] = qRgba(channel(sum[0]), channel(sum[1]), channel(sum[2]),
                            std::clamp(int(alpha * 255.0f + 0.5f), 0, 255));
        }
        // What spilled into the next row becomes the start of the current one; the old buffer is
        // cleared for reuse.
        std::swap(current, next);
        std::fill(next.begin(), next.end(), 0.0f);
        ++outputRow;
    };
    for (int y = 0; y < source.height(); ++y) {
        const Share row = rows[size_t(y)];
        // A source row that starts in a later output row means nothing more will be added to
        // current.
        while (outputRow < row.first)
            finish();
        const auto* line = reinterpret_cast<const QRgb*>(source.constScanLine(y));
        for (int x = 0; x < source.width(); ++x) {
            const QRgb pixel = line[x];
            const float alpha = qAlpha(pixel) / 255.0f;
            const float premultiplied[kChannels] = {qRed(pixel) * alpha, qGreen(pixel) * alpha,
                                                    qBlue(pixel) * alpha, alpha};
            const Share column = columns[size_t(x)];
            const auto add = [&](std::vector<float>& target, float weight) {
                float* first = &target[size_t(column.first) * kChannels];
                const float inFirst = weight * column.firstWeight, inSecond = weight - inFirst;
                for (int c = 0; c < kChannels; ++c) {
                    first[c] += premultiplied[c] * inFirst;
                    // In the last column firstWeight is 1 and inSecond is 0, so this check also
                    // keeps the write inside the row.
                    if (inSecond > 0)
                        first[kChannels + c] += premultiplied[c] * inSecond;
                }
            };
            add(current, row.firstWeight);
            if (row.firstWeight < 1)
                add(next, 1 - row.firstWeight);
        }
    }
    // The loop above finishes a row when a later one begins, which leaves the last row still to be
    // written.
    while (outputRow < size.height())
        finish();
    return result;
}

// The background at size; from a larger one made before (the copy for sharp screens) when there is one,
// which costs a fraction of reducing the full picture again.
QImage BackgroundAt(const QImage& pristine, const QSize& size, const QImage& larger = {})
{
    if (size == pristine.size())
        return pristine;
    const QImage& source = larger.isNull() ? pristine : larger;
    // The keying reads 32-bit pixels that are not premultiplied, as the background was loaded.
    if (source.hasAlphaChannel())
        return ReduceWithAlpha(source, size);
    return source.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
        .convertToFormat(QImage::Format_RGB32);
}

// Adds one picture to the set under name. A failure is recorded in the set together with its
// reason.
bool Encode(FileSetWriter& set, const QString& name, const QImage& picture, const QByteArray& format,
            int quality, const std::atomic_bool* cancelled)
{
    AtomicFile* file = set.Begin(name);
    if (!file)
        return false;
    CancellableDevice device(*file, cancelled);
    QString error;
    // The file's own reason, when it has one, takes precedence over the encoder's message.
    if (!EncodePicture(picture, device, format, quality, &error))
        return set.Fail(name, !file->Reason().isEmpty() ? file->Reason() : error);
    // Cancelling may come too late to interrupt the encoder, so a successful encode is checked
    // once more.
    if (CancellableDevice::IsRaised(cancelled))
        return set.Fail(name, QCoreApplication::translate("CancellableDevice", "Cancelled."));
    return true;
}

// The objects drawn at the background's resolution over it, keyed against it.
QImage ComposeOver(CPopupDocument& document, const QImage& background)
{
    // A separate copy, since the untouched background is still needed as the reference for
    // KeyTransparency.
    QImage picture = background.copy();
    if (background.isNull() || picture.isNull())
        return {};
    {
        const QSize pictureSize = document.GetPictureSize();
        // Confined to this block so that drawing has ended before the picture is keyed.
        DrawingSurface surface(picture);
        // Objects keep picture coordinates: a background 800 wide for a picture 1600 wide draws
        // them at 0.5.
        surface.SetTransform(QTransform::fromScale(qreal(background.width()) / pictureSize.width(),
                                                   qreal(background.height()) / pictureSize.height()));
        for (int i = 0; i < document.Objects().GetCount(); ++i) {
            CDesignObject* object = document.Objects().GetAt(i);
            if (surface.Touches(object->GetRect()))
                object->Draw(false, surface, QPoint(0, 0));
        }
    }
    if (background.hasAlphaChannel() && !KeyTransparency(picture, background))
        return {};
    return picture;
}

// Composes the picture once and encodes it twice, as WebP and in the format that ownName's
// extension selects.
bool WriteAtSize(CPopupDocument& document, const QImage& background, const QString& ownName,
                 const QString& webpName, FileSetWriter& set, const std::atomic_bool* cancelled)
{
    const QByteArray format = PictureFormatFor(ownName);
    QImage picture = background.size() == document.GetPictureSize()
                         ? ComposePopupPicture(document, background.size())
                         : ComposeOver(document, background);
    if (picture.isNull())
        return set.Fail(ownName, QCoreApplication::translate(
                                     "PublishedPictures", "There is not enough memory to draw the picture."));
    // The WebP goes first because LayOverWhite below changes the same picture, and the WebP has to
    // keep its transparency.
    if (!Encode(set, webpName, picture, "webp", kWebpPhotoQuality, cancelled))
        return false;
    if (picture.hasAlphaChannel() && (format == "jpeg" || format == "bmp"))
        LayOverWhite(picture);
    return Encode(set, ownName, picture, format, -1, cancelled);
}

} // namespace

// For a page width of 800, a picture 1600 wide gets a copy at twice the page size, while one 1500
// wide gets an empty size. Widths alone are compared.
QSize HighDensitySize(const QSize& pictureSize, const QSize& pageSize)
{
    if (pageSize.isEmpty() || pictureSize.width() < kHighDensityScale * pageSize.width())
        return {};
    return pageSize * kHighDensityScale;
}

QImage ComposePopupPicture(CPopupDocument& document, const QSize& size)
{
    if (!document.HasPicture() || size.isEmpty())
        return {};
    const QImage& pristine = document.GetPristineImage();
    // Any other size is drawn over a reduced background; the full size goes through the document's
    // own rendering, whose result is then taken from it.
    if (size != document.GetPictureSize())
        return ComposeOver(document, BackgroundAt(pristine, size));
    if (!document.RenderFinal())
        return {};
    QImage picture = document.TakeImage();
    if (pristine.hasAlphaChannel() && !KeyTransparency(picture, pristine))
        return {};
    return picture;
}

// Everything that can be checked beforehand is checked before the first file is begun. Use
// pictures only when the result is true: a failure at page size leaves the names of the larger
// copy already filled in.
bool WritePopupPictures(CPopupDocument& document, const PublishOptions& options, FileSetWriter& set,
                        ScriptPictures& pictures, const std::atomic_bool* cancelled)
{
    const OutputFileSet names(document, options);
    if (!document.HasPicture())
        return set.Fail(names.PictureName(),
                        QCoreApplication::translate("PublishedPictures", "The design has no picture."));
    if (PictureFormatFor(names.PictureName()).isEmpty())
        return set.Fail(
            names.PictureName(),
            QCoreApplication::translate("PublishedPictures", "No picture format has this extension."));
    if (!QImageWriter::supportedImageFormats().contains("webp"))
        return set.Fail(names.WebpName(),
                        QCoreApplication::translate("PublishedPictures",
                                                    "Qt's WebP image plugin is missing (Debian package "
                                                    "qt6-image-formats-plugins)."));
    const QImage& pristine = document.GetPristineImage();
    const QSize pageSize = PopupPageSize(document.GetPictureSize(), options.pageWidth);
    const QSize doubleSize = HighDensitySize(document.GetPictureSize(), pageSize);
    // The larger first: its background is where the smaller one's comes from.
    QImage doubleBackground;
    // A picture of 2000 by 1000 with pageWidth 0 has a page size of 800 by 400, so this copy is
    // 1600 by 800.
    if (!doubleSize.isEmpty()) {
        doubleBackground = BackgroundAt(pristine, doubleSize);
        if (!WriteAtSize(document, doubleBackground, names.Picture2xName(), names.Webp2xName(), set,
                         cancelled))
            return false;
        pictures.picture2x = names.Picture2xName();
        pictures.webp2x = names.Webp2xName();
    }
    // Without a larger copy doubleBackground is null, and BackgroundAt reduces the pristine
    // picture instead.
    if (!WriteAtSize(document, BackgroundAt(pristine, pageSize, doubleBackground), names.PictureName(),
                     names.WebpName(), set, cancelled))
        return false;
    pictures.picture = names.PictureName();
    pictures.webp = names.WebpName();
    pictures.pageSize = pageSize;
    return true;
}
