// The design file: what is saved comes back exactly (the same output bytes), and whatever is not a
// whole, valid design is refused with its reason.

#include "model/CAreaObject.h"
#include "model/CPopupDocument.h"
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
    QImage picture(size, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const int noise = (x * 7919 + y * 104729) % 17;
            const int a = alpha ? (x < size.width() / 3 ? 0 : 255 - (y % 64)) : 255;
            picture.setPixel(
                x, y, qRgba((x * 255) / size.width(), (y * 255) / size.height(), (x + y + noise) % 256, a));
        }
    }
    return picture;
}

QByteArray Encoded(const QImage& picture, const char* format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    // Qt writes no GIF; the program's own writer does.
    if (qstrcmp(format, "gif") == 0)
        GifWriter::Write(picture, buffer);
    else
        QImageWriter(&buffer, format).write(picture);
    return bytes;
}

// Every kind of object with every style, unicode in texts and addresses.
void AddObjects(CPopupDocument& document)
{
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
    auto* mail = static_cast<CAreaObject*>(add(std::make_unique<CAreaObject>(), QRect(30, 70, 0, 20)));
    mail->SetKind(LinkKind::Mail);
    mail->SetAddress(QStringLiteral("j\u00f6rg@example.com"));

    auto* text = static_cast<CTextObject*>(add(std::make_unique<CTextObject>(), QRect(5, 20, 110, 60)));
    text->SetText(QStringLiteral("Sommer \u2600 Sale\r\n\u65e5\u672c\u8a9e -50%"));
    FontDescription font;
    font.SetFaceName(QStringLiteral("Liberation Serif"));
    font.height = -17;
    font.weight = 700;
    font.italic = true;
    font.underline = true;
    font.strikeOut = true;
    text->SetFontDescription(font);
    CTextStyle style = text->GetStyle();
    style.m_textColor = QColor(200, 30, 90);
    text->SetStyle(style);
    auto* plain = static_cast<CTextObject*>(add(std::make_unique<CTextObject>(), QRect(60, 5, 60, 30)));
    plain->SetText(QStringLiteral("plain"));
}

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
    options.description = QStringLiteral("Sommer-Sale: \"50 %\" <heute>");
    return options;
}

// An archive of the given entries, in that order, all stored.
QByteArray Archive(const QList<std::pair<QByteArray, QByteArray>>& entries)
{
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &error);
    zip_source_keep(target);
    zip_t* archive = zip_open_from_source(target, ZIP_TRUNCATE, &error);
    for (const auto& [name, data] : entries) {
        zip_source_t* source = zip_source_buffer(archive, data.constData(), zip_uint64_t(data.size()), 0);
        const zip_int64_t index = zip_file_add(archive, name.constData(), source, 0);
        zip_set_file_compression(archive, zip_uint64_t(index), ZIP_CM_STORE, 0);
    }
    zip_close(archive);
    zip_source_open(target);
    zip_source_seek(target, 0, SEEK_END);
    QByteArray bytes(qsizetype(zip_source_tell(target)), '\0');
    zip_source_seek(target, 0, SEEK_SET);
    zip_source_read(target, bytes.data(), zip_uint64_t(bytes.size()));
    zip_source_close(target);
    zip_source_free(target);
    return bytes;
}

QJsonObject TextObjectJson()
{
    return QJsonObject{{"kind", "text"},     {"name", "Text #4"}, {"rect", QJsonArray{1, 2, 30, 20}},
                       {"text", "hi"},       {"face", "Arial"},   {"height", -13},
                       {"weight", 400},      {"italic", false},   {"underline", false},
                       {"strikeout", false}, {"color", "#000000"}};
}

QJsonObject DesignJson()
{
    return QJsonObject{{"format", "application/x-quillory-design"},
                       {"version", 1},
                       {"name", "KV_77"},
                       {"picture", QJsonObject{{"entry", "picture.png"}, {"fileName", "Sky.png"}}},
                       {"objects", QJsonArray{TextObjectJson()}}};
}

QByteArray DesignArchive(const QJsonObject& json, const QByteArray& picture)
{
    return Archive({{"mimetype", "application/x-quillory-design"},
                    {"design.json", QJsonDocument(json).toJson()},
                    {"picture.png", picture}});
}

} // namespace

class TestDesignFile : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { SetScreenDpi(96); }
    void roundTripGivesSameOutput_data();
    void roundTripGivesSameOutput();
    void handMadeDesignReads();
    void pageOptionsOfFormat2_data();
    void pageOptionsOfFormat2();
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
    const QMap<QString, QByteArray> before = PublishedOutputs(original, SomeOptions());
    QCOMPARE(before.size(), 4); // the picture, its WebP copy, the transparent picture and the script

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
    DesignFile::Restore(design, reopened);
    QCOMPARE(reopened.Objects().GetCount(), original.Objects().GetCount());
    for (int i = 0; i < original.Objects().GetCount(); ++i)
        QCOMPARE(reopened.Objects().GetAt(i)->GetName(), original.Objects().GetAt(i)->GetName());

    const QMap<QString, QByteArray> after = PublishedOutputs(reopened, design.options);
    QCOMPARE(after.keys(), before.keys());
    for (const QString& name : before.keys())
        QVERIFY2(after.value(name) == before.value(name), qPrintable(name));

    // New objects are numbered after the highest in the file.
    QCOMPARE(CAreaObject(nullptr, &reopened).GetName(), QStringLiteral("Link #4"));
    QCOMPARE(CTextObject(nullptr, &reopened).GetName(), QStringLiteral("Text #3"));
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
    QCOMPARE(design.picture.size(), QSize(40, 30));
    QCOMPARE(design.objects.size(), 1);
    QCOMPARE(design.objects[0].rect, QRect(1, 2, 30, 20));
    // Format 1 came before .js and the vertical placement: its line on pages names the .dat file, and
    // its popup sat at the top.
    PublishOptions published;
    published.scriptAsDat = true;
    published.verticalAlign = VerticalAlign::Top;
    QVERIFY(design.options == published);
    CPopupDocument document;
    DesignFile::Restore(design, document);
    QCOMPARE(CTextObject(nullptr, &document).GetName(), QStringLiteral("Text #5"));
}

void TestDesignFile::pageOptionsOfFormat2_data()
{
    QTest::addColumn<QJsonObject>("publish");
    QTest::addColumn<int>("verticalAlign");
    QTest::addColumn<int>("pageWidth");
    QTest::addColumn<bool>("scriptAsDat");
    QTest::addColumn<bool>("doNotPublish");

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
    json[QLatin1String("version")] = 2;
    json[QLatin1String("publish")] = publish;
    DesignData design;
    QString error;
    QVERIFY2(
        DesignFile::Read(DesignArchive(json, Encoded(Picture(QSize(40, 30), false), "png")), design, &error),
        qPrintable(error));
    QCOMPARE(int(design.options.verticalAlign), verticalAlign);
    QCOMPARE(design.options.pageWidth, pageWidth);
    QCOMPARE(design.options.scriptAsDat, scriptAsDat);
    QCOMPARE(design.options.doNotPublish, doNotPublish);

    // Written again, the file is of the current format and keeps them.
    QByteArray bytes;
    QVERIFY(DesignFile::Write(design, bytes));
    DesignData again;
    QVERIFY(DesignFile::Read(bytes, again));
    QVERIFY(again.options == design.options);
}

void TestDesignFile::refusesWhatIsNotAWholeDesign_data()
{
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");

    const QByteArray picture = Encoded(Picture(QSize(40, 30), false), "png");
    const QByteArray whole = DesignArchive(DesignJson(), picture);
    auto with = [](const char* key, const QJsonValue& value) {
        QJsonObject json = DesignJson();
        json[QLatin1String(key)] = value;
        return json;
    };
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
    QTest::newRow("truncated") << whole.left(whole.size() / 2) << "damaged or incomplete";
    QByteArray flipped = whole;
    flipped[whole.indexOf("IDAT") + 8] = char(flipped[whole.indexOf("IDAT") + 8] ^ 0x55);
    QTest::newRow("picture bytes changed") << flipped << "damaged or incomplete";
    QTest::newRow("document not JSON") << Archive({{"mimetype", "application/x-quillory-design"},
                                                   {"design.json", "{\"objects\": ["},
                                                   {"picture.png", picture}})
                                       << "damaged or incomplete";
    QTest::newRow("newer format") << DesignArchive(with("version", 4), picture)
                                  << "newer version of Quillory";
    QTest::newRow("no picture entry") << Archive({{"mimetype", "application/x-quillory-design"},
                                                  {"design.json", QJsonDocument(DesignJson()).toJson()}})
                                      << "holds no picture";
    QTest::newRow("picture refused") << DesignArchive(DesignJson(), "GIF89a not really")
                                     << "picture could not be opened";
    // The name is the published files' name and is quoted in the script line: only KV_ and digits.
    const QString badName = QStringLiteral("The design's name is not KV_ followed by 1 to 10 digits.");
    QTest::newRow("name that is a path") << DesignArchive(with("name", "KV_1/../../x"), picture) << badName;
    QTest::newRow("name with a line break after it")
        << DesignArchive(with("name", "KV_1\n"), picture) << badName;
    QTest::newRow("name with a line break before it")
        << DesignArchive(with("name", "\nKV_1"), picture) << badName;
    QTest::newRow("name with a carriage return") << DesignArchive(with("name", "KV_1\r"), picture) << badName;
    QTest::newRow("name with a NUL") << DesignArchive(with("name", QStringLiteral("KV_1") + QChar(0)),
                                                      picture)
                                     << badName;
    QTest::newRow("name without digits") << DesignArchive(with("name", "KV_"), picture) << badName;
    QTest::newRow("name of 11 digits") << DesignArchive(with("name", "KV_12345678901"), picture) << badName;
    QTest::newRow("name of 10 digits") << DesignArchive(with("name", "KV_1234567890"), picture) << "";
    QJsonArray many;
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
    QTest::newRow("outside the picture")
        << DesignArchive(withObject("rect", QJsonArray{500, 400, 30, 20}), picture)
        << "lies outside the picture";
}

void TestDesignFile::refusesWhatIsNotAWholeDesign()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    DesignData design;
    design.name = QStringLiteral("untouched");
    QString error;
    // The one whole design of the table shows that the rows differ from it only where they say.
    const bool read = DesignFile::Read(bytes, design, &error);
    QCOMPARE(read, reason.isEmpty());
    if (read)
        return;
    QVERIFY2(error.contains(reason), qPrintable(error));
    QCOMPARE(design.name, QStringLiteral("untouched"));
}

void TestDesignFile::failedSaveKeepsEarlierFile()
{
    CPopupDocument document;
    QVERIFY(document.SetBackgroundData(Encoded(Picture(QSize(300, 200), false), "bmp"),
                                       QStringLiteral("big.bmp")));
    AddObjects(document);
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("design.quillory"));
    QVERIFY(WriteFileAtomically(path, "earlier"));

    // A full disk, in a child of its own: the save must fail, say so, and leave the earlier file whole.
    const pid_t child = fork();
    if (child == 0) {
        std::signal(SIGXFSZ, SIG_IGN);
        const rlimit fileSize{rlim_t(4096), rlim_t(4096)};
        if (setrlimit(RLIMIT_FSIZE, &fileSize) != 0)
            _exit(2);
        QString error;
        const bool saved = DesignFile::Save(path, DesignFile::Capture(document, PublishOptions()), &error);
        _exit(saved ? 1 : (error.isEmpty() ? 3 : 0));
    }
    int status = 0;
    QCOMPARE(waitpid(child, &status, 0), child);
    QVERIFY(WIFEXITED(status));
    QCOMPARE(WEXITSTATUS(status), 0);
    QCOMPARE(Entries(folder.path()), QStringList{QStringLiteral("design.quillory")});
    QCOMPARE(ReadAll(path), QByteArray("earlier"));
}

// The JSON of a design or a clipboard payload with one field's number written as literal: the field
// holds a stand-in number first, replaced in the text.
QByteArray WithNumber(QJsonValue container, const QStringList& path, const QByteArray& literal)
{
    const QByteArray standIn = "987654321";
    std::function<QJsonValue(const QJsonValue&, int)> put = [&](const QJsonValue& value, int depth) {
        if (depth == path.size())
            return QJsonValue(standIn.toDouble());
        bool isIndex = false;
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
    QJsonObject design = DesignJson();
    design[QLatin1String("publish")] =
        QJsonObject{{"topOffset", 0}, {"closeAfterMs", 0}, {"showScrollPercent", 0}};
    for (const QStringList& field : designFields) {
        for (const QByteArray& literal : beyond)
            QTest::newRow(qPrintable(field.join('.') + " " + literal))
                << false << WithNumber(design, field, literal) << false;
    }
    // The edges of a 32-bit field are taken, one past them is not.
    const QStringList offset{"publish", "topOffset"};
    QTest::newRow("topOffset 2147483647") << false << WithNumber(design, offset, "2147483647") << true;
    QTest::newRow("topOffset -2147483648") << false << WithNumber(design, offset, "-2147483648") << true;
    QTest::newRow("topOffset 2147483648") << false << WithNumber(design, offset, "2147483648") << false;
    QTest::newRow("topOffset -2147483649") << false << WithNumber(design, offset, "-2147483649") << false;
    QTest::newRow("topOffset -0") << false << WithNumber(design, offset, "-0") << true;

    const QJsonArray payload{TextObjectJson()};
    for (const QStringList& field : {QStringList{"0", "rect", "1"}, QStringList{"0", "rect", "2"},
                                     QStringList{"0", "height"}, QStringList{"0", "weight"}}) {
        for (const QByteArray& literal : beyond)
            QTest::newRow(qPrintable("clipboard " + field.mid(1).join('.') + " " + literal))
                << true << WithNumber(payload, field, literal) << false;
    }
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
    if (clipboard) {
        QList<DesignObjectState> objects;
        QCOMPARE(DesignFile::ObjectsFromJson(json, objects), accepted);
        QCOMPARE(objects.size(), accepted ? 1 : 0);
        return;
    }
    const QByteArray bytes = Archive({{"mimetype", "application/x-quillory-design"},
                                      {"design.json", json},
                                      {"picture.png", Encoded(Picture(QSize(40, 30), false), "png")}});
    DesignData design;
    QString error;
    QCOMPARE(DesignFile::Read(bytes, design, &error), accepted);
    if (!accepted)
        QVERIFY2(error.contains(QLatin1String("damaged or incomplete")), qPrintable(error));
}

void TestDesignFile::loadsOnlyRegularFiles_data()
{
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
    QVERIFY(WriteFileAtomically(design,
                                DesignArchive(DesignJson(), Encoded(Picture(QSize(40, 30), false), "png"))));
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
    QCOMPARE(DesignFile::Load(path, read, &error), reason.isEmpty());
    QCOMPARE(error, reason);
    if (reason.isEmpty())
        QCOMPARE(read.name, QStringLiteral("KV_77"));
}

QTEST_MAIN(TestDesignFile)
#include "tst_designfile.moc"
