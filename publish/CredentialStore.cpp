// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/CredentialStore.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QTimer>
#include <qt6keychain/keychain.h>

#include <functional>
#include <utility>

namespace {

// Starts the job and waits for it in a local loop that takes no user input, so nothing on screen can
// act while the keyring is asked. A job that outlives its timeout is left to finish on its own: it
// deletes itself then, or goes with the application object. Its connections end with the loop, so a
// late answer reaches nothing of ours.
CredentialStore::Status Run(QKeychain::Job* job, std::chrono::milliseconds timeout,
                            const std::function<void(QKeychain::Job*)>& onFinished = {})
{
    job->setAutoDelete(true);
    job->setInsecureFallback(false);

    QEventLoop loop;
    bool finished = false;
    QKeychain::Error error = QKeychain::NoError;
    QObject::connect(job, &QKeychain::Job::finished, &loop, [&](QKeychain::Job* done) {
        finished = true;
        error = done->error();
        if (onFinished)
            onFinished(done);
        loop.quit();
    });
    QTimer timer;
    timer.setSingleShot(true);
    QObject::connect(&timer, &QTimer::timeout, &loop, &QEventLoop::quit);
    timer.start(timeout);
    job->start();
    if (!finished)
        loop.exec(QEventLoop::ExcludeUserInputEvents);

    if (!finished)
        return CredentialStore::Status::TimedOut;
    switch (error) {
    case QKeychain::NoError:
        return CredentialStore::Status::Ok;
    case QKeychain::EntryNotFound:
        return CredentialStore::Status::NotFound;
    default:
        return CredentialStore::Status::Unavailable;
    }
}

} // namespace

CredentialStore::CredentialStore(QString service, QString key, std::chrono::milliseconds timeout)
    : m_service(std::move(service)), m_key(std::move(key)), m_timeout(timeout)
{}

CredentialStore::Status CredentialStore::Write(const QString& secret)
{
    auto* job = new QKeychain::WritePasswordJob(m_service, QCoreApplication::instance());
    job->setKey(m_key);
    job->setTextData(secret);
    return Run(job, m_timeout);
}

CredentialStore::Status CredentialStore::Read(QString& secret)
{
    auto* job = new QKeychain::ReadPasswordJob(m_service, QCoreApplication::instance());
    job->setKey(m_key);
    // The job deletes itself once it has finished, so the text is taken as it finishes.
    QString text;
    const Status status = Run(job, m_timeout, [&text](QKeychain::Job* done) {
        text = static_cast<QKeychain::ReadPasswordJob*>(done)->textData();
    });
    if (status == Status::Ok)
        secret = text;
    return status;
}

CredentialStore::Status CredentialStore::Remove()
{
    auto* job = new QKeychain::DeletePasswordJob(m_service, QCoreApplication::instance());
    job->setKey(m_key);
    return Run(job, m_timeout);
}
