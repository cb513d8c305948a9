// SPDX-License-Identifier: GPL-3.0-or-later
// The program in German: its own catalogue and Qt's, loaded for a German locale, translate every menu,
// dialog, wizard page and message; in English nothing is translated.

#include "app/Translations.h"
#include "canvas/CDesignWnd.h"
#include "canvas/CanvasObjectAccessible.h"
#include "gallery/CImagesPreview.h"
#include "model/CAreaObject.h"
#include "output/DesignFile.h"
#include "platform/PictureLoader.h"
#include "publish/CPositionDlg.h"
#include "publish/CSettingsDlg.h"
#include "res/CommandIds.h"
#include "tests/Catalogue.h"
#include "tests/IsolatedSession.h"
#include "tests/PageFit.h"
#include "tests/ProgramWindows.h"

#include <QAccessible>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFontInfo>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabBar>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <memory>
#include <utility>

namespace {

// The English source texts of the German catalogue, as they read on the screen.
QStringList SourceTexts(QString* error)
{
    QStringList sources;
    // The sources go through the same Plain as the texts found on the screen in noEnglishTextLeft,
    // so that the two can be compared.
    for (const Message& message :
         ReadCatalogue(QStringLiteral(QUILLORY_SOURCE_DIR "/translations/quillory_de.ts"), error))
        sources << Plain(message.source);
    return sources;
}

// Texts that read the same in both languages.
const QStringList kSameInGerman = {QStringLiteral("OK"), QStringLiteral("Quillory"),
                                   QStringLiteral("Quillory Version 1.0"), QStringLiteral("Text"),
                                   QStringLiteral("NUM")};

// The texts of the menu bar's titles or of a menu's items.
QString ActionTexts(const QWidget* menus)
{
    QStringList texts;
    // A separator has an empty text, which is why the expected strings show two bars in a row
    // where a menu has a dividing line.
    for (const QAction* action : menus->actions())
        texts << action->text();
    return texts.join(QLatin1Char('|'));
}

// Finds a child by object name and returns its title, current choice or text, depending on the
// type. A missing child gives "<no name>" with the name filled in, so the row fails and says what
// was not found instead of crashing on null.
template <typename T> QString TextOf(QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QLatin1String(name));
    if (!child)
        return QStringLiteral("<no %1>").arg(QLatin1String(name));
    // The branches must be chosen at compile time: a QGroupBox has no text(), so an ordinary if
    // would not compile.
    if constexpr (std::is_base_of_v<QGroupBox, T>)
        return child->title();
    else if constexpr (std::is_base_of_v<QComboBox, T>)
        return child->currentText();
    else
        return child->text();
}

QString ErrorOfMissingPicture()
{
    QByteArray data;
    QString error;
    // Should the reading succeed, the empty result makes the caller's comparison fail.
    if (PictureLoader::ReadFile(QStringLiteral("/nonexistent/picture.png"), data, &error))
        return {};
    return error;
}

QString ErrorOfNonDesign()
{
    DesignData design;
    QString error;
    // Refused, as it must be: the reason is what is wanted.
    if (DesignFile::Read(QByteArrayLiteral("PK\x03\x04 but not a design"), design, &error))
        return {};
    return error;
}

// The Undo and Redo items with a step to undo, with one to redo, and with none.
QString UndoTexts(CMainFrame& frame)
{
    QUndoStack& stack = frame.Canvas()->UndoStack();
    // A bare command changes nothing when undone or redone; just its text is needed. That text is
    // given in German because the items insert it as it stands.
    auto* step = new QUndoCommand;
    step->setText(QStringLiteral("Link #1 verschieben"));
    stack.push(step);
    // The items are read straight after the stack changes, without opening the menu, so their
    // texts have to follow the stack at once.
    const QString undo = frame.MenuAction(Id::EditUndo)->text();
    stack.undo();
    const QString redo = frame.MenuAction(Id::EditRedo)->text();
    // Deletes the step, so the last reading shows Undo without one and nothing is left behind for
    // later tests.
    stack.clear();
    return undo + QLatin1Char('|') + redo + QLatin1Char('|') + frame.MenuAction(Id::EditUndo)->text();
}

} // namespace

// The German tests share one set of windows, built once and altered as they go, while englishStays
// builds its own. QTest runs the slots in the order they are declared, so the English rows come
// last, when the German windows are no longer needed.
class TestTranslations : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void germanTexts_data();
    void germanTexts();
    void noEnglishTextLeft();
    void labelsFitTheMainButtons();
    void wizardPagesShowTheirControlsWhole();
    void englishStays_data();
    void englishStays();

private:
    // Created once the German catalogues are installed, so that the windows are built with German
    // texts.
    std::unique_ptr<ProgramWindows> m_windows;
};

void TestTranslations::initTestCase()
{
    // Install answers true when it has loaded a translation; for English locales englishStays
    // expects false.
    QVERIFY(Translations::Install(QLocale(QStringLiteral("de_DE"))));
    m_windows = std::make_unique<ProgramWindows>();
}

void TestTranslations::cleanupTestCase()
{
    // The windows go first, so that the German ones are not around when the language changes.
    m_windows.reset();
    Translations::Install(QLocale::c());
}

// Runs after initTestCase: each row reads its text from the German windows.
void TestTranslations::germanTexts_data()
{
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("german");
    ProgramWindows& w = *m_windows;
    QWidget& wizard = w.wizard;
    QTest::newRow("menu bar") << ActionTexts(w.frame.menuBar())
                              << QStringLiteral("&Datei|&Bearbeiten|&Ansicht|&Zeichnen|Te&xt|&Hilfe");
    // Listed in the order of the menu bar, because the loop below pairs these entries with the
    // menus by position.
    const std::pair<const char*, QString> menus[] = {
        {"File menu",
         QStringLiteral(
             "&Neu aus Bild…|Ö&ffnen…|Bilder &hinzufügen…|&Zuletzt geöffnet|&Speichern|"
             "Speichern &unter…|Als neues &Popup speichern…||&Vorschau…|V&eröffentlichen…||&Beenden")},
        {"Edit menu",
         QStringLiteral(
             "&Rückgängig|&Wiederherstellen||&Ausschneiden|&Kopieren|E&infügen|&Duplizieren|&Löschen||"
             "Direkt &bearbeiten|&Verknüpfung…|A&ussehen…")},
        {"View menu",
         QStringLiteral("Zoom: 100 %||Ver&größern|Ver&kleinern|&Originalgröße|An &Fenster anpassen")},
        {"Draw menu", QStringLiteral("&Pfeil|&Rechteck|&Kreis|&Vieleck|&Text|&Schaltfläche|&Form||&Bild…")},
        {"Text menu",
         QStringLiteral("&Linksbündig|&Zentriert|&Rechtsbündig|Zeilen&abstand||&Umriss|Umriss&farbe…||"
                        "&Schatten|Schatten&versatz|Schatten&weichzeichnung|Schattenfar&be…")},
        {"Help menu", QStringLiteral("Quillory-&Hilfe|Ü&ber Quillory…")},
    };
    // Counts along with the table: File is menu 0 and Help is menu 5. A menu inserted in the bar
    // needs its entry at the same place here.
    int position = 0;
    for (const auto& [name, german] : menus)
        QTest::newRow(name) << ActionTexts(w.Menu(position++)) << german;
    QTest::newRow("Save status prompt")
        << w.frame.MenuAction(Id::FileSave)->statusTip() << QStringLiteral("Den Entwurf speichern");
    QTest::newRow("link area tool tip")
        << w.frame.ToolbarAction(Id::DrawRectangle)->toolTip() << QStringLiteral("Linkbereich");
    QTest::newRow("idle status") << w.frame.MessagePane()->text() << QStringLiteral("Bereit");
    QTest::newRow("Publish button") << TextOf<QPushButton>(w.frame, "publishButton")
                                    << QStringLiteral("Veröffentlichen");
    QTest::newRow("About title") << w.about.windowTitle() << QStringLiteral("Über Quillory");
    QTest::newRow("link dialog title") << w.link.windowTitle() << QStringLiteral("Link-Eigenschaften");
    QTest::newRow("close link") << TextOf<QRadioButton>(w.link, "closeLinkRadio")
                                << QStringLiteral("Link zum &Schließen");
    QTest::newRow("address label") << TextOf<QLabel>(w.link, "urlLabel") << QStringLiteral("&Hyperlink-URL:");
    QTest::newRow("screen reader label")
        << TextOf<QLabel>(w.link, "linkTextLabel") << QStringLiteral("&Text für Bildschirmleser");
    QTest::newRow("wizard title") << wizard.windowTitle() << QStringLiteral("Popup veröffentlichen");
    QTest::newRow("wizard buttons") << QStringList{TextOf<QPushButton>(wizard, "cancelButton"),
                                                   TextOf<QPushButton>(wizard, "prevButton"),
                                                   TextOf<QPushButton>(wizard, "nextButton")}
                                           .join(QLatin1Char('|'))
                                    << QStringLiteral("Abbrechen|<< &Zurück|&Weiter>>");
    // The visible labels carry arrows and an ampersand, which a screen reader would stumble over;
    // the accessible names must be the bare words.
    QTest::newRow("wizard buttons for screen readers")
        << wizard.findChild<QPushButton*>(QStringLiteral("prevButton"))->accessibleName() + QLatin1Char('|') +
               wizard.findChild<QPushButton*>(QStringLiteral("nextButton"))->accessibleName()
        << QStringLiteral("Zurück|Weiter");
    const auto* targets = w.link.findChild<QComboBox*>(QStringLiteral("targetList"));
    // A failure here leaves the function, so the rows after it are not added.
    QVERIFY(targets);
    QStringList targetTexts;
    for (int i = 0; i < targets->count(); ++i)
        targetTexts << targets->itemText(i);
    // The HTML target names in brackets are values and stay as they are; only the words around
    // them are translated.
    QTest::newRow("link targets") << targetTexts.join(QLatin1Char('|'))
                                  << QStringLiteral(
                                         "Dasselbe Fenster (_self)|Neues Fenster oder neuer Tab (_blank)|"
                                         "Medienleiste alter Browser (_media)|"
                                         "Übergeordneter Rahmen (_parent)|Ganzes Fenster (_top)");
    // An area without a document is enough: the description is made from kind, address, position
    // 10, 20 and size 100 by 25.
    CAreaObject area;
    area.SetRect(QRect(10, 20, 100, 25));
    area.SetKind(LinkKind::Web);
    area.SetAddress(QStringLiteral("https://example.org/"));
    QTest::newRow("link area for screen readers")
        << CanvasObjectAccessible::Describe(area)
        << QStringLiteral("Weblink zu https://example.org/, 10, 20, 100 mal 25");
    // Asks through the accessibility interface, the way a screen reader gets the name.
    QTest::newRow("gallery for screen readers")
        << QAccessible::queryAccessibleInterface(w.frame.Gallery())->text(QAccessible::Name)
        << QStringLiteral("Hintergrundbilder");
    // The blank at the end belongs to the title and has to be kept in the translation.
    QTest::newRow("horizontal group")
        << TextOf<QGroupBox>(wizard, "horizontalGroup") << QStringLiteral("&Horizontale Ausrichtung ");
    QTest::newRow("offset unit") << TextOf<QLabel>(wizard, "horizontalText")
                                 << QStringLiteral("Pixel von der Mitte.");
    const auto* tabs = wizard.findChild<QTabWidget*>(QStringLiteral("optionsTabs"));
    QVERIFY(tabs);
    QStringList tabTexts;
    for (int tab = 0; tab < tabs->count(); ++tab)
        tabTexts << tabs->tabText(tab);
    QTest::newRow("options tabs") << tabTexts.join(QLatin1Char('|'))
                                  << QStringLiteral("Schließen, wie&derholen|&Anzeige|Ar&t|Besuche&r|W&o");
    QTest::newRow("no way to close") << TextOf<QLabel>(wizard, "noWayToCloseText")
                                     << QStringLiteral("Besucher können dieses Popup nicht schließen.");
    const auto* triggers = wizard.findChild<QComboBox*>(QStringLiteral("showTriggerList"));
    QVERIFY(triggers);
    // Taken by position, the fourth choice, so this row has to change if the list is reordered.
    QTest::newRow("exit intent") << triggers->itemText(3)
                                 << QStringLiteral("Wenn der Mauszeiger das Fenster verlässt");
    const auto* kinds = wizard.findChild<QComboBox*>(QStringLiteral("kindList"));
    QVERIFY(kinds);
    QStringList kindTexts;
    for (int index = 0; index < kinds->count(); ++index)
        kindTexts << kinds->itemText(index);
    QTest::newRow("kinds") << kindTexts.join(QLatin1Char('|'))
                           << QStringLiteral("Zentriertes Fenster|Einblendung in der Ecke|Leiste|Vollbild");
    QTest::newRow("server label") << TextOf<QLabel>(wizard, "serverLabel")
                                  << QStringLiteral("FTP-&Servername:");
    QTest::newRow("folder label") << TextOf<QLabel>(wizard, "selectDirectoryLabel")
                                  << QStringLiteral("&Ordner auswählen:");
    QTest::newRow("host key question")
        << w.hostKey->text() << QStringLiteral("Dieser Computer war noch nie mit host verbunden.");
    QTest::newRow("trust button") << w.hostKey->button(QMessageBox::Yes)->text()
                                  << QStringLiteral("&Vertrauen");
    // This label comes from Qt's catalogue and not from the program's, so the row fails if only
    // the program's own was loaded.
    QTest::newRow("host key Cancel (Qt's own)")
        << w.hostKey->button(QMessageBox::Cancel)->text() << QStringLiteral("Abbrechen");
    QTest::newRow("completion heading") << TextOf<QLabel>(w.completion, "headingText")
                                        << QStringLiteral("Folgende Dateien wurden hochgeladen:");
    QTest::newRow("Finish button") << TextOf<QPushButton>(w.completion, "finishButton")
                                   << QStringLiteral("&Fertigstellen");
    QTest::newRow("Undo with its step")
        << UndoTexts(w.frame)
        << QStringLiteral(
               "&Rückgängig: Link #1 verschieben|&Wiederherstellen: Link #1 verschieben|&Rückgängig");
    QTest::newRow("Copy button") << TextOf<QPushButton>(w.completion, "copyButton")
                                 << QStringLiteral("&Kopieren");
    QTest::newRow("minutes unit") << TextOf<QComboBox>(wizard, "repeatUnitList") << QStringLiteral("Minuten");
    QTest::newRow("missing picture") << ErrorOfMissingPicture()
                                     << QStringLiteral("Die Datei existiert nicht.");
    QTest::newRow("not a design") << ErrorOfNonDesign()
                                  << QStringLiteral("Die Datei ist kein Quillory-Entwurf.");
    // Need not outlive this function: the row stores the button's text, not the button.
    const QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Discard);
    QTest::newRow("Discard (Qt's own)")
        << box.button(QMessageBox::Discard)->text() << QStringLiteral("Verwerfen");
}

void TestTranslations::germanTexts()
{
    QFETCH(QString, shown);
    QFETCH(QString, german);
    // Compares strings collected while the rows were built, so later changes to the windows do not
    // affect it.
    QCOMPARE(shown, german);
}

void TestTranslations::noEnglishTextLeft()
{
    QString error;
    const QStringList sources = SourceTexts(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    // With an empty or unreadable catalogue no text could be recognised as English and the test
    // would pass without checking anything.
    QVERIFY(sources.size() > 100);
    QList<QWidget*> windows = m_windows->Dialogs();
    // The main window is added by hand, since the list of dialogs does not serve for it.
    windows << &m_windows->frame;
    QStringList untranslated;
    int seen = 0;
    for (QWidget* window : windows) {
        for (QWidget* widget : WithChildren(window)) {
            for (const QString& text : ShownTexts(widget)) {
                ++seen;
                const QString plain = Plain(text);
                // A text counts as untranslated if it equals an English source and is not one that
                // reads the same in German. "Text" is therefore let through, and so is anything
                // the catalogue does not know, such as a number or a typed value.
                if (sources.contains(plain) && !kSameInGerman.contains(plain))
                    untranslated << QStringLiteral("%1 in %2").arg(plain, widget->objectName());
            }
        }
    }
    // Makes sure the walk through the windows really found texts; an empty walk would report
    // nothing untranslated.
    QVERIFY(seen > 100);
    untranslated.removeDuplicates();
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1String("\n"))));
}

// A longer word makes the Publish and Preview buttons wider, in the desktop's font; the left panel
// makes room for both side by side.
void TestTranslations::labelsFitTheMainButtons()
{
    m_windows->frame.resize(800, 600);
    m_windows->frame.show();
    // The layouts give the buttons their final sizes when the window is shown, so measuring has to
    // wait for that.
    QVERIFY(QTest::qWaitForWindowExposed(&m_windows->frame));
    auto* publish = m_windows->frame.findChild<QPushButton*>(QStringLiteral("publishButton"));
    auto* preview = m_windows->frame.findChild<QPushButton*>(QStringLiteral("previewButton"));
    for (QPushButton* button : {publish, preview}) {
        QVERIFY2(button->width() >= 68, qPrintable(button->objectName()));
        // The label must leave at least 8 pixels of the button's width: a button 120 wide can hold
        // 112 pixels of text.
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= button->width() - 8,
                 qPrintable(button->objectName()));
        // QFontInfo gives the size actually used in pixels; QFont::pixelSize would be -1 for a
        // font set in points.
        QCOMPARE(QFontInfo(button->font()).pixelSize(), QFontInfo(QApplication::font()).pixelSize());
    }
    // Both positions are relative to the buttons' parent, so this comparison relies on the two
    // having the same one.
    QVERIFY(publish->geometry().right() < preview->geometry().left());
    QVERIFY(preview->geometry().right() < preview->parentWidget()->width());
    m_windows->frame.hide();
}

// The German texts are longer; the wizard's pages keep their size with every message and choice shown.
void TestTranslations::wizardPagesShowTheirControlsWhole()
{
    QWidget& wizard = m_windows->wizard;
    auto* position = wizard.findChild<CPositionDlg*>();
    position->SetPictureSize(QSize(300, 200));
    auto* options = wizard.findChild<CSettingsDlg*>();
    options->SetScriptAsDat(true);
    wizard.findChild<QCheckBox*>(QStringLiteral("publishAsJsCheck"))->setChecked(true);
    // Without a close button the warning noWayToCloseText has to appear, and it takes room from
    // the options page; the loop over the tabs checks that it is there.
    wizard.findChild<QCheckBox*>(QStringLiteral("closeButtonCheck"))->setChecked(false);
    wizard.show();
    QVERIFY(QTest::qWaitForWindowExposed(&wizard));
    auto* stack = wizard.findChild<QStackedWidget*>(QStringLiteral("pageStack"));
    // Both page widths must bring up pageWidthMessage, so the page is measured with the message
    // taking its space.
    for (const int width : {3999, 0}) {
        wizard.findChild<QSpinBox*>(QStringLiteral("pageWidthEdit"))->setValue(width);
        stack->setCurrentWidget(position);
        // Lets pending layout work finish; otherwise the controls would be measured at their old
        // places.
        QCoreApplication::processEvents();
        QVERIFY(wizard.findChild<QWidget*>(QStringLiteral("pageWidthMessage"))->isVisible());
        // Comparing the joined list with an empty string makes a failure print which controls are
        // cut.
        QCOMPARE(ControlsCut(*position).join(QLatin1Char(' ')), QString());
    }
    stack->setCurrentWidget(options);
    auto* tabs = wizard.findChild<QTabWidget*>(QStringLiteral("optionsTabs"));
    // Controls on a tab that is not current are hidden, so each tab is brought forward before it
    // is measured.
    for (int tab = 0; tab < tabs->count(); ++tab) {
        tabs->setCurrentIndex(tab);
        QCoreApplication::processEvents();
        QVERIFY(wizard.findChild<QWidget*>(QStringLiteral("noWayToCloseText"))->isVisible());
        QCOMPARE(ControlsCut(*options).join(QLatin1Char(' ')), QString());
    }
    // Each moment shows its own field beside the list.
    auto* trigger = wizard.findChild<QComboBox*>(QStringLiteral("showTriggerList"));
    // The list's own tab has to be in front, or the fields that change with the choice would stay
    // hidden and go unchecked.
    tabs->setCurrentWidget(wizard.findChild<QWidget*>(QStringLiteral("displayTab")));
    for (int index = 0; index < trigger->count(); ++index) {
        trigger->setCurrentIndex(index);
        QCoreApplication::processEvents();
        const QString cut = ControlsCut(*options).join(QLatin1Char(' '));
        // Names the choice as well as the controls, since the same field may be whole for one
        // choice and cut for another.
        QVERIFY2(cut.isEmpty(), qPrintable(trigger->currentText() + QStringLiteral(": ") + cut));
    }
    // Back to the first choice, so that the checks below start from the usual state.
    trigger->setCurrentIndex(0);
    // Every tab's title shows, without arrows to scroll the row of tabs.
    QVERIFY(tabs->tabBar()->sizeHint().width() <= tabs->width());
    // Each kind explains itself under the list.
    auto* kinds = wizard.findChild<QComboBox*>(QStringLiteral("kindList"));
    tabs->setCurrentWidget(wizard.findChild<QWidget*>(QStringLiteral("kindTab")));
    for (int index = 0; index < kinds->count(); ++index) {
        kinds->setCurrentIndex(index);
        QCoreApplication::processEvents();
        const QString cut = ControlsCut(*options).join(QLatin1Char(' '));
        QVERIFY2(cut.isEmpty(), qPrintable(kinds->currentText() + QStringLiteral(": ") + cut));
    }
    // The wizard is shared, so the kind is put back like the trigger above.
    kinds->setCurrentIndex(0);
    wizard.hide();
}

void TestTranslations::englishStays_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("C") << QStringLiteral("C");
    QTest::newRow("en_US") << QStringLiteral("en_US");
    QTest::newRow("en_GB") << QStringLiteral("en_GB");
}

void TestTranslations::englishStays()
{
    QFETCH(QString, locale);
    // For an English locale Install reports that nothing was loaded. It must also take out the
    // German catalogues that initTestCase put in place, or the texts below would still be German.
    QVERIFY(!Translations::Install(QLocale(locale)));
    // New windows are needed because the shared ones were built in German.
    ProgramWindows windows;
    QCOMPARE(ActionTexts(windows.frame.menuBar()), QStringLiteral("&File|&Edit|&View|&Draw|Te&xt|&Help"));
    QCOMPARE(windows.wizard.windowTitle(), QStringLiteral("Publish Popup"));
    // Qt's own button is checked too, since its German comes from a separate catalogue that must
    // be gone as well.
    QCOMPARE(windows.hostKey->button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
    QCOMPARE(ErrorOfMissingPicture(), QStringLiteral("The file does not exist."));
    // The German catalogues are gone again, not just left behind the English.
    QVERIFY(Translations::Install(QLocale(QStringLiteral("de_DE"))));
    // Goes from German to English within one row, so the removal is tried for every locale and not
    // just for the first row, which finds German installed.
    QVERIFY(!Translations::Install(QLocale(locale)));
    // The message is made anew at each call, so it tells the language in force now without
    // building the windows again.
    QCOMPARE(ErrorOfMissingPicture(), QStringLiteral("The file does not exist."));
}

// Written out instead of using QTEST_MAIN, because the keyring has to be hidden before the
// application object exists and the session set up before the test.
int main(int argc, char** argv)
{
    HideUserKeyring();
    QApplication app(argc, argv);
    // Declared after the application and before the test, so it is destroyed between them and
    // outlasts the windows the test holds.
    IsolatedSession session;
    TestTranslations test;
    // The result is the number of failed tests, so the process exits with zero when all passed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
