// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// An output file written whole under a temporary name beside its final one, flushed to the disk and
// only then renamed into place, so neither a failed write (a full disk, a file size limit) nor a power
// cut leaves a truncated or empty file where a good one was.
class AtomicFile : public QFile
{
    Q_OBJECT
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile() override; // without a Commit the temporary file goes and an earlier file stays

    // Creates the temporary file, with the mode 0666 less the file mask, or with the permission bits
    // (0777) of the regular file it will replace; a symbolic link in its place is replaced, not
    // followed. False when the folder cannot take it.
    [[nodiscard]] bool Open();
    // Puts the file in place, but only when every byte reached the disk: Finish, then Place.
    [[nodiscard]] bool Commit();
    // Flushes the file to the disk and closes it, still under its temporary name.
    [[nodiscard]] bool Finish();
    // Renames a finished file into place.
    [[nodiscard]] bool Place();
    QString FinalPath() const { return m_finalPath; }
    // Why the last step failed, in the system's words ("No space left on device").
    QString Reason() const { return m_reason; }

protected:
    // Straight to the file, so that a failed write gives its reason (a full disk, a size limit).
    qint64 writeData(const char* data, qint64 size) override;

private:
    bool Fail(const QString& reason);

    QString m_finalPath;
    QString m_temporaryPath; // a file opened by its handle forgets its name
    QString m_reason;
    bool m_open = false;
    bool m_finished = false;      // whole on the disk, ready to be placed
    bool m_temporaryLeft = false; // closed, but still under its temporary name
};

// True when all of bytes reached the file and it replaced any earlier one.
[[nodiscard]] bool WriteFileAtomically(const QString& path, const QByteArray& bytes);
// A byte copy of source to target, replacing target. False, with target untouched, when source
// cannot be read or target not written.
[[nodiscard]] bool CopyFileAtomically(const QString& source, const QString& target);
