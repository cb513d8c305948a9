// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// A temporary folder laid out like the program's: CustomImages/ with plain pictures, resources/.

#include <QColor>
#include <QDir>
#include <QImage>
#include <QList>
#include <QSize>
#include <QTemporaryDir>

#include <utility>

struct ProgramFolder
{
    QTemporaryDir root;

    ProgramFolder(const QList<std::pair<QString, QColor>>& pictures, QSize size)
    {
        // Saving a picture does not create missing folders, so this comes before the loop.
        QDir(root.path()).mkpath(QStringLiteral("CustomImages"));
        QDir(root.path()).mkpath(QStringLiteral("resources"));
        QImage picture(size, QImage::Format_RGB32);
        for (const auto& [name, color] : pictures) {
            picture.fill(color);
            // The suffix of the name picks the format: "Orange.JPG" is written as JPEG.
            picture.save(root.filePath(QStringLiteral("CustomImages/") + name));
        }
    }
};
