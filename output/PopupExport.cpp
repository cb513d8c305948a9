// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/PopupExport.h"

#include "output/DemoPage.h"
#include "output/FileSetWriter.h"
#include "output/OutputFileSet.h"
#include "output/PublishedPictures.h"

#include <QCoreApplication>
#include <QFile>

QStringList PublishedFiles::Names() const
{
    QStringList names;
    for (const QString* name : {&picture, &picture2x, &webp, &webp2x, &transparent, &script}) {
        if (!name->isEmpty())
            names.append(*name);
    }
    return names;
}

bool WritePopupFiles(CPopupDocument& document, const QString& folder, const QByteArray& templateText,
                     const QString& transparentPicturePath, const PublishOptions& options,
                     OutputPurpose purpose, PublishedFiles* files, const std::atomic_bool* cancelled)
{
    const OutputFileSet names(document, options);
    FileSetWriter set(folder);
    ScriptPictures pictures;
    pictures.transparent = names.TransparentName();
    bool transparentRead = false;
    const bool preview = purpose == OutputPurpose::Preview;
    const bool written =
        WritePopupPictures(document, options, set, pictures, cancelled) &&
        set.AddCopy(names.TransparentName(), transparentPicturePath, &transparentRead) &&
        set.Add(names.ScriptName(), FillTemplate(templateText, pictures, document, options,
                                                 preview ? FillOrder::Preview : FillOrder::Publish)) &&
        (!preview || set.Add(names.PageName(), DemoPageText(names.ScriptName(), PreviewNote()))) &&
        !(cancelled && *cancelled) && set.Commit();
    if (files) {
        *files = PublishedFiles();
        files->picture = pictures.picture;
        files->picture2x = pictures.picture2x;
        files->webp = pictures.webp;
        files->webp2x = pictures.webp2x;
        files->transparent = transparentRead ? names.TransparentName() : QString();
        files->script = names.ScriptName();
        files->page = preview ? names.PageName() : QString();
        files->replaced = !set.Existing().isEmpty();
        files->error = set.Error();
    }
    return written;
}

bool ExportPopup(CPopupDocument& document, const QString& folder, const QByteArray& templateText,
                 const QString& transparentPicturePath, const PublishOptions& options, PublishedFiles* files,
                 const std::atomic_bool* cancelled)
{
    if (!WritePopupFiles(document, folder, templateText, transparentPicturePath, options,
                         OutputPurpose::Publish, files, cancelled))
        return false;
    QFile::remove(OutputFileSet(document, options).PagePath(folder));
    return true;
}
