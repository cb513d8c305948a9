#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// An output file written whole under a temporary name beside its final one and only then renamed into
// place, so a failed write (a full disk, a file size limit) never leaves a truncated file where a good
// one was. Unlike QSaveFile it does not wait for the data to reach the disk: every output file can be
// written again from the design, and that wait doubled the time to save a large picture.
class AtomicFile : public QFile
{
    Q_OBJECT
public:
    explicit AtomicFile(const QString& path);
    ~AtomicFile() override; // without a Commit the temporary file goes and an earlier file stays

    // Creates the temporary file, with the mode 0666 less the file mask, or with the permission bits
    // (0777) of the regular file it will replace; a symbolic link in its place is replaced, not
    // followed. False when the folder cannot take it.
    bool Open();
    // Puts the file in place, but only when every byte reached it.
    bool Commit();
    QString FinalPath() const { return m_finalPath; }

private:
    QString m_finalPath;
    QString m_temporaryPath; // a file opened by its handle forgets its name
    bool m_open = false;
};

// True when all of bytes reached the file and it replaced any earlier one.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);
// A byte copy of source to target, replacing target. False, with target untouched, when source
// cannot be read or target not written.
bool CopyFileAtomically(const QString& source, const QString& target);
