// The program in German: its own catalogue and Qt's, loaded for a German locale, translate every menu,
// dialog, wizard page and message; in English nothing is translated.

#include "app/Translations.h"
#include "canvas/CDesignWnd.h"
#include "output/DesignFile.h"
#include "platform/PictureLoader.h"
#include "res/CommandIds.h"
#include "tests/Catalogue.h"
#include "tests/IsolatedSession.h"
#include "tests/ProgramWindows.h"

#include <QApplication>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>
#include <QUndoStack>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// The English source texts of the German catalogue, as they read on the screen.
QStringList SourceTexts(QString* error)
{
    QStringList sources;
    for (const Message& message :
         ReadCatalogue(QStringLiteral(QUILLORY_SOURCE_DIR "/translations/quillory_de.ts"), error))
        sources << Plain(message.source);
    return sources;
}

// Texts that read the same in both languages.
const QStringList kSameInGerman = {QStringLiteral("OK"), QStringLiteral("Quillory"),
                                   QStringLiteral("Quillory Version 1.0"), QStringLiteral("Text"),
                                   QStringLiteral("NUM")};

QString MenuTitles(const ProgramWindows& windows)
{
    QStringList titles;
    for (const QAction* menu : windows.frame.menuBar()->actions())
        titles << menu->text();
    return titles.join(QLatin1Char('|'));
}

QString MenuTexts(const QMenu* menu)
{
    QStringList texts;
    for (const QAction* item : menu->actions())
        texts << item->text();
    return texts.join(QLatin1Char('|'));
}

template <typename T> QString TextOf(QWidget& parent, const char* name)
{
    T* child = parent.findChild<T*>(QLatin1String(name));
    if (!child)
        return QStringLiteral("<no %1>").arg(QLatin1String(name));
    if constexpr (std::is_base_of_v<QGroupBox, T>)
        return child->title();
    else
        return child->text();
}

QString ErrorOfMissingPicture()
{
    QByteArray data;
    QString error;
    PictureLoader::ReadFile(QStringLiteral("/nonexistent/picture.png"), data, &error);
    return error;
}

QString ErrorOfNonDesign()
{
    DesignData design;
    QString error;
    DesignFile::Read(QByteArrayLiteral("PK\x03\x04 but not a design"), design, &error);
    return error;
}

} // namespace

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
    void englishStays_data();
    void englishStays();

private:
    std::unique_ptr<ProgramWindows> m_windows;
    QHash<QString, std::function<QString()>> m_where;
};

void TestTranslations::initTestCase()
{
    QVERIFY(Translations::Install(QLocale(QStringLiteral("de_DE"))));
    m_windows = std::make_unique<ProgramWindows>();
    ProgramWindows& w = *m_windows;
    QWidget& wizard = w.wizard;
    m_where = {
        {"menu bar",
         [&w] {
             return MenuTitles(w);
         }},
        {"File menu",
         [&w] {
             return MenuTexts(w.Menu(0));
         }},
        {"Edit menu",
         [&w] {
             return MenuTexts(w.Menu(1));
         }},
        {"View menu",
         [&w] {
             return MenuTexts(w.Menu(2));
         }},
        {"Draw menu",
         [&w] {
             return MenuTexts(w.Menu(3));
         }},
        {"Help menu",
         [&w] {
             return MenuTexts(w.Menu(4));
         }},
        {"Undo with its step",
         [&w] {
             QUndoStack& stack = w.frame.Canvas()->UndoStack();
             auto* step = new QUndoCommand;
             step->setText(QStringLiteral("Link #1 verschieben"));
             stack.push(step);
             const QString undo = w.frame.MenuAction(Id::EditUndo)->text();
             stack.undo();
             const QString redo = w.frame.MenuAction(Id::EditRedo)->text();
             stack.clear();
             return undo + QLatin1Char('|') + redo + QLatin1Char('|') +
                    w.frame.MenuAction(Id::EditUndo)->text();
         }},
        {"Save status prompt",
         [&w] {
             return w.frame.MenuAction(Id::FileSave)->statusTip();
         }},
        {"link area tool tip",
         [&w] {
             return w.frame.ToolbarAction(Id::ToolArea)->toolTip();
         }},
        {"idle status",
         [&w] {
             return w.frame.MessagePane()->text();
         }},
        {"Publish button",
         [&w] {
             return TextOf<QPushButton>(w.frame, "publishButton");
         }},
        {"About title",
         [&w] {
             return w.about.windowTitle();
         }},
        {"link dialog title",
         [&w] {
             return w.link.windowTitle();
         }},
        {"close link",
         [&w] {
             return TextOf<QRadioButton>(w.link, "closeLinkRadio");
         }},
        {"address label",
         [&w] {
             return TextOf<QLabel>(w.link, "urlLabel");
         }},
        {"screen reader label",
         [&w] {
             return TextOf<QLabel>(w.link, "linkTextLabel");
         }},
        {"wizard title",
         [&w] {
             return w.wizard.windowTitle();
         }},
        {"wizard buttons",
         [&wizard] {
             return QStringList{TextOf<QPushButton>(wizard, "cancelButton"),
                                TextOf<QPushButton>(wizard, "prevButton"),
                                TextOf<QPushButton>(wizard, "nextButton")}
                 .join(QLatin1Char('|'));
         }},
        {"horizontal group",
         [&wizard] {
             return TextOf<QGroupBox>(wizard, "horizontalGroup");
         }},
        {"offset unit",
         [&wizard] {
             return TextOf<QLabel>(wizard, "horizontalText");
         }},
        {"options tabs",
         [&wizard] {
             auto* tabs = wizard.findChild<QTabWidget*>(QStringLiteral("optionsTabs"));
             return tabs->tabText(0) + QLatin1Char('|') + tabs->tabText(1);
         }},
        {"no way to close",
         [&wizard] {
             return TextOf<QLabel>(wizard, "noWayToCloseText");
         }},
        {"exit intent",
         [&wizard] {
             return wizard.findChild<QComboBox*>(QStringLiteral("showTriggerList"))->itemText(3);
         }},
        {"server label",
         [&wizard] {
             return TextOf<QLabel>(wizard, "serverLabel");
         }},
        {"folder label",
         [&wizard] {
             return TextOf<QLabel>(wizard, "selectDirectoryLabel");
         }},
        {"host key question",
         [&w] {
             return w.hostKey->text();
         }},
        {"trust button",
         [&w] {
             return w.hostKey->button(QMessageBox::Yes)->text();
         }},
        {"host key Cancel (Qt's own)",
         [&w] {
             return w.hostKey->button(QMessageBox::Cancel)->text();
         }},
        {"completion heading",
         [&w] {
             return TextOf<QLabel>(w.completion, "headingText");
         }},
        {"Finish button",
         [&w] {
             return TextOf<QPushButton>(w.completion, "finishButton");
         }},
        {"Copy button",
         [&w] {
             return TextOf<QPushButton>(w.completion, "copyButton");
         }},
        {"minutes unit",
         [&wizard] {
             return TextOf<QLabel>(wizard, "minutesText");
         }},
        {"missing picture", &ErrorOfMissingPicture},
        {"not a design", &ErrorOfNonDesign},
        {"Discard (Qt's own)",
         [] {
             QMessageBox box(QMessageBox::Question, QString(), QString(), QMessageBox::Discard);
             return box.button(QMessageBox::Discard)->text();
         }},
    };
}

void TestTranslations::cleanupTestCase()
{
    m_windows.reset();
    Translations::Install(QLocale::c());
}

void TestTranslations::germanTexts_data()
{
    QTest::addColumn<QString>("where");
    QTest::addColumn<QString>("german");
    const std::pair<const char*, const char*> rows[] = {
        {"menu bar", "&Datei|&Bearbeiten|&Ansicht|&Zeichnen|&Hilfe"},
        {"File menu",
         "&Neu aus Bild…|Ö&ffnen…|Bilder &hinzufügen…|&Zuletzt geöffnet|&Speichern|Speichern &unter…|"
         "Als neues &Popup speichern…||&Vorschau…|V&eröffentlichen…||&Beenden"},
        {"Edit menu",
         "&Rückgängig|&Wiederherstellen||&Ausschneiden|&Kopieren|E&infügen|&Duplizieren|&Löschen"},
        {"View menu", "Zoom: 100 %||Ver&größern|Ver&kleinern|&Originalgröße|An &Fenster anpassen"},
        {"Draw menu", "&Pfeil|&Rechteck|&Text"},
        {"Help menu", "Quillory-&Hilfe|Ü&ber Quillory…"},
        {"Save status prompt", "Den Entwurf speichern"},
        {"link area tool tip", "Linkbereich"},
        {"idle status", "Bereit"},
        {"Publish button", "Veröffentlichen"},
        {"About title", "Über Quillory"},
        {"link dialog title", "Link-Eigenschaften"},
        {"close link", "Link zum &Schließen"},
        {"address label", "&Hyperlink-URL:"},
        {"screen reader label", "&Text für Bildschirmleser"},
        {"wizard title", "Popup veröffentlichen"},
        {"wizard buttons", "Abbrechen|<< &Zurück|&Weiter>>"},
        {"horizontal group", "&Horizontale Ausrichtung "},
        {"offset unit", "Pixel von der Mitte."},
        {"options tabs", "Schließen und wie&derholen|&Anzeige"},
        {"no way to close", "Besucher haben keine Möglichkeit, dieses Popup zu schließen."},
        {"exit intent", "Wenn der Mauszeiger das Fenster verlässt"},
        {"server label", "FTP-&Servername:"},
        {"folder label", "&Ordner auswählen:"},
        {"host key question", "Dieser Computer war noch nie mit host verbunden."},
        {"trust button", "&Vertrauen"},
        {"host key Cancel (Qt's own)", "Abbrechen"},
        {"completion heading", "Folgende Dateien wurden hochgeladen:"},
        {"Finish button", "&Fertigstellen"},
        {"Undo with its step",
         "&Rückgängig: Link #1 verschieben|&Wiederherstellen: Link #1 verschieben|&Rückgängig"},
        {"Copy button", "&Kopieren"},
        {"minutes unit", "(Min.)"},
        {"missing picture", "Die Datei existiert nicht."},
        {"not a design", "Die Datei ist kein Quillory-Entwurf."},
        {"Discard (Qt's own)", "Verwerfen"},
    };
    for (const auto& [where, german] : rows)
        QTest::newRow(where) << QString::fromUtf8(where) << QString::fromUtf8(german);
}

void TestTranslations::germanTexts()
{
    QFETCH(QString, where);
    QFETCH(QString, german);
    QVERIFY2(m_where.contains(where), qPrintable(where));
    QCOMPARE(m_where.value(where)(), german);
}

void TestTranslations::noEnglishTextLeft()
{
    QString error;
    const QStringList sources = SourceTexts(&error);
    QVERIFY2(error.isEmpty(), qPrintable(error));
    QVERIFY(sources.size() > 100);
    QList<QWidget*> windows = m_windows->Dialogs();
    windows << &m_windows->frame;
    QStringList untranslated;
    int seen = 0;
    for (QWidget* window : windows) {
        for (QWidget* widget : WithChildren(window)) {
            for (const QString& text : ShownTexts(widget)) {
                ++seen;
                const QString plain = Plain(text);
                if (sources.contains(plain) && !kSameInGerman.contains(plain))
                    untranslated << QStringLiteral("%1 in %2").arg(plain, widget->objectName());
            }
        }
    }
    QVERIFY(seen > 100);
    untranslated.removeDuplicates();
    QVERIFY2(untranslated.isEmpty(), qPrintable(untranslated.join(QLatin1String("\n"))));
}

// The Publish and Preview buttons keep their fixed width: a longer word is drawn smaller, not cut.
void TestTranslations::labelsFitTheMainButtons()
{
    m_windows->frame.resize(800, 600);
    m_windows->frame.show();
    QVERIFY(QTest::qWaitForWindowExposed(&m_windows->frame));
    for (const char* name : {"publishButton", "previewButton"}) {
        auto* button = m_windows->frame.findChild<QPushButton*>(QLatin1String(name));
        QCOMPARE(button->width(), 68);
        QVERIFY2(button->fontMetrics().horizontalAdvance(button->text()) <= button->width() - 8, name);
        QVERIFY2(button->font().pixelSize() >= 7, name);
    }
    m_windows->frame.hide();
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
    QVERIFY(!Translations::Install(QLocale(locale)));
    ProgramWindows windows;
    QCOMPARE(MenuTitles(windows), QStringLiteral("&File|&Edit|&View|&Draw|&Help"));
    QCOMPARE(windows.wizard.windowTitle(), QStringLiteral("Publish Popup"));
    QCOMPARE(windows.hostKey->button(QMessageBox::Cancel)->text(), QStringLiteral("Cancel"));
    QCOMPARE(ErrorOfMissingPicture(), QStringLiteral("The file does not exist."));
    // The German catalogues are gone again, not just left behind the English.
    QVERIFY(Translations::Install(QLocale(QStringLiteral("de_DE"))));
    QVERIFY(!Translations::Install(QLocale(locale)));
    QCOMPARE(ErrorOfMissingPicture(), QStringLiteral("The file does not exist."));
}

int main(int argc, char** argv)
{
    HideUserKeyring();
    QApplication app(argc, argv);
    IsolatedSession session;
    TestTranslations test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_translations.moc"
