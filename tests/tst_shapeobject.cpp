// SPDX-License-Identifier: GPL-3.0-or-later
// A shape is painted the same on the canvas and in the popup picture, in its place in the list.

#include "model/CPopupDocument.h"
#include "model/CShapeObject.h"
#include "output/ImageMap.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

#include <memory>

namespace {

// Checks how shapes are drawn and what they add to the link map. Each test builds a document, adds
// shapes through AddShape and reads the result back. The painting tests use a plain background, so
// a pixel tells whether fill, border or background is on top there. A render call has to come
// before the image it produces is read: RenderDesign before GetCanvasBitmap, RenderFinal before
// GetImage.
const QColor kBackground(250, 250, 250);
// Covers x 20 to 139 and y 20 to 79. The pixel at (139, 79) is therefore the last one inside, and
// (140, 79) is already background.
const QRect kShapeRect(20, 20, 120, 60);

// PNG keeps colours exactly, so the background comes back as the same grey after loading.
QByteArray PlainPicture(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(kBackground);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "PNG");
    return bytes;
}

CShapeObject* AddShape(CPopupDocument& document, const QRect& rect, const ShapeLook& look)
{
    auto owned = std::make_unique<CShapeObject>();
    // Taken before the move empties the unique_ptr. The document owns the shape, so the returned
    // pointer is good only while the shape exists there or with whoever takes it out.
    CShapeObject* shape = owned.get();
    shape->SetRect(rect);
    shape->SetLook(look);
    document.AddObject(std::move(owned));
    return shape;
}

// QImage compares images of different formats as unequal, so both pictures are brought to one
// format first.
QImage Opaque(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

struct Pixel
{
    QPoint at;
    QColor color;
};

} // namespace

Q_DECLARE_METATYPE(ShapeLook)
Q_DECLARE_METATYPE(QList<Pixel>)

class TestShapeObject : public QObject
{
    Q_OBJECT

private slots:
    void paintedAlikeOnCanvasAndInPicture_data();
    void paintedAlikeOnCanvasAndInPicture();
    void drawnInListOrder();
    void isNoLink();
};

void TestShapeObject::paintedAlikeOnCanvasAndInPicture_data()
{
    QTest::addColumn<ShapeLook>("look");
    QTest::addColumn<QList<Pixel>>("pixels");
    const QColor red(200, 30, 30);
    const QColor navy(10, 20, 90);
    // The look lists kind, fill, fill opacity in percent, border colour, border width and corner
    // radius. The radius of 12 does not round a plain rectangle.
    QTest::newRow("rectangle") << ShapeLook{ShapeKind::Rectangle, red, 100, navy, 0, 12}
                               << QList<Pixel>{{{20, 20}, red}, {{139, 79}, red}, {{140, 79}, kBackground}};
    // The border of 3 lies inside the rectangle: x 20 to 22 is navy and x 23 is the first red
    // pixel.
    QTest::newRow("rectangle with a border")
        << ShapeLook{ShapeKind::Rectangle, red, 100, navy, 3, 12}
        << QList<Pixel>{{{20, 20}, navy}, {{22, 50}, navy}, {{23, 50}, red}, {{139, 79}, navy}};
    // Only the corner itself is cut away; the middles of the left and top sides still reach the
    // edge.
    QTest::newRow("rounded") << ShapeLook{ShapeKind::RoundedRectangle, red, 100, navy, 0, 12}
                             << QList<Pixel>{{{20, 20}, kBackground}, {{20, 50}, red}, {{80, 20}, red}};
    QTest::newRow("ellipse") << ShapeLook{ShapeKind::Ellipse, red, 100, navy, 0, 12}
                             << QList<Pixel>{{{22, 22}, kBackground},
                                             {{137, 77}, kBackground},
                                             {{80, 50}, red},
                                             {{21, 50}, red}};
    // Half of red over 250 grey: (225, 140, 140).
    QTest::newRow("half opaque") << ShapeLook{ShapeKind::Rectangle, QColor(200, 30, 30), 50, navy, 0, 0}
                                 << QList<Pixel>{{{80, 50}, QColor(225, 140, 140)}};
    // An opacity of 0 hides the fill but not the border, which stays fully navy.
    QTest::newRow("border only") << ShapeLook{ShapeKind::Rectangle, red, 0, navy, 2, 0}
                                 << QList<Pixel>{{{80, 50}, kBackground}, {{21, 50}, navy}};
}

void TestShapeObject::paintedAlikeOnCanvasAndInPicture()
{
    QFETCH(ShapeLook, look);
    QFETCH(QList<Pixel>, pixels);
    CPopupDocument document;
    QVERIFY(document.SetBackgroundData(PlainPicture({200, 100}), QStringLiteral("plain.png")));
    AddShape(document, kShapeRect, look);

    QVERIFY(document.RenderDesign());
    const QImage canvas = Opaque(document.GetCanvasBitmap());
    QVERIFY(document.RenderFinal());
    const QImage picture = Opaque(document.GetImage());
    // The two renderings must agree in every pixel, without tolerance. The list below then checks
    // that what they agree on is right.
    QVERIFY(canvas == picture);
    for (const Pixel& pixel : pixels) {
        const QColor shown = picture.pixelColor(pixel.at);
        // Blending rounds to within one step.
        const bool near = qAbs(shown.red() - pixel.color.red()) <= 1 &&
                          qAbs(shown.green() - pixel.color.green()) <= 1 &&
                          qAbs(shown.blue() - pixel.color.blue()) <= 1;
        QVERIFY2(near, qPrintable(QStringLiteral("(%1,%2) is %3, should be %4")
                                      .arg(pixel.at.x())
                                      .arg(pixel.at.y())
                                      .arg(shown.name(), pixel.color.name())));
    }
}

void TestShapeObject::drawnInListOrder()
{
    CPopupDocument document;
    QVERIFY(document.SetBackgroundData(PlainPicture({200, 100}), QStringLiteral("plain.png")));
    const QColor red(200, 30, 30);
    const QColor blue(20, 40, 200);
    AddShape(document, QRect(10, 10, 60, 60), {ShapeKind::Rectangle, red, 100, red, 0, 0});
    // The ellipse covers (60, 60) together with the red square, while (80, 80) belongs to the
    // ellipse alone.
    CShapeObject* top =
        AddShape(document, QRect(40, 40, 60, 50), {ShapeKind::Ellipse, blue, 100, blue, 0, 0});
    QVERIFY(document.RenderFinal());
    QCOMPARE(Opaque(document.GetImage()).pixelColor(60, 60), blue);

    // The same shape taken out and put back at the bottom lies under the other.
    auto taken = document.TakeObject(top);
    // Index 0 is the bottom of the stack, so the red square is now drawn later and covers the
    // overlap.
    document.InsertObject(std::move(taken), 0);
    QVERIFY(document.RenderFinal());
    QCOMPARE(Opaque(document.GetImage()).pixelColor(60, 60), red);
    QCOMPARE(Opaque(document.GetImage()).pixelColor(80, 80), blue);
}

void TestShapeObject::isNoLink()
{
    CPopupDocument document;
    document.AddObject(std::make_unique<CShapeObject>());
    document.AddObject(std::make_unique<CShapeObject>());
    // Shapes add no area, so the map has its frame and nothing inside.
    QCOMPARE(BuildImageMap(document), QByteArray("<map name='KV'></map>"));
    QCOMPARE(document.Objects().GetAt(1)->GetName(), QStringLiteral("Shape #2"));
    // This shape is given the document but not added to it. With two shapes in the list it is
    // already named as the third.
    QCOMPARE(CShapeObject(nullptr, &document).GetName(), QStringLiteral("Shape #3"));
}

QTEST_MAIN(TestShapeObject)
#include "tst_shapeobject.moc"
