// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QObject>

#include <condition_variable>
#include <functional>
#include <list>
#include <memory>
#include <mutex>
#include <thread>

// The short-lived threads that do a page's network work, one per task, and the road back: a worker
// hands a report to the page's thread and waits until the page has handled it, so the report's data
// may live on the worker's stack. Once the page is going, reports are dropped and waiting workers
// released, and the page waits for every worker before it goes.
class FtpWorkers
{
public:
    explicit FtpWorkers(QObject* page);
    ~FtpWorkers();
    FtpWorkers(const FtpWorkers&) = delete;
    FtpWorkers& operator=(const FtpWorkers&) = delete;

    // Runs task on a new thread. Does nothing once Shutdown has begun.
    void Start(std::function<void()> task);
    // From a worker: runs handler on the page's thread and returns once it has. False, with the
    // handler not run, when the page is going.
    bool Report(std::function<void()> handler);
    // From the page's thread: drops every later report, releases the workers waiting on one and waits
    // until every worker has ended. Whatever a worker blocks in must have been aborted first.
    void Shutdown();

private:
    struct Shared
    {
        std::mutex mutex;
        std::condition_variable changed;
        bool closing = false;
    };
    struct Worker
    {
        std::thread thread;
        std::shared_ptr<bool> finished; // guarded by Shared::mutex
    };

    void ReapFinished();

    QObject* m_page;
    std::shared_ptr<Shared> m_shared;
    std::list<Worker> m_workers;
};
