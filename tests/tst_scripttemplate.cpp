// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CAreaObject.h"
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "output/PublishOptions.h"
#include "output/ScriptTemplate.h"
#include "tests/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <limits>
#include <memory>

// Checks the text that FillTemplate, BuildAreaRecords and WriteScriptFile make from a template, a
// popup document and publish options. The table-driven tests work in pairs: a slot ending in _data
// adds the rows, and Qt Test then runs the slot of the same name once per row, which fills the
// template and compares bytes. The helpers at the top build the options and link areas for the
// rows. initTestCase runs first and prepares the picture and document that several tests share, so
// a change there shifts the sizes and coordinates the rows expect. Tests that need other contents
// build their own document.
Q_DECLARE_METATYPE(PublishOptions)
Q_DECLARE_METATYPE(FillOrder)

namespace {

// "Close after" and "Show every" as the wizard turns seconds and minutes into milliseconds.
PublishOptions Timed(int closeSeconds, int repeatMinutes)
{
    PublishOptions options;
    // Zero or less switches the feature off, so Timed(0, 10) gives a popup that repeats but does
    // not close by itself.
    options.closeAfterEnabled = closeSeconds > 0;
    options.closeAfterMs = closeSeconds * 1000;
    options.repeatEnabled = repeatMinutes > 0;
    // Ten minutes become 10 * 60 * 1000 = 600000. The product is an int, so 35791 minutes is the
    // most a row can ask for. repeatSeconds keeps its default here, and the row about an older
    // design's milliseconds depends on that.
    options.repeatIntervalMs = repeatMinutes * 60 * 1000;
    return options;
}

// The alignment is passed on as given, including an empty string, and both offsets may be
// negative. The rows use this to show that such values reach the script unchanged.
PublishOptions Placed(const QString& align, int left, int top)
{
    PublishOptions options;
    options.horizontalAlign = align;
    options.horizontalOffset = left;
    options.topOffset = top;
    return options;
}

// The default delay and percentage equal those of a fresh PublishOptions, as the "display
// defaults" row shows with 5000 and 50. A row that names only a trigger therefore changes nothing
// else.
PublishOptions Shown(ShowTrigger trigger, int delaySeconds = 5, int scrollPercent = 50)
{
    PublishOptions options;
    options.showTrigger = trigger;
    options.showDelaySeconds = delaySeconds;
    options.showScrollPercent = scrollPercent;
    return options;
}

// Every setting that came after the first eight, changed from its default.
PublishOptions AllNewSettings()
{
    // Nine seconds and 80 percent differ from the defaults of 5 and 50, so a row can tell a value
    // that was written from one that was left alone.
    PublishOptions options = Shown(ShowTrigger::OnExitIntent, 9, 80);
    options.closeButton = false;
    options.backdrop = true;
    options.description = QStringLiteral("Mine");
    // The kind must be SlideIn for the corner on the next line to count, because the corner is
    // written for that kind only.
    options.kind = PopupKind::SlideIn;
    options.slideCorner = SlideCorner::TopLeft;
    return options;
}

// Sets both the corner and the edge whatever the kind is. Rows can thus hand over a setting that
// belongs to another kind and check that it is ignored.
PublishOptions OfKind(PopupKind kind, SlideCorner corner = SlideCorner::BottomRight,
                      BarEdge edge = BarEdge::Bottom)
{
    PublishOptions options;
    options.kind = kind;
    options.slideCorner = corner;
    options.barEdge = edge;
    return options;
}

// One text object of a readingOrder row. Rows fill it with nested braces, the rectangle as x, y,
// width and height, so {{10, 50, 100, 20}, "second"} has its top at 50.
struct PlacedText
{
    QRect rect;
    QString text;
};

// The directory macro must expand to a string literal, since it is joined to the path at compile
// time. The test therefore reads the template from the source tree and not from a copy beside the
// program.
const QByteArray kTemplateFile = QByteArrayLiteral(QUILLORY_SOURCE_DIR "/resources/file.dat");

// Adds one link area at the end of the document's list. The list order matters to callers, because
// the area records come out in the order of creation.
void AddArea(CPopupDocument& document, QRect rect, LinkKind kind, const QString& address = {},
             const QString& target = {}, const QString& linkText = {})
{
    auto area = std::make_unique<CAreaObject>();
    area->SetRect(rect);
    area->SetKind(kind);
    area->SetAddress(address);
    area->SetTarget(target);
    area->SetLinkText(linkText);
    // The document owns the area from here on, and the local pointer is empty after the move.
    document.AddObject(std::move(area));
}

// Everything a design may set, as an ordinary user sets it: no value holds a placeholder word.
PublishOptions Everything()
{
    // Starts from a popup that closes after 15000 ms and repeats after 600000 ms; the lines below
    // add to these options and leave both times as they are.
    PublishOptions options = Timed(15, 10);
    options.horizontalAlign = QStringLiteral("right");
    options.horizontalOffset = 20;
    options.topOffset = 30;
    options.backdrop = true;
    options.showTrigger = ShowTrigger::AfterDelay;
    options.showDelaySeconds = 3;
    // Quotes, a tag, a dash and an accented letter in one text, so the comparison with the stored
    // script also covers the escaping of the description.
    options.description = QStringLiteral("Spring sale: \"20 %\" off <b>everything</b> \u2013 caf\u00e9");
    return options;
}

} // namespace

// Has to stand outside the unnamed namespace, because the macro specialises a Qt template and
// works at global scope only. It lets QList<PlacedText> be a test column.
Q_DECLARE_METATYPE(PlacedText)

class TestScriptTemplate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    // Path of the saved 468 x 60 picture. shippedTemplate loads it again into a document of its
    // own, so the file must last as long as m_folder does.
    QString m_picture;
    CPopupDocument m_document; // 468 x 60, one web link whose address holds placeholder names

    // Puts the document's name in place of each {N}, so the rows need not know which name the
    // document carries. The argument is taken by value and changed in place, which leaves the
    // fetched row as it was.
    QByteArray Substituted(QByteArray expected) const
    {
        return expected.replace("{N}", m_document.GetName().toUtf8());
    }

private slots:
    // Qt Test calls this slot once before the others. If a QVERIFY in it fails, the tests of the
    // class are not run, so they may take the picture and the shared document as given.
    void initTestCase()
    {
        QImage picture(468, 60, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        m_picture = m_folder.filePath(QStringLiteral("banner.png"));
        QVERIFY(picture.save(m_picture));
        QVERIFY(m_document.SetBackgroundPicture(m_picture));
        auto area = std::make_unique<CAreaObject>();
        // The map writes left, top, left plus width and top plus height, so this rectangle appears
        // as 1,2,11,22. QRect::right() would give 10, one less than the value the rows expect.
        area->SetRect(QRect(1, 2, 10, 20));
        area->SetKind(LinkKind::Web);
        // Two placeholder names inside the address. Rows that fill in the map or the records
        // expect them back untouched, which would fail if inserted text were searched again.
        area->SetAddress(QStringLiteral("x/TRANS_SRC/IMAGE_URL"));
        m_document.AddObject(std::move(area));
    }

    // Each row gives the template, the options, the order and the expected bytes, streamed in the
    // order of the columns. Qt Test checks the streamed type against the column, which is why
    // literals are wrapped in QByteArray.
    void fill_data()
    {
        QTest::addColumn<QByteArray>("templateText");
        QTest::addColumn<PublishOptions>("options");
        QTest::addColumn<FillOrder>("order");
        QTest::addColumn<QByteArray>("expected");
        // Rows that pass this one state what a design says when nobody touched its settings.
        // Changing a default in PublishOptions therefore breaks them on purpose.
        const PublishOptions defaults;
        const auto publish = FillOrder::Publish;
        const auto preview = FillOrder::Preview;

        // The x between the words is plain template text. The numbers come from the size of the
        // background picture.
        QTest::newRow("size") << QByteArray("IMAGE_WIDTHxIMAGE_HEIGHT") << defaults << publish
                              << QByteArray("468x60");
        QTest::newRow("cookie name twice")
            << QByteArray("COOKIE_NAME=COOKIE_NAME") << defaults << publish << QByteArray("{N}={N}");
        // The two names are the ones fill() passes in, the document's name with .png and with
        // .gif.
        QTest::newRow("names") << QByteArray("IMAGE_URL TRANS_SRC") << defaults << publish
                               << QByteArray("{N}.png {N}.gif");
        // No separator stands between the two words, so the search must go on right after the end
        // of the first match. The offset of -7 also shows that the sign is kept.
        QTest::newRow("back to back")
            << QByteArray("AXIS_TOPAXIS_TOP") << Placed("left", 0, -7) << publish << QByteArray("-7-7");
        // COOKIE_TIMEOUT runs into TIMEOUT_ENABLED: the word that starts first takes the shared letters,
        // in either order.
        QTest::newRow("overlap, publish order") << QByteArray("COOKIE_TIMEOUT_ENABLED") << Timed(15, 10)
                                                << publish << QByteArray("600000_ENABLED");
        // COOKIE_TIMEOUT starts at position 0 and TIMEOUT_ENABLED at position 7, so the first one
        // wins and leaves _ENABLED behind. The value is 10 minutes in milliseconds.
        QTest::newRow("overlap, preview order") << QByteArray("COOKIE_TIMEOUT_ENABLED") << Timed(15, 10)
                                                << preview << QByteArray("600000_ENABLED");
        // QByteArrayLiteral keeps the whole literal, while a QByteArray made from a char pointer
        // would end at the first zero byte. A zero inside a word breaks the word, and one between
        // two words is copied like any other byte.
        QTest::newRow("zero byte") << QByteArrayLiteral("IMAGE_\0URL|IMAGE_URL\0IMAGE_URL") << defaults
                                   << publish << QByteArrayLiteral("IMAGE_\0URL|{N}.png\0{N}.png");
        // Only the exact upper-case spelling counts as a placeholder, so script variables with
        // similar names survive.
        QTest::newRow("lower case stays") << QByteArray("image_url Image_Url axis_top") << defaults << publish
                                          << QByteArray("image_url Image_Url axis_top");
        // The address comes in with the map: no word is searched for in it, earlier or later.
        QTest::newRow("words inside a value stay")
            << QByteArray("MAP_PLACEHOLDER") << defaults << publish
            << QByteArray("<map name='KV'><area shape='rect' coords='1,2,11,22' href='x/TRANS_SRC/IMAGE_URL' "
                          "onClick='Hide();'></map>");
        // The web area has no target and no link text, so its record holds neither key.
        QTest::newRow("words inside the area records stay")
            << QByteArray("MAP_AREAS") << defaults << publish
            << QByteArray("[{kind:\"web\",coords:[1,2,11,22],address:\"x/TRANS_SRC/IMAGE_URL\"}]");
        // An empty value joins no two pieces of the template into a word.
        QTest::newRow("no word across an empty value")
            << QByteArray("IMAGE_AXIS_CENTERURL") << Placed("", 0, 0) << publish << QByteArray("IMAGE_URL");
        // 15 seconds give 15000 and 10 minutes give 600000. Each time comes with its own switch,
        // and the four words test that the pairs are not mixed up.
        QTest::newRow("15 s and 10 min")
            << QByteArray("TIMEOUT_ENABLED TIME_OUT COOKIE_ENABLED COOKIE_TIMEOUT") << Timed(15, 10)
            << publish << QByteArray("true 15000 true 600000");
        // Shared by the two default rows and by the later row that changes the newer settings.
        // Their expected texts list the values in this order.
        const QByteArray all =
            "TIMEOUT_ENABLED COOKIE_TIMEOUT TIME_OUT COOKIE_ENABLED AXIS_LEFT AXIS_TOP AXIS_CENTER";
        QTest::newRow("defaults, publish")
            << all << defaults << publish << QByteArray("false 0 0 false 0 0 center");
        // With default options the order makes no difference to these words, so the expected bytes
        // equal those of the publish row.
        QTest::newRow("defaults, preview")
            << all << defaults << preview << QByteArray("false 0 0 false 0 0 center");
        QTest::newRow("right, 20 pixels") << QByteArray("AXIS_CENTER AXIS_LEFT") << Placed("right", 20, 0)
                                          << publish << QByteArray("right 20");
        // The brackets make the empty value visible. The left offset of -3 is set but has no word
        // in this template, so it leaves no trace.
        QTest::newRow("no alignment")
            << QByteArray("[AXIS_CENTER]") << Placed("", -3, 0) << publish << QByteArray("[]");
        // Line ends of both kinds and bytes that are not valid UTF-8 must pass through unchanged.
        // Decoding the template to a QString and back would alter \xff and \xfe.
        QTest::newRow("bytes kept") << QByteArray("a\r\nb\n\xff\xfe\x01 AXIS_LEFT\r") << defaults << publish
                                    << QByteArray("a\r\nb\n\xff\xfe\x01 0\r");
        QTest::newRow("empty") << QByteArray() << defaults << publish << QByteArray();

        // A template of the thirteen words alone fills as it did before the later settings existed.
        QTest::newRow("later settings leave the thirteen alone")
            << all << AllNewSettings() << publish << QByteArray("false 0 0 false 0 0 center");
        const QByteArray display = "CLOSE_BUTTON BACKDROP_ENABLED SHOW_TRIGGER SHOW_DELAY SCROLL_PERCENT";
        // The delay and the percentage are written even though the trigger is at-once and uses
        // neither. The script gets a valid number in each place whatever the trigger is.
        QTest::newRow("display defaults")
            << display << defaults << publish << QByteArray("true false at-once 5000 50");
        // Each of the five values differs from the row above, and 9 seconds arrive as 9000.
        QTest::newRow("display changed")
            << display << AllNewSettings() << preview << QByteArray("false true exit-intent 9000 80");
        QTest::newRow("after a delay")
            << QByteArray("SHOW_TRIGGER SHOW_DELAY") << Shown(ShowTrigger::AfterDelay, 12) << publish
            << QByteArray("after-delay 12000");
        QTest::newRow("at a scroll depth")
            << QByteArray("SHOW_TRIGGER SCROLL_PERCENT") << Shown(ShowTrigger::AtScrollDepth, 5, 75)
            << publish << QByteArray("scroll-depth 75");
        // 3000000 seconds would be 3000000000 ms, more than a signed 32-bit number holds, so the
        // result stops at 2147483647. The word stands twice to show that both places get the held
        // value.
        QTest::newRow("delay held in range")
            << QByteArray("SHOW_DELAY,SHOW_DELAY") << Shown(ShowTrigger::AfterDelay, 3000000) << publish
            << QByteArray("2147483647,2147483647");
        // A negative delay becomes 0, which means no wait, and is not passed on with its sign.
        QTest::newRow("no negative delay")
            << QByteArray("SHOW_DELAY") << Shown(ShowTrigger::AfterDelay, -4) << publish << QByteArray("0");
        // The percentage is held between 0 and 100: 250 becomes 100 here, and -1 becomes 0 in the
        // next row.
        QTest::newRow("depth above 100")
            << QByteArray("SCROLL_PERCENT") << Shown(ShowTrigger::AtScrollDepth, 5, 250) << publish
            << QByteArray("100");
        QTest::newRow("depth below 0")
            << QByteArray("SCROLL_PERCENT") << Shown(ShowTrigger::AtScrollDepth, 5, -1) << publish
            << QByteArray("0");
        // How often a visitor sees it: the period in seconds, from either field.
        const QByteArray often = "REPEAT_SECONDS STOP_CLOSED STOP_CLICKED MAX_SHOWS ANALYTICS_ENABLED";
        QTest::newRow("how often, defaults")
            << often << defaults << publish << QByteArray("0 never never 0 false");
        // Timed sets the milliseconds only. With no period given in seconds, 600000 ms are divided
        // down to 600, while COOKIE_TIMEOUT still shows the milliseconds.
        QTest::newRow("period from an older design's milliseconds")
            << QByteArray("REPEAT_SECONDS COOKIE_TIMEOUT") << Timed(0, 10) << publish
            << QByteArray("600 600000");
        PublishOptions rules;
        rules.repeatEnabled = true;
        // The largest 32-bit number of milliseconds is a little under 25 days, so a period of 365
        // days cannot be told by this field and needs repeatSeconds.
        rules.repeatIntervalMs = std::numeric_limits<std::int32_t>::max();
        // 365 * 24 * 3600 = 31536000, exactly the longest period that is let through. Had the
        // milliseconds won, the script would hold 2147483.
        rules.repeatSeconds = 365 * 24 * 3600;
        rules.stopAfterClose = StopRule::ForPeriod;
        rules.stopAfterClick = StopRule::Forever;
        rules.maxShows = 3;
        rules.reportToAnalytics = true;
        QTest::newRow("365 days, seconds win over the milliseconds")
            << often << rules << publish << QByteArray("31536000 period forever 3 true");
        // ForPreview clears the repeat, the two stop rules and the count, so that a preview shows
        // up each time. The analytics switch stays true, because only the rules on how often are
        // dropped.
        QTest::newRow("Preview leaves out how often")
            << QByteArray("COOKIE_ENABLED COOKIE_TIMEOUT ") + often << ForPreview(rules) << preview
            << QByteArray("false 0 0 never never 0 true");
        PublishOptions idle = Shown(ShowTrigger::AfterInactivity);
        // 45 seconds arrive as 45000. A value other than the default of 30, seen in the "on a
        // click" row, proves that the field is read.
        idle.inactivitySeconds = 45;
        QTest::newRow("after inactivity") << QByteArray("SHOW_TRIGGER INACTIVITY_DELAY PHONE_EXIT_INTENT")
                                          << idle << publish << QByteArray("inactivity 45000 false");
        // The phone switch is a setting of its own beside the trigger. The inactivity row above
        // shows it as false when it was not set.
        PublishOptions phones = Shown(ShowTrigger::OnExitIntent);
        phones.exitIntentOnPhones = true;
        QTest::newRow("exit intent on phones") << QByteArray("SHOW_TRIGGER PHONE_EXIT_INTENT") << phones
                                               << publish << QByteArray("exit-intent true");
        // The inactivity delay is written with its default of 30000 although a click is what opens
        // this popup.
        QTest::newRow("on a click") << QByteArray("SHOW_TRIGGER INACTIVITY_DELAY")
                                    << Shown(ShowTrigger::OnClick) << publish << QByteArray("on-click 30000");
        // The two dates stand in quotes in the template itself, while the page lists bring their
        // own brackets and quotes. An unset date thus gives an empty string and an unset list
        // gives [].
        const QByteArray where =
            "SHOW_DEVICES SHOW_VISITORS PAGES_INCLUDED PAGES_EXCLUDED \"SHOW_FROM\" \"SHOW_UNTIL\"";
        QTest::newRow("where, defaults")
            << where << defaults << publish << QByteArray("all all [] [] \"\" \"\"");
        PublishOptions placed;
        placed.devices = DeviceRule::Phone;
        placed.visitors = VisitorRule::LaterVisits;
        placed.includePages = QStringLiteral(" /shop/*\t/sale?from=\"x\"  ");
        placed.excludePages = QStringLiteral("/shop/checkout*");
        placed.showFrom = QStringLiteral("2026-03-01T09:00");
        QTest::newRow("where, set") << where << placed << publish
                                    << QByteArray("phone later [\"/shop/*\",\"/sale?from=\\u0022x\\u0022\"] "
                                                  "[\"/shop/checkout*\"] \"2026-03-01T09:00\" \"\"");
        // Changes two fields of the options used above; the row above already holds its own copy,
        // so it is not affected.
        placed.devices = DeviceRule::Desktop;
        placed.visitors = VisitorRule::FirstVisit;
        QTest::newRow("desktops, first visits")
            << QByteArray("SHOW_DEVICES SHOW_VISITORS") << placed << publish << QByteArray("desktop first");
        PublishOptions tooLong;
        // Far above the 31536000 seconds of 365 days, so the period is cut down to that. The count
        // of -2 becomes 0, the same value an unset count gives.
        tooLong.repeatSeconds = std::numeric_limits<std::int32_t>::max();
        tooLong.maxShows = -2;
        QTest::newRow("period held to 365 days, no negative count")
            << QByteArray("REPEAT_SECONDS MAX_SHOWS") << tooLong << publish << QByteArray("31536000 0");
        // Replaced first, the display words never reach into the map's addresses; the description is
        // replaced last, so nothing reaches into it.
        PublishOptions typed;
        // Both words would be replaced if they stood in the template. The second also stands
        // there, after the bar, and becomes 5000, while the typed copy stays.
        typed.description = QStringLiteral("IMAGE_WIDTH SHOW_DELAY");
        QTest::newRow("typed texts stay as typed") << QByteArray("POPUP_DESCRIPTION|SHOW_DELAY") << typed
                                                   << publish << QByteArray("IMAGE_WIDTH SHOW_DELAY|5000");
        PublishOptions quoted;
        quoted.description = QStringLiteral("Say \"hi\" & it's <b>caf\u00e9</b>\\ \U0001F600");
        QTest::newRow("description escaped for a script string")
            << QByteArray("\"POPUP_DESCRIPTION\"") << quoted << publish
            << QByteArray(
                   "\"Say \\u0022hi\\u0022 \\u0026 it\\u0027s \\u003cb\\u003ecaf\\u00e9\\u003c/b\\u003e"
                   "\\u005c \\ud83d\\ude00\"");
    }

    // Each row lists its texts in order of creation, which differs on purpose from the expected
    // order in the sorting rows. A plain literal in the stream lands in the QString column.
    void readingOrder_data()
    {
        QTest::addColumn<QList<PlacedText>>("texts");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QByteArray>("expected");

        QTest::newRow("top to bottom")
            << QList<PlacedText>{{{10, 50, 100, 20}, "second"}, {{10, 10, 100, 20}, "first"}} << ""
            << QByteArray("first second");
        QTest::newRow("same top: left to right")
            << QList<PlacedText>{{{200, 10, 80, 20}, "right"}, {{10, 10, 80, 20}, "left"}} << ""
            << QByteArray("left right");
        // One pixel is enough: a top of 10 goes before a top of 11 although it lies 300 pixels
        // further right. Tops are not grouped into lines.
        QTest::newRow("a higher top comes first, wherever it lies")
            << QList<PlacedText>{{{0, 11, 80, 20}, "lower"}, {{300, 10, 80, 20}, "higher"}} << ""
            << QByteArray("higher lower");
        // Equal left and top leave the order of the list in place, so the sort must be stable. The
        // different sizes play no part.
        QTest::newRow("same place: order of creation")
            << QList<PlacedText>{{{5, 5, 80, 20}, "made first"}, {{5, 5, 40, 40}, "made second"}} << ""
            << QByteArray("made first made second");
        QTest::newRow("line breaks and blanks made single")
            << QList<PlacedText>{{{0, 0, 80, 40}, "  Big\r\nsale\t\tnow "}} << ""
            << QByteArray("Big sale now");
        // The text of blanks and line ends counts as empty too. No extra space is left where the
        // two empty texts were.
        QTest::newRow("empty texts add nothing")
            << QList<PlacedText>{{{0, 0, 80, 20}, ""}, {{0, 30, 80, 20}, " \r\n"}, {{0, 60, 80, 20}, "Only"}}
            << "" << QByteArray("Only");
        QTest::newRow("no texts") << QList<PlacedText>{} << "" << QByteArray();
        QTest::newRow("the user's own description wins")
            << QList<PlacedText>{{{0, 0, 80, 20}, "Painted"}} << "Spring sale, 20% off"
            << QByteArray("Spring sale, 20% off");
        // A description of blanks only is treated as none, and the texts of the popup are used.
        QTest::newRow("a blank description does not")
            << QList<PlacedText>{{{0, 0, 80, 20}, "Painted"}} << "   " << QByteArray("Painted");
        QTest::newRow("non-ASCII escaped")
            << QList<PlacedText>{{{0, 0, 80, 20}, "\u00c9t\u00e9"}} << "" << QByteArray("\\u00c9t\\u00e9");
    }

    // The popup's name as the script gets it; link areas, named or not, add nothing to it.
    void readingOrder()
    {
        QFETCH(QList<PlacedText>, texts);
        QFETCH(QString, description);
        QFETCH(QByteArray, expected);

        CPopupDocument document;
        // This area is added first and has the link text "Close". If areas counted, the word would
        // show up in the expected value of the rows, even in the one without texts.
        auto area = std::make_unique<CAreaObject>();
        area->SetRect(QRect(0, 0, 5, 5));
        area->SetLinkText(QStringLiteral("Close"));
        document.AddObject(std::move(area));
        for (const PlacedText& placed : texts) {
            auto text = std::make_unique<CTextObject>();
            text->SetRect(placed.rect);
            text->SetText(placed.text);
            document.AddObject(std::move(text));
        }
        PublishOptions options;
        options.description = description;
        QCOMPARE(FillTemplate("POPUP_DESCRIPTION", "a.png", "a.gif", document, options, FillOrder::Publish),
                 expected);
    }

    // The fixture template holds the thirteen words and the display words as the shipped template had
    // them; the expected scripts are what filling them one word after the other gave.
    void sameBytesAsBefore_data()
    {
        QTest::addColumn<PublishOptions>("options");
        QTest::addColumn<FillOrder>("order");
        QTest::addColumn<QString>("expectedFile");
        QTest::newRow("published with every setting")
            << Everything() << FillOrder::Publish << QStringLiteral("popup-script-published.js");
        QTest::newRow("preview with the defaults")
            << PublishOptions() << FillOrder::Preview << QStringLiteral("popup-script-preview.js");
    }

    // Objects, sizes, names and options here are what the stored scripts were made from. A change
    // to one of them calls for new expected files as well.
    void sameBytesAsBefore()
    {
        QFETCH(PublishOptions, options);
        QFETCH(FillOrder, order);
        QFETCH(QString, expectedFile);
        QImage picture(600, 400, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString background = m_folder.filePath(QStringLiteral("sale.png"));
        QVERIFY(picture.save(background));
        CPopupDocument document;
        QVERIFY(document.SetBackgroundPicture(background));
        // The name must match the file names passed to FillTemplate below, since all of them
        // appear in the stored scripts.
        document.SetName(QStringLiteral("KV_4711"));
        AddArea(document, {10, 250, 120, 40}, LinkKind::Close);
        auto text = std::make_unique<CTextObject>();
        text->SetRect({20, 20, 300, 40});
        text->SetText(QStringLiteral("Spring sale"));
        document.AddObject(std::move(text));
        // Accents, quotes, ampersands and guillemets in the address and the link text, so the
        // escaping of each is part of the byte comparison.
        AddArea(document, {150, 250, 230, 40}, LinkKind::Web,
                QStringLiteral("https://example.com/caf\u00e9?a=1&b=\"2\"#top"), QStringLiteral("_blank"),
                QStringLiteral("See the \u00absale\u00bb & more"));
        AddArea(document, {400, 250, 190, 40}, LinkKind::Mail,
                QStringLiteral("sales@example.com?subject=Spring"));

        const QByteArray templateText =
            ReadAll(QStringLiteral(QUILLORY_TEST_DATA "/popup-script-template.dat"));
        // An empty template fills to an empty result, so two empty files would compare equal and
        // the test would pass without testing anything. Both are checked first.
        QVERIFY(!templateText.isEmpty());
        const QByteArray expected = ReadAll(QStringLiteral(QUILLORY_TEST_DATA "/") + expectedFile);
        QVERIFY(!expected.isEmpty());
        QCOMPARE(FillTemplate(templateText, "KV_4711.png", "KV_4711.gif", document, options, order),
                 expected);
    }

    // Texts from a design file someone else made: whatever they hold stays inside its own value.
    void foreignTexts_data()
    {
        QTest::addColumn<QByteArray>("templateText");
        QTest::addColumn<QString>("address");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("description");
        QTest::addColumn<QByteArray>("expected");
        // The markup would run script if it reached the page as a tag. The rows put it into the
        // description and look for it where it does not belong.
        const QString markup = QStringLiteral("<img src=x onerror=alert(1)>");

        // The address holds the name of the description's placeholder. It must stay a word in the
        // address, because a description filled in there would carry its markup into the map.
        QTest::newRow("the description never lands in the map")
            << QByteArray("\"MAP_PLACEHOLDER\"") << "/a?POPUP_DESCRIPTION"
            << "" << markup
            << QByteArray(
                   "\"<map name='KV'><area shape='rect' coords='0,0,10,10' href='/a?POPUP_DESCRIPTION' "
                   "onClick='Hide();'></map>\"");
        QTest::newRow("nor in the area records")
            << QByteArray("MAP_AREAS") << "POPUP_DESCRIPTION"
            << "" << markup
            << QByteArray("[{kind:\"web\",coords:[0,0,10,10],address:\"POPUP_DESCRIPTION\"}]");
        QTest::newRow("the description is text in a script string")
            << QByteArray("\"POPUP_DESCRIPTION\"") << "/"
            << "" << markup << QByteArray("\"\\u003cimg src=x onerror=alert(1)\\u003e\"");
        // The link dialog offers a few targets; one typed into a file must not end the script string.
        QTest::newRow("a target that could end the string")
            << QByteArray("\"MAP_PLACEHOLDER\"") << "/"
            << "_x\"+\\"
            << ""
            << QByteArray("\"<map name='KV'><area shape='rect' target=_x\\u0022+\\u005c coords='0,0,10,10' "
                          "href='/' onClick='Hide();'></map>\"");
        QTest::newRow("records escape addresses and targets")
            << QByteArray("MAP_AREAS") << "/?q=\"a\"&b='c'</x>\u00e9"
            << "_x\"\\"
            << ""
            << QByteArray("[{kind:\"web\",coords:[0,0,10,10],address:\"/?q=\\u0022a\\u0022\\u0026b=\\u0027c"
                          "\\u0027\\u003c/x\\u003e\\u00e9\",target:\"_x\\u0022\\u005c\"}]");
    }

    void foreignTexts()
    {
        QFETCH(QByteArray, templateText);
        QFETCH(QString, address);
        QFETCH(QString, target);
        QFETCH(QString, description);
        QFETCH(QByteArray, expected);
        CPopupDocument document;
        // The area starts at 0,0 and is 10 wide and high, hence the coordinates 0,0,10,10 in the
        // expected texts.
        AddArea(document, {0, 0, 10, 10}, LinkKind::Web, address, target);
        PublishOptions options;
        options.description = description;
        QCOMPARE(FillTemplate(templateText, "a.png", "a.gif", document, options, FillOrder::Publish),
                 expected);
    }

    // One record per link area in creation order, text objects left out.
    void areaRecords()
    {
        CPopupDocument document;
        AddArea(document, {10, 250, 120, 40}, LinkKind::Close);
        auto text = std::make_unique<CTextObject>();
        text->SetText(QStringLiteral("Sale"));
        document.AddObject(std::move(text));
        // The left edge lies outside the picture and is not cut off: -5 plus a width of 20 gives
        // 15.
        AddArea(document, {-5, 0, 20, 30}, LinkKind::Web, QStringLiteral("https://example.com/"),
                QStringLiteral("_blank"), QStringLiteral("See \u00abit\u00bb"));
        AddArea(document, {1, 2, 3, 4}, LinkKind::Mail, QStringLiteral("a@example.com?subject=Hi"), {},
                QStringLiteral("Write"));
        // A close area keeps no address even when it had one before its kind changed.
        AddArea(document, {0, 0, 1, 1}, LinkKind::Close, QStringLiteral("left over"), QStringLiteral("_top"));
        // A key without a value is left out of its record: the first area has no text and the mail
        // area has no target. The leftover address and target of the last area do not appear
        // either.
        QCOMPARE(
            BuildAreaRecords(document),
            QByteArray("[{kind:\"close\",coords:[10,250,130,290]},"
                       "{kind:\"web\",coords:[-5,0,15,30],address:\"https://example.com/\",target:\"_blank\","
                       "text:\"See \\u00abit\\u00bb\"},"
                       "{kind:\"mail\",coords:[1,2,4,6],address:\"a@example.com?subject=Hi\",text:\"Write\"},"
                       "{kind:\"close\",coords:[0,0,1,1]}]"));
        // A document without areas gives an empty list, which is still valid script.
        QCOMPARE(BuildAreaRecords(CPopupDocument()), QByteArray("[]"));
    }

    void pictures_data()
    {
        QTest::addColumn<QByteArray>("templateText");
        QTest::addColumn<QStringList>("names"); // picture, 2x, WebP, WebP 2x, transparent
        QTest::addColumn<QSize>("pageSize");
        QTest::addColumn<PublishOptions>("options");
        QTest::addColumn<QByteArray>("expected");
        // In the order of the names column; pictures() picks them by index, so a row must give all
        // five, with empty strings for the pictures that do not exist.
        const QStringList all{"KV_7.jpg", "KV_7_2x.jpg", "KV_7.webp", "KV_7_2x.webp", "KV_7.gif"};
        const QByteArray names = "IMAGE_URL|PICTURE_2X|WEBP_1X|WEBP_2X|TRANS_SRC";
        QTest::newRow("every picture") << names << all << QSize(400, 50) << PublishOptions()
                                       << QByteArray("KV_7.jpg|KV_7_2x.jpg|KV_7.webp|KV_7_2x.webp|KV_7.gif");
        // A missing picture gives an empty value and not a guessed name, so the separators stand
        // side by side.
        QTest::newRow("only the picture and the layer")
            << names << QStringList{"KV_7.jpg", "", "", "", "KV_7.gif"} << QSize(400, 50) << PublishOptions()
            << QByteArray("KV_7.jpg||||KV_7.gif");
        // The page size is the popup's on the page; the picture's own size stays the map's space.
        QTest::newRow("page size beside the picture size")
            << QByteArray("PAGE_WIDTHxPAGE_HEIGHT IMAGE_WIDTHxIMAGE_HEIGHT") << all << QSize(234, 30)
            << PublishOptions() << QByteArray("234x30 468x60");
        // A default QSize is invalid, and the size of the document's own picture takes its place.
        QTest::newRow("no page size: the picture's") << QByteArray("PAGE_WIDTHxPAGE_HEIGHT") << all << QSize()
                                                     << PublishOptions() << QByteArray("468x60");
        // The same offset field serves all three vertical alignments. Its value is written as it
        // is, 12 here and -3 for the bottom row, with no sign change for the edge.
        PublishOptions top = Placed("left", 0, 12);
        top.verticalAlign = VerticalAlign::Top;
        PublishOptions bottom = Placed("left", 0, -3);
        bottom.verticalAlign = VerticalAlign::Bottom;
        const QByteArray vertical = "VERTICAL_ALIGN AXIS_TOP";
        QTest::newRow("middle by default")
            << vertical << all << QSize() << PublishOptions() << QByteArray("middle 0");
        QTest::newRow("top") << vertical << all << QSize() << top << QByteArray("top 12");
        QTest::newRow("bottom") << vertical << all << QSize() << bottom << QByteArray("bottom -3");
        QTest::newRow("names escaped for a script string")
            << QByteArray("\"IMAGE_URL\"") << QStringList{"a\"b\\.png", "", "", "", ""} << QSize()
            << PublishOptions() << QByteArray("\"a\\u0022b\\u005c.png\"");
    }

    void pictures()
    {
        QFETCH(QByteArray, templateText);
        QFETCH(QStringList, names);
        QFETCH(QSize, pageSize);
        QFETCH(PublishOptions, options);
        QFETCH(QByteArray, expected);
        // The fields are filled by position, so the order of names here must follow the order of
        // the members of ScriptPictures.
        const ScriptPictures pictures{names[0], names[1], names[2], names[3], names[4], pageSize};
        QCOMPARE(FillTemplate(templateText, pictures, m_document, options, FillOrder::Publish), expected);
    }

    // The corner or the edge belongs to its kind alone: another kind's setting is never written.
    void kindWords_data()
    {
        QTest::addColumn<PublishOptions>("options");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("default") << PublishOptions() << QByteArray("centred none");
        QTest::newRow("centred ignores a corner and an edge")
            << OfKind(PopupKind::Centred, SlideCorner::TopLeft, BarEdge::Top) << QByteArray("centred none");
        QTest::newRow("slide-in bottom right")
            << OfKind(PopupKind::SlideIn) << QByteArray("slide-in bottom-right");
        QTest::newRow("slide-in bottom left")
            << OfKind(PopupKind::SlideIn, SlideCorner::BottomLeft) << QByteArray("slide-in bottom-left");
        QTest::newRow("slide-in top right") << OfKind(PopupKind::SlideIn, SlideCorner::TopRight, BarEdge::Top)
                                            << QByteArray("slide-in top-right");
        QTest::newRow("slide-in top left")
            << OfKind(PopupKind::SlideIn, SlideCorner::TopLeft) << QByteArray("slide-in top-left");
        // The corner is set to TopLeft but the bar takes its default edge, so "bottom" cannot have
        // come from the corner.
        QTest::newRow("bar bottom") << OfKind(PopupKind::Bar, SlideCorner::TopLeft)
                                    << QByteArray("bar bottom");
        QTest::newRow("bar top") << OfKind(PopupKind::Bar, SlideCorner::BottomRight, BarEdge::Top)
                                 << QByteArray("bar top");
        QTest::newRow("full screen ignores a corner and an edge")
            << OfKind(PopupKind::FullScreen, SlideCorner::TopRight, BarEdge::Top)
            << QByteArray("full-screen none");
    }

    void kindWords()
    {
        QFETCH(PublishOptions, options);
        QFETCH(QByteArray, expected);
        const QString name = m_document.GetName();
        QCOMPARE(FillTemplate("POPUP_KIND KIND_EDGE", name + ".png", name + ".gif", m_document, options,
                              FillOrder::Publish),
                 expected);
        // The same two words without a space and in preview order. The expected text loses its
        // space to match, so "bar top" becomes "bartop".
        QCOMPARE(FillTemplate("POPUP_KINDKIND_EDGE", name + ".png", name + ".gif", m_document, options,
                              FillOrder::Preview),
                 expected.split(' ').join());
    }

    void fill()
    {
        QFETCH(QByteArray, templateText);
        QFETCH(PublishOptions, options);
        QFETCH(FillOrder, order);
        QFETCH(QByteArray, expected);
        const QString name = m_document.GetName();
        // Fills with the name-based overload, passing the names that {N}.png and {N}.gif in the
        // rows stand for.
        const QByteArray filled =
            FillTemplate(templateText, name + ".png", name + ".gif", m_document, options, order);
        QCOMPARE(filled, Substituted(expected));
    }

    // The template shipped with the program carries every placeholder but the image map's markup (it
    // builds its areas from the records), and filling leaves none.
    void shippedTemplate()
    {
        const QByteArray templateText = ReadAll(QString::fromUtf8(kTemplateFile));
        QVERIFY(!templateText.isEmpty());
        CPopupDocument document;
        QVERIFY(document.SetBackgroundPicture(m_picture));
        auto area = std::make_unique<CAreaObject>();
        // The area has a rectangle only. No text in this document contains a placeholder word, so
        // one found after filling must come from the template.
        area->SetRect(QRect(1, 2, 10, 20));
        document.AddObject(std::move(area));
        const QByteArray filled =
            FillTemplate(templateText, "a.png", "a.gif", document, Timed(15, 10), FillOrder::Publish);
        for (const char* name :
             {"IMAGE_URL",         "COOKIE_NAME",      "IMAGE_HEIGHT",      "IMAGE_WIDTH",
              "COOKIE_ENABLED",    "TIMEOUT_ENABLED",  "TIME_OUT",          "TRANS_SRC",
              "AXIS_LEFT",         "AXIS_TOP",         "AXIS_CENTER",       "CLOSE_BUTTON",
              "BACKDROP_ENABLED",  "SHOW_TRIGGER",     "SHOW_DELAY",        "SCROLL_PERCENT",
              "POPUP_DESCRIPTION", "PAGE_WIDTH",       "PAGE_HEIGHT",       "PICTURE_2X",
              "WEBP_1X",           "WEBP_2X",          "VERTICAL_ALIGN",    "MAP_AREAS",
              "REPEAT_SECONDS",    "STOP_CLOSED",      "STOP_CLICKED",      "MAX_SHOWS",
              "ANALYTICS_ENABLED", "INACTIVITY_DELAY", "PHONE_EXIT_INTENT", "SHOW_DEVICES",
              "SHOW_VISITORS",     "SHOW_FROM",        "SHOW_UNTIL",        "PAGES_INCLUDED",
              "PAGES_EXCLUDED",    "POPUP_KIND",       "KIND_EDGE"}) {
            // Without this check a word missing from the template would pass the next line for the
            // wrong reason. The name is the failure message, since the loop alone would not tell
            // which word it was.
            QVERIFY2(templateText.contains(name), name);
            QVERIFY2(!filled.contains(name), name);
        }
    }

    void writeScriptFile()
    {
        const QString path = m_folder.filePath(QStringLiteral("script.dat"));
        // The three scripts go to the same path, the longest first. If the file were not cut to
        // its new length, the 11 bytes of the second would be followed by the rest of the 10000.
        const QByteArray first(10000, 'x');
        const QByteArray second("width=IMAGE_WIDTH\r\n");
        const std::pair<QByteArray, QByteArray> scripts[] = {
            {first, first}, {second, "width=468\r\n"}, {QByteArray(), QByteArray()}};
        for (const auto& [templateText, expected] : scripts) {
            QVERIFY(WriteScriptFile(path, templateText, "a.png", "a.gif", m_document, PublishOptions(),
                                    FillOrder::Publish));
            QCOMPARE(ReadAll(path), expected);
        }
        // The last script was empty, so nothing of the earlier ones may remain on disk.
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    void scriptNotWritten()
    {
        // A folder of its own, because m_folder already holds pictures and could not be checked
        // for being empty.
        QTemporaryDir folder;
        // The subfolder does not exist, so the file cannot be opened. The call must report false
        // and must neither create the folder nor leave a partial file.
        QVERIFY(!WriteScriptFile(folder.filePath(QStringLiteral("missing/KV_1.dat")), "x", "a.png", "a.gif",
                                 m_document, PublishOptions(), FillOrder::Preview));
        QVERIFY(QDir(folder.path()).isEmpty());
    }
};

// Supplies main() and runs the slots. The .moc file has to be included after it because a class
// with Q_OBJECT is declared in this .cpp and not in a header.
QTEST_MAIN(TestScriptTemplate)
#include "tst_scripttemplate.moc"
