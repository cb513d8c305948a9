// SPDX-License-Identifier: GPL-3.0-or-later
#include "canvas/CTextEdit.h"

#include "canvas/CObjectTracker.h"
#include "canvas/SpacedTextLayout.h"
#include "model/CButtonObject.h"
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "platform/TextRenderer.h"

#include <QAbstractTextDocumentLayout>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QPainter>
#include <QPointer>
#include <QScrollBar>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>
#include <cmath>

namespace {

// What Enter adds to the object's height besides its point size, as a number of pixels.
constexpr int kLineStepExtra = 6;
// The width of the outline that flashes when a change is refused.
constexpr int kFlashPen = 2;

} // namespace

CTextEdit::CTextEdit(CTextObject* object, const QRect& rect, const QFont& font, QWidget* canvas,
                     const ViewZoom& zoom)
    : QPlainTextEdit(canvas), m_object(object), m_layout(nullptr), m_zoom(zoom),
      m_origin(rect.topLeft() - zoom.ToView(CTextObject::TextRect(object->GetRect()).topLeft()))
{
    setObjectName(QStringLiteral("inPlaceEdit"));
    // A document of its own, whose layout spaces the lines as the renderer does.
    auto* text = new QTextDocument(this);
    m_layout = new SpacedTextLayout(text);
    text->setDocumentLayout(m_layout);
    setDocument(text);
    setFrameStyle(QFrame::NoFrame);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setContentsMargins(0, 0, 0, 0);
    setViewportMargins(0, 0, 0, 0);
    document()->setDocumentMargin(0);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);

    // The editor never scrolls: its first line stays at its top, as the drawn text's does. The bars
    // are hidden but still steer the view, so they are kept without range.
    for (QScrollBar* bar : {horizontalScrollBar(), verticalScrollBar()}) {
        connect(bar, &QAbstractSlider::rangeChanged, bar, [bar](int minimum, int maximum) {
            if (minimum != 0 || maximum != 0)
                bar->setRange(0, 0);
        });
    }

    // The background is the picture, painted with the text in paintEvent.
    viewport()->setAutoFillBackground(false);
    viewport()->setAttribute(Qt::WA_OpaquePaintEvent);

    setFont(m_zoom.ScaledFont(font));
    setGeometry(rect);
    ApplyLook();
    connect(document(), &QTextDocument::contentsChanged, this, &CTextEdit::OnContentsChanged);
    // Glyphs are drawn without a background of their own: every change repaints the picture under them.
    connect(this, &QPlainTextEdit::textChanged, viewport(), qOverload<>(&QWidget::update));
    show();
    RememberText();
    m_roomBefore = object->GetRect();
}

CTextEdit::~CTextEdit()
{
    // The keys typed next belong to the canvas, as when the editor was never there.
    if (hasFocus()) {
        for (QWidget* ancestor = parentWidget(); ancestor; ancestor = ancestor->parentWidget()) {
            if (ancestor->focusPolicy() & Qt::ClickFocus) {
                ancestor->setFocus(Qt::OtherFocusReason);
                break;
            }
        }
    }
}

QString CTextEdit::Text() const
{
    QString text = document()->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1String("\r\n"));
    text.replace(QChar::LineSeparator, QLatin1String("\r\n"));
    return text;
}

void CTextEdit::SetText(const QString& text)
{
    // What the object already holds is taken as it is, fitting or not.
    m_reverting = true;
    setPlainText(text);
    m_reverting = false;
    RememberText();
}

void CTextEdit::ApplyFont(const QFont& font)
{
    setFont(m_zoom.ScaledFont(font));
    setViewportMargins(0, 0, 0, 0);
    // The object may have grown to fit the new font.
    const int shown = m_zoom.ToView(CTextObject::TextRect(m_object->GetRect())).height();
    if (shown > height())
        resize(width(), shown);
    // A restyle is a step of its own: the room it made stays.
    m_roomBefore = m_object->GetRect();
    ApplyLook();
    // A larger font may leave the text taller than the editor; it stays, but may not grow further.
    m_goodHeight = NeededHeight();
    viewport()->update();
}

void CTextEdit::SelectAllAndFocus()
{
    selectAll();
    ensureCursorVisible();
    setFocus(Qt::OtherFocusReason);
}

int CTextEdit::NeededHeight() const
{
    // At another zoom the picture's own layout may need a pixel more than the editor's.
    const int fitting = m_object->FittingHeight(Text());
    const int picture = fitting > 0 ? m_zoom.ToView(fitting - 2 * CTextObject::kTextInset) : 0;
    return std::max(TextHeight(), picture);
}

void CTextEdit::ApplyLook()
{
    const TextLook& look = m_object->GetStyle().m_look;
    m_layout->SetLineSpacing(look.lineSpacing);
    QTextOption option = document()->defaultTextOption();
    switch (look.align) {
    case TextAlign::Centre:
        option.setAlignment(Qt::AlignHCenter);
        break;
    case TextAlign::Right:
        option.setAlignment(Qt::AlignRight);
        break;
    case TextAlign::Left:
        option.setAlignment(Qt::AlignLeft);
        break;
    }
    document()->setDefaultTextOption(option);
}

int CTextEdit::TextHeight() const
{
    const QAbstractTextDocumentLayout* layout = document()->documentLayout();
    qreal height = 0;
    for (QTextBlock block = document()->begin(); block.isValid(); block = block.next())
        height += layout->blockBoundingRect(block).height();
    return int(std::ceil(height));
}

void CTextEdit::RememberText()
{
    m_goodText = document()->toRawText();
    m_goodHeight = NeededHeight();
}

void CTextEdit::OnContentsChanged()
{
    if (m_reverting)
        return;
    const int height = NeededHeight();
    if (height <= viewport()->height() || height <= m_goodHeight || GrowToText(height)) {
        m_goodText = document()->toRawText();
        m_goodHeight = height;
        return;
    }
    Refuse();

    // The change made the text taller than the editor: put back what it replaced. Only the changed
    // middle is replaced, so the caret comes back to where the change was made.
    const QString current = document()->toRawText();
    const qsizetype shorter = std::min(current.size(), m_goodText.size());
    qsizetype prefix = 0;
    while (prefix < shorter && current[prefix] == m_goodText[prefix])
        ++prefix;
    qsizetype suffix = 0;
    while (suffix < shorter - prefix &&
           current[current.size() - 1 - suffix] == m_goodText[m_goodText.size() - 1 - suffix])
        ++suffix;

    m_reverting = true;
    // Undoing the put-back would bring the refused change back; the history goes with it.
    const bool undo = document()->isUndoRedoEnabled();
    document()->setUndoRedoEnabled(false);
    QTextCursor cursor(document());
    cursor.setPosition(int(prefix));
    cursor.setPosition(int(current.size() - suffix), QTextCursor::KeepAnchor);
    cursor.insertText(m_goodText.mid(prefix, m_goodText.size() - suffix - prefix));
    document()->setUndoRedoEnabled(undo);
    m_reverting = false;
}

bool CTextEdit::GrowForNewLine()
{
    const CPopupDocument* picture = m_object->GetDocument();
    const QRect rect = m_object->GetRect();
    const int step = m_object->GetPointSize() + kLineStepExtra;
    const int bottom = rect.y() + rect.height() + step;
    if (!picture || bottom > picture->GetPictureSize().height())
        return false;
    SetObjectRect(QRect(rect.topLeft(), QSize(rect.width(), rect.height() + step)));
    return true;
}

bool CTextEdit::GrowToText(int textHeight)
{
    const CPopupDocument* picture = m_object->GetDocument();
    const QRect rect = m_object->GetRect();
    // The picture's own layout decides; the editor's, at another zoom, may need a pixel more.
    const int shown = int(std::ceil(textHeight / m_zoom.Factor())) + 2 * CTextObject::kTextInset;
    const int needed = std::max(m_object->FittingHeight(Text()), shown);
    if (!picture || rect.y() + needed > picture->GetPictureSize().height())
        return false;
    SetObjectRect(QRect(rect.topLeft(), QSize(rect.width(), std::max(needed, rect.height()))));
    if (viewport()->height() < textHeight)
        resize(width(), height() + textHeight - viewport()->height());
    return true;
}

void CTextEdit::SetObjectRect(const QRect& grown)
{
    const QRect before = m_object->GetRect();
    m_object->SetRect(grown);
    resize(width(), m_zoom.ToView(CTextObject::TextRect(grown)).height());
    // Where the selection frame and its handles are drawn around the grown object.
    constexpr int margin = CObjectTracker::kFrameMargin;
    if (QWidget* canvas = parentWidget())
        canvas->update(m_zoom.ToView(grown.united(before))
                           .adjusted(-margin, -margin, margin, margin)
                           .translated(m_origin));
}

void CTextEdit::Refuse()
{
    emit Refused(tr("The text does not fit: its box has reached the bottom of the picture."));
    m_flashing = true;
    viewport()->update();
    QTimer::singleShot(kFlashMilliseconds, this, [this] {
        m_flashing = false;
        viewport()->update();
    });
}

void CTextEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        event->accept();
        // A button's label is one line.
        if (dynamic_cast<const CButtonObject*>(m_object))
            return;
        if (!GrowForNewLine()) {
            Refuse();
            return;
        }
        // Every line break starts a new paragraph, as the drawn text has them; none stays inside one.
        QKeyEvent lineBreak(QEvent::KeyPress, Qt::Key_Return, event->modifiers() & Qt::KeypadModifier,
                            QStringLiteral("\r"), event->isAutoRepeat(), event->count());
        QPlainTextEdit::keyPressEvent(&lineBreak);
        return;
    }
    case Qt::Key_Escape: {
        event->accept();
        // Ending the edit destroys this editor, which must not happen inside its own event handler.
        QPointer<CTextEdit> self(this);
        QMetaObject::invokeMethod(
            qApp,
            [self] {
                if (!self)
                    return;
                // What was typed goes, and the room it took with it.
                self->m_object->SetRect(self->m_roomBefore);
                self->m_object->EndEdit(false);
            },
            Qt::QueuedConnection);
        return;
    }
    default:
        QPlainTextEdit::keyPressEvent(event);
    }
}

void CTextEdit::paintEvent(QPaintEvent* event)
{
    // A new text colour shows from the next repaint on.
    const QColor textColor = m_object->GetStyle().m_textColor;
    if (palette().color(QPalette::Text) != textColor) {
        QPalette colours = palette();
        colours.setColor(QPalette::Text, textColor);
        setPalette(colours);
    }
    {
        QPainter painter(viewport());
        // The viewport's top-left pixel is the text rectangle's: the picture's corner lies up and left,
        // and the picture is drawn at the canvas's zoom.
        const QPoint text = m_zoom.ToView(CTextObject::TextRect(m_object->GetRect()).topLeft());
        const CPopupDocument* picture = m_object->GetDocument();
        if (picture && picture->GetBackgroundBrush().style() != Qt::NoBrush) {
            painter.translate(-text);
            painter.scale(m_zoom.Factor(), m_zoom.Factor());
            painter.setRenderHint(QPainter::SmoothPixmapTransform, m_zoom.Smooths());
            const QRectF exposed(event->rect().translated(text));
            const QRectF area(exposed.topLeft() / m_zoom.Factor(), exposed.size() / m_zoom.Factor());
            // A transparent picture lies over white, as on the canvas.
            painter.fillRect(area, Qt::white);
            painter.fillRect(area, picture->GetBackgroundBrush());
        } else {
            painter.fillRect(event->rect(), Qt::white);
        }
    }
    PaintEffects();
    QPlainTextEdit::paintEvent(event);
    if (m_flashing) {
        QPainter outline(viewport());
        outline.setPen(QPen(palette().color(QPalette::Highlight), kFlashPen));
        outline.setBrush(Qt::NoBrush);
        outline.drawRect(viewport()->rect().adjusted(0, 0, -1, -1));
    }
}

void CTextEdit::PaintEffects()
{
    const TextLook& look = m_object->GetStyle().m_look;
    if (!look.shadow && look.outlineWidth == 0)
        return;
    TextLook shown = look;
    const double factor = m_zoom.Factor();
    shown.outlineWidth = int(std::lround(look.outlineWidth * factor));
    shown.shadowOffset = QPoint(int(std::lround(look.shadowOffset.x() * factor)),
                                int(std::lround(look.shadowOffset.y() * factor)));
    shown.shadowBlur = int(std::lround(look.shadowBlur * factor));
    // The shadow and the outline where the picture draws them; the editor draws the glyphs over them.
    const QRect object = m_object->GetRect();
    const QRect bounds =
        m_zoom.ToView(object).translated(-m_zoom.ToView(CTextObject::TextRect(object).topLeft()));
    QPainter painter(viewport());
    TextRenderer(Text(), font(), viewport()->width(), shown)
        .Draw(painter, viewport()->rect(), Qt::transparent, bounds);
}

void CTextEdit::resizeEvent(QResizeEvent* event)
{
    QPlainTextEdit::resizeEvent(event);
    // Another width lays the text out anew.
    m_goodHeight = NeededHeight();
}
