// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "canvas/ViewZoom.h"
#include "model/InPlaceEditor.h"

#include <QPlainTextEdit>
#include <QPoint>

class CTextObject;
class SpacedTextLayout;

// The editor in which a text object is typed on the canvas. It lies over the rectangle in which the
// object draws its text, with the object's font, colour, alignment and line spacing and no frame,
// margins or scrolling, so that it breaks and spaces lines where the drawn text will have them; its
// background is the plain picture.
// It grows the object downwards as the text gets taller; at the picture's bottom it refuses every
// change after which the text would no longer fit, says why and flashes its outline.
class CTextEdit : public QPlainTextEdit, public InPlaceEditor
{
    Q_OBJECT
public:
    // rect is the object's text rectangle in the coordinates of canvas, the window the editor lies on,
    // as the canvas shows it at zoom; font is the object's own, scaled here. object is not owned and
    // must outlive the editor.
    CTextEdit(CTextObject* object, const QRect& rect, const QFont& font, QWidget* canvas,
              const ViewZoom& zoom = ViewZoom());
    ~CTextEdit() override;

    // InPlaceEditor
    QString Text() const override;
    void SetText(const QString& text) override;
    void ApplyFont(const QFont& font) override;
    void SelectAllAndFocus() override;

    // The height of the laid-out text.
    int TextHeight() const;
    // The height the text needs here: the laid-out text's, or the picture's with its line spacing.
    int NeededHeight() const;
    // While the outline shows that a change was refused.
    bool IsFlashing() const { return m_flashing; }

    // How long the outline of a refusal shows.
    static constexpr int kFlashMilliseconds = 400;

signals:
    // A change was refused; text says why, for the status bar.
    void Refused(const QString& text);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // False when the picture has no room for another line.
    [[nodiscard]] bool GrowForNewLine();
    // Grows the object and the editor until text of this height (the editor's) shows; false at the
    // picture's bottom.
    [[nodiscard]] bool GrowToText(int textHeight);
    void SetObjectRect(const QRect& rect);
    void Refuse();
    void ApplyLook();
    void PaintEffects();
    void OnContentsChanged();
    void RememberText();

    CTextObject* m_object;
    // Owned by the editor's document.
    SpacedTextLayout* m_layout;
    ViewZoom m_zoom;
    // Where the scaled picture's top-left corner lies on the canvas.
    QPoint m_origin;
    // The text as it was after the last change that was kept, and its height.
    QString m_goodText;
    int m_goodHeight = 0;
    bool m_reverting = false;
    bool m_flashing = false;
    // The object's rectangle before the typing grew it.
    QRect m_roomBefore;
};
