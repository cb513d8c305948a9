/*
 * Writes a design's preview files into the private temporary folder and hands the page's address
 * to an opener. Run is a thin shell around WriteFiles, which works in a fixed order and gives up
 * at the first failure of folder, picture or page.
 */
#include "output/Preview.h"

#include "model/CPopupDocument.h"
#include "output/AtomicFile.h"
#include "output/CancellableDevice.h"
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
    QUrl page;
    if (!WriteFiles(document, templateText, transparentPicturePath, &page))
        return false;
    // An empty opener is skipped and the result of a real one is dropped, so true means the files
    // are there, not that a browser came up.
    if (opener)
        opener(page);
    return true;
}

bool Preview::WriteFiles(CPopupDocument& document, const QByteArray& templateText,
                         const QString& transparentPicturePath, QUrl* page, const std::atomic_bool* cancelled)
{
    if (!document.HasPicture())
        return false;
    const QString folder = PrivateTempFolder::Path();
    if (folder.isEmpty())
        return false;
    QString pictureName;
    if (!WriteOutputFiles(document, folder, &pictureName, nullptr, cancelled))
        return false;

    // The picture and the page exist before these two, and all four before the page is opened.
    const OutputFileSet files(document);
    CopyFileAtomically(transparentPicturePath, files.TransparentPath(folder));
    WriteScriptFile(files.ScriptPath(folder), templateText, pictureName, files.TransparentName(), document,
                    PublishOptions(), FillOrder::Preview);
    // The two calls above are not given the flag, so one raised while they run is noticed here,
    // before page is set.
    if (CancellableDevice::IsRaised(cancelled))
        return false;
    if (page)
        *page = QUrl::fromLocalFile(files.PagePath(folder));
    return true;
}
