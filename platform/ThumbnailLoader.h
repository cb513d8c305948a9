// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <atomic>
#include <functional>

// Reads a picture file as a thumbnail: the header gives the picture's size, the caller says how big
// the thumbnail is to be, and the picture is decoded no larger than that needs (JPEG at a reduced
// scale) and stretched smoothly, averaging, to exactly that size. The file is checked as
// PictureLoader checks it, so a picture refused there is refused here too.
class ThumbnailLoader
{
public:
    // The thumbnail size for a picture of the given size (as shown, after its orientation tag).
    // An empty size asks for no pixels: the picture is still decoded, so a damaged file fails.
    using TargetSize = std::function<QSize(QSize pictureSize)>;

    // The thumbnail is RGB32, or ARGB32_Premultiplied when the picture has alpha. Safe on any thread.
    // Once cancelled is raised the decoder's next read fails and so does the load.
    [[nodiscard]] static bool LoadThumbnail(const QString& path, const TargetSize& targetFor,
                                            QImage& thumbnail, QString* error = nullptr,
                                            const std::atomic_bool* cancelled = nullptr);

    // How many pictures this process has decoded through the loader.
    static int DecodeCount();
};
