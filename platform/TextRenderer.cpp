// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextRenderer.h"

#include <QPainter>
#include <QRegularExpression>
#include <QTextOption>

#include <cmath>

TextRenderer::TextRenderer(const QString& text, const QFont& font, qreal width)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    for (const QString& paragraph : SplitParagraphs(text)) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // The same steps as the plain-text editor's block layout, so both break and stack alike.
            line.setLeadingIncluded(true);
            line.setLineWidth(width);
            line.setPosition(QPointF(0, m_height));
            m_height += line.height();
            if (line.leading() < 0)
                m_height += std::ceil(line.leading());
        }
        layout->endLayout();
        // The next paragraph starts at this one's last line bottom, without that line's negative
        // leading, as the plain-text editor stacks its blocks.
        if (layout->lineCount() > 0) {
            const QTextLine last = layout->lineAt(layout->lineCount() - 1);
            m_height = last.y() + last.height();
        }
        m_paragraphs.push_back(std::move(layout));
    }
}

TextRenderer::~TextRenderer() = default;

QStringList TextRenderer::SplitParagraphs(const QString& text)
{
    static const QRegularExpression lineBreak(QStringLiteral("\r\n|\r|\n"));
    return text.split(lineBreak);
}

QList<TextRenderer::Line> TextRenderer::Lines() const
{
    QList<Line> lines;
    for (const auto& layout : m_paragraphs) {
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            lines.append({layout->text().mid(line.textStart(), line.textLength()), line.y(), line.height()});
        }
    }
    return lines;
}

void TextRenderer::Draw(QPainter& painter, const QRect& rect, const QColor& color) const
{
    if (rect.isEmpty())
        return;
    painter.save();
    painter.setClipRect(rect, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    painter.setPen(color);
    const QPointF origin = rect.topLeft();
    for (const auto& layout : m_paragraphs) {
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (line.y() + line.height() > rect.height()) {
                painter.restore();
                return;
            }
            line.draw(&painter, origin);
        }
    }
    painter.restore();
}

void TextRenderer::DrawText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                            const QColor& color)
{
    if (text.isEmpty() || rect.isEmpty())
        return;
    TextRenderer(text, font, rect.width()).Draw(painter, rect, color);
}
