// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/FtpListing.h"

#include <QByteArrayView>

namespace {

using Entry = FtpListing::Entry;

// Turns the raw bytes of a folder listing into entries in two passes. FtpListing::Parse first cuts
// the data at line breaks and hands each line to ParseLine, which picks the MLSD, Unix or DOS
// parser and sorts the line into a LineKind. Junk after an entry counts as the rest of that
// entry's name, so an entry can be judged only once the lines after it are read. The second pass
// therefore checks the names and reports the refused ones. The line parsers work on views into the
// data and copy out only the names.
enum class LineKind
{
    Entry,
    // Ends the reach of the entry before it: junk after such a line is dropped, not added to a
    // name.
    Other,
    Junk
};

// An accepted line, held back until the lines after it show whether its name was complete.
struct ParsedLine
{
    Entry entry;
    bool broken = false; // its name went on over the next line(s)
};

// Splits at runs of blanks and stops after maxTokens, so the later words of a name are not looked
// at. ends gets the position just past each token, from which the callers find where the name
// begins: "a  bc" gives 1 and 5. Joining tokens again would lose doubled blanks in a name.
QList<QByteArrayView> Tokens(QByteArrayView line, int maxTokens, QList<qsizetype>* ends = nullptr)
{
    QList<QByteArrayView> tokens;
    qsizetype at = 0;
    while (at < line.size() && tokens.size() < maxTokens) {
        while (at < line.size() && line[at] == ' ')
            ++at;
        const qsizetype start = at;
        while (at < line.size() && line[at] != ' ')
            ++at;
        if (at > start) {
            tokens << line.sliced(start, at - start);
            if (ends)
                ends->append(at);
        }
    }
    return tokens;
}

// Empty text is no number, which also makes IsClockOrYear refuse "12:" and ":30".
bool AllDigits(QByteArrayView text)
{
    if (text.isEmpty())
        return false;
    for (const char c : text) {
        if (c < '0' || c > '9')
            return false;
    }
    return true;
}

// A size that fits; anything longer than 18 digits is no size we can compare with.
qint64 SizeOf(QByteArrayView text)
{
    // 18 digits stay below 2^63, about 9.2 * 10^18, so the conversion cannot overflow.
    if (!AllDigits(text) || text.size() > 18)
        return -1;
    return text.toLongLong();
}

bool IsMonth(QByteArrayView token)
{
    static const char* const kMonths[] = {"jan", "feb", "mar", "apr", "may", "jun",
                                          "jul", "aug", "sep", "oct", "nov", "dec"};
    if (token.size() != 3)
        return false;
    const QByteArray lower = token.toByteArray().toLower();
    for (const char* month : kMonths) {
        if (lower == month)
            return true;
    }
    return false;
}

// Takes "12:00" or "2020". "12:00:30" fails, since what follows the first colon is not all digits.
bool IsClockOrYear(QByteArrayView token)
{
    const qsizetype colon = token.indexOf(':');
    if (colon < 0)
        return token.size() == 4 && AllDigits(token);
    return AllDigits(token.first(colon)) && AllDigits(token.sliced(colon + 1));
}

// "type=dir;size=4096;modify=...; name": the name is everything after the first blank.
LineKind ParseMlsd(QByteArrayView line, Entry& entry)
{
    const qsizetype space = line.indexOf(' ');
    // A blank at position 0 leaves no facts before it, and text without "=" there is no fact list.
    if (space <= 0 || !line.first(space).contains('='))
        return LineKind::Junk;
    entry.name = line.sliced(space + 1).toByteArray();
    for (const QByteArray& fact : line.first(space).toByteArray().split(';')) {
        const qsizetype eq = fact.indexOf('=');
        // The ";" that closes the facts leaves an empty last piece, which ends up here.
        if (eq <= 0)
            continue;
        const QByteArray key = fact.first(eq).toLower();
        const QByteArray value = fact.sliced(eq + 1).toLower();
        if (key == "type") {
            if (value == "dir")
                entry.kind = Entry::Kind::Folder;
            else if (value == "os.unix=slink" || value.startsWith("os.unix=slink:"))
                entry.kind = Entry::Kind::Link;
        } else if (key == "size") {
            entry.size = SizeOf(value);
        }
    }
    return LineKind::Entry;
}

// "drwxr-xr-x 2 user group 4096 Jan  1 12:00 name": the name follows the date after one blank.
LineKind ParseUnix(QByteArrayView line, Entry& entry)
{
    // One type letter, nine permission characters and at least one character more; the fixed
    // indexes below rely on this length.
    if (line.size() < 11 || !QByteArrayView("-dlcbps").contains(line[0]))
        return LineKind::Junk;
    for (int i = 1; i < 10; ++i) {
        if (!QByteArrayView("rwxsStTlL-").contains(line[i]))
            return LineKind::Junk;
    }
    QList<qsizetype> ends;
    const QList<QByteArrayView> tokens = Tokens(line, 9, &ends);
    qsizetype nameAt = -1;
    int sizeToken = -1;
    // The date is searched for because the columns before it vary: with owner and group the month
    // is token 5 and the size token 4, with one of them missing they are 4 and 3.
    for (int i = 2; i + 2 < tokens.size() && i <= 6; ++i) {
        if (IsMonth(tokens[i]) && tokens[i + 1].size() <= 2 && AllDigits(tokens[i + 1]) &&
            IsClockOrYear(tokens[i + 2])) {
            // Steps over one blank only; further ones belong to the name.
            nameAt = ends[i + 2] + 1;
            sizeToken = i - 1;
            break;
        }
    }
    if (nameAt < 0 && tokens.size() == 9) {
        nameAt = ends[7] + 1; // the dates of another language, in the usual nine columns
        sizeToken = 4;
    }
    // A line that ends right after its date puts nameAt one past the line's size, which sliced
    // must not be given.
    if (nameAt < 0 || nameAt > line.size())
        return LineKind::Junk;
    QByteArrayView name = line.sliced(nameAt);
    entry.kind = Entry::Kind::File;
    if (line[0] == 'd') {
        entry.kind = Entry::Kind::Folder;
    } else if (line[0] == 'l') {
        entry.kind = Entry::Kind::Link;
        // A link's line goes on with its target, "name -> target", which is not part of the name.
        const qsizetype arrow = name.indexOf(" -> ");
        if (arrow >= 0)
            name = name.first(arrow);
    }
    entry.name = name.toByteArray();
    // Other kinds keep -1: for a device, say, this column holds a device number and no size.
    if (line[0] == '-' && sizeToken >= 1)
        entry.size = SizeOf(tokens[sizeToken]);
    return LineKind::Entry;
}

// "01-01-20  12:00PM       <DIR>          name" (IIS and others).
LineKind ParseDos(QByteArrayView line, Entry& entry)
{
    QList<qsizetype> ends;
    const QList<QByteArrayView> tokens = Tokens(line, 3, &ends);
    if (tokens.size() < 3)
        return LineKind::Junk;
    const QByteArrayView date = tokens[0];
    // The length is tested first, since the indexes and slices after it need at least eight
    // characters. Ten allows a four-digit year, "01-01-2020".
    if ((date.size() != 8 && date.size() != 10) || date[2] != '-' || date[5] != '-' ||
        !AllDigits(date.first(2)) || !AllDigits(date.sliced(3, 2)) || !AllDigits(date.sliced(6)))
        return LineKind::Junk;
    QByteArrayView clock = tokens[1];
    if (clock.endsWith("AM") || clock.endsWith("PM") || clock.endsWith("am") || clock.endsWith("pm"))
        clock.chop(2);
    // The colon is asked for separately because IsClockOrYear would also take a bare "2020".
    if (!clock.contains(':') || !IsClockOrYear(clock))
        return LineKind::Junk;
    qsizetype at = ends[2];
    if (tokens[2].compare("<DIR>", Qt::CaseInsensitive) == 0) {
        // The name column starts ten blanks after the marker; more are the name's own.
        for (int i = 0; i < 10 && at < line.size() && line[at] == ' '; ++i)
            ++at;
        entry.kind = Entry::Kind::Folder;
    } else if (AllDigits(tokens[2])) {
        ++at;
        entry.kind = Entry::Kind::File;
        entry.size = SizeOf(tokens[2]);
    } else {
        return LineKind::Junk;
    }
    if (at > line.size())
        return LineKind::Junk;
    entry.name = line.sliced(at).toByteArray();
    return LineKind::Entry;
}

LineKind ParseLine(QByteArrayView line, FtpListing::Format format, Entry& entry)
{
    if (line.startsWith("total "))
        return LineKind::Other;
    if (line.isEmpty())
        return LineKind::Junk; // where it follows an entry, that name ended in a line break
    if (format == FtpListing::Format::Mlsd)
        return ParseMlsd(line, entry);
    if (ParseUnix(line, entry) == LineKind::Entry)
        return LineKind::Entry;
    entry = Entry();
    return ParseDos(line, entry);
}

} // namespace

QByteArray FtpListing::NameProblem(const QByteArray& name)
{
    if (name.isEmpty())
        return "empty";
    if (name.size() > kMaxNameBytes)
        return "longer than " + QByteArray::number(kMaxNameBytes) + " bytes";
    if (name == "." || name == "..")
        return "not a name of its own";
    for (const char c : name) {
        // Without the cast, a byte such as 0xC3 would be negative where char is signed and count
        // as below 0x20, refusing every name with non-ASCII letters.
        if (uchar(c) < 0x20 || uchar(c) == 0x7f)
            return "holds a control character";
        if (c == '/')
            return "holds a \"/\"";
    }
    return {};
}

// libcurl turns the listing's CR LF and any lone CR into LF, so a name holding a line break arrives
// as an entry followed by lines that are no entry: such an entry is left out too.
QList<FtpListing::Entry> FtpListing::Parse(const QByteArray& data, Format format, bool complete,
                                           QList<Rejected>* rejected)
{
    QList<ParsedLine> lines;
    bool continuing = false;
    qsizetype start = 0;
    while (start < data.size()) {
        qsizetype end = data.indexOf('\n', start);
        if (end < 0) {
            // Half a name would look like a real one.
            if (!complete)
                break; // cut off
            end = data.size();
        }
        QByteArrayView line(data.constData() + start, end - start);
        // For a last line without a break, end is data.size(), so start moves past it and the loop
        // ends.
        start = end + 1;
        if (line.endsWith('\r'))
            line.chop(1);
        ParsedLine parsed;
        switch (ParseLine(line, format, parsed.entry)) {
        case LineKind::Entry:
            lines << parsed;
            continuing = true;
            break;
        case LineKind::Junk:
            // Junk before the first entry has no name to join; continuing also guarantees that
            // lines is not empty here.
            if (continuing) {
                lines.last().broken = true;
                // Puts the line break back, so that rejected shows the name with all its parts.
                lines.last().entry.name += '\n' + line.toByteArray();
            }
            break;
        case LineKind::Other:
            continuing = false;
            break;
        }
    }

    QList<Entry> entries;
    entries.reserve(lines.size());
    for (ParsedLine& line : lines) {
        // Every listing may hold these two; they are no hostile names.
        if (line.entry.name == "." || line.entry.name == "..")
            continue;
        // A broken name is not passed to NameProblem, which tests the length first and would call
        // a long joined name too long instead of naming the line break.
        const QByteArray problem =
            line.broken ? QByteArray("holds a control character") : NameProblem(line.entry.name);
        if (!problem.isEmpty()) {
            if (rejected)
                rejected->append({line.entry.name, problem});
            continue;
        }
        entries << std::move(line.entry);
    }
    return entries;
}
