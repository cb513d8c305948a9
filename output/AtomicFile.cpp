#include "AtomicFile.h"

#include <QFile>
#include <QSaveFile>

bool CommitWhole(QSaveFile& file)
{
    if (!file.flush() || file.error() != QFileDevice::NoError)
        return false; // the destructor discards the temporary file
    return file.commit();
}

bool WriteFileAtomically(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return false;
    if (file.write(bytes) != bytes.size())
        return false;
    return CommitWhole(file);
}

bool CopyFileAtomically(const QString& source, const QString& target)
{
    QFile input(source);
    if (!input.open(QIODevice::ReadOnly))
        return false;
    QSaveFile output(target);
    if (!output.open(QIODevice::WriteOnly))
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
    return CommitWhole(output);
}
