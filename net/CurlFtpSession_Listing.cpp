// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/CurlFtpSession_Private.h"

#include "net/FtpListing.h"
#include "net/FtpLog.h"

#include <QCoreApplication>

using namespace CurlFtp;

// Asks the server what a folder holds and whether one may be entered, and finds file sizes after
// an upload. List and ListedSize build on ListEntries, which picks MLSD or LIST and parses what
// ReadListing collected. Requests go through Perform, whose callbacks fill the shared listing
// buffer. Lookups that may fail harmlessly call Begin afterwards, so that their errors do not pass
// for the operation's own.
bool CurlFtpSession::Private::EnterFolder(const Segments& segments)
{
    if (IsSftp()) {
        // Reading the folder is the only way SFTP has to ask whether it may be entered.
        curl_easy_setopt(curl, CURLOPT_DIRLISTONLY, 1L);
    } else {
        curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    }
    const bool entered = Perform(FolderUrl(segments));
    listing.clear();
    return entered;
}

bool CurlFtpSession::Private::ReadListing(const QByteArray& url, QByteArray& data, bool& cut)
{
    // Limits the listing as a whole, so one that trickles in without stalling still ends;
    // ProgressCallback watches the time.
    listingDeadline = Clock::now() + std::chrono::seconds(timeouts.listingSeconds);
    bool ok = Perform(url);
    // Lifted at once, or it would end a later upload on the same session.
    listingDeadline = Clock::time_point::max();
    data = std::move(listing);
    listing.clear();
    cut = listingCut;
    // WriteCallback stops a listing at the size limit by failing the transfer. That failure is
    // cleared and the part received counts as a success, with cut telling the caller. Both cut and
    // data are saved first, because Begin resets their sources.
    if (cut) {
        ok = true;
        Begin();
    }
    return ok;
}

qint64 CurlFtpSession::Private::SftpFileSize(const QByteArray& name)
{
    // Without a body libcurl just asks for the file's attributes, which give the size as a content
    // length.
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    curl_off_t size = -1;
    if (Perform(FolderUrl(current) + UrlSegment(name)))
        curl_easy_getinfo(curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    // The upload itself went through, so a failed question about its size must not remain as an
    // error.
    Begin();
    if (size >= 0 || aborted)
        return size;
    return ListedSize(name);
}

qint64 CurlFtpSession::Private::ListedSize(const QByteArray& name)
{
    QList<FtpListing::Entry> entries;
    bool wasCut = false;
    const bool listed = ListEntries(current, entries, wasCut);
    Begin();
    // -1 stands for unknown, both here and when the name is not listed as a plain file.
    if (!listed)
        return -1;
    for (const FtpListing::Entry& entry : std::as_const(entries)) {
        if (entry.name == name && entry.kind == FtpListing::Entry::Kind::File)
            return entry.size;
    }
    return -1;
}

bool CurlFtpSession::Private::ListEntries(const Segments& folder, QList<FtpListing::Entry>& entries,
                                          bool& wasCut)
{
    const QByteArray url = FolderUrl(folder);
    const bool useMlsd = mlst && !IsSftp();
    // Lasts for one request: ResetRequest takes it off again, so the retry below sends LIST.
    if (useMlsd)
        curl_easy_setopt(curl, CURLOPT_CUSTOMREQUEST, "MLSD");
    QByteArray data;
    bool ok = ReadListing(url, data, wasCut);
    bool parsedAsMlsd = useMlsd;
    // A server that announces MLST but does not know MLSD: once refused, LIST from then on.
    if (!ok && useMlsd && !lastReply.isEmpty() &&
        (lastReply.first().startsWith("500") || lastReply.first().startsWith("502"))) {
        // Remembered until the next Open, which saves later listings the refused attempt. Other
        // refusals, such as 550 for a missing folder, do not lead here.
        mlst = false;
        Begin();
        ok = ReadListing(url, data, wasCut);
        parsedAsMlsd = false;
    }
    QList<FtpListing::Rejected> rejected;
    // The format has to follow the command that was answered last. Parse is also told whether the
    // listing arrived whole.
    entries = FtpListing::Parse(data, parsedAsMlsd ? FtpListing::Format::Mlsd : FtpListing::Format::List,
                                ok && !wasCut, &rejected);
    for (const FtpListing::Rejected& name : std::as_const(rejected))
        qCWarning(lcFtp, "Left out a listed name that %s: \"%s\"", name.reason.constData(),
                  qUtf8Printable(Escaped(name.name)));
    return ok;
}

bool CurlFtpSession::Private::List(const Segments& folder, QList<QByteArray>& names, bool* cut)
{
    QList<FtpListing::Entry> entries;
    bool wasCut = false;
    const bool ok = ListEntries(folder, entries, wasCut);
    if (cut)
        *cut = wasCut;
    // A listing does not tell whether a link leads to a folder, so links are tried by entering
    // them. That costs a request each, hence the limit; links beyond it are left out.
    int linksProbed = 0;
    for (const FtpListing::Entry& entry : std::as_const(entries)) {
        if (entry.kind == FtpListing::Entry::Kind::Folder) {
            names << entry.name;
        } else if (entry.kind == FtpListing::Entry::Kind::Link && ok && linksProbed < kMaxLinksProbed) {
            ++linksProbed;
            // Clears the refusal of the link before this one.
            Begin();
            if (EnterFolder(folder + Segments{entry.name}))
                names << entry.name;
        }
    }
    if (linksProbed > 0)
        Begin(); // a link that is no folder is not a failure of the listing
    return ok;
}
