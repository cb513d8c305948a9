#include "model/CAreaObject.h"
#include "model/LinkProperties.h"
#include "model/ObjectEditHost.h"
#include "properties/CRectAreaDlg.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTimer>
#include <QtTest>

#include <functional>

namespace {

// Runs the link dialog of an area for real, modally, with a user who does what the test says.
class DialogHost : public ObjectEditHost
{
public:
    std::function<void(CRectAreaDlg&)> user;
    int runs = 0;

    bool RunLinkDialog(LinkProperties& properties) override
    {
        ++runs;
        QTimer::singleShot(0, [this] {
            auto* dialog = qobject_cast<CRectAreaDlg*>(QApplication::activeModalWidget());
            QVERIFY(dialog);
            QVERIFY(QTest::qWaitForWindowActive(dialog));
            user(*dialog);
            // A user who left it open: the test fails on what it finds, and does not hang.
            if (dialog->isVisible())
                dialog->reject();
        });
        return CRectAreaDlg::Run(properties, nullptr);
    }
    std::unique_ptr<InPlaceEditor> OpenTextEditor(CTextObject&, const QRect&, const QFont&) override
    {
        return nullptr;
    }
};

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
        const QString value = step.section(QLatin1Char('='), 1);
        if (step == QLatin1String("close") || step == QLatin1String("web") || step == QLatin1String("mail")) {
            // On the button's circle: the widget reaches further right than its text.
            auto* radio = Control<QRadioButton>(dialog, qPrintable(step + QLatin1String("LinkRadio")));
            QTest::mouseClick(radio, Qt::LeftButton, {}, QPoint(6, radio->height() / 2));
        } else if (step.startsWith(QLatin1String("url=")) || step.startsWith(QLatin1String("mail=")) ||
                   step.startsWith(QLatin1String("text="))) {
            const char* name = step.startsWith(QLatin1String("url"))    ? "urlEdit"
                               : step.startsWith(QLatin1String("mail")) ? "mailEdit"
                                                                        : "linkTextEdit";
            auto* edit = Control<QLineEdit>(dialog, name);
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            // QTest has keys for ASCII only; other characters arrive as an input method would put them.
            for (const QChar c : value) {
                if (c.unicode() < 0x80)
                    QTest::keyClicks(edit, QString(c));
                else
                    edit->insert(QString(c));
            }
        } else if (step.startsWith(QLatin1String("target="))) {
            auto* list = Control<QComboBox>(dialog, "targetList");
            list->setFocus();
            QTest::keyClicks(list, value);
        } else if (step == QLatin1String("ok")) {
            QTest::mouseClick(Control<QPushButton>(dialog, "okButton"), Qt::LeftButton);
        } else if (step == QLatin1String("cancel")) {
            QTest::mouseClick(Control<QPushButton>(dialog, "cancelButton"), Qt::LeftButton);
        } else if (step == QLatin1String("enter")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
        } else if (step == QLatin1String("escape")) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        } else if (step == QLatin1String("closebox")) {
            dialog.close();
        } else {
            qFatal("unknown step %s", qPrintable(step));
        }
    }
}

std::unique_ptr<CAreaObject> MakeArea(LinkKind kind, const QString& address, const QString& target)
{
    auto area = std::make_unique<CAreaObject>();
    area->SetRect(QRect(10, 20, 100, 25));
    area->SetKind(kind);
    area->SetAddress(address);
    area->SetTarget(target);
    return area;
}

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

Q_DECLARE_METATYPE(LinkKind)

class TestRectAreaDlg : public QObject
{
    Q_OBJECT
private slots:
    void showsTheArea_data();
    void showsTheArea();
    void storesWhatTheUserChose_data();
    void storesWhatTheUserChose();
    void linkText_data();
    void linkText();
    void tabOrder_data();
    void tabOrder();
};

void TestRectAreaDlg::showsTheArea_data()
{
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
                              << "self"
                              << "" << false << false;
    QTest::newRow("web link, _TOP") << LinkKind::Web << "page.html"
                                    << "_TOP" << QStringList() << "web"
                                    << "page.html"
                                    << "top"
                                    << "" << true << false;
    QTest::newRow("unknown target") << LinkKind::Web << "page.html"
                                    << "_new" << QStringList() << "web"
                                    << "page.html"
                                    << "self"
                                    << "" << true << false;
    QTest::newRow("mail link") << LinkKind::Mail << "me@here.org"
                               << "_blank" << QStringList() << "mail"
                               << "http://"
                               << "blank"
                               << "me@here.org" << false << true;
    QTest::newRow("web switched to mail") << LinkKind::Web << "page.html"
                                          << "_parent" << QStringList{"mail"} << "mail"
                                          << "page.html"
                                          << "parent"
                                          << "" << false << true;
    QTest::newRow("mail switched to web") << LinkKind::Mail << "me@here.org"
                                          << "" << QStringList{"web"} << "web"
                                          << "http://"
                                          << "self"
                                          << "me@here.org" << true << false;
    QTest::newRow("switched to close") << LinkKind::Web << "page.html"
                                       << "_media" << QStringList{"close"} << "close"
                                       << "page.html"
                                       << "media"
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
    host.user = [&](CRectAreaDlg& dialog) {
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Link Properties"));
        Perform(dialog, steps);
        QCOMPARE(CheckedKind(dialog), checked);
        QCOMPARE(Control<QLineEdit>(dialog, "urlEdit")->text(), url);
        QCOMPARE(Control<QComboBox>(dialog, "targetList")->currentText(), shownTarget);
        QCOMPARE(Control<QLineEdit>(dialog, "mailEdit")->text(), mail);
        for (const char* name : {"urlEdit", "urlLabel", "targetList", "targetLabel"})
            QVERIFY2(Control<QWidget>(dialog, name)->isEnabled() == webEnabled, name);
        for (const char* name : {"mailEdit", "mailLabel"})
            QVERIFY2(Control<QWidget>(dialog, name)->isEnabled() == mailEnabled, name);
        // The list is the same whatever the area.
        QStringList entries;
        auto* list = Control<QComboBox>(dialog, "targetList");
        for (int i = 0; i < list->count(); ++i)
            entries.append(list->itemText(i));
        QCOMPARE(entries, QStringList({"self", "blank", "media", "parent", "top"}));
        Perform(dialog, {"cancel"});
    };
    QVERIFY(!area->Edit(host, QPoint()));
    QCOMPARE(host.runs, 1);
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
    QTest::addColumn<QString>("markup");

    const QString coords = QStringLiteral("coords='10,20,110,45'");
    const QString hide = QStringLiteral("onClick='Hide();'>");
    QTest::newRow("new area confirmed at once")
        << LinkKind::Close << ""
        << "" << QStringList{"ok"}
        << "<area shape='rect' target=_self " + coords + " href=javascript:void(0); " + hide;
    QTest::newRow("web link confirmed with Enter")
        << LinkKind::Close << ""
        << "" << QStringList{"web", "url=page.html", "target=blank", "enter"}
        << "<area shape='rect' target=_blank " + coords + " href='page.html' " + hide;
    QTest::newRow("address left as offered")
        << LinkKind::Close << ""
        << "" << QStringList{"web", "ok"}
        << "<area shape='rect' target=_self " + coords + " href='http://' " + hide;
    QTest::newRow("empty address taken") << LinkKind::Web << "page.html"
                                         << "_top" << QStringList{"url=", "ok"}
                                         << "<area shape='rect' target=_top " + coords + " href='' " + hide;
    QTest::newRow("mail link keeps the earlier target")
        << LinkKind::Web << "page.html"
        << "_blank" << QStringList{"web", "target=top", "mail", "mail=me@here.org", "ok"}
        << "<area shape='rect' target=_blank " + coords + " href='mailto:me@here.org' " + hide;
    QTest::newRow("mail address not checked")
        << LinkKind::Mail << ""
        << "" << QStringList{"mail=nobody", "enter"}
        << "<area shape='rect' " + coords + " href='mailto:nobody' " + hide;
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
        closed = !dialog.isVisible();
    };
    QVERIFY(!area->Edit(host, QPoint()));
    QVERIFY(closed);
    QString element;
    QVERIFY(area->GetAreaMarkup(element));
    QCOMPARE(element, markup);
}

void TestRectAreaDlg::linkText_data()
{
    QTest::addColumn<LinkKind>("kind");
    QTest::addColumn<QString>("linkText");
    QTest::addColumn<QStringList>("steps");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("markup");

    const QString web = QStringLiteral("<area shape='rect' target=_blank coords='10,20,110,45'");
    const QString tail = QStringLiteral(" href='page.html' onClick='Hide();'>");
    QTest::newRow("left empty: the element as it always was")
        << LinkKind::Web << "" << QStringList{"ok"} << "" << web + tail;
    QTest::newRow("typed") << LinkKind::Web << "" << QStringList{"text=Spring sale", "ok"} << ""
                           << web + " alt='Spring sale'" + tail;
    QTest::newRow("quotes and markup escaped like the address")
        << LinkKind::Web << "" << QStringList{"text=It's \"<b>\" & \\", "ok"} << ""
        << web + " alt='It&#39;s &quot;&lt;b&gt;&quot; &amp; &#92;'" + tail;
    QTest::newRow("non-ASCII as character references")
        << LinkKind::Web << "" << QStringList{"text=Café €", "ok"} << ""
        << web + " alt='Caf&#233; &#8364;'" + tail;
    QTest::newRow("shown and kept") << LinkKind::Web << "Sale" << QStringList{"ok"} << "Sale"
                                    << web + " alt='Sale'" + tail;
    QTest::newRow("cleared") << LinkKind::Web << "Sale" << QStringList{"text=", "ok"} << "Sale" << web + tail;
    QTest::newRow("cancelled") << LinkKind::Web << "Sale" << QStringList{"text=Other", "cancel"} << "Sale"
                               << web + " alt='Sale'" + tail;
    QTest::newRow("close link named too")
        << LinkKind::Close << "" << QStringList{"text=No thanks", "ok"} << ""
        << "<area shape='rect' target=_blank coords='10,20,110,45' alt='No thanks' href=javascript:void(0); "
           "onClick='Hide();'>";
    QTest::newRow("mail link named too")
        << LinkKind::Mail << "" << QStringList{"text=Write to us", "ok"} << ""
        << "<area shape='rect' target=_blank coords='10,20,110,45' alt='Write to us' "
           "href='mailto:page.html' onClick='Hide();'>";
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
    DialogHost host;
    host.user = [&](CRectAreaDlg& dialog) {
        auto* edit = Control<QLineEdit>(dialog, "linkTextEdit");
        QCOMPARE(edit->text(), shown);
        QVERIFY(edit->isEnabled());
        Perform(dialog, steps);
    };
    area->Edit(host, QPoint());
    QString element;
    QVERIFY(area->GetAreaMarkup(element));
    QCOMPARE(element, markup);
}

void TestRectAreaDlg::tabOrder_data()
{
    QTest::addColumn<LinkKind>("kind");
    QTest::addColumn<QStringList>("focus");

    QTest::newRow("web link") << LinkKind::Web << QStringList{"urlEdit",  "targetList",   "linkTextEdit",
                                                              "okButton", "cancelButton", "urlEdit"};
    QTest::newRow("mail link") << LinkKind::Mail
                               << QStringList{"okButton", "cancelButton", "mailEdit", "linkTextEdit",
                                              "okButton"};
    QTest::newRow("close link") << LinkKind::Close
                                << QStringList{"okButton", "cancelButton", "linkTextEdit", "okButton"};
}

// Tab walks the buttons, the edits and the list that are enabled; the radio buttons are not on it.
void TestRectAreaDlg::tabOrder()
{
    QFETCH(LinkKind, kind);
    QFETCH(QStringList, focus);

    auto area = MakeArea(kind, QStringLiteral("x"), QString());
    DialogHost host;
    host.user = [&](CRectAreaDlg& dialog) {
        QStringList walked;
        for (int i = 0; i < focus.size(); ++i) {
            walked.append(QApplication::focusWidget() ? QApplication::focusWidget()->objectName()
                                                      : QString());
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(walked, focus);
        Perform(dialog, {"escape"});
    };
    area->Edit(host, QPoint());
}

QTEST_MAIN(TestRectAreaDlg)
#include "tst_rectareadlg.moc"
