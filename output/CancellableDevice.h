// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QIODevice>

#include <atomic>

// Passes writes on to another device until a flag is raised, then fails every write. An encoder that
// cannot be interrupted stops at its next write, and the file it was writing is never committed.
class CancellableDevice : public QIODevice
{
    Q_OBJECT
public:
    // target must be open for writing and outlive this device; cancelled may be null (never raised).
    CancellableDevice(QIODevice& target, const std::atomic_bool* cancelled);

    bool isSequential() const override { return true; }

    static bool IsRaised(const std::atomic_bool* cancelled)
    {
        return cancelled && cancelled->load(std::memory_order_relaxed);
    }

protected:
    qint64 readData(char* data, qint64 maxSize) override;
    qint64 writeData(const char* data, qint64 size) override;

private:
    QIODevice& m_target;
    const std::atomic_bool* m_cancelled;
};
