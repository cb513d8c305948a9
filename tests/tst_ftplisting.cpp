// SPDX-License-Identifier: GPL-3.0-or-later
// The listing parser on its own: raw listing bytes in, entries out, with the names it leaves out.
#include "net/FtpListing.h"

#include <QtTest>

using Entry = FtpListing::Entry;
using Kind = FtpListing::Entry::Kind;
using Format = FtpListing::Format;

// Feeds raw listing bytes to the parser and compares the entries that come back, together with the
// lines it reports as rejected. Parsed and expected lists both pass through Describe and are
// compared as text. The _data methods fill rows that QtTest hands one at a time to the method of
// the same stem, and the metatype declared here serves their format column. Most calls pass true
// for a listing that arrived whole; the last test passes false to see the unfinished line dropped.
Q_DECLARE_METATYPE(FtpListing::Format)

namespace {

// The -1 marks a folder without a size. The Unix rows list folders with 4096 bytes and still
// expect -1, so that column must not reach the entry.
Entry Folder(const QByteArray& name)
{
    return {name, Kind::Folder, -1};
}

Entry File(const QByteArray& name, qint64 size)
{
    return {name, Kind::File, size};
}

Entry Link(const QByteArray& name)
{
    return {name, Kind::Link, -1};
}

// Percent encoding keeps the text unambiguous and printable: a blank in a name becomes %20, so it
// can't pass for the separator, and the byte E9 shows as %E9.
QByteArray Describe(const QList<Entry>& entries)
{
    QByteArray text;
    for (const Entry& entry : entries)
        text += '[' + QByteArray::number(int(entry.kind)) + ' ' + entry.name.toPercentEncoding() + ' ' +
                QByteArray::number(entry.size) + ']';
    return text;
}

} // namespace

class TestFtpListing : public QObject
{
    Q_OBJECT

private slots:
    void parse_data();
    void parse();
    void rejects_data();
    void rejects();
    void cutListingLosesItsLastLine();
};

void TestFtpListing::parse_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QByteArray>("data");
    QTest::addColumn<QList<Entry>>("entries");

    QTest::newRow("MLSD, folder and file")
        << Format::Mlsd << QByteArray("type=dir;modify=20240101120000; www\r\ntype=file;size=1000; a.txt\r\n")
        << QList<Entry>{Folder("www"), File("a.txt", 1000)};
    // The entry is spelled out because Folder() would set -1, while an MLSD size fact is kept even
    // for a folder: Size=0 gives 0.
    QTest::newRow("MLSD, facts in capitals, name with blanks")
        << Format::Mlsd << QByteArray("Type=DIR;Size=0;  two  blanks \r\n")
        << QList<Entry>{{" two  blanks ", Kind::Folder, 0}};
    QTest::newRow("MLSD, cdir and pdir")
        << Format::Mlsd << QByteArray("type=cdir; .\r\ntype=pdir; ..\r\ntype=dir; sub\r\n")
        << QList<Entry>{Folder("sub")};
    QTest::newRow("MLSD, link") << Format::Mlsd << QByteArray("type=OS.unix=slink:/var/www; www\r\n")
                                << QList<Entry>{Link("www")};
    QTest::newRow("Unix with total header")
        << Format::List
        << QByteArray("total 8\r\ndrwxr-xr-x 2 alice users 4096 Jan  1 12:00 www\r\n"
                      "-rw-r--r-- 1 alice users 1234 Feb 29  2020 old.txt\r\n")
        << QList<Entry>{Folder("www"), File("old.txt", 1234)};
    // One blank separates the clock from the name, so the second of the two belongs to the name.
    QTest::newRow("Unix, leading blank kept")
        << Format::List << QByteArray("drwxr-xr-x 2 alice users 4096 Jan  1 12:00  leading\r\n")
        << QList<Entry>{Folder(" leading")};
    QTest::newRow("Unix, year instead of a clock")
        << Format::List << QByteArray("drwxr-xr-x 2 alice users 4096 Dec 31  1999 y2k\n")
        << QList<Entry>{Folder("y2k")};
    QTest::newRow("Unix, no group column")
        << Format::List << QByteArray("drwxr-xr-x 2 alice 4096 Jan  1 12:00 nogroup\n")
        << QList<Entry>{Folder("nogroup")};
    // In UTF-8 this month takes four bytes, not three, so the columns can't be found at fixed byte
    // offsets.
    QTest::newRow("Unix, German months")
        << Format::List << QByteArray("drwxr-xr-x 2 alice users 4096 Mär  1 12:00 März\n")
        << QList<Entry>{Folder("März")};
    QTest::newRow("Unix, CR stripped, no line end at the end")
        << Format::List
        << QByteArray("drwxr-xr-x 2 a b 0 Jan  1 12:00 one\r\ndrwxr-xr-x 2 a b 0 Jan  1 12:00 two")
        << QList<Entry>{Folder("one"), Folder("two")};
    QTest::newRow("Unix, link with its target")
        << Format::List << QByteArray("lrwxrwxrwx 1 alice users 11 Jan  1 12:00 www -> public_html\r\n")
        << QList<Entry>{Link("www")};
    QTest::newRow("Unix, sticky and set-id bits")
        << Format::List << QByteArray("drwxrwxrwt 2 root root 4096 Jan  1 12:00 tmp\r\n")
        << QList<Entry>{Folder("tmp")};
    QTest::newRow("Unix, not UTF-8 kept as bytes")
        << Format::List << QByteArray("drwxr-xr-x 2 a b 0 Jan  1 12:00 caf\xe9\r\n")
        << QList<Entry>{Folder("caf\xe9")};
    QTest::newRow("DOS folder and file")
        << Format::List
        << QByteArray("01-01-20  12:00PM       <DIR>          www\r\n"
                      "12-31-1999  11:59AM                 4321 index.html\r\n")
        << QList<Entry>{Folder("www"), File("index.html", 4321)};
    // The row above has ten blanks between marker and name; this one has twelve, and the two extra
    // stay in the name.
    QTest::newRow("DOS, blanks after the marker are the name's")
        << Format::List << QByteArray("01-01-20  12:00PM       <DIR>            two blanks\r\n")
        << QList<Entry>{Folder("  two blanks")};
    // Lines that don't parse vanish quietly: parse() also requires that nothing was added to the
    // rejected list.
    QTest::newRow("junk lines") << Format::List
                                << QByteArray("hello\r\n226 ok\r\n-rw-r--r-- bad\r\n01-01-20 x <DIR> y\r\n")
                                << QList<Entry>{};
    QTest::newRow("empty") << Format::List << QByteArray() << QList<Entry>{};
}

void TestFtpListing::parse()
{
    QFETCH(Format, format);
    QFETCH(QByteArray, data);
    QFETCH(QList<Entry>, entries);
    QList<FtpListing::Rejected> rejected;
    const QList<Entry> parsed = FtpListing::Parse(data, format, true, &rejected);
    QCOMPARE(Describe(parsed), Describe(entries));
    QVERIFY(rejected.isEmpty());
}

void TestFtpListing::rejects_data()
{
    QTest::addColumn<Format>("format");
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QByteArray>("reason");
    const QList<QPair<QByteArray, QByteArray>> names{
        {"a/b", "holds a \"/\""},
        {"../escape", "holds a \"/\""},
        {"/", "holds a \"/\""},
        {"del\x7f", "holds a control character"},
        {"esc\x1b[2J", "holds a control character"},
        {"tab\there", "holds a control character"},
        {QByteArray(256, 'x'), "longer than 255 bytes"},
    };
    // Each name is tried in both formats. The row label is cut to 12 bytes and encoded, so control
    // characters and the 256-byte name don't spoil the test output.
    for (const auto& [name, reason] : names) {
        QTest::addRow("MLSD %s", name.left(12).toPercentEncoding().constData())
            << Format::Mlsd << name << reason;
        QTest::addRow("LIST %s", name.left(12).toPercentEncoding().constData())
            << Format::List << name << reason;
    }
}

void TestFtpListing::rejects()
{
    QFETCH(Format, format);
    QFETCH(QByteArray, name);
    QFETCH(QByteArray, reason);
    const QByteArray line = format == Format::Mlsd ? "type=dir; " : "drwxr-xr-x 2 a b 0 Jan  1 12:00 ";
    const QByteArray data = "type=dir; good\r\n" + line + name + "\r\n" + "type=dir; good2\r\n";
    // The good lines are written as MLSD first. For LIST their prefix is swapped for the Unix
    // columns; the line under test already has the right prefix and holds no "type=dir; " to
    // replace.
    const QByteArray good = format == Format::Mlsd ? data : QByteArray(data).replace("type=dir; ", line);
    QList<FtpListing::Rejected> rejected;
    const QList<Entry> parsed = FtpListing::Parse(good, format, true, &rejected);
    // Good entries on both sides of the bad one show that a rejected name costs its own line and
    // doesn't stop the parsing.
    QCOMPARE(Describe(parsed), Describe({Folder("good"), Folder("good2")}));
    QCOMPARE(rejected.size(), 1);
    QCOMPARE(rejected.first().name, name);
    QCOMPARE(rejected.first().reason, reason);
    // A 255-byte name is still one a server can have.
    QCOMPARE(FtpListing::NameProblem(QByteArray(255, 'x')), QByteArray());
}

void TestFtpListing::cutListingLosesItsLastLine()
{
    // With false, "thr" is dropped because it may be the start of a longer name. The Unix row
    // without a final line end passes true and keeps its last name.
    const QByteArray data = "type=dir; one\r\ntype=dir; two\r\ntype=dir; thr";
    QCOMPARE(Describe(FtpListing::Parse(data, Format::Mlsd, false)),
             Describe({Folder("one"), Folder("two")}));
    // A name that goes on over a line break is one no command can carry.
    QList<FtpListing::Rejected> rejected;
    // The second line has no facts, so it counts as the rest of the name before it. The two are
    // rejected together, joined by a bare line feed, and "bad" must not appear as an entry.
    const QByteArray broken = "type=dir; bad\r\nDELE victim\r\ntype=dir; ok\r\n";
    QCOMPARE(Describe(FtpListing::Parse(broken, Format::Mlsd, true, &rejected)), Describe({Folder("ok")}));
    QCOMPARE(rejected.size(), 1);
    QCOMPARE(rejected.first().name, QByteArray("bad\nDELE victim"));
}

QTEST_GUILESS_MAIN(TestFtpListing)
#include "tst_ftplisting.moc"
