#pragma once

// What Publish would write for a design, read back by name.

#include "model/CPopupDocument.h"
#include "output/OutputFileSet.h"
#include "output/PopupPicture.h"
#include "output/PublishOptions.h"
#include "output/ScriptTemplate.h"
#include "tests/TestFiles.h"

#include <QByteArray>
#include <QMap>
#include <QString>
#include <QTemporaryDir>

// The picture, its page and the script, by name, as Publish writes them with the program's own template;
// empty when one of them could not be written.
inline QMap<QString, QByteArray> PublishedOutputs(CPopupDocument& document,
                                                  const PublishOptions& options = PublishOptions())
{
    const QByteArray templateText = ReadAll(QStringLiteral(QUILLORY_SOURCE_DIR "/resources/file.dat"));
    QTemporaryDir folder;
    QString pictureName;
    const OutputFileSet files(document);
    QMap<QString, QByteArray> contents;
    if (!WriteOutputFiles(document, folder.path(), &pictureName) ||
        !WriteScriptFile(files.ScriptPath(folder.path()), templateText, pictureName, files.TransparentName(),
                         document, options, FillOrder::Publish))
        return contents;
    for (const QString& name : Entries(folder.path()))
        contents.insert(name, ReadAll(folder.filePath(name)));
    return contents;
}
