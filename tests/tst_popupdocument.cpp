// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CAreaObject.h"
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "platform/DrawingSurface.h"
#include "platform/ScreenDpi.h"
#include "res/CommandIds.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QThread>
#include <QtTest>

#include <memory>
#include <optional>
#include <type_traits>

namespace {

// An opaque picture with no two neighbours alike, so that a misplaced pixel shows.
QImage OpaquePicture(int width, int height)
{
    // Red steps by 7 along a row and by 1 down a column, so neighbours differ in red alone: (0,0)
    // is (0,40,90), (1,0) is (7,40,93) and (0,1) is (1,45,92).
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y,
                             qRgb((x * 7 + y) & 0xFF, (y * 5 + 40) & 0xFF, (x * 3 + y * 2 + 90) & 0xFF));
    return picture;
}

// Opaque in the middle, wholly transparent in a border of 8 pixels.
QImage FramedPicture(int width, int height)
{
    QImage picture(width, height, QImage::Format_ARGB32);
    // A QImage made from a size holds undefined pixels, so the border has to be filled; the loop
    // writes only the middle.
    picture.fill(Qt::transparent);
    // A width or height of 16 or less leaves no middle, and the picture is then transparent
    // throughout. The first opaque pixel, (8,8), is (30,72,200), since 8 * 9 is 72.
    for (int y = 8; y < height - 8; ++y)
        for (int x = 8; x < width - 8; ++x)
            picture.setPixel(x, y, qRgba(30, (x * 9) & 0xFF, 200, 255));
    return picture;
}

// QImage picks the format from the suffix of the name. A second call with the same name overwrites
// the file, which the data-driven tests do for each row. Failure ends the program, as a test
// cannot go on without its input.
QString Save(const QTemporaryDir& dir, const QString& name, const QImage& picture)
{
    const QString path = dir.filePath(name);
    if (!picture.save(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Stores raw bytes without any encoding, which is how the broken pictures are made. The file is
// closed on return, so the caller can open the path at once.
QString Write(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    const QString path = dir.filePath(name);
    QFile file(path);
    // A short write counts as a failure too; otherwise a test might read a file broken in a way it
    // did not intend.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size())
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Empty when equal, else where and how they first differ.
QString Difference(const QImage& actual, const QImage& expected)
{
    // pixel() converts whatever is stored to a QRgb, so a wrong format would not show in the loop
    // and is checked here. Two null images count as equal, so callers check first that rendering
    // succeeded.
    if (actual.size() != expected.size() || actual.format() != expected.format())
        return QStringLiteral("size or format differs");
    int count = 0;
    QString first;
    for (int y = 0; y < actual.height(); ++y) {
        for (int x = 0; x < actual.width(); ++x) {
            if (actual.pixel(x, y) != expected.pixel(x, y)) {
                // The counter runs on over all differing pixels, but the text is built for the
                // first alone, in row order.
                if (count++ == 0)
                    first = QStringLiteral("(%1,%2) is %3, should be %4")
                                .arg(x)
                                .arg(y)
                                .arg(actual.pixel(x, y), 8, 16, QLatin1Char('0'))
                                .arg(expected.pixel(x, y), 8, 16, QLatin1Char('0'));
            }
        }
    }
    return count ? QStringLiteral("%1 pixels differ, first %2").arg(count).arg(first) : QString();
}

// Collects the differing pixels as a region of 1 by 1 rectangles, so that tests can subtract and
// compare places without regard to colour. The reference must be at least as large as the image,
// since no size is checked. A difference in alpha alone counts as a change.
QRegion ChangedPixels(const QImage& image, const QImage& reference)
{
    QRegion changed;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, y) != reference.pixel(x, y))
                changed += QRect(x, y, 1, 1);
    return changed;
}

// Builds the object completely before handing it over. The document owns it afterwards; the
// returned pointer is for further changes and must not be deleted by the caller. The text is
// ignored for any type other than CTextObject.
template <typename Object>
Object* AddObject(CPopupDocument& document, const QRect& rect, const QString& text = {})
{
    auto owned = std::make_unique<Object>();
    // Taken before the move below, which leaves the unique_ptr empty.
    Object* object = owned.get();
    object->SetRect(rect);
    // Decided at compile time, so an Object other than CTextObject needs no SetText.
    if constexpr (std::is_same_v<Object, CTextObject>)
        object->SetText(text);
    document.AddObject(std::move(owned));
    return object;
}

// A design with both kinds of object overlapping one another and the picture's edges.
void AddMixedObjects(CPopupDocument& document)
{
    // The order fixes the indexes the move tests use: 0, 2 and 4 are areas, 1, 3 and 5 are texts.
    // Inserting an object in between would make those rows move the wrong one.
    AddObject<CAreaObject>(document, QRect(10, 10, 100, 25));
    AddObject<CTextObject>(document, QRect(30, 20, 120, 40), QStringLiteral("Hello world,\r\nsecond line"));
    AddObject<CAreaObject>(document, QRect(60, 50, 80, 40));
    // Starts at the left edge. Its style and size are set after it has joined the document, so
    // changes made through the kept pointer must show in the next rendering.
    CTextObject* bold = AddObject<CTextObject>(document, QRect(0, 90, 130, 50),
                                               QStringLiteral("Quillory & friends wrap around here"));
    bold->ApplyStyle(TextStyle::Bold);
    bold->SetPointSize(12);
    // On the picture of 200 by 150 used with this design, it spans x 150 to 229, so its right edge
    // is cut off.
    AddObject<CAreaObject>(document, QRect(150, 100, 80, 30)); // beyond the right edge
    AddObject<CTextObject>(document, QRect(140, 5, 70, 70), QStringLiteral("Edge text cut off at the right"));
}

// One step of a drag: the object's index in the list and its whole new rectangle, not an offset
// from the old one.
struct Move
{
    int index;
    QRect to;
};

} // namespace

// The test data passes these types through QVariant, which needs them known to Qt's type system.
// The macro specialises a Qt template and so must stand outside the namespace above.
Q_DECLARE_METATYPE(QList<Move>)
Q_DECLARE_METATYPE(std::optional<QRegion>)

class TestPopupDocument : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this once before the other slots, which rely on the resolution and the picture
    // it sets up.
    void initTestCase();

    void nameIsTickBased();
    void newDesignGetsNewName();

    void newNameWithinOneTickDiffers();
    void objectListKeepsOrder();
    void objectListIgnoresForeignAndMissing();
    // Qt Test runs the slot ending in _data first and then the test itself once for each row added
    // there.
    void hitTest_data();
    void hitTest();

    void noPictureNoRendering();
    void failedPictureLeavesNone_data();
    void failedPictureLeavesNone();

    void finalModeLeavesNoAreaMarks();
    void textLandsAlikeInBothModes();
    void transparencyIsWhiteOnCanvasKeptInPicture();
    void nextPictureOfTheSameSizeReplacesTheLast_data();
    void nextPictureOfTheSameSizeReplacesTheLast();

    void movesRenderedByDirtyRectsMatchFullRendering_data();
    void movesRenderedByDirtyRectsMatchFullRendering();
    void dirtyRenderingChangesOnlyDirtyPixels_data();
    void dirtyRenderingChangesOnlyDirtyPixels();
    void focusRectInvertedTwiceRestores_data();
    void focusRectInvertedTwiceRestores();

private:
    // Shared by all tests of this class and deleted with its files when the test object goes.
    // Tests must therefore not reuse a file name whose content another one still needs.
    QTemporaryDir m_dir;
    // A picture of 200 by 150 pixels, written once and only read afterwards.
    QString m_opaquePath;
};

void TestPopupDocument::initTestCase()
{
    // Set before any document is made, so that point sizes turn into the same number of pixels in
    // every test.
    SetScreenDpi(96);
    // If this fails, the slot returns and Qt Test runs none of the tests, rather than letting each
    // fail for want of a folder.
    QVERIFY(m_dir.isValid());
    m_opaquePath = Save(m_dir, QStringLiteral("opaque.png"), OpaquePicture(200, 150));
}

void TestPopupDocument::nameIsTickBased()
{
    CPopupDocument document;
    const QString name = document.GetName();
    // The anchored pattern must match the whole name and allows no leading zero: KV_0 and KV_120
    // match, KV_007 and KV_12a do not.
    const QRegularExpressionMatch match =
        QRegularExpression(QRegularExpression::anchoredPattern(QStringLiteral("KV_(0|[1-9][0-9]*)")))
            .match(name);
    QVERIFY2(match.hasMatch(), qPrintable(name));
    bool ok = false;
    // The pattern puts no bound on the digits; the conversion fails for anything above 4294967295.
    match.captured(1).toUInt(&ok);
    QVERIFY2(ok, "the tick fits 32 bits");

    // Adding, removing and clearing objects must leave the name alone, as it belongs to the design
    // and not to its content.
    CDesignObject* area = AddObject<CAreaObject>(document, QRect(0, 0, 10, 10));
    AddObject<CTextObject>(document, QRect(0, 0, 10, 10));
    document.RemoveObject(area);
    document.RemoveAllObjects();
    QCOMPARE(document.GetName(), name);
}

void TestPopupDocument::newDesignGetsNewName()
{
    CPopupDocument document;
    const QString first = document.GetName();
    // Lets the millisecond clock move on, so this covers the ordinary case of two names from
    // different ticks. The next test covers two names within one tick.
    QThread::msleep(3);
    document.NewName();
    QVERIFY(document.GetName() != first);
    QVERIFY(document.GetName().startsWith(QLatin1String("KV_")));
}

void TestPopupDocument::newNameWithinOneTickDiffers()
{
    // Many in a row: most fall within the same millisecond as the one before.
    CPopupDocument document;
    for (int i = 0; i < 1000; ++i) {
        // Each name is compared with the one just before it, so a clash between names further
        // apart would not be noticed here.
        const QString before = document.GetName();
        document.NewName();
        QVERIFY2(document.GetName() != before, qPrintable(before));
    }
}

void TestPopupDocument::objectListKeepsOrder()
{
    CPopupDocument document;
    // A separate list that refers to the document, so the indexes below are not affected by the
    // document's own objects.
    CObjectList list(&document);
    auto first = std::make_unique<CAreaObject>(nullptr, &document);
    CAreaObject* firstRaw = first.get();
    QCOMPARE(list.Add(std::move(first)), 0);
    QCOMPARE(firstRaw->GetDocument(), &document);
    // Made without a document, unlike the first object: Add has to set it, as the check after the
    // insertion shows.
    auto second = std::make_unique<CTextObject>();
    CTextObject* secondRaw = second.get();
    QCOMPARE(list.Add(std::move(second)), 1);
    QCOMPARE(secondRaw->GetDocument(), &document);
    QCOMPARE(list.Add(std::make_unique<CAreaObject>(nullptr, &document)), 2);

    // Both sides of the valid range 0 to 2 are tried; an index outside it gives a null pointer.
    QCOMPARE(list.GetAt(-1), nullptr);
    QCOMPARE(list.GetAt(3), nullptr);
    // Later objects move down by one: the text goes from index 1 to 0 and the last area from 2 to
    // 1.
    list.RemoveAt(0);
    QCOMPARE(list.GetCount(), 2);
    QCOMPARE(list.GetAt(0), secondRaw);
    QCOMPARE(list.GetAt(1)->GetName(), QStringLiteral("Link #2"));
}

void TestPopupDocument::objectListIgnoresForeignAndMissing()
{
    CPopupDocument document;
    CObjectList list(&document);
    // Removing from an empty list must do nothing, both for the whole list and for an index.
    list.RemoveAll();
    list.RemoveAt(0);
    QCOMPARE(list.GetCount(), 0);

    list.Add(std::make_unique<CAreaObject>());
    CPopupDocument other;
    // Belongs to the other document, which must still hold it at the end.
    CTextObject* foreign = AddObject<CTextObject>(other, QRect());
    // Lives on the stack and in no list. Remove must look an object up before letting go of it,
    // since deleting this one would be undefined behaviour.
    CAreaObject loose;
    list.Remove(foreign);
    list.Remove(&loose);
    list.Remove(nullptr);
    // With one object in the list, index 1 is the first one past the end.
    list.RemoveAt(1);
    list.RemoveAt(-1);
    QCOMPARE(list.GetCount(), 1);
    QCOMPARE(other.Objects().GetAt(0), foreign);
}

void TestPopupDocument::hitTest_data()
{
    QTest::addColumn<QList<QRect>>("rects");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<int>("hit");

    // A QRect of width 100 starting at x 10 covers 10 to 109. The first rectangle thus covers x 10
    // to 109 and y 10 to 34, the second x 50 to 89 and y 20 to 59. The points below lie on or just
    // past these limits.
    const QList<QRect> overlapping{QRect(10, 10, 100, 25), QRect(50, 20, 40, 40)};
    QTest::newRow("no objects") << QList<QRect>{} << QPoint(5, 5) << -1;
    QTest::newRow("overlap gives the later") << overlapping << QPoint(60, 30) << 1;
    QTest::newRow("lower one alone") << overlapping << QPoint(20, 15) << 0;
    QTest::newRow("upper one alone") << overlapping << QPoint(60, 50) << 1;
    QTest::newRow("left and top edges inside") << overlapping << QPoint(10, 10) << 0;
    QTest::newRow("right edge outside") << overlapping << QPoint(110, 15) << -1;
    QTest::newRow("last column inside") << overlapping << QPoint(109, 15) << 0;
    QTest::newRow("bottom edge outside") << overlapping << QPoint(20, 35) << -1;
    QTest::newRow("bottom edge of upper, inside lower") << overlapping << QPoint(60, 60) << -1;
    QTest::newRow("miss") << overlapping << QPoint(5, 5) << -1;
}

void TestPopupDocument::hitTest()
{
    QFETCH(QList<QRect>, rects);
    QFETCH(QPoint, point);
    QFETCH(int, hit);

    CPopupDocument document;
    for (int i = 0; i < rects.size(); ++i) {
        // The kinds alternate, so index 0 is an area and index 1 a text; a hit must depend on
        // place and order, not on the kind.
        if (i % 2)
            AddObject<CTextObject>(document, rects[i]);
        else
            AddObject<CAreaObject>(document, rects[i]);
    }
    // The result is the index in the list, with -1 for a miss. Where objects overlap, the one
    // added later lies on top and wins.
    QCOMPARE(document.HitTest(point), hit);
}

// Having objects is not enough to render: without a picture both modes report failure, for full
// and partial rendering alike, and the images stay null.
void TestPopupDocument::noPictureNoRendering()
{
    CPopupDocument document;
    AddObject<CAreaObject>(document, QRect(0, 0, 10, 10));
    QVERIFY(!document.HasPicture());
    QCOMPARE(document.GetPictureSize(), QSize(0, 0));
    QVERIFY(!document.RenderDesign());
    QVERIFY(!document.RenderDesign({QRect(0, 0, 5, 5)}));
    QVERIFY(!document.RenderFinal());
    QVERIFY(document.GetCanvasBitmap().isNull());
    QVERIFY(document.GetImage().isNull());
}

void TestPopupDocument::failedPictureLeavesNone_data()
{
    QTest::addColumn<QString>("path");

    QTest::newRow("missing") << m_dir.filePath(QStringLiteral("missing.png"));
    // The 8 bytes of the PNG signature and 21 bytes of text make the 29. The start passes for a
    // PNG, so the failure has to come from the decoder.
    QTest::newRow("corrupt") << Write(m_dir, QStringLiteral("corrupt.png"),
                                      QByteArray("\x89PNG\r\n\x1a\nthis is not a picture", 29));
    QByteArray png;
    {
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        OpaquePicture(64, 64).save(&buffer, "PNG");
    }
    // Half the file keeps a valid header, so the size can be read before the pixel data runs out.
    // A partly decoded picture must not be accepted.
    QTest::newRow("truncated") << Write(m_dir, QStringLiteral("truncated.png"), png.left(png.size() / 2));
}

void TestPopupDocument::failedPictureLeavesNone()
{
    QFETCH(QString, path);

    CPopupDocument document;
    AddObject<CTextObject>(document, QRect(5, 5, 80, 30), QStringLiteral("text"));
    // The document first gets a good picture and both renderings, so that there is something the
    // failed load has to clear.
    QVERIFY(document.SetBackgroundPicture(m_opaquePath));
    QVERIFY(document.RenderDesign());
    QVERIFY(document.RenderFinal());

    // A failed load does not fall back to the earlier picture: the document ends up as if it had
    // never had one, with every image null.
    QVERIFY(!document.SetBackgroundPicture(path));
    QCOMPARE(document.GetPictureSize(), QSize(0, 0));
    QVERIFY(!document.HasPicture());
    QVERIFY(!document.RenderDesign());
    QVERIFY(!document.RenderFinal());
    QVERIFY(document.GetCanvasBitmap().isNull());
    QVERIFY(document.GetBackgroundBitmap().isNull());
    QVERIFY(document.GetImage().isNull());
    QVERIFY(document.GetPristineImage().isNull());

    // With no picture, painting the canvas must leave the target alone. The green fill would show
    // if anything were drawn at the corner.
    QImage target(20, 20, QImage::Format_RGB32);
    target.fill(Qt::green);
    {
        // The block ends the painter before the target's pixels are read.
        QPainter painter(&target);
        document.PaintCanvas(painter, QPoint(0, 0));
    }
    QCOMPARE(target.pixel(0, 0), qRgb(0, 255, 0));
}

void TestPopupDocument::finalModeLeavesNoAreaMarks()
{
    CPopupDocument document;
    QVERIFY(document.SetBackgroundPicture(m_opaquePath));
    AddObject<CAreaObject>(document, QRect(10, 10, 100, 25));
    AddObject<CAreaObject>(document, QRect(50, 20, 60, 60));
    // Reaches to x 229 and y 189, past the picture of 200 by 150, so cut-off marks are covered
    // too.
    AddObject<CAreaObject>(document, QRect(170, 130, 60, 60));

    QVERIFY(document.RenderDesign());
    // Makes sure the areas are drawn at all in design mode. Without this the comparison below
    // would also pass if areas had no marks anywhere.
    QVERIFY2(!Difference(document.GetCanvasBitmap(), document.GetBackgroundBitmap()).isEmpty(),
             "areas are outlined on the canvas");
    QVERIFY(document.RenderFinal());
    // The picture for output must equal the one loaded, pixel for pixel, although the canvas was
    // rendered with marks just before.
    const QString difference = Difference(document.GetImage(), document.GetPristineImage());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPopupDocument::textLandsAlikeInBothModes()
{
    CPopupDocument document;
    QVERIFY(document.SetBackgroundPicture(m_opaquePath));
    AddObject<CTextObject>(document, QRect(10, 10, 120, 40), QStringLiteral("Hello world, wrapped"));
    // Large, bold and slanted glyphs would show a difference in font, wrapping or position between
    // the modes sooner than the plain text above.
    CTextObject* big = AddObject<CTextObject>(document, QRect(40, 60, 150, 80), QStringLiteral("Big & bold"));
    big->SetPointSize(24);
    big->ApplyStyle(TextStyle::Bold);
    big->ApplyStyle(TextStyle::Italic);

    QVERIFY(document.RenderDesign());
    QVERIFY(document.RenderFinal());
    // Each rendering is compared with its own background, the canvas with the flattened one and
    // the output with the picture as loaded. Only the places that changed are kept, not the
    // colours.
    const QRegion design = ChangedPixels(document.GetCanvasBitmap(), document.GetBackgroundBitmap());
    const QRegion inPicture = ChangedPixels(document.GetImage(), document.GetPristineImage());
    // Two empty regions would be equal, so the text must have been drawn somewhere for the next
    // check to mean anything.
    QVERIFY(!design.isEmpty());
    QVERIFY2(design == inPicture,
             qPrintable(QStringLiteral("changed only on the canvas: %1, only in the picture: %2")
                            .arg((design - inPicture).boundingRect().isEmpty() ? "none" : "some")
                            .arg((inPicture - design).boundingRect().isEmpty() ? "none" : "some")));
}

void TestPopupDocument::transparencyIsWhiteOnCanvasKeptInPicture()
{
    CPopupDocument document;
    QVERIFY(document.SetBackgroundPicture(Save(m_dir, QStringLiteral("framed.png"), FramedPicture(60, 40))));
    // Lies inside the opaque middle, x 8 to 51 and y 8 to 31, so the marks do not touch the pixels
    // checked below.
    AddObject<CAreaObject>(document, QRect(20, 15, 20, 10));
    QCOMPARE(document.GetPictureSize(), QSize(60, 40));

    const QImage& background = document.GetBackgroundBitmap();
    QCOMPARE(background.format(), QImage::Format_RGB32);
    QCOMPARE(background.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(background.pixel(59, 39), qRgb(255, 255, 255));
    // The first pixel inside the border keeps its colour: green is 8 * 9, which is 72.
    QCOMPARE(background.pixel(8, 8), qRgb(30, 72, 200));

    QVERIFY(document.RenderDesign());
    QCOMPARE(document.GetCanvasBitmap().format(), QImage::Format_RGB32);
    QCOMPARE(document.GetCanvasBitmap().pixel(3, 3), qRgb(255, 255, 255));

    QCOMPARE(document.GetPristineImage().format(), QImage::Format_ARGB32);
    QVERIFY(document.RenderFinal());
    const QImage& image = document.GetImage();
    QCOMPARE(image.format(), QImage::Format_ARGB32);
    // Only alpha is checked here, since the colour of a wholly transparent pixel is not visible.
    QCOMPARE(qAlpha(image.pixel(0, 0)), 0);
    QCOMPARE(qAlpha(image.pixel(59, 39)), 0);
    QCOMPARE(image.pixel(8, 8), qRgba(30, 72, 200, 255));
}

void TestPopupDocument::nextPictureOfTheSameSizeReplacesTheLast_data()
{
    QTest::addColumn<QImage>("first");
    QTest::addColumn<QImage>("next");

    const QImage opaque = OpaquePicture(200, 150), framed = FramedPicture(200, 150);
    // Mirroring keeps the size but puts other colours at most places, so leftovers of the first
    // picture show.
    QTest::newRow("opaque after opaque") << opaque << opaque.mirrored(true, true);
    QTest::newRow("transparent after transparent") << framed << framed.mirrored(true, false);
    // These two rows switch between a picture with transparency and one without, so what was kept
    // for the one kind must not be used unchanged for the other.
    QTest::newRow("transparent after opaque") << opaque << framed;
    QTest::newRow("opaque after transparent") << framed << opaque;
}

// A design opened over another of the same size is drawn into the buffers the last one used: none of
// the last picture may show, not even where a later edit redraws only a part.
void TestPopupDocument::nextPictureOfTheSameSizeReplacesTheLast()
{
    QFETCH(QImage, first);
    QFETCH(QImage, next);
    const QString firstPath = Save(m_dir, QStringLiteral("first.png"), first);
    const QString nextPath = Save(m_dir, QStringLiteral("next.png"), next);

    CPopupDocument reused;
    // Rendering in both modes fills all the buffers from the first picture before the second one
    // arrives.
    QVERIFY(reused.SetBackgroundPicture(firstPath));
    AddMixedObjects(reused);
    QVERIFY(reused.RenderDesign());
    QVERIFY(reused.RenderFinal());
    // The objects stay when the picture changes: they are not added again, yet the result must
    // match a fresh document that has them.
    QVERIFY(reused.SetBackgroundPicture(nextPath));
    // As an edit after the opening redraws it: the dirty part only.
    QVERIFY(reused.RenderDesign({QRect(10, 10, 30, 20)}));
    // The dirty rectangle covers only x 10 to 39 and y 10 to 29, but the comparison is over the
    // whole canvas. The first rendering after a new picture must therefore cover everything,
    // whatever rectangle it is given.
    QVERIFY(reused.RenderFinal());

    CPopupDocument fresh;
    QVERIFY(fresh.SetBackgroundPicture(nextPath));
    AddMixedObjects(fresh);
    QVERIFY(fresh.RenderDesign());
    QVERIFY(fresh.RenderFinal());

    // The background comes first because the canvas is drawn on it; a fault there is then reported
    // at its source, as QCOMPARE leaves the test at the first failure.
    QCOMPARE(Difference(reused.GetBackgroundBitmap(), fresh.GetBackgroundBitmap()), QString());
    QCOMPARE(Difference(reused.GetCanvasBitmap(), fresh.GetCanvasBitmap()), QString());
    QCOMPARE(Difference(reused.GetImage(), fresh.GetImage()), QString());
}

void TestPopupDocument::movesRenderedByDirtyRectsMatchFullRendering_data()
{
    QTest::addColumn<QList<Move>>("moves");

    QTest::newRow("one text, by a little") << QList<Move>{{1, QRect(33, 22, 120, 40)}};
    // The old place, y 10 to 34, and the new one, y 110 to 134, do not touch, so two separate
    // parts have to be redrawn.
    QTest::newRow("one area, far") << QList<Move>{{0, QRect(100, 110, 100, 25)}};
    // The steps are small, 5 or 6 pixels across and 5 to 9 down, so old and new places overlap
    // heavily, as in a real drag.
    QTest::newRow("text dragged over an area step by step") << QList<Move>{{1, QRect(35, 25, 120, 40)},
                                                                           {1, QRect(40, 32, 120, 40)},
                                                                           {1, QRect(46, 41, 120, 40)},
                                                                           {1, QRect(52, 50, 120, 40)}};
    QTest::newRow("area dragged across texts")
        << QList<Move>{{2, QRect(55, 45, 80, 40)}, {2, QRect(45, 60, 80, 40)}, {2, QRect(20, 85, 80, 40)}};
    // Object 0 moves twice; the second time its old place is (12,14), where the first move put it,
    // and not where the design started.
    QTest::newRow("several objects in turn")
        << QList<Move>{{0, QRect(12, 14, 100, 25)}, {3, QRect(5, 80, 130, 50)}, {2, QRect(62, 48, 80, 40)},
                       {1, QRect(31, 19, 120, 40)}, {5, QRect(120, 0, 70, 70)}, {0, QRect(30, 30, 100, 25)}};
    QTest::newRow("partly outside the picture") << QList<Move>{{1, QRect(-30, -10, 120, 40)},
                                                               {2, QRect(160, 120, 80, 40)},
                                                               {3, QRect(100, 130, 130, 50)},
                                                               {1, QRect(150, -20, 120, 40)}};
    // Both objects leave the 200 by 150 picture wholly and then return to their first places, so
    // one of the two rectangles lies outside in each step.
    QTest::newRow("out and back") << QList<Move>{{3, QRect(300, 300, 130, 50)},
                                                 {3, QRect(0, 90, 130, 50)},
                                                 {0, QRect(-200, 10, 100, 25)},
                                                 {0, QRect(10, 10, 100, 25)}};
}

void TestPopupDocument::movesRenderedByDirtyRectsMatchFullRendering()
{
    QFETCH(QList<Move>, moves);

    // The document under test only ever renders its dirty rectangles; the reference one, given the
    // same moves, renders everything each time.
    CPopupDocument document;
    CPopupDocument reference;
    for (CPopupDocument* each : {&document, &reference}) {
        QVERIFY(each->SetBackgroundPicture(m_opaquePath));
        AddMixedObjects(*each);
    }
    // The one full rendering that gives the dirty ones a canvas to start from.
    QVERIFY(document.RenderDesign());

    // As a view would, hold on to the last canvas while the next rendering is made.
    QImage shown = document.GetCanvasBitmap();
    for (int step = 0; step < moves.size(); ++step) {
        CDesignObject* object = document.Objects().GetAt(moves[step].index);
        // Read before SetRect, which overwrites it; the old place is needed below.
        const QRect from = object->GetRect();
        object->SetRect(moves[step].to);
        reference.Objects().GetAt(moves[step].index)->SetRect(moves[step].to);
        // Both places are dirty: the old one so that the object is wiped and whatever lay under it
        // comes back, the new one so that it is drawn.
        QVERIFY(document.RenderDesign({from, moves[step].to}));
        // A QImage copy shares its pixels until one side is written to. The next rendering thus
        // happens while this copy is held, and must not suffer from it.
        shown = document.GetCanvasBitmap();

        QVERIFY(reference.RenderDesign());
        // Checked after every step rather than at the end, since a later move could redraw a wrong
        // pixel and hide it.
        const QString difference = Difference(shown, reference.GetCanvasBitmap());
        QVERIFY2(difference.isEmpty(),
                 qPrintable(QStringLiteral("after move %1: %2").arg(step).arg(difference)));
    }

    // A full rendering of the same document changes nothing either.
    QVERIFY(document.RenderDesign());
    const QString difference = Difference(shown, document.GetCanvasBitmap());
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPopupDocument::dirtyRenderingChangesOnlyDirtyPixels_data()
{
    QTest::addColumn<QList<QRect>>("dirty");

    QTest::newRow("through text and areas") << QList<QRect>{QRect(40, 15, 30, 60)};
    // The third rectangle lies inside both of the others, so its pixels are dirty three times and
    // must still be drawn as if once.
    QTest::newRow("overlapping") << QList<QRect>{QRect(20, 5, 60, 40), QRect(50, 30, 70, 50),
                                                 QRect(55, 35, 10, 10)};
    QTest::newRow("partly outside") << QList<QRect>{QRect(-20, -20, 60, 50), QRect(170, 120, 100, 100)};
    // These are the top left and bottom right corners of the area at (60,50) with size 80 by 40.
    // It moves away before the partial rendering, so single outline pixels have to vanish.
    QTest::newRow("one pixel on an outline") << QList<QRect>{QRect(60, 50, 1, 1), QRect(139, 89, 1, 1)};
    // The first rectangle ends at x -11 and the second starts at x 200, one column past the
    // picture, so the canvas must stay as it was.
    QTest::newRow("wholly outside") << QList<QRect>{QRect(-50, 0, 40, 40), QRect(200, 0, 10, 10)};
}

void TestPopupDocument::dirtyRenderingChangesOnlyDirtyPixels()
{
    QFETCH(QList<QRect>, dirty);

    CPopupDocument document;
    QVERIFY(document.SetBackgroundPicture(m_opaquePath));
    AddMixedObjects(document);
    QVERIFY(document.RenderDesign());
    // A deep copy, so that later renderings cannot change what is compared.
    const QImage before = document.GetCanvasBitmap().copy();

    // Change everything, then render only the dirty rectangles.
    for (int i = 0; i < document.Objects().GetCount(); ++i) {
        CDesignObject* object = document.Objects().GetAt(i);
        // Every object moves, so the canvas is out of date nearly everywhere objects lie, and
        // anything drawn outside the dirty rectangles shows.
        object->SetRect(object->GetRect().translated(7, 5));
    }
    QVERIFY(document.RenderDesign(dirty));
    const QImage partial = document.GetCanvasBitmap().copy();
    // Supplies the correct pixels for the dirty part. It comes after the partial result was
    // copied, because it redraws the same canvas.
    QVERIFY(document.RenderDesign());
    const QImage& full = document.GetCanvasBitmap();

    QRegion region;
    for (const QRect& rect : dirty)
        region += rect;
    // Outside the region the old canvas must remain, inside it the full rendering. For the first
    // row, (0,0) comes from the old one and (50,20) from the new.
    QImage expected = before.copy();
    for (int y = 0; y < expected.height(); ++y)
        for (int x = 0; x < expected.width(); ++x)
            if (region.contains(QPoint(x, y)))
                expected.setPixel(x, y, full.pixel(x, y));
    const QString difference = Difference(partial, expected);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

void TestPopupDocument::focusRectInvertedTwiceRestores_data()
{
    QTest::addColumn<QRect>("rect");
    QTest::addColumn<std::optional<QRegion>>("clip");

    // No value means drawing without a clip, which is different from an empty region, where
    // nothing could be drawn.
    const std::optional<QRegion> none;
    QTest::newRow("area") << QRect(10, 10, 100, 25) << none;
    // The corner's coordinates add up to 21, in the row above to 20, so a pattern tied to odd and
    // even positions is met in both phases.
    QTest::newRow("odd corner") << QRect(11, 10, 33, 17) << none;
    // For rectangles one pixel wide or high, opposite edges coincide. Inverting both would cancel
    // out within one call, which the check for a change would catch.
    QTest::newRow("one pixel") << QRect(5, 5, 1, 1) << none;
    QTest::newRow("one row") << QRect(5, 5, 30, 1) << none;
    QTest::newRow("one column") << QRect(5, 5, 1, 30) << none;
    QTest::newRow("two by two") << QRect(6, 7, 2, 2) << none;
    QTest::newRow("three high") << QRect(6, 7, 9, 3) << none;
    // The image is 120 by 100, so only x 0 to 89 and y 90 to 99 of this rectangle can be drawn.
    QTest::newRow("partly outside") << QRect(-10, 90, 100, 50) << none;
    // The two parts form a clip that is no rectangle. Of the top edge only x 10 to 39 is inside
    // it, of the bottom edge only x 30 to 109.
    QTest::newRow("clipped to two rectangles")
        << QRect(10, 10, 100, 60)
        << std::optional<QRegion>(QRegion(QRect(0, 0, 40, 30)) + QRegion(QRect(30, 20, 100, 60)));
}

void TestPopupDocument::focusRectInvertedTwiceRestores()
{
    QFETCH(QRect, rect);
    QFETCH(std::optional<QRegion>, clip);

    const QImage original = OpaquePicture(120, 100);
    QImage image = original.copy();
    {
        // The block ends the surface before the image is read, so that nothing is still drawing on
        // it.
        DrawingSurface surface(image, clip);
        surface.InvertFocusRect(rect);
    }
    const QRegion changed = ChangedPixels(image, original);
    // Without a visible change, a call that drew nothing would pass as restoring the image.
    QVERIFY(!changed.isEmpty());
    const QRect outline = rect.intersected(image.rect());
    // Takes the inside away from the visible rectangle, leaving a ring one pixel wide, and lets no
    // change lie outside it. For 2 by 2 or smaller the inside is empty and every pixel counts as
    // outline.
    QVERIFY((changed - (QRegion(outline) - QRegion(outline.adjusted(1, 1, -1, -1)))).isEmpty());
    if (clip)
        QVERIFY((changed - *clip).isEmpty());
    {
        // A second surface with the same rectangle and clip has to hit the same pixels, which is
        // how a focus mark is taken away without a saved copy.
        DrawingSurface surface(image, clip);
        surface.InvertFocusRect(rect);
    }
    const QString difference = Difference(image, original);
    QVERIFY2(difference.isEmpty(), qPrintable(difference));
}

// Creates a GUI application before the tests run, which drawing text with fonts requires.
QTEST_MAIN(TestPopupDocument)
#include "tst_popupdocument.moc"
