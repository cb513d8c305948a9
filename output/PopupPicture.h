// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QByteArray>
#include <QString>

#include <atomic>

class CPopupDocument;
class QImage;
class QIODevice;

// Writes the popup picture (SavePopupPicture) and then the demonstration page beside it, under the
// names of OutputFileSet; pictureName and pageName, when given, are set before anything is written.
// False when the document has no picture, when the picture or the page could not be written whole (a
// picture whose page failed is deleted again), when the folder is missing or when cancelled was
// raised before the picture was in place.
[[nodiscard]] bool WriteOutputFiles(CPopupDocument& document, const QString& folder,
                                    QString* pictureName = nullptr, QString* pageName = nullptr,
                                    const std::atomic_bool* cancelled = nullptr);

// Renders the design, restores the picture's transparency where the design did not draw and saves
// the popup picture in the format its extension names (in any letter case: .bmp, .jpg, .jpeg, .gif,
// .png). The final composition is released afterwards, unless the picture is opaque (it is then
// kept for the next rendering to draw into). Once cancelled is raised the encoder's next
// write fails and nothing is left at picturePath but an earlier picture.
[[nodiscard]] bool SavePopupPicture(CPopupDocument& document, const QString& picturePath,
                                    const std::atomic_bool* cancelled = nullptr);

// One pass over both pictures' pixel memory: every pixel of work whose four bytes differ from the
// same pixel of pristine becomes fully opaque, keeping its colour; the others keep the transparency
// the picture was loaded with. Both pictures are 32-bit, not premultiplied, of one size; false, with
// nothing changed, otherwise.
[[nodiscard]] bool KeyTransparency(QImage& work, const QImage& pristine);

// The encoder for a path, by its file name's extension in any letter case: "bmp", "jpeg", "gif" or
// "png"; empty when none fits.
QByteArray PictureFormatFor(const QString& path);

// Lays a picture with alpha over white, in its own buffer, for the formats that keep no alpha (JPEG,
// BMP): their encoders drop it without blending.
void LayOverWhite(QImage& picture);

// Encodes picture into device in format (PictureFormatFor, or "webp" with quality, -1 for the encoder's
// own): JPEG progressive and optimised, PNG at the strongest compression, WebP lossless when the picture
// has alpha. error, when given, gets the encoder's reason on failure.
[[nodiscard]] bool EncodePicture(const QImage& picture, QIODevice& device, const QByteArray& format,
                                 int quality = -1, QString* error = nullptr);
