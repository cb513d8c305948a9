// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/CDesignObject.h"
#include "model/CTextStyle.h"
#include "model/InPlaceEditor.h"
#include "platform/TextRenderer.h"

#include <memory>

// A rectangle of word-wrapped text painted into the popup picture.
class CTextObject : public CDesignObject
{
public:
    // A document given numbers the object as its next text object; otherwise it is named when it enters one.
    explicit CTextObject(ObjectListener* listener = nullptr, CPopupDocument* numbering = nullptr);
    ~CTextObject() override;

    void Draw(bool designMode, DrawingSurface& surface, QPoint origin) override;
    QString GetName() const override { return m_name; }
    void SetName(const QString& name) override { m_name = name; }
    bool Edit(ObjectEditHost& canvas, QPoint origin) override;
    void EndEdit(bool keep) override;
    void ApplyStyle(TextStyle style) override;
    bool SupportsStyle(TextStyle style) const override;
    bool IsStyleOn(TextStyle style) const override;
    QString GetFaceName() const override;
    void SetFaceName(const QString& name) override;
    int GetPointSize() const override;
    void SetPointSize(int points) override;
    QSize GetDefaultSize() const override { return {120, 40}; }

    // Line breaks are CR LF pairs.
    QString GetText() const { return m_text; }
    void SetText(const QString& text) { m_text = text; }
    const CTextStyle& GetStyle() const { return m_style; }
    // Font and colours at once, as undo and a reopened design restore them.
    void SetStyle(const CTextStyle& style);
    // Alignment, line spacing, outline and shadow, as the style bar sets them: the box grows with the
    // text they make taller.
    void SetLook(const TextLook& look);
    // Takes a whole font at once, as a font chooser returns it.
    void SetFontDescription(const FontDescription& description) { ChangeFont(description); }
    InPlaceEditor* GetEditor() const { return m_edit.get(); }
    bool IsEditing() const { return m_edit != nullptr; }

    // The rectangle the text is drawn in: the object's, a few pixels in from each side.
    static constexpr int kTextInset = 2;
    static QRect TextRect(const QRect& objectRect)
    {
        return objectRect.adjusted(kTextInset, kTextInset, -kTextInset, -kTextInset);
    }

    // The object's height at which every line of text shows, at its width and in its font; 0 for no text.
    int FittingHeight(const QString& text) const;
    // Grows the object downwards until its text (the editor's while it is typed in) shows whole, at
    // most to the picture's bottom; false when the text still does not show whole.
    [[nodiscard]] bool GrowToFit();

private:
    void ChangeFont(const FontDescription& description);
    // A font chosen on the style bar: the box grows with the text it makes taller.
    void Restyle(const FontDescription& description);

    // The laid-out text of the last drawing, kept while text, font and width stay the same: a drag
    // redraws the objects under it many times.
    struct Layout
    {
        std::unique_ptr<TextRenderer> renderer;
        QString text;
        FontDescription font;
        TextLook look;
        int width = -1;
    };
    Layout m_layout;

    QString m_text;
    CTextStyle m_style;
    QString m_name;
    std::unique_ptr<InPlaceEditor> m_edit;
};
