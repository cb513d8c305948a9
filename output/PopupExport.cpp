#include "output/PopupExport.h"

#include "output/AtomicFile.h"
#include "output/OutputFileSet.h"
#include "output/PopupPicture.h"
#include "output/ScriptTemplate.h"

#include <QFile>

bool ExportPopup(CPopupDocument& document, const QString& folder, const QByteArray& templateText,
                 const QString& transparentPicturePath, const PublishOptions& options, PublishedFiles* files,
                 const std::atomic_bool* cancelled)
{
    const OutputFileSet names(document);
    const bool replacing = QFile::exists(names.ScriptPath(folder));
    QString pictureName;
    QString pageName;
    const bool written = WriteOutputFiles(document, folder, &pictureName, &pageName, cancelled);
    // The page only shows the popup during a preview; it has no place on the user's site.
    QFile::remove(OutputFileSet::Join(folder, pageName));
    if (cancelled && *cancelled)
        return false;
    CopyFileAtomically(transparentPicturePath, names.TransparentPath(folder));
    // A missing script would leave the user pasting a line that names a file that is not there.
    const bool scriptWritten =
        WriteScriptFile(names.ScriptPath(folder), templateText, pictureName, names.TransparentName(),
                        document, options, FillOrder::Publish);
    if (files) {
        files->picture = pictureName;
        files->transparent = names.TransparentName();
        files->script = names.ScriptName();
        files->replaced = replacing;
    }
    return written && scriptWritten;
}
