#pragma once

#include <QString>

class CPopupDocument;
class QImage;

// Renders the design, restores the picture's transparency where the design did not draw, saves the
// popup picture in the background picture's own format (chosen by the extension, in any letter case:
// .bmp, .jpg, .jpeg, .gif, .png) and writes the demonstration page beside it. The names come from
// OutputFileSet; pictureName and pageName, when given, are set before anything is written. False
// when the document has no picture, when the picture or the page could not be written whole (a
// picture whose page failed is deleted again), or when the folder is missing.
bool WriteOutputFiles(CPopupDocument& document, const QString& folder, QString* pictureName = nullptr,
                      QString* pageName = nullptr);

// The same with the two paths given; the page names the script after the picture's file name.
bool SavePopupPicture(CPopupDocument& document, const QString& picturePath, const QString& pagePath);

// One pass over both pictures' pixel memory: every pixel of work whose four bytes differ from the
// same pixel of pristine becomes fully opaque, keeping its colour; the others keep the transparency
// the picture was loaded with. Both pictures are 32-bit, not premultiplied, of one size; false, with
// nothing changed, otherwise.
bool KeyTransparency(QImage& work, const QImage& pristine);
