// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PictureLoader.h"
#include "platform/ThumbnailLoader.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageWriter>
#include <QLoggingCategory>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <zlib.h>

#include <tuple>

namespace {

// The channels wrap at 256 through the masks, so red climbs with x until column 37, where 37 * 7 =
// 259 gives 3. The same arguments give the same pixels on each call, which lets tests encode one
// picture in several formats.
QImage GradientPicture(int width, int height, bool withAlpha)
{
    QImage picture(width, height, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            // With alpha, the top and left bands of eight pixels are fully clear and the rest is
            // opaque, so pictures wider and higher than 8 hold both kinds of pixel.
            const int alpha = withAlpha ? (x < 8 || y < 8 ? 0 : 255) : 255;
            picture.setPixel(x, y, qRgba((x * 7) & 0xFF, (y * 5) & 0xFF, (x + y) & 0xFF, alpha));
        }
    }
    return picture;
}

// A failed write ends the whole run through qFatal, so a missing encoder cannot turn into an empty
// array that a refusal test would accept. GIF input has to come from ReadSourceFile, because Qt
// has no GIF writer.
QByteArray Encoded(const QImage& picture, const char* format)
{
    QByteArray data;
    QBuffer buffer(&data);
    buffer.open(QIODevice::WriteOnly);
    QImageWriter writer(&buffer, format);
    if (!writer.write(picture))
        qFatal("cannot encode %s: %s", format, qPrintable(writer.errorString()));
    return data;
}

// The source folder is a macro joined to the slash at compile time, so the path does not depend on
// the working directory. A missing fixture ends the run.
QByteArray ReadSourceFile(const QString& relative)
{
    QFile file(QStringLiteral(QUILLORY_SOURCE_DIR "/") + relative);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("missing fixture %s", qPrintable(relative));
    return file.readAll();
}

void AppendBigEndian32(QByteArray& data, quint32 value)
{
    char bytes[4];
    qToBigEndian(value, bytes);
    data.append(bytes, 4);
}

// A PNG whose header claims a huge picture; no pixel data follows.
QByteArray PngClaiming(quint32 width, quint32 height)
{
    // The type goes in first because the checksum below covers type and data together, while the
    // length field in front of them stays outside it.
    QByteArray chunk("IHDR");
    AppendBigEndian32(chunk, width);
    AppendBigEndian32(chunk, height);
    // Eight bits a channel, colour type 6 (RGB with alpha), then compression, filter and interlace
    // methods, all zero.
    chunk.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    // The length counts only the data: 4 + 4 bytes of size and the 5 bytes after it make 13,
    // without the four of the type.
    AppendBigEndian32(png, 13);
    png += chunk;
    // The checksum is correct for whatever size was asked for; with a wrong one the header could
    // be refused for that instead of for what it claims.
    AppendBigEndian32(
        png, quint32(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()), uInt(chunk.size()))));
    return png;
}

// Writes a 14-byte file header and a 40-byte info header, 54 in all, then 16 bytes of pixels. At
// 32 bits a pixel that is data for four pixels, whatever width and height claim. Both are signed,
// as in the format, so a caller can pass negative ones.
QByteArray BmpClaiming(qint32 width, qint32 height)
{
    QByteArray bmp(54, '\0');
    bmp[0] = 'B';
    bmp[1] = 'M';
    qToLittleEndian<quint32>(54 + 16, bmp.data() + 2);
    qToLittleEndian<quint32>(54, bmp.data() + 10);
    qToLittleEndian<quint32>(40, bmp.data() + 14);
    qToLittleEndian<qint32>(width, bmp.data() + 18);
    qToLittleEndian<qint32>(height, bmp.data() + 22);
    qToLittleEndian<quint16>(1, bmp.data() + 26);
    qToLittleEndian<quint16>(32, bmp.data() + 28);
    bmp.append(16, '\x7f');
    return bmp;
}

// Changes only the size in the frame header and leaves the compressed scan alone, so the file
// stays well formed but holds far less picture than it claims. Needs a baseline JPEG; a file
// without an FF C0 marker ends the run.
QByteArray JpegClaiming(const QByteArray& validJpeg, quint16 width, quint16 height)
{
    QByteArray jpeg = validJpeg;
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        qFatal("no baseline frame header");
    // After the two marker bytes come two of length and one of precision, so the height sits at 5
    // and the width at 7. JPEG stores the height first.
    qToBigEndian(height, jpeg.data() + sof + 5);
    qToBigEndian(width, jpeg.data() + sof + 7);
    return jpeg;
}

// Overwrites the logical screen size at offsets 6 and 8 and then the size of the image itself,
// leaving the compressed pixels as they were.
QByteArray GifClaiming(const QByteArray& validGif, quint16 width, quint16 height)
{
    QByteArray gif = validGif;
    qToLittleEndian(width, gif.data() + 6);
    qToLittleEndian(height, gif.data() + 8);
    // The image descriptor carries its own size too.
    const qsizetype descriptor = gif.indexOf(',', 13);
    if (descriptor > 0) {
        qToLittleEndian(width, gif.data() + descriptor + 5);
        qToLittleEndian(height, gif.data() + descriptor + 7);
    }
    return gif;
}

// A BMP of 24-bit pixels whose rows each end in padding (three bytes a pixel, five pixels a row).
QByteArray PaddedBmp()
{
    const QByteArray bmp = Encoded(GradientPicture(5, 4, false), "bmp");
    // Five pixels of three bytes make 15, padded to 16; four such rows after 54 bytes of headers
    // give 118. Should the writer choose another depth, the tests built on this file would no
    // longer cover padding, so the run stops.
    if (qFromLittleEndian<quint16>(bmp.constData() + 28) != 24 || bmp.size() != 54 + 4 * 16)
        qFatal("the BMP writer no longer pads 24-bit rows");
    return bmp;
}

// A photograph's worth of noise, so that its PNG is many times larger than one read of the checks.
QImage NoisePicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    // A fixed seed repeats the same noise on each call and run. It must not be zero: shifts and
    // exclusive ors of zero stay zero, and the picture would be plain black.
    quint32 state = 2463534242u;
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;
            picture.setPixel(x, y, state | 0xFF000000u);
        }
    }
    return picture;
}

// The thumbnail loader reads the file itself; it refuses what the loader refuses, for the same reason.
bool ThumbnailFromFile(const QByteArray& data, const QString& fileName, QString* error)
{
    QTemporaryDir folder;
    // Only the last part of the name is kept, since the temporary folder has no subfolders:
    // "folder.png/trans.gif" is written as "trans.gif".
    const QString path = folder.filePath(QFileInfo(fileName).fileName());
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(data) != data.size())
        qFatal("cannot write %s", qPrintable(path));
    // Closing flushes what QFile still buffers. The loader opens the path by itself and could
    // otherwise see a short file and call it damaged.
    file.close();
    QImage thumbnail;
    // The callback ignores the size it is given and asks for 8 x 6 each time. Callers look only at
    // the result and the error; the thumbnail and the folder go when this returns.
    return ThumbnailLoader::LoadThumbnail(
        path, [](QSize) { return QSize(8, 6); }, thumbnail, error);
}

// A BMP header whose fields multiply past 64 bits: 2^31 - 1 pixels of 65535 bits a row, 2^31 rows.
QByteArray BmpOverflowing()
{
    // 0x80000000 as a signed height is -2^31, which BMP reads as 2^31 rows stored top down. The
    // product is about 2^31 * 2^16 * 2^31 = 2^78 bits, still past 64 bits once divided into bytes.
    QByteArray bmp = BmpClaiming(0x7FFFFFFF, qint32(0x80000000u));
    qToLittleEndian<quint16>(0xFFFF, bmp.data() + 28);
    return bmp;
}

// This and the 32-bit one below build the TIFF part of an EXIF segment, whose "II" mark declares
// little-endian numbers. The JPEG around it is big-endian, so the two kinds of helper must not be
// swapped.
void AppendLittleEndian16(QByteArray& data, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    data.append(bytes, 2);
}

void AppendLittleEndian32(QByteArray& data, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    data.append(bytes, 4);
}

// A JPEG as cameras write them: an EXIF segment right after the start of image, holding a whole
// JPEG thumbnail (with its own start and end markers) in its second directory.
QByteArray JpegWithExifThumbnail(const QByteArray& jpeg, const QByteArray& thumbnail)
{
    // The length is given because the mark ends in a zero byte, which a plain C string would drop.
    // Offsets written below count from this mark, not from the start of the JPEG.
    QByteArray tiff("II*\0", 4);
    AppendLittleEndian32(tiff, 8);  // the first directory
    AppendLittleEndian16(tiff, 0);  // holds nothing
    // The first directory starts at 8 and takes 2 bytes for its count of entries and 4 for this
    // link, so the second starts at 14.
    AppendLittleEndian32(tiff, 14); // the thumbnail's directory
    AppendLittleEndian16(tiff, 2);
    // The thumbnail follows the second directory: a 2-byte count, two entries of 12 bytes and a
    // 4-byte link from 14 on put it at 44. Adding an entry means changing the count above and this
    // sum.
    const quint32 thumbnailOffset = 14 + 2 + 2 * 12 + 4;
    for (const auto& [tag, value] : {std::pair<quint16, quint32>{0x0201, thumbnailOffset},
                                     std::pair<quint16, quint32>{0x0202, quint32(thumbnail.size())}}) {
        AppendLittleEndian16(tiff, tag);
        AppendLittleEndian16(tiff, 4); // LONG
        AppendLittleEndian32(tiff, 1);
        AppendLittleEndian32(tiff, value);
    }
    // A zero link ends the chain of directories.
    AppendLittleEndian32(tiff, 0);
    tiff += thumbnail;

    const QByteArray payload = QByteArray("Exif\0\0", 6) + tiff;
    QByteArray segment("\xFF\xE1", 2);
    // The segment length is big-endian and counts its own two bytes but not the marker. It has 16
    // bits, so the payload may be at most 65533 bytes, which limits the thumbnail a caller can
    // pass.
    segment.append(char((payload.size() + 2) >> 8)).append(char((payload.size() + 2) & 0xFF));
    segment += payload;
    // The first two bytes are the start-of-image marker; the segment goes between it and the
    // untouched rest.
    return jpeg.left(2) + segment + jpeg.mid(2);
}

// Bytes that belong to no segment, just before the frame header.
QByteArray JpegWithJunkBeforeFrame(const QByteArray& jpeg)
{
    // None of the three inserted bytes is 0xFF, so they cannot be taken for a marker or for the
    // fill bytes allowed before one. The picture must have a baseline frame header.
    const qsizetype frame = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    return jpeg.left(frame) + QByteArray("\x12\x34\x56", 3) + jpeg.mid(frame);
}

// The tests compare the whole message, so a change of wording in the loader has to be made here as
// well.
const QString kDamaged = QStringLiteral("The file is damaged or incomplete.");
const QString kTooLarge = QStringLiteral("The picture is too large.");

} // namespace

// Qt Test finds the private slots through the meta-object and runs them in turn. A slot ending in
// _data fills a table first, and the slot of the same name then runs once for each row, fetching
// columns by the names given there.
class TestPictureLoader : public QObject
{
    Q_OBJECT
private slots:
    void loadsEveryFormat_data();
    void loadsEveryFormat();
    void refusesDamagedFiles_data();
    void refusesDamagedFiles();
    void refusesOtherFormats_data();
    void refusesOtherFormats();
    void refusesPaddedJpegWithWarningsOff();
    void keepsAlphaUnpremultiplied();
    void thumbnailIsTheSmoothStretch_data();
    void thumbnailIsTheSmoothStretch();
    void refusesMissingFile();
    void loadsEverySamplePicture();
};

// Each row holds whole, valid files, some with odd but permitted extras, and the size and
// transparency the loader must report.
void TestPictureLoader::loadsEveryFormat_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("hasAlpha");

    const QByteArray jpeg = Encoded(GradientPicture(64, 48, false), "jpeg");
    QTest::newRow("png") << Encoded(GradientPicture(64, 48, false), "png") << "a.png" << QSize(64, 48)
                         << false;
    QTest::newRow("png with alpha") << Encoded(GradientPicture(64, 48, true), "png") << "a.png"
                                    << QSize(64, 48) << true;
    QTest::newRow("jpeg") << jpeg << "a.jpeg" << QSize(64, 48) << false;
    QTest::newRow("jpg in capitals") << jpeg << "A.JPG" << QSize(64, 48) << false;
    // The embedded thumbnail is 16 x 12 and the picture 64 x 48, so the expected size shows
    // whether the outer frame was measured. The thumbnail's own end marker must not pass for the
    // end of the file either.
    QTest::newRow("jpeg with an exif thumbnail")
        << JpegWithExifThumbnail(jpeg, Encoded(GradientPicture(16, 12, false), "jpeg")) << "photo.jpg"
        << QSize(64, 48) << false;
    QTest::newRow("bmp") << Encoded(GradientPicture(64, 48, false), "bmp") << "a.bmp" << QSize(64, 48)
                         << false;
    QTest::newRow("bmp with padded rows") << PaddedBmp() << "a.bmp" << QSize(5, 4) << false;
    QTest::newRow("gif with transparent colour")
        << ReadSourceFile("CustomImages/Berry_Bubble.GIF") << "Berry_Bubble.GIF" << QSize(400, 300) << true;
    // The folder's name ends in .png but the file is a GIF: only the ending of the last part of
    // the path may decide the format.
    QTest::newRow("one-pixel gif") << ReadSourceFile("resources/trans.gif") << "folder.png/trans.gif"
                                   << QSize(1, 1) << true;
    // The end chunk is looked for from the end of the file, 64 KiB at a time.
    const QByteArray png = Encoded(GradientPicture(64, 48, false), "png");
    // The last 65536 bytes hold the 65530 zeros and 6 bytes of the PNG. Its end chunk is 12 bytes
    // long, so one half lies in that read and the other in the one before.
    QTest::newRow("png whose end chunk spans two reads")
        << png + QByteArray(65530, '\0') << "a.png" << QSize(64, 48) << false;
    // Three reads cover 196608 bytes, fewer than the zeros added, so the search has to go on past
    // reads that hold nothing but zeros.
    QTest::newRow("png with 200 KB after its end chunk")
        << png + QByteArray(200000, '\0') << "a.png" << QSize(64, 48) << false;
    QTest::newRow("jpeg with 200 KB after its end")
        << jpeg + QByteArray(200000, '\0') << "a.jpg" << QSize(64, 48) << false;
}

void TestPictureLoader::loadsEveryFormat()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, fileName);
    QFETCH(QSize, size);
    QFETCH(bool, hasAlpha);

    QImage picture;
    QString error;
    QVERIFY2(PictureLoader::LoadFromData(data, fileName, picture, &error), qPrintable(error));
    QCOMPARE(picture.size(), size);
    // The loader settles on one of two formats, whichever the file used inside: a 24-bit BMP also
    // has to come out as RGB32.
    QCOMPARE(picture.format(), hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    QVERIFY2(ThumbnailFromFile(data, fileName, &error), qPrintable(error));
}

// Each row pairs broken bytes with the exact reason. Bytes that do not begin like the named format
// are "not a ... picture"; those that do, but fall short of what they promise, are damaged.
void TestPictureLoader::refusesDamagedFiles_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reason");

    const QByteArray png = Encoded(GradientPicture(200, 150, false), "png");
    const QByteArray jpeg = Encoded(GradientPicture(200, 150, false), "jpeg");
    const QByteArray bmp = Encoded(GradientPicture(200, 150, false), "bmp");
    const QByteArray gif = ReadSourceFile("CustomImages/Berry_Bubble.GIF");
    // Many reads of the checks long, so that a cut one is searched back to its start.
    const QByteArray largePng = Encoded(NoisePicture(400, 300), "png");
    const QByteArray largeJpeg = Encoded(NoisePicture(400, 300), "jpeg");

    const QList<std::tuple<const char*, const char*, QByteArray, QString>> formats = {
        {"png", "png", png, "The file is not a PNG picture."},
        {"large png", "png", largePng, "The file is not a PNG picture."},
        {"large jpeg", "jpg", largeJpeg, "The file is not a JPEG picture."},
        {"jpeg", "jpeg", jpeg, "The file is not a JPEG picture."},
        {"bmp", "bmp", bmp, "The file is not a BMP picture."},
        {"gif", "gif", gif, "The file is not a GIF picture."}};
    for (const auto& [name, extension, data, notOfItsFormat] : formats) {
        const QString fileName = QStringLiteral("picture.") + QLatin1String(extension);
        QTest::addRow("%s cut in half", name) << data.left(data.size() / 2) << fileName << kDamaged;
        // Three bytes are enough to break each ending: the PNG loses part of its last checksum,
        // the JPEG its end marker, the GIF its trailer. The BMP has rows of 600 bytes without
        // padding and loses just its last pixel.
        QTest::addRow("%s missing its last bytes", name)
            << data.left(data.size() - 3) << fileName << kDamaged;
        // Twenty bytes keep the signature, so the reason is damage and not a wrong format. In the
        // PNG they stop after the width, before the height.
        QTest::addRow("%s header only", name) << data.left(20) << fileName << kDamaged;
        QByteArray damaged = data;
        // Eight bytes are the length of the PNG signature and cover the shorter ones of the other
        // formats. The rest stays whole, so the signature alone decides the reason.
        for (int i = 0; i < 8; ++i)
            damaged[i] = char(0x5A);
        QTest::addRow("%s with a damaged signature", name) << damaged << fileName << notOfItsFormat;
    }
    // The byte cut off is padding after the last row's 15 bytes of pixels. No pixel is lost, yet
    // the file is shorter than its header says and must be refused.
    QTest::newRow("bmp with padded rows missing its last byte")
        << PaddedBmp().chopped(1) << "a.bmp" << kDamaged;
    QTest::newRow("bmp whose size overflows") << BmpOverflowing() << "a.bmp" << kDamaged;
    QTest::newRow("jpeg claiming 8000 x 8000 with a small scan")
        << JpegClaiming(Encoded(GradientPicture(64, 48, false), "jpeg"), 8000, 8000) << "a.jpg" << kDamaged;
    QTest::newRow("jpeg with junk before its frame") << JpegWithJunkBeforeFrame(jpeg) << "a.jpg" << kDamaged;
    QTest::newRow("empty") << QByteArray() << "a.png"
                           << "The file is not a PNG picture.";
    QTest::newRow("not a picture") << QByteArray("<html>plainly not a picture</html>") << "a.gif"
                                   << "The file is not a GIF picture.";
    QTest::newRow("png claiming 60000 x 60000") << PngClaiming(60000, 60000) << "a.png" << kDamaged;
    QTest::newRow("png claiming 2^31 - 1 wide") << PngClaiming(0x7FFFFFFF, 1) << "a.png" << kDamaged;
    QTest::newRow("bmp claiming 50000 x 50000") << BmpClaiming(50000, 50000) << "a.bmp" << kDamaged;
    QTest::newRow("bmp claiming a negative width") << BmpClaiming(-40, 40) << "a.bmp" << kDamaged;
    // The one row here that expects the size itself as the reason. The JPEG claiming 8000 x 8000
    // above, 64 million pixels, has to be refused as damaged instead.
    QTest::newRow("jpeg claiming 65000 x 65000") << JpegClaiming(jpeg, 65000, 65000) << "a.jpg" << kTooLarge;
    QTest::newRow("gif claiming 65535 x 65535") << GifClaiming(gif, 65535, 65535) << "a.gif" << kDamaged;
}

void TestPictureLoader::refusesDamagedFiles()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, fileName);
    QFETCH(QString, reason);
    QImage picture;
    QString error;
    QVERIFY(!PictureLoader::LoadFromData(data, fileName, picture, &error));
    // A refusal must leave the caller's picture null, not half decoded.
    QVERIFY(picture.isNull());
    QCOMPARE(error, reason);
    // Without this the comparison below could pass on the message left by the first loader.
    error.clear();
    QVERIFY(!ThumbnailFromFile(data, fileName, &error));
    QCOMPARE(error, reason);
}

// The content must be the format of the name: Qt reads many more formats, whose decoders the
// completeness checks do not cover.
void TestPictureLoader::refusesOtherFormats_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QString>("reason");

    const QImage picture = GradientPicture(32, 24, false);
    const QString notPng = QStringLiteral("The file is not a PNG picture.");
    for (const char* format : {"tiff", "webp", "ico", "xpm", "ppm"}) {
        // Stops the run when a plugin is absent, so that a format cannot drop out of the test
        // unnoticed.
        if (!QImageWriter::supportedImageFormats().contains(format))
            qFatal("no %s writer: install qt6-image-formats-plugins", format);
        QTest::addRow("%s named .png", format) << Encoded(picture, format) << "a.png" << notPng;
    }
    QTest::newRow("png named .jpg") << Encoded(picture, "png") << "a.jpg"
                                    << "The file is not a JPEG picture.";
    QTest::newRow("jpeg named .gif") << Encoded(picture, "jpeg") << "a.gif"
                                     << "The file is not a GIF picture.";
    QTest::newRow("gif named .bmp") << ReadSourceFile("resources/trans.gif") << "a.bmp"
                                    << "The file is not a BMP picture.";
    QTest::newRow("bmp named .png") << Encoded(picture, "bmp") << "a.png" << notPng;
    const QString badName = QStringLiteral("The file name does not end in .jpg, .jpeg, .png, .bmp or .gif.");
    QTest::newRow("tiff named .tiff") << Encoded(picture, "tiff") << "a.tiff" << badName;
    // For a name with no known ending the bytes do not matter: a whole PNG is refused with the
    // message about the name.
    QTest::newRow("png named .xyz") << Encoded(picture, "png") << "a.xyz" << badName;
    QTest::newRow("png without an extension") << Encoded(picture, "png") << "png" << badName;
    // Here the ending belongs to the folder, and the file "picture" has none.
    QTest::newRow("png in a folder named .png") << Encoded(picture, "png") << "x.png/picture" << badName;
}

void TestPictureLoader::refusesOtherFormats()
{
    QFETCH(QByteArray, data);
    QFETCH(QString, fileName);
    QFETCH(QString, reason);

    QImage picture;
    QString error;
    QVERIFY(!PictureLoader::LoadFromData(data, fileName, picture, &error));
    QCOMPARE(error, reason);

    // From a file the name decides the same way.
    QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    // The folder part of the name is kept here, so "x.png/picture" needs the folder x.png before
    // the file can be created.
    QVERIFY(QDir().mkpath(QFileInfo(path).absolutePath()));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
    file.close();
    QVERIFY(!PictureLoader::Load(path, picture, &error));
    QCOMPARE(error, reason);
}

// The decoder's warning is what gives a padded JPEG away; logging rules that hide it (a user's
// QT_LOGGING_RULES, say) must not let the picture through.
void TestPictureLoader::refusesPaddedJpegWithWarningsOff()
{
    const QByteArray jpeg = JpegClaiming(Encoded(GradientPicture(64, 48, false), "jpeg"), 8000, 8000);
    QLoggingCategory::setFilterRules(QStringLiteral("qt.gui.imageio.jpeg.warning=false"));
    // The rules are global to the process. The guard takes them back however the test ends, also
    // when QVERIFY returns early; otherwise later tests would run with the warning hidden.
    const auto restore = qScopeGuard([] { QLoggingCategory::setFilterRules(QString()); });
    QImage picture;
    QString error;
    QVERIFY(!PictureLoader::LoadFromData(jpeg, QStringLiteral("a.jpg"), picture, &error));
    QCOMPARE(error, kDamaged);
}

void TestPictureLoader::keepsAlphaUnpremultiplied()
{
    QImage source(4, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(200, 100, 50, 0));
    // Partial alpha shows up a detour through premultiplied pixels: 200 at alpha 64 becomes 200 *
    // 64 / 255 = 50, and back 50 * 255 / 64 = 199, which the exact comparison below catches.
    source.setPixel(1, 0, qRgba(200, 100, 50, 64));
    source.setPixel(2, 0, qRgba(200, 100, 50, 128));
    source.setPixel(3, 0, qRgba(200, 100, 50, 255));
    QImage picture;
    QVERIFY(PictureLoader::LoadFromData(Encoded(source, "png"), QStringLiteral("a.png"), picture));
    QCOMPARE(picture.format(), QImage::Format_ARGB32);
    // Starts at 1 because the colour under a fully clear pixel cannot be seen; for pixel 0 only
    // the alpha is compared.
    for (int x = 1; x < 4; ++x)
        QCOMPARE(picture.pixel(x, 0), source.pixel(x, 0));
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
}

void TestPictureLoader::thumbnailIsTheSmoothStretch_data()
{
    QTest::addColumn<QImage>("picture");
    QTest::addColumn<QString>("fileName");

    // PNG and BMP keep each pixel exactly, so the file holds the same picture from which the test
    // computes what it expects.
    QImage transparent = NoisePicture(640, 480).convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < transparent.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(transparent.scanLine(y));
        // The alpha rises from left to right, 0 at x = 0, 127 at x = 320 and 254 at x = 639, so
        // thumbnail pixels average over differing alphas.
        for (int x = 0; x < transparent.width(); ++x)
            line[x] = (line[x] & 0x00FFFFFFu) | (quint32(x * 255 / transparent.width()) << 24);
    }
    QTest::newRow("png") << NoisePicture(640, 480) << "noise.png";
    QTest::newRow("png with alpha") << transparent << "noise.png";
    QTest::newRow("bmp") << NoisePicture(640, 480) << "noise.bmp";
}

// Each thumbnail pixel averages the picture's pixels under it, whichever decoder stretches it: noise
// averages to its mean, where picking pixels would keep it noisy.
void TestPictureLoader::thumbnailIsTheSmoothStretch()
{
    QFETCH(QImage, picture);
    QFETCH(QString, fileName);
    const QByteArray format = PictureLoader::FormatForName(fileName);
    QTemporaryDir folder;
    const QString path = folder.filePath(fileName);
    QVERIFY(picture.save(path, format.constData()));

    // Neither side divides evenly (640 / 97 is about 6.6, 480 / 61 about 7.9) and the proportions
    // differ from the picture's, so whole-number steps or a kept aspect ratio would show.
    const QSize target(97, 61);
    QImage thumbnail;
    QString error;
    QVERIFY2(ThumbnailLoader::LoadThumbnail(
                 path, [&](QSize) { return target; }, thumbnail, &error),
             qPrintable(error));
    // Averaging premultiplied pixels weighs each colour by its alpha, so nearly clear pixels
    // hardly tint the result. Expected and actual image must share this format for the raw
    // comparison below.
    const QImage::Format premultiplied =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QCOMPARE(thumbnail.format(), premultiplied);
    const QImage expected = picture.convertToFormat(premultiplied)
                                .scaled(target, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    int worst = 0;
    for (int y = 0; y < target.height(); ++y) {
        for (int x = 0; x < target.width(); ++x) {
            // Reads the stored values directly; QImage::pixel would convert premultiplied ones
            // back and add rounding of its own.
            const QRgb a = reinterpret_cast<const QRgb*>(thumbnail.constScanLine(y))[x];
            const QRgb b = reinterpret_cast<const QRgb*>(expected.constScanLine(y))[x];
            for (int d :
                 {qRed(a) - qRed(b), qGreen(a) - qGreen(b), qBlue(a) - qBlue(b), qAlpha(a) - qAlpha(b)})
                worst = qMax(worst, qAbs(d));
        }
    }
    // Rounding apart.
    QVERIFY2(worst <= 2, qPrintable(QStringLiteral("worst %1").arg(worst)));
}

void TestPictureLoader::refusesMissingFile()
{
    QTemporaryDir folder;
    QImage picture;
    QString error;
    QVERIFY(!PictureLoader::Load(folder.filePath(QStringLiteral("absent.png")), picture, &error));
    QCOMPARE(error, QStringLiteral("The file does not exist."));
    // A folder with a picture's name exists and has a valid ending, so only the attempt to read it
    // can fail, and with another message than for a missing file.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder.png")));
    QVERIFY(!PictureLoader::Load(folder.filePath(QStringLiteral("folder.png")), picture, &error));
    QCOMPARE(error, QStringLiteral("The file cannot be read."));
}

void TestPictureLoader::loadsEverySamplePicture()
{
    const QDir samples(QStringLiteral(QUILLORY_SOURCE_DIR "/CustomImages"));
    const QStringList names = samples.entryList(QDir::Files);
    // With no files the loop below would pass without loading anything.
    QVERIFY(!names.isEmpty());
    // Takes whatever files the folder holds, so a new sample is covered without a change here, and
    // a file that is no picture fails the test.
    for (const QString& name : names) {
        QImage picture;
        QString error;
        QVERIFY2(PictureLoader::Load(samples.filePath(name), picture, &error),
                 qPrintable(name + ": " + error));
    }
}

// Starts only a QCoreApplication: QImage works without a window system, so these tests need no
// display.
QTEST_GUILESS_MAIN(TestPictureLoader)
#include "tst_pictureloader.moc"
