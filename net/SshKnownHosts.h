// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>

// The user's known_hosts file as OpenSSH writes it: which host keys this computer trusts. A host is
// known by any of its lines, whatever their order and key types; hashed names ("|1|salt|hash"),
// patterns with "*", "?" and "!", and "@revoked" lines count as OpenSSH counts them.
class SshKnownHosts
{
public:
    enum class Verdict
    {
        Known,      // a line for the host holds this very key
        Unknown,    // no line names the host
        Changed,    // the host has a key of this type, and it is another one
        OtherTypes, // the host is known by keys of other types only
        Revoked     // the key is marked "@revoked"
    };

    explicit SshKnownHosts(const QString& path);

    // The name the file knows a host by: "host" on port 22, else "[host]:port".
    static QString EntryName(const QString& host, int port);
    // The key type a key blob names at its start ("ssh-ed25519"), empty when the blob is malformed.
    static QByteArray KeyType(const QByteArray& keyBlob);
    // "SHA256:" and the unpadded base64 of the blob's SHA-256, as ssh shows fingerprints.
    static QString Fingerprint(const QByteArray& keyBlob);

    Verdict Check(const QString& host, int port, const QByteArray& keyBlob) const;
    // The keys the file trusts for the host, in the order of its lines.
    QList<QByteArray> KeysOf(const QString& host, int port) const;
    // One key of each type among keys, in the order a client asks servers for them (ed25519 first,
    // then ECDSA, RSA, DSA); keys of types it does not know come last.
    static QList<QByteArray> OneOfEachType(const QList<QByteArray>& keys);
    // Appends a line for the host; the file and its folder are made private where they are new.
    [[nodiscard]] bool Add(const QString& host, int port, const QByteArray& keyBlob,
                           QString* error = nullptr) const;

private:
    QString m_path;
};
