#include "platform/IconStrip.h"

QList<QIcon> IconStrip::Load(const QStringList& names)
{
    QList<QIcon> icons;
    icons.reserve(names.size());
    // A file name ending in ".svg" makes QIcon load only the SVG icon engine plugin, which draws
    // through QtSvg itself at the size and scale asked for; no image format plugin is involved.
    for (const QString& name : names)
        icons.append(QIcon(QStringLiteral(":/icons/") + name + QStringLiteral(".svg")));
    return icons;
}
