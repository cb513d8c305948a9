// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/TextRenderer.h"

#include "platform/BoxBlur.h"

#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QRawFont>
#include <QRegularExpression>
#include <QTextOption>

#include <cmath>

namespace {

// Lays a text out once, when constructed, and then draws it any number of times from the stored
// layouts. Drawing picks the lines that fit the height, paints shadow and outline if the look asks
// for them, and puts the glyphs on top. Shadow and outline are rendered into an image kept between
// calls, since blurring and stroking need not be repeated while the geometry stays the same.
Qt::Alignment ToQt(TextAlign align)
{
    switch (align) {
    case TextAlign::Centre:
        return Qt::AlignHCenter;
    case TextAlign::Right:
        return Qt::AlignRight;
    case TextAlign::Left:
    default:
        return Qt::AlignLeft;
    }
}

} // namespace

// m_height runs on through all paragraphs, so a line's y counts from the top of the whole text,
// not of its paragraph. The drawing methods rely on this: they add one origin to every line.
TextRenderer::TextRenderer(const QString& text, const QFont& font, qreal width, const TextLook& look)
    : m_look(look)
{
    QTextOption option;
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    option.setAlignment(ToQt(look.align));

    for (const QString& paragraph : SplitParagraphs(text)) {
        auto layout = std::make_unique<QTextLayout>(paragraph, font);
        layout->setTextOption(option);
        layout->setCacheEnabled(true);
        layout->beginLayout();
        for (QTextLine line = layout->createLine(); line.isValid(); line = layout->createLine()) {
            // The same steps as the plain-text editor's block layout, so both break and stack alike.
            line.setLeadingIncluded(true);
            // The width comes first: it fills the line with text, and the height used below is
            // known only after that.
            line.setLineWidth(width);
            line.setPosition(QPointF(0, m_height));
            m_height += line.height() + SpacingBelow(line.height(), look.lineSpacing);
            if (line.leading() < 0)
                m_height += std::ceil(line.leading());
        }
        layout->endLayout();
        // The next paragraph starts at this one's last line bottom, without that line's negative
        // leading, as the plain-text editor stacks its blocks.
        if (layout->lineCount() > 0) {
            const QTextLine last = layout->lineAt(layout->lineCount() - 1);
            m_height = last.y() + last.height() + SpacingBelow(last.height(), look.lineSpacing);
        }
        m_paragraphs.push_back(std::move(layout));
    }
}

TextRenderer::~TextRenderer() = default;

qreal TextRenderer::SpacingBelow(qreal lineHeight, int spacing)
{
    return spacing == TextLook::kMinLineSpacing
               ? 0
               : lineHeight * (spacing - TextLook::kMinLineSpacing) / TextLook::kMinLineSpacing;
}

QStringList TextRenderer::SplitParagraphs(const QString& text)
{
    // The pair stands first, so that \r\n counts as one break; otherwise it would leave an extra
    // empty paragraph.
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

QList<QTextLine> TextRenderer::VisibleLines(int height) const
{
    QList<QTextLine> lines;
    for (const auto& layout : m_paragraphs) {
        for (int i = 0; i < layout->lineCount(); ++i) {
            const QTextLine line = layout->lineAt(i);
            if (line.y() + line.height() > height)
                return lines;
            lines.append(line);
        }
    }
    return lines;
}

// Collects the glyph shapes of all lines in one path, moved to origin, and strokes it once. The
// glyphs themselves are not filled here, so the caller has to draw them afterwards to cover the
// stroke's inner half.
void TextRenderer::StrokeOutline(QPainter& painter, const QList<QTextLine>& lines, QPointF origin,
                                 const QColor& color) const
{
    QPainterPath outline;
    for (const QTextLine& line : lines) {
        for (const QGlyphRun& run : line.glyphRuns()) {
            const QRawFont font = run.rawFont();
            const QList<quint32> glyphs = run.glyphIndexes();
            const QList<QPointF> positions = run.positions();
            for (qsizetype g = 0; g < glyphs.size(); ++g)
                outline.addPath(font.pathForGlyph(glyphs[g]).translated(origin + positions[g]));
        }
    }
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    // Twice the width: the inner half lies under the glyphs.
    painter.strokePath(outline,
                       QPen(color, 2.0 * m_look.outlineWidth, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    painter.restore();
}

void TextRenderer::DrawGlyphs(QPainter& painter, const QList<QTextLine>& lines, QPointF origin,
                              const QColor& color, const QRect& clip) const
{
    painter.save();
    painter.setClipRect(clip, Qt::IntersectClip);
    painter.setPen(color);
    for (const QTextLine& line : lines)
        line.draw(&painter, origin);
    painter.restore();
}

// The text is laid within rect and cut to it, while shadow and outline may reach out as far as
// bounds. Empty bounds confine them to rect as well. A clip the caller has set is narrowed, not
// replaced.
void TextRenderer::Draw(QPainter& painter, const QRect& rect, const QColor& color, const QRect& bounds) const
{
    if (rect.isEmpty())
        return;
    const QRect outer = bounds.isEmpty() ? rect : bounds;
    const QList<QTextLine> lines = VisibleLines(rect.height());
    painter.save();
    painter.setClipRect(outer, painter.hasClipping() ? Qt::IntersectClip : Qt::ReplaceClip);
    if (m_look.shadow || m_look.outlineWidth > 0)
        DrawEffects(painter, lines, rect, outer);
    DrawGlyphs(painter, lines, rect.topLeft(), color, rect);
    painter.restore();
}

void TextRenderer::DrawEffects(QPainter& painter, const QList<QTextLine>& lines, const QRect& rect,
                               const QRect& bounds) const
{
    // The text's place within the image: rect at (30, 40) in bounds at (10, 10) gives (20, 30). As
    // this and the size are what the kept image is checked against, moving rect and bounds
    // together reuses it. The look is not compared, so code that changes m_look must also clear
    // m_effects.
    const QRect text = rect.translated(-bounds.topLeft());
    if (m_effects.isNull() || m_effectsRect != text || m_effects.size() != bounds.size()) {
        m_effectsRect = text;
        m_effects = QImage(bounds.size(), QImage::Format_ARGB32_Premultiplied);
        m_effects.fill(Qt::transparent);
        QPainter effects(&m_effects);
        if (m_look.shadow) {
            QImage shadow(bounds.size(), QImage::Format_ARGB32_Premultiplied);
            shadow.fill(Qt::transparent);
            {
                // The inner block ends this painter before the blur works on the image's pixels.
                QPainter painter(&shadow);
                const QPoint offset = m_look.shadowOffset;
                if (m_look.outlineWidth > 0)
                    StrokeOutline(painter, lines, text.topLeft() + offset, m_look.shadowColor);
                // The clip moves with the offset, so the shadow is cut where the text is.
                DrawGlyphs(painter, lines, text.topLeft() + offset, m_look.shadowColor,
                           text.translated(offset));
            }
            BoxBlur(shadow, m_look.shadowBlur);
            effects.drawImage(0, 0, shadow);
        }
        if (m_look.outlineWidth > 0)
            StrokeOutline(effects, lines, text.topLeft(), m_look.outlineColor);
    }
    painter.drawImage(bounds.topLeft(), m_effects);
}

void TextRenderer::DrawText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                            const QColor& color)
{
    if (text.isEmpty() || rect.isEmpty())
        return;
    // Lays the text out anew on each call; keep a TextRenderer for text that is drawn repeatedly.
    TextRenderer(text, font, rect.width()).Draw(painter, rect, color);
}
