#include "platform/PictureLoader.h"

#include <QBuffer>
#include <QFile>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <zlib.h>

namespace {

QImage GradientPicture(int width, int height, bool withAlpha)
{
    QImage picture(width, height, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            const int alpha = withAlpha ? (x < 8 || y < 8 ? 0 : 255) : 255;
            picture.setPixel(x, y, qRgba((x * 7) & 0xFF, (y * 5) & 0xFF, (x + y) & 0xFF, alpha));
        }
    }
    return picture;
}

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
    QByteArray chunk("IHDR");
    AppendBigEndian32(chunk, width);
    AppendBigEndian32(chunk, height);
    chunk.append(char(8)).append(char(6)).append(char(0)).append(char(0)).append(char(0));
    QByteArray png("\x89PNG\r\n\x1a\n", 8);
    AppendBigEndian32(png, 13);
    png += chunk;
    AppendBigEndian32(
        png, quint32(crc32(0, reinterpret_cast<const Bytef*>(chunk.constData()), uInt(chunk.size()))));
    return png;
}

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

QByteArray JpegClaiming(const QByteArray& validJpeg, quint16 width, quint16 height)
{
    QByteArray jpeg = validJpeg;
    const qsizetype sof = jpeg.indexOf(QByteArray("\xFF\xC0", 2));
    if (sof < 0)
        qFatal("no baseline frame header");
    qToBigEndian(height, jpeg.data() + sof + 5);
    qToBigEndian(width, jpeg.data() + sof + 7);
    return jpeg;
}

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

} // namespace

class TestPictureLoader : public QObject
{
    Q_OBJECT
private slots:
    void loadsEveryFormat_data();
    void loadsEveryFormat();
    void refusesDamagedFiles_data();
    void refusesDamagedFiles();
    void keepsAlphaUnpremultiplied();
    void refusesMissingFile();
    void loadsEverySamplePicture();
};

void TestPictureLoader::loadsEveryFormat_data()
{
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<bool>("hasAlpha");

    QTest::newRow("png") << Encoded(GradientPicture(64, 48, false), "png") << QSize(64, 48) << false;
    QTest::newRow("png with alpha") << Encoded(GradientPicture(64, 48, true), "png") << QSize(64, 48) << true;
    QTest::newRow("jpeg") << Encoded(GradientPicture(64, 48, false), "jpeg") << QSize(64, 48) << false;
    QTest::newRow("bmp") << Encoded(GradientPicture(64, 48, false), "bmp") << QSize(64, 48) << false;
    QTest::newRow("gif with transparent colour")
        << ReadSourceFile("CustomImages/Berry_Bubble.GIF") << QSize(400, 300) << true;
    QTest::newRow("one-pixel gif") << ReadSourceFile("resources/trans.gif") << QSize(1, 1) << true;
}

void TestPictureLoader::loadsEveryFormat()
{
    QFETCH(QByteArray, data);
    QFETCH(QSize, size);
    QFETCH(bool, hasAlpha);

    QImage picture;
    QString error;
    QVERIFY2(PictureLoader::LoadFromData(data, picture, &error), qPrintable(error));
    QCOMPARE(picture.size(), size);
    QCOMPARE(picture.format(), hasAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
}

void TestPictureLoader::refusesDamagedFiles_data()
{
    QTest::addColumn<QByteArray>("data");

    const QByteArray png = Encoded(GradientPicture(200, 150, false), "png");
    const QByteArray jpeg = Encoded(GradientPicture(200, 150, false), "jpeg");
    const QByteArray bmp = Encoded(GradientPicture(200, 150, false), "bmp");
    const QByteArray gif = ReadSourceFile("CustomImages/Berry_Bubble.GIF");

    const QList<std::pair<const char*, QByteArray>> formats = {
        {"png", png}, {"jpeg", jpeg}, {"bmp", bmp}, {"gif", gif}};
    for (const auto& [name, data] : formats) {
        QTest::addRow("%s cut in half", name) << data.left(data.size() / 2);
        QTest::addRow("%s missing its last bytes", name) << data.left(data.size() - 3);
        QTest::addRow("%s header only", name) << data.left(20);
        QByteArray damaged = data;
        for (int i = 0; i < 8; ++i)
            damaged[i] = char(0x5A);
        QTest::addRow("%s with a damaged signature", name) << damaged;
    }
    QTest::newRow("empty") << QByteArray();
    QTest::newRow("not a picture") << QByteArray("<html>plainly not a picture</html>");
    QTest::newRow("png claiming 60000 x 60000") << PngClaiming(60000, 60000);
    QTest::newRow("png claiming 2^31 - 1 wide") << PngClaiming(0x7FFFFFFF, 1);
    QTest::newRow("bmp claiming 50000 x 50000") << BmpClaiming(50000, 50000);
    QTest::newRow("bmp claiming a negative width") << BmpClaiming(-40, 40);
    QTest::newRow("jpeg claiming 65000 x 65000") << JpegClaiming(jpeg, 65000, 65000);
    QTest::newRow("gif claiming 65535 x 65535") << GifClaiming(gif, 65535, 65535);
}

void TestPictureLoader::refusesDamagedFiles()
{
    QFETCH(QByteArray, data);
    QImage picture;
    QVERIFY(!PictureLoader::LoadFromData(data, picture));
    QVERIFY(picture.isNull());
}

void TestPictureLoader::keepsAlphaUnpremultiplied()
{
    QImage source(4, 1, QImage::Format_ARGB32);
    source.setPixel(0, 0, qRgba(200, 100, 50, 0));
    source.setPixel(1, 0, qRgba(200, 100, 50, 64));
    source.setPixel(2, 0, qRgba(200, 100, 50, 128));
    source.setPixel(3, 0, qRgba(200, 100, 50, 255));
    QImage picture;
    QVERIFY(PictureLoader::LoadFromData(Encoded(source, "png"), picture));
    QCOMPARE(picture.format(), QImage::Format_ARGB32);
    for (int x = 1; x < 4; ++x)
        QCOMPARE(picture.pixel(x, 0), source.pixel(x, 0));
    QCOMPARE(qAlpha(picture.pixel(0, 0)), 0);
}

void TestPictureLoader::refusesMissingFile()
{
    QTemporaryDir folder;
    QImage picture;
    QString error;
    QVERIFY(!PictureLoader::Load(folder.filePath(QStringLiteral("absent.png")), picture, &error));
    QVERIFY(!error.isEmpty());
    QVERIFY(!PictureLoader::Load(folder.path(), picture));
}

void TestPictureLoader::loadsEverySamplePicture()
{
    const QDir samples(QStringLiteral(QUILLORY_SOURCE_DIR "/CustomImages"));
    const QStringList names = samples.entryList(QDir::Files);
    QVERIFY(!names.isEmpty());
    for (const QString& name : names) {
        QImage picture;
        QString error;
        QVERIFY2(PictureLoader::Load(samples.filePath(name), picture, &error),
                 qPrintable(name + ": " + error));
    }
}

QTEST_GUILESS_MAIN(TestPictureLoader)
#include "tst_pictureloader.moc"
