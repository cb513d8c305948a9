// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QString>

#include <chrono>

// One secret in the desktop's keyring (the Secret Service, through QtKeychain). Every call waits for its
// own job at most the timeout: a keyring that does not answer, or waits on a prompt, is given up on.
// Nothing is ever written anywhere else when the keyring is missing.
class CredentialStore
{
public:
    enum class Status
    {
        Ok,
        NotFound,    // the keyring answered, but holds no such secret
        Unavailable, // no keyring, or it refused or failed
        TimedOut     // no answer within the timeout
    };

    static constexpr std::chrono::milliseconds kDefaultTimeout{5000};

    CredentialStore(QString service, QString key, std::chrono::milliseconds timeout = kDefaultTimeout);

    Status Write(const QString& secret);
    Status Read(QString& secret);
    Status Remove();

private:
    QString m_service;
    QString m_key;
    std::chrono::milliseconds m_timeout;
};
