// SPDX-License-Identifier: GPL-3.0-or-later
// The options page's rules of how often one visitor sees the popup: the "Show every" period in its units,
// the visitors tab's stop rules, "At most" and the analytics, and the refusals named on the page.
#include "publish/CSettingsDlg.h"
#include "tests/PageFit.h"
#include "tests/UserActions.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>
#include <QTabWidget>
#include <QtTest>

// Works the options page through its own controls, found by object name, and compares what it
// reports, stores and shows with the expected values of each row. Choices and typed text go in
// through the widgets, the page's getters and ApplyVisitorRules() give the result, and several
// tests feed that result to a second page to see that it survives being stored. The tests share no
// state: each builds its own page. The enums are declared as metatypes here because test data
// columns hold them, and that must come before their first use in a column.
Q_DECLARE_METATYPE(RepeatUnit)
Q_DECLARE_METATYPE(StopRule)
Q_DECLARE_METATYPE(ShowTrigger)

namespace {

// In seconds, 86400. A whole year of them, 31536000, still fits 32 bits, though the same period in
// milliseconds does not.
constexpr std::int32_t kDay = 24 * 3600;

// Picks an entry by the value stored with it, so the tests depend neither on the order of the list
// nor on its wording.
void ChooseData(CSettingsDlg& page, const char* list, int value)
{
    auto* combo = Child<QComboBox>(page, list);
    Choose(combo, combo->findData(value));
}

// Gives the message only if its label has not been hidden. It asks isHidden() and not isVisible(),
// because a label on a tab that is not in front is invisible without having been hidden.
QString ProblemShown(CSettingsDlg& page)
{
    auto* problem = Child<QLabel>(page, "visitorsProblemText");
    return problem->isHidden() ? QString() : problem->text();
}

} // namespace

class TestVisitorRules : public QObject
{
    Q_OBJECT
private slots:
    void periodInUnits_data();
    void periodInUnits();
    void storedPeriodShowsInItsUnit_data();
    void storedPeriodShowsInItsUnit();
    void visitorRules_data();
    void visitorRules();
    void newPageKeepsTodaysBehaviour();
    void whereRules_data();
    void whereRules();
    void laterTriggersShowTheirFields_data();
    void laterTriggersShowTheirFields();
    void refusalBringsItsTabForward();
};

void TestVisitorRules::periodInUnits_data()
{
    QTest::addColumn<RepeatUnit>("unit");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<std::int32_t>("seconds");
    QTest::addColumn<int>("maximum");

    // Each maximum is 365 days in the row's unit: 365 * 24 * 60 = 525600 minutes.
    QTest::newRow("5 minutes") << RepeatUnit::Minutes << "5" << 300 << 525600;
    // 36 * 3600 = 129600 seconds, and 365 * 24 = 8760 hours at most.
    QTest::newRow("36 hours") << RepeatUnit::Hours << "36" << 129600 << 8760;
    QTest::newRow("30 days") << RepeatUnit::Days << "30" << 30 * kDay << 365;
    QTest::newRow("365 days") << RepeatUnit::Days << "365" << 365 * kDay << 365;
    // A digit that would pass 365 days is refused where it is typed.
    QTest::newRow("366 days") << RepeatUnit::Days << "366" << 36 * kDay << 365;
    // 52 weeks are 364 days. A 53rd would make 371, past the year, so the limit is the last whole
    // week.
    QTest::newRow("52 weeks") << RepeatUnit::Weeks << "52" << 364 * kDay << 52;
    // The 3 would make 53, so it is refused and the 5 stays: five weeks.
    QTest::newRow("53 weeks") << RepeatUnit::Weeks << "53" << 5 * 7 * kDay << 52;
}

// Types a period and reads it back in seconds, in its unit and in milliseconds. 36 hours give
// 129600000 ms unchanged, while 30 days would give 2592000000 and are held at 2147483647. The
// multiplication is done in 64 bits, since it would overflow 32.
void TestVisitorRules::periodInUnits()
{
    QFETCH(RepeatUnit, unit);
    QFETCH(QString, typed);

    CSettingsDlg page;
    page.show();
    Click(page, "showEveryRadio");
    // The unit comes before the number, because the field's maximum depends on it: 366 typed as
    // minutes would be accepted whole.
    ChooseData(page, "repeatUnitList", int(unit));
    Type(page, "repeatMinutesEdit", typed);
    // QTEST compares with the column of that name in the current row, so seconds and maximum need
    // no QFETCH.
    QTEST(page.RepeatSeconds(), "seconds");
    QTEST(Child<QSpinBox>(page, "repeatMinutesEdit")->maximum(), "maximum");
    QCOMPARE(page.RepeatPeriodUnit(), unit);
    // The milliseconds an older template reads stop at the largest 32-bit number.
    QCOMPARE(qint64(page.RepeatIntervalMs()),
             std::min<qint64>(qint64(page.RepeatSeconds()) * 1000, 2147483647));
}

void TestVisitorRules::storedPeriodShowsInItsUnit_data()
{
    QTest::addColumn<std::int32_t>("storedSeconds");
    QTest::addColumn<std::int32_t>("storedMs");
    QTest::addColumn<RepeatUnit>("storedUnit");
    QTest::addColumn<int>("number");
    QTest::addColumn<RepeatUnit>("unit");

    // 14 days divide evenly by seven, so the saved unit is kept and the number is 2.
    QTest::newRow("two weeks") << 14 * kDay << 0 << RepeatUnit::Weeks << 2 << RepeatUnit::Weeks;
    // Ten days are no whole number of weeks: they show as days.
    QTest::newRow("ten days saved in weeks") << 10 * kDay << 0 << RepeatUnit::Weeks << 10 << RepeatUnit::Days;
    // 5400 seconds are one and a half hours. The field takes whole numbers, so the page falls back
    // to 90 minutes.
    QTest::newRow("90 minutes saved in hours") << 5400 << 0 << RepeatUnit::Hours << 90 << RepeatUnit::Minutes;
    // With no seconds stored, the milliseconds count: 180000 ms are 180 seconds, or 3 minutes.
    QTest::newRow("an older design's milliseconds")
        << 0 << 180000 << RepeatUnit::Minutes << 3 << RepeatUnit::Minutes;
}

// Hands a stored period to a new page and checks the number and the unit it picks. The unit may
// change so that the number stays whole, but the length may not.
void TestVisitorRules::storedPeriodShowsInItsUnit()
{
    QFETCH(std::int32_t, storedSeconds);
    QFETCH(std::int32_t, storedMs);
    QFETCH(RepeatUnit, storedUnit);

    PublishOptions stored;
    stored.repeatEnabled = true;
    stored.repeatSeconds = storedSeconds;
    stored.repeatIntervalMs = storedMs;
    stored.repeatUnit = storedUnit;
    CSettingsDlg page;
    page.SetTimingOptions(stored);
    QTEST(Child<QSpinBox>(page, "repeatMinutesEdit")->value(), "number");
    QTEST(page.RepeatPeriodUnit(), "unit");
    // The page must agree with RepeatPeriodSeconds() on the length, including which stored field
    // to use when the seconds are 0.
    QCOMPARE(page.RepeatSeconds(), RepeatPeriodSeconds(stored));
}

void TestVisitorRules::visitorRules_data()
{
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<StopRule>("closed");
    QTest::addColumn<StopRule>("clicked");
    QTest::addColumn<QString>("atMost"); // empty: not ticked
    QTest::addColumn<bool>("analytics");
    QTest::addColumn<QString>("problem"); // a piece of the message, or empty
    QTest::addColumn<std::int32_t>("maxShows");

    const auto never = StopRule::Never;
    const auto period = StopRule::ForPeriod;
    const auto ever = StopRule::Forever;
    QTest::newRow("nothing") << false << never << never << "" << false << "" << 0;
    // Stopping for ever needs no period, so this is accepted although "Show every" is off.
    QTest::newRow("for ever, twice") << false << ever << ever << "2" << true << "" << 2;
    // The same rule that the next row refuses is accepted here, because "Show every" supplies the
    // period.
    QTest::newRow("for the period with a period") << true << period << never << "" << false << "" << 0;
    QTest::newRow("closed: for the period without one")
        << false << period << never << "" << false << "needs a period" << 0;
    QTest::newRow("clicked: for the period without one")
        << false << ever << period << "" << false << "needs a period" << 0;
    // "Show every" is on, so the message can only be about the number. A refused number is stored
    // as 0, just like a box that is not ticked.
    QTest::newRow("at most 0 times") << true << never << never << "0" << false << "from 1" << 0;
    // A letter is no number, so the ticked box is left without a usable one and gets the same
    // message as 0.
    QTest::newRow("at most emptied") << false << never << never << "x" << false << "from 1" << 0;
}

// Sets the rules on the visitors tab, then checks three things in turn: the problem named, the
// options written, and that a second page given those options writes the same ones. The rows with
// a problem go through all three too, so a refused setting must still be stored and shown again.
void TestVisitorRules::visitorRules()
{
    QFETCH(bool, repeat);
    QFETCH(StopRule, closed);
    QFETCH(StopRule, clicked);
    QFETCH(QString, atMost);
    QFETCH(bool, analytics);
    QFETCH(QString, problem);

    CSettingsDlg page;
    page.show();
    // Decides whether there is a period at all, which the "for the period" rules depend on.
    Click(page, repeat ? "showEveryRadio" : "showAlwaysRadio");
    Child<QTabWidget>(page, "optionsTabs")->setCurrentWidget(Child<QWidget>(page, "visitorsTab"));
    ChooseData(page, "stopClosedList", int(closed));
    ChooseData(page, "stopClickedList", int(clicked));
    if (!atMost.isEmpty()) {
        // The box is ticked before typing, and an empty column leaves both the box and the number
        // alone.
        Click(page, "atMostCheck");
        Type(page, "maxShowsEdit", atMost);
    }
    if (analytics)
        Click(page, "analyticsCheck");

    // Every text contains the empty one, so this line proves nothing for rows without a problem;
    // the next line covers those.
    QCOMPARE(page.Problem().contains(problem), true);
    QCOMPARE(page.Problem().isEmpty(), problem.isEmpty());
    // What the page reports and what the visitor of the tab reads must be the same text, or no
    // text at all.
    QCOMPARE(ProblemShown(page), page.Problem());
    // Checked with the message showing, which takes up room of its own on the tab.
    QCOMPARE(ControlsCut(page), QStringList());
    PublishOptions options;
    page.ApplyVisitorRules(options);
    QCOMPARE(options.stopAfterClose, closed);
    QCOMPARE(options.stopAfterClick, clicked);
    QTEST(options.maxShows, "maxShows");
    QCOMPARE(options.reportToAnalytics, analytics);

    // Stored and shown again, the rules come back as they were.
    CSettingsDlg again;
    again.SetTimingOptions(options);
    PublishOptions shown;
    again.ApplyVisitorRules(shown);
    // Both sets start from the defaults and are filled only by ApplyVisitorRules(), so the whole
    // structs can be compared.
    QVERIFY(shown == options);
}

// An untouched page must write back exactly the default options. If a control started on another
// value, merely opening the page would change a design's rules.
void TestVisitorRules::newPageKeepsTodaysBehaviour()
{
    CSettingsDlg page;
    PublishOptions options;
    page.ApplyVisitorRules(options);
    QVERIFY(options == PublishOptions());
    QCOMPARE(page.Problem(), QString());
    QCOMPARE(page.RepeatPeriodUnit(), RepeatUnit::Minutes);
}

// A rule that cannot work is named on its tab, which comes forward when the values are asked for, and
// goes once "Show every" gives it a period.
void TestVisitorRules::refusalBringsItsTabForward()
{
    CSettingsDlg page;
    page.show();
    auto* tabs = Child<QTabWidget>(page, "optionsTabs");
    tabs->setCurrentWidget(Child<QWidget>(page, "visitorsTab"));
    // A new page has no period, since "Show every" has not been chosen, so this rule cannot work
    // yet.
    ChooseData(page, "stopClosedList", int(StopRule::ForPeriod));
    // Leaves the tab on purpose, so that the check below has to bring it back.
    tabs->setCurrentWidget(Child<QWidget>(page, "closeRepeatTab"));
    QVERIFY(!page.CheckValues());
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("visitorsTab"));
    QVERIFY(!ProblemShown(page).isEmpty());

    // Leaves it again, this time to see that a check that passes does not switch tabs.
    tabs->setCurrentWidget(Child<QWidget>(page, "closeRepeatTab"));
    Click(page, "showEveryRadio");
    QVERIFY(page.CheckValues());
    QCOMPARE(tabs->currentWidget()->objectName(), QStringLiteral("closeRepeatTab"));
    QCOMPARE(ProblemShown(page), QString());
}

void TestVisitorRules::whereRules_data()
{
    QTest::addColumn<QString>("include");
    QTest::addColumn<QString>("exclude");
    QTest::addColumn<QString>("from"); // empty: not ticked
    QTest::addColumn<QString>("until");
    QTest::addColumn<QString>("problem"); // a piece of the message, or empty
    QTest::addColumn<QString>("storedInclude");

    QTest::newRow("nothing") << ""
                             << ""
                             << ""
                             << ""
                             << ""
                             << "";
    // Blanks at either end go, and the three between the patterns become one, so two patterns
    // separated by a single space are stored.
    QTest::newRow("patterns, blanks made single") << "  /shop/*   /sale?from=*\t"
                                                  << "/shop/checkout*"
                                                  << ""
                                                  << ""
                                                  << ""
                                                  << "/shop/* /sale?from=*";
    // The message has to quote the whole pattern, and the refused text is still stored as typed.
    QTest::newRow("a pattern with the host") << "https://example.com/shop/*"
                                             << ""
                                             << ""
                                             << ""
                                             << "https://example.com/shop/*"
                                             << "https://example.com/shop/*";
    // The fault is in the excluded pages, so the stored list of included ones stays empty.
    QTest::newRow("a pattern without its slash") << ""
                                                 << "shop/*"
                                                 << ""
                                                 << ""
                                                 << "\"shop/*\" can match no page"
                                                 << "";
    QTest::newRow("every page excluded") << "/shop/*"
                                         << "/blog *"
                                         << ""
                                         << ""
                                         << "no page for the popup"
                                         << "/shop/*";
    QTest::newRow("from and until") << ""
                                    << ""
                                    << "2026-03-01T09:00"
                                    << "2026-03-02T09:00"
                                    << ""
                                    << "";
    // An end without a start is a valid span, open at the beginning.
    QTest::newRow("until only") << ""
                                << ""
                                << ""
                                << "2026-03-02T09:00"
                                << ""
                                << "";
    QTest::newRow("the end before the start") << ""
                                              << ""
                                              << "2026-03-02T09:00"
                                              << "2026-03-01T09:00"
                                              << "before the start"
                                              << "";
    // Equal moments leave no time between them, so they are refused with the same message as a
    // reversed span.
    QTest::newRow("the end at the start") << ""
                                          << ""
                                          << "2026-03-02T09:00"
                                          << "2026-03-02T09:00"
                                          << "before the start"
                                          << "";
}

void TestVisitorRules::whereRules()
{
    QFETCH(QString, include);
    QFETCH(QString, exclude);
    QFETCH(QString, from);
    QFETCH(QString, until);
    QFETCH(QString, problem);

    CSettingsDlg page;
    page.show();
    Child<QTabWidget>(page, "optionsTabs")->setCurrentWidget(Child<QWidget>(page, "whereTab"));
    Type(page, "includePagesEdit", include);
    Type(page, "excludePagesEdit", exclude);
    // An empty text leaves the box unticked. Otherwise the box is ticked first and the moment set
    // afterwards, without going through the keyboard.
    const auto moment = [&](const char* check, const char* edit, const QString& text) {
        if (text.isEmpty())
            return;
        Click(page, check);
        Child<QDateTimeEdit>(page, edit)->setDateTime(QDateTime::fromString(text, Qt::ISODate));
    };
    moment("fromCheck", "fromEdit", from);
    moment("untilCheck", "untilEdit", until);

    QCOMPARE(page.Problem().contains(problem), true);
    QCOMPARE(page.Problem().isEmpty(), problem.isEmpty());
    auto* shownProblem = Child<QLabel>(page, "whereProblemText");
    QCOMPARE(shownProblem->isHidden() ? QString() : shownProblem->text(), page.Problem());
    QCOMPARE(ControlsCut(page), QStringList());

    PublishOptions options;
    page.ApplyVisitorRules(options);
    QTEST(options.includePages, "storedInclude");
    // The moments come back as the same text that went in, to the minute and without seconds, and
    // as empty text where the box is not ticked.
    QCOMPARE(options.showFrom, from);
    QCOMPARE(options.showUntil, until);
    CSettingsDlg again;
    again.SetTimingOptions(options);
    PublishOptions shown;
    again.ApplyVisitorRules(shown);
    // This holds for the refused rows as well: a second page must carry the faulty patterns and
    // moments over unchanged.
    QVERIFY(shown == options);
    if (!problem.isEmpty()) {
        // The refusal must leave the tab that names the problem in front.
        QVERIFY(!page.CheckValues());
        QCOMPARE(Child<QTabWidget>(page, "optionsTabs")->currentWidget()->objectName(),
                 QStringLiteral("whereTab"));
    }
}

void TestVisitorRules::laterTriggersShowTheirFields_data()
{
    QTest::addColumn<ShowTrigger>("trigger");
    QTest::addColumn<QString>("typed"); // into the inactivity seconds
    QTest::addColumn<bool>("tickPhones");
    QTest::addColumn<bool>("secondsShown");
    QTest::addColumn<bool>("phonesShown");
    QTest::addColumn<int>("seconds");
    QTest::addColumn<bool>("phones");

    // Neither field belongs to this trigger, yet the seconds still read 30, the value of a page
    // where nobody has typed any.
    QTest::newRow("on a click") << ShowTrigger::OnClick << "" << false << false << false << 30 << false;
    QTest::newRow("after 90 s without activity")
        << ShowTrigger::AfterInactivity << "90" << false << true << false << 90 << false;
    QTest::newRow("leaving, phones too")
        << ShowTrigger::OnExitIntent << "" << true << false << true << 30 << true;
    // The box shows but is left alone, so phones stay off unless ticked.
    QTest::newRow("leaving, not on phones")
        << ShowTrigger::OnExitIntent << "" << false << false << true << 30 << false;
}

// Chooses a trigger and checks which of the extra fields appear and what the page then reports.
// The trigger has to come first, because the field to type into or tick is shown only for its own
// trigger.
void TestVisitorRules::laterTriggersShowTheirFields()
{
    QFETCH(ShowTrigger, trigger);
    QFETCH(QString, typed);
    QFETCH(bool, tickPhones);

    CSettingsDlg page;
    page.show();
    // isVisible() is true only for a widget whose window is shown and whose tab is in front, so
    // the checks below need both this line and the one before.
    Child<QTabWidget>(page, "optionsTabs")->setCurrentWidget(Child<QWidget>(page, "displayTab"));
    ChooseData(page, "showTriggerList", int(trigger));
    if (!typed.isEmpty())
        Type(page, "inactivityEdit", typed);
    if (tickPhones)
        Click(page, "phoneExitCheck");
    QCOMPARE(page.Trigger(), trigger);
    QTEST(Child<QWidget>(page, "inactivityEdit")->isVisible(), "secondsShown");
    QTEST(Child<QWidget>(page, "inactivityText")->isVisible(), "secondsShown");
    QTEST(Child<QWidget>(page, "phoneExitCheck")->isVisible(), "phonesShown");
    // The cast gives the value the type of the column, which QTEST needs for its comparison.
    QTEST(int(page.InactivitySeconds()), "seconds");
    QTEST(page.ExitIntentOnPhones(), "phones");
    QCOMPARE(ControlsCut(page), QStringList());
}

QTEST_MAIN(TestVisitorRules)
#include "tst_visitorrules.moc"
