// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/ScreenDpi.h"
#include "platform/TextRenderer.h"

#include <QFontInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QtTest>

#include <cmath>

namespace {

// Wrapping is checked in a fixed-pitch font, so widths can be given in characters.
QFont MonoFont()
{
    QFont font(QStringLiteral("DejaVu Sans Mono"));
    // Where DejaVu Sans Mono is missing, the hint steers Qt to another monospaced font;
    // initTestCase checks that the one found really is fixed-pitch.
    font.setStyleHint(QFont::Monospace);
    font.setPixelSize(13);
    return font;
}

qreal CharWidth(const QFont& font)
{
    // One letter stands for all in a fixed-pitch font. The floating-point metrics keep the
    // fraction, which rounding would multiply by the number of columns.
    return QFontMetricsF(font).horizontalAdvance(QLatin1Char('x'));
}

QFont FontNamed(const QString& family, int pixels, bool bold = false, bool italic = false)
{
    QFont font(family);
    font.setPixelSize(pixels);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// Counts the pixels that are not pure white, so the faint edges of smoothed glyphs count too. The
// image must have been filled with white beforehand.
int Marks(const QImage& image, const QRect& rect, bool inside = true)
{
    int marks = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (rect.contains(x, y) == inside && image.pixel(x, y) != qRgb(255, 255, 255))
                ++marks;
    return marks;
}

int MarksOutside(const QImage& image, const QRect& rect)
{
    return Marks(image, rect, false);
}

} // namespace

// Checks the layout through the renderer's Lines() and the drawing by counting marks on a white
// image. Apart from the wrapping rows, the expectations are relations between lines and
// rectangles, not fixed pixel values, so they hold for whichever font Qt finds.
class TestTextRenderer : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void wrapsAndSplits_data();
    void wrapsAndSplits();
    void linesStackWithoutGaps_data();
    void linesStackWithoutGaps();
    void drawsOnlyWhollyVisibleLines_data();
    void drawsOnlyWhollyVisibleLines();
    void drawStaysInsideRectAndPainterClip();
};

void TestTextRenderer::initTestCase()
{
    SetScreenDpi(96);
    // Without a fixed pitch the column counts in wrapsAndSplits would mean nothing, so the run
    // stops here.
    QVERIFY2(QFontInfo(MonoFont()).fixedPitch(), "no fixed-pitch font installed");
}

void TestTextRenderer::wrapsAndSplits_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("columns");
    QTest::addColumn<QStringList>("lines");

    QTest::newRow("fits") << "alpha beta" << 20 << QStringList{"alpha beta"};
    // The first line holds 11 characters in a width of 10: the blank at the break stays with its
    // line and may hang over the edge.
    QTest::newRow("breaks at a blank") << "alpha beta gamma" << 10 << QStringList{"alpha beta ", "gamma"};
    QTest::newRow("word that fits moves whole")
        << "alpha betagamma" << 12 << QStringList{"alpha ", "betagamma"};
    QTest::newRow("long word broken inside") << "abcdefghijkl" << 5 << QStringList{"abcde", "fghij", "kl"};
    // The ten letters fit on no line, yet they still start on a fresh one and are cut in fives
    // from there, not from behind "ab ".
    QTest::newRow("long word after a short one")
        << "ab cdefghijkl" << 5 << QStringList{"ab ", "cdefg", "hijkl"};
    // An ampersand is neither dropped nor merged with the next one, as it would be in a menu or
    // label text.
    QTest::newRow("ampersand is a character") << "a&b &&c" << 20 << QStringList{"a&b &&c"};
    QTest::newRow("CR LF") << "one\r\ntwo" << 20 << QStringList{"one", "two"};
    QTest::newRow("LF") << "one\ntwo" << 20 << QStringList{"one", "two"};
    QTest::newRow("CR") << "one\rtwo" << 20 << QStringList{"one", "two"};
    // Only CR followed by LF makes a pair; the other way round each one breaks, leaving an empty
    // line between.
    QTest::newRow("LF CR is two breaks") << "one\n\rtwo" << 20 << QStringList{"one", "", "two"};
    QTest::newRow("empty paragraph") << "one\r\n\r\ntwo" << 20 << QStringList{"one", "", "two"};
    // A break at the end opens one more line, which is empty.
    QTest::newRow("trailing break") << "one\r\n" << 20 << QStringList{"one", ""};
    QTest::newRow("only a break") << "\r\n" << 20 << QStringList{"", ""};
    QTest::newRow("wrapping in a later paragraph")
        << "ab\r\ncd ef gh" << 5 << QStringList{"ab", "cd ef ", "gh"};
}

void TestTextRenderer::wrapsAndSplits()
{
    QFETCH(QString, text);
    QFETCH(int, columns);
    QFETCH(QStringList, lines);

    const QFont font = MonoFont();
    // Half a character of slack, so that rounding cannot decide the break.
    const TextRenderer renderer(text, font, (columns + 0.5) * CharWidth(font));
    QStringList laidOut;
    for (const TextRenderer::Line& line : renderer.Lines())
        laidOut << line.text;
    QCOMPARE(laidOut, lines);
}

void TestTextRenderer::linesStackWithoutGaps_data()
{
    QTest::addColumn<QFont>("font");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("width");

    // Mixes CR LF, an empty paragraph and a lone LF, so that wrapped, empty and last lines of a
    // paragraph all have to stack.
    const QString text = QStringLiteral("The quick brown fox jumps over the lazy dog.\r\n\r\nA second "
                                        "paragraph, wrapped too.\nAnd a third.");
    QTest::newRow("Arial 13") << FontNamed("Arial", 13) << text << 90;
    QTest::newRow("Arial bold 24") << FontNamed("Arial", 24, true) << text << 150;
    QTest::newRow("DejaVu Serif italic 17") << FontNamed("DejaVu Serif", 17, false, true) << text << 120;
    QTest::newRow("Liberation Serif 11") << FontNamed("Liberation Serif", 11) << text << 70;
    QTest::newRow("Noto Sans Mono 30") << FontNamed("Noto Sans Mono", 30) << text << 200;
    QTest::newRow("URW Gothic 15") << FontNamed("URW Gothic", 15) << text << 100;
}

void TestTextRenderer::linesStackWithoutGaps()
{
    QFETCH(QFont, font);
    QFETCH(QString, text);
    QFETCH(int, width);

    const TextRenderer renderer(text, font, width);
    const QList<TextRenderer::Line> lines = renderer.Lines();
    // The four paragraphs, one of them empty, make four lines unwrapped; six or more means the
    // width has caused at least two breaks.
    QVERIFY2(lines.size() >= 6, "the text should wrap in every paragraph");
    QCOMPARE(lines.first().top, 0.0);
    for (qsizetype i = 0; i + 1 < lines.size(); ++i) {
        QVERIFY(lines[i].height > 0);
        // qFuzzyCompare is relative and useless against zero. The tops compared here are sums of
        // positive heights; the first top, which is zero, is checked separately above.
        QVERIFY2(qFuzzyCompare(lines[i + 1].top, lines[i].top + lines[i].height),
                 qPrintable(QStringLiteral("line %1 \"%2\" at %3, height %4; the next at %5")
                                .arg(i)
                                .arg(lines[i].text)
                                .arg(lines[i].top)
                                .arg(lines[i].height)
                                .arg(lines[i + 1].top)));
    }
    QVERIFY(qFuzzyCompare(renderer.Height(), lines.last().top + lines.last().height));
}

void TestTextRenderer::drawsOnlyWhollyVisibleLines_data()
{
    QTest::addColumn<int>("line");   // the rectangle ends at this line's bottom
    QTest::addColumn<int>("offset"); // plus this many pixels
    QTest::addColumn<int>("drawn");

    // A line missing even one pixel of its height is left out entirely, while one that ends
    // exactly at the rectangle's bottom is drawn.
    QTest::newRow("first line cut") << 0 << -1 << 0;
    QTest::newRow("second line cut") << 1 << -1 << 1;
    QTest::newRow("both whole") << 1 << 0 << 2;
}

void TestTextRenderer::drawsOnlyWhollyVisibleLines()
{
    QFETCH(int, line);
    QFETCH(int, offset);
    QFETCH(int, drawn);

    const QFont font = FontNamed("Arial", 16);
    const int width = 150;
    const TextRenderer renderer(QStringLiteral("First line\nSecond line"), font, width);
    const QList<TextRenderer::Line> lines = renderer.Lines();
    QCOMPARE(lines.size(), 2);
    // Line heights can be fractions but the rectangle has whole pixels, so bottoms are rounded up:
    // a line ending at 18.4 needs 19 rows.
    const int bottoms[] = {int(std::ceil(lines[0].top + lines[0].height)),
                           int(std::ceil(lines[1].top + lines[1].height))};

    // With bottoms of 19 and 37, for example, the row "second line cut" gives a height of 36.
    const QRect rect(10, 10, width, bottoms[line] + offset);
    QImage image(200, 100, QImage::Format_RGB32);
    image.fill(Qt::white);
    {
        // The inner scope ends the painter before the pixels are counted.
        QPainter painter(&image);
        renderer.Draw(painter, rect, Qt::black);
    }

    // In the first row the rectangle is a pixel shorter than the first line, hence the smaller of
    // the two heights.
    const QRect firstBand(rect.left(), rect.top(), width, std::min(bottoms[0], rect.height()));
    // Reaches below the image on purpose; Marks visits just the image's own pixels.
    const QRect belowFirst(rect.left(), rect.top() + bottoms[0], width, 100);
    QCOMPARE(MarksOutside(image, rect), 0);
    QCOMPARE(Marks(image, firstBand) > 0, drawn >= 1);
    QCOMPARE(Marks(image, belowFirst) > 0, drawn >= 2);
}

void TestTextRenderer::drawStaysInsideRectAndPainterClip()
{
    // Big italic glyphs overhang their advance, and the long word is broken close to the edge.
    const QFont font = FontNamed("DejaVu Serif", 40, true, true);
    const QString text = QStringLiteral("WWWWWWWW fjy\r\nQ_g");
    // Leaves white on all four sides of the 160 by 120 image, where stray ink would be counted.
    const QRect rect(20, 15, 90, 70);

    QImage image(160, 120, QImage::Format_ARGB32);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        TextRenderer::DrawText(painter, rect, text, font, Qt::black);
    }
    // An empty rectangle contains no point, so this counts the whole image. It makes sure
    // something was drawn, or the next check would pass on a blank picture.
    QVERIFY(MarksOutside(image, QRect()) > 0);
    QCOMPARE(MarksOutside(image, rect), 0);

    // A clip already on the painter (a rendering limited to dirty rectangles) is kept.
    const QRect dirty(50, 0, 30, 120);
    image.fill(Qt::white);
    {
        QPainter painter(&image);
        painter.setClipRect(dirty);
        TextRenderer::DrawText(painter, rect, text, font, Qt::black);
    }
    QVERIFY(MarksOutside(image, QRect()) > 0);
    // The text's rectangle covers x 20 to 109 and the clip 50 to 79, so ink may lie in 50 to 79
    // alone. Had drawing replaced the painter's clip, marks would appear at x = 30, say.
    QCOMPARE(MarksOutside(image, rect.intersected(dirty)), 0);
}

QTEST_MAIN(TestTextRenderer)
#include "tst_textrenderer.moc"
