// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CMainFrame.h"
#include "app/CObjectListBox.h"
#include "canvas/CDesignWnd.h"
#include "gallery/CImagesPreview.h"
#include "model/CAreaObject.h"
#include "model/CTextObject.h"
#include "platform/ScreenDpi.h"
#include "properties/CFontCombo.h"
#include "publish/CPublishDlg.h"

#include <QAccessible>
#include <QFileInfo>
#include <QPushButton>
#include <QtTest>

#include "tests/DesignerWindow.h"

namespace {

// Qt builds the interface on the first query, caches it and keeps ownership of it, so the callers
// hold a plain pointer and do not delete it. A null result aborts the run here, which lets every
// caller use the pointer without a check of its own.
QAccessibleInterface* Interface(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    if (!iface)
        qFatal("no accessible interface for %s", qPrintable(object->objectName()));
    return iface;
}

// The children of role, by name, as a screen reader walks the tree.
QStringList ChildNames(QAccessibleInterface* parent, QAccessible::Role role)
{
    QStringList names;
    for (int i = 0; i < parent->childCount(); ++i) {
        // A null child is passed over instead of being dereferenced. Names are collected in index
        // order, so a caller comparing whole lists also checks the order of the children.
        QAccessibleInterface* child = parent->child(i);
        if (child && child->role() == role)
            names << child->text(QAccessible::Name);
    }
    return names;
}

// Finds the first direct child whose name matches exactly, without going down to grandchildren,
// and gives null when there is none. The names of canvas objects contain their position and size,
// so a name looked up here stops matching once the object is moved or resized.
QAccessibleInterface* ChildNamed(QAccessibleInterface* parent, const QString& name)
{
    for (int i = 0; i < parent->childCount(); ++i) {
        QAccessibleInterface* child = parent->child(i);
        if (child && child->text(QAccessible::Name) == name)
            return child;
    }
    return nullptr;
}

} // namespace

// Every test starts from a window of its own: Qt Test calls init and cleanup around each test
// function and, where there is a data table, around each of its rows. Selection, focus or objects
// left by one row therefore cannot reach the next.
class TestAccessibility : public QObject
{
    Q_OBJECT
private slots:
    // Qt sends accessibility events only to a platform bridge, which the offscreen platform has not:
    // what a screen reader finds is read from the tree itself.
    void initTestCase() { SetScreenDpi(96); }
    void init();
    void cleanup();

    void controlsHaveNames_data();
    void controlsHaveNames();
    void wizardButtonsSayWhereTheyGo_data();
    void wizardButtonsSayWhereTheyGo();
    void galleryListsItsPictures_data();
    void galleryListsItsPictures();
    void canvasObjectsAreChildren_data();
    void canvasObjectsAreChildren();
    void focusFollowsTheSelection();
    void changedAndDeletedObjectsFollow();
    void itemsGoWithTheWindow();

private:
    // Held by pointer so that a test can close the window halfway and open another, as
    // itemsGoWithTheWindow does. It is set from init to cleanup.
    std::unique_ptr<DesignerWindow> m_window;
};

void TestAccessibility::init()
{
    m_window = std::make_unique<DesignerWindow>();
}

// Runs also when a failed check has made the test function return early, so the window is
// destroyed before the next one is built. Resetting an empty pointer does nothing.
void TestAccessibility::cleanup()
{
    m_window.reset();
}

void TestAccessibility::controlsHaveNames_data()
{
    // The first column is the object name used to find the widget. The other two are what QTEST
    // compares by column name with the role and name read from the accessibility tree.
    QTest::addColumn<QString>("control");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");

    QTest::newRow("object list") << "objectList" << QAccessible::List << "Design objects";
    QTest::newRow("font list") << "fontList" << QAccessible::ComboBox << "Font";
    QTest::newRow("size list") << "sizeList" << QAccessible::ComboBox << "Font size";
    QTest::newRow("Publish") << "publishButton" << QAccessible::Button << "Publish";
    QTest::newRow("Preview") << "previewButton" << QAccessible::Button << "Preview";
    QTest::newRow("gallery") << "gallery" << QAccessible::List << "Background pictures";
    QTest::newRow("gallery's left arrow") << "leftButton" << QAccessible::Button << "Scroll left";
    QTest::newRow("gallery's right arrow") << "rightButton" << QAccessible::Button << "Scroll right";
    QTest::newRow("canvas") << "canvas" << QAccessible::Canvas << "Design";
}

void TestAccessibility::controlsHaveNames()
{
    QFETCH(QString, control);
    auto* widget = m_window->frame.findChild<QWidget*>(control);
    // The search goes through all descendants of the frame and gives null for an unknown name, so
    // a renamed control fails here and not at a dereference.
    QVERIFY(widget);
    QAccessibleInterface* iface = Interface(widget);
    QTEST(iface->role(), "role");
    QTEST(iface->text(QAccessible::Name), "name");
    // Reachable from the window, as a screen reader walks to it.
    QAccessibleInterface* parent = iface->parent();
    QVERIFY(parent);
    // A child's link to its parent does not prove the way back. A screen reader walks downwards,
    // so the parent must list the child too; indexOfChild gives -1 when it does not.
    QVERIFY(parent->indexOfChild(iface) >= 0);
}

void TestAccessibility::wizardButtonsSayWhereTheyGo_data()
{
    // The shown text holds arrows and the & that marks the shortcut letter, which a screen reader
    // should not speak. The expected names are separate words: "<< &Prev" is to be read as "Back",
    // so stripping the signs from the text would not be enough.
    QTest::addColumn<QString>("button");
    QTest::addColumn<QString>("shown");
    QTest::addColumn<QString>("name");

    QTest::newRow("previous page") << "prevButton"
                                   << "<< &Prev"
                                   << "Back";
    QTest::newRow("next page") << "nextButton"
                               << "&Next>>"
                               << "Next";
}

void TestAccessibility::wizardButtonsSayWhereTheyGo()
{
    QFETCH(QString, button);
    // The wizard has the frame as its parent but lives on the stack. It is destroyed when this
    // function returns, before cleanup deletes the frame, and so takes itself off the parent's
    // list in time. It is not shown: texts and names can be read without that.
    CPublishDlg wizard(m_window->Document(), QByteArray("IMAGE_URL"), QString(), &m_window->frame);
    auto* widget = wizard.findChild<QPushButton*>(button);
    QVERIFY(widget);
    QTEST(widget->text(), "shown");
    QAccessibleInterface* iface = Interface(widget);
    QCOMPARE(iface->role(), QAccessible::Button);
    QTEST(iface->text(QAccessible::Name), "name");
}

void TestAccessibility::galleryListsItsPictures_data()
{
    // The keys are pressed one after another on a strip that starts with no selection, and the
    // second column is the index expected to be selected afterwards. With two pictures the last
    // index is 1.
    QTest::addColumn<QList<int>>("keys");
    QTest::addColumn<int>("selected");

    QTest::newRow("Right selects the first") << QList<int>{Qt::Key_Right} << 0;
    QTest::newRow("End selects the last") << QList<int>{Qt::Key_End} << 1;
    QTest::newRow("Home after End") << QList<int>{Qt::Key_End, Qt::Key_Home} << 0;
    // Right goes from no selection to index 0, and Left then has to stay at 0: it neither wraps
    // round to the last picture nor clears the selection.
    QTest::newRow("Left stops at the first") << QList<int>{Qt::Key_Right, Qt::Key_Left} << 0;
}

void TestAccessibility::galleryListsItsPictures()
{
    QFETCH(QList<int>, keys);
    QFETCH(int, selected);
    CImagesPreview* gallery = m_window->frame.Gallery();
    QAccessibleInterface* list = Interface(gallery);
    // In the strip's own order, which is the folder's.
    QStringList names = ChildNames(list, QAccessible::ListItem);
    // Two pictures are a precondition for the rest: the fixed indexes 0 and 1 and the expression 1
    // - selected below depend on it.
    QCOMPARE(names.size(), 2);
    for (int i = 0; i < names.size(); ++i)
        QCOMPARE(names[i], QFileInfo(gallery->PicturePath(i)).fileName());
    // The order on the strip has just been compared with the gallery's own. Sorting the copy now
    // checks which pictures there are, whatever order the folder gave them in.
    names.sort();
    QCOMPARE(names, QStringList({"Blue.png", "Orange.JPG"}));
    // Before any key is pressed neither picture may be selected, otherwise the checks after the
    // keys could pass without the keys having done anything.
    for (int i = 0; i < 2; ++i)
        QVERIFY(!list->child(i)->state().selected);
    // The description counts from one while the children count from zero: child 0 is "Picture 1 of
    // 2".
    QCOMPARE(list->child(0)->text(QAccessible::Description), QStringLiteral("Picture 1 of 2"));

    gallery->setFocus(Qt::TabFocusReason);
    // Focus can arrive later, through the event loop, so the check is repeated until it holds or
    // times out. The focused state tested below needs the widget to have the real focus, not
    // merely to receive the key events.
    QTRY_VERIFY(gallery->hasFocus());
    for (const int key : keys)
        QTest::keyClick(gallery, Qt::Key(key));

    QAccessibleInterface* item = list->child(selected);
    // With two pictures, 1 - selected is the other index: 0 gives 1 and 1 gives 0.
    QAccessibleInterface* other = list->child(1 - selected);
    QVERIFY(item->state().selected);
    QVERIFY(item->state().focused);
    QVERIFY(!other->state().selected);
    QVERIFY(!other->state().focused);
    // Compared as pointers: the list must hand out the same cached interface for a picture each
    // time, not a new one per call.
    QCOMPARE(list->focusChild(), item);
    // On the strip, where a pointer would find it.
    QVERIFY(!item->state().offscreen);
    // Both rect and childAt work in screen coordinates, so the centre of the item's rectangle can
    // be passed on unchanged. The check ties the two together: the place an item reports must lead
    // back to that item.
    QCOMPARE(list->childAt(item->rect().center().x(), item->rect().center().y()), item);

    // Without the focus the picture stays selected, no longer focused.
    m_window->Canvas()->setFocus();
    QTRY_VERIFY(!gallery->hasFocus());
    QVERIFY(item->state().selected);
    QVERIFY(!item->state().focused);
}

void TestAccessibility::canvasObjectsAreChildren_data()
{
    // The name column holds the whole spoken text: kind, address or text, then left, top, and
    // width by height. The link rows are dragged from 80,100 to 410,200, which makes them 410 - 80
    // = 330 wide and 200 - 100 = 100 high.
    QTest::addColumn<QString>("kind");
    QTest::addColumn<QString>("address");
    QTest::addColumn<QAccessible::Role>("role");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QSize>("size");

    QTest::newRow("web link") << "web"
                              << "https://example.com/a" << QAccessible::Link
                              << "Web link to https://example.com/a, 80, 100, 330 by 100" << QSize(330, 100);
    QTest::newRow("mail link") << "mail"
                               << "me@example.com" << QAccessible::Link
                               << "Mail link to me@example.com, 80, 100, 330 by 100" << QSize(330, 100);
    // A close link leads to no address, so its name goes straight from the kind to the position.
    QTest::newRow("close link") << "close"
                                << "" << QAccessible::Link << "Close link, 80, 100, 330 by 100"
                                << QSize(330, 100);
    // The address itself contains %1, the mark that QString::arg fills in. A name built by one arg
    // call after another would put a coordinate there, so this row checks that typed text comes
    // through untouched.
    QTest::newRow("typed %1 stays") << "web"
                                    << "https://example.com/?q=%1" << QAccessible::Link
                                    << "Web link to https://example.com/?q=%1, 80, 100, 330 by 100"
                                    << QSize(330, 100);
    QTest::newRow("text") << "text"
                          << "Summer sale" << QAccessible::StaticText
                          << "Text Summer sale, 80, 100, 120 by 40" << QSize(120, 40);
    // With no text to read out, the name says "Empty text" instead of leaving a blank after the
    // word "Text".
    QTest::newRow("empty text") << "text"
                                << "" << QAccessible::StaticText << "Empty text, 80, 100, 120 by 40"
                                << QSize(120, 40);
}

void TestAccessibility::canvasObjectsAreChildren()
{
    QFETCH(QString, kind);
    QFETCH(QString, address);
    QVERIFY(m_window->StartOnBlue());
    CDesignWnd* canvas = m_window->Canvas();
    QAccessibleInterface* design = Interface(canvas);
    // The canvas can have child widgets of its own, such as its viewport. Their number is noted
    // first, so the check after the object is made counts only what was added.
    const int widgets = design->childCount();

    if (kind == QLatin1String("text")) {
        QVERIFY(m_window->NewText(QPoint(80, 100), address));
        // The text is committed before the design is counted and named, so the checks read the
        // finished object and not an edit in progress.
        canvas->CommitEditing();
    } else {
        // The link's fields are set before the drag, because finishing the drag creates the area
        // and takes the link from them. The address of the other kind is emptied so that nothing
        // from the window's initial link remains.
        m_window->link.kind = kind == QLatin1String("web")    ? LinkKind::Web
                              : kind == QLatin1String("mail") ? LinkKind::Mail
                                                              : LinkKind::Close;
        m_window->link.webAddress = kind == QLatin1String("web") ? address : QString();
        m_window->link.mailAddress = kind == QLatin1String("mail") ? address : QString();
        canvas->SetTool(DesignTool::Area);
        m_window->Drag(QPoint(80, 100), QPoint(410, 200));
    }
    QCOMPARE(canvas->GetDocument().Objects().GetCount(), 1);

    QCOMPARE(design->childCount(), widgets + 1);
    // Design objects come before the canvas's own child widgets, so the only object is child 0
    // whatever the number of widgets.
    QAccessibleInterface* object = design->child(0);
    QVERIFY(object);
    QTEST(object->role(), "role");
    QTEST(object->text(QAccessible::Name), "name");
    // The description is the object's own name, while the accessible name above tells what it is
    // and where. Reading it through the selected object also requires the new object to be
    // selected already.
    QCOMPARE(object->text(QAccessible::Description), canvas->GetSelectedObject()->GetName());
    QCOMPARE(object->parent(), design);
    QCOMPARE(design->indexOfChild(object), 0);
    QVERIFY(object->state().selected);
    QVERIFY(!object->state().offscreen);
    // Origin is where the picture's top left corner lies in the viewport. Adding it turns picture
    // coordinates into viewport coordinates, which are then mapped to the screen.
    QCOMPARE(object->rect().topLeft(), canvas->viewport()->mapToGlobal(QPoint(80, 100) + canvas->Origin()));
    QTEST(object->rect().size(), "size");

    // Where it is seen, at any zoom; its name keeps the picture's pixels.
    QFETCH(QSize, size);
    // At 200 percent the corner 80,100 is seen at 160,200 and a size of 330 by 100 becomes 660 by
    // 200. The interface fetched before the zoom must report the new place without being asked for
    // again.
    canvas->SetZoomPercent(200);
    QCOMPARE(object->rect().topLeft(), canvas->viewport()->mapToGlobal(QPoint(160, 200) + canvas->Origin()));
    QCOMPARE(object->rect().size(), size * 2);
    QTEST(object->text(QAccessible::Name), "name");
}

// Chosen in the object list, an object is selected; chosen on the canvas, it gets the focus too.
void TestAccessibility::focusFollowsTheSelection()
{
    QVERIFY(m_window->StartOnBlue());
    CDesignWnd* canvas = m_window->Canvas();
    QAccessibleInterface* design = Interface(canvas);
    canvas->SetTool(DesignTool::Area);
    // The first area takes the address the window's link starts with, which ends in /a. Changing
    // the address before the second drag gives the two areas different names.
    m_window->Drag(QPoint(20, 20), QPoint(120, 60));
    m_window->link.webAddress = QStringLiteral("https://example.com/b");
    // The tool is chosen again, since finishing an area can put the canvas back to the Select
    // tool, and a drag would then not draw.
    canvas->SetTool(DesignTool::Area);
    m_window->Drag(QPoint(200, 20), QPoint(300, 60));
    const QString first = QStringLiteral("Web link to https://example.com/a, 20, 20, 100 by 40");
    const QString second = QStringLiteral("Web link to https://example.com/b, 200, 20, 100 by 40");
    // Children come in the order the objects were created, which the later GetAt(0) also relies
    // on.
    QCOMPARE(ChildNames(design, QAccessible::Link), QStringList({first, second}));

    CObjectListBox* list = m_window->frame.ObjectList();
    // An item view takes its mouse events in the viewport, and visualItemRect is in viewport
    // coordinates, so the click goes there. Item 0 stands for the first area.
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, list->visualItemRect(list->item(0)).center());
    QTRY_VERIFY(list->hasFocus());
    QVERIFY(ChildNamed(design, first)->state().selected);
    QVERIFY(!ChildNamed(design, first)->state().focused);
    QVERIFY(!ChildNamed(design, second)->state().selected);

    // 250,40 is the middle of the second area, which spans 200,20 to 300,60.
    QTest::mouseClick(canvas->viewport(), Qt::LeftButton, {}, QPoint(250, 40) + canvas->Origin());
    QTRY_VERIFY(canvas->hasFocus());
    // This pointer is used again after the selection has moved on: an interface stays valid while
    // its object is in the design, selected or not.
    QAccessibleInterface* focused = ChildNamed(design, second);
    QVERIFY(focused->state().selected);
    QVERIFY(focused->state().focused);
    QVERIFY(!ChildNamed(design, first)->state().selected);
    QCOMPARE(design->focusChild(), focused);

    // A screen reader's own way to choose an object.
    QAccessibleInterface* chosen = ChildNamed(design, first);
    QVERIFY(chosen->actionInterface());
    // The focus action must do what a click on the canvas does: select the object in the design
    // itself and take the selection from the other one. The document's first object is compared,
    // not just the state the interface reports.
    chosen->actionInterface()->doAction(QAccessibleActionInterface::setFocusAction());
    QCOMPARE(canvas->GetSelectedObject(), canvas->GetDocument().Objects().GetAt(0));
    QVERIFY(chosen->state().focused);
    QVERIFY(!focused->state().selected);
}

// An object's interface lives as long as the object is in the design; undo brings a new one.
void TestAccessibility::changedAndDeletedObjectsFollow()
{
    QVERIFY(m_window->StartOnBlue());
    CDesignWnd* canvas = m_window->Canvas();
    QAccessibleInterface* design = Interface(canvas);
    canvas->SetTool(DesignTool::Area);
    m_window->Drag(QPoint(20, 20), QPoint(120, 60));
    canvas->setFocus();
    QTRY_VERIFY(canvas->hasFocus());

    QTest::keyClick(canvas, Qt::Key_Right);
    // One press of Right moves the area by one pixel, from 20 to 21. The name has to be made from
    // the current position, not kept from when the object was created.
    const QString moved = QStringLiteral("Web link to https://example.com/a, 21, 20, 100 by 40");
    QCOMPARE(ChildNames(design, QAccessible::Link), QStringList({moved}));

    // The id is kept, not the pointer, since the interface may be destroyed with its object.
    // Asking Qt for the id afterwards gives null instead of touching a dangling pointer.
    const QAccessible::Id id = QAccessible::uniqueId(design->child(0));
    const int before = design->childCount();
    QTest::keyClick(canvas, Qt::Key_Delete);
    // Exactly one child goes; the canvas's own child widgets stay, so the count is compared with
    // the one taken before.
    QCOMPARE(design->childCount(), before - 1);
    QVERIFY(ChildNames(design, QAccessible::Link).isEmpty());
    QCOMPARE(QAccessible::accessibleInterface(id), nullptr);

    canvas->Undo();
    // Undo takes back only the deletion. The area returns at 21, where the arrow key had put it,
    // and not at 20.
    QCOMPARE(ChildNames(design, QAccessible::Link), QStringList({moved}));
    QVERIFY(design->child(0)->isValid());
}

// Nothing a screen reader was given of a closed window stays behind to be asked; a new window is
// read afresh.
void TestAccessibility::itemsGoWithTheWindow()
{
    QVERIFY(m_window->StartOnBlue());
    m_window->Canvas()->SetTool(DesignTool::Area);
    m_window->Drag(QPoint(20, 20), QPoint(120, 60));
    const QAccessible::Id object = QAccessible::uniqueId(Interface(m_window->Canvas())->child(0));
    const QAccessible::Id picture = QAccessible::uniqueId(Interface(m_window->frame.Gallery())->child(0));
    // Both ids must be found while the window is open. Otherwise the null results after closing
    // would prove nothing, as they would also come from ids that were never registered.
    QVERIFY(QAccessible::accessibleInterface(object));
    QVERIFY(QAccessible::accessibleInterface(picture));

    // The window is destroyed in the middle of the test. From here until the next make_unique,
    // m_window is empty and must not be used.
    m_window.reset();
    QCOMPARE(QAccessible::accessibleInterface(object), nullptr);
    QCOMPARE(QAccessible::accessibleInterface(picture), nullptr);

    m_window = std::make_unique<DesignerWindow>();
    QVERIFY(m_window->StartOnBlue());
    QAccessibleInterface* design = Interface(m_window->Canvas());
    m_window->Canvas()->SetTool(DesignTool::Area);
    // The new area lies at 30,30 and not at 20,20 as in the closed window, so an entry surviving
    // from that window could not pass for this one.
    m_window->Drag(QPoint(30, 30), QPoint(130, 70));
    QCOMPARE(ChildNames(design, QAccessible::Link),
             QStringList({"Web link to https://example.com/a, 30, 30, 100 by 40"}));
    QVERIFY(design->child(0)->state().selected);
}

// Supplies main with a QApplication, which widgets need. The moc output is included after it
// because the Q_OBJECT class is declared in a source file and not in a header.
QTEST_MAIN(TestAccessibility)
#include "tst_accessibility.moc"
