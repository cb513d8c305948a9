// SPDX-License-Identifier: GPL-3.0-or-later
// Help > Quillory Help opens the manual from the program's data folder, and the built manual holds the
// manual's text, with its pictures beside it.

#include "app/CMainFrame.h"
#include "tests/ProgramFolder.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QMenuBar>
#include <QRegularExpression>
#include <QtTest>

// Takes the place of the program that would show the manual. QDesktopServices finds Open by its
// name at run time, so it must stay a slot that takes a QUrl.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    QList<QUrl> urls;
public slots:
    void Open(const QUrl& url) { urls.append(url); }
};

class TestHelp : public QObject
{
    Q_OBJECT
private slots:
    void helpMenuOpensTheManual();
    void builtManualHoldsTheManual();
};

void TestHelp::helpMenuOpensTheManual()
{
    ProgramFolder folder({}, QSize(10, 10));
    CMainFrame frame(nullptr, folder.root.path());
    // The frame lives on the stack, so closing it must not delete it as well.
    frame.setAttribute(Qt::WA_DeleteOnClose, false);

    QMenu* help = nullptr;
    for (QAction* item : frame.menuBar()->actions())
        if (item->text() == QStringLiteral("&Help"))
            help = item->menu();
    QVERIFY(help);
    QStringList texts;
    for (QAction* item : help->actions())
        texts << item->text();
    // The order counts as well as the texts, since the next line takes the manual's entry by its
    // place.
    QCOMPARE(texts, QStringList({QStringLiteral("Quillory &Help"), QStringLiteral("&About...")}));
    QAction* manual = help->actions().constFirst();
    QCOMPARE(manual->shortcut(), QKeySequence(QKeySequence::HelpContents));

    // The browser is not started: the catcher takes every file address instead.
    UrlCatcher catcher;
    // The handler is set for the whole process. It is removed before the comparison below, because
    // a failing QCOMPARE returns at once and would leave a handler pointing to a dead catcher.
    QDesktopServices::setUrlHandler(QStringLiteral("file"), &catcher, "Open");
    manual->trigger();
    QDesktopServices::unsetUrlHandler(QStringLiteral("file"));
    QCOMPARE(catcher.urls,
             QList<QUrl>{QUrl::fromLocalFile(folder.root.filePath(QStringLiteral("help/manual.html")))});
}

void TestHelp::builtManualHoldsTheManual()
{
    const QString path = QStringLiteral(QUILLORY_BINARY_DIR "/help/manual.html");
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path));
    const QString page = QString::fromUtf8(file.readAll());
    // The manual's own text made it into the page.
    QVERIFY(page.contains(QStringLiteral("<h1>Quillory Help</h1>")));

    // Every picture it shows, by a path relative to the page.
    const QRegularExpression source(QStringLiteral("<img src=\"([^\"]+)\""));
    int pictures = 0;
    for (const QRegularExpressionMatch& match : source.globalMatch(page)) {
        const QString picture = QFileInfo(path).dir().filePath(match.captured(1));
        QVERIFY2(QFileInfo(picture).isFile(), qPrintable(picture));
        ++pictures;
    }
    QVERIFY(pictures > 0);
}

QTEST_MAIN(TestHelp)
#include "tst_help.moc"
