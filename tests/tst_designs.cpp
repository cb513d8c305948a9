// SPDX-License-Identifier: GPL-3.0-or-later
// Designs in the main window: saved and reopened, never lost without asking, and what was typed is
// always what is written.

#include "output/AtomicFile.h"
#include "output/DesignFile.h"
#include "output/DesignLock.h"
#include "output/PrivateTempFolder.h"
#include "platform/PictureLoader.h"
#include "platform/ScreenDpi.h"
#include "properties/CFontCombo.h"
#include "publish/CPublishDlg.h"
#include "res/CommandIds.h"
#include "tests/DesignerWindow.h"
#include "tests/TestFiles.h"

#include <QAbstractButton>
#include <QApplication>
#include <QBuffer>
#include <QDialog>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>

#include <csignal>
#include <memory>

#include <sys/resource.h>

namespace {

// The ways a user can replace or leave the open design. Discard() carries each one out. Close and
// Exit are expected to hide the window, the others to put a different design in it, so a new value
// needs a case in Discard(), a row in asksBeforeDiscarding_data() and a place on one side of that
// split.
enum class DiscardPath
{
    Gallery,
    NewFromPicture,
    Open,
    OpenRecent,
    Drop,
    Close,
    Exit
};
// What the user does while the text editor is still open. In every case the typed text must reach
// the text object without a separate step to finish editing.
enum class TypingEnds
{
    ListSelection,
    AreaTool,
    TextTool,
    Preview,
    Publish,
    Save
};
// Which part of the final commit is made to fail. DiskFull needs a file size limit around the
// save, Rename only an unusually long file name.
enum class LastStepFails
{
    DiskFull,
    Rename
};
// The archive's closing directory of three entries is longer than this.
constexpr qint64 kClosingBytes = 64;

// Files of this process may grow to limit bytes, as if the disk were full there; a write past it fails
// with EFBIG instead of ending the process.
class FileSizeLimit
{
public:
    // The signal is ignored before the limit is lowered, because the default action of SIGXFSZ
    // ends the process. The handler it replaces is kept in m_signal for the destructor.
    explicit FileSizeLimit(qint64 limit) : m_signal(std::signal(SIGXFSZ, SIG_IGN))
    {
        getrlimit(RLIMIT_FSIZE, &m_saved);
        rlimit lowered = m_saved;
        // Only the soft limit goes down. The hard limit stays as it was, so the destructor can
        // raise the soft one again without special rights.
        lowered.rlim_cur = rlim_t(limit);
        m_set = setrlimit(RLIMIT_FSIZE, &lowered) == 0;
    }
    // Undone in reverse order: the limit is lifted while the signal is still ignored, so no write
    // can meet the low limit with the old handler back in place.
    ~FileSizeLimit()
    {
        setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_signal);
    }
    // A copy would put the limit and the handler back a second time, and possibly too early, when
    // it was destroyed.
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;
    // False if the system refused the lower limit. A test must check this, or a save that simply
    // succeeds would look like a fault in the saving code.
    bool IsSet() const { return m_set; }

private:
    // Both limits as they were at construction, given back whole by the destructor.
    rlimit m_saved{};
    void (*m_signal)(int);
    bool m_set = false;
};

} // namespace

// Lets the enums travel through QVariant, which QFETCH and addColumn rely on. The macro
// specialises a Qt template, so it has to stand outside the unnamed namespace.
Q_DECLARE_METATYPE(DiscardPath)
Q_DECLARE_METATYPE(TypingEnds)
Q_DECLARE_METATYPE(LastStepFails)

class TestDesigns : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls this once before all tests, and init() and cleanup() around each test, or
    // around each row where there is a table. The _data slots run before init(), so m_window is
    // null in them and they must build what they need themselves.
    void initTestCase();
    void init();
    void cleanup();

    void saveAndReopenKeepsTheDesign();
    void shapedAreasAreSavedAndReopened();
    void failedSaveKeepsTheSavedFile_data();
    void failedSaveKeepsTheSavedFile();
    void titleShowsFileAndModifiedMark();
    void refusedDesignLeavesOpenDesign_data();
    void refusedDesignLeavesOpenDesign();
    void unreadablePictureKeepsDesign();
    void asksBeforeDiscarding_data();
    void asksBeforeDiscarding();
    void unmodifiedDesignGoesWithoutAsking();
    void typedTextIsKept_data();
    void typedTextIsKept();
    void recentListDropsMissingFiles();
    void saveAsNewPopupGivesNewName();
    void saveAsNewPopupPublishesAsJs_data();
    void saveAsNewPopupPublishesAsJs();
    void doNotPublishIsKeptWithTheDesign();
    void focusReturnsToCanvasAfterPreview();
    void publishStartsFromAndKeepsTheDesignsOptions();

private:
    // A modified design on Blue.png: one link area.
    void StartModifiedDesign();
    // Leaves the open design by the given path, with the answer to the question already set in
    // m_window->answer. For Open and OpenRecent the file other.quillory must already exist in
    // m_designs.
    void Discard(DiscardPath path);

    // Declared before m_window, so it is destroyed after it: the session outlasts any window that
    // is still open at the end.
    std::unique_ptr<IsolatedSession> m_session;
    std::unique_ptr<DesignerWindow> m_window;
    // One folder for the whole run, not one per test. Files left by an earlier test or row are
    // still there, so a test that expects a file to be absent removes it first.
    QTemporaryDir m_designs;
};

void TestDesigns::initTestCase()
{
    // A fixed value instead of the machine's own, so that what depends on the screen's resolution
    // does not vary from one machine to the next.
    SetScreenDpi(96);
    m_session = std::make_unique<IsolatedSession>();
}

void TestDesigns::init()
{
    // Cleared before the window is built, so that a recent list or other setting written by the
    // previous test cannot reach the new window.
    QSettings().clear();
    m_window = std::make_unique<DesignerWindow>();
}

void TestDesigns::cleanup()
{
    // Destroys the window after every test or row, so no design, undo step or recorded message is
    // carried over to the next one.
    m_window.reset();
}

// Ends with one object, one that the tests count on, and no file name. A QVERIFY that fails here
// marks the test as failed but returns only from this helper, not from the test that called it.
void TestDesigns::StartModifiedDesign()
{
    m_window->frame.OnPictureChosen(QStringLiteral("Blue.png"));
    QVERIFY(m_window->NewArea(QPoint(30, 30)));
    QVERIFY(m_window->frame.IsDesignModified());
}

void TestDesigns::saveAndReopenKeepsTheDesign()
{
    StartModifiedDesign();
    // The text is still being edited when the save below starts, as typedTextIsKept() shows for
    // NewText(), so that save also has to take in the typed word.
    CTextObject* text = m_window->NewText(QPoint(200, 100), QStringLiteral("Hello"));
    QVERIFY(text);
    const QString path = m_designs.filePath(QStringLiteral("card.quillory"));
    // The file dialog's answer is given without the suffix, while path has it. The two differ on
    // purpose.
    m_window->files[CMainFrame::FileChoice::SaveDesign] = m_designs.filePath(QStringLiteral("card"));
    m_window->Trigger(Id::FileSave);
    QVERIFY(QFileInfo::exists(path)); // the suffix is added
    QVERIFY(!m_window->frame.IsDesignModified());
    const QString name = m_window->Document().GetName();
    // Taken after the save, when the typed text has become part of the object, so it shows the
    // same state as the file.
    const QImage canvas = m_window->Document().GetCanvasBitmap();

    // Another design comes in between, so the checks below cannot pass merely because the old
    // objects were still in the window.
    m_window->frame.OnPictureChosen(QStringLiteral("Orange.JPG"));
    QVERIFY(m_window->frame.OpenDesign(path));
    QCOMPARE(m_window->Document().GetName(), name);
    // One link area and one text, both in the document and in the object list beside it.
    QCOMPARE(m_window->Document().Objects().GetCount(), 2);
    QCOMPARE(m_window->frame.ObjectList()->count(), 2);
    QCOMPARE(m_window->frame.ObjectList()->item(1)->text(), QStringLiteral("Text #1"));
    QCOMPARE(m_window->Document().GetCanvasBitmap(), canvas);
    QVERIFY(!m_window->frame.IsDesignModified());
    // Opening is not a step that can be undone: the reopened design starts with an empty undo
    // stack.
    QVERIFY(m_window->Canvas()->UndoStack().count() == 0);
    // Numbering goes on after the reopened objects.
    QCOMPARE(m_window->NewArea(QPoint(300, 300))->GetName(), QStringLiteral("Link #2"));
    // init() emptied the settings, so this entry can only come from the save and the reopening
    // above.
    QCOMPARE(CMainFrame::RecentDesigns().value(0), path);
}

// Drawn from the Draw menu as a user does, listed, saved and opened again point for point.
void TestDesigns::shapedAreasAreSavedAndReopened()
{
    QVERIFY(m_window->StartOnBlue());
    QWidget* viewport = m_window->Viewport();
    // Mouse events use viewport coordinates and the objects store canvas coordinates. Adding the
    // origin makes a click at origin + (40, 40) the stored point (40, 40).
    const QPoint origin = m_window->Canvas()->Origin();
    m_window->Trigger(Id::DrawPolygon);
    for (const QPoint point : {QPoint(40, 40), QPoint(200, 60), QPoint(120, 180)})
        QTest::mouseClick(viewport, Qt::LeftButton, {}, origin + point);
    // Return closes the polygon. The three clicks only set its corners.
    QTest::keyClick(m_window->Canvas(), Qt::Key_Return);
    m_window->Trigger(Id::DrawCircle);
    // The drag is 80 wide and 40 high. The circle takes the longer side for both and keeps the
    // corner where the drag began, which gives the rectangle 300, 100, 80, 80 checked below.
    m_window->Drag(origin + QPoint(300, 100), origin + QPoint(380, 140));
    QCOMPARE(m_window->frame.ObjectList()->count(), 2);
    QCOMPARE(m_window->frame.ObjectList()->item(0)->text(), QStringLiteral("Link #1"));
    QCOMPARE(m_window->frame.ObjectList()->item(1)->text(), QStringLiteral("Link #2"));
    // States are kept as values, not as pointers to the objects, because the document's objects
    // are replaced when another design comes in.
    QList<DesignObjectState> drawn;
    for (int i = 0; i < m_window->Document().Objects().GetCount(); ++i)
        drawn.append(DesignObjectState::Capture(*m_window->Document().Objects().GetAt(i)));
    // value() gives a default state if an object is missing, so the comparison fails with a
    // message instead of the test crashing.
    QCOMPARE(drawn.value(0).points, (QList<QPoint>{{40, 40}, {200, 60}, {120, 180}}));
    QCOMPARE(drawn.value(1).areaShape, AreaShape::Circle);
    QCOMPARE(drawn.value(1).rect, QRect(300, 100, 80, 80));
    const QImage canvas = m_window->Document().GetCanvasBitmap();

    const QString path = m_designs.filePath(QStringLiteral("shapes.quillory"));
    m_window->files[CMainFrame::FileChoice::SaveDesign] = path;
    m_window->Trigger(Id::FileSave);
    m_window->frame.OnPictureChosen(QStringLiteral("Orange.JPG"));
    QVERIFY(m_window->frame.OpenDesign(path));
    QList<DesignObjectState> reopened;
    for (int i = 0; i < m_window->Document().Objects().GetCount(); ++i)
        reopened.append(DesignObjectState::Capture(*m_window->Document().Objects().GetAt(i)));
    QVERIFY(reopened == drawn);
    QCOMPARE(m_window->Document().GetCanvasBitmap(), canvas);
}

void TestDesigns::failedSaveKeepsTheSavedFile_data()
{
    QTest::addColumn<LastStepFails>("failure");
    // The design's last bytes (the archive's closing directory) stay in the file's buffer until the save
    // commits them.
    QTest::newRow("disk full at the last bytes") << LastStepFails::DiskFull;
    // A file of a name this long can be written anew, but replacing it needs a temporary name beside it
    // that is longer than a file name may be: the rename into place fails, even for root.
    QTest::newRow("no rename into place") << LastStepFails::Rename;
}

// Only the last step of saving fails, after everything was written: the save says so, the design stays
// unsaved, and the file saved before is whole and unchanged.
void TestDesigns::failedSaveKeepsTheSavedFile()
{
    QFETCH(LastStepFails, failure);
    QTemporaryDir folder;
    // 241 letters and the 9 characters of the suffix make 250. That fits the usual limit of 255
    // for a file name but leaves room for only five more characters in a temporary name.
    const QString name = failure == LastStepFails::Rename ? QString(241, QLatin1Char('k')) + ".quillory"
                                                          : QStringLiteral("kept.quillory");
    const QString path = folder.filePath(name);
    StartModifiedDesign();
    m_window->files[CMainFrame::FileChoice::SaveDesign] = path;
    m_window->Trigger(Id::FileSaveAs);
    // The first save has to succeed, because its bytes are what the second one is measured
    // against. Where the long name already fails here, the row is skipped, since it could not show
    // anything about replacing a file.
    if (failure == LastStepFails::Rename && !m_window->messages.isEmpty())
        QSKIP("This file system gives a new file a temporary name first; the name does not fit.");
    QCOMPARE(m_window->messages, QStringList());
    const QByteArray saved = ReadAll(path);
    QVERIFY(!saved.isEmpty());

    // Makes the design differ from the saved file, so that equal bytes at the end really mean the
    // old file was left alone.
    QVERIFY(m_window->NewArea(QPoint(120, 120)));
    if (failure == LastStepFails::DiskFull) {
        // The size is measured by saving the same design before the limit is lowered, since the
        // limit holds for every file of the process. A separate folder keeps the measuring file
        // out of the list of entries checked below.
        QTemporaryDir scratch;
        const QString measure = scratch.filePath(QStringLiteral("size.quillory"));
        QVERIFY(DesignFile::Save(measure,
                                 DesignFile::Capture(m_window->Document(), m_window->frame.DesignOptions())));
        // Inside the archive's closing directory, which is written last.
        const FileSizeLimit full(QFileInfo(measure).size() - kClosingBytes);
        // With a measured size of 5000 bytes, for example, writing stops at 4936: everything
        // before the closing directory fits and its end does not. The limit is lifted at the end
        // of this block, before the results are read.
        QVERIFY(full.IsSet());
        m_window->Trigger(Id::FileSave);
    } else {
        m_window->Trigger(Id::FileSave);
    }

    QCOMPARE(m_window->messages.size(), 1);
    // The heading and the path are fixed. What follows the line break depends on which step
    // failed, so it is not compared.
    QVERIFY2(
        m_window->messages[0].startsWith(QStringLiteral("The design could not be saved:\n") + path + '\n'),
        qPrintable(m_window->messages[0]));
    QCOMPARE(ReadAll(path), saved);
    // Nothing is left but the design and, where its name leaves room, the window's mark that it has it.
    QStringList entries = Entries(folder.path());
    // removeAll() does nothing if the mark is absent, so the same check serves the short name and
    // the long one.
    entries.removeAll(QFileInfo(DesignLock::LockFilePath(path)).fileName());
    QCOMPARE(entries, QStringList{name});
    QVERIFY(m_window->frame.IsDesignModified());
    // The design's own flag and the window's mark are checked separately, because a failed save
    // must clear neither.
    QVERIFY(m_window->frame.isWindowModified());
}

void TestDesigns::titleShowsFileAndModifiedMark()
{
    StartModifiedDesign();
    // A design without a file shows only the program's name, even when it is modified.
    QCOMPARE(m_window->frame.windowTitle(), QStringLiteral("Quillory v1.0"));
    const QString path = m_designs.filePath(QStringLiteral("title.quillory"));
    m_window->files[CMainFrame::FileChoice::SaveDesign] = path;
    m_window->Trigger(Id::FileSaveAs);
    QCOMPARE(m_window->frame.windowFilePath(), path);
    QVERIFY(m_window->frame.windowTitle().startsWith(QStringLiteral("title.quillory")));
    QVERIFY(!m_window->frame.isWindowModified());
    // One new area is one undo step, so the single Undo() below leads exactly back to the saved
    // state.
    m_window->NewArea(QPoint(100, 100));
    QVERIFY(m_window->frame.isWindowModified());
    // Back to the saved state, the mark goes.
    m_window->Canvas()->Undo();
    // The mark depends on the distance from the saved state, not on whether anything was ever
    // edited.
    QVERIFY(!m_window->frame.isWindowModified());
}

void TestDesigns::refusedDesignLeavesOpenDesign_data()
{
    // Empty bytes mean that no file is written at all.
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("reason");
    QTest::newRow("missing") << QByteArray() << "";
    QTest::newRow("not a design") << QByteArray("just text") << "not a Quillory design";
    // A whole design, cut short.
    QImage picture(40, 30, QImage::Format_RGB32);
    // A small picture made in memory is enough, and it needs no window, which does not exist yet
    // when the table is filled.
    picture.fill(Qt::darkCyan);
    QByteArray png;
    QBuffer buffer(&png);
    buffer.open(QIODevice::WriteOnly);
    picture.save(&buffer, "png");
    CPopupDocument document;
    QVERIFY(document.SetBackgroundData(png, QStringLiteral("cut.png")));
    QByteArray whole;
    QVERIFY(DesignFile::Write(DesignFile::Capture(document, PublishOptions()), whole));
    // Only the last 40 bytes are missing, so the beginning is still that of a real design. The
    // reason given must therefore differ from the one for plain text.
    QTest::newRow("truncated") << whole.left(whole.size() - 40) << "damaged or incomplete";
}

void TestDesigns::refusedDesignLeavesOpenDesign()
{
    QFETCH(QByteArray, bytes);
    QFETCH(QString, reason);
    StartModifiedDesign();
    const QString name = m_window->Document().GetName();
    const QString path = m_designs.filePath(QStringLiteral("refused.quillory"));
    // All rows use the same path in the shared folder. A file from another row would spoil the row
    // that needs it missing.
    QFile::remove(path);
    if (!bytes.isEmpty())
        QVERIFY(WriteFileAtomically(path, bytes));

    QVERIFY(!m_window->frame.OpenDesign(path));
    QCOMPARE(m_window->messages.size(), 1);
    QVERIFY2(m_window->messages[0].contains(path), qPrintable(m_window->messages[0]));
    QVERIFY2(m_window->messages[0].contains(reason), qPrintable(m_window->messages[0]));
    // The file has to be refused before anything of the open design is touched: name, objects,
    // list and modified state are all as they were.
    QCOMPARE(m_window->Document().GetName(), name);
    QCOMPARE(m_window->Document().Objects().GetCount(), 1);
    QCOMPARE(m_window->frame.ObjectList()->count(), 1);
    QVERIFY(m_window->frame.IsDesignModified());
}

void TestDesigns::unreadablePictureKeepsDesign()
{
    StartModifiedDesign();
    const QString name = m_window->Document().GetName();
    const QString broken = m_designs.filePath(QStringLiteral("broken.png"));
    QVERIFY(WriteFileAtomically(broken, "not a picture"));
    // With Discard the user has agreed to lose the design, so only the unreadable picture can be
    // the reason it stays.
    m_window->answer = QMessageBox::Discard;
    m_window->files[CMainFrame::FileChoice::OpenPicture] = broken;
    m_window->Trigger(Id::FileNew);
    QCOMPARE(m_window->messages.size(), 1);
    QVERIFY(m_window->messages[0].startsWith(QStringLiteral("The picture could not be opened:")));
    QVERIFY(m_window->messages[0].contains(broken));
    QCOMPARE(m_window->Document().GetName(), name);
    QCOMPARE(m_window->Document().Objects().GetCount(), 1);
}

void TestDesigns::Discard(DiscardPath path)
{
    // Written by asksBeforeDiscarding() before it calls this.
    const QString other = m_designs.filePath(QStringLiteral("other.quillory"));
    switch (path) {
    case DiscardPath::Gallery:
        m_window->frame.OnPictureChosen(QStringLiteral("Orange.JPG"));
        break;
    case DiscardPath::NewFromPicture:
        m_window->files[CMainFrame::FileChoice::OpenPicture] =
            m_window->PicturePath(QStringLiteral("Orange.JPG"));
        m_window->Trigger(Id::FileNew);
        break;
    case DiscardPath::Open:
        m_window->files[CMainFrame::FileChoice::OpenDesign] = other;
        m_window->Trigger(Id::FileOpen);
        break;
    case DiscardPath::OpenRecent: {
        // The menu is filled from the settings when it is about to show, so the list is set first
        // and the signal is then sent by hand instead of opening the menu.
        QSettings().setValue(QStringLiteral("Settings/RecentDesigns"), QStringList{other});
        auto* menu = m_window->frame.findChild<QMenu*>(QStringLiteral("recentMenu"));
        emit menu->aboutToShow();
        menu->actions().value(0)->trigger();
        break;
    }
    case DiscardPath::Drop: {
        // Both events hold only a pointer to this data, so it has to live until the drop has been
        // handled.
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(m_window->PicturePath(QStringLiteral("Orange.JPG")))});
        // As a file manager's drag arrives: it enters, is accepted, and drops.
        QDragEnterEvent enter(QPoint(300, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&m_window->frame, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(300, 300), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&m_window->frame, &drop);
        // Lets any work the drop has put in the event queue run before the test looks at the
        // result.
        QCoreApplication::processEvents();
        break;
    }
    case DiscardPath::Close:
        m_window->frame.close();
        break;
    case DiscardPath::Exit:
        m_window->Trigger(Id::AppExit);
        break;
    }
}

void TestDesigns::asksBeforeDiscarding_data()
{
    QTest::addColumn<DiscardPath>("path");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    const std::pair<const char*, DiscardPath> paths[] = {
        {"gallery", DiscardPath::Gallery}, {"new from picture", DiscardPath::NewFromPicture},
        {"open", DiscardPath::Open},       {"open recent", DiscardPath::OpenRecent},
        {"drop", DiscardPath::Drop},       {"close", DiscardPath::Close},
        {"exit", DiscardPath::Exit}};
    const std::pair<const char*, QMessageBox::StandardButton> answers[] = {
        {"save", QMessageBox::Save}, {"discard", QMessageBox::Discard}, {"cancel", QMessageBox::Cancel}};
    // Seven paths with three answers each give 21 rows, named like "drop, cancel".
    for (const auto& [pathName, path] : paths) {
        for (const auto& [answerName, answer] : answers)
            QTest::addRow("%s, %s", pathName, answerName) << path << answer;
    }
}

void TestDesigns::asksBeforeDiscarding()
{
    QFETCH(DiscardPath, path);
    QFETCH(QMessageBox::StandardButton, answer);

    // The design that Open and Open Recent open instead.
    {
        // Has a picture but no objects, so the count of 0 checked at the end holds for an opened
        // design as well as for a new picture.
        CPopupDocument other;
        QVERIFY(other.SetBackgroundPicture(m_window->PicturePath(QStringLiteral("Orange.JPG"))));
        QVERIFY(DesignFile::Save(m_designs.filePath(QStringLiteral("other.quillory")),
                                 DesignFile::Capture(other, PublishOptions())));
    }
    StartModifiedDesign();
    const QString name = m_window->Document().GetName();
    const QString saved = m_designs.filePath(QStringLiteral("saved.quillory"));
    // The folder is shared by all rows. A file left by an earlier "save" row would make the
    // "discard" and "cancel" rows fail.
    QFile::remove(saved);
    // The design has no file yet, so answering Save leads on to the file dialog, which gets this
    // path.
    m_window->files[CMainFrame::FileChoice::SaveDesign] = saved;
    m_window->answer = answer;

    Discard(path);
    // Exactly one question, also where one action leads to another, as when leaving the program
    // closes its window.
    QCOMPARE(m_window->questions, 1);
    const bool closing = path == DiscardPath::Close || path == DiscardPath::Exit;
    if (answer == QMessageBox::Cancel) {
        // Cancel must stop the whole action: same design, window still open, nothing written.
        QCOMPARE(m_window->Document().GetName(), name);
        QCOMPARE(m_window->Document().Objects().GetCount(), 1);
        QVERIFY(m_window->frame.isVisible());
        QVERIFY(!QFileInfo::exists(saved));
        return;
    }
    QCOMPARE(QFileInfo::exists(saved), answer == QMessageBox::Save);
    if (answer == QMessageBox::Save) {
        // Loading the file shows that the old design was saved before it was replaced. Its name
        // and its one object would not match the new one.
        DesignData design;
        QVERIFY(DesignFile::Load(saved, design));
        QCOMPARE(design.name, name);
        QCOMPARE(design.objects.size(), 1);
    }
    if (closing) {
        QVERIFY(!m_window->frame.isVisible());
    } else {
        // The new design has a name of its own and none of the old objects.
        QVERIFY(m_window->Document().GetName() != name);
        QCOMPARE(m_window->Document().Objects().GetCount(), 0);
    }
}

void TestDesigns::unmodifiedDesignGoesWithoutAsking()
{
    // Covers an empty window, a design never edited, one whose only edit was undone, and closing.
    // None of them has anything to lose, so the count of questions stays 0 over all of them.
    m_window->frame.OnPictureChosen(QStringLiteral("Blue.png"));
    m_window->frame.OnPictureChosen(QStringLiteral("Orange.JPG"));
    m_window->NewArea(QPoint(30, 30));
    m_window->Canvas()->Undo();
    m_window->frame.OnPictureChosen(QStringLiteral("Blue.png"));
    m_window->frame.close();
    QCOMPARE(m_window->questions, 0);
    QVERIFY(!m_window->frame.isVisible());
}

void TestDesigns::typedTextIsKept_data()
{
    QTest::addColumn<TypingEnds>("ending");
    QTest::newRow("selecting in the object list") << TypingEnds::ListSelection;
    QTest::newRow("pressing with the area tool") << TypingEnds::AreaTool;
    QTest::newRow("pressing with the text tool") << TypingEnds::TextTool;
    QTest::newRow("preview") << TypingEnds::Preview;
    QTest::newRow("publish") << TypingEnds::Publish;
    QTest::newRow("save") << TypingEnds::Save;
}

void TestDesigns::typedTextIsKept()
{
    QFETCH(TypingEnds, ending);
    m_window->frame.OnPictureChosen(QStringLiteral("Blue.png"));
    CAreaObject* area = m_window->NewArea(QPoint(400, 300));
    CTextObject* text = m_window->NewText(QPoint(40, 40), QStringLiteral("Big Sale"));
    QVERIFY(area && text && text->IsEditing());
    // The words are so far only in the editor. The object's own text stays empty until the editing
    // is committed, which is what each ending below has to bring about.
    QCOMPARE(text->GetText(), QString());

    const QString path = m_designs.filePath(QStringLiteral("typed.quillory"));
    switch (ending) {
    case TypingEnds::ListSelection:
        // Row 0 is the area, which was made first, so this moves the selection away from the text
        // being edited.
        m_window->frame.ObjectList()->setCurrentRow(0);
        break;
    case TypingEnds::AreaTool:
    case TypingEnds::TextTool:
        // Press and release go to the viewport as a real click would, because the commit has to
        // come from the canvas handling the press, not from a call made by the test.
        m_window->Canvas()->SetTool(ending == TypingEnds::AreaTool ? DesignTool::Area : DesignTool::Text);
        QTest::mousePress(m_window->Viewport(), Qt::LeftButton, {}, QPoint(300, 50));
        QTest::mouseRelease(m_window->Viewport(), Qt::LeftButton, {}, QPoint(300, 50));
        break;
    case TypingEnds::Preview:
        m_window->Trigger(Id::Preview);
        break;
    case TypingEnds::Publish:
        // Triggering Publish does not return while the wizard is open, so the timer is set
        // beforehand and fires inside the wizard's own event loop. Rejecting the wizard shows that
        // the text is kept even if nothing is published.
        QTimer::singleShot(0, [] {
            if (auto* wizard = qobject_cast<QDialog*>(QApplication::activeModalWidget()))
                wizard->reject();
        });
        m_window->Trigger(Id::Publish);
        break;
    case TypingEnds::Save:
        m_window->files[CMainFrame::FileChoice::SaveDesign] = path;
        m_window->Trigger(Id::FileSave);
        break;
    }
    QCOMPARE(text->GetText(), QStringLiteral("Big Sale"));
    QVERIFY(!text->IsEditing());
    // Typing is a step of its own, under whatever came after it.
    QStringList steps;
    for (int i = 0; i < m_window->Canvas()->UndoStack().count(); ++i)
        steps.append(m_window->Canvas()->UndoStack().text(i));
    QVERIFY2(steps.contains(QStringLiteral("Edit Text #1")), qPrintable(steps.join(", ")));

    if (ending == TypingEnds::Preview) {
        // The written picture holds the text: it is not the plain background.
        QCOMPARE(m_window->opened.size(), 1);
        // The preview writes its picture here under the document's name, so the file can be found
        // without asking the window.
        const QString folder = PrivateTempFolder::Path();
        QImage written;
        QVERIFY(PictureLoader::Load(
            folder + QLatin1Char('/') + m_window->Document().GetName() + QStringLiteral(".png"), written));
        // Looks through 120 by 40 pixels from the text's corner at (40, 40) and stops at the first
        // one that is not the background colour. Comparing exact glyphs would depend on the
        // installed fonts.
        bool changed = false;
        for (int y = 40; y < 80 && !changed; ++y)
            for (int x = 40; x < 160 && !changed; ++x)
                changed = written.pixelColor(x, y) != QColor(40, 120, 200);
        QVERIFY(changed);
    }
    if (ending == TypingEnds::Save) {
        DesignData design;
        QVERIFY(DesignFile::Load(path, design));
        // The text is the second object, after the area.
        QCOMPARE(design.objects.value(1).text, QStringLiteral("Big Sale"));
    }
}

void TestDesigns::recentListDropsMissingFiles()
{
    const QString missing = m_designs.filePath(QStringLiteral("gone.quillory"));
    QSettings().setValue(QStringLiteral("Settings/RecentDesigns"), QStringList{missing});
    auto* menu = m_window->frame.findChild<QMenu*>(QStringLiteral("recentMenu"));
    emit menu->aboutToShow();
    // The missing file is still listed when the menu opens. It is dropped only when it is chosen,
    // after the user has been told.
    QCOMPARE(menu->actions().size(), 1);
    menu->actions()[0]->trigger();
    QCOMPARE(m_window->messages.size(), 1);
    QVERIFY(m_window->messages[0].contains(missing));
    QVERIFY(CMainFrame::RecentDesigns().isEmpty());
}

void TestDesigns::saveAsNewPopupGivesNewName()
{
    StartModifiedDesign();
    const QString first = m_designs.filePath(QStringLiteral("first.quillory"));
    const QString second = m_designs.filePath(QStringLiteral("second.quillory"));
    m_window->files[CMainFrame::FileChoice::SaveDesign] = first;
    m_window->Trigger(Id::FileSave);
    const QString name = m_window->Document().GetName();
    // Without a pause both names could come from the same tick and be equal.
    QTest::qWait(2); // the tick count names designs
    m_window->files[CMainFrame::FileChoice::SaveDesign] = second;
    m_window->Trigger(Id::FileSaveAsNewPopup);
    DesignData one;
    DesignData two;
    QVERIFY(DesignFile::Load(first, one));
    QVERIFY(DesignFile::Load(second, two));
    // The first file keeps its name and is not rewritten under the new one.
    QCOMPARE(one.name, name);
    QVERIFY(two.name != name);
    // The window goes on with the new popup: later saves go to the second file and leave the first
    // alone.
    QCOMPARE(m_window->Document().GetName(), two.name);
    QCOMPARE(m_window->frame.CurrentFile(), second);
}

void TestDesigns::saveAsNewPopupPublishesAsJs_data()
{
    QTest::addColumn<bool>("saved");
    // The value expected after the command, compared by QTEST at the end of the test.
    QTest::addColumn<bool>("scriptAsDat");

    QTest::newRow("saved as a new popup") << true << false;
    // Cancelled in the file dialog: still the design whose pages load the .dat script.
    QTest::newRow("cancelled") << false << true;
}

// A new popup has no line on any page yet, so nothing holds it to the old .dat name.
void TestDesigns::saveAsNewPopupPublishesAsJs()
{
    QFETCH(bool, saved);
    StartModifiedDesign();
    PublishOptions asDat;
    asDat.scriptAsDat = true;
    // Stands in for showing the wizard: returning true counts as published and the options are
    // kept, false as cancelled. The function refers to local variables, so Publish must not be
    // triggered after the test has returned.
    m_window->frame.SetWizardRunner([&](CPublishDlg& wizard) {
        wizard.SetOptions(asDat);
        return true;
    });
    m_window->Trigger(Id::Publish);
    QVERIFY(m_window->frame.DesignOptions().scriptAsDat);

    // A null path is the file dialog being cancelled. The design then stays the one already
    // published, with its options unchanged.
    m_window->files[CMainFrame::FileChoice::SaveDesign] =
        saved ? m_designs.filePath(QStringLiteral("copy.quillory")) : QString();
    m_window->Trigger(Id::FileSaveAsNewPopup);
    QTEST(m_window->frame.DesignOptions().scriptAsDat, "scriptAsDat");
}

// Ticked once, "Do not publish to web server" is what the next Publish starts with, until a new design.
void TestDesigns::doNotPublishIsKeptWithTheDesign()
{
    StartModifiedDesign();
    QList<bool> shown;
    m_window->frame.SetWizardRunner([&](CPublishDlg& wizard) {
        auto* box = wizard.findChild<QAbstractButton*>(QStringLiteral("doNotPublishCheck"));
        shown << box->isChecked();
        // Each run notes what the wizard started with and then flips it. The first shows false and
        // keeps true, the second shows true and keeps false, the third shows false and keeps true.
        // The new picture follows, so the fourth false can only come from a fresh design.
        box->setChecked(!box->isChecked());
        return true;
    });
    m_window->Trigger(Id::Publish);
    QVERIFY(m_window->frame.DesignOptions().doNotPublish);
    m_window->Trigger(Id::Publish);
    QVERIFY(!m_window->frame.DesignOptions().doNotPublish);
    m_window->Trigger(Id::Publish);
    m_window->frame.OnPictureChosen(QStringLiteral("Orange.JPG"));
    m_window->Trigger(Id::Publish);
    QCOMPARE(shown, (QList<bool>{false, true, false, false}));
}

void TestDesigns::focusReturnsToCanvasAfterPreview()
{
    // After the Preview button, the arrow keys move the selection, not the font list's entry.
    m_window->frame.OnPictureChosen(QStringLiteral("Blue.png"));
    CTextObject* text = m_window->NewText(QPoint(40, 40), QStringLiteral("Hi"));
    // With the editor still open the arrow key would go to the text being typed instead of moving
    // the object.
    m_window->Canvas()->CommitEditing();
    const QString face = m_window->frame.FontList()->currentText();
    // Puts the focus where it would do harm: if it came back here, the Down key would choose
    // another font.
    m_window->frame.FontList()->setFocus();
    QTest::mouseClick(m_window->frame.PreviewButton(), Qt::LeftButton);
    QCOMPARE(m_window->opened.size(), 1);
    // Waits for the focus, since it may come back only after the event loop has run.
    QTRY_VERIFY(m_window->Canvas()->hasFocus());
    const QPoint before = text->GetRect().topLeft();
    // Sent to whatever widget has the focus, as a real key press is, so that a wrong focus shows
    // up as a changed font or an unmoved text.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Down);
    QCOMPARE(text->GetRect().topLeft(), before + QPoint(0, 1));
    QCOMPARE(m_window->frame.FontList()->currentText(), face);
}

void TestDesigns::publishStartsFromAndKeepsTheDesignsOptions()
{
    StartModifiedDesign();
    PublishOptions chosen;
    chosen.closeAfterEnabled = true;
    chosen.closeAfterMs = 9000;
    chosen.repeatEnabled = true;
    // The same interval as repeatSeconds, in milliseconds: 180 * 1000 = 180000. The two are kept
    // in step here.
    chosen.repeatIntervalMs = 180000;
    chosen.repeatSeconds = 180;
    chosen.horizontalAlign = QStringLiteral("left");
    chosen.horizontalOffset = 25;
    chosen.topOffset = 60;
    chosen.backdrop = true;
    chosen.showTrigger = ShowTrigger::AfterDelay;
    chosen.showDelaySeconds = 8;
    chosen.description = QStringLiteral("Summer sale");

    // The first time the wizard shows the defaults of a new design; the user changes them and publishes.
    bool republishing = true;
    // This flag and republishing begin with the opposite of what is expected, so the test fails if
    // the wizard is never run.
    bool startedFromDefaults = false;
    m_window->frame.SetWizardRunner([&](CPublishDlg& wizard) {
        startedFromDefaults = wizard.GatherOptions() == PublishOptions();
        republishing = wizard.IsRepublishing();
        wizard.SetOptions(chosen);
        return true;
    });
    m_window->Trigger(Id::Publish);
    QVERIFY(startedFromDefaults);
    QVERIFY(!republishing);
    QVERIFY(m_window->frame.DesignOptions() == chosen);

    const QString path = m_designs.filePath(QStringLiteral("options.quillory"));
    m_window->files[CMainFrame::FileChoice::SaveDesign] = path;
    m_window->Trigger(Id::FileSave);
    // Replaces the design, so the options seen later must have come from the file and not from
    // what the window still remembered.
    m_window->frame.OnPictureChosen(QStringLiteral("Orange.JPG"));
    QVERIFY(m_window->frame.OpenDesign(path));

    // Reopened, the wizard starts from what was published last, and the files are replaced in place.
    PublishOptions shown;
    m_window->frame.SetWizardRunner([&](CPublishDlg& wizard) {
        shown = wizard.GatherOptions();
        // Left false by the first run, so it can be true only if the reopened design is known to
        // have been published before.
        republishing = wizard.IsRepublishing();
        return false;
    });
    m_window->Trigger(Id::Publish);
    QVERIFY(shown == chosen);
    QVERIFY(republishing);
    // Opening the wizard and cancelling it is not a change to the design.
    QVERIFY(!m_window->frame.IsDesignModified());
}

// Supplies main() with the application object that widgets need. The moc file is included below
// because a Q_OBJECT class defined in a source file has its generated code compiled with that
// file.
QTEST_MAIN(TestDesigns)
#include "tst_designs.moc"
