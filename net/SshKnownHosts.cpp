// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/SshKnownHosts.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMessageAuthenticationCode>
#include <QRegularExpression>

#include <algorithm>

namespace {

// Looks up and records SSH host keys in a file of known_hosts lines. EntryName gives the form
// under which a host is listed, LinesFor collects the lines whose hosts field matches it, and
// Check and KeysOf draw their answers from those lines. Nothing is cached: each call reads the
// file again, so lines written by Add or by another program count at once. Keys are compared as
// whole decoded blobs, and KeyType reads the type from inside such a blob.
bool HostMatchesHashed(const QByteArray& pattern, const QByteArray& name)
{
    // "|1|" base64(salt) "|" base64(HMAC-SHA1(salt, name))
    const QList<QByteArray> parts = pattern.split('|');
    // "|1|salt|hash" splits into four parts, the first one empty.
    if (parts.size() != 4 || !parts[0].isEmpty() || parts[1] != "1")
        return false;
    const QByteArray salt = QByteArray::fromBase64(parts[2]);
    const QByteArray hash = QByteArray::fromBase64(parts[3]);
    return !salt.isEmpty() && QMessageAuthenticationCode::hash(name, salt, QCryptographicHash::Sha1) == hash;
}

// Expects name in lower case, as EntryName makes it, and lowers only the pattern.
bool HostMatchesPattern(const QByteArray& pattern, const QByteArray& name)
{
    if (!pattern.contains('*') && !pattern.contains('?'))
        return pattern.toLower() == name;
    QString expression;
    // Everything but the two wildcards is escaped: "*.lan" becomes ".*\.lan", where a bare "."
    // would match any character.
    for (const char c : pattern.toLower()) {
        if (c == '*')
            expression += QLatin1String(".*");
        else if (c == '?')
            expression += QLatin1Char('.');
        else
            expression += QRegularExpression::escape(QString(QLatin1Char(c)));
    }
    // Anchored, so that the pattern must cover the whole name; "nas?" does not match "mynas1".
    return QRegularExpression(QRegularExpression::anchoredPattern(expression))
        .match(QString::fromLatin1(name))
        .hasMatch();
}

// The hosts field: comma-separated patterns; a matching "!pattern" rules the line out.
bool HostsMatch(const QByteArray& hosts, const QByteArray& name)
{
    bool matched = false;
    for (const QByteArray& pattern : hosts.split(',')) {
        if (pattern.startsWith('!')) {
            if (HostMatchesPattern(pattern.mid(1), name))
                return false;
        } else if (pattern.startsWith('|') ? HostMatchesHashed(pattern, name)
                                           : HostMatchesPattern(pattern, name)) {
            // No return yet, as a later "!pattern" can still rule the line out: "*.lan,!nas.lan"
            // matches nas.lan first and then refuses it.
            matched = true;
        }
    }
    return matched;
}

} // namespace

SshKnownHosts::SshKnownHosts(const QString& path) : m_path(path) {}

// Port 0 stands for the default, so 0 and 22 both give the bare name, while 2222 gives
// "[nas]:2222". Lookups and Add share this form; a change here would stop lines already written
// from matching.
QString SshKnownHosts::EntryName(const QString& host, int port)
{
    const QString name = host.toLower();
    if (port == 0 || port == 22)
        return name;
    return QStringLiteral("[%1]:%2").arg(name).arg(port);
}

// The blob starts with a four-byte length, highest byte first, then the type: 00 00 00 0b is 11,
// the length of "ssh-ed25519". Empty when the length does not fit the blob or is over 64.
QByteArray SshKnownHosts::KeyType(const QByteArray& keyBlob)
{
    if (keyBlob.size() < 4)
        return {};
    // Through uchar, because a negative char would spread its sign over the higher bits.
    const quint32 length = (quint32(uchar(keyBlob[0])) << 24) | (quint32(uchar(keyBlob[1])) << 16) |
                           (quint32(uchar(keyBlob[2])) << 8) | quint32(uchar(keyBlob[3]));
    if (length == 0 || length > 64 || qsizetype(length) > keyBlob.size() - 4)
        return {};
    const QByteArray type = keyBlob.mid(4, qsizetype(length));
    // A blank or line break in the type would split the line that Add writes.
    for (const char c : type) {
        if (c <= ' ' || uchar(c) >= 0x7f)
            return {};
    }
    return type;
}

// The form OpenSSH shows, so a user can compare the two: 32 digest bytes make 43 base64 characters
// once the "=" is dropped.
QString SshKnownHosts::Fingerprint(const QByteArray& keyBlob)
{
    const QByteArray digest = QCryptographicHash::hash(keyBlob, QCryptographicHash::Sha256);
    return QStringLiteral("SHA256:") + QString::fromLatin1(digest.toBase64(QByteArray::OmitTrailingEquals));
}

namespace {

// type is the word written in the file, while key is the decoded blob.
struct HostLine
{
    QByteArray marker; // "@revoked", or empty
    QByteArray type;
    QByteArray key;
};

// The lines of the file that name the host, "@cert-authority" lines left out.
QList<HostLine> LinesFor(const QString& path, const QByteArray& name)
{
    QList<HostLine> lines;
    QFile file(path);
    // A file that is missing or cannot be read counts as one without entries.
    if (!file.open(QIODevice::ReadOnly))
        return lines;
    while (!file.atEnd()) {
        // simplified turns tabs and runs of blanks into single blanks and drops the line end, so
        // the split gives no empty fields.
        const QByteArray line = file.readLine().simplified();
        if (line.isEmpty() || line.startsWith('#'))
            continue;
        QList<QByteArray> fields = line.split(' ');
        QByteArray marker;
        // Taking the marker out leaves hosts, type and key at 0, 1 and 2 with or without it; a
        // comment after the key is ignored.
        if (fields.first().startsWith('@'))
            marker = fields.takeFirst();
        if (fields.size() < 3 || marker == "@cert-authority" || !HostsMatch(fields[0], name))
            continue;
        lines << HostLine{marker, fields[1], QByteArray::fromBase64(fields[2])};
    }
    return lines;
}

} // namespace

// Goes through all matching lines before deciding, except that a revoked key ends the search.
// Precedence is Revoked, Known, Changed, OtherTypes, Unknown, so a host listed with two keys of
// one type is Known by either.
SshKnownHosts::Verdict SshKnownHosts::Check(const QString& host, int port, const QByteArray& keyBlob) const
{
    const QByteArray type = KeyType(keyBlob);
    if (type.isEmpty())
        return Verdict::Unknown;
    bool known = false;
    bool otherKeyOfType = false;
    bool otherTypes = false;
    for (const HostLine& line : LinesFor(m_path, EntryName(host, port).toUtf8())) {
        if (line.key == keyBlob) {
            if (line.marker == "@revoked")
                return Verdict::Revoked;
            // The search goes on, since a "@revoked" line for the same key may follow.
            known = true;
        } else if (line.marker.isEmpty()) {
            (line.type == type ? otherKeyOfType : otherTypes) = true;
        }
    }
    if (known)
        return Verdict::Known;
    if (otherKeyOfType)
        return Verdict::Changed;
    return otherTypes ? Verdict::OtherTypes : Verdict::Unknown;
}

QList<QByteArray> SshKnownHosts::KeysOf(const QString& host, int port) const
{
    const QList<HostLine> lines = LinesFor(m_path, EntryName(host, port).toUtf8());
    QList<QByteArray> revoked;
    // Revoked keys are gathered in a pass of their own, so that a revocation counts even when it
    // stands below the key's normal line.
    for (const HostLine& line : lines) {
        if (line.marker == "@revoked")
            revoked << line.key;
    }
    QList<QByteArray> keys;
    for (const HostLine& line : lines) {
        if (line.marker.isEmpty() && !revoked.contains(line.key) && !KeyType(line.key).isEmpty())
            keys << line.key;
    }
    return keys;
}

// Keeps the first key of each type, then sorts by kOrder: RSA, Ed25519, RSA gives Ed25519 and the
// first RSA key. Types not in kOrder go last, in the order they were given.
QList<QByteArray> SshKnownHosts::OneOfEachType(const QList<QByteArray>& keys)
{
    static const QList<QByteArray> kOrder{
        "ssh-ed25519", "ecdsa-sha2-nistp256", "ecdsa-sha2-nistp384", "ecdsa-sha2-nistp521", "ssh-rsa",
        "ssh-dss"};
    QList<QByteArray> types;
    QList<QByteArray> chosen;
    for (const QByteArray& key : keys) {
        const QByteArray type = KeyType(key);
        if (!types.contains(type)) {
            types << type;
            chosen << key;
        }
    }
    const auto rank = [&](const QByteArray& key) {
        const qsizetype at = kOrder.indexOf(KeyType(key));
        return at < 0 ? kOrder.size() : at;
    };
    std::stable_sort(chosen.begin(), chosen.end(),
                     [&](const QByteArray& a, const QByteArray& b) { return rank(a) < rank(b); });
    return chosen;
}

// Only appends: older lines for the host stay. Check still answers Known for the new key
// afterwards, unless it is revoked, because a matching key outranks a differing one.
bool SshKnownHosts::Add(const QString& host, int port, const QByteArray& keyBlob, QString* error) const
{
    const QByteArray type = KeyType(keyBlob);
    if (type.isEmpty()) {
        if (error)
            *error = QCoreApplication::translate("SshKnownHosts", "The server's host key is malformed.");
        return false;
    }
    const QFileInfo info(m_path);
    QDir folder = info.dir();
    if (!folder.exists()) {
        // Only a folder made here is limited to its owner; an existing one keeps its permissions.
        if (!QDir().mkpath(folder.path()) ||
            !QFile::setPermissions(folder.path(), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                      QFileDevice::ExeOwner)) {
            if (error)
                *error = QCoreApplication::translate("SshKnownHosts", "Cannot make the folder %1.")
                             .arg(folder.path());
            return false;
        }
    }
    QFile file(m_path);
    // Asked before open, which creates the file.
    const bool existed = file.exists();
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) {
        if (error)
            *error = QCoreApplication::translate("SshKnownHosts", "Cannot write %1: %2")
                         .arg(m_path, file.errorString());
        return false;
    }
    if (!existed)
        file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    QByteArray line = EntryName(host, port).toUtf8() + ' ' + type + ' ' + keyBlob.toBase64() + '\n';
    // A file whose last line lacks its line break must not swallow ours.
    if (file.size() > 0) {
        // A second handle, because file is open for writing only.
        QFile reader(m_path);
        if (reader.open(QIODevice::ReadOnly) && reader.seek(file.size() - 1) && reader.read(1) != "\n")
            line.prepend('\n');
    }
    // write may only fill a buffer, so a full disk can first show at flush.
    if (file.write(line) != line.size() || !file.flush()) {
        if (error)
            *error = QCoreApplication::translate("SshKnownHosts", "Cannot write %1: %2")
                         .arg(m_path, file.errorString());
        return false;
    }
    return true;
}
