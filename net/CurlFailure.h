// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

// What a failed libcurl call means to the user, in the program's own translated words; libcurl's
// English text stays with it as the detail.
class CurlFailure
{
public:
    // From libcurl's result code (a CURLcode), the code of the server's last refusal ("550"; empty
    // when it refused nothing) and libcurl's own text for the failure.
    static QString Headline(int curlCode, const QByteArray& replyCode, const QByteArray& libraryText);
};
