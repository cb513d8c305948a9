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

#include <memory>

Q_DECLARE_METATYPE(PublishOptions)
Q_DECLARE_METATYPE(FillOrder)

namespace {

// "Close after" and "Show every" as the wizard turns seconds and minutes into milliseconds.
PublishOptions Timed(int closeSeconds, int repeatMinutes)
{
    PublishOptions options;
    options.closeAfterEnabled = closeSeconds > 0;
    options.closeAfterMs = closeSeconds * 1000;
    options.repeatEnabled = repeatMinutes > 0;
    options.repeatIntervalMs = repeatMinutes * 60 * 1000;
    return options;
}

PublishOptions Placed(const QString& align, int left, int top)
{
    PublishOptions options;
    options.horizontalAlign = align;
    options.horizontalOffset = left;
    options.topOffset = top;
    return options;
}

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
    PublishOptions options = Shown(ShowTrigger::OnExitIntent, 9, 80);
    options.closeButton = false;
    options.backdrop = true;
    options.description = QStringLiteral("Mine");
    return options;
}

struct PlacedText
{
    QRect rect;
    QString text;
};

const QByteArray kTemplateFile = QByteArrayLiteral(QUILLORY_SOURCE_DIR "/resources/file.dat");

} // namespace

Q_DECLARE_METATYPE(PlacedText)

class TestScriptTemplate : public QObject
{
    Q_OBJECT

    QTemporaryDir m_folder;
    QString m_picture;
    CPopupDocument m_document; // 468 x 60, one web link whose address holds placeholder names

    QByteArray Substituted(QByteArray expected) const
    {
        return expected.replace("{N}", m_document.GetName().toUtf8());
    }

private slots:
    void initTestCase()
    {
        QImage picture(468, 60, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        m_picture = m_folder.filePath(QStringLiteral("banner.png"));
        QVERIFY(picture.save(m_picture));
        QVERIFY(m_document.SetBackgroundPicture(m_picture));
        auto area = std::make_unique<CAreaObject>();
        area->SetRect(QRect(1, 2, 10, 20));
        area->SetKind(LinkKind::Web);
        area->SetAddress(QStringLiteral("x/TRANS_SRC/IMAGE_URL"));
        m_document.AddObject(std::move(area));
    }

    void fill_data()
    {
        QTest::addColumn<QByteArray>("templateText");
        QTest::addColumn<PublishOptions>("options");
        QTest::addColumn<FillOrder>("order");
        QTest::addColumn<QByteArray>("expected");
        const PublishOptions defaults;
        const auto publish = FillOrder::Publish;
        const auto preview = FillOrder::Preview;

        QTest::newRow("size") << QByteArray("IMAGE_WIDTHxIMAGE_HEIGHT") << defaults << publish
                              << QByteArray("468x60");
        QTest::newRow("cookie name twice")
            << QByteArray("COOKIE_NAME=COOKIE_NAME") << defaults << publish << QByteArray("{N}={N}");
        QTest::newRow("names") << QByteArray("IMAGE_URL TRANS_SRC") << defaults << publish
                               << QByteArray("{N}.png {N}.gif");
        QTest::newRow("back to back")
            << QByteArray("AXIS_TOPAXIS_TOP") << Placed("left", 0, -7) << publish << QByteArray("-7-7");
        // COOKIE_TIMEOUT runs into TIMEOUT_ENABLED: whichever comes first takes the shared letters.
        QTest::newRow("overlap, publish order") << QByteArray("COOKIE_TIMEOUT_ENABLED") << Timed(15, 10)
                                                << publish << QByteArray("600000_ENABLED");
        QTest::newRow("overlap, preview order")
            << QByteArray("COOKIE_TIMEOUT_ENABLED") << Timed(15, 10) << preview << QByteArray("COOKIE_true");
        QTest::newRow("zero byte") << QByteArrayLiteral("IMAGE_\0URL|IMAGE_URL\0IMAGE_URL") << defaults
                                   << publish << QByteArrayLiteral("IMAGE_\0URL|{N}.png\0{N}.png");
        QTest::newRow("lower case stays") << QByteArray("image_url Image_Url axis_top") << defaults << publish
                                          << QByteArray("image_url Image_Url axis_top");
        // The address comes in with the map: the later TRANS_SRC is replaced in it, the earlier
        // IMAGE_URL is not.
        QTest::newRow("later name inside a value")
            << QByteArray("MAP_PLACEHOLDER") << defaults << publish
            << QByteArray("<map name='KV'><area shape='rect' coords='1,2,11,22' href='x/{N}.gif/IMAGE_URL' "
                          "onClick='Hide();'></map>");
        QTest::newRow("15 s and 10 min")
            << QByteArray("TIMEOUT_ENABLED TIME_OUT COOKIE_ENABLED COOKIE_TIMEOUT") << Timed(15, 10)
            << publish << QByteArray("true 15000 true 600000");
        const QByteArray all =
            "TIMEOUT_ENABLED COOKIE_TIMEOUT TIME_OUT COOKIE_ENABLED AXIS_LEFT AXIS_TOP AXIS_CENTER";
        QTest::newRow("defaults, publish")
            << all << defaults << publish << QByteArray("false 0 0 false 0 0 center");
        QTest::newRow("defaults, preview")
            << all << defaults << preview << QByteArray("false 0 0 false 0 0 center");
        QTest::newRow("right, 20 pixels") << QByteArray("AXIS_CENTER AXIS_LEFT") << Placed("right", 20, 0)
                                          << publish << QByteArray("right 20");
        QTest::newRow("no alignment")
            << QByteArray("[AXIS_CENTER]") << Placed("", -3, 0) << publish << QByteArray("[]");
        QTest::newRow("bytes kept") << QByteArray("a\r\nb\n\xff\xfe\x01 AXIS_LEFT\r") << defaults << publish
                                    << QByteArray("a\r\nb\n\xff\xfe\x01 0\r");
        QTest::newRow("empty") << QByteArray() << defaults << publish << QByteArray();

        // A template of the thirteen words alone fills as it did before the later settings existed.
        QTest::newRow("later settings leave the thirteen alone")
            << all << AllNewSettings() << publish << QByteArray("false 0 0 false 0 0 center");
        const QByteArray display = "CLOSE_BUTTON BACKDROP_ENABLED SHOW_TRIGGER SHOW_DELAY SCROLL_PERCENT";
        QTest::newRow("display defaults")
            << display << defaults << publish << QByteArray("true false at-once 5000 50");
        QTest::newRow("display changed")
            << display << AllNewSettings() << preview << QByteArray("false true exit-intent 9000 80");
        QTest::newRow("after a delay")
            << QByteArray("SHOW_TRIGGER SHOW_DELAY") << Shown(ShowTrigger::AfterDelay, 12) << publish
            << QByteArray("after-delay 12000");
        QTest::newRow("at a scroll depth")
            << QByteArray("SHOW_TRIGGER SCROLL_PERCENT") << Shown(ShowTrigger::AtScrollDepth, 5, 75)
            << publish << QByteArray("scroll-depth 75");
        QTest::newRow("delay held in range")
            << QByteArray("SHOW_DELAY,SHOW_DELAY") << Shown(ShowTrigger::AfterDelay, 3000000) << publish
            << QByteArray("2147483647,2147483647");
        QTest::newRow("no negative delay")
            << QByteArray("SHOW_DELAY") << Shown(ShowTrigger::AfterDelay, -4) << publish << QByteArray("0");
        QTest::newRow("depth above 100")
            << QByteArray("SCROLL_PERCENT") << Shown(ShowTrigger::AtScrollDepth, 5, 250) << publish
            << QByteArray("100");
        QTest::newRow("depth below 0")
            << QByteArray("SCROLL_PERCENT") << Shown(ShowTrigger::AtScrollDepth, 5, -1) << publish
            << QByteArray("0");
        // Replaced first, the display words never reach into the map's addresses; the description is
        // replaced last, so nothing reaches into it.
        PublishOptions typed;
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
        QTest::newRow("a higher top comes first, wherever it lies")
            << QList<PlacedText>{{{0, 11, 80, 20}, "lower"}, {{300, 10, 80, 20}, "higher"}} << ""
            << QByteArray("higher lower");
        QTest::newRow("same place: order of creation")
            << QList<PlacedText>{{{5, 5, 80, 20}, "made first"}, {{5, 5, 40, 40}, "made second"}} << ""
            << QByteArray("made first made second");
        QTest::newRow("line breaks and blanks made single")
            << QList<PlacedText>{{{0, 0, 80, 40}, "  Big\r\nsale\t\tnow "}} << ""
            << QByteArray("Big sale now");
        QTest::newRow("empty texts add nothing")
            << QList<PlacedText>{{{0, 0, 80, 20}, ""}, {{0, 30, 80, 20}, " \r\n"}, {{0, 60, 80, 20}, "Only"}}
            << "" << QByteArray("Only");
        QTest::newRow("no texts") << QList<PlacedText>{} << "" << QByteArray();
        QTest::newRow("the user's own description wins")
            << QList<PlacedText>{{{0, 0, 80, 20}, "Painted"}} << "Spring sale, 20% off"
            << QByteArray("Spring sale, 20% off");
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

    void fill()
    {
        QFETCH(QByteArray, templateText);
        QFETCH(PublishOptions, options);
        QFETCH(FillOrder, order);
        QFETCH(QByteArray, expected);
        const QString name = m_document.GetName();
        const QByteArray filled =
            FillTemplate(templateText, name + ".png", name + ".gif", m_document, options, order);
        QCOMPARE(filled, Substituted(expected));
    }

    // The template shipped with the program carries every placeholder, and filling leaves none.
    void shippedTemplate()
    {
        const QByteArray templateText = ReadAll(QString::fromUtf8(kTemplateFile));
        QVERIFY(!templateText.isEmpty());
        CPopupDocument document;
        QVERIFY(document.SetBackgroundPicture(m_picture));
        auto area = std::make_unique<CAreaObject>();
        area->SetRect(QRect(1, 2, 10, 20));
        document.AddObject(std::move(area));
        const QByteArray filled =
            FillTemplate(templateText, "a.png", "a.gif", document, Timed(15, 10), FillOrder::Publish);
        for (const char* name :
             {"IMAGE_URL", "COOKIE_NAME", "IMAGE_HEIGHT", "IMAGE_WIDTH", "COOKIE_TIMEOUT", "COOKIE_ENABLED",
              "TIMEOUT_ENABLED", "TIME_OUT", "MAP_PLACEHOLDER", "TRANS_SRC", "AXIS_LEFT", "AXIS_TOP",
              "AXIS_CENTER", "CLOSE_BUTTON", "BACKDROP_ENABLED", "SHOW_TRIGGER", "SHOW_DELAY",
              "SCROLL_PERCENT", "POPUP_DESCRIPTION"}) {
            QVERIFY2(templateText.contains(name), name);
            QVERIFY2(!filled.contains(name), name);
        }
    }

    void writeScriptFile()
    {
        const QString path = m_folder.filePath(QStringLiteral("script.dat"));
        const QByteArray first(10000, 'x');
        const QByteArray second("width=IMAGE_WIDTH\r\n");
        for (const QByteArray& templateText : {first, second, QByteArray()}) {
            QVERIFY(WriteScriptFile(path, templateText, "a.png", "a.gif", m_document, PublishOptions(),
                                    FillOrder::Publish));
            QCOMPARE(ReadAll(path), FillTemplate(templateText, "a.png", "a.gif", m_document, PublishOptions(),
                                                 FillOrder::Publish));
        }
        QCOMPARE(QFileInfo(path).size(), 0);
    }

    void scriptNotWritten()
    {
        QTemporaryDir folder;
        QVERIFY(!WriteScriptFile(folder.filePath(QStringLiteral("missing/KV_1.dat")), "x", "a.png", "a.gif",
                                 m_document, PublishOptions(), FillOrder::Preview));
        QVERIFY(QDir(folder.path()).isEmpty());
    }
};

QTEST_MAIN(TestScriptTemplate)
#include "tst_scripttemplate.moc"
