// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/RegularFile.h"

#include <QCoreApplication>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Opens a path as a bare descriptor and hands it to the caller's QFile only once it proves to be a
// regular file. The type is read from the descriptor already open, not from the path, so a file
// swapped in under the same name cannot get past the check. Failures go through one helper, which
// stores the reason if the caller gave a place for it and answers false.
bool Fail(QString* error, const QString& reason)
{
    if (error)
        *error = reason;
    return false;
}

QString SystemReason(int code)
{
    return QString::fromLocal8Bit(std::strerror(code));
}

} // namespace

bool RegularFile::Open(const QString& path, QFile& file, QString* error)
{
    // Without O_NONBLOCK opening a pipe waits for its writer before there is anything to look at.
    const int handle =
        ::open(QFile::encodeName(path).constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (handle < 0)
        return Fail(error, SystemReason(errno));
    struct stat status;
    if (::fstat(handle, &status) != 0) {
        // Saved first, as close may overwrite errno.
        const int code = errno;
        ::close(handle);
        return Fail(error, SystemReason(code));
    }
    if (!S_ISREG(status.st_mode)) {
        ::close(handle);
        return Fail(error, S_ISDIR(status.st_mode)
                               ? QCoreApplication::translate("RegularFile", "It is a folder, not a file.")
                               : QCoreApplication::translate(
                                     "RegularFile", "It is not a file but a pipe, a socket or a device."));
    }
    // Only the opening had to be non-blocking. F_SETFL replaces the whole set of flags, so the
    // present ones are read first and written back with that single one cleared.
    const int flags = ::fcntl(handle, F_GETFL);
    if (flags < 0 || ::fcntl(handle, F_SETFL, flags & ~O_NONBLOCK) != 0) {
        const int code = errno;
        ::close(handle);
        return Fail(error, SystemReason(code));
    }
    file.setFileName(path);
    if (!file.open(handle, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(handle);
        return Fail(error, file.errorString());
    }
    return true;
}
