// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/SpacedTextLayout.h"

#include "platform/TextRenderer.h"

#include <QTextBlock>
#include <QTextLayout>

#include <cmath>
#include <vector>

SpacedTextLayout::SpacedTextLayout(QTextDocument* document) : QPlainTextDocumentLayout(document) {}

void SpacedTextLayout::SetLineSpacing(int percent)
{
    if (percent == m_lineSpacing)
        return;
    m_lineSpacing = percent;
    // Every block is laid out afresh when it is next needed, at the plain layout's own positions.
    for (QTextBlock block = document()->firstBlock(); block.isValid(); block = block.next())
        block.clearLayout();
    requestUpdate();
}

QRectF SpacedTextLayout::blockBoundingRect(const QTextBlock& block) const
{
    const QRectF plain = QPlainTextDocumentLayout::blockBoundingRect(block);
    if (m_lineSpacing == TextLook::kMinLineSpacing || !block.isValid() || !block.isVisible())
        return plain;
    // A paragraph's place depends on every one above it: the renderer rounds each line's position
    // from the top of the whole text, not from the top of its paragraph.
    qreal top = 0;
    for (QTextBlock each = document()->firstBlock(); each.isValid(); each = each.next()) {
        qreal height = 0;
        top = Stack(each, top, height);
        if (each == block)
            return QRectF(plain.topLeft(), QSizeF(plain.width(), height));
    }
    return plain;
}

qreal SpacedTextLayout::Stack(const QTextBlock& block, qreal top, qreal& height) const
{
    ensureBlockLayout(block);
    QTextLayout* layout = block.layout();
    const int count = layout->lineCount();
    if (count == 0)
        return top;

    // The renderer's steps, with the positions it gives: from the top of the text.
    std::vector<qreal> positions;
    positions.reserve(std::size_t(count));
    qreal y = top;
    for (int i = 0; i < count; ++i) {
        QTextLine line = layout->lineAt(i);
        line.setPosition(QPointF(line.x(), y));
        positions.push_back(line.y());
        y += line.height() + TextRenderer::SpacingBelow(line.height(), m_lineSpacing);
        if (line.leading() < 0)
            y += std::ceil(line.leading());
    }
    const QTextLine last = layout->lineAt(count - 1);
    const qreal next = last.y() + last.height() + TextRenderer::SpacingBelow(last.height(), m_lineSpacing);

    // The layout's own rounding of the next paragraph's top, so that the blocks' heights add up to the
    // renderer's positions exactly.
    QTextLine first = layout->lineAt(0);
    first.setPosition(QPointF(first.x(), next));
    const qreal nextTop = block.next().isValid() ? first.y() : next;

    // Within the block, from its own top.
    for (int i = 0; i < count; ++i) {
        QTextLine line = layout->lineAt(i);
        line.setPosition(QPointF(line.x(), positions[std::size_t(i)] - positions.front()));
    }
    height = nextTop - positions.front();
    return next;
}
