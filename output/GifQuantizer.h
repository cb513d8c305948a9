// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QRgb>

#include <vector>

// Turns a 32-bit picture into palette indices for a GIF file. The palette holds the picture's exact
// colours when there are few enough of them; beyond that it is made by a variance-minimising median
// cut, whose entries are the exact averages of the colours they stand for. With alpha, pixels less
// opaque than kOpaqueFrom share index kTransparentIndex.
class GifQuantizer
{
public:
    static constexpr int kPaletteSize = 256;
    static constexpr int kOpaqueFrom = 128;
    static constexpr int kTransparentIndex = 0;

    struct Result
    {
        std::vector<unsigned char> indices; // one per pixel, rows from the top
        std::vector<QRgb> colours;          // the palette, the transparent entry included
        bool anyTransparent = false;
    };

    // picture is ARGB32 (withAlpha) or RGB32. May throw std::bad_alloc.
    static void Quantize(const QImage& picture, bool withAlpha, Result& out);

private:
    [[nodiscard]] static bool QuantizeExact(const QImage& picture, bool withAlpha, Result& out);
    static void QuantizeMedianCut(const QImage& picture, bool withAlpha, Result& out);
};
