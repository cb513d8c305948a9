#pragma once

#include "output/PublishOptions.h"

#include <QByteArray>
#include <QString>

#include <atomic>

class CPopupDocument;

// The bare names of the three files a publication leaves on the user's site.
struct PublishedFiles
{
    QString picture;
    QString transparent;
    QString script;
    bool replaced = false; // a script of that name was there before
};

// Writes the three published files of the design into folder: the popup picture, the transparent
// picture's copy and the script, filled with options; the demonstration page is written and removed
// again. False when the picture or the script could not be written whole, or cancelled was raised
// (then nothing of the picture is left).
bool ExportPopup(CPopupDocument& document, const QString& folder, const QByteArray& templateText,
                 const QString& transparentPicturePath, const PublishOptions& options, PublishedFiles* files,
                 const std::atomic_bool* cancelled = nullptr);
