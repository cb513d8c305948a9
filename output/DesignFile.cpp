// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/DesignFile.h"

#include "output/Logging.h"
#include "output/TextLookJson.h"

#include "model/CAreaObject.h"
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "model/LinkProperties.h"
#include "output/ScriptTemplate.h"
#include "platform/PictureLoader.h"
#include "platform/RegularFile.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QRegularExpression>
#include <QSaveFile>

#include <zip.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <limits>
#include <memory>

#include <unistd.h>

namespace {

// Turns a popup design into a zip archive and back, and lists of objects into JSON and back.
// Capture takes a design out of the document, Write and Save pass it to WriteArchive, which lays
// out a mimetype, a JSON document and the picture files; Read and Load open an archive for
// ReadArchive, and Restore puts the result into a document. Each function that writes JSON has a
// reader whose field names and ranges must match it. A reader that refuses may leave its output
// half filled, so ReadArchive and ObjectsFromJson collect into locals first.
const char kMimeEntry[] = "mimetype";
// Holds the objects and options. ReadArchive looks the entry up by this name, so a renamed one
// would make the designs already saved unreadable.
const char kDocumentEntry[] = "design.json";
// The base of the background picture's entry name. ReadArchive takes the full name from the
// document instead of building it again.
const QString kPictureEntry = QStringLiteral("picture");

// For a design that cannot be read whole or holds a bad field. A function and not a constant, so
// that the text is translated when it is needed.
QString DamagedText()
{
    return QCoreApplication::translate("DesignFile", "The file is damaged or incomplete.");
}
// For input whose mimetype or format names something else, as against a design that is broken.
QString NotDesignText()
{
    return QCoreApplication::translate("DesignFile", "The file is not a Quillory design.");
}
QString OutOfMemoryText()
{
    return QCoreApplication::translate("DesignFile", "Out of memory.");
}

// The result is false in every case, so that a caller can refuse with one return statement. The
// reason goes to the log category even where error is null.
bool Fail(QString* error, const QString& reason)
{
    qCDebug(lcDesign).noquote() << "refused:" << reason;
    if (error)
        *error = reason;
    return false;
}

// zip_discard drops an archive without writing it, which suits one opened for reading and one
// whose making failed halfway. A successful zip_close has freed the archive already, so the
// pointer must be released after it.
struct ArchiveCloser
{
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using Archive = std::unique_ptr<zip_t, ArchiveCloser>;

// LinkFromJson spells these names out itself, so a new kind needs its name in both places; without
// a case here it would be saved as "close".
QString LinkKindName(LinkKind kind)
{
    switch (kind) {
    case LinkKind::Web:
        return QStringLiteral("web");
    case LinkKind::Mail:
        return QStringLiteral("mail");
    case LinkKind::Close:
    default:
        return QStringLiteral("close");
    }
}

// Writes all eight fields each time, since FontFromJson refuses an object that lacks one of them.
void FontToJson(const DesignObjectState& object, QJsonObject& json)
{
    json[QLatin1String("text")] = object.text;
    json[QLatin1String("face")] = object.font.faceName;
    json[QLatin1String("height")] = object.font.height;
    json[QLatin1String("weight")] = object.font.weight;
    json[QLatin1String("italic")] = object.font.italic;
    json[QLatin1String("underline")] = object.font.underline;
    json[QLatin1String("strikeout")] = object.font.strikeOut;
    // HexRgb gives "#rrggbb", the only form ReadColor takes; an alpha value is not stored.
    json[QLatin1String("color")] = object.textColor.name(QColor::HexRgb);
}

// LinkFromJson needs all three fields, so an empty address or target is written too.
void LinkToJson(const DesignObjectState& object, QJsonObject& json)
{
    json[QLatin1String("link")] = LinkKindName(object.linkKind);
    json[QLatin1String("address")] = object.address;
    json[QLatin1String("target")] = object.target;
}

// Shares the keys fill, border, borderWidth and radius with ShapeToJson; each design object has a
// JSON object of its own, so they do not collide.
void LookToJson(const ButtonLook& look, QJsonObject& json)
{
    json[QLatin1String("fill")] = look.fill.name(QColor::HexRgb);
    json[QLatin1String("border")] = look.border.name(QColor::HexRgb);
    json[QLatin1String("borderWidth")] = look.borderWidth;
    json[QLatin1String("radius")] = look.cornerRadius;
    json[QLatin1String("shadow")] = look.shadow;
}

// Serves both directions: ShapeToJson takes the name at the kind's number, and ShapeFromJson turns
// a name's index back into the kind. A kind inserted into the enum must get its name at the same
// place here.
const QStringList& ShapeKindNames()
{
    // In the order of ShapeKind.
    static const QStringList names = {QStringLiteral("rectangle"), QStringLiteral("rounded"),
                                      QStringLiteral("ellipse")};
    return names;
}

void ShapeToJson(const ShapeLook& look, QJsonObject& json)
{
    json[QLatin1String("shape")] = ShapeKindNames().at(int(look.kind));
    json[QLatin1String("fill")] = look.fill.name(QColor::HexRgb);
    // A field of its own, because the colours are written without alpha.
    json[QLatin1String("opacity")] = look.opacity;
    json[QLatin1String("border")] = look.border.name(QColor::HexRgb);
    json[QLatin1String("borderWidth")] = look.borderWidth;
    json[QLatin1String("radius")] = look.cornerRadius;
}

// A picture object's file lies in the archive entry given; without one (the clipboard) its bytes
// are carried in the JSON itself.
QJsonObject ObjectToJson(const DesignObjectState& object, const QString& pictureEntry = {})
{
    QJsonObject json;
    json[QLatin1String("name")] = object.name;
    // Position and size, not two corners: an object 30 wide and 20 high at 10, 5 becomes [10, 5,
    // 30, 20].
    json[QLatin1String("rect")] =
        QJsonArray{object.rect.x(), object.rect.y(), object.rect.width(), object.rect.height()};
    switch (object.kind) {
    case DesignObjectState::Kind::Area:
        json[QLatin1String("kind")] = QStringLiteral("area");
        LinkToJson(object, json);
        json[QLatin1String("linkText")] = object.linkText;
        // A rectangle's area is stored as it was before areas had other shapes.
        if (object.areaShape == AreaShape::Circle)
            json[QLatin1String("shape")] = QStringLiteral("circle");
        // The points go beside the rectangle, and ReadAreaShape refuses the design unless the
        // points span exactly that rectangle, so the two must agree when an object is saved.
        if (object.areaShape == AreaShape::Poly) {
            json[QLatin1String("shape")] = QStringLiteral("poly");
            QJsonArray points;
            for (const QPoint& point : object.points)
                points.append(QJsonArray{point.x(), point.y()});
            json[QLatin1String("points")] = points;
        }
        break;
    case DesignObjectState::Kind::Button:
        json[QLatin1String("kind")] = QStringLiteral("button");
        FontToJson(object, json);
        LinkToJson(object, json);
        LookToJson(object.look, json);
        break;
    case DesignObjectState::Kind::Text:
        json[QLatin1String("kind")] = QStringLiteral("text");
        FontToJson(object, json);
        // Goes into the same JSON object as the font, so its keys must differ from those of
        // FontToJson.
        TextLookJson::Write(object.textLook, json);
        break;
    case DesignObjectState::Kind::Shape:
        json[QLatin1String("kind")] = QStringLiteral("shape");
        ShapeToJson(object.shape, json);
        break;
    case DesignObjectState::Kind::Picture:
        json[QLatin1String("kind")] = QStringLiteral("picture");
        json[QLatin1String("fileName")] = object.pictureFileName;
        // PictureFromJson looks for "entry" first and takes "data" only without it, so just one of
        // the two is written.
        if (pictureEntry.isEmpty())
            json[QLatin1String("data")] = QString::fromLatin1(object.pictureData.toBase64());
        else
            json[QLatin1String("entry")] = pictureEntry;
        break;
    }
    return json;
}

// Strict readers: a field of the wrong type or out of its range refuses the whole design.
bool ReadString(const QJsonObject& json, const char* key, int maxLength, QString& value)
{
    // A missing key gives an undefined value, which is no string, so absent and mistyped fields
    // are refused alike; optional fields are tested with contains beforehand. The length counts
    // UTF-16 units, and maxLength itself still passes. On refusal value stays as it was.
    const QJsonValue field = json.value(QLatin1String(key));
    if (!field.isString() || field.toString().size() > maxLength)
        return false;
    value = field.toString();
    return true;
}

// A JSON number is a double: it is range-checked before it is converted, since converting one beyond
// the integer's range (1e308) is undefined.
bool ToWholeNumber(const QJsonValue& field, qint64 low, qint64 high, int& value)
{
    if (!field.isDouble())
        return false;
    const double number = field.toDouble();
    // Narrows the range to what an int can hold, so that a caller may pass wider bounds without
    // making the conversion below overflow.
    const double lowest = double(std::max<qint64>(low, std::numeric_limits<int>::min()));
    const double highest = double(std::min<qint64>(high, std::numeric_limits<int>::max()));
    // Written as the negation of "inside the range", so that a number that compares false with
    // everything is refused as well. trunc keeps fractions out: 3.0 passes as 3, and 3.5 does not.
    if (!(number >= lowest && number <= highest) || std::trunc(number) != number)
        return false;
    value = int(number);
    return true;
}

// A missing field is undefined, not a number, and so refused; value changes only on success.
bool ReadInt(const QJsonObject& json, const char* key, qint64 low, qint64 high, int& value)
{
    return ToWholeNumber(json.value(QLatin1String(key)), low, high, value);
}

// Takes true and false only; 0, 1 and the string "true" are refused.
bool ReadBool(const QJsonObject& json, const char* key, bool& value)
{
    const QJsonValue field = json.value(QLatin1String(key));
    if (!field.isBool())
        return false;
    value = field.toBool();
    return true;
}

// 1048576, for positions in both directions and for sizes. A position and a size added give at
// most 2097152, so sums over a rectangle stay far inside an int.
constexpr int kMaxCoordinate = 1 << 20;
// 65536 characters; also the limit for targets, link texts and the popup's description.
constexpr int kMaxAddressLength = 1 << 16;

// Fewer than three points enclose no area.
constexpr int kMinPolygonPoints = 3;
// Tested before the points are converted, so that one object's list stays bounded.
constexpr int kMaxPolygonPoints = 1000;

// Designs saved before areas had shapes have none: they are rectangles. A polygon's rectangle is the
// one its points span.
bool ReadAreaShape(const QJsonObject& json, DesignObjectState& object)
{
    // Needs object.rect to be set already, since a polygon is compared with it at the end, and
    // object.points to be empty, since points are appended.
    if (!json.contains(QLatin1String("shape")))
        return true;
    QString shape;
    if (!ReadString(json, "shape", 8, shape))
        return false;
    // ObjectToJson leaves the field out for a rectangle, yet the written-out name is taken as
    // well.
    if (shape == QLatin1String("rect"))
        return true;
    if (shape == QLatin1String("circle")) {
        object.areaShape = AreaShape::Circle;
        return true;
    }
    if (shape != QLatin1String("poly"))
        return false;
    object.areaShape = AreaShape::Poly;
    const QJsonValue field = json.value(QLatin1String("points"));
    const QJsonArray points = field.toArray();
    if (!field.isArray() || points.size() < kMinPolygonPoints || points.size() > kMaxPolygonPoints)
        return false;
    for (const QJsonValue& value : points) {
        const QJsonArray pair = value.toArray();
        int x = 0, y = 0;
        // A point is exactly two whole numbers: [4, 7] passes; [4], [4, 7, 1] and [4.5, 7] do not.
        if (!value.isArray() || pair.size() != 2 ||
            !ToWholeNumber(pair.at(0), -kMaxCoordinate, kMaxCoordinate, x) ||
            !ToWholeNumber(pair.at(1), -kMaxCoordinate, kMaxCoordinate, y))
            return false;
        object.points.append(QPoint(x, y));
    }
    // Where points and rectangle disagree the design is refused; neither is corrected to fit the
    // other.
    return CAreaObject::SpannedBy(object.points) == object.rect;
}

bool ReadColor(const QJsonObject& json, const char* key, QColor& value)
{
    // Built once. anchoredPattern demands that the whole string matches, so "#12ab3", a digit
    // short, and a colour name such as "red" both fail.
    static const QRegularExpression hexColor(
        QRegularExpression::anchoredPattern(QStringLiteral("#[0-9a-fA-F]{6}")));
    QString color;
    if (!ReadString(json, key, 7, color) || !hexColor.match(color).hasMatch())
        return false;
    value = QColor(color);
    return true;
}

// Shared by areas and buttons. All three fields must be present, though address and target may be
// empty.
bool LinkFromJson(const QJsonObject& json, DesignObjectState& object)
{
    QString link;
    if (!ReadString(json, "link", 8, link) ||
        !ReadString(json, "address", kMaxAddressLength, object.address) ||
        !ReadString(json, "target", kMaxAddressLength, object.target))
        return false;
    // A design or the clipboard is outside input; a target goes into the markup unquoted.
    if (!object.target.isEmpty() && !LinkProperties::Targets().contains(object.target))
        return false;
    if (link == QLatin1String("close"))
        object.linkKind = LinkKind::Close;
    else if (link == QLatin1String("web"))
        object.linkKind = LinkKind::Web;
    else if (link == QLatin1String("mail"))
        object.linkKind = LinkKind::Mail;
    else
        return false;
    return true;
}

// Shared by buttons and texts. The height may be negative or positive but not 0, which its range
// alone would let through; a weight of 0 passes.
bool FontFromJson(const QJsonObject& json, DesignObjectState& object)
{
    QString face;
    if (!ReadString(json, "text", DesignFile::kMaxTextLength, object.text) ||
        !ReadString(json, "face", FontDescription::kMaxFaceNameLength, face) ||
        !ReadInt(json, "height", -1000, 1000, object.font.height) || object.font.height == 0 ||
        !ReadInt(json, "weight", 0, 1000, object.font.weight) ||
        !ReadBool(json, "italic", object.font.italic) ||
        !ReadBool(json, "underline", object.font.underline) ||
        !ReadBool(json, "strikeout", object.font.strikeOut) || !ReadColor(json, "color", object.textColor))
        return false;
    // The face waits in a local until the other fields have passed, and is then set through
    // SetFaceName, not written into the font directly.
    object.font.SetFaceName(face);
    return true;
}

// The chain stops at the first field refused. The lower bounds of 0 keep negative widths and radii
// out.
bool LookFromJson(const QJsonObject& json, ButtonLook& look)
{
    return ReadColor(json, "fill", look.fill) && ReadColor(json, "border", look.border) &&
           ReadInt(json, "borderWidth", 0, ButtonLook::kMaxBorderWidth, look.borderWidth) &&
           ReadInt(json, "radius", 0, ButtonLook::kMaxCornerRadius, look.cornerRadius) &&
           ReadBool(json, "shadow", look.shadow);
}

bool ShapeFromJson(const QJsonObject& json, ShapeLook& look)
{
    QString shape;
    if (!ReadString(json, "shape", 16, shape) || !ShapeKindNames().contains(shape))
        return false;
    // contains has passed, so indexOf cannot give -1 and make a ShapeKind that does not exist:
    // "ellipse" is at 2 and becomes ShapeKind(2).
    look.kind = ShapeKind(ShapeKindNames().indexOf(shape));
    return ReadColor(json, "fill", look.fill) && ReadColor(json, "border", look.border) &&
           ReadInt(json, "opacity", 0, ShapeLook::kOpaque, look.opacity) &&
           ReadInt(json, "borderWidth", 0, ShapeLook::kMaxBorderWidth, look.borderWidth) &&
           ReadInt(json, "radius", 0, ShapeLook::kMaxCornerRadius, look.cornerRadius);
}

// The archive entry of a picture object goes to pictureEntry, which only an archive's reader gives;
// bytes carried in the JSON are checked by the picture loader here.
bool PictureFromJson(const QJsonObject& json, DesignObjectState& object, QString* pictureEntry)
{
    // A bare file name, without a folder, for which the loader knows a format. This is settled
    // before any picture data is decoded.
    if (!ReadString(json, "fileName", 255, object.pictureFileName) ||
        object.pictureFileName.contains(QLatin1Char('/')) ||
        PictureLoader::FormatForName(object.pictureFileName).isEmpty())
        return false;
    // With "entry" the bytes are fetched later, by ReadPlacedPicture. A caller without an archive
    // passes null, and the object is then refused, as nothing could supply its bytes.
    if (json.contains(QLatin1String("entry")))
        return pictureEntry && ReadString(json, "entry", 255, *pictureEntry) && !pictureEntry->isEmpty();
    QString data;
    // Base64 makes 4 characters of every 3 bytes begun, so the limit is rounded up: for 10 bytes
    // it would be 10 / 3 * 4 + 4 = 16 characters, just what 10 bytes need.
    if (!ReadString(json, "data", int(PictureLoader::kMaxFileBytes / 3 * 4 + 4), data))
        return false;
    // Stops at the first bad character; without this option the decoder would skip it and give
    // other bytes.
    const auto decoded =
        QByteArray::fromBase64Encoding(data.toLatin1(), QByteArray::AbortOnBase64DecodingErrors);
    if (!decoded)
        return false;
    object.pictureData = *decoded;
    // The decoded image is dropped: the call is made to learn whether the loader accepts the
    // bytes.
    QImage picture;
    return PictureLoader::LoadFromData(object.pictureData, object.pictureFileName, picture);
}

// Name and rectangle are common to all kinds and are read first, which ReadAreaShape relies on;
// the kind then decides which further fields are needed. When pictureEntry has been filled, the
// object's picture is still to be loaded from the archive.
bool ObjectFromJson(const QJsonObject& json, DesignObjectState& object, QString* pictureEntry = nullptr)
{
    QString kind;
    if (!ReadString(json, "kind", 8, kind) || !ReadString(json, "name", 256, object.name))
        return false;
    // Any other type gives an empty array here and fails the size test.
    const QJsonArray rect = json.value(QLatin1String("rect")).toArray();
    if (rect.size() != 4)
        return false;
    int values[4];
    for (int i = 0; i < 4; ++i) {
        // The first two values, the position, may be negative, for objects that begin left of or
        // above the picture; width and height start at 0.
        if (!ToWholeNumber(rect.at(i), i < 2 ? -kMaxCoordinate : 0, kMaxCoordinate, values[i]))
            return false;
    }
    object.rect = QRect(values[0], values[1], values[2], values[3]);

    if (kind == QLatin1String("area")) {
        object.kind = DesignObjectState::Kind::Area;
        // Designs saved before areas had a text for screen readers have none.
        if (json.contains(QLatin1String("linkText")) &&
            !ReadString(json, "linkText", kMaxAddressLength, object.linkText))
            return false;
        if (!ReadAreaShape(json, object))
            return false;
        return LinkFromJson(json, object);
    }
    if (kind == QLatin1String("button")) {
        object.kind = DesignObjectState::Kind::Button;
        return FontFromJson(json, object) && LinkFromJson(json, object) && LookFromJson(json, object.look);
    }
    if (kind == QLatin1String("picture")) {
        object.kind = DesignObjectState::Kind::Picture;
        return PictureFromJson(json, object, pictureEntry);
    }
    if (kind == QLatin1String("shape")) {
        object.kind = DesignObjectState::Kind::Shape;
        return ShapeFromJson(json, object.shape);
    }
    // The last kind left; an unknown name is refused, not read as a text.
    if (kind != QLatin1String("text"))
        return false;
    object.kind = DesignObjectState::Kind::Text;
    return FontFromJson(json, object) && TextLookJson::Read(json, object.textLook);
}

// Used in both directions: OptionsFromJson compares the name in a file with this function's result
// for each trigger. A trigger without a case here would be saved as "atOnce", so a new one needs a
// case here and a place in that list.
QString TriggerName(ShowTrigger trigger)
{
    switch (trigger) {
    case ShowTrigger::AfterDelay:
        return QStringLiteral("afterDelay");
    case ShowTrigger::AtScrollDepth:
        return QStringLiteral("atScrollDepth");
    case ShowTrigger::OnExitIntent:
        return QStringLiteral("onExitIntent");
    case ShowTrigger::OnClick:
        return QStringLiteral("onClick");
    case ShowTrigger::AfterInactivity:
        return QStringLiteral("afterInactivity");
    case ShowTrigger::AtOnce:
    default:
        return QStringLiteral("atOnce");
    }
}

// --- How often a visitor sees the popup: its own block of fields in "publish". ---

QString RepeatUnitName(RepeatUnit unit)
{
    // A unit without a case is written as "minutes". The candidates in HowOftenFromJson must list
    // each unit that is to be read back.
    switch (unit) {
    case RepeatUnit::Hours:
        return QStringLiteral("hours");
    case RepeatUnit::Days:
        return QStringLiteral("days");
    case RepeatUnit::Weeks:
        return QStringLiteral("weeks");
    case RepeatUnit::Minutes:
    default:
        return QStringLiteral("minutes");
    }
}

// One of the names names(candidate) gives to the candidates, or false.
template <typename Enum>
bool ReadName(const QJsonObject& json, const char* key, std::initializer_list<Enum> candidates,
              QString (*names)(Enum), Enum& value)
{
    // A new name has to fit in this, or a file would be written that cannot be read back.
    constexpr int kMaxNameLength = 16;
    QString name;
    if (!ReadString(json, key, kMaxNameLength, name))
        return false;
    // Compares with the very function that writes the names, so both directions agree. If two
    // candidates shared a name, the first in the list would win. value changes only on a match.
    for (const Enum candidate : candidates) {
        if (name == names(candidate)) {
            value = candidate;
            return true;
        }
    }
    return false;
}

// Gives StopRuleName the QString result that ReadName's function pointer asks for; the helpers for
// devices, visitors, popup kinds, corners and edges do the same for theirs.
QString StopName(StopRule rule)
{
    return QString::fromLatin1(StopRuleName(rule));
}

QString DeviceName(DeviceRule rule)
{
    return QString::fromLatin1(DeviceRuleName(rule));
}

QString VisitorName(VisitorRule rule)
{
    return QString::fromLatin1(VisitorRuleName(rule));
}

// Empty, or a local date and time as the options page writes it.
bool ReadMoment(const QJsonObject& json, const char* key, QString& value)
{
    // The form yyyy-MM-ddTHH:mm has 16 characters, so a text with seconds is already too long.
    constexpr int kMomentLength = 16;
    if (!ReadString(json, key, kMomentLength, value))
        return false;
    // Checks the calendar as well as the form: a 31st of April is refused. value holds the refused
    // text by then.
    return value.isEmpty() || QDateTime::fromString(value, QStringLiteral("yyyy-MM-ddTHH:mm")).isValid();
}

// Writes each field whatever its value, unlike KindToJson, and into the object OptionsToJson is
// filling, so a key must be unique across the three functions.
void HowOftenToJson(const PublishOptions& options, QJsonObject& json)
{
    json[QLatin1String("repeatSeconds")] = options.repeatSeconds;
    json[QLatin1String("repeatUnit")] = RepeatUnitName(options.repeatUnit);
    json[QLatin1String("stopAfterClose")] = StopName(options.stopAfterClose);
    json[QLatin1String("stopAfterClick")] = StopName(options.stopAfterClick);
    json[QLatin1String("maxShows")] = options.maxShows;
    json[QLatin1String("reportToAnalytics")] = options.reportToAnalytics;
    json[QLatin1String("inactivitySeconds")] = options.inactivitySeconds;
    json[QLatin1String("exitIntentOnPhones")] = options.exitIntentOnPhones;
    json[QLatin1String("devices")] = DeviceName(options.devices);
    json[QLatin1String("visitors")] = VisitorName(options.visitors);
    json[QLatin1String("includePages")] = options.includePages;
    json[QLatin1String("excludePages")] = options.excludePages;
    json[QLatin1String("showFrom")] = options.showFrom;
    json[QLatin1String("showUntil")] = options.showUntil;
}

bool HowOftenFromJson(const QJsonObject& json, PublishOptions& options)
{
    // 2147483647, the largest signed 32-bit number; inactivitySeconds uses the same bound.
    constexpr qint64 kMaxShows = std::numeric_limits<std::int32_t>::max();
    constexpr int kMaxPatternLength = 1 << 16;
    const auto has = [&json](const char* key) {
        return json.contains(QLatin1String(key));
    };
    // One list for both stop fields, which take the same names.
    const std::initializer_list<StopRule> rules{StopRule::Never, StopRule::ForPeriod, StopRule::Forever};
    // Each term reads "absent or valid": a missing key leaves the option as the caller set it,
    // while a present one must pass. The first failure ends the chain.
    return (!has("repeatSeconds") ||
            ReadInt(json, "repeatSeconds", 0, kMaxRepeatSeconds, options.repeatSeconds)) &&
           (!has("repeatUnit") ||
            ReadName(json, "repeatUnit",
                     {RepeatUnit::Minutes, RepeatUnit::Hours, RepeatUnit::Days, RepeatUnit::Weeks},
                     &RepeatUnitName, options.repeatUnit)) &&
           (!has("stopAfterClose") ||
            ReadName(json, "stopAfterClose", rules, &StopName, options.stopAfterClose)) &&
           (!has("stopAfterClick") ||
            ReadName(json, "stopAfterClick", rules, &StopName, options.stopAfterClick)) &&
           (!has("maxShows") || ReadInt(json, "maxShows", 0, kMaxShows, options.maxShows)) &&
           (!has("reportToAnalytics") || ReadBool(json, "reportToAnalytics", options.reportToAnalytics)) &&
           (!has("inactivitySeconds") ||
            ReadInt(json, "inactivitySeconds", 0, kMaxShows, options.inactivitySeconds)) &&
           (!has("exitIntentOnPhones") || ReadBool(json, "exitIntentOnPhones", options.exitIntentOnPhones)) &&
           (!has("devices") ||
            ReadName(json, "devices", {DeviceRule::All, DeviceRule::Desktop, DeviceRule::Phone}, &DeviceName,
                     options.devices)) &&
           (!has("visitors") ||
            ReadName(json, "visitors", {VisitorRule::All, VisitorRule::FirstVisit, VisitorRule::LaterVisits},
                     &VisitorName, options.visitors)) &&
           (!has("includePages") ||
            ReadString(json, "includePages", kMaxPatternLength, options.includePages)) &&
           (!has("excludePages") ||
            ReadString(json, "excludePages", kMaxPatternLength, options.excludePages)) &&
           (!has("showFrom") || ReadMoment(json, "showFrom", options.showFrom)) &&
           (!has("showUntil") || ReadMoment(json, "showUntil", options.showUntil));
}

// --- end of how often ---

QString KindName(PopupKind kind)
{
    return QString::fromLatin1(PopupKindName(kind));
}

QString CornerName(SlideCorner corner)
{
    return QString::fromLatin1(SlideCornerName(corner));
}

QString EdgeName(BarEdge edge)
{
    return QString::fromLatin1(BarEdgeName(edge));
}

// Left out at its default, so that a centred design is written as before there were kinds.
void KindToJson(const PublishOptions& options, QJsonObject& json)
{
    // A field left out is read back as whatever the default is by then, so changing one of these
    // defaults in PublishOptions would change the designs already saved with it.
    const PublishOptions fresh;
    if (options.kind != fresh.kind)
        json[QLatin1String("kind")] = KindName(options.kind);
    if (options.slideCorner != fresh.slideCorner)
        json[QLatin1String("slideCorner")] = CornerName(options.slideCorner);
    if (options.barEdge != fresh.barEdge)
        json[QLatin1String("barEdge")] = EdgeName(options.barEdge);
}

bool KindFromJson(const QJsonObject& json, PublishOptions& options)
{
    const auto has = [&json](const char* key) {
        return json.contains(QLatin1String(key));
    };
    // An absent field keeps what options came with, which is how the defaults left out by
    // KindToJson return.
    return (!has("kind") ||
            ReadName(json, "kind",
                     {PopupKind::Centred, PopupKind::SlideIn, PopupKind::Bar, PopupKind::FullScreen},
                     &KindName, options.kind)) &&
           (!has("slideCorner") || ReadName(json, "slideCorner",
                                            {SlideCorner::BottomRight, SlideCorner::BottomLeft,
                                             SlideCorner::TopRight, SlideCorner::TopLeft},
                                            &CornerName, options.slideCorner)) &&
           (!has("barEdge") ||
            ReadName(json, "barEdge", {BarEdge::Top, BarEdge::Bottom}, &EdgeName, options.barEdge));
}

// Gives the flat "publish" object of the document, which OptionsFromJson takes apart again. A
// field added here without a reader there would be lost on loading.
QJsonObject OptionsToJson(const PublishOptions& options)
{
    QJsonObject json;
    json[QLatin1String("horizontalAlign")] = options.horizontalAlign;
    json[QLatin1String("horizontalOffset")] = options.horizontalOffset;
    json[QLatin1String("topOffset")] = options.topOffset;
    json[QLatin1String("closeAfterEnabled")] = options.closeAfterEnabled;
    json[QLatin1String("closeAfterMs")] = options.closeAfterMs;
    json[QLatin1String("repeatEnabled")] = options.repeatEnabled;
    json[QLatin1String("repeatIntervalMs")] = options.repeatIntervalMs;
    json[QLatin1String("closeButton")] = options.closeButton;
    json[QLatin1String("backdrop")] = options.backdrop;
    json[QLatin1String("showTrigger")] = TriggerName(options.showTrigger);
    json[QLatin1String("showDelaySeconds")] = options.showDelaySeconds;
    json[QLatin1String("showScrollPercent")] = options.showScrollPercent;
    json[QLatin1String("description")] = options.description;
    json[QLatin1String("verticalAlign")] = QString::fromLatin1(VerticalAlignName(options.verticalAlign));
    json[QLatin1String("pageWidth")] = options.pageWidth;
    json[QLatin1String("scriptAsDat")] = options.scriptAsDat;
    json[QLatin1String("doNotPublish")] = options.doNotPublish;
    HowOftenToJson(options, json);
    KindToJson(options, json);
    return json;
}

// The options of format 2: where the popup sits vertically, its size on the page, the script's name.
bool PageOptionsFromJson(const QJsonObject& json, PublishOptions& options)
{
    auto has = [&json](const char* key) {
        return json.contains(QLatin1String(key));
    };
    if (has("verticalAlign")) {
        QString align;
        if (!ReadString(json, "verticalAlign", 8, align))
            return false;
        bool known = false;
        // Compared with the names VerticalAlignName writes; a text that matches none refuses the
        // design instead of falling back to a default.
        for (const VerticalAlign each : {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom}) {
            if (align == QLatin1String(VerticalAlignName(each))) {
                options.verticalAlign = each;
                known = true;
            }
        }
        if (!known)
            return false;
    }
    // Both 0 and kMaxPageWidth itself pass.
    if (has("pageWidth") && !ReadInt(json, "pageWidth", 0, DesignFile::kMaxPageWidth, options.pageWidth))
        return false;
    if (has("scriptAsDat") && !ReadBool(json, "scriptAsDat", options.scriptAsDat))
        return false;
    // The last field gives the result, and its absence counts as success like that of the others.
    return !has("doNotPublish") || ReadBool(json, "doNotPublish", options.doNotPublish);
}

// Options that a file leaves out keep their defaults, so a later format can add some.
bool OptionsFromJson(const QJsonObject& json, PublishOptions& options)
{
    // The bounds for offsets and milliseconds: the full 32-bit range, negative numbers included.
    constexpr qint64 low = std::numeric_limits<std::int32_t>::min();
    constexpr qint64 high = std::numeric_limits<std::int32_t>::max();
    auto has = [&json](const char* key) {
        return json.contains(QLatin1String(key));
    };
    if (has("horizontalAlign")) {
        // Read straight into options and tested afterwards. 6 is the length of "center", the
        // longest value allowed; the empty string is allowed too.
        if (!ReadString(json, "horizontalAlign", 6, options.horizontalAlign))
            return false;
        static const QStringList aligns = {QString(), QStringLiteral("left"), QStringLiteral("center"),
                                           QStringLiteral("right")};
        if (!aligns.contains(options.horizontalAlign))
            return false;
    }
    if (has("horizontalOffset") && !ReadInt(json, "horizontalOffset", low, high, options.horizontalOffset))
        return false;
    if (has("topOffset") && !ReadInt(json, "topOffset", low, high, options.topOffset))
        return false;
    if (has("closeAfterEnabled") && !ReadBool(json, "closeAfterEnabled", options.closeAfterEnabled))
        return false;
    if (has("closeAfterMs") && !ReadInt(json, "closeAfterMs", low, high, options.closeAfterMs))
        return false;
    if (has("repeatEnabled") && !ReadBool(json, "repeatEnabled", options.repeatEnabled))
        return false;
    if (has("repeatIntervalMs") && !ReadInt(json, "repeatIntervalMs", low, high, options.repeatIntervalMs))
        return false;
    if (has("closeButton") && !ReadBool(json, "closeButton", options.closeButton))
        return false;
    if (has("backdrop") && !ReadBool(json, "backdrop", options.backdrop))
        return false;
    if (has("showTrigger")) {
        QString trigger;
        if (!ReadString(json, "showTrigger", 16, trigger))
            return false;
        bool known = false;
        // Has to list each trigger TriggerName can write; one left out here would be saved but
        // make its file unreadable.
        for (const ShowTrigger each :
             {ShowTrigger::AtOnce, ShowTrigger::AfterDelay, ShowTrigger::AtScrollDepth,
              ShowTrigger::OnExitIntent, ShowTrigger::OnClick, ShowTrigger::AfterInactivity}) {
            if (trigger == TriggerName(each)) {
                options.showTrigger = each;
                known = true;
            }
        }
        if (!known)
            return false;
    }
    if (has("showDelaySeconds") && !ReadInt(json, "showDelaySeconds", 0, high, options.showDelaySeconds))
        return false;
    // A percentage, with both 0 and 100 allowed.
    if (has("showScrollPercent") && !ReadInt(json, "showScrollPercent", 0, 100, options.showScrollPercent))
        return false;
    if (has("description") && !ReadString(json, "description", kMaxAddressLength, options.description))
        return false;
    // The three readers look at the same JSON object, each for its own keys. A key that none of
    // them knows is passed over without an error.
    return PageOptionsFromJson(json, options) && HowOftenFromJson(json, options) &&
           KindFromJson(json, options);
}

// One entry's bytes, refused above limit before anything is read; the archive checks the CRC.
bool ReadEntry(zip_t* archive, zip_int64_t index, qint64 limit, QByteArray& bytes)
{
    zip_stat_t stat;
    zip_stat_init(&stat);
    // An entry whose size the archive does not state is refused, since the limit could not be
    // applied to it. A size equal to limit passes.
    if (zip_stat_index(archive, zip_uint64_t(index), 0, &stat) != 0 || !(stat.valid & ZIP_STAT_SIZE) ||
        stat.size > zip_uint64_t(limit))
        return false;
    // The holder closes the entry on each way out, also when a read fails.
    std::unique_ptr<zip_file_t, decltype(&zip_fclose)> file(zip_fopen_index(archive, zip_uint64_t(index), 0),
                                                            &zip_fclose);
    if (!file)
        return false;
    // The size has been held against limit above, so this allocation is bounded by it.
    bytes.resize(qsizetype(stat.size));
    zip_int64_t total = 0;
    // zip_fread may give fewer bytes than asked for. A 0 before the stated size means that the
    // entry is shorter than it claims, and a negative value is an error; both refuse it. An empty
    // entry skips the loop.
    while (total < zip_int64_t(stat.size)) {
        const zip_int64_t read = zip_fread(file.get(), bytes.data() + total, stat.size - zip_uint64_t(total));
        if (read <= 0)
            return false;
        total += read;
    }
    // Reading past the end makes the archive compare the entry's checksum.
    char extra;
    // 0 means that the end was reached and the checksum agreed. 1 means that the entry is longer
    // than stated, and -1 is an error.
    return zip_fread(file.get(), &extra, 1) == 0;
}

// A design whose end is cut off has no central directory, so the archive takes it for no archive at
// all; its first entry, the stored mimetype, still tells what it was.
bool StartsAsDesign(const QByteArray& bytes)
{
    const QByteArray head = bytes.left(256);
    // The four bytes are the signature of a zip entry's header. The entry's name follows it and,
    // as the mimetype is stored uncompressed, so does its content in plain bytes. The start of a
    // file is enough, which is what Load passes.
    return head.startsWith("PK\x03\x04") && head.contains(kMimeEntry) && head.contains(DesignFile::kMimeType);
}

// Finds the number that Restore sets a counter to. The names Link #2, Link #7 and Link #x give 7
// for the prefix "Link #"; without a match the result is 0.
int HighestNumber(const QList<DesignObjectState>& objects, DesignObjectState::Kind kind,
                  const QString& prefix)
{
    int highest = 0;
    for (const DesignObjectState& object : objects) {
        if (object.kind != kind || !object.name.startsWith(prefix))
            continue;
        bool ok = false;
        // toInt takes the whole rest of the name or fails, so "Link #3 copy" does not count as 3.
        const int number = object.name.mid(prefix.size()).toInt(&ok);
        if (ok && number > highest)
            highest = number;
    }
    return highest;
}

// The design as an archive written into target, a writable source that stays the caller's.
bool WriteArchive(const DesignData& design, zip_source_t* target, QString* error)
{
    // The JSON is made first, as it names the entries the pictures will get. design must stay
    // unchanged until the end, because its bytes are read only when the archive is closed.
    QJsonObject root;
    root[QLatin1String("format")] = QString::fromLatin1(DesignFile::kMimeType);
    root[QLatin1String("version")] = DesignFile::kFormatVersion;
    root[QLatin1String("name")] = design.name;
    const QString suffix = QFileInfo(design.pictureFileName).suffix();
    // Only the last suffix counts: shot.v2.png gives picture.png, and a name without a suffix
    // gives plain picture.
    const QString pictureEntry = suffix.isEmpty() ? kPictureEntry : kPictureEntry + QLatin1Char('.') + suffix;
    root[QLatin1String("picture")] = QJsonObject{{QLatin1String("entry"), pictureEntry},
                                                 {QLatin1String("fileName"), design.pictureFileName}};
    QJsonArray objects;
    // Each placed picture in an entry of its own, numbered by its place in the list.
    QList<std::pair<QByteArray, const QByteArray*>> placed;
    for (qsizetype i = 0; i < design.objects.size(); ++i) {
        const DesignObjectState& object = design.objects[i];
        QString entry;
        if (object.kind == DesignObjectState::Kind::Picture) {
            // Counted from 1 among objects of all kinds, so the numbers may have gaps: a png that
            // is the third object becomes objects/3.png. Two placed pictures with the same file
            // name still get different entries.
            entry =
                QStringLiteral("objects/%1.%2").arg(i + 1).arg(QFileInfo(object.pictureFileName).suffix());
            // Keeps the address of the picture's bytes, not a copy; design is const here and
            // outlives the archive.
            placed.append({entry.toUtf8(), &object.pictureData});
        }
        objects.append(ObjectToJson(object, entry));
    }
    root[QLatin1String("objects")] = objects;
    root[QLatin1String("publish")] = OptionsToJson(design.options);
    // Declared ahead of the archive and so destroyed after it, on the early returns too.
    const QByteArray json = QJsonDocument(root).toJson(QJsonDocument::Indented);
    const QByteArray pictureName = pictureEntry.toUtf8();

    zip_error_t zipError;
    zip_error_init(&zipError);
    // The archive takes the target over when it opens; kept here, it stays the caller's either way.
    zip_source_keep(target);
    // ZIP_TRUNCATE starts from an empty archive, whatever target holds.
    Archive archive(zip_open_from_source(target, ZIP_TRUNCATE, &zipError));
    if (!archive) {
        // Gives back the reference taken by zip_source_keep; an open that failed has taken none
        // over.
        zip_source_free(target);
        return Fail(error, QString::fromUtf8(zip_error_strerror(&zipError)));
    }

    // The sources only point at the bytes, which live until the archive is closed below.
    auto add = [&](const char* name, const QByteArray& data, bool compress) {
        zip_source_t* source =
            zip_source_buffer(archive.get(), data.constData(), zip_uint64_t(data.size()), 0);
        if (!source)
            return false;
        // Once added, the source belongs to the archive, so it is freed here only when adding
        // failed.
        const zip_int64_t index = zip_file_add(archive.get(), name, source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            return false;
        }
        // Pictures are compressed already; the stored mimetype comes first so that it can be sniffed.
        return zip_set_file_compression(archive.get(), zip_uint64_t(index),
                                        compress ? ZIP_CM_DEFLATE : ZIP_CM_STORE, 0) == 0;
    };
    // The order of the calls is the order of the entries, and StartsAsDesign depends on the
    // mimetype being first. The chain stops at the first failure, while the archive still holds
    // the error text for it.
    if (!add(kMimeEntry, DesignFile::kMimeType, false) || !add(kDocumentEntry, json, true) ||
        !add(pictureName.constData(), design.pictureData, false))
        return Fail(error, QString::fromUtf8(zip_strerror(archive.get())));
    for (const auto& [name, data] : placed)
        if (!add(name.constData(), *data, false))
            return Fail(error, QString::fromUtf8(zip_strerror(archive.get())));
    // The entries are written to target here, so a full disk shows up at this point and not in
    // add. After a failure the archive stays open, and its holder discards it.
    if (zip_close(archive.get()) != 0)
        return Fail(error, QString::fromUtf8(zip_strerror(archive.get())));
    // zip_close has freed the archive; without this the holder would discard it a second time.
    archive.release();
    return true;
}

// A writable archive target that writes straight into a device, in the archive's own order: the whole
// archive is never held in memory, whose copy and fresh pages cost more than the disk did for a large
// picture.
struct DeviceTarget
{
    // Not owned; it must stay open and alive as long as the source that writes to it.
    QIODevice* device;
    // Where the callback leaves the reason for a -1; libzip fetches it with ZIP_SOURCE_ERROR.
    zip_error_t error;
    int systemError = 0; // why the device refused a write, when the system said
};

// The libzip source behind Save. libzip calls it with a command, and what data and length mean
// depends on that command. The result is -1 for a failure, otherwise 0, a count, a position or a
// set of flags.
zip_int64_t DeviceTargetCallback(void* userdata, void* data, zip_uint64_t length, zip_source_cmd_t command)
{
    auto* target = static_cast<DeviceTarget*>(userdata);
    QIODevice* device = target->device;
    switch (command) {
    case ZIP_SOURCE_SUPPORTS:
        // Tells libzip what this source can do. The list must end with -1, and each command named
        // has a case below.
        return zip_source_make_command_bitmap(
            ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE, ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR,
            ZIP_SOURCE_FREE, ZIP_SOURCE_SEEK, ZIP_SOURCE_TELL, ZIP_SOURCE_SUPPORTS, ZIP_SOURCE_BEGIN_WRITE,
            ZIP_SOURCE_COMMIT_WRITE, ZIP_SOURCE_ROLLBACK_WRITE, ZIP_SOURCE_WRITE, ZIP_SOURCE_SEEK_WRITE,
            ZIP_SOURCE_TELL_WRITE, ZIP_SOURCE_REMOVE, zip_source_cmd_t(-1));
    case ZIP_SOURCE_STAT: {
        // There is nothing to read: the archive is always made anew.
        auto* stat = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &target->error);
        // The macro checks that length is large enough for the structure; null means that it is
        // not, and the error is then set.
        if (!stat)
            return -1;
        zip_stat_init(stat);
        stat->size = 0;
        // Marks the size as filled in; a field without its flag in valid does not count.
        stat->valid |= ZIP_STAT_SIZE;
        return sizeof(zip_stat_t);
    }
    // Nothing to do for these: there is no data to read, and whether the new file is kept or
    // dropped is settled in Save, with commit or cancelWriting.
    case ZIP_SOURCE_OPEN:
    case ZIP_SOURCE_READ:
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_SEEK:
    case ZIP_SOURCE_TELL:
    case ZIP_SOURCE_BEGIN_WRITE:
    case ZIP_SOURCE_COMMIT_WRITE:
    case ZIP_SOURCE_ROLLBACK_WRITE:
    case ZIP_SOURCE_REMOVE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_WRITE:
        // Cleared first, so that a failure that sets no errno is not reported with the reason of
        // some earlier call.
        errno = 0;
        // A short write counts as a failure too.
        if (device->write(static_cast<const char*>(data), qint64(length)) != qint64(length)) {
            target->systemError = errno;
            zip_error_set(&target->error, ZIP_ER_WRITE, errno);
            return -1;
        }
        return zip_int64_t(length);
    case ZIP_SOURCE_SEEK_WRITE: {
        const auto* seek = ZIP_SOURCE_GET_ARGS(zip_source_args_seek_t, data, length, &target->error);
        if (!seek)
            return -1;
        // The point the offset is added to: with SEEK_END, an offset of -22 on 1000 bytes leads to
        // 978. SEEK_SET counts from 0.
        const qint64 base = seek->whence == SEEK_CUR   ? device->pos()
                            : seek->whence == SEEK_END ? device->size()
                                                       : 0;
        // A sequential device fails here, so the target has to be one that can seek.
        if (!device->seek(base + seek->offset)) {
            zip_error_set(&target->error, ZIP_ER_SEEK, 0);
            return -1;
        }
        return 0;
    }
    case ZIP_SOURCE_TELL_WRITE:
        return device->pos();
    case ZIP_SOURCE_ERROR:
        // Copies the stored error codes to data in the form libzip expects.
        return zip_error_to_data(&target->error, data, length);
    default:
        zip_error_set(&target->error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

DesignData DesignFile::Capture(const CPopupDocument& document, const PublishOptions& options)
{
    DesignData design;
    design.name = document.GetName();
    // The folder is cut off; ReadArchive refuses a picture name with a slash in it.
    design.pictureFileName = QFileInfo(document.GetPicturePath()).fileName();
    design.pictureData = document.GetPictureData();
    design.picture = document.GetPristineImage();
    // Keeps the document's order, which becomes the order in the file and gives the entries of
    // placed pictures their numbers.
    for (int i = 0; i < document.Objects().GetCount(); ++i)
        design.objects.append(DesignObjectState::Capture(*document.Objects().GetAt(i)));
    design.options = options;
    return design;
}

// Replaces the document's content step by step: the old objects go before the new background
// arrives, and the counters are set last, from the names of the objects put in.
void DesignFile::Restore(const DesignData& design, CPopupDocument& document)
{
    document.RemoveAllObjects();
    document.SetName(design.name);
    document.SetBackground(design.pictureData, design.pictureFileName, design.picture);
    // All objects are made before the first is inserted; the move below then gives them away, and
    // the vector must not be used after it.
    std::vector<std::unique_ptr<CDesignObject>> objects;
    objects.reserve(size_t(design.objects.size()));
    for (const DesignObjectState& object : design.objects)
        objects.push_back(object.Create(true));
    document.InsertObjects(std::move(objects), 0);
    // Each kind has its own counter, set from the names of that kind alone; a design without areas
    // sets this one to 0.
    document.SetLinkCounter(
        HighestNumber(design.objects, DesignObjectState::Kind::Area, QStringLiteral("Link #")));
    document.SetTextCounter(
        HighestNumber(design.objects, DesignObjectState::Kind::Text, QStringLiteral("Text #")));
    document.SetButtonCounter(
        HighestNumber(design.objects, DesignObjectState::Kind::Button, QStringLiteral("Button #")));
    document.SetShapeCounter(
        HighestNumber(design.objects, DesignObjectState::Kind::Shape, QStringLiteral("Shape #")));
    document.SetPictureCounter(
        HighestNumber(design.objects, DesignObjectState::Kind::Picture, QStringLiteral("Picture #")));
}

// Gives a bare array, not the document of a saved design: it has no version, no name, no options
// and no background.
QByteArray DesignFile::ObjectsToJson(const QList<DesignObjectState>& objects)
{
    QJsonArray array;
    for (const DesignObjectState& object : objects)
        array.append(ObjectToJson(object));
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

bool DesignFile::ObjectsFromJson(const QByteArray& json, QList<DesignObjectState>& objects)
{
    // Tested before parsing; it covers the base64 of placed pictures as well.
    if (json.size() > kMaxDocumentBytes)
        return false;
    // Broken JSON gives a null document, which is no array and so refused. An empty array passes
    // and gives an empty list.
    const QJsonDocument document = QJsonDocument::fromJson(json);
    if (!document.isArray() || document.array().size() > kMaxObjects)
        return false;
    QList<DesignObjectState> read;
    for (const QJsonValue& value : document.array()) {
        DesignObjectState object;
        // No entry pointer is passed, so a picture that refers to an archive entry is refused.
        if (!value.isObject() || !ObjectFromJson(value.toObject(), object))
            return false;
        read.append(object);
    }
    // The caller's list changes only now, so a bad object in the middle leaves it as it was.
    objects = read;
    return true;
}

// Makes the archive in memory: WriteArchive fills a buffer that grows as needed, which is then
// read back into bytes. When false is returned, bytes may have been resized already and holds
// nothing of use.
bool DesignFile::Write(const DesignData& design, QByteArray& bytes, QString* error)
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* target = zip_source_buffer_create(nullptr, 0, 0, &zipError);
    if (!target)
        return Fail(error, OutOfMemoryText());
    // Holds our own reference, which keeps the buffer alive for the reading below after the
    // archive has let go of its reference.
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> targetHolder(target, &zip_source_free);
    if (!WriteArchive(design, target, error))
        return false;

    // Opened again, for reading, now that the archive is closed, and moved to the end to learn its
    // size.
    if (zip_source_open(target) != 0 || zip_source_seek(target, 0, SEEK_END) != 0)
        return Fail(error, OutOfMemoryText());
    const zip_int64_t size = zip_source_tell(target);
    bytes.resize(qsizetype(size));
    // Back to the start, or the read below would find nothing left.
    zip_source_seek(target, 0, SEEK_SET);
    const zip_int64_t read = zip_source_read(target, bytes.data(), zip_uint64_t(size));
    zip_source_close(target);
    // Catches a short read as well as the -1 of a failed one.
    if (read != size)
        return Fail(error, OutOfMemoryText());
    return true;
}

namespace {

// Everything after the archive opened: each entry read whole and checked before the design is handed out.
// A placed picture's file from its entry, checked as a background is.
bool ReadPlacedPicture(zip_t* archive, const QString& entry, DesignObjectState& object, QString* error)
{
    // The name comes from the document, so there may be no such entry; a negative index is refused
    // like an entry that cannot be read.
    const zip_int64_t index = zip_name_locate(archive, entry.toUtf8().constData(), 0);
    if (index < 0 || !ReadEntry(archive, index, PictureLoader::kMaxFileBytes, object.pictureData))
        return Fail(error, DamagedText());
    QImage picture;
    QString reason;
    // Here the entry is whole but not a picture the loader takes, so the message names the object
    // and gives the loader's reason.
    if (!PictureLoader::LoadFromData(object.pictureData, object.pictureFileName, picture, &reason))
        return Fail(error,
                    QCoreApplication::translate("DesignFile", "The picture of \"%1\" could not be opened: %2")
                        .arg(object.name, reason));
    return true;
}

// Works from the outside in: mimetype, document, version, name, background, objects, options. The
// background has to come before the objects, whose rectangles are tested against it.
bool ReadArchive(zip_t* archive, DesignData& design, QString* error)
{
    const zip_int64_t mimeIndex = zip_name_locate(archive, kMimeEntry, 0);
    QByteArray mime;
    // The content must be the exact text, without so much as a line end after it.
    if (mimeIndex < 0 || !ReadEntry(archive, mimeIndex, 256, mime) || mime != DesignFile::kMimeType)
        return Fail(error, NotDesignText());
    // A missing document means another kind of file, while one that is there but cannot be read
    // means a damaged design.
    const zip_int64_t documentIndex = zip_name_locate(archive, kDocumentEntry, 0);
    QByteArray json;
    if (documentIndex < 0)
        return Fail(error, NotDesignText());
    if (!ReadEntry(archive, documentIndex, DesignFile::kMaxDocumentBytes, json))
        return Fail(error, DamagedText());

    QJsonParseError parseError;
    const QJsonDocument document = QJsonDocument::fromJson(json, &parseError);
    if (!document.isObject())
        return Fail(error, DamagedText());
    const QJsonObject root = document.object();
    // The type stands in the document as well as in the mimetype entry, and both must agree.
    if (root.value(QLatin1String("format")).toString() != QString::fromLatin1(DesignFile::kMimeType))
        return Fail(error, NotDesignText());
    int version = 0;
    // Numbers up to 1073741824 pass here, so that a later version gets the message below and is
    // not called damaged.
    if (!ReadInt(root, "version", 1, 1 << 30, version))
        return Fail(error, DamagedText());
    // Comes before the fields that a later format may have changed.
    if (version > DesignFile::kFormatVersion)
        return Fail(error,
                    QCoreApplication::translate(
                        "DesignFile", "The design was saved by a newer version of Quillory (format %1; "
                                      "this version reads format %2).")
                        .arg(version)
                        .arg(DesignFile::kFormatVersion));

    // Starts with the default options, which stay wherever the file names none.
    DesignData read;
    // Done before the options are read, so a field present in the file still overrides these
    // values.
    if (version < 2) {
        // Published before a design had these: its script was named .dat and it sat at the top.
        read.options.scriptAsDat = true;
        read.options.verticalAlign = VerticalAlign::Top;
    }
    // Every published file is named after it, and the script line quotes it: nothing else may pass,
    // not even a line break after it (which "$" lets through).
    static const QRegularExpression validName(
        QRegularExpression::anchoredPattern(QStringLiteral("KV_[0-9]{1,10}")));
    // KV_ and ten digits make 13 characters. A text of more than 16 is called damage; a wrong one
    // up to that length gets the clearer message below.
    if (!ReadString(root, "name", 16, read.name))
        return Fail(error, DamagedText());
    if (!validName.match(read.name).hasMatch())
        return Fail(error, QCoreApplication::translate(
                               "DesignFile", "The design's name is not KV_ followed by 1 to 10 digits."));

    // A missing or mistyped "picture" becomes an empty object and fails at its first field.
    const QJsonObject picture = root.value(QLatin1String("picture")).toObject();
    QString pictureEntry;
    if (!ReadString(picture, "entry", 255, pictureEntry) ||
        !ReadString(picture, "fileName", 255, read.pictureFileName) ||
        read.pictureFileName.contains(QLatin1Char('/')) || read.pictureFileName.isEmpty())
        return Fail(error, DamagedText());
    const zip_int64_t pictureIndex = zip_name_locate(archive, pictureEntry.toUtf8().constData(), 0);
    if (pictureIndex < 0)
        return Fail(error, QCoreApplication::translate("DesignFile", "The design holds no picture."));
    if (!ReadEntry(archive, pictureIndex, PictureLoader::kMaxFileBytes, read.pictureData))
        return Fail(error, DamagedText());
    QString pictureError;
    // Decoded now because the size of the image is needed for the objects below.
    if (!PictureLoader::LoadFromData(read.pictureData, read.pictureFileName, read.picture, &pictureError))
        return Fail(error, QCoreApplication::translate("DesignFile", "The picture could not be opened: %1")
                               .arg(pictureError));

    const QJsonValue objects = root.value(QLatin1String("objects"));
    if (!objects.isArray())
        return Fail(error, DamagedText());
    // Counted before the first object is read, so an oversized list costs no further work.
    if (objects.toArray().size() > DesignFile::kMaxObjects)
        return Fail(error, QCoreApplication::translate("DesignFile", "The design holds more than %1 objects.")
                               .arg(DesignFile::kMaxObjects));
    // Starts at 0, 0 and has the image's size; an object that overlaps it only in part is
    // accepted.
    const QRect pictureRect = read.picture.rect();
    for (const QJsonValue& value : objects.toArray()) {
        // New for each round: the readers append points and leave absent optional fields alone, so
        // a reused object would carry over what the last one held.
        DesignObjectState object;
        QString entry;
        if (!value.isObject() || !ObjectFromJson(value.toObject(), object, &entry))
            return Fail(error, DamagedText());
        // entry is filled only for a picture kept in the archive; one with its bytes in the JSON
        // has been through the loader already.
        if (!entry.isEmpty() && !ReadPlacedPicture(archive, entry, object, error))
            return false;
        // A drag along one edge makes an object of no width or height; it still lies on the picture.
        if (!object.rect.intersects(pictureRect) && !pictureRect.contains(object.rect.topLeft()))
            return Fail(error, QCoreApplication::translate("DesignFile",
                                                           "The object \"%1\" lies outside the picture.")
                                   .arg(object.name));
        read.objects.append(object);
    }
    // A missing block is allowed and keeps the defaults; one of the wrong type is not.
    const QJsonValue options = root.value(QLatin1String("publish"));
    if (!options.isUndefined() && (!options.isObject() || !OptionsFromJson(options.toObject(), read.options)))
        return Fail(error, DamagedText());

    // The only write to design, after the last check.
    design = read;
    return true;
}

} // namespace

bool DesignFile::Read(const QByteArray& bytes, DesignData& design, QString* error)
{
    zip_error_t zipError;
    zip_error_init(&zipError);
    // The 0 leaves the memory with the caller: bytes is read in place and not copied, and the
    // archive is gone before this function returns.
    zip_source_t* source =
        zip_source_buffer_create(bytes.constData(), zip_uint64_t(bytes.size()), 0, &zipError);
    if (!source)
        return Fail(error, OutOfMemoryText());
    // ZIP_CHECKCONS adds libzip's stricter consistency checks. When the open succeeds, the archive
    // owns source.
    Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError));
    if (!archive) {
        zip_source_free(source);
        const int code = zip_error_code_zip(&zipError);
        // An error other than "no zip archive" means damage. That one can mean two things: a text
        // file gets the answer that it is no design, while a design cut short still begins like
        // one and is called damaged.
        return Fail(error, code == ZIP_ER_NOZIP && !StartsAsDesign(bytes) ? NotDesignText() : DamagedText());
    }
    return ReadArchive(archive.get(), design, error);
}

bool DesignFile::Save(const QString& path, const DesignData& design, QString* error)
{
    // Unlike the output files a design cannot be made again, so it waits until it is on the disk.
    QSaveFile file(path);
    // Opens a temporary file; path itself changes only at commit, so an earlier design survives a
    // refusal further down.
    if (!file.open(QIODevice::WriteOnly))
        return Fail(error, file.errorString());
    // Declared before targetHolder and so destroyed after it: freeing the source calls the
    // callback again with this address.
    DeviceTarget device{&file, {}, 0};
    zip_error_init(&device.error);
    zip_error_t zipError;
    zip_error_init(&zipError);
    zip_source_t* target = zip_source_function_create(&DeviceTargetCallback, &device, &zipError);
    if (!target) {
        file.cancelWriting();
        return Fail(error, OutOfMemoryText());
    }
    // WriteArchive leaves this reference to the caller, whether it succeeds or not.
    std::unique_ptr<zip_source_t, decltype(&zip_source_free)> targetHolder(target, &zip_source_free);
    // Kept apart from error, so that the archive's wording can be replaced before the caller sees
    // it.
    QString reason;
    if (!WriteArchive(design, target, &reason)) {
        // The system's reason (a full disk) says more than the archive's "write error".
        if (device.systemError != 0)
            reason = QString::fromLocal8Bit(std::strerror(device.systemError));
        else if (file.error() != QFileDevice::NoError)
            reason = file.errorString();
        file.cancelWriting();
        return Fail(error, reason);
    }
    // commit() flushes the last bytes too, but reports success when that flush fails (a disk that is
    // full at the very end): a truncated design would pass for saved.
    if (!file.flush()) {
        reason = file.errorString();
        file.cancelWriting();
        return Fail(error, reason);
    }
    // The new file takes the place of the earlier one here; when that fails, the earlier one is
    // still there.
    if (!file.commit())
        return Fail(error, file.errorString());
    return true;
}

// Does for a file what Read does for bytes in memory, with the same checks in ReadArchive.
bool DesignFile::Load(const QString& path, DesignData& design, QString* error)
{
    QFile file;
    QString reason;
    if (!RegularFile::Open(path, file, &reason))
        return Fail(error, reason);
    // A design holds at most one picture of the loader's largest size and its small document.
    const qint64 limit = PictureLoader::kMaxFileBytes + kMaxDocumentBytes + 1024 * 1024;
    // Tested before libzip sees the file; a size of exactly the limit passes.
    if (file.size() > limit)
        return Fail(error,
                    QCoreApplication::translate("DesignFile", "The file is too large to be a design."));
    // Kept for StartsAsDesign in case the archive does not open. A file of fewer than 256 bytes
    // gives what it has, without an error.
    const QByteArray head = file.read(256);
    if (file.error() != QFileDevice::NoError)
        return Fail(error, file.errorString());

    // The archive reads the file that was opened, each entry straight into its own bytes: reading the
    // whole file first cost a large picture one more copy into fresh memory.
    const int handle = ::dup(file.handle());
    // The stream works on a duplicate descriptor, because closing the stream must not close the
    // one that file owns.
    FILE* stream = handle < 0 ? nullptr : ::fdopen(handle, "rb");
    if (!stream) {
        // A failed fdopen leaves the descriptor with us, so it is closed here.
        if (handle >= 0)
            ::close(handle);
        return Fail(error, QString::fromLocal8Bit(std::strerror(errno)));
    }
    zip_error_t zipError;
    zip_error_init(&zipError);
    // Covers the file from offset 0 to its end, for which -1 stands. On success the source owns
    // the stream and closes it when it is freed.
    zip_source_t* source = zip_source_filep_create(stream, 0, -1, &zipError);
    if (!source) {
        std::fclose(stream);
        return Fail(error, OutOfMemoryText());
    }
    Archive archive(zip_open_from_source(source, ZIP_RDONLY | ZIP_CHECKCONS, &zipError));
    if (!archive) {
        // A failed open does not take the source over; freeing it closes the stream too.
        zip_source_free(source);
        const int code = zip_error_code_zip(&zipError);
        return Fail(error, code == ZIP_ER_NOZIP && !StartsAsDesign(head) ? NotDesignText() : DamagedText());
    }
    return ReadArchive(archive.get(), design, error);
}
