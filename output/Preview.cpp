#include "output/Preview.h"

#include "model/CPopupDocument.h"
#include "output/AtomicFile.h"
#include "output/OutputFileSet.h"
#include "output/PopupPicture.h"
#include "output/PrivateTempFolder.h"
#include "output/PublishOptions.h"
#include "output/ScriptTemplate.h"

#include <QDesktopServices>

bool Preview::OpenWithDesktop(const QUrl& page)
{
    return QDesktopServices::openUrl(page);
}

bool Preview::Run(CPopupDocument& document, const QByteArray& templateText,
                  const QString& transparentPicturePath, const Opener& opener)
{
    if (!document.HasPicture())
        return false;
    const QString folder = PrivateTempFolder::Path();
    if (folder.isEmpty())
        return false;
    QString pictureName;
    if (!WriteOutputFiles(document, folder, &pictureName))
        return false;

    // The picture and the page exist before these two, and all four before the page is opened.
    const OutputFileSet files(document);
    CopyFileAtomically(transparentPicturePath, files.TransparentPath(folder));
    WriteScriptFile(files.ScriptPath(folder), templateText, pictureName, files.TransparentName(), document,
                    PublishOptions(), FillOrder::Preview);
    if (opener)
        opener(QUrl::fromLocalFile(files.PagePath(folder)));
    return true;
}
