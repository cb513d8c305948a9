// SPDX-License-Identifier: GPL-3.0-or-later
#include "net/CurlFtpSession_Private.h"

#include "net/FtpLog.h"
#include "net/SshKnownHosts.h"

#include <QCoreApplication>
#include <QDir>
#include <QtGlobal>

using namespace CurlFtp;

// Handles the SSH side of an SFTP connection: it prepares the login methods, drives the login and
// judges the server's host key. SetUpSsh registers HostKeyCallback on the handle, and ConnectSsh
// then makes one or more tries through PerformSshLogin. In the middle of a try libcurl calls back
// into OnHostKey, which checks the key against known_hosts and may ask the user. The two sides
// meet in shared fields: hostKeyOffered tells ConnectSsh how far a try came, and ownError holds
// the reason for a refused key.
QString CurlFtpSession::Private::OtherTypesMessage(const QString& name, const QByteArray& offered) const
{
    QStringList types;
    const SshKnownHosts knownHosts(KnownHostsPath());
    for (const QByteArray& key : SshKnownHosts::OneOfEachType(knownHosts.KeysOf(endpoint.host, port)))
        types << QString::fromLatin1(SshKnownHosts::KeyType(key));
    // The three texts go into one arg() call, which fills %1 to %3 in a single pass, so a "%2"
    // inside the host name would not be replaced in turn.
    return QCoreApplication::translate(
               "FtpClient", "Warning: the host key of %1 has changed: this computer knows it by its %2 "
                            "key, and it offered its %3 key instead, so this may not be the server "
                            "you know. The connection was refused. If the change is expected, remove the old "
                            "keys from ~/.ssh/known_hosts.")
        .arg(Escaped(name), types.join(QStringLiteral(", ")), QString::fromLatin1(offered));
}

// Runs inside Perform while the handshake waits, and its return value decides: CURLKHMATCH_OK lets
// the login go on, CURLKHMATCH_MISMATCH ends the connection. Each refusal sets ownError first.
int CurlFtpSession::Private::OnHostKey(const QByteArray& key)
{
    // Set before the verdict, so that a refused key also counts as offered; otherwise ConnectSsh
    // could take the refusal for a missing key type and try the next one.
    hostKeyOffered = true;
    const SshKnownHosts knownHosts(KnownHostsPath());
    const QString fingerprint = SshKnownHosts::Fingerprint(key);
    const QString name = SshKnownHosts::EntryName(endpoint.host, endpoint.port);
    switch (knownHosts.Check(endpoint.host, endpoint.port, key)) {
    case SshKnownHosts::Verdict::Known:
        return CURLKHMATCH_OK;
    case SshKnownHosts::Verdict::Changed:
    case SshKnownHosts::Verdict::Revoked:
        ownError = QCoreApplication::translate(
                       "FtpClient", "Warning: the host key of %1 has changed (it now offers %2), so "
                                    "this may not be the server you know. The connection was refused. "
                                    "If the change is expected, remove the old key from "
                                    "~/.ssh/known_hosts.")
                       .arg(Escaped(name), fingerprint);
        return CURLKHMATCH_MISMATCH;
    case SshKnownHosts::Verdict::OtherTypes:
        ownError = OtherTypesMessage(name, SshKnownHosts::KeyType(key));
        return CURLKHMATCH_MISMATCH;
    // The one verdict that leads to the question below; a changed or revoked key, or one of
    // another type, is refused without asking.
    case SshKnownHosts::Verdict::Unknown:
        break;
    }
    const QString type = QString::fromLatin1(SshKnownHosts::KeyType(key));
    // With no question set the first test already refuses the key, and the empty function is not
    // called.
    if (!hostKeyQuestion || !hostKeyQuestion(name, type, fingerprint)) {
        ownError = QCoreApplication::translate("FtpClient", "The host key of %1 (%2) was not trusted.")
                       .arg(Escaped(name), fingerprint);
        return CURLKHMATCH_MISMATCH;
    }
    QString error;
    // A failed write costs only the record: the user has accepted the key, so this login goes on.
    if (!knownHosts.Add(endpoint.host, endpoint.port, key, &error))
        qCWarning(lcFtp, "The trusted host key was not remembered: %s", qUtf8Printable(error));
    return CURLKHMATCH_OK;
}

bool CurlFtpSession::Private::ConnectSsh(const QByteArray& url)
{
    const SshKnownHosts knownHosts(KnownHostsPath());
    // One key for each type, so a host known by two types gets at most three logins: one for each
    // type and the open one after the loop. An unknown host skips the loop.
    const QList<QByteArray> keys = SshKnownHosts::OneOfEachType(knownHosts.KeysOf(endpoint.host, port));
    for (const QByteArray& key : keys) {
        // libcurl asks for the type of the host's first line in the file it is given.
        auto file =
            std::make_unique<QTemporaryFile>(QDir::tempPath() + QStringLiteral("/quillory-host-XXXXXX"));
        // Stays empty when open() fails, as Add() is then not reached; the message falls back on
        // the file's own error.
        QString error;
        if (!file->open() || !SshKnownHosts(file->fileName()).Add(endpoint.host, port, key, &error))
            return Fail(QCoreApplication::translate("FtpClient", "Cannot prepare the host key check: %1")
                            .arg(error.isEmpty() ? file->errorString() : error));
        file->close();
        // A QTemporaryFile deletes its file when destroyed, so the member keeps it on disk while
        // the handle names it. The assignment also removes the file of the previous try.
        hostKeyTypeFile = std::move(file);
        curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS,
                         QFile::encodeName(hostKeyTypeFile->fileName()).constData());
        if (PerformSshLogin(url))
            return true;
        // Only a handshake that found no host key type in common goes on to the next type.
        if (hostKeyOffered || aborted || (result != CURLE_FAILED_INIT && result != CURLE_SSH))
            return false;
        // Reached only when no host key came, nobody aborted and the result was CURLE_FAILED_INIT
        // or CURLE_SSH. A timeout, say, has already returned false.
        qCDebug(lcFtp, "The server offers no %s host key", SshKnownHosts::KeyType(key).constData());
        Begin();
    }
    // Takes the last type's file off the handle before the file is deleted, so the final try is
    // not tied to that type.
    curl_easy_setopt(curl, CURLOPT_SSH_KNOWNHOSTS, nullptr);
    hostKeyTypeFile.reset();
    return PerformSshLogin(url);
}

bool CurlFtpSession::Private::PerformSshLogin(const QByteArray& url)
{
    // Cleared for each try: a value left from an earlier login would stop ConnectSsh after its
    // first failure.
    hostKeyOffered = false;
    curl_easy_setopt(curl, CURLOPT_NOBODY, 1L);
    return Perform(url);
}

void CurlFtpSession::Private::SetUpSsh()
{
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "sftp");
    // Password and keyboard-interactive are allowed in all cases; agent and public key join only
    // when their means are found. With an agent but no key file the mask is password, keyboard and
    // agent.
    long authTypes = CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
    if (!qEnvironmentVariableIsEmpty("SSH_AUTH_SOCK"))
        authTypes |= CURLSSH_AUTH_AGENT;
    const QString ssh = QDir::homePath() + QStringLiteral("/.ssh/");
    // One private key at most goes to the handle, with ed25519 first in the list, then ECDSA, then
    // RSA.
    const QByteArray privateKey = FirstExisting({ssh + "id_ed25519", ssh + "id_ecdsa", ssh + "id_rsa"});
    if (!privateKey.isEmpty()) {
        authTypes |= CURLSSH_AUTH_PUBLICKEY;
        curl_easy_setopt(curl, CURLOPT_SSH_PRIVATE_KEYFILE, privateKey.constData());
        const QByteArray publicKey = FirstExisting({QFile::decodeName(privateKey) + ".pub"});
        if (!publicKey.isEmpty())
            curl_easy_setopt(curl, CURLOPT_SSH_PUBLIC_KEYFILE, publicKey.constData());
    }
    curl_easy_setopt(curl, CURLOPT_SSH_AUTH_TYPES, authTypes);
    // The key the server offers is checked against every line for the host, by us: given the file,
    // libcurl would offer only the key type of the host's first line, and against a server that
    // refuses that type the connection fails.
    curl_easy_setopt(curl, CURLOPT_SSH_HOSTKEYFUNCTION, &HostKeyCallback);
    // HostKeyCallback casts this pointer back to Private, so the object must stay at its address
    // for as long as the handle can connect.
    curl_easy_setopt(curl, CURLOPT_SSH_HOSTKEYDATA, this);
}
