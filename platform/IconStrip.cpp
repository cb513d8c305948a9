#include "platform/IconStrip.h"

#include <QBitmap>
#include <QPixmap>

QList<QIcon> IconStrip::Cut(const QString& resource, QSize cell, QColor key)
{
    const QPixmap strip(resource);
    QList<QIcon> icons;
    for (int x = 0; x + cell.width() <= strip.width(); x += cell.width()) {
        QPixmap image = strip.copy(QRect(QPoint(x, 0), cell));
        image.setMask(image.createMaskFromColor(key, Qt::MaskInColor));
        icons.append(QIcon(image));
    }
    return icons;
}
