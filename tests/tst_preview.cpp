// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "output/GifWriter.h"
#include "output/Preview.h"
#include "output/PublishOptions.h"
#include "platform/ScreenDpi.h"
#include "tests/EnvironmentOverride.h"
#include "tests/TestFiles.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks that the preview writes a popup's files into a private folder under TMPDIR and hands the
// page's address to an opener. Each test points TMPDIR at a temporary folder of its own, builds a
// document, runs the preview with an opener that only records addresses, and compares the folder's
// listing and contents with what it expects. The template is a bar-separated row of placeholders,
// so the filled script reads as the list of values put in. The refusal tests first put something
// unsuitable in the private folder's place and then look for any trace of writing.
const QByteArray kTemplate = "IMAGE_URL|TRANS_SRC|COOKIE_NAME|TIMEOUT_ENABLED|COOKIE_ENABLED|COOKIE_TIMEOUT|"
                             "TIME_OUT|AXIS_LEFT|AXIS_TOP|AXIS_CENTER|IMAGE_WIDTHxIMAGE_HEIGHT";
const QString kTransparentPicture = QStringLiteral(QUILLORY_SOURCE_DIR "/resources/trans.gif");

// The name depends on the effective user id, so user 1000 gets quillory-1000. refusedFolder()
// needs it exact, or its obstacle would stand beside the folder the preview uses.
QString PrivateName()
{
    return QStringLiteral("quillory-%1").arg(geteuid());
}

// Stands in for the browser. The callback from opener() keeps a pointer to this object, so the
// object must stay in place until Preview::Run has returned.
struct Opened
{
    QList<QUrl> urls;
    Preview::Opener opener()
    {
        return [this](const QUrl& url) {
            urls << url;
            return true;
        };
    }
};

} // namespace

// The picture folder lives as long as the test object, so paths put into data rows are still valid
// when the rows run.
class TestPreview : public QObject
{
    Q_OBJECT

    QTemporaryDir m_pictures;

    // Stops the program on failure with qFatal, because QVERIFY returns without a value and cannot
    // stand in a function that returns one. The format is compared with "gif" in lower case; the
    // spelling of the file name does not matter here.
    QString Picture(const QString& fileName, const char* format)
    {
        QImage picture(30, 20, QImage::Format_RGB32);
        picture.fill(0xFF8040C0);
        const QString path = m_pictures.filePath(fileName);
        QFile file(path);
        // Qt reads GIF pictures but cannot write them.
        const bool saved =
            file.open(QIODevice::WriteOnly) &&
            (qstrcmp(format, "gif") == 0 ? GifWriter::Write(picture, file) : picture.save(&file, format));
        if (!saved)
            qFatal("cannot write %s", qPrintable(path));
        return path;
    }

private slots:
    // Set before any document is made, so that sizes in pixels do not hang on the screen of the
    // machine running the tests.
    void initTestCase() { SetScreenDpi(96); }

    // Both suffixes are appended to the document's name as they stand, so the upper case of .GIF
    // must survive into the written file.
    void writesTheSet_data()
    {
        QTest::addColumn<QString>("background");
        QTest::addColumn<QString>("pictureExtension");
        QTest::addColumn<QString>("transparentSuffix");
        QTest::addColumn<bool>("tempThroughLink");
        QTest::newRow("png") << Picture("sky.png", "png") << ".png"
                             << ".gif" << false;
        QTest::newRow("TMPDIR through a link") << Picture("sky.png", "png") << ".png"
                                               << ".gif" << true;
        // A GIF background would give the popup picture the copy's name.
        QTest::newRow("GIF background") << Picture("anim.GIF", "gif") << ".GIF"
                                        << "_trans.gif" << false;
    }

    void writesTheSet()
    {
        QFETCH(QString, background);
        QFETCH(QString, pictureExtension);
        QFETCH(QString, transparentSuffix);
        QFETCH(bool, tempThroughLink);
        QTemporaryDir temp;
        // Links in the temporary path itself are resolved first, since the address is later
        // compared as text.
        const QString root = QFileInfo(temp.path()).canonicalFilePath();
        QString tmpdir = root;
        if (tempThroughLink) {
            QVERIFY(QDir(root).mkdir("real"));
            QVERIFY(QFile::link(root + "/real", root + "/link"));
            tmpdir = root + "/link";
        }
        const EnvironmentOverride useTemp("TMPDIR", tmpdir);
        // Through the link, the expected path still names "real": the preview must hand out the
        // folder behind the link.
        const QString folder = (tempThroughLink ? root + "/real/" : root + "/") + PrivateName();

        CPopupDocument document;
        QVERIFY(document.SetBackgroundPicture(background));
        auto text = std::make_unique<CTextObject>();
        text->SetRect(QRect(0, 0, 30, 20));
        text->SetText(QStringLiteral("Hi"));
        document.AddObject(std::move(text));
        const QString name = document.GetName();

        Opened opened;
        // The second run meets the folder and files of the first. It must accept them and give the
        // same address again.
        for (int run = 1; run <= 2; ++run) {
            QVERIFY(Preview::Run(document, kTemplate, kTransparentPicture, {}, opened.opener()));
            QCOMPARE(opened.urls.size(), run);
            QCOMPARE(opened.urls.last(), QUrl::fromLocalFile(folder + '/' + name + ".html"));
        }

        QFileInfo info(folder);
        // isDir() follows links, so a link to a folder has to be ruled out separately.
        QVERIFY(info.isDir() && !info.isSymLink());
        // Qt's permission flags use one hexadecimal digit for each class of user, so this mask is
        // not an octal mode. A folder with mode 0700 leaves 0 here.
        QCOMPARE(int(info.permissions() & 0x0077), 0); // nothing for group and others
        QStringList expected{name + pictureExtension,  name + ".webp", name + ".html",
                             name + transparentSuffix, name + ".js",   name + "_popup.js"};
        // The place of the two picture names in the order changes from row to row, so the list is
        // sorted instead of written in order.
        expected.sort();
        QCOMPARE(Entries(folder), expected);
        QCOMPARE(ReadAll(folder + '/' + name + transparentSuffix), ReadAll(kTransparentPicture));
        QCOMPARE(QImage(folder + '/' + name + pictureExtension).size(), QSize(30, 20));
        QVERIFY(ReadAll(folder + '/' + name + ".html")
                    .contains("Preview: shown every time; on your site the repeat rule applies."));
        // The page loads the loader, as a site's page would, and the loader the popup's script.
        QVERIFY(ReadAll(folder + '/' + name + ".html").contains("src=\"" + name.toUtf8() + ".js\""));
        QVERIFY(ReadAll(folder + '/' + name + ".js").contains("\"" + name.toUtf8() + "_popup.js\""));
        // The values follow the order of kTemplate. For a document named X with a PNG background
        // the line begins X.png|X.gif|X, and the default options give the rest: no timeout, no
        // cookie, no offsets, centred.
        QCOMPARE(ReadAll(folder + '/' + name + "_popup.js"),
                 (name + pictureExtension + '|' + name + transparentSuffix + '|' + name +
                  "|false|false|0|0|0|0|center|30x20")
                     .toUtf8());
    }

    // The refusal comes before the private folder is made: the temporary folder itself stays
    // empty.
    void withoutPicture()
    {
        QTemporaryDir temp;
        const EnvironmentOverride useTemp("TMPDIR", temp.path());
        CPopupDocument document;
        Opened opened;
        QVERIFY(!Preview::Run(document, kTemplate, kTransparentPicture, {}, opened.opener()));
        QVERIFY(opened.urls.isEmpty());
        QCOMPARE(Entries(temp.path()), QStringList());
    }

    // The page still opens, and its script is still written.
    void missingTransparentPicture()
    {
        QTemporaryDir temp;
        const EnvironmentOverride useTemp("TMPDIR", temp.path());
        CPopupDocument document;
        QVERIFY(document.SetBackgroundPicture(Picture("plain.bmp", "bmp")));
        Opened opened;
        QVERIFY(Preview::Run(document, kTemplate, temp.filePath("missing.gif"), {}, opened.opener()));
        QCOMPARE(opened.urls.size(), 1);
        const QString name = document.GetName();
        // Five names instead of six, as the transparent picture could not be copied. They stand in
        // sorted order already, because a dot comes before an underscore.
        QCOMPARE(
            Entries(QFileInfo(temp.path()).canonicalFilePath() + '/' + PrivateName()),
            (QStringList{name + ".bmp", name + ".html", name + ".js", name + ".webp", name + "_popup.js"}));
    }

    // The popup shows as the design will publish it, except that it shows at every visit.
    void usesTheDesignsOptions()
    {
        QTemporaryDir temp;
        const EnvironmentOverride useTemp("TMPDIR", temp.path());
        CPopupDocument document;
        QVERIFY(document.SetBackgroundPicture(Picture("sky.png", "png")));
        PublishOptions options;
        options.backdrop = true;
        options.closeButton = false;
        options.showTrigger = ShowTrigger::AfterDelay;
        options.showDelaySeconds = 3;
        options.closeAfterEnabled = true;
        options.closeAfterMs = 7000;
        // Set on purpose, with an interval, so that the false and 0 in the script can only come
        // from the preview turning the repeat rule off.
        options.repeatEnabled = true;
        options.repeatIntervalMs = 60000;
        options.horizontalAlign = QStringLiteral("left");
        options.topOffset = 12;
        options.pageWidth = 15;
        const QByteArray shownTemplate =
            "BACKDROP_ENABLED|CLOSE_BUTTON|SHOW_TRIGGER|SHOW_DELAY|TIMEOUT_ENABLED|"
            "TIME_OUT|COOKIE_ENABLED|COOKIE_TIMEOUT|AXIS_CENTER|AXIS_TOP";
        Opened opened;
        QVERIFY(Preview::Run(document, shownTemplate, kTransparentPicture, options, opened.opener()));
        const QString folder = QFileInfo(temp.path()).canonicalFilePath() + '/' + PrivateName();
        const QString name = document.GetName();
        // The delay of 3 seconds becomes 3000, the 7000 milliseconds pass unchanged, and the
        // repeat interval of 60000 comes out as false|0.
        QCOMPARE(ReadAll(folder + '/' + name + "_popup.js"),
                 QByteArray("true|false|after-delay|3000|true|7000|false|0|left|12"));
        // At its size on the page, and twice that for sharp screens.
        QCOMPARE(QImage(folder + '/' + name + ".png").size(), QSize(15, 10));
        // A page width of 15 for the 30 x 20 picture gives a height of 20 * 15 / 30 = 10; the
        // sharp copy doubles both.
        QCOMPARE(QImage(folder + '/' + name + "_2x.png").size(), QSize(30, 20));
        QCOMPARE(QImage(folder + '/' + name + "_2x.webp").size(), QSize(30, 20));
    }

    // Whatever stands in the private folder's place and is not a folder of the user's own, closed to
    // everyone else, is refused: nothing is written, through it or anywhere, and nothing opened.
    void refusedFolder_data()
    {
        // Either one of the words refusedFolder() tests for or, failing those, an octal mode for a
        // real folder.
        QTest::addColumn<QString>("planted");
        QTest::newRow("link to a private folder") << "link";
        QTest::newRow("dangling link") << "dangling";
        QTest::newRow("open to the group") << "0750";
        QTest::newRow("writable by others") << "0703";
        QTest::newRow("file") << "file";
        QTest::newRow("someone else's folder") << "foreign";
    }

    void refusedFolder()
    {
        QFETCH(QString, planted);
        QTemporaryDir temp;
        const QString root = QFileInfo(temp.path()).canonicalFilePath();
        const QString place = root + '/' + PrivateName();
        const QString elsewhere = root + "/elsewhere";
        const QByteArray placeName = QFile::encodeName(place);
        if (planted == "link" || planted == "dangling") {
            // Only the "link" row creates the target. In the other row a folder made through the
            // link would show up in the listing of root.
            if (planted == "link")
                QVERIFY(::mkdir(QFile::encodeName(elsewhere).constData(), 0700) == 0);
            QVERIFY(QFile::link(elsewhere, place));
        } else if (planted == "file") {
            QFile file(place);
            QVERIFY(file.open(QIODevice::WriteOnly));
        } else if (planted == "foreign") {
            // Handing a folder to another owner needs root, so for other users the row is skipped,
            // not failed.
            if (geteuid() != 0)
                QSKIP("only root can give a folder to another user");
            QVERIFY(::mkdir(placeName.constData(), 0700) == 0);
            // The mode stays 0700, so the owner is the one thing wrong with this folder.
            QVERIFY(::chown(placeName.constData(), 65534, 65534) == 0);
        } else {
            QVERIFY(::mkdir(placeName.constData(), 0700) == 0);
            // mkdir() filters its mode through the umask, so chmod() sets the exact bits. The text
            // is read in base 8: "0750" means rwxr-x---.
            QVERIFY(::chmod(placeName.constData(), mode_t(planted.toUInt(nullptr, 8))) == 0);
        }
        // Taken after the obstacle is in place and before the run, so any difference is the
        // preview's doing.
        const QStringList before = Entries(root);

        const EnvironmentOverride useTemp("TMPDIR", root);
        CPopupDocument document;
        QVERIFY(document.SetBackgroundPicture(Picture("sky.png", "png")));
        Opened opened;
        QVERIFY(!Preview::Run(document, kTemplate, kTransparentPicture, {}, opened.opener()));
        QVERIFY(opened.urls.isEmpty());
        QCOMPARE(Entries(root), before);
        // isDir() follows the link, so the "link" row looks into its target here; a dangling link
        // or a plain file is passed over.
        if (QFileInfo(place).isDir())
            QCOMPARE(Entries(place), QStringList());
        if (QFileInfo::exists(elsewhere))
            QCOMPARE(Entries(elsewhere), QStringList());
    }
};

QTEST_MAIN(TestPreview)
#include "tst_preview.moc"
