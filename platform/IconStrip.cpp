// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/IconStrip.h"

#include "platform/InkIconEngine.h"

#include <QFile>

QList<QIcon> IconStrip::Load(const QStringList& names)
{
    QList<QIcon> icons;
    icons.reserve(names.size());
    for (const QString& name : names) {
        const QString path = QStringLiteral(":/icons/") + name + QStringLiteral(".svg");
        QFile file(path);
        const QByteArray svg = file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        // Drawn through QtSvg at the size and scale asked for: no image format plugin is involved.
        // A file name ending in ".svg" makes QIcon load only the SVG icon engine plugin.
        icons.append(InkIconEngine::HasInk(svg) ? QIcon(new InkIconEngine(svg)) : QIcon(path));
    }
    return icons;
}
