// SPDX-License-Identifier: GPL-3.0-or-later
// The program by keyboard: every menu item, option and labelled field has a mnemonic, none twice in
// one menu or dialog, in English and in German; the standard commands answer to the platform's keys
// and keep the program's extra ones.

#include "app/CMainFrame.h"
#include "app/Translations.h"
#include "res/CommandIds.h"
#include "tests/IsolatedSession.h"
#include "tests/ProgramFolder.h"
#include "tests/ProgramWindows.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeySequence>
#include <QLocale>
#include <QPushButton>
#include <QRadioButton>
#include <QTabBar>
#include <QtTest>

#include <memory>

namespace {

// The texts of one menu or one dialog that carry a mnemonic, or should.
struct MnemonicGroup
{
    // Heads each fault message of the group, so a line of the final report tells which menu or
    // dialog to open.
    QString name;
    QStringList texts;    // every text that may carry one
    QStringList required; // of those, the ones that must
    // Filled while the group is gathered, with labels whose mnemonic and buddy do not go together;
    // mnemonics() copies these ahead of the absent and shared letters it finds itself.
    QStringList faults;
};

// Sorts the widgets by type in one if-else chain: the first branch that fits handles a widget, and
// other types add nothing. It does not descend into children, so the caller has to pass them in
// the list.
void AddWidgets(MnemonicGroup& group, const QList<QWidget*>& widgets)
{
    for (QWidget* widget : widgets) {
        if (auto* label = qobject_cast<QLabel*>(widget)) {
            const bool marked = !Mnemonic(label->text()).isNull();
            // A label's mnemonic works by moving the focus to its buddy, so the two must come
            // together. A caption with neither passes; a label with just one of them is a fault.
            if (marked != (label->buddy() != nullptr))
                group.faults << QStringLiteral("%1: \"%2\" %3")
                                    .arg(group.name, label->text(),
                                         marked ? "has no buddy" : "has a buddy, no mnemonic");
            if (marked)
                group.texts << label->text();
        } else if (auto* button = qobject_cast<QAbstractButton*>(widget)) {
            // Push buttons may go without: Enter and Escape stand for OK and Cancel.
            if (qobject_cast<QTabBar*>(widget->parentWidget()))
                continue;
            // Buttons inside a tab bar were skipped above: Qt puts its own scroll buttons there,
            // and they are no option of the dialog.
            group.texts << button->text();
            if (qobject_cast<QCheckBox*>(button) || qobject_cast<QRadioButton*>(button))
                group.required << button->text();
        } else if (auto* box = qobject_cast<QGroupBox*>(widget)) {
            // A title is not entered as required: it may go without a letter, but a letter it has
            // must not clash with the others.
            group.texts << box->title();
        } else if (auto* tabs = qobject_cast<QTabWidget*>(widget)) {
            for (int i = 0; i < tabs->count(); ++i) {
                group.texts << tabs->tabText(i);
                group.required << tabs->tabText(i);
            }
        }
    }
}

// Each group is a set of texts within which letters must differ. The menu bar comes first, then
// each menu, each wizard page and each remaining dialog.
QList<MnemonicGroup> Groups(ProgramWindows& windows)
{
    QList<MnemonicGroup> groups;
    MnemonicGroup bar{QStringLiteral("menu bar"), {}, {}, {}};
    for (QAction* title : windows.frame.menuBar()->actions()) {
        bar.texts << title->text();
        bar.required << title->text();
        // Letters compete only inside one open menu, so two menus may use the same letter without
        // a fault.
        MnemonicGroup menu{Plain(title->text()), {}, {}, {}};
        for (QAction* item : title->menu()->actions()) {
            // A disabled item that runs no command only shows a state ("Zoom: 100 %").
            if (item->isSeparator() || (!item->isEnabled() && !item->data().isValid()))
                continue;
            menu.texts << item->text();
            menu.required << item->text();
        }
        groups << menu;
    }
    groups.prepend(bar);

    // These buttons are shared by the wizard's pages, so they join each page's group: a page
    // letter that collides with one of them is reported under that page.
    const QList<QWidget*> buttons = {windows.wizard.findChild<QWidget*>(QStringLiteral("cancelButton")),
                                     windows.wizard.findChild<QWidget*>(QStringLiteral("prevButton")),
                                     windows.wizard.findChild<QWidget*>(QStringLiteral("nextButton"))};
    for (QWidget* page : windows.WizardPages()) {
        MnemonicGroup group{QStringLiteral("wizard's ") + page->objectName(), {}, {}, {}};
        AddWidgets(group, WithChildren(page) + buttons);
        groups << group;
    }
    for (QWidget* dialog : windows.Dialogs()) {
        // The wizard was already taken page by page. As a single group, letters that two pages
        // reuse without conflict would be reported as shared.
        if (dialog == &windows.wizard)
            continue;
        MnemonicGroup group{dialog->objectName(), {}, {}, {}};
        AddWidgets(group, WithChildren(dialog));
        groups << group;
    }
    return groups;
}

} // namespace

class TestKeyboard : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void mnemonics_data();
    void mnemonics();
    void standardKeys_data();
    void standardKeys();

private:
    // The keys do not depend on the language: one main window serves every row.
    std::unique_ptr<ProgramFolder> m_folder;
    // Built on the path of m_folder and declared after it, so that even without cleanupTestCase()
    // the window would be destroyed before the folder.
    std::unique_ptr<CMainFrame> m_frame;
};

void TestKeyboard::initTestCase()
{
    m_folder = std::make_unique<ProgramFolder>(QList<std::pair<QString, QColor>>{}, QSize(10, 10));
    m_frame = std::make_unique<CMainFrame>(nullptr, m_folder->root.path());
    // The unique_ptr owns the window; if closing deleted it as well, it would be destroyed twice.
    m_frame->setAttribute(Qt::WA_DeleteOnClose, false);
}

void TestKeyboard::cleanupTestCase()
{
    m_frame.reset();
    m_folder.reset();
    // The last row of mnemonics() leaves German installed, so the neutral locale is put back at
    // the end.
    Translations::Install(QLocale::c());
}

void TestKeyboard::mnemonics_data()
{
    QTest::addColumn<QString>("locale");
    QTest::newRow("English") << QStringLiteral("C");
    QTest::newRow("German") << QStringLiteral("de_DE");
}

void TestKeyboard::mnemonics()
{
    QFETCH(QString, locale);
    // Install is expected to return true for "de_DE" and false for "C", so a German row whose
    // translation was not installed fails here instead of testing the English texts again. It runs
    // before the windows are built, because they take their texts during construction.
    QCOMPARE(Translations::Install(QLocale(locale)), locale != QLatin1String("C"));
    ProgramWindows windows;
    const QList<MnemonicGroup> groups = Groups(windows);
    // A lower bound against an empty success: if few windows or menus were found, there would be
    // nothing to fault and the test would pass.
    QVERIFY(groups.size() >= 13);
    QStringList faults;
    for (const MnemonicGroup& group : groups) {
        faults << group.faults;
        // Made anew for each group, since a letter may be used again in another menu or dialog.
        QHash<QChar, QString> taken;
        for (const QString& text : group.texts) {
            const QChar key = Mnemonic(text);
            // A text without a letter is a fault only if it is required; either way it has no key
            // to compare. Required texts are matched by their wording, not by widget.
            if (key.isNull()) {
                if (group.required.contains(text))
                    faults << QStringLiteral("%1: \"%2\" has no mnemonic").arg(group.name, text);
                continue;
            }
            if (taken.contains(key))
                faults << QStringLiteral("%1: \"%2\" and \"%3\" share %4")
                              .arg(group.name, taken.value(key), text, key);
            // Replaces the earlier holder, so three texts A, B and C on one letter give two
            // faults, A with B and then B with C.
            taken.insert(key, text);
        }
    }
    // Faults are gathered over all groups before this check, so one run shows the whole list.
    QVERIFY2(faults.isEmpty(), qPrintable(faults.join(QLatin1Char('\n'))));
}

void TestKeyboard::standardKeys_data()
{
    QTest::addColumn<int>("command");
    // Both enums travel as int columns; standardKeys() turns this one back into a StandardKey.
    QTest::addColumn<int>("standard");
    QTest::addColumn<QList<QKeySequence>>("extra");
    using K = QKeySequence;
    QTest::newRow("New from Picture") << int(Id::FileNew) << int(K::New) << QList<K>{};
    QTest::newRow("Open") << int(Id::FileOpen) << int(K::Open) << QList<K>{};
    QTest::newRow("Save") << int(Id::FileSave) << int(K::Save) << QList<K>{};
    QTest::newRow("Save As") << int(Id::FileSaveAs) << int(K::SaveAs)
                             << QList<K>{K(Qt::CTRL | Qt::SHIFT | Qt::Key_S)};
    QTest::newRow("Exit") << int(Id::AppExit) << int(K::Quit) << QList<K>{};
    QTest::newRow("Undo") << int(Id::EditUndo) << int(K::Undo) << QList<K>{K(Qt::ALT | Qt::Key_Backspace)};
    QTest::newRow("Redo") << int(Id::EditRedo) << int(K::Redo)
                          << QList<K>{K(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), K(Qt::CTRL | Qt::Key_Y)};
    QTest::newRow("Cut") << int(Id::EditCut) << int(K::Cut) << QList<K>{K(Qt::SHIFT | Qt::Key_Delete)};
    QTest::newRow("Copy") << int(Id::EditCopy) << int(K::Copy) << QList<K>{K(Qt::CTRL | Qt::Key_Insert)};
    QTest::newRow("Paste") << int(Id::EditPaste) << int(K::Paste) << QList<K>{K(Qt::SHIFT | Qt::Key_Insert)};
    // UnknownKey has no platform bindings, so the expected list is just the extra Ctrl+D.
    QTest::newRow("Duplicate") << int(Id::EditDuplicate) << int(K::UnknownKey)
                               << QList<K>{K(Qt::CTRL | Qt::Key_D)};
    QTest::newRow("Delete") << int(Id::EditDelete) << int(K::Delete) << QList<K>{};
}

void TestKeyboard::standardKeys()
{
    QFETCH(int, command);
    QFETCH(int, standard);
    QFETCH(QList<QKeySequence>, extra);
    const QList<QKeySequence> keys = m_frame->MenuAction(command)->shortcuts();
    // The platform's whole list, not only its first key, so the same rows hold on systems with
    // different bindings.
    QList<QKeySequence> expected = QKeySequence::keyBindings(QKeySequence::StandardKey(standard));
    // An extra key the platform already binds is not added twice. Where Save As has Ctrl+Shift+S
    // of its own, for example, the expected list stays as the platform gives it.
    for (const QKeySequence& key : extra)
        if (!expected.contains(key))
            expected << key;
    // The platform's own first: the menu shows the first key of the list.
    QCOMPARE(keys, expected);
}

// Written out in place of QTEST_MAIN because the keyring call has to come before QApplication is
// constructed, and the session between the application and the tests. The locals are destroyed in
// reverse, so the session ends while the application still exists.
int main(int argc, char** argv)
{
    HideUserKeyring();
    QApplication app(argc, argv);
    IsolatedSession session;
    TestKeyboard test;
    return QTest::qExec(&test, argc, argv);
}

#include "tst_keyboard.moc"
