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

namespace {

constexpr int kHighDensityScale = 2;

QImage BackgroundAt(const QImage& pristine, const QSize& size)
{
    if (size == pristine.size())
        return pristine;
    const QImage scaled = pristine.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // The keying reads 32-bit pixels that are not premultiplied, as the background was loaded.
    return scaled.convertToFormat(pristine.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

bool Encode(FileSetWriter& set, const QString& name, const QImage& picture, const QByteArray& format,
            int quality, const std::atomic_bool* cancelled)
{
    AtomicFile* file = set.Begin(name);
    if (!file)
        return false;
    CancellableDevice device(*file, cancelled);
    QString error;
    if (!EncodePicture(picture, device, format, quality, &error))
        return set.Fail(name, !file->Reason().isEmpty() ? file->Reason() : error);
    if (CancellableDevice::IsRaised(cancelled))
        return set.Fail(name, QCoreApplication::translate("CancellableDevice", "Cancelled."));
    return true;
}

bool WriteAtSize(CPopupDocument& document, const QSize& size, const QString& ownName, const QString& webpName,
                 FileSetWriter& set, const std::atomic_bool* cancelled)
{
    const QByteArray format = PictureFormatFor(ownName);
    QImage picture = ComposePopupPicture(document, size);
    if (picture.isNull())
        return set.Fail(ownName, QCoreApplication::translate(
                                     "PublishedPictures", "There is not enough memory to draw the picture."));
    if (!Encode(set, webpName, picture, "webp", kWebpPhotoQuality, cancelled))
        return false;
    if (picture.hasAlphaChannel() && (format == "jpeg" || format == "bmp"))
        LayOverWhite(picture);
    return Encode(set, ownName, picture, format, -1, cancelled);
}

} // namespace

QSize HighDensitySize(const QSize& pictureSize, const QSize& pageSize)
{
    if (pageSize.isEmpty() || pictureSize.width() < kHighDensityScale * pageSize.width())
        return {};
    return pageSize * kHighDensityScale;
}

QImage ComposePopupPicture(CPopupDocument& document, const QSize& size)
{
    const QSize pictureSize = document.GetPictureSize();
    if (!document.HasPicture() || size.isEmpty())
        return {};
    const QImage& pristine = document.GetPristineImage();
    if (size == pictureSize) {
        if (!document.RenderFinal())
            return {};
        QImage picture = document.TakeImage();
        if (pristine.hasAlphaChannel() && !KeyTransparency(picture, pristine))
            return {};
        return picture;
    }
    const QImage background = BackgroundAt(pristine, size);
    QImage picture = background.copy();
    if (background.isNull() || picture.isNull())
        return {};
    {
        DrawingSurface surface(picture);
        surface.SetTransform(QTransform::fromScale(qreal(size.width()) / pictureSize.width(),
                                                   qreal(size.height()) / pictureSize.height()));
        for (int i = 0; i < document.m_objects.GetCount(); ++i) {
            CDesignObject* object = document.m_objects.GetAt(i);
            if (surface.Touches(object->GetRect()))
                object->Draw(false, surface, QPoint(0, 0));
        }
    }
    if (background.hasAlphaChannel() && !KeyTransparency(picture, background))
        return {};
    return picture;
}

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
    const QSize pageSize = PopupPageSize(document.GetPictureSize(), options.pageWidth);
    const QSize doubleSize = HighDensitySize(document.GetPictureSize(), pageSize);
    if (!WriteAtSize(document, pageSize, names.PictureName(), names.WebpName(), set, cancelled))
        return false;
    pictures.picture = names.PictureName();
    pictures.webp = names.WebpName();
    pictures.pageSize = pageSize;
    if (doubleSize.isEmpty())
        return true;
    if (!WriteAtSize(document, doubleSize, names.Picture2xName(), names.Webp2xName(), set, cancelled))
        return false;
    pictures.picture2x = names.Picture2xName();
    pictures.webp2x = names.Webp2xName();
    return true;
}
