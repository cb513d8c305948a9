// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/PopupExport.h"

#include "model/CPopupDocument.h"
#include "output/DemoPage.h"
#include "output/FileSetWriter.h"
#include "output/OutputFileSet.h"
#include "output/PopupLoader.h"
#include "output/PublishedPictures.h"

#include <QCoreApplication>
#include <QFile>

// Publishes a design as one set of files, either for the site or for a preview. WritePopupFiles
// collects pictures, scripts and, for a preview, the page in a FileSetWriter, and nothing counts
// as written until its Commit succeeds. The picture step comes first because it fills the names
// that the script template is then filled with. ExportPopup runs the same path for the site and
// afterwards clears away an old demonstration page. Names leaves that page out and skips empty
// names, so callers get just the files the site needs.
QStringList PublishedFiles::Names() const
{
    QStringList names;
    for (const QString* name : {&picture, &picture2x, &webp, &webp2x, &transparent, &popupScript, &script}) {
        if (!name->isEmpty())
            names.append(*name);
    }
    return names;
}

namespace {

// The script files of the set: the popup's script, and for a .js design the loader after it, since the
// loader is what the page loads and so is put in place last.
bool AddScripts(FileSetWriter& set, const OutputFileSet& names, const QByteArray& popupScript,
                const CPopupDocument& document, const PublishOptions& options)
{
    // An empty name marks a .dat design, whose single script is the popup's own and needs no
    // loader.
    const QString popupName = names.PopupScriptName();
    if (popupName.isEmpty())
        return set.Add(names.ScriptName(), popupScript);
    return set.Add(popupName, popupScript) &&
           set.Add(names.ScriptName(),
                   PopupLoader::Script(document.GetName(), popupName, options.showTrigger));
}

} // namespace

bool WritePopupFiles(CPopupDocument& document, const QString& folder, const QByteArray& templateText,
                     const QString& transparentPicturePath, const PublishOptions& options,
                     OutputPurpose purpose, PublishedFiles* files, const std::atomic_bool* cancelled)
{
    const OutputFileSet names(document, options);
    FileSetWriter set(folder);
    ScriptPictures pictures;
    // Set before the chain below, since FillTemplate reads it from pictures there.
    pictures.transparent = names.TransparentName();
    bool transparentRead = false;
    const bool preview = purpose == OutputPurpose::Preview;
    // The steps stop at the first failure, and their order matters: WritePopupPictures must have
    // filled pictures before FillTemplate uses it, and cancellation is checked once more right
    // before Commit.
    const bool written =
        WritePopupPictures(document, options, set, pictures, cancelled) &&
        set.AddCopy(names.TransparentName(), transparentPicturePath, &transparentRead) &&
        AddScripts(set, names,
                   FillTemplate(templateText, pictures, document, options,
                                preview ? FillOrder::Preview : FillOrder::Publish),
                   document, options) &&
        (!preview || set.Add(names.PageName(), DemoPageText(names.ScriptName(), PreviewNote()))) &&
        !(cancelled && *cancelled) && set.Commit();
    // Filled after a failure too, so that the caller can read error; the names alone therefore do
    // not prove that the files exist, only the return value does.
    if (files) {
        *files = PublishedFiles();
        files->picture = pictures.picture;
        files->picture2x = pictures.picture2x;
        files->webp = pictures.webp;
        files->webp2x = pictures.webp2x;
        // AddCopy can succeed without having read the source, so the name is given only when the
        // copy was really made.
        files->transparent = transparentRead ? names.TransparentName() : QString();
        files->popupScript = names.PopupScriptName();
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
    // Done only once the new set is in place, so a failed export leaves the old page alone. The
    // result is ignored, as usually there is no such page.
    QFile::remove(OutputFileSet(document, options).PagePath(folder));
    return true;
}
