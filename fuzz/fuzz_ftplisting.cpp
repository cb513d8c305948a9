// SPDX-License-Identifier: GPL-3.0-or-later
// The listing parser against any bytes a server may send. The first byte picks the format and whether
// the listing was cut off; the rest is the listing. No entry may carry a name that could not be sent
// back safely.
#include "net/FtpListing.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const auto format = (data[0] & 1) ? FtpListing::Format::Mlsd : FtpListing::Format::List;
    const bool complete = (data[0] & 2) == 0;
    const QByteArray listing(reinterpret_cast<const char*>(data + 1), qsizetype(size - 1));
    QList<FtpListing::Rejected> rejected;
    const QList<FtpListing::Entry> entries = FtpListing::Parse(listing, format, complete, &rejected);
    for (const FtpListing::Entry& entry : entries) {
        const QByteArray& name = entry.name;
        if (name.isEmpty() || name.size() > 255 || name == "." || name == ".." || name.contains('/') ||
            entry.size < -1)
            abort();
        for (const char c : name) {
            if (uchar(c) < 0x20 || uchar(c) == 0x7f)
                abort();
        }
    }
    for (const FtpListing::Rejected& name : rejected) {
        if (name.reason.isEmpty())
            abort();
    }
    return 0;
}
