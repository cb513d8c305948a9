// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CTextObject.h"

#include "model/CPopupDocument.h"
#include "model/ObjectEditHost.h"
#include "model/ObjectListener.h"
#include "platform/DrawingSurface.h"
#include "platform/MulDiv.h"
#include "platform/ScreenDpi.h"
#include "platform/TextRenderer.h"

#include <algorithm>
#include <cmath>

// Paints a box of word-wrapped text and lets it be typed in place. Drawing reuses one laid-out
// renderer until something that affects the layout changes. While an editor is open it holds the
// typed text, and the object's own text changes only when the edit ends with keep. Font changes
// pass through one function that rebuilds the font, updates an open editor and tells the listener;
// changes from the style setters first grow the box to fit.
CTextObject::CTextObject(ObjectListener* listener, CPopupDocument* numbering) : CDesignObject(listener)
{
    if (numbering)
        m_name = numbering->NextTextName();
    if (Listener())
        Listener()->AddObjectToList(this);
}

CTextObject::~CTextObject() = default;

void CTextObject::Draw(bool, DrawingSurface& surface, QPoint origin)
{
    const QRect rect = m_rect.translated(origin);
    if (!surface.Touches(rect))
        return;
    if (m_style.m_filled)
        surface.Painter().fillRect(rect.normalized(), m_style.m_backColor);
    // The inset takes 4 pixels off each dimension, so a box 4 pixels wide or less shows its
    // background but no text.
    const QRect textRect = TextRect(rect);
    if (m_text.isEmpty() || textRect.isEmpty())
        return;
    const FontDescription& font = m_style.m_font.Description();
    // The text colour and the height are left out of this test: the colour is passed to each Draw,
    // and the lines wrap by width alone. Anything new that affects the wrapping has to be compared
    // here and stored below, or old lines stay on the canvas.
    if (!m_layout.renderer || m_layout.text != m_text || m_layout.width != textRect.width() ||
        !(m_layout.font == font) || !(m_layout.look == m_style.m_look)) {
        m_layout.renderer =
            std::make_unique<TextRenderer>(m_text, m_style.m_font.Font(), textRect.width(), m_style.m_look);
        m_layout.text = m_text;
        m_layout.font = font;
        m_layout.look = m_style.m_look;
        m_layout.width = textRect.width();
    }
    // The outline and the shadow may reach past the text into the object's margins.
    m_layout.renderer->Draw(surface.Painter(), textRect, m_style.m_textColor, rect.normalized());
}

bool CTextObject::Edit(ObjectEditHost& canvas, QPoint origin)
{
    // Ending an edit renders through the document, so an object outside one is not opened for
    // typing.
    if (!m_document)
        return false;
    m_edit = canvas.OpenTextEditor(*this, TextRect(m_rect.translated(origin)), m_style.m_font.Font());
    if (!m_edit)
        return false;
    m_edit->SetText(m_text);
    m_edit->SelectAllAndFocus();
    return true;
}

// Does nothing without an open editor, so a second call is harmless. The text has to be read
// before the reset, which destroys the editor, and the canvas is composed after it, when IsEditing
// is already false.
void CTextObject::EndEdit(bool keep)
{
    if (!m_edit)
        return;
    if (keep)
        m_text = m_edit->Text();
    m_edit.reset();
    if (m_document)
        m_document->RenderDesign();
}

// Does not grow the box, unlike SetLook and Restyle: undo and a reopened design restore the
// rectangle themselves. The font goes last because ChangeFont notifies the listener, which then
// finds the colours and look in place.
void CTextObject::SetStyle(const CTextStyle& style)
{
    m_style.m_filled = style.m_filled;
    m_style.m_backColor = style.m_backColor;
    m_style.m_textColor = style.m_textColor;
    m_style.m_look = style.m_look;
    ChangeFont(style.m_font.Description());
}

void CTextObject::ChangeFont(const FontDescription& description)
{
    m_style.m_font.Recreate(description);
    if (m_edit)
        m_edit->ApplyFont(m_style.m_font.Font());
    if (Listener())
        Listener()->OnObjectChanged(this);
}

void CTextObject::Restyle(const FontDescription& description)
{
    // GrowToFit measures with the stored font, so the new one must be in place first. ChangeFont
    // follows so that the listener hears of the change with the final height.
    m_style.m_font.Recreate(description);
    // What does not fit above the picture's bottom stays, as typed text that became too tall does.
    static_cast<void>(GrowToFit());
    ChangeFont(description);
}

void CTextObject::SetLook(const TextLook& look)
{
    m_style.m_look = look;
    static_cast<void>(GrowToFit());
    if (m_edit)
        m_edit->ApplyFont(m_style.m_font.Font());
    if (Listener())
        Listener()->OnObjectChanged(this);
}

int CTextObject::FittingHeight(const QString& text) const
{
    if (text.isEmpty())
        return 0;
    const int width = TextRect(m_rect).width();
    if (width <= 0)
        return 0;
    const TextRenderer layout(text, m_style.m_font.Font(), width, m_style.m_look);
    // The wrapping width excludes the inset, so the height adds it back at top and bottom: a
    // layout 30.2 high needs 31 + 4 = 35.
    return int(std::ceil(layout.Height())) + 2 * kTextInset;
}

bool CTextObject::GrowToFit()
{
    const int needed = FittingHeight(m_edit ? m_edit->Text() : m_text);
    if (needed <= m_rect.height())
        return true;
    // With the top at 100 in a picture 300 high, the limit is 200: a box 40 high that needs 250
    // becomes 200, and the result is false. The outer max keeps a box that already reaches lower
    // from shrinking. Outside a document the height cannot grow.
    const int limit = m_document ? m_document->GetPictureSize().height() - m_rect.top() : m_rect.height();
    m_rect.setHeight(std::max(m_rect.height(), std::min(needed, limit)));
    return needed <= m_rect.height();
}

void CTextObject::ApplyStyle(TextStyle style)
{
    FontDescription description = m_style.m_font.Description();
    switch (style) {
    case TextStyle::Bold:
        // Any weight but normal counts as bold and turns back to normal.
        description.weight = description.weight == 400 ? 700 : 400;
        break;
    case TextStyle::Italic:
        description.italic = !description.italic;
        break;
    case TextStyle::Underline:
        description.underline = !description.underline;
        break;
    case TextStyle::StrikeOut:
        description.strikeOut = !description.strikeOut;
        break;
    case TextStyle::Colour:
        if (Listener()) {
            if (const auto chosen = Listener()->ChooseColor(m_style.m_textColor)) {
                m_style.m_textColor = *chosen;
                Listener()->OnObjectChanged(this);
            }
        }
        // A colour does not alter the layout, so Restyle and its growing are skipped.
        return;
    }
    Restyle(description);
}

bool CTextObject::SupportsStyle(TextStyle) const
{
    return true;
}

bool CTextObject::IsStyleOn(TextStyle style) const
{
    const FontDescription& description = m_style.m_font.Description();
    switch (style) {
    case TextStyle::Bold:
        return description.weight != 400;
    case TextStyle::Italic:
        return description.italic;
    case TextStyle::Underline:
        return description.underline;
    case TextStyle::StrikeOut:
        return description.strikeOut;
    case TextStyle::Colour:
        return false;
    }
    return false;
}

QString CTextObject::GetFaceName() const
{
    return m_style.m_font.Description().faceName;
}

void CTextObject::SetFaceName(const QString& name)
{
    FontDescription description = m_style.m_font.Description();
    description.SetFaceName(name);
    Restyle(description);
}

int CTextObject::GetPointSize() const
{
    const int height = m_style.m_font.Description().height;
    // A negative height is in pixels and is converted; others are returned as they are. At 96 dpi,
    // 12 points are stored as -16 and read back as 12.
    return height < 0 ? -MulDiv(height, 72, ScreenDpi()) : height;
}

void CTextObject::SetPointSize(int points)
{
    FontDescription description = m_style.m_font.Description();
    description.height = -MulDiv(points, ScreenDpi(), 72);
    Restyle(description);
}
