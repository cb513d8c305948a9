// SPDX-License-Identifier: GPL-3.0-or-later
// The user's own picture folder beside the program's: what the gallery lists, how it follows both
// folders, adding pictures, reaching and opening a picture by keyboard, and designs made on a user's
// picture.

#include "app/CDesignerApp.h"
#include "app/CMainFrame.h"
#include "canvas/CDesignWnd.h"
#include "gallery/CImagesPreview.h"
#include "gallery/CPictureFolders.h"
#include "model/CPopupDocument.h"
#include "output/DesignFile.h"
#include "output/OutputFileSet.h"
#include "platform/ScreenDpi.h"
#include "tests/DesignerWindow.h"
#include "tests/IsolatedSession.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// Differs from the blue (40, 120, 200) expected of the program's Blue.png and from the black of
// pictures already there, so one pixel tells whose picture is shown.
const QColor kUserColor(30, 160, 60);

// The file's suffix picks the format, so Holiday.jpg is written as JPEG and Mine.png as PNG. Tests
// that compare single pixels use PNG names, because JPEG may shift a colour.
bool SavePicture(const QString& path, const QColor& color, QSize size = QSize(320, 200))
{
    // A new QImage of a given size holds undefined pixels until it is filled.
    QImage picture(size, QImage::Format_RGB32);
    picture.fill(color);
    return picture.save(path);
}

// A file that cannot be opened reads as empty, so a comparison means something only where one side
// is known to exist.
QByteArray Bytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Takes a copy, so the caller's list keeps its order. Used where a test fixes which pictures a
// folder gives but not their order within it.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

// Runs the whole designer window against two real folders: the program's, whose place only the
// window knows, and the user's, made afresh under a temporary data folder for each row. A test
// first puts files into the user's folder, then calls Window(), which builds the window on its
// first use. After that, checks with QCOMPARE expect the gallery to be right at once, while the
// QTRY ones let the event loop run until the folder watcher has caught up.
class TestUserPictures : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsBothFolders_data();
    void listsBothFolders();
    void followsChangesInEitherFolder_data();
    void followsChangesInEitherFolder();
    void watchesEveryPictureOfALargeFolder();
    void followsTheUserFolderMadeAgain();
    void addPicturesCopiesAndShows();
    void addPicturesNeverOverwrites_data();
    void addPicturesNeverOverwrites();
    void addPicturesSaysWhy_data();
    void addPicturesSaysWhy();
    void keyboardOpensPicture_data();
    void keyboardOpensPicture();
    void userPictureMakesTheSameDesign();

private:
    // The window starts on what the folders hold by then.
    DesignerWindow& Window();
    // Holds the same place CreateUserPictureFolder() makes once init() has pointed XDG_DATA_HOME
    // at m_userData; the two must stay in step.
    QString UserFolder() const { return m_userData->path() + QStringLiteral("/Quillory/CustomImages"); }
    QString UserPicture(const QString& name) const { return UserFolder() + QLatin1Char('/') + name; }
    // Empty until Window() has been called, because the path comes from the window. Tests
    // therefore ask for it only after building the window.
    QString ProgramPicture(const QString& name) const
    {
        return m_window ? m_window->PicturePath(name) : QString();
    }

    // Declared first so that it is destroyed last, after the window and the data folder.
    std::unique_ptr<IsolatedSession> m_session;
    std::unique_ptr<QTemporaryDir> m_userData;
    std::unique_ptr<DesignerWindow> m_window;
};

void TestUserPictures::initTestCase()
{
    // Set before any window exists, so every window in the run is built at the same 96 DPI.
    SetScreenDpi(96);
    m_session = std::make_unique<IsolatedSession>();
}

// Runs before every data row, so pictures saved by one row are gone in the next. The variable has
// to be set before the folder is made, or the folder would land outside the temporary one. If the
// check fails, Qt Test skips the test function itself.
void TestUserPictures::init()
{
    m_userData = std::make_unique<QTemporaryDir>();
    qputenv("XDG_DATA_HOME", QFile::encodeName(m_userData->path()));
    QVERIFY(CDesignerApp::CreateUserPictureFolder());
}

// The window goes first, since it still follows the folder that the second line deletes.
void TestUserPictures::cleanup()
{
    m_window.reset();
    m_userData.reset();
}

DesignerWindow& TestUserPictures::Window()
{
    // Built on the first call and kept until cleanup(), so later calls in the same test return the
    // same window with its state.
    if (!m_window)
        m_window = std::make_unique<DesignerWindow>();
    return *m_window;
}

void TestUserPictures::listsBothFolders_data()
{
    QTest::addColumn<bool>("programPictures");
    QTest::addColumn<QStringList>("userPictures");
    QTest::addColumn<bool>("userFolderThere");

    QTest::newRow("only the program's") << true << QStringList() << true;
    QTest::newRow("only the user's") << false << QStringList({"Mine.png", "Holiday.jpg"}) << true;
    // Blue.png is in both folders, so four pictures are expected: two of the program's and two of
    // the user's.
    QTest::newRow("both, one name in each") << true << QStringList({"Blue.png", "Mine.png"}) << true;
    // The row removes the folder that init() made, so the window has to start without it.
    QTest::newRow("user folder missing") << true << QStringList() << false;
}

void TestUserPictures::listsBothFolders()
{
    QFETCH(bool, programPictures);
    QFETCH(QStringList, userPictures);
    QFETCH(bool, userFolderThere);

    // Has to happen before Window() is called, so that the window never sees the folder.
    if (!userFolderThere) {
        QVERIFY(QDir(UserFolder()).removeRecursively());
        QVERIFY(!QFileInfo::exists(UserFolder()));
    }
    for (const QString& name : userPictures)
        QVERIFY(SavePicture(UserPicture(name), kUserColor));
    DesignerWindow& window = Window();
    QStringList expectedProgram;
    if (programPictures) {
        expectedProgram = {ProgramPicture("Blue.png"), ProgramPicture("Orange.JPG")};
    } else {
        // The program's pictures can be removed only now, since their path is known only through
        // the window. The explicit scan brings the gallery up to date without waiting for the
        // watcher.
        for (const char* name : {"Blue.png", "Orange.JPG"})
            QVERIFY(QFile::remove(ProgramPicture(name)));
        window.frame.ScanPictureFolder();
    }
    QStringList expectedUser;
    for (const QString& name : userPictures)
        expectedUser << UserPicture(name);

    // The program's pictures first, then the user's; a name in both folders is listed twice.
    CImagesPreview* gallery = window.frame.Gallery();
    // Checked before the lists are cut in two, so that a missing or extra picture shows as a wrong
    // count.
    QCOMPARE(gallery->PictureCount(), expectedProgram.size() + expectedUser.size());
    QStringList listed;
    for (int index = 0; index < gallery->PictureCount(); ++index)
        listed << QDir::cleanPath(gallery->PicturePath(index));
    // The cut falls at the number of program pictures. With both folders filled, entries 0 and 1
    // must be the program's and entries 2 and 3 the user's; sorting leaves the order inside each
    // part open.
    QCOMPARE(Sorted(listed.mid(0, expectedProgram.size())), Sorted(expectedProgram));
    QCOMPARE(Sorted(listed.mid(expectedProgram.size())), Sorted(expectedUser));
    // The frame's own list must agree in length with what the gallery shows.
    QCOMPARE(window.frame.PictureFiles().size(), listed.size());

    if (!userFolderThere) {
        // The first picture added makes the folder again.
        QTemporaryDir elsewhere;
        const QString picture = elsewhere.filePath(QStringLiteral("New.png"));
        QVERIFY(SavePicture(picture, kUserColor));
        // The result is the number of pictures added, and the gallery must already count the new
        // one: two of the program's plus one makes three.
        QCOMPARE(window.frame.AddPictures({picture}), 1);
        QVERIFY(QFileInfo(UserPicture(QStringLiteral("New.png"))).isFile());
        QCOMPARE(gallery->PictureCount(), expectedProgram.size() + 1);
    }
}

void TestUserPictures::followsChangesInEitherFolder_data()
{
    QTest::addColumn<bool>("intoUserFolder");
    QTest::newRow("program folder") << false;
    QTest::newRow("user folder") << true;
}

void TestUserPictures::followsChangesInEitherFolder()
{
    QFETCH(bool, intoUserFolder);

    DesignerWindow& window = Window();
    CImagesPreview* gallery = window.frame.Gallery();
    // The user's folder is still empty, so these are the program's two pictures.
    QCOMPARE(gallery->PictureCount(), 2);
    const QString folder = intoUserFolder ? UserFolder() : QFileInfo(ProgramPicture("Blue.png")).path();
    const QString path = folder + QStringLiteral("/Arrived.png");
    // Looks the picture up by path on every call, since its index depends on the folder it lands
    // in and changes as pictures come and go. Gives -1 when it is not listed.
    auto listed = [gallery, &path] {
        for (int index = 0; index < gallery->PictureCount(); ++index)
            if (QDir::cleanPath(gallery->PicturePath(index)) == path)
                return index;
        return -1;
    };

    // Copied in from elsewhere, as a file manager would.
    QTemporaryDir elsewhere;
    QVERIFY(SavePicture(elsewhere.filePath("Arrived.png"), kUserColor));
    QVERIFY(QFile::copy(elsewhere.filePath("Arrived.png"), path));
    QTRY_VERIFY(listed() >= 0);
    QCOMPARE(gallery->PictureCount(), 3);
    // And drawn in its slot.
    const int slot = listed() - gallery->FirstVisible();
    // The strip holds only the visible slots, so the index is first made relative to the first
    // visible picture and then checked, or the pixel read below could lie outside the strip.
    QVERIFY(slot >= 0 && slot < gallery->VisibleCount());
    // A picture can be listed before its image is loaded, so the strip is read only after loading
    // ends.
    QTRY_VERIFY(!gallery->IsLoading());
    QCOMPARE(gallery->Strip().pixelColor(CImagesPreview::SlotFrameRect(slot).center()), kUserColor);

    // Written over in place, as an image editor saves: the slot shows the new picture.
    const QColor rewritten(200, 40, 90);
    // The path and the count stay the same here, so only the slot's colour can show that the
    // change was noticed.
    QVERIFY(SavePicture(path, rewritten));
    QTRY_COMPARE(gallery->Strip().pixelColor(CImagesPreview::SlotFrameRect(slot).center()), rewritten);

    QVERIFY(QFile::remove(path));
    QTRY_COMPARE(listed(), -1);
    QCOMPARE(gallery->PictureCount(), 2);
}

void TestUserPictures::watchesEveryPictureOfALargeFolder()
{
    // More pictures than one pass of the event loop gives a watch to.
    QTemporaryDir folder;
    // Two full batches and five more, so the last pictures fall into a third batch.
    const int count = 2 * CPictureFolders::kWatchBatch + 5;
    for (int i = 0; i < count; ++i) {
        // Empty files are enough, because the folder is listed by file name and the count below
        // includes them all.
        QFile file(folder.filePath(QStringLiteral("p%1.png").arg(i)));
        QVERIFY(file.open(QIODevice::WriteOnly));
    }
    CPictureFolders folders({folder.path()});
    QCOMPARE(folders.Paths().size(), count);
    // Attached after the first listing, so it counts only what changes from here on.
    QSignalSpy changed(&folders, &CPictureFolders::Changed);
    // The rest are watched over the next passes of the event loop.
    QTest::qWait(50);
    // The last listed is watched last.
    QFile last(folders.Paths().constLast());
    // Appending neither adds nor removes a name in the folder, so the signal has to come from a
    // watch on this very file.
    QVERIFY(last.open(QIODevice::WriteOnly | QIODevice::Append));
    QVERIFY(last.write("written over") > 0);
    // Closing writes out the buffered text; until then the file on disk may be unchanged.
    last.close();
    // Passes as soon as the first signal has arrived.
    QTRY_COMPARE(changed.count(), 1);
}

void TestUserPictures::followsTheUserFolderMadeAgain()
{
    DesignerWindow& window = Window();
    CImagesPreview* gallery = window.frame.Gallery();
    // Also the index of the first user picture, because the program's come first. The last check
    // relies on that.
    const int programPictures = gallery->PictureCount();
    QVERIFY(SavePicture(UserPicture("Mine.png"), kUserColor));
    QTRY_COMPARE(gallery->PictureCount(), programPictures + 1);

    // Taken away with what it holds, then made again by hand.
    QVERIFY(QDir(m_userData->path() + QStringLiteral("/Quillory")).removeRecursively());
    // Waits for the empty state before making the folder again; otherwise Mine.png could still be
    // counted when the final count is compared.
    QTRY_COMPARE(gallery->PictureCount(), programPictures);
    // The parent folder went too, so both levels have to be made.
    QVERIFY(QDir().mkpath(UserFolder()));
    QVERIFY(SavePicture(UserPicture("Again.png"), kUserColor));
    QTRY_COMPARE(gallery->PictureCount(), programPictures + 1);
    QCOMPARE(QFileInfo(gallery->PicturePath(programPictures)).fileName(), QStringLiteral("Again.png"));
}

void TestUserPictures::addPicturesCopiesAndShows()
{
    DesignerWindow& window = Window();
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath("Beach.jpg");
    QVERIFY(SavePicture(source, kUserColor));
    // Stands in for the file dialog. It holds source by reference, so source must live until the
    // chooser is replaced further down.
    window.frame.SetPicturesChooser([&source] { return QStringList{source}; });

    QAction* add = window.frame.findChild<QAction*>(QStringLiteral("addPicturesAction"));
    QVERIFY(add);
    add->trigger();

    // Equal bytes show that the file was copied as it is, not decoded and saved again, which could
    // change a JPEG.
    QCOMPARE(Bytes(UserPicture("Beach.jpg")), Bytes(source));
    QVERIFY(window.messages.isEmpty());
    // Listed at once, without waiting for the watcher.
    CImagesPreview* gallery = window.frame.Gallery();
    QCOMPARE(gallery->PictureCount(), 3);
    // Index 2 is the first place after the program's two pictures.
    QCOMPARE(QDir::cleanPath(gallery->PicturePath(2)), UserPicture("Beach.jpg"));

    // Cancelling the dialog adds nothing.
    window.frame.SetPicturesChooser([] { return QStringList(); });
    add->trigger();
    QCOMPARE(gallery->PictureCount(), 3);
    QVERIFY(window.messages.isEmpty());
}

void TestUserPictures::addPicturesNeverOverwrites_data()
{
    QTest::addColumn<QStringList>("already");
    QTest::addColumn<QString>("added");
    QTest::addColumn<QString>("expected");

    QTest::newRow("free name") << QStringList() << "Sky.png"
                               << "Sky.png";
    // Numbering starts at 2, the taken name counting as the first.
    QTest::newRow("taken") << QStringList({"Sky.png"}) << "Sky.png"
                           << "Sky (2).png";
    QTest::newRow("taken twice") << QStringList({"Sky.png", "Sky (2).png"}) << "Sky.png"
                                 << "Sky (3).png";
    // The number goes before the last dot only, so the earlier dot stays part of the name.
    QTest::newRow("dots in the name") << QStringList({"my.sky.png"}) << "my.sky.png"
                                      << "my.sky (2).png";
}

void TestUserPictures::addPicturesNeverOverwrites()
{
    QFETCH(QStringList, already);
    QFETCH(QString, added);
    QFETCH(QString, expected);

    // Black, unlike the picture being added, so an overwritten file would show in its first pixel.
    for (const QString& name : already)
        QVERIFY(SavePicture(UserPicture(name), Qt::black));
    DesignerWindow& window = Window();
    QTemporaryDir elsewhere;
    const QString source = elsewhere.filePath(added);
    QVERIFY(SavePicture(source, kUserColor));

    QCOMPARE(window.frame.AddPictures({source}), 1);
    QCOMPARE(Bytes(UserPicture(expected)), Bytes(source));
    for (const QString& name : already)
        QCOMPARE(QImage(UserPicture(name)).pixelColor(0, 0), QColor(Qt::black));
    // The program's two, those already there and the new one: with the name taken twice that makes
    // 2 + 2 + 1 = 5.
    QCOMPARE(window.frame.Gallery()->PictureCount(), 2 + already.size() + 1);
    QVERIFY(window.messages.isEmpty());
}

void TestUserPictures::addPicturesSaysWhy_data()
{
    QTest::addColumn<QString>("source");
    QTest::addColumn<bool>("exists");
    QTest::addColumn<QString>("reason");

    QTest::newRow("missing file") << "Gone.png" << false << "No such file";
    // The file exists but has a .txt name, so the refusal must give a different reason from that
    // of a missing file.
    QTest::newRow("not a picture name") << "notes.txt" << true << "Only JPEG, PNG, BMP and GIF";
}

void TestUserPictures::addPicturesSaysWhy()
{
    QFETCH(QString, source);
    QFETCH(bool, exists);
    QFETCH(QString, reason);

    DesignerWindow& window = Window();
    QTemporaryDir elsewhere;
    const QString good = elsewhere.filePath("Good.png");
    QVERIFY(SavePicture(good, kUserColor));
    // Left empty, since the row is about the name and not the content.
    if (exists) {
        QFile text(elsewhere.filePath(source));
        QVERIFY(text.open(QIODevice::WriteOnly));
    }
    const QString bad = elsewhere.filePath(source);

    // One failure does not stop the others.
    QCOMPARE(window.frame.AddPictures({bad, good}), 1);
    // Both files are handled in one call, but only the failed one earns a message, which must give
    // its full path and the reason.
    QCOMPARE(window.messages.size(), 1);
    QVERIFY2(window.messages.at(0).contains(bad), qPrintable(window.messages.at(0)));
    QVERIFY2(window.messages.at(0).contains(reason), qPrintable(window.messages.at(0)));
    QVERIFY(!QFileInfo::exists(UserPicture(source)));
    QVERIFY(QFileInfo::exists(UserPicture("Good.png")));
}

void TestUserPictures::keyboardOpensPicture_data()
{
    QTest::addColumn<bool>("modified");
    QTest::addColumn<QMessageBox::StandardButton>("answer");
    QTest::addColumn<bool>("opens");

    // The answer is Cancel on purpose: if the window asked anyway, the picture would not open and
    // the row would fail.
    QTest::newRow("nothing to save") << false << QMessageBox::Cancel << true;
    QTest::newRow("modified, discarded") << true << QMessageBox::Discard << true;
    QTest::newRow("modified, cancelled") << true << QMessageBox::Cancel << false;
}

void TestUserPictures::keyboardOpensPicture()
{
    QFETCH(bool, modified);
    QFETCH(QMessageBox::StandardButton, answer);
    QFETCH(bool, opens);

    // Saved before the window is built, so the gallery lists it from the start as index 2, after
    // the program's two.
    QVERIFY(SavePicture(UserPicture("Mine.png"), kUserColor));
    DesignerWindow& window = Window();
    CImagesPreview* gallery = window.frame.Gallery();
    QCOMPARE(gallery->PictureCount(), 3);
    QVERIFY(window.frame.StartDesignOnPicture(ProgramPicture("Blue.png")));
    if (modified)
        QVERIFY(window.NewArea(QPoint(30, 30)));
    // Set before the key press, because the question is answered while Return is still being
    // handled.
    window.answer = answer;
    window.Canvas()->setFocus();
    QTRY_VERIFY(window.Canvas()->hasFocus());

    // Tab goes round the window's controls and reaches the gallery.
    for (int step = 0; step < 40 && !gallery->hasFocus(); ++step)
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    // The loop stops after 40 steps, so a gallery missing from the tab order fails here instead of
    // looping for ever.
    QVERIFY(gallery->hasFocus());

    QTest::keyClick(gallery, Qt::Key_Right);
    QCOMPARE(gallery->SelectedIndex(), 0);
    QTest::keyClick(gallery, Qt::Key_End);
    // The last of the three pictures is the user's Mine.png, the one Return is then asked to open.
    QCOMPARE(gallery->SelectedIndex(), 2);
    QTest::keyClick(gallery, Qt::Key_Return);

    // Asked exactly once when there are changes, and not at all otherwise.
    QCOMPARE(window.questions, modified ? 1 : 0);
    const QString shown = QDir::cleanPath(window.Document().GetPicturePath());
    QCOMPARE(shown, opens ? UserPicture("Mine.png") : QDir::cleanPath(ProgramPicture("Blue.png")));
    // The path alone could change without the image, so a pixel of the document's picture is
    // checked as well.
    QCOMPARE(window.Document().GetPristineImage().pixelColor(0, 0),
             opens ? kUserColor : QColor(40, 120, 200));
}

void TestUserPictures::userPictureMakesTheSameDesign()
{
    // The same picture under the same name in both folders.
    QVERIFY(SavePicture(UserPicture("Blue.png"), QColor(40, 120, 200), QSize(640, 400)));
    DesignerWindow& window = Window();
    // The comparison of the two designs rests on this: same colour, size and format give the same
    // bytes in both folders.
    QCOMPARE(Bytes(UserPicture("Blue.png")), Bytes(ProgramPicture("Blue.png")));
    CImagesPreview* gallery = window.frame.Gallery();
    QCOMPARE(gallery->PictureCount(), 3);

    // Ends the run with qFatal because QVERIFY returns without a value, which a lambda returning a
    // design cannot do.
    auto designOn = [&](const QString& path) {
        if (!window.frame.StartDesignOnPicture(path))
            qFatal("no design on %s", qPrintable(path));
        window.NewArea(QPoint(30, 30));
        return DesignFile::Capture(window.Document(), window.frame.DesignOptions());
    };
    const DesignData fromProgram = designOn(ProgramPicture("Blue.png"));
    // Read now, together with the design's name, because the next designOn() replaces the document
    // they come from.
    const QString programOutput = OutputFileSet(window.Document()).PictureName();
    const QString programName = window.Document().GetName();
    const DesignData fromUser = designOn(UserPicture("Blue.png"));
    QCOMPARE(fromUser.pictureFileName, fromProgram.pictureFileName);
    QCOMPARE(fromUser.pictureData, fromProgram.pictureData);
    // Output names differ only by the design's own name.
    QCOMPARE(OutputFileSet(window.Document()).PictureName().replace(window.Document().GetName(), programName),
             programOutput);

    // Saved and opened again, the user's picture comes back from the design itself.
    QTemporaryDir designs;
    const QString designPath = designs.filePath("mine.quillory");
    // Answers the save dialog that SaveDesignAs() would otherwise open.
    window.files[CMainFrame::FileChoice::SaveDesign] = designPath;
    QVERIFY(window.frame.SaveDesignAs());
    // With the file gone, and another design started in between, the picture data checked below
    // can come neither from the folder nor from the document that was open before.
    QVERIFY(QFile::remove(UserPicture("Blue.png")));
    QVERIFY(window.frame.StartDesignOnPicture(ProgramPicture("Orange.JPG")));
    QVERIFY(window.frame.OpenDesign(designPath));
    QVERIFY(window.Canvas()->HasPicture());
    QCOMPARE(window.Document().GetPictureData(), fromUser.pictureData);
    // The single area that designOn() drew must come back with the picture.
    QCOMPARE(window.Document().Objects().GetCount(), 1);
    QVERIFY(window.messages.isEmpty());
}

QTEST_MAIN(TestUserPictures)
#include "tst_userpictures.moc"
