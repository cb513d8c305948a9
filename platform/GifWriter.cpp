/*
 * Turns a QImage into a single-image GIF on a QIODevice, with giflib doing the compression. Write
 * checks the picture, brings it to 32-bit pixels and sizes the index buffer of an Encoding.
 * EncodeExact fills it with the picture's own colours and gives up when they outgrow the palette;
 * EncodeQuantized then groups the colours into boxes and uses the mean of each. WriteEncoding
 * sends the result out, relying on both encoders to keep entry 0 for transparency when there is
 * alpha.
 */
#include "platform/GifWriter.h"

#include <QIODevice>
#include <QImage>

#include <gif_lib.h>

#include <algorithm>
#include <array>
#include <memory>
#include <new>
#include <vector>

namespace {

// Pixels less opaque than this are written as the transparent index.
constexpr int kOpaqueFrom = 128;
constexpr int kPaletteSize = 256;
// With transparency, index 0 is the transparent one and the colours follow it.
constexpr int kTransparentIndex = 0;

bool Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// Carries an encoder's result to WriteEncoding. The indices must have width times height elements
// before an encoder runs, as both write through data() and never resize.
struct Encoding
{
    std::vector<GifPixelType> indices; // one per pixel, rows from the top
    std::vector<QRgb> colours;         // the palette, transparent entry included
    bool anyTransparent = false;
};

// The picture's own colours, when they fit. One pass, which also gives every pixel its index.
bool EncodeExact(const QImage& picture, bool withAlpha, Encoding& out)
{
    constexpr quint32 kEmpty = 0xFFFFFFFFu; // never a 24-bit colour
    constexpr int kSlots = 1024;            // four times the palette: short probe chains
    std::array<quint32, kSlots> keys;
    std::array<GifPixelType, kSlots> values{};
    keys.fill(kEmpty);

    out.colours.clear();
    // The entry is reserved by the alpha channel alone, even if no pixel turns out transparent,
    // which leaves 255 for colours.
    if (withAlpha)
        out.colours.push_back(0);
    const int width = picture.width();
    quint32 lastKey = kEmpty;
    GifPixelType lastIndex = 0;
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        GifPixelType* target = out.indices.data() + size_t(y) * size_t(width);
        for (int x = 0; x < width; ++x) {
            const QRgb pixel = row[x];
            if (withAlpha && qAlpha(pixel) < kOpaqueFrom) {
                target[x] = kTransparentIndex;
                out.anyTransparent = true;
                continue;
            }
            const quint32 key = pixel & 0xFFFFFFu;
            if (key != lastKey) {
                // Multiplicative hash: the product wraps at 32 bits and its top 10 bits give a
                // slot from 0 to 1023. Key 1 lands in slot 632.
                quint32 slot = (key * 2654435761u) >> 22;
                while (keys[slot] != key && keys[slot] != kEmpty)
                    slot = (slot + 1) & (kSlots - 1);
                if (keys[slot] == kEmpty) {
                    // Tested before adding: the 256th entry still gets index 255, one more would
                    // not fit the byte. The output is then half filled and the caller must encode
                    // anew.
                    if (out.colours.size() == kPaletteSize)
                        return false;
                    keys[slot] = key;
                    values[slot] = GifPixelType(out.colours.size());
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

// Colours are gathered in cells of 6 bits per channel; each cell keeps the exact sums of what fell
// into it, so an entry that stands for one colour is that colour.
constexpr int kCellBits = 6;
constexpr int kCellCount = 1 << (3 * kCellBits);

// Keeps the top 6 bits of each channel, red highest. Red 255, green 128 and blue 3 become 63, 32
// and 0, so the cell is 63 * 4096 + 32 * 64 = 260096.
inline int CellOf(QRgb pixel)
{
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

// Plain sums, so a box's right half is found by subtracting the left half from the whole.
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
        // Equals the squared distances without visiting the pixels again. Two pixels with red 10
        // and 20 and nothing else give 500 - 30 * 30 / 2 = 50, which is 25 + 25.
        return squares - (sum[0] * sum[0] + sum[1] * sum[1] + sum[2] * sum[2]) / count;
    }
};

// A half-open range of the cell vector. The boxes cover the vector without overlap, and a split
// reorders cells only within its own box, so the other ranges stay valid.
struct Box
{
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
    // Needs a box of at least two cells, each with pixels in it. The returned position lies
    // strictly inside, so neither half is empty.
    std::array<double, 3> mean{}, spread{};
    const Totals totals = TotalsOf(cells, box.begin, box.end);
    for (int c = 0; c < 3; ++c)
        mean[c] = totals.sum[c] / totals.count;
    for (size_t i = box.begin; i < box.end; ++i) {
        for (int c = 0; c < 3; ++c) {
            const double d = double(cells[i].sum[c]) / double(cells[i].count) - mean[c];
            spread[c] += d * d * double(cells[i].count);
        }
    }
    const int channel = int(std::max_element(spread.begin(), spread.end()) - spread.begin());
    const int shift = (2 - channel) * kCellBits;
    std::sort(cells.begin() + ptrdiff_t(box.begin), cells.begin() + ptrdiff_t(box.end),
              [shift](const Cell& a, const Cell& b) {
                  return ((a.index >> shift) & ((1 << kCellBits) - 1)) <
                         ((b.index >> shift) & ((1 << kCellBits) - 1));
              });

    Totals left;
    double best = -1;
    size_t at = box.begin + 1;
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

// Reads the picture twice, first to collect colours and then to assign indices. In between, the
// box with the largest error is split until the palette is full or that box cannot be divided. It
// only ever raises anyTransparent, so the caller clears the flag beforehand.
void EncodeQuantized(const QImage& picture, bool withAlpha, Encoding& out)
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
    std::vector<Cell> cells;
    // Only occupied cells go on, which keeps later divisions by count away from zero. Their
    // position no longer tells the cell number, so it is stored.
    for (int i = 0; i < kCellCount; ++i) {
        if (grid[size_t(i)].count != 0) {
            cells.push_back(grid[size_t(i)]);
            cells.back().index = i;
        }
    }
    grid = {};

    const int first = withAlpha ? 1 : 0;
    const size_t wanted = size_t(kPaletteSize - first);
    std::vector<Box> boxes;
    // A wholly transparent picture has no cells and so no boxes; max_element then returns end()
    // and the loop stops at once.
    if (!cells.empty())
        boxes.push_back({0, cells.size(), TotalsOf(cells, 0, cells.size()).Error()});
    while (boxes.size() < wanted) {
        auto largest = std::max_element(boxes.begin(), boxes.end(),
                                        [](const Box& a, const Box& b) { return a.error < b.error; });
        if (largest == boxes.end() || largest->end - largest->begin < 2 || largest->error <= 0)
            break;
        const Box whole = *largest;
        const size_t at = SplitBox(cells, whole);
        *largest = {whole.begin, at, TotalsOf(cells, whole.begin, at).Error()};
        // Comes after the assignment through largest, since growing the vector may invalidate that
        // iterator.
        boxes.push_back({at, whole.end, TotalsOf(cells, at, whole.end).Error()});
    }

    std::vector<GifPixelType> indexOfCell(kCellCount, 0);
    out.colours.assign(size_t(first), 0);
    for (const Box& box : boxes) {
        const Totals totals = TotalsOf(cells, box.begin, box.end);
        const auto mean = [&](int c) {
            return int(totals.sum[c] / totals.count + 0.5);
        };
        const auto index = GifPixelType(out.colours.size());
        out.colours.push_back(qRgb(mean(0), mean(1), mean(2)));
        for (size_t i = box.begin; i < box.end; ++i)
            indexOfCell[size_t(cells[i].index)] = index;
    }

    // The opacity test must match the one of the first pass, or a pixel could fall in a cell that
    // has no box.
    for (int y = 0; y < picture.height(); ++y) {
        const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
        GifPixelType* target = out.indices.data() + size_t(y) * size_t(width);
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

// The output callback for giflib. A short or failed write is reported as 0 bytes, so that it
// cannot pass for a complete one.
int WriteToDevice(GifFileType* gif, const GifByteType* data, int length)
{
    auto* device = static_cast<QIODevice*>(gif->UserData);
    return device->write(reinterpret_cast<const char*>(data), length) == length ? length : 0;
}

struct MapDeleter
{
    void operator()(ColorMapObject* map) const { GifFreeMapObject(map); }
};

bool WriteEncoding(const Encoding& encoding, int width, int height, QIODevice& device, QString* error)
{
    // A GIF colour table has a power of two entries. With 100 colours bits is 7, and the 28
    // entries left of 128 stay black.
    const int bits = std::max(1, GifBitSize(int(encoding.colours.size())));
    std::vector<GifColorType> entries(size_t(1) << bits, GifColorType{0, 0, 0});
    for (size_t i = 0; i < encoding.colours.size(); ++i)
        entries[i] = {GifByteType(qRed(encoding.colours[i])), GifByteType(qGreen(encoding.colours[i])),
                      GifByteType(qBlue(encoding.colours[i]))};
    std::unique_ptr<ColorMapObject, MapDeleter> map(GifMakeMapObject(int(entries.size()), entries.data()));
    if (!map)
        return Fail(error, QStringLiteral("Out of memory."));

    int code = 0;
    GifFileType* gif = EGifOpen(&device, WriteToDevice, &code);
    if (!gif)
        return Fail(error, QString::fromLatin1(GifErrorString(code)));
    // Each exit after EGifOpen succeeds goes through here, because closing also frees gif. For
    // that reason gif->Error is copied into code first.
    const auto closeWith = [&](bool written) {
        int closeCode = 0;
        // Closing writes the trailer; a failure there is a failed write too.
        if (EGifCloseFile(gif, &closeCode) != GIF_OK && written) {
            written = false;
            code = closeCode;
        }
        return written || Fail(error, QString::fromLatin1(GifErrorString(code)));
    };

    // The version is written with the screen descriptor, so it is chosen before. Transparency
    // needs the extension block that GIF89a introduced.
    EGifSetGifVersion(gif, encoding.anyTransparent);
    if (EGifPutScreenDesc(gif, width, height, 8, 0, map.get()) != GIF_OK) {
        code = gif->Error;
        return closeWith(false);
    }
    // The control block applies to the image that follows, so it goes out before the image
    // descriptor.
    if (encoding.anyTransparent) {
        GraphicsControlBlock control{};
        control.DisposalMode = DISPOSAL_UNSPECIFIED;
        control.UserInputFlag = false;
        control.DelayTime = 0;
        control.TransparentColor = kTransparentIndex;
        GifByteType extension[4];
        const size_t length = EGifGCBToExtension(&control, extension);
        if (EGifPutExtension(gif, GRAPHICS_EXT_FUNC_CODE, int(length), extension) != GIF_OK) {
            code = gif->Error;
            return closeWith(false);
        }
    }
    if (EGifPutImageDesc(gif, 0, 0, width, height, false, nullptr) != GIF_OK) {
        code = gif->Error;
        return closeWith(false);
    }
    // The encoder masks each row in place, so it gets the rows of our own buffer.
    auto* rows = const_cast<GifPixelType*>(encoding.indices.data());
    for (int y = 0; y < height; ++y) {
        if (EGifPutLine(gif, rows + size_t(y) * size_t(width), width) != GIF_OK) {
            code = gif->Error;
            return closeWith(false);
        }
    }
    return closeWith(true);
}

} // namespace

// Returns true only after the GIF has been closed without error. On failure the device may already
// hold part of a file.
bool GifWriter::Write(const QImage& picture, QIODevice& device, QString* error)
{
    if (picture.isNull())
        return Fail(error, QStringLiteral("The picture is empty."));
    if (picture.width() > kMaxSide || picture.height() > kMaxSide)
        return Fail(error, QStringLiteral("The picture is too large for a GIF file."));

    const bool withAlpha = picture.hasAlphaChannel();
    QImage pixels = picture;
    const QImage::Format wanted = withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    // The encoders read rows as QRgb, which these two formats allow; ARGB32 also keeps the colours
    // unmultiplied by alpha.
    if (pixels.format() != wanted)
        pixels = picture.convertToFormat(wanted);
    if (pixels.isNull())
        return Fail(error, QStringLiteral("Out of memory."));

    try {
        Encoding encoding;
        encoding.indices.resize(size_t(pixels.width()) * size_t(pixels.height()));
        if (!EncodeExact(pixels, withAlpha, encoding)) {
            // The failed attempt may have set the flag. Its palette needs no clearing, as
            // EncodeQuantized assigns a new one and rewrites all indices.
            encoding.anyTransparent = false;
            EncodeQuantized(pixels, withAlpha, encoding);
        }
        return WriteEncoding(encoding, pixels.width(), pixels.height(), device, error);
    } catch (const std::bad_alloc&) {
        return Fail(error, QStringLiteral("Out of memory."));
    }
}
