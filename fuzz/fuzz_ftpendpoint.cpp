// SPDX-License-Identifier: GPL-3.0-or-later
// The server field against any text a user may type or paste. Whatever it accepts must be a host, a
// port in range and a user and folder free of control characters, so that nothing typed there can
// become a second command on the control connection.
#include "net/FtpEndpoint.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

bool HasControl(const QString& text)
{
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const FtpEndpoint endpoint = FtpEndpoint::Parse(text);
    if (!endpoint.valid)
        return 0;
    if (endpoint.host.isEmpty() || endpoint.port < 0 || endpoint.port > 65535 || HasControl(endpoint.host) ||
        HasControl(endpoint.user) || HasControl(endpoint.folder) ||
        endpoint.host.contains(QLatin1Char('/')) || endpoint.host.contains(QLatin1Char('@')) ||
        endpoint.host.contains(QLatin1Char(' ')) || endpoint.folder.startsWith(QLatin1Char('/')))
        abort();
    // The same text gives the same endpoint.
    const FtpEndpoint again = FtpEndpoint::Parse(text);
    if (again.host != endpoint.host || again.port != endpoint.port || again.user != endpoint.user ||
        again.folder != endpoint.folder || again.protocol != endpoint.protocol)
        abort();
    return 0;
}
