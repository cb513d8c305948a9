// SPDX-License-Identifier: GPL-3.0-or-later
// A button is painted the same on the canvas and in the popup picture, and publishes as a link area
// named by its label.

#include "model/CButtonObject.h"
#include "model/CPopupDocument.h"
#include "output/ImageMap.h"
#include "output/ScriptTemplate.h"
#include "platform/ScreenDpi.h"

#include <QBuffer>
#include <QImage>
#include <QtTest>

#include <memory>

namespace {

// Slightly off white, so that it can be told from the pure white button of the shadow test.
const QColor kBackground(250, 250, 250);
// Covers the pixels 20 to 139 across and 20 to 59 down. QRect::right() and bottom() give those
// last pixels, while the published coords end one further, at 140 and 60.
const QRect kButtonRect(20, 20, 120, 40);

// PNG is lossless, so the background colour can be compared exactly after loading.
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

// The document takes ownership, so the returned pointer is good only while the document keeps the
// object. It is fetched before the move, which leaves the unique_ptr empty.
CButtonObject* AddButton(CPopupDocument& document, const QRect& rect, const ButtonLook& look,
                         const QString& label)
{
    auto owned = std::make_unique<CButtonObject>();
    CButtonObject* button = owned.get();
    button->SetRect(rect);
    button->SetLook(look);
    button->SetText(label);
    document.AddObject(std::move(owned));
    return button;
}

// Brings both renderings to one format without alpha, so that comparing them compares colours
// alone.
QImage Opaque(const QImage& image)
{
    return image.convertToFormat(QImage::Format_RGB32);
}

// A point in picture coordinates, not relative to the button, and the exact colour expected there.
struct Pixel
{
    QPoint at;
    QColor color;
};

} // namespace

Q_DECLARE_METATYPE(ButtonLook)
Q_DECLARE_METATYPE(QList<Pixel>)

class TestButtonObject : public QObject
{
    Q_OBJECT

private slots:
    // Labels are sized in points. With the resolution fixed at 96 a point is 4/3 of a pixel, so
    // the sizes do not depend on the screen of the machine.
    void initTestCase() { SetScreenDpi(96); }
    void paintedAlikeOnCanvasAndInPicture_data();
    void paintedAlikeOnCanvasAndInPicture();
    void shadowFallsBelowAndRight();
    void labelIsCentred_data();
    void labelIsCentred();
    void movesByDirtyRectsLeaveNothingBehind_data();
    void movesByDirtyRectsLeaveNothingBehind();
    void publishesAsNamedLink_data();
    void publishesAsNamedLink();
    void namedAndNumberedAsButtons();
};

void TestButtonObject::paintedAlikeOnCanvasAndInPicture_data()
{
    QTest::addColumn<ButtonLook>("look");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QList<Pixel>>("pixels");
    const QColor red(200, 30, 30);
    const QColor navy(10, 20, 90);
    // The first two points are the button's first and last pixel, the other two lie just outside
    // its left and right edges.
    QTest::newRow("square, no border")
        << ButtonLook{red, navy, 0, 0, false} << QString()
        << QList<Pixel>{{{20, 20}, red}, {{139, 59}, red}, {{19, 20}, kBackground}, {{140, 59}, kBackground}};
    // A border of 4 lies inside the rectangle, on columns 20 to 23 and 136 to 139, so column 24 is
    // the first to show the fill.
    QTest::newRow("square, border of 4")
        << ButtonLook{red, navy, 4, 0, false} << QString()
        << QList<Pixel>{{{20, 20}, navy}, {{23, 40}, navy}, {{24, 40}, red}, {{136, 40}, navy}};
    QTest::newRow("rounded") << ButtonLook{red, navy, 1, 12, false} << QString()
                             << QList<Pixel>{{{20, 20}, kBackground},
                                             {{20, 40}, navy},
                                             {{80, 20}, navy},
                                             {{80, 21}, red}};
    // Half the height is 20, so the ends become half circles with a radius of 20 around (40,40) on
    // the left. The point (22,22) is about 25 away from there and stays background; (24,40) is 16
    // away and is filled.
    QTest::newRow("radius beyond half the height")
        << ButtonLook{red, navy, 0, 100, false} << QString()
        << QList<Pixel>{{{22, 22}, kBackground}, {{80, 40}, red}, {{24, 40}, red}};
    // The point lies inside the border but clear of the centred text. The label and shadow
    // themselves are covered by comparing the whole pictures.
    QTest::newRow("with a label") << ButtonLook{red, navy, 2, 8, true} << QStringLiteral("Jetzt kaufen!")
                                  << QList<Pixel>{{{30, 25}, red}};
}

void TestButtonObject::paintedAlikeOnCanvasAndInPicture()
{
    QFETCH(ButtonLook, look);
    QFETCH(QString, label);
    QFETCH(QList<Pixel>, pixels);
    CPopupDocument document;
    QVERIFY(document.SetBackgroundData(PlainPicture({200, 100}), QStringLiteral("plain.png")));
    AddButton(document, kButtonRect, look, label);

    QVERIFY(document.RenderDesign());
    const QImage canvas = Opaque(document.GetCanvasBitmap());
    QVERIFY(document.RenderFinal());
    const QImage picture = Opaque(document.GetImage());
    // As the two are equal in every pixel, the expected points need checking in only one of them.
    QVERIFY(canvas == picture);
    for (const Pixel& pixel : pixels)
        QVERIFY2(picture.pixelColor(pixel.at) == pixel.color,
                 qPrintable(QStringLiteral("(%1,%2) is %3")
                                .arg(pixel.at.x())
                                .arg(pixel.at.y())
                                .arg(picture.pixelColor(pixel.at).name())));
}

void TestButtonObject::shadowFallsBelowAndRight()
{
    CPopupDocument document;
    QVERIFY(document.SetBackgroundData(PlainPicture({200, 100}), QStringLiteral("plain.png")));
    CButtonObject* button = AddButton(document, kButtonRect, {Qt::white, Qt::white, 0, 0, true}, QString());
    QVERIFY(document.RenderFinal());
    // The button keeps its rectangle: the shadow's 3 pixels are part of it, below and to the right.
    const QImage picture = Opaque(document.GetImage());
    // With 3 pixels given to the shadow, the face covers 20 to 136 across and 20 to 56 down. The
    // point (21,58) is below the face but left of where the shadow starts, at column 23, so it
    // shows the background.
    QCOMPARE(picture.pixelColor(20, 20), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(136, 56), QColor(Qt::white));
    QCOMPARE(picture.pixelColor(21, 58), kBackground);
    // The last pixel of the rectangle holds only shadow: clearly darker than the background's 250,
    // yet far from black. The range allows for rounding.
    const int shade = picture.pixelColor(139, 59).red();
    QVERIFY2(shade >= 154 && shade <= 158, qPrintable(QString::number(shade)));
    QCOMPARE(picture.pixelColor(140, 60), kBackground);

    // Without a shadow the face takes the whole rectangle again, so the same corner pixel turns
    // white.
    button->SetLook({Qt::white, Qt::white, 0, 0, false});
    QVERIFY(document.RenderFinal());
    QCOMPARE(Opaque(document.GetImage()).pixelColor(139, 59), QColor(Qt::white));
}

void TestButtonObject::labelIsCentred_data()
{
    QTest::addColumn<QString>("label");
    QTest::addColumn<int>("points");
    QTest::newRow("short") << QStringLiteral("OK") << 10;
    QTest::newRow("long, large") << QStringLiteral("Zum Angebot") << 14;
    QTest::newRow("two lines made one") << QStringLiteral("Jetzt\r\nkaufen") << 10;
}

// Fill and border are the same black and there is no shadow, so any other colour inside the
// rectangle must come from the white label.
void TestButtonObject::labelIsCentred()
{
    QFETCH(QString, label);
    QFETCH(int, points);
    CPopupDocument document;
    QVERIFY(document.SetBackgroundData(PlainPicture({200, 100}), QStringLiteral("plain.png")));
    const QColor fill(0, 0, 0);
    CButtonObject* button =
        AddButton(document, kButtonRect, {fill, fill, 0, 0, false}, CButtonObject::OneLine(label));
    button->SetPointSize(points);
    // Read after the point size is set and written back whole, so that only the text colour
    // changes.
    CTextStyle style = button->GetStyle();
    style.m_textColor = Qt::white;
    button->SetStyle(style);
    QVERIFY(document.RenderFinal());

    const QImage picture = Opaque(document.GetImage());
    QRect inked;
    // Collects the smallest box around the ink. Uniting a null QRect with another gives the other,
    // so the first inked pixel starts the box.
    for (int y = kButtonRect.top(); y <= kButtonRect.bottom(); ++y)
        for (int x = kButtonRect.left(); x <= kButtonRect.right(); ++x)
            if (picture.pixelColor(x, y) != fill)
                inked |= QRect(x, y, 1, 1);
    // Without ink the height would be 0 and pass the next check. At 10 points a line is about 13
    // pixels, so a label still broken into two lines would exceed the limit of 20.
    QVERIFY(!inked.isEmpty());
    // One line, as wide on the left as on the right; the line box, not the ink, is centred upright, so
    // capitals and descenders leave a few pixels more above than below.
    QVERIFY2(inked.height() < 2 * points, qPrintable(QString::number(inked.height())));
    // Both margins count free pixels, as QRect edges are inclusive: ink on columns 60 to 99 leaves
    // 60 - 20 = 40 on the left and 139 - 99 = 40 on the right.
    const int left = inked.left() - kButtonRect.left();
    const int right = kButtonRect.right() - inked.right();
    QVERIFY2(qAbs(left - right) <= 2, qPrintable(QStringLiteral("%1 / %2").arg(left).arg(right)));
    const int above = inked.top() - kButtonRect.top();
    const int below = kButtonRect.bottom() - inked.bottom();
    QVERIFY2(qAbs(above - below) <= points / 2, qPrintable(QStringLiteral("%1 / %2").arg(above).arg(below)));
}

void TestButtonObject::movesByDirtyRectsLeaveNothingBehind_data()
{
    QTest::addColumn<ButtonLook>("look");
    QTest::newRow("flat") << ButtonLook{QColor(30, 160, 60), Qt::black, 2, 6, false};
    QTest::newRow("with a shadow") << ButtonLook{QColor(30, 160, 60), Qt::black, 2, 6, true};
}

// Two equal documents make the same moves; one repaints only the old and new rectangles, the other
// everything. A difference means that something was drawn outside the object's rectangle or was
// not erased.
void TestButtonObject::movesByDirtyRectsLeaveNothingBehind()
{
    QFETCH(ButtonLook, look);
    CPopupDocument document;
    CPopupDocument reference;
    for (CPopupDocument* each : {&document, &reference}) {
        QVERIFY(each->SetBackgroundData(PlainPicture({200, 100}), QStringLiteral("plain.png")));
        AddButton(*each, kButtonRect, look, QStringLiteral("Los"));
    }
    // The partial repaints below build on the canvas that is already there, so it has to be drawn
    // in full once.
    QVERIFY(document.RenderDesign());
    // A small move that mostly overlaps the old place, a larger one, and one that hangs over the
    // left and bottom edges of the 200 by 100 picture.
    const QList<QRect> steps = {QRect(23, 22, 120, 40), QRect(30, 31, 120, 40), QRect(-10, 70, 120, 40)};
    for (const QRect& to : steps) {
        CDesignObject* moved = document.Objects().GetAt(0);
        // Must be read before SetRect, or the old place would not be repainted and the button
        // would remain visible there.
        const QRect from = moved->GetRect();
        moved->SetRect(to);
        reference.Objects().GetAt(0)->SetRect(to);
        QVERIFY(document.RenderDesign({from, to}));
        QVERIFY(reference.RenderDesign());
        QVERIFY(document.GetCanvasBitmap() == reference.GetCanvasBitmap());
    }
}

void TestButtonObject::publishesAsNamedLink_data()
{
    QTest::addColumn<LinkKind>("kind");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QByteArray>("area");
    QTest::addColumn<QByteArray>("record");
    QTest::newRow("close") << LinkKind::Close << QString() << QString() << QStringLiteral("Schließen")
                           << QByteArray("<area shape='rect' coords='20,20,140,60' alt='Schlie&#223;en' "
                                         "href=javascript:void(0); onClick='Hide();'>")
                           << QByteArray("[{kind:\"close\",coords:[20,20,140,60],text:\"Schlie\\u00dfen\"}]");
    // Attribute values stand in single quotes, so an apostrophe in the label must be escaped or it
    // would end the value early. The ampersand is escaped in both outputs as well.
    QTest::newRow("web with a target")
        << LinkKind::Web << QStringLiteral("https://example.com/?a=1&b=2") << QStringLiteral("_blank")
        << QStringLiteral("Buy 'now'")
        << QByteArray("<area shape='rect' target=_blank coords='20,20,140,60' alt='Buy &#39;now&#39;' "
                      "href='https://example.com/?a=1&amp;b=2' onClick='Hide();'>")
        << QByteArray("[{kind:\"web\",coords:[20,20,140,60],address:\"https://example.com/?a=1\\u0026b=2\","
                      "target:\"_blank\",text:\"Buy \\u0027now\\u0027\"}]");
    // The target is set on the button, yet must appear in neither the area nor the record.
    QTest::newRow("mail keeps no target")
        << LinkKind::Mail << QStringLiteral("sales@example.com") << QStringLiteral("_blank")
        << QStringLiteral("Write to us")
        << QByteArray("<area shape='rect' coords='20,20,140,60' alt='Write to us' "
                      "href='mailto:sales@example.com' onClick='Hide();'>")
        << QByteArray("[{kind:\"mail\",coords:[20,20,140,60],address:\"sales@example.com\","
                      "text:\"Write to us\"}]");
}

void TestButtonObject::publishesAsNamedLink()
{
    QFETCH(LinkKind, kind);
    QFETCH(QString, address);
    QFETCH(QString, target);
    QFETCH(QString, label);
    QFETCH(QByteArray, area);
    QFETCH(QByteArray, record);
    CPopupDocument document;
    QVERIFY(document.SetBackgroundData(PlainPicture({200, 100}), QStringLiteral("plain.png")));
    // The default look will do, since neither output carries any of it.
    CButtonObject* button = AddButton(document, kButtonRect, ButtonLook(), label);
    button->SetKind(kind);
    button->SetAddress(address);
    button->SetTarget(target);

    QCOMPARE(BuildImageMap(document), "<map name='KV'>" + area + "</map>");
    QCOMPARE(FillTemplate("MAP_AREAS", ScriptPictures(), document, PublishOptions(), FillOrder::Publish),
             record);
    // The label names the link, not the popup.
    QCOMPARE(DescribeDesign(document), QString());
}

// Each kind is counted by itself: the text between the two buttons does not use up a button
// number.
void TestButtonObject::namedAndNumberedAsButtons()
{
    CPopupDocument document;
    document.AddObject(std::make_unique<CButtonObject>());
    document.AddObject(std::make_unique<CTextObject>());
    document.AddObject(std::make_unique<CButtonObject>());
    QCOMPARE(document.Objects().GetAt(0)->GetName(), QStringLiteral("Button #1"));
    QCOMPARE(document.Objects().GetAt(1)->GetName(), QStringLiteral("Text #1"));
    QCOMPARE(document.Objects().GetAt(2)->GetName(), QStringLiteral("Button #2"));
    // This button is given the document but never added to it. Its number follows the two buttons
    // already there.
    QCOMPARE(CButtonObject(nullptr, &document).GetName(), QStringLiteral("Button #3"));
}

QTEST_MAIN(TestButtonObject)
#include "tst_buttonobject.moc"
