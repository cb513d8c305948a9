// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "output/CancellableDevice.h"
#include "output/DemoPage.h"
#include "output/GifWriter.h"
#include "output/OutputFileSet.h"
#include "output/PopupPicture.h"
#include "output/PublishOptions.h"
#include "output/ScriptTemplate.h"
#include "platform/PictureLoader.h"
#include "platform/ScreenDpi.h"
#include "tests/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// QRgb values are 0xAARRGGBB. Both colours have alpha 255, so they can be compared directly with
// pixels read back from an opaque picture.
constexpr QRgb kLeft = 0xFF2060C0;
constexpr QRgb kRight = 0xFFE0A030;

// Two colours side by side, so that every lossless format keeps them exactly. With alpha, the top
// eight rows and the left eight columns are wholly transparent, in a colour that is not black.
QImage Background(QSize size, bool withAlpha)
{
    // The format follows the flag, so a picture without alpha has no alpha channel at all. At a
    // width of 64 the first colour fills x 0 to 31 and the second x 32 to 63, with the transparent
    // border laid over both.
    QImage picture(size, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y,
                             withAlpha && (x < 8 || y < 8) ? 0x00336699
                             : x < size.width() / 2        ? kLeft
                                                           : kRight);
    return picture;
}

// A 32-bit BMP with an alpha channel (a version 4 header with an alpha mask), which Qt reads but
// does not write.
QByteArray BmpWithAlpha(const QImage& picture)
{
    const QImage pixels = picture.convertToFormat(QImage::Format_ARGB32);
    // The pixels start after the 14 bytes of the file header and the 108 of the version 4 header,
    // at byte 122.
    const quint32 offset = 14 + 108;
    // Rows of 32-bit pixels are multiples of 4 bytes, as the format demands, so no padding is
    // added. A picture of 48 by 32 takes 6144 bytes, and the file 6266.
    const quint32 pixelBytes = quint32(pixels.width() * pixels.height() * 4);
    // Filled with zeros, so the header fields not set below hold 0.
    QByteArray bmp(offset, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(offset + pixelBytes, bmp.data() + 2);
    qToLittleEndian<quint32>(offset, bmp.data() + 10);
    qToLittleEndian<quint32>(108, bmp.data() + 14);
    qToLittleEndian<qint32>(pixels.width(), bmp.data() + 18);
    // A positive height means that the rows are stored from the bottom up, which the loop at the
    // end has to follow.
    qToLittleEndian<qint32>(pixels.height(), bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(32, bmp.data() + 28);
    qToLittleEndian<quint32>(3, bmp.data() + 30); // bit fields
    qToLittleEndian<quint32>(pixelBytes, bmp.data() + 34);
    // Red, green, blue and alpha, written one after another from byte 54. They match the layout of
    // a QRgb, so pixels need no rearranging.
    const quint32 masks[] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
    for (int i = 0; i < 4; ++i)
        qToLittleEndian<quint32>(masks[i], bmp.data() + 54 + 4 * i);
    for (int y = pixels.height() - 1; y >= 0; --y) // bottom row first
        for (int x = 0; x < pixels.width(); ++x) {
            char bytes[4];
            // Little-endian order puts blue first and alpha last, whatever the byte order of the
            // machine.
            qToLittleEndian<quint32>(pixels.pixel(x, y), bytes);
            bmp.append(bytes, 4);
        }
    return bmp;
}

// The format comes from the argument and not from the suffix, so names such as .Gif work. GIF and
// BMP with alpha go through code of this project, since Qt writes neither; the rest is left to
// QImage.
QString Save(const QString& path, const QImage& picture, const char* format)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        qFatal("cannot create %s", qPrintable(path));
    const bool saved = qstrcmp(format, "gif") == 0              ? GifWriter::Write(picture, file)
                       : qstrcmp(format, "bmp with alpha") == 0 ? file.write(BmpWithAlpha(picture)) > 0
                                                                : picture.save(&file, format);
    // Ends the program rather than returning an error, since the test would otherwise report a
    // missing source file as a fault in the output.
    if (!saved)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The text keeps its default font and style. The document takes over the object, so changing a
// design here means removing its objects and adding new ones.
void AddText(CPopupDocument& document, const QRect& rect, const QString& text)
{
    auto object = std::make_unique<CTextObject>();
    object->SetRect(rect);
    object->SetText(text);
    document.AddObject(std::move(object));
}

// The pixels the saved picture should hold: the design's rendering, opaque where it differs from
// the background as loaded. Rendered again: the writer releases its composition.
QImage Keyed(CPopupDocument& document)
{
    if (!document.RenderFinal())
        qFatal("the design does not render");
    // A deep copy, so the document's own image keeps its original alpha. Tests read that image
    // after this call to find where the text was drawn.
    QImage keyed = document.GetImage().copy();
    const QImage& pristine = document.GetPristineImage();
    // A pixel drawn from 0x00336699 to 0x0033669A is expected as 0xFF33669A, while an untouched
    // one keeps its alpha. This states the rule pixel by pixel, apart from the code under test.
    for (int y = 0; y < keyed.height(); ++y)
        for (int x = 0; x < keyed.width(); ++x)
            if (keyed.pixel(x, y) != pristine.pixel(x, y))
                keyed.setPixel(x, y, keyed.pixel(x, y) | 0xFF000000);
    return keyed;
}

// Unlike a plain comparison of images, this ignores the format and allows each colour channel to
// be off by the tolerance, but alpha must match exactly. An empty result means that the pictures
// agree.
QString FirstDifference(const QImage& actual, const QImage& expected, int tolerance)
{
    if (actual.size() != expected.size())
        return QStringLiteral("size differs");
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            const QRgb a = actual.pixel(x, y), e = expected.pixel(x, y);
            // Wholly transparent pixels have no colour to compare.
            const bool same = qAlpha(e) == 0
                                  ? qAlpha(a) == 0
                                  : qAlpha(a) == qAlpha(e) && qAbs(qRed(a) - qRed(e)) <= tolerance &&
                                        qAbs(qGreen(a) - qGreen(e)) <= tolerance &&
                                        qAbs(qBlue(a) - qBlue(e)) <= tolerance;
            if (!same)
                return QStringLiteral("(%1,%2) is %3, should be %4")
                    .arg(x)
                    .arg(y)
                    .arg(a, 8, 16, QLatin1Char('0'))
                    .arg(e, 8, 16, QLatin1Char('0'));
        }
    }
    return {};
}

// The mean difference per channel, for lossy formats.
double MeanDifference(const QImage& a, const QImage& b)
{
    // Both pictures must have the same size, which is not checked. If every red value is off by 6
    // and the others are exact, the result is 2.
    double total = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            total += qAbs(qRed(a.pixel(x, y)) - qRed(b.pixel(x, y))) +
                     qAbs(qGreen(a.pixel(x, y)) - qGreen(b.pixel(x, y))) +
                     qAbs(qBlue(a.pixel(x, y)) - qBlue(b.pixel(x, y)));
    return total / (3.0 * a.width() * a.height());
}

// Gives what a transparent picture should look like in a format without alpha. Alpha is either 0
// or 255 in the pictures passed here, so no blending is needed.
QImage OverWhite(const QImage& picture)
{
    // The conversion only drops alpha and would leave the hidden colour 0x336699 in the border, so
    // those pixels are set to white afterwards.
    QImage flat = picture.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            if (qAlpha(picture.pixel(x, y)) == 0)
                flat.setPixel(x, y, 0xFFFFFFFF);
    return flat;
}

} // namespace

// Raises the flag when the first bytes reach it, as a Cancel pressed while an encoder is writing.
class RaisesOnFirstWrite : public QBuffer
{
public:
    // Opened right away, so it can take data as soon as it exists. It keeps a reference to the
    // flag, which must outlive it.
    explicit RaisesOnFirstWrite(std::atomic_bool& flag) : m_flag(flag) { open(QIODevice::WriteOnly); }
    // Counts the writes that got through to this buffer; those refused by a device in front of it
    // do not appear.
    int writes = 0;

protected:
    // The write that raises the flag still succeeds. The encoder thus sees no error until it
    // writes again, which is the case the test is after.
    qint64 writeData(const char* data, qint64 size) override
    {
        ++writes;
        m_flag = true;
        return QBuffer::writeData(data, size);
    }

private:
    // The same flag that the cancellable device reads, so a write here affects the next write
    // there.
    std::atomic_bool& m_flag;
};

// The tests that write files each make their own temporary folder and document, so they depend on
// nothing from one another but the resolution set at the start.
class TestPopupPicture : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { SetScreenDpi(96); }

    // The values are 0xAARRGGBB: the pixel as loaded, the pixel after drawing and the pixel after
    // keying. Equal inputs keep their alpha, any difference makes the pixel opaque in its new
    // colour.
    void keying_data()
    {
        QTest::addColumn<uint>("pristine");
        QTest::addColumn<uint>("work");
        QTest::addColumn<uint>("expected");
        QTest::newRow("untouched transparent") << 0x00336699u << 0x00336699u << 0x00336699u;
        QTest::newRow("untouched half transparent") << 0x80336699u << 0x80336699u << 0x80336699u;
        // Blue goes from 99 to 9A, the smallest possible change, and must already count as drawn.
        QTest::newRow("blue changed") << 0x00336699u << 0x0033669Au << 0xFF33669Au;
        QTest::newRow("green changed") << 0x40336699u << 0x40337799u << 0xFF337799u;
        QTest::newRow("red changed") << 0x00336699u << 0x00346699u << 0xFF346699u;
        // The colour is the same and alpha alone differs; this counts as a change, and the result
        // is fully opaque.
        QTest::newRow("only alpha changed") << 0x00336699u << 0x7F336699u << 0xFF336699u;
        QTest::newRow("opaque, changed") << 0xFF336699u << 0xFF000000u << 0xFF000000u;
        QTest::newRow("opaque, untouched") << 0xFF336699u << 0xFF336699u << 0xFF336699u;
    }

    // At every column of a row that is not a whole number of blocks, so the block and the tail of
    // the row are both reached; all other pixels stay as they were.
    void keying()
    {
        QFETCH(uint, pristine);
        QFETCH(uint, work);
        QFETCH(uint, expected);
        // 37 is 32 plus 5, so it leaves a remainder for blocks of 4, 8, 16 or 32 pixels.
        constexpr int width = 37;
        QImage background(width, 3, QImage::Format_ARGB32);
        // Every pixel gets a colour of its own and alpha runs from 0 to 216. A pixel keyed by
        // mistake would become opaque and show.
        for (int x = 0; x < width; ++x)
            for (int y = 0; y < 3; ++y)
                background.setPixel(x, y, qRgba(x, y, 7, x * 6));
        for (int x = 0; x < width; ++x) {
            // Works in the middle of three rows, so a write that runs past either end of the row
            // would damage a neighbouring one.
            QImage before = background.copy();
            before.setPixel(x, 1, pristine);
            QImage after = before.copy();
            after.setPixel(x, 1, work);
            // The first image is changed in place and the second only read. Both carry the same
            // background, so the one pixel set here is the only place where they can differ.
            QVERIFY(KeyTransparency(after, before));
            QImage wanted = before.copy();
            wanted.setPixel(x, 1, expected);
            QCOMPARE(after, wanted);
        }
    }

    void keyingRefused_data()
    {
        QTest::addColumn<QImage>("pristine");
        // The same content the test itself uses, so each row differs from a valid pair in one
        // respect only: the height or the pixel format.
        const QImage work = Background(QSize(20, 10), true);
        QTest::newRow("other size") << Background(QSize(20, 11), true);
        QTest::newRow("premultiplied") << work.convertToFormat(QImage::Format_ARGB32_Premultiplied);
        QTest::newRow("8 bits") << work.convertToFormat(QImage::Format_Indexed8);
    }

    void keyingRefused()
    {
        QFETCH(QImage, pristine);
        QImage work = Background(QSize(20, 10), true);
        // In the transparent border and different from the colour there. If the call did key
        // anything before refusing, this pixel would turn opaque.
        work.setPixel(10, 5, 0x00FFFFFF);
        const QImage before = work.copy();
        QVERIFY(!KeyTransparency(work, pristine));
        // A refusal must leave the picture as it was, not half keyed.
        QCOMPARE(work, before);
    }

    // A text lying half over the transparent border: where it drew, the picture is opaque; the rest
    // of the border keeps its transparency and every untouched pixel its bytes.
    void transparentBorder_data()
    {
        QTest::addColumn<QString>("format");
        QTest::newRow("png") << "png";
        QTest::newRow("gif") << "gif";
    }

    void transparentBorder()
    {
        QFETCH(QString, format);
        QTemporaryDir folder;
        const QString background =
            Save(folder.filePath("border." + format), Background(QSize(64, 48), true), qPrintable(format));
        CPopupDocument document;
        QVERIFY(document.SetBackgroundPicture(background));
        // Covers x 0 to 59 and y 0 to 29, and with that a large part of the border on top and on
        // the left as well as opaque pixels.
        const QRect textRect(0, 0, 60, 30);
        AddText(document, textRect, QStringLiteral("WWW MMM"));
        const QString out = folder.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        QString pictureName;
        QVERIFY(WriteOutputFiles(document, out, &pictureName));

        QImage saved;
        // Reads the file back from disk, so the encoder is tested along with the keying.
        QVERIFY(PictureLoader::Load(out + '/' + pictureName, saved));
        QVERIFY(saved.hasAlphaChannel());
        // This call also renders the design again. The loop below reads the document's image and
        // relies on that rendering, so the order matters.
        const QString difference = FirstDifference(saved, Keyed(document), 0);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));

        int textOverBorder = 0;
        const QImage& pristine = document.GetPristineImage();
        for (int y = 0; y < saved.height(); ++y) {
            for (int x = 0; x < saved.width(); ++x) {
                // Compares the unkeyed rendering with the picture as loaded, so it tells where the
                // text left a mark, whatever the saved file holds.
                const bool drawn = document.GetImage().pixel(x, y) != pristine.pixel(x, y);
                // Text must stay inside its rectangle; a change elsewhere would be a rendering
                // fault and not a keying one.
                QVERIFY(!drawn || textRect.contains(x, y));
                if (drawn && (x < 8 || y < 8)) {
                    QCOMPARE(qAlpha(saved.pixel(x, y)), 255);
                    ++textOverBorder;
                } else if (!drawn && (x < 8 || y < 8)) {
                    QCOMPARE(qAlpha(saved.pixel(x, y)), 0);
                }
            }
        }
        // Makes sure a fair number of pixels were drawn over the border. If the text missed it,
        // the checks in the loop would pass without testing the keying.
        QVERIFY(textOverBorder > 20);
    }

    void formats_data()
    {
        QTest::addColumn<QString>("extension");
        QTest::addColumn<QByteArray>("sourceFormat");
        QTest::addColumn<bool>("withAlpha");
        QTest::addColumn<QByteArray>("savedFormat");
        QTest::addColumn<int>("tolerance"); // per channel; -1 for a lossy format, checked on average

        QTest::newRow("png") << ".png" << QByteArray("png") << false << QByteArray("png") << 0;
        // The suffixes vary in case because the format must be recognised regardless of it, while
        // the output name must keep it as it was.
        QTest::newRow("PNG with alpha") << ".PNG" << QByteArray("png") << true << QByteArray("png") << 0;
        QTest::newRow("bmp") << ".bmp" << QByteArray("bmp") << false << QByteArray("bmp") << 0;
        QTest::newRow("BMP") << ".BMP" << QByteArray("bmp") << false << QByteArray("bmp") << 0;
        QTest::newRow("gif") << ".gif" << QByteArray("gif") << false << QByteArray("gif") << 0;
        QTest::newRow("Gif with alpha") << ".Gif" << QByteArray("gif") << true << QByteArray("gif") << 0;
        QTest::newRow("jpg") << ".jpg" << QByteArray("jpeg") << false << QByteArray("jpeg") << -1;
        QTest::newRow("JPG") << ".JPG" << QByteArray("jpeg") << false << QByteArray("jpeg") << -1;
        QTest::newRow("jpeg") << ".jpeg" << QByteArray("jpeg") << false << QByteArray("jpeg") << -1;
        QTest::newRow("Jpeg") << ".Jpeg" << QByteArray("jpeg") << false << QByteArray("jpeg") << -1;
        // A BMP may carry alpha, but its encoder would drop it: saved opaque, and what was
        // transparent comes out white rather than black.
        QTest::newRow("bmp with alpha")
            << ".bmp" << QByteArray("bmp with alpha") << true << QByteArray("bmp") << 0;
    }

    void formats()
    {
        QFETCH(QString, extension);
        QFETCH(QByteArray, sourceFormat);
        QFETCH(bool, withAlpha);
        QFETCH(QByteArray, savedFormat);
        QFETCH(int, tolerance);

        QTemporaryDir folder;
        // The source has a name of its own, so the output can be seen to take only the suffix from
        // it.
        const QString background = Save(folder.filePath("Sunset" + extension),
                                        Background(QSize(48, 32), withAlpha), sourceFormat.constData());
        CPopupDocument document;
        QVERIFY(document.SetBackgroundPicture(background));
        AddText(document, QRect(4, 4, 40, 24), QStringLiteral("Hi there"));
        const QString out = folder.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));

        QString pictureName, pageName;
        QVERIFY(WriteOutputFiles(document, out, &pictureName, &pageName));
        const QString name = document.GetName();
        // For a design called KV_7 made from Sunset.PNG this is KV_7.PNG, with the case of the
        // suffix kept.
        QCOMPARE(pictureName, name + extension);
        QCOMPARE(pageName, name + ".html");
        // Nothing else may be in the folder, which also rules out temporary files. The script is
        // not among the files written here, although the page refers to it.
        QStringList expectedFiles{pictureName, pageName};
        expectedFiles.sort();
        QCOMPARE(Entries(out), expectedFiles);
        QVERIFY(ReadAll(out + '/' + pageName).contains("src=\"" + name.toUtf8() + ".js\""));

        QImageReader reader(out + '/' + pictureName);
        // Makes the reader ignore the suffix, so a picture saved in the wrong format under the
        // right name is found out.
        reader.setDecideFormatFromContent(true);
        QCOMPARE(reader.format(), savedFormat);
        QImage saved = reader.read();
        QVERIFY(!saved.isNull());
        // Of the formats tried with a transparent source, only PNG and GIF are expected to keep
        // the transparency; BMP comes out opaque.
        const bool keepsAlpha = withAlpha && (savedFormat == "png" || savedFormat == "gif");
        QCOMPARE(saved.hasAlphaChannel(), keepsAlpha);
        // Decoders return different pixel formats, an indexed one for instance, so both sides are
        // brought to one before comparing.
        saved = saved.convertToFormat(keepsAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // The design is rendered again for the expected picture and then, where the format has no
        // alpha, laid over white.
        const QImage expected = keepsAlpha ? Keyed(document) : OverWhite(Keyed(document));
        if (tolerance >= 0) {
            const QString difference = FirstDifference(saved, expected, tolerance);
            QVERIFY2(difference.isEmpty(), qPrintable(difference));
        } else {
            // JPEG changes pixels near sharp edges strongly but few of them, so the mean over all
            // channels is limited instead of each pixel.
            QVERIFY2(MeanDifference(saved, expected) < 6,
                     qPrintable(QString::number(MeanDifference(saved, expected))));
        }
    }

    // A GIF holds the picture's own colours when 255 entries take them, and one index for the
    // pixels less than half opaque.
    void gifPalette_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<int>("maxError"); // per channel, for the opaque pixels

        // The first 255 pixels have alpha from 128 to 255 and count as opaque, each in its own
        // colour. The last has 127 and needs the transparent index, which makes exactly 256
        // entries.
        QImage exact(16, 16, QImage::Format_ARGB32);
        for (int i = 0; i < 256; ++i)
            exact.setPixel(i % 16, i / 16,
                           i == 255 ? qRgba(1, 2, 3, 127) : qRgba(i, 255 - i, (i * 37) & 0xFF, 128 + i / 2));
        QTest::newRow("255 colours and transparency") << exact << 0;

        // Without transparency no index has to be set aside, so all 256 entries can hold colours
        // and the result must be exact.
        QImage opaque(16, 16, QImage::Format_RGB32);
        for (int i = 0; i < 256; ++i)
            opaque.setPixel(i % 16, i / 16, qRgb((i * 53) & 0xFF, i, 255 - i));
        QTest::newRow("256 colours, no alpha") << opaque << 0;

        // One colour past what the palette holds exactly: the quantized palette must still make a
        // GIF that decodes.
        QImage past(257, 1, QImage::Format_RGB32);
        // Pixel 256 repeats the red and blue of pixel 0 but has green 128 instead of 0, which
        // makes it the 257th colour.
        for (int i = 0; i < 257; ++i)
            past.setPixel(i, 0, qRgb(i & 0xFF, i >> 8 ? 128 : 0, (i * 7) & 0xFF));
        QTest::newRow("257 colours, no alpha") << past << 16;
        QImage pastWithAlpha = past.convertToFormat(QImage::Format_ARGB32);
        // The black pixel becomes transparent. The 256 remaining colours and the transparent index
        // together need one entry more than there is.
        pastWithAlpha.setPixel(0, 0, qRgba(0, 0, 0, 0));
        QTest::newRow("256 colours and transparency") << pastWithAlpha << 16;

        // The 124 opaque columns give 11904 different colours, far more than a palette holds, so
        // this tests the quality of the reduction and not only its limit.
        QImage many(128, 96, QImage::Format_ARGB32);
        for (int y = 0; y < many.height(); ++y)
            for (int x = 0; x < many.width(); ++x)
                many.setPixel(x, y, x < 4 ? 0 : qRgba(x * 2, y * 2, 255 - x - y, 255));
        QTest::newRow("many colours and transparency") << many << 16;

        QImage white(40, 30, QImage::Format_ARGB32);
        white.fill(0xFFFFFFFF);
        QTest::newRow("one colour") << white << 0;
    }

    void gifPalette()
    {
        QFETCH(QImage, picture);
        QFETCH(int, maxError);
        QByteArray data;
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        QString error;
        QVERIFY2(GifWriter::Write(picture, buffer, &error), qPrintable(error));
        buffer.close();
        // A semicolon is the byte that ends a GIF. Many decoders accept a file without it, so
        // reading the picture back would not show it missing.
        QCOMPARE(data.right(1), QByteArray(";"));

        QImage read;
        QVERIFY2(PictureLoader::LoadFromData(data, QStringLiteral("picture.gif"), read, &error),
                 qPrintable(error));
        QVERIFY(!read.isNull());
        QCOMPARE(read.size(), picture.size());
        // Semi-transparent pixels become opaque or transparent.
        QImage expected = picture.convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < expected.height(); ++y)
            for (int x = 0; x < expected.width(); ++x) {
                const QRgb pixel = expected.pixel(x, y);
                // The threshold lies at half: alpha 127 gives a transparent pixel, 128 an opaque
                // one with the colour unchanged.
                expected.setPixel(x, y, qAlpha(pixel) < 128 ? 0 : pixel | 0xFF000000);
            }
        const QString difference =
            FirstDifference(read.convertToFormat(QImage::Format_ARGB32), expected, maxError);
        QVERIFY2(difference.isEmpty(), qPrintable(difference));
    }

    void notWritten_data()
    {
        QTest::addColumn<QString>("setup");
        QTest::newRow("missing folder") << "missing";
        QTest::newRow("folder is a file") << "file";
        // The picture itself can be written in this case, so it shows whether it is left behind
        // when its page fails.
        QTest::newRow("page cannot be written") << "page";
        QTest::newRow("no picture") << "none";
    }

    // Nothing is left behind: no picture without its page, no temporary file.
    void notWritten()
    {
        QFETCH(QString, setup);
        QTemporaryDir folder;
        QString out = folder.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        // Kept outside the output folder, so that it does not turn up among the files counted at
        // the end.
        const QString source = folder.filePath(QStringLiteral("picture.png"));
        Save(source, Background(QSize(20, 20), false), "png");
        CPopupDocument document;
        if (setup != "none")
            QVERIFY(document.SetBackgroundPicture(source));
        AddText(document, QRect(0, 0, 20, 20), QStringLiteral("x"));
        const QString name = document.GetName();

        // Lists what the test itself puts into the folder; these entries must remain, and no
        // others may appear.
        QStringList planted;
        if (setup == "missing") {
            // This subfolder is not created, and writing must not create it either: the output
            // folder has to be empty afterwards.
            out += QStringLiteral("/missing");
        } else if (setup == "file") {
            QFile file(out + "/file");
            QVERIFY(file.open(QIODevice::WriteOnly));
            planted << "file";
            out += QStringLiteral("/file");
        } else if (setup == "page") {
            // A folder that already has the page's name keeps a file of that name from being put
            // there.
            QVERIFY(QDir(out).mkdir(name + ".html"));
            planted << name + ".html";
        }

        QString pictureName, pageName;
        QVERIFY(!WriteOutputFiles(document, out, &pictureName, &pageName));
        // The names are filled in even when writing fails, so a caller can say which file it was.
        // Without a picture there is no suffix to take over, and the name stands alone.
        const QString extension = setup == "none" ? QString() : QStringLiteral(".png");
        QCOMPARE(pictureName, name + extension);
        QCOMPARE(pageName, name + ".html");
        // Looks at the folder made at the start, since the path in the variable may by now point
        // below it.
        QCOMPARE(Entries(folder.filePath(QStringLiteral("out"))), planted);
    }

    // A picture the encoder refuses (wider than a GIF can be) leaves the earlier file of that name as
    // it was, and no temporary file beside it.
    void encoderRefused()
    {
        QTemporaryDir folder;
        // GIF stores the width in 16 bits, at most 65535. PNG has no such limit, so 70000 pixels
        // can be loaded as a source but not saved under the .gif name.
        const QString background =
            Save(folder.filePath(QStringLiteral("wide.png")), Background(QSize(70000, 1), false), "png");
        CPopupDocument document;
        QVERIFY(document.SetBackgroundPicture(background));
        const QString out = folder.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        const QString picturePath = out + QStringLiteral("/KV_1.gif");
        const QByteArray earlier("an earlier picture");
        {
            // The block closes the file, so its bytes are on disk before the save tries to replace
            // it.
            QFile file(picturePath);
            QVERIFY(file.open(QIODevice::WriteOnly));
            QCOMPARE(file.write(earlier), earlier.size());
        }

        QVERIFY(!SavePopupPicture(document, picturePath));
        QCOMPARE(Entries(out), QStringList{QStringLiteral("KV_1.gif")});
        // The old content must survive byte for byte, so the target may not be emptied before the
        // new picture is complete.
        QCOMPARE(ReadAll(picturePath), earlier);
    }

    // A write that runs out of room (here: the file size limit) fails and leaves the earlier file
    // whole, with no temporary file beside it.
    void repeatedSaveMatchesAFreshDesign_data()
    {
        QTest::addColumn<QList<QRect>>("first");
        QTest::addColumn<QList<QRect>>("then");

        // On a picture of 200 by 150 the two do not overlap, so text can vanish in one place while
        // the other stays untouched.
        const QRect a(10, 10, 90, 40), b(60, 70, 120, 50);
        QTest::newRow("nothing changed") << QList<QRect>{a, b} << QList<QRect>{a, b};
        // The moved rectangle covers x 20 to 139 and y 100 to 149. It overlaps its old place,
        // where old text must go and new text appear.
        QTest::newRow("one moved") << QList<QRect>{a, b} << QList<QRect>{a, b.translated(-40, 30)};
        QTest::newRow("one deleted") << QList<QRect>{a, b} << QList<QRect>{b};
        QTest::newRow("all deleted") << QList<QRect>{a, b} << QList<QRect>{};
        QTest::newRow("one added") << QList<QRect>{a} << QList<QRect>{a, b};
        // Reaches to x 249 and y 179, so the part to be restored has to be cut to the picture.
        QTest::newRow("reaching past the picture")
            << QList<QRect>{QRect(150, 120, 100, 60)} << QList<QRect>{a};
    }

    // The second save of an opaque design draws into the buffer the first one left; it must give the
    // same bytes as a design saved for the first time.
    void repeatedSaveMatchesAFreshDesign()
    {
        QFETCH(QList<QRect>, first);
        QFETCH(QList<QRect>, then);

        QTemporaryDir folder;
        const QString background =
            Save(folder.filePath("back.bmp"), Background(QSize(200, 150), false), "bmp");
        // Swaps the whole content of a design while keeping the document, and with it whatever an
        // earlier save left there.
        const auto texts = [](CPopupDocument& document, const QList<QRect>& rects) {
            document.RemoveAllObjects();
            for (const QRect& rect : rects)
                AddText(document, rect, QStringLiteral("WWW MMM www"));
        };
        CPopupDocument document;
        QVERIFY(document.SetBackgroundPicture(background));
        texts(document, first);
        // This save fills the buffer that the next one starts from; without it the test would
        // compare two first saves.
        QVERIFY(SavePopupPicture(document, folder.filePath("first.bmp")));
        texts(document, then);
        QVERIFY(SavePopupPicture(document, folder.filePath("again.bmp")));

        CPopupDocument fresh;
        QVERIFY(fresh.SetBackgroundPicture(background));
        texts(fresh, then);
        QVERIFY(SavePopupPicture(fresh, folder.filePath("fresh.bmp")));
        // Comparing whole files is possible because this BMP holds only sizes and pixels, so equal
        // pictures give equal bytes.
        QCOMPARE(ReadAll(folder.filePath("again.bmp")), ReadAll(folder.filePath("fresh.bmp")));
        // Shows that the change is visible at all. Otherwise a second save that simply wrote the
        // first picture again would pass.
        if (first != then)
            QVERIFY(ReadAll(folder.filePath("first.bmp")) != ReadAll(folder.filePath("fresh.bmp")));
    }

    void cancelStopsTheEncoder_data()
    {
        QTest::addColumn<QByteArray>("format");
        for (const char* format : {"png", "jpeg", "bmp", "gif"})
            QTest::newRow(format) << QByteArray(format);
    }

    // Every encoder stops at the first write that fails after the flag went up, and says it failed.
    void cancelStopsTheEncoder()
    {
        QFETCH(QByteArray, format);
        // Large enough that each encoder needs more than one write. A small picture could go out
        // in a single one and succeed before the flag is seen.
        const QImage picture = Background(QSize(1200, 900), false);
        // Declared before the buffer and the device that refer to it, so it is destroyed after
        // them.
        std::atomic_bool cancelled{false};
        RaisesOnFirstWrite target(cancelled);
        CancellableDevice device(target, &cancelled);
        const bool written = format == "gif" ? GifWriter::Write(picture, device)
                                             : QImageWriter(&device, format).write(picture);
        QVERIFY(!written);
        // The first write went through and raised the flag, and no later one reached the target. A
        // higher count would mean that data still gets out after a cancel.
        QCOMPARE(target.writes, 1);
    }

    void cancelledSaveWritesNothing()
    {
        QTemporaryDir folder;
        CPopupDocument document;
        QVERIFY(document.SetBackgroundPicture(
            Save(folder.filePath("back.png"), Background(QSize(64, 48), true), "png")));
        const QString out = folder.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        // Raised before the call, so this covers a cancel that arrives before any work was done.
        // The two names are not wanted here and are passed as null.
        const std::atomic_bool cancelled{true};
        QVERIFY(!WriteOutputFiles(document, out, nullptr, nullptr, &cancelled));
        QCOMPARE(Entries(out), QStringList());
    }

    void fullDisk_data()
    {
        QTest::addColumn<QString>("operation");
        // The largest size in bytes a file may reach in the child process; each row's operation
        // must need more than that.
        QTest::addColumn<int>("limit");
        QTest::newRow("picture") << "picture" << 4096;
        QTest::newRow("page") << "page" << 64;
        QTest::newRow("script") << "script" << 4096;
    }

    void fullDisk()
    {
        QFETCH(QString, operation);
        QFETCH(int, limit);
        QTemporaryDir folder;
        const QString background = Save(folder.filePath("big.bmp"), Background(QSize(64, 64), false), "bmp");
        CPopupDocument document;
        QVERIFY(document.SetBackgroundPicture(background));
        const QString out = folder.filePath(QStringLiteral("out"));
        QVERIFY(QDir().mkpath(out));
        const OutputFileSet files(document);
        // Three times the limit, 12288 bytes for the script row, so the script cannot fit whatever
        // is filled in.
        const QByteArray bigTemplate(3 * limit, 'x');
        // Writes the earlier picture and page with no limit in force. The script follows
        // separately, which makes the three files expected below.
        QVERIFY(WriteOutputFiles(document, out));
        QVERIFY(WriteScriptFile(files.ScriptPath(out), "old script", files.PictureName(),
                                files.TransparentName(), document, PublishOptions(), FillOrder::Publish));
        const QStringList before = Entries(out);
        QCOMPARE(before.size(), 3);
        QHash<QString, QByteArray> contents;
        for (const QString& name : before)
            contents[name] = ReadAll(out + '/' + name);
        // Confirms that the picture row really exceeds its limit; a smaller file would be written
        // without trouble and test nothing.
        QVERIFY(contents[files.PictureName()].size() > limit);
        // Makes the new picture differ from the saved one, so that overwriting the earlier file
        // would show in its content.
        AddText(document, QRect(0, 0, 64, 64), QStringLiteral("changed"));

        // The limit holds for a whole process, and a lowered hard limit cannot be raised again
        // without privilege. The child takes it on, and the parent can go on writing its files and
        // test log.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            // By default this signal ends the process when a file grows past the limit. Ignored,
            // it lets the write return an error, as on a full disk.
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit fileSize{rlim_t(limit), rlim_t(limit)};
            // A status of its own, so that a failure to set the limit is not taken for a result of
            // the write.
            if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
                _exit(2);
            bool written = true;
            if (operation == "picture")
                written = SavePopupPicture(document, files.PicturePath(out));
            else if (operation == "page")
                written = WriteDemoPage("new.dat", files.PagePath(out));
            else
                written =
                    WriteScriptFile(files.ScriptPath(out), bigTemplate, files.PictureName(),
                                    files.TransparentName(), document, PublishOptions(), FillOrder::Publish);
            // Leaves without running destructors: the child has a copy of the temporary folder
            // object, which would delete the files the parent is about to check. The status is 0
            // if the write failed as expected and 1 if it claimed success.
            _exit(written ? 1 : 0);
        }
        int status = 0;
        // Waits for the child to finish, since the folder may not be examined while it is still
        // writing.
        QCOMPARE(waitpid(child, &status, 0), child);
        // False if a signal ended the child, such as a crash in the error path; the status read
        // next would then mean nothing.
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0); // the write reported its failure

        // The same three names must be there, so neither a temporary file was left nor an earlier
        // one removed.
        QCOMPARE(Entries(out), before);
        for (const QString& name : before)
            QVERIFY2(ReadAll(out + '/' + name) == contents[name], qPrintable(name));
    }
};

// Runs with a GUI application, as the designs saved here contain text and need fonts. The child
// process inherits it through the fork.
QTEST_MAIN(TestPopupPicture)
#include "tst_popuppicture.moc"
