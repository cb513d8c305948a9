// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "output/PublishOptions.h"
#include "output/ScriptTemplate.h"

#include <QImage>
#include <QSize>

#include <atomic>

class CPopupDocument;
class FileSetWriter;

// The popup's pictures as a site gets them: at the size on the page (PopupPageSize) and, when the
// background has the pixels (at least twice that width), at twice that size for high-density screens,
// each in the background's own format under the names of OutputFileSet and as WebP (lossy for an
// opaque picture, lossless for one with transparency). Objects keep their picture coordinates: text is
// drawn at each written resolution, laid out as on the canvas, over the background made smaller.
// pictures gets the names written and the size on the page. False, with Error of set naming the file
// and the reason, when any picture could not be made or written, or cancelled was raised.
[[nodiscard]] bool WritePopupPictures(CPopupDocument& document, const PublishOptions& options,
                                      FileSetWriter& set, ScriptPictures& pictures,
                                      const std::atomic_bool* cancelled = nullptr);

// The final composition of the design at size: the objects drawn in final mode at that resolution over
// the background at that size, its transparency keyed as at full size. A null picture when the
// document has none or memory ran out.
QImage ComposePopupPicture(CPopupDocument& document, const QSize& size);

// The size of the copy for high-density screens, or an empty size when the picture lacks the pixels.
QSize HighDensitySize(const QSize& pictureSize, const QSize& pageSize);

// The lossy WebP quality of opaque pictures: the fidelity of a JPEG at its encoder's default quality at
// well under half its bytes (bench_webp measures it).
inline constexpr int kWebpPhotoQuality = 80;
