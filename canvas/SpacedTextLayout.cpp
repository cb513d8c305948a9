// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/SpacedTextLayout.h"

#include "platform/TextRenderer.h"

#include <QTextBlock>
#include <QTextLayout>

#include <cmath>
#include <vector>

SpacedTextLayout::SpacedTextLayout(QTextDocument* document) : QPlainTextDocumentLayout(document)
{
    // The plain layout lays blocks out afresh for a new width or font, and says so.
    connect(this, &QAbstractTextDocumentLayout::update, this, &SpacedTextLayout::ForgetTops);
    connect(this, &QAbstractTextDocumentLayout::updateBlock, this, &SpacedTextLayout::ForgetTops);
}

void SpacedTextLayout::documentChanged(int from, int charsRemoved, int charsAdded)
{
    ForgetTops();
    QPlainTextDocumentLayout::documentChanged(from, charsRemoved, charsAdded);
    ForgetTops();
}

void SpacedTextLayout::SetLineSpacing(int percent)
{
    if (percent == m_lineSpacing)
        return;
    m_lineSpacing = percent;
    ForgetTops();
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
    qreal height = 0;
    Stack(block, TopOf(block), height);
    return QRectF(plain.topLeft(), QSizeF(plain.width(), height));
}

qreal SpacedTextLayout::TopOf(const QTextBlock& block) const
{
    const QTextDocument* text = document();
    if (m_topsRevision != text->revision() || m_tops.size() != std::size_t(text->blockCount())) {
        m_tops.clear();
        m_topsRevision = text->revision();
    }
    // A paragraph's place depends on every one above it: the renderer rounds each line's position
    // from the top of the whole text, not from the top of its paragraph.
    if (m_tops.empty()) {
        // Laid out into a list of its own: laying a block out may tell of an update, which forgets tops.
        std::vector<qreal> tops;
        tops.reserve(std::size_t(text->blockCount()));
        qreal top = 0;
        for (QTextBlock each = text->firstBlock(); each.isValid(); each = each.next()) {
            tops.push_back(top);
            qreal height = 0;
            top = Stack(each, top, height);
        }
        m_tops = std::move(tops);
    }
    const int number = block.blockNumber();
    return number >= 0 && std::size_t(number) < m_tops.size() ? m_tops[std::size_t(number)] : 0;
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
