// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/CPositionDlg.h"
#include "publish/CSettingsDlg.h"
#include "tests/PageFit.h"
#include "tests/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

#include <limits>

namespace {

// The horizontal and top offsets run up to this value, 2147483647. It is the maximum expected of
// both fields and the number expected from the largest text that can be typed into them.
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Steps on the options page: "display" and "close" pick a tab as the user would; "seconds=…" types into
// the seconds field; any other step clicks the control of that name.
void Perform(CSettingsDlg& page, const QStringList& steps)
{
    // Steps run in the order of the list on one page, so a row names a tab before the controls it
    // uses there. A step that fails its QVERIFY2 ends only this function: the calling test goes on
    // with the later steps not done.
    auto* tabs = Child<QTabWidget>(page, "optionsTabs");
    for (const QString& step : steps) {
        // The tab words must match whole and are tested before the last branch, which takes what
        // is left as a control name. So "close" picks the tab, while "closeAfterRadio" falls
        // through and is clicked.
        if (step == QLatin1String("display"))
            tabs->setCurrentWidget(Child<QWidget>(page, "displayTab"));
        else if (step == QLatin1String("close"))
            tabs->setCurrentWidget(Child<QWidget>(page, "closeRepeatTab"));
        else if (step.startsWith(QLatin1String("seconds=")))
            Type(page, "closeSecondsEdit", step.section(QLatin1Char('='), 1));
        else
            QVERIFY2(Click(page, qPrintable(step)), qPrintable(step));
    }
}

// Reads the warning's text and button as one state. isVisible() also depends on the parents, so
// the page must have been shown first; on a hidden page both would read false and the result would
// say nothing.
bool WarningShown(CSettingsDlg& page)
{
    const bool text = Child<QLabel>(page, "noWayToCloseText")->isVisible();
    const bool button = Child<QPushButton>(page, "turnOnCloseButton")->isVisible();
    // With one visible and the other hidden there is no single answer to return, so the whole run
    // stops here.
    if (text != button)
        qFatal("the warning and its button disagree");
    return text;
}

} // namespace

// Lets a ShowTrigger travel in the "trigger" column of triggerShowsItsNumber_data(). The macro has
// to stand outside any namespace, so it comes after the anonymous one is closed.
Q_DECLARE_METATYPE(ShowTrigger)

class TestPublishPages : public QObject
{
    Q_OBJECT
private slots:
    // QtTest runs the private slots in this order and calls the slot of the same name plus "_data"
    // first to fill the rows. Rename both together, or the test loses its table. Each test builds
    // its own pages, so none depends on what an earlier one left.
    void optionsPageStartsWithDefaults();
    void positionPageStartsWithDefaults();
    void timeFieldsFollowTheirRadio_data();
    void timeFieldsFollowTheirRadio();
    void optionsGiveMilliseconds_data();
    void optionsGiveMilliseconds();
    void positionRadioChangesOnlyTheLabel_data();
    void positionRadioChangesOnlyTheLabel();
    void offsetsReadTheEditsNumber_data();
    void offsetsReadTheEditsNumber();
    void numberFieldsRefuseTypedNonDigits();
    void numberFieldsHaveRange_data();
    void numberFieldsHaveRange();
    void displayTabStartsWithDefaults();
    void displayLabelsAreWholeForEveryTrigger();
    void noWayToCloseWarning_data();
    void noWayToCloseWarning();
    void triggerShowsItsNumber_data();
    void triggerShowsItsNumber();
    void publishAsJs_data();
    void publishAsJs();
    void doNotPublishComesFromTheDesign_data();
    void doNotPublishComesFromTheDesign();
};

// The page is given no options here, so what it shows are the defaults it makes for itself.
void TestPublishPages::optionsPageStartsWithDefaults()
{
    CSettingsDlg page;
    page.show();
    QCOMPARE(page.size(), QSize(345, 250));
    QVERIFY(Child<QRadioButton>(page, "neverCloseRadio")->isChecked());
    QVERIFY(Child<QRadioButton>(page, "showAlwaysRadio")->isChecked());
    // text() holds prefix and suffix as well as the number, so a unit added inside the field would
    // fail here although value() stayed 60.
    QCOMPARE(Child<QSpinBox>(page, "closeSecondsEdit")->text(), QStringLiteral("60"));
    QCOMPARE(Child<QSpinBox>(page, "repeatMinutesEdit")->text(), QStringLiteral("5"));
    // The two radios chosen by default need no number, so both number fields are off, and the
    // units beside them as well.
    for (const char* name : {"closeSecondsEdit", "secondsText", "repeatMinutesEdit", "repeatUnitList"})
        QVERIFY2(!Child<QWidget>(page, name)->isEnabled(), name);
    QVERIFY(!Child<QCheckBox>(page, "doNotPublishCheck")->isChecked());

    // The numbers in the disabled fields count only once their radio is chosen.
    QCOMPARE(page.IsCloseAfter(), false);
    // The field shows 60, yet the result is 0 and not 60000, because "never" is the chosen radio.
    // The 5 minutes below are left out in the same way.
    QCOMPARE(page.CloseAfterMs(), 0);
    QCOMPARE(page.IsRepeat(), false);
    QCOMPARE(page.RepeatIntervalMs(), 0);
    QCOMPARE(page.IsDoNotPublish(), false);
}

void TestPublishPages::positionPageStartsWithDefaults()
{
    CPositionDlg page;
    page.show();
    QCOMPARE(page.size(), QSize(345, 250));
    QVERIFY(Child<QRadioButton>(page, "centerRadio")->isChecked());
    QCOMPARE(Child<QSpinBox>(page, "horizontalOffsetEdit")->text(), QStringLiteral("0"));
    QCOMPARE(Child<QSpinBox>(page, "topOffsetEdit")->text(), QStringLiteral("0"));
    // The wording follows the chosen radio; positionRadioChangesOnlyTheLabel() checks the ones for
    // left and right.
    QCOMPARE(Child<QLabel>(page, "horizontalText")->text(), QStringLiteral("pixels from center."));
    // New designs sit in the middle of the window.
    QVERIFY(Child<QRadioButton>(page, "middleRadio")->isChecked());
    QCOMPARE(Child<QLabel>(page, "topText")->text(), QStringLiteral("pixels below the middle."));
    QCOMPARE(page.HorizontalAlign(), QStringLiteral("center"));
    QCOMPARE(page.HorizontalOffset(), 0);
    QCOMPARE(page.VerticalPlacement(), VerticalAlign::Middle);
    QCOMPARE(page.TopOffset(), 0);
    // The page was given no picture, and its width then reads as 0.
    QCOMPARE(page.PageWidth(), 0);
    // Without a picture there is no size to choose.
    QVERIFY(!Child<QWidget>(page, "pageWidthEdit")->isEnabled());
    QVERIFY(!Child<QWidget>(page, "defaultSizeButton")->isEnabled());
    // This tells something only because the page was shown above: before show(), isVisible() is
    // false for any child.
    QVERIFY(!Child<QWidget>(page, "pageWidthMessage")->isVisible());
}

void TestPublishPages::timeFieldsFollowTheirRadio_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<bool>("secondsEnabled");
    QTest::addColumn<bool>("minutesEnabled");

    QTest::newRow("close after") << QStringList{"closeAfterRadio"} << true << false;
    QTest::newRow("show every") << QStringList{"showEveryRadio"} << false << true;
    // The close radios and the repeat radios are separate groups: a choice in one leaves the other
    // as it was, so both fields can be on at once.
    QTest::newRow("both") << QStringList{"closeAfterRadio", "showEveryRadio"} << true << true;
    QTest::newRow("close after, then never")
        << QStringList{"closeAfterRadio", "neverCloseRadio"} << false << false;
    // Only the repeat group goes back to its default. The seconds stay on, as "close after" is
    // still chosen.
    QTest::newRow("both, then everytime")
        << QStringList{"closeAfterRadio", "showEveryRadio", "showAlwaysRadio"} << true << false;
    // Ticking this box must not switch a time field on: both groups are still at their defaults.
    QTest::newRow("do not publish") << QStringList{"doNotPublishCheck"} << false << false;
}

void TestPublishPages::timeFieldsFollowTheirRadio()
{
    QFETCH(QStringList, clicks);
    QFETCH(bool, secondsEnabled);
    QFETCH(bool, minutesEnabled);

    CSettingsDlg page;
    page.show();
    for (const QString& name : clicks)
        Click(page, qPrintable(name));

    // The label or list with the unit is checked along with its number field, so that the two are
    // on or off together.
    QCOMPARE(Child<QWidget>(page, "closeSecondsEdit")->isEnabled(), secondsEnabled);
    QCOMPARE(Child<QWidget>(page, "secondsText")->isEnabled(), secondsEnabled);
    QCOMPARE(Child<QWidget>(page, "repeatMinutesEdit")->isEnabled(), minutesEnabled);
    QCOMPARE(Child<QWidget>(page, "repeatUnitList")->isEnabled(), minutesEnabled);
    // A disabled field keeps its number.
    QCOMPARE(Child<QSpinBox>(page, "closeSecondsEdit")->value(), 60);
    QCOMPARE(Child<QSpinBox>(page, "repeatMinutesEdit")->value(), 5);
}

// Each row types into both number fields under a chosen pair of radios. The two results have
// different units: closing is given in milliseconds, so 15 becomes 15 * 1000 = 15000, and
// repeating in seconds, so 10 minutes become 10 * 60 = 600.
void TestPublishPages::optionsGiveMilliseconds_data()
{
    QTest::addColumn<QString>("closeRadio");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("repeatRadio");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<bool>("closeAfterEnabled");
    QTest::addColumn<std::int32_t>("closeAfterMs");
    QTest::addColumn<bool>("repeatEnabled");
    QTest::addColumn<std::int32_t>("repeatSeconds");

    const QString never = QStringLiteral("neverCloseRadio");
    const QString after = QStringLiteral("closeAfterRadio");
    const QString always = QStringLiteral("showAlwaysRadio");
    const QString every = QStringLiteral("showEveryRadio");

    QTest::newRow("15 s, 10 min") << after << "15" << every << "10" << true << 15000 << true << 600;
    QTest::newRow("60 s, 5 min") << after << "60" << every << "5" << true << 60000 << true << 300;
    // An emptied field counts as 0, but the radio still counts as chosen: the flags stay true
    // beside a time of 0.
    QTest::newRow("empty fields") << after << "" << every << "" << true << 0 << true << 0;
    // 120 and 7 are really typed, while the fields are on; the radios chosen afterwards make both
    // results 0.
    QTest::newRow("never, everytime") << never << "120" << always << "7" << false << 0 << false << 0;
    // Only digits can be typed: blanks, signs and letters are refused where they are typed.
    QTest::newRow("blanks, sign, trailing text")
        << after << " -12abc" << every << " +3 min" << true << 12000 << true << 180;
    // "abc" leaves the field empty, which gives 0. Of "- 4" only the 4 gets in, and 4 * 60 = 240.
    QTest::newRow("no digits") << after << "abc" << every << "- 4" << true << 0 << true << 240;
    // The x is refused and the digits around it join: "12x5" becomes 125 minutes, and 125 * 60 =
    // 7500.
    QTest::newRow("plus sign") << after << "+7" << every << "12x5" << true << 7000 << true << 7500;
    // Seconds close after; minutes repeat up to 365 days, far beyond what milliseconds in 32 bits held.
    QTest::newRow("largest") << after << "2147483" << every << "525600" << true << 2147483000 << true
                             << 31536000;
    // A digit that would leave the range is refused.
    QTest::newRow("just too large") << after << "2147484" << every << "525601" << true << 214748000 << true
                                    << 3153600;
    // Keys are judged one by one, and a refused digit leaves the number so far. Of the nines
    // 999999 stays, since a seventh would pass 2147483; that gives 999999000 ms. Of 4000000000 the
    // first six digits stay, as 4000000 is over 525600, and 400000 * 60 = 24000000.
    QTest::newRow("huge") << after << "99999999999999999999999" << every << "4000000000" << true << 999999000
                          << true << 24000000;
    // The minus is refused first, then the digits are limited as above: 3000000 stops at 300000
    // seconds, and the row of nines at 99999 minutes, which is 99999 * 60 = 5999940 seconds.
    QTest::newRow("huge negative") << after << "-3000000" << every << "-99999999999999999999" << true
                                   << 300000000 << true << 5999940;
    QTest::newRow("huge but off") << never << "99999999999" << always << "99999999999" << false << 0 << false
                                  << 0;
}

void TestPublishPages::optionsGiveMilliseconds()
{
    QFETCH(QString, closeRadio);
    QFETCH(QString, seconds);
    QFETCH(QString, repeatRadio);
    QFETCH(QString, minutes);

    CSettingsDlg page;
    page.show();
    Click(page, qPrintable(closeRadio));
    Click(page, qPrintable(repeatRadio));
    // Typed while the radios are chosen, the fields being enabled only then; read back after both are off.
    const bool off = closeRadio == QLatin1String("neverCloseRadio");
    // The table turns off both radios or neither, so the close radio can decide for the pair. A
    // new row with "close after" and "everytime" would type its minutes into a disabled field.
    if (off) {
        Click(page, "closeAfterRadio");
        Click(page, "showEveryRadio");
    }
    Type(page, "closeSecondsEdit", seconds);
    Type(page, "repeatMinutesEdit", minutes);
    if (off) {
        Click(page, qPrintable(closeRadio));
        Click(page, qPrintable(repeatRadio));
    }

    // QTEST takes the expected value from the named column of the current row, which is why these
    // columns are not fetched above.
    QTEST(page.IsCloseAfter(), "closeAfterEnabled");
    QTEST(page.CloseAfterMs(), "closeAfterMs");
    QTEST(page.IsRepeat(), "repeatEnabled");
    QTEST(page.RepeatSeconds(), "repeatSeconds");
    QCOMPARE(page.IsDoNotPublish(), false);

    // Ticked last, on a page that already has its times, to show that the box and the times are
    // independent.
    Click(page, "doNotPublishCheck");
    QCOMPARE(page.IsDoNotPublish(), true);
    // The close time is still reported in full; a caller has to ask IsDoNotPublish() separately.
    QTEST(page.CloseAfterMs(), "closeAfterMs");
}

void TestPublishPages::positionRadioChangesOnlyTheLabel_data()
{
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("label");
    QTest::addColumn<QString>("align");

    QTest::newRow("right") << QStringList{"rightRadio"} << "pixels from right."
                           << "right";
    QTest::newRow("left") << QStringList{"leftRadio"} << "pixels from left."
                          << "left";
    // The last radio clicked decides, and going back to center brings the first wording back.
    QTest::newRow("left, then center") << QStringList{"leftRadio", "centerRadio"} << "pixels from center."
                                       << "center";
    QTest::newRow("right, then left") << QStringList{"rightRadio", "leftRadio"} << "pixels from left."
                                      << "left";
}

void TestPublishPages::positionRadioChangesOnlyTheLabel()
{
    QFETCH(QStringList, clicks);

    CPositionDlg page;
    page.show();
    // Typed before the radios are clicked, so a radio that reset or converted the number would be
    // noticed. 25 and 40 differ from each other and from the default 0, so mixed-up fields would
    // show as well.
    Type(page, "horizontalOffsetEdit", QStringLiteral("25"));
    Type(page, "topOffsetEdit", QStringLiteral("40"));
    for (const QString& name : clicks)
        Click(page, qPrintable(name));

    QTEST(Child<QLabel>(page, "horizontalText")->text(), "label");
    QTEST(page.HorizontalAlign(), "align");
    QCOMPARE(Child<QSpinBox>(page, "horizontalOffsetEdit")->value(), 25);
    // The horizontal radios must leave the vertical label alone.
    QCOMPARE(Child<QLabel>(page, "topText")->text(), QStringLiteral("pixels below the middle."));
    QCOMPARE(page.HorizontalOffset(), 25);
    QCOMPARE(page.TopOffset(), 40);
}

void TestPublishPages::offsetsReadTheEditsNumber_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<std::int32_t>("number");

    // Typed: whatever is not a digit is refused, and so is a digit that would leave the range.
    QTest::newRow("empty") << "" << 0;
    // The blank, the minus and the letters are refused one by one, and the digits 1 and 2 remain.
    QTest::newRow("blanks, sign, trailing text") << " -12abc" << 12;
    QTest::newRow("no digits") << "abc" << 0;
    QTest::newRow("plus sign") << "+7" << 7;
    QTest::newRow("blank after the sign") << "- 5" << 5;
    QTest::newRow("two signs") << "--5" << 5;
    QTest::newRow("a blank between digits") << "12 34" << 1234;
    // Leading zeros may be typed; the number read back is 7.
    QTest::newRow("leading zeros") << "007" << 7;
    QTest::newRow("largest") << "2147483647" << kMax;
    // Nine digits give 214748364. The final 8 would make 2147483648, one more than the field
    // allows, and is refused.
    QTest::newRow("beyond") << "2147483648" << 214748364;
    // The minus is refused and ten digits get in, as 1234567890 is below the maximum. An eleventh
    // would pass it, and so would each digit after that.
    QTest::newRow("far beyond") << "-123456789012345678901234567890" << 1234567890;
}

// The same text goes into both offset fields, so they have to follow the same typing rules.
void TestPublishPages::offsetsReadTheEditsNumber()
{
    QFETCH(QString, text);

    CPositionDlg page;
    page.show();
    Type(page, "horizontalOffsetEdit", text);
    Type(page, "topOffsetEdit", text);
    QTEST(page.HorizontalOffset(), "number");
    QTEST(page.TopOffset(), "number");
}

void TestPublishPages::numberFieldsRefuseTypedNonDigits()
{
    CSettingsDlg options;
    options.show();
    // The seconds field is off until this radio is chosen.
    Click(options, "closeAfterRadio");
    // Minus, letter, blank and point are refused, which leaves 1, 2 and 5. Comparing the text
    // shows that they never got into the field, rather than being dropped when the number was
    // read.
    Type(options, "closeSecondsEdit", QStringLiteral("-1a 2.5"));
    QCOMPARE(Child<QSpinBox>(options, "closeSecondsEdit")->text(), QStringLiteral("125"));
    QCOMPARE(options.CloseAfterMs(), 125000);

    CPositionDlg position;
    position.show();
    Type(position, "topOffsetEdit", QStringLiteral("+3x0"));
    QCOMPARE(Child<QSpinBox>(position, "topOffsetEdit")->text(), QStringLiteral("30"));
    QCOMPARE(position.TopOffset(), 30);
}

void TestPublishPages::numberFieldsHaveRange_data()
{
    // Tells which of the two pages holds the field: true for the options page, false for the
    // position page.
    QTest::addColumn<bool>("optionsPage");
    QTest::addColumn<QString>("field");
    QTest::addColumn<int>("maximum");

    // Times stop where their milliseconds would no longer fit in 32 bits.
    QTest::newRow("close after") << true << "closeSecondsEdit" << 2147483;
    // "Show every" stops at 365 days.
    QTest::newRow("show every") << true << "repeatMinutesEdit" << 525600;
    // The same limit as for closing: 2147483 * 1000 still fits in 32 bits, 2147484 * 1000 does
    // not.
    QTest::newRow("show after") << true << "showDelayEdit" << 2147483;
    // A share of the page in percent, so it ends at 100.
    QTest::newRow("scroll depth") << true << "showScrollEdit" << 100;
    QTest::newRow("horizontal offset") << false << "horizontalOffsetEdit" << kMax;
    QTest::newRow("top offset") << false << "topOffsetEdit" << kMax;
}

// From 0, as no sign can be typed, to the maximum; the arrows stop at both ends; empty is 0.
void TestPublishPages::numberFieldsHaveRange()
{
    QFETCH(bool, optionsPage);
    QFETCH(QString, field);
    QFETCH(int, maximum);

    CSettingsDlg options;
    CPositionDlg position;
    // The cast gives both branches the type QWidget&, so page refers to the chosen dialog itself.
    // Both dialogs are built, but only this one is shown.
    QWidget& page = optionsPage ? static_cast<QWidget&>(options) : position;
    auto* box = Child<QSpinBox>(page, qPrintable(field));
    QCOMPARE(box->minimum(), 0);
    QCOMPARE(box->maximum(), maximum);
    // The unit is in the label beside the field, not repeated in it.
    QVERIFY(box->suffix().isEmpty());

    // The time fields start disabled, as their radios are not chosen. The field is switched on
    // directly, so one test body serves every row.
    box->setEnabled(true);
    box->setValue(maximum);
    // Up at the maximum must not wrap round to 0, nor Down at 0 to the maximum; the last key shows
    // that one press is one step.
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->value(), maximum);
    box->setValue(0);
    QTest::keyClick(box, Qt::Key_Down);
    QCOMPARE(box->value(), 0);
    QTest::keyClick(box, Qt::Key_Up);
    QCOMPARE(box->value(), 1);

    // Emptied and left, the field shows the 0 it counted as. The display tab's fields show only on it,
    // each with its moment.
    if (field.startsWith(QLatin1String("show"))) {
        // Each of the two display fields is visible for one trigger only, and a hidden field
        // cannot take the focus the steps below need. The options are set before the 42, so they
        // cannot replace it.
        PublishOptions shown;
        shown.showTrigger =
            field == QLatin1String("showDelayEdit") ? ShowTrigger::AfterDelay : ShowTrigger::AtScrollDepth;
        options.SetDisplayOptions(shown);
        Perform(options, {"display"});
    }
    page.show();
    // The focus checks below need the window to be active, not just visible.
    QVERIFY(QTest::qWaitForWindowActive(&page));
    // 42 lies within the range of every row and is not 0, so the 0 at the end can only come from
    // emptying the field.
    box->setValue(42);
    box->setFocus();
    Type(page, qPrintable(field), QString());
    QTest::keyClick(box, Qt::Key_Tab);
    // Shows that Tab really left the field; the 0 is expected only after that.
    QVERIFY(!box->hasFocus());
    QCOMPARE(box->value(), 0);
    QCOMPARE(box->text(), QStringLiteral("0"));
}

// Goes through every trigger in the list, as each may show other labels, and requires each visible
// label to be at least as wide as its text asks for. A failure names the trigger and the label.
void TestPublishPages::displayLabelsAreWholeForEveryTrigger()
{
    CSettingsDlg page;
    page.show();
    Perform(page, {"display"});
    auto* trigger = Child<QComboBox>(page, "showTriggerList");
    for (int index = 0; index < trigger->count(); ++index) {
        trigger->setCurrentIndex(index);
        // Lets the layout place the labels that this trigger has just shown; without it the widths
        // could be those from before the change.
        QCoreApplication::processEvents();
        for (QLabel* label : Child<QWidget>(page, "displayTab")->findChildren<QLabel*>()) {
            // Hidden labels are skipped, as the layout gives them no room and their width means
            // nothing.
            if (label->isVisible())
                QVERIFY2(label->width() >= label->sizeHint().width(),
                         qPrintable(trigger->currentText() + QStringLiteral(": ") + label->text()));
        }
    }
}

void TestPublishPages::displayTabStartsWithDefaults()
{
    CSettingsDlg page;
    page.show();
    Perform(page, {"display"});
    QVERIFY(Child<QCheckBox>(page, "closeButtonCheck")->isChecked());
    QVERIFY(!Child<QCheckBox>(page, "backdropCheck")->isChecked());
    QCOMPARE(Child<QComboBox>(page, "showTriggerList")->currentText(), QStringLiteral("At once"));
    QVERIFY(Child<QLineEdit>(page, "descriptionEdit")->text().isEmpty());
    QCOMPARE(page.HasCloseButton(), true);
    QCOMPARE(page.HasBackdrop(), false);
    QCOMPARE(page.Trigger(), ShowTrigger::AtOnce);
    // Both numbers are reported although the trigger is "At once" and neither applies. This
    // differs from CloseAfterMs(), which gives 0 while its radio is not chosen.
    QCOMPARE(page.ShowDelaySeconds(), 5);
    QCOMPARE(page.ShowScrollPercent(), 50);
    QCOMPARE(page.Description(), QString());
    // A new design has its close button, so there is nothing to warn about.
    QVERIFY(!WarningShown(page));
}

void TestPublishPages::noWayToCloseWarning_data()
{
    // Handed to the page by the test before the steps, as the user cannot change it here.
    QTest::addColumn<bool>("closeArea");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("warned");
    QTest::addColumn<bool>("closeButton");

    QTest::newRow("nothing changed") << false << QStringList{} << false << true;
    // The button is off, and there is no close area, no close time and no backdrop, so the warning
    // is due. The rows below add one way out at a time.
    QTest::newRow("close button off") << false << QStringList{"display", "closeButtonCheck"} << true << false;
    QTest::newRow("off, but a close area drawn")
        << true << QStringList{"display", "closeButtonCheck"} << false << false;
    QTest::newRow("off, but closes after 60 s")
        << false << QStringList{"display", "closeButtonCheck", "close", "closeAfterRadio"} << false << false;
    // "Close after" with no seconds never closes.
    QTest::newRow("off, closes after 0 s")
        << false << QStringList{"display", "closeButtonCheck", "close", "closeAfterRadio", "seconds=0"}
        << true << false;
    // The 60 is still in the field, but with "never" chosen it is no way out, so the warning comes
    // back.
    QTest::newRow("off, closed again by never")
        << false << QStringList{"display", "closeButtonCheck", "close", "closeAfterRadio", "neverCloseRadio"}
        << true << false;
    // A tap outside the popup closes it over a backdrop.
    QTest::newRow("off, but a backdrop")
        << false << QStringList{"display", "closeButtonCheck", "backdropCheck"} << false << false;
    // The warning's own button is clicked while the other tab is in front. It must both switch the
    // close button on and make the warning go.
    QTest::newRow("turned on from the warning")
        << false << QStringList{"display", "closeButtonCheck", "close", "turnOnCloseButton"} << false << true;
    QTest::newRow("turned on again by hand")
        << false << QStringList{"display", "closeButtonCheck", "closeButtonCheck"} << false << true;
}

// The warning says so and offers the button, on either tab; it never keeps the wizard from going on.
void TestPublishPages::noWayToCloseWarning()
{
    QFETCH(bool, closeArea);
    QFETCH(QStringList, steps);
    QFETCH(bool, warned);
    QFETCH(bool, closeButton);

    CSettingsDlg page;
    page.SetHasCloseArea(closeArea);
    page.show();
    Perform(page, steps);
    QCOMPARE(WarningShown(page), warned);
    // What the page reports to its caller must agree with what the user sees.
    QCOMPARE(page.NobodyCanClose(), warned);
    QCOMPARE(page.HasCloseButton(), closeButton);
    QCOMPARE(Child<QLabel>(page, "noWayToCloseText")->text(),
             QStringLiteral("Visitors will have no way to close this popup."));
    QVERIFY(page.isEnabled());
}

void TestPublishPages::triggerShowsItsNumber_data()
{
    // The row in the list, counted from 0. Together with the trigger column this fixes the order
    // of the list.
    QTest::addColumn<int>("index");
    // An empty text means that nothing is typed, and the row then expects the default: 5 seconds
    // here, 50 percent in the next column.
    QTest::addColumn<QString>("delay");
    QTest::addColumn<QString>("percent");
    QTest::addColumn<ShowTrigger>("trigger");
    QTest::addColumn<bool>("delayShown");
    QTest::addColumn<bool>("percentShown");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<int>("scrolled");

    // Both fields are hidden for this trigger, yet the numbers given to them are kept and
    // reported.
    QTest::newRow("at once") << 0 << "9"
                             << "30" << ShowTrigger::AtOnce << false << false << 9 << 30;
    QTest::newRow("after 12 s") << 1 << "12"
                                << "" << ShowTrigger::AfterDelay << true << false << 12 << 50;
    QTest::newRow("at 75 %") << 2 << ""
                             << "75" << ShowTrigger::AtScrollDepth << false << true << 5 << 75;
    // The digit that would pass the page's end is refused.
    QTest::newRow("beyond the page's end") << 2 << ""
                                           << "250" << ShowTrigger::AtScrollDepth << false << true << 5 << 25;
    QTest::newRow("leaving the window") << 3 << "4"
                                        << "60" << ShowTrigger::OnExitIntent << false << false << 4 << 60;
}

void TestPublishPages::triggerShowsItsNumber()
{
    QFETCH(int, index);
    QFETCH(QString, delay);
    QFETCH(QString, percent);

    CSettingsDlg page;
    page.show();
    Perform(page, {"display"});
    auto* list = Child<QComboBox>(page, "showTriggerList");
    // The keys go to the list. From the closed list each Down moves one row on, so index 3 takes
    // three presses and index 0 none.
    list->setFocus();
    // Chosen with the keyboard, as from the closed list.
    while (list->currentIndex() < index)
        QTest::keyClick(list, Qt::Key_Down);
    // The hidden field keeps its number; nothing typed leaves the default.
    if (!delay.isEmpty())
        Type(page, "showDelayEdit", delay);
    if (!percent.isEmpty())
        Type(page, "showScrollEdit", percent);

    QTEST(page.Trigger(), "trigger");
    QTEST(Child<QWidget>(page, "showDelayEdit")->isVisible(), "delayShown");
    QTEST(Child<QWidget>(page, "showDelayText")->isVisible(), "delayShown");
    QTEST(Child<QWidget>(page, "showScrollEdit")->isVisible(), "percentShown");
    QTEST(Child<QWidget>(page, "showScrollText")->isVisible(), "percentShown");
    // Cast to int because QTEST compares with the type of the column, and these columns hold int.
    QTEST(int(page.ShowDelaySeconds()), "seconds");
    QTEST(int(page.ShowScrollPercent()), "scrolled");
}

void TestPublishPages::publishAsJs_data()
{
    // The first two columns are what the test does; the last three say whether the box is offered,
    // whether the replace-the-line text is shown, and whether the script is still a .dat.
    QTest::addColumn<bool>("publishedAsDat");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<bool>("offered");
    QTest::addColumn<bool>("told");
    QTest::addColumn<bool>("scriptAsDat");

    QTest::newRow("a .js design") << false << QStringList{} << false << false << false;
    // Being offered the change is not enough: without a tick the script stays a .dat.
    QTest::newRow("a .dat design, kept") << true << QStringList{} << true << false << true;
    QTest::newRow("a .dat design, switched")
        << true << QStringList{"publishAsJsCheck"} << true << true << false;
    QTest::newRow("switched and back")
        << true << QStringList{"publishAsJsCheck", "publishAsJsCheck"} << true << false << true;
    // The other choices leave the script's name alone.
    QTest::newRow("do not publish") << true << QStringList{"close", "doNotPublishCheck", "display"} << true
                                    << false << true;
}

// Offered only to a design whose pages load a .dat script; ticked, it says what the user must then do.
void TestPublishPages::publishAsJs()
{
    QFETCH(bool, publishedAsDat);
    QFETCH(QStringList, steps);
    QFETCH(bool, told);

    CSettingsDlg page;
    // Told twice, the second time decides; a tick from before does not stay.
    page.SetScriptAsDat(true);
    // Set in code, to stand for a tick left from an earlier design.
    Child<QCheckBox>(page, "publishAsJsCheck")->setChecked(true);
    // This call has to clear the tick. Otherwise the row "a .dat design, kept" would report a .js
    // script without the user having done anything.
    page.SetScriptAsDat(publishedAsDat);
    page.SetHasCloseArea(true);
    page.show();
    // The box and its text sit on the display tab and count as visible only while it is in front.
    // So the steps start there, and a row that leaves it comes back at its end.
    Perform(page, QStringList{"display"} + steps);

    QTEST(Child<QWidget>(page, "publishAsJsCheck")->isVisible(), "offered");
    QCOMPARE(Child<QWidget>(page, "replaceLineText")->isVisible(), told);
    QTEST(page.IsScriptAsDat(), "scriptAsDat");
    QCOMPARE(Child<QLabel>(page, "replaceLineText")->text(),
             QStringLiteral("The line on every page must be replaced."));
    // The ampersand is part of text() and makes the j the shortcut letter.
    QCOMPARE(Child<QCheckBox>(page, "publishAsJsCheck")->text(), QStringLiteral("Publish as .&js"));
    // Compared as one joined string, so a failure prints the entries themselves and not just their
    // number.
    QCOMPARE(ControlsCut(page).join(' '), QString());
}

void TestPublishPages::doNotPublishComesFromTheDesign_data()
{
    // Each row starts the box on the opposite of the stored value, so the call has to change it in
    // both directions: ticking alone would pass only the first row.
    QTest::addColumn<bool>("stored");
    QTest::addColumn<bool>("before");

    QTest::newRow("stored ticked") << true << false;
    QTest::newRow("stored unticked") << false << true;
}

void TestPublishPages::doNotPublishComesFromTheDesign()
{
    QFETCH(bool, stored);
    QFETCH(bool, before);

    CSettingsDlg page;
    Child<QCheckBox>(page, "doNotPublishCheck")->setChecked(before);
    PublishOptions options;
    options.doNotPublish = stored;
    // The rest of the options keep the values PublishOptions starts with; only the box is checked.
    page.SetTimingOptions(options);
    QCOMPARE(Child<QCheckBox>(page, "doNotPublishCheck")->isChecked(), stored);
    QCOMPARE(page.IsDoNotPublish(), stored);
}

// Makes a main() with the application object that widgets need and runs the slots. The .moc file
// is included below because the Q_OBJECT class is defined in this .cpp and not in a header.
QTEST_MAIN(TestPublishPages)
#include "tst_publishpages.moc"
