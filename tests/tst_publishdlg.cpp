// SPDX-License-Identifier: GPL-3.0-or-later
// The publish wizard driven through its pages with clicks and typing, and its export and upload
// preparation writing real files into temporary folders.
#include "model/CAreaObject.h"
#include "model/CPopupDocument.h"
#include "output/GifWriter.h"
#include "output/OutputFileSet.h"
#include "output/PrivateTempFolder.h"
#include "publish/CPublishDlg.h"
#include "tests/EnvironmentOverride.h"
#include "tests/IsolatedSession.h"
#include "tests/PageFit.h"
#include "tests/TestFiles.h"
#include "tests/UserActions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Drives the publish wizard by clicks and typing and checks its pages, the options it gathers and
// the files it writes for export or upload. A Fixture owns a shown wizard whose folder chooser,
// completion, error and notice dialogs and FTP page are replaced by recorders, so nothing waits
// for a user or reaches a network. Tests prepare a document and often stored options, walk the
// pages with Steps(), and then read the recorders, the widgets or a temporary folder. Settings are
// cleared before each test, and main() sets up the isolated surroundings before any test runs.
const QByteArray kTemplate = "IMAGE_URL|TRANS_SRC|COOKIE_NAME|TIMEOUT_ENABLED|COOKIE_ENABLED|COOKIE_TIMEOUT|"
                             "TIME_OUT|AXIS_LEFT|AXIS_TOP|AXIS_CENTER|IMAGE_WIDTHxIMAGE_HEIGHT";
const QString kTransparentPicture = QStringLiteral(QUILLORY_SOURCE_DIR "/resources/trans.gif");
// Typed by the S and U steps. The name is never looked up, because RecordingFtpPage takes the
// place of the real connection.
const QString kServer = QStringLiteral("ftp.example.com");
const QString kUser = QStringLiteral("anna");

// A short write counts as failure too. The file closes on return, so what was written can be read
// by whoever comes next.
bool WriteAll(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) && file.write(bytes) == bytes.size();
}

QPushButton* Next(QWidget& wizard)
{
    return Child<QPushButton>(wizard, "nextButton");
}

QPushButton* Prev(QWidget& wizard)
{
    return Child<QPushButton>(wizard, "prevButton");
}

// The page the user sees, by its object name.
QString VisiblePage(QWidget& wizard)
{
    // isVisible() also asks whether the parents are shown, so a page counts only while the wizard
    // itself is on screen. The last name is found because RecordingFtpPage gives itself that
    // object name.
    for (const char* name : {"positionPage", "optionsPage", "credentialsPage", "ftpPage"}) {
        QWidget* page = Child<QWidget>(wizard, name);
        if (page->isVisible())
            return QLatin1String(name);
    }
    // Reached when none of the pages is on screen, for example once the wizard has closed.
    return QString();
}

// To be called before the Fixture is made, so the account is already stored when the wizard comes
// up. The password is stored empty.
void StoreAccount(const QString& server, const QString& user)
{
    QSettings settings;
    settings.setValue(QStringLiteral("Settings/FTPSaveValues"), 1);
    settings.setValue(QStringLiteral("Settings/FTPServer"), server);
    settings.setValue(QStringLiteral("Settings/FTPUser"), user);
    settings.setValue(QStringLiteral("Settings/FTPPass"), QString());
}

// What the wizard gave the FTP page; the page itself comes with uploading.
struct FtpCalls
{
    // One entry for each call, as server|user|password, so a second connection is seen as a second
    // entry.
    QStringList connects;
    // One entry for each call: the folder first, then the files in the order they are to be sent,
    // which uploadPreparation() checks.
    QStringList uploads;
};

// Writes each call down as a single line of text and does nothing else. It keeps only a reference
// to the records, so they must outlive the page.
class RecordingFtpPage : public FtpPage
{
public:
    explicit RecordingFtpPage(FtpCalls& calls) : m_calls(calls) { setObjectName(QStringLiteral("ftpPage")); }
    void Connect(const QString& server, const QString& user, const QString& password) override
    {
        m_calls.connects << QStringList{server, user, password}.join(QLatin1Char('|'));
    }
    void StartUpload(const QString& folder, const QStringList& files) override
    {
        m_calls.uploads << (QStringList{folder} + files).join(QLatin1Char('|'));
    }

private:
    FtpCalls& m_calls;
};

// What the completion dialog would have been given. The first two members are taken out of the
// third for short comparisons; the whole is kept for tests that look at roles or script naming.
struct Completion
{
    bool saved = false;
    QStringList files;
    CPublishDlg::Completion shown;
};

// A wizard with every dialog of its own replaced by a record of what it would have shown.
struct Fixture
{
    // An empty folder makes the chooser answer like a cancelled dialog. The callbacks hold this
    // pointer, so a Fixture must stay where it was built and cannot be copied or moved.
    explicit Fixture(CPopupDocument& document, const QString& folder = QString())
        : wizard(document, kTemplate, kTransparentPicture, nullptr,
                 [this](CPublishDlg&) { return std::make_unique<RecordingFtpPage>(ftp); })
    {
        wizard.SetFolderChooser([this, folder] {
            // Counted before the answer, so a cancelled choice is still seen as a request.
            ++folderRequests;
            return folder;
        });
        wizard.SetCompletionRunner([this](const CPublishDlg::Completion& completion) {
            completions.append({completion.saved, completion.Names(), completion});
        });
        wizard.SetErrorReporter([this](const QString& text) { errors << text; });
        // The page is looked up while the notice is being given, not afterwards. That is how
        // passwordNoticeIsSeen() can tell that the user was told before the wizard moved on.
        wizard.SetNoticeReporter(
            [this](const QString& text) { notices << VisiblePage(wizard) + ": " + text; });
        // Shown last, when the recorders are in place. Without it VisiblePage() would find no
        // page, since a child of a hidden window is not visible.
        wizard.show();
    }

    // Carries out one action for each letter, in order. "NNSU" goes to the credentials page and
    // types server and user; S and U belong on that page and X on the options page, so the letters
    // before them must lead there.
    void Steps(const QString& steps)
    {
        for (QChar step : steps) {
            switch (step.toLatin1()) {
            case 'N':
                Click(Next(wizard));
                break;
            case 'P':
                Click(Prev(wizard));
                break;
            case 'X':
                Click(Child<QAbstractButton>(wizard, "doNotPublishCheck"));
                break;
            case 'S':
                Type(wizard, "serverEdit", kServer);
                break;
            case 'U':
                Type(wizard, "userEdit", kUser);
                break;
            default:
                // A mistyped letter ends the program, so it cannot pass as a step that did
                // nothing.
                qFatal("unknown step");
            }
        }
    }

    // Declared before the wizard, like the other records. Members are destroyed in reverse order,
    // so the wizard and its FTP page go first, while what they refer to still exists.
    FtpCalls ftp;
    int folderRequests = 0;
    QList<Completion> completions;
    QStringList errors;
    // Each with the page on screen when it was told.
    QStringList notices;
    // Must stay the last member: it is built after the records it writes to and destroyed before
    // them.
    CPublishDlg wizard;
};

} // namespace

// QTest can carry these types in data columns only when the meta-type system knows them. The
// declarations have to stand outside the unnamed namespace and before the first addColumn() or
// QFETCH that uses them.
Q_DECLARE_METATYPE(LinkKind)
Q_DECLARE_METATYPE(CCompleteDlg::ScriptNaming)
Q_DECLARE_METATYPE(ShowTrigger)
Q_DECLARE_METATYPE(PopupKind)
Q_DECLARE_METATYPE(SlideCorner)
Q_DECLARE_METATYPE(BarEdge)

namespace {

// Brings the options page's Kind tab forward, as a click on its title does.
QComboBox* ShowKindTab(QWidget& wizard)
{
    // Sets the tab directly, without a mouse event. Returning the kind list lets a caller go
    // straight on to choosing or reading a kind.
    Child<QTabWidget>(wizard, "optionsTabs")->setCurrentWidget(Child<QWidget>(wizard, "kindTab"));
    return Child<QComboBox>(wizard, "kindList");
}

// Finds the entry by its stored value and not by its position, so a changed order of the list does
// no harm. findData() gives -1 when no entry carries the value.
void ChooseData(QWidget& wizard, const char* list, int value)
{
    auto* combo = Child<QComboBox>(wizard, list);
    Choose(combo, combo->findData(value));
}

} // namespace

// Slots run in the order they are declared, and a slot whose name ends in _data supplies the rows
// of the one it is named after. The shared picture folder is removed with the test object, after
// the last row.
class TestPublishDlg : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pictures;

    // Writes a 30 x 20 picture of one colour. The widths, heights and sharp copies expected
    // further down are worked out from that size.
    QString Picture(const QString& fileName)
    {
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(0xFF8040C0);
        const QString path = m_pictures.filePath(fileName);
        // In the format of its name, as a background must be; Qt cannot write GIF pictures.
        QFile file(path);
        // The format comes from the name: anim.GIF goes to GifWriter whatever its case, and
        // sky.png is saved as "png".
        const bool saved = file.open(QIODevice::WriteOnly) &&
                           (fileName.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive)
                                ? GifWriter::Write(picture, file)
                                : picture.save(&file, QFileInfo(path).suffix().toLower().toLatin1()));
        if (!saved)
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // Runs before each row as well as each test, so an account stored by one row is gone before
    // the next wizard is made.
    void init() { QSettings().clear(); }

    void startsOnPositionPage();
    void buttonsFollowThePages_data();
    void buttonsFollowThePages();
    void credentialsGoToTheFtpPage();
    void gatherOptionsReadsBothPages_data();
    void gatherOptionsReadsBothPages();
    void displayOptionsReachTheScript();
    void kindTabSetsTheOptions_data();
    void kindTabSetsTheOptions();
    void backdropFollowsTheKind_data();
    void backdropFollowsTheKind();
    void kindTabKeepsThePageSize();
    void kindTabByKeyboard();
    void storedOptionsComeBack_data();
    void storedOptionsComeBack();
    void completionSaysHowTheScriptIsNamed_data();
    void completionSaysHowTheScriptIsNamed();
    void warningKnowsTheCloseAreas_data();
    void warningKnowsTheCloseAreas();
    void exportWritesTheSet_data();
    void exportWritesTheSet();
    void exportKeepsTheDesignsScriptName();
    void refusedRulesKeepTheOptionsPage();
    void clickTriggerNamesItsOpener_data();
    void clickTriggerNamesItsOpener();
    void exportFailureIsReported_data();
    void exportFailureIsReported();
    void uploadPreparation();
    void uploadPreparationStops_data();
    void uploadPreparationStops();
    void passwordNoticeIsSeen_data();
    void passwordNoticeIsSeen();
};

void TestPublishDlg::startsOnPositionPage()
{
    CPopupDocument document;
    Fixture f(document);
    QCOMPARE(VisiblePage(f.wizard), QStringLiteral("positionPage"));
    // A fixed size in pixels; kindTabKeepsThePageSize() holds the options page to the same one.
    QCOMPARE(Child<QWidget>(f.wizard, "pageStack")->size(), QSize(345, 250));
    QVERIFY(!Prev(f.wizard)->isEnabled());
    QVERIFY(Next(f.wizard)->isEnabled());
    // Being the default button, Next answers the Enter key as well as a click.
    QVERIFY(Next(f.wizard)->isDefault());
    QCOMPARE(f.wizard.focusWidget(), Next(f.wizard));
    // The ampersand only marks the keyboard shortcut, so it is taken out and may stand at any
    // letter.
    QCOMPARE(Next(f.wizard)->text().remove(QLatin1Char('&')), QStringLiteral("Next>>"));
    QCOMPARE(Prev(f.wizard)->text().remove(QLatin1Char('&')), QStringLiteral("<< Prev"));
}

// Steps: N "Next>>", P "<< Prev", X tick "Do not publish", S type a server, U type a user name.
void TestPublishDlg::buttonsFollowThePages_data()
{
    QTest::addColumn<QString>("storedServer");
    QTest::addColumn<QString>("steps");
    QTest::addColumn<QString>("page");
    QTest::addColumn<bool>("prev");
    QTest::addColumn<bool>("next");
    // How often the wizard asked for an export folder. It tells a cancelled export apart from a
    // Next that did nothing.
    QTest::addColumn<int>("folderRequests");

    QTest::newRow("next on page 0") << ""
                                    << "N"
                                    << "optionsPage" << true << true << 0;
    // Nothing is stored, so the credentials page comes up with an empty server field and Next is
    // off on arrival.
    QTest::newRow("empty server disables next") << ""
                                                << "NN"
                                                << "credentialsPage" << true << false << 0;
    // Only the server counts when leaving the options page; the user name is checked on typing.
    QTest::newRow("stored server alone enables next") << kServer << "NN"
                                                      << "credentialsPage" << true << true << 0;
    // Typing the server checks the user name too. That one is still empty, so Next stays off.
    QTest::newRow("server typed alone") << ""
                                        << "NNS"
                                        << "credentialsPage" << true << false << 0;
    QTest::newRow("server and user typed") << ""
                                           << "NNSU"
                                           << "credentialsPage" << true << true << 0;
    // Next went off on arriving at the credentials page, and the way back to the options page does
    // not turn it on.
    QTest::newRow("back to page 1 keeps next off") << ""
                                                   << "NNP"
                                                   << "optionsPage" << true << false << 0;
    // The same walk one page further: arriving at the position page turns Next on again and Prev
    // off.
    QTest::newRow("back to page 0 enables next") << ""
                                                 << "NNPP"
                                                 << "positionPage" << false << true << 0;
    QTest::newRow("back from page 1") << ""
                                      << "NP"
                                      << "positionPage" << false << true << 0;
    // With the box ticked, Next asks for a folder and does not go on to the credentials. The empty
    // answer leaves the wizard on the options page with both buttons on.
    QTest::newRow("do not publish, export cancelled") << kServer << "NXN"
                                                      << "optionsPage" << true << true << 1;
    // Two clicks on the box cancel out, so no folder is asked for and the walk goes on.
    QTest::newRow("do not publish untick goes on") << kServer << "NXXN"
                                                   << "credentialsPage" << true << true << 0;
}

void TestPublishDlg::buttonsFollowThePages()
{
    QFETCH(QString, storedServer);
    QFETCH(QString, steps);
    QFETCH(QString, page);
    QFETCH(bool, prev);
    QFETCH(bool, next);
    // Stored before the wizard is built, and with an empty user name, so a row shows what the
    // server does alone.
    if (!storedServer.isEmpty())
        StoreAccount(storedServer, QString());

    CPopupDocument document;
    QVERIFY(document.SetBackgroundPicture(Picture(QStringLiteral("sky.png"))));
    Fixture f(document); // the folder chooser answers as if cancelled
    f.Steps(steps);

    QCOMPARE(VisiblePage(f.wizard), page);
    QCOMPARE(Prev(f.wizard)->isEnabled(), prev);
    QCOMPARE(Next(f.wizard)->isEnabled(), next);
    QVERIFY(Child<QPushButton>(f.wizard, "cancelButton")->isEnabled());
    QVERIFY(f.wizard.isVisible());
    // QTEST takes the expected value from the current row's column of that name, so this column
    // needs no QFETCH.
    QTEST(f.folderRequests, "folderRequests");
    // None of these walks may finish, fail or connect. The cancelled export also ends in silence.
    QVERIFY(f.completions.isEmpty());
    QVERIFY(f.errors.isEmpty());
    QVERIFY(f.ftp.connects.isEmpty());
}

// Follows the typed texts from the credentials page to the FTP page's Connect(), which is called
// on arrival there.
void TestPublishDlg::credentialsGoToTheFtpPage()
{
    CPopupDocument document;
    Fixture f(document);
    f.Steps(QStringLiteral("NNSU"));
    Type(f.wizard, "passwordEdit", QStringLiteral("secret"));
    f.Steps(QStringLiteral("N"));
    QCOMPARE(VisiblePage(f.wizard), QStringLiteral("ftpPage"));
    // Exactly one entry, ftp.example.com|anna|secret: the page connects once for one arrival.
    QCOMPARE(f.ftp.connects, QStringList{kServer + "|" + kUser + "|secret"});

    // Going back and on again connects anew with the texts then entered.
    f.Steps(QStringLiteral("P"));
    // The new name replaces the old one; the expected entry holds "bob" and nothing of "anna".
    Type(f.wizard, "userEdit", QStringLiteral("bob"));
    f.Steps(QStringLiteral("N"));
    QCOMPARE(f.ftp.connects.size(), 2);
    QCOMPARE(f.ftp.connects.last(), kServer + "|bob|secret");

    // The FTP page steers the wizard back after a failed connection.
    f.wizard.SetPage(1);
    QCOMPARE(VisiblePage(f.wizard), QStringLiteral("optionsPage"));
    // The first argument is for Prev and the second for Next, as the two checks below show.
    f.wizard.EnableButtons(false, true);
    QVERIFY(!Prev(f.wizard)->isEnabled());
    QVERIFY(Next(f.wizard)->isEnabled());
}

void TestPublishDlg::gatherOptionsReadsBothPages_data()
{
    // Object names of the buttons to click. In the four text columns an empty string means that
    // the field is left alone, not that it is emptied.
    QTest::addColumn<QStringList>("clicks");
    QTest::addColumn<QString>("seconds");
    QTest::addColumn<QString>("minutes");
    QTest::addColumn<QString>("horizontal");
    QTest::addColumn<QString>("top");
    QTest::addColumn<bool>("closeAfter");
    QTest::addColumn<int>("closeMs");
    QTest::addColumn<bool>("repeat");
    QTest::addColumn<int>("repeatMs");
    QTest::addColumn<bool>("doNotPublish");
    QTest::addColumn<QString>("align");
    QTest::addColumn<int>("horizontalOffset");
    QTest::addColumn<int>("topOffset");

    // What a new wizard yields before anything is touched: both rules off with their times at 0,
    // centred, no offsets.
    QTest::newRow("untouched") << QStringList{} << ""
                               << ""
                               << ""
                               << "" << false << 0 << false << 0 << false << "center" << 0 << 0;
    // The page takes seconds and minutes, the options hold milliseconds: 12 s becomes 12000, and 3
    // min becomes 3 * 60 * 1000 = 180000.
    QTest::newRow("everything set") << QStringList{"closeAfterRadio", "showEveryRadio", "doNotPublishCheck",
                                                   "rightRadio"}
                                    << "12"
                                    << "3"
                                    << "40"
                                    << "25" << true << 12000 << true << 180000 << true << "right" << 40 << 25;
    // Times typed beside an unselected radio button come out as 0. The horizontal offset of 7
    // belongs to no such rule and is kept.
    QTest::newRow("values typed, radios off") << QStringList{"leftRadio"} << "12"
                                              << "3"
                                              << "7"
                                              << "0" << false << 0 << false << 0 << false << "left" << 7 << 0;
}

// No step is taken here, so GatherOptions() has to read the options page while the wizard still
// stands on the position page.
void TestPublishDlg::gatherOptionsReadsBothPages()
{
    QFETCH(QStringList, clicks);
    QFETCH(QString, seconds);
    QFETCH(QString, minutes);
    QFETCH(QString, horizontal);
    QFETCH(QString, top);

    CPopupDocument document;
    Fixture f(document);
    for (const QString& name : clicks)
        Click(Child<QAbstractButton>(f.wizard, qPrintable(name)));
    const std::pair<const char*, QString> typed[] = {{"closeSecondsEdit", seconds},
                                                     {"repeatMinutesEdit", minutes},
                                                     {"horizontalOffsetEdit", horizontal},
                                                     {"topOffsetEdit", top}};
    for (const auto& [edit, text] : typed) {
        if (!text.isEmpty())
            Type(f.wizard, edit, text);
    }

    const PublishOptions options = f.wizard.GatherOptions();
    QTEST(options.closeAfterEnabled, "closeAfter");
    // The casts match the int columns, because QTEST compares values of one and the same type.
    QTEST(int(options.closeAfterMs), "closeMs");
    QTEST(options.repeatEnabled, "repeat");
    QTEST(int(options.repeatIntervalMs), "repeatMs");
    QTEST(options.doNotPublish, "doNotPublish");
    QTEST(options.horizontalAlign, "align");
    QTEST(int(options.horizontalOffset), "horizontalOffset");
    QTEST(int(options.topOffset), "topOffset");
}

// Takes the display settings both ways: from the page into the gathered options, and from stored
// options back onto the page.
void TestPublishDlg::displayOptionsReachTheScript()
{
    CPopupDocument document;
    Fixture f(document);
    // A fresh wizard is compared with default-constructed options, so the defaults of the pages
    // and of the type cannot drift apart.
    const PublishOptions defaults;
    const PublishOptions initial = f.wizard.GatherOptions();
    QCOMPARE(initial.closeButton, defaults.closeButton);
    QCOMPARE(initial.backdrop, defaults.backdrop);
    QCOMPARE(initial.showTrigger, defaults.showTrigger);
    QCOMPARE(initial.showDelaySeconds, defaults.showDelaySeconds);
    QCOMPARE(initial.showScrollPercent, defaults.showScrollPercent);
    QCOMPARE(initial.description, defaults.description);

    f.Steps(QStringLiteral("N"));
    // The display settings are on the second tab, which has to be in front before its controls can
    // be clicked.
    Child<QTabWidget>(f.wizard, "optionsTabs")->setCurrentIndex(1);
    Click(Child<QAbstractButton>(f.wizard, "closeButtonCheck"));
    Click(Child<QAbstractButton>(f.wizard, "backdropCheck"));
    auto* trigger = Child<QComboBox>(f.wizard, "showTriggerList");
    trigger->setFocus();
    // One step down moves the trigger from its default entry to AfterDelay. That has to come
    // first, as the delay field is shown only for its own trigger.
    QTest::keyClick(trigger, Qt::Key_Down);
    Type(f.wizard, "showDelayEdit", QStringLiteral("7"));
    Type(f.wizard, "descriptionEdit", QStringLiteral("Spring sale"));

    const PublishOptions options = f.wizard.GatherOptions();
    QCOMPARE(options.closeButton, false);
    QCOMPARE(options.backdrop, true);
    QCOMPARE(options.showTrigger, ShowTrigger::AfterDelay);
    QCOMPARE(options.showDelaySeconds, 7);
    // Never touched, so it keeps its default although another trigger has been chosen.
    QCOMPARE(options.showScrollPercent, 50);
    QCOMPARE(options.description, QStringLiteral("Spring sale"));

    // A design's stored settings come back as they went in, and the page shows them.
    PublishOptions stored;
    // The values differ from those now on the page (true for false, 3 for 7, 80 for 50), so a
    // field that SetDisplayOptions() left out would be noticed.
    stored.closeButton = true;
    stored.backdrop = false;
    stored.showTrigger = ShowTrigger::AtScrollDepth;
    stored.showDelaySeconds = 3;
    stored.showScrollPercent = 80;
    stored.description = QStringLiteral("Stored");
    f.wizard.SetDisplayOptions(stored);
    const PublishOptions back = f.wizard.GatherOptions();
    QCOMPARE(back.closeButton, true);
    QCOMPARE(back.backdrop, false);
    QCOMPARE(back.showTrigger, ShowTrigger::AtScrollDepth);
    QCOMPARE(back.showDelaySeconds, 3);
    QCOMPARE(back.showScrollPercent, 80);
    QCOMPARE(back.description, QStringLiteral("Stored"));
    // Each trigger shows only the field it needs: the scroll depth is on screen and the delay is
    // hidden.
    QVERIFY(Child<QWidget>(f.wizard, "showScrollEdit")->isVisible());
    QVERIFY(!Child<QWidget>(f.wizard, "showDelayEdit")->isVisible());
}

void TestPublishDlg::kindTabSetsTheOptions_data()
{
    // Kinds without a corner or an edge carry BottomRight and Bottom in those columns. These are
    // the defaults, and the test compares both values for each kind.
    QTest::addColumn<PopupKind>("kind");
    QTest::addColumn<SlideCorner>("corner");
    QTest::addColumn<BarEdge>("edge");
    QTest::addColumn<QString>("explained"); // a piece of the line under the list

    // Added to the expected text of the kinds that ignore the position page. The centred window
    // uses that page, so its row goes without.
    const QString unused = QStringLiteral(" The alignment and offsets on the first page are not used.");
    QTest::newRow("centred window")
        << PopupKind::Centred << SlideCorner::BottomRight << BarEdge::Bottom
        << "A window placed as the first page says; it can dim the page behind it.";
    QTest::newRow("slide-in at the bottom right")
        << PopupKind::SlideIn << SlideCorner::BottomRight << BarEdge::Bottom
        << "Slides in at a corner; the page stays usable." + unused;
    // A short piece of the text is enough here, as the full line for slide-ins is compared in the
    // row for the bottom right.
    QTest::newRow("slide-in at the bottom left")
        << PopupKind::SlideIn << SlideCorner::BottomLeft << BarEdge::Bottom << "Slides in at a corner";
    QTest::newRow("slide-in at the top right")
        << PopupKind::SlideIn << SlideCorner::TopRight << BarEdge::Bottom << "Slides in at a corner";
    QTest::newRow("slide-in at the top left")
        << PopupKind::SlideIn << SlideCorner::TopLeft << BarEdge::Bottom << "Slides in at a corner";
    QTest::newRow("bar at the top") << PopupKind::Bar << SlideCorner::BottomRight << BarEdge::Top
                                    << "Runs along the top or bottom edge; the page stays usable." + unused;
    QTest::newRow("bar at the bottom")
        << PopupKind::Bar << SlideCorner::BottomRight << BarEdge::Bottom << "along the top or bottom edge";
    QTest::newRow("full screen") << PopupKind::FullScreen << SlideCorner::BottomRight << BarEdge::Bottom
                                 << "Covers the whole page, with the popup in its middle." + unused;
}

// Chosen on the tab, the kind and its corner or edge reach the options; given in the options, the tab
// shows them. Only the chosen kind's corner or edge can be changed.
void TestPublishDlg::kindTabSetsTheOptions()
{
    QFETCH(PopupKind, kind);
    QFETCH(SlideCorner, corner);
    QFETCH(BarEdge, edge);
    QFETCH(QString, explained);

    CPopupDocument document;
    Fixture f(document);
    f.Steps(QStringLiteral("N"));
    ShowKindTab(f.wizard);
    // The entry is chosen by value, and this alone must enable the right one of the two lists.
    ChooseData(f.wizard, "kindList", int(kind));
    auto* corners = Child<QComboBox>(f.wizard, "slideCornerList");
    auto* edges = Child<QComboBox>(f.wizard, "barEdgeList");
    QCOMPARE(corners->isEnabled(), kind == PopupKind::SlideIn);
    QCOMPARE(edges->isEnabled(), kind == PopupKind::Bar);
    // A disabled list is left alone and keeps its default, which is what the row's column holds
    // for it.
    if (corners->isEnabled())
        ChooseData(f.wizard, "slideCornerList", int(corner));
    if (edges->isEnabled())
        ChooseData(f.wizard, "barEdgeList", int(edge));
    // On failure the text found is printed, since contains() alone would only report false.
    QVERIFY2(Child<QLabel>(f.wizard, "kindExplanationText")->text().contains(explained),
             qPrintable(Child<QLabel>(f.wizard, "kindExplanationText")->text()));

    const PublishOptions options = f.wizard.GatherOptions();
    QCOMPARE(options.kind, kind);
    QCOMPARE(options.slideCorner, corner);
    QCOMPARE(options.barEdge, edge);
    // Preview shows the kind as the site will.
    QCOMPARE(ForPreview(options).kind, kind);
    // The corner and the edge have to pass through ForPreview() unchanged along with the kind.
    QCOMPARE(ForPreview(options).slideCorner, corner);
    QCOMPARE(ForPreview(options).barEdge, edge);

    // A second wizard with its own document starts from the gathered options, so nothing set by
    // hand in the first can help it.
    CPopupDocument other;
    Fixture again(other);
    again.wizard.SetOptions(options);
    QCOMPARE(ShowKindTab(again.wizard)->currentData().toInt(), int(kind));
    QCOMPARE(Child<QComboBox>(again.wizard, "slideCornerList")->currentData().toInt(), int(corner));
    QCOMPARE(Child<QComboBox>(again.wizard, "barEdgeList")->currentData().toInt(), int(edge));
    QCOMPARE(Child<QComboBox>(again.wizard, "slideCornerList")->isEnabled(), kind == PopupKind::SlideIn);
    QCOMPARE(Child<QComboBox>(again.wizard, "barEdgeList")->isEnabled(), kind == PopupKind::Bar);
    QCOMPARE(Child<QLabel>(again.wizard, "kindExplanationText")->text(),
             Child<QLabel>(f.wizard, "kindExplanationText")->text());
    // The whole round trip: options gathered from one wizard and given to another are gathered
    // again as equal.
    QVERIFY(again.wizard.GatherOptions() == options);
}

void TestPublishDlg::backdropFollowsTheKind_data()
{
    QTest::addColumn<bool>("own"); // the user ticked "Dim the page" for a centred window
    QTest::addColumn<PopupKind>("kind");
    QTest::addColumn<bool>("enabled");
    QTest::addColumn<bool>("checked");

    // Two choices by four kinds make eight rows. The choice is always made while the kind is still
    // centred.
    for (const bool own : {false, true}) {
        const char* ticked = own ? "ticked" : "not ticked";
        // Only here do both columns leave the user in charge: the box can be clicked and shows the
        // user's own choice.
        QTest::addRow("centred, %s", ticked) << own << PopupKind::Centred << true << own;
        QTest::addRow("slide-in, %s", ticked) << own << PopupKind::SlideIn << false << false;
        QTest::addRow("bar, %s", ticked) << own << PopupKind::Bar << false << false;
        // The box is ticked even when the user did not tick it, and it cannot be changed.
        QTest::addRow("full screen, %s", ticked) << own << PopupKind::FullScreen << false << true;
    }
}

// A slide-in and a bar never dim the page and a full-screen popup always covers it: the box shows so and
// cannot be changed, and the user's own choice comes back with the centred window. The warning that nobody
// can close the popup knows the backdrop the kind shows.
void TestPublishDlg::backdropFollowsTheKind()
{
    QFETCH(bool, own);
    QFETCH(PopupKind, kind);
    QFETCH(bool, enabled);
    QFETCH(bool, checked);

    CPopupDocument document;
    Fixture f(document);
    f.Steps(QStringLiteral("N"));
    Child<QTabWidget>(f.wizard, "optionsTabs")->setCurrentWidget(Child<QWidget>(f.wizard, "displayTab"));
    // Turns the close button off, so whether the warning shows depends on the backdrop alone.
    Click(Child<QAbstractButton>(f.wizard, "closeButtonCheck"));
    if (own)
        Click(Child<QAbstractButton>(f.wizard, "backdropCheck"));
    ShowKindTab(f.wizard);
    ChooseData(f.wizard, "kindList", int(kind));

    auto* backdrop = Child<QAbstractButton>(f.wizard, "backdropCheck");
    QCOMPARE(backdrop->isEnabled(), enabled);
    QCOMPARE(backdrop->isChecked(), checked);
    // The warning goes by the box as shown and not by the user's choice: a slide-in with a ticked
    // choice still warns, and a full-screen popup with an unticked one does not.
    QCOMPARE(Child<QLabel>(f.wizard, "noWayToCloseText")->isVisible(), !checked);
    // The options hold the user's choice, not the state shown. For a full-screen popup with the
    // choice unticked the box is checked while this stays false.
    QCOMPARE(f.wizard.GatherOptions().backdrop, own);
    // A click on the box the kind decides changes nothing.
    Child<QTabWidget>(f.wizard, "optionsTabs")->setCurrentWidget(Child<QWidget>(f.wizard, "displayTab"));
    Click(backdrop);
    // Only a centred window lets the click through. For the other kinds the shown state and the
    // choice behind it must both be as before.
    QCOMPARE(backdrop->isChecked(), enabled ? !checked : checked);
    QCOMPARE(f.wizard.GatherOptions().backdrop, enabled ? !own : own);
    // Clicks back, so the user's choice equals the row's value again before the kind is changed.
    if (enabled)
        Click(backdrop);

    ShowKindTab(f.wizard);
    ChooseData(f.wizard, "kindList", int(PopupKind::Centred));
    QVERIFY(backdrop->isEnabled());
    // The choice made before the kind was changed is back on the box, although the kind had
    // overridden what it showed.
    QCOMPARE(backdrop->isChecked(), own);
    QCOMPARE(f.wizard.GatherOptions().backdrop, own);

    // Stored with the kind, the choice comes back the same way.
    PublishOptions stored;
    stored.kind = kind;
    stored.backdrop = own;
    // Loads the kind and the choice together, so the box must follow the kind without anybody
    // using the list.
    f.wizard.SetOptions(stored);
    QCOMPARE(backdrop->isEnabled(), enabled);
    QCOMPARE(backdrop->isChecked(), checked);
    QVERIFY(f.wizard.GatherOptions() == stored);
}

// Five tabs share the options page, which keeps its size with every kind's explanation: the row of tabs
// shows every title and nothing on the tab is cut. The German page is checked with the other
// translations.
void TestPublishDlg::kindTabKeepsThePageSize()
{
    CPopupDocument document;
    Fixture f(document);
    // Taken on the first page, so that the step to the options page is held to it as well.
    const QSize wizardSize = f.wizard.size();
    f.Steps(QStringLiteral("N"));
    auto* page = Child<QWidget>(f.wizard, "optionsPage");
    auto* tabs = Child<QTabWidget>(f.wizard, "optionsTabs");
    QCOMPARE(tabs->count(), 5);
    QCOMPARE(tabs->tabText(2), QStringLiteral("&Kind"));
    // If the titles needed more room than the tab widget has, the tab bar would have to scroll or
    // shorten them.
    QVERIFY(tabs->tabBar()->sizeHint().width() <= tabs->width());
    auto* kinds = ShowKindTab(f.wizard);
    for (int index = 0; index < kinds->count(); ++index) {
        Choose(kinds, index);
        // Layout changes are carried out through events, so these must run before anything is
        // measured.
        QCoreApplication::processEvents();
        QCOMPARE(page->size(), QSize(345, 250));
        QCOMPARE(f.wizard.size(), wizardSize);
        // The hint is checked beside the size, because a longer explanation could raise it while
        // the window still has its old size.
        QCOMPARE(f.wizard.sizeHint(), wizardSize);
        // An empty result means that no control is cut off; a failure names the kind whose text
        // did it.
        QVERIFY2(ControlsCut(*page).isEmpty(), qPrintable(kinds->currentText()));
    }
}

// Alt+K brings the tab forward with the kind list in focus; the arrow keys choose, and Tab goes on to the
// chosen kind's corner or edge, skipping the other kind's.
void TestPublishDlg::kindTabByKeyboard()
{
    CPopupDocument document;
    Fixture f(document);
    // Focus and shortcuts work only in the active window, so the test waits for that before it
    // sends keys.
    QVERIFY(QTest::qWaitForWindowActive(&f.wizard));
    f.Steps(QStringLiteral("N"));
    auto* doNotPublish = Child<QWidget>(f.wizard, "doNotPublishCheck");
    // The focus starts on a control outside the kind tab, so the shortcut has to change both the
    // tab and the focus.
    doNotPublish->setFocus();
    QTest::keyClick(doNotPublish, Qt::Key_K, Qt::AltModifier);
    QCOMPARE(Child<QTabWidget>(f.wizard, "optionsTabs")->currentWidget()->objectName(),
             QStringLiteral("kindTab"));
    auto* kinds = Child<QComboBox>(f.wizard, "kindList");
    QCOMPARE(QApplication::focusWidget(), kinds);
    // One step down from the centred window, the default, gives the slide-in and enables the
    // corner list before Tab is pressed.
    QTest::keyClick(kinds, Qt::Key_Down);
    QCOMPARE(kinds->currentData().toInt(), int(PopupKind::SlideIn));
    QTest::keyClick(kinds, Qt::Key_Tab);
    auto* corners = Child<QComboBox>(f.wizard, "slideCornerList");
    QCOMPARE(QApplication::focusWidget(), corners);
    // From the default BottomRight one step down is BottomLeft, which the options must show below.
    QTest::keyClick(corners, Qt::Key_Down);
    auto* edges = Child<QComboBox>(f.wizard, "barEdgeList");
    QTest::keyClick(corners, Qt::Key_Tab);
    // The edge list is disabled for a slide-in, so Tab must not stop there.
    QVERIFY(QApplication::focusWidget() != edges);
    PublishOptions options = f.wizard.GatherOptions();
    QCOMPARE(options.kind, PopupKind::SlideIn);
    QCOMPARE(options.slideCorner, SlideCorner::BottomLeft);

    // A bar: Tab goes past the corner to the edge.
    kinds->setFocus();
    // One more step down, from the slide-in to the bar. The corner list is now disabled and the
    // edge list takes its place in the Tab order.
    QTest::keyClick(kinds, Qt::Key_Down);
    QTest::keyClick(kinds, Qt::Key_Tab);
    QCOMPARE(QApplication::focusWidget(), edges);
    // The edge starts at Bottom, and one step up reaches Top.
    QTest::keyClick(edges, Qt::Key_Up);
    options = f.wizard.GatherOptions();
    QCOMPARE(options.kind, PopupKind::Bar);
    QCOMPARE(options.barEdge, BarEdge::Top);
}

void TestPublishDlg::storedOptionsComeBack_data()
{
    QTest::addColumn<PublishOptions>("stored");

    QTest::newRow("a new design") << PublishOptions();
    // A different value in nearly each field, so that a field the wizard forgets to load or to
    // gather breaks the comparison of the whole.
    PublishOptions all;
    all.closeAfterEnabled = true;
    all.closeAfterMs = 12000;
    all.repeatEnabled = true;
    all.repeatIntervalMs = 180000;
    // Agrees with the interval above, 180000 ms. The two are stored separately, and both must come
    // back.
    all.repeatSeconds = 180;
    all.stopAfterClose = StopRule::ForPeriod;
    all.stopAfterClick = StopRule::Forever;
    all.maxShows = 4;
    all.reportToAnalytics = true;
    all.inactivitySeconds = 75;
    all.exitIntentOnPhones = true;
    all.devices = DeviceRule::Desktop;
    all.visitors = VisitorRule::LaterVisits;
    all.includePages = QStringLiteral("/shop/*");
    all.excludePages = QStringLiteral("/shop/checkout*");
    all.showFrom = QStringLiteral("2026-03-01T09:00");
    all.showUntil = QStringLiteral("2026-03-31T18:30");
    all.doNotPublish = true;
    all.horizontalAlign = QStringLiteral("right");
    all.horizontalOffset = 40;
    all.topOffset = 25;
    all.closeButton = false;
    all.backdrop = true;
    all.showTrigger = ShowTrigger::AtScrollDepth;
    all.showDelaySeconds = 3;
    all.showScrollPercent = 80;
    all.description = QStringLiteral("Spring sale");
    all.verticalAlign = VerticalAlign::Bottom;
    // Narrower than the 30 pixels of the picture. The expected height on the page follows from it.
    all.pageWidth = 24;
    all.scriptAsDat = true;
    QTest::newRow("everything set") << all;
    PublishOptions old;
    old.verticalAlign = VerticalAlign::Top;
    old.scriptAsDat = true;
    QTest::newRow("saved before placement and .js") << old;
    PublishOptions exportOnly;
    exportOnly.doNotPublish = true;
    QTest::newRow("do not publish") << exportOnly;
    // The backdrop is set although this kind shows the box unticked. It must come back as it was
    // stored, not as shown.
    PublishOptions slideIn;
    slideIn.kind = PopupKind::SlideIn;
    slideIn.slideCorner = SlideCorner::TopLeft;
    slideIn.backdrop = true;
    QTest::newRow("a slide-in at the top left, its backdrop kept") << slideIn;
    PublishOptions bar;
    bar.kind = PopupKind::Bar;
    bar.barEdge = BarEdge::Top;
    // A bar does not use the corner, yet the value has to survive in the disabled list.
    bar.slideCorner = SlideCorner::TopRight;
    QTest::newRow("a bar at the top") << bar;
    // The reverse of the slide-in above: the box shows a tick, and the stored false must still
    // come back.
    PublishOptions fullScreen;
    fullScreen.kind = PopupKind::FullScreen;
    QTest::newRow("full screen without a backdrop of its own") << fullScreen;
}

// What the wizard is started from is what it gathers while nobody changes a page.
void TestPublishDlg::storedOptionsComeBack()
{
    QFETCH(PublishOptions, stored);

    CPopupDocument document;
    // The document gets its picture before the wizard is made, since the size fields work from the
    // picture.
    QVERIFY(document.SetBackgroundPicture(Picture(QStringLiteral("sky.png"))));
    Fixture f(document);
    f.wizard.SetOptions(stored);
    // Compared before any step is taken, so the options cannot depend on a page having been
    // visited.
    QVERIFY(f.wizard.GatherOptions() == stored);
    QCOMPARE(Child<QAbstractButton>(f.wizard, "doNotPublishCheck")->isChecked(), stored.doNotPublish);
    // The size on the page follows the design's 30 x 20 picture.
    auto* width = Child<QSpinBox>(f.wizard, "pageWidthEdit");
    QVERIFY(width->isEnabled());
    // A stored width of 0 stands for the picture's own width, so the field then shows 30.
    QCOMPARE(width->value(), stored.pageWidth > 0 ? stored.pageWidth : 30);
    // The one row with a width has 24, and 20 * 24 / 30 makes 16. The other rows keep the
    // picture's height of 20.
    QCOMPARE(Child<QLabel>(f.wizard, "pageHeightText")->text(),
             stored.pageWidth > 0 ? QStringLiteral("\u00d7 16 pixels") : QStringLiteral("\u00d7 20 pixels"));

    // And the stored "Do not publish" decides what Next does on the options page.
    f.Steps(QStringLiteral("NN"));
    // The chooser answers with no folder, so a stored "Do not publish" leads to one request and
    // the wizard stays where it is.
    QCOMPARE(f.folderRequests, stored.doNotPublish ? 1 : 0);
    QCOMPARE(VisiblePage(f.wizard),
             stored.doNotPublish ? QStringLiteral("optionsPage") : QStringLiteral("credentialsPage"));
}

void TestPublishDlg::completionSaysHowTheScriptIsNamed_data()
{
    // The first two columns say what the design brings and what the user does; the last two say
    // what has to follow from them.
    QTest::addColumn<bool>("storedAsDat");
    QTest::addColumn<bool>("switchToJs");
    QTest::addColumn<bool>("scriptAsDat");
    QTest::addColumn<CCompleteDlg::ScriptNaming>("naming");

    // Nothing changes for a design that already uses .js, so the completion has no renaming to
    // tell of.
    QTest::newRow("a .js design") << false << false << false << CCompleteDlg::ScriptNaming::Unchanged;
    QTest::newRow("a .dat design, kept") << true << false << true << CCompleteDlg::ScriptNaming::KeptAsDat;
    QTest::newRow("a .dat design, switched")
        << true << true << false << CCompleteDlg::ScriptNaming::SwitchedToJs;
}

// After an export and after an upload alike; the files come with what each is for.
void TestPublishDlg::completionSaysHowTheScriptIsNamed()
{
    QFETCH(bool, storedAsDat);
    QFETCH(bool, switchToJs);
    QFETCH(CCompleteDlg::ScriptNaming, naming);

    QTemporaryDir folder;
    CPopupDocument document;
    QVERIFY(document.SetBackgroundPicture(Picture(QStringLiteral("sky.png"))));
    PublishOptions stored;
    stored.scriptAsDat = storedAsDat;
    // Stored, so the second Next exports at once and the box need not be ticked.
    stored.doNotPublish = true;
    Fixture f(document, folder.path());
    f.wizard.SetOptions(stored);
    f.Steps(QStringLiteral("N"));
    // Done on the options page before the export, because the naming is told from the state at
    // that moment.
    if (switchToJs) {
        Child<QTabWidget>(f.wizard, "optionsTabs")->setCurrentIndex(1);
        Click(Child<QAbstractButton>(f.wizard, "publishAsJsCheck"));
    }
    QTEST(f.wizard.GatherOptions().scriptAsDat, "scriptAsDat");
    f.Steps(QStringLiteral("N"));
    QCOMPARE(f.completions.size(), 1);
    // The export's own completion comes first in the list; the upload below adds the second.
    QTEST(f.completions[0].shown.scriptNaming, "naming");

    // An upload ends the same way, with the files whose sizes the server did not tell.
    f.wizard.FinishUpload({QStringLiteral("KV_1.js"), QStringLiteral("KV_1.png")});
    QCOMPARE(f.completions.size(), 2);
    const CPublishDlg::Completion& uploaded = f.completions[1].shown;
    // Tells an upload from an export, which reports its files as saved.
    QVERIFY(!uploaded.saved);
    QTEST(uploaded.scriptNaming, "naming");
    QCOMPARE(uploaded.unverified, (QStringList{"KV_1.js", "KV_1.png"}));
    // The first completion must not take on the unverified names that belong to the upload.
    QVERIFY(f.completions[0].shown.unverified.isEmpty());
    // Built from the gathered options, so ScriptName() ends in .dat only while the design still
    // keeps that name.
    const OutputFileSet names(document, f.wizard.GatherOptions());
    QList<CCompleteDlg::FileRole> roles;
    for (const CCompleteDlg::File& file : uploaded.files)
        roles << file.role;
    // In the order the files are to be listed. The WebP copy is not expected here, while
    // uploadPreparation(), which goes through the whole preparation first, does expect it.
    QList<CCompleteDlg::FileRole> expectedRoles{
        CCompleteDlg::FileRole::Script, CCompleteDlg::FileRole::PopupScript, CCompleteDlg::FileRole::Picture,
        CCompleteDlg::FileRole::MapPicture};
    const QString name = document.GetName();
    QStringList expectedNames{name + ".js", name + "_popup.js", names.PictureName(), names.TransparentName()};
    // A design that keeps .dat has one script instead of a loader and a popup script. The second
    // role goes, and the list of names is built anew with one entry fewer.
    if (names.ScriptName().endsWith(".dat")) {
        expectedRoles.removeAt(1);
        expectedNames = QStringList{name + ".dat", names.PictureName(), names.TransparentName()};
    }
    QCOMPARE(roles, expectedRoles);
    QCOMPARE(uploaded.Names(), expectedNames);
}

void TestPublishDlg::warningKnowsTheCloseAreas_data()
{
    QTest::addColumn<QList<LinkKind>>("areas");
    QTest::addColumn<bool>("warned");

    QTest::newRow("no areas") << QList<LinkKind>{} << true;
    QTest::newRow("a close area") << QList<LinkKind>{LinkKind::Close} << false;
    // Areas alone do not help: web and mail links leave the popup open, so the warning stays.
    QTest::newRow("links only") << QList<LinkKind>{LinkKind::Web, LinkKind::Mail} << true;
    QTest::newRow("a link and a close area") << QList<LinkKind>{LinkKind::Web, LinkKind::Close} << false;
}

// With the close button turned off, only a drawn close area spares the visitor; Next goes on either way.
void TestPublishDlg::warningKnowsTheCloseAreas()
{
    QFETCH(QList<LinkKind>, areas);
    QFETCH(bool, warned);

    CPopupDocument document;
    // The areas are drawn before the wizard is made and go through the same AddObject() as the
    // design's other objects.
    for (const LinkKind kind : areas) {
        auto area = std::make_unique<CAreaObject>();
        area->SetRect(QRect(0, 0, 10, 10));
        area->SetKind(kind);
        document.AddObject(std::move(area));
    }
    Fixture f(document);
    f.Steps(QStringLiteral("N"));
    Child<QTabWidget>(f.wizard, "optionsTabs")->setCurrentIndex(1);
    Click(Child<QAbstractButton>(f.wizard, "closeButtonCheck"));
    QCOMPARE(Child<QLabel>(f.wizard, "noWayToCloseText")->isVisible(), warned);
    // The text is only a warning. Next leads to the credentials page whether it shows or not.
    f.Steps(QStringLiteral("N"));
    QCOMPARE(VisiblePage(f.wizard), QStringLiteral("credentialsPage"));
}

void TestPublishDlg::exportWritesTheSet_data()
{
    QTest::addColumn<QString>("background");
    QTest::addColumn<QString>("transparentSuffix");
    // Which files of the set already lie in the folder: none when empty, otherwise "all", "webp"
    // or "page", which exportWritesTheSet() turns into names.
    QTest::addColumn<QString>("filesThere");
    QTest::addColumn<bool>("trailingSlash");

    QTest::newRow("png into an empty folder") << "sky.png"
                                              << ".gif"
                                              << "" << false;
    QTest::newRow("files of the same names replaced") << "sky.png"
                                                      << ".gif"
                                                      << "all" << false;
    // One published file is enough for the export to count as a replacement.
    QTest::newRow("only the WebP copy there") << "sky.png"
                                              << ".gif"
                                              << "webp" << false;
    // A page is not a published file, so this row must not count as a replacement, although the
    // page is removed.
    QTest::newRow("only a page there") << "sky.png"
                                       << ".gif"
                                       << "page" << false;
    // The slash must neither spoil the paths nor turn up as a different folder.
    QTest::newRow("folder with trailing slash") << "sky.png"
                                                << ".gif"
                                                << "" << true;
    // A GIF background would give the popup picture the copy's name.
    QTest::newRow("gif background") << "anim.GIF"
                                    << "_trans.gif"
                                    << "all" << false;
}

// A rule the page refuses keeps the wizard there, and nothing is exported, until it is put right.
void TestPublishDlg::refusedRulesKeepTheOptionsPage()
{
    QTemporaryDir folder;
    CPopupDocument document;
    QVERIFY(document.SetBackgroundPicture(Picture(QStringLiteral("sky.png"))));
    Fixture f(document, folder.path());
    PublishOptions stored;
    // Stopping for a period after a click needs a period. The repeat interval is off here, so the
    // page has to refuse the rule.
    stored.stopAfterClick = StopRule::ForPeriod;
    f.wizard.SetOptions(stored);
    // The box is ticked, so the last Next would ask for a folder. The count of 0 below shows that
    // the check comes before the chooser.
    f.Steps(QStringLiteral("NXN"));
    QCOMPARE(VisiblePage(f.wizard), QStringLiteral("optionsPage"));
    QCOMPARE(f.folderRequests, 0);
    QVERIFY(Child<QLabel>(f.wizard, "visitorsProblemText")->isVisible());

    // Turning on the repeat interval gives the rule its period, and the page accepts it.
    Click(Child<QAbstractButton>(f.wizard, "showEveryRadio"));
    // The box is still ticked from before, so one Next is enough to export.
    f.Steps(QStringLiteral("N"));
    QCOMPARE(f.folderRequests, 1);
    QCOMPARE(f.completions.size(), 1);
}

void TestPublishDlg::clickTriggerNamesItsOpener_data()
{
    QTest::addColumn<ShowTrigger>("trigger");
    QTest::addColumn<bool>("named");
    // Only this row expects a name; the other two triggers need no mark on the site's page.
    QTest::newRow("on a click") << ShowTrigger::OnClick << true;
    QTest::newRow("at once") << ShowTrigger::AtOnce << false;
    QTest::newRow("after inactivity") << ShowTrigger::AfterInactivity << false;
}

// The completion tells how to mark what opens the popup only when a click opens it.
void TestPublishDlg::clickTriggerNamesItsOpener()
{
    QFETCH(ShowTrigger, trigger);
    QFETCH(bool, named);
    QTemporaryDir folder;
    CPopupDocument document;
    QVERIFY(document.SetBackgroundPicture(Picture(QStringLiteral("sky.png"))));
    Fixture f(document, folder.path());
    PublishOptions stored;
    stored.showTrigger = trigger;
    stored.doNotPublish = true;
    f.wizard.SetOptions(stored);
    // With "Do not publish" stored, the second Next exports, and the completion can be read at
    // once.
    f.Steps(QStringLiteral("NN"));
    QCOMPARE(f.completions.size(), 1);
    // A click trigger is given the document's own name; for the others the member must be empty.
    QCOMPARE(f.completions[0].shown.clickOpener, named ? document.GetName() : QString());
}

void TestPublishDlg::exportWritesTheSet()
{
    QFETCH(QString, background);
    QFETCH(QString, transparentSuffix);
    QFETCH(QString, filesThere);
    QFETCH(bool, trailingSlash);

    QTemporaryDir folder;
    CPopupDocument document;
    QVERIFY(document.SetBackgroundPicture(Picture(background)));
    const QString name = document.GetName();
    // From the last dot onwards and with its case kept: anim.GIF gives .GIF, and the exported
    // picture must carry the same spelling.
    const QString extension = background.mid(background.lastIndexOf('.'));
    const QString picture = name + extension;
    const QString webp = name + ".webp";
    const QString script = name + ".js";
    const QString transparent = name + transparentSuffix;
    QStringList stale;
    if (filesThere == QLatin1String("all"))
        stale = QStringList{picture, webp, script, transparent, name + ".html"};
    else if (filesThere == QLatin1String("webp"))
        stale = QStringList{webp};
    else if (filesThere == QLatin1String("page"))
        stale = QStringList{name + ".html"};
    // The word is no valid picture, so the size checks further down fail if a file was left in
    // place.
    for (const QString& file : stale)
        QVERIFY(WriteAll(folder.filePath(file), "stale"));

    Fixture f(document, folder.path() + (trailingSlash ? "/" : ""));
    // Set to true beforehand, so a false after the export shows that the wizard looked into the
    // folder and did not keep the old answer.
    f.wizard.SetRepublishing(true);
    Click(Child<QAbstractButton>(f.wizard, "closeAfterRadio"));
    Type(f.wizard, "closeSecondsEdit", QStringLiteral("9"));
    // To the options page, tick "Do not publish", and Next again to export. The timeout was filled
    // in before the walk.
    f.Steps(QStringLiteral("NXN"));

    // The list has no page in it, so a name.html that lay in the folder must be gone afterwards.
    QStringList expected{picture, webp, name + "_popup.js", script, transparent};
    expected.sort();
    QCOMPARE(Entries(folder.path()), expected);
    QImage written(folder.filePath(picture));
    QCOMPARE(written.size(), QSize(30, 20));
    // The format is named, so a file that holds something other than WebP does not load and has no
    // size.
    QCOMPARE(QImage(folder.filePath(webp), "webp").size(), QSize(30, 20));
    // "Files replaced" only where a published file of one of these names was there before, even for a
    // design that was published elsewhere already; a left-over page is not one of them.
    const bool replaced = filesThere == QLatin1String("all") || filesThere == QLatin1String("webp");
    // Worked out from what lay in the folder: true for "all" and "webp", false for the page alone
    // and for an empty folder.
    QCOMPARE(f.wizard.IsRepublishing(), replaced);
    QCOMPARE(ReadAll(folder.filePath(transparent)), ReadAll(kTransparentPicture));
    // The script carries the pages as they were at the moment of export: closing after 9 s, the rest as a
    // new design has it, the picture's size.
    const QString filled =
        QStringList{picture, transparent, name, "true", "false", "0", "9000", "0", "0", "center", "30x20"}
            .join(QLatin1Char('|'));
    // In the template's order TIMEOUT_ENABLED is true, the two cookie values are false and 0, and
    // TIME_OUT is 9000 for the 9 seconds typed.
    QCOMPARE(QString::fromUtf8(ReadAll(folder.filePath(name + "_popup.js"))), filled);

    QVERIFY(f.errors.isEmpty());
    QCOMPARE(f.completions.size(), 1);
    QVERIFY(f.completions[0].saved);
    // The order matters here: the scripts first, then the pictures. The folder listing above was
    // compared in sorted order.
    QCOMPARE(f.completions[0].files, (QStringList{script, name + "_popup.js", picture, webp, transparent}));
    // A successful export ends the wizard, with the same result a finished upload gives.
    QVERIFY(!f.wizard.isVisible());
    QCOMPARE(f.wizard.result(), int(QDialog::Accepted));
}

// A design whose line on the site's pages names its .dat script keeps that name, and the size on the
// page it was given; neither is on a page of the wizard.
void TestPublishDlg::exportKeepsTheDesignsScriptName()
{
    QTemporaryDir folder;
    CPopupDocument document;
    QVERIFY(document.SetBackgroundPicture(Picture(QStringLiteral("sky.png"))));
    PublishOptions options;
    options.scriptAsDat = true;
    // Half the picture's width of 30, which makes the export write a second, sharp copy of each
    // picture.
    options.pageWidth = 15;
    Fixture f(document, folder.path());
    f.wizard.SetOptions(options);
    f.Steps(QStringLiteral("NXN"));

    const QString name = document.GetName();
    // Two sizes in two formats, the transparent picture and a single .dat script. No _popup.js is
    // written beside it.
    QStringList expected{name + ".png",     name + "_2x.png", name + ".webp",
                         name + "_2x.webp", name + ".gif",    name + ".dat"};
    expected.sort();
    QCOMPARE(Entries(folder.path()), expected);
    QCOMPARE(f.completions.size(), 1);
    QCOMPARE(f.completions[0].files, (QStringList{name + ".dat", name + ".png", name + "_2x.png",
                                                  name + ".webp", name + "_2x.webp", name + ".gif"}));
    // The export must not change the setting, or the next one would write a script under another
    // name.
    QVERIFY(f.wizard.GatherOptions().scriptAsDat);
}

void TestPublishDlg::exportFailureIsReported_data()
{
    QTest::addColumn<bool>("withPicture");
    QTest::addColumn<bool>("scriptNameTaken");
    // The end of the message. The start, with the folder and the document's name, is the same for
    // both rows and is checked in the test.
    QTest::addColumn<QString>("detail");

    QTest::newRow("document without picture") << false << false << "The design has no picture.";
    // A file cannot be written over a folder, so this row gets past the check for a picture and
    // fails only while writing.
    QTest::newRow("script name taken by a folder") << true << true << ".js: Is a directory";
}

void TestPublishDlg::exportFailureIsReported()
{
    QFETCH(bool, withPicture);
    QFETCH(bool, scriptNameTaken);
    QFETCH(QString, detail);

    QTemporaryDir folder;
    CPopupDocument document;
    if (withPicture)
        QVERIFY(document.SetBackgroundPicture(Picture(QStringLiteral("sky.png"))));
    const OutputFileSet files(document);
    // Made under the exact name the export will use, which OutputFileSet works out from the
    // document.
    if (scriptNameTaken)
        QVERIFY(QDir(folder.path()).mkdir(files.ScriptName()));

    Fixture f(document, folder.path());
    f.Steps(QStringLiteral("NXN"));

    // The message, then the file that failed and why.
    QCOMPARE(f.errors.size(), 1);
    QVERIFY2(f.errors[0].startsWith(QStringLiteral("Error while exporting files.\n") +
                                    QDir::toNativeSeparators(folder.path()) + '/' + document.GetName()),
             qPrintable(f.errors[0]));
    QVERIFY2(f.errors[0].endsWith(detail), qPrintable(f.errors[0]));
    // Nothing of the new set is left behind.
    QCOMPARE(Entries(folder.path()), scriptNameTaken ? QStringList{files.ScriptName()} : QStringList());
    QVERIFY(f.completions.isEmpty());
    QVERIFY(!QFile::exists(files.PagePath(folder.path())));
    // An export that fails closes the wizard too. A failed upload preparation, in contrast, keeps
    // it open.
    QVERIFY(!f.wizard.isVisible());
    QCOMPARE(f.wizard.result(), int(QDialog::Accepted));
}

void TestPublishDlg::uploadPreparation()
{
    QTemporaryDir temp;
    // Has to come before PrivateTempFolder::Path(), which would otherwise give the folder of the
    // real temporary directory.
    const EnvironmentOverride tempFolder("TMPDIR", temp.path());
    const QString privateFolder = PrivateTempFolder::Path();
    QVERIFY(!privateFolder.isEmpty());

    CPopupDocument document;
    QVERIFY(document.SetBackgroundPicture(Picture(QStringLiteral("anim.gif"))));
    const OutputFileSet files(document);
    Fixture f(document);
    // Two steps to the credentials, both texts, one step to the FTP page and one more to start the
    // upload.
    f.Steps(QStringLiteral("NNSUNN"));

    // Every file of the set, the popup's script and then the loader last; the page has no place on the
    // site.
    const QString name = document.GetName();
    const QString upload = QStringList{privateFolder,           files.PictureName(), files.WebpName(),
                                       files.TransparentName(), name + "_popup.js",  name + ".js"}
                               .join('|');
    // One entry, compared as a whole: the folder and then the files, in the order they are to be
    // sent. Sending the loader last means it never names a popup script that is not there yet.
    QCOMPARE(f.ftp.uploads, QStringList{upload});
    QStringList expected{files.PictureName(), files.WebpName(), name + "_popup.js", name + ".js",
                         files.TransparentName()};
    expected.sort();
    // Here only the presence of the files counts, so both lists are sorted. No page may be among
    // them.
    QCOMPARE(Entries(privateFolder), expected);
    QCOMPARE(ReadAll(files.TransparentPath(privateFolder)), ReadAll(kTransparentPicture));
    // Preparing the files does not end the wizard. It waits for FinishUpload(), which is called
    // below in place of the FTP page.
    QVERIFY(f.wizard.isVisible());
    QVERIFY(f.completions.isEmpty());

    // No names are passed, so no file is reported as unverified.
    f.wizard.FinishUpload();
    QVERIFY(!f.wizard.isVisible());
    QCOMPARE(f.wizard.result(), int(QDialog::Accepted));
    QCOMPARE(f.completions.size(), 1);
    QVERIFY(!f.completions[0].saved);
    // The completion lists the scripts first, unlike the order of sending, in which they come
    // last.
    QCOMPARE(f.completions[0].files, (QStringList{name + ".js", name + "_popup.js", files.PictureName(),
                                                  files.WebpName(), files.TransparentName()}));
    QVERIFY(f.errors.isEmpty());
}

void TestPublishDlg::uploadPreparationStops_data()
{
    QTest::addColumn<bool>("withPicture");
    // What stands in the way: a folder with the script's name, a temporary path that cannot be
    // made, or nothing, where the lack of a picture is enough.
    QTest::addColumn<QString>("obstacle");

    QTest::newRow("document without picture") << false << "";
    QTest::newRow("script name taken by a folder") << true << "script";
    // Root passes any permission check: only a path that cannot exist stops it.
    QTest::newRow("temporary folder under a regular file") << true << "temp";
}

// The user is told, the wizard stays on its last page with its buttons, and once the obstacle has gone
// "Next>>" uploads.
void TestPublishDlg::uploadPreparationStops()
{
    QFETCH(bool, withPicture);
    QFETCH(QString, obstacle);

    QTemporaryDir temp;
    // Not const, since the "temp" row points it at a path that cannot exist and later back again.
    EnvironmentOverride tempFolder("TMPDIR", temp.path());
    // Asked for while TMPDIR is still good. The folder must exist by now, because mkdir() below
    // makes no missing parents.
    const QString privateFolder = PrivateTempFolder::Path();
    QVERIFY(!privateFolder.isEmpty());

    CPopupDocument document;
    if (withPicture)
        QVERIFY(document.SetBackgroundPicture(Picture(QStringLiteral("sky.png"))));
    const QString scriptFolder = OutputFileSet(document).ScriptPath(privateFolder);
    if (obstacle == QLatin1String("script"))
        QVERIFY(QDir().mkdir(scriptFolder));
    if (obstacle == QLatin1String("temp")) {
        QVERIFY(WriteAll(temp.filePath(QStringLiteral("file")), "not a folder"));
        // A regular file cannot have children, so no folder can be made at this path, whoever runs
        // the test.
        tempFolder.Set(temp.filePath(QStringLiteral("file/temp")));
    }
    Fixture f(document);
    f.Steps(QStringLiteral("NNSUNN"));

    // The set has to be complete before anything is handed over, so a failed preparation starts no
    // upload.
    QVERIFY(f.ftp.uploads.isEmpty());
    QCOMPARE(f.errors.size(), 1);
    QVERIFY2(f.errors[0].startsWith(QStringLiteral("Error while exporting files.")), qPrintable(f.errors[0]));
    QCOMPARE(VisiblePage(f.wizard), QStringLiteral("ftpPage"));
    QVERIFY(f.wizard.isVisible());
    // Both buttons stay usable, so the user can try again or go back to change something.
    QVERIFY(Next(f.wizard)->isEnabled());
    QVERIFY(Prev(f.wizard)->isEnabled());
    QVERIFY(f.completions.isEmpty());

    // A missing picture cannot be put right from within the wizard, so this row ends here.
    if (!withPicture)
        return;
    // The removal is always tried, but it has to succeed only in the row that made the folder.
    QVERIFY(QDir().rmdir(scriptFolder) || obstacle != QLatin1String("script"));
    tempFolder.Set(temp.path());
    // The wizard still stands on the FTP page, so one Next is the whole second attempt.
    f.Steps(QStringLiteral("N"));
    QCOMPARE(f.ftp.uploads.size(), 1);
    // Still the one error of the first attempt: the second one reported nothing.
    QCOMPARE(f.errors.size(), 1);
}

void TestPublishDlg::passwordNoticeIsSeen_data()
{
    QTest::addColumn<bool>("save");
    QTest::addColumn<QString>("password");
    // Each entry starts with the page that was on screen, so the text also fixes the moment of the
    // notice.
    QTest::addColumn<QStringList>("notices");

    // These tests run without a keyring.
    QTest::newRow("saved without a keyring")
        << true << "secret"
        << QStringList{"credentialsPage: The password was not saved: no keyring is available."};
    // Without the box ticked nothing is to be saved, so there is nothing to tell, although a
    // password was typed.
    QTest::newRow("not to be saved") << false << "secret" << QStringList{};
    // An empty password is not worth a notice even when saving was asked for.
    QTest::newRow("no password to save") << true << "" << QStringList{};
}

// The page that says it is left as the notice comes: the user is told before the wizard goes on.
void TestPublishDlg::passwordNoticeIsSeen()
{
    QFETCH(bool, save);
    QFETCH(QString, password);

    CPopupDocument document;
    Fixture f(document);
    f.Steps(QStringLiteral("NNSU"));
    Type(f.wizard, "passwordEdit", password);
    // Clicked only where the row wants saving, as the box starts out unticked.
    if (save)
        Click(Child<QAbstractButton>(f.wizard, "saveCredentialsCheck"));
    f.Steps(QStringLiteral("N"));

    QTEST(f.notices, "notices");
    QCOMPARE(VisiblePage(f.wizard), QStringLiteral("ftpPage"));
    // A password that could not be saved is still used for this connection.
    QCOMPARE(f.ftp.connects, QStringList{kServer + "|" + kUser + "|" + password});
    QVERIFY(f.errors.isEmpty());

    // Told again each time it happens again.
    f.Steps(QStringLiteral("PN"));
    // Back to the credentials and on again tries to save once more: two notices in all where there
    // was one, and still none in the other rows.
    QCOMPARE(f.notices.size(), save && !password.isEmpty() ? 2 : 0);
}

// Written out in place of QTEST_MAIN because the keyring and the session have to be dealt with
// around the making of the application.
int main(int argc, char** argv)
{
    // Comes before the application object, so no part of Qt can have reached the user's keyring by
    // then.
    HideUserKeyring();
    QApplication app(argc, argv);
    // Made before the test object and destroyed after it, so it is in force for as long as any
    // test runs.
    IsolatedSession session;
    TestPublishDlg test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_publishdlg.moc"
