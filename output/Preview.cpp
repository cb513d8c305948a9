// SPDX-License-Identifier: GPL-3.0-or-later
#include "output/Preview.h"

#include "model/CPopupDocument.h"
#include "output/OutputFileSet.h"
#include "output/PopupExport.h"
#include "output/PrivateTempFolder.h"

#include <QDesktopServices>

// Shows a design in the browser by writing its file set, with the demonstration page, into a
// private temporary folder and handing the page's URL to an opener. Run does both steps, while
// WriteFiles does only the writing, for a caller that wants the URL and names or needs to cancel.
// Both use the options as PreviewOptions adapts them.
bool Preview::OpenWithDesktop(const QUrl& page)
{
    return QDesktopServices::openUrl(page);
}

PublishOptions Preview::PreviewOptions(const PublishOptions& options)
{
    return ForPreview(options);
}

bool Preview::Run(CPopupDocument& document, const QByteArray& templateText,
                  const QString& transparentPicturePath, const PublishOptions& options, const Opener& opener)
{
    QUrl page;
    if (!WriteFiles(document, templateText, transparentPicturePath, options, &page))
        return false;
    // An empty opener is allowed and opens nothing; the return value tells only whether the files
    // were written.
    if (opener)
        opener(page);
    return true;
}

bool Preview::WriteFiles(CPopupDocument& document, const QByteArray& templateText,
                         const QString& transparentPicturePath, const PublishOptions& options, QUrl* page,
                         const std::atomic_bool* cancelled, QStringList* fileNames)
{
    if (!document.HasPicture())
        return false;
    const QString folder = PrivateTempFolder::Path();
    if (folder.isEmpty())
        return false;
    PublishedFiles files;
    if (!WritePopupFiles(document, folder, templateText, transparentPicturePath, PreviewOptions(options),
                         OutputPurpose::Preview, &files, cancelled))
        return false;
    // The outputs are set only after the whole set was written, so a failure leaves the caller's
    // values untouched.
    if (page)
        *page = QUrl::fromLocalFile(OutputFileSet::Join(folder, files.page));
    // The page goes first and is added by hand, because Names lists only the files for the site.
    if (fileNames)
        *fileNames = QStringList{files.page} + files.Names();
    return true;
}
