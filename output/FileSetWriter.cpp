#include "output/FileSetWriter.h"

#include "output/AtomicFile.h"

#include <QDir>
#include <QFileInfo>

#include <fcntl.h>
#include <unistd.h>

FileSetWriter::FileSetWriter(const QString& folder) : m_folder(folder) {}

FileSetWriter::~FileSetWriter() = default;

bool FileSetWriter::Fail(const QString& name, const QString& reason)
{
    if (m_error.isEmpty())
        m_error = QStringLiteral("%1: %2").arg(QDir::toNativeSeparators(QDir(m_folder).filePath(name)), reason);
    return false;
}

AtomicFile* FileSetWriter::Begin(const QString& name)
{
    if (!m_error.isEmpty())
        return nullptr;
    const QString path = QDir(m_folder).filePath(name);
    if (QFileInfo::exists(path) || QFileInfo(path).isSymLink())
        m_existing.append(name);
    auto file = std::make_unique<AtomicFile>(path);
    if (!file->Open()) {
        Fail(name, file->Reason());
        return nullptr;
    }
    m_names.append(name);
    m_files.push_back(std::move(file));
    return m_files.back().get();
}

bool FileSetWriter::Add(const QString& name, const QByteArray& bytes)
{
    AtomicFile* file = Begin(name);
    if (!file)
        return false;
    if (file->write(bytes) != bytes.size())
        return Fail(name, file->errorString());
    return true;
}

bool FileSetWriter::AddCopy(const QString& name, const QString& source, bool* sourceRead)
{
    if (sourceRead)
        *sourceRead = false;
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return m_error.isEmpty();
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
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (!m_files[i]->Finish())
            return Fail(m_names[int(i)], m_files[i]->Reason());
    }
    // Every file is whole on the disk: from here only renames inside one folder are left.
    for (size_t i = 0; i < m_files.size(); ++i) {
        if (!m_files[i]->Place())
            return Fail(m_names[int(i)], m_files[i]->Reason());
    }
    const int folder = ::open(QFile::encodeName(m_folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folder >= 0) {
        ::fsync(folder);
        ::close(folder);
    }
    return true;
}
