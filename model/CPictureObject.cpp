// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CPictureObject.h"

#include "model/CPopupDocument.h"
#include "model/ObjectListener.h"
#include "platform/DrawingSurface.h"
#include "platform/PictureLoader.h"

// Keeps a picture as file bytes, as a decoded image and as a copy scaled to the size last drawn.
// SetPicture replaces the first two together once the decoding has succeeded, so a failed load
// leaves the old picture whole. Draw paints nothing until a picture is set.
CPictureObject::CPictureObject(ObjectListener* listener, CPopupDocument* numbering) : CDesignObject(listener)
{
    if (numbering)
        m_name = numbering->NextPictureName();
    if (Listener())
        Listener()->AddObjectToList(this);
}

QSize CPictureObject::GetDefaultSize() const
{
    return m_image.isNull() ? QSize(100, 100) : m_image.size();
}

bool CPictureObject::SetPicture(const QByteArray& data, const QString& fileName, QString* error)
{
    QImage image;
    if (!PictureLoader::LoadFromData(data, fileName, image, error))
        return false;
    m_data = data;
    m_fileName = fileName;
    m_image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Draw compares only sizes, so without this a new picture in an unchanged rectangle would
    // still show the old one.
    m_scaled = QImage();
    return true;
}

void CPictureObject::Draw(bool, DrawingSurface& surface, QPoint origin)
{
    const QRect rect = m_rect.translated(origin).normalized();
    if (m_image.isNull() || rect.isEmpty() || !surface.Touches(rect))
        return;
    QPainter& painter = surface.Painter();
    if (!painter.transform().isIdentity()) {
        // Drawn at the resolution of the picture it lands on.
        painter.save();
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.drawImage(QRectF(rect), m_image);
        painter.restore();
        return;
    }
    // Moving the object keeps its size and reuses the copy; resizing scales afresh from m_image,
    // so losses do not add up.
    if (m_scaled.size() != rect.size())
        m_scaled = m_image.scaled(rect.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    painter.drawImage(rect.topLeft(), m_scaled);
}
