// SPDX-License-Identifier: GPL-3.0-or-later
// The look dialogs of buttons and shapes, worked from the keyboard alone as a user would.

#include "properties/ButtonLookDlg.h"
#include "properties/ShapeLookDlg.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QSpinBox>
#include <QtTest>

// QtTest stores column values as QVariant, so types used in addColumn and QFETCH must be known to
// the meta-type system. The macro has to stand at global scope.
Q_DECLARE_METATYPE(ButtonLook)
Q_DECLARE_METATYPE(ShapeLook)

namespace {

// Alt and the mnemonic, then what is typed into the control it reaches; "space" presses it.
struct Keys
{
    char mnemonic;
    QString typed;
};

// A failed check returns from this helper only; the calling test goes on to its own comparison
// with the row already marked as failed.
void Press(QDialog& dialog, const QList<Keys>& keys)
{
    for (const Keys& key : keys) {
        QTest::keyClick(&dialog, key.mnemonic, Qt::AltModifier);
        // Asked again for each entry, because each mnemonic moves the focus to another control.
        QWidget* focused = QApplication::focusWidget();
        QVERIFY2(focused, "a mnemonic reached nothing");
        if (key.typed == QLatin1String("space")) {
            QTest::keyClick(focused, Qt::Key_Space);
        } else if (key.typed == QLatin1String("down")) {
            QTest::keyClick(focused, Qt::Key_Down);
        } else {
            // Selects the old number so that typing replaces it: corners of 8 become 20, not 820
            // or 208.
            QTest::keyClick(focused, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClicks(focused, key.typed);
        }
    }
}

} // namespace

// Stands here because it needs the complete Keys type but may not be inside the unnamed namespace.
Q_DECLARE_METATYPE(QList<Keys>)

class TestLookDialogs : public QObject
{
    Q_OBJECT

private slots:
    void buttonLookByKeyboard_data();
    void buttonLookByKeyboard();
    void shapeLookByKeyboard_data();
    void shapeLookByKeyboard();
};

void TestLookDialogs::buttonLookByKeyboard_data()
{
    QTest::addColumn<QList<Keys>>("keys");
    QTest::addColumn<ButtonLook>("expected");
    // Must equal the look that buttonLookByKeyboard() opens its dialog with; the first row expects
    // it back untouched.
    const ButtonLook start{QColor(10, 20, 30), QColor(40, 50, 60), 1, 8, false};
    QTest::newRow("nothing changed") << QList<Keys>{} << start;
    QTest::newRow("border, corners and shadow")
        << QList<Keys>{{'w', QStringLiteral("4")},
                       {'c', QStringLiteral("20")},
                       {'s', QStringLiteral("space")}}
        << ButtonLook{QColor(10, 20, 30), QColor(40, 50, 60), 4, 20, true};
}

void TestLookDialogs::buttonLookByKeyboard()
{
    QFETCH(QList<Keys>, keys);
    QFETCH(ButtonLook, expected);
    ButtonLookDlg dialog(ButtonLook{QColor(10, 20, 30), QColor(40, 50, 60), 1, 8, false}, nullptr);
    dialog.show();
    // focusWidget() in Press() answers only for the active window, so keys may not be sent before
    // this.
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    Press(dialog, keys);
    // Read while the dialog is still open and without pressing OK, so Look() has to reflect the
    // controls as they stand.
    QVERIFY(dialog.Look() == expected);
}

void TestLookDialogs::shapeLookByKeyboard_data()
{
    QTest::addColumn<QList<Keys>>("keys");
    QTest::addColumn<ShapeLook>("expected");
    const QColor fill(200, 100, 0);
    const QColor border(0, 0, 0);
    // The dialog starts on Rectangle; one Down gives RoundedRectangle, the second Ellipse. Opacity
    // goes from 100 to 50, while border 0 and corners 12 keep their starting values.
    QTest::newRow("an ellipse, half opaque") << QList<Keys>{{'s', QStringLiteral("down")},
                                                            {'s', QStringLiteral("down")},
                                                            {'p', QStringLiteral("50")}}
                                             << ShapeLook{ShapeKind::Ellipse, fill, 50, border, 0, 12};
    // One Down from Rectangle, then border 0 to 3 and corners 12 to 30; opacity is not touched and
    // stays 100.
    QTest::newRow("a bordered rounded rectangle")
        << QList<Keys>{{'s', QStringLiteral("down")}, {'w', QStringLiteral("3")}, {'c', QStringLiteral("30")}}
        << ShapeLook{ShapeKind::RoundedRectangle, fill, 100, border, 3, 30};
}

void TestLookDialogs::shapeLookByKeyboard()
{
    QFETCH(QList<Keys>, keys);
    QFETCH(ShapeLook, expected);
    ShapeLookDlg dialog(ShapeLook{ShapeKind::Rectangle, QColor(200, 100, 0), 100, QColor(0, 0, 0), 0, 12},
                        nullptr);
    dialog.show();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    Press(dialog, keys);
    QVERIFY(dialog.Look() == expected);
}

QTEST_MAIN(TestLookDialogs)
#include "tst_lookdialogs.moc"
