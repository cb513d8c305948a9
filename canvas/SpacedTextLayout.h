// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/TextLook.h"

#include <QPlainTextDocumentLayout>

#include <vector>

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

    QRectF blockBoundingRect(const QTextBlock& block) const override;

protected:
    void documentChanged(int from, int charsRemoved, int charsAdded) override;

private:
    // Places the lines of block below top, where the renderer puts a paragraph starting there, and
    // returns where the renderer starts the next one; the block's height is the distance to it.
    qreal Stack(const QTextBlock& block, qreal top, qreal& height) const;
    // Where the renderer starts each paragraph, worked out once for all of them.
    qreal TopOf(const QTextBlock& block) const;
    void ForgetTops() { m_tops.clear(); }

    int m_lineSpacing = TextLook::kMinLineSpacing;
    // Every block's top as the renderer has it, unrounded, while the text and its layout stay the same:
    // each paragraph's depends on all above it, and the editor asks for every block on every paint.
    mutable std::vector<qreal> m_tops;
    mutable int m_topsRevision = -1;
};
