// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/CDesignWnd.h"
#include "canvas/CTextEdit.h"
#include "canvas/CanvasHost.h"
#include "canvas/DesignTool.h"
#include "canvas/SpacedTextLayout.h"
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "model/LinkProperties.h"
#include "platform/LogicalFont.h"
#include "platform/ScreenDpi.h"
#include "platform/TextRenderer.h"
#include "res/CommandIds.h"

#include <QAbstractTextDocumentLayout>
#include <QApplication>
#include <QClipboard>
#include <QFontMetricsF>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTextBlock>
#include <QWheelEvent>
#include <QtTest>

#include <cmath>
#include <optional>

namespace {

// No two neighbouring pixels alike, so that a misplaced background shows; a transparent one lets the
// white under it show through by as much again.
QString MakePicture(const QTemporaryDir& folder, QSize size, bool transparent = false)
{
    // RGB32 ignores alpha, so the opaque picture uses the format without it. Only ARGB32 keeps the
    // alpha values that the transparent case writes below.
    QImage picture(size, transparent ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    // Pixel (0, 0) is (0, 140, 190). One step right adds 7 to red and 3 to blue; one step down
    // adds 1, 5 and 2 to red, green and blue. The mask wraps each sum into a byte, so a shift by a
    // single pixel changes the colours. The transparent picture's alpha runs the same way, by 11
    // across and 3 down.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y,
                             qRgba((x * 7 + y) & 0xFF, (y * 5 + 140) & 0xFF, (x * 3 + y * 2 + 190) & 0xFF,
                                   transparent ? (x * 11 + y * 3) & 0xFF : 0xFF));
    // The name is fixed, so a second picture in the same folder would overwrite the first. Each
    // Canvas brings a folder of its own.
    const QString path = folder.filePath(QStringLiteral("picture.png"));
    // The function returns a value, so QVERIFY, which leaves with a bare return, cannot be used
    // here. A picture that cannot be written ends the whole run instead.
    if (!picture.save(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// Stands in for the application around the canvas. The notifications do nothing; the colour
// question and the status line are the two calls a test can steer or read.
class Host : public CanvasHost
{
public:
    // The answer to the next colour question. It stays empty until a test sets it, which has to
    // happen before the style command that asks.
    std::optional<QColor> chosenColour;
    // Holds the latest message only; each new one replaces the one before.
    QString status;

    void SyncSelection(CDesignObject*) override {}
    void UpdateToolButtons() override {}
    void RemoveObjectFromList(CDesignObject*) override {}
    void AddObjectToList(CDesignObject*) override {}
    void OnObjectChanged(CDesignObject*) override {}
    std::optional<QColor> ChooseColor(const QColor&) override { return chosenColour; }
    void ShowStatusMessage(const QString& text) override { status = text; }
};

// A shown canvas with a picture, opening the real in-place editor.
struct Canvas
{
    // The order of these members matters: wnd takes the address of host when it is built, so host
    // comes first. Destruction runs backwards, so the window goes before the host it points to and
    // before the folder that holds its picture.
    QTemporaryDir folder;
    Host host;
    CDesignWnd wnd{&host};

    // The viewport is given separately from the picture, so a test can choose between a canvas
    // that shows the whole picture and one that has to scroll.
    explicit Canvas(QSize picture, QSize viewport = QSize(700, 500), bool transparent = false)
    {
        // Answers the link dialog at once with false, so that no modal dialog can stop the run
        // waiting for a user.
        wnd.SetLinkDialogRunner([](LinkProperties&) { return false; });
        wnd.show();
        if (!QTest::qWaitForWindowExposed(&wnd))
            qFatal("the canvas is not shown");
        // A size is wanted for the viewport, but only the window can be resized. The window
        // therefore grows by the difference: with a viewport of 638 by 478 and 700 by 500 wanted,
        // it becomes 62 wider and 22 taller, whatever its frame takes.
        wnd.resize(wnd.size() + viewport - wnd.viewport()->size());
        if (!wnd.ChangePicture(MakePicture(folder, picture, transparent)))
            qFatal("the picture cannot be opened");
    }

    // A text object in the design, not yet edited.
    CTextObject* Add(const QRect& rect, const FontDescription& font, const QString& text = {})
    {
        // The rectangle is in picture coordinates. Font and text are set before the document gets
        // the object, so the rendering at the end already has them.
        auto object = std::make_unique<CTextObject>(&host);
        object->SetRect(rect);
        object->SetFontDescription(font);
        object->SetText(text);
        // The move below leaves object null, so the pointer is taken first. The document owns the
        // object from then on, and callers hold a plain pointer they must not delete.
        CTextObject* added = object.get();
        wnd.GetDocument().AddObject(std::move(object));
        wnd.GetDocument().RenderDesign();
        return added;
    }

    // Starts editing on the object itself, without the mouse or the canvas's own handling. Gives
    // null when the object refuses or its editor is of another type, so callers check the result
    // before they use it.
    CTextEdit* Edit(CTextObject* text)
    {
        if (!text->Edit(wnd, wnd.Origin()))
            return nullptr;
        return dynamic_cast<CTextEdit*>(text->GetEditor());
    }

    // The editor the canvas opens on a double-click, so that ending it is an undo step.
    CTextEdit* OpenOnCanvas(CTextObject* text)
    {
        wnd.SetSelection(text);
        // The centre of the object is a picture point; adding Origin makes it a viewport point,
        // and mapTo makes that a window point. The last step is needed because the double-click
        // goes to the native window, from where Qt finds the widget under it.
        const QPoint at = wnd.viewport()->mapTo(&wnd, wnd.Origin() + text->GetRect().center());
        QTest::mouseDClick(wnd.windowHandle(), Qt::LeftButton, {}, at);
        return dynamic_cast<CTextEdit*>(text->GetEditor());
    }

    // A text object made with the text tool by a click at a window point, as the user makes one.
    CTextObject* Click(QPoint at)
    {
        // The point is in viewport coordinates. The new object is expected at the end of the list
        // and is cast without a check, so the click has to land where the text tool makes an
        // object.
        wnd.SetTool(DesignTool::Text);
        QTest::mouseClick(wnd.viewport(), Qt::LeftButton, {}, at);
        const CObjectList& objects = wnd.GetDocument().Objects();
        return static_cast<CTextObject*>(objects.GetAt(objects.GetCount() - 1));
    }
};

FontDescription Font(const QString& face, int pixels, int weight = 400, bool italic = false)
{
    FontDescription font;
    // A negative height follows the Windows LOGFONT convention: it gives the size of the
    // characters themselves, not of the line cell. Callers pass plain positive pixels.
    font.height = -pixels;
    font.weight = weight;
    font.italic = italic;
    font.SetFaceName(face);
    return font;
}

// Each line as "text|top|height", so a difference shows where it is.
QStringList Describe(const QList<TextRenderer::Line>& lines)
{
    // A first line of 15 pixels becomes "one|0|15". Numbers go through arg() with its default of
    // six significant digits, so 22.5 is kept while rounding noise far behind the point does not
    // make two lists differ.
    QStringList described;
    for (const TextRenderer::Line& line : lines)
        described.append(QStringLiteral("%1|%2|%3").arg(line.text).arg(line.top).arg(line.height));
    return described;
}

// Lists the editor's lines in the form TextRenderer gives its own, so that both can be compared
// one to one. A line knows its place only within its paragraph; top adds up the heights of the
// paragraphs before it.
QList<TextRenderer::Line> EditorLines(const CTextEdit& editor)
{
    QList<TextRenderer::Line> lines;
    const QTextDocument* document = editor.document();
    qreal top = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        // The height comes from the document's layout rather than from the sum of the lines, so a
        // paragraph the layout makes too tall or too short shows up in the tops of all lines after
        // it. With lines of 15 pixels, a paragraph of two puts the next one at 30.
        const qreal height = document->documentLayout()->blockBoundingRect(block).height();
        const QTextLayout* layout = block.layout();
        for (int i = 0; i < layout->lineCount(); ++i) {
            // textStart() and textLength() count within the block, which is why the text is cut
            // from block.text() and not from the whole document.
            const QTextLine line = layout->lineAt(i);
            lines.append(
                {block.text().mid(line.textStart(), line.textLength()), top + line.y(), line.height()});
        }
        top += height;
    }
    return lines;
}

// Whether the picture would show every line of text drawn into the text rectangle of object.
bool FitsWholly(const QString& text, const CTextObject& object)
{
    // TextRect leaves a border of 2 pixels on each side: a box of 120 by 40 has room for text of
    // 116 by 36. No look is passed to the renderer, so this answers for single spacing only.
    const QRect rect = CTextObject::TextRect(object.GetRect());
    const QList<TextRenderer::Line> lines =
        TextRenderer(text, object.GetStyle().m_font.Font(), rect.width()).Lines();
    // No lines at all count as fitting. Otherwise the bottom of the last line decides: with lines
    // of 15 pixels in a height of 36, two end at 30 and fit, three end at 45 and do not.
    return lines.isEmpty() || lines.last().top + lines.last().height <= rect.height();
}

// Whether the published picture shows all of the object's text in its text rectangle: the same as the
// text drawn there into a rectangle with no bottom.
bool PublishesWhole(CPopupDocument& document, const CTextObject& object)
{
    // A picture that cannot be rendered shows nothing, so this counts as a failure and not as
    // equal.
    if (!document.RenderFinal())
        return false;
    const QRect rect = CTextObject::TextRect(object.GetRect());
    // Starts from the picture without objects and draws this one text on it. The comparison
    // therefore holds only while no other object touches the same area. The copy keeps the drawing
    // out of the document's own image.
    QImage expected = document.GetPristineImage().copy();
    {
        // The inner block ends the painter before the image is read below.
        QPainter painter(&expected);
        TextRenderer(object.GetText(), object.GetStyle().m_font.Font(), rect.width(),
                     object.GetStyle().m_look)
            .Draw(painter, QRect(rect.topLeft(), QSize(rect.width(), expected.height() * 4)),
                  object.GetStyle().m_textColor);
    }
    // The object may reach beyond the picture. Outside it copy() would fill in blank pixels that
    // say nothing, so only the part inside is compared.
    const QRect shown = object.GetRect().intersected(expected.rect());
    return document.GetImage().copy(shown) == expected.copy(shown);
}

} // namespace

// Qt Test runs the private slots in the order of their declaration and calls a slot once for each
// row its _data partner adds. Nearly every test builds a Canvas of its own, so no document, undo
// step or scroll position passes from one to the next. What the editor shows is checked against
// TextRenderer, which stands for the finished picture.
class TestTextEdit : public QObject
{
    Q_OBJECT
private slots:
    // Points become pixels through this value, so it is fixed before any test: at 96 dpi, 10 pt is
    // about 13 pixels, 24 pt is 32 and 72 pt is 96. Expectations that mix the two units depend on
    // it.
    void initTestCase() { SetScreenDpi(96); }

    void breaksLinesAsTheRenderer_data();
    void breaksLinesAsTheRenderer();
    void showsWhatThePictureWillShow_data();
    void showsWhatThePictureWillShow();
    void spacesLinesAsTheCanvas_data();
    void spacesLinesAsTheCanvas();
    void layoutSpacesAgainWhenTheSpacingChanges();
    void spacedLinesFollowANewFont();
    void refusesTextBeyondItsHeight_data();
    void refusesTextBeyondItsHeight();
    void refusesPasteThatDoesNotFit();
    void tallerTextCanStillBeShortened_data();
    void tallerTextCanStillBeShortened();
    void boxOfTwoLinesTakesTheWrappedSecondLine_data();
    void boxOfTwoLinesTakesTheWrappedSecondLine();
    void neverScrolls();
    void enterGrowsObjectAndEditor_data();
    void enterGrowsObjectAndEditor();
    void enterWithLargeFontGrowsUntilTheLineFits();
    void typingPastTheBoxGrowsIt_data();
    void typingPastTheBoxGrowsIt();
    void largerFontGrowsAFullBox_data();
    void largerFontGrowsAFullBox();
    void badgeOnTextTooSmallForAPhone_data();
    void badgeOnTextTooSmallForAPhone();
    void escapeOnNewObjectLeavesItEmpty();
    void clickElsewhereKeepsText();
};

void TestTextEdit::breaksLinesAsTheRenderer_data()
{
    // The rows below stream their values in the order of these columns. width is the width left
    // for the text; the box made from it is 4 pixels wider. spacing is in percent of a line.
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<int>("width");
    QTest::addColumn<QString>("text");
    QTest::addColumn<int>("spacing");

    const QString fox = QStringLiteral("The quick brown fox jumps over the lazy dog.");
    // Paragraphs are separated by \r\n, as the object stores them. The pair in the middle makes an
    // empty paragraph, which still has to take up a line.
    const QString paragraphs = QStringLiteral(
        "First line\r\nand a second one that is long enough to wrap\r\n\r\nafter an empty one");
    // At 80 pixels the first word is wider than the line and offers no place to break, so both
    // sides have to split it at the same letter.
    const QString longWord = QStringLiteral("Supercalifragilisticexpialidocious word");
    // Runs of blanks, one of them at the very end, show whether both sides treat blanks at the
    // line edge alike.
    const QString blanks = QStringLiteral("spaced     out      words       here  ");
    const QString mixed = QStringLiteral("Tabs\tand & marks\tin\ta row;\r\nsome-hyphenated-words-too");

    QTest::newRow("sans 13, 116") << "Liberation Sans" << 13 << 400 << false << 116 << fox << 100;
    QTest::newRow("sans 13, 60") << "Liberation Sans" << 13 << 400 << false << 60 << fox << 100;
    QTest::newRow("sans 13 paragraphs")
        << "Liberation Sans" << 13 << 400 << false << 116 << paragraphs << 100;
    QTest::newRow("sans bold 32") << "Liberation Sans" << 32 << 700 << false << 200 << paragraphs << 100;
    QTest::newRow("long word breaks anywhere")
        << "Liberation Sans" << 16 << 400 << false << 80 << longWord << 100;
    QTest::newRow("blanks at the edge") << "Liberation Sans" << 13 << 400 << false << 70 << blanks << 100;
    QTest::newRow("serif italic 19") << "Liberation Serif" << 19 << 400 << true << 150 << paragraphs << 100;
    QTest::newRow("mono 12 tabs") << "DejaVu Sans Mono" << 12 << 400 << false << 90 << mixed << 100;
    QTest::newRow("dejavu 96") << "DejaVu Sans" << 96 << 400 << false << 300 << fox << 100;
    QTest::newRow("negative leading") << "Nimbus Roman" << 13 << 400 << false << 100 << paragraphs << 100;
    // Spaced lines: every line and paragraph where the renderer puts it, also where a spacing's
    // share of a line is no whole number of pixels.
    QTest::newRow("paragraphs at 1.5") << "Liberation Sans" << 13 << 400 << false << 116 << paragraphs << 150;
    QTest::newRow("paragraphs at 3.0") << "Liberation Sans" << 13 << 400 << false << 116 << paragraphs << 300;
    QTest::newRow("serif italic at 1.15")
        << "Liberation Serif" << 19 << 400 << true << 150 << paragraphs << 115;
    QTest::newRow("fox at 2.5") << "Liberation Sans" << 16 << 700 << false << 60 << fox << 250;
    QTest::newRow("negative leading at 1.5")
        << "Nimbus Roman" << 13 << 400 << false << 100 << paragraphs << 150;
    QTest::newRow("dejavu 96 at 3.0") << "DejaVu Sans" << 96 << 400 << false << 300 << fox << 300;
}

void TestTextEdit::breaksLinesAsTheRenderer()
{
    QFETCH(QString, face);
    QFETCH(int, pixels);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(int, width);
    QFETCH(QString, text);
    QFETCH(int, spacing);

    // The viewport is larger than the picture, so nothing scrolls. The box height plays no part in
    // the comparison: both lists also hold the lines below its bottom.
    Canvas canvas(QSize(1000, 900), QSize(1100, 1000));
    CTextObject* object = canvas.Add(QRect(10, 10, width + 4, 880), Font(face, pixels, weight, italic), text);
    TextLook look;
    look.lineSpacing = spacing;
    // Set before the editor opens, so this checks the spacing an editor starts with. A change
    // while it is open is tested in spacesLinesAsTheCanvas.
    object->SetLook(look);
    CTextEdit* editor = canvas.Edit(object);
    QVERIFY(editor);
    QCOMPARE(editor->width(), width);

    const TextRenderer renderer(object->GetText(), object->GetStyle().m_font.Font(), width, look);
    const QList<TextRenderer::Line> typed = EditorLines(*editor);
    const QList<TextRenderer::Line> drawn = renderer.Lines();
    // The texts alone are compared first. A break in the wrong place then fails with a short list
    // of words, before the positions, which would all differ as a result.
    QStringList typedBreaks, drawnBreaks;
    for (const TextRenderer::Line& line : typed)
        typedBreaks.append(line.text);
    for (const TextRenderer::Line& line : drawn)
        drawnBreaks.append(line.text);
    QCOMPARE(typedBreaks, drawnBreaks);
    // The editor holds paragraphs as blocks, without \r\n. Text() has to give back exactly the
    // string that went in, line ends, tabs and trailing blanks included.
    QCOMPARE(editor->Text(), text);

    QCOMPARE(Describe(typed), Describe(drawn));
}

void TestTextEdit::showsWhatThePictureWillShow_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("weight");
    QTest::addColumn<bool>("italic");
    QTest::addColumn<bool>("scrolled");
    QTest::addColumn<QColor>("colour");
    QTest::addColumn<bool>("transparent");
    QTest::addColumn<int>("align"); // -1: left, with an outline and a shadow
    QTest::addColumn<int>("spacing");

    // CTextStyle's own default face, so these rows follow it if it changes. The other rows name
    // their face.
    const QString defaultFace = CTextStyle::DefaultFont().faceName;
    QTest::newRow("default") << defaultFace << 13 << 400 << false << false << QColor(Qt::black) << false
                             << int(TextAlign::Left) << 100;
    QTest::newRow("bold 24 pt, red") << defaultFace << 32 << 700 << false << false << QColor(200, 0, 0)
                                     << false << int(TextAlign::Left) << 100;
    QTest::newRow("scrolled canvas") << "Liberation Serif" << 19 << 400 << true << true << QColor(0, 0, 160)
                                     << false << int(TextAlign::Left) << 100;
    QTest::newRow("transparent picture") << defaultFace << 13 << 400 << false << false << QColor(Qt::black)
                                         << true << int(TextAlign::Left) << 100;
    QTest::newRow("centred") << defaultFace << 19 << 400 << false << false << QColor(Qt::black) << false
                             << int(TextAlign::Centre) << 100;
    QTest::newRow("right, scrolled") << "Liberation Serif" << 19 << 700 << false << true << QColor(0, 90, 0)
                                     << false << int(TextAlign::Right) << 100;
    QTest::newRow("outlined and shadowed")
        << defaultFace << 24 << 700 << false << false << QColor(250, 250, 250) << false << -1 << 100;
    QTest::newRow("spaced 1.5") << defaultFace << 19 << 400 << false << false << QColor(Qt::black) << false
                                << int(TextAlign::Left) << 150;
    QTest::newRow("spaced 3.0, centred, scrolled")
        << "Liberation Serif" << 16 << 400 << false << true << QColor(0, 0, 160) << false
        << int(TextAlign::Centre) << 300;
    QTest::newRow("spaced 1.15, outlined and shadowed")
        << defaultFace << 24 << 700 << false << false << QColor(250, 250, 250) << false << -1 << 115;
}

// The typed text lies where the picture will draw it, over the same background, in the same colour.
void TestTextEdit::showsWhatThePictureWillShow()
{
    QFETCH(QString, face);
    QFETCH(int, pixels);
    QFETCH(int, weight);
    QFETCH(bool, italic);
    QFETCH(bool, scrolled);
    QFETCH(QColor, colour);
    QFETCH(bool, transparent);
    QFETCH(int, align);
    QFETCH(int, spacing);

    // The picture is larger than the viewport in both directions, so the scroll bars have
    // somewhere to go.
    Canvas canvas(QSize(900, 700), QSize(600, 500), transparent);
    if (scrolled) {
        canvas.wnd.horizontalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        canvas.wnd.verticalScrollBar()->triggerAction(QAbstractSlider::SliderPageStepAdd);
        // Without this the scrolled rows could pass on a canvas that had not moved at all.
        QVERIFY(canvas.wnd.Origin() != QPoint(0, 0));
    }
    const QPoint at(37, 23);
    CTextObject* object = canvas.Click(at);
    // The click is in viewport coordinates and the object in picture coordinates. If Origin were
    // (-300, -200), a click at (37, 23) would put the object at (337, 223).
    QCOMPARE(object->GetRect().topLeft(), at - canvas.wnd.Origin());
    object->SetRect(QRect(object->GetRect().topLeft(), QSize(260, 160)));
    // The click has opened an editor. It is closed here, so that font, colour and look are all in
    // place when the editor under test opens.
    object->EndEdit(true);
    object->SetFontDescription(Font(face, pixels, weight, italic));
    // ApplyStyle asks the host for a colour, so the answer has to be ready before the call.
    canvas.host.chosenColour = colour;
    object->ApplyStyle(TextStyle::Colour);
    TextLook look;
    // -1 is no value of TextAlign; it picks the outline and shadow instead and leaves the
    // alignment at its default.
    if (align >= 0) {
        look.align = TextAlign(align);
    } else {
        look.outlineWidth = 2;
        look.outlineColor = QColor(0, 0, 90);
        look.shadow = true;
        look.shadowOffset = QPoint(3, 3);
    }
    look.lineSpacing = spacing;
    object->SetLook(look);
    CTextEdit* editor = canvas.Edit(object);
    QVERIFY(editor);
    // The editor lies in viewport coordinates, so the text rectangle moves by Origin. A shift here
    // would also spoil the pixel comparison below, but with a message far harder to read.
    QCOMPARE(editor->geometry(), CTextObject::TextRect(object->GetRect()).translated(canvas.wnd.Origin()));

    QTest::keyClicks(editor, QStringLiteral("Typed on the picture,"));
    QTest::keyClick(editor, Qt::Key_Return);
    QTest::keyClicks(editor, QStringLiteral("then wrapped at the edge"));
    editor->clearFocus(); // no caret in the picture
    // QImage takes images of different formats as unequal whatever their pixels, so the format is
    // brought into line. The picture has to be taken now, as the click below closes the editor.
    const QImage typed = editor->grab().toImage().convertToFormat(QImage::Format_RGB32);

    // A click near the far corner of the viewport, well away from the object, ends the editing and
    // keeps the text.
    QTest::mouseClick(canvas.wnd.viewport(), Qt::LeftButton, {}, QPoint(590, 490));
    QVERIFY(!object->IsEditing());
    QCOMPARE(object->GetText(), QStringLiteral("Typed on the picture,\r\nthen wrapped at the edge"));
    // The canvas bitmap is in picture coordinates, so the text rectangle is used here without
    // Origin, unlike for the editor's geometry.
    const QImage drawn =
        canvas.wnd.GetDocument().GetCanvasBitmap().copy(CTextObject::TextRect(object->GetRect()));
    QCOMPARE(typed.size(), drawn.size());
    QCOMPARE(typed, drawn);
}

void TestTextEdit::spacesLinesAsTheCanvas_data()
{
    QTest::addColumn<int>("opened");  // the spacing when the editor opens
    QTest::addColumn<int>("changed"); // the spacing chosen while typing, 0 for none
    QTest::addColumn<QList<qreal>>("tops");
    QTest::addColumn<int>("height");

    // Liberation Sans at 13 pixels: lines of 15 pixels, four of them at 120 pixels wide.
    QTest::newRow("1.0") << 100 << 0 << QList<qreal>{0, 15, 30, 45} << 64;
    QTest::newRow("1.5") << 150 << 0 << QList<qreal>{0, 22.5, 45, 67.5} << 94;
    QTest::newRow("3.0") << 300 << 0 << QList<qreal>{0, 45, 90, 135} << 184;
    QTest::newRow("1.0, then 3.0") << 100 << 300 << QList<qreal>{0, 45, 90, 135} << 184;
    // The two lines typed at 3.0 made the box 94 pixels high; it does not shrink with the spacing.
    QTest::newRow("3.0, then 1.0") << 300 << 100 << QList<qreal>{0, 15, 30, 45} << 94;
}

// The editor puts each typed line where the canvas will draw it, and the box grows as the canvas needs.
void TestTextEdit::spacesLinesAsTheCanvas()
{
    QFETCH(int, opened);
    QFETCH(int, changed);
    QFETCH(QList<qreal>, tops);
    QFETCH(int, height);

    Canvas canvas(QSize(600, 800));
    // The box starts with room for 36 pixels of text at a width of 120, so every row has to make
    // it grow.
    CTextObject* object = canvas.Add(QRect(50, 50, 124, 40), Font(QStringLiteral("Liberation Sans"), 13));
    TextLook look;
    look.lineSpacing = opened;
    object->SetLook(look);
    CTextEdit* editor = canvas.OpenOnCanvas(object);
    QVERIFY(editor);
    const QString typed = QStringLiteral("Spaced lines of words grow the box as they wrap at its edge");
    // The first 20 characters end in the middle of "words". A spacing chosen then has to leave the
    // half-typed word and the caret alone, or the rest would not join on.
    QTest::keyClicks(editor, typed.left(20));
    if (changed != 0) {
        look.lineSpacing = changed;
        // Goes through the canvas, as a command would, while the editor stays open. The lambda
        // holds a copy of look with the new spacing.
        canvas.wnd.EditObject(object, QStringLiteral("Spacing"), [object, look] { object->SetLook(look); });
        // The lines already typed move at once.
        QCOMPARE(Describe(EditorLines(*editor)),
                 Describe(TextRenderer(typed.left(20), object->GetStyle().m_font.Font(), 120, look).Lines()));
    }
    QTest::keyClicks(editor, typed.mid(20));
    QCOMPARE(editor->Text(), typed);

    QList<qreal> shown;
    for (const TextRenderer::Line& line : EditorLines(*editor))
        shown.append(line.top);
    QCOMPARE(shown, tops);
    // Only the bottom edge may move: corner and width are those the object began with.
    QCOMPARE(object->GetRect(), QRect(50, 50, 124, height));
    QCOMPARE(editor->height(), height - 4);
    canvas.wnd.CommitEditing();
    QVERIFY(PublishesWhole(canvas.wnd.GetDocument(), *object));
}

// The layout alone, without the editor that also lays its text out again for a new look.
void TestTextEdit::layoutSpacesAgainWhenTheSpacingChanges()
{
    QTextDocument document;
    // A QTextDocument has a margin of 4 pixels by default. Without it the block heights are those
    // of the lines alone.
    document.setDocumentMargin(0);
    // The document deletes its former layout when this one is set. The pointer is kept to change
    // the spacing later.
    auto* layout = new SpacedTextLayout(&document);
    document.setDocumentLayout(layout);
    document.setDefaultFont(LogicalFont::MakeFont(Font(QStringLiteral("Liberation Sans"), 13)));
    // The first block breaks into two lines.
    document.setPlainText(QStringLiteral("one") + QChar(QChar::LineSeparator) + QStringLiteral("two\nthree"));
    // Asks the layout anew on each call, so the same lambda shows the heights before and after a
    // change.
    const auto heights = [&document, layout] {
        QList<qreal> heights;
        for (QTextBlock block = document.begin(); block.isValid(); block = block.next())
            heights.append(layout->blockBoundingRect(block).height());
        return heights;
    };
    // Lines of 15 pixels: two in the first block make 30, one in the second makes 15. At 300
    // percent a line takes 45, which gives 90 and 45.
    QCOMPARE(heights(), (QList<qreal>{30, 15}));
    layout->SetLineSpacing(300);
    QCOMPARE(heights(), (QList<qreal>{90, 45}));
    // Going back has to restore the first heights. A factor applied to the lines as they already
    // stand would leave them at 90 and 45.
    layout->SetLineSpacing(100);
    QCOMPARE(heights(), (QList<qreal>{30, 15}));
}

// A larger font while the text is typed in lays every paragraph out anew, each where the renderer has it.
void TestTextEdit::spacedLinesFollowANewFont()
{
    Canvas canvas(QSize(600, 800));
    const QString text = QStringLiteral("First paragraph\r\nsecond one, long enough to wrap\r\nthird");
    // The box has far more height than the text needs, so the paragraphs move because of the font
    // and not because the box grows.
    CTextObject* object =
        canvas.Add(QRect(50, 50, 124, 300), Font(QStringLiteral("Liberation Serif"), 13), text);
    TextLook look;
    look.lineSpacing = 115;
    object->SetLook(look);
    CTextEdit* editor = canvas.OpenOnCanvas(object);
    QVERIFY(editor);
    // Reads the font from the object on each call, so the second comparison uses the new size. 120
    // is the box width of 124 without its border.
    const auto drawn = [object, &text, &look] {
        return Describe(TextRenderer(text, object->GetStyle().m_font.Font(), 120, look).Lines());
    };
    QCOMPARE(Describe(EditorLines(*editor)), drawn());

    // 19 pt is about 25 pixels, nearly twice the 13 the text began with. Lines break elsewhere and
    // every paragraph gets a new height.
    canvas.wnd.EditObject(object, QStringLiteral("Size"), [object] { object->SetPointSize(19); });
    QCOMPARE(editor->Text(), text);
    QCOMPARE(Describe(EditorLines(*editor)), drawn());
}

void TestTextEdit::refusesTextBeyondItsHeight_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("weight");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("takesAfterRefusing");

    const QString words = QStringLiteral("one two three four five six seven eight nine ten eleven twelve");
    // A word that no longer fits is refused; the blank after it is still taken.
    QTest::newRow("default font") << 13 << 400 << words << true;
    QTest::newRow("bold 14 pt") << 19 << 700 << words << true;
    // All letters are equally wide, so once one of them is refused, no later one can fit either.
    QTest::newRow("one long word") << 13 << 400 << QStringLiteral("x").repeated(60) << false;
    // The tenth W does not fit the second line, a narrow letter still does.
    QTest::newRow("narrow after wide")
        << 13 << 400 << QStringLiteral("line one is here WWWWWWWWWWiii") << true;
}

// At the picture's bottom every keystroke after which the text would no longer fit is refused, visibly;
// the others are taken.
void TestTextEdit::refusesTextBeyondItsHeight()
{
    QFETCH(int, pixels);
    QFETCH(int, weight);
    QFETCH(QString, typed);
    QFETCH(bool, takesAfterRefusing);

    // The box spans 360 to 400 and so ends on the picture's bottom edge. It has no room to grow,
    // which leaves refusing as the only answer.
    Canvas canvas(QSize(600, 400));
    CTextObject* object =
        canvas.Add(QRect(50, 360, 120, 40), Font(CTextStyle::DefaultFont().faceName, pixels, weight));
    CTextEdit* editor = canvas.Edit(object);
    QVERIFY(editor);

    // Works out beforehand what the editor should take, with the renderer as the judge. Each
    // character is tried against the text taken so far, not against all that was typed: after a
    // refused W the next key continues from the text without it.
    QString expected;
    bool refused = false;
    bool tookAfterRefusing = false;
    for (const QChar c : typed) {
        if (FitsWholly(expected + c, *object)) {
            expected += c;
            tookAfterRefusing = tookAfterRefusing || refused;
        } else {
            refused = true;
        }
    }
    // Makes sure the row tests something: its text has to overflow, and its keys after the first
    // refusal have to behave as the row says.
    QVERIFY(refused);
    QCOMPARE(tookAfterRefusing, takesAfterRefusing);

    QTest::keyClicks(editor, typed);
    QCOMPARE(editor->Text(), expected);
    QVERIFY(editor->TextHeight() <= editor->height());
    QCOMPARE(object->GetRect(), QRect(50, 360, 120, 40));
    QCOMPARE(canvas.host.status,
             QStringLiteral("The text does not fit: its box has reached the bottom of the picture."));
    // The flash lasts only a while, so it is checked directly after the typing. The outline is
    // drawn in the palette's highlight colour and covers the viewport's corner pixel.
    QVERIFY(editor->IsFlashing());
    const QColor outline = editor->palette().color(QPalette::Highlight);
    QCOMPARE(editor->viewport()->grab().toImage().pixelColor(0, 0), outline);
    // Lets the event loop run until the flash is over. The corner pixel then has to be free of the
    // outline again.
    QTRY_VERIFY(!editor->IsFlashing());
    QVERIFY(editor->viewport()->grab().toImage().pixelColor(0, 0) != outline);

    // Taking text away is always possible.
    QTest::keyClick(editor, Qt::Key_Backspace);
    QCOMPARE(editor->Text(), expected.chopped(1));
}

void TestTextEdit::refusesPasteThatDoesNotFit()
{
    Canvas canvas(QSize(600, 400));
    CTextObject* object =
        canvas.Add(QRect(50, 360, 120, 40), CTextStyle::DefaultFont(), QStringLiteral("kept"));
    CTextEdit* editor = canvas.Edit(object);
    QVERIFY(editor);
    // Puts the caret at the end, so that the paste is added after "kept" wherever the caret stood
    // when the editor opened.
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);

    QGuiApplication::clipboard()->setText(QStringLiteral("\nsecond\nthird"));
    editor->paste();
    // A paste is taken whole or not at all: not even the part that came first stays. The caret is
    // back behind the four letters as well.
    QCOMPARE(editor->Text(), QStringLiteral("kept"));
    QCOMPARE(editor->textCursor().position(), 4);

    // This one stays on the first line and fits, so the refusal before it has not blocked later
    // pastes.
    QGuiApplication::clipboard()->setText(QStringLiteral(" and more"));
    editor->paste();
    QCOMPARE(editor->Text(), QStringLiteral("kept and more"));
}

void TestTextEdit::tallerTextCanStillBeShortened_data()
{
    QTest::addColumn<QString>("change");
    QTest::newRow("box made smaller") << "box";
    QTest::newRow("font made larger") << "font";
}

// A text that became taller than its box at the picture's bottom stays as it is: it may not grow, but
// every Backspace takes.
void TestTextEdit::tallerTextCanStillBeShortened()
{
    QFETCH(QString, change);

    Canvas canvas(QSize(600, 400));
    // The box ends at 320 + 80 = 400, the picture's bottom, with 76 pixels for the text. All of
    // the typed text fits at first.
    CTextObject* object = canvas.Add(QRect(50, 320, 160, 80), CTextStyle::DefaultFont());
    CTextEdit* editor = canvas.Edit(object);
    QVERIFY(editor);
    const QString typed = QStringLiteral("three short lines of words that wrap");
    QTest::keyClicks(editor, typed);
    QCOMPARE(editor->Text(), typed);

    if (change == QLatin1String("box")) {
        // Ending the edit gives up the old editor, so the pointer has to be fetched again after
        // the box has changed. The new box still ends at 376 + 24 = 400 but leaves only 20 pixels
        // for the text.
        object->EndEdit(true);
        QCOMPARE(object->GetText(), typed);
        object->SetRect(QRect(50, 376, 160, 24));
        editor = canvas.Edit(object);
        QVERIFY(editor);
        QCOMPARE(editor->height(), 20);
        QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    } else {
        // Here the editor stays open while the font doubles, so the text outgrows the box under
        // the caret.
        object->SetPointSize(object->GetPointSize() * 2);
    }
    QCOMPARE(editor->Text(), typed);
    const int tall = editor->TextHeight();
    QVERIFY(tall > editor->height());

    // Some of these keys may be taken, such as a blank at the end of a line. The rule is only that
    // the text gets no taller than it already is.
    QTest::keyClicks(editor, QStringLiteral(" and ever more words"));
    QVERIFY(editor->TextHeight() <= tall);
    QString text = editor->Text();
    // Starts from whatever was taken above and goes on until 12 of the 36 typed characters are
    // gone. Each Backspace has to remove exactly one, even while the text is still too tall for
    // its box.
    while (text.size() > typed.size() - 12) {
        QTest::keyClick(editor, Qt::Key_Backspace);
        text.chop(1);
        QCOMPARE(editor->Text(), text);
    }
}

void TestTextEdit::boxOfTwoLinesTakesTheWrappedSecondLine_data()
{
    QTest::addColumn<QString>("face");
    QTest::addColumn<int>("pixels");

    QTest::newRow("default") << CTextStyle::DefaultFont().faceName << 13;
    QTest::newRow("serif 19") << "Liberation Serif" << 19;
    QTest::newRow("dejavu 15") << "DejaVu Sans" << 15;
    QTest::newRow("negative leading") << "Nimbus Roman" << 13;
}

// The box is as tall as the two lines of the text and ends at the picture's bottom: the word that wraps onto
// the second line is taken, the one that would start a third is refused.
void TestTextEdit::boxOfTwoLinesTakesTheWrappedSecondLine()
{
    QFETCH(QString, face);
    QFETCH(int, pixels);

    constexpr int width = 120;
    const FontDescription font = Font(face, pixels);
    const QFont qfont = LogicalFont::MakeFont(font);
    QString twoLines;
    // Enough words to fill two lines in every font of the rows; a check below makes sure that one
    // is left over.
    const QStringList words = QStringLiteral("one two three four five six seven eight nine ten eleven twelve "
                                             "thirteen fourteen fifteen sixteen seventeen eighteen")
                                  .split(' ');
    int word = 0;
    // Adds words as long as the text with the next one stays within two lines. Afterwards word
    // points at the first that would start a third.
    while (word < words.size() && TextRenderer(twoLines + words[word], qfont, width).Lines().size() <= 2)
        twoLines += words[word++] + ' ';
    QVERIFY(word < words.size());
    const QList<TextRenderer::Line> lines = TextRenderer(twoLines, qfont, width).Lines();
    QCOMPARE(lines.size(), 2);
    // A line height may be a fraction of a pixel. Rounding down would make the box too short for
    // its second line.
    const int height = int(std::ceil(lines.last().top + lines.last().height));

    Canvas canvas(QSize(600, 400));
    // The border of 4 is added to both sizes, and the top is chosen so that the box ends at 400.
    // For lines of 30 pixels together it starts at 366 and is 34 tall.
    CTextObject* object = canvas.Add(QRect(50, 400 - height - 4, width + 4, height + 4), font);
    CTextEdit* editor = canvas.Edit(object);
    QVERIFY(editor);
    QCOMPARE(editor->height(), height);

    QTest::keyClicks(editor, twoLines);
    QCOMPARE(editor->Text(), twoLines);
    QCOMPARE(EditorLines(*editor).size(), 2);
    // The word arrives letter by letter, and its first letters may still fit behind the second
    // line. So the text has to begin with the two lines and must not hold the whole word, but need
    // not be equal to them.
    QTest::keyClicks(editor, words[word]);
    QVERIFY(editor->Text().startsWith(twoLines));
    QVERIFY(editor->Text() != twoLines + words[word]);
    QCOMPARE(EditorLines(*editor).size(), 2);
}

void TestTextEdit::neverScrolls()
{
    Canvas canvas(QSize(600, 400));
    const FontDescription font = CTextStyle::DefaultFont();
    const int lineHeight = int(TextRenderer(QStringLiteral("x"), LogicalFont::MakeFont(font), 100).Height());
    // Two lines fill the editor exactly; the caret at the end of the second touches its bottom.
    CTextObject* object =
        canvas.Add(QRect(50, 50, 120, 2 * lineHeight + 4), font, QStringLiteral("first\r\nsecond"));
    CTextEdit* editor = canvas.Edit(object);
    QVERIFY(editor);
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);
    // Typing at the very end is the moment when a text edit would scroll to bring the caret into
    // view.
    QTest::keyClicks(editor, QStringLiteral("!"));
    QCOMPARE(editor->Text(), QStringLiteral("first\r\nsecond!"));
    // Neither the wheel nor the page keys move the text.
    const QPoint inside = editor->viewport()->rect().center();
    // An angle of -120 is one notch of the wheel downwards. The event goes straight to the
    // viewport, which is where Qt delivers wheel events of a scroll area.
    QWheelEvent wheel(inside, editor->viewport()->mapToGlobal(inside), QPoint(), QPoint(0, -120),
                      Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(editor->viewport(), &wheel);
    QTest::keyClick(editor, Qt::Key_PageDown);
    QCOMPARE(editor->verticalScrollBar()->value(), 0);
    QCOMPARE(editor->horizontalScrollBar()->value(), 0);
    // The scroll bars could stand at 0 with the text still shifted. The caret rectangle at the
    // start of the document shows where the first line really is.
    QCOMPARE(editor->cursorRect(QTextCursor(editor->document())).top(), 0);
}

void TestTextEdit::enterGrowsObjectAndEditor_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("roomBelow");
    QTest::addColumn<bool>("grows");

    // Enter adds the point size plus 6 pixels. At 10 pt that is 16, so 16 pixels below are just
    // enough and 10 are not; at 4 pt it is 10, exactly the room left, and at 3 pt it is 9.
    QTest::newRow("10 pt, far from the bottom") << 10 << 200 << true;
    QTest::newRow("10 pt, exactly room") << 10 << 16 << true;
    QTest::newRow("10 pt, 10 pixels left") << 10 << 10 << false;
    QTest::newRow("4 pt, 10 pixels left") << 4 << 10 << true;
    QTest::newRow("3 pt, 10 pixels left") << 3 << 10 << true;
}

void TestTextEdit::enterGrowsObjectAndEditor()
{
    QFETCH(int, points);
    QFETCH(int, roomBelow);
    QFETCH(bool, grows);

    Canvas canvas(QSize(600, 400));
    // The top is worked out from the bottom: with 16 pixels of room the box spans 304 to 384 in a
    // picture of 400.
    const QRect rect(50, 400 - roomBelow - 80, 200, 80);
    CTextObject* object = canvas.Add(rect, CTextStyle::DefaultFont(), QStringLiteral("line"));
    object->SetPointSize(points);
    CTextEdit* editor = canvas.Edit(object);
    QVERIFY(editor);
    const QRect editorBefore = editor->geometry();
    QTest::keyClick(editor, Qt::Key_End, Qt::ControlModifier);

    // Two small lines would fit into the 80 pixels as they are. The box grows with Enter all the
    // same, and where the step has no room the line break is refused.
    QTest::keyClick(editor, Qt::Key_Return);
    const int step = grows ? object->GetPointSize() + 6 : 0;
    QCOMPARE(object->GetRect(), rect.adjusted(0, 0, 0, step));
    QCOMPARE(editor->geometry(), editorBefore.adjusted(0, 0, 0, step));
    QCOMPARE(editor->Text(), grows ? QStringLiteral("line\r\n") : QStringLiteral("line"));
}

// With a large font the step is less than a line: the break is taken at once and the box grows on
// until both lines show.
void TestTextEdit::enterWithLargeFontGrowsUntilTheLineFits()
{
    Canvas canvas(QSize(600, 800));
    CTextObject* object = canvas.Add(QRect(50, 50, 300, 40), CTextStyle::DefaultFont());
    object->SetPointSize(72);
    CTextEdit* editor = canvas.Edit(object);
    QVERIFY(editor);
    // A line break alone makes two empty lines. The width of 296 is that of the box without its
    // border.
    const int twoLines =
        int(std::ceil(TextRenderer(QStringLiteral("\r\n"), object->GetStyle().m_font.Font(), 296).Height()));
    // Makes sure the case is the one meant: the old height of 40 and one step of 72 + 6 together
    // are still less than the two lines need.
    QVERIFY(twoLines > 40 + 78);

    QTest::keyClick(editor, Qt::Key_Return);
    QCOMPARE(editor->Text(), QStringLiteral("\r\n"));
    // The box grows exactly as far as both lines need, plus the border, and not by further whole
    // steps.
    QCOMPARE(object->GetRect(), QRect(50, 50, 300, twoLines + 4));
    QCOMPARE(editor->height(), twoLines);
    QCOMPARE(editor->TextHeight(), twoLines);
}

void TestTextEdit::typingPastTheBoxGrowsIt_data()
{
    QTest::addColumn<int>("points");
    for (const int points : {8, 10, 12, 14, 18, 24, 36, 48, 72})
        QTest::addRow("%d pt", points) << points;
}

// Nothing typed is lost: the box grows line by line as the text wraps, and the picture shows it all.
void TestTextEdit::typingPastTheBoxGrowsIt()
{
    QFETCH(int, points);

    // The picture is so tall that the box cannot reach its bottom even at 72 pt. No key may be
    // refused here.
    Canvas canvas(QSize(400, 4000));
    const QRect rect(50, 50, 160, 40);
    CTextObject* object = canvas.Add(rect, CTextStyle::DefaultFont());
    object->SetPointSize(points);
    // A larger font on an empty text leaves the box alone, so any growth below comes from the
    // typing.
    QCOMPARE(object->GetRect(), rect);
    CTextEdit* editor = canvas.OpenOnCanvas(object);
    QVERIFY(editor);
    const QString typed = QStringLiteral("Summer sale: every shoe in the shop is half price this weekend, "
                                         "and the second pair is free");
    QTest::keyClicks(editor, typed);
    QCOMPARE(editor->Text(), typed);
    QVERIFY(editor->TextHeight() <= editor->height());
    QVERIFY(object->GetRect().height() > rect.height());
    QCOMPARE(object->GetRect().topLeft(), rect.topLeft());
    QCOMPARE(object->GetRect().width(), rect.width());
    QVERIFY(FitsWholly(typed, *object));
    // The flash marks a refused key, so a quiet editor confirms that each one was taken.
    QVERIFY(!editor->IsFlashing());

    canvas.wnd.CommitEditing();
    QCOMPARE(object->GetText(), typed);
    QVERIFY(PublishesWhole(canvas.wnd.GetDocument(), *object));

    // The typing and the growth are one step.
    canvas.wnd.Undo();
    QCOMPARE(object->GetText(), QString());
    QCOMPARE(object->GetRect(), rect);

    // Escape drops the typing and the room it took.
    editor = canvas.OpenOnCanvas(object);
    QVERIFY(editor);
    QTest::keyClicks(editor, typed);
    QVERIFY(object->GetRect().height() > rect.height());
    QTest::keyClick(editor, Qt::Key_Escape);
    // Editing ends only once the event loop has run, so the test waits for it instead of checking
    // at once.
    QTRY_VERIFY(!object->IsEditing());
    QCOMPARE(object->GetRect(), rect);
    QCOMPARE(object->GetText(), QString());
    // After Escape there is nothing left to record. Dropping the selection, which could still
    // commit an edit, must not add an undo step.
    const int steps = canvas.wnd.UndoStack().count();
    canvas.wnd.SetSelection(nullptr);
    QCOMPARE(canvas.wnd.UndoStack().count(), steps);
}

void TestTextEdit::largerFontGrowsAFullBox_data()
{
    QTest::addColumn<bool>("editing");
    QTest::newRow("selected") << false;
    QTest::newRow("typed in") << true;
}

// A larger font on a box full of text grows the box with the step, so the text stays visible.
void TestTextEdit::largerFontGrowsAFullBox()
{
    QFETCH(bool, editing);

    Canvas canvas(QSize(600, 800));
    const QString text = QStringLiteral("Two lines of words\r\nthat fill the box");
    CTextObject* object = canvas.Add(QRect(50, 50, 200, 40), CTextStyle::DefaultFont(), text);
    // The text fits before the change, so the growth afterwards is due to the larger font alone.
    QVERIFY(FitsWholly(text, *object));
    CTextEdit* editor = nullptr;
    if (editing) {
        editor = canvas.OpenOnCanvas(object);
        QVERIFY(editor);
    }
    const QRect before = object->GetRect();
    // Goes through the canvas, so the size becomes an undo step. The growth of the box has to be
    // part of that same step.
    canvas.wnd.EditObject(object, QStringLiteral("Size"), [object] { object->SetPointSize(24); });
    QVERIFY(object->GetRect().height() > before.height());
    QVERIFY(FitsWholly(text, *object));
    if (editor) {
        QVERIFY(editor->TextHeight() <= editor->height());
        QCOMPARE(editor->Text(), text);
        // The text was not changed, so this commit must not get in the way of the single Undo
        // below, which has to take back size and growth together.
        canvas.wnd.CommitEditing();
    }
    QVERIFY(PublishesWhole(canvas.wnd.GetDocument(), *object));
    const QRect grown = object->GetRect();

    canvas.wnd.Undo();
    QCOMPARE(object->GetRect(), before);
    // The default font of 13 pixels is 9.75 pt at 96 dpi and is reported as 10.
    QCOMPARE(object->GetPointSize(), 10);
    canvas.wnd.Redo();
    QCOMPARE(object->GetRect(), grown);
    QCOMPARE(object->GetPointSize(), 24);
}

void TestTextEdit::badgeOnTextTooSmallForAPhone_data()
{
    // pageWidth is the width of the popup on its page; 0 stands for none set, in which case the
    // rows count with the picture's own width.
    QTest::addColumn<int>("pictureWidth");
    QTest::addColumn<int>("pixels");
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("badge");

    // A phone shows an 800 pixel wide popup 374 CSS pixels wide: 26 pixels become 12.2, 25 become 11.7.
    QTest::newRow("13 px on 800") << 800 << 13 << 0 << "Sale" << true;
    QTest::newRow("25 px on 800") << 800 << 25 << 0 << "Sale" << true;
    QTest::newRow("26 px on 800") << 800 << 26 << 0 << "Sale" << false;
    QTest::newRow("no characters") << 800 << 13 << 0 << "  " << false;
    // A 360 pixel popup fits the phone at its own size.
    QTest::newRow("12 px on 360") << 360 << 12 << 0 << "Sale" << false;
    QTest::newRow("11 px on 360") << 360 << 11 << 0 << "Sale" << true;
    // Half as wide on the page as the picture: 24 pixels become 12.
    QTest::newRow("24 px, half on the page") << 360 << 24 << 180 << "Sale" << false;
    QTest::newRow("23 px, half on the page") << 360 << 23 << 180 << "Sale" << true;
}

// A text a phone would show smaller than 12 CSS pixels carries a badge on the canvas, never in the
// picture.
void TestTextEdit::badgeOnTextTooSmallForAPhone()
{
    QFETCH(int, pictureWidth);
    QFETCH(int, pixels);
    QFETCH(int, pageWidth);
    QFETCH(QString, text);
    QFETCH(bool, badge);

    // The box lies near the top left, so its badge is in view even where the picture is wider than
    // the viewport.
    Canvas canvas(QSize(pictureWidth, 300));
    canvas.wnd.SetPageWidth(pageWidth);
    CTextObject* object =
        canvas.Add(QRect(20, 20, 200, 80), Font(CTextStyle::DefaultFont().faceName, pixels), text);
    canvas.wnd.viewport()->repaint();
    const QRect rect = canvas.wnd.PhoneBadgeRect(object);
    QCOMPARE(!rect.isEmpty(), badge);
    const QImage shown = canvas.wnd.viewport()->grab().toImage();
    // The badge's corner: the object's top right.
    const QPoint corner = canvas.wnd.Origin() + QPoint(20 + 200 - CDesignWnd::kPhoneBadgeSize + 2, 22);
    QCOMPARE(shown.pixel(corner) == CDesignWnd::kPhoneBadgeColour, badge);
    // The expected picture is drawn without a badge, so this also fails if one gets into the
    // published picture.
    QVERIFY(PublishesWhole(canvas.wnd.GetDocument(), *object));
}

void TestTextEdit::escapeOnNewObjectLeavesItEmpty()
{
    Canvas canvas(QSize(600, 400));
    CTextObject* object = canvas.Click(QPoint(100, 100));
    auto* editor = dynamic_cast<CTextEdit*>(object->GetEditor());
    QVERIFY(editor);
    QVERIFY(editor->hasFocus());
    // Taken with the new, still empty object in place and before the first key. QImage shares its
    // pixels until one side writes, so later drawing does not change this copy.
    const QImage before = canvas.wnd.GetDocument().GetCanvasBitmap();
    QTest::keyClicks(editor, QStringLiteral("thrown away"));

    QTest::keyClick(editor, Qt::Key_Escape);
    // The editor closes only after its key event is done, so the test waits for the end of the
    // editing.
    QTRY_VERIFY(!object->IsEditing());
    QVERIFY(object->GetText().isEmpty());
    // Escape on a fresh object drops the text but not the object, which keeps the size of 120 by
    // 40 that a click gives it.
    QCOMPARE(object->GetRect(), QRect(100, 100, 120, 40));
    QCOMPARE(canvas.wnd.GetDocument().Objects().GetCount(), 1);
    QCOMPARE(canvas.wnd.GetDocument().GetCanvasBitmap(), before);
    // The Delete key reaches the canvas again.
    QCOMPARE(QApplication::focusWidget(), &canvas.wnd);
    // The object is still selected after Escape, so Delete removes it. The pointer to it is not
    // used from here on.
    QTest::keyClick(&canvas.wnd, Qt::Key_Delete);
    QCOMPARE(canvas.wnd.GetDocument().Objects().GetCount(), 0);
}

void TestTextEdit::clickElsewhereKeepsText()
{
    Canvas canvas(QSize(600, 400));
    CTextObject* object = canvas.Click(QPoint(100, 100));
    auto* editor = dynamic_cast<CTextEdit*>(object->GetEditor());
    QVERIFY(editor);
    QTest::keyClicks(editor, QStringLiteral("kept"));
    // Losing the focus alone does not end editing.
    editor->clearFocus();
    QVERIFY(object->IsEditing());

    // The point is outside the box, which spans 100 to 220 across and 100 to 140 down. Such a
    // click is what commits the text.
    QTest::mouseClick(canvas.wnd.viewport(), Qt::LeftButton, {}, QPoint(400, 300));
    QVERIFY(!object->IsEditing());
    QCOMPARE(object->GetText(), QStringLiteral("kept"));
}

// Provides a main() with a QApplication, which the widgets need, and runs the slots. The class
// with Q_OBJECT is defined in a .cpp file, so moc's output has to be included after it.
QTEST_MAIN(TestTextEdit)
#include "tst_textedit.moc"
