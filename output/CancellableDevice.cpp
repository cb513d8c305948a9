// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/CancellableDevice.h"

#include <QCoreApplication>

// Stops a stream of writes once a flag is raised: the flag is read before target is touched, and
// target's byte count and error text are handed back.
CancellableDevice::CancellableDevice(QIODevice& target, const std::atomic_bool* cancelled)
    : m_target(target), m_cancelled(cancelled)
{
    // Unbuffered, so that each write reaches the flag test at once.
    open(QIODevice::WriteOnly | QIODevice::Unbuffered);
}

qint64 CancellableDevice::readData(char*, qint64)
{
    return -1;
}

qint64 CancellableDevice::writeData(const char* data, qint64 size)
{
    if (IsRaised(m_cancelled)) {
        setErrorString(QCoreApplication::translate("CancellableDevice", "Cancelled."));
        return -1;
    }
    const qint64 written = m_target.write(data, size);
    if (written < 0)
        setErrorString(m_target.errorString());
    return written;
}
