// SPDX-License-Identifier: GPL-3.0-or-later
#include "publish/FtpWorkers.h"

#include <QMetaObject>

FtpWorkers::FtpWorkers(QObject* page) : m_page(page), m_shared(std::make_shared<Shared>()) {}

FtpWorkers::~FtpWorkers()
{
    Shutdown();
}

void FtpWorkers::Start(std::function<void()> task)
{
    ReapFinished();
    auto finished = std::make_shared<bool>(false);
    {
        std::lock_guard lock(m_shared->mutex);
        if (m_shared->closing)
            return;
    }
    std::thread thread([shared = m_shared, finished, task = std::move(task)]() mutable {
        task();
        task = nullptr; // what the task holds goes on this thread, before the page hears of the end
        std::lock_guard lock(shared->mutex);
        *finished = true;
    });
    m_workers.push_back(Worker{std::move(thread), std::move(finished)});
}

bool FtpWorkers::Report(std::function<void()> handler)
{
    const std::shared_ptr<Shared> shared = m_shared;
    auto handled = std::make_shared<bool>(false);
    // Shared, not borrowed: a handler that is still running when the page begins to go must not lose
    // its own captures under it.
    auto run = std::make_shared<std::function<void()>>(std::move(handler));
    std::unique_lock lock(shared->mutex);
    if (shared->closing)
        return false;
    // Posted while holding the lock: the page cannot begin to go before the report is in its queue,
    // and a queued call to a page that is destroyed is discarded with it.
    QMetaObject::invokeMethod(
        m_page,
        [shared, handled, run] {
            {
                std::lock_guard guard(shared->mutex);
                if (shared->closing)
                    return;
            }
            (*run)();
            std::lock_guard guard(shared->mutex);
            *handled = true;
            shared->changed.notify_all();
        },
        Qt::QueuedConnection);
    shared->changed.wait(lock, [&] { return *handled || shared->closing; });
    return *handled;
}

void FtpWorkers::Shutdown()
{
    {
        std::lock_guard lock(m_shared->mutex);
        m_shared->closing = true;
        m_shared->changed.notify_all();
    }
    for (Worker& worker : m_workers)
        worker.thread.join();
    m_workers.clear();
}

void FtpWorkers::ReapFinished()
{
    std::lock_guard lock(m_shared->mutex);
    for (auto it = m_workers.begin(); it != m_workers.end();) {
        if (*it->finished) {
            it->thread.join(); // it has only its last steps to take
            it = m_workers.erase(it);
        } else {
            ++it;
        }
    }
}
