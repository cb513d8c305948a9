// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/ToolCommands.h"
#include "model/CAreaObject.h"
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "model/LinkProperties.h"
#include "model/ObjectEditHost.h"
#include "model/ObjectListener.h"
#include "platform/DrawingSurface.h"
#include "platform/MulDiv.h"
#include "platform/ScreenDpi.h"
#include "res/CommandIds.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QImage>
#include <QTemporaryDir>
#include <QtTest>

#include <climits>
#include <memory>
#include <optional>

// Lets these types travel through QVariant as columns of the data tables. The macro has to stand
// outside any namespace and before the first addColumn or QFETCH of the type.
Q_DECLARE_METATYPE(LinkKind)
Q_DECLARE_METATYPE(LinkProperties)
Q_DECLARE_METATYPE(FontDescription)
Q_DECLARE_METATYPE(std::optional<QColor>)

namespace {

// Stands in for the program around the objects: it notes which callbacks arrive, and with what,
// and answers colour requests with a value set beforehand.
class RecordingListener : public ObjectListener
{
public:
    struct Added
    {
        CDesignObject* object;
        // Taken during the callback rather than when the test looks, so it shows that the object
        // already had its number when it was announced.
        QString name;
    };

    void AddObjectToList(CDesignObject* object) override { added.append({object, object->GetName()}); }
    void OnObjectChanged(CDesignObject* object) override { changed.append(object); }
    std::optional<QColor> ChooseColor(const QColor& initial) override
    {
        colorRequests.append(initial);
        return colorAnswer;
    }

    QList<Added> added;
    QList<CDesignObject*> changed;
    QList<QColor> colorRequests;
    // Empty stands for a cancelled colour chooser, which is also the state a new listener starts
    // in.
    std::optional<QColor> colorAnswer;
};

// Kept apart from the editor, because ending an edit destroys the editor and the test still needs
// to read what happened to it.
struct EditorLog
{
    QStringList calls;
    QList<QFont> appliedFonts;
    int destroyed = 0;
};

class RecordingEditor : public InPlaceEditor
{
public:
    explicit RecordingEditor(EditorLog& log) : m_log(log) {}
    ~RecordingEditor() override { ++m_log.destroyed; }

    QString Text() const override { return text; }
    // Logs the call as well as storing the text. A test that plays the user typing writes the text
    // field directly instead, which leaves no entry in the log.
    void SetText(const QString& newText) override
    {
        m_log.calls << QStringLiteral("SetText");
        text = newText;
    }
    void ApplyFont(const QFont& font) override
    {
        m_log.calls << QStringLiteral("ApplyFont");
        m_log.appliedFonts << font;
    }
    void SelectAllAndFocus() override { m_log.calls << QStringLiteral("SelectAllAndFocus"); }

    QString text;

private:
    // Belongs to the RecordingHost, which must therefore outlive the editor. The tests declare the
    // host before the document, so the document and the text object it owns, with any open editor,
    // are destroyed first.
    EditorLog& m_log;
};

class RecordingHost : public ObjectEditHost
{
public:
    bool RunLinkDialog(LinkProperties& properties) override
    {
        // Copied before the answer overwrites it, so the test can check what the dialog was filled
        // with.
        shown.append(properties);
        // A dialog cancelled after the user typed leaves its fields changed; only OK counts.
        properties = answer;
        return accept;
    }

    // Notes the arguments and hands the new editor over to the caller, who owns it from then on.
    std::unique_ptr<InPlaceEditor> OpenTextEditor(CTextObject& owner, const QRect& rect,
                                                  const QFont& font) override
    {
        ++editorsOpened;
        editorOwner = &owner;
        editorRect = rect;
        editorFont = font;
        auto editor = std::make_unique<RecordingEditor>(log);
        // A borrowed pointer: it is valid while the text object keeps its editor and must not be
        // followed after EndEdit.
        lastEditor = editor.get();
        return editor;
    }

    QList<LinkProperties> shown;
    LinkProperties answer;
    bool accept = false;

    int editorsOpened = 0;
    CTextObject* editorOwner = nullptr;
    QRect editorRect;
    QFont editorFont;
    RecordingEditor* lastEditor = nullptr;
    EditorLog log;
};

// The base object, with only what must be supplied.
class PlainObject : public CDesignObject
{
public:
    PlainObject() : CDesignObject(nullptr) {}
    void Draw(bool, DrawingSurface&, QPoint) override {}
    QString GetName() const override { return QStringLiteral("plain"); }
};

// Takes both addresses, so a row can fill the two fields differently and show which of them the
// area picks up for its kind.
LinkProperties Link(LinkKind kind, const QString& web, const QString& mail, const QString& target)
{
    LinkProperties properties;
    properties.kind = kind;
    properties.webAddress = web;
    properties.mailAddress = mail;
    properties.target = target;
    return properties;
}

// Writes a light picture whose colour varies from pixel to pixel: red runs from 200 to 249, green
// from 180 to 239, blue stays at 220. The file name is fixed, so a second call for the same folder
// replaces the first picture.
QString SavedPicture(const QTemporaryDir& dir, int width, int height)
{
    QImage picture(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            picture.setPixel(x, y, qRgb(200 + x % 50, 180 + y % 60, 220));
    const QString path = dir.filePath(QStringLiteral("picture.png"));
    // QVERIFY returns without a value and cannot be used in a function that returns a string, so a
    // failed save ends the whole program.
    if (!picture.save(path))
        qFatal("cannot write %s", qPrintable(path));
    return path;
}

} // namespace

class TestDesignObjects : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();

    void namesCountPerKindAndAreNotReused();
    void resetRestartsNumbering();
    void constructionAnnouncesTheNamedObject();

    void areaMarkup_data();
    void areaMarkup();
    void linkTextMarkup_data();
    void linkTextMarkup();
    void textObjectHasNoMarkup();

    void areaEdit_data();
    void areaEdit();

    void fontStyleToggles_data();
    void fontStyleToggles();
    void textColor_data();
    void textColor();
    void otherCommandsDoNothing_data();
    void otherCommandsDoNothing();
    void supportedStyles_data();
    void supportedStyles();

    void defaultSizeReadsTenPoints();
    void pointSizesRoundTrip_data();
    void pointSizesRoundTrip();
    void faceChangeKeepsSizeAndStyle();
    void faceNameIsCut_data();
    void faceNameIsCut();
    void mulDivRounds_data();
    void mulDivRounds();

    void textEditNeedsDocument();
    void textEditOpensEditor();
    void endEdit_data();
    void endEdit();
    void endEditWithoutEditorDoesNothing();

    void defaultSizes();
};

// Runs once before the other tests. The expected heights in this class all assume 96 dpi, where 72
// points are 96 pixels; at another resolution the size tables would not hold.
void TestDesignObjects::initTestCase()
{
    SetScreenDpi(96);
}

void TestDesignObjects::namesCountPerKindAndAreNotReused()
{
    CPopupDocument document;
    // Takes the raw pointer before the move, which leaves the unique_ptr empty. The objects are
    // built without a document, so they can only get its numbering once AddObject has them.
    auto add = [&](std::unique_ptr<CDesignObject> object) {
        CDesignObject* raw = object.get();
        document.AddObject(std::move(object));
        return raw;
    };
    QCOMPARE(add(std::make_unique<CAreaObject>())->GetName(), QStringLiteral("Link #1"));
    QCOMPARE(add(std::make_unique<CTextObject>())->GetName(), QStringLiteral("Text #1"));
    CDesignObject* second = add(std::make_unique<CAreaObject>());
    QCOMPARE(second->GetName(), QStringLiteral("Link #2"));
    QCOMPARE(add(std::make_unique<CAreaObject>())->GetName(), QStringLiteral("Link #3"));
    // Two links remain, #1 and #3. Counting the objects present would give #3 a second time, and
    // filling the gap would give #2; the next link has to be #4.
    document.RemoveObject(second);
    QCOMPARE(add(std::make_unique<CAreaObject>())->GetName(), QStringLiteral("Link #4"));
    QCOMPARE(add(std::make_unique<CTextObject>())->GetName(), QStringLiteral("Text #2"));

    // Each design numbers its own objects.
    CPopupDocument other;
    // Built with a document but never added to it, this link still gets a number, and it starts at
    // 1 although the first document has reached 4. The next line shows that the first count was
    // not disturbed.
    QCOMPARE(CAreaObject(nullptr, &other).GetName(), QStringLiteral("Link #1"));
    QCOMPARE(add(std::make_unique<CAreaObject>())->GetName(), QStringLiteral("Link #5"));
}

void TestDesignObjects::resetRestartsNumbering()
{
    CPopupDocument document;
    // These temporaries are destroyed at the end of their own statement, yet they use up numbers:
    // two links and one text. Without a reset the next ones would be Link #3 and Text #2.
    CAreaObject{nullptr, &document};
    CAreaObject{nullptr, &document};
    CTextObject{nullptr, &document};
    // Restarts links alone, so the text made below still becomes #2.
    document.ResetLinkCounter();
    QCOMPARE(CAreaObject(nullptr, &document).GetName(), QStringLiteral("Link #1"));
    QCOMPARE(CTextObject(nullptr, &document).GetName(), QStringLiteral("Text #2"));
    document.ResetTextCounter();
    QCOMPARE(CTextObject(nullptr, &document).GetName(), QStringLiteral("Text #1"));
    // The link count was left alone by the text reset: #1 went to the link made after the first
    // reset, so this one is #2.
    QCOMPARE(CAreaObject(nullptr, &document).GetName(), QStringLiteral("Link #2"));
}

// Both constructors must report to the listener themselves, in the order the objects are made, and
// without also reporting a change.
void TestDesignObjects::constructionAnnouncesTheNamedObject()
{
    RecordingListener listener;
    CPopupDocument document;
    CAreaObject area(&listener, &document);
    CTextObject text(&listener, &document);
    QCOMPARE(listener.added.size(), 2);
    QCOMPARE(listener.added[0].object, &area);
    QCOMPARE(listener.added[0].name, QStringLiteral("Link #1"));
    QCOMPARE(listener.added[1].object, &text);
    QCOMPARE(listener.added[1].name, QStringLiteral("Text #1"));
    QVERIFY(listener.changed.isEmpty());
}

void TestDesignObjects::areaMarkup_data()
{
    QTest::addColumn<LinkKind>("kind");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("markup");

    QTest::newRow("close")
        << LinkKind::Close << ""
        << ""
        << "<area shape='rect' coords='10,20,110,45' href=javascript:void(0); onClick='Hide();'>";
    // The address is stored whatever the kind, but a closing link must not write it.
    QTest::newRow("close keeps its address out")
        << LinkKind::Close << "page.html"
        << ""
        << "<area shape='rect' coords='10,20,110,45' href=javascript:void(0); onClick='Hide();'>";
    // The target was set directly, so it is written even for a closing link. Clearing it is the
    // business of Edit, as the row "web to close clears target" shows.
    QTest::newRow("close with target")
        << LinkKind::Close << ""
        << "_top"
        << "<area shape='rect' target=_top coords='10,20,110,45' href=javascript:void(0); onClick='Hide();'>";
    QTest::newRow("web with target")
        << LinkKind::Web << "page.html"
        << "_blank"
        << "<area shape='rect' target=_blank coords='10,20,110,45' href='page.html' onClick='Hide();'>";
    // The ampersand in the query is escaped because the address stands inside an attribute; the
    // rest of it passes unchanged.
    QTest::newRow("web without target")
        << LinkKind::Web << "http://example.com/a/b.html?x=1&y=2"
        << ""
        << "<area shape='rect' coords='10,20,110,45' href='http://example.com/a/b.html?x=1&amp;y=2' "
           "onClick='Hide();'>";
    // An empty address still gives an href attribute with nothing in it, rather than leaving the
    // attribute out.
    QTest::newRow("empty web address")
        << LinkKind::Web << ""
        << ""
        << "<area shape='rect' coords='10,20,110,45' href='' onClick='Hide();'>";
    QTest::newRow("mail") << LinkKind::Mail << "me@example.com"
                          << ""
                          << "<area shape='rect' coords='10,20,110,45' href='mailto:me@example.com' "
                             "onClick='Hide();'>";
    QTest::newRow("mail with target")
        << LinkKind::Mail << "me@example.com"
        << "_blank"
        << "<area shape='rect' target=_blank coords='10,20,110,45' href='mailto:me@example.com' "
           "onClick='Hide();'>";
    // The apostrophe matters most, because the attribute is quoted with apostrophes and a bare one
    // would end it early. Line breaks and characters beyond ASCII become decimal references: the
    // two bytes C3 A9 are one é, U+00E9, and give &#233;.
    QTest::newRow("mail escaped")
        << LinkKind::Mail << "a&b<c>\"d'e\\f@x.org?subject=\xC3\xA9t\xC3\xA9\r\nhi"
        << ""
        << "<area shape='rect' coords='10,20,110,45' "
           "href='mailto:a&amp;b&lt;c&gt;&quot;d&#39;e&#92;f@x.org?subject=&#233;t&#233;&#13;&#10;hi' "
           "onClick='Hide();'>";
    // The four bytes F0 9F 98 80 are one character, U+1F600, and must give the single reference
    // 128512. QString holds it as two surrogates, so escaping unit by unit would write two wrong
    // numbers. Tab and DEL are escaped too, while the bar stays.
    QTest::newRow("web escaped")
        << LinkKind::Web << "x.html?q=\xF0\x9F\x98\x80\t\x7F|\xE2\x82\xAC'"
        << ""
        << "<area shape='rect' coords='10,20,110,45' href='x.html?q=&#128512;&#9;&#127;|&#8364;&#39;' "
           "onClick='Hide();'>";
    // Every other printable character stays, "%1" included.
    QTest::newRow("printable ASCII unchanged")
        << LinkKind::Web << "http://a.example:8080/~p/x_y-z.html?a=%1%20b+c;d=[e]{f}*!$,@#top"
        << ""
        << "<area shape='rect' coords='10,20,110,45' "
           "href='http://a.example:8080/~p/x_y-z.html?a=%1%20b+c;d=[e]{f}*!$,@#top' onClick='Hide();'>";
}

void TestDesignObjects::areaMarkup()
{
    QFETCH(LinkKind, kind);
    QFETCH(QString, address);
    QFETCH(QString, target);
    QFETCH(QString, markup);

    CAreaObject area;
    // The coords are left, top, left plus width, top plus height: 10, 20, 10+100=110 and 20+25=45.
    // QRect::right() and bottom() would give 109 and 44, one less each.
    area.SetRect(QRect(10, 20, 100, 25));
    area.SetKind(kind);
    area.SetAddress(address);
    area.SetTarget(target);
    // Starts with other text to show that the markup replaces what the string held instead of
    // being appended to it.
    QString written = QStringLiteral("previous");
    QVERIFY(area.GetAreaMarkup(written));
    QCOMPARE(written, markup);
}

void TestDesignObjects::linkTextMarkup_data()
{
    QTest::addColumn<LinkKind>("kind");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("linkText");
    QTest::addColumn<QString>("markup");

    // With no link text the markup must have no alt attribute at all, not an empty one.
    QTest::newRow("empty: the old bytes")
        << LinkKind::Web << "_blank"
        << ""
        << "<area shape='rect' target=_blank coords='10,20,110,45' href='page.html' onClick='Hide();'>";
    QTest::newRow("after coords, before href")
        << LinkKind::Web << "_blank"
        << "Spring sale"
        << "<area shape='rect' target=_blank coords='10,20,110,45' alt='Spring sale' href='page.html' "
           "onClick='Hide();'>";
    QTest::newRow("without target")
        << LinkKind::Close << ""
        << "No, thanks"
        << "<area shape='rect' coords='10,20,110,45' alt='No, thanks' href=javascript:void(0); "
           "onClick='Hide();'>";
    // The address is the same for all rows of this table, hence a mail link to page.html: the area
    // adds the mailto: prefix without checking that the address looks like one for mail.
    QTest::newRow("mail") << LinkKind::Mail << ""
                          << "Write to us"
                          << "<area shape='rect' coords='10,20,110,45' alt='Write to us' "
                             "href='mailto:page.html' onClick='Hide();'>";
    // Link text goes through the same escapes as an address, so a quote or a line break in it
    // cannot end the attribute.
    QTest::newRow("escaped like the address")
        << LinkKind::Web << ""
        << "a&b<c>\"d'e\\f \xC3\xA9\r\n\xF0\x9F\x98\x80"
        << "<area shape='rect' coords='10,20,110,45' alt='a&amp;b&lt;c&gt;&quot;d&#39;e&#92;f "
           "&#233;&#13;&#10;&#128512;' href='page.html' onClick='Hide();'>";
    // A blank is a text: only an empty field leaves the attribute out.
    QTest::newRow("blank") << LinkKind::Web << ""
                           << " "
                           << "<area shape='rect' coords='10,20,110,45' alt=' ' href='page.html' "
                              "onClick='Hide();'>";
}

void TestDesignObjects::linkTextMarkup()
{
    QFETCH(LinkKind, kind);
    QFETCH(QString, target);
    QFETCH(QString, linkText);
    QFETCH(QString, markup);

    CAreaObject area;
    area.SetRect(QRect(10, 20, 100, 25));
    area.SetKind(kind);
    area.SetAddress(QStringLiteral("page.html"));
    area.SetTarget(target);
    area.SetLinkText(linkText);
    QString written;
    QVERIFY(area.GetAreaMarkup(written));
    QCOMPARE(written, markup);
}

// A false result comes with the caller's string left as it was, so a caller that ignores the
// result still has its old text.
void TestDesignObjects::textObjectHasNoMarkup()
{
    CTextObject text;
    text.SetRect(QRect(10, 20, 100, 25));
    QString markup = QStringLiteral("untouched");
    QVERIFY(!text.GetAreaMarkup(markup));
    QCOMPARE(markup, QStringLiteral("untouched"));
}

void TestDesignObjects::areaEdit_data()
{
    // An area keeps one address for all kinds. A start row therefore fills just the field that
    // belongs to its kind, and the other must reach the dialog empty.
    QTest::addColumn<LinkProperties>("start"); // kind, the address in its field, target
    QTest::addColumn<bool>("accept");
    QTest::addColumn<LinkProperties>("answer");
    QTest::addColumn<LinkKind>("kind");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QString>("target");
    QTest::addColumn<QString>("markup");

    const QString close = QStringLiteral(
        "<area shape='rect' coords='10,20,110,45' href=javascript:void(0); onClick='Hide();'>");
    // The dialog changes its copy even when cancelled, so this row fails if Edit takes over the
    // fields without looking at the result.
    QTest::newRow("new area cancelled")
        << LinkProperties{} << false << Link(LinkKind::Web, "typed.html", "a@b.c", "_top") << LinkKind::Close
        << ""
        << "" << close;
    // Both addresses are filled in the answer; for a web link the one from the web field must win
    // and the mail address is dropped.
    QTest::newRow("close to web")
        << LinkProperties{} << true << Link(LinkKind::Web, "page.html", "a@b.c", "_blank") << LinkKind::Web
        << "page.html"
        << "_blank"
        << "<area shape='rect' target=_blank coords='10,20,110,45' href='page.html' onClick='Hide();'>";
    // The answer's target is empty, yet the area keeps _blank: for a mail link the dialog's target
    // is not taken over.
    QTest::newRow("web to mail keeps target")
        << Link(LinkKind::Web, "page.html", "", "_blank") << true
        << Link(LinkKind::Mail, "page.html", "me@x.org", "") << LinkKind::Mail << "me@x.org"
        << "_blank"
        << "<area shape='rect' target=_blank coords='10,20,110,45' href='mailto:me@x.org' "
           "onClick='Hide();'>";
    // The reverse of the row above: going to a web link, _self from the dialog replaces the old
    // _blank.
    QTest::newRow("mail to web takes target")
        << Link(LinkKind::Mail, "", "me@x.org", "_blank") << true
        << Link(LinkKind::Web, "a.html", "me@x.org", "_self") << LinkKind::Web << "a.html"
        << "_self"
        << "<area shape='rect' target=_self coords='10,20,110,45' href='a.html' onClick='Hide();'>";
    // The address page.html is kept in the area although the markup of a closing link does not
    // show it.
    QTest::newRow("web to close clears target")
        << Link(LinkKind::Web, "page.html", "", "_blank") << true
        << Link(LinkKind::Close, "page.html", "", "") << LinkKind::Close << "page.html"
        << "" << close;
    QTest::newRow("web edit cancelled")
        << Link(LinkKind::Web, "page.html", "", "_blank") << false << Link(LinkKind::Mail, "", "x@y.z", "")
        << LinkKind::Web << "page.html"
        << "_blank"
        << "<area shape='rect' target=_blank coords='10,20,110,45' href='page.html' onClick='Hide();'>";
}

void TestDesignObjects::areaEdit()
{
    QFETCH(LinkProperties, start);
    QFETCH(bool, accept);
    QFETCH(LinkProperties, answer);
    QFETCH(LinkKind, kind);
    QFETCH(QString, address);
    QFETCH(QString, target);
    QFETCH(QString, markup);

    CAreaObject area;
    area.SetRect(QRect(10, 20, 100, 25));
    area.SetKind(start.kind);
    // Puts the one address the area stores into the place the kind calls for, mirroring how Edit
    // must spread it over the two fields of the dialog.
    area.SetAddress(start.kind == LinkKind::Mail ? start.mailAddress : start.webAddress);
    area.SetTarget(start.target);

    RecordingHost host;
    host.accept = accept;
    host.answer = answer;
    // Edit answers false for an area in accepted and cancelled rows alike, so the result does not
    // tell whether anything changed. For a text object, true means that an editor was opened.
    QVERIFY(!area.Edit(host, QPoint(5, 7)));

    QCOMPARE(host.shown.size(), 1);
    // What the dialog was given, recorded before the answer was written over it.
    const LinkProperties& shown = host.shown.first();
    QCOMPARE(shown.kind, start.kind);
    QCOMPARE(shown.webAddress, start.webAddress);
    QCOMPARE(shown.mailAddress, start.mailAddress);
    QCOMPARE(shown.target, start.target);

    QCOMPARE(area.GetKind(), kind);
    QCOMPARE(area.GetAddress(), address);
    QCOMPARE(area.GetTarget(), target);
    QString written;
    QVERIFY(area.GetAreaMarkup(written));
    QCOMPARE(written, markup);
}

void TestDesignObjects::fontStyleToggles_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<FontDescription>("start");
    QTest::addColumn<FontDescription>("result");
    QTest::addColumn<bool>("withEditor");

    // The common starting point. Underline is on so that the other toggles have a style to
    // preserve, and so that one row can switch it off.
    FontDescription plain;
    plain.height = -19;
    plain.SetFaceName(QStringLiteral("DejaVu Serif"));
    plain.underline = true;
    // Applies the change to a copy, leaving plain itself untouched for the rows that follow.
    auto with = [&plain](auto change) {
        FontDescription description = plain;
        change(description);
        return description;
    };
    const FontDescription bold = with([](FontDescription& d) { d.weight = 700; });
    const FontDescription semiBold = with([](FontDescription& d) { d.weight = 600; });

    QTest::newRow("bold on") << Id::StyleBold << plain << bold << true;
    QTest::newRow("bold off") << Id::StyleBold << bold << plain << true;
    // A weight of 600 already counts as on, so the toggle goes down to 400 rather than up to 700.
    QTest::newRow("semibold counts as bold") << Id::StyleBold << semiBold << plain << true;
    QTest::newRow("bold without editor") << Id::StyleBold << plain << bold << false;
    QTest::newRow("italic on") << Id::StyleItalic << plain
                               << with([](FontDescription& d) { d.italic = true; }) << true;
    QTest::newRow("italic off") << Id::StyleItalic << with([](FontDescription& d) { d.italic = true; })
                                << plain << true;
    QTest::newRow("underline off") << Id::StyleUnderline << plain
                                   << with([](FontDescription& d) { d.underline = false; }) << true;
    QTest::newRow("strikeout on") << Id::StyleStrikeOut << plain
                                  << with([](FontDescription& d) { d.strikeOut = true; }) << true;
    QTest::newRow("strikeout on, bold kept") << Id::StyleStrikeOut << bold << with([](FontDescription& d) {
        d.weight = 700;
        d.strikeOut = true;
    }) << false;
}

void TestDesignObjects::fontStyleToggles()
{
    QFETCH(int, command);
    QFETCH(FontDescription, start);
    QFETCH(FontDescription, result);
    QFETCH(bool, withEditor);

    // The listener and the host come before the document, so they are still there when the
    // document destroys the text object and its editor.
    RecordingListener listener;
    RecordingHost host;
    CPopupDocument document;
    auto owned = std::make_unique<CTextObject>(&listener);
    CTextObject* text = owned.get();
    document.AddObject(std::move(owned));
    text->SetFontDescription(start);
    if (withEditor)
        QVERIFY(text->Edit(host, QPoint(0, 0)));
    // Setting the font and opening the editor may have left entries. Clearing them here makes the
    // counts below belong to ApplyStyle alone.
    listener.changed.clear();
    host.log.appliedFonts.clear();

    // Worked out from the starting description, so that IsStyleOn is checked against something
    // other than itself. The default branch is strikeout, the one style command left in the table.
    const bool wasOn = [&] {
        switch (command) {
        case Id::StyleBold:
            return start.weight != 400;
        case Id::StyleItalic:
            return start.italic;
        case Id::StyleUnderline:
            return start.underline;
        default:
            return start.strikeOut;
        }
    }();
    // value() throws for a command that has no style, so rows of this table must use style
    // commands.
    const TextStyle style = StyleOfCommand(command).value();
    QCOMPARE(text->IsStyleOn(style), wasOn);

    text->ApplyStyle(style);

    QCOMPARE(text->GetStyle().m_font.Description(), result);
    QCOMPARE(text->IsStyleOn(style), !wasOn);
    // One toggle must give exactly one change report, from this object.
    QCOMPARE(listener.changed, QList<CDesignObject*>{text});
    QVERIFY(listener.colorRequests.isEmpty());

    const QFont& font = text->GetStyle().m_font.Font();
    // The QFont must follow the description: bold from weight 600 upwards, and the pixel size is
    // the height without its minus sign, so -19 gives 19.
    QCOMPARE(font.bold(), result.weight >= 600);
    QCOMPARE(font.italic(), result.italic);
    QCOMPARE(font.underline(), result.underline);
    QCOMPARE(font.strikeOut(), result.strikeOut);
    QCOMPARE(font.pixelSize(), -result.height);
    if (withEditor) {
        // An open editor gets the new font once, and it is the very font the text is now drawn
        // with.
        QCOMPARE(host.log.appliedFonts.size(), 1);
        QCOMPARE(host.log.appliedFonts.first(), font);
    }
}

void TestDesignObjects::textColor_data()
{
    QTest::addColumn<std::optional<QColor>>("answer");
    QTest::addColumn<QColor>("color");

    QTest::newRow("chosen") << std::optional<QColor>(QColor(Qt::red)) << QColor(Qt::red);
    QTest::newRow("cancelled") << std::optional<QColor>() << QColor(Qt::black);
}

void TestDesignObjects::textColor()
{
    QFETCH(std::optional<QColor>, answer);
    QFETCH(QColor, color);

    RecordingListener listener;
    CTextObject text(&listener);
    const FontDescription font = text.GetStyle().m_font.Description();
    listener.colorAnswer = answer;

    text.ApplyStyle(TextStyle::Colour);
    QCOMPARE(listener.colorRequests, QList<QColor>{QColor(Qt::black)});
    QCOMPARE(text.GetStyle().m_textColor, color);
    // A cancelled chooser must not report a change, since the colour stays as it was.
    QCOMPARE(listener.changed.size(), answer ? 1 : 0);
    QCOMPARE(text.GetStyle().m_font.Description(), font);
    // Colour is a style that can be applied but has no on or off state, so this stays false even
    // after red was chosen.
    QVERIFY(!text.IsStyleOn(TextStyle::Colour));

    // The chooser starts from the colour the text has now.
    listener.colorAnswer.reset();
    text.ApplyStyle(TextStyle::Colour);
    QCOMPARE(listener.colorRequests.last(), color);
}

void TestDesignObjects::otherCommandsDoNothing_data()
{
    QTest::addColumn<int>("command");

    QTest::newRow("before bold") << 105;
    QTest::newRow("after colour") << Id::ObjectList;
    QTest::newRow("a tool") << Id::DrawText;
    QTest::newRow("zero") << 0;
}

void TestDesignObjects::otherCommandsDoNothing()
{
    QFETCH(int, command);

    RecordingListener listener;
    RecordingHost host;
    CPopupDocument document;
    auto owned = std::make_unique<CTextObject>(&listener);
    CTextObject* text = owned.get();
    document.AddObject(std::move(owned));
    // An editor is opened so that a stray font change would show up in the host's log as well as
    // in the description.
    QVERIFY(text->Edit(host, QPoint(0, 0)));
    const FontDescription font = text->GetStyle().m_font.Description();

    // A command of another kind switches no style.
    if (const std::optional<TextStyle> style = StyleOfCommand(command))
        text->ApplyStyle(*style);
    QCOMPARE(text->GetStyle().m_font.Description(), font);
    QCOMPARE(text->GetStyle().m_textColor, QColor(Qt::black));
    QVERIFY(listener.changed.isEmpty());
    QVERIFY(listener.colorRequests.isEmpty());
    QVERIFY(host.log.appliedFonts.isEmpty());
}

void TestDesignObjects::supportedStyles_data()
{
    QTest::addColumn<int>("command");
    QTest::addColumn<bool>("supported");

    QTest::newRow("105") << 105 << false;
    QTest::newRow("bold") << Id::StyleBold << true;
    QTest::newRow("italic") << Id::StyleItalic << true;
    QTest::newRow("underline") << Id::StyleUnderline << true;
    QTest::newRow("strikeout") << Id::StyleStrikeOut << true;
    QTest::newRow("colour") << Id::StyleTextColor << true;
    QTest::newRow("111") << 111 << false;
}

void TestDesignObjects::supportedStyles()
{
    QFETCH(int, command);
    QFETCH(bool, supported);

    const std::optional<TextStyle> style = StyleOfCommand(command);
    // An empty style counts as unsupported, and the && keeps it from being dereferenced.
    QCOMPARE(style && CTextObject().SupportsStyle(*style), supported);
    // An area supports none of the styles in the table, including those a text object accepts.
    QVERIFY(!(style && CAreaObject().SupportsStyle(*style)));
}

void TestDesignObjects::defaultSizeReadsTenPoints()
{
    CTextObject text;
    // Ten points at 96 dpi are 10*96/72 = 13.33 pixels, rounded to 13. The height is stored
    // negative.
    QCOMPARE(text.GetStyle().m_font.Description().height, -13);
    QCOMPARE(text.GetStyle().m_font.Description().weight, 400);
    // Arial, or where it is not installed the family drawn in its place.
    const bool hasArial = QFontDatabase::families().contains(QStringLiteral("Arial"), Qt::CaseInsensitive);
    QCOMPARE(text.GetFaceName(),
             hasArial ? QStringLiteral("Arial") : QFontInfo(QFont(QStringLiteral("Arial"))).family());
    // Back from pixels: 13*72/96 = 9.75, which has to be rounded to 10; cutting it off would show
    // 9.
    QCOMPARE(text.GetPointSize(), 10);
}

void TestDesignObjects::pointSizesRoundTrip_data()
{
    QTest::addColumn<int>("points");
    QTest::addColumn<int>("height");

    // The heights are points*96/72 rounded to the nearest pixel: 11 points give 14.67 and so 15,
    // 20 points give 26.67 and so 27. The way back must land on the same number, as 15*72/96 =
    // 11.25 gives 11.
    const std::pair<int, int> sizes[] = {{8, -11},  {9, -12},  {10, -13}, {11, -15}, {12, -16}, {14, -19},
                                         {16, -21}, {18, -24}, {20, -27}, {22, -29}, {24, -32}, {26, -35},
                                         {28, -37}, {36, -48}, {48, -64}, {72, -96}};
    for (const auto& [points, height] : sizes)
        QTest::addRow("%d pt", points) << points << height;
}

void TestDesignObjects::pointSizesRoundTrip()
{
    QFETCH(int, points);
    QFETCH(int, height);

    RecordingListener listener;
    CTextObject text(&listener);
    text.SetPointSize(points);
    QCOMPARE(text.GetStyle().m_font.Description().height, height);
    QCOMPARE(text.GetStyle().m_font.Font().pixelSize(), -height);
    QCOMPARE(text.GetPointSize(), points);
    // Setting the size is one change and must be reported once.
    QCOMPARE(listener.changed.size(), 1);
}

void TestDesignObjects::faceChangeKeepsSizeAndStyle()
{
    CTextObject text;
    // Size and styles are set first, so the change of face has something to lose. Underline is
    // left off to show that it is not switched on by accident.
    text.SetPointSize(14);
    text.ApplyStyle(TextStyle::Bold);
    text.ApplyStyle(TextStyle::Italic);
    text.ApplyStyle(TextStyle::StrikeOut);

    text.SetFaceName(QStringLiteral("DejaVu Serif"));
    QCOMPARE(text.GetFaceName(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(text.GetStyle().m_font.Font().family(), QStringLiteral("DejaVu Serif"));
    QCOMPARE(text.GetPointSize(), 14);
    QVERIFY(text.IsStyleOn(TextStyle::Bold));
    QVERIFY(text.IsStyleOn(TextStyle::Italic));
    QVERIFY(!text.IsStyleOn(TextStyle::Underline));
    QVERIFY(text.IsStyleOn(TextStyle::StrikeOut));
}

void TestDesignObjects::faceNameIsCut_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("kept");

    // Twenty-six letters and five digits, the longest name that is kept whole. One more character
    // is dropped silently, without an error.
    const QString longest = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZ01234"); // 31 characters
    QTest::newRow("short") << "Liberation Sans"
                           << "Liberation Sans";
    QTest::newRow("31 characters") << longest << longest;
    QTest::newRow("32 characters") << longest + "5" << longest;
    QTest::newRow("much longer") << longest + "56789 and more" << longest;
}

void TestDesignObjects::faceNameIsCut()
{
    QFETCH(QString, name);
    QFETCH(QString, kept);

    CTextObject text;
    text.SetFaceName(name);
    QCOMPARE(text.GetFaceName(), kept);
}

void TestDesignObjects::mulDivRounds_data()
{
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<int>("c");
    QTest::addColumn<int>("result");

    // The table describes a*b/c rounded to the nearest integer. The size conversions are among its
    // cases: 8*96/72 = 10.67 goes up to 11, and 8*72/96 is exactly 6.
    QTest::newRow("exact") << 12 << 96 << 72 << 16;
    QTest::newRow("down") << 8 << 72 << 96 << 6;
    QTest::newRow("up") << 8 << 96 << 72 << 11;
    // Exact halves go away from zero, so 2.5 becomes 3, and in the negative rows below -2.5
    // becomes -3. Adding a half and rounding down would give -2 there.
    QTest::newRow("half up") << 5 << 1 << 2 << 3;
    QTest::newRow("half of 7.5") << 10 << 72 << 96 << 8;
    QTest::newRow("negative half") << -5 << 1 << 2 << -3;
    QTest::newRow("negative half of 7.5") << -10 << 72 << 96 << -8;
    // The sign comes from all three numbers together: one or three negatives give -8, two give 8.
    // The size is 7.5 in each of these cases and is rounded the same way.
    QTest::newRow("negative factor") << 10 << -72 << 96 << -8;
    QTest::newRow("negative divisor") << 10 << 72 << -96 << -8;
    QTest::newRow("two negatives") << -10 << 72 << -96 << 8;
    QTest::newRow("three negatives") << -10 << -72 << -96 << -8;
    QTest::newRow("negative down") << -13 << 72 << 96 << -10;
    QTest::newRow("under a half") << 1 << 1 << 3 << 0;
    QTest::newRow("negative under a half") << -1 << 1 << 3 << 0;
    // The product is far beyond the range of an int although the result fits, so it has to be
    // formed in a wider type.
    QTest::newRow("large intermediate") << INT_MAX << 1000 << 1000 << INT_MAX;
    // A zero divisor gives -1 instead of a crash, and so does a result that does not fit into an
    // int, as in the last row.
    QTest::newRow("zero divisor") << 7 << 1 << 0 << -1;
    QTest::newRow("zero over zero") << 0 << 5 << 0 << -1;
    QTest::newRow("too large") << INT_MAX << 2 << 1 << -1;
}

void TestDesignObjects::mulDivRounds()
{
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(int, c);
    QFETCH(int, result);
    QCOMPARE(MulDiv(a, b, c), result);
}

// Without a document Edit must refuse before it asks the host for anything, so no editor is
// created and the text is not left in editing state.
void TestDesignObjects::textEditNeedsDocument()
{
    RecordingHost host;
    CTextObject text;
    text.SetRect(QRect(10, 20, 120, 40));
    QVERIFY(!text.Edit(host, QPoint(0, 0)));
    QCOMPARE(host.editorsOpened, 0);
    QVERIFY(!text.IsEditing());
}

void TestDesignObjects::textEditOpensEditor()
{
    RecordingHost host;
    CPopupDocument document;
    auto owned = std::make_unique<CTextObject>();
    CTextObject* text = owned.get();
    document.AddObject(std::move(owned));
    text->SetRect(QRect(10, 20, 120, 40));
    text->SetText(QStringLiteral("Hello\r\nworld"));
    text->SetPointSize(18);

    QVERIFY(text->Edit(host, QPoint(30, 40)));
    QCOMPARE(host.editorsOpened, 1);
    QCOMPARE(host.editorOwner, text);
    // The object's place is moved by the given offset and then drawn in by 2 pixels on every side:
    // 10+30+2 = 42, 20+40+2 = 62, 120-4 = 116 and 40-4 = 36.
    QCOMPARE(host.editorRect, QRect(42, 62, 116, 36));
    QCOMPARE(host.editorFont, text->GetStyle().m_font.Font());
    QCOMPARE(host.lastEditor->text, QStringLiteral("Hello\r\nworld"));
    // The text has to be set before everything is selected, or the selection would cover an empty
    // editor. The font was handed over on opening, so ApplyFont is not called.
    QCOMPARE(host.log.calls, (QStringList{"SetText", "SelectAllAndFocus"}));
    QVERIFY(text->IsEditing());
    QCOMPARE(text->GetEditor(), host.lastEditor);
}

void TestDesignObjects::endEdit_data()
{
    QTest::addColumn<bool>("keep");
    QTest::addColumn<QString>("text");

    // Both rows type the same text; they differ in whether EndEdit is told to keep it.
    QTest::newRow("kept") << true << "Typed\r\nnew text";
    QTest::newRow("dropped") << false << "Old";
}

void TestDesignObjects::endEdit()
{
    QFETCH(bool, keep);
    QFETCH(QString, text);

    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    RecordingHost host;
    CPopupDocument document;
    QVERIFY(document.SetBackgroundPicture(SavedPicture(dir, 160, 80)));
    auto owned = std::make_unique<CTextObject>();
    CTextObject* object = owned.get();
    document.AddObject(std::move(owned));
    // Lies wholly inside the 160 by 80 picture, ending at 150 and 70, so a change of the text can
    // be seen on the canvas.
    object->SetRect(QRect(10, 10, 140, 60));
    object->SetText(QStringLiteral("Old"));
    QVERIFY(document.RenderDesign());
    // A copy with pixels of its own, which later rendering cannot alter.
    const QImage before = document.GetCanvasBitmap().copy();

    QVERIFY(object->Edit(host, QPoint(0, 0)));
    // Plays the user typing. It must come before EndEdit, which destroys the editor this pointer
    // leads to.
    host.lastEditor->text = QStringLiteral("Typed\r\nnew text");
    object->EndEdit(keep);

    QCOMPARE(object->GetText(), text);
    QVERIFY(!object->IsEditing());
    // The editor goes away exactly once, whether its text was kept or dropped.
    QCOMPARE(host.log.destroyed, 1);
    // The canvas already shows the outcome.
    const QImage shown = document.GetCanvasBitmap().copy();
    // A dropped edit must leave the picture just as it was, and a kept one must change it.
    QCOMPARE(shown != before, keep);
    QVERIFY(document.RenderDesign());
    // Rendering again gives the same picture, so EndEdit itself had already brought the canvas up
    // to date.
    QCOMPARE(shown, document.GetCanvasBitmap());
}

void TestDesignObjects::endEditWithoutEditorDoesNothing()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    CPopupDocument document;
    QVERIFY(document.SetBackgroundPicture(SavedPicture(dir, 40, 40)));
    auto owned = std::make_unique<CTextObject>();
    CTextObject* text = owned.get();
    document.AddObject(std::move(owned));
    text->SetText(QStringLiteral("Kept"));

    // Asked to keep the text although no editor is open: there is nothing to read it from, so the
    // old text must survive.
    text->EndEdit(true);
    QCOMPARE(text->GetText(), QStringLiteral("Kept"));
    QVERIFY2(document.GetCanvasBitmap().isNull(), "nothing was rendered");
}

void TestDesignObjects::defaultSizes()
{
    // PlainObject does not override the size, so this is the default of the base class; areas and
    // texts have larger ones of their own.
    QCOMPARE(PlainObject().GetDefaultSize(), QSize(20, 20));
    QCOMPARE(CAreaObject().GetDefaultSize(), QSize(100, 25));
    QCOMPARE(CTextObject().GetDefaultSize(), QSize(120, 40));
}

// Supplies a main with an application object, which Qt needs before fonts can be used.
QTEST_MAIN(TestDesignObjects)
#include "tst_designobjects.moc"
