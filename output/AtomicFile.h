#pragma once

#include <QByteArray>
#include <QString>

class QSaveFile;

// Output files are written whole under a temporary name and only then put in place, so a failed
// write (a full disk, a file size limit) never leaves a truncated file where a good one was.

// True when all of bytes reached the file and it replaced any earlier one.
bool WriteFileAtomically(const QString& path, const QByteArray& bytes);
// A byte copy of source to target, replacing target. False, with target untouched, when source
// cannot be read or target not written.
bool CopyFileAtomically(const QString& source, const QString& target);
// Puts a file written through QSaveFile in place, but only when every byte reached it: a commit alone
// takes a failure to flush the last buffered bytes for success.
bool CommitWhole(QSaveFile& file);
