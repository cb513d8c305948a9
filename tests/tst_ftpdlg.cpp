// SPDX-License-Identifier: GPL-3.0-or-later
// The wizard's remote folder page against a real FTP server on the loopback: connecting, the folder
// tree filled as folders open, the upload with its progress, and the wizard closed at any moment.
#include "model/CPopupDocument.h"
#include "net/FtpClient.h"
#include "output/OutputFileSet.h"
#include "output/PrivateTempFolder.h"
#include "publish/CFtpDlg.h"
#include "publish/CPublishDlg.h"
#include "tests/FtpTestServer.h"
#include "tests/IsolatedSession.h"
#include "tests/SshTestServer.h"
#include "tests/TestFiles.h"
#include "tests/UserActions.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

#include <sys/stat.h>

namespace {

// Every Fixture hands the wizard this one-line template, so a page can be made without reading a
// template file.
const QByteArray kTemplate = "IMAGE_URL TRANS_SRC COOKIE_NAME IMAGE_WIDTHxIMAGE_HEIGHT";
const QString kTransparentPicture = QStringLiteral(QUILLORY_SOURCE_DIR "/resources/trans.gif");
// Used for the first two client timeouts. uploadFails derives its own wait from it: 4 * 2 * 1000 =
// 8000 ms, long enough for a 2 second stall to be noticed and reported.
constexpr int kStallSeconds = 2;
// Used for the third client timeout. The number also appears in the message that
// listingWithoutEndFailsVisibly expects, so the text there follows any change made here.
constexpr int kListingSeconds = 4;

// Looks at direct children only, in tree order. Placeholders such as "Loading contents..." and
// notes such as "(listing cut)" are ordinary children, so they are returned along with the
// folders. An item without children gives an empty list.
QStringList Texts(const QTreeWidgetItem* parent)
{
    QStringList texts;
    for (int i = 0; i < parent->childCount(); ++i)
        texts << parent->child(i)->text(0);
    return texts;
}

// Takes the first direct child whose text matches exactly. A missing name ends the whole test
// program through qFatal instead of returning null, so callers use the result unchecked. The
// folder's parent must therefore have been listed before the call.
QTreeWidgetItem* FindFolder(QTreeWidgetItem* parent, const QString& name)
{
    for (int i = 0; i < parent->childCount(); ++i)
        if (parent->child(i)->text(0) == name)
            return parent->child(i);
    qFatal("no folder %s", qPrintable(name));
}

// The page keeps each folder's listing state in column 0 under Qt::UserRole. The tests compare it
// with CFtpDlg's enumerators cast to int. An item with no such data would read as 0.
int State(const QTreeWidgetItem* item)
{
    return item->data(0, Qt::UserRole).toInt();
}

// Holds what the completion runner was given in a form that stays readable after the callback has
// returned and the wizard has closed.
struct Completion
{
    bool saved = false;
    QStringList files;
};

// A design, a loopback server and a wizard whose FTP page is the real one, with short timeouts; the
// wizard's own dialogs are replaced by a record of what they would have shown.
struct Fixture
{
    explicit Fixture(const FtpTestServer::Options& options = {}, int stallSeconds = kStallSeconds)
        : server(options)
    {
        // The server must be up before the wizard connects, since the tests type the address that
        // ServerText() gives. A failed start ends the program here, so no test has to check for
        // it.
        if (!server.Start())
            qFatal("the FTP server did not start");
        // The upload needs a real picture on disk: a 40 by 30 image in one colour is enough for
        // the document to yield the picture, its WebP copy and the scripts.
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(0xFF3060A0);
        const QString path = pictures.filePath(QStringLiteral("sea.png"));
        if (!picture.save(path) || !document.SetBackgroundPicture(path))
            qFatal("no background");
        // The wizard calls this factory with itself as owner to get its FTP page. The lambdas
        // capture the Fixture's address, so a Fixture has to stay where it was built for as long
        // as the wizard lives.
        wizard = std::make_unique<CPublishDlg>(
            document, kTemplate, kTransparentPicture, nullptr, [this, stallSeconds](CPublishDlg& owner) {
                // The page gets a client factory, not a client, so it can make a new client
                // whenever it needs one. Each one is set up here with the short timeouts and the
                // test server's CA file.
                auto page = std::make_unique<CFtpDlg>(owner, [this, stallSeconds] {
                    auto client = std::make_unique<FtpClient>();
                    // Only the first two limits follow stallSeconds. The third stays at
                    // kListingSeconds, even in a test that passes 3600.
                    client->SetTimeouts({stallSeconds, stallSeconds, kListingSeconds});
                    client->SetCaFile(server.CaFile());
                    return client;
                });
                // The pointer is noted before ownership leaves with the return value. It is only a
                // view of the page and must not be used once the wizard has been destroyed.
                ftp = page.get();
                return page;
            });
        // The runner records and returns at once, so no dialog waits for a user. Tests wait for
        // completions to reach size 1 as the sign that an upload has succeeded.
        wizard->SetCompletionRunner([this](const CPublishDlg::Completion& completion) {
            completions.append({completion.saved, completion.Names()});
        });
        wizard->SetErrorReporter([this](const QString& text) { errors << text; });
        wizard->show();
    }

    // From the first page to the folder tree, with the server's own account unless told otherwise.
    void ConnectAs(const QString& password = QString())
    {
        // The wizard starts on page 0, so two clicks lead to the account page, number 2, and the
        // third click below leads to the folder page, number 3, and starts the connection. The
        // method returns without waiting for the result; callers poll Browsing() or errors.
        QVERIFY(Click(*wizard, "nextButton"));
        QVERIFY(Click(*wizard, "nextButton"));
        Type(*wizard, "serverEdit", server.ServerText());
        Type(*wizard, "userEdit", QStringLiteral("alice"));
        // Only a null string stands for the server's own password. An empty string that is not
        // null would be typed as it is.
        Type(*wizard, "passwordEdit", password.isNull() ? QStringLiteral("secret") : password);
        QVERIFY(Click(*wizard, "nextButton"));
    }

    // Connecting disables both the tree and the Next button, so both being enabled again shows
    // that the connection stands. A long listing can still be running at that point, which
    // IsListing() tells.
    bool Browsing() const { return ftp->Tree()->isEnabled() && Next()->isEnabled(); }
    // Gives null while the tree has no rows. The timer in hugeFolderIsFilledInBatches checks for
    // that because it can fire before the first row is there.
    QTreeWidgetItem* Root() const { return ftp->Tree()->topLevelItem(0); }
    QPushButton* Next() const { return wizard->findChild<QPushButton*>(QStringLiteral("nextButton")); }
    QPushButton* Prev() const { return wizard->findChild<QPushButton*>(QStringLiteral("prevButton")); }

    // Expanding from code takes the same way as a user opening the folder: the page may start a
    // listing, or close the folder again when the connection is busy.
    void Open(QTreeWidgetItem* item) { ftp->Tree()->expandItem(item); }

    FtpTestServer server;
    QTemporaryDir pictures;
    CPopupDocument document;
    CFtpDlg* ftp = nullptr;
    QList<Completion> completions;
    QStringList errors;
    // Declared last so that it is destroyed first. The wizard's callbacks write to completions and
    // errors and its page talks to the server, so all of these must outlive it.
    std::unique_ptr<CPublishDlg> wizard;
};

// mkpath also creates the parents, so "a/b c/deep" makes three folders, and a folder that already
// exists counts as success. The first failure ends the loop.
bool MakeFolders(const QString& home, const QStringList& folders)
{
    for (const QString& folder : folders)
        if (!QDir(home).mkpath(folder))
            return false;
    return true;
}

} // namespace

// Qt Test runs the private slots in the order they are declared and feeds a slot from the one of
// the same name ending in _data. The tests that need a wizard build their own Fixture, so no tree,
// server or recorded error passes from one to the next.
class TestFtpDlg : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls this before each test function and again before each data row, so settings
    // saved by one run cannot change the pages of the next.
    void init() { QSettings().clear(); }

    void connectListsTheLoginFolder()
    {
        Fixture f;
        QVERIFY(MakeFolders(f.server.Home(), {"beta/inner", "alpha", "with blank"}));
        // A plain file beside the folders: the listing contains it, but the tree must not show it.
        QVERIFY(QFile(f.server.Home() + "/file.txt").open(QIODevice::WriteOnly));
        f.server.Freeze(); // holds the connection attempt where it can be seen
        f.ConnectAs();
        QCOMPARE(f.wizard->Page(), 3);
        // While connecting, the root's only child is this text, and the tree and both buttons are
        // locked so that nothing can start a second job.
        QCOMPARE(Texts(f.Root()), QStringList{"Connecting..."});
        QVERIFY(!f.ftp->Tree()->isEnabled());
        QVERIFY(!f.Next()->isEnabled());
        QVERIFY(!f.Prev()->isEnabled());
        f.server.Thaw();

        // The QTRY macros keep the event loop running while they poll, by default for up to five
        // seconds. The page needs that loop to take in the worker's results.
        QTRY_VERIFY(f.Browsing());
        QVERIFY(f.Prev()->isEnabled());
        QCOMPARE(f.ftp->Tree()->topLevelItemCount(), 1);
        QCOMPARE(f.Root()->text(0), f.server.ServerText());
        QCOMPARE(State(f.Root()), int(CFtpDlg::Plain));
        QVERIFY(f.Root()->isExpanded());
        QCOMPARE(f.ftp->Tree()->currentItem(), f.Root());
        // Folders only, in the server's order, each with its placeholder and not yet listed.
        QStringList folders = Texts(f.Root());
        // Compared as sets because the order is the server's own and the test must not depend on
        // it.
        QCOMPARE(QSet<QString>(folders.begin(), folders.end()),
                 (QSet<QString>{"alpha", "beta", "with blank"}));
        for (int i = 0; i < f.Root()->childCount(); ++i) {
            QTreeWidgetItem* folder = f.Root()->child(i);
            QCOMPARE(State(folder), int(CFtpDlg::Unlisted));
            QCOMPARE(Texts(folder), QStringList{"Loading contents..."});
        }
        // Paths are counted from the folder the login leads to, so the root is "/" whatever the
        // server's home folder is called on disk.
        QCOMPARE(f.ftp->SelectedPath(), QStringLiteral("/"));
        QVERIFY(f.errors.isEmpty());
    }

    void wrongPassword()
    {
        Fixture f;
        f.ConnectAs(QStringLiteral("wrong"));
        QTRY_COMPARE(f.errors.size(), 1);
        QVERIFY2(f.errors[0].startsWith(QLatin1String("Ftp connection error:\n")), qPrintable(f.errors[0]));
        // The server's own words reach the user.
        QVERIFY2(f.errors[0].contains(QLatin1String("530")), qPrintable(f.errors[0]));
        // A failed connection leads back to page 1, not to the account page, and the wizard stays
        // open so the user can try again.
        QCOMPARE(f.wizard->Page(), 1);
        QVERIFY(f.wizard->isVisible());
        QVERIFY(f.Next()->isEnabled());
        QVERIFY(f.Prev()->isEnabled());
        QCOMPARE(Texts(f.Root()), QStringList{"Failed connect to server"});
        QVERIFY(!f.ftp->Tree()->isEnabled());

        // Through page 2 again, with the right password this time, from scratch.
        QVERIFY(Click(*f.wizard, "nextButton"));
        Type(*f.wizard, "passwordEdit", QStringLiteral("secret"));
        QVERIFY(Click(*f.wizard, "nextButton"));
        QTRY_VERIFY(f.Browsing());
        // Still the one error from the first attempt: the second connection must not report
        // anything.
        QCOMPARE(f.errors.size(), 1);
    }

    // Back to the account page and on again: a new tree from a new connection, the old one closed.
    void reconnectClosesTheEarlierConnection()
    {
        Fixture f;
        QVERIFY(MakeFolders(f.server.Home(), {"a/b"}));
        f.ConnectAs();
        QTRY_VERIFY(f.Browsing());
        f.Open(FindFolder(f.Root(), QStringLiteral("a")));
        QTRY_VERIFY(!f.ftp->IsListing());
        QVERIFY(Click(*f.wizard, "prevButton"));
        QCOMPARE(f.wizard->Page(), 2);
        QVERIFY(Click(*f.wizard, "nextButton"));
        QTRY_VERIFY(f.Browsing());
        // A listed "a" also has one child, "b", so the count alone could not tell the new tree
        // from the old one. The Unlisted state on the next line shows that this child is the
        // placeholder again.
        QCOMPARE(FindFolder(f.Root(), QStringLiteral("a"))->childCount(), 1);
        QCOMPARE(State(FindFolder(f.Root(), QStringLiteral("a"))), int(CFtpDlg::Unlisted));
        QCOMPARE(f.server.Log().count(QLatin1String("FTP session opened")), 2);
        // Two sessions were opened and only the earlier one ends, since the second still serves
        // the tree. The closing is polled because the server may log it a little after the new
        // connection is ready.
        QTRY_COMPARE(f.server.Log().count(QLatin1String("FTP session closed")), 1);
    }

    void foldersAreListedWhenOpened()
    {
        Fixture f;
        QVERIFY(MakeFolders(f.server.Home(), {"a/b c/deep", "a/x", "with blank/inner", "empty", "other"}));
        f.ConnectAs();
        QTRY_VERIFY(f.Browsing());

        QTreeWidgetItem* a = FindFolder(f.Root(), QStringLiteral("a"));
        QTreeWidgetItem* other = FindFolder(f.Root(), QStringLiteral("other"));
        f.server.Freeze(); // keeps the first listing outstanding
        f.Open(a);
        QVERIFY(a->isExpanded());
        QCOMPARE(State(a), int(CFtpDlg::Requested));
        QVERIFY(f.ftp->IsListing());
        // A second folder cannot be opened while the connection is busy with the first.
        f.Open(other);
        // The refused folder is closed again and stays Unlisted, so the user can open it later, as
        // the test does further down.
        QVERIFY(!other->isExpanded());
        QCOMPARE(State(other), int(CFtpDlg::Unlisted));
        f.server.Thaw();

        QTRY_VERIFY(!f.ftp->IsListing());
        QStringList inside = Texts(a);
        // The server's order is not fixed, so the names are sorted before the comparison.
        inside.sort();
        QCOMPARE(inside, (QStringList{"b c", "x"}));
        QTreeWidgetItem* bc = FindFolder(a, QStringLiteral("b c"));
        QCOMPARE(f.ftp->FolderPath(bc), QStringLiteral("/a/b c"));
        QCOMPARE(Texts(bc), QStringList{"Loading contents..."});

        // Now the other folder opens; a folder without sub-folders ends with no children.
        f.Open(other);
        QVERIFY(other->isExpanded());
        QTRY_VERIFY(!f.ftp->IsListing());
        // The placeholder is removed even when no folder takes its place.
        QCOMPARE(other->childCount(), 0);

        // A name with a blank, two levels down.
        f.Open(bc);
        QTRY_VERIFY(!f.ftp->IsListing());
        QCOMPARE(Texts(bc), QStringList{"deep"});
        QCOMPARE(f.ftp->FolderPath(bc->child(0)), QStringLiteral("/a/b c/deep"));

        // An opened folder is never listed again.
        const QString log = f.server.Log();
        f.ftp->Tree()->collapseItem(a);
        f.Open(a);
        QVERIFY(!f.ftp->IsListing());
        // The whole log is compared, so a command sent for the second opening would show up as a
        // difference.
        QCOMPARE(f.server.Log(), log);
    }

    void refusedFolderGivesNoChildren()
    {
        Fixture f;
        QVERIFY(MakeFolders(f.server.Home(), {"gone/inner", "kept"}));
        f.ConnectAs();
        QTRY_VERIFY(f.Browsing());
        // The folder is deleted on disk after the root has been listed, so the tree still offers
        // it but the server can no longer list it. The page treats this as an empty folder: no
        // error is reported and the connection stays usable.
        QVERIFY(QDir(f.server.Home() + "/gone").removeRecursively());
        QTreeWidgetItem* gone = FindFolder(f.Root(), QStringLiteral("gone"));
        f.Open(gone);
        QTRY_VERIFY(!f.ftp->IsListing());
        QCOMPARE(gone->childCount(), 0);
        QVERIFY(f.errors.isEmpty());
        QVERIFY(f.Browsing());
    }

    void hugeFolderIsFilledInBatches_data()
    {
        // A row uses either "many", a fixed number of folders, or "endless", a listing that goes
        // on until the client stops it. "folders" is the number of folder rows expected, and
        // "note" the text of one extra row after them, if there is one.
        QTest::addColumn<QString>("endless");
        QTest::addColumn<int>("many");
        QTest::addColumn<int>("folders");
        QTest::addColumn<QString>("note");
        QTest::newRow("200 000 folders") << QString() << 200000 << 200000 << QString();
        // Cut at 16 MiB: lines of 218 bytes once libcurl has turned CR LF into LF.
        QTest::newRow("listing without end") << "fast" << 0 << 76959 << "(listing cut)";
    }

    void hugeFolderIsFilledInBatches()
    {
        QFETCH(QString, endless);
        QFETCH(int, many);
        QFETCH(int, folders);
        QFETCH(QString, note);
        FtpTestServer::Options options;
        options.manyFolders = many;
        options.endlessListing = endless;
        Fixture f(options);
        // The tree fills while the event loop runs: a timer of the same loop sees it half full.
        QList<int> seen;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, [&] {
            if (f.Root())
                seen << f.Root()->childCount();
        });
        // An interval of 0 fires on each pass of the event loop, so the timer gets its turn
        // between two batches.
        ticker.start(0);
        f.ConnectAs();
        QTRY_VERIFY_WITH_TIMEOUT(f.Browsing(), 30000);
        QTRY_VERIFY_WITH_TIMEOUT(!f.ftp->IsListing(), 60000);
        // Stopped before "seen" is read, so the list no longer changes.
        ticker.stop();
        // A count of at least one batch but below the total can only be seen if control returned
        // to the event loop while the tree was being filled. Filling it in one go would leave
        // nothing between the placeholder and the full number.
        QVERIFY(std::any_of(seen.begin(), seen.end(),
                            [&](int count) { return count >= CFtpDlg::kItemsPerBatch && count < folders; }));
        const int notes = note.isEmpty() ? 0 : 1;
        // For the endless listing, 16 MiB is 16777216 bytes, and divided by 218 that gives 76959
        // whole lines with 154 bytes left over. The broken last line must not become a folder, so
        // the root has 76959 folders and one note, 76960 rows.
        QCOMPARE(f.Root()->childCount(), folders + notes);
        // Index folders - 1 is the last real folder, so this also shows that the note comes after
        // all of them.
        QCOMPARE(f.Root()->child(folders - 1)->text(0).left(4), endless.isEmpty() ? "many" : "fold");
        if (notes)
            QCOMPARE(f.Root()->child(folders)->text(0), note);
    }

    void listingWithoutEndFailsVisibly()
    {
        FtpTestServer::Options options;
        options.endlessListing = QStringLiteral("slow");
        Fixture f(options);
        f.ConnectAs();
        // Allows 3 * 4 * 1000 = 12000 ms, three times the listing limit, because the deadline has
        // to run out before the listing ends.
        QTRY_VERIFY_WITH_TIMEOUT(f.Browsing(), 3 * kListingSeconds * 1000);
        QTRY_VERIFY(!f.ftp->IsListing());
        // What trickled in before the deadline, and then why the rest is missing.
        const QStringList texts = Texts(f.Root());
        // At least one folder and the closing note. The failure is told inside the tree, so the
        // error reporter stays silent.
        QVERIFY(texts.size() >= 2);
        QCOMPARE(texts.first(), QString("folder000000001"));
        QCOMPARE(texts.last(),
                 QString("(listing failed: The server's folder listing did not end within %1 seconds.)")
                     .arg(kListingSeconds));
        QVERIFY(f.errors.isEmpty());
    }

    void uploadIntoFolderNotUtf8()
    {
        Fixture f;
        // The byte E9 at the end of the name is not valid UTF-8, so a path built from the
        // displayed text would name a different folder. The upload only works if the page keeps
        // the server's bytes.
        const QByteArray name = "caf\xe9";
        const QByteArray folder = QFile::encodeName(f.server.Home()) + '/' + name;
        // Made with the POSIX call because QDir takes a QString, which cannot carry the stray byte
        // through to the file system. The checks and the removal below use byte paths for the same
        // reason.
        QCOMPARE(::mkdir(folder.constData(), 0755), 0);
        f.ConnectAs();
        QTRY_VERIFY(f.Browsing());
        QCOMPARE(f.Root()->childCount(), 1);
        QTreeWidgetItem* item = f.Root()->child(0);
        QCOMPARE(item->text(0), QString::fromUtf8(name)); // shown with a replacement character
        QCOMPARE(f.ftp->FolderPath(item), "/" + name);
        f.ftp->Tree()->setCurrentItem(item);
        QVERIFY(Click(*f.wizard, "nextButton"));
        QTRY_COMPARE(f.completions.size(), 1);
        QVERIFY(f.errors.isEmpty());
        // The completion dialog names every file sent, the WebP copy with the picture.
        for (const QString& file : f.completions[0].files) {
            const QByteArray path = folder + '/' + QFile::encodeName(file);
            struct stat info
            {
            };
            QCOMPARE(::stat(path.constData(), &info), 0);
            QVERIFY(info.st_size > 0);
            QCOMPARE(::unlink(path.constData()), 0);
        }
        // rmdir fails on a folder that is not empty, so success here also shows that nothing was
        // uploaded beyond the files named in the completion.
        QCOMPARE(::rmdir(folder.constData()), 0);
    }

    void uploadConfirmedBeforeTheData()
    {
        FtpTestServer::Options options;
        // The server reports success without having kept the data, so its reply alone must not
        // count as a finished upload.
        options.confirmBeforeReading = true;
        Fixture f(options);
        f.ConnectAs();
        QTRY_VERIFY(f.Browsing());
        QVERIFY(Click(*f.wizard, "nextButton"));
        QTRY_COMPARE(f.errors, QStringList{"Error while file uploading."});
        QVERIFY(f.completions.isEmpty());
    }

    void hostKeyQuestion()
    {
        // The box has no parent here, so the test owns it and has to delete it.
        std::unique_ptr<QMessageBox> box(
            CFtpDlg::HostKeyQuestion(nullptr, "[127.0.0.1]:2222", "ssh-ed25519", "SHA256:abcDEF+/123"));
        // The two texts are joined so that the test does not care which of them holds the host,
        // the key type and the fingerprint.
        const QString all = box->text() + '\n' + box->informativeText();
        QVERIFY2(all.contains("[127.0.0.1]:2222") && all.contains("ssh-ed25519") &&
                     all.contains("SHA256:abcDEF+/123"),
                 qPrintable(all));
        QCOMPARE(box->windowTitle(), QString("Quillory"));
        QCOMPARE(box->defaultButton(), box->button(QMessageBox::Cancel));
        // The ampersand marks a keyboard shortcut and may have been added to the label, so it is
        // taken out before the comparison.
        QCOMPARE(box->button(QMessageBox::Yes)->text().remove(QLatin1Char('&')), QString("Trust"));
        box->show();
        QTest::keyClick(box.get(), Qt::Key_Return); // Enter does not trust
        QCOMPARE(box->result(), int(QMessageBox::Cancel));
    }

    void sftpAsksAboutAnUnknownHostKey_data()
    {
        QTest::addColumn<bool>("trust");
        QTest::newRow("trusted") << true;
        QTest::newRow("not trusted") << false;
    }

    void sftpAsksAboutAnUnknownHostKey()
    {
        // An empty reason means the SSH server can run. Otherwise the test is skipped with that
        // reason and not counted as failed.
        if (const QString why = SshTestServer::Unavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        QFETCH(bool, trust);
        SshTestServer ssh;
        QVERIFY(QDir(ssh.Jail()).mkpath("site/www"));
        QVERIFY2(ssh.Start(), qPrintable(ssh.Error()));
        const QByteArray oldHome = qgetenv("HOME");
        // Set before the Fixture exists, so that the known hosts file and the keys come from the
        // test's own home folder.
        qputenv("HOME", QFile::encodeName(ssh.Home()));
        // Restores HOME on every way out, including the early return of a failed check. Being
        // declared before the Fixture, it runs after the wizard is gone, so no worker sees HOME
        // change under it.
        const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });

        Fixture f;
        // The page's own question box, answered as a user would.
        QString shown;
        // The question box is modal and holds up the code that opened it, but timers still fire
        // meanwhile. Polling every 20 ms finds the box by its object name and leaves any other
        // dialog alone.
        QTimer answer;
        QObject::connect(&answer, &QTimer::timeout, [&] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || box->objectName() != "hostKeyQuestion")
                return;
            // The text is saved before the click, since the click closes the box.
            shown = box->informativeText();
            box->button(trust ? QMessageBox::Yes : QMessageBox::Cancel)->click();
        });
        answer.start(20);
        // The steps are written out because ConnectAs would type the FTP server's address and
        // account. No password is typed here.
        QVERIFY(Click(*f.wizard, "nextButton"));
        QVERIFY(Click(*f.wizard, "nextButton"));
        Type(*f.wizard, "serverEdit", ssh.ServerText());
        Type(*f.wizard, "userEdit", SshTestServer::User());
        QVERIFY(Click(*f.wizard, "nextButton"));
        if (trust) {
            QTRY_VERIFY_WITH_TIMEOUT(f.Browsing(), 15000);
            QCOMPARE(Texts(f.Root()), QStringList{"www"});
            QVERIFY(f.errors.isEmpty());
            // The host key is only stored after the user has agreed. In the other row the file
            // must not exist, so the next connection would ask again.
            QVERIFY(QFile::exists(ssh.KnownHostsPath()));
        } else {
            QTRY_COMPARE_WITH_TIMEOUT(f.errors.size(), 1, 15000);
            QVERIFY2(f.errors[0].contains("was not trusted"), qPrintable(f.errors[0]));
            QVERIFY(!QFile::exists(ssh.KnownHostsPath()));
        }
        QVERIFY2(shown.contains(ssh.Fingerprint("ecdsa")), qPrintable(shown));
    }

    // A refused SFTP password is told at once, in the program's words and with the server's.
    void sftpRefusedLogin()
    {
        if (const QString why = SshTestServer::Unavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        SshTestServer::Options options;
        options.refusesPasswords = true;
        SshTestServer ssh(options);
        QVERIFY2(ssh.Start(), qPrintable(ssh.Error()));
        // Without the private key, a login by key cannot succeed before the password is tried.
        QVERIFY(QFile::remove(ssh.Home() + "/.ssh/id_ed25519"));
        const QByteArray oldHome = qgetenv("HOME");
        qputenv("HOME", QFile::encodeName(ssh.Home()));
        const auto restore = qScopeGuard([&] { qputenv("HOME", oldHome); });
        QFile known(ssh.KnownHostsPath());
        QVERIFY(known.open(QIODevice::WriteOnly));
        // The host is made known in advance, so no question box opens. Nothing in this test would
        // answer one.
        known.write(ssh.TrustedHostLine() + '\n');
        known.close();

        Fixture f;
        QVERIFY(Click(*f.wizard, "nextButton"));
        QVERIFY(Click(*f.wizard, "nextButton"));
        Type(*f.wizard, "serverEdit", ssh.ServerText());
        Type(*f.wizard, "userEdit", SshTestServer::User());
        Type(*f.wizard, "passwordEdit", QStringLiteral("wrong"));
        QVERIFY(Click(*f.wizard, "nextButton"));
        QTRY_COMPARE(f.errors.size(), 1);
        // The first line is the wizard's, the second is the program's own explanation, and the
        // last two carry the server's reply and the login methods it offers.
        QCOMPARE(f.errors[0], QStringLiteral("Ftp connection error:\nThe server refused the login: check the "
                                             "user name and the password.\nAuthentication failure\nThe "
                                             "server takes logins by: publickey,password"));
        QCOMPARE(f.wizard->Page(), 1);
        QCOMPARE(Texts(f.Root()), QStringList{"Failed connect to server"});
    }

    void upload_data()
    {
        QTest::addColumn<QString>("folder");     // the folder to select, empty for the root
        QTest::addColumn<QString>("perm");       // the account's rights on the server
        QTest::addColumn<bool>("modeRequested"); // the server may set file modes
        QTest::newRow("root") << QString() << "elradfmwMT" << true;
        QTest::newRow("sub-folder") << "www/popup files"
                                    << "elradfmwMT" << true;
        // Without the M right the server refuses to change file modes. The upload must still count
        // as complete, and the old scripts keep their mode 0600.
        QTest::newRow("mode change refused") << QString() << "elradfmwT" << false;
    }

    void upload()
    {
        QFETCH(QString, folder);
        QFETCH(QString, perm);
        QFETCH(bool, modeRequested);
        FtpTestServer::Options options;
        options.perm = perm;
        Fixture f(options);
        QVERIFY(MakeFolders(f.server.Home(), {"www/popup files", "elsewhere"}));
        f.ConnectAs();
        QTRY_VERIFY(f.Browsing());
        QString remote = f.server.Home();
        // For "www/popup files" the loop opens "www", waits, then finds "popup files" among its
        // new children. Without the wait FindFolder would meet only the placeholder, and a second
        // folder cannot be opened while a listing is running.
        if (!folder.isEmpty()) {
            QTreeWidgetItem* item = f.Root();
            for (const QString& name : folder.split(QLatin1Char('/'))) {
                item = FindFolder(item, name);
                f.Open(item);
                QTRY_VERIFY(!f.ftp->IsListing());
            }
            f.ftp->Tree()->setCurrentItem(item);
            remote += QLatin1Char('/') + folder;
        }

        // An older script that only its owner may read: the permission request must open it to all.
        const OutputFileSet files(f.document);
        const QByteArray oldScript = QFile::encodeName(remote + QLatin1Char('/') + files.ScriptName());
        // The temporary QFile creates an empty file and closes it at the end of the statement. The
        // mode is set afterwards.
        QVERIFY(QFile(QString::fromUtf8(oldScript)).open(QIODevice::WriteOnly));
        QCOMPARE(::chmod(oldScript.constData(), 0600), 0);
        const QByteArray oldPopupScript =
            QFile::encodeName(remote + QLatin1Char('/') + files.PopupScriptName());
        QVERIFY(QFile(QString::fromUtf8(oldPopupScript)).open(QIODevice::WriteOnly));
        QCOMPARE(::chmod(oldPopupScript.constData(), 0600), 0);

        // Connected before Next is clicked, so the first step cannot be missed.
        QSignalSpy progress(f.ftp->Progress(), &QProgressBar::valueChanged);
        QVERIFY(Click(*f.wizard, "nextButton"));
        QVERIFY(!f.ftp->Tree()->isEnabled());
        QTRY_COMPARE(f.completions.size(), 1);
        QVERIFY(f.errors.isEmpty());
        QCOMPARE(f.wizard->result(), int(QDialog::Accepted));
        QVERIFY(!f.wizard->isVisible());
        // Five files are sent, so each one finished adds 100 / 5 = 20 to the bar.
        QList<int> steps;
        for (const QList<QVariant>& step : progress)
            steps << step.at(0).toInt();
        // The picture, its WebP copy, the transparent picture, the popup's script and the loader.
        QCOMPARE(steps, (QList<int>{20, 40, 60, 80, 100}));

        // The files, as written in the private folder, and not the page.
        QCOMPARE(f.completions[0].saved, false);
        const QString name = f.document.GetName();
        // The completion names the scripts first, although they are sent last, so this order
        // differs from that of ReplacedFiles() and UnverifiedFiles().
        QCOMPARE(f.completions[0].files, (QStringList{name + ".js", name + "_popup.js", files.PictureName(),
                                                      files.WebpName(), files.TransparentName()}));
        const QString local = PrivateTempFolder::Path();
        for (const QString& name : f.completions[0].files) {
            const QByteArray sent = ReadAll(QDir(local).filePath(name));
            // Two files that could not be read would compare as equal, so the local copy must have
            // content.
            QVERIFY(!sent.isEmpty());
            QCOMPARE(ReadAll(remote + QLatin1Char('/') + name), sent);
        }
        QVERIFY(!QFile::exists(remote + QLatin1Char('/') + files.PageName()));
        const QString chmod = QStringLiteral("SITE CHMOD 644 ") + files.ScriptName();
        QVERIFY2(f.server.Log().contains(chmod), qPrintable(f.server.Log().right(2000)));
        struct stat info
        {
        };
        for (const QByteArray& script : {oldScript, oldPopupScript}) {
            // The request has to be in the log in every row, even when the server turns it down.
            // The mode on disk then tells whether it was granted.
            QVERIFY2(
                f.server.Log().contains("SITE CHMOD 644 " + QFileInfo(QString::fromUtf8(script)).fileName()),
                script.constData());
            QCOMPARE(::stat(script.constData(), &info), 0);
            // The mask 0777 drops the file type bits that st_mode also holds, leaving 0644 where
            // the change was allowed and 0600 where it was not.
            QCOMPARE(info.st_mode & 0777, mode_t(modeRequested ? 0644 : 0600));
        }
        // Only the scripts were there before; every size was checked.
        QCOMPARE(f.ftp->ReplacedFiles(), (QStringList{files.PopupScriptName(), files.ScriptName()}));
        QCOMPARE(f.ftp->UnverifiedFiles(), QStringList());
    }

    void uploadChecksWhatTheServerKept_data()
    {
        QTest::addColumn<bool>("confirmBeforeReading"); // and keeps nothing
        QTest::addColumn<bool>("refusesSize");
        QTest::addColumn<bool>("listsNoSizes");
        QTest::addColumn<bool>("completed");
        QTest::addColumn<bool>("unverified"); // all three files are reported as not checked
        // After the transfer the size on the server decides. It comes from the SIZE command or,
        // where that is refused, from the folder listing.
        QTest::newRow("all kept, SIZE tells") << false << false << false << true << false;
        QTest::newRow("all kept, the listing tells") << false << true << false << true << false;
        // With neither source of sizes the upload still completes, but every file is reported as
        // not checked.
        QTest::newRow("all kept, nothing tells") << false << true << true << true << true;
        QTest::newRow("nothing kept, SIZE tells") << true << false << false << false << false;
        QTest::newRow("nothing kept, the listing tells") << true << true << false << false << false;
    }

    void uploadChecksWhatTheServerKept()
    {
        QFETCH(bool, confirmBeforeReading);
        QFETCH(bool, refusesSize);
        QFETCH(bool, listsNoSizes);
        QFETCH(bool, completed);
        QFETCH(bool, unverified);
        FtpTestServer::Options options;
        options.confirmBeforeReading = confirmBeforeReading;
        options.refusesSize = refusesSize;
        options.listsNoSizes = listsNoSizes;
        Fixture f(options);
        f.ConnectAs();
        QTRY_VERIFY(f.Browsing());
        QVERIFY(Click(*f.wizard, "nextButton"));
        if (!completed) {
            QTRY_COMPARE(f.errors, QStringList{"Error while file uploading."});
            QVERIFY(f.completions.isEmpty());
            // The remaining checks apply to a finished upload only.
            return;
        }
        QTRY_COMPARE(f.completions.size(), 1);
        QVERIFY(f.errors.isEmpty());
        const OutputFileSet files(f.document);
        // A first upload into a folder that held none of them replaces nothing.
        QCOMPARE(f.ftp->ReplacedFiles(), QStringList());
        const QString name = f.document.GetName();
        // In the order of sending, with the loader script last.
        const QStringList all{files.PictureName(), files.WebpName(), files.TransparentName(),
                              name + "_popup.js", name + ".js"};
        QCOMPARE(f.ftp->UnverifiedFiles(), unverified ? all : QStringList());
    }

    void uploadWaitsForAnOutstandingListing()
    {
        Fixture f;
        QVERIFY(MakeFolders(f.server.Home(), {"a/b"}));
        f.ConnectAs();
        QTRY_VERIFY(f.Browsing());
        QTreeWidgetItem* a = FindFolder(f.Root(), QStringLiteral("a"));
        f.server.Freeze();
        f.Open(a);
        // Next is accepted while the listing is still outstanding. The upload has to wait its turn
        // on the same connection, and the listing must neither be dropped nor mistaken for a
        // failure.
        QVERIFY(Click(*f.wizard, "nextButton"));
        QVERIFY(f.ftp->IsListing());
        f.server.Thaw();
        QTRY_COMPARE(f.completions.size(), 1);
        QVERIFY(f.errors.isEmpty());
        QCOMPARE(Texts(a), QStringList{"b"});
        // Into the folder selected when Next was pressed: the root.
        QVERIFY(QFile::exists(f.server.Home() + QLatin1Char('/') + f.completions[0].files[0]));
    }

    void uploadFails_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("store refused") << "refused";
        QTest::newRow("server killed") << "killed";
        QTest::newRow("server stops answering") << "frozen";
    }

    void uploadFails()
    {
        QFETCH(QString, how);
        FtpTestServer::Options options;
        // These rights let the account log in and list folders but not store files, so the failure
        // comes with the upload and not earlier.
        if (how == QLatin1String("refused"))
            options.perm = QStringLiteral("elr");
        Fixture f(options);
        f.ConnectAs();
        QTRY_VERIFY(f.Browsing());
        // The server is killed or frozen only after the tree is usable, so the failure hits the
        // upload and not the connection.
        if (how == QLatin1String("killed"))
            f.server.Kill();
        if (how == QLatin1String("frozen"))
            f.server.Freeze();
        QVERIFY(Click(*f.wizard, "nextButton"));
        QTRY_COMPARE_WITH_TIMEOUT(f.errors.size(), 1, 4 * kStallSeconds * 1000);
        // The user gets the same text whatever the cause, and unlike a failed connection this
        // closes the wizard.
        QCOMPARE(f.errors[0], QStringLiteral("Error while file uploading."));
        QCOMPARE(f.wizard->result(), int(QDialog::Rejected));
        QVERIFY(!f.wizard->isVisible());
        QVERIFY(f.completions.isEmpty());
        if (how == QLatin1String("frozen"))
            f.server.Thaw();
    }

    // Closing the wizard aborts the job in hand and waits for it: no crash, no hang, nothing reported.
    void closedWhileBusy_data()
    {
        QTest::addColumn<QString>("moment");
        QTest::newRow("connecting") << "connect";
        QTest::newRow("listing a folder") << "list";
        QTest::newRow("uploading") << "upload";
    }

    void closedWhileBusy()
    {
        QFETCH(QString, moment);
        // Timeouts far beyond the test's own limit: only the abort can end the jobs in time.
        Fixture f({}, 3600);
        QVERIFY(MakeFolders(f.server.Home(), {"a/b"}));
        // For "connect" the server is frozen before the first click. The other two moments need a
        // working connection first and freeze it just before the job starts.
        if (moment == QLatin1String("connect")) {
            f.server.Freeze();
            f.ConnectAs();
        } else {
            f.ConnectAs();
            QTRY_VERIFY(f.Browsing());
            f.server.Freeze();
            if (moment == QLatin1String("list"))
                f.Open(FindFolder(f.Root(), QStringLiteral("a")));
            else
                QVERIFY(Click(*f.wizard, "nextButton"));
        }
        QTest::qWait(100); // the worker is now waiting on the frozen server
        // Destroys the wizard and its page while the worker is waiting. From here on f.ftp points
        // to nothing valid, so the checks below use only the Fixture's own lists.
        f.wizard.reset();
        QCoreApplication::processEvents(); // reports still queued must go nowhere
        QVERIFY(f.errors.isEmpty());
        QVERIFY(f.completions.isEmpty());
        f.server.Thaw();
    }
};

int main(int argc, char** argv)
{
    HideUserKeyring();
    QApplication app(argc, argv);
    // Built after the application object and destroyed before it, since locals go in reverse
    // order.
    IsolatedSession session;
    TestFtpDlg test;
    // qExec returns the number of failed tests, so the exit code is 0 only when none failed.
    return QTest::qExec(&test, argc, argv);
}

#include "tst_ftpdlg.moc"
