// SPDX-License-Identifier: GPL-3.0-or-later
// The toolbar, folder tree and window icons at device pixel ratio 2: drawn at twice the pixels, with
// detail finer than one pixel at the normal scale, by the SVG icon engine alone, and in the order of
// the toolbars' buttons.

#include "app/CMainFrame.h"
#include "platform/IconStrip.h"
#include "res/CommandIds.h"
#include "tests/ProgramFolder.h"

#include <QAction>
#include <QFile>
#include <QPainter>
#include <QtTest>

#include <cmath>

namespace {

const QStringList kTools = {QStringLiteral("tool-select"), QStringLiteral("tool-area"),
                            QStringLiteral("tool-text"),   QStringLiteral("tool-button"),
                            QStringLiteral("tool-shape"),  QStringLiteral("tool-picture")};
const QStringList kStyle = {QStringLiteral("style-bold"), QStringLiteral("style-italic"),
                            QStringLiteral("style-underline"), QStringLiteral("style-strikeout"),
                            QStringLiteral("style-textcolour")};
const QStringList kMain = {QStringLiteral("main-publish"), QStringLiteral("main-preview")};
const QStringList kFtp = {QStringLiteral("ftp-folder"), QStringLiteral("ftp-server")};
// The buttons that open what a toolbar or the menu bar has no room for.
const QStringList kMoreAcross = {QStringLiteral("toolbar-more-h")};
const QStringList kMoreDown = {QStringLiteral("toolbar-more-v")};

QImage OverWhite(const QPixmap& pixmap)
{
    // Pixel for pixel: at its own ratio the picture would be drawn at half the size.
    QImage picture = pixmap.toImage();
    picture.setDevicePixelRatio(1.0);
    QImage image(picture.size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.drawImage(0, 0, picture);
    return image;
}

int Step(QRgb a, QRgb b)
{
    return std::max(
        {std::abs(qRed(a) - qRed(b)), std::abs(qGreen(a) - qGreen(b)), std::abs(qBlue(a) - qBlue(b))});
}

// Sharp colour steps between the two halves of one normal-scale pixel. A picture drawn at the normal
// scale and blown up has none: the nearest neighbour repeats each pixel, a smooth scale spreads every
// step over both halves.
int StepsInsideNormalPixels(const QImage& image)
{
    int steps = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x + 1 < image.width(); x += 2)
            steps += Step(image.pixel(x, y), image.pixel(x + 1, y)) > 150 ? 1 : 0;
    for (int y = 0; y + 1 < image.height(); y += 2)
        for (int x = 0; x < image.width(); ++x)
            steps += Step(image.pixel(x, y), image.pixel(x, y + 1)) > 150 ? 1 : 0;
    return steps;
}

double Luminance(QColor colour)
{
    const auto channel = [](double value) {
        return value <= 0.04045 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * channel(colour.redF()) + 0.7152 * channel(colour.greenF()) +
           0.0722 * channel(colour.blueF());
}

double Contrast(QColor a, QColor b)
{
    const double la = Luminance(a);
    const double lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

struct Visibility
{
    double body = 0;    // of all drawn pixels
    double outline = 0; // of the drawn pixels beside undrawn ones
};

// The shares of an icon's pixels that stand out from the window at 3:1 or more.
Visibility VisibleShares(const QIcon& icon, QColor window)
{
    const QImage picture = icon.pixmap(QSize(32, 32), 1.0).toImage().convertToFormat(QImage::Format_ARGB32);
    QImage over(picture.size(), QImage::Format_RGB32);
    over.fill(window);
    QPainter(&over).drawImage(0, 0, picture);
    const auto drawn = [&](int x, int y) {
        return picture.valid(x, y) && qAlpha(picture.pixel(x, y)) >= 128;
    };
    int body = 0, bodyVisible = 0, outline = 0, outlineVisible = 0;
    for (int y = 0; y < picture.height(); ++y) {
        for (int x = 0; x < picture.width(); ++x) {
            if (!drawn(x, y))
                continue;
            const bool visible = Contrast(QColor(over.pixel(x, y)), window) >= 3.0;
            ++body;
            bodyVisible += visible ? 1 : 0;
            if (!drawn(x - 1, y) || !drawn(x + 1, y) || !drawn(x, y - 1) || !drawn(x, y + 1)) {
                ++outline;
                outlineVisible += visible ? 1 : 0;
            }
        }
    }
    return {body ? double(bodyVisible) / body : 0.0, outline ? double(outlineVisible) / outline : 0.0};
}

QPalette Palette(QColor window, QColor text)
{
    QPalette palette(window);
    palette.setColor(QPalette::Window, window);
    palette.setColor(QPalette::Button, window);
    palette.setColor(QPalette::WindowText, text);
    palette.setColor(QPalette::ButtonText, text);
    palette.setColor(QPalette::Text, text);
    return palette;
}

} // namespace

class TestIcons : public QObject
{
    Q_OBJECT
private slots:
    void loadsOnlyTheSvgIconEngine();
    void drawsSharplyAtDoubleScale_data();
    void drawsSharplyAtDoubleScale();
    void toolbarsShowTheDrawingsInOrder_data();
    void toolbarsShowTheDrawingsInOrder();
    void windowShowsTheProgramIcon_data();
    void windowShowsTheProgramIcon();
    void standOutFromTheWindow_data();
    void standOutFromTheWindow();
};

// Runs first, while nothing else in this process has read a picture: drawing the icons must not pull
// in the image format plugins, which are slow to load.
void TestIcons::loadsOnlyTheSvgIconEngine()
{
    for (const QStringList& names :
         {kTools, kStyle, kMain, kFtp, kMoreAcross, kMoreDown, QStringList{QStringLiteral("quillory")}})
        for (const QIcon& icon : IconStrip::Load(names))
            QVERIFY(!icon.pixmap(QSize(16, 16), 2.0).isNull());

    QFile maps(QStringLiteral("/proc/self/maps"));
    QVERIFY(maps.open(QIODevice::ReadOnly));
    const QString mapped = QString::fromLatin1(maps.readAll());
    QVERIFY2(mapped.contains(QStringLiteral("/iconengines/libqsvgicon.so")),
             "the SVG icon engine is not loaded");
    QVERIFY2(!mapped.contains(QStringLiteral("/imageformats/")), "an image format plugin was loaded");
}

void TestIcons::drawsSharplyAtDoubleScale_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QSize>("size");
    QTest::newRow("tools toolbar") << kTools << QSize(16, 15);
    QTest::newRow("text style toolbar") << kStyle << QSize(16, 15);
    QTest::newRow("main toolbar") << kMain << QSize(16, 16);
    QTest::newRow("folder tree") << kFtp << QSize(16, 16);
    QTest::newRow("more, across") << kMoreAcross << QSize(10, 16);
    QTest::newRow("more, down") << kMoreDown << QSize(16, 10);
    QTest::newRow("window, title bar") << QStringList{QStringLiteral("quillory")} << QSize(16, 16);
    QTest::newRow("window, about box") << QStringList{QStringLiteral("quillory")} << QSize(32, 32);
}

void TestIcons::drawsSharplyAtDoubleScale()
{
    QFETCH(QStringList, names);
    QFETCH(QSize, size);

    const QList<QIcon> icons = IconStrip::Load(names);
    QCOMPARE(icons.size(), names.size());
    for (int i = 0; i < icons.size(); ++i) {
        const QPixmap pixmap = icons[i].pixmap(size, 2.0);
        QVERIFY2(!pixmap.isNull(), qPrintable(names[i]));
        QCOMPARE(pixmap.devicePixelRatio(), 2.0);
        QCOMPARE(pixmap.size(), size * 2);
        const int steps = StepsInsideNormalPixels(OverWhite(pixmap));
        QVERIFY2(steps > 0, qPrintable(QStringLiteral("%1: %2 sharp steps").arg(names[i]).arg(steps)));
    }
}

void TestIcons::toolbarsShowTheDrawingsInOrder_data()
{
    QTest::addColumn<QList<int>>("commandIds");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QSize>("size");
    QTest::newRow("tools") << QList<int>{Id::DrawArrow,  Id::DrawRectangle, Id::DrawText,
                                         Id::DrawButton, Id::DrawShape,     Id::InsertPicture}
                           << kTools << QSize(16, 15);
    QTest::newRow("text style") << QList<int>{Id::StyleBold, Id::StyleItalic, Id::StyleUnderline,
                                              Id::StyleStrikeOut, Id::StyleTextColor}
                                << kStyle << QSize(16, 15);
    QTest::newRow("main") << QList<int>{Id::Publish, Id::Preview} << kMain << QSize(16, 16);
}

void TestIcons::toolbarsShowTheDrawingsInOrder()
{
    QFETCH(QList<int>, commandIds);
    QFETCH(QStringList, names);
    QFETCH(QSize, size);

    ProgramFolder folder({}, QSize(10, 10));
    CMainFrame frame(nullptr, folder.root.path());
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    const QList<QIcon> drawings = IconStrip::Load(names);
    for (int i = 0; i < commandIds.size(); ++i) {
        QAction* action = frame.ToolbarAction(commandIds[i]);
        QVERIFY(action);
        QCOMPARE(action->icon().pixmap(size, 2.0).toImage(), drawings[i].pixmap(size, 2.0).toImage());
    }
}

void TestIcons::windowShowsTheProgramIcon_data()
{
    QTest::addColumn<bool>("shown");
    QTest::newRow("window on show") << true;
    QTest::newRow("window not shown") << false;
}

// Looked up from the event loop: after the first paint of a window on show, at once for one that is not.
void TestIcons::windowShowsTheProgramIcon()
{
    QFETCH(bool, shown);
    ProgramFolder folder({}, QSize(10, 10));
    CMainFrame frame(nullptr, folder.root.path());
    frame.setAttribute(Qt::WA_DeleteOnClose, false);
    if (shown) {
        frame.show();
        QVERIFY(QTest::qWaitForWindowExposed(&frame));
    }
    const QIcon window = IconStrip::Load({QStringLiteral("quillory")}).constFirst();
    QTRY_COMPARE(frame.windowIcon().pixmap(QSize(32, 32), 2.0).toImage(),
                 window.pixmap(QSize(32, 32), 2.0).toImage());
}

void TestIcons::standOutFromTheWindow_data()
{
    QTest::addColumn<QPalette>("palette");
    QTest::newRow("light theme") << Palette(QColor(0xef, 0xef, 0xef), Qt::black);
    QTest::newRow("dark theme") << Palette(QColor(0x2b, 0x2b, 0x2b), QColor(0xee, 0xee, 0xee));
}

void TestIcons::standOutFromTheWindow()
{
    QFETCH(QPalette, palette);

    const QPalette before = QGuiApplication::palette();
    QGuiApplication::setPalette(palette);
    const QColor window = palette.color(QPalette::Window);
    QStringList faint;
    for (const QStringList& names : {kTools, kStyle, kMain, kFtp, kMoreAcross, kMoreDown}) {
        const QList<QIcon> icons = IconStrip::Load(names);
        for (int i = 0; i < icons.size(); ++i) {
            // A drawing is seen by its lines or by what they surround: most of one or the other stands out.
            const Visibility shares = VisibleShares(icons[i], window);
            if (std::max(shares.body, shares.outline) < 0.5)
                faint.append(QStringLiteral("%1 (%2 %, outline %3 %)")
                                 .arg(names[i])
                                 .arg(qRound(shares.body * 100))
                                 .arg(qRound(shares.outline * 100)));
        }
    }
    QGuiApplication::setPalette(before);
    QVERIFY2(faint.isEmpty(), qPrintable(faint.join(QStringLiteral(", "))));
}

QTEST_MAIN(TestIcons)
#include "tst_icons.moc"
