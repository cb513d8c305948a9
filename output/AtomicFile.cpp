// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/AtomicFile.h"

#include <QFileInfo>
#include <QRandomGenerator>

#include <cerrno>
#include <cstdio>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

AtomicFile::AtomicFile(const QString& path) : m_finalPath(path) {}

AtomicFile::~AtomicFile()
{
    if (!m_open && !m_temporaryLeft)
        return;
    close();
    ::unlink(QFile::encodeName(m_temporaryPath).constData());
}

qint64 AtomicFile::writeData(const char* data, qint64 size)
{
    qint64 written = 0;
    while (written < size) {
        const ssize_t result = ::write(handle(), data + written, size_t(size - written));
        if (result < 0 && errno == EINTR)
            continue;
        if (result < 0) {
            Fail(qt_error_string(errno));
            setErrorString(m_reason);
            return -1;
        }
        written += result;
    }
    return written;
}

bool AtomicFile::Fail(const QString& reason)
{
    m_reason = reason;
    return false;
}

bool AtomicFile::Open()
{
    if (m_open || m_finalPath.isEmpty())
        return false;
    const QFileInfo target(m_finalPath);
    const QString prefix = target.absolutePath() + QLatin1String("/.") + target.fileName() + QLatin1Char('.');
    // lstat: a link in the file's place is replaced, never followed, so its target's mode means
    // nothing here. Only a regular file passes its permission bits on, without set-id or sticky bits.
    struct stat existing
    {
    };
    const bool replacesFile =
        ::lstat(QFile::encodeName(m_finalPath).constData(), &existing) == 0 && S_ISREG(existing.st_mode);
    for (int attempt = 0; attempt < 100; ++attempt) {
        const QString name = prefix + QString::number(QRandomGenerator::global()->generate(), 36);
        const QByteArray encoded = QFile::encodeName(name);
        // O_EXCL: never write through something already there, a planted link included.
        const int fd = ::open(encoded.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0) {
            if (errno == EEXIST)
                continue;
            return Fail(qt_error_string(errno));
        }
        // Otherwise the file keeps what open gave it: 0666 less the file mask.
        if (replacesFile)
            ::fchmod(fd, existing.st_mode & 0777);
        m_temporaryPath = name;
        if (!QFile::open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::AutoCloseHandle)) {
            ::close(fd);
            ::unlink(encoded.constData());
            return Fail(errorString());
        }
        m_open = true;
        return true;
    }
    return Fail(qt_error_string(EEXIST));
}

bool AtomicFile::Commit()
{
    return Finish() && Place();
}

bool AtomicFile::Finish()
{
    if (!m_open)
        return Fail(m_reason.isEmpty() ? qt_error_string(EBADF) : m_reason);
    m_open = false;
    m_temporaryLeft = true;
    // QFile::close() cannot report its own failures, so flush first and look at the error.
    if (!flush() || error() != QFileDevice::NoError)
        return Fail(errorString());
    // Without this a power cut soon after the rename can leave an empty file under the final name.
    if (::fsync(handle()) != 0)
        return Fail(qt_error_string(errno));
    close();
    m_finished = true;
    return true;
}

bool AtomicFile::Place()
{
    if (!m_finished)
        return Fail(m_reason.isEmpty() ? qt_error_string(EBADF) : m_reason);
    const QByteArray temporary = QFile::encodeName(m_temporaryPath);
    if (::rename(temporary.constData(), QFile::encodeName(m_finalPath).constData()) != 0)
        return Fail(qt_error_string(errno));
    m_finished = false;
    m_temporaryLeft = false;
    return true;
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    AtomicFile file(path);
    if (!file.Open())
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    return file.Commit();
}

bool CopyFileAtomically(const QString& source, const QString& target)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    AtomicFile output(target);
    if (!output.Open())
        return false;
    char buffer[64 * 1024];
    for (;;) {
        const qint64 read = input.read(buffer, sizeof buffer);
        if (read < 0)
            return false;
        if (read == 0)
            break;
        if (output.write(buffer, read) != read)
            return false;
    }
    return output.Commit();
}
