// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/FontDescription.h"

#include <QColor>
#include <QComboBox>
#include <QFutureWatcher>
#include <QStringList>

// The face list of the style toolbar: every installed scalable face once, sorted, each shown in its
// own face at the list's own size, 9 points or more. Each item keeps a font description of its face. The list
// fills itself from the event loop once a worker has asked the font system for the faces, which it does
// after the list's first paint (or at once for a list not on show), or at once when a face is to be
// selected or the list drops down before that.
class CFontCombo : public QComboBox
{
    Q_OBJECT
public:
    explicit CFontCombo(QWidget* parent = nullptr);

    // Lists the installed faces (InstalledFaces).
    void FillFontList();
    // Lists faces as the font system reports them: a face beginning with "@" (for vertical writing)
    // and one already listed, ignoring case, are left out. Nothing stays selected.
    void FillFontList(const QStringList& faces);

    void showPopup() override;

    // Selects the first item whose text is name, ignoring case; otherwise the selection stays.
    void SelectFaceName(const QString& name);
    // The selected item's index with its description in description, or -1 and description untouched.
    int GetSelectedLogFont(FontDescription& description) const;

    // The font system's scalable families by face name, in its order, without the generic names
    // that only stand for another family. Asked once per run, from any thread.
    static const QStringList& InstalledFaces();

    // The colours items are drawn in, as the system had them when the list was made.
    QColor SelectedBackColor() const { return m_selBackColor; }
    QColor ItemTextColor() const { return m_itemTextColor; }
    QColor SelectedTextColor() const { return m_selTextColor; }
    QColor ItemBackColor() const { return m_itemBackColor; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void AskForFaces();
    void FillIfNotYet();
    QFont ItemFont(const QString& face) const;

    QFutureWatcher<void> m_installedFaces;
    bool m_asked = false;
    bool m_filled = false;
    QColor m_selBackColor;
    QColor m_itemTextColor;
    QColor m_selTextColor;
    QColor m_itemBackColor;
};
