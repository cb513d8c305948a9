// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/FtpLog.h"

#include <QRegularExpression>
#include <QUrl>

// Gives the FTP trace its logging category, silent below warnings unless a logging rule enables
// it, and masks passwords in a line: first the known secrets wherever they stand, then whatever
// follows PASS or fills the password place of a URL, even if it is not among the secrets.
Q_LOGGING_CATEGORY(lcFtp, "quillory.ftp", QtWarningMsg)

QByteArray FtpLog::Redacted(const QByteArray& line, const QList<QByteArray>& secrets)
{
    QByteArray out = line;
    // Longest first, so that a secret holding a shorter one is masked whole.
    QList<QByteArray> masked;
    for (const QByteArray& secret : secrets) {
        if (!secret.isEmpty())
            masked << secret << QUrl::toPercentEncoding(QString::fromUtf8(secret));
    }
    std::sort(masked.begin(), masked.end(),
              [](const QByteArray& a, const QByteArray& b) { return a.size() > b.size(); });
    for (const QByteArray& secret : std::as_const(masked))
        out.replace(secret, kMask);

    static const QRegularExpression pass(QStringLiteral("^(\\s*PASS)(\\s.*?)?(\\r?\\n?)$"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    static const QRegularExpression url(QStringLiteral("([a-z][a-z0-9+.-]*://[^/@:\\s]*:)[^/@\\s]*@"),
                                        QRegularExpression::CaseInsensitiveOption);
    // Latin-1 maps each byte to one character and back, so bytes in any encoding come through the
    // two replacements unchanged.
    QString text = QString::fromLatin1(out);
    text.replace(pass, QStringLiteral("\\1 ***\\3"));
    text.replace(url, QStringLiteral("\\1***@"));
    return text.toLatin1();
}
