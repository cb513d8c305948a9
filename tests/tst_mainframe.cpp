// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CMainFrame.h"
#include "app/CObjectListBox.h"
#include "canvas/CDesignWnd.h"
#include "canvas/DesignTool.h"
#include "gallery/CImagesPreview.h"
#include "gallery/CPictureFolders.h"
#include "model/CAreaObject.h"
#include "model/LinkProperties.h"
#include "platform/ScreenDpi.h"
#include "properties/CFontCombo.h"
#include "properties/CSizeCombo.h"
#include "res/CommandIds.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStatusTipEvent>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QtTest>

#include "tests/ProgramFolder.h"

// Lets the shape be a column of areaButtonDropsDownItsShapes_data().
Q_DECLARE_METATYPE(AreaShape)

class TestMainFrame : public QObject
{
    Q_OBJECT
private slots:
    // The pixel sizes in this test hold for 96 dots per inch, where 9 points are 9 * 96 / 72 = 12
    // pixels, so the value is set before the first window is built.
    void initTestCase() { SetScreenDpi(96); }
    void init();
    void cleanup();

    void laysOutChildren_data();
    void laysOutChildren();
    void followsTheDesktopFont_data();
    void followsTheDesktopFont();
    void listsPictureFiles();
    void disablesToolsWithoutPicture();
    void startsNewDesignOnChosenPicture();
    void drawMenuChecksTheTool();
    void areaButtonDropsDownItsShapes_data();
    void areaButtonDropsDownItsShapes();
    void pictureButtonBesideTheTools();
    void deleteInListWithoutSelectionDoesNothing();
    void deleteInListRemovesObject();
    void selectingInListSelectsOnCanvas();
    void tooltipsComeFromStringTable_data();
    void tooltipsComeFromStringTable();
    void statusBarShowsPromptsAndReady();
    void focusGoesToCanvas();
    void refusedDesignIsTraced();

private:
    // Both are made by init() and deleted by cleanup() around every test function and every data
    // row, so no row sees the designs or settings of another.
    ProgramFolder* m_folder = nullptr;
    CMainFrame* m_frame = nullptr;
};

void TestMainFrame::init()
{
    // One extension is in capitals on purpose: listsPictureFiles() expects both files to be found.
    m_folder = new ProgramFolder({{QStringLiteral("Blue.png"), QColor(40, 120, 200)},
                                  {QStringLiteral("Orange.JPG"), QColor(200, 120, 40)}},
                                 QSize(1000, 700));
    m_frame = new CMainFrame(nullptr, m_folder->root.path());
    // Designs made here are thrown away unsaved without the question that would wait for an answer.
    m_frame->SetSaveQuestion([] { return QMessageBox::Discard; });
    // cleanup() deletes the window; closing it must not do so first.
    m_frame->setAttribute(Qt::WA_DeleteOnClose, false);
    // The link areas made here would otherwise wait for an answer from the modal link dialog.
    m_frame->Canvas()->SetLinkDialogRunner([](LinkProperties&) { return false; });
    m_frame->show();
    // The tests send mouse clicks and compare geometry, which need a window that is really on
    // screen.
    QVERIFY(QTest::qWaitForWindowExposed(m_frame));
}

void TestMainFrame::cleanup()
{
    // The window goes before the folder it was built on. QtTest calls this after a failed test as
    // well, so nothing is carried into the next row.
    delete m_frame;
    delete m_folder;
}

void TestMainFrame::laysOutChildren_data()
{
    // The size is that of the central widget, not of the whole window, and the geometry is
    // relative to the child's own parent.
    QTest::addColumn<QSize>("clientSize");
    QTest::addColumn<QString>("child");
    QTest::addColumn<QRect>("geometry");

    // The toolbar and the top panel span the width; below them the left panel and the canvas share
    // the height, the object list above the two buttons; the small toolbars keep their places.
    QTest::newRow("narrow mainToolbar") << QSize(800, 560) << "mainToolbar" << QRect(0, 0, 800, 24);
    QTest::newRow("narrow topPanel") << QSize(800, 560) << "topPanel" << QRect(0, 24, 800, 130);
    // The canvas takes what the panels leave: its top is 24 + 130 = 154, its height 560 - 154 =
    // 406 and its width 800 - 150 = 650.
    QTest::newRow("narrow canvas") << QSize(800, 560) << "canvas" << QRect(150, 154, 650, 406);
    QTest::newRow("narrow leftPanel") << QSize(800, 560) << "leftPanel" << QRect(0, 154, 150, 406);
    // The list ends 35 pixels above the panel's bottom: 406 - 35 = 371. Those 35 are a gap of 5, a
    // button of 22 and 8 below it.
    QTest::newRow("narrow objectList") << QSize(800, 560) << "objectList" << QRect(5, 0, 140, 371);
    QTest::newRow("narrow publishButton") << QSize(800, 560) << "publishButton" << QRect(5, 376, 68, 22);
    // Across the panel: margin 5, button 68, gap 4, button 68, margin 5, together 150.
    QTest::newRow("narrow previewButton") << QSize(800, 560) << "previewButton" << QRect(77, 376, 68, 22);
    QTest::newRow("narrow gallery") << QSize(800, 560) << "gallery" << QRect(5, 6, 790, 94);
    // Under the gallery, which ends at 6 + 94 = 100, comes a gap of 5, so both small toolbars
    // start at 105. The second begins at 5 + 141 + 5 = 151.
    QTest::newRow("narrow toolsToolbar") << QSize(800, 560) << "toolsToolbar" << QRect(5, 105, 141, 23);
    QTest::newRow("narrow styleToolbar") << QSize(800, 560) << "styleToolbar" << QRect(151, 105, 489, 23);
    QTest::newRow("wide mainToolbar") << QSize(1600, 1000) << "mainToolbar" << QRect(0, 0, 1600, 24);
    QTest::newRow("wide topPanel") << QSize(1600, 1000) << "topPanel" << QRect(0, 24, 1600, 130);
    QTest::newRow("wide canvas") << QSize(1600, 1000) << "canvas" << QRect(150, 154, 1450, 846);
    QTest::newRow("wide leftPanel") << QSize(1600, 1000) << "leftPanel" << QRect(0, 154, 150, 846);
    // Only the height differs from the narrow rows: 1000 - 154 = 846 for the panel and 846 - 35 =
    // 811 for the list, which puts the buttons at 816.
    QTest::newRow("wide objectList") << QSize(1600, 1000) << "objectList" << QRect(5, 0, 140, 811);
    QTest::newRow("wide publishButton") << QSize(1600, 1000) << "publishButton" << QRect(5, 816, 68, 22);
    QTest::newRow("wide previewButton") << QSize(1600, 1000) << "previewButton" << QRect(77, 816, 68, 22);
    QTest::newRow("wide gallery") << QSize(1600, 1000) << "gallery" << QRect(5, 6, 1590, 94);
    QTest::newRow("wide toolsToolbar") << QSize(1600, 1000) << "toolsToolbar" << QRect(5, 105, 141, 23);
    QTest::newRow("wide styleToolbar") << QSize(1600, 1000) << "styleToolbar" << QRect(151, 105, 489, 23);
    QTest::newRow("tall mainToolbar") << QSize(900, 1200) << "mainToolbar" << QRect(0, 0, 900, 24);
    QTest::newRow("tall topPanel") << QSize(900, 1200) << "topPanel" << QRect(0, 24, 900, 130);
    QTest::newRow("tall canvas") << QSize(900, 1200) << "canvas" << QRect(150, 154, 750, 1046);
    QTest::newRow("tall leftPanel") << QSize(900, 1200) << "leftPanel" << QRect(0, 154, 150, 1046);
    // The same sums for the tall window: 1200 - 154 = 1046, then 1046 - 35 = 1011, and the buttons
    // at 1016.
    QTest::newRow("tall objectList") << QSize(900, 1200) << "objectList" << QRect(5, 0, 140, 1011);
    QTest::newRow("tall publishButton") << QSize(900, 1200) << "publishButton" << QRect(5, 1016, 68, 22);
    QTest::newRow("tall previewButton") << QSize(900, 1200) << "previewButton" << QRect(77, 1016, 68, 22);
    QTest::newRow("tall gallery") << QSize(900, 1200) << "gallery" << QRect(5, 6, 890, 94);
    QTest::newRow("tall toolsToolbar") << QSize(900, 1200) << "toolsToolbar" << QRect(5, 105, 141, 23);
    QTest::newRow("tall styleToolbar") << QSize(900, 1200) << "styleToolbar" << QRect(151, 105, 489, 23);
}

void TestMainFrame::laysOutChildren()
{
    QFETCH(QSize, clientSize);
    QFETCH(QString, child);
    QWidget* client = m_frame->centralWidget();
    // Only the whole window can be resized, so it grows or shrinks by what the client area lacks.
    // A client 700 wide that should be 800 makes the window 100 wider, whatever its borders and
    // menu bar take.
    m_frame->resize(m_frame->size() + clientSize - client->size());
    // The window system may apply the new size later, so this waits for it before the children are
    // measured.
    QTRY_COMPARE(client->size(), clientSize);

    auto* widget = m_frame->findChild<QWidget*>(child);
    QVERIFY(widget);
    // QTEST compares with the "geometry" column of the current row.
    QTEST(widget->geometry(), "geometry");
}

namespace {

// The desktop's font for one test; the one before comes back however the test ends.
struct DesktopFont
{
    // The member saved is initialised before this body runs, so it holds the font from before the
    // change.
    explicit DesktopFont(int pixels)
    {
        QFont font = saved;
        font.setPixelSize(pixels);
        QApplication::setFont(font);
    }
    // A failing check returns from the test function, which still destroys this local and so
    // restores the font for the tests after it.
    ~DesktopFont() { QApplication::setFont(saved); }
    const QFont saved = QApplication::font();
};

// The label's whole text inside the widget, with room for the frame around it.
bool TextFits(const QWidget* widget, const QString& text)
{
    // A text 60 pixels wide in a font 14 high needs a widget of at least 68 by 18.
    const QFontMetrics metrics = widget->fontMetrics();
    return metrics.horizontalAdvance(text) <= widget->width() - 8 && metrics.height() <= widget->height() - 4;
}

} // namespace

void TestMainFrame::followsTheDesktopFont_data()
{
    QTest::addColumn<int>("pixels");
    QTest::addColumn<bool>("beforeStart");
    QTest::addColumn<int>("shownPixels");
    // Whether buttons and panels must exceed their classic sizes (68 by 22, 150 wide, 130 high) or
    // keep exactly to them.
    QTest::addColumn<bool>("grows");
    QTest::addColumn<int>("facePixels");

    // A small desktop font is raised to the classic 13-pixel cell (11 pixels for these faces); the
    // classic sizes are the least the buttons, lists and panels get.
    // The font list shows each face at 9 points (12 pixels) or more.
    QTest::newRow("small, at start") << 7 << true << 11 << false << 12;
    QTest::newRow("small, while shown") << 7 << false << 11 << false << 12;
    // 28 is above both minimums, so the controls and the faces in the font list are expected to
    // use it unchanged.
    QTest::newRow("large, at start") << 28 << true << 28 << true << 28;
    QTest::newRow("large, while shown") << 28 << false << 28 << true << 28;
}

void TestMainFrame::followsTheDesktopFont()
{
    QFETCH(int, pixels);
    QFETCH(bool, beforeStart);
    QFETCH(int, shownPixels);
    QFETCH(bool, grows);
    QFETCH(int, facePixels);

    // Set before the branch below: a window built there starts with this font, while the one
    // init() already shows has to react to the change.
    const DesktopFont desktop(pixels);
    if (beforeStart) {
        // The window from init() was built under the old font, so it is replaced; cleanup() then
        // deletes the new one. The link dialog runner is not set again, as this test creates no
        // areas.
        delete m_frame;
        m_frame = new CMainFrame(nullptr, m_folder->root.path());
        m_frame->SetSaveQuestion([] { return QMessageBox::Discard; });
        m_frame->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_frame));
    }
    QWidget* client = m_frame->centralWidget();
    m_frame->resize(m_frame->size() + QSize(900, 600) - client->size());
    QPushButton* publish = m_frame->PublishButton();
    QPushButton* preview = m_frame->PreviewButton();
    const QList<QWidget*> following = {m_frame->ObjectList(), publish, preview, m_frame->FontList(),
                                       m_frame->SizeList()};
    // QFontInfo gives the size really in use, not the one asked for. Each widget is polled because
    // a shown window hears of the new font through events.
    for (QWidget* widget : following)
        QTRY_COMPARE(QFontInfo(widget->font()).pixelSize(), shownPixels);

    auto* leftPanel = m_frame->findChild<QWidget*>(QStringLiteral("leftPanel"));
    auto* topPanel = m_frame->findChild<QWidget*>(QStringLiteral("topPanel"));
    auto* styleToolbar = m_frame->findChild<QWidget*>(QStringLiteral("styleToolbar"));
    // Laid out again once the new font is in place.
    QTRY_VERIFY(TextFits(publish, publish->text()));
    // No waiting is needed here: the check above already waited until the layout was done.
    QVERIFY(TextFits(preview, preview->text()));
    // The two lists have different classes, and a braced list in a for loop needs one element
    // type, hence the casts.
    for (QComboBox* list :
         {static_cast<QComboBox*>(m_frame->FontList()), static_cast<QComboBox*>(m_frame->SizeList())})
        QVERIFY2(list->fontMetrics().height() <= list->height() - 4, qPrintable(list->objectName()));
    // Compared with a flag, so the test works both ways: a large font must enlarge the button and
    // a small one must not.
    QCOMPARE(publish->width() > 68, grows);
    QCOMPARE(publish->height() > 22, grows);
    QCOMPARE(leftPanel->width() > 150, grows);
    QCOMPARE(topPanel->height() > 130, grows);
    // Together with the comparisons above, this pins the button to exactly 68 by 22 when grows is
    // false.
    QVERIFY(publish->width() >= 68 && publish->height() >= 22);

    // Nothing overlaps and nothing is cut off by its panel.
    QCOMPARE(preview->size(), publish->size());
    // QRect::right() is the last column inside the rectangle, left + width - 1, so a strict "less
    // than" means that the two buttons share no column.
    QVERIFY(publish->geometry().right() < preview->geometry().left());
    QVERIFY(preview->geometry().right() < leftPanel->width());
    QVERIFY(m_frame->ObjectList()->geometry().bottom() < publish->geometry().top());
    QVERIFY(publish->geometry().bottom() < leftPanel->height());
    // The canvas must touch the panel without gap or overlap: for a panel 150 wide, right() is 149
    // and the canvas starts at 150.
    QCOMPARE(m_frame->Canvas()->geometry().left(), leftPanel->geometry().right() + 1);
    QCOMPARE(m_frame->Canvas()->geometry().top(), topPanel->geometry().bottom() + 1);
    QVERIFY(m_frame->SizeList()->geometry().bottom() < styleToolbar->height());
    QVERIFY(styleToolbar->geometry().bottom() < topPanel->height());

    CFontCombo* faces = m_frame->FontList();
    // With an empty list the loop below would check nothing and pass, so this first waits for
    // entries.
    QTRY_VERIFY(faces->count() > 0);
    for (int i = 0; i < faces->count(); ++i)
        QCOMPARE(faces->itemData(i, Qt::FontRole).value<QFont>().pixelSize(), facePixels);
}

void TestMainFrame::listsPictureFiles()
{
    QTemporaryDir folder;
    // The cases are capitals and mixed case, another type, no extension, a picture extension that
    // is not the last one, and a name that consists of an extension alone.
    for (const char* name : {"a.JPG", "b.jpeg", "c.txt", "d", "f.Gif", "g.png.txt", ".bmp"}) {
        QFile file(folder.filePath(QLatin1String(name)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    // A folder with a picture's name must not be listed; it is absent from the expected names.
    QVERIFY(QDir(folder.path()).mkdir(QStringLiteral("e.png")));

    QStringList names = CPictureFolders::ListPictureFiles(folder.path());
    // The order of the listing is not part of the test, so both lists are sorted before they are
    // compared.
    names.sort();
    QCOMPARE(names, QStringList({".bmp", "a.JPG", "b.jpeg", "f.Gif"}));
    // A folder that does not exist gives an empty list, not an error.
    QVERIFY(CPictureFolders::ListPictureFiles(folder.filePath(QStringLiteral("missing"))).isEmpty());

    // The window's own list holds the two pictures init() put into the program folder.
    QStringList programPictures = m_frame->PictureFiles();
    programPictures.sort();
    QCOMPARE(programPictures, QStringList({"Blue.png", "Orange.JPG"}));
}

void TestMainFrame::disablesToolsWithoutPicture()
{
    for (int id : {Id::DrawArrow, Id::DrawRectangle, Id::DrawText})
        QVERIFY(!m_frame->ToolbarAction(id)->isEnabled());
    for (int id : {32777, 32778, 32779, Id::Preview, Id::Publish})
        QVERIFY(!m_frame->MenuAction(id)->isEnabled());
    QVERIFY(!m_frame->PublishButton()->isEnabled());
    QVERIFY(!m_frame->PreviewButton()->isEnabled());
    // The toolbar's Publish and Preview stay enabled while the menu items of the same ids are
    // disabled, so toolbar and menu must use separate actions here, unlike the shared picture
    // action.
    QVERIFY(m_frame->ToolbarAction(Id::Publish)->isEnabled());
    QVERIFY(m_frame->ToolbarAction(Id::Preview)->isEnabled());
    // Walks the ids as numbers, so the style commands from StyleBold to StyleTextColor must stay
    // consecutive.
    for (int id = Id::StyleBold; id <= Id::StyleTextColor; ++id)
        QVERIFY(!m_frame->ToolbarAction(id)->isEnabled());
}

void TestMainFrame::startsNewDesignOnChosenPicture()
{
    // Called directly, without a click in the gallery. From here on the canvas has a picture, and
    // the commands that were disabled without one become available.
    m_frame->OnPictureChosen(QStringLiteral("Blue.png"));
    QVERIFY(m_frame->Canvas()->HasPicture());
    QVERIFY(m_frame->ToolbarAction(Id::DrawArrow)->isChecked());
    QVERIFY(m_frame->PublishButton()->isEnabled());
    QVERIFY(m_frame->MenuAction(32778)->isEnabled());

    // Objects made on the first design are numbered on.
    m_frame->Canvas()->SetTool(DesignTool::Area);
    QTest::mouseClick(m_frame->Canvas()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    // The tool is chosen again before the second click, so the test does not depend on whether it
    // outlasts the first object.
    m_frame->Canvas()->SetTool(DesignTool::Area);
    QTest::mouseClick(m_frame->Canvas()->viewport(), Qt::LeftButton, {}, QPoint(200, 200));
    QCOMPARE(m_frame->ObjectList()->count(), 2);

    // A second picture starts a new design: the question set in init() answers Discard, then list
    // and document must be empty and the tool back on Select.
    m_frame->OnPictureChosen(QStringLiteral("Orange.JPG"));
    QCOMPARE(m_frame->ObjectList()->count(), 0);
    QCOMPARE(m_frame->Canvas()->GetDocument().Objects().GetCount(), 0);
    QCOMPARE(m_frame->Canvas()->GetTool(), DesignTool::Select);
    m_frame->Canvas()->SetTool(DesignTool::Area);
    QTest::mouseClick(m_frame->Canvas()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    // Two links existed before the change, so numbering carried over from the old design would
    // show "Link #3" here.
    QCOMPARE(m_frame->ObjectList()->item(0)->text(), QStringLiteral("Link #1"));
}

void TestMainFrame::drawMenuChecksTheTool()
{
    m_frame->OnPictureChosen(QStringLiteral("Blue.png"));
    // The menu item must set the canvas tool and also move the check mark, on the toolbar as well
    // as in the menu.
    m_frame->MenuAction(32778)->trigger();
    QCOMPARE(m_frame->Canvas()->GetTool(), DesignTool::Area);
    QVERIFY(!m_frame->ToolbarAction(Id::DrawArrow)->isChecked());
    QVERIFY(m_frame->ToolbarAction(Id::DrawRectangle)->isChecked());
    QVERIFY(!m_frame->ToolbarAction(Id::DrawText)->isChecked());
    QVERIFY(m_frame->MenuAction(32778)->isChecked());
    QVERIFY(!m_frame->MenuAction(32777)->isChecked());

    // A toolbar click goes the same way.
    m_frame->ToolbarAction(Id::DrawText)->trigger();
    QCOMPARE(m_frame->Canvas()->GetTool(), DesignTool::Text);
    QVERIFY(!m_frame->ToolbarAction(Id::DrawRectangle)->isChecked());
    QVERIFY(m_frame->ToolbarAction(Id::DrawText)->isChecked());
}

void TestMainFrame::areaButtonDropsDownItsShapes_data()
{
    QTest::addColumn<int>("commandId");
    QTest::addColumn<AreaShape>("shape");
    QTest::newRow("circle") << int(Id::DrawCircle) << AreaShape::Circle;
    QTest::newRow("polygon") << int(Id::DrawPolygon) << AreaShape::Poly;
    QTest::newRow("rectangle") << int(Id::DrawRectangle) << AreaShape::Rect;
}

void TestMainFrame::areaButtonDropsDownItsShapes()
{
    QFETCH(int, commandId);
    QFETCH(AreaShape, shape);
    m_frame->OnPictureChosen(QStringLiteral("Blue.png"));
    // Another outline first, so that every row changes it.
    m_frame->Canvas()->SetAreaShape(shape == AreaShape::Circle ? AreaShape::Poly : AreaShape::Circle);
    // The toolbar creates the button for the action itself, so it can only be reached through
    // widgetForAction().
    auto* button =
        qobject_cast<QToolButton*>(m_frame->findChild<QToolBar*>(QStringLiteral("toolsToolbar"))
                                       ->widgetForAction(m_frame->ToolbarAction(Id::DrawRectangle)));
    QVERIFY(button && button->menu());
    QList<int> ids;
    // Stays null if no entry has the row's id. The comparison of ids below fails first in that
    // case, so trigger() is never called on null.
    QAction* chosen = nullptr;
    for (QAction* action : button->menu()->actions()) {
        ids.append(action->data().toInt());
        if (action->data().toInt() == commandId)
            chosen = action;
    }
    // The inner parentheses keep the commas of the list from being read as separate macro
    // arguments.
    QCOMPARE(ids, (QList<int>{Id::DrawRectangle, Id::DrawCircle, Id::DrawPolygon}));
    chosen->trigger();
    QCOMPARE(m_frame->Canvas()->GetTool(), DesignTool::Area);
    QCOMPARE(m_frame->Canvas()->GetAreaShape(), shape);
    // Exactly one of the three shapes may be checked in the menu, the one just chosen.
    for (int id : {int(Id::DrawRectangle), int(Id::DrawCircle), int(Id::DrawPolygon)})
        QCOMPARE(m_frame->MenuAction(id)->isChecked(), id == commandId);
}

// The toolbar's picture button is the Draw menu's item: one action, so both place a picture file alike.
void TestMainFrame::pictureButtonBesideTheTools()
{
    auto* tools = m_frame->findChild<QToolBar*>(QStringLiteral("toolsToolbar"));
    QList<int> ids;
    for (const QAction* action : tools->actions())
        ids.append(action->data().toInt());
    // Checks the order as well as the contents, since the list follows the toolbar from left to
    // right.
    QCOMPARE(ids, (QList<int>{Id::DrawArrow, Id::DrawRectangle, Id::DrawText, Id::DrawButton, Id::DrawShape,
                              Id::InsertPicture}));
    QAction* button = m_frame->ToolbarAction(Id::InsertPicture);
    QCOMPARE(button, m_frame->MenuAction(Id::InsertPicture));
    // Found by its English caption, mnemonic included; if no title matches, the pointer stays null
    // and the check below fails.
    QMenu* draw = nullptr;
    for (QAction* title : m_frame->menuBar()->actions())
        if (title->text() == QLatin1String("&Draw"))
            draw = title->menu();
    QVERIFY(draw && draw->actions().contains(button));
    QVERIFY(!button->icon().isNull());
    auto* toolButton = qobject_cast<QToolButton*>(tools->widgetForAction(button));
    QVERIFY(toolButton);
    QCOMPARE(toolButton->size(), QSize(23, 22));
    // A button past the toolbar's edge would exist but be cut off, which its size alone does not
    // show.
    QVERIFY(toolButton->geometry().right() < tools->width());
    // The button shows an icon, so a screen reader depends on this name.
    QAccessibleInterface* accessible = QAccessible::queryAccessibleInterface(toolButton);
    QVERIFY(accessible);
    QCOMPARE(accessible->text(QAccessible::Name), QStringLiteral("Picture"));
    // No picture has been chosen yet, so nothing can be placed; the same button is expected to be
    // enabled after OnPictureChosen().
    QVERIFY(!toolButton->isEnabled());

    QList<CMainFrame::FileChoice> asked;
    // Answers in place of the file dialog and records what was asked for. It refers to a local
    // list, so it may be called only while this test runs.
    m_frame->SetFileChooser([this, &asked](CMainFrame::FileChoice choice) {
        asked.append(choice);
        return m_folder->root.filePath(QStringLiteral("CustomImages/Orange.JPG"));
    });
    m_frame->OnPictureChosen(QStringLiteral("Blue.png"));
    QVERIFY(toolButton->isEnabled());
    QTest::mouseClick(toolButton, Qt::LeftButton);
    // popup() returns at once, where exec() would block here before the key could be sent.
    draw->popup(m_frame->mapToGlobal(QPoint(0, 0)));
    QVERIFY(QTest::qWaitForWindowExposed(draw));
    draw->setActiveAction(button);
    QTest::keyClick(draw, Qt::Key_Return);
    // One entry from the mouse click and one from the menu, both the same kind of request.
    QCOMPARE(asked, (QList<CMainFrame::FileChoice>{CMainFrame::FileChoice::PlacePicture,
                                                   CMainFrame::FileChoice::PlacePicture}));
    QCOMPARE(m_frame->ObjectList()->count(), 2);
    QCOMPARE(m_frame->ObjectList()->item(0)->text(), QStringLiteral("Picture #1"));
    QCOMPARE(m_frame->ObjectList()->item(1)->text(), QStringLiteral("Picture #2"));
}

void TestMainFrame::deleteInListWithoutSelectionDoesNothing()
{
    m_frame->OnPictureChosen(QStringLiteral("Blue.png"));
    m_frame->Canvas()->SetTool(DesignTool::Area);
    QTest::mouseClick(m_frame->Canvas()->viewport(), Qt::LeftButton, {}, QPoint(20, 20));
    // A newly created object is selected, so the selection has to be cleared to reach the case
    // under test.
    m_frame->Canvas()->SetSelection(nullptr);
    // The list must follow the canvas; a selected row left here would make the Delete below remove
    // the object.
    QVERIFY(m_frame->ObjectList()->selectedItems().isEmpty());

    m_frame->ObjectList()->setFocus();
    QTest::keyClick(m_frame->ObjectList(), Qt::Key_Delete);
    QCOMPARE(m_frame->ObjectList()->count(), 1);
    QCOMPARE(m_frame->Canvas()->GetDocument().Objects().GetCount(), 1);
}

void TestMainFrame::deleteInListRemovesObject()
{
    m_frame->OnPictureChosen(QStringLiteral("Blue.png"));
    for (QPoint at : {QPoint(20, 20), QPoint(300, 300)}) {
        m_frame->Canvas()->SetTool(DesignTool::Area);
        QTest::mouseClick(m_frame->Canvas()->viewport(), Qt::LeftButton, {}, at);
    }
    // Creating selects the new object, and the list follows.
    QCOMPARE(m_frame->ObjectList()->currentRow(), 1);

    // Deletes the second object, which is still selected from its creation, so "Link #1" remains
    // and nothing is selected afterwards.
    QTest::keyClick(m_frame->ObjectList(), Qt::Key_Delete);
    QCOMPARE(m_frame->ObjectList()->count(), 1);
    QCOMPARE(m_frame->ObjectList()->item(0)->text(), QStringLiteral("Link #1"));
    QCOMPARE(m_frame->Canvas()->GetDocument().Objects().GetCount(), 1);
    QCOMPARE(m_frame->Canvas()->GetSelectedObject(), nullptr);
}

void TestMainFrame::selectingInListSelectsOnCanvas()
{
    m_frame->OnPictureChosen(QStringLiteral("Blue.png"));
    // After the loop the second object is selected, so the click on the first entry really has to
    // change the selection.
    for (QPoint at : {QPoint(20, 20), QPoint(300, 300)}) {
        m_frame->Canvas()->SetTool(DesignTool::Area);
        QTest::mouseClick(m_frame->Canvas()->viewport(), Qt::LeftButton, {}, at);
    }
    CObjectListBox* list = m_frame->ObjectList();
    const QRect firstEntry = list->visualItemRect(list->item(0));
    // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not to
    // the list itself.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, firstEntry.center());
    // Row 0 of the list and index 0 of the document must mean the same object.
    QCOMPARE(m_frame->Canvas()->GetSelectedObject(), m_frame->Canvas()->GetDocument().Objects().GetAt(0));
    QCOMPARE(list->currentRow(), 0);
}

void TestMainFrame::tooltipsComeFromStringTable_data()
{
    QTest::addColumn<int>("commandId");
    QTest::addColumn<QString>("tooltip");
    // QtTest turns a plain string literal into a QString for a column of that type.
    QTest::newRow("select") << int(Id::DrawArrow) << "Select";
    QTest::newRow("area") << int(Id::DrawRectangle) << "Area map object";
    QTest::newRow("text") << int(Id::DrawText) << "Text object";
    QTest::newRow("picture") << int(Id::InsertPicture) << "Picture";
    QTest::newRow("bold") << int(Id::StyleBold) << "Bold text";
    QTest::newRow("strikeout") << int(Id::StyleStrikeOut) << "Strikeout text";
    QTest::newRow("colour") << int(Id::StyleTextColor) << "Foreground text color";
    QTest::newRow("publish") << int(Id::Publish) << "Publish";
    QTest::newRow("preview") << int(Id::Preview) << "Preview";
}

void TestMainFrame::tooltipsComeFromStringTable()
{
    QFETCH(int, commandId);
    QFETCH(QString, tooltip);
    QCOMPARE(m_frame->ToolbarAction(commandId)->toolTip(), tooltip);
}

void TestMainFrame::statusBarShowsPromptsAndReady()
{
    QCOMPARE(m_frame->MessagePane()->text(), QStringLiteral("Ready"));
    QStatusTipEvent prompt(m_frame->MenuAction(Id::AppExit)->statusTip());
    // Qt sends such an event when the pointer rests on a menu item. sendEvent() handles it at once
    // and does not take ownership, so the event may live on the stack.
    QApplication::sendEvent(m_frame, &prompt);
    QCOMPARE(m_frame->MessagePane()->text(), QStringLiteral("Quit the application"));
    // An empty tip means that the pointer has left the item, and the pane must fall back to
    // "Ready". The braces matter: with round ones the line would declare a function.
    QStatusTipEvent none{QString()};
    QApplication::sendEvent(m_frame, &none);
    QCOMPARE(m_frame->MessagePane()->text(), QStringLiteral("Ready"));
}

namespace {

struct LogLine
{
    // A copy of the bytes, because the context's pointer need not stay valid after the handler
    // returns.
    QByteArray category;
    QtMsgType type;
    QString text;
};
// Global because a Qt message handler is a plain function pointer: the lambda installed below
// cannot capture a local list.
QList<LogLine> g_logged;

} // namespace

void TestMainFrame::refusedDesignIsTraced()
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("broken.quillory"));
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly) && file.write("not an archive") > 0);
    // Closing writes the buffered bytes to disk; otherwise OpenDesign() could find an empty file.
    file.close();
    QStringList reported;
    // Collects the texts that would otherwise be shown to the user, so the refusal can be counted.
    m_frame->SetMessageReporter([&reported](const QString& text) { reported.append(text); });

    g_logged.clear();
    const QtMessageHandler previous =
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext& context, const QString& text) {
            g_logged.append({QByteArray(context.category), type, text});
        });
    const bool opened = m_frame->OpenDesign(path);
    // Put back before the first check, because a failing check returns at once and would leave the
    // test's handler installed for the rest of the run.
    qInstallMessageHandler(previous);

    QVERIFY(!opened);
    // The user is told once, no more and no less.
    QCOMPARE(reported.size(), 1);
    // Searches all the lines, since opening may log other messages too. One must match in
    // category, warning level and the full path.
    const auto traced = std::find_if(g_logged.cbegin(), g_logged.cend(), [&path](const LogLine& line) {
        return line.category == "quillory.design" && line.type == QtWarningMsg && line.text.contains(path);
    });
    QVERIFY2(traced != g_logged.cend(), "no warning under quillory.design names the file");
}

void TestMainFrame::focusGoesToCanvas()
{
    // Gives the focus to the list first, so that the test cannot pass on focus the canvas already
    // had.
    m_frame->ObjectList()->setFocus();
    m_frame->activateWindow();
    m_frame->setFocus();
    // A scroll area may hold the focus itself or in its viewport, so either counts. Activation
    // takes effect later, hence the waiting.
    QTRY_VERIFY(m_frame->Canvas()->hasFocus() || m_frame->Canvas()->viewport()->hasFocus());
}

QTEST_MAIN(TestMainFrame)
#include "tst_mainframe.moc"
