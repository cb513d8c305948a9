// SPDX-License-Identifier: GPL-3.0-or-later
// A placed picture is painted the same on the canvas and in the popup picture, its transparency kept,
// and the picture loader refuses for it what it refuses for a background.

#include "model/CPictureObject.h"
#include "model/CPopupDocument.h"
#include "output/DesignFile.h"
#include "output/GifWriter.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

#include <memory>

namespace {

// Five steps short of white in each channel, so a comparison with no tolerance can tell the
// background seen through a picture from white in the picture itself.
const QColor kBackground(250, 250, 250);
const QColor kGreen(20, 160, 60);
// Five times the 8 x 6 test picture in both directions. It covers columns 20 to 59 and rows 20 to
// 49.
const QRect kPlace(20, 20, 40, 30);

QByteArray Encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt reads GIF but does not write it.
    if (QByteArray(format) == "GIF")
        GifWriter::Write(picture, buffer);
    else
        picture.save(&buffer, format);
    return bytes;
}

QByteArray PlainBackground()
{
    QImage picture(200, 100, QImage::Format_RGB32);
    picture.fill(kBackground);
    return Encoded(picture, "PNG");
}

// Green on the left half, clear (or white where the format has no alpha) on the right.
QImage HalfGreen(bool alpha)
{
    QImage picture(8, 6, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Filling first gives each pixel a value, since a new QImage starts uninitialised; the loop
    // then paints columns 0 to 3 green.
    picture.fill(alpha ? QColor(Qt::transparent) : QColor(Qt::white));
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width() / 2; ++x)
            picture.setPixelColor(x, y, kGreen);
    return picture;
}

// Brings both renderings to one format, so that comparing them compares colours and not how each
// image is stored.
QImage Opaque(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// The tolerance applies to red, green and blue separately, both ends included; alpha is ignored.
bool Near(const QColor& a, const QColor& b, int tolerance)
{
    return qAbs(a.red() - b.red()) <= tolerance && qAbs(a.green() - b.green()) <= tolerance &&
           qAbs(a.blue() - b.blue()) <= tolerance;
}

} // namespace

class TestPictureObject : public QObject
{
    Q_OBJECT

private slots:
    void paintedAlikeOnCanvasAndInPicture_data();
    void paintedAlikeOnCanvasAndInPicture();
    void refusedAsForBackgrounds_data();
    void refusedAsForBackgrounds();
    void clipboardCarriesTheFile();
};

// The column "right" is the colour expected over the right half: the background where the picture
// is clear there, otherwise the picture's own white.
void TestPictureObject::paintedAlikeOnCanvasAndInPicture_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QColor>("right");
    QTest::addColumn<int>("tolerance");
    QTest::newRow("png with alpha") << "logo.png" << Encoded(HalfGreen(true), "PNG") << kBackground << 0;
    QTest::newRow("png") << "logo.PNG" << Encoded(HalfGreen(false), "PNG") << QColor(Qt::white) << 0;
    QTest::newRow("bmp") << "logo.bmp" << Encoded(HalfGreen(false), "BMP") << QColor(Qt::white) << 0;
    QTest::newRow("gif") << "logo.gif" << Encoded(HalfGreen(false), "GIF") << QColor(Qt::white) << 0;
    // JPEG is lossy and blurs the edge between green and white, so this row alone allows a
    // difference.
    QTest::newRow("jpeg") << "photo.jpg" << Encoded(HalfGreen(false), "JPEG") << QColor(Qt::white) << 12;
}

void TestPictureObject::paintedAlikeOnCanvasAndInPicture()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QColor, right);
    QFETCH(int, tolerance);
    CPopupDocument document;
    QVERIFY(document.SetBackgroundData(PlainBackground(), QStringLiteral("plain.png")));
    auto picture = std::make_unique<CPictureObject>();
    QString error;
    QVERIFY2(picture->SetPicture(bytes, fileName, &error), qPrintable(error));
    QCOMPARE(picture->GetDefaultSize(), QSize(8, 6));
    picture->SetRect(kPlace);
    // Ownership passes to the document and the local pointer is null afterwards, so the size is
    // checked and the place set before this.
    document.AddObject(std::move(picture));

    // Each rendering is made before its image is fetched: RenderDesign for the canvas, RenderFinal
    // for the popup picture.
    QVERIFY(document.RenderDesign());
    const QImage canvas = Opaque(document.GetCanvasBitmap());
    QVERIFY(document.RenderFinal());
    const QImage shown = Opaque(document.GetImage());
    // Compares every pixel, so the checks below need to look at only one of the two images.
    QVERIFY(canvas == shown);
    // Stretched five times across: the left half green, the right half the picture's own or the
    // background through it; the background around it untouched.
    QVERIFY2(Near(shown.pixelColor(25, 35), kGreen, tolerance), qPrintable(shown.pixelColor(25, 35).name()));
    // Column 55 shows source column (55 - 20) / 5 = 7 and column 25 shows column 1, both well away
    // from the seam at 40, where scaling may mix the colours.
    QVERIFY2(Near(shown.pixelColor(55, 35), right, tolerance), qPrintable(shown.pixelColor(55, 35).name()));
    // 19 is the last column before the picture, 60 the first after it and row 50 the first below,
    // so a picture painted one pixel too large is caught.
    QCOMPARE(shown.pixelColor(19, 35), kBackground);
    QCOMPARE(shown.pixelColor(60, 35), kBackground);
    QCOMPARE(shown.pixelColor(25, 50), kBackground);
}

void TestPictureObject::refusedAsForBackgrounds_data()
{
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    const QByteArray png = Encoded(HalfGreen(true), "PNG");
    QTest::newRow("another format than its name") << "logo.jpg" << png << "The file is not a JPEG picture.";
    QTest::newRow("a name no picture has")
        << "logo.tiff" << png << "The file name does not end in .jpg, .jpeg, .png, .bmp or .gif.";
    QTest::newRow("cut short") << "logo.png" << png.left(png.size() / 2)
                               << "The file is damaged or incomplete.";
}

// A refused picture must leave the object empty: neither the decoded image nor the file's bytes
// may be kept.
void TestPictureObject::refusedAsForBackgrounds()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    CPictureObject picture;
    QString error;
    QVERIFY(!picture.SetPicture(bytes, fileName, &error));
    QCOMPARE(error, reason);
    QVERIFY(picture.GetImage().isNull());
    QVERIFY(picture.GetData().isEmpty());
}

void TestPictureObject::clipboardCarriesTheFile()
{
    CPictureObject picture;
    const QByteArray bytes = Encoded(HalfGreen(true), "PNG");
    QVERIFY(picture.SetPicture(bytes, QStringLiteral("logo.png")));
    picture.SetRect(kPlace);
    // The object's state goes to JSON and back, as a copy and paste would take it.
    const QByteArray json = DesignFile::ObjectsToJson({DesignObjectState::Capture(picture)});
    QList<DesignObjectState> read;
    QVERIFY(DesignFile::ObjectsFromJson(json, read));
    QCOMPARE(read.size(), 1);
    // The file's own bytes must return unchanged, not a picture encoded anew.
    QCOMPARE(read[0].pictureData, bytes);
    QCOMPARE(read[0].pictureFileName, QStringLiteral("logo.png"));
    QCOMPARE(read[0].rect, kPlace);

    // What the loader refuses never comes in by the clipboard either.
    QByteArray damaged = json;
    // The name stands as plain text in the JSON, so replacing it leaves PNG bytes under a .gif
    // name, which the loader refuses as another format.
    damaged.replace("logo.png", "logo.gif");
    QVERIFY(!DesignFile::ObjectsFromJson(damaged, read));
}

QTEST_MAIN(TestPictureObject)
#include "tst_pictureobject.moc"
