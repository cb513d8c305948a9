// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/TextLook.h"

#include <QPlainTextDocumentLayout>

// The plain-text editor's layout with the lines stacked as the text renderer stacks them at a line
// spacing: each line and each paragraph sits at the very position the renderer gives it, so that the
// in-place editor shows the text spaced as the canvas and the popup picture draw it.
class SpacedTextLayout : public QPlainTextDocumentLayout
{
    Q_OBJECT
public:
    explicit SpacedTextLayout(QTextDocument* document);

    // Percent of the font's line height, as a text look holds it; the text is laid out again.
    void SetLineSpacing(int percent);
    int LineSpacing() const { return m_lineSpacing; }

    QRectF blockBoundingRect(const QTextBlock& block) const override;

private:
    // Places the lines of block below top, where the renderer puts a paragraph starting there, and
    // returns where the renderer starts the next one; the block's height is the distance to it.
    qreal Stack(const QTextBlock& block, qreal top, qreal& height) const;

    int m_lineSpacing = TextLook::kMinLineSpacing;
};
