// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/PrivateTempFolder.h"

#include "output/OutputFileSet.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Checks the folder itself, not what a path might lead to: opened without following a link, then
// looked at through the open handle.
bool IsOwnPrivateFolder(const QByteArray& path, bool fixMode)
{
    const int fd = ::open(path.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0)
        return false;
    struct stat status
    {
    };
    bool ok = ::fstat(fd, &status) == 0 && S_ISDIR(status.st_mode) && status.st_uid == ::geteuid();
    // A folder we have just made may lack owner bits under an unusual umask; it is ours to set.
    if (ok && fixMode && (status.st_mode & 07777) != S_IRWXU)
        ok = ::fchmod(fd, S_IRWXU) == 0 && ::fstat(fd, &status) == 0;
    ok = ok && (status.st_mode & (S_IRWXG | S_IRWXO)) == 0;
    ::close(fd);
    return ok;
}

} // namespace

QString PrivateTempFolder::Path()
{
    const QString root = QFileInfo(QDir::tempPath()).canonicalFilePath();
    if (root.isEmpty())
        return {};
    const QString path = OutputFileSet::Join(root, QStringLiteral("quillory-%1").arg(::geteuid()));
    const QByteArray native = QFile::encodeName(path);
    bool created = false;
    if (::mkdir(native.constData(), S_IRWXU) == 0)
        created = true;
    else if (errno != EEXIST)
        return {};
    return IsOwnPrivateFolder(native, created) ? path : QString();
}
