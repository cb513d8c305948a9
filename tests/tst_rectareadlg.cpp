// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CAreaObject.h"
#include "model/LinkProperties.h"
#include "model/ObjectEditHost.h"
#include "properties/CRectAreaDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs the link dialog of an area for real, modally, with a user who does what the test says.
// Its questions and warnings go to the test: the question gets answer, and both are recorded.
class DialogHost : public ObjectEditHost
{
public:
    // Must be set before Edit() is called, as RunLinkDialog() calls it unconditionally. The tests
    // pass lambdas that refer to their own local variables, which works because Edit() returns
    // only after the steps have run.
    std::function<void(CRectAreaDlg&)> user;
    // Lets a test show that the dialog really opened: without it, steps that never ran would look
    // like a pass.
    int runs = 0;
    // A relative link is what the older rows mean by "page.html": keep it as typed.
    QMessageBox::StandardButton answer = QMessageBox::No;
    // Both lists grow over all runs of one host and are not cleared between them.
    QStringList questions;
    QStringList warnings;
    // Right after the user's steps: whether they had closed the dialog, and which control had the focus.
    bool closedByUser = false;
    // The object name of the control, or an empty string if nothing had the focus.
    QString focusAfterUser;

    // Run() blocks until the dialog closes, so the user's steps have to be queued before it. The
    // zero timer fires once the dialog's own event loop is running; queued after Run(), the steps
    // would come too late to close anything.
    bool RunLinkDialog(LinkProperties& properties) override
    {
        ++runs;
        QTimer::singleShot(0, [this] {
            // Run() makes the dialog itself and does not hand it out, so it is found as the modal
            // widget now active.
            auto* dialog = qobject_cast<CRectAreaDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            // Keys and focus work as for a real user only once the window is active.
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            // Replaces the dialog's question before the first step, since a real message box would
            // be modal and hold up the steps. The answer is read when the question comes, not when
            // this is set.
            dialog->SetSchemeQuestion([this](const QString& text) {
                questions << text;
                return answer;
            });
            dialog->SetMessageReporter([this](const QString& text) { warnings << text; });
            user(*dialog);
            // The dialog can still be asked here after OK or Cancel: Run() cannot go on, and the
            // dialog cannot go away, before this callback returns.
            closedByUser = !dialog->isVisible();
            // Taken before the reject() below, as closing the dialog would move the focus.
            focusAfterUser =
                QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
            // A user who left it open: the test fails on what it finds, and does not hang.
            if (dialog->isVisible())
                dialog->reject();
        });
        return CRectAreaDlg::Run(properties, nullptr);
    }
    // The interface asks for this, but the tests here edit areas only, which go through the link
    // dialog, so there is no editor to give.
    std::unique_ptr<InPlaceEditor> OpenTextEditor(CTextObject&, const QRect&, const QFont&) override
    {
        return nullptr;
    }
};

// Finds a control by object name and type. QWidget as the type fits any control, which the checks
// on mixed lists of edits and labels use. A name that is not found stops the run, so callers need
// not test for null.
template <typename T> T* Control(const CRectAreaDlg& dialog, const char* name)
{
    T* control = dialog.findChild<T*>(QLatin1String(name));
    if (!control)
        qFatal("no control %s", name);
    return control;
}

// Steps: "close", "web", "mail" click a radio button; "url=…", "mail=…" and "text=…" replace an edit's
// text;
// "target=…" types into the target list; "ok", "cancel" click a button; "enter", "escape" are keys to
// the focused control; "closebox" closes the window.
void Perform(CRectAreaDlg& dialog, const QStringList& steps)
{
    for (const QString& step : steps) {
        // What follows the first "=", further ones included: "url=?page=2" gives "?page=2". A step
        // without "=" gives an empty value, which its branch does not use.
        const QString value = step.section(QLatin1Char('='), 1);
        // Compared whole, so "mail" clicks the radio button while "mail=…" goes on to the next
        // branch and fills the edit. The button's name is built from the step: "web" gives
        // webLinkRadio.
        if (step == QLatin1String("close") || step == QLatin1String("web") || step == QLatin1String("mail")) {
            // On the button's circle: the widget reaches further right than its text.
            auto* radio = Control<QRadioButton>(dialog, qPrintable(step + QLatin1String("LinkRadio")));
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
        } else if (step.startsWith(QLatin1String("url=")) || step.startsWith(QLatin1String("mail=")) ||
                   step.startsWith(QLatin1String("text="))) {
            // The prefix picks the edit; the last case is what remains, "text=".
            const char* name = step.startsWith(QLatin1String("url"))    ? "urlEdit"
                               : step.startsWith(QLatin1String("mail")) ? "mailEdit"
                                                                        : "linkTextEdit";
            auto* edit = Control<QLineEdit>(dialog, name);
            edit->setFocus();
            // The old text is selected and deleted with a key, so an empty value works too: "url="
            // leaves the field empty.
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            // QTest has keys for ASCII only; other characters arrive as an input method would put them.
            for (const QChar c : value) {
                // insert() puts the character at the cursor, just where a key would, so typed and
                // inserted characters keep their order, as in "Café €".
                if (c.unicode() < 0x80)
                    QTest::keyClicks(edit, QString(c));
                else
                    edit->insert(QString(c));
            }
        } else if (step.startsWith(QLatin1String("target="))) {
            auto* list = Control<QComboBox>(dialog, "targetList");
            list->setFocus();
            // The letters search the list for a row that begins with them, so "Whole" picks "Whole
            // window (_top)". They must come quickly one after another to count as one search,
            // which keyClicks() does.
            QTest::keyClicks(list, value);
        } else if (step == QLatin1String("ok")) {
            QTest::mouseClick(Control<QPushButton>(dialog, "okButton"), Qt::LeftButton);
        } else if (step == QLatin1String("cancel")) {
            QTest::mouseClick(Control<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
        } else if (step == QLatin1String("enter")) {
            // Sent to the control that has the focus and not to the OK button, so the test covers
            // the way the key takes from there to the dialog.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (step == QLatin1String("escape")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (step == QLatin1String("closebox")) {
            dialog.close();
        } else {
            // A mistyped step would otherwise be skipped and the row might pass without having
            // done its work.
            qFatal("unknown step %s", qPrintable(step));
        }
    }
}

// Makes the area the tests edit. It sets no link text, so a test that wants one adds it.
std::unique_ptr<CAreaObject> MakeArea(LinkKind kind, const QString& address, const QString& target)
{
    auto area = std::make_unique<CAreaObject>();
    // Left 10, top 20, width 100, height 25. The markup gives corners, so the tests expect 10 +
    // 100 = 110 and 20 + 25 = 45, as in coords='10,20,110,45'. These are not QRect's right() and
    // bottom(), which are one less.
    area->SetRect(QRect(10, 20, 100, 25));
    area->SetKind(kind);
    area->SetAddress(address);
    area->SetTarget(target);
    return area;
}

// Gives the checked kinds joined by commas. One name is the normal case; none gives an empty
// string and two would give "close,web", so a broken radio group fails the comparison instead of
// hiding behind the first match.
QString CheckedKind(const CRectAreaDlg& dialog)
{
    QStringList checked;
    for (const char* kind : {"close", "web", "mail"}) {
        if (Control<QRadioButton>(dialog, qPrintable(QLatin1String(kind) + QLatin1String("LinkRadio")))
                ->isChecked())
            checked.append(QLatin1String(kind));
    }
    return checked.join(QLatin1Char(','));
}

} // namespace

// Needed for the "kind" columns of the tables below, and placed outside the anonymous namespace as
// the macro requires.
Q_DECLARE_METATYPE(LinkKind)

class TestRectAreaDlg : public QObject
{
    Q_OBJECT
private slots:
    void showsTheArea_data();
    void showsTheArea();
    void storesWhatTheUserChose_data();
    void storesWhatTheUserChose();
    void eachTargetRowStandsForItsValue_data();
    void eachTargetRowStandsForItsValue();
    void linkText_data();
    void linkText();
    void tabOrder_data();
    void tabOrder();
    void arrowsMoveBetweenKinds_data();
    void arrowsMoveBetweenKinds();
    void webAddressWithoutScheme_data();
    void webAddressWithoutScheme();
    void mailAddressWithoutAt_data();
    void mailAddressWithoutAt();
    void mailtoPrefixIsTakenOff_data();
    void mailtoPrefixIsTakenOff();
};

void TestRectAreaDlg::showsTheArea_data()
{
    // The first three columns make the area, the steps follow, and the rest is what the dialog
    // must then show.
    QTest::addColumn<LinkKind>("kind");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("checked");
    QTest::addColumn<QString>("url");
    QTest::addColumn<QString>("shownTarget");
    QTest::addColumn<QString>("mail");
    QTest::addColumn<bool>("webEnabled");
    QTest::addColumn<bool>("mailEnabled");

    QTest::newRow("new area") << LinkKind::Close << ""
                              << "" << QStringList() << "close"
                              << "http://"
                              << "Same window (_self)"
                              << "" << false << false;
    // The target is matched without regard to capitals: "_TOP" finds the row for "_top".
    QTest::newRow("web link, _TOP") << LinkKind::Web << "page.html"
                                    << "_TOP" << QStringList() << "web"
                                    << "page.html"
                                    << "Whole window (_top)"
                                    << "" << true << false;
    // A target the list does not have also shows as the first row. The area itself keeps "_new",
    // as the end of the test checks.
    QTest::newRow("unknown target") << LinkKind::Web << "page.html"
                                    << "_new" << QStringList() << "web"
                                    << "page.html"
                                    << "Same window (_self)"
                                    << "" << true << false;
    QTest::newRow("mail link") << LinkKind::Mail << "me@here.org"
                               << "_blank" << QStringList() << "mail"
                               << "http://"
                               << "New window or tab (_blank)"
                               << "me@here.org" << false << true;
    // A switch of kind only changes which fields are on. The web address and its target stay, and
    // the mail field is not filled from them.
    QTest::newRow("web switched to mail") << LinkKind::Web << "page.html"
                                          << "_parent" << QStringList{"mail"} << "mail"
                                          << "page.html"
                                          << "Parent frame (_parent)"
                                          << "" << false << true;
    QTest::newRow("mail switched to web") << LinkKind::Mail << "me@here.org"
                                          << "" << QStringList{"web"} << "web"
                                          << "http://"
                                          << "Same window (_self)"
                                          << "me@here.org" << true << false;
    QTest::newRow("switched to close") << LinkKind::Web << "page.html"
                                       << "_media" << QStringList{"close"} << "close"
                                       << "page.html"
                                       << "Media bar of old browsers (_media)"
                                       << "" << false << false;
}

void TestRectAreaDlg::showsTheArea()
{
    QFETCH(LinkKind, kind);
    QFETCH(QString, address);
    QFETCH(QString, target);
    QFETCH(QStringList, steps);
    QFETCH(QString, checked);
    QFETCH(QString, url);
    QFETCH(QString, shownTarget);
    QFETCH(QString, mail);
    QFETCH(bool, webEnabled);
    QFETCH(bool, mailEnabled);

    auto area = MakeArea(kind, address, target);
    DialogHost host;
    // Runs inside Edit() below, after the dialog has opened and before its values are given back.
    host.user = [&](CRectAreaDlg& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Link Properties"));
        Perform(dialog, steps);
        QCOMPARE(CheckedKind(dialog), checked);
        QCOMPARE(Control<QLineEdit>(dialog, "urlEdit")->text(), url);
        QCOMPARE(Control<QComboBox>(dialog, "targetList")->currentText(), shownTarget);
        QCOMPARE(Control<QLineEdit>(dialog, "mailEdit")->text(), mail);
        // The labels must go on and off together with their fields; a failure names the control.
        for (const char* name : {"urlEdit", "urlLabel", "targetList", "targetLabel"})
            QVERIFY2(Control<QWidget>(dialog, name)->isEnabled() == webEnabled, name);
        for (const char* name : {"mailEdit", "mailLabel"})
            QVERIFY2(Control<QWidget>(dialog, name)->isEnabled() == mailEnabled, name);
        // The list is the same whatever the area.
        QStringList entries;
        auto* list = Control<QComboBox>(dialog, "targetList");
        for (int i = 0; i < list->count(); ++i)
            entries.append(list->itemText(i));
        // Compared as a whole, so the order of the rows counts as well as their words.
        QCOMPARE(entries, QStringList({"Same window (_self)", "New window or tab (_blank)",
                                       "Media bar of old browsers (_media)", "Parent frame (_parent)",
                                       "Whole window (_top)"}));
        // Left through Cancel, so nothing the steps changed may reach the area.
        Perform(dialog, {"cancel"});
    };
    QVERIFY(!area->Edit(host, QPoint()));
    QCOMPARE(host.runs, 1);
    // The area is as it was made, even where the dialog showed something else: a target of "_TOP"
    // is not rewritten as "_top" by looking at it.
    QCOMPARE(area->GetKind(), kind);
    QCOMPARE(area->GetAddress(), address);
    QCOMPARE(area->GetTarget(), target);
}

void TestRectAreaDlg::storesWhatTheUserChose_data()
{
    QTest::addColumn<LinkKind>("kind");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QStringList>("steps");
    // The whole element the area gives afterwards, so the order and quoting of its attributes are
    // fixed along with the values.
    QTest::addColumn<QString>("markup");

    const QString coords = QStringLiteral("coords='10,20,110,45'");
    const QString hide = QStringLiteral("onClick='Hide();'>");
    // OK without any change still stores: the area had no target, and the row the list shows,
    // "_self", is now written. The "close box" row starts with the same area and ends without a
    // target.
    QTest::newRow("new area confirmed at once")
        << LinkKind::Close << ""
        << "" << QStringList{"ok"}
        << "<area shape='rect' target=_self " + coords + " href=javascript:void(0); " + hide;
    // "New" picks the row for "_blank". The focus is then on the list, so Enter has to confirm
    // from there. "page.html" brings up the scheme question, and the host's default No keeps it as
    // typed.
    QTest::newRow("web link confirmed with Enter")
        << LinkKind::Close << ""
        << "" << QStringList{"web", "url=page.html", "target=New", "enter"}
        << "<area shape='rect' target=_blank " + coords + " href='page.html' " + hide;
    QTest::newRow("address left as offered")
        << LinkKind::Close << ""
        << "" << QStringList{"web", "ok"}
        << "<area shape='rect' target=_self " + coords + " href='http://' " + hide;
    // A web link may be left with no address, unlike a mail link, where an empty field brings a
    // warning.
    QTest::newRow("empty address taken") << LinkKind::Web << "page.html"
                                         << "_top" << QStringList{"url=", "ok"}
                                         << "<area shape='rect' target=_top " + coords + " href='' " + hide;
    // The list is changed while "web" is chosen, but the link is confirmed as mail. For a mail
    // link the list is not stored, so the area keeps "_blank" and not "_top".
    QTest::newRow("mail link keeps the earlier target")
        << LinkKind::Web << "page.html"
        << "_blank" << QStringList{"web", "target=Whole", "mail", "mail=me@here.org", "ok"}
        << "<area shape='rect' target=_blank " + coords + " href='mailto:me@here.org' " + hide;
    // The same rule with no earlier target: the element gets none, although the list shows a row.
    QTest::newRow("mail address confirmed with Enter")
        << LinkKind::Mail << ""
        << "" << QStringList{"mail=me@here.org", "enter"}
        << "<area shape='rect' " + coords + " href='mailto:me@here.org' " + hide;
    // The ways out without OK each come after a switch of kind, so there is a change that could
    // wrongly be stored.
    QTest::newRow("Escape") << LinkKind::Web << "page.html"
                            << "_blank" << QStringList{"mail", "escape"}
                            << "<area shape='rect' target=_blank " + coords + " href='page.html' " + hide;
    QTest::newRow("Cancel") << LinkKind::Web << "page.html"
                            << "_blank" << QStringList{"close", "cancel"}
                            << "<area shape='rect' target=_blank " + coords + " href='page.html' " + hide;
    QTest::newRow("close box") << LinkKind::Close << ""
                               << "" << QStringList{"web", "closebox"}
                               << "<area shape='rect' " + coords + " href=javascript:void(0); " + hide;
}

void TestRectAreaDlg::storesWhatTheUserChose()
{
    QFETCH(LinkKind, kind);
    QFETCH(QString, address);
    QFETCH(QString, target);
    QFETCH(QStringList, steps);
    QFETCH(QString, markup);

    auto area = MakeArea(kind, address, target);
    DialogHost host;
    bool closed = false;
    host.user = [&](CRectAreaDlg& dialog) {
        Perform(dialog, steps);
        // Noted before the host closes a dialog that was left open. A row whose last step failed
        // to close it is thus caught by QVERIFY(closed).
        closed = !dialog.isVisible();
    };
    // Edit() gives false here also in the rows that store new values, so its result does not tell
    // whether the user confirmed. The markup below does.
    QVERIFY(!area->Edit(host, QPoint()));
    QVERIFY(closed);
    QString element;
    QVERIFY(area->GetAreaMarkup(element));
    QCOMPARE(element, markup);
}

void TestRectAreaDlg::eachTargetRowStandsForItsValue_data()
{
    // The start of a row's words, enough to find that row and no other.
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("row");
    QTest::addColumn<QString>("target");

    // The area starts on another target, so that each row is a real change.
    QTest::newRow("same window") << "Same"
                                 << "Same window (_self)"
                                 << "_self";
    QTest::newRow("new window") << "New"
                                << "New window or tab (_blank)"
                                << "_blank";
    QTest::newRow("media bar") << "Media"
                               << "Media bar of old browsers (_media)"
                               << "_media";
    QTest::newRow("parent frame") << "Parent"
                                  << "Parent frame (_parent)"
                                  << "_parent";
    QTest::newRow("whole window") << "Whole"
                                  << "Whole window (_top)"
                                  << "_top";
}

// Chosen by its words, a row stores the target value the image map has always carried; opened again,
// the area shows that row.
void TestRectAreaDlg::eachTargetRowStandsForItsValue()
{
    QFETCH(QString, typed);
    QFETCH(QString, row);
    QFETCH(QString, target);

    // The "_top" row starts from "_self", the others from "_top".
    const QString before = target == QLatin1String("_top") ? QStringLiteral("_self") : QStringLiteral("_top");
    // The address has a scheme, so OK asks nothing and the target is the only thing that changes.
    auto area = MakeArea(LinkKind::Web, QStringLiteral("https://example.org/"), before);
    DialogHost host;
    host.user = [&](CRectAreaDlg& dialog) {
        Perform(dialog, {"target=" + typed});
        // Checked before OK, so a failure tells a wrong search in the list from a wrong stored
        // value.
        QCOMPARE(Control<QComboBox>(dialog, "targetList")->currentText(), row);
        Perform(dialog, {"ok"});
    };
    QVERIFY(!area->Edit(host, QPoint()));
    QCOMPARE(area->GetTarget(), target);

    // The same area is opened a second time with a new user, who now finds the row chosen the
    // first time.
    host.user = [&](CRectAreaDlg& dialog) {
        QCOMPARE(Control<QComboBox>(dialog, "targetList")->currentText(), row);
        Perform(dialog, {"cancel"});
    };
    QVERIFY(!area->Edit(host, QPoint()));
    QCOMPARE(host.runs, 2);
}

void TestRectAreaDlg::linkText_data()
{
    QTest::addColumn<LinkKind>("kind");
    QTest::addColumn<QString>("linkText");
    QTest::addColumn<QStringList>("steps");
    // What the field holds before the steps, which is the area's text and not the typed one.
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("markup");

    // The expected element is put together from this start, the alt attribute if there is one, and
    // the tail below, so alt must stand between coords and href.
    const QString web = QStringLiteral("<area shape='rect' target=_blank coords='10,20,110,45'");
    const QString tail = QStringLiteral(" href='page.html' onClick='Hide();'>");
    QTest::newRow("left empty: the element as it always was")
        << LinkKind::Web << "" << QStringList{"ok"} << "" << web + tail;
    QTest::newRow("typed") << LinkKind::Web << "" << QStringList{"text=Spring sale", "ok"} << ""
                           << web + " alt='Spring sale'" + tail;
    // The attributes are in single quotes, so an apostrophe in the text would end alt early; it
    // becomes &#39;. The text holds one backslash, written twice in the source, and it becomes
    // &#92;.
    QTest::newRow("quotes and markup escaped like the address")
        << LinkKind::Web << "" << QStringList{"text=It's \"<b>\" & \\", "ok"} << ""
        << web + " alt='It&#39;s &quot;&lt;b&gt;&quot; &amp; &#92;'" + tail;
    // é is character 233 and € is 8364. Written as numbers, they leave the element in plain ASCII.
    QTest::newRow("non-ASCII as character references")
        << LinkKind::Web << "" << QStringList{"text=Café €", "ok"} << ""
        << web + " alt='Caf&#233; &#8364;'" + tail;
    QTest::newRow("shown and kept") << LinkKind::Web << "Sale" << QStringList{"ok"} << "Sale"
                                    << web + " alt='Sale'" + tail;
    // Clearing the text takes the attribute away; it does not leave an empty alt.
    QTest::newRow("cleared") << LinkKind::Web << "Sale" << QStringList{"text=", "ok"} << "Sale" << web + tail;
    QTest::newRow("cancelled") << LinkKind::Web << "Sale" << QStringList{"text=Other", "cancel"} << "Sale"
                               << web + " alt='Sale'" + tail;
    // A close link ignores the address "page.html" that the test gives the area; only the text and
    // the target show in the element.
    QTest::newRow("close link named too")
        << LinkKind::Close << "" << QStringList{"text=No thanks", "ok"} << ""
        << "<area shape='rect' target=_blank coords='10,20,110,45' alt='No thanks' href=javascript:void(0); "
           "onClick='Hide();'>";
    // The text is typed before the mail address, and both have to be kept.
    QTest::newRow("mail link named too")
        << LinkKind::Mail << "" << QStringList{"text=Write to us", "mail=us@here.org", "ok"} << ""
        << "<area shape='rect' target=_blank coords='10,20,110,45' alt='Write to us' "
           "href='mailto:us@here.org' onClick='Hide();'>";
}

// The field is there for every kind of link, starts with the area's text and goes into the element.
void TestRectAreaDlg::linkText()
{
    QFETCH(LinkKind, kind);
    QFETCH(QString, linkText);
    QFETCH(QStringList, steps);
    QFETCH(QString, shown);
    QFETCH(QString, markup);

    auto area = MakeArea(kind, QStringLiteral("page.html"), QStringLiteral("_blank"));
    area->SetLinkText(linkText);
    // The web rows that end in OK bring up the scheme question for "page.html". The host's default
    // No keeps the address, and the expected href relies on that.
    DialogHost host;
    host.user = [&](CRectAreaDlg& dialog) {
        auto* edit = Control<QLineEdit>(dialog, "linkTextEdit");
        // Read before the steps run, to see the text the dialog took from the area.
        QCOMPARE(edit->text(), shown);
        QVERIFY(edit->isEnabled());
        Perform(dialog, steps);
    };
    // The result is left unread, as some rows confirm and one cancels; the markup shows which took
    // effect.
    area->Edit(host, QPoint());
    QString element;
    QVERIFY(area->GetAreaMarkup(element));
    QCOMPARE(element, markup);
}

void TestRectAreaDlg::tabOrder_data()
{
    QTest::addColumn<LinkKind>("kind");
    // The controls in the order Tab reaches them. The first is where the focus is when the dialog
    // opens, and the last repeats it to show that the round is closed.
    QTest::addColumn<QStringList>("focus");

    // A web link opens on its address. Of the three kinds only webLinkRadio is met, and the
    // disabled mail edit is passed over.
    QTest::newRow("web link") << LinkKind::Web
                              << QStringList{"urlEdit",  "targetList",   "webLinkRadio", "linkTextEdit",
                                             "okButton", "cancelButton", "urlEdit"};
    // A mail link opens on OK and not on its edit; the round then leads over Cancel to the checked
    // kind and its address.
    QTest::newRow("mail link") << LinkKind::Mail << QStringList{"okButton", "cancelButton", "mailLinkRadio",
                                                                "mailEdit", "linkTextEdit", "okButton"};
    // Both address edits and the target list are off, so the link text follows directly after the
    // kind.
    QTest::newRow("close link") << LinkKind::Close
                                << QStringList{"okButton", "cancelButton", "closeLinkRadio", "linkTextEdit",
                                               "okButton"};
}

// Tab walks the buttons, the edits and the list that are enabled, and the kind of link once: its
// checked radio button.
void TestRectAreaDlg::tabOrder()
{
    QFETCH(LinkKind, kind);
    QFETCH(QStringList, focus);

    auto area = MakeArea(kind, QStringLiteral("x"), QString());
    DialogHost host;
    host.user = [&](CRectAreaDlg& dialog) {
        QStringList walked;
        for (int i = 0; i < focus.size(); ++i) {
            // The name is noted before Tab is pressed, so the walk begins with the control that
            // had the focus at the start.
            walked.append(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                      : QString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(walked, focus);
        Perform(dialog, {"escape"});
    };
    area->Edit(host, QPoint());
}

void TestRectAreaDlg::arrowsMoveBetweenKinds_data()
{
    QTest::addColumn<LinkKind>("kind");
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<QString>("checked");
    // Where Shift+Tab goes from the checked kind once the arrows have moved.
    QTest::addColumn<QString>("backTab");

    // On screen top to bottom: close, mail, web. Back from the kinds lands on the target list when it
    // is enabled, else on Cancel.
    const int down = Qt::Key_Down;
    const int up = Qt::Key_Up;
    // One step from close is mail, where the target list is off, so going back lands on Cancel.
    QTest::newRow("down from close") << LinkKind::Close << QList<int>{down} << "mail"
                                     << "cancelButton";
    // The second step reaches web. That turns the target list on, and it becomes the stop before
    // the kinds.
    QTest::newRow("down twice from close") << LinkKind::Close << QList<int>{down, down} << "web"
                                           << "targetList";
    QTest::newRow("up from web") << LinkKind::Web << QList<int>{up} << "mail"
                                 << "cancelButton";
    // At either end the arrow does nothing: it does not wrap to the other end.
    QTest::newRow("up at the top stays") << LinkKind::Close << QList<int>{up} << "close"
                                         << "cancelButton";
    QTest::newRow("down at the bottom stays") << LinkKind::Web << QList<int>{down} << "web"
                                              << "targetList";
    // Down goes from mail to web, the first Up back to mail, and the second on to close.
    QTest::newRow("down and back up") << LinkKind::Mail << QList<int>{down, up, up} << "close"
                                      << "cancelButton";
}

// The arrows check the kind they move to, its fields follow, and the tab stop moves with it.
void TestRectAreaDlg::arrowsMoveBetweenKinds()
{
    QFETCH(LinkKind, kind);
    QFETCH(QList<int>, keys);
    QFETCH(QString, checked);
    QFETCH(QString, backTab);

    auto area = MakeArea(kind, QStringLiteral("https://x.org/"), QString());
    DialogHost host;
    host.user = [&](CRectAreaDlg& dialog) {
        auto* radio = Control<QRadioButton>(dialog, qPrintable(CheckedKind(dialog) + "LinkRadio"));
        // The focus goes in as if by Tab, on the kind that is checked when the dialog opens.
        radio->setFocus(Qt::TabFocusReason);
        // The focus moves with each arrow, so the control to send the next key to is asked for
        // anew each time.
        for (const int key : keys)
            QTest::keyClick(QApplication::focusWidget(), Qt::Key(key));
        QCOMPARE(CheckedKind(dialog), checked);
        // The checked kind and the focused one must be the same button, or the next arrow would
        // start from the wrong place.
        QCOMPARE(QApplication::focusWidget()->objectName(), checked + "LinkRadio");
        QCOMPARE(Control<QWidget>(dialog, "urlEdit")->isEnabled(), checked == QLatin1String("web"));
        QCOMPARE(Control<QWidget>(dialog, "mailEdit")->isEnabled(), checked == QLatin1String("mail"));

        // The one stop of the kinds is the checked one, from either side.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
        QCOMPARE(QApplication::focusWidget()->objectName(), backTab);
        // Going back in with Tab must land on the kind the arrows chose, not on the one checked at
        // the start.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget()->objectName(), checked + "LinkRadio");
        Perform(dialog, {"escape"});
    };
    area->Edit(host, QPoint());
}

void TestRectAreaDlg::webAddressWithoutScheme_data()
{
    QTest::addColumn<QString>("typed");
    // The button to answer with, held as an int and turned back into a button by the test.
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("stored");

    const int yes = QMessageBox::Yes;
    const int no = QMessageBox::No;
    const int cancel = QMessageBox::Cancel;
    const QString before = QStringLiteral("old.html");
    QTest::newRow("host and path, Yes")
        << "example.com/sale" << yes << true << true << "https://example.com/sale";
    QTest::newRow("host and path, No") << "example.com/sale" << no << true << true << "example.com/sale";
    // Cancel returns to the open dialog. Nothing is stored, so the area still has its old address
    // when the host closes the dialog.
    QTest::newRow("host and path, Cancel") << "example.com/sale" << cancel << true << false << before;
    QTest::newRow("blanks around, Yes")
        << "  www.example.com " << yes << true << true << "https://www.example.com";
    // A page name cannot be told from a host name, so the question comes here too, and No is the
    // right answer to keep the relative link.
    QTest::newRow("a page beside this one, No") << "page.html" << no << true << true << "page.html";
    // The colon here stands before a port, so "example.com" must not be taken for a scheme. The
    // next row shows the same for a name without a dot.
    QTest::newRow("host with a port")
        << "example.com:8080/sale" << yes << true << true << "https://example.com:8080/sale";
    QTest::newRow("name with a port") << "localhost:8080" << yes << true << true << "https://localhost:8080";
    for (const char* address : {"https://example.com/sale", "http://example.com", "HTTP://EXAMPLE.COM",
                                "ftp://files.example.com/a.zip", "mailto:me@here.org", "tel:0123456",
                                "javascript:void(0)", "/sale/today.html", "//cdn.example.com/a.png", "#offer",
                                "?page=2", "./page.html", "../page.html", "http://", ""})
        QTest::newRow(address[0] ? address : "empty") << address << yes << false << true << address;
}

// The question comes only for an address that would become a relative link by mistake; the dialog then
// closes with the answer's address, or stays open on the address after Cancel.
void TestRectAreaDlg::webAddressWithoutScheme()
{
    QFETCH(QString, typed);
    QFETCH(int, answer);
    QFETCH(bool, asked);
    QFETCH(bool, closed);
    QFETCH(QString, stored);

    auto area = MakeArea(LinkKind::Web, QStringLiteral("old.html"), QStringLiteral("_blank"));
    DialogHost host;
    host.answer = QMessageBox::StandardButton(answer);
    host.user = [&](CRectAreaDlg& dialog) {
        Perform(dialog, {"url=" + typed, "ok"});
    };
    area->Edit(host, QPoint());

    // Exactly one question or none: one OK must not ask twice.
    QCOMPARE(host.questions.size(), asked ? 1 : 0);
    if (asked)
        QVERIFY2(host.questions[0].contains(typed) && host.questions[0].contains(QLatin1String("https://")),
                 qPrintable(host.questions[0]));
    // Taken before the host closes what is left open, so it tells a dialog closed by OK from one
    // that stayed after Cancel.
    QCOMPARE(host.closedByUser, closed);
    // The user must be back in the field that needs changing, not on the OK button that was
    // clicked.
    if (!closed)
        QCOMPARE(host.focusAfterUser, QStringLiteral("urlEdit"));
    QCOMPARE(area->GetAddress(), stored);
    // The check that can be called without a dialog must agree with what the dialog did.
    QCOMPARE(CRectAreaDlg::LacksScheme(typed), asked);
    QVERIFY(host.warnings.isEmpty());
}

void TestRectAreaDlg::mailAddressWithoutAt_data()
{
    QTest::addColumn<LinkKind>("kind");
    QTest::addColumn<QStringList>("steps");
    // How many warnings the steps bring up in total; each OK or Enter with a bad address adds one.
    QTest::addColumn<int>("warnings");
    QTest::addColumn<bool>("closed");
    QTest::addColumn<QString>("address");

    // The address is refused, so the area still has the one it started with.
    QTest::newRow("no @") << LinkKind::Mail << QStringList{"mail=nobody", "ok"} << 1 << false << "old.html";
    // Empty is refused like any other text without an @, and Enter is checked as strictly as OK.
    QTest::newRow("empty") << LinkKind::Mail << QStringList{"mail=", "enter"} << 1 << false << "old.html";
    // The dialog is still open after the warning, so the later steps work on it. The second OK
    // passes and adds no warning.
    QTest::newRow("mended after the warning")
        << LinkKind::Mail << QStringList{"mail=nobody", "ok", "mail=nobody@here.org", "ok"} << 1 << true
        << "nobody@here.org";
    QTest::newRow("with @") << LinkKind::Mail << QStringList{"mail=me@here.org", "ok"} << 0 << true
                            << "me@here.org";
    // The mail field counts only for a mail link.
    QTest::newRow("close link with a bad mail field")
        << LinkKind::Close << QStringList{"mail", "mail=nobody", "close", "ok"} << 0 << true
        << "https://x.org/";
}

// The warning keeps the dialog open on the mail address, to be mended or cancelled.
void TestRectAreaDlg::mailAddressWithoutAt()
{
    QFETCH(LinkKind, kind);
    QFETCH(QStringList, steps);
    QFETCH(int, warnings);
    QFETCH(bool, closed);
    QFETCH(QString, address);

    // The close link starts with another address than the mail links. It is the one expected at
    // the end of that row, so "nobody" from the unused mail field would be noticed.
    auto area =
        MakeArea(kind, kind == LinkKind::Mail ? QStringLiteral("old.html") : QStringLiteral("https://x.org/"),
                 QString());
    DialogHost host;
    host.user = [&](CRectAreaDlg& dialog) {
        Perform(dialog, steps);
    };
    area->Edit(host, QPoint());

    QCOMPARE(host.warnings.size(), warnings);
    for (const QString& warning : host.warnings)
        QCOMPARE(warning, QStringLiteral("A mail address needs an @, as in name@example.com."));
    QCOMPARE(host.closedByUser, closed);
    // After the warning the focus must be in the mail field, ready for typing.
    if (!closed)
        QCOMPARE(host.focusAfterUser, QStringLiteral("mailEdit"));
    QCOMPARE(area->GetAddress(), address);
    // The scheme question is for web links only.
    QVERIFY(host.questions.isEmpty());
}

void TestRectAreaDlg::mailtoPrefixIsTakenOff_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<int>("warnings");

    QTest::newRow("as it should be") << "me@here.org"
                                     << "me@here.org" << 0;
    // The prefix is removed before the address is stored.
    QTest::newRow("prefix") << "mailto:me@here.org"
                            << "me@here.org" << 0;
    // Capitals make no difference to finding the prefix.
    QTest::newRow("capitals") << "MailTo:me@here.org"
                              << "me@here.org" << 0;
    // Blanks are dropped in three places: before the prefix, between it and the address, and at
    // the end.
    QTest::newRow("blanks around") << "  mailto:  me@here.org  "
                                   << "me@here.org" << 0;
    // Taking off one prefix is not enough: it is repeated until the address no longer starts with
    // one.
    QTest::newRow("typed twice") << "mailto:MAILTO:me@here.org"
                                 << "me@here.org" << 0;
    // What follows the address, such as a subject, is kept.
    QTest::newRow("with a query") << "mailto:me@here.org?subject=Hi"
                                  << "me@here.org?subject=Hi" << 0;
    // Only in front: anywhere else it belongs to the address.
    QTest::newRow("inside the address") << "mailto.me@here.org"
                                        << "mailto.me@here.org" << 0;
    // The text ends in "mailto:", but only the front is looked at, so it stays.
    QTest::newRow("inside the query") << "me@here.org?body=mailto:"
                                      << "me@here.org?body=mailto:" << 0;
    // Nothing left but the prefix: no address at all, so the warning comes and the area keeps its own.
    QTest::newRow("the prefix alone") << "mailto:"
                                      << "old@here.org" << 1;
}

// The area's link writes "mailto:" itself: it must never come out as "mailto:mailto:".
void TestRectAreaDlg::mailtoPrefixIsTakenOff()
{
    QFETCH(QString, typed);
    QFETCH(QString, stored);
    QFETCH(int, warnings);

    auto area = MakeArea(LinkKind::Mail, QStringLiteral("old@here.org"), QString());
    DialogHost host;
    // The text of the mail field after OK. It is copied out inside the steps, because the dialog
    // is gone once Edit() has returned.
    QString shown;
    host.user = [&](CRectAreaDlg& dialog) {
        Perform(dialog, {"mail=" + typed, "ok"});
        shown = Control<QLineEdit>(dialog, "mailEdit")->text();
    };
    area->Edit(host, QPoint());

    QCOMPARE(host.warnings.size(), warnings);
    // A row with a warning must leave the dialog open, and a row without one must close it.
    QCOMPARE(host.closedByUser, warnings == 0);
    QCOMPARE(area->GetAddress(), stored);
    QString element;
    QVERIFY(area->GetAreaMarkup(element));
    // The prefix must stand in the link exactly once, whatever was typed. There is no target
    // attribute, as the area had none and a mail link does not store the list's row.
    QCOMPARE(element,
             QStringLiteral("<area shape='rect' coords='10,20,110,45' href='mailto:%1' onClick='Hide();'>")
                 .arg(stored));
    // The field shows what is kept, so the user sees the prefix go.
    if (warnings == 0)
        QCOMPARE(shown, stored);
}

// Makes a main() with the QApplication that the modal dialogs and the focus checks use. The tests
// wait for their windows to become active, so they need a platform where a window can be.
QTEST_MAIN(TestRectAreaDlg)
#include "tst_rectareadlg.moc"
