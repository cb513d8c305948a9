// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CAreaObject.h"
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "output/DemoPage.h"
#include "tests/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// Objects from a recipe: "t" a text, "A" to "Z" an area named by its letter (lying higher up the
// picture the later its letter), "-A" deletes area A again.
void Build(CPopupDocument& document, const QStringList& recipe)
{
    // The map remembers areas by letter so that a later "-A" step can find its object. Its
    // pointers do not own anything; the document does once AddObject() has taken the object.
    QHash<QString, CDesignObject*> areas;
    for (const QString& step : recipe) {
        // "t" has to be tested before the letters: in the last branch it would count as an area
        // with n = 116 - 65 = 51.
        if (step == QLatin1String("t")) {
            auto text = std::make_unique<CTextObject>();
            text->SetRect(QRect(0, 0, 120, 40));
            text->SetText(QStringLiteral("text"));
            document.AddObject(std::move(text));
        } else if (step.startsWith(QLatin1Char('-'))) {
            // take() looks the area up and drops it from the map in one step, so no pointer stays
            // behind to an object that has left the document. For "-B", mid(1) gives the key "B".
            // The recipe must have made that area earlier.
            document.RemoveObject(areas.take(step.mid(1)));
        } else {
            const int n = step.at(0).unicode() - 'A';
            auto area = std::make_unique<CAreaObject>();
            // Each later letter moves the area one pixel right and ten up: A is at (10, 100), B at
            // (11, 90) and C at (12, 80). Position order is thus the reverse of alphabetical
            // order, and different from the creation order in the test rows.
            area->SetRect(QRect(10 + n, 100 - 10 * n, 50, 20));
            area->SetKind(LinkKind::Web);
            area->SetAddress(QStringLiteral("http://example.com/%1").arg(step));
            // The pointer is taken before the move below, since the unique_ptr is null afterwards.
            areas.insert(step, area.get());
            document.AddObject(std::move(area));
        }
    }
}

QByteArray Area(char letter)
{
    // Builds the tag expected for the area Build() makes from the same letter, so the two formulas
    // must change together. For B the rectangle starts at (11, 90) with size 50 by 20 and gives
    // coords 11,90,61,110: the right and bottom values are start plus size, not QRect's right()
    // and bottom(), which are one less.
    const int n = letter - 'A';
    return QStringLiteral(
               "<area shape='rect' coords='%1,%2,%3,%4' href='http://example.com/%5' onClick='Hide();'>")
        .arg(10 + n)
        .arg(100 - 10 * n)
        .arg(60 + n)
        .arg(120 - 10 * n)
        .arg(QLatin1Char(letter))
        .toUtf8();
}

} // namespace

// The image map is compared as bytes with tags built by Area(). The page tests work on real files,
// each in a temporary folder of its own, so that they can also check what else a write leaves
// there.
class TestDemoPage : public QObject
{
    Q_OBJECT

private slots:
    void imageMap_data()
    {
        QTest::addColumn<QStringList>("recipe");
        QTest::addColumn<QByteArray>("areas");

        // A document without areas still gives the map element, just with nothing inside, because
        // the test adds the opening and closing tags around this column.
        QTest::newRow("no objects") << QStringList() << QByteArray();
        QTest::newRow("only texts") << QStringList{"t", "t"} << QByteArray();
        QTest::newRow("text, A, text, B") << QStringList{"t", "A", "t", "B"} << Area('A') + Area('B');
        // C lies above the others on the picture but was made last.
        QTest::newRow("creation order, not position")
            << QStringList{"B", "A", "C"} << Area('B') + Area('A') + Area('C');
        // B is removed after C was added; the remaining areas must keep their order without a gap
        // or a leftover tag.
        QTest::newRow("deleted area") << QStringList{"A", "t", "B", "C", "-B"} << Area('A') + Area('C');
    }

    void imageMap()
    {
        QFETCH(QStringList, recipe);
        QFETCH(QByteArray, areas);
        CPopupDocument document;
        Build(document, recipe);
        QCOMPARE(BuildImageMap(document), "<map name='KV'>" + areas + "</map>");
    }

    void demoPage_data()
    {
        QTest::addColumn<QString>("scriptSource");
        QTest::addColumn<QByteArray>("line6");

        // The column is named for its place: five fixed lines come before it in the page, so the
        // script tag is the sixth.
        QTest::newRow("KV_5") << "KV_5.dat"
                              << QByteArray("<script type=\"text/javascript\" src=\"KV_5.dat\"></script>");
        // The blank, the ampersand and the apostrophe are expected in the tag just as they are in
        // the name.
        QTest::newRow("unusual name")
            << "a b&'.dat" << QByteArray("<script type=\"text/javascript\" src=\"a b&'.dat\"></script>");
    }

    void demoPage()
    {
        QFETCH(QString, scriptSource);
        QFETCH(QByteArray, line6);
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("page.html"));
        // The page is compared byte for byte, so its CR LF line ends and the last line's end count
        // as well.
        const QByteArray expected = "<HTML>\r\n<HEAD>\r\n<TITLE>Demo Page</TITLE>\r\n</HEAD>\r\n<BODY>\r\n" +
                                    line6 + "\r\n</BODY>\r\n</HTML>\r\n";

        // The second write over a longer file leaves just the page.
        QFile longer(path);
        QVERIFY(longer.open(QIODevice::WriteOnly));
        longer.write(QByteArray(4096, 'x'));
        longer.close();
        // The first pass replaces 4096 bytes of filler, the second a page of the same length; both
        // must end with the same content.
        for (int i = 0; i < 2; ++i) {
            QVERIFY(WriteDemoPage(scriptSource, path));
            QCOMPARE(ReadAll(path), expected);
        }
        // A write that goes through a temporary file must not leave it next to the page.
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 QStringList{"page.html"});
    }

    void demoPageNotWritten_data()
    {
        // The paths are relative to the test's folder, where demoPageNotWritten() first makes an
        // empty file named "file" and an empty folder named "folder".
        QTest::addColumn<QString>("relativePath");
        QTest::newRow("missing folder") << "missing/page.html";
        QTest::newRow("folder is a file") << "file/page.html";
        QTest::newRow("page is a folder") << "folder";
    }

    void demoPageNotWritten()
    {
        QFETCH(QString, relativePath);
        QTemporaryDir folder;
        QFile file(folder.filePath(QStringLiteral("file")));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("folder")));

        QVERIFY(!WriteDemoPage(QStringLiteral("KV_1.dat"), folder.filePath(relativePath)));
        // The extra parentheses keep the comma inside the braces from splitting the macro's
        // arguments. The list shows that a failed write neither created the missing folder nor
        // left a temporary file.
        QCOMPARE(QDir(folder.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
                 (QStringList{"file", "folder"}));
        // In the row where the page's path is itself a folder, nothing may have been put inside it
        // either.
        QVERIFY(QDir(folder.filePath(QStringLiteral("folder"))).isEmpty());
    }

    // A web server must be able to read what is exported: a new file is as readable as the file mask
    // allows, a replaced one keeps the mode its owner gave it.
    void pageMode()
    {
        QTemporaryDir folder;
        const QString path = folder.filePath(QStringLiteral("page.html"));
        // The mask belongs to the whole process, so the old one is kept and put back after the
        // write. With 022 a new file asked for with mode 0666 becomes 0644, whatever mask the test
        // was started with.
        const mode_t mask = ::umask(022);
        QVERIFY(WriteDemoPage(QStringLiteral("KV_1.dat"), path));
        ::umask(mask);
        struct stat info
        {
        };
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        // The mask 07777 cuts off the file type bits that st_mode also holds.
        QCOMPARE(info.st_mode & 07777, mode_t(0644));

        // 0604 differs from the 0644 a new file would get here, so replacing the page without
        // carrying its mode over would show.
        QCOMPARE(::chmod(QFile::encodeName(path).constData(), 0604), 0);
        QVERIFY(WriteDemoPage(QStringLiteral("KV_2.dat"), path));
        QCOMPARE(::stat(QFile::encodeName(path).constData(), &info), 0);
        QCOMPARE(info.st_mode & 07777, mode_t(0604));
    }
};

QTEST_MAIN(TestDemoPage)
#include "tst_demopage.moc"
