// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/PublishOptions.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QUrl>

#include <atomic>
#include <functional>

class CPopupDocument;

// Shows the popup as a visitor would see it: the design's files are written into the user's private
// temporary folder (PrivateTempFolder), with the design's own options except that the popup shows at
// every visit (its page says so), and the demonstration page is handed to the desktop's browser,
// without waiting for it. Nothing is ever reported to the user.
class Preview
{
public:
    // Opens a page; QDesktopServices::openUrl unless a caller (a test) passes its own.
    using Opener = std::function<bool(const QUrl&)>;
    [[nodiscard]] static bool OpenWithDesktop(const QUrl& page);

    // Writes the pictures, the transparent-picture copy, the script (with options less the repeat
    // rule, in the preview order) and the page as one set, and opens the page. False, with nothing
    // opened, when the document has no picture or the folder or any file could not be written; a
    // missing transparent picture still opens the page.
    [[nodiscard]] static bool Run(CPopupDocument& document, const QByteArray& templateText,
                                  const QString& transparentPicturePath, const PublishOptions& options = {},
                                  const Opener& opener = OpenWithDesktop);

    // The options a preview fills the script with: the design's, but shown at every visit.
    static PublishOptions PreviewOptions(const PublishOptions& options);

    // Run's files without the opening, for a worker thread: page is set to the page to open when the
    // result is true, and fileNames, when given, to the bare names of the files written beside it,
    // the page first. Once cancelled is raised nothing more is written and the result is false.
    [[nodiscard]] static bool WriteFiles(CPopupDocument& document, const QByteArray& templateText,
                                         const QString& transparentPicturePath, const PublishOptions& options,
                                         QUrl* page, const std::atomic_bool* cancelled = nullptr,
                                         QStringList* fileNames = nullptr);
    // The same for a design with the default options.
    [[nodiscard]] static bool WriteFiles(CPopupDocument& document, const QByteArray& templateText,
                                         const QString& transparentPicturePath, QUrl* page,
                                         const std::atomic_bool* cancelled = nullptr)
    {
        return WriteFiles(document, templateText, transparentPicturePath, PublishOptions(), page, cancelled);
    }
};
