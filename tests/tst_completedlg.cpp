// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/CCompleteDlg.h"
#include "tests/UserActions.h"

#include <QClipboard>
#include <QGridLayout>
#include <QGuiApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QtTest>

namespace {

// Whatever the script edit shows, as the user would copy it.
QString EditText(QWidget& dialog)
{
    return Child<QPlainTextEdit>(dialog, "scriptLineEdit")->toPlainText();
}

using Role = CCompleteDlg::FileRole;
using Naming = CCompleteDlg::ScriptNaming;

// The three files every publication has, as the wizard lists them.
const QList<CCompleteDlg::File> kThreeFiles = {
    {Role::Script, QStringLiteral("KV_4711.js")},
    {Role::Picture, QStringLiteral("KV_4711.JPG")},
    {Role::MapPicture, QStringLiteral("KV_4711.gif")},
};

// The texts of the files' name and role labels, row by row as shown: "name|role".
QStringList ShownFiles(QWidget& dialog)
{
    auto* grid = Child<QWidget>(dialog, "headingText")->parentWidget()->findChild<QGridLayout*>();
    QStringList rows;
    for (int row = 0; grid && row < grid->rowCount(); ++row) {
        auto* name = grid->itemAtPosition(row, 0);
        auto* role = grid->itemAtPosition(row, 1);
        if (!name || !role)
            continue;
        rows << qobject_cast<QLabel*>(name->widget())->text() + QLatin1Char('|') +
                    qobject_cast<QLabel*>(role->widget())->text();
    }
    return rows;
}

} // namespace

Q_DECLARE_METATYPE(CCompleteDlg::File)
Q_DECLARE_METATYPE(CCompleteDlg::ScriptNaming)

class TestCompleteDlg : public QObject
{
    Q_OBJECT
private slots:
    void showsFilesAndScriptLine_data();
    void showsFilesAndScriptLine();
    void filesAreNamedByRole();
    void notes_data();
    void notes();
    void scriptLineIsReadOnlyButCopyable();
    void copyButtonCopiesTheScriptLine_data();
    void copyButtonCopiesTheScriptLine();
    void keyboardCloses_data();
    void keyboardCloses();
};

void TestCompleteDlg::showsFilesAndScriptLine_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QList<CCompleteDlg::File>>("files");
    QTest::addColumn<QString>("heading");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<QString>("line");

    const QStringList three{"KV_4711.js|the script", "KV_4711.JPG|the popup's picture",
                            "KV_4711.gif|the transparent picture for the link areas"};
    const QString line = QStringLiteral("<script src=\"KV_4711.js\" defer></script>");
    QTest::newRow("saved") << true << kThreeFiles << "Following files have been saved:" << three << line;
    QTest::newRow("uploaded") << false << kThreeFiles << "Following files have been uploaded:" << three
                              << line;
    // In the caller's order; the script need not come first for its name to reach the line.
    QTest::newRow("every copy, script last")
        << true << QList<CCompleteDlg::File>{{Role::Picture, "KV_9.png"},
                                             {Role::HighDensityPicture, "KV_9@2x.png"},
                                             {Role::WebPicture, "KV_9.webp"},
                                             {Role::HighDensityWebPicture, "KV_9@2x.webp"},
                                             {Role::MapPicture, "KV_9_trans.gif"},
                                             {Role::Script, "KV_9.dat"}}
        << "Following files have been saved:"
        << QStringList{"KV_9.png|the popup's picture",
                       "KV_9@2x.png|the picture for high-density screens",
                       "KV_9.webp|the picture as WebP",
                       "KV_9@2x.webp|the WebP picture for high-density screens",
                       "KV_9_trans.gif|the transparent picture for the link areas",
                       "KV_9.dat|the script"}
        << "<script src=\"KV_9.dat\" defer></script>";
    // A .js design: the loader goes into the line, the popup's own script is listed beside it.
    QTest::newRow("loader and the popup's script")
        << false
        << QList<CCompleteDlg::File>{{Role::Script, "KV_9.js"},
                                     {Role::PopupScript, "KV_9_popup.js"},
                                     {Role::Picture, "KV_9.png"},
                                     {Role::MapPicture, "KV_9.gif"}}
        << "Following files have been uploaded:"
        << QStringList{"KV_9.js|the script", "KV_9_popup.js|the popup's script, which the script loads",
                       "KV_9.png|the popup's picture", "KV_9.gif|the transparent picture for the link areas"}
        << "<script src=\"KV_9.js\" defer></script>";
}

void TestCompleteDlg::showsFilesAndScriptLine()
{
    QFETCH(bool, saved);
    QFETCH(QList<CCompleteDlg::File>, files);

    CCompleteDlg dialog(saved);
    dialog.SetFiles(files);
    dialog.show();

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Quillory"));
    QTEST(Child<QLabel>(dialog, "headingText")->text(), "heading");
    QTEST(ShownFiles(dialog), "rows");
    QTEST(EditText(dialog), "line");
    QCOMPARE(
        Child<QLabel>(dialog, "instructionsText")->text(),
        QStringLiteral("Now, please copy the following line between <BODY> and </BODY> tags in web page you "
                       "want pop-up to appear."));
    QCOMPARE(Child<QPushButton>(dialog, "finishButton")->text().remove(QLatin1Char('&')),
             QStringLiteral("Finish"));
    for (const char* note : {"replacedText", "unverifiedText", "scriptNamingText", "clickOpenerText"})
        QVERIFY2(!Child<QLabel>(dialog, note)->isVisible(), note);
}

// Set again, the list is the new one alone: nothing of the first stays on screen.
void TestCompleteDlg::filesAreNamedByRole()
{
    CCompleteDlg dialog(true);
    dialog.SetFiles(kThreeFiles);
    dialog.SetFiles({{Role::Script, QStringLiteral("KV_2.js")}, {Role::Picture, QStringLiteral("KV_2.png")}});
    dialog.show();
    QCOMPARE(ShownFiles(dialog), (QStringList{"KV_2.js|the script", "KV_2.png|the popup's picture"}));
    QCOMPARE(Child<QLabel>(dialog, "scriptFileText")->text(), QStringLiteral("KV_2.js"));
    QCOMPARE(Child<QLabel>(dialog, "pictureFileText")->text(), QStringLiteral("KV_2.png"));
    QVERIFY(!dialog.findChild<QLabel*>(QStringLiteral("transparentFileText")));
    QCOMPARE(EditText(dialog), QStringLiteral("<script src=\"KV_2.js\" defer></script>"));
}

void TestCompleteDlg::notes_data()
{
    QTest::addColumn<bool>("replaced");
    QTest::addColumn<CCompleteDlg::ScriptNaming>("naming");
    QTest::addColumn<QStringList>("unverified");
    QTest::addColumn<QString>("opener");
    QTest::addColumn<QStringList>("notes");

    const QString replaced = QStringLiteral("replacedText: Files replaced");
    const QString keptAsDat = QStringLiteral(
        "scriptNamingText: The script keeps its .dat name, so the line already on your site's pages stays "
        "valid. A server that forbids browsers to guess file types keeps a .dat script from running: to "
        "publish it as .js, tick \"Publish as .js\" on the options page, or use Save as New Popup, and put "
        "the new line on every page.");
    const QString switched =
        QStringLiteral("scriptNamingText: The script is now published as .js: replace "
                       "the line on every page that shows this popup with the one below.");

    QTest::newRow("none") << false << Naming::Unchanged << QStringList{} << QString() << QStringList{};
    QTest::newRow("replaced") << true << Naming::Unchanged << QStringList{} << QString()
                              << QStringList{replaced};
    QTest::newRow("kept as .dat") << true << Naming::KeptAsDat << QStringList{} << QString()
                                  << QStringList{replaced, keptAsDat};
    QTest::newRow("switched to .js") << false << Naming::SwitchedToJs << QStringList{} << QString()
                                     << QStringList{switched};
    QTest::newRow("one size unchecked")
        << false << Naming::Unchanged << QStringList{"KV_1.js"} << QString()
        << QStringList{"unverifiedText: The server did not tell the stored sizes, so the sizes could not be "
                       "checked: KV_1.js."};
    QTest::newRow("three sizes unchecked")
        << true << Naming::Unchanged << QStringList{"KV_1.png", "KV_1.gif", "KV_1.js"} << QString()
        << QStringList{replaced, "unverifiedText: The server did not tell the stored sizes, so the sizes "
                                 "could not be checked: KV_1.png, KV_1.gif, KV_1.js."};
    QTest::newRow("opens on a click")
        << false << Naming::Unchanged << QStringList{} << QStringLiteral("KV_4711")
        << QStringList{"clickOpenerText: The popup opens when a visitor clicks an element of the page that "
                       "carries data-quillory-open=\"KV_4711\", or a link to #KV_4711, such as:\n<button "
                       "data-quillory-open=\"KV_4711\">Show the offer</button>"};
}

// Each note only when it applies, in the order shown.
void TestCompleteDlg::notes()
{
    QFETCH(bool, replaced);
    QFETCH(CCompleteDlg::ScriptNaming, naming);
    QFETCH(QStringList, unverified);
    QFETCH(QString, opener);

    CCompleteDlg dialog(false);
    dialog.SetFiles(kThreeFiles);
    // Set twice: the second call decides, whatever the first showed.
    dialog.SetReplaced(!replaced);
    dialog.SetScriptNaming(naming == Naming::Unchanged ? Naming::KeptAsDat : Naming::Unchanged);
    dialog.SetUnverifiedFiles(unverified.isEmpty() ? QStringList{"other.png"} : QStringList{});
    dialog.SetReplaced(replaced);
    dialog.SetScriptNaming(naming);
    dialog.SetUnverifiedFiles(unverified);
    dialog.SetClickOpener(opener.isEmpty() ? QStringLiteral("KV_1") : QString());
    dialog.SetClickOpener(opener);
    dialog.show();

    QStringList notes;
    for (const char* name : {"replacedText", "unverifiedText", "scriptNamingText", "clickOpenerText"}) {
        auto* note = Child<QLabel>(dialog, name);
        if (note->isVisible())
            notes << QLatin1String(name) + QStringLiteral(": ") + note->text();
    }
    QTEST(notes, "notes");
    QCOMPARE(EditText(dialog), QStringLiteral("<script src=\"KV_4711.js\" defer></script>"));
}

void TestCompleteDlg::scriptLineIsReadOnlyButCopyable()
{
    CCompleteDlg dialog(true);
    dialog.SetFiles(kThreeFiles);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* edit = Child<QPlainTextEdit>(dialog, "scriptLineEdit");
    const QString line = edit->toPlainText();
    edit->setFocus();

    QTest::keyClicks(edit, QStringLiteral("typed"));
    QTest::keyClick(edit, Qt::Key_Backspace);
    QTest::keyClick(edit, Qt::Key_Delete);
    QCOMPARE(edit->toPlainText(), line);

    QGuiApplication::clipboard()->clear();
    QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(edit, Qt::Key_C, Qt::ControlModifier);
    QCOMPARE(QGuiApplication::clipboard()->text(), line);
}

void TestCompleteDlg::copyButtonCopiesTheScriptLine_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("line");

    QTest::newRow("plain name") << "KV_4711.js"
                                << "<script src=\"KV_4711.js\" defer></script>";
    QTest::newRow("kept as .dat") << "KV_4711.dat"
                                  << "<script src=\"KV_4711.dat\" defer></script>";
    QTest::newRow("name with a blank") << "KV 2.js"
                                       << "<script src=\"KV 2.js\" defer></script>";
}

// The line alone, whatever was on the clipboard or selected in the edit; the dialog stays open.
void TestCompleteDlg::copyButtonCopiesTheScriptLine()
{
    QFETCH(QString, script);
    CCompleteDlg dialog(true);
    dialog.SetFiles({{Role::Script, script}, {Role::Picture, QStringLiteral("KV.png")}});
    dialog.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dialog));
    auto* edit = Child<QPlainTextEdit>(dialog, "scriptLineEdit");
    QTextCursor part = edit->textCursor();
    part.setPosition(3);
    part.setPosition(9, QTextCursor::KeepAnchor);
    edit->setTextCursor(part);
    QGuiApplication::clipboard()->setText(QStringLiteral("something else"));

    auto* copy = Child<QPushButton>(dialog, "copyButton");
    QCOMPARE(copy->text().remove(QLatin1Char('&')), QStringLiteral("Copy"));
    QVERIFY(!copy->isDefault());
    QTest::mouseClick(copy, Qt::LeftButton);
    QTEST(QGuiApplication::clipboard()->text(), "line");
    QVERIFY(dialog.isVisible());
}

void TestCompleteDlg::keyboardCloses_data()
{
    QTest::addColumn<int>("key");
    QTest::addColumn<bool>("focusOnScriptLine");
    QTest::addColumn<int>("result");

    QTest::newRow("Enter") << int(Qt::Key_Return) << false << int(QDialog::Accepted);
    QTest::newRow("Enter in the script line") << int(Qt::Key_Return) << true << int(QDialog::Accepted);
    QTest::newRow("keypad Enter") << int(Qt::Key_Enter) << true << int(QDialog::Accepted);
    QTest::newRow("Escape") << int(Qt::Key_Escape) << false << int(QDialog::Rejected);
    QTest::newRow("Escape in the script line") << int(Qt::Key_Escape) << true << int(QDialog::Rejected);
}

void TestCompleteDlg::keyboardCloses()
{
    QFETCH(int, key);
    QFETCH(bool, focusOnScriptLine);

    CCompleteDlg dialog(false);
    dialog.SetFiles(kThreeFiles);
    dialog.setResult(-1);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    QWidget* target = focusOnScriptLine ? Child<QWidget>(dialog, "scriptLineEdit") : &dialog;
    if (focusOnScriptLine)
        target->setFocus();

    QTest::keyClick(target, Qt::Key(key));
    QVERIFY(!dialog.isVisible());
    QTEST(dialog.result(), "result");
}

QTEST_MAIN(TestCompleteDlg)
#include "tst_completedlg.moc"
