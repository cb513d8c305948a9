// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QFile>
#include <QString>

// Opens a file for reading only when it is a regular file. A pipe would keep the reader waiting for a
// writer and a device would read without end, so either, and a folder, is refused at once with its
// reason, before anything is read.
class RegularFile
{
public:
    [[nodiscard]] static bool Open(const QString& path, QFile& file, QString* error = nullptr);
};
