// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "model/ChangeObjectCommand.h"
#include "model/DesignObjectState.h"
#include "output/DesignFile.h"
#include "platform/ScreenDpi.h"
#include "platform/TextLook.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

// Checks that a text's look (alignment, line spacing, outline and shadow) reaches the picture and
// survives the design file and undo. The data-driven tests put a TextLook on the single text of a
// Design, then compare rendered pictures or captured DesignObjectState values. Looks come from one
// shared set of rows, so a new row is tried in drawing, saving and undo alike. The screen
// resolution is set before the first test, and the metatype declared here lets a TextLook travel
// in a test table's column.
Q_DECLARE_METATYPE(TextLook)

namespace {

// A picture of bands, so that a shadow or an outline drawn in the wrong place shows.
QByteArray PictureBytes(QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 5) & 0xFF, 90 + (y & 0x3F), 200));
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // PNG is lossless, so the document starts from exactly these pixels.
    picture.save(&buffer, "PNG");
    return bytes;
}

// A document with one text of several wrapped lines in the given look.
struct Design
{
    CPopupDocument document;
    // Not owned: the document holds the object, so the pointer is good only while the document
    // keeps it.
    CTextObject* text = nullptr;

    explicit Design(const TextLook& look)
    {
        QString error;
        // A QVERIFY here would merely leave the constructor and let the test go on with a
        // half-built design, so a failure ends the program instead.
        if (!document.SetBackgroundData(PictureBytes(QSize(320, 200)), QStringLiteral("p.png"), &error))
            qFatal("%s", qPrintable(error));
        auto object = std::make_unique<CTextObject>(nullptr);
        object->SetRect(QRect(20, 20, 200, 150));
        object->SetText(QStringLiteral("Big summer sale on every pair\r\nthis weekend only"));
        // Starts from the object's own style, so that font and the other settings keep their
        // defaults and just the colour and the look are replaced.
        CTextStyle style = object->GetStyle();
        style.m_textColor = QColor(0xFF, 0xEE, 0x00);
        style.m_look = look;
        object->SetStyle(style);
        // The pointer has to be taken before the move, which leaves the unique_ptr null.
        text = object.get();
        document.AddObject(std::move(object));
    }

    QImage Canvas()
    {
        if (!document.RenderDesign())
            qFatal("no canvas");
        // Both pictures are brought to one format because QImage counts images of different
        // formats as unequal, even with the same colours.
        return document.GetCanvasBitmap().convertToFormat(QImage::Format_RGB32);
    }
    QImage Published()
    {
        if (!document.RenderFinal())
            qFatal("no picture");
        return document.GetImage().convertToFormat(QImage::Format_RGB32);
    }
};

TextLook Look(const std::function<void(TextLook&)>& change)
{
    // A row changes a default look, so whatever it does not name stays plain.
    TextLook look;
    change(look);
    return look;
}

void AddLookRows()
{
    QTest::addColumn<TextLook>("look");
    QTest::newRow("centred") << Look([](TextLook& l) { l.align = TextAlign::Centre; });
    QTest::newRow("right") << Look([](TextLook& l) { l.align = TextAlign::Right; });
    // Line spacing is held in percent: 150 is one and a half times the single spacing of 100.
    QTest::newRow("spacing 1.5") << Look([](TextLook& l) { l.lineSpacing = 150; });
    QTest::newRow("spacing 3.0") << Look([](TextLook& l) { l.lineSpacing = 300; });
    QTest::newRow("outline 2 blue") << Look([](TextLook& l) {
        l.outlineWidth = 2;
        l.outlineColor = QColor(0x00, 0x20, 0xC0);
    });
    QTest::newRow("shadow sharp") << Look([](TextLook& l) {
        l.shadow = true;
        l.shadowBlur = 0;
        l.shadowOffset = QPoint(3, 4);
    });
    QTest::newRow("shadow blurred red") << Look([](TextLook& l) {
        l.shadow = true;
        l.shadowColor = QColor(0xC0, 0x00, 0x10);
        l.shadowBlur = 6;
        // The negative x takes the shadow to the other side than the sharp row does, so both signs
        // are drawn, saved and undone.
        l.shadowOffset = QPoint(-2, 5);
    });
}

} // namespace

class TestTextLook : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the first test, so that all texts are laid out for the same resolution whatever
    // the screen.
    void initTestCase() { SetScreenDpi(96); }
    void canvasShowsWhatIsPublished_data() { AddLookRows(); }
    void canvasShowsWhatIsPublished();
    void designFileKeepsTheLook_data() { AddLookRows(); }
    void designFileKeepsTheLook();
    void undoGivesBackTheLook_data() { AddLookRows(); }
    void undoGivesBackTheLook();
    void olderTextsReadPlain();
    void refusesLooksOutOfRange_data();
    void refusesLooksOutOfRange();
    void spacingMakesTheTextTaller();
};

// Each property changes the picture, and the canvas shows the same pixels as the published picture.
void TestTextLook::canvasShowsWhatIsPublished()
{
    QFETCH(TextLook, look);
    // The braces matter: with round ones this would declare a function named plain that returns a
    // Design.
    Design plain{TextLook()};
    Design styled(look);
    const QImage published = styled.Published();
    QCOMPARE(styled.Canvas(), published);
    // Guards the comparison above, which would also pass if canvas and published picture both
    // ignored the look.
    QVERIFY(published != plain.Published());
    // Nothing reaches past the object.
    const QRect object = styled.text->GetRect();
    // The picture as it is without its text; outside the text's rectangle the published pixels
    // must still equal it. The rectangle is asked of the text, since a look can make the box grow.
    const QImage pristine = styled.document.GetPristineImage().convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < published.height(); ++y)
        for (int x = 0; x < published.width(); ++x)
            if (!object.contains(x, y) && published.pixel(x, y) != pristine.pixel(x, y))
                QFAIL(qPrintable(QStringLiteral("%1,%2 drawn outside the text").arg(x).arg(y)));
}

// Through the file's JSON and back: the same state, the same bytes, the same picture.
void TestTextLook::designFileKeepsTheLook()
{
    QFETCH(TextLook, look);
    Design design(look);
    const DesignObjectState state = DesignObjectState::Capture(*design.text);
    QCOMPARE(state.textLook, look);
    const QByteArray json = DesignFile::ObjectsToJson({state});
    QList<DesignObjectState> read;
    QVERIFY(DesignFile::ObjectsFromJson(json, read));
    QCOMPARE(read.size(), 1);
    QVERIFY(read[0] == state);
    // Equal states could still be written differently, so the text of the JSON is compared too.
    QCOMPARE(DesignFile::ObjectsToJson(read), json);

    // Begins with the plain look, so the pictures match only if ApplyTo carries over everything
    // that shows.
    Design reopened{TextLook()};
    read[0].ApplyTo(*reopened.text);
    QCOMPARE(reopened.Published(), design.Published());

    // A saved design, opened and saved again, is the same file.
    QTemporaryDir folder;
    const QString first = folder.filePath(QStringLiteral("first.quillory"));
    const QString second = folder.filePath(QStringLiteral("second.quillory"));
    QString error;
    // The options are defaults; what matters here is the object list beside them in the file.
    QVERIFY2(DesignFile::Save(first, DesignFile::Capture(design.document, PublishOptions()), &error),
             qPrintable(error));
    DesignData loaded;
    QVERIFY2(DesignFile::Load(first, loaded, &error), qPrintable(error));
    QCOMPARE(loaded.objects.size(), 1);
    QVERIFY(loaded.objects[0] == state);
    // Saves the loaded data, not the document, so anything lost or altered while loading shows up
    // as a difference between the two files.
    QVERIFY2(DesignFile::Save(second, loaded, &error), qPrintable(error));
    QFile a(first);
    QFile b(second);
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    QCOMPARE(b.readAll(), a.readAll());
}

void TestTextLook::undoGivesBackTheLook()
{
    QFETCH(TextLook, look);
    Design design{TextLook()};
    const QImage before = design.Published();
    // Both states are captured around the change because the command is given them ready-made and
    // does not work them out itself.
    const DesignObjectState plain = DesignObjectState::Capture(*design.text);
    design.text->SetLook(look);
    const DesignObjectState after = DesignObjectState::Capture(*design.text);
    const QImage styled = design.Published();
    QUndoStack stack;
    // Pushing runs the command's redo at once, on a text that already has the look. The stack owns
    // the command, and being declared after the design it is destroyed before the document the
    // command refers to.
    stack.push(new ChangeObjectCommand(design.document, design.text, plain, after, QStringLiteral("Look")));
    stack.undo();
    // Compares the whole state and not just the look, because wider line spacing can also enlarge
    // the rectangle, and undo has to restore that as well.
    QVERIFY(DesignObjectState::Capture(*design.text) == plain);
    QCOMPARE(design.Published(), before);
    stack.redo();
    QVERIFY(DesignObjectState::Capture(*design.text) == after);
    QCOMPARE(design.Published(), styled);
}

// A text saved before texts had a look reads as it was drawn then.
void TestTextLook::olderTextsReadPlain()
{
    // None of the look's keys is present, so reading must succeed without them and fill in the
    // defaults.
    const QJsonArray objects{QJsonObject{{"kind", "text"},
                                         {"name", "Text #1"},
                                         {"rect", QJsonArray{1, 2, 30, 20}},
                                         {"text", "hi"},
                                         {"face", "Arial"},
                                         {"height", -13},
                                         {"weight", 400},
                                         {"italic", false},
                                         {"underline", false},
                                         {"strikeout", false},
                                         {"color", "#000000"}}};
    QList<DesignObjectState> read;
    QVERIFY(DesignFile::ObjectsFromJson(QJsonDocument(objects).toJson(), read));
    QCOMPARE(read.size(), 1);
    QCOMPARE(read[0].textLook, TextLook());
    // The defaults are spelled out as well: if one changed in TextLook, the comparison above would
    // still pass while old texts were drawn differently.
    QCOMPARE(read[0].textLook.align, TextAlign::Left);
    QCOMPARE(read[0].textLook.lineSpacing, 100);
    QCOMPARE(read[0].textLook.outlineWidth, 0);
    QCOMPARE(read[0].textLook.shadow, false);
}

void TestTextLook::refusesLooksOutOfRange_data()
{
    // Rows sit on both sides of a limit: spacing 300 is taken, 99 and 301 are not; outline 10 is
    // taken, 11 and -1 are not. A refused value makes the whole reading fail instead of being
    // clamped.
    QTest::addColumn<QString>("field");
    QTest::addColumn<QJsonValue>("value");
    QTest::addColumn<bool>("accepted");
    QTest::newRow("align centre") << "align" << QJsonValue("centre") << true;
    QTest::newRow("align middle") << "align" << QJsonValue("middle") << false;
    QTest::newRow("align number") << "align" << QJsonValue(1) << false;
    QTest::newRow("spacing 300") << "lineSpacing" << QJsonValue(300) << true;
    QTest::newRow("spacing 99") << "lineSpacing" << QJsonValue(99) << false;
    QTest::newRow("spacing 301") << "lineSpacing" << QJsonValue(301) << false;
    // A fraction is refused even though it lies between the limits; it is not rounded.
    QTest::newRow("spacing 150.5") << "lineSpacing" << QJsonValue(150.5) << false;
    QTest::newRow("outline 10") << "outlineWidth" << QJsonValue(10) << true;
    QTest::newRow("outline 11") << "outlineWidth" << QJsonValue(11) << false;
    QTest::newRow("outline -1") << "outlineWidth" << QJsonValue(-1) << false;
    // QColor itself understands colour names, but the file format does not accept them.
    QTest::newRow("outline colour name") << "outlineColor" << QJsonValue("red") << false;
    QTest::newRow("shadow text") << "shadow" << QJsonValue("yes") << false;
    QTest::newRow("shadow x -50") << "shadowX" << QJsonValue(-50) << true;
    QTest::newRow("shadow y 51") << "shadowY" << QJsonValue(51) << false;
    QTest::newRow("blur 20") << "shadowBlur" << QJsonValue(20) << true;
    QTest::newRow("blur 21") << "shadowBlur" << QJsonValue(21) << false;
    QTest::newRow("shadow colour long") << "shadowColor" << QJsonValue("#1122334") << false;
}

void TestTextLook::refusesLooksOutOfRange()
{
    QFETCH(QString, field);
    QFETCH(QJsonValue, value);
    QFETCH(bool, accepted);
    Design design{TextLook()};
    // Starts from JSON the program wrote itself, so the one replaced field is the sole possible
    // reason for a refusal.
    QJsonArray objects =
        QJsonDocument::fromJson(DesignFile::ObjectsToJson({DesignObjectState::Capture(*design.text)}))
            .array();
    QJsonObject text = objects[0].toObject();
    text[field] = value;
    // toObject gave a copy, so the changed object has to be put back into the array.
    objects[0] = text;
    QList<DesignObjectState> read;
    QCOMPARE(DesignFile::ObjectsFromJson(QJsonDocument(objects).toJson(), read), accepted);
}

// Double spacing needs a taller box, which grows to fit up to the picture's bottom.
void TestTextLook::spacingMakesTheTextTaller()
{
    Design design{TextLook()};
    design.text->SetRect(QRect(20, 20, 200, 40));
    const QString text = design.text->GetText();
    const int single = design.text->FittingHeight(text);
    // Keeps the cap out of play: the box starts at 20 in a picture 200 high, leaving 180, and
    // twice 60 is still well below that.
    QVERIFY(single <= 60);
    TextLook doubled;
    doubled.lineSpacing = 200;
    design.text->SetLook(doubled);
    const int twice = design.text->FittingHeight(text);
    // Asks for clear growth without fixing a font's exact height: a single height of 34 would
    // require more than 34 + 15 = 49.
    QVERIFY(twice > single + (single - 4) / 2);
    // SetLook itself has enlarged the box. Corner and width stay, and the height never drops below
    // the 40 it had: a fitting height of 64 gives 64, one of 36 leaves 40.
    QCOMPARE(design.text->GetRect(), QRect(20, 20, 200, std::max(40, twice)));
}

QTEST_MAIN(TestTextLook)
#include "tst_textlook.moc"
