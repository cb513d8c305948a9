// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

class AtomicFile;

// Writes the files of one set into one folder as a whole: every file goes to a temporary name first and
// is flushed to the disk, and only when all of them are whole are they renamed into place. On any
// failure the temporary files go and the files that were there before stay as they were, and Error
// names the file and the system's reason.
class FileSetWriter
{
public:
    explicit FileSetWriter(const QString& folder);
    ~FileSetWriter();
    FileSetWriter(const FileSetWriter&) = delete;
    FileSetWriter& operator=(const FileSetWriter&) = delete;

    // A file of the set to write into, or null (Error says why). Whether a file of that name was there
    // is noted here, before anything is written.
    AtomicFile* Begin(const QString& name);
    [[nodiscard]] bool Add(const QString& name, const QByteArray& bytes);
    // A byte copy of source. A source that cannot be read adds nothing and is no failure; sourceRead
    // says which.
    [[nodiscard]] bool AddCopy(const QString& name, const QString& source, bool* sourceRead = nullptr);
    // Records a failure of the file name that happened outside the writer (an encoder's).
    bool Fail(const QString& name, const QString& reason);

    // Puts every file in place, in the order they were begun (so the file a page loads goes last);
    // false, with nothing changed, after any failure.
    [[nodiscard]] bool Commit();

    QString Folder() const { return m_folder; }
    // The names in the order they were begun.
    QStringList Names() const { return m_names; }
    // The names of files that were there before the set was written.
    QStringList Existing() const { return m_existing; }
    // "<the file's path>: <reason>", empty while nothing failed.
    QString Error() const { return m_error; }

private:
    // Links an earlier file at path to a hidden name beside it, where the folder allows.
    static void KeepEarlier(const QString& path, QByteArray& backup);
    void PutBack(size_t placed, std::vector<QByteArray>& backups);
    static void DropBackups(std::vector<QByteArray>& backups);

    QString m_folder;
    std::vector<std::unique_ptr<AtomicFile>> m_files;
    QStringList m_names;
    QStringList m_existing;
    QString m_error;
};
