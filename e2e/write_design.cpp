// SPDX-License-Identifier: GPL-3.0-or-later
// Writes one popup design's files the way Publish does, for the browser tests.
//
//   quillory_write_design [--template FILE] [--transparent FILE] FOLDER [DESIGN]
//
// DESIGN is a JSON object (read from standard input when it is not given):
//   {"picture": {"width": 400, "height": 300, "format": "png", "color": "#2b6cb0", "alpha": false,
//                "photo": false}
//               or {"file": "path/to/a/picture.png"},
//    "areas": [{"rect": [x, y, width, height], "kind": "close" | "web" | "mail",
//               "address": "...", "target": "_blank", "linkText": "...",
//               "shape": "rect" | "circle" | "poly", "points": [[x, y], ...]}],
//    "texts": [{"rect": [x, y, width, height], "text": "...", "points": 10, "bold": false}],
//    "buttons": [{"rect": [x, y, width, height], "label": "...", "kind": "close" | "web" | "mail",
//                 "address": "...", "target": "_blank", "points": 10}],
//    "options": {"closeAfterEnabled": true, "closeAfterMs": 1500, "repeatEnabled": false,
//                "repeatIntervalMs": 0, "horizontalAlign": "center", "horizontalOffset": 0,
//                "topOffset": 0, "closeButton": true, "backdrop": false,
//                "showTrigger": "at-once" | "after-delay" | "scroll-depth" | "exit-intent" | "on-click" |
//                               "inactivity",
//                "showDelaySeconds": 5, "showScrollPercent": 50, "description": "...",
//                "verticalAlign": "top" | "middle" | "bottom", "pageWidth": 0,
//                "repeatSeconds": 0, "stopAfterClose": "never" | "period" | "forever",
//                "stopAfterClick": "never", "maxShows": 0, "reportToAnalytics": false,
//                "inactivitySeconds": 30, "exitIntentOnPhones": false, "devices": "all" | "desktop" |
//                "phone", "visitors": "all" | "first" | "later", "includePages": "/shop/* /sale",
//                "excludePages": "", "showFrom": "2026-03-01T09:00", "showUntil": "",
//                "kind": "centred" | "slide-in" | "bar" | "full-screen",
//                "slideCorner": "bottom-right" | "bottom-left" | "top-right" | "top-left",
//                "barEdge": "bottom" | "top"}}
// "photo" paints a camera-like photograph instead of the coloured field, so that the published picture
// weighs what a real one would. "copies": ["2x", "webp", "webp2x"] writes those copies of the published
// picture and names them in the script. Everything but the picture's size (or file) may be left out. The
// template defaults to QUILLORY_TEMPLATE, the transparent picture to QUILLORY_TRANSPARENT_PICTURE or
// trans.gif beside the template. On success the names of the written files go to standard output as one JSON
// object.

#include "bench/BenchPhoto.h"
#include "model/CAreaObject.h"
#include "model/CButtonObject.h"
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "output/AtomicFile.h"
#include "output/GifWriter.h"
#include "output/OutputFileSet.h"
#include "output/PopupExport.h"
#include "output/PopupLoader.h"
#include "output/PopupPicture.h"
#include "output/PublishOptions.h"
#include "output/ScriptTemplate.h"
#include "platform/ScreenDpi.h"
#include "res/CommandIds.h"

#include <QColor>
#include <QCommandLineParser>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QSet>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdio>
#include <initializer_list>
#include <memory>
#include <stdexcept>

namespace {

// A design description that cannot be built; the message goes to standard error.
struct DesignError : std::runtime_error
{
    using std::runtime_error::runtime_error;
};

// Misspelt keys would otherwise fall back to defaults and make a test pass for the wrong reason.
void CheckKeys(const QJsonObject& object, const QSet<QString>& known, const QString& where)
{
    // Stops at the first unknown key. Each level of the design is checked by the function that
    // reads it, so the message can say where the key stands.
    for (const QString& key : object.keys()) {
        if (!known.contains(key))
            throw DesignError(QStringLiteral("unknown key \"%1\" in %2").arg(key, where).toStdString());
    }
}

int IntegerOf(const QJsonValue& value, const QString& what)
{
    // JSON numbers are doubles, and toInt() gives 0 for one that is not a whole 32-bit number.
    // Comparing the two finds those: 2.5 turns into 0 and is refused, while 1500.0 passes. A
    // missing key is not a double either, so a value read through here directly is required.
    if (!value.isDouble() || value.toDouble() != double(value.toInt()))
        throw DesignError(QStringLiteral("%1 must be a 32-bit integer").arg(what).toStdString());
    return value.toInt();
}

QRect RectOf(const QJsonValue& value, const QString& what)
{
    // Anything but an array turns into an empty one, so the size check also catches a missing
    // rectangle.
    const QJsonArray numbers = value.toArray();
    if (numbers.size() != 4)
        throw DesignError(QStringLiteral("%1 must be [x, y, width, height]").arg(what).toStdString());
    return QRect(IntegerOf(numbers[0], what), IntegerOf(numbers[1], what), IntegerOf(numbers[2], what),
                 IntegerOf(numbers[3], what));
}

// The background picture, written in its own format into scratch and loaded the way the program loads one.
QString WriteBackground(const QJsonObject& description, const QString& scratch)
{
    // The keys are checked before the choice between a file and a painted picture, so a misspelt
    // key is found in both cases.
    CheckKeys(description, {"width", "height", "format", "color", "alpha", "file", "photo"},
              QStringLiteral("picture"));
    // A given file wins over the other keys, which are then not read. Its path is returned as it
    // stands, without a copy in scratch; whether it loads shows in WriteDesign.
    if (description.contains("file"))
        return description.value("file").toString();
    // Both sides are required: a missing one fails in IntegerOf, before the range is looked at.
    const int width = IntegerOf(description.value("width"), QStringLiteral("picture.width"));
    const int height = IntegerOf(description.value("height"), QStringLiteral("picture.height"));
    // Room for a 24-megapixel camera picture (6000 x 4000).
    constexpr int largestSide = 8192;
    if (width <= 0 || height <= 0 || width > largestSide || height > largestSide)
        throw DesignError("the picture must be 1 to 8192 pixels wide and high");
    // Only the comparison ignores case. "PNG" is accepted and the file is named background.PNG.
    const QString format = description.value("format").toString(QStringLiteral("png"));
    // The letters are kept as given: the popup picture takes the background's extension as it is.
    if (!QStringList{"png", "jpg", "jpeg", "bmp", "gif"}.contains(format.toLower()))
        throw DesignError(QStringLiteral("unsupported picture format \"%1\"").arg(format).toStdString());
    // Checked even for a photo, which does not use the colour.
    const QColor color(description.value("color").toString(QStringLiteral("#2b6cb0")));
    if (!color.isValid())
        throw DesignError("picture.color is not a colour");
    const bool alpha = description.value("alpha").toBool(false);

    QImage picture;
    // A photo is made from the size alone, so "alpha" and "color" have no effect on it.
    if (description.value("photo").toBool(false)) {
        picture = MakePhoto(QSize(width, height));
    } else {
        picture = QImage(width, height, alpha ? QImage::Format_ARGB32 : QImage::Format_RGB32);
        // The fill is what remains visible as the frame: transparent with alpha, white without.
        picture.fill(alpha ? Qt::transparent : Qt::white);
        // A frame around a coloured field, so that a screenshot shows where the picture lies.
        QPainter painter(&picture);
        // Leaves two pixels on each side, so a picture of 400 by 300 gets a field of 396 by 296 at
        // 2, 2. The painter ends with this block, before the picture is saved.
        painter.fillRect(picture.rect().adjusted(2, 2, -2, -2), color);
    }

    const QString path = scratch + QStringLiteral("/background.") + format;
    const QString lower = format.toLower();
    bool saved = false;
    // Qt reads GIF but has no writer for it, so this format goes through GifWriter.
    if (lower == QLatin1String("gif")) {
        QFile file(path);
        saved = file.open(QIODevice::WriteOnly) && GifWriter::Write(picture, file);
    } else {
        // The format is passed by name in lower case, with "jpg" spelt "jpeg", so the choice of
        // writer does not hang on the file's extension.
        saved = picture.save(path, lower == QLatin1String("jpg") ? "jpeg" : lower.toLatin1().constData());
    }
    if (!saved)
        throw DesignError(
            QStringLiteral("could not write the background picture %1").arg(path).toStdString());
    return path;
}

// A circle is drawn in the area's rectangle; a polygon's points replace its rectangle by theirs.
void SetShape(CAreaObject& area, const QJsonObject& description, const QString& where)
{
    // Without a shape the area keeps the rectangle it has. The caller sets that rectangle first,
    // since a circle is drawn inside it.
    const QString shape = description.value("shape").toString(QStringLiteral("rect"));
    if (shape == QLatin1String("circle")) {
        area.SetShape(AreaShape::Circle);
    } else if (shape == QLatin1String("poly")) {
        // The points are gathered in the order given and handed over in one call: [[0, 0], [40,
        // 0], [20, 30]] becomes a list of three points.
        QList<QPoint> points;
        for (const QJsonValue& point : description.value("points").toArray()) {
            const QJsonArray pair = point.toArray();
            // An entry that is not an array counts as empty and is refused here too.
            if (pair.size() != 2)
                throw DesignError(QStringLiteral("%1.points must be [[x, y], ...]").arg(where).toStdString());
            points.append({IntegerOf(pair[0], where), IntegerOf(pair[1], where)});
        }
        area.SetShape(AreaShape::Poly, points);
    } else if (shape != QLatin1String("rect")) {
        throw DesignError(
            QStringLiteral("%1.shape \"%2\" is not rect, circle or poly").arg(where, shape).toStdString());
    }
}

// Shared by areas and buttons. A missing kind means a close link; the words must match exactly,
// including case, and an unknown one is an error that names the entry through where.
LinkKind LinkKindOf(const QJsonObject& description, const QString& where)
{
    const QString kind = description.value("kind").toString(QStringLiteral("close"));
    if (kind == QLatin1String("close"))
        return LinkKind::Close;
    if (kind == QLatin1String("web"))
        return LinkKind::Web;
    if (kind == QLatin1String("mail"))
        return LinkKind::Mail;
    throw DesignError(
        QStringLiteral("%1.kind \"%2\" is not close, web or mail").arg(where, kind).toStdString());
}

void AddButtons(CPopupDocument& document, const QJsonArray& buttons)
{
    for (qsizetype i = 0; i < buttons.size(); ++i) {
        // The position counts from 0, so an error in the first button reads "buttons[0]".
        const QString where = QStringLiteral("buttons[%1]").arg(i);
        const QJsonObject description = buttons[i].toObject();
        CheckKeys(description, {"rect", "label", "kind", "address", "target", "points"}, where);
        auto button = std::make_unique<CButtonObject>();
        // The rectangle is the one required key of a button. A missing label, address or target is
        // set as an empty string.
        button->SetRect(RectOf(description.value("rect"), where + QStringLiteral(".rect")));
        button->SetText(description.value("label").toString());
        button->SetKind(LinkKindOf(description, where));
        button->SetAddress(description.value("address").toString());
        button->SetTarget(description.value("target").toString());
        // Set only when given, so that otherwise the button keeps the size it was created with.
        if (description.contains("points"))
            button->SetPointSize(IntegerOf(description.value("points"), where + QStringLiteral(".points")));
        // The style is copied, changed in one field and put back, which keeps its other fields. It
        // is read after the point size is set, so the copy is not older than that change.
        CTextStyle style = button->GetStyle();
        style.m_textColor = Qt::white;
        button->SetStyle(style);
        // The document takes the button over; the pointer here is empty afterwards.
        document.AddObject(std::move(button));
    }
}

void AddAreas(CPopupDocument& document, const QJsonArray& areas)
{
    for (qsizetype i = 0; i < areas.size(); ++i) {
        const QString where = QStringLiteral("areas[%1]").arg(i);
        const QJsonObject description = areas[i].toObject();
        // In an area "points" are the corners of a polygon; in texts and buttons the same key is
        // the font size.
        CheckKeys(description, {"rect", "kind", "address", "target", "linkText", "shape", "points"}, where);
        auto area = std::make_unique<CAreaObject>();
        area->SetRect(RectOf(description.value("rect"), where + QStringLiteral(".rect")));
        // Must follow SetRect: a circle uses the rectangle and a polygon replaces it, so setting
        // the rectangle later would work against the shape.
        SetShape(*area, description, where);
        area->SetKind(LinkKindOf(description, where));
        area->SetAddress(description.value("address").toString());
        area->SetTarget(description.value("target").toString());
        area->SetLinkText(description.value("linkText").toString());
        // Objects enter the document in the order of the array.
        document.AddObject(std::move(area));
    }
}

void AddTexts(CPopupDocument& document, const QJsonArray& texts)
{
    for (qsizetype i = 0; i < texts.size(); ++i) {
        const QString where = QStringLiteral("texts[%1]").arg(i);
        const QJsonObject description = texts[i].toObject();
        CheckKeys(description, {"rect", "text", "points", "bold"}, where);
        auto text = std::make_unique<CTextObject>();
        text->SetRect(RectOf(description.value("rect"), where + QStringLiteral(".rect")));
        text->SetText(description.value("text").toString());
        // As with buttons, a missing size leaves the text object's own.
        if (description.contains("points"))
            text->SetPointSize(IntegerOf(description.value("points"), where + QStringLiteral(".points")));
        // The style is applied only for true; false and a missing key both leave the text as it
        // was created.
        if (description.value("bold").toBool(false))
            text->ApplyStyle(TextStyle::Bold);
        document.AddObject(std::move(text));
    }
}

// The value of key among candidates by its word; a word none of them has is an error.
template <typename Value, typename Name>
Value NamedValue(const QJsonObject& description, const char* key, std::initializer_list<Value> candidates,
                 Name name, Value fallback)
{
    // A missing key takes the fallback's own word and then goes through the same search, so the
    // fallback has to be among the candidates. A value that is not a string counts as missing.
    const QString word = description.value(QLatin1String(key)).toString(QString::fromLatin1(name(fallback)));
    QStringList words;
    for (const Value candidate : candidates) {
        if (word == QLatin1String(name(candidate)))
            return candidate;
        // The words passed over are collected for the message. When the loop ends without a match
        // the list is complete: for barEdge the error names both edges.
        words.append(QString::fromLatin1(name(candidate)));
    }
    throw DesignError(QStringLiteral("options.%1 \"%2\" is not one of %3")
                          .arg(QLatin1String(key), word, words.join(QStringLiteral(", ")))
                          .toStdString());
}

void SetKind(const QJsonObject& description, PublishOptions& options)
{
    // The three values are read independently of each other: slideCorner and barEdge are checked
    // and stored whatever the kind is. The defaults come from options as passed in.
    options.kind = NamedValue(description, "kind",
                              {PopupKind::Centred, PopupKind::SlideIn, PopupKind::Bar, PopupKind::FullScreen},
                              PopupKindName, options.kind);
    options.slideCorner = NamedValue(
        description, "slideCorner",
        {SlideCorner::BottomRight, SlideCorner::BottomLeft, SlideCorner::TopRight, SlideCorner::TopLeft},
        SlideCornerName, options.slideCorner);
    options.barEdge =
        NamedValue(description, "barEdge", {BarEdge::Bottom, BarEdge::Top}, BarEdgeName, options.barEdge);
}

PublishOptions OptionsOf(const QJsonObject& description)
{
    // Each key read below, also those read in SetKind, has to stand in this list; a key missing
    // here is refused before it is ever read.
    CheckKeys(description,
              {"closeAfterEnabled",
               "closeAfterMs",
               "repeatEnabled",
               "repeatIntervalMs",
               "horizontalAlign",
               "horizontalOffset",
               "topOffset",
               "closeButton",
               "backdrop",
               "showTrigger",
               "showDelaySeconds",
               "showScrollPercent",
               "description",
               "verticalAlign",
               "pageWidth",
               "repeatSeconds",
               "stopAfterClose",
               "stopAfterClick",
               "maxShows",
               "reportToAnalytics",
               "inactivitySeconds",
               "exitIntentOnPhones",
               "devices",
               "visitors",
               "includePages",
               "excludePages",
               "showFrom",
               "showUntil",
               "kind",
               "slideCorner",
               "barEdge"},
              QStringLiteral("options"));
    // Begins with the program's defaults, which serve as the fallback for most keys, so a design
    // needs to name only what it changes.
    PublishOptions options;
    // toBool and toString fall back for a missing key and also for a value of another type. The
    // integers below are stricter.
    options.closeAfterEnabled = description.value("closeAfterEnabled").toBool(options.closeAfterEnabled);
    options.repeatEnabled = description.value("repeatEnabled").toBool(options.repeatEnabled);
    options.horizontalAlign = description.value("horizontalAlign").toString(options.horizontalAlign);
    options.closeButton = description.value("closeButton").toBool(options.closeButton);
    options.backdrop = description.value("backdrop").toBool(options.backdrop);
    options.description = description.value("description").toString(options.description);
    // The fallback is turned into its word first, so a missing key passes the same lookup as a
    // given one.
    const QString trigger =
        description.value("showTrigger").toString(QString::fromLatin1(ShowTriggerName(options.showTrigger)));
    // Tells a word that matched from one that did not, since showTrigger holds a valid default
    // either way.
    bool knownTrigger = false;
    for (ShowTrigger candidate :
         {ShowTrigger::AtOnce, ShowTrigger::AfterDelay, ShowTrigger::AtScrollDepth, ShowTrigger::OnExitIntent,
          ShowTrigger::OnClick, ShowTrigger::AfterInactivity}) {
        if (trigger == QLatin1String(ShowTriggerName(candidate))) {
            options.showTrigger = candidate;
            knownTrigger = true;
        }
    }
    if (!knownTrigger)
        throw DesignError(
            QStringLiteral("options.showTrigger \"%1\" is not a trigger").arg(trigger).toStdString());
    // Looked up like the trigger: a missing key becomes the default's word, and a word without a
    // match is an error.
    const QString vertical = description.value("verticalAlign")
                                 .toString(QString::fromLatin1(VerticalAlignName(options.verticalAlign)));
    bool knownVertical = false;
    for (VerticalAlign candidate : {VerticalAlign::Top, VerticalAlign::Middle, VerticalAlign::Bottom}) {
        if (vertical == QLatin1String(VerticalAlignName(candidate))) {
            options.verticalAlign = candidate;
            knownVertical = true;
        }
    }
    if (!knownVertical)
        throw DesignError(QStringLiteral("options.verticalAlign \"%1\" is not top, middle or bottom")
                              .arg(vertical)
                              .toStdString());
    // Only a missing key takes the fallback. A value that is present but wrong, such as null, "5"
    // or 2.5, reaches IntegerOf and throws with the key's name in the message.
    const auto integer = [&](const char* key, std::int32_t fallback) {
        const QJsonValue value = description.value(QLatin1String(key));
        return value.isUndefined() ? fallback : IntegerOf(value, QStringLiteral("options.") + key);
    };
    options.closeAfterMs = integer("closeAfterMs", options.closeAfterMs);
    options.repeatIntervalMs = integer("repeatIntervalMs", options.repeatIntervalMs);
    options.horizontalOffset = integer("horizontalOffset", options.horizontalOffset);
    options.topOffset = integer("topOffset", options.topOffset);
    options.showDelaySeconds = integer("showDelaySeconds", options.showDelaySeconds);
    options.showScrollPercent = integer("showScrollPercent", options.showScrollPercent);
    options.pageWidth = integer("pageWidth", options.pageWidth);
    options.repeatSeconds = integer("repeatSeconds", options.repeatSeconds);
    options.maxShows = integer("maxShows", options.maxShows);
    options.inactivitySeconds = integer("inactivitySeconds", options.inactivitySeconds);
    options.exitIntentOnPhones = description.value("exitIntentOnPhones").toBool(options.exitIntentOnPhones);
    options.reportToAnalytics = description.value("reportToAnalytics").toBool(options.reportToAnalytics);
    // Used for both closing and clicking. A missing key means "never" here, whatever default
    // PublishOptions holds.
    const auto stopRule = [&](const char* key) {
        const QString name = description.value(QLatin1String(key)).toString(QStringLiteral("never"));
        for (StopRule candidate : {StopRule::Never, StopRule::ForPeriod, StopRule::Forever}) {
            if (name == QLatin1String(StopRuleName(candidate)))
                return candidate;
        }
        throw DesignError(QStringLiteral("options.%1 \"%2\" is not never, period or forever")
                              .arg(QLatin1String(key), name)
                              .toStdString());
    };
    // The page lists and the two times are taken over as text without being parsed here; a missing
    // key gives an empty string.
    options.includePages = description.value("includePages").toString();
    options.excludePages = description.value("excludePages").toString();
    options.showFrom = description.value("showFrom").toString();
    options.showUntil = description.value("showUntil").toString();
    const QString devices = description.value("devices").toString(QStringLiteral("all"));
    const QString visitors = description.value("visitors").toString(QStringLiteral("all"));
    for (DeviceRule candidate : {DeviceRule::All, DeviceRule::Desktop, DeviceRule::Phone}) {
        if (devices == QLatin1String(DeviceRuleName(candidate)))
            options.devices = candidate;
    }
    for (VisitorRule candidate : {VisitorRule::All, VisitorRule::FirstVisit, VisitorRule::LaterVisits}) {
        if (visitors == QLatin1String(VisitorRuleName(candidate)))
            options.visitors = candidate;
    }
    options.stopAfterClose = stopRule("stopAfterClose");
    options.stopAfterClick = stopRule("stopAfterClick");
    // Works on the same options object, so its fallbacks are the defaults still in place there.
    SetKind(description, options);
    return options;
}

// The copies a published picture set may hold besides the picture: "2x" in its own format at twice the
// page size, "webp" and "webp2x" as WebP at the page size and twice it. Each is the published picture
// scaled, so a test sees which one the browser took by its name alone.
void WriteCopies(const QJsonArray& copies, const QString& folder, ScriptPictures& pictures)
{
    // Read back from the folder, so the copies are made from the picture as written, including any
    // loss from its format.
    const QImage picture(QDir(folder).filePath(pictures.picture));
    // A picture that cannot be read matters only when copies are asked for; with an empty list the
    // function does nothing.
    if (!copies.isEmpty() && picture.isNull())
        throw DesignError("cannot read the published picture back");
    const QFileInfo plain(pictures.picture);
    for (const QJsonValue& copy : copies) {
        const QString kind = copy.toString();
        // Two flags describe the copy: "2x" is twice the size in the picture's own format, "webp"
        // is WebP at page size, and "webp2x" is both.
        const bool twice = kind != QLatin1String("webp");
        const bool webp = kind.startsWith(QLatin1String("webp"));
        if (kind != QLatin1String("2x") && !webp)
            throw DesignError(
                QStringLiteral("copies: \"%1\" is not 2x, webp or webp2x").arg(kind).toStdString());
        // For a picture named spring.png the names are spring_2x.png, spring.webp and
        // spring_2x.webp. The complete base name keeps earlier dots, so a.b.png gives a.b.webp.
        const QString name = plain.completeBaseName() +
                             (twice ? QStringLiteral("_2x.") : QStringLiteral(".")) +
                             (webp ? QStringLiteral("webp") : plain.suffix());
        // The size comes from the page size, not from the picture: a page size of 400 by 300 gives
        // 800 by 600 for a doubled copy. Ignoring the aspect ratio makes the result exactly that
        // size.
        const QImage scaled = picture.scaled(pictures.pageSize * (twice ? 2 : 1), Qt::IgnoreAspectRatio,
                                             Qt::SmoothTransformation);
        // Without a format name Qt picks the writer by the file's extension, which is the
        // picture's own here.
        if (!scaled.save(QDir(folder).filePath(name), webp ? "webp" : nullptr))
            throw DesignError(QStringLiteral("cannot write the copy %1").arg(name).toStdString());
        (kind == QLatin1String("2x") ? pictures.picture2x
         : webp && twice             ? pictures.webp2x
                                     : pictures.webp) = name;
    }
}

QByteArray ReadFile(const QString& path, const char* what)
{
    // An empty file is not an error: only a failure to open throws. The word in what goes into the
    // message, to tell which input was meant.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw DesignError(
            QStringLiteral("cannot read the %1 %2").arg(QLatin1String(what), path).toStdString());
    return file.readAll();
}

// The files exactly as Publish writes them (the pictures at the size on the page, their 2x and WebP
// copies where the background allows), with a page to load them.
QJsonObject WritePublished(CPopupDocument& document, const QString& folder, const QByteArray& templateText,
                           const QString& transparentPicture, const PublishOptions& options)
{
    // Filled by WritePopupFiles with the names of what it wrote, or with the reason when it fails.
    PublishedFiles files;
    if (!WritePopupFiles(document, folder, templateText, transparentPicture, options, OutputPurpose::Preview,
                         &files))
        throw DesignError(
            QStringLiteral("cannot write the published files: %1").arg(files.error).toStdString());
    // Worked out again only for the report, from the same picture size and page width that
    // WriteDesign uses.
    const QSize pageSize = PopupPageSize(document.GetPictureSize(), options.pageWidth);
    // The keys are the same as in WriteDesign's own result, so a reader of the output need not
    // know which way the files were written.
    return QJsonObject{
        {"name", document.GetName()},
        {"picture", files.picture},
        {"page", files.page},
        {"transparent", files.transparent},
        {"script", files.script},
        {"popupScript", files.popupScript},
        {"picture2x", files.picture2x},
        {"webp", files.webp},
        {"webp2x", files.webp2x},
        {"pageWidth", pageSize.width()},
        {"pageHeight", pageSize.height()},
    };
}

// Publish's order: the picture and the page, then the transparent copy, then the script.
QJsonObject WriteDesign(const QJsonObject& design, const QString& folder, const QByteArray& templateText,
                        const QString& transparentPicture)
{
    CheckKeys(design, {"picture", "areas", "texts", "buttons", "options", "copies", "published"},
              QStringLiteral("the design"));
    // The folder and the background in it are deleted on return. It is declared before the
    // document and so outlives it, which keeps the background file in place while the document is
    // in use.
    QTemporaryDir scratch;
    if (!scratch.isValid())
        throw DesignError("cannot make a scratch folder");

    CPopupDocument document;
    // A design without a picture passes an empty object on, which fails on the missing width.
    if (!document.SetBackgroundPicture(WriteBackground(design.value("picture").toObject(), scratch.path())))
        throw DesignError("the background picture does not load");
    // The document's order is areas, texts, buttons, whatever order the keys have in the JSON.
    AddAreas(document, design.value("areas").toArray());
    AddTexts(document, design.value("texts").toArray());
    AddButtons(document, design.value("buttons").toArray());
    // Read before anything is written into the folder, so a design with a bad option leaves the
    // folder as it was.
    const PublishOptions options = OptionsOf(design.value("options").toObject());
    // This way returns early and does not read "copies"; which copies exist is then up to
    // WritePopupFiles.
    if (design.value("published").toBool())
        return WritePublished(document, folder, templateText, transparentPicture, options);

    QString pictureName;
    QString pageName;
    // Gives back the names it chose; the script below must refer to the picture by that name.
    if (!WriteOutputFiles(document, folder, &pictureName, &pageName))
        throw DesignError(
            QStringLiteral("cannot write the picture and the page into %1").arg(folder).toStdString());
    const OutputFileSet files(document);
    if (!CopyFileAtomically(transparentPicture, files.TransparentPath(folder)))
        throw DesignError("cannot copy the transparent picture");
    // Collects the names the script will use. Those of copies that were not asked for stay empty.
    ScriptPictures pictures;
    pictures.picture = pictureName;
    pictures.transparent = files.TransparentName();
    pictures.pageSize = PopupPageSize(document.GetPictureSize(), options.pageWidth);
    // Has to come before the template is filled, because it enters the names of the copies in
    // pictures.
    WriteCopies(design.value("copies").toArray(), folder, pictures);
    // As published: the popup's script, then the loader the page names.
    if (!WriteFileAtomically(files.PopupScriptPath(folder),
                             FillTemplate(templateText, pictures, document, options, FillOrder::Publish)) ||
        !WriteFileAtomically(
            files.ScriptPath(folder),
            PopupLoader::Script(document.GetName(), files.PopupScriptName(), options.showTrigger)))
        throw DesignError("cannot write the script");

    // Names only, without the folder. A copy that was not written appears as an empty string, so
    // the set of keys is always the same.
    return QJsonObject{
        {"name", document.GetName()},
        {"picture", pictureName},
        {"page", pageName},
        {"transparent", files.TransparentName()},
        {"script", files.ScriptName()},
        {"popupScript", files.PopupScriptName()},
        {"picture2x", pictures.picture2x},
        {"webp", pictures.webp},
        {"webp2x", pictures.webp2x},
        {"pageWidth", pictures.pageSize.width()},
        {"pageHeight", pictures.pageSize.height()},
    };
}

// Returns the exit code so that main can end with one statement. Messages go to standard error,
// which leaves standard output to the JSON result. Code 2 is for a wrong call or unusable input,
// and 1 for a failure while working.
int Fail(const QString& message, int code = 1)
{
    std::fprintf(stderr, "quillory_write_design: %s\n", qPrintable(message));
    return code;
}

} // namespace

int main(int argc, char* argv[])
{
    // Text objects need fonts, and fonts a GUI application; no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    // Set before any text object is made: sizes in points turn into pixels by this value, and a
    // fixed one keeps them independent of the machine's screen. At 96, 12 points are 16 pixels.
    SetScreenDpi(96);

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Writes a popup design's files as Publish does."));
    parser.addHelpOption();
    const QCommandLineOption templateOption(QStringLiteral("template"),
                                            QStringLiteral("Script template (default: $QUILLORY_TEMPLATE)."),
                                            QStringLiteral("file"));
    const QCommandLineOption transparentOption(
        QStringLiteral("transparent"),
        QStringLiteral("Transparent picture (default: $QUILLORY_TRANSPARENT_PICTURE or trans.gif beside the "
                       "template)."),
        QStringLiteral("file"));
    parser.addOption(templateOption);
    parser.addOption(transparentOption);
    parser.addPositionalArgument(QStringLiteral("folder"), QStringLiteral("Existing folder to write into."));
    parser.addPositionalArgument(QStringLiteral("design"),
                                 QStringLiteral("JSON design; standard input if left out."),
                                 QStringLiteral("[design]"));
    // Ends the program by itself for --help and for an unknown option, so the code below sees only
    // a call that could be parsed.
    parser.process(app);

    const QStringList arguments = parser.positionalArguments();
    if (arguments.isEmpty() || arguments.size() > 2)
        return Fail(
            QStringLiteral("usage: quillory_write_design [--template FILE] [--transparent FILE] FOLDER "
                           "[DESIGN]"),
            2);
    const QString folder = arguments[0];
    // The folder has to exist already; it is not created.
    if (!QFileInfo(folder).isDir())
        return Fail(QStringLiteral("%1 is not a folder").arg(folder), 2);

    // The option wins over the environment variable, and with neither there is nothing to fill, so
    // the program stops.
    QString templatePath = parser.value(templateOption);
    if (templatePath.isEmpty())
        templatePath = qEnvironmentVariable("QUILLORY_TEMPLATE");
    if (templatePath.isEmpty())
        return Fail(QStringLiteral("no template: give --template or set QUILLORY_TEMPLATE"), 2);
    // The same order as for the template, but with a last resort: trans.gif in the template's
    // folder. This is why the template's path is settled first.
    QString transparentPath = parser.value(transparentOption);
    if (transparentPath.isEmpty())
        transparentPath = qEnvironmentVariable("QUILLORY_TRANSPARENT_PICTURE");
    if (transparentPath.isEmpty())
        transparentPath = QFileInfo(templatePath).absoluteDir().filePath(QStringLiteral("trans.gif"));

    QByteArray input;
    if (arguments.size() == 2) {
        // The JSON parser expects UTF-8, so the argument is converted; standard input is passed on
        // as its raw bytes.
        input = arguments[1].toUtf8();
    } else {
        QFile standardInput;
        if (!standardInput.open(stdin, QIODevice::ReadOnly))
            return Fail(QStringLiteral("cannot read standard input"));
        // Reads until the end of the input, so the caller has to close its end before anything
        // happens.
        input = standardInput.readAll();
    }
    QJsonParseError parseError;
    const QJsonDocument design = QJsonDocument::fromJson(input, &parseError);
    // Refuses text that does not parse and also valid JSON with an array at the top.
    if (!design.isObject())
        return Fail(QStringLiteral("the design is not a JSON object: %1").arg(parseError.errorString()), 2);

    try {
        // Read before the design is built, so a missing template is reported before any file is
        // written.
        const QByteArray templateText = ReadFile(templatePath, "template");
        const QJsonObject files = WriteDesign(design.object(), folder, templateText, transparentPath);
        // Printed only once the files are written, as one compact line. A failure throws before
        // this point and leaves standard output empty.
        std::fputs(QJsonDocument(files).toJson(QJsonDocument::Compact).constData(), stdout);
        std::fputc('\n', stdout);
    } catch (const DesignError& error) {
        // Errors in the design and failed writes arrive here as DesignError and end with code 1.
        return Fail(QString::fromStdString(error.what()));
    }
    return 0;
}
