// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/TextLook.h"

#include <QFont>
#include <QImage>
#include <QList>
#include <QString>
#include <QTextLayout>

#include <memory>
#include <vector>

class QColor;
class QPainter;
class QRect;

// Word-wrapped text as the canvas, the popup picture and the in-place editor all show it: each
// paragraph (text between line breaks) is laid out on its own, lines break at word boundaries or
// inside a word that does not fit, there are no margins, "&" is an ordinary character, and the
// leading is part of every line's height, times the look's line spacing. Lines sit left, centred or
// right; an outline is stroked around the glyphs and a shadow drawn under them. A last line that would
// not be wholly visible is not drawn.
class TextRenderer
{
public:
    struct Line
    {
        QString text;  // the characters of the line as laid out, trailing blanks included
        qreal top = 0; // relative to the top of the text
        qreal height = 0;
    };

    TextRenderer(const QString& text, const QFont& font, qreal width, const TextLook& look = {});
    ~TextRenderer();
    TextRenderer(const TextRenderer&) = delete;
    TextRenderer& operator=(const TextRenderer&) = delete;

    QList<Line> Lines() const;
    qreal Height() const { return m_height; }

    // Draws the lines that fit wholly into rect, clipped to it, in the painter's current clip; the
    // outline and the shadow may reach out to bounds (rect without one).
    void Draw(QPainter& painter, const QRect& rect, const QColor& color, const QRect& bounds = {}) const;

    static void DrawText(QPainter& painter, const QRect& rect, const QString& text, const QFont& font,
                         const QColor& color);

    // CR LF, lone CR and lone LF all end a paragraph.
    static QStringList SplitParagraphs(const QString& text);
    // What a line spacing (percent) adds below a line of this height; nothing at single spacing.
    static qreal SpacingBelow(qreal lineHeight, int spacing);

private:
    // The lines that fit wholly into a height, in order.
    QList<QTextLine> VisibleLines(int height) const;
    void StrokeOutline(QPainter& painter, const QList<QTextLine>& lines, QPointF origin,
                       const QColor& color) const;
    void DrawGlyphs(QPainter& painter, const QList<QTextLine>& lines, QPointF origin, const QColor& color,
                    const QRect& clip) const;
    // The shadow and the outline, made once for a place of the text in its bounds.
    void DrawEffects(QPainter& painter, const QList<QTextLine>& lines, const QRect& rect,
                     const QRect& bounds) const;

    std::vector<std::unique_ptr<QTextLayout>> m_paragraphs;
    qreal m_height = 0;
    TextLook m_look;
    // The shadow and outline of the last drawing, with the text's place in them: a drag draws the
    // same text many times.
    mutable QImage m_effects;
    mutable QRect m_effectsRect;
};
