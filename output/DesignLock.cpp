// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/DesignLock.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSysInfo>

#include <cerrno>
#include <csignal>
#include <fcntl.h>
#include <unistd.h>

namespace {

struct Mark
{
    qint64 process = 0;
    QString host;
};

QByteArray Contents()
{
    return QByteArray::number(qint64(::getpid())) + '\n' + QSysInfo::machineHostName().toUtf8() + '\n';
}

bool ReadMark(const QString& path, Mark& mark)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QList<QByteArray> lines = file.read(4096).split('\n');
    bool number = false;
    mark.process = lines.value(0).toLongLong(&number);
    mark.host = QString::fromUtf8(lines.value(1));
    return number && mark.process > 0;
}

// A process of this computer that is still a Quillory: a number taken over by another program after
// a crash does not keep the design locked.
bool StillRunning(qint64 process)
{
    if (::kill(pid_t(process), 0) != 0 && errno == ESRCH)
        return false;
    const QString program = QFileInfo(QStringLiteral("/proc/%1/exe").arg(process)).symLinkTarget();
    return program.isEmpty() || QFileInfo(program).fileName().startsWith(QLatin1String("quillory"));
}

bool CreateExclusively(const QString& path)
{
    const QByteArray name = QFile::encodeName(path);
    const int descriptor = ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (descriptor < 0)
        return false;
    const QByteArray bytes = Contents();
    const bool written = ::write(descriptor, bytes.constData(), size_t(bytes.size())) == bytes.size();
    ::close(descriptor);
    if (!written)
        QFile::remove(path);
    return written;
}

} // namespace

QString DesignLock::LockFilePath(const QString& designPath)
{
    const QFileInfo design(designPath);
    return design.absoluteDir().filePath(QLatin1Char('.') + design.fileName() + QStringLiteral(".lock"));
}

DesignLock::Result DesignLock::Acquire(const QString& designPath)
{
    Release();
    m_holder.clear();
    const QString lockPath = LockFilePath(designPath);
    // Twice at most: once more after a stale mark was taken away.
    for (int attempt = 0; attempt < 2; ++attempt) {
        if (CreateExclusively(lockPath)) {
            m_designPath = designPath;
            m_lockPath = lockPath;
            return Result::Locked;
        }
        if (errno != EEXIST)
            return Result::NotWritable;
        Mark mark;
        if (ReadMark(lockPath, mark)) {
            const bool here = mark.host == QSysInfo::machineHostName();
            if (here && mark.process == ::getpid()) {
                m_holder = tr("this window");
                return Result::HeldByOther;
            }
            // A mark from another computer (a shared folder) cannot be checked: it is trusted.
            if (!here || StillRunning(mark.process)) {
                m_holder = tr("process %1 on %2").arg(mark.process).arg(mark.host);
                return Result::HeldByOther;
            }
        }
        // Left by a Quillory that ended without closing the design, or not a mark of ours at all.
        QFile::remove(lockPath);
    }
    return Result::NotWritable;
}

void DesignLock::Release()
{
    if (m_lockPath.isEmpty())
        return;
    Mark mark;
    if (ReadMark(m_lockPath, mark) && mark.process == ::getpid() && mark.host == QSysInfo::machineHostName())
        QFile::remove(m_lockPath);
    m_lockPath.clear();
    m_designPath.clear();
}
