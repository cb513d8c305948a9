// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "output/GifWriter.h"
#include "output/OutputFileSet.h"
#include "output/PopupExport.h"
#include "output/PublishedPictures.h"
#include "platform/ScreenDpi.h"
#include "tests/TestFiles.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QImageWriter>
#include <QTemporaryDir>
#include <QtTest>

#include <csignal>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// Publishes generated popup designs into temporary folders and checks the resulting set: names and
// order, sizes, formats, transparency, scaling, encoder settings, and what is left after a
// failure. A background is saved to disk and loaded into a CPopupDocument, WritePopupFiles writes
// the set, and OutputFileSet supplies the names and paths to look for. Pictures are decoded again
// from their bytes, and some are held against ComposePopupPicture's rendering of the same design
// in memory. The template is hardly more than two placeholders, so a script's whole content can be
// predicted. Folders and documents are made anew for every test row.
const QByteArray kTemplate = "IMAGE_URL|TRANS_SRC";
// The source folder comes from the build as a string literal macro, which the preprocessor joins
// to the rest, so the tests find the picture whatever the working directory is.
const QString kTransparentPicture = QStringLiteral(QUILLORY_SOURCE_DIR "/resources/trans.gif");
constexpr QRgb kBorder = 0x00336699; // wholly transparent, in a colour that is not black

// Soft gradients with some grain, as a photo; with alpha, a transparent border of a tenth of the width.
QImage Background(QSize size, bool withAlpha)
{
    // The format decides whether a saved file carries alpha at all: RGB32 has no alpha channel, so
    // a design made without alpha gives a fully opaque picture.
    QImage picture(size, withAlpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    const int border = size.width() / 10;
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const bool edge = x < border || y < border;
            // Runs from -4 to 4: at x=1, y=0 it is 7 % 9 - 4 = 3. The pattern depends on the
            // position alone, so every run gets the same picture and sizes or differences measured
            // on it are repeatable.
            const int grain = ((x * 7 + y * 13) % 9) - 4;
            picture.setPixel(x, y,
                             withAlpha && edge
                                 ? kBorder
                                 : qRgb(qBound(0, 40 + 180 * x / size.width() + grain, 255),
                                        qBound(0, 200 - 120 * y / size.height() + grain, 255), 120));
        }
    }
    return picture;
}

// Takes the format from the path's suffix, except that GIF goes through GifWriter, since Qt's own
// GIF support only reads. A failure ends the whole run, because no test means anything without its
// input. The path is returned so that the call can stand directly inside SetBackgroundPicture.
QString Save(const QString& path, const QImage& picture)
{
    QFile file(path);
    const bool saved =
        file.open(QIODevice::WriteOnly) &&
        (path.endsWith(QLatin1String(".gif")) ? GifWriter::Write(picture, file)
                                              : picture.save(&file, QFileInfo(path).suffix().toLatin1()));
    if (!saved)
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

// The rectangle is in the coordinates of the full-size background, not of the published page. The
// font starts from the object's own description, so that just height and weight change; the height
// is handed over negated, and 700 is bold. The document takes ownership of the object.
void AddText(CPopupDocument& document, const QRect& rect, const QString& text, int pixelHeight)
{
    auto object = std::make_unique<CTextObject>();
    object->SetRect(rect);
    object->SetText(text);
    FontDescription font = object->GetStyle().m_font.Description();
    font.height = -pixelHeight;
    font.weight = 700;
    object->SetFontDescription(font);
    document.AddObject(std::move(object));
}

// The format is decided from the content, so a file whose bytes do not match its suffix is found
// out. It is asked for before read(), while the device still stands at the start of the picture. A
// file that cannot be decoded gives a null image, which then fails the callers' size comparisons.
QImage Read(const QString& path, QByteArray* format = nullptr)
{
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    if (format)
        *format = reader.format();
    return reader.read();
}

// The mean difference per colour channel inside rect.
double MeanDifference(const QImage& a, const QImage& b, const QRect& rect)
{
    double total = 0;
    // QRect's bottom() and right() are the last row and column inside, hence <=. The loops visit
    // width times height pixels with three channels each, which is the divisor at the end. Both
    // pictures must cover rect.
    for (int y = rect.top(); y <= rect.bottom(); ++y)
        for (int x = rect.left(); x <= rect.right(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            total += qAbs(qRed(p) - qRed(q)) + qAbs(qGreen(p) - qGreen(q)) + qAbs(qBlue(p) - qBlue(q));
        }
    return total / (3.0 * rect.width() * rect.height());
}

// Where two pictures differ; a wholly transparent pixel has no colour to compare.
QString FirstDifference(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return QStringLiteral("size");
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
            // The colour is ignored only where both pixels are wholly transparent. If one of them
            // has any alpha, a difference counts, so a pixel that became visible in one picture is
            // still reported.
            if (p != q && (qAlpha(p) != 0 || qAlpha(q) != 0))
                return QStringLiteral("(%1,%2): %3 against %4").arg(x).arg(y).arg(p, 8, 16).arg(q, 8, 16);
        }
    return {};
}

// A document with a generated background, and the folder holding that background's file. The
// folder is declared first, so it is created before the document and removed after it: the file
// exists for as long as the document does.
struct Design
{
    QTemporaryDir pictures;
    CPopupDocument document;

    Design(const QString& fileName, QSize size, bool withAlpha)
    {
        if (!document.SetBackgroundPicture(Save(pictures.filePath(fileName), Background(size, withAlpha))))
            qFatal("the background does not load");
    }
};

} // namespace

// Qt Test runs each private slot as a test; a slot with the suffix _data fills the table for the
// slot of the same name, which then runs once per row and fetches its columns by name. Column
// names and types must agree between the two.
class TestPublishedFiles : public QObject
{
    Q_OBJECT

private slots:
    // Runs once before the first test, so every design is measured at the same resolution instead
    // of that of the machine's screen.
    void initTestCase() { SetScreenDpi(96); }

    // Written at the size on the page, and at twice it where the background has the pixels.
    void sizes_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<int>("pageWidth");
        QTest::addColumn<QSize>("pageSize");
        QTest::addColumn<QSize>("doubleSize"); // empty: no copy for sharp screens

        QTest::newRow("small picture at its own size")
            << "a.png" << QSize(600, 400) << 0 << QSize(600, 400) << QSize();
        QTest::newRow("wide picture at 800 px")
            << "a.jpg" << QSize(2000, 1000) << 0 << QSize(800, 400) << QSize(1600, 800);
        // Twice the page would need 1600 pixels across and the picture has 1000, so no larger copy
        // is expected. The next row sits exactly on the limit: 1600 pixels are enough.
        QTest::newRow("too few pixels for twice")
            << "a.jpg" << QSize(1000, 500) << 0 << QSize(800, 400) << QSize();
        QTest::newRow("exactly twice")
            << "a.bmp" << QSize(1600, 800) << 0 << QSize(800, 400) << QSize(1600, 800);
        QTest::newRow("chosen size") << "a.gif" << QSize(600, 400) << 300 << QSize(300, 200)
                                     << QSize(600, 400);
        // 333 * 400 / 799 is 166.7, so the height must be rounded to 167 and not cut to 166. At
        // 799 pixels the picture is also one short of twice the page width, so there is no larger
        // copy.
        QTest::newRow("height rounded") << "a.png" << QSize(799, 333) << 400 << QSize(400, 167) << QSize();
    }

    void sizes()
    {
        QFETCH(QString, fileName);
        QFETCH(QSize, pictureSize);
        QFETCH(int, pageWidth);
        QFETCH(QSize, pageSize);
        QFETCH(QSize, doubleSize);
        Design design(fileName, pictureSize, false);
        PublishOptions options;
        options.pageWidth = pageWidth;
        QTemporaryDir out;
        PublishedFiles files;
        QVERIFY(WritePopupFiles(design.document, out.path(), kTemplate, kTransparentPicture, options,
                                OutputPurpose::Publish, &files));
        const OutputFileSet names(design.document);
        const QByteArray ownFormat = fileName.endsWith(".jpg")   ? "jpeg"
                                     : fileName.endsWith(".bmp") ? "bmp"
                                     : fileName.endsWith(".gif") ? "gif"
                                                                 : "png";
        QByteArray format;
        QCOMPARE(Read(names.PicturePath(out.path()), &format).size(), pageSize);
        QCOMPARE(format, ownFormat);
        QCOMPARE(Read(names.WebpPath(out.path()), &format).size(), pageSize);
        QCOMPARE(format, QByteArray("webp"));
        QStringList expected{names.PictureName(), names.WebpName(), names.TransparentName(),
                             design.document.GetName() + "_popup.js", design.document.GetName() + ".js"};
        // A default QSize is -1 by -1 and counts as empty. With larger copies, each is expected
        // directly after the picture it doubles, so the list is written out anew instead of being
        // appended to.
        if (!doubleSize.isEmpty()) {
            QCOMPARE(Read(names.Picture2xPath(out.path()), &format).size(), doubleSize);
            QCOMPARE(format, ownFormat);
            QCOMPARE(Read(names.Webp2xPath(out.path()), &format).size(), doubleSize);
            expected = QStringList{names.PictureName(),
                                   names.Picture2xName(),
                                   names.WebpName(),
                                   names.Webp2xName(),
                                   names.TransparentName(),
                                   design.document.GetName() + "_popup.js",
                                   design.document.GetName() + ".js"};
        }
        // The reported names are compared in their order; the folder's content is compared sorted.
        // The second check also catches a file that was written but not reported, such as a
        // temporary one left behind.
        QCOMPARE(files.Names(), expected);
        expected.sort();
        QCOMPARE(Entries(out.path()), expected);
    }

    // A .js design publishes the popup's script beside a loader that names it; a .dat design its one
    // script, byte for byte the filled template, as before the loader.
    void scriptFiles_data()
    {
        QTest::addColumn<bool>("asDat");
        QTest::addColumn<QStringList>("scripts"); // suffixes after the design's name, in upload order
        QTest::newRow("js: popup script, then the loader") << false << QStringList{"_popup.js", ".js"};
        QTest::newRow("dat: one script") << true << QStringList{".dat"};
    }

    void scriptFiles()
    {
        QFETCH(bool, asDat);
        QFETCH(QStringList, scripts);
        Design design(QStringLiteral("a.png"), QSize(300, 200), false);
        PublishOptions options;
        options.scriptAsDat = asDat;
        // The trigger has to turn up in the loader, as checked at the end. In the .dat row it must
        // leave no trace, since the single script is compared whole with the filled template.
        options.showTrigger = ShowTrigger::AfterDelay;
        QTemporaryDir out;
        PublishedFiles files;
        QVERIFY(WritePopupFiles(design.document, out.path(), kTemplate, kTransparentPicture, options,
                                OutputPurpose::Publish, &files));
        const QString name = design.document.GetName();
        QStringList expected;
        for (const QString& suffix : scripts)
            expected << name + suffix;
        // After the picture, its WebP copy and the map layer.
        QCOMPARE(files.Names().mid(3), expected);
        // The script entry is the last one uploaded: the loader for a .js design, the .dat itself
        // otherwise. The popup script's name is set only when there are two scripts.
        QCOMPARE(files.script, name + scripts.last());
        QCOMPARE(files.popupScript, asDat ? QString() : name + "_popup.js");
        // The popup's script is the filled template: the picture and the map layer it names.
        QCOMPARE(ReadAll(out.filePath(name + scripts.first())), (name + ".png|" + name + ".gif").toUtf8());
        if (!asDat) {
            const QByteArray loader = ReadAll(out.filePath(name + ".js"));
            QVERIFY(loader.contains("\"" + name.toUtf8() + "_popup.js\""));
            QVERIFY(loader.contains("\"after-delay\""));
        }
    }

    // Text is drawn at each written resolution with the canvas's line breaks: the copy for sharp screens
    // matches the full-size rendering made smaller, and not the small picture made larger.
    void textDrawnAtTheWrittenResolution()
    {
        Design design(QStringLiteral("a.png"), QSize(1600, 800), false);
        const QRect textRect(100, 100, 700, 400);
        AddText(design.document, textRect, QStringLiteral("Summer sale, everything must go today"), 64);
        const QSize pageSize(400, 200);
        const QImage small = ComposePopupPicture(design.document, pageSize);
        const QImage sharp = ComposePopupPicture(design.document, pageSize * 2);
        const QImage full = ComposePopupPicture(design.document, QSize(1600, 800));
        QVERIFY(!small.isNull() && !sharp.isNull() && !full.isNull());
        // The reference is the full rendering reduced to the sharp size, where text keeps the line
        // breaks of the canvas. If words wrapped differently at another resolution, they would
        // land elsewhere and the difference would rise.
        const QImage reference = full.scaled(pageSize * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage enlarged = small.scaled(pageSize * 2, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // The background is 1600 wide and the compared pictures 800, so the text's rectangle is
        // halved: 100, 100, 700, 400 becomes 50, 50, 350, 200. Leaving out the rest keeps plain
        // background from diluting the mean.
        const QRect area(50, 50, 350, 200); // the text at twice the page size
        const double drawn = MeanDifference(sharp, reference, area);
        const double scaledUp = MeanDifference(enlarged, reference, area);
        // The relative check asks that drawn text be more than twice as close to the reference as
        // enlarged text. The absolute one, below 6 of 255 levels, keeps two poor results from
        // passing by comparison alone.
        QVERIFY2(drawn * 2 < scaledUp, qPrintable(QStringLiteral("%1 against %2").arg(drawn).arg(scaledUp)));
        QVERIFY2(drawn < 6, qPrintable(QString::number(drawn)));
    }

    // The transparency holds at every size and in every copy: the border stays transparent, the text
    // over it is opaque. WebP is lossless for a picture with transparency.
    void transparencyAtEachSize_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::newRow("png") << "glass.png";
        QTest::newRow("gif") << "glass.gif";
    }

    void transparencyAtEachSize()
    {
        QFETCH(QString, fileName);
        Design design(fileName, QSize(400, 300), true);
        AddText(design.document, QRect(0, 0, 400, 100), QStringLiteral("IIIIIIIIIIIIIIIII"), 50);
        PublishOptions options;
        // Half the background's 400 pixels, so the larger copies are written too. On the page the
        // border is 20 pixels wide, a tenth of 200, and the text's rectangle ends at row 50.
        options.pageWidth = 200;
        QTemporaryDir out;
        QVERIFY(WritePopupFiles(design.document, out.path(), kTemplate, kTransparentPicture, options,
                                OutputPurpose::Publish, nullptr));
        const OutputFileSet names(design.document);
        for (const QString& path : {names.PicturePath(out.path()), names.Picture2xPath(out.path()),
                                    names.WebpPath(out.path()), names.Webp2xPath(out.path())}) {
            const QImage picture = Read(path).convertToFormat(QImage::Format_ARGB32);
            // 1 for the pictures at page size and 2 for the copies at 400 pixels, so the positions
            // below can be given in page pixels.
            const int scale = picture.width() / 200;
            // A file that did not load gives a null image without an alpha channel, and the test
            // stops here before asking for its pixels.
            QVERIFY2(picture.hasAlphaChannel(), qPrintable(path));
            // Below the text, inside the border: untouched, transparent.
            QCOMPARE(qAlpha(picture.pixel(5 * scale, 100 * scale)), 0);
            // Inside, away from the border's edge: opaque as the picture.
            QCOMPARE(qAlpha(picture.pixel(150 * scale, 100 * scale)), 255);
            // The text over the border is wholly opaque, its smoothed edges too.
            int opaqueInBorder = 0;
            // The counted area lies wholly within the left border, so whatever is visible there
            // comes from text. The opaque count must be above zero, or finding no partly
            // transparent pixel would prove nothing.
            int partlyTransparent = 0;
            for (int x = 0; x < 20 * scale; ++x)
                for (int y = 0; y < 30 * scale; ++y) {
                    const int alpha = qAlpha(picture.pixel(x, y));
                    opaqueInBorder += alpha == 255;
                    partlyTransparent += alpha != 0 && alpha != 255;
                }
            QVERIFY2(opaqueInBorder > 0, qPrintable(path));
            QCOMPARE(partlyTransparent, 0);
            if (path.endsWith(".webp")) {
                const QImage composed = ComposePopupPicture(design.document, picture.size())
                                            .convertToFormat(QImage::Format_ARGB32);
                QCOMPARE(FirstDifference(picture, composed), QString());
            }
        }
    }

    // Made smaller, a background with alpha averages what is seen: the colour a transparent pixel hides
    // takes no part, and the result is as Qt's own smoothing of the premultiplied picture.
    void smallerWithAlpha_data()
    {
        QTest::addColumn<QSize>("pictureSize");
        QTest::addColumn<int>("pageWidth");
        QTest::newRow("a third and a half, with the copy for sharp screens") << QSize(600, 400) << 160;
        QTest::newRow("two thirds") << QSize(300, 200) << 200;
    }

    void smallerWithAlpha()
    {
        QFETCH(QSize, pictureSize);
        QFETCH(int, pageWidth);
        // Columns of opaque blue and of transparent pixels hiding red, under an alpha ramp.
        QImage background(pictureSize, QImage::Format_ARGB32);
        // Every third column is invisible red; the others are blue with an alpha that grows
        // downwards from 0, at row 200 of 400 being 255 * 200 / 400 = 127. Any red in the result
        // can only come from the hidden colour.
        for (int y = 0; y < pictureSize.height(); ++y)
            for (int x = 0; x < pictureSize.width(); ++x)
                background.setPixel(x, y,
                                    x % 3 == 0 ? qRgba(255, 0, 0, 0)
                                               : qRgba(0, 40, 255, 255 * y / pictureSize.height()));
        QTemporaryDir folder;
        CPopupDocument document;
        QVERIFY(document.SetBackgroundPicture(Save(folder.filePath("ramp.png"), background)));
        PublishOptions options;
        options.pageWidth = pageWidth;
        QVERIFY(WritePopupFiles(document, folder.path(), kTemplate, kTransparentPicture, options,
                                OutputPurpose::Publish, nullptr));
        const QImage written =
            Read(OutputFileSet(document).PicturePath(folder.path())).convertToFormat(QImage::Format_ARGB32);
        // Premultiplied, a transparent pixel is all zeros and adds nothing to an average. Only the
        // alpha of this picture is compared; the colour is checked against the known blue.
        const QImage expected = background.convertToFormat(QImage::Format_ARGB32_Premultiplied)
                                    .scaled(written.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation)
                                    .convertToFormat(QImage::Format_ARGB32);
        for (int y = 0; y < written.height(); ++y)
            for (int x = 0; x < written.width(); ++x) {
                const QRgb got = written.pixel(x, y), want = expected.pixel(x, y);
                QVERIFY2(qAbs(qAlpha(got) - qAlpha(want)) <= 3,
                         qPrintable(QStringLiteral("alpha at %1,%2").arg(x).arg(y)));
                // At low alpha a colour has few steps left: at 15, one step of a premultiplied
                // channel is 255 / 15 = 17 levels of colour. Only alpha is compared there.
                if (qAlpha(got) < 16)
                    continue;
                // The visible colour must still be 0, 40, 255 within rounding. Averaging without
                // regard to alpha would mix one red column with two blue ones and give a red of
                // about 255 / 3 = 85.
                QVERIFY2(qRed(got) <= 3 && qAbs(qBlue(got) - 255) <= 3 && qAbs(qGreen(got) - 40) <= 3,
                         qPrintable(QStringLiteral("%1,%2: %3").arg(x).arg(y).arg(got, 8, 16)));
            }
    }

    // PNG at the strongest compression, JPEG progressive.
    void encoderSettings()
    {
        Design png(QStringLiteral("a.png"), QSize(300, 200), false);
        QTemporaryDir out;
        QVERIFY(WritePopupFiles(png.document, out.path(), kTemplate, kTransparentPicture, {},
                                OutputPurpose::Publish, nullptr));
        const QString pngPath = OutputFileSet(png.document).PicturePath(out.path());
        QBuffer plain;
        plain.open(QIODevice::WriteOnly);
        // The published picture is decoded and written again with Qt's default settings. The
        // pixels are the same, so a difference in size comes from the encoding alone.
        QVERIFY(QImageWriter(&plain, "png").write(Read(pngPath)));
        QVERIFY2(
            QFileInfo(pngPath).size() < plain.size(),
            qPrintable(QStringLiteral("%1 against %2").arg(QFileInfo(pngPath).size()).arg(plain.size())));

        Design jpeg(QStringLiteral("a.jpg"), QSize(300, 200), false);
        QVERIFY(WritePopupFiles(jpeg.document, out.path(), kTemplate, kTransparentPicture, {},
                                OutputPurpose::Publish, nullptr));
        // A progressive JPEG starts its frame with SOF2 (FF C2).
        QVERIFY(ReadAll(OutputFileSet(jpeg.document).PicturePath(out.path())).contains("\xFF\xC2"));
    }

    // A set that cannot be written whole leaves the one there before as it was, without temporary files,
    // and names the file and the reason.
    // A bug report can tell which file was not written and why, with QT_LOGGING_RULES.
    void failureIsTraced()
    {
        Design design(QStringLiteral("a.png"), QSize(300, 200), false);
        QTemporaryDir out;
        const OutputFileSet names(design.document);
        // A folder of the loader's name stands where the file should go, which makes the write
        // fail for any user, root included.
        QVERIFY(QDir(out.path()).mkdir(names.ScriptName()));
        // Must be set up before the call that warns. Qt Test also fails the test if the expected
        // message does not come, so this line is the actual check of the trace.
        QTest::ignoreMessage(
            QtWarningMsg, QRegularExpression(QStringLiteral("^not written: .*%1: ").arg(names.ScriptName())));
        PublishedFiles files;
        QVERIFY(!WritePopupFiles(design.document, out.path(), kTemplate, kTransparentPicture, {},
                                 OutputPurpose::Publish, &files));
    }

    void failedSetLeavesTheOldOne_data()
    {
        // The limit is in bytes, 0 meaning none. The reasons are the system's English texts for
        // EFBIG, EACCES and EISDIR.
        QTest::addColumn<QString>("obstacle");
        QTest::addColumn<int>("limit");
        QTest::addColumn<QString>("failing");
        QTest::addColumn<QString>("reason");
        QTest::newRow("size limit at the first picture") << "limit" << 2048 << ".webp"
                                                         << "File too large";
        // The template is padded with as many bytes as the limit allows, so the filled script
        // exceeds 60000 by its names and the separator. The pictures have to stay below the limit
        // for the script to be the file that fails.
        QTest::newRow("size limit at the popup's script") << "limit" << 60000 << "_popup.js"
                                                          << "File too large";
        QTest::newRow("read-only folder") << "read-only" << 0 << ".webp"
                                          << "Permission denied";
        QTest::newRow("a folder in the loader's place") << "folder" << 0 << ".js"
                                                        << "Is a directory";
    }

    void failedSetLeavesTheOldOne()
    {
        QFETCH(QString, obstacle);
        QFETCH(int, limit);
        QFETCH(QString, failing);
        QFETCH(QString, reason);
        Design design(QStringLiteral("a.png"), QSize(300, 200), false);
        QTemporaryDir out;
        const OutputFileSet names(design.document);
        QVERIFY(WritePopupFiles(design.document, out.path(), kTemplate, kTransparentPicture, {},
                                OutputPurpose::Publish, nullptr));
        QStringList before = Entries(out.path());
        // The old loader is replaced by a folder, which then belongs to the state that must
        // survive, so the listing is taken again.
        if (obstacle == "folder") {
            QVERIFY(QFile::remove(names.ScriptPath(out.path())));
            QVERIFY(QDir(out.path()).mkdir(names.ScriptName()));
            before = Entries(out.path());
        }
        QHash<QString, QByteArray> contents;
        for (const QString& name : before)
            contents[name] = ReadAll(out.filePath(name));
        // Changes the design after the first set was written. Without it the new pictures would
        // equal the old ones, and a file replaced by mistake would go unnoticed.
        AddText(design.document, QRect(0, 0, 300, 200), QStringLiteral("changed"), 40);
        const QByteArray bigTemplate = kTemplate + QByteArray(limit, 'x');

        // A file size limit fails the writes as a full disk does, with the system's own reason.
        const QString folder = out.path();
        // 0500 lets the owner list and enter the folder but not create, rename or remove entries
        // in it. The mode is set back after the child has ended and before the results are
        // checked, so the temporary folder can be deleted even when a check fails.
        if (obstacle == "read-only")
            QVERIFY(::chmod(QFile::encodeName(folder).constData(), 0500) == 0);
        int pipeEnds[2];
        QVERIFY(::pipe(pipeEnds) == 0);
        // The size limit and the change of user apply to a whole process, so the failing write
        // runs in a child and the test process keeps its rights. The child must leave through
        // _exit: returning would run the destructors, which delete the temporary folders, and go
        // on with the remaining tests.
        const pid_t child = fork();
        QVERIFY(child >= 0);
        if (child == 0) {
            ::close(pipeEnds[0]);
            // By default this signal kills a process that exceeds its file size limit. Ignored, it
            // lets the write return EFBIG, which the writer can report.
            std::signal(SIGXFSZ, SIG_IGN);
            // Root writes into any folder: the writer runs as nobody there.
            constexpr uid_t kNobody = 65534;
            // The group goes first: once the user is no longer root, the process may not change
            // its group.
            if (obstacle == "read-only" && geteuid() == 0 &&
                (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0))
                _exit(2);
            if (limit > 0) {
                const rlimit fileSize{rlim_t(limit), rlim_t(limit)};
                if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
                    _exit(2);
            }
            PublishedFiles files;
            const bool written = WritePopupFiles(design.document, folder, bigTemplate, kTransparentPicture,
                                                 {}, OutputPurpose::Publish, &files);
            if (limit > 0) {
                const rlimit none{RLIM_INFINITY, RLIM_INFINITY};
                setrlimit(RLIMIT_FSIZE, &none);
            }
            // The child's memory is its own, so the error text reaches the parent through the pipe
            // and the outcome through the exit code: 0 for the expected failure, 1 if the set was
            // written, 2 if the obstacle could not be set up, 3 if the text was not sent whole.
            const QByteArray text = files.error.toUtf8();
            if (::write(pipeEnds[1], text.constData(), size_t(text.size())) != text.size())
                _exit(3);
            _exit(written ? 1 : 0);
        }
        ::close(pipeEnds[1]);
        // readAll() ends when no writing end is open any more, which is why the parent closes its
        // own first. Reading before waitpid() also keeps the child from blocking on a full pipe
        // while the parent waits for it.
        QFile fromChild;
        QVERIFY(fromChild.open(pipeEnds[0], QIODevice::ReadOnly, QFileDevice::AutoCloseHandle));
        const QString error = QString::fromUtf8(fromChild.readAll());
        int status = 0;
        QCOMPARE(waitpid(child, &status, 0), child);
        ::chmod(QFile::encodeName(folder).constData(), 0700);
        QVERIFY(WIFEXITED(status));
        QCOMPARE(WEXITSTATUS(status), 0); // the set reported its failure
        // The message has the form path, colon, reason, with the path in the platform's notation.
        // It must name the final file and not a temporary one.
        QVERIFY2(
            error.startsWith(QDir::toNativeSeparators(out.filePath(design.document.GetName() + failing))),
            qPrintable(error));
        QVERIFY2(error.endsWith(": " + reason), qPrintable(error));

        // The same entries mean that nothing was added or removed; the same bytes mean that no
        // file of the new set replaced an old one before the failure.
        QCOMPARE(Entries(out.path()), before);
        for (const QString& name : before)
            QVERIFY2(ReadAll(out.filePath(name)) == contents[name], qPrintable(name));
    }
};

// Supplies main() and runs the class's slots. As the class is defined in a .cpp file, the moc
// output has to be included after it, or its meta-object would not be linked in.
QTEST_MAIN(TestPublishedFiles)
#include "tst_publishedfiles.moc"
