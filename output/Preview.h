#pragma once

#include <QByteArray>
#include <QString>
#include <QUrl>

#include <atomic>
#include <functional>

class CPopupDocument;

// Shows the popup as a visitor would see it: the design's four files are written into the user's
// private temporary folder (PrivateTempFolder) and the demonstration page is handed to the desktop's
// browser, without waiting for it. Nothing is ever reported to the user.
class Preview
{
public:
    // Opens a page; QDesktopServices::openUrl unless a caller (a test) passes its own.
    using Opener = std::function<bool(const QUrl&)>;
    static bool OpenWithDesktop(const QUrl& page);

    // Writes the popup picture and the page, then the transparent-picture copy and the script (with
    // the default options, in the preview order), and opens the page. False, with nothing opened,
    // when the document has no picture or the folder, the picture or the page could not be written;
    // a missing transparent picture or a failed script still opens the page.
    static bool Run(CPopupDocument& document, const QByteArray& templateText,
                    const QString& transparentPicturePath, const Opener& opener = OpenWithDesktop);

    // Run's files without the opening, for a worker thread: page is set to the page to open when the
    // result is true. Once cancelled is raised nothing more is written and the result is false.
    static bool WriteFiles(CPopupDocument& document, const QByteArray& templateText,
                           const QString& transparentPicturePath, QUrl* page,
                           const std::atomic_bool* cancelled = nullptr);
};
