// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The photograph the benchmarks share: smooth gradients with a vignette and sensor-like noise, so that
// every format compresses it as it would a camera's picture. Posterized, it has a palette's worth of
// colours, as a GIF does.

#include "output/GifWriter.h"

#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QImageWriter>
#include <QSize>
#include <QString>
#include <QtGlobal>

#include <cmath>

inline QImage MakePhoto(QSize size, bool posterize = false)
{
    QImage photo(size, QImage::Format_RGB32);
    quint32 state = 2463534242u;
    const double cx = size.width() * 0.4, cy = size.height() * 0.45;
    const double reach = std::hypot(size.width(), size.height());
    for (int y = 0; y < photo.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(photo.scanLine(y));
        for (int x = 0; x < photo.width(); ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            const int luma = int(state % 21) - 10;
            const int chroma = int((state >> 8) % 7) - 3;
            const double u = double(x) / photo.width(), v = double(y) / photo.height();
            const double light = 1.0 - 0.6 * std::hypot(x - cx, y - cy) / reach;
            int r = int((60 + 150 * u) * light) + luma + chroma, g = int((90 + 110 * v) * light) + luma,
                b = int((200 - 120 * u * v) * light) + luma - chroma;
            if (posterize) {
                r = r / 43 * 43;
                g = g / 43 * 43;
                b = b / 43 * 43;
            }
            line[x] = qRgb(qBound(0, r, 255), qBound(0, g, 255), qBound(0, b, 255));
        }
    }
    return photo;
}

// Writes the photograph in the format its file name says: jpg, png, bmp, or gif through the program's
// own writer (Qt reads GIF but cannot write it). False when it could not be written.
inline bool WritePhoto(const QImage& photo, const QString& path)
{
    const QString extension = QFileInfo(path).suffix();
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (extension == QLatin1String("gif"))
        return GifWriter::Write(photo, file);
    const QByteArray format = extension == QLatin1String("jpg") ? QByteArray("jpeg") : extension.toLatin1();
    return QImageWriter(&file, format).write(photo);
}
