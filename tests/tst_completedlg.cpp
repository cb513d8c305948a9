#include "publish/CCompleteDlg.h"
#include "tests/UserActions.h"

#include <QClipboard>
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

} // namespace

class TestCompleteDlg : public QObject
{
    Q_OBJECT
private slots:
    void showsFilesAndScriptLine_data();
    void showsFilesAndScriptLine();
    void scriptLineIsReadOnlyButCopyable();
    void copyButtonCopiesTheScriptLine_data();
    void copyButtonCopiesTheScriptLine();
    void keyboardCloses_data();
    void keyboardCloses();
};

void TestCompleteDlg::showsFilesAndScriptLine_data()
{
    QTest::addColumn<bool>("saved");
    QTest::addColumn<QString>("heading");

    QTest::newRow("saved") << true << "Following files have been saved:";
    QTest::newRow("uploaded") << false << "Following files have been uploaded:";
}

void TestCompleteDlg::showsFilesAndScriptLine()
{
    QFETCH(bool, saved);

    CCompleteDlg dialog(saved);
    dialog.SetFiles(QStringLiteral("KV_4711.dat"), QStringLiteral("KV_4711.JPG"),
                    QStringLiteral("KV_4711.gif"));
    dialog.show();

    QCOMPARE(dialog.windowTitle(), QStringLiteral("Quillory"));
    QTEST(Child<QLabel>(dialog, "headingText")->text(), "heading");
    QCOMPARE(Child<QLabel>(dialog, "scriptFileText")->text(), QStringLiteral("KV_4711.dat"));
    QCOMPARE(Child<QLabel>(dialog, "pictureFileText")->text(), QStringLiteral("KV_4711.JPG"));
    QCOMPARE(Child<QLabel>(dialog, "transparentFileText")->text(), QStringLiteral("KV_4711.gif"));
    QCOMPARE(EditText(dialog), QStringLiteral("<script src=\"KV_4711.dat\" defer></script>"));
    QCOMPARE(
        Child<QLabel>(dialog, "instructionsText")->text(),
        QStringLiteral("Now, please copy the following line between <BODY> and </BODY> tags in web page you "
                       "want pop-up to appear."));
    QCOMPARE(Child<QPushButton>(dialog, "finishButton")->text().remove(QLatin1Char('&')),
             QStringLiteral("Finish"));
    QVERIFY(!Child<QLabel>(dialog, "replacedText")->isVisible());

    // A republished design: the same names, so the line on the user's pages still holds.
    dialog.SetReplaced(true);
    QVERIFY(Child<QLabel>(dialog, "replacedText")->isVisible());
    QCOMPARE(Child<QLabel>(dialog, "replacedText")->text(), QStringLiteral("Files replaced"));
}

void TestCompleteDlg::scriptLineIsReadOnlyButCopyable()
{
    CCompleteDlg dialog(true);
    dialog.SetFiles(QStringLiteral("KV_1.dat"), QStringLiteral("KV_1.png"), QStringLiteral("KV_1.gif"));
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

    QTest::newRow("plain name") << "KV_4711.dat"
                                << "<script src=\"KV_4711.dat\" defer></script>";
    QTest::newRow("name with a blank") << "KV 2.dat"
                                       << "<script src=\"KV 2.dat\" defer></script>";
}

// The line alone, whatever was on the clipboard or selected in the edit; the dialog stays open.
void TestCompleteDlg::copyButtonCopiesTheScriptLine()
{
    QFETCH(QString, script);
    CCompleteDlg dialog(true);
    dialog.SetFiles(script, QStringLiteral("KV.png"), QStringLiteral("KV.gif"));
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
    dialog.SetFiles(QStringLiteral("a.dat"), QStringLiteral("a.bmp"), QStringLiteral("a.gif"));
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
