#pragma once

#include "model/CDesignObject.h"
#include "model/LinkKind.h"

// A link area: a rectangle of the popup's image map that closes the popup, opens a web address or
// starts a mail message.
class CAreaObject : public CDesignObject
{
public:
    // A document given numbers the object as its next link area; otherwise it is named when it enters one.
    explicit CAreaObject(ObjectListener* listener = nullptr, CPopupDocument* numbering = nullptr);

    void Draw(bool designMode, DrawingSurface& surface, QPoint origin) override;
    QString GetName() const override { return m_name; }
    void SetName(const QString& name) override { m_name = name; }
    bool GetAreaMarkup(QString& markup) const override;
    bool Edit(ObjectEditHost& canvas, QPoint origin) override;
    QSize GetDefaultSize() const override { return {100, 25}; }

    LinkKind GetKind() const { return m_kind; }
    void SetKind(LinkKind kind) { m_kind = kind; }
    QString GetTarget() const { return m_target; }
    void SetTarget(const QString& target) { m_target = target; }
    void SetAddress(const QString& address) { m_address = address; }
    QString GetLinkText() const { return m_linkText; }
    void SetLinkText(const QString& text) { m_linkText = text; }

    // The address as it may stand inside the area element's single-quoted href: the characters that
    // could end the attribute, start markup or escape inside the script that carries the map, and
    // everything outside printable ASCII, become character references.
    static QString EscapeAddress(const QString& address);

private:
    QString m_name;
    QString m_target;
    QString m_linkText;
    LinkKind m_kind = LinkKind::Close;
};
