// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QLoggingCategory>

// The trace of a conversation with a file server, for a bug report: QT_LOGGING_RULES="quillory.ftp=true".
Q_DECLARE_LOGGING_CATEGORY(lcFtp)

// What the trace may show of a line the program sent or received: the argument of PASS, the password
// part of a URL and every one of secrets (as typed and URL-escaped) become "***".
class FtpLog
{
public:
    static constexpr char kMask[] = "***";

    static QByteArray Redacted(const QByteArray& line, const QList<QByteArray>& secrets);
};
