// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/FtpClient.h"
#include "net/FtpLog.h"
#include "tests/EnvironmentOverride.h"
#include "tests/FtpTestServer.h"
#include "tests/SshTestServer.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <cstdio>
#include <future>
#include <sys/stat.h>
#include <thread>

// Makes the enum known to Qt's meta-type system, so that it can be a column type in parse_data()
// and be read back with QFETCH in parse().
Q_DECLARE_METATYPE(FtpEndpoint::Protocol)

namespace {

// In seconds. The second value is the stall time: serverFailures() allows 2500 ms for noticing a
// dead server, so a larger value here would break that test.
const FtpClient::Timeouts kShortTimeouts{2, 1};

// Every command line the server received, in order, as it logged them.
QStringList Commands(const FtpTestServer& server)
{
    QStringList commands;
    for (const QString& line : server.Log().split(QLatin1Char('\n'))) {
        // Replies and connection notes lack this marker and are skipped. The marker is five
        // characters long, so a line ending in "] <- CWD /www" yields "CWD /www".
        const qsizetype at = line.indexOf(QLatin1String("] <- "));
        if (at >= 0)
            commands << line.mid(at + 5);
    }
    return commands;
}

// Take count from Commands(server).size() just before the action under test. What comes back is
// what that action alone sent, and an empty list means that it sent nothing.
QStringList CommandsAfter(const FtpTestServer& server, qsizetype count)
{
    return Commands(server).mid(count);
}

// Bytes that an ASCII-mode transfer would change, and no period that could hide a shifted copy.
QByteArray Payload(qsizetype size)
{
    QByteArray data(size, Qt::Uninitialized);
    // The seed is fixed, so equal sizes give equal bytes. Tests rely on this when they call
    // Payload() once for the upload and again for the comparison.
    quint32 state = 0x9E3779B9u;
    for (qsizetype i = 0; i < size; ++i) {
        // Unsigned arithmetic wraps at 32 bits, which is the modulus of this generator. The byte
        // is taken from the top because the low bits of such a generator repeat after short
        // cycles.
        state = state * 1664525u + 1013904223u;
        data[i] = char(state >> 24);
    }
    // Puts each kind of line ending at the front, where a transfer in text mode would rewrite it.
    // Shorter data is left alone, because replacing four bytes in it would make it grow past the
    // size asked for, and stores() asks for 0 and 1.
    if (size >= 4)
        data.replace(0, 4, "\r\n\n\r");
    return data;
}

// Opening for writing empties an existing file, so no old content remains behind the new. The file
// is flushed and closed when the function returns, before a client or server reads it.
bool WriteFile(const QString& path, const QByteArray& data)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(data) == data.size();
}

// A file that cannot be opened gives the same empty array as an empty one. Where the difference
// matters, check for existence separately.
QByteArray ReadFile(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Returns the permission bits, including setuid, setgid and sticky, or -1 when there is no such
// file. No expected mode equals -1, so a missing file fails the comparison.
int FileMode(const QString& path)
{
    struct stat info = {};
    return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? int(info.st_mode & 07777) : -1;
}

// The folder names of a listing as text, for the many tests whose names are all UTF-8.
bool ListFolders(FtpClient& client, QStringList& names)
{
    QList<QByteArray> raw;
    const bool ok = client.ListFolders(raw);
    // The names are converted whether or not the call succeeded, because
    // listingErrorKeepsWhatArrived() looks at what a broken listing left. Clearing first lets a
    // test reuse one list for several listings.
    names.clear();
    for (const QByteArray& name : raw)
        names << QString::fromUtf8(name);
    return ok;
}

// Suits folder names that are text. A name with bytes that are not UTF-8 must go to the client
// directly, as nameNotUtf8GoesBackUnchanged() does.
bool ChangeFolder(FtpClient& client, const QString& path)
{
    return client.ChangeFolder(path.toUtf8());
}

// Replaces the whole file. Each entry gets its own line end, so the entries must come without one.
bool WriteKnownHosts(const QString& path, const QList<QByteArray>& lines)
{
    QByteArray text;
    for (const QByteArray& line : lines)
        text += line + '\n';
    return WriteFile(path, text);
}

// Works on its own copy. Sorting both sides takes the server's order out of a comparison, while a
// missing, extra or doubled name still fails it.
QStringList Sorted(QStringList list)
{
    list.sort();
    return list;
}

} // namespace

class TestFtpClient : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void missingModuleIsReported();

    void parse_data();
    void parse();

    void oneLoginServesTheSession();
    void listsFolders_data();
    void listsFolders();
    void listingErrorKeepsWhatArrived_data();
    void listingErrorKeepsWhatArrived();
    void namesWithSpecialCharacters_data();
    void namesWithSpecialCharacters();
    void foldersOutsideTheLoginFolder();
    void refusedFolderChange_data();
    void refusedFolderChange();
    void wrongPassword();
    void controlCharactersInListedNames_data();
    void controlCharactersInListedNames();
    void refusedBeforeTheNetwork_data();
    void refusedBeforeTheNetwork();
    void hostileListedNames_data();
    void hostileListedNames();
    void nameNotUtf8GoesBackUnchanged();
    void listingWithoutEnd_data();
    void listingWithoutEnd();
    void serverTextNamesUserAndFolder();
    void controlCharactersInTheLogin_data();
    void controlCharactersInTheLogin();

    void stores_data();
    void stores();
    void setsPermissions_data();
    void setsPermissions();
    void storeRefusedByServer();
    void storeConfirmedBeforeTheData_data();
    void storeConfirmedBeforeTheData();
    void listsFiles();

    void ftps_data();
    void ftps();
    void plainFtpToTlsServer();
    void ftpsToServerRefusingTls();

    void serverFailures_data();
    void serverFailures();
    void abortFromAnotherThread_data();
    void abortFromAnotherThread();

    void sftpWithoutSshServer();
    void sftpHostKeys_data();
    void sftpHostKeys();
    void sftpRefusedLogin();
    void redactsSecrets_data();
    void redactsSecrets();
    void traceHoldsNoSecret_data();
    void traceHoldsNoSecret();
    void sftpSession();
    void sftpStoreChecksTheSize_data();
    void sftpStoreChecksTheSize();

private:
    // Lives as long as the test object and is removed with it. Tests reuse file names in it, such
    // as refused.bin, so each must write its file before uploading it. listsFolders() also uses
    // the folder as a link target outside the server's home.
    QTemporaryDir m_local;
};

// Runs before the other tests. If it fails, Qt Test does not run them, so they can build paths in
// m_local without checking it again.
void TestFtpClient::initTestCase()
{
    QVERIFY(m_local.isValid());
}

// A port of 0 in the expected values means that the text named none, leaving the choice to the
// protocol. A typed port of 0 is therefore among the invalid rows.
void TestFtpClient::parse_data()
{
    using P = FtpEndpoint::Protocol;
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("valid");
    QTest::addColumn<P>("protocol");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("folder");

    const auto valid = [](const char* name, const QString& text, P protocol, const QString& host, int port,
                          const QString& user = {}, const QString& folder = {}) {
        // The order of the values must match the order of the addColumn() calls above, since Qt
        // Test assigns them by position.
        QTest::newRow(name) << text << true << protocol << host << port << user << folder;
    };
    valid("bare host", "example.com", P::Ftp, "example.com", 0);
    valid("blanks trimmed", "  example.com  ", P::Ftp, "example.com", 0);
    valid("ftp://", "ftp://example.com", P::Ftp, "example.com", 0);
    valid("scheme in capitals, trailing /", "FTP://example.com/", P::Ftp, "example.com", 0);
    valid("ftps with port", "ftps://example.com:990", P::Ftps, "example.com", 990);
    valid("Ftps", "Ftps://example.com", P::Ftps, "example.com", 0);
    valid("sftp", "sftp://example.com", P::Sftp, "example.com", 0);
    valid("sftp with port", "SFTP://host.example:2222/", P::Sftp, "host.example", 2222);
    valid("host:port", "example.com:2121", P::Ftp, "example.com", 2121);
    valid("port 1", "example.com:1", P::Ftp, "example.com", 1);
    valid("port 65535", "example.com:65535", P::Ftp, "example.com", 65535);
    valid("IPv4", "127.0.0.1:21", P::Ftp, "127.0.0.1", 21);
    valid("IPv6 with port", "[::1]:2121", P::Ftp, "::1", 2121);
    valid("IPv6 without port", "ftps://[fe80::1]/", P::Ftps, "fe80::1", 0);
    // Without brackets a colon cannot set off a port, so the whole text is taken as the address
    // and the port stays 0.
    valid("IPv6 bare", "::1", P::Ftp, "::1", 0);
    // The host comes back in the ASCII form that name lookups use, not as typed.
    valid("international name", "bücher.example", P::Ftp, "xn--bcher-kva.example", 0);
    valid("name in capitals", "Example.COM", P::Ftp, "example.com", 0);
    valid("path", "ftp://example.com/public_html", P::Ftp, "example.com", 0, {}, "public_html");
    valid("path without scheme", "example.com/www/", P::Ftp, "example.com", 0, {}, "www");
    // The slash after the host and the one at the end are dropped and %20 is decoded, so
    // "/a/b%20c/" becomes "a/b c". The slash between the two folders stays.
    valid("deeper path, escaped blank", "ftp://example.com/a/b%20c/", P::Ftp, "example.com", 0, {}, "a/b c");
    valid("user", "alice@example.com", P::Ftp, "example.com", 0, "alice");
    valid("user, scheme, port and path", "sftp://bob@example.com:2222/site", P::Sftp, "example.com", 2222,
          "bob", "site");
    // The text is split at the plain @ before escapes are decoded. Decoding first would leave two
    // @ signs and no telling where the user ends.
    valid("escaped @ in the user", "ftp://me%40mail.example@example.com", P::Ftp, "example.com", 0,
          "me@mail.example");

    // A row has to supply a value for each column, so the rest are fillers. parse() returns before
    // it reads them.
    const auto invalid = [](const char* name, const QString& text) {
        QTest::newRow(name) << text << false << P::Ftp << QString() << 0 << QString() << QString();
    };
    invalid("empty", "");
    invalid("blanks only", "   ");
    invalid("scheme only", "ftp://");
    invalid("scheme and slash", "ftp:///");
    invalid("port only", ":21");
    invalid("empty port", "example.com:");
    invalid("port 0", "example.com:0");
    invalid("port 65536", "example.com:65536");
    invalid("port huge", "example.com:99999999999");
    invalid("port not a number", "example.com:ftp");
    invalid("port signed", "example.com:+21");
    invalid("port with blank", "example.com: 21");
    // Neither reading fits: the dots rule out a bare IPv6 address, and with two colons there is no
    // single host and port.
    invalid("two ports", "1.2.3.4:5:6");
    invalid("colons only", ":::");
    invalid("http", "http://example.com");
    invalid("unknown scheme", "ftpes://example.com");
    // A password in the server text makes the whole text invalid, even an empty one as in the next
    // row. It is passed to Open() separately.
    invalid("user and password", "alice:secret@example.com");
    invalid("user and empty password", "alice:@example.com");
    invalid("empty user", "@example.com");
    invalid("blank inside", "exa mple.com");
    invalid("line break", "example.com\r\nUSER x");
    // The escapes decode to CR LF. The check therefore has to look at the decoded text, because
    // the text as typed contains no control character.
    invalid("line break in the path", "example.com/a%0D%0ADELE%20x");
    invalid("line break in the user", "a%0D%0APASS%20x@example.com");
    // Blanks at the ends are trimmed, as a valid row above shows, but a tab there makes the text
    // invalid.
    invalid("tab", "example.com\t");
    // DEL is 0x7f, above the printable characters, so a test for values below 0x20 alone would let
    // it through.
    invalid("DEL", "example.com\x7f");
    // Assembled from pieces because a plain C string literal would end at the NUL, and the row
    // would then test just "example.com".
    invalid("NUL", QStringLiteral("example.com") + QChar(0) + "evil");
    invalid("query", "example.com?x");
    invalid("fragment", "example.com#x");
    invalid("leading dash", "-example.com");
    invalid("empty label", "example..com");
    invalid("unclosed bracket", "[::1:21");
    invalid("text after bracket", "[::1]x");
    invalid("not an address in brackets", "[example.com]:21");
    invalid("IPv6 zone", "[fe80::1%eth0]:21");
    // Nine groups, where an IPv6 address has at most eight.
    invalid("IPv6 too many groups", "1:2:3:4:5:6:7:8:9");
}

void TestFtpClient::parse()
{
    QFETCH(QString, text);
    QFETCH(bool, valid);
    const FtpEndpoint endpoint = FtpEndpoint::Parse(text);
    QCOMPARE(endpoint.valid, valid);
    // For refused text the validity flag is all that is promised; the other fields are not looked
    // at.
    if (!valid)
        return;
    QFETCH(FtpEndpoint::Protocol, protocol);
    QFETCH(QString, host);
    QFETCH(int, port);
    QFETCH(QString, user);
    QFETCH(QString, folder);
    QCOMPARE(endpoint.protocol, protocol);
    QCOMPARE(endpoint.host, host);
    QCOMPARE(endpoint.port, port);
    QCOMPARE(endpoint.user, user);
    QCOMPARE(endpoint.folder, folder);
}

// Goes through listings, folder changes and uploads on one client and compares the results on the
// server's disk. The log is read last, to show that the whole sequence needed a single login.
void TestFtpClient::oneLoginServesTheSession()
{
    FtpTestServer server;
    QVERIFY(QDir(server.Home()).mkpath("site/images"));
    QVERIFY(server.Start());
    const QString local = m_local.filePath("one.bin");
    QVERIFY(WriteFile(local, Payload(1000)));

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
    QCOMPARE(client.LoginFolder(), QByteArray("/"));
    QStringList names;
    QVERIFY2(ListFolders(client, names), qPrintable(client.ErrorText()));
    // Each successful listing replaces the content of names, so the same list serves for the root,
    // for /site and for the root again.
    QCOMPARE(names, QStringList{"site"});
    QVERIFY2(ChangeFolder(client, "/site"), qPrintable(client.ErrorText()));
    QVERIFY(ListFolders(client, names));
    QCOMPARE(names, QStringList{"images"});
    QVERIFY2(client.Store(local, "a.bin"), qPrintable(client.ErrorText()));
    QVERIFY(ChangeFolder(client, "/site/images"));
    QVERIFY(client.Store(local, "b.bin", "644"));
    QVERIFY(ChangeFolder(client, "/"));
    QVERIFY(ListFolders(client, names));
    QCOMPARE(names, QStringList{"site"});
    // Success leaves no message behind, so any text here would come from a step that went wrong
    // unnoticed.
    QCOMPARE(client.ErrorText(), QString());

    QCOMPARE(ReadFile(server.Home() + "/site/a.bin"), Payload(1000));
    QCOMPARE(ReadFile(server.Home() + "/site/images/b.bin"), Payload(1000));
    const QStringList commands = Commands(server);
    // A client that connected again for an operation would log in again, and the count would be 2
    // or more.
    QCOMPARE(commands.filter(QRegularExpression("^USER ")).size(), 1);
    QCOMPARE(commands.filter(QRegularExpression("^PASS ")).size(), 1);
    // Listings use MLSD, which the server announced; the password is not in the log.
    QVERIFY(commands.contains("MLSD"));
    QVERIFY(!commands.contains("LIST"));
    QVERIFY(!server.Log().contains("secret"));
}

void TestFtpClient::listsFolders_data()
{
    QTest::addColumn<bool>("mlst");
    QTest::addColumn<QString>("listStyle");
    QTest::addColumn<QString>("command");
    // A link to a folder: MLSD and IIS show where it leads, Unix LIST shows a link, which is a folder
    // when the server lets us into it.
    // MLSD and IIS lines say where a link leads, and a folder they call one is taken as it is.
    QTest::addColumn<QStringList>("links");
    QTest::newRow("MLSD") << true << "unix"
                          << "MLSD" << QStringList{"link", "outside"};
    // "outside" is created in this row too, but a Unix line for it tells no more than that it is a
    // link. The server does not let the client into it, so it is not expected among the folders.
    QTest::newRow("LIST, Unix") << false << "unix"
                                << "LIST" << QStringList{"link"};
    QTest::newRow("LIST, DOS") << false << "dos"
                               << "LIST" << QStringList{"link", "outside"};
}

void TestFtpClient::listsFolders()
{
    QFETCH(bool, mlst);
    QFETCH(QString, listStyle);
    QFETCH(QString, command);
    QFETCH(QStringList, links);
    FtpTestServer::Options options;
    options.mlst = mlst;
    options.listStyle = listStyle;
    FtpTestServer server(options);
    // The names imitate parts of the listing formats: blanks at the ends, a type fact from MLSD,
    // the date column of a Unix line and the folder mark of a DOS line. A parser that searches for
    // these instead of going by position would cut or lose them.
    const QStringList folders{"alpha",        "two words",          " leading blank", "trailing blank ",
                              "a;type=dir x", "Jan  1 12:00 dated", "<DIR>",          "ünïcödé ✓"};
    QDir home(server.Home());
    for (const QString& folder : folders)
        QVERIFY(home.mkdir(folder));
    QVERIFY(WriteFile(home.filePath("file.txt"), "text"));
    // A plain file whose name looks like a folder's type fact. Taking it for a folder would put an
    // extra name into the comparison.
    QVERIFY(WriteFile(home.filePath("type=dir; folder-like"), "text"));
    QVERIFY(QFile::link(home.filePath("alpha"), home.filePath("link")));
    // Links that lead to no folder the server lets us into.
    QVERIFY(QFile::link(home.filePath("file.txt"), home.filePath("file link")));
    QVERIFY(QFile::link(m_local.path(), home.filePath("outside")));
    QVERIFY(QFile::link(home.filePath("missing"), home.filePath("dangling")));
    QVERIFY(server.Start());

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
    QStringList names;
    QVERIFY2(ListFolders(client, names), qPrintable(client.ErrorText()));
    // The expected links differ by row, while the two files, the link to a file and the dangling
    // link must be absent in each.
    QCOMPARE(Sorted(names), Sorted(folders + links));
    // Confirms that the row really exercised the format it is named for, and that the client did
    // not pick the other command.
    QVERIFY(Commands(server).contains(command));

    // Fresh each time: a folder made since shows up.
    QVERIFY(home.mkdir("new"));
    QVERIFY(ListFolders(client, names));
    QVERIFY(names.contains("new"));
}

void TestFtpClient::listingErrorKeepsWhatArrived_data()
{
    QTest::addColumn<bool>("mlst");
    QTest::newRow("MLSD") << true;
    QTest::newRow("LIST") << false;
}

// A listing that breaks off must count as failed and still hand over the names that arrived
// complete.
void TestFtpClient::listingErrorKeepsWhatArrived()
{
    QFETCH(bool, mlst);
    FtpTestServer::Options options;
    options.mlst = mlst;
    // ".", ".." and three folders whole, then a name cut short, which must not pass for a folder.
    options.cutListingAfter = 5;
    FtpTestServer server(options);
    QStringList folders;
    // Far more folders than the cut lets through, with numbers padded to two digits (00 to 19) so
    // that the names have equal length. A name cut short is then not equal to any real one.
    for (int i = 0; i < 20; ++i)
        folders << QStringLiteral("folder number %1").arg(i, 2, 10, QLatin1Char('0'));
    for (const QString& folder : folders)
        QVERIFY(QDir(server.Home()).mkdir(folder));
    QVERIFY(server.Start());

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
    QStringList names;
    QVERIFY(!ListFolders(client, names));
    // The line break before the code shows that the server's reply stands on a line of its own
    // below the client's message. 426 is FTP's reply for a transfer that was broken off.
    QVERIFY2(client.ErrorText().contains("\n426 "), qPrintable(client.ErrorText()));
    // Five lines arrive whole, and "." and ".." among them are not reported, which leaves 3. Which
    // three depends on the server's order, so they are checked for membership instead of by name.
    QCOMPARE(names.size(), 3);
    for (const QString& name : std::as_const(names))
        QVERIFY2(folders.contains(name), qPrintable(name));
}

void TestFtpClient::namesWithSpecialCharacters_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("file");
    QTest::newRow("blank") << "two words"
                           << "my page.html";
    QTest::newRow("leading and trailing blanks") << " padded "
                                                 << " script.js ";
    QTest::newRow("URL characters") << "50% #1 ?a=b&c"
                                    << "100%?.js";
    // These escapes are literally part of the names. If the client decoded them, "%2F%20" would
    // turn into a slash and a blank, and "%41.gif" into "A.gif".
    QTest::newRow("percent escapes") << "%2F%20"
                                     << "%41.gif";
    QTest::newRow("unicode") << "Bücher ✓ 日本"
                             << "Ünïcödé.gif";
    QTest::newRow("quote and semicolon") << "it's \"x\";"
                                         << "a;b.js";
}

// Takes a name from a listing, enters it and stores a file there, so the name has to survive the
// way in as well as the way out. The log then shows the exact bytes that were sent.
void TestFtpClient::namesWithSpecialCharacters()
{
    QFETCH(QString, folder);
    QFETCH(QString, file);
    FtpTestServer server;
    QVERIFY(QDir(server.Home()).mkpath(folder + "/inner"));
    QVERIFY(server.Start());
    const QString local = m_local.filePath("special.bin");
    QVERIFY(WriteFile(local, Payload(5000)));

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
    QStringList names;
    QVERIFY(ListFolders(client, names));
    QCOMPARE(names, QStringList{folder});
    // Taken after login and first listing, so the commands checked below belong to the folder
    // change and the upload.
    const qsizetype before = Commands(server).size();
    QVERIFY2(ChangeFolder(client, "/" + folder), qPrintable(client.ErrorText()));
    QVERIFY2(ListFolders(client, names), qPrintable(client.ErrorText()));
    QCOMPARE(names, QStringList{"inner"});
    QVERIFY2(client.Store(local, file, "644"), qPrintable(client.ErrorText()));
    QCOMPARE(ReadFile(server.Home() + "/" + folder + "/" + file), Payload(5000));
    const QStringList commands = CommandsAfter(server, before);
    // The name follows CWD as it is, without quotes or escapes. It is relative, although an
    // absolute path was asked for, because the folder lies below the login folder "/".
    QVERIFY2(commands.contains("CWD " + folder), qPrintable(commands.join('\n')));
    QVERIFY(commands.contains("STOR " + file));
    QVERIFY(commands.contains("SITE CHMOD 644 " + file));
}

// Checks how an absolute path is reached when the login does not start at the root, for folders
// below the login folder, beside it and above it.
void TestFtpClient::foldersOutsideTheLoginFolder()
{
    FtpTestServer::Options options;
    options.loginFolder = "/www";
    FtpTestServer server(options);
    QDir home(server.Home());
    QVERIFY(home.mkpath("www/sub dir/deeper"));
    QVERIFY(home.mkpath("other/deep"));
    QVERIFY(server.Start());
    const QString local = m_local.filePath("outside.bin");
    QVERIFY(WriteFile(local, Payload(300)));

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
    QCOMPARE(client.LoginFolder(), QByteArray("/www"));
    QStringList names;
    QVERIFY(ListFolders(client, names));
    QCOMPARE(names, QStringList{"sub dir"});

    // One folder change: the path asked for, the CWD commands it must cause, in order, and the
    // matching place under the server's home.
    struct Step
    {
        QString folder;
        QStringList cwds; // what the server must be asked
        QString onDisk;
    };
    // A path below the login folder takes two commands, first back to the login folder and then on
    // by relative path: "/www/sub dir/deeper" becomes "CWD /www" and "CWD sub dir/deeper". The
    // login folder itself or a path elsewhere goes out as a single absolute CWD.
    const Step steps[] = {
        {"/www/sub dir/deeper", {"CWD /www", "CWD sub dir/deeper"}, "www/sub dir/deeper"},
        {"/other/deep", {"CWD /other/deep"}, "other/deep"},
        {"/www", {"CWD /www"}, "www"},
        {"/", {"CWD /"}, "."},
    };
    // The steps share one connection, and each starts in the folder where the one before ended.
    // The upload shows where the server really is, independently of what the client believes.
    for (const Step& step : steps) {
        const qsizetype before = Commands(server).size();
        QVERIFY2(ChangeFolder(client, step.folder), qPrintable(step.folder));
        QVERIFY(client.Store(local, "f.bin"));
        QCOMPARE(CommandsAfter(server, before).filter(QRegularExpression("^CWD ")), step.cwds);
        QCOMPARE(ReadFile(home.filePath(step.onDisk + "/f.bin")), Payload(300));
        QVERIFY(QFile::remove(home.filePath(step.onDisk + "/f.bin")));
    }
    // The last step ended in "/", so the listing shows the login folder and its neighbour, not the
    // login folder's content.
    QVERIFY(ListFolders(client, names));
    QCOMPARE(Sorted(names), Sorted({"www", "other"}));
}

void TestFtpClient::refusedFolderChange_data()
{
    QTest::addColumn<QString>("path");
    QTest::newRow("missing") << "/missing";
    QTest::newRow("missing below a folder") << "/start/missing";
    QTest::newRow("not to be entered") << "/locked";
    QTest::newRow("a file") << "/file.txt";
}

// After a refused change the client must be back where it was, even if reaching the new path had
// already moved the server's current folder.
void TestFtpClient::refusedFolderChange()
{
    QFETCH(QString, path);
    FtpTestServer::Options options;
    options.lockedFolders = QStringList{"locked"};
    FtpTestServer server(options);
    QDir home(server.Home());
    QVERIFY(home.mkpath("locked"));
    QVERIFY(home.mkpath("start"));
    QVERIFY(WriteFile(home.filePath("file.txt"), "x"));
    QVERIFY(server.Start());
    const QString local = m_local.filePath("refused.bin");
    QVERIFY(WriteFile(local, "stays"));

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
    // A starting place other than the login folder. From the login folder, a client that fell back
    // to it would look the same as one that stayed.
    QVERIFY(ChangeFolder(client, "/start"));
    QVERIFY(!ChangeFolder(client, path));
    QVERIFY2(client.ErrorText().contains("\n550 "), qPrintable(client.ErrorText()));
    // Still in the folder before: the next file lands there.
    QVERIFY2(client.Store(local, "next.txt"), qPrintable(client.ErrorText()));
    QCOMPARE(ReadFile(home.filePath("start/next.txt")), QByteArray("stays"));
    QStringList names;
    QVERIFY(ListFolders(client, names));
    // /start holds just the uploaded file, so no folder may be listed. A client that had slipped
    // back to the root would at least list "start".
    QVERIFY(names.isEmpty());
}

void TestFtpClient::wrongPassword()
{
    FtpTestServer server;
    QVERIFY(server.Start());
    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QElapsedTimer timer;
    timer.start();
    QVERIFY(!client.Open(server.ServerText(), "alice", "not-the-password"));
    QVERIFY(timer.elapsed() < 1500);
    const QString error = client.ErrorText();
    QVERIFY2(error.startsWith("The server refused the login: check the user name and the password.\n"),
             qPrintable(error));
    QVERIFY2(error.contains("530 Authentication failed."), qPrintable(error));
    QVERIFY(!error.contains("not-the-password"));
    QVERIFY(!server.Log().contains("not-the-password"));
    QStringList names;
    QVERIFY(!ListFolders(client, names));
}

void TestFtpClient::controlCharactersInListedNames_data()
{
    QTest::addColumn<bool>("mlst");
    QTest::addColumn<QString>("listStyle");
    QTest::newRow("MLSD") << true << "unix";
    QTest::newRow("LIST, Unix") << false << "unix";
    QTest::newRow("LIST, DOS") << false << "dos";
}

void TestFtpClient::controlCharactersInListedNames()
{
    QFETCH(bool, mlst);
    QFETCH(QString, listStyle);
    FtpTestServer::Options options;
    options.mlst = mlst;
    options.listStyle = listStyle;
    FtpTestServer server(options);
    QDir home(server.Home());
    const QStringList hostile{"bad\r\nDELE victim",
                              "lf\nRMD victim",
                              "cr\rMKD victim",
                              "tab\tname",
                              QStringLiteral("escape\x1b[2J"),
                              "ends in a break\n"};
    for (const QString& name : hostile)
        QVERIFY(home.mkdir(name));
    QVERIFY(home.mkdir("good"));
    QVERIFY(home.mkdir("victim"));
    QVERIFY(server.Start());

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
    // Each is reported, escaped: no raw control character reaches the message.
    for (int i = 0; i < hostile.size(); ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::anchoredPattern(
                                               "Left out a listed name [^\\x00-\\x1f]*")));
    QStringList names;
    QVERIFY2(ListFolders(client, names), qPrintable(client.ErrorText()));
    QCOMPARE(Sorted(names), Sorted({"good", "victim"}));
    for (const QString& command : Commands(server)) {
        QVERIFY2(!command.contains("victim") && !command.contains("name") && !command.contains("\\x"),
                 qPrintable(command));
    }
}

// Input that the client has to turn down by itself. A row with a null folder tests Store() with
// the other two columns; a row with a folder tests ChangeFolder().
void TestFtpClient::refusedBeforeTheNetwork_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<QString>("remoteName");
    QTest::addColumn<QString>("permissions");
    QTest::newRow("name with CR LF") << QString() << "x\r\nDELE victim" << QString();
    QTest::newRow("name with LF") << QString() << "x\nDELE victim" << QString();
    QTest::newRow("name with NUL") << QString() << QStringLiteral("x") + QChar(0) + "y" << QString();
    QTest::newRow("name with a slash") << QString() << "../escape.js" << QString();
    QTest::newRow("name is ..") << QString() << ".." << QString();
    QTest::newRow("empty name") << QString() << QString() << QString();
    QTest::newRow("permissions with CR LF") << QString() << "ok.js"
                                            << "644\r\nDELE victim";
    QTest::newRow("permissions too short") << QString() << "ok.js"
                                           << "64";
    // Permissions are exactly three octal digits, so the four-digit spelling is refused although
    // the mode would be the same.
    QTest::newRow("permissions too long") << QString() << "ok.js"
                                          << "0644";
    // The 8 is no octal digit.
    QTest::newRow("permissions not octal") << QString() << "ok.js"
                                           << "685";
    QTest::newRow("symbolic permissions") << QString() << "ok.js"
                                          << "u+x";
    QTest::newRow("folder with CR LF") << "/x\r\nDELE victim" << QString() << QString();
    QTest::newRow("folder with tab") << "/a\tb" << QString() << QString();
    // Folder changes take absolute paths. This name exists on the server and would be accepted if
    // it were sent, so the refusal has to come from the client.
    QTest::newRow("relative folder") << "victim" << QString() << QString();
    // Longer than any server takes; the reply to a command that long would be one we cannot read.
    QTest::newRow("folder name of 64 KB") << "/" + QString(65536, QLatin1Char('v')) << QString() << QString();
    // The limit counts encoded bytes in a single name, not characters: 128 times U+00E9 is 256
    // bytes in UTF-8. The short folder in front shows that each part of the path is measured.
    QTest::newRow("folder name of 256 bytes") << "/ok/" + QString(128, QChar(0xe9)) << QString() << QString();
    QTest::newRow("file name of 256 bytes") << QString() << QString(256, QLatin1Char('v')) << QString();
}

void TestFtpClient::refusedBeforeTheNetwork()
{
    QFETCH(QString, folder);
    QFETCH(QString, remoteName);
    QFETCH(QString, permissions);
    FtpTestServer server;
    QVERIFY(QDir(server.Home()).mkdir("victim"));
    QVERIFY(server.Start());
    const QString local = m_local.filePath("refused.js");
    QVERIFY(WriteFile(local, "x"));

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
    const qsizetype before = Commands(server).size();
    // Null, not empty, tells the two kinds of row apart.
    if (!folder.isNull())
        QVERIFY(!ChangeFolder(client, folder));
    else
        QVERIFY(!client.Store(local, remoteName, permissions));
    QVERIFY(!client.ErrorText().isEmpty());
    // The message may have several lines, so LF (0x0a) is the one control character left out of
    // the forbidden ranges.
    QVERIFY2(!client.ErrorText().contains(QRegularExpression("[\\x00-\\x09\\x0b-\\x1f]")),
             qPrintable(client.ErrorText()));
    // The refusal must leave no trace in the log. This also rules out a harmless command sent
    // ahead of the check.
    QCOMPARE(CommandsAfter(server, before), QStringList());
    QVERIFY(QFileInfo(server.Home() + "/victim").isDir());
}

void TestFtpClient::hostileListedNames_data()
{
    QTest::addColumn<bool>("mlst");
    QTest::newRow("MLSD") << true;
    QTest::newRow("LIST") << false;
}

void TestFtpClient::hostileListedNames()
{
    QFETCH(bool, mlst);
    FtpTestServer::Options options;
    options.mlst = mlst;
    // Names no file system here holds, so the server adds them to its listings.
    const QStringList hostile{"a/b", "../escape", "/", "del\x7f", QString(300, QLatin1Char('x'))};
    options.fakeFolders = hostile + QStringList{"fake but fine"};
    FtpTestServer server(options);
    QVERIFY(QDir(server.Home()).mkdir("good"));
    QVERIFY(server.Start());

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
    for (int i = 0; i < hostile.size(); ++i)
        QTest::ignoreMessage(QtWarningMsg, QRegularExpression(QRegularExpression::anchoredPattern(
                                               "Left out a listed name that [^\\x00-\\x1f\\x7f]*")));
    QStringList names;
    QVERIFY2(ListFolders(client, names), qPrintable(client.ErrorText()));
    QCOMPARE(Sorted(names), Sorted({"good", "fake but fine"}));
    for (const QString& command : Commands(server))
        QVERIFY2(!command.contains("escape") && !command.contains("a/b"), qPrintable(command));
}

// File names on a server are bytes, and need not be valid in any encoding. A name from a listing
// must work unchanged when it is used to enter the folder.
void TestFtpClient::nameNotUtf8GoesBackUnchanged()
{
    FtpTestServer server;
    const QByteArray name = "caf\xe9 \xff";
    // Made with the system call because a QString could not hold these bytes: converting them from
    // UTF-8 would put replacement characters in their place.
    QCOMPARE(::mkdir((QFile::encodeName(server.Home()) + '/' + name).constData(), 0755), 0);
    QVERIFY(server.Start());
    const QString local = m_local.filePath("latin1.bin");
    QVERIFY(WriteFile(local, Payload(500)));

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
    // The client is called directly. The ListFolders() helper goes through QString and would lose
    // the two bytes that matter.
    QList<QByteArray> names;
    QVERIFY2(client.ListFolders(names), qPrintable(client.ErrorText()));
    QCOMPARE(names, QList<QByteArray>{name});
    QVERIFY2(client.ChangeFolder('/' + names.first()), qPrintable(client.ErrorText()));
    QVERIFY2(client.Store(local, "latin1.bin"), qPrintable(client.ErrorText()));
    // By its bytes: the name is no text that QFile could carry.
    const QByteArray folder = QFile::encodeName(server.Home()) + '/' + name;
    const QByteArray file = folder + "/latin1.bin";
    struct stat info = {};
    QCOMPARE(::stat(file.constData(), &info), 0);
    QCOMPARE(qint64(info.st_size), qint64(500));
    // QTemporaryDir cannot remove what it cannot name.
    QCOMPARE(::unlink(file.constData()), 0);
    QCOMPARE(::rmdir(folder.constData()), 0);
}

void TestFtpClient::listingWithoutEnd_data()
{
    QTest::addColumn<bool>("mlst");
    QTest::addColumn<QString>("pace");
    // Cut at 16 MiB: the whole lines up to there, of 218 (MLSD) or 244 bytes (LIST) once libcurl has
    // turned CR LF into LF.
    QTest::addColumn<int>("namesBeforeTheCut");
    // The count is a filler here, since a slow listing fails and its names are not counted.
    QTest::newRow("MLSD, slow") << true << "slow" << 0;
    QTest::newRow("LIST, slow") << false << "slow" << 0;
    // 16 MiB is 16777216 bytes. Divided by 218 this gives 76959 whole lines, and divided by 244 it
    // gives 68759. The started line at the cut is dropped, so these are the exact numbers of
    // names.
    QTest::newRow("MLSD, fast") << true << "fast" << 76959;
    QTest::newRow("LIST, fast") << false << "fast" << 68759;
}

// A listing that does not end has to be stopped in one of two ways. A slow one runs into the
// deadline and counts as failed; a fast one reaches the size limit and counts as a success with
// the cut flag set.
void TestFtpClient::listingWithoutEnd()
{
    QFETCH(bool, mlst);
    QFETCH(QString, pace);
    QFETCH(int, namesBeforeTheCut);
    FtpTestServer::Options options;
    options.mlst = mlst;
    options.endlessListing = pace;
    FtpTestServer server(options);
    QVERIFY(QDir(server.Home()).mkdir("sub"));
    QVERIFY(server.Start());

    FtpClient client;
    // A slow listing moves all the time: only the deadline ends it.
    client.SetTimeouts({2, 2, 3});
    QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
    QList<QByteArray> names;
    bool cut = false;
    QElapsedTimer timer;
    timer.start();
    const bool listed = client.ListFolders(names, &cut);
    // A generous limit for both kinds: it shows that the call ends, while the checks below tell
    // why it ended.
    QVERIFY2(timer.elapsed() < 15000, qPrintable(QString::number(timer.elapsed())));
    if (pace == QLatin1String("slow")) {
        QVERIFY(!listed);
        QVERIFY(!cut);
        QVERIFY2(client.ErrorText().startsWith("The server's folder listing did not end within 3 seconds."),
                 qPrintable(client.ErrorText()));
        // Ending sooner would mean that some other limit, such as the stall time of 2 seconds, had
        // stopped a listing that was still moving.
        QVERIFY(timer.elapsed() >= 3000);
    } else {
        QVERIFY2(listed, qPrintable(client.ErrorText()));
        // The flag is how a caller learns that names are missing, because the return value says
        // success.
        QVERIFY(cut);
        QCOMPARE(names.size(), namesBeforeTheCut);
        QVERIFY(names.first().startsWith("folder000000001-"));
    }
    // The connection serves on.
    QVERIFY2(client.ChangeFolder("/sub"), qPrintable(client.ErrorText()));
}

// The server text can carry the user and the starting folder. Both must take effect in Open(),
// with no further call.
void TestFtpClient::serverTextNamesUserAndFolder()
{
    FtpTestServer server;
    QVERIFY(QDir(server.Home()).mkpath("public_html/a"));
    QVERIFY(QDir(server.Home()).mkpath("public_html/b"));
    QVERIFY(server.Start());
    const QString address = "127.0.0.1:" + QString::number(server.Port());

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    // The user argument is null, so "alice" can come from nowhere but the server text.
    QVERIFY2(client.Open("ftp://alice@" + address + "/public_html/", QString(), "secret"),
             qPrintable(client.ErrorText()));
    QCOMPARE(client.StartFolder(), QByteArray("/public_html"));
    QStringList names;
    // Shows that Open() really moved the server and did not just remember the path: the names are
    // the folders inside public_html.
    QVERIFY2(ListFolders(client, names), qPrintable(client.ErrorText()));
    QCOMPARE(Sorted(names), Sorted({"a", "b"}));
    QVERIFY(Commands(server).contains("USER alice"));

    // The user is an argument this time. Login works, but the starting folder cannot be entered,
    // and that makes Open() as a whole fail with the server's 550.
    FtpClient missing;
    missing.SetTimeouts(kShortTimeouts);
    QVERIFY(!missing.Open(address + "/nowhere", "alice", "secret"));
    QVERIFY2(missing.ErrorText().contains("\n550 "), qPrintable(missing.ErrorText()));
}

void TestFtpClient::controlCharactersInTheLogin_data()
{
    QTest::addColumn<QString>("user");
    QTest::addColumn<QString>("password");
    QTest::newRow("CR LF in the user") << "alice\r\nDELE victim"
                                       << "secret";
    QTest::newRow("LF in the user") << "alice\nDELE victim"
                                    << "secret";
    QTest::newRow("CR in the password") << "alice"
                                        << "secret\rDELE victim";
    QTest::newRow("CR LF in the password") << "alice"
                                           << "secret\r\nDELE victim";
    // The null user tells the test to put the line break, in escaped form, into the server text
    // instead.
    QTest::newRow("CR LF in the server's user") << QString() << "secret";
}

void TestFtpClient::controlCharactersInTheLogin()
{
    QFETCH(QString, user);
    QFETCH(QString, password);
    FtpTestServer server;
    QVERIFY(QDir(server.Home()).mkdir("victim"));
    QVERIFY(server.Start());
    const QString address = "127.0.0.1:" + QString::number(server.Port());
    const QString serverText = user.isNull() ? "ftp://alice%0D%0ADELE%20victim@" + address : address;

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY(!client.Open(serverText, user, password));
    QVERIFY(!client.ErrorText().isEmpty());
    // Refused before any connection: the server heard nothing.
    QCOMPARE(Commands(server), QStringList());
    QVERIFY(!server.Log().contains("connect"));
    QVERIFY(QFileInfo(server.Home() + "/victim").isDir());
}

void TestFtpClient::storeConfirmedBeforeTheData_data()
{
    // The server confirms each upload before reading any of it, and keeps nothing.
    QTest::addColumn<QString>("size"); // how SIZE is answered: "tells", "refused" or "says nothing"
    QTest::addColumn<bool>("mlst");
    QTest::addColumn<bool>("listsNoSizes");
    QTest::addColumn<qint64>("reported"); // what the client learnt of the stored size
    QTest::addColumn<QString>("error");
    QTest::newRow("SIZE tells") << "tells" << true << false << qint64(0) << "holds 0 bytes of the 1000";
    QTest::newRow("SIZE refused, MLSD tells")
        << "refused" << true << false << qint64(0) << "holds 0 bytes of the 1000";
    QTest::newRow("SIZE refused, LIST tells")
        << "refused" << false << false << qint64(0) << "holds 0 bytes of the 1000";
    QTest::newRow("SIZE says nothing, MLSD tells")
        << "says nothing" << true << false << qint64(0) << "holds 0 bytes of the 1000";
    // Nothing tells: the store is taken on trust, and says so by its size.
    QTest::newRow("neither tells") << "refused" << true << true << qint64(-1) << QString();
}

void TestFtpClient::storeConfirmedBeforeTheData()
{
    QFETCH(QString, size);
    QFETCH(bool, mlst);
    QFETCH(bool, listsNoSizes);
    QFETCH(qint64, reported);
    QFETCH(QString, error);
    FtpTestServer::Options options;
    options.confirmBeforeReading = true;
    options.refusesSize = size == "refused";
    options.sizeSaysNothing = size == "says nothing";
    options.mlst = mlst;
    options.listsNoSizes = listsNoSizes;
    FtpTestServer server(options);
    QVERIFY(server.Start());
    const QString local = m_local.filePath("short.bin");
    QVERIFY(WriteFile(local, Payload(1000)));

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
    const bool stored = client.Store(local, "short.bin");
    QCOMPARE(client.StoredSize(), reported);
    if (error.isEmpty()) {
        QVERIFY2(stored, qPrintable(client.ErrorText()));
    } else {
        QVERIFY(!stored);
        QVERIFY2(client.ErrorText().contains(error), qPrintable(client.ErrorText()));
    }
    QVERIFY(Commands(server).contains("SIZE short.bin"));
    QCOMPARE(QFileInfo(server.Home() + "/short.bin").size(), 0);
}

void TestFtpClient::listsFiles()
{
    FtpTestServer server;
    QVERIFY(QDir(server.Home()).mkpath("www"));
    QVERIFY(WriteFile(server.Home() + "/popup.js", "x"));
    QVERIFY(WriteFile(server.Home() + "/a b.gif", ""));
    QVERIFY(WriteFile(server.Home() + "/www/inner.js", "y"));
    QVERIFY(server.Start());
    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
    QList<QByteArray> names;
    QVERIFY2(client.ListFiles(names), qPrintable(client.ErrorText()));
    std::sort(names.begin(), names.end());
    QCOMPARE(names, (QList<QByteArray>{"a b.gif", "popup.js"}));
    QVERIFY(client.ChangeFolder("/www"));
    QVERIFY2(client.ListFiles(names), qPrintable(client.ErrorText()));
    QCOMPARE(names, QList<QByteArray>{"inner.js"});
}

void TestFtpClient::ftpsToServerRefusingTls()
{
    // A plain server knows no AUTH: asked for TLS, it refuses, and the login must not go out in the
    // clear.
    FtpTestServer server;
    QVERIFY(server.Start());
    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY(!client.Open("ftps://127.0.0.1:" + QString::number(server.Port()), "alice", "secret"));
    QVERIFY(!client.ErrorText().isEmpty());
    const QStringList commands = Commands(server);
    // The connection starts unencrypted, and the client asks for TLS with this command. Its
    // presence shows that the test got as far as the refusal; the next check shows that no login
    // followed.
    QVERIFY2(commands.contains("AUTH TLS"), qPrintable(commands.join('|')));
    QVERIFY2(commands.filter(QRegularExpression("^(USER|PASS)")).isEmpty(), qPrintable(commands.join('|')));
}

void TestFtpClient::stores_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<int>("size");
    QTest::newRow("empty, root") << "/" << 0;
    QTest::newRow("one byte, root") << "/" << 1;
    // 5242897 bytes. The odd 17 at the end keep the size from being a multiple of a usual buffer,
    // so the last block is a partly filled one.
    QTest::newRow("larger than a buffer, root") << "/" << 5 * 1024 * 1024 + 17;
    QTest::newRow("sub-folder") << "/www/js" << 6000;
}

void TestFtpClient::stores()
{
    QFETCH(QString, folder);
    QFETCH(int, size);
    FtpTestServer server;
    QVERIFY(QDir(server.Home()).mkpath("www/js"));
    // Stored over: the old, longer content must not survive past the new end.
    QVERIFY(WriteFile(server.Home() + folder + "/popup.bin", QByteArray(size + 100, 'o')));
    QVERIFY(server.Start());
    const QString local = m_local.filePath("store.bin");
    QVERIFY(WriteFile(local, Payload(size)));

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
    QVERIFY(ChangeFolder(client, folder));
    QVERIFY2(client.Store(local, "popup.bin"), qPrintable(client.ErrorText()));
    QCOMPARE(ReadFile(server.Home() + folder + "/popup.bin"), Payload(size));
    // Binary mode; in text mode a server may convert the line endings that Payload() places at the
    // front.
    QVERIFY(Commands(server).contains("TYPE I"));

    // The local file is looked at before the server is bothered: the message names it, and no STOR
    // goes out that could empty a remote file.
    QVERIFY(!client.Store(m_local.filePath("missing.bin"), "other.bin"));
    QVERIFY2(client.ErrorText().contains("missing.bin"), qPrintable(client.ErrorText()));
    QVERIFY(!Commands(server).contains("STOR other.bin"));
}

void TestFtpClient::setsPermissions_data()
{
    QTest::addColumn<QString>("perm");
    QTest::addColumn<QString>("permissions");
    QTest::addColumn<int>("mode");
    QTest::newRow("644") << "elradfmwMT"
                         << "644" << 0644;
    QTest::newRow("755") << "elradfmwMT"
                         << "755" << 0755;
    // The permissions string differs from the rows above by the missing M. The server then refuses
    // the change and the file keeps its mode, but the upload still counts as a success.
    QTest::newRow("refused by the server") << "elradfmwT"
                                           << "644" << 0600;
    QTest::newRow("none asked") << "elradfmwMT" << QString() << 0600;
}

// Setting permissions is an extra after the upload. Whether it is done, refused or not asked for,
// Store() succeeds and the new content is in place.
void TestFtpClient::setsPermissions()
{
    QFETCH(QString, perm);
    QFETCH(QString, permissions);
    QFETCH(int, mode);
    FtpTestServer::Options options;
    options.perm = perm;
    FtpTestServer server(options);
    const QString remote = server.Home() + "/popup.js";
    QVERIFY(WriteFile(remote, "old"));
    // Owner access alone, 0600, differs from both modes asked for. A result of 0600 therefore
    // means that nothing was changed.
    QVERIFY(QFile::setPermissions(remote, QFile::ReadOwner | QFile::WriteOwner));
    QVERIFY(server.Start());
    const QString local = m_local.filePath("popup.js");
    QVERIFY(WriteFile(local, "new script"));

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
    QVERIFY2(client.Store(local, "popup.js", permissions), qPrintable(client.ErrorText()));
    QCOMPARE(ReadFile(remote), QByteArray("new script"));
    QCOMPARE(FileMode(remote), mode);
    // The connection stays good after a refused SITE CHMOD.
    QStringList names;
    QVERIFY2(ListFolders(client, names), qPrintable(client.ErrorText()));
    // One login in total: the listing above used the old connection and not a new one made after a
    // refusal.
    QCOMPARE(Commands(server).filter(QRegularExpression("^USER ")).size(), 1);
}

void TestFtpClient::storeRefusedByServer()
{
    FtpTestServer::Options options;
    options.perm = "elr";
    FtpTestServer server(options);
    QVERIFY(server.Start());
    const QString local = m_local.filePath("refused.bin");
    QVERIFY(WriteFile(local, "data"));

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
    QVERIFY(!client.Store(local, "refused.bin", "644"));
    QVERIFY2(client.ErrorText().contains("\n550 "), qPrintable(client.ErrorText()));
    // The refusal must leave no empty file behind on the server.
    QVERIFY(!QFile::exists(server.Home() + "/refused.bin"));
    QStringList names;
    QVERIFY(ListFolders(client, names));
}

void TestFtpClient::ftps_data()
{
    QTest::addColumn<bool>("trusted");
    QTest::newRow("certificate trusted") << true;
    QTest::newRow("certificate unknown") << false;
}

// With a known certificate the whole session runs encrypted. With an unknown one it must end after
// the TLS request, before the user name or password is sent.
void TestFtpClient::ftps()
{
    QFETCH(bool, trusted);
    FtpTestServer::Options options;
    options.tls = true;
    FtpTestServer server(options);
    QVERIFY(QDir(server.Home()).mkdir("secure"));
    QVERIFY(server.Start());
    const QString local = m_local.filePath("tls.bin");
    QVERIFY(WriteFile(local, Payload(300000)));

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    // Untrusted: the system's authorities, none of which signed the server's own certificate.
    if (trusted)
        client.SetCaFile(server.CaFile());
    const bool opened = client.Open(server.ServerText(), "alice", "secret");
    // A snapshot taken right after Open(). The untrusted case and the check of the first command
    // use it; the later check for PROT reads the log again.
    const QStringList commands = Commands(server);
    if (!trusted) {
        QVERIFY(!opened);
        QVERIFY2(client.ErrorText().contains("SSL certificate problem"), qPrintable(client.ErrorText()));
        QVERIFY(commands.contains("AUTH TLS"));
        QVERIFY(commands.filter(QRegularExpression("^(USER|PASS) ")).isEmpty());
        // Our own refusal: the server's last reply ("234 AUTH TLS successful.") would read as success.
        QVERIFY2(!client.ErrorText().contains("234"), qPrintable(client.ErrorText()));
        return;
    }
    QVERIFY2(opened, qPrintable(client.ErrorText()));
    QStringList names;
    QVERIFY2(ListFolders(client, names), qPrintable(client.ErrorText()));
    QCOMPARE(names, QStringList{"secure"});
    QVERIFY(ChangeFolder(client, "/secure"));
    // Several files: a data connection closed carelessly loses an upload's tail only now and then.
    for (int i = 0; i < 12; ++i) {
        const QString name = QStringLiteral("tls%1.bin").arg(i);
        QVERIFY2(client.Store(local, name, "644"), qPrintable(client.ErrorText()));
        QCOMPARE(ReadFile(server.Home() + "/secure/" + name), Payload(300000));
        QCOMPARE(FileMode(server.Home() + "/secure/" + name), 0644);
    }
    // AUTH comes before anything else, so the login is already encrypted. PROT P, checked next,
    // extends that to the data connections.
    QCOMPARE(commands.first(), QString("AUTH TLS"));
    QVERIFY(Commands(server).contains("PROT P"));
}

void TestFtpClient::plainFtpToTlsServer()
{
    FtpTestServer::Options options;
    options.tls = true;
    FtpTestServer server(options);
    QVERIFY(server.Start());
    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    // Without a scheme the client speaks plain FTP. It does not switch to TLS by itself; the
    // server's reply reaches the user and says what is needed.
    QVERIFY(!client.Open("127.0.0.1:" + QString::number(server.Port()), "alice", "secret"));
    QVERIFY2(client.ErrorText().contains("550 SSL/TLS required on the control channel."),
             qPrintable(client.ErrorText()));
    QVERIFY(!server.Log().contains("secret"));
}

// "kill" and "freeze" strike while an upload runs, "freeze before" once the login is done, and
// "silent" lets the data through but holds back the final reply.
void TestFtpClient::serverFailures_data()
{
    QTest::addColumn<QString>("failure");
    QTest::addColumn<QString>("operation");
    QTest::newRow("killed during an upload") << "kill"
                                             << "store";
    QTest::newRow("frozen during an upload") << "freeze"
                                             << "store";
    QTest::newRow("frozen before an upload") << "freeze before"
                                             << "store";
    QTest::newRow("frozen before a listing") << "freeze before"
                                             << "list";
    QTest::newRow("frozen before a folder change") << "freeze before"
                                                   << "change";
    QTest::newRow("no answer after an upload") << "silent"
                                               << "store";
}

// In each case the call has to give up by itself, within about the stall time, and with a message.
// The call runs in a second thread so that this one can stop the server and measure.
void TestFtpClient::serverFailures()
{
    QFETCH(QString, failure);
    QFETCH(QString, operation);
    FtpTestServer::Options options;
    options.silentAfterUpload = failure == "silent";
    FtpTestServer server(options);
    QVERIFY(QDir(server.Home()).mkdir("sub"));
    QVERIFY(server.Start());
    // Sparse and far larger than the socket buffers, so the upload is still running when the
    // server goes.
    const bool duringUpload = failure == "kill" || failure == "freeze";
    const QString local = m_local.filePath("large.bin");
    {
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // 1 GiB for the cases that need a running upload. Setting just the size writes no data, so
        // the file is quick to make. The others get 100000 bytes, which can be sent at once.
        QVERIFY(file.resize(duringUpload ? qint64(1) << 30 : 100000));
    }

    FtpClient client;
    client.SetTimeouts(kShortTimeouts);
    QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
    if (failure == "freeze before")
        server.Freeze();
    QElapsedTimer timer;
    timer.start();
    // The launch policy is given because the default may put the call off until get(), and it
    // would then not run while the server is stopped. If a check below fails and returns, the
    // future's destructor waits for the call before the client goes away.
    std::future<bool> done = std::async(std::launch::async, [&] {
        QStringList names;
        if (operation == "list")
            return ListFolders(client, names);
        if (operation == "change")
            return ChangeFolder(client, "/sub");
        return client.Store(local, "large.bin");
    });
    if (duringUpload) {
        const QString remote = server.Home() + "/large.bin";
        // Waits until 1 MiB has arrived, so that the failure hits a transfer under way. The 5
        // seconds keep the loop from running on if the upload never gets going.
        while (QFileInfo(remote).size() < 1024 * 1024 && timer.elapsed() < 5000)
            QThread::msleep(1);
        // If the upload were finished or had failed already, stopping the server would test
        // nothing.
        QVERIFY(done.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
        // From here the clock measures how long the client takes to notice, without the time spent
        // uploading.
        timer.restart();
        failure == "kill" ? server.Kill() : server.Freeze();
    }
    // A backstop well above the real limit. Once the call has ended, the exact time is checked
    // below.
    QVERIFY(done.wait_for(std::chrono::seconds(6)) == std::future_status::ready);
    QVERIFY(!done.get());
    const qint64 elapsed = timer.elapsed();
    // The stall time (1 s) and a little over; libcurl's averaged low-speed check alone takes 3 s.
    QVERIFY2(elapsed < 2500, qPrintable(QString::number(elapsed)));
    QVERIFY(!client.ErrorText().isEmpty());
    qInfo("%s after %lld ms: %s", qPrintable(failure), elapsed, qPrintable(client.ErrorText()));
}

void TestFtpClient::abortFromAnotherThread_data()
{
    QTest::addColumn<bool>("duringUpload");
    QTest::newRow("during an upload") << true;
    QTest::newRow("during the login") << false;
}

// Abort() has to end a call that is blocked in another thread, both in the middle of an upload and
// before a login is complete. It also has to stay in force afterwards.
void TestFtpClient::abortFromAnotherThread()
{
    QFETCH(bool, duringUpload);
    FtpTestServer server;
    QVERIFY(server.Start());
    const QString local = m_local.filePath("abort.bin");
    {
        QFile file(local);
        QVERIFY(file.open(QIODevice::WriteOnly));
        QVERIFY(file.resize(qint64(1) << 30));
    }

    // Timeouts far beyond the test's wait: only Abort can end the call in time.
    FtpClient client;
    // Declared after the client and so destroyed before it. When a check fails early, the
    // destructor waits for the running call while the client still exists.
    std::future<bool> done;
    if (duringUpload) {
        QVERIFY2(client.Open(server.ServerText(), "alice", "secret"), qPrintable(client.ErrorText()));
        done = std::async(std::launch::async, [&] { return client.Store(local, "abort.bin"); });
    } else {
        // Connected, but no greeting ever comes.
        server.Freeze();
        done = std::async(std::launch::async,
                          [&] { return client.Open(server.ServerText(), "alice", "secret"); });
    }
    if (duringUpload) {
        QElapsedTimer wait;
        wait.start();
        while (QFileInfo(server.Home() + "/abort.bin").size() < 1024 * 1024 && wait.elapsed() < 5000)
            QThread::msleep(1);
        // With the server frozen the upload cannot finish or fail quickly by itself, so the call
        // stays blocked until it is aborted.
        server.Freeze();
    }
    // Gives the call time to settle into waiting. The check after it makes sure that it is still
    // running when Abort() comes.
    QThread::msleep(300);
    QVERIFY(done.wait_for(std::chrono::seconds(0)) != std::future_status::ready);
    QElapsedTimer timer;
    timer.start();
    // Called from a third thread, neither the one inside the call nor the one that made the
    // client. join() returns when Abort() does, and the test then waits for the call itself.
    std::thread([&] { client.Abort(); }).join();
    QVERIFY(done.wait_for(std::chrono::seconds(5)) == std::future_status::ready);
    QVERIFY(!done.get());
    // Measured from just before Abort(), so it covers the way from the request to the end of the
    // blocked call.
    QVERIFY2(timer.elapsed() < 2000, qPrintable(QString::number(timer.elapsed())));
    QVERIFY(client.Aborted());
    QVERIFY(client.ErrorText().contains("cancelled"));

    // Everything after fails at once, even with the server back.
    server.Thaw();
    timer.restart();
    QStringList names;
    QVERIFY(!ListFolders(client, names));
    QVERIFY(!ChangeFolder(client, "/"));
    QVERIFY(!client.Open(server.ServerText(), "alice", "secret"));
    // One limit for all three calls together. It leaves no room for a network wait, so the
    // refusals must come from the remembered abort.
    QVERIFY(timer.elapsed() < 100);
}

void TestFtpClient::sftpWithoutSshServer()
{
    // No SSH server here: an FTP server's port stands in, and must be refused as not speaking SSH.
    FtpTestServer server;
    QVERIFY(server.Start());
    FtpClient client;
    client.SetTimeouts({1, 1});
    QVERIFY(!client.Open("sftp://127.0.0.1:" + QString::number(server.Port()), "alice", "secret"));
    QVERIFY(!client.ErrorText().isEmpty());
    QVERIFY(Commands(server).filter(QRegularExpression("^(USER|PASS) ")).isEmpty());
    // Names are checked before anything is sent, whatever the protocol.
    QVERIFY(!client.Store(m_local.filePath("x"), "a\r\nb"));
    QVERIFY2(client.ErrorText().contains("not a file name"), qPrintable(client.ErrorText()));
}

void TestFtpClient::sftpHostKeys_data()
{
    // What known_hosts holds for the server, which offers an ed25519, an ECDSA (nistp256) and an RSA
    // key; "host" stands for its name there, "ed25519", "ecdsa" and "rsa" for its keys, "other" for an
    // ed25519 key it does not have and "old384" for an ECDSA nistp384 key, a type it does not offer.
    QTest::addColumn<QStringList>("lines");
    QTest::addColumn<bool>("hashed");
    QTest::addColumn<int>("answer"); // -1: must not be asked; 0: refuse; 1: trust
    QTest::addColumn<QString>("error");
    QTest::addColumn<QStringList>("offered"); // the server's key types, when not all three
    QTest::newRow("ssh-rsa line first")
        << QStringList{"host rsa", "host ed25519"} << false << -1 << QString() << QStringList();
    QTest::newRow("ed25519 line first")
        << QStringList{"host ed25519", "host rsa"} << false << -1 << QString() << QStringList();
    QTest::newRow("with other hosts")
        << QStringList{"other.example rsa", "x,host,y ed25519"} << false << -1 << QString() << QStringList();
    QTest::newRow("hashed names") << QStringList{"host rsa", "host ed25519"} << true << -1 << QString()
                                  << QStringList();
    QTest::newRow("only the ed25519 key")
        << QStringList{"host ed25519"} << false << -1 << QString() << QStringList();
    // libssh2 1.10 knows RSA host keys only with SHA-1 signatures, which this sshd no longer makes.
    QTest::newRow("only the ssh-rsa key, server with others besides")
        << QStringList{"host rsa"} << false << -1
        << "knows it by its ssh-rsa key, and it offered its ecdsa-sha2-nistp256 key" << QStringList();
    QTest::newRow("a type it does not offer, then one it does")
        << QStringList{"host other", "host ecdsa"} << false << -1 << QString() << QStringList{"ecdsa", "rsa"};
    QTest::newRow("no file, trusted") << QStringList() << false << 1 << QString() << QStringList();
    QTest::newRow("only other hosts, trusted")
        << QStringList{"other.example ed25519"} << false << 1 << QString() << QStringList();
    QTest::newRow("no file, not trusted")
        << QStringList() << false << 0 << "was not trusted" << QStringList();
    QTest::newRow("changed key") << QStringList{"host rsa", "host other"} << false << -1 << "has changed"
                                 << QStringList();
    QTest::newRow("changed key, hashed")
        << QStringList{"host other"} << true << -1 << "has changed" << QStringList();
    // A server posing as the known one, with other keys besides: never asked about as a new host.
    QTest::newRow("changed ed25519 key only")
        << QStringList{"host other"} << false << -1 << "has changed (it now offers" << QStringList();
    QTest::newRow("known by a type it does not offer")
        << QStringList{"host old384"} << false << -1 << "knows it by its ecdsa-sha2-nistp384 key"
        << QStringList();
    QTest::newRow("revoked key") << QStringList{"@revoked host ed25519", "host ed25519"} << false << -1
                                 << "has changed" << QStringList();
}

void TestFtpClient::sftpHostKeys()
{
    if (const QString why = SshTestServer::Unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QFETCH(QStringList, lines);
    QFETCH(bool, hashed);
    QFETCH(int, answer);
    QFETCH(QString, error);
    QFETCH(QStringList, offered);
    SshTestServer::Options options;
    if (!offered.isEmpty())
        options.hostKeyTypes = offered;
    SshTestServer server(options);
    QVERIFY2(server.Start(), qPrintable(server.Error()));
    const EnvironmentOverride home("HOME", server.Home()); // where the client finds ~/.ssh
    const QByteArray host = server.KnownHostName();
    const auto field = [&](const QString& word) -> QByteArray {
        if (word == "ed25519" || word == "ecdsa" || word == "rsa")
            return server.PublicKeyLine(word);
        if (word == "other")
            return server.OtherPublicKeyLine("ed25519");
        if (word == "old384")
            return server.OtherPublicKeyLine("ecdsa384");
        return word.toUtf8().replace("host", host);
    };
    QList<QByteArray> known;
    for (const QString& line : lines) {
        QList<QByteArray> fields;
        for (const QString& word : line.split(' '))
            fields << field(word);
        known << fields.join(' ');
    }
    if (!lines.isEmpty())
        QVERIFY(WriteKnownHosts(server.KnownHostsPath(), known));
    if (hashed) {
        QProcess keygen;
        keygen.start("ssh-keygen", {"-H", "-f", server.KnownHostsPath()});
        QVERIFY(keygen.waitForFinished(10000) && keygen.exitCode() == 0);
        QVERIFY(!ReadFile(server.KnownHostsPath()).contains("127.0.0.1"));
    }

    FtpClient client;
    client.SetTimeouts({5, 5});
    QStringList asked;
    client.SetHostKeyQuestion([&](const QString& name, const QString& type, const QString& fingerprint) {
        asked << name + ' ' + type + ' ' + fingerprint;
        return answer == 1;
    });
    const bool opened = client.Open(server.ServerText(), SshTestServer::User(), QString());
    if (answer == -1) {
        QCOMPARE(asked, QStringList());
    } else {
        // libssh2 asks a server it does not know for its ECDSA key first.
        QCOMPARE(asked, QStringList{QString::fromUtf8(host) + " ecdsa-sha2-nistp256 " +
                                    server.Fingerprint("ecdsa")});
    }
    if (!error.isEmpty()) {
        QVERIFY(!opened);
        QVERIFY2(client.ErrorText().contains(error), qPrintable(client.ErrorText()));
        QVERIFY2(!server.Log().contains("Accepted publickey"), qPrintable(server.Log()));
        return;
    }
    QVERIFY2(opened, qPrintable(client.ErrorText() + "\n" + server.Log()));
    if (answer == 1) {
        // Remembered: the next connection asks nothing.
        QVERIFY(
            ReadFile(server.KnownHostsPath()).contains(host + " " + server.PublicKeyLine("ecdsa").left(60)));
        if (lines.isEmpty())
            QCOMPARE(FileMode(server.KnownHostsPath()), 0600);
        FtpClient again;
        again.SetTimeouts({5, 5});
        QVERIFY2(again.Open(server.ServerText(), SshTestServer::User(), QString()),
                 qPrintable(again.ErrorText()));
        QCOMPARE(asked.size(), 1);
    }
}

void TestFtpClient::sftpRefusedLogin()
{
    if (const QString why = SshTestServer::Unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    SshTestServer::Options options;
    options.refusesPasswords = true;
    SshTestServer server(options);
    QVERIFY2(server.Start(), qPrintable(server.Error()));
    const EnvironmentOverride home("HOME", server.Home());
    QVERIFY(WriteKnownHosts(server.KnownHostsPath(), {server.TrustedHostLine()}));
    // No key to log in with: the password alone, which the server refuses.
    QVERIFY(QFile::remove(server.Home() + "/.ssh/id_ed25519"));
    QVERIFY(QFile::remove(server.Home() + "/.ssh/id_ed25519.pub"));

    FtpClient client;
    // Long enough that a client waiting for the server would fail for that instead.
    client.SetTimeouts({30, 30});
    QVERIFY(!client.Open(server.ServerText(), SshTestServer::User(), "wrong password"));
    // Told as a refused login, with the ways the server would take, and not as a silent server.
    const QStringList lines = client.ErrorText().split('\n');
    QCOMPARE(lines.value(0), "The server refused the login: check the user name and the password.");
    QCOMPARE(lines.value(2), "The server takes logins by: publickey,password");
    QVERIFY(!client.ErrorText().contains("wrong password"));
}

void TestFtpClient::redactsSecrets_data()
{
    QTest::addColumn<QByteArray>("line");
    QTest::addColumn<QList<QByteArray>>("secrets");
    QTest::addColumn<QByteArray>("expected");
    QTest::newRow("PASS, secret unknown")
        << QByteArray("PASS s3cr3t") << QList<QByteArray>() << QByteArray("PASS ***");
    QTest::newRow("pass in lower case")
        << QByteArray("pass s3cr3t") << QList<QByteArray>() << QByteArray("pass ***");
    QTest::newRow("PASS with nothing") << QByteArray("PASS") << QList<QByteArray>() << QByteArray("PASS ***");
    QTest::newRow("URL with a password")
        << QByteArray("* Connecting to ftp://alice:s3cr3t@example.org/www/") << QList<QByteArray>()
        << QByteArray("* Connecting to ftp://alice:***@example.org/www/");
    QTest::newRow("URL without a password")
        << QByteArray("* sftp://alice@example.org:22/") << QList<QByteArray>()
        << QByteArray("* sftp://alice@example.org:22/");
    QTest::newRow("the secret anywhere")
        << QByteArray("< 530 Login s3cr3t refused") << QList<QByteArray>{"s3cr3t"}
        << QByteArray("< 530 Login *** refused");
    QTest::newRow("the secret escaped in a URL")
        << QByteArray("* GET sftp://h/p%20w%2Fd/") << QList<QByteArray>{"p w/d"}
        << QByteArray("* GET sftp://h/***/");
    QTest::newRow("secret holding another")
        << QByteArray("x abcd y") << QList<QByteArray>{"ab", "abcd"} << QByteArray("x *** y");
    QTest::newRow("user name stays") << QByteArray("USER alice") << QList<QByteArray>{"s3cr3t"}
                                     << QByteArray("USER alice");
    QTest::newRow("empty secret") << QByteArray("USER alice") << QList<QByteArray>{""}
                                  << QByteArray("USER alice");
}

void TestFtpClient::redactsSecrets()
{
    QFETCH(QByteArray, line);
    QFETCH(QList<QByteArray>, secrets);
    QFETCH(QByteArray, expected);
    QCOMPARE(FtpLog::Redacted(line, secrets), expected);
}

namespace {

QStringList g_trace;

void RecordTrace(QtMsgType, const QMessageLogContext& context, const QString& message)
{
    if (qstrcmp(context.category, "quillory.ftp") == 0)
        g_trace << message;
}

} // namespace

void TestFtpClient::traceHoldsNoSecret_data()
{
    QTest::addColumn<QString>("protocol");
    QTest::addColumn<QString>("expected"); // a line the trace must hold
    QTest::newRow("FTP") << "ftp"
                         << "> PASS ***";
    QTest::newRow("FTPS") << "ftps"
                          << "> PASS ***";
    QTest::newRow("SFTP") << "sftp"
                          << "* Authentication failure";
}

// A real login with the trace on: the conversation is there, the password nowhere.
void TestFtpClient::traceHoldsNoSecret()
{
    QFETCH(QString, protocol);
    QFETCH(QString, expected);
    const QString password = "Zq7!tr%ace pass";
    std::unique_ptr<FtpTestServer> ftp;
    std::unique_ptr<SshTestServer> ssh;
    QString serverText;
    QString user = "alice";
    if (protocol == "sftp") {
        if (const QString why = SshTestServer::Unavailable(); !why.isEmpty())
            QSKIP(qPrintable(why));
        SshTestServer::Options options;
        options.refusesPasswords = true;
        ssh = std::make_unique<SshTestServer>(options);
        QVERIFY2(ssh->Start(), qPrintable(ssh->Error()));
        QVERIFY(QFile::remove(ssh->Home() + "/.ssh/id_ed25519"));
        serverText = ssh->ServerText();
        user = SshTestServer::User();
    } else {
        FtpTestServer::Options options;
        options.password = password;
        options.tls = protocol == "ftps";
        ftp = std::make_unique<FtpTestServer>(options);
        QVERIFY(ftp->Start());
        serverText = ftp->ServerText();
    }
    const EnvironmentOverride home("HOME", ssh ? ssh->Home() : m_local.path());
    if (ssh)
        QVERIFY(WriteKnownHosts(ssh->KnownHostsPath(), {ssh->TrustedHostLine()}));

    g_trace.clear();
    QLoggingCategory::setFilterRules("quillory.ftp=true");
    const QtMessageHandler previous = qInstallMessageHandler(RecordTrace);
    const auto restore = qScopeGuard([&] {
        qInstallMessageHandler(previous);
        QLoggingCategory::setFilterRules(QString());
    });
    {
        FtpClient client;
        client.SetTimeouts(kShortTimeouts);
        if (ftp)
            client.SetCaFile(ftp->CaFile());
        const bool opened = client.Open(serverText, user, password);
        QCOMPARE(opened, !ssh);
        QStringList names;
        if (opened)
            QVERIFY(ListFolders(client, names));
    }
    qInstallMessageHandler(previous);
    const QString trace = g_trace.join('\n');
    QVERIFY2(g_trace.contains(expected), qPrintable(trace));
    QVERIFY2(!trace.contains("Zq7"), qPrintable(trace));
}

void TestFtpClient::sftpSession()
{
    if (const QString why = SshTestServer::Unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    SshTestServer server;
    QVERIFY(QDir(server.Jail()).mkpath("site/www/js"));
    QVERIFY2(server.Start(), qPrintable(server.Error()));
    const EnvironmentOverride home("HOME", server.Home());
    QVERIFY(WriteKnownHosts(server.KnownHostsPath(), {server.TrustedHostLine()}));
    const QString local = m_local.filePath("sftp.bin");
    QVERIFY(WriteFile(local, Payload(70000)));

    FtpClient client;
    client.SetTimeouts({5, 5});
    QVERIFY2(client.Open(server.ServerText(), SshTestServer::User(), QString()),
             qPrintable(client.ErrorText() + "\n" + server.Log()));
    QCOMPARE(client.StartFolder(), QByteArray("/site"));
    QStringList names;
    QVERIFY2(ListFolders(client, names), qPrintable(client.ErrorText()));
    QCOMPARE(names, QStringList{"www"});
    QVERIFY2(ChangeFolder(client, "/site/www/js"), qPrintable(client.ErrorText()));
    QVERIFY2(client.Store(local, "popup.js", "644"), qPrintable(client.ErrorText()));
    QCOMPARE(ReadFile(server.Jail() + "/site/www/js/popup.js"), Payload(70000));
    QCOMPARE(FileMode(server.Jail() + "/site/www/js/popup.js"), 0644);
    QVERIFY(!ChangeFolder(client, "/site/missing"));
}

void TestFtpClient::sftpStoreChecksTheSize_data()
{
    QTest::addColumn<bool>("losesHalf");
    QTest::addColumn<bool>("givesNoSizes");
    QTest::addColumn<int>("size");
    QTest::addColumn<qint64>("reported"); // what the client learnt of the stored size
    QTest::addColumn<QString>("error");
    QTest::newRow("kept whole") << false << false << 70000 << qint64(70000) << QString();
    // libcurl tells an empty file from one of unknown size only through the listing.
    QTest::newRow("empty, kept") << false << false << 0 << qint64(0) << QString();
    QTest::newRow("half lost") << true << false << 1000 << qint64(500) << "holds 500 bytes of the 1000";
    // Half of one byte rounds down to 0, so nothing is kept. This differs from an empty file that
    // was stored whole, which must succeed.
    QTest::newRow("all lost") << true << false << 1 << qint64(0) << "holds 0 bytes of the 1";
    // -1 stands for an unknown size. With nothing to compare, the upload counts as done.
    QTest::newRow("no sizes told") << false << true << 1000 << qint64(-1) << QString();
    // The file is cut short as above, but the client has no size to notice it by. It reports
    // success, and StoredSize() tells that the size was not confirmed.
    QTest::newRow("half lost, no sizes told") << true << true << 1000 << qint64(-1) << QString();
}

void TestFtpClient::sftpStoreChecksTheSize()
{
    if (const QString why = SshTestServer::Unavailable(); !why.isEmpty())
        QSKIP(qPrintable(why));
    QFETCH(bool, losesHalf);
    QFETCH(bool, givesNoSizes);
    QFETCH(int, size);
    QFETCH(qint64, reported);
    QFETCH(QString, error);
    SshTestServer::Options options;
    options.losesHalfOfEachStore = losesHalf;
    options.givesNoSizes = givesNoSizes;
    SshTestServer server(options);
    QVERIFY2(server.Start(), qPrintable(server.Error()));
    const EnvironmentOverride home("HOME", server.Home());
    QVERIFY(WriteKnownHosts(server.KnownHostsPath(), {server.TrustedHostLine()}));
    const QString local = m_local.filePath("checked.bin");
    QVERIFY(WriteFile(local, Payload(size)));
    const QString remote = server.Jail() + "/site/popup.bin";
    // Stored over: a longer old file must not pass for the new one.
    QVERIFY(WriteFile(remote, QByteArray(size + 100, 'o')));

    FtpClient client;
    client.SetTimeouts({5, 5});
    QVERIFY2(client.Open(server.ServerText(), SshTestServer::User(), QString()),
             qPrintable(client.ErrorText() + "\n" + server.Log()));
    QCOMPARE(client.StartFolder(), server.SitePath());
    const bool stored = client.Store(local, "popup.bin", "644");
    QCOMPARE(client.StoredSize(), reported);
    if (error.isEmpty()) {
        QVERIFY2(stored, qPrintable(client.ErrorText()));
    } else {
        QVERIFY(!stored);
        QVERIFY2(client.ErrorText().contains(error), qPrintable(client.ErrorText()));
    }
    QCOMPARE(ReadFile(remote), losesHalf ? Payload(size).left(size / 2) : Payload(size));
    QCOMPARE(FileMode(remote), 0644);

    // The checks leave the connection good for what follows.
    QStringList names;
    QVERIFY2(ListFolders(client, names), qPrintable(client.ErrorText()));
    QVERIFY(WriteFile(local, "next"));
    QCOMPARE(client.Store(local, "next.js"), !losesHalf || givesNoSizes);
    QCOMPARE(ReadFile(server.Jail() + "/site/next.js"), QByteArray(losesHalf ? "ne" : "next"));
}

namespace {

// Passed by missingModuleIsReported() to the copy it starts, and recognised by main(). Both use
// this constant, so they cannot drift apart.
constexpr char kWithoutModuleFlag[] = "--connect-without-module";

// In a copy of this program that has no module beside it: what a connection says.
int ConnectWithoutModule(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    FtpClient client;
    QList<QByteArray> names;
    // Each call is expected to fail, and || goes on to the next one as long as they do. All four
    // are therefore tried, and a single success is enough to make the result true.
    const bool any = client.Open(QStringLiteral("127.0.0.1"), QStringLiteral("alice"), QStringLiteral("x")) ||
                     client.ChangeFolder("/") || client.ListFolders(names) ||
                     client.Store(QCoreApplication::applicationFilePath(), QStringLiteral("a"));
    // The standard output is the way back to the test that started this process. It compares the
    // text exactly, so the wording and the line ends count.
    std::fputs(qPrintable(QStringLiteral("succeeded=%1\n%2\n").arg(any).arg(client.ErrorText())), stdout);
    // Zero even if a call succeeded; the exit code just shows that the program ran to its end
    // without crashing.
    return 0;
}

} // namespace

// An installation that lost its FTP module still starts; a connection fails and says where the
// module should be.
void TestFtpClient::missingModuleIsReported()
{
    QTemporaryDir folder;
    // The copy goes into a "bin" folder because the module is looked for relative to the program,
    // in the "lib" folder beside it. The temporary folder has no such folder, so the module cannot
    // be found.
    const QString program = folder.filePath(QStringLiteral("bin/tst_ftpclient"));
    QVERIFY(QDir(folder.path()).mkpath(QStringLiteral("bin")));
    // QFile::copy() takes the permissions along, so the copy can be started.
    QVERIFY(QFile::copy(QCoreApplication::applicationFilePath(), program));
    QProcess process;
    process.start(program, {QString::fromLatin1(kWithoutModuleFlag)});
    QVERIFY(process.waitForFinished(30000));
    QCOMPARE(process.exitCode(), 0);
    // The full path is part of the expected text. It belongs to the copy's folder, which shows
    // that the client did not look beside the original program.
    const QString expected =
        QStringLiteral("succeeded=0\nThe FTP module %1 is not installed.\n")
            .arg(QDir(folder.path()).filePath(QStringLiteral("lib/quillory/quillory-ftp.so")));
    QCOMPARE(QString::fromUtf8(process.readAllStandardOutput()), expected);
}

int main(int argc, char** argv)
{
    // Decided before anything else is created: ConnectWithoutModule() makes its own application
    // object, and a process may have just one. Qt Test also would not know the flag.
    if (argc > 1 && qstrcmp(argv[1], kWithoutModuleFlag) == 0)
        return ConnectWithoutModule(argc, argv);
    QCoreApplication app(argc, argv);
    TestFtpClient test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_ftpclient.moc"
