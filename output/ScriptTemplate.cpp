// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/ScriptTemplate.h"

#include "model/CAreaObject.h"
#include "model/CButtonObject.h"
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "output/AtomicFile.h"
#include "output/ImageMap.h"

#include <QRegularExpression>

#include <algorithm>
#include <functional>
#include <limits>
#include <optional>
#include <utility>
#include <vector>

namespace {

// Builds a popup script by putting a design's values into a template. The longer FillTemplate
// pairs placeholder words with functions that make their values, and FillWords scans the template
// once, calling such a function when its word is first met. The name functions turn enumeration
// values into the fixed words the script compares, while the escape functions keep free text
// inside its script string. BuildAreaRecords and DescribeDesign walk the document's objects for
// the link records and the fallback accessible name. The shorter FillTemplate and WriteScriptFile
// lead into the same path. Beyond the template and the design nothing is shared, so calls need no
// order.
QByteArray Flag(bool on)
{
    return on ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
}

QByteArray Milliseconds(std::int32_t seconds)
{
    // Widened before multiplying, so that large delays cannot overflow: 3000000 seconds would be
    // 3000000000 ms and is capped at 2147483647, while a negative delay becomes 0.
    const qint64 ms = std::clamp<qint64>(qint64(seconds) * 1000, 0, std::numeric_limits<std::int32_t>::max());
    return QByteArray::number(ms);
}

QByteArray LinkKindName(LinkKind kind)
{
    // The result goes into the quoted kind field of AreaRecord. Values outside the enumeration are
    // named as a close link.
    switch (kind) {
    case LinkKind::Web:
        return QByteArrayLiteral("web");
    case LinkKind::Mail:
        return QByteArrayLiteral("mail");
    case LinkKind::Close:
    default:
        return QByteArrayLiteral("close");
    }
}

// A placeholder word and how its value is made, only when the template holds the word.
struct Word
{
    QByteArrayView name;
    std::function<QByteArray()> value;
};

// One pass over the template's own text, left to right: at each byte the words are tried in their
// order, and a word found is replaced by its value, which is never searched itself; the scan goes on
// behind the word. Each value is made once, the first time its word is found.
QByteArray FillWords(const QByteArray& templateText, const std::vector<Word>& words)
{
    // Runs parallel to words, one slot each. The optional tells a value not made yet from one that
    // was made and is empty, such as the name of a picture that was not written.
    std::vector<std::optional<QByteArray>> values(words.size());
    QByteArray text;
    text.reserve(templateText.size());
    const QByteArrayView rest(templateText);
    qsizetype copied = 0;
    for (qsizetype at = 0; at < rest.size();) {
        // The first match in list order wins, so a word that began with another would have to
        // stand before it. Word boundaries are not checked: a placeholder is also found inside a
        // longer identifier of the template.
        const auto found = std::find_if(words.begin(), words.end(), [&](const Word& word) {
            return rest.sliced(at).startsWith(word.name);
        });
        if (found == words.end()) {
            ++at;
            continue;
        }
        auto& value = values[std::size_t(found - words.begin())];
        if (!value)
            value = found->value();
        // Copies the template text since the last word, then the value. With "w=PAGE_WIDTH;" the
        // word is found at 2, "w=" and the number are appended, and both at and copied move to 12,
        // leaving ";" for the final append.
        text.append(rest.sliced(copied, at - copied)).append(*value);
        at += found->name.size();
        copied = at;
    }
    // The text behind the last word, or the whole template when no word was found.
    return text.append(rest.sliced(copied));
}

} // namespace

QString DescribeDesign(const CPopupDocument& document)
{
    // Keeps the rectangle beside the cleaned text, because the objects come in creation order and
    // are sorted by position afterwards.
    struct Placed
    {
        QRect rect;
        QString text;
    };
    std::vector<Placed> texts;
    for (int i = 0; i < document.Objects().GetCount(); ++i) {
        const auto* object = dynamic_cast<const CTextObject*>(document.Objects().GetAt(i));
        // A button's label names its own link, not the popup.
        if (!object || dynamic_cast<const CButtonObject*>(object))
            continue;
        // Cleaned before the emptiness test, so that a text of nothing but blanks is left out and
        // adds no stray blank to the joined result.
        const QString text = object->GetText().simplified();
        if (!text.isEmpty())
            texts.push_back({object->GetRect().normalized(), text});
    }
    // Stable, so that two texts starting at the same point keep the order they were made in.
    std::stable_sort(texts.begin(), texts.end(), [](const Placed& a, const Placed& b) {
        // Tops are compared exactly, with no tolerance for texts on nearly the same line: a text
        // at left 300, top 40 is read before one at left 10, top 41. The rectangles were
        // normalized when stored, so top and left are the true upper left corner.
        return a.rect.top() != b.rect.top() ? a.rect.top() < b.rect.top() : a.rect.left() < b.rect.left();
    });
    QStringList parts;
    for (const Placed& placed : texts)
        parts.append(placed.text);
    return parts.join(QLatin1Char(' '));
}

QByteArray EscapeForScriptString(const QString& text)
{
    // The result is pure ASCII, so it reads the same whatever encoding the page gives the script.
    // The reserved size is only a lower bound, as an escaped unit takes six bytes.
    QByteArray escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const char16_t unit = c.unicode();
        // Escaping the angle brackets keeps a text such as "</script>" from ending a script
        // element if the script is placed inline in a page. Control characters, line breaks among
        // them, fail the lower bound and are escaped too.
        const bool plain = unit >= 0x20 && unit < 0x7F && unit != '"' && unit != '\'' && unit != '\\' &&
                           unit != '<' && unit != '>' && unit != '&';
        if (plain)
            escaped.append(char(unit));
        else
            escaped.append("\\u").append(QByteArray::number(unit, 16).rightJustified(4, '0'));
    }
    return escaped;
}

QByteArray ShowTriggerName(ShowTrigger trigger)
{
    // These words are a contract with the template: a changed spelling here needs the same change
    // there. Unknown values fall back to showing at once.
    switch (trigger) {
    case ShowTrigger::AfterDelay:
        return QByteArrayLiteral("after-delay");
    case ShowTrigger::AtScrollDepth:
        return QByteArrayLiteral("scroll-depth");
    case ShowTrigger::OnExitIntent:
        return QByteArrayLiteral("exit-intent");
    case ShowTrigger::OnClick:
        return QByteArrayLiteral("on-click");
    case ShowTrigger::AfterInactivity:
        return QByteArrayLiteral("inactivity");
    case ShowTrigger::AtOnce:
    default:
        return QByteArrayLiteral("at-once");
    }
}

QByteArray StopRuleName(StopRule rule)
{
    // Used for both the closed and the clicked rule. An unknown value gives "never".
    switch (rule) {
    case StopRule::ForPeriod:
        return QByteArrayLiteral("period");
    case StopRule::Forever:
        return QByteArrayLiteral("forever");
    case StopRule::Never:
    default:
        return QByteArrayLiteral("never");
    }
}

QByteArray DeviceRuleName(DeviceRule rule)
{
    // An unknown value gives "all", so it puts no limit on the devices.
    switch (rule) {
    case DeviceRule::Desktop:
        return QByteArrayLiteral("desktop");
    case DeviceRule::Phone:
        return QByteArrayLiteral("phone");
    case DeviceRule::All:
    default:
        return QByteArrayLiteral("all");
    }
}

QByteArray VisitorRuleName(VisitorRule rule)
{
    switch (rule) {
    case VisitorRule::FirstVisit:
        return QByteArrayLiteral("first");
    case VisitorRule::LaterVisits:
        return QByteArrayLiteral("later");
    case VisitorRule::All:
    default:
        return QByteArrayLiteral("all");
    }
}

QByteArray PopupKindName(PopupKind kind)
{
    // An unknown kind is named as the centred popup, for which KindEdgeName gives "none".
    switch (kind) {
    case PopupKind::SlideIn:
        return QByteArrayLiteral("slide-in");
    case PopupKind::Bar:
        return QByteArrayLiteral("bar");
    case PopupKind::FullScreen:
        return QByteArrayLiteral("full-screen");
    case PopupKind::Centred:
    default:
        return QByteArrayLiteral("centred");
    }
}

QByteArray SlideCornerName(SlideCorner corner)
{
    // Bottom right doubles as the fallback for unknown values.
    switch (corner) {
    case SlideCorner::BottomLeft:
        return QByteArrayLiteral("bottom-left");
    case SlideCorner::TopRight:
        return QByteArrayLiteral("top-right");
    case SlideCorner::TopLeft:
        return QByteArrayLiteral("top-left");
    case SlideCorner::BottomRight:
    default:
        return QByteArrayLiteral("bottom-right");
    }
}

QByteArray BarEdgeName(BarEdge edge)
{
    return edge == BarEdge::Top ? QByteArrayLiteral("top") : QByteArrayLiteral("bottom");
}

QByteArray KindEdgeName(const PublishOptions& options)
{
    // The options hold a corner and an edge whatever the kind is; only the one belonging to the
    // chosen kind reaches the script, and the other is ignored.
    switch (options.kind) {
    case PopupKind::SlideIn:
        return SlideCornerName(options.slideCorner);
    case PopupKind::Bar:
        return BarEdgeName(options.barEdge);
    default:
        return QByteArrayLiteral("none");
    }
}

QByteArray PatternArray(const QString& patterns)
{
    QByteArrayList quoted;
    for (const QString& pattern :
         patterns.split(QRegularExpression(QStringLiteral("\\s+")), Qt::SkipEmptyParts))
        quoted.append('"' + EscapeForScriptString(pattern) + '"');
    return '[' + quoted.join(',') + ']';
}

QByteArray FillTemplate(const QByteArray& templateText, const QString& imageUrl,
                        const QString& transparentSource, const CPopupDocument& document,
                        const PublishOptions& options, FillOrder order)
{
    // The 2x and WebP names stay empty, which tells the script that there are no such files.
    ScriptPictures pictures;
    pictures.picture = imageUrl;
    pictures.transparent = transparentSource;
    pictures.pageSize = document.GetPictureSize();
    return FillTemplate(templateText, pictures, document, options, order);
}

QByteArray VerticalAlignName(VerticalAlign align)
{
    // Middle is also the answer for unknown values.
    switch (align) {
    case VerticalAlign::Top:
        return QByteArrayLiteral("top");
    case VerticalAlign::Bottom:
        return QByteArrayLiteral("bottom");
    case VerticalAlign::Middle:
    default:
        return QByteArrayLiteral("middle");
    }
}

// The image map as it may stand between a script string's double quotes. Its addresses and texts are
// already character references; what could still end or bend the string is escaped as well.
static QByteArray EscapeMarkupForScriptString(const QByteArray& markup)
{
    QByteArray escaped;
    escaped.reserve(markup.size());
    for (const char c : markup) {
        // Made unsigned before the comparison: where char is signed, the bytes of a UTF-8
        // character are negative and would pass for control characters. They are copied unchanged
        // here, as are the angle brackets, since this text is meant to be markup.
        const auto byte = static_cast<unsigned char>(c);
        if (byte < 0x20 || c == '"' || c == '\\' || byte == 0x7F)
            escaped.append("\\u").append(QByteArray::number(byte, 16).rightJustified(4, '0'));
        else
            escaped.append(c);
    }
    return escaped;
}

// One link of the map as the script's record: a link area's, or a button's with its label as text.
// A circle's or a polygon's shape and points; nothing for a rectangle, whose record is as it always was.
QByteArray ShapeFields(const CAreaObject& area)
{
    // An empty result leaves the record with its coords alone, which describe a rectangle
    // completely.
    if (area.GetShape() == AreaShape::Rect)
        return {};
    QByteArrayList points;
    for (const int value : area.GetCoords())
        points.append(QByteArray::number(value));
    // Begins with a comma because AreaRecord appends it directly behind the closing bracket of
    // coords.
    return QByteArray(area.GetShape() == AreaShape::Circle ? ",shape:\"circle\"" : ",shape:\"poly\"") +
           ",points:[" + points.join(',') + ']';
}

// coords stay the bounding rectangle; shape adds a circle's or a polygon's own fields.
QByteArray AreaRecord(LinkKind kind, const QRect& rect, const QString& address, const QString& target,
                      const QString& text, const QByteArray& shape = {})
{
    // Right and bottom are computed from the size because QRect::right() is left + width - 1. A
    // rectangle at left 10 with width 100 gives 110 here, where right() would give 109.
    QByteArray record = QByteArrayLiteral("{kind:\"") + LinkKindName(kind) + "\",coords:[" +
                        QByteArray::number(rect.left()) + ',' + QByteArray::number(rect.top()) + ',' +
                        QByteArray::number(rect.left() + rect.width()) + ',' +
                        QByteArray::number(rect.top() + rect.height()) + ']' + shape;
    // A close link has nowhere to lead, so its address and target are dropped even if the object
    // still holds them. Its text is written all the same.
    if (kind != LinkKind::Close) {
        record += ",address:\"" + EscapeForScriptString(address) + '"';
        if (!target.isEmpty())
            record += ",target:\"" + EscapeForScriptString(target) + '"';
    }
    if (!text.isEmpty())
        record += ",text:\"" + EscapeForScriptString(text) + '"';
    return record + '}';
}

QByteArray BuildAreaRecords(const CPopupDocument& document)
{
    QByteArrayList records;
    for (int i = 0; i < document.Objects().GetCount(); ++i) {
        const CDesignObject* object = document.Objects().GetAt(i);
        // Objects that are neither a link area nor a button add no record. A button passes its
        // label as the text and no shape, so it is recorded as a rectangle, and its target is
        // handed on only for a web link.
        if (const auto* area = dynamic_cast<const CAreaObject*>(object))
            records.append(AreaRecord(area->GetKind(), area->GetRect(), area->GetAddress(), area->GetTarget(),
                                      area->GetLinkText(), ShapeFields(*area)));
        else if (const auto* button = dynamic_cast<const CButtonObject*>(object))
            records.append(AreaRecord(button->GetKind(), button->GetRect().normalized(), button->GetAddress(),
                                      button->GetKind() == LinkKind::Web ? button->GetTarget() : QString(),
                                      button->GetText()));
    }
    // Without links the result is [], still a valid array for the script.
    return '[' + records.join(',') + ']';
}

QByteArray FillTemplate(const QByteArray& templateText, const ScriptPictures& pictures,
                        const CPopupDocument& document, const PublishOptions& options, FillOrder order)
{
    // The picture's own size fills IMAGE_WIDTH and IMAGE_HEIGHT, while PAGE_WIDTH and PAGE_HEIGHT
    // take the size on the page. The two differ when the popup is shown scaled.
    const QSize size = document.GetPictureSize();
    // isEmpty() is true when either side is zero or less, so a page size left unset also falls
    // back to the picture's size.
    const QSize pageSize = pictures.pageSize.isEmpty() ? size : pictures.pageSize;
    const auto name = [](const QString& fileName) {
        return EscapeForScriptString(fileName);
    };
    // Options holding only blanks count as no description. This is worked out before the scan,
    // whether or not the template holds its word.
    const QString description =
        options.description.trimmed().isEmpty() ? DescribeDesign(document) : options.description.simplified();
    // The functions in this list capture locals and parameters by reference. That holds because
    // FillWords calls them before this function returns; the list must not be kept longer.
    const Word cookieTimeout{"COOKIE_TIMEOUT", [&] {
                                 // Already in milliseconds, as is closeAfterMs, so neither goes
                                 // through Milliseconds(), unlike the show and inactivity delays,
                                 // which the options hold in seconds.
                                 return QByteArray::number(options.repeatIntervalMs);
                             }};
    const Word cookieEnabled{"COOKIE_ENABLED", [&] {
                                 return Flag(options.repeatEnabled);
                             }};
    const Word timeoutEnabled{"TIMEOUT_ENABLED", [&] {
                                  return Flag(options.closeAfterEnabled);
                              }};
    const Word timeOut{"TIME_OUT", [&] {
                           return QByteArray::number(options.closeAfterMs);
                       }};

    // Flags, numbers and arrays come out as complete script literals, so their words stand bare in
    // the template. Names and texts come without quotes, so the template must supply double quotes
    // around them. A new word must not begin with an existing one, nor the other way round.
    std::vector<Word> words{
        {"CLOSE_BUTTON",
         [&] {
             return Flag(options.closeButton);
         }},
        {"BACKDROP_ENABLED",
         [&] {
             return Flag(options.backdrop);
         }},
        {"SHOW_TRIGGER",
         [&] {
             return ShowTriggerName(options.showTrigger);
         }},
        {"SHOW_DELAY",
         [&] {
             return Milliseconds(options.showDelaySeconds);
         }},
        {"SCROLL_PERCENT",
         [&] {
             // Kept within 0 to 100, so a stored 150 is written as 100.
             return QByteArray::number(std::clamp(options.showScrollPercent, 0, 100));
         }},
        {"PAGE_WIDTH",
         [&] {
             return QByteArray::number(pageSize.width());
         }},
        {"PAGE_HEIGHT",
         [&] {
             return QByteArray::number(pageSize.height());
         }},
        {"PICTURE_2X",
         [&] {
             return name(pictures.picture2x);
         }},
        {"WEBP_1X",
         [&] {
             return name(pictures.webp);
         }},
        {"WEBP_2X",
         [&] {
             return name(pictures.webp2x);
         }},
        {"VERTICAL_ALIGN",
         [&] {
             return VerticalAlignName(options.verticalAlign);
         }},
        {"REPEAT_SECONDS",
         [&] {
             return QByteArray::number(RepeatPeriodSeconds(options));
         }},
        {"STOP_CLOSED",
         [&] {
             return StopRuleName(options.stopAfterClose);
         }},
        {"STOP_CLICKED",
         [&] {
             return StopRuleName(options.stopAfterClick);
         }},
        {"MAX_SHOWS",
         [&] {
             // Negative counts are written as 0.
             return QByteArray::number(std::max(0, options.maxShows));
         }},
        {"INACTIVITY_DELAY",
         [&] {
             return Milliseconds(options.inactivitySeconds);
         }},
        {"PHONE_EXIT_INTENT",
         [&] {
             return Flag(options.exitIntentOnPhones);
         }},
        {"SHOW_DEVICES",
         [&] {
             return DeviceRuleName(options.devices);
         }},
        {"SHOW_VISITORS",
         [&] {
             return VisitorRuleName(options.visitors);
         }},
        {"SHOW_FROM",
         [&] {
             return EscapeForScriptString(options.showFrom);
         }},
        {"SHOW_UNTIL",
         [&] {
             return EscapeForScriptString(options.showUntil);
         }},
        {"PAGES_INCLUDED",
         [&] {
             // The array brings its own brackets and quotes, so this word must not stand inside a
             // string.
             return PatternArray(options.includePages);
         }},
        {"PAGES_EXCLUDED",
         [&] {
             return PatternArray(options.excludePages);
         }},
        {"ANALYTICS_ENABLED",
         [&] {
             return Flag(options.reportToAnalytics);
         }},
        {"POPUP_KIND",
         [&] {
             return PopupKindName(options.kind);
         }},
        {"KIND_EDGE",
         [&] {
             return KindEdgeName(options);
         }},
        {"MAP_AREAS",
         [&] {
             return BuildAreaRecords(document);
         }},
        {"IMAGE_URL",
         [&] {
             return name(pictures.picture);
         }},
        {"COOKIE_NAME",
         [&] {
             return name(document.GetName());
         }},
        {"IMAGE_HEIGHT",
         [&] {
             return QByteArray::number(size.height());
         }},
        {"IMAGE_WIDTH",
         [&] {
             return QByteArray::number(size.width());
         }},
    };
    // TIMEOUT_ENABLED and TIME_OUT part at their fifth character, so neither can hide the other.
    // COOKIE_TIMEOUT is met at its C and skipped whole, so the scan never looks for a word
    // starting at the TIMEOUT inside it.
    if (order == FillOrder::Preview)
        words.insert(words.end(), {timeoutEnabled, cookieTimeout, timeOut, cookieEnabled});
    else
        words.insert(words.end(), {cookieTimeout, cookieEnabled, timeoutEnabled, timeOut});
    words.insert(words.end(), {
                                  {"MAP_PLACEHOLDER",
                                   [&] {
                                       // Uses the markup variant of the escaping, which leaves the
                                       // tags readable, where EscapeForScriptString would turn
                                       // each angle bracket into an escape.
                                       return EscapeMarkupForScriptString(BuildImageMap(document));
                                   }},
                                  {"TRANS_SRC",
                                   [&] {
                                       return name(pictures.transparent);
                                   }},
                                  {"AXIS_LEFT",
                                   [&] {
                                       return QByteArray::number(options.horizontalOffset);
                                   }},
                                  {"AXIS_TOP",
                                   [&] {
                                       return QByteArray::number(options.topOffset);
                                   }},
                                  {"AXIS_CENTER",
                                   [&] {
                                       return name(options.horizontalAlign);
                                   }},
                                  {"POPUP_DESCRIPTION",
                                   [&] {
                                       return EscapeForScriptString(description);
                                   }},
                              });
    return FillWords(templateText, words);
}

bool WriteScriptFile(const QString& scriptPath, const QByteArray& templateText, const QString& imageUrl,
                     const QString& transparentSource, const CPopupDocument& document,
                     const PublishOptions& options, FillOrder order)
{
    // The script is filled completely in memory before the file is touched. The two plain names
    // select the shorter FillTemplate, so a script written this way names no 2x or WebP pictures.
    return WriteFileAtomically(
        scriptPath, FillTemplate(templateText, imageUrl, transparentSource, document, options, order));
}
