// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/FileSetWriter.h"

#include "output/AtomicFile.h"
#include "output/Logging.h"

#include <QDir>
#include <QFileInfo>

#include <QRandomGenerator>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Gathers the files of a set as open temporaries in m_files, with their names at the same
// positions in m_names. Add and AddCopy go through Begin, and a caller can also write into the
// file Begin hands back. Commit finishes all of them, links the earlier files to backup names and
// renames the new ones into place, turning to PutBack when a rename fails. The first failure stays
// in m_error, and from then on Begin and Commit refuse.
constexpr int kBackupAttempts = 100;

} // namespace

FileSetWriter::FileSetWriter(const QString& folder) : m_folder(folder) {}

FileSetWriter::~FileSetWriter() = default;

bool FileSetWriter::Fail(const QString& name, const QString& reason)
{
    // A later failure leaves the first message standing. The result is false either way, so
    // callers can return Fail directly.
    if (m_error.isEmpty()) {
        m_error =
            QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(QDir(m_folder).filePath(name)), reason);
        qCWarning(lcOutput).noquote() << "not written:" << m_error;
    }
    return false;
}

AtomicFile* FileSetWriter::Begin(const QString& name)
{
    if (!m_error.isEmpty())
        return nullptr;
    const QString path = QDir(m_folder).filePath(name);
    // exists() follows links, so a link whose target is gone is noticed only by isSymLink().
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        m_existing.append(name);
    auto file = std::make_unique<AtomicFile>(path);
    if (!file->Open()) {
        Fail(name, file->Reason());
        return nullptr;
    }
    m_names.append(name);
    // The vector holds pointers, so the address returned here stays valid when later calls make
    // the vector grow.
    m_files.push_back(std::move(file));
    return m_files.back().get();
}

bool FileSetWriter::Add(const QString& name, const QByteArray& bytes)
{
    AtomicFile* file = Begin(name);
    if (!file)
        return false;
    if (file->write(bytes) != bytes.size())
        return Fail(name, file->Reason());
    return true;
}

bool FileSetWriter::AddCopy(const QString& name, const QString& source, bool* sourceRead)
{
    if (sourceRead)
        *sourceRead = false;
    QFile input(source);
    // True here means that the set has not failed, not that a copy was added; sourceRead tells the
    // two apart.
    if (!input.open(QIODevice::ReadOnly))
        return m_error.isEmpty();
    // Read to the end before Begin is called, so a read error half way leaves no entry in the set.
    const QByteArray bytes = input.readAll();
    if (input.error() != QFileDevice::NoError)
        return m_error.isEmpty();
    if (sourceRead)
        *sourceRead = true;
    return Add(name, bytes);
}

bool FileSetWriter::Commit()
{
    if (!m_error.isEmpty())
        return false;
    // Finishing is a pass of its own: a failure here returns before any final name has been
    // touched.
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (!m_files[i]->Finish())
            return Fail(m_names[int(i)], m_files[i]->Reason());
    }
    // Every file is whole on the disk. The files there before are kept under other names until all new
    // ones are in place, so that a rename failing half way puts the old set back.
    std::vector<QByteArray> backups(m_files.size());
    for (size_t i = 0; i < m_files.size(); ++i)
        KeepEarlier(m_files[i]->FinalPath(), backups[i]);
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (!m_files[i]->Place()) {
            Fail(m_names[int(i)], m_files[i]->Reason());
            // The index doubles as the count of files already placed: a failure at file 2 hands
            // over files 0 and 1.
            PutBack(i, backups);
            return false;
        }
    }
    DropBackups(backups);
    const int folder = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}

void FileSetWriter::KeepEarlier(const QString& path, QByteArray& backup)
{
    const QByteArray target = QFile::encodeName(path);
    struct stat existing
    {
    };
    // Nothing to keep, or a folder, which the rename will refuse.
    if (::lstat(target.constData(), &existing) != 0 || S_ISDIR(existing.st_mode))
        return;
    for (int attempt = 0; attempt < kBackupAttempts; ++attempt) {
        const QByteArray name = QFile::encodeName(
            QFileInfo(path).absolutePath() + QLatin1String("/.") + QFileInfo(path).fileName() +
            QLatin1String(".old.") + QString::number(QRandomGenerator::global()->generate(), 36));
        // A link leaves the earlier file under its own name as well. If the random name is taken,
        // errno is EEXIST and another is tried.
        if (::link(target.constData(), name.constData()) == 0) {
            backup = name;
            return;
        }
        if (errno != EEXIST)
            return; // no hard links here: the file can only be replaced
    }
}

void FileSetWriter::PutBack(size_t placed, std::vector<QByteArray>& backups)
{
    for (size_t i = 0; i < placed; ++i) {
        const QByteArray target = QFile::encodeName(m_files[i]->FinalPath());
        if (backups[i].isEmpty())
            ::unlink(target.constData());
        else if (::rename(backups[i].constData(), target.constData()) == 0)
            backups[i].clear();
    }
    // From the file that failed onwards the final names were not replaced, so dropping those
    // backups takes away only a second name.
    DropBackups(backups);
}

void FileSetWriter::DropBackups(std::vector<QByteArray>& backups)
{
    for (QByteArray& backup : backups) {
        if (!backup.isEmpty())
            ::unlink(backup.constData());
        backup.clear();
    }
}
