// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/BoxBlur.h"

#include <QImage>

#include <algorithm>
#include <vector>

namespace {

// Three box passes in a row come close to a bell curve, where a single one would leave visible
// square edges.
constexpr int kPasses = 3;
constexpr int kChannels = 4;

// One box pass along a row or column of count pixels, step apart (in pixels).
void BlurLine(quint32* pixels, int count, int step, int radius, std::vector<quint32>& copy)
{
    copy.resize(size_t(count));
    // The line is copied first because pixels are overwritten while the window still needs their
    // old values.
    for (int i = 0; i < count; ++i)
        copy[size_t(i)] = pixels[size_t(i) * size_t(step)];
    const int window = 2 * radius + 1;
    for (int channel = 0; channel < kChannels; ++channel) {
        const int shift = channel * 8;
        const auto at = [&](int i) -> int {
            return (i < 0 || i >= count) ? 0 : int((copy[size_t(i)] >> shift) & 0xFF);
        };
        // The window's sum slides along: with radius 1, moving from pixel 4 to 5 adds pixel 6 and
        // drops pixel 3. Pixels beyond the ends count as 0, so the blur fades out at the borders.
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            sum += at(i);
        for (int i = 0; i < count; ++i) {
            quint32& pixel = pixels[size_t(i) * size_t(step)];
            // Adding half the window rounds to nearest. Colour and alpha are rounded alike, so a
            // premultiplied colour never exceeds its alpha.
            const quint32 value = quint32((sum + window / 2) / window);
            pixel = (pixel & ~(0xFFu << shift)) | (value << shift);
            sum += at(i + radius + 1) - at(i - radius);
        }
    }
}

} // namespace

void BoxBlur(QImage& image, int radius)
{
    if (radius <= 0 || image.isNull())
        return;
    // This comes before the pixel pointer and stride are taken, since conversion replaces the
    // buffer.
    if (image.format() != QImage::Format_ARGB32_Premultiplied)
        image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    // Each pass blurs by about a third of the radius, so three add up to it.
    const int passRadius = std::max(1, (radius + kPasses - 1) / kPasses);
    const int width = image.width();
    const int height = image.height();
    const int stride = int(image.bytesPerLine() / sizeof(quint32));
    auto* bits = reinterpret_cast<quint32*>(image.bits());
    std::vector<quint32> copy;
    for (int pass = 0; pass < kPasses; ++pass) {
        for (int y = 0; y < height; ++y)
            BlurLine(bits + size_t(y) * size_t(stride), width, 1, passRadius, copy);
        for (int x = 0; x < width; ++x)
            BlurLine(bits + x, height, stride, passRadius, copy);
    }
}
