// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

class QImage;
class QIODevice;

// Saves pictures as GIF, which the image plugins only read, with the palette GifQuantizer makes. A
// picture with an alpha channel gives its pixels with alpha below 128 one palette index, marked
// transparent.
class GifWriter
{
public:
    // Pictures are limited by the format's 16-bit sizes.
    static constexpr int kMaxSide = 65535;

    [[nodiscard]] static bool Write(const QImage& picture, QIODevice& device, QString* error = nullptr);
};
