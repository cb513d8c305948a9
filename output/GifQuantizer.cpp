// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/GifQuantizer.h"

#include <algorithm>
#include <array>

namespace {

using Index = unsigned char;
// Reduces a picture to at most 256 colours and one index per pixel. Quantize first tries
// QuantizeExact, which gives up at the first colour that does not fit, and then falls back on
// QuantizeMedianCut. That one sums the pixels into coarse colour cells, splits the list of cells
// into boxes until the palette is full or no box can be split, and reads the picture again to map
// each pixel through its cell. Both share the output buffers that Quantize sizes, and both keep
// entry 0 for transparency when alpha is asked for.
constexpr int kPaletteSize = GifQuantizer::kPaletteSize;
constexpr int kOpaqueFrom = GifQuantizer::kOpaqueFrom;
constexpr int kTransparentIndex = GifQuantizer::kTransparentIndex;

// Colours are gathered in cells of 6 bits per channel; each cell keeps the exact sums of what fell
// into it, so an entry that stands for one colour is that colour.
constexpr int kCellBits = 6;
constexpr int kCellCount = 1 << (3 * kCellBits);

inline int CellOf(QRgb pixel)
{
    // Drops the low 2 bits of each channel and packs the rest as red, green, blue. For (200, 100,
    // 50) the parts are 50, 25 and 12, giving 50 * 4096 + 25 * 64 + 12 = 206412.
    constexpr int shift = 8 - kCellBits;
    return ((qRed(pixel) >> shift) << (2 * kCellBits)) | ((qGreen(pixel) >> shift) << kCellBits) |
           (qBlue(pixel) >> shift);
}

struct Cell
{
    quint64 count = 0;
    std::array<quint64, 3> sum{};
    quint64 squares = 0; // of all three channels together
    int index = 0;       // the cell's number
};

struct Totals
{
    double count = 0;
    std::array<double, 3> sum{};
    double squares = 0;

    void Add(const Cell& cell)
    {
        count += double(cell.count);
        for (int c = 0; c < 3; ++c)
            sum[c] += double(cell.sum[c]);
        squares += double(cell.squares);
    }
    // Sum of squared distances of the pixels from their mean.
    double Error() const
    {
        if (count == 0)
            return 0;
        // The squares less the squared sum over the count, so no pixel has to be visited again.
        // Values 10 and 20 in one channel give 500 - 30 * 30 / 2 = 50, which is 25 + 25 around the
        // mean of 15.
        return squares - (sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]) / count;
    }
};

struct Box
{
    // A half-open range in the shared list of cells. The boxes never overlap, so sorting inside
    // one leaves the others valid.
    size_t begin = 0;
    size_t end = 0;
    double error = 0;
};

Totals TotalsOf(const std::vector<Cell>& cells, size_t begin, size_t end)
{
    Totals totals;
    for (size_t i = begin; i < end; ++i)
        totals.Add(cells[i]);
    return totals;
}

// Splits a box along its widest channel where the two halves' errors add up least.
size_t SplitBox(std::vector<Cell>& cells, const Box& box)
{
    // Needs a box of at least two cells, each with a count above zero: the means divide by the
    // counts, and both halves must get a cell.
    std::array<double, 3> mean{}, spread{};
    const Totals totals = TotalsOf(cells, box.begin, box.end);
    for (int c = 0; c < 3; ++c)
        mean[c] = totals.sum[c] / totals.count;
    for (size_t i = box.begin; i < box.end; ++i) {
        for (int c = 0; c < 3; ++c) {
            const double d = double(cells[i].sum[c]) / double(cells[i].count) - mean[c];
            // Weighted by the pixel count, so a widely used colour stretches a channel more than a
            // rare one.
            spread[c] += d * d * double(cells[i].count);
        }
    }
    const int channel = int(std::max_element(spread.begin(), spread.end()) - spread.begin());
    // Brings the chosen channel's bits to the bottom of the cell number: 12 for red, 6 for green,
    // 0 for blue.
    const int shift = (2 - channel) * kCellBits;
    std::sort(cells.begin() + ptrdiff_t(box.begin), cells.begin() + ptrdiff_t(box.end),
              [shift](const Cell& a, const Cell& b) {
                  return ((a.index >> shift) & ((1 << kCellBits) - 1)) <
                         ((b.index >> shift) & ((1 << kCellBits) - 1));
              });

    Totals left;
    double best = -1;
    size_t at = box.begin + 1;
    // Stops before the last cell, so the right half is never empty. The right totals come by
    // subtraction, which makes one pass enough to try every cut.
    for (size_t i = box.begin; i + 1 < box.end; ++i) {
        left.Add(cells[i]);
        Totals right;
        right.count = totals.count - left.count;
        for (int c = 0; c < 3; ++c)
            right.sum[c] = totals.sum[c] - left.sum[c];
        right.squares = totals.squares - left.squares;
        const double error = left.Error() + right.Error();
        if (best < 0 || error < best) {
            best = error;
            at = i + 1;
        }
    }
    return at;
}

} // namespace

void GifQuantizer::Quantize(const QImage& picture, bool withAlpha, Result& out)
{
    out.indices.resize(size_t(picture.width()) * size_t(picture.height()));
    out.anyTransparent = false;
    if (!QuantizeExact(picture, withAlpha, out)) {
        // The exact attempt may have met transparent pixels before it gave up. Its partial colours
        // and indices need no reset, as the median cut writes them all afresh.
        out.anyTransparent = false;
        QuantizeMedianCut(picture, withAlpha, out);
    }
}

// The picture's own colours, when they fit. One pass, which also gives every pixel its index.
bool GifQuantizer::QuantizeExact(const QImage& picture, bool withAlpha, Result& out)
{
    constexpr quint32 kEmpty = 0xFFFFFFFFu; // never a 24-bit colour
    constexpr int kSlots = 1024;            // four times the palette: short probe chains
    std::array<quint32, kSlots> keys;
    std::array<Index, kSlots> values{};
    keys.fill(kEmpty);

    // With alpha the transparent entry takes a place from the start, so 255 opaque colours still
    // fit. It is not entered in the hash table, so opaque black gets an entry of its own.
    out.colours.clear();
    if (withAlpha)
        out.colours.push_back(0);
    const int width = picture.width();
    quint32 lastKey = kEmpty;
    Index lastIndex = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        Index* target = out.indices.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = row[x];
            if (withAlpha && qAlpha(pixel) < kOpaqueFrom) {
                target[x] = kTransparentIndex;
                out.anyTransparent = true;
                continue;
            }
            const quint32 key = pixel & 0xFFFFFFu;
            // A run of one colour reuses the last index without a lookup. The starting value
            // matches no 24-bit key, so the first opaque pixel is always looked up.
            if (key != lastKey) {
                // The shift keeps the top 10 bits of the 32-bit product, a slot from 0 to 1023. At
                // most 256 slots are ever filled, so the probing below always meets the key or an
                // empty slot.
                quint32 slot = (key * 2654435761u) >> 22;
                while (keys[slot] != key && keys[slot] != kEmpty)
                    slot = (slot + 1) & (kSlots - 1);
                if (keys[slot] == kEmpty) {
                    if (out.colours.size() == kPaletteSize)
                        return false;
                    keys[slot] = key;
                    values[slot] = Index(out.colours.size());
                    out.colours.push_back(key);
                }
                lastKey = key;
                lastIndex = values[slot];
            }
            target[x] = lastIndex;
        }
    }
    return true;
}

void GifQuantizer::QuantizeMedianCut(const QImage& picture, bool withAlpha, Result& out)
{
    std::vector<Cell> grid(kCellCount);
    const int width = picture.width();
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = row[x];
            if (withAlpha && qAlpha(pixel) < kOpaqueFrom)
                continue;
            Cell& cell = grid[size_t(CellOf(pixel))];
            const quint64 r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
            ++cell.count;
            cell.sum[0] += r;
            cell.sum[1] += g;
            cell.sum[2] += b;
            cell.squares += r * r + g * g + b * b;
        }
    }
    // Only cells that hold pixels go on, which keeps the divisions by count valid. Each one takes
    // its grid number along, because sorting will move it.
    std::vector<Cell> cells;
    for (int i = 0; i < kCellCount; ++i) {
        if (grid[size_t(i)].count != 0) {
            cells.push_back(grid[size_t(i)]);
            cells.back().index = i;
        }
    }
    grid = {};

    // Leaves 255 boxes with alpha and 256 without, so the palette index always fits in a byte.
    const int first = withAlpha ? 1 : 0;
    const size_t wanted = size_t(kPaletteSize - first);
    std::vector<Box> boxes;
    if (!cells.empty())
        boxes.push_back({0, cells.size(), TotalsOf(cells, 0, cells.size()).Error()});
    // A box of one cell, or of cells that are all one colour, cannot be split; it is passed over, not
    // taken as the end, so the palette fills up while any box can still be split.
    const auto splittable = [](const Box& box) {
        return box.end - box.begin >= 2 && box.error > 0;
    };
    while (boxes.size() < wanted) {
        auto largest = boxes.end();
        for (auto box = boxes.begin(); box != boxes.end(); ++box) {
            if (splittable(*box) && (largest == boxes.end() || box->error > largest->error))
                largest = box;
        }
        if (largest == boxes.end())
            break;
        // A copy, because the entry is about to be overwritten with the left half while the right
        // half still needs the old end.
        const Box whole = *largest;
        const size_t at = SplitBox(cells, whole);
        *largest = {whole.begin, at, TotalsOf(cells, whole.begin, at).Error()};
        // Comes after the write through largest, since growing the vector may invalidate that
        // iterator.
        boxes.push_back({at, whole.end, TotalsOf(cells, at, whole.end).Error()});
    }

    std::vector<Index> indexOfCell(kCellCount, 0);
    out.colours.assign(size_t(first), 0);
    for (const Box& box : boxes) {
        const Totals totals = TotalsOf(cells, box.begin, box.end);
        const auto mean = [&](int c) {
            // Adding 0.5 rounds to the nearest value: a mean of 99.6 becomes 100. The mean of a
            // single colour is a whole number and stays as it is.
            return int(totals.sum[c] / totals.count + 0.5);
        };
        const auto index = Index(out.colours.size());
        out.colours.push_back(qRgb(mean(0), mean(1), mean(2)));
        for (size_t i = box.begin; i < box.end; ++i)
            indexOfCell[size_t(cells[i].index)] = index;
    }

    // The alpha test must match the one in the gathering pass: then each opaque pixel falls into a
    // cell that was counted and so belongs to a box.
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        Index* target = out.indices.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = row[x];
            if (withAlpha && qAlpha(pixel) < kOpaqueFrom) {
                target[x] = kTransparentIndex;
                out.anyTransparent = true;
            } else {
                target[x] = indexOfCell[size_t(CellOf(pixel))];
            }
        }
    }
}
