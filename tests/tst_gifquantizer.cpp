// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/GifQuantizer.h"

#include <QSet>
#include <QtTest>

namespace {

// One 6-bit cell holding many colours over most of the picture, which no split can divide, beside
// many more colours with a cell each: the palette has to come from the many.
QImage CellThatCannotSplit(bool withAlpha)
{
    QImage picture(400, 300, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            const int i = y * picture.width() + x;
            QRgb pixel = qRgb(i % 4, (i / 4) % 4, (i / 16) % 4);
            if (y >= 250) {
                const int colour = (i / 7) % 600; // 600 colours, each in its own cell
                pixel = qRgb(16 + 4 * (colour % 60), 64 + 4 * (colour / 60), 200);
            }
            if (withAlpha && x < 10)
                pixel &= 0x00FFFFFF;
            picture.setPixel(x, y, pixel);
        }
    }
    return picture;
}

} // namespace

class TestGifQuantizer : public QObject
{
    Q_OBJECT

private slots:
    void usesEveryEntry_data()
    {
        QTest::addColumn<bool>("withAlpha");
        QTest::addColumn<int>("colours");

        QTest::newRow("opaque") << false << 256;
        QTest::newRow("with a transparent index") << true << 255;
    }

    void usesEveryEntry()
    {
        QFETCH(bool, withAlpha);
        QFETCH(int, colours);

        GifQuantizer::Result result;
        GifQuantizer::Quantize(CellThatCannotSplit(withAlpha), withAlpha, result);
        QCOMPARE(int(result.colours.size()), colours + (withAlpha ? 1 : 0));
        QSet<int> used;
        for (const unsigned char index : result.indices)
            used.insert(index);
        QCOMPARE(int(used.size()), int(result.colours.size()));
        QCOMPARE(result.anyTransparent, withAlpha);
    }

    // A picture whose colours fit keeps them exactly.
    void fewColoursStayExact()
    {
        QImage picture(16, 16, QImage::Format_RGB32);
        for (int i = 0; i < 256; ++i)
            picture.setPixel(i % 16, i / 16, qRgb(i, 255 - i, (i * 7) % 256));
        GifQuantizer::Result result;
        GifQuantizer::Quantize(picture, false, result);
        for (int i = 0; i < 256; ++i)
            QCOMPARE(result.colours[result.indices[size_t(i)]] & 0xFFFFFF,
                     picture.pixel(i % 16, i / 16) & 0xFFFFFF);
    }
};

QTEST_MAIN(TestGifQuantizer)
#include "tst_gifquantizer.moc"
