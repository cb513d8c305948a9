// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

// The design the rendering benchmarks share: a gradient picture with text objects spread over it.

#include "model/CPopupDocument.h"
#include "model/CTextObject.h"

#include <QImage>
#include <QLinearGradient>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <memory>

// Builds a benchmark design in two steps that run in order. The gradient is saved as a PNG in the
// caller's temporary folder, and its path is given to the document as background. The texts are
// then placed within the picture size the document reports, so the background must be set first.
inline QString MakeBackgroundPicture(const QTemporaryDir& folder, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(30, 90, 160));
    gradient.setColorAt(1, QColor(240, 180, 90));
    painter.fillRect(picture.rect(), gradient);
    painter.end();
    const QString path = folder.filePath(QStringLiteral("background.png"));
    picture.save(path);
    return path;
}

inline void FillWithTexts(CPopupDocument& document, int count, QSize textSize)
{
    // The fixed seed repeats the same layout on each run, so timings stay comparable.
    QRandomGenerator random(7);
    const QSize size = document.GetPictureSize();
    for (int i = 0; i < count; ++i) {
        auto text = std::make_unique<CTextObject>();
        // Keeps each text wholly inside: 240 x 80 on 1920 x 1080 gives x 0 to 1679 and y 0 to 999.
        // The picture must be larger than the text both ways, as bounded() needs a positive limit.
        const QPoint at(random.bounded(size.width() - textSize.width()),
                        random.bounded(size.height() - textSize.height()));
        text->SetRect(QRect(at, textSize));
        text->SetText(QStringLiteral("Summer sale %1\r\nEverything must go, today only!").arg(i));
        document.AddObject(std::move(text));
    }
}
