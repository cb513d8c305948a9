// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/PublishOptions.h"
#include "output/ScriptTemplate.h"

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <atomic>

class CPopupDocument;

// The bare names of the files a publication leaves on the user's site; an empty name is a file that
// was not written (no copy for high-density screens when the background lacks the pixels).
struct PublishedFiles
{
    QString picture;   // at the size on the page, in the background's own format
    QString picture2x; // at twice that size
    QString webp;      // the WebP copies of the two
    QString webp2x;
    QString transparent;   // the transparent map layer
    QString popupScript;   // the popup's own script, which script asks for; empty for a .dat design
    QString script;        // the script the page loads: for a .js design the small loader
    QString page;          // the demonstration page, written for a preview only
    bool replaced = false; // a file of one of these names was there before
    QString error;         // the file that failed and the system's reason, when the set was not written

    // Every file for the site, in the order they are uploaded: the pictures first, then the popup's
    // script, the script the page loads last.
    QStringList Names() const;
};

// What a file set is written for: the site (export or upload) or a preview, with its page.
enum class OutputPurpose
{
    Publish,
    Preview,
};

// Writes every file of the design's set into folder as a whole (FileSetWriter): the pictures
// (WritePopupPictures), the transparent picture's copy and the script filled with options (for a .js
// design the popup's script and the loader that asks for it, PopupLoader), and for a preview the
// demonstration page. False, with the files there before left as they were and files->error
// saying why, when any of them could not be written or cancelled was raised. A transparent picture that
// cannot be read leaves its copy out.
[[nodiscard]] bool WritePopupFiles(CPopupDocument& document, const QString& folder,
                                   const QByteArray& templateText, const QString& transparentPicturePath,
                                   const PublishOptions& options, OutputPurpose purpose,
                                   PublishedFiles* files, const std::atomic_bool* cancelled = nullptr);

// The published files of the design written into folder (WritePopupFiles); a demonstration page left
// there by an earlier version is removed, since it has no place on the user's site.
[[nodiscard]] bool ExportPopup(CPopupDocument& document, const QString& folder,
                               const QByteArray& templateText, const QString& transparentPicturePath,
                               const PublishOptions& options, PublishedFiles* files,
                               const std::atomic_bool* cancelled = nullptr);
