// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/ButtonLook.h"
#include "model/CTextObject.h"
#include "model/LinkKind.h"

// A rounded rectangle with a one-line label painted into the popup picture, and a link area as
// well: the label is what screen readers say for it. The label is edited and styled as a text is.
class CButtonObject : public CTextObject
{
public:
    // A document given numbers the object as its next button; otherwise it is named when it enters one.
    explicit CButtonObject(ObjectListener* listener = nullptr, CPopupDocument* numbering = nullptr);

    void Draw(bool designMode, DrawingSurface& surface, QPoint origin) override;
    bool GetAreaMarkup(QString& markup) const override;
    // The link dialog; the label is typed in place.
    bool Edit(ObjectEditHost& canvas, QPoint origin) override;
    bool EditInPlace(ObjectEditHost& canvas, QPoint origin) override;
    void EndEdit(bool keep) override;
    QSize GetDefaultSize() const override { return {120, 36}; }

    const ButtonLook& GetLook() const { return m_look; }
    void SetLook(const ButtonLook& look) { m_look = look; }
    LinkKind GetKind() const { return m_kind; }
    void SetKind(LinkKind kind) { m_kind = kind; }
    QString GetTarget() const { return m_target; }
    void SetTarget(const QString& target) { m_target = target; }
    void SetAddress(const QString& address) { m_address = address; }

    // One line: every line break of text becomes a blank.
    static QString OneLine(const QString& text);

private:
    ButtonLook m_look;
    QString m_target;
    LinkKind m_kind = LinkKind::Close;
};
