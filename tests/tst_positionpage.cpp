// SPDX-License-Identifier: GPL-3.0-or-later
// The position page: where the popup sits vertically and how wide it is on the page, used with clicks,
// keys and typing.
#include "publish/CPositionDlg.h"
#include "tests/PageFit.h"
#include "tests/UserActions.h"

#include <QApplication>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTranslator>
#include <QtTest>

namespace {

// Steps: "width=…" types into the width field; "alt+<letter>" presses that mnemonic; "right", "left"
// are arrow keys to the focused control; any other step clicks the control of that name.
void Perform(CPositionDlg& page, const QStringList& steps)
{
    for (const QString& step : steps) {
        if (step.startsWith(QLatin1String("width="))) {
            Type(page, "pageWidthEdit", step.section(QLatin1Char('='), 1));
        } else if (step.startsWith(QLatin1String("alt+"))) {
            const int key = Qt::Key_A + (step.at(4).toLatin1() - 'a');
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), Qt::AltModifier);
        } else if (step == QLatin1String("right") || step == QLatin1String("left")) {
            QTest::keyClick(QApplication::focusWidget(),
                            step == QLatin1String("right") ? Qt::Key_Right : Qt::Key_Left);
        } else {
            QVERIFY2(Click(page, qPrintable(step)), qPrintable(step));
        }
    }
}

// The program's German catalogue for one test, or none for English; English comes back however it ends.
struct Translated
{
    QTranslator translator;
    bool loaded = true;

    explicit Translated(const QString& language)
    {
        if (language == QLatin1String("en"))
            return;
        loaded = translator.load(QStringLiteral(":/translations/quillory_") + language) &&
                 QCoreApplication::installTranslator(&translator);
    }
    ~Translated() { QCoreApplication::removeTranslator(&translator); }
};

QString Text(CPositionDlg& page, const char* label)
{
    return Child<QLabel>(page, label)->text();
}

QString CheckedVertical(CPositionDlg& page)
{
    for (const char* name : {"topRadio", "middleRadio", "bottomRadio"})
        if (Child<QRadioButton>(page, name)->isChecked())
            return QLatin1String(name);
    return {};
}

} // namespace

Q_DECLARE_METATYPE(VerticalAlign)

class TestPositionPage : public QObject
{
    Q_OBJECT
private slots:
    void verticalPlacement_data();
    void verticalPlacement();
    void pageWidth_data();
    void pageWidth();
    void storedPositionComesBack_data();
    void storedPositionComesBack();
    void everythingFitsThePage_data();
    void everythingFitsThePage();
    void listsTextsTooSmallForAPhone_data();
    void listsTextsTooSmallForAPhone();
    void tabOrder_data();
    void tabOrder();
};

void TestPositionPage::verticalPlacement_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<VerticalAlign>("placement");
    QTest::addColumn<QString>("label");

    QTest::newRow("untouched") << QStringList{} << VerticalAlign::Middle << "pixels below the middle.";
    QTest::newRow("top") << QStringList{"topRadio"} << VerticalAlign::Top << "pixels from top.";
    QTest::newRow("bottom") << QStringList{"bottomRadio"} << VerticalAlign::Bottom << "pixels from bottom.";
    QTest::newRow("bottom, then middle")
        << QStringList{"bottomRadio", "middleRadio"} << VerticalAlign::Middle << "pixels below the middle.";
    // The arrow keys choose within the group, as the mouse does.
    QTest::newRow("arrow right from middle")
        << QStringList{"middleRadio", "right"} << VerticalAlign::Bottom << "pixels from bottom.";
    QTest::newRow("arrow left from middle")
        << QStringList{"middleRadio", "left"} << VerticalAlign::Top << "pixels from top.";
    QTest::newRow("mnemonic of top") << QStringList{"alt+t"} << VerticalAlign::Top << "pixels from top.";
    QTest::newRow("mnemonic of bottom")
        << QStringList{"alt+b"} << VerticalAlign::Bottom << "pixels from bottom.";
}

// The offset stays whatever edge it is measured from; the horizontal settings are not touched.
void TestPositionPage::verticalPlacement()
{
    QFETCH(QStringList, steps);
    QFETCH(VerticalAlign, placement);
    QFETCH(QString, label);

    CPositionDlg page;
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    Type(page, "topOffsetEdit", QStringLiteral("30"));
    Perform(page, steps);

    // A mnemonic clicks its radio a moment later, as a pressed button shows.
    QTRY_COMPARE(page.VerticalPlacement(), placement);
    QTRY_COMPARE(Text(page, "topText"), label);
    QCOMPARE(page.TopOffset(), 30);
    QCOMPARE(page.HorizontalAlign(), QStringLiteral("center"));
    QCOMPARE(Text(page, "horizontalText"), QStringLiteral("pixels from center."));
}

void TestPositionPage::pageWidth_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<QString>("height");
    QTest::addColumn<bool>("defaultEnabled");
    QTest::addColumn<QString>("message");

    const QSize photo(6000, 4000);
    const QSize small(600, 400);
    const QString noWidth =
        QStringLiteral("A width of at least 1 pixel is needed; without one the popup keeps "
                       "its default width of 800 pixels.");
    QTest::newRow("large picture, default")
        << photo << QStringList{} << "800" << 0 << "\u00d7 533 pixels" << false << "";
    QTest::newRow("small picture, default")
        << small << QStringList{} << "600" << 0 << "\u00d7 400 pixels" << false << "";
    QTest::newRow("narrower") << photo << QStringList{"width=400"} << "400" << 400 << "\u00d7 267 pixels"
                              << true << "";
    // Typed as the default, it stays the default: the design keeps following its picture.
    QTest::newRow("the default typed")
        << photo << QStringList{"width=400", "width=800"} << "800" << 0 << "\u00d7 533 pixels" << false << "";
    QTest::newRow("back with the button") << photo << QStringList{"width=400", "defaultSizeButton"} << "800"
                                          << 0 << "\u00d7 533 pixels" << false << "";
    QTest::newRow("back with its mnemonic")
        << photo << QStringList{"width=400", "alt+d"} << "800" << 0 << "\u00d7 533 pixels" << false << "";
    QTest::newRow("emptied") << photo << QStringList{"width="} << "" << 0 << "\u00d7 533 pixels" << true
                             << noWidth;
    QTest::newRow("zero") << photo << QStringList{"width=0"} << "0" << 0 << "\u00d7 533 pixels" << true
                          << noWidth;
    QTest::newRow("wider than the picture")
        << small << QStringList{"width=900"} << "900" << 900 << "\u00d7 600 pixels" << true
        << "Wider than the picture (600 pixels): it is enlarged on the page and looks less sharp.";
    QTest::newRow("as wide as the picture")
        << photo << QStringList{"width=6000"} << "600" << 600 << "\u00d7 400 pixels" << true << "";
    // The digit that would pass the limit is refused where it is typed.
    QTest::newRow("beyond the limit")
        << photo << QStringList{"width=40001"} << "4000" << 4000 << "\u00d7 2667 pixels" << true << "";
    QTest::newRow("height rounded") << QSize(1000, 333) << QStringList{"width=500"} << "500" << 500
                                    << "\u00d7 167 pixels" << true << "";
}

void TestPositionPage::pageWidth()
{
    QFETCH(QSize, picture);
    QFETCH(QStringList, steps);
    QFETCH(QString, field);
    QFETCH(QString, message);

    CPositionDlg page;
    page.SetPictureSize(picture);
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    Perform(page, steps);

    auto* box = Child<QSpinBox>(page, "pageWidthEdit");
    // A mnemonic clicks its button a moment later, as a pressed button shows.
    QTRY_COMPARE(box->text(), field);
    QTEST(int(page.PageWidth()), "pageWidth");
    QTEST(Text(page, "pageHeightText"), "height");
    QTEST(Child<QWidget>(page, "defaultSizeButton")->isEnabled(), "defaultEnabled");
    QCOMPARE(Child<QWidget>(page, "pageWidthMessage")->isVisible(), !message.isEmpty());
    if (!message.isEmpty())
        QCOMPARE(Text(page, "pageWidthMessage"), message);
    QVERIFY(box->isEnabled());
}

void TestPositionPage::storedPositionComesBack_data()
{
    QTest::addColumn<QString>("align");
    QTest::addColumn<VerticalAlign>("placement");
    QTest::addColumn<int>("topOffset");
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<bool>("pictureFirst");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("field");
    QTest::addColumn<QString>("height");

    QTest::newRow("bottom, narrower")
        << "right" << VerticalAlign::Bottom << 30 << 640 << true << "bottomRadio"
        << "pixels from bottom."
        << "640"
        << "\u00d7 427 pixels";
    // Designs saved before the placement existed read as Top.
    QTest::newRow("top, default size") << "center" << VerticalAlign::Top << 12 << 0 << true << "topRadio"
                                       << "pixels from top."
                                       << "800"
                                       << "\u00d7 533 pixels";
    QTest::newRow("picture told afterwards, default")
        << "left" << VerticalAlign::Middle << 0 << 0 << false << "middleRadio"
        << "pixels below the middle."
        << "800"
        << "\u00d7 533 pixels";
    QTest::newRow("picture told afterwards, narrower")
        << "left" << VerticalAlign::Top << 5 << 300 << false << "topRadio"
        << "pixels from top."
        << "300"
        << "\u00d7 200 pixels";
}

// What a design holds is shown, and read back unchanged.
void TestPositionPage::storedPositionComesBack()
{
    QFETCH(QString, align);
    QFETCH(VerticalAlign, placement);
    QFETCH(int, topOffset);
    QFETCH(int, pageWidth);
    QFETCH(bool, pictureFirst);

    PublishOptions stored;
    stored.horizontalAlign = align;
    stored.horizontalOffset = 17;
    stored.verticalAlign = placement;
    stored.topOffset = topOffset;
    stored.pageWidth = pageWidth;

    CPositionDlg page;
    // A placement other than the default first, so that showing the stored one has something to change.
    PublishOptions other;
    other.verticalAlign = placement == VerticalAlign::Bottom ? VerticalAlign::Top : VerticalAlign::Bottom;
    other.pageWidth = 1234;
    page.SetPosition(other);
    if (pictureFirst)
        page.SetPictureSize(QSize(6000, 4000));
    page.SetPosition(stored);
    if (!pictureFirst)
        page.SetPictureSize(QSize(6000, 4000));
    page.show();

    QTEST(CheckedVertical(page), "checked");
    QTEST(Text(page, "topText"), "label");
    QTEST(Child<QSpinBox>(page, "pageWidthEdit")->text(), "field");
    QTEST(Text(page, "pageHeightText"), "height");
    QCOMPARE(page.HorizontalAlign(), align);
    QCOMPARE(page.HorizontalOffset(), 17);
    QCOMPARE(page.VerticalPlacement(), placement);
    QCOMPARE(int(page.TopOffset()), topOffset);
    QCOMPARE(int(page.PageWidth()), pageWidth);
}

void TestPositionPage::everythingFitsThePage_data()
{
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("sizeMessage");
    QTest::addColumn<bool>("phoneMessage");

    for (const QString language : {QStringLiteral("en"), QStringLiteral("de")}) {
        const auto row = [&language](const char* name) -> QTestData& {
            return QTest::addRow("%s, %s", qPrintable(language), name) << language;
        };
        row("no message") << QSize(360, 300) << "" << false << false;
        row("wider than the picture") << QSize(300, 200) << "3999" << true << false;
        row("too small for a phone") << QSize(800, 500) << "" << false << true;
        row("wider, and too small for a phone") << QSize(1200, 800) << "3999" << true << true;
        row("no width, and too small for a phone") << QSize(6000, 4000) << "0" << true << true;
    }
}

// The wizard's pages keep their size: every control shows whole inside it, whatever messages show.
void TestPositionPage::everythingFitsThePage()
{
    QFETCH(QString, language);
    QFETCH(QSize, picture);
    QFETCH(QString, width);
    QFETCH(bool, sizeMessage);
    QFETCH(bool, phoneMessage);

    const Translated translated(language);
    QVERIFY(translated.loaded);
    CPositionDlg page;
    page.SetPictureSize(picture);
    page.SetPosition(PublishOptions());
    // 13, 24 and 30 pixels high.
    page.SetTextSizes(
        {{QStringLiteral("Text #1"), 13}, {QStringLiteral("Text #2"), 24}, {QStringLiteral("Text #3"), 30}});
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    if (!width.isEmpty())
        Type(page, "pageWidthEdit", width);
    QCoreApplication::processEvents();

    QCOMPARE(Child<QWidget>(page, "pageWidthMessage")->isVisible(), sizeMessage);
    QCOMPARE(Child<QWidget>(page, "phoneTextMessage")->isVisible(), phoneMessage);
    QCOMPARE(page.size(), QSize(345, 250));
    QCOMPARE(ControlsCut(page).join(' '), QString());
}

void TestPositionPage::listsTextsTooSmallForAPhone_data()
{
    QTest::addColumn<QSize>("picture");
    QTest::addColumn<QString>("width");
    QTest::addColumn<bool>("shown");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("names");

    // A phone shows the popup at most 374 CSS pixels wide: an 800 pixel wide popup at 0.4675 times.
    QTest::newRow("default size, 800 wide")
        << QSize(800, 500) << "" << true << "Too small to read on a phone: 2 texts."
        << "Text #1, Text #2; each is marked on the design.";
    // 300 wide on the page fits the phone: only the page's own scale, 300 / 600, makes text smaller.
    QTest::newRow("half size on the page")
        << QSize(600, 400) << "300" << true << "Too small to read on a phone: Text #1."
        << "Text #1; each is marked on the design.";
    QTest::newRow("phone-sized picture") << QSize(360, 300) << "" << false << ""
                                         << "";
    // However wide on the page, a phone shows the popup 374 pixels wide: 1200 picture pixels to 374.
    const QString all = QStringLiteral("Text #1, Text #2, Text #3; each is marked on the design.");
    QTest::newRow("large picture") << QSize(1200, 800) << "1000" << true
                                   << "Too small to read on a phone: 3 texts." << all;
    // Wider than the picture: both messages show.
    QTest::newRow("wider than the picture")
        << QSize(1200, 800) << "3999" << true << "Too small to read on a phone: 3 texts." << all;
}

// The size group lists the texts a phone would show smaller than 12 CSS pixels, and the page keeps its
// size with the line.
void TestPositionPage::listsTextsTooSmallForAPhone()
{
    QFETCH(QSize, picture);
    QFETCH(QString, width);
    QFETCH(bool, shown);
    QFETCH(QString, message);
    QFETCH(QString, names);

    CPositionDlg page;
    page.SetPictureSize(picture);
    page.SetPosition(PublishOptions());
    // Text #1: 13 pixels, Text #2: 24 pixels, Text #3: 30 pixels.
    page.SetTextSizes(
        {{QStringLiteral("Text #1"), 13}, {QStringLiteral("Text #2"), 24}, {QStringLiteral("Text #3"), 30}});
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    if (!width.isEmpty())
        Type(page, "pageWidthEdit", width);
    QCoreApplication::processEvents();

    QCOMPARE(Child<QWidget>(page, "phoneTextMessage")->isVisible(), shown);
    QCOMPARE(Text(page, "phoneTextMessage"), message);
    QCOMPARE(Child<QWidget>(page, "phoneTextMessage")->toolTip(), names);
    QCOMPARE(page.size(), QSize(345, 250));
    QCOMPARE(ControlsCut(page).join(' '), QString());
}

void TestPositionPage::tabOrder_data()
{
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QStringList>("order");

    // Only the chosen radio of each group is a stop; "Default size" only while it has work to do.
    QTest::newRow("defaults") << QStringList{}
                              << QStringList{"centerRadio",   "horizontalOffsetEdit", "middleRadio",
                                             "topOffsetEdit", "pageWidthEdit",        "centerRadio"};
    QTest::newRow("other choices, other width")
        << QStringList{"leftRadio", "bottomRadio", "width=300"}
        << QStringList{"leftRadio",     "horizontalOffsetEdit", "bottomRadio", "topOffsetEdit",
                       "pageWidthEdit", "defaultSizeButton",    "leftRadio"};
}

void TestPositionPage::tabOrder()
{
    QFETCH(QStringList, steps);
    QFETCH(QStringList, order);

    CPositionDlg page;
    page.SetPictureSize(QSize(1000, 500));
    page.show();
    QVERIFY(QTest::qWaitForWindowActive(&page));
    Perform(page, steps);
    Child<QWidget>(page, qPrintable(order.first()))->setFocus();

    QStringList visited;
    for (qsizetype i = 0; i < order.size(); ++i) {
        visited << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QCOMPARE(visited, order);
}

QTEST_MAIN(TestPositionPage)
#include "tst_positionpage.moc"
