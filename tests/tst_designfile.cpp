// SPDX-License-Identifier: GPL-3.0-or-later
// The design file: what is saved comes back exactly (the same output bytes), and whatever is not a
// whole, valid design is refused with its reason.

#include "model/CAreaObject.h"
#include "model/CButtonObject.h"
#include "model/CPictureObject.h"
#include "model/CPopupDocument.h"
#include "model/CShapeObject.h"
#include "model/CTextObject.h"
#include "output/AtomicFile.h"
#include "output/DesignFile.h"
#include "output/GifWriter.h"
#include "platform/ScreenDpi.h"
#include "tests/PublishedOutputs.h"
#include "tests/TestFiles.h"

#include <QBuffer>
#include <QImageWriter>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

#include <zip.h>

#include <csignal>
#include <functional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

// A photo-like picture: smooth colour ramps and some noise, so that every format compresses it differently.
QImage Picture(QSize size, bool alpha)
{
    // RGB32 has no usable alpha channel, so the formats without transparency get an opaque
    // picture.
    QImage picture(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            // The noise is computed from the position and not drawn at random, so two calls with
            // the same size give the same picture. It lies between 0 and 16: pixel (1, 0) gets
            // 7919 % 17 = 14, pixel (0, 1) gets 104729 % 17 = 9.
            const int noise = (x * 7919 + y * 104729) % 17;
            // With alpha, the left third is wholly clear and the rest runs from 255 down to 192,
            // starting again every 64 rows. At a width of 120 the columns 0 to 39 are clear, so
            // both full and partial transparency occur.
            const int a = alpha ? (x < size.width() / 3 ? 0 : 255 - (y % 64)) : 255;
            picture.setPixel(
                x, y, qRgba((x * 255) / size.width(), (y * 255) / size.height(), (x + y + noise) % 256, a));
        }
    }
    return picture;
}

// Gives the bytes of a picture file without touching the disk. A picture that cannot be written
// ends the program here, because an empty array would make later tests fail for the wrong reason.
QByteArray Encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt writes no GIF; the program's own writer does.
    const bool written = qstrcmp(format, "gif") == 0 ? GifWriter::Write(picture, buffer)
                                                     : QImageWriter(&buffer, format).write(picture);
    if (!written)
        qFatal("the %s picture cannot be written", format);
    return bytes;
}

// Every kind of object with every style, unicode in texts and addresses.
void AddObjects(CPopupDocument& document)
{
    // Sets the rectangle, hands the object to the document and returns a plain pointer for setting
    // the rest. The pointer is read before the move and stays usable while the document keeps the
    // object. The casts at the calls are sound because each names the type created in the same
    // statement.
    auto add = [&document](std::unique_ptr<CDesignObject> object, QRect rect) {
        object->SetRect(rect);
        CDesignObject* added = object.get();
        document.AddObject(std::move(object));
        return added;
    };
    auto* close = static_cast<CAreaObject*>(add(std::make_unique<CAreaObject>(), QRect(2, 2, 20, 14)));
    close->SetKind(LinkKind::Close);
    auto* web = static_cast<CAreaObject*>(add(std::make_unique<CAreaObject>(), QRect(30, 40, 50, 20)));
    web->SetKind(LinkKind::Web);
    web->SetAddress(QStringLiteral("https://example.com/s\u00e4le?a=1&b='2'"));
    web->SetTarget(QStringLiteral("_blank"));
    web->SetLinkText(QStringLiteral("Zum Sommer-Sale \u2192 'jetzt'"));
    // The width of 0 is deliberate input: an area without width must come back from the file as it
    // was, not be dropped or widened.
    auto* mail = static_cast<CAreaObject*>(add(std::make_unique<CAreaObject>(), QRect(30, 70, 0, 20)));
    mail->SetKind(LinkKind::Mail);
    mail->SetAddress(QStringLiteral("j\u00f6rg@example.com"));
    auto* circle = static_cast<CAreaObject*>(add(std::make_unique<CAreaObject>(), QRect(70, 10, 40, 40)));
    circle->SetShape(AreaShape::Circle);
    circle->SetKind(LinkKind::Web);
    circle->SetAddress(QStringLiteral("https://example.com/rund"));
    // The polygon is added with an empty rectangle and gets its outline from the four points. It
    // is the fifth and last area, which is why roundTripGivesSameOutput() expects the next one to
    // be "Link #6".
    auto* polygon = static_cast<CAreaObject*>(add(std::make_unique<CAreaObject>(), QRect()));
    polygon->SetShape(AreaShape::Poly, {{5, 60}, {60, 50}, {100, 85}, {20, 88}});
    polygon->SetKind(LinkKind::Close);

    auto* text = static_cast<CTextObject*>(add(std::make_unique<CTextObject>(), QRect(5, 20, 110, 60)));
    // The text mixes a symbol, Japanese characters and a CR LF line break, so it shows lost
    // characters as well as changed line ends.
    text->SetText(QStringLiteral("Sommer \u2600 Sale\r\n\u65e5\u672c\u8a9e -50%"));
    FontDescription font;
    font.SetFaceName(QStringLiteral("Liberation Serif"));
    font.height = -17;
    font.weight = 700;
    font.italic = true;
    font.underline = true;
    font.strikeOut = true;
    text->SetFontDescription(font);
    // The style is fetched, changed in one field and set again, which leaves its other fields as
    // the text had them.
    CTextStyle style = text->GetStyle();
    style.m_textColor = QColor(200, 30, 90);
    text->SetStyle(style);
    auto* plain = static_cast<CTextObject*>(add(std::make_unique<CTextObject>(), QRect(60, 5, 60, 30)));
    plain->SetText(QStringLiteral("plain"));

    auto* buy = static_cast<CButtonObject*>(add(std::make_unique<CButtonObject>(), QRect(10, 60, 70, 24)));
    buy->SetText(QStringLiteral("Jetzt kaufen \u2192"));
    buy->SetKind(LinkKind::Web);
    buy->SetAddress(QStringLiteral("https://example.com/kaufen?x=1&y='2'"));
    buy->SetTarget(QStringLiteral("_top"));
    buy->SetFontDescription(font);
    buy->SetLook({QColor(250, 180, 20), QColor(120, 60, 0), 3, 12, true});
    // The second button stands at the other end of the look's range: zeros where the first has 3
    // and 12, and false where that one has true. Values that are zero or false are easily lost
    // when a file leaves out defaults.
    auto* write = static_cast<CButtonObject*>(add(std::make_unique<CButtonObject>(), QRect(85, 60, 30, 20)));
    write->SetText(QStringLiteral("Mail"));
    write->SetKind(LinkKind::Mail);
    write->SetAddress(QStringLiteral("j\u00f6rg@example.com"));
    write->SetLook({QColor(255, 255, 255), QColor(0, 0, 0), 0, 0, false});

    auto* behind = static_cast<CShapeObject*>(add(std::make_unique<CShapeObject>(), QRect(0, 0, 60, 40)));
    behind->SetLook({ShapeKind::Ellipse, QColor(20, 200, 120), 40, QColor(0, 0, 90), 2, 0});
    auto* badge = static_cast<CShapeObject*>(add(std::make_unique<CShapeObject>(), QRect(90, 10, 25, 25)));
    badge->SetLook({ShapeKind::RoundedRectangle, QColor(240, 40, 40), 100, QColor(0, 0, 0), 0, 7});

    // Both pictures are 12 by 9 pixels but are placed in rectangles of other proportions, so the
    // rectangle has to be saved and cannot be worked out from the picture. Only the PNG is made
    // with alpha, since JPEG has none. "Photo.JPG" also checks that the file name keeps its
    // capitals.
    for (const auto& [name, format, rect] : {std::tuple{"logo.png", "png", QRect(70, 40, 30, 24)},
                                             std::tuple{"Photo.JPG", "jpeg", QRect(5, 5, 16, 48)}}) {
        auto* placed = static_cast<CPictureObject*>(add(std::make_unique<CPictureObject>(), rect));
        if (!placed->SetPicture(Encoded(Picture(QSize(12, 9), QByteArray(format) == "png"), format), name))
            qFatal("a placed picture was refused");
    }
}

// Returns the same values at each call, so tests can compare a reopened design with a fresh
// SomeOptions(). The popup's kind, corner and edge are left at their defaults here;
// kindRoundTrips() sets them. In the same way pageOptionsOfFormat2() covers vertical placement,
// page width, script name and the flag against publishing. An option added later needs a value
// here to be covered by the round trip.
PublishOptions SomeOptions()
{
    PublishOptions options;
    options.closeAfterEnabled = true;
    options.closeAfterMs = 7000;
    options.repeatEnabled = true;
    options.repeatIntervalMs = 120000;
    options.horizontalAlign = QStringLiteral("right");
    options.horizontalOffset = -12;
    options.topOffset = 40;
    options.closeButton = false;
    options.backdrop = true;
    options.showTrigger = ShowTrigger::AtScrollDepth;
    options.showScrollPercent = 30;
    options.showDelaySeconds = 12;
    // Quotes, a percent sign and angle brackets have to survive both the JSON of the design and
    // the published script.
    options.description = QStringLiteral("Sommer-Sale: \"50 %\" <heute>");
    // 90 days are 7776000 seconds, well inside the limit of 365 days that the refusal table
    // checks.
    options.repeatSeconds = 90 * 24 * 3600;
    options.repeatUnit = RepeatUnit::Days;
    options.stopAfterClose = StopRule::ForPeriod;
    options.stopAfterClick = StopRule::Forever;
    options.maxShows = 7;
    options.reportToAnalytics = true;
    options.inactivitySeconds = 20;
    options.exitIntentOnPhones = true;
    options.devices = DeviceRule::Phone;
    options.visitors = VisitorRule::FirstVisit;
    options.includePages = QStringLiteral("/shop/* /sale");
    options.excludePages = QStringLiteral("/shop/checkout*");
    options.showFrom = QStringLiteral("2026-03-01T09:00");
    options.showUntil = QStringLiteral("2026-04-01T00:00");
    return options;
}

// An archive of the given entries, in that order, all stored.
QByteArray Archive(const QList<std::pair<QByteArray, QByteArray>>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    // The archive takes over one reference to the buffer and gives it up in zip_close(). The extra
    // reference taken here keeps the finished bytes alive so they can be read afterwards;
    // zip_source_free() at the end drops it.
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    for (const auto& [name, data] : entries) {
        // The last argument 0 means libzip neither copies nor frees the data. It reads the bytes
        // in zip_close(), so the entries must live until then, which the caller's list does.
        zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, 0);
        // Stored entries stand in the archive byte for byte. The refusal table relies on this when
        // it looks for "IDAT" in the finished archive and changes a byte of the picture.
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    // The buffer can be read only after zip_close() has written the archive into it. Seeking to
    // the end gives its length, then the position goes back to the start for the read.
    zip_source_open(target);
    zip_source_seek(target, 0, SEEK_END);
    QByteArray bytes(qsizetype(zip_source_tell(target)), '\0');
    zip_source_seek(target, 0, SEEK_SET);
    zip_source_read(target, bytes.data(), zip_uint64_t(bytes.size()));
    zip_source_close(target);
    zip_source_free(target);
    return bytes;
}

// The "publish" object of a written design.
QJsonObject PublishedJson(const QByteArray& bytes)
{
    // Reads the JSON straight from the archive and not through DesignFile::Read(), so a test sees
    // which fields were really written. The loader would fill in defaults and hide the difference
    // between a field left out and one written with its default value.
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* source = zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &error);
    zip_t* archive = zip_open_from_source(source, ZIP_RDONLY, &error);
    if (!archive)
        qFatal("the design is no archive");
    zip_stat_t stat;
    // zip_stat() fills in the unpacked size that the read below needs. The size is used only if
    // the entry was found and opened, because otherwise the structure holds nothing.
    zip_file_t* file =
        zip_stat(archive, "design.json", 0, &stat) == 0 ? zip_fopen(archive, "design.json", 0) : nullptr;
    QByteArray json(file ? qsizetype(stat.size) : 0, '\0');
    if (!file || zip_fread(file, json.data(), stat.size) != zip_int64_t(stat.size))
        qFatal("the design holds no design.json");
    zip_fclose(file);
    // The archive was only read, so it is discarded: that frees it and its source without writing
    // anything.
    zip_discard(archive);
    const QJsonObject root = QJsonDocument::fromJson(json).object();
    if (root.value(QLatin1String("version")).toInt() != DesignFile::kFormatVersion)
        qFatal("the design is not of the current format");
    // A design without "publish" gives an empty object, in which each key counts as absent.
    return root.value(QLatin1String("publish")).toObject();
}

// A complete and valid text object. Refusal rows change one field of it, so a refusal can be
// traced to that field. The number in "Text #4" is higher than the count of objects, which lets
// handMadeDesignReads() tell numbering by name from numbering by count.
QJsonObject TextObjectJson()
{
    return QJsonObject{{"kind", "text"},     {"name", "Text #4"}, {"rect", QJsonArray{1, 2, 30, 20}},
                       {"text", "hi"},       {"face", "Arial"},   {"height", -13},
                       {"weight", 400},      {"italic", false},   {"underline", false},
                       {"strikeout", false}, {"color", "#000000"}};
}

// The smallest whole design the tests use: format 1, one text and no "publish" object. Tests of
// later formats or of options replace the version or add "publish" themselves.
QJsonObject DesignJson()
{
    return QJsonObject{{"format", "application/x-quillory-design"},
                       {"version", 1},
                       {"name", "KV_77"},
                       {"picture", QJsonObject{{"entry", "picture.png"}, {"fileName", "Sky.png"}}},
                       {"objects", QJsonArray{TextObjectJson()}}};
}

// The picture is always stored as "picture.png", whatever its bytes are, since that is the entry
// DesignJson() points to.
QByteArray DesignArchive(const QJsonObject& json, const QByteArray& picture)
{
    return Archive({{"mimetype", "application/x-quillory-design"},
                    {"design.json", QJsonDocument(json).toJson()},
                    {"picture.png", picture}});
}

} // namespace

// Qt Test keeps row values in QVariant-like storage, so the enums must be declared as meta-types
// before kindRoundTrips_data() can use them as columns.
Q_DECLARE_METATYPE(PopupKind)
Q_DECLARE_METATYPE(SlideCorner)
Q_DECLARE_METATYPE(BarEdge)

class TestDesignFile : public QObject
{
    Q_OBJECT
private slots:
    // Runs once before all tests and fixes the resolution, so that sizes worked out from it do not
    // depend on the screen of the machine.
    void initTestCase() { SetScreenDpi(96); }
    void roundTripGivesSameOutput_data();
    void roundTripGivesSameOutput();
    void handMadeDesignReads();
    void pageOptionsOfFormat2_data();
    void pageOptionsOfFormat2();
    void kindRoundTrips_data();
    void kindRoundTrips();
    void olderFormatsOpenCentred_data();
    void olderFormatsOpenCentred();
    void refusesWhatIsNotAWholeDesign_data();
    void refusesWhatIsNotAWholeDesign();
    void failedSaveKeepsEarlierFile();
    void numbersAtTheEdges_data();
    void numbersAtTheEdges();
    void loadsOnlyRegularFiles_data();
    void loadsOnlyRegularFiles();
};

void TestDesignFile::roundTripGivesSameOutput_data()
{
    // The file name and the encoder are separate columns because the name itself must survive:
    // "Glass.PNG", "Photo.jpeg" and "Photo.JPG" check capitals and both JPEG endings.
    QTest::addColumn<QString>("fileName");
    QTest::addColumn<QByteArray>("format");
    QTest::addColumn<bool>("alpha");
    QTest::newRow("png") << "Sky.png" << QByteArray("png") << false;
    QTest::newRow("png with alpha") << "Glass.PNG" << QByteArray("png") << true;
    QTest::newRow("jpeg") << "Photo.jpeg" << QByteArray("jpeg") << false;
    QTest::newRow("jpg") << "Photo.JPG" << QByteArray("jpeg") << false;
    QTest::newRow("bmp") << "Plain.bmp" << QByteArray("bmp") << false;
    QTest::newRow("gif") << "Anim.gif" << QByteArray("gif") << false;
}

void TestDesignFile::roundTripGivesSameOutput()
{
    QFETCH(QString, fileName);
    QFETCH(QByteArray, format);
    QFETCH(bool, alpha);
    const QByteArray pictureBytes = Encoded(Picture(QSize(120, 90), alpha), format.constData());

    CPopupDocument original;
    QString error;
    QVERIFY2(original.SetBackgroundData(pictureBytes, fileName, &error), qPrintable(error));
    AddObjects(original);
    // These outputs are taken before anything is saved. They are the measure for the reopened
    // design, since equal outputs matter more than equal objects in memory.
    const QMap<QString, QByteArray> before = PublishedOutputs(original, SomeOptions());
    // the picture, its WebP copy, the transparent picture, the popup's script and the loader
    QCOMPARE(before.size(), 5);

    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("design.quillory"));
    QVERIFY2(DesignFile::Save(path, DesignFile::Capture(original, SomeOptions()), &error), qPrintable(error));

    DesignData design;
    QVERIFY2(DesignFile::Load(path, design, &error), qPrintable(error));
    QCOMPARE(design.pictureData, pictureBytes); // the picture file's own bytes, unchanged
    QCOMPARE(design.pictureFileName, fileName);
    QCOMPARE(design.name, original.GetName());
    QVERIFY(design.options == SomeOptions());
    CPopupDocument reopened;
    // Restore() fills an empty document, so whatever the comparisons below find in it came from
    // the file.
    DesignFile::Restore(design, reopened);
    // The counts are compared first because the loop below fetches the same index from both
    // documents.
    QCOMPARE(reopened.Objects().GetCount(), original.Objects().GetCount());
    for (int i = 0; i < original.Objects().GetCount(); ++i)
        QVERIFY(DesignObjectState::Capture(*reopened.Objects().GetAt(i)) ==
                DesignObjectState::Capture(*original.Objects().GetAt(i)));

    // The options come from the loaded design and not from SomeOptions(), so an option lost in the
    // file would change the published script.
    const QMap<QString, QByteArray> after = PublishedOutputs(reopened, design.options);
    // Comparing the names first catches missing and additional files; the loop alone would not
    // notice an additional one.
    QCOMPARE(after.keys(), before.keys());
    for (const QString& name : before.keys())
        QVERIFY2(after.value(name) == before.value(name), qPrintable(name));

    // New objects are numbered after the highest in the file.
    QCOMPARE(CAreaObject(nullptr, &reopened).GetName(), QStringLiteral("Link #6"));
    // The objects built in these lines are never added to the document; they only show which
    // number a new one would get. Two texts were saved, so the next is 3, and the same holds for
    // the buttons, shapes and pictures.
    QCOMPARE(CTextObject(nullptr, &reopened).GetName(), QStringLiteral("Text #3"));
    QCOMPARE(CButtonObject(nullptr, &reopened).GetName(), QStringLiteral("Button #3"));
    QCOMPARE(CShapeObject(nullptr, &reopened).GetName(), QStringLiteral("Shape #3"));
    QCOMPARE(CPictureObject(nullptr, &reopened).GetName(), QStringLiteral("Picture #3"));

    // Written again, the design is the file it was read from.
    QByteArray first;
    // Both designs are written to memory and compared as bytes. This holds only while the writer
    // puts nothing into the file that changes between two calls, such as the current time.
    QByteArray second;
    QVERIFY(DesignFile::Write(DesignFile::Capture(original, SomeOptions()), first, &error));
    QVERIFY(DesignFile::Write(DesignFile::Capture(reopened, design.options), second, &error));
    QVERIFY(first == second);
}

void TestDesignFile::handMadeDesignReads()
{
    // The format as docs/design-format.md gives it, written by hand: publish options left out keep
    // their defaults, and numbering goes on after "Text #4".
    DesignData design;
    QString error;
    QVERIFY2(DesignFile::Read(DesignArchive(DesignJson(), Encoded(Picture(QSize(40, 30), false), "png")),
                              design, &error),
             qPrintable(error));
    QCOMPARE(design.name, QStringLiteral("KV_77"));
    QCOMPARE(design.pictureFileName, QStringLiteral("Sky.png"));
    // The size shows that the picture was decoded during reading and not merely carried along as
    // bytes.
    QCOMPARE(design.picture.size(), QSize(40, 30));
    QCOMPARE(design.objects.size(), 1);
    QCOMPARE(design.objects[0].rect, QRect(1, 2, 30, 20));
    // Format 1 came before .js and the vertical placement: its line on pages names the .dat file, and
    // its popup sat at the top.
    PublishOptions published;
    // These two are the only options that may differ from a default PublishOptions. A default
    // added for new designs must not change what a format 1 file meant when it was saved.
    published.scriptAsDat = true;
    published.verticalAlign = VerticalAlign::Top;
    QVERIFY(design.options == published);
    CPopupDocument document;
    DesignFile::Restore(design, document);
    // The document holds one text, but it is named "Text #4", so the next number is 5 and not 2.
    QCOMPARE(CTextObject(nullptr, &document).GetName(), QStringLiteral("Text #5"));
}

void TestDesignFile::pageOptionsOfFormat2_data()
{
    QTest::addColumn<QJsonObject>("publish");
    QTest::addColumn<int>("verticalAlign");
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<bool>("scriptAsDat");
    QTest::addColumn<bool>("doNotPublish");

    // With an empty "publish" a format 2 design gets the defaults of a new one: placed in the
    // middle, script not named .dat. The same omission in format 1 means top and .dat, so the
    // version decides what a missing field stands for.
    QTest::newRow("left out: a new design's")
        << QJsonObject{} << int(VerticalAlign::Middle) << 0 << false << false;
    QTest::newRow("all given") << QJsonObject{{"verticalAlign", "bottom"},
                                              {"pageWidth", 640},
                                              {"scriptAsDat", true},
                                              {"doNotPublish", true}}
                               << int(VerticalAlign::Bottom) << 640 << true << true;
    QTest::newRow("top") << QJsonObject{{"verticalAlign", "top"}} << int(VerticalAlign::Top) << 0 << false
                         << false;
}

void TestDesignFile::pageOptionsOfFormat2()
{
    QFETCH(QJsonObject, publish);
    QFETCH(int, verticalAlign);
    QFETCH(int, pageWidth);
    QFETCH(bool, scriptAsDat);
    QFETCH(bool, doNotPublish);
    QJsonObject json = DesignJson();
    // Raising the version is what separates this test from handMadeDesignReads(); the rest of the
    // JSON is the same.
    json[QLatin1String("version")] = 2;
    json[QLatin1String("publish")] = publish;
    DesignData design;
    QString error;
    QVERIFY2(
        DesignFile::Read(DesignArchive(json, Encoded(Picture(QSize(40, 30), false), "png")), design, &error),
        qPrintable(error));
    // The enum is compared as a number because the column was declared as int.
    QCOMPARE(int(design.options.verticalAlign), verticalAlign);
    QCOMPARE(design.options.pageWidth, pageWidth);
    QCOMPARE(design.options.scriptAsDat, scriptAsDat);
    QCOMPARE(design.options.doNotPublish, doNotPublish);

    // Written again, the file is of the current format and keeps them.
    QByteArray bytes;
    // Write() takes the design just as it was read, without a document in between. The second
    // reading must give equal options, which would fail if the writer left out a value that the
    // current format fills in differently.
    QVERIFY(DesignFile::Write(design, bytes));
    DesignData again;
    QVERIFY(DesignFile::Read(bytes, again));
    QVERIFY(again.options == design.options);
}

void TestDesignFile::kindRoundTrips_data()
{
    QTest::addColumn<PopupKind>("kind");
    QTest::addColumn<SlideCorner>("corner");
    QTest::addColumn<BarEdge>("edge");
    QTest::addColumn<QJsonObject>("written"); // the kind's fields in "publish"; the others are left out

    // Bottom right and bottom are the defaults for corner and edge. The rows expect such values to
    // be absent from the file, so a plain slide-in writes its kind and nothing more.
    const auto bottomRight = SlideCorner::BottomRight;
    QTest::newRow("centred: as before kinds")
        << PopupKind::Centred << bottomRight << BarEdge::Bottom << QJsonObject{};
    QTest::newRow("slide-in at the bottom right")
        << PopupKind::SlideIn << bottomRight << BarEdge::Bottom << QJsonObject{{"kind", "slide-in"}};
    QTest::newRow("slide-in at the bottom left")
        << PopupKind::SlideIn << SlideCorner::BottomLeft << BarEdge::Bottom
        << QJsonObject{{"kind", "slide-in"}, {"slideCorner", "bottom-left"}};
    QTest::newRow("slide-in at the top right")
        << PopupKind::SlideIn << SlideCorner::TopRight << BarEdge::Bottom
        << QJsonObject{{"kind", "slide-in"}, {"slideCorner", "top-right"}};
    QTest::newRow("slide-in at the top left")
        << PopupKind::SlideIn << SlideCorner::TopLeft << BarEdge::Bottom
        << QJsonObject{{"kind", "slide-in"}, {"slideCorner", "top-left"}};
    QTest::newRow("bar at the bottom")
        << PopupKind::Bar << bottomRight << BarEdge::Bottom << QJsonObject{{"kind", "bar"}};
    QTest::newRow("bar at the top") << PopupKind::Bar << bottomRight << BarEdge::Top
                                    << QJsonObject{{"kind", "bar"}, {"barEdge", "top"}};
    QTest::newRow("full screen") << PopupKind::FullScreen << bottomRight << BarEdge::Bottom
                                 << QJsonObject{{"kind", "full-screen"}};
    // A centred popup has no use for a corner or an edge, but the earlier choice is written all
    // the same, so it is still there when the user switches the kind back. The kind itself is left
    // out because centred is the default.
    QTest::newRow("centred keeps the corner and edge last chosen")
        << PopupKind::Centred << SlideCorner::TopLeft << BarEdge::Top
        << QJsonObject{{"slideCorner", "top-left"}, {"barEdge", "top"}};
}

void TestDesignFile::kindRoundTrips()
{
    QFETCH(PopupKind, kind);
    QFETCH(SlideCorner, corner);
    QFETCH(BarEdge, edge);
    QFETCH(QJsonObject, written);

    CPopupDocument document;
    QVERIFY(
        document.SetBackgroundData(Encoded(Picture(QSize(40, 30), false), "png"), QStringLiteral("Sky.png")));
    // The other options keep the values of SomeOptions(), so the last comparison also shows that
    // the kind fields do not disturb them.
    PublishOptions options = SomeOptions();
    options.kind = kind;
    options.slideCorner = corner;
    options.barEdge = edge;
    QByteArray bytes;
    QString error;
    QVERIFY2(DesignFile::Write(DesignFile::Capture(document, options), bytes, &error), qPrintable(error));

    const QJsonObject publish = PublishedJson(bytes);
    // A key missing on both sides gives an undefined value twice and compares equal. A default
    // that was written out, or a chosen value that was left out, fails here even though the loader
    // would read both correctly.
    for (const char* key : {"kind", "slideCorner", "barEdge"})
        QCOMPARE(publish.value(QLatin1String(key)), written.value(QLatin1String(key)));
    DesignData design;
    QVERIFY2(DesignFile::Read(bytes, design, &error), qPrintable(error));
    QCOMPARE(design.options.kind, kind);
    QCOMPARE(design.options.slideCorner, corner);
    QCOMPARE(design.options.barEdge, edge);
    QVERIFY(design.options == options);
}

void TestDesignFile::olderFormatsOpenCentred_data()
{
    QTest::addColumn<int>("version");
    // Formats 1 to 3 have no kinds. The refusal table shows that 4 is the current format and that
    // 5 is refused as newer.
    QTest::newRow("format 1") << 1;
    QTest::newRow("format 2") << 2;
    QTest::newRow("format 3") << 3;
}

// Before there were kinds every popup was a centred window, with the backdrop as it was chosen.
void TestDesignFile::olderFormatsOpenCentred()
{
    QFETCH(int, version);
    QJsonObject json = DesignJson();
    json[QLatin1String("version")] = version;
    // The backdrop and the alignment are given so that the test can show they are kept, while the
    // missing kind, corner and edge take their defaults.
    json[QLatin1String("publish")] = QJsonObject{{"backdrop", true}, {"horizontalAlign", "left"}};
    DesignData design;
    QString error;
    QVERIFY2(
        DesignFile::Read(DesignArchive(json, Encoded(Picture(QSize(40, 30), false), "png")), design, &error),
        qPrintable(error));
    QCOMPARE(design.options.kind, PopupKind::Centred);
    QCOMPARE(design.options.slideCorner, SlideCorner::BottomRight);
    QCOMPARE(design.options.barEdge, BarEdge::Bottom);
    QVERIFY(design.options.backdrop);
    QCOMPARE(design.options.horizontalAlign, QStringLiteral("left"));

    // Written again, the design is of the current format and still centred.
    QByteArray bytes;
    QVERIFY(DesignFile::Write(design, bytes));
    const QJsonObject publish = PublishedJson(bytes);
    // The centred kind stays unwritten even after the file has moved to the current format.
    QVERIFY(!publish.contains(QLatin1String("kind")));
    DesignData again;
    QVERIFY(DesignFile::Read(bytes, again));
    QVERIFY(again.options == design.options);
}

void TestDesignFile::refusesWhatIsNotAWholeDesign_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    // One valid picture serves nearly all rows, and "whole" is the valid archive the damaged rows
    // are made from. An empty reason means the design must be read; otherwise the text must occur
    // in the error message.
    const QByteArray picture = Encoded(Picture(QSize(40, 30), false), "png");
    const QByteArray whole = DesignArchive(DesignJson(), picture);
    // Each call starts from a fresh DesignJson() and sets one top-level field. A row therefore
    // carries one deviation, and a refusal can have no other cause.
    auto with = [](const char* key, const QJsonValue& value) {
        QJsonObject json = DesignJson();
        json[QLatin1String(key)] = value;
        return json;
    };
    // Does the same one level down: one field of the text object changes, and that object becomes
    // the design's only one.
    auto withObject = [](const char* key, const QJsonValue& value) {
        QJsonObject object = TextObjectJson();
        object[QLatin1String(key)] = value;
        QJsonObject json = DesignJson();
        json[QLatin1String("objects")] = QJsonArray{object};
        return json;
    };

    QTest::newRow("empty file") << QByteArray() << "not a Quillory design";
    QTest::newRow("a picture") << picture << "not a Quillory design";
    QTest::newRow("another archive") << Archive({{"readme.txt", "hello"}}) << "not a Quillory design";
    // Half the archive still begins like a design but has lost the zip directory at its end. It
    // must be reported as damaged, not as a foreign file.
    QTest::newRow("truncated") << whole.left(whole.size() / 2) << "damaged or incomplete";
    QByteArray flipped = whole;
    // The offset skips the four letters of the chunk type and lands on the fifth byte of the
    // compressed pixels. XOR with 0x55 always changes the byte but not the length, so the
    // archive's structure stays intact and the checksum is what no longer fits.
    flipped[whole.indexOf("IDAT") + 8] = char(flipped[whole.indexOf("IDAT") + 8] ^ 0x55);
    QTest::newRow("picture bytes changed") << flipped << "damaged or incomplete";
    QTest::newRow("document not JSON") << Archive({{"mimetype", "application/x-quillory-design"},
                                                   {"design.json", "{\"objects\": ["},
                                                   {"picture.png", picture}})
                                       << "damaged or incomplete";
    // The two version rows sit on either side of the limit: 4 is read, and 5 is refused with a
    // message that names both numbers. A new format has to move both rows.
    QTest::newRow("the current format") << DesignArchive(with("version", 4), picture) << "";
    QTest::newRow("newer format") << DesignArchive(with("version", 5), picture)
                                  << "The design was saved by a newer version of Quillory (format 5; this "
                                     "version reads format 4).";
    QTest::newRow("no picture entry") << Archive({{"mimetype", "application/x-quillory-design"},
                                                  {"design.json", QJsonDocument(DesignJson()).toJson()}})
                                      << "holds no picture";
    QTest::newRow("picture refused") << DesignArchive(DesignJson(), "GIF89a not really")
                                     << "picture could not be opened";
    // The name is the published files' name and is quoted in the script line: only KV_ and digits.
    const QString badName = QStringLiteral("The design's name is not KV_ followed by 1 to 10 digits.");
    QTest::newRow("name that is a path") << DesignArchive(with("name", "KV_1/../../x"), picture) << badName;
    // In many pattern languages a closing $ also matches just before a final line break, so a
    // check written that way would let this name through. The end of the text itself has to be
    // tested.
    QTest::newRow("name with a line break after it")
        << DesignArchive(with("name", "KV_1\n"), picture) << badName;
    QTest::newRow("name with a line break before it")
        << DesignArchive(with("name", "\nKV_1"), picture) << badName;
    QTest::newRow("name with a carriage return") << DesignArchive(with("name", "KV_1\r"), picture) << badName;
    // The NUL is added as a QChar because a plain C string would end at it and the row would
    // silently test the valid name "KV_1".
    QTest::newRow("name with a NUL") << DesignArchive(with("name", QStringLiteral("KV_1") + QChar(0)),
                                                      picture)
                                     << badName;
    QTest::newRow("name without digits") << DesignArchive(with("name", "KV_"), picture) << badName;
    // The limit is checked from both sides: 11 digits are refused, and the 10 digits of
    // "KV_1234567890" in the next row are read.
    QTest::newRow("name of 11 digits") << DesignArchive(with("name", "KV_12345678901"), picture) << badName;
    QTest::newRow("name of 10 digits") << DesignArchive(with("name", "KV_1234567890"), picture) << "";
    QJsonArray many;
    // The loop runs up to and including the limit and so makes 100001 objects, one more than
    // allowed.
    for (int i = 0; i <= DesignFile::kMaxObjects; ++i)
        many.append(TextObjectJson());
    QTest::newRow("too many objects")
        << DesignArchive(with("objects", many), picture) << "more than 100000 objects";
    QTest::newRow("font size out of range")
        << DesignArchive(withObject("height", -5000), picture) << "damaged";
    QTest::newRow("weight not a number") << DesignArchive(withObject("weight", "bold"), picture) << "damaged";
    QTest::newRow("unknown kind") << DesignArchive(withObject("kind", "circle"), picture) << "damaged";
    QTest::newRow("colour not a colour") << DesignArchive(withObject("color", "red"), picture) << "damaged";
    QTest::newRow("negative size") << DesignArchive(withObject("rect", QJsonArray{1, 2, -30, 20}), picture)
                                   << "damaged";
    // The area is valid first and has a row of its own that must be read. After that only its
    // target is changed, which proves that the target is the cause of the refusal in the next row.
    QJsonObject area{{"kind", "area"},
                     {"name", "Link #1"},
                     {"rect", QJsonArray{1, 2, 30, 20}},
                     {"link", "web"},
                     {"address", "https://example.com"},
                     {"target", "_blank"}};
    QTest::newRow("a whole design with a web link")
        << DesignArchive(with("objects", QJsonArray{area}), picture) << "";
    area[QLatin1String("target")] = QStringLiteral("x onClick=alert(1)");
    QTest::newRow("target that is markup")
        << DesignArchive(with("objects", QJsonArray{area}), picture) << "damaged";
    // A button has the text and font fields of a text object plus a link and a look, so the text
    // object's JSON is extended here. The empty target is a valid value and means the field is
    // present but not chosen.
    QJsonObject button = TextObjectJson();
    button[QLatin1String("kind")] = QStringLiteral("button");
    button[QLatin1String("name")] = QStringLiteral("Button #1");
    button[QLatin1String("link")] = QStringLiteral("mail");
    button[QLatin1String("address")] = QStringLiteral("a@example.com");
    button[QLatin1String("target")] = QString();
    button[QLatin1String("fill")] = QStringLiteral("#ffcc00");
    button[QLatin1String("border")] = QStringLiteral("#000000");
    button[QLatin1String("borderWidth")] = 2;
    button[QLatin1String("radius")] = 6;
    button[QLatin1String("shadow")] = true;
    QTest::newRow("a whole design with a button")
        << DesignArchive(with("objects", QJsonArray{button}), picture) << "";
    // Changes one field of the valid button, or removes it when the value is undefined, so that
    // missing fields and wrong ones can be tested in the same way.
    const auto withButton = [&](const char* key, const QJsonValue& value) {
        QJsonObject changed = button;
        if (value.isUndefined())
            changed.remove(QLatin1String(key));
        else
            changed[QLatin1String(key)] = value;
        return DesignArchive(with("objects", QJsonArray{changed}), picture);
    };
    QTest::newRow("button without its look") << withButton("fill", QJsonValue::Undefined) << "damaged";
    QTest::newRow("button fill not a colour") << withButton("fill", "yellow") << "damaged";
    // The border's limit is 20: 21 is refused here and 20 is read in the next row.
    QTest::newRow("button border too wide") << withButton("borderWidth", 21) << "damaged";
    QTest::newRow("button border of 20") << withButton("borderWidth", 20) << "";
    QTest::newRow("button corner radius negative") << withButton("radius", -1) << "damaged";
    // Flags must be true or false in the JSON. The number 1 is refused and not taken as true.
    QTest::newRow("button shadow not a flag") << withButton("shadow", 1) << "damaged";
    QTest::newRow("button without a link") << withButton("link", QJsonValue::Undefined) << "damaged";
    QTest::newRow("button target that is markup") << withButton("target", "x onClick=alert(1)") << "damaged";
    QJsonObject shape{{"kind", "shape"},     {"name", "Shape #1"}, {"rect", QJsonArray{1, 2, 30, 20}},
                      {"shape", "ellipse"},  {"fill", "#ffcc00"},  {"opacity", 60},
                      {"border", "#000000"}, {"borderWidth", 1},   {"radius", 0}};
    QTest::newRow("a whole design with a shape")
        << DesignArchive(with("objects", QJsonArray{shape}), picture) << "";
    // The shape itself has just been shown to be readable, so each row made here fails, or still
    // passes, because of its one changed field.
    const auto withShape = [&](const char* key, const QJsonValue& value) {
        QJsonObject changed = shape;
        changed[QLatin1String(key)] = value;
        return DesignArchive(with("objects", QJsonArray{changed}), picture);
    };
    QTest::newRow("shape of an unknown outline") << withShape("shape", "star") << "damaged";
    // Opacity is a percentage with both ends allowed: 101 is refused, while 0 is accepted in the
    // next row although such a shape's fill cannot be seen.
    QTest::newRow("shape over 100 % opaque") << withShape("opacity", 101) << "damaged";
    QTest::newRow("shape wholly clear") << withShape("opacity", 0) << "";
    const QJsonObject placed{{"kind", "picture"},
                             {"name", "Picture #1"},
                             {"rect", QJsonArray{1, 2, 30, 20}},
                             {"fileName", "logo.png"},
                             {"entry", "objects/1.png"}};
    // Placed pictures lie in entries of their own, so this archive has a fourth entry whose name
    // must equal the "entry" field of the object. DesignArchive() cannot add it, which the row for
    // a missing placed picture makes use of.
    const auto withPlaced = [&](const QByteArray& bytes) {
        return Archive({{"mimetype", "application/x-quillory-design"},
                        {"design.json", QJsonDocument(with("objects", QJsonArray{placed})).toJson()},
                        {"picture.png", picture},
                        {"objects/1.png", bytes}});
    };
    QTest::newRow("a whole design with a placed picture") << withPlaced(picture) << "";
    // The bytes are a sound BMP under a name ending in .png. The content must fit the name, and
    // the message names the object so the user can find it among several pictures.
    QTest::newRow("placed picture refused by the loader")
        << withPlaced(Encoded(Picture(QSize(4, 4), false), "bmp"))
        << "The picture of \"Picture #1\" could not be opened: The file is not a PNG picture.";
    QTest::newRow("placed picture missing")
        << DesignArchive(with("objects", QJsonArray{placed}), picture) << "damaged";
    // From here on the rows change publish options. The other options are absent, which is
    // allowed, so the refusal comes from the one value given.
    QTest::newRow("unknown show trigger")
        << DesignArchive(with("publish", QJsonObject{{"showTrigger", "sometimes"}}), picture) << "damaged";
    QTest::newRow("unknown vertical placement")
        << DesignArchive(with("publish", QJsonObject{{"verticalAlign", "centre"}}), picture) << "damaged";
    QTest::newRow("negative size on the page")
        << DesignArchive(with("publish", QJsonObject{{"pageWidth", -1}}), picture) << "damaged";
    QTest::newRow("script name not a flag")
        << DesignArchive(with("publish", QJsonObject{{"scriptAsDat", "yes"}}), picture) << "damaged";
    QTest::newRow("scroll depth over 100 %")
        << DesignArchive(with("publish", QJsonObject{{"showScrollPercent", 101}}), picture) << "damaged";
    // Wraps a single option in "publish"; the design around it is the valid one of format 1.
    const auto publishing = [&](const char* key, const QJsonValue& value) {
        return DesignArchive(with("publish", QJsonObject{{QLatin1String(key), value}}), picture);
    };
    // 365 days are 365 * 86400 = 31536000 seconds. That value is read and one second more is
    // refused.
    QTest::newRow("a period of 365 days") << publishing("repeatSeconds", 31536000) << "";
    QTest::newRow("a period over 365 days") << publishing("repeatSeconds", 31536001) << "damaged";
    QTest::newRow("a period in an unknown unit") << publishing("repeatUnit", "months") << "damaged";
    QTest::newRow("an unknown stop rule") << publishing("stopAfterClose", "sometimes") << "damaged";
    QTest::newRow("a stop rule that is a number") << publishing("stopAfterClick", 1) << "damaged";
    QTest::newRow("a negative count") << publishing("maxShows", -1) << "damaged";
    QTest::newRow("on a click") << publishing("showTrigger", "onClick") << "";
    QTest::newRow("after inactivity") << publishing("showTrigger", "afterInactivity") << "";
    QTest::newRow("negative inactivity") << publishing("inactivitySeconds", -3) << "damaged";
    QTest::newRow("phones flag that is a number") << publishing("exitIntentOnPhones", 1) << "damaged";
    QTest::newRow("unknown devices") << publishing("devices", "tablets") << "damaged";
    QTest::newRow("unknown visitors") << publishing("visitors", "new") << "damaged";
    QTest::newRow("pages that are a list") << publishing("includePages", QJsonArray{"/a"}) << "damaged";
    QTest::newRow("a date without a time") << publishing("showFrom", "2026-03-01") << "damaged";
    // The text has the right form, but February has no day 30, so checking the form alone is not
    // enough. An empty date, two lines below, is accepted, unlike the empty edge further down,
    // which is refused.
    QTest::newRow("a date that is none") << publishing("showUntil", "2026-02-30T10:00") << "damaged";
    QTest::newRow("an empty date") << publishing("showUntil", "") << "";
    QTest::newRow("reporting that is a text") << publishing("reportToAnalytics", "yes") << "damaged";
    QTest::newRow("a full-screen kind") << publishing("kind", "full-screen") << "";
    QTest::newRow("an unknown kind") << publishing("kind", "popover") << "damaged";
    // The words are compared with their case, so "Slide-in" is not taken for "slide-in".
    QTest::newRow("a kind in capitals") << publishing("kind", "Slide-in") << "damaged";
    QTest::newRow("a kind that is a number") << publishing("kind", 1) << "damaged";
    QTest::newRow("an unknown corner") << publishing("slideCorner", "middle") << "damaged";
    // Corner and edge have separate lists of words: "top" is right for an edge and wrong for a
    // corner, and "top-left" the other way round.
    QTest::newRow("a corner that is an edge") << publishing("slideCorner", "top") << "damaged";
    QTest::newRow("an unknown edge") << publishing("barEdge", "left") << "damaged";
    QTest::newRow("an edge that is a corner") << publishing("barEdge", "top-left") << "damaged";
    QTest::newRow("an empty edge") << publishing("barEdge", "") << "damaged";
    // The picture is 40 by 30 pixels, so an object starting at (500, 400) has no part on it. The
    // numbers themselves are in range, which is why the message differs from plain damage.
    QTest::newRow("outside the picture")
        << DesignArchive(withObject("rect", QJsonArray{500, 400, 30, 20}), picture)
        << "lies outside the picture";
}

void TestDesignFile::refusesWhatIsNotAWholeDesign()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    DesignData design;
    // A marker for the refused rows: a failed Read() must leave the caller's design as it was and
    // not half filled.
    design.name = QStringLiteral("untouched");
    QString error;
    // The one whole design of the table shows that the rows differ from it only where they say.
    const bool read = DesignFile::Read(bytes, design, &error);
    QCOMPARE(read, reason.isEmpty());
    if (read)
        return;
    // Only a part of the message is compared for most rows, so its wording may grow around the
    // reason given in the table.
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(design.name, QStringLiteral("untouched"));
}

void TestDesignFile::failedSaveKeepsEarlierFile()
{
    CPopupDocument document;
    // The BMP is not compressed and takes at least 300 * 200 * 3 = 180000 bytes, which helps the
    // design grow past the limit of 4096 bytes set below. A small design would be saved in full
    // and the test would show nothing.
    QVERIFY(document.SetBackgroundData(Encoded(Picture(QSize(300, 200), false), "bmp"),
                                       QStringLiteral("big.bmp")));
    AddObjects(document);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("design.quillory"));
    QVERIFY(WriteFileAtomically(path, "earlier"));

    // A full disk, in a child of its own: the save must fail, say so, and leave the earlier file whole.
    const pid_t child = fork();
    if (child == 0) {
        // Going over the file size limit raises SIGXFSZ, which ends the process by default. When
        // it is ignored, the write fails with an error instead, much as on a full disk, and Save()
        // gets the chance to report it.
        std::signal(SIGXFSZ, SIG_IGN);
        // The hard limit is lowered too, and an ordinary process cannot raise that again. This is
        // why the save runs in a child: the parent must still be able to write files.
        const rlimit fileSize{rlim_t(4096), rlim_t(4096)};
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            _exit(2);
        QString error;
        const bool saved = DesignFile::Save(path, DesignFile::Capture(document, PublishOptions()), &error);
        // The exit status carries the result to the parent: 0 is the wanted failure with a
        // message, 1 a save that succeeded, 2 a limit that could not be set and 3 a failure
        // without a message. _exit() skips destructors and exit handlers, so the child does not
        // delete the temporary folder the parent still needs.
        _exit(saved ? 1 : (error.isEmpty() ? 3 : 0));
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    // A child ended by a signal has no exit status, so this is checked before the status is read.
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    // Besides the earlier file nothing may remain, not even a partly written temporary one.
    QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("design.quillory")});
    QCOMPARE(ReadAll(path), QByteArray("earlier"));
}

// The JSON of a design or a clipboard payload with one field's number written as literal: the field
// holds a stand-in number first, replaced in the text.
QByteArray WithNumber(QJsonValue container, const QStringList& path, const QByteArray& literal)
{
    // The digits must not occur anywhere else in the JSON, because all occurrences are replaced.
    // The number is small enough for a double to hold exactly and is written out as these same
    // digits.
    const QByteArray standIn = "987654321";
    // Follows the path one step per call and rebuilds each container on the way back, since Qt's
    // JSON values are copies and not references. For objects, 0, rect, 3 it changes the fourth
    // number, then puts the array into the object, the object into the list and the list into the
    // design. It is a std::function because a plain lambda cannot call itself by name.
    std::function<QJsonValue(const QJsonValue&, int)> put = [&](const QJsonValue& value, int depth) {
        if (depth == path.size())
            return QJsonValue(standIn.toDouble());
        bool isIndex = false;
        // A step that reads as a number is an array index, any other is an object key. An object
        // key made of digits could therefore not be reached.
        const int index = path[depth].toInt(&isIndex);
        if (isIndex) {
            QJsonArray array = value.toArray();
            array[index] = put(array.at(index), depth + 1);
            return QJsonValue(array);
        }
        QJsonObject object = value.toObject();
        object[path[depth]] = put(object.value(path[depth]), depth + 1);
        return QJsonValue(object);
    };
    const QJsonValue changed = put(container, 0);
    QByteArray json = changed.isArray() ? QJsonDocument(changed.toArray()).toJson()
                                        : QJsonDocument(changed.toObject()).toJson();
    // The literal is put in as text because a QJsonValue could not carry it: 1e400 does not fit a
    // double, and 9223372036854775807 would be rounded before it was written.
    json.replace(standIn, literal);
    return json;
}

void TestDesignFile::numbersAtTheEdges_data()
{
    QTest::addColumn<bool>("clipboard");
    QTest::addColumn<QByteArray>("json");
    QTest::addColumn<bool>("accepted");

    const QStringList designFields[] = {
        {"version"},
        {"objects", "0", "rect", "0"},
        {"objects", "0", "rect", "3"},
        {"objects", "0", "height"},
        {"objects", "0", "weight"},
        {"publish", "topOffset"},
        {"publish", "closeAfterMs"},
        {"publish", "showScrollPercent"},
    };
    // Beyond what a 64-bit integer holds, beyond what a double holds, and not whole.
    const QByteArray beyond[] = {"1e308",
                                 "-1e308",
                                 "9.3e18",
                                 "-9.3e18",
                                 "9223372036854775807",
                                 "-9223372036854775809",
                                 "18446744073709551616",
                                 "1e400",
                                 "0.5"};
    // The design is valid with these zeros in place, so a refused row is refused for the number
    // that replaces one of them.
    QJsonObject design = DesignJson();
    design[QLatin1String("publish")] =
        QJsonObject{{"topOffset", 0}, {"closeAfterMs", 0}, {"showScrollPercent", 0}};
    // Eight fields with nine literals give 72 rows, and all must be refused. The fields were
    // picked to include the version, array elements, object fields and publish options.
    for (const QStringList& field : designFields) {
        for (const QByteArray& literal : beyond)
            QTest::newRow(qPrintable(field.join('.') + " " + literal))
                << false << WithNumber(design, field, literal) << false;
    }
    // The edges of a 32-bit field are taken, one past them is not.
    const QStringList offset{"publish", "topOffset"};
    // 2147483647 is 2^31 - 1 and -2147483648 is -2^31, the ends of a 32-bit integer. A check made
    // after the conversion would come too late, as the value might already have wrapped round.
    QTest::newRow("topOffset 2147483647") << false << WithNumber(design, offset, "2147483647") << true;
    QTest::newRow("topOffset -2147483648") << false << WithNumber(design, offset, "-2147483648") << true;
    QTest::newRow("topOffset 2147483648") << false << WithNumber(design, offset, "2147483648") << false;
    QTest::newRow("topOffset -2147483649") << false << WithNumber(design, offset, "-2147483649") << false;
    // Minus zero is a whole number equal to 0, so it is accepted despite its sign.
    QTest::newRow("topOffset -0") << false << WithNumber(design, offset, "-0") << true;

    // A clipboard payload is a bare array of objects without a design around it, so each path
    // starts with the index 0. The row names leave that index out through mid(1).
    const QJsonArray payload{TextObjectJson()};
    for (const QStringList& field : {QStringList{"0", "rect", "1"}, QStringList{"0", "rect", "2"},
                                     QStringList{"0", "height"}, QStringList{"0", "weight"}}) {
        for (const QByteArray& literal : beyond)
            QTest::newRow(qPrintable("clipboard " + field.mid(1).join('.') + " " + literal))
                << true << WithNumber(payload, field, literal) << false;
    }
    // The width may go up to 1048576, which is 2^20, and not one further. This limit is much
    // narrower than the integer type, so the range belongs to the field.
    QTest::newRow("clipboard rect width 1048576")
        << true << WithNumber(payload, {"0", "rect", "2"}, "1048576") << true;
    QTest::newRow("clipboard rect width 1048577")
        << true << WithNumber(payload, {"0", "rect", "2"}, "1048577") << false;
}

// Numbers are checked against their field's range before they become integers: a design file or a
// payload from someone else may hold any number JSON can write.
void TestDesignFile::numbersAtTheEdges()
{
    QFETCH(bool, clipboard);
    QFETCH(QByteArray, json);
    QFETCH(bool, accepted);
    // The payload goes straight to ObjectsFromJson(), since it has no archive. When it is refused
    // the list must stay empty, so no half-read object can be pasted.
    if (clipboard) {
        QList<DesignObjectState> objects;
        QCOMPARE(DesignFile::ObjectsFromJson(json, objects), accepted);
        QCOMPARE(objects.size(), accepted ? 1 : 0);
        return;
    }
    // The archive is put together by hand because DesignArchive() takes a JSON object, and turning
    // the text into one would lose the very literals under test.
    const QByteArray bytes = Archive({{"mimetype", "application/x-quillory-design"},
                                      {"design.json", json},
                                      {"picture.png", Encoded(Picture(QSize(40, 30), false), "png")}});
    DesignData design;
    QString error;
    QCOMPARE(DesignFile::Read(bytes, design, &error), accepted);
    // Even an impossible version number must be reported as damage and not as a newer format.
    if (!accepted)
        QVERIFY2(error.contains(QLatin1String("damaged or incomplete")), qPrintable(error));
}

void TestDesignFile::loadsOnlyRegularFiles_data()
{
    // The word tells loadsOnlyRegularFiles() what to create at the path. The link row is read like
    // the design itself, so the check has to look at what the link points to.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("reason"); // empty: the design is read
    QTest::newRow("a design") << "design"
                              << "";
    QTest::newRow("a link to a design") << "link"
                                        << "";
    QTest::newRow("a pipe") << "pipe"
                            << "It is not a file but a pipe, a socket or a device.";
    QTest::newRow("a device") << "device"
                              << "It is not a file but a pipe, a socket or a device.";
    QTest::newRow("a folder") << "folder"
                              << "It is a folder, not a file.";
    QTest::newRow("nothing") << "missing"
                             << "No such file or directory";
}

// Whatever is not a regular file is refused before anything is read: a pipe that nobody writes to
// would keep the loader waiting for ever.
void TestDesignFile::loadsOnlyRegularFiles()
{
    QFETCH(QString, kind);
    QFETCH(QString, reason);
    QTemporaryDir folder;
    const QString design = folder.filePath(QStringLiteral("design.quillory"));
    // A valid design is made for each row, though only the first two load it.
    QVERIFY(WriteFileAtomically(design,
                                DesignArchive(DesignJson(), Encoded(Picture(QSize(40, 30), false), "png"))));
    // Nothing exists at this path until one of the branches creates it. The row "missing" matches
    // no branch and so leaves it that way; "design" and "device" point to another path instead.
    QString path = folder.filePath(QStringLiteral("other.quillory"));
    if (kind == QLatin1String("design"))
        path = design;
    else if (kind == QLatin1String("link"))
        QVERIFY(QFile::link(design, path));
    else if (kind == QLatin1String("pipe"))
        QCOMPARE(mkfifo(QFile::encodeName(path).constData(), 0600), 0);
    else if (kind == QLatin1String("device"))
        path = QStringLiteral("/dev/zero");
    else if (kind == QLatin1String("folder"))
        QVERIFY(QDir().mkdir(path));

    DesignData read;
    QString error;
    // For the pipe row the return itself is part of the test: opening a pipe for reading normally
    // waits for a writer, and here there is none. Reading /dev/zero would never reach an end.
    QCOMPARE(DesignFile::Load(path, read, &error), reason.isEmpty());
    // The whole message is compared here, so a successful load must also leave the error text
    // empty.
    QCOMPARE(error, reason);
    if (reason.isEmpty())
        QCOMPARE(read.name, QStringLiteral("KV_77"));
}

QTEST_MAIN(TestDesignFile)
#include "tst_designfile.moc"
