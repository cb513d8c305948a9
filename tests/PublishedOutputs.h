// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// What Publish would write for a design, read back by name.

#include "model/CPopupDocument.h"
#include "output/OutputFileSet.h"
#include "output/PopupExport.h"
#include "output/PublishOptions.h"
#include "output/ScriptTemplate.h"
#include "tests/TestFiles.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

// Every file Publish writes for a design, by name, with the program's own template and transparent
// picture; empty when the set could not be written.
inline QMap<QString, QByteArray> PublishedOutputs(CPopupDocument& document,
                                                  const PublishOptions& options = PublishOptions())
{
    const QByteArray templateText = ReadAll(QStringLiteral(QUILLORY_SOURCE_DIR "/resources/file.dat"));
    QTemporaryDir folder;
    QMap<QString, QByteArray> contents;
    if (!ExportPopup(document, folder.path(), templateText,
                     QStringLiteral(QUILLORY_SOURCE_DIR "/resources/trans.gif"), options, nullptr))
        return contents;
    for (const QString& name : Entries(folder.path()))
        contents.insert(name, ReadAll(folder.filePath(name)));
    return contents;
}
