#include "model/CAreaObject.h"

#include "model/CPopupDocument.h"
#include "model/LinkProperties.h"
#include "model/ObjectEditHost.h"
#include "model/ObjectListener.h"
#include "platform/DrawingSurface.h"

CAreaObject::CAreaObject(ObjectListener* listener, CPopupDocument* numbering) : CDesignObject(listener)
{
    if (numbering)
        m_name = numbering->NextLinkName();
    if (Listener())
        Listener()->AddObjectToList(this);
}

void CAreaObject::Draw(bool designMode, DrawingSurface& surface, QPoint origin)
{
    if (designMode)
        surface.InvertFocusRect(m_rect.translated(origin));
}

QString CAreaObject::EscapeAddress(const QString& address)
{
    QString escaped;
    escaped.reserve(address.size());
    for (const char32_t c : address.toUcs4()) {
        switch (c) {
        case '&':
            escaped += QLatin1String("&amp;");
            break;
        case '<':
            escaped += QLatin1String("&lt;");
            break;
        case '>':
            escaped += QLatin1String("&gt;");
            break;
        case '"':
            escaped += QLatin1String("&quot;");
            break;
        case '\'':
            escaped += QLatin1String("&#39;");
            break;
        case '\\':
            escaped += QLatin1String("&#92;");
            break;
        default:
            if (c >= 0x20 && c < 0x7F)
                escaped += QChar(char16_t(c));
            else
                escaped += QStringLiteral("&#%1;").arg(quint32(c));
        }
    }
    return escaped;
}

bool CAreaObject::GetAreaMarkup(QString& markup) const
{
    QString link;
    switch (m_kind) {
    case LinkKind::Web:
        link = QStringLiteral("'%1'").arg(EscapeAddress(m_address));
        break;
    case LinkKind::Mail:
        link = QStringLiteral("'mailto:%1'").arg(EscapeAddress(m_address));
        break;
    case LinkKind::Close:
    default:
        link = QStringLiteral("javascript:void(0);");
        break;
    }
    const QString coords = QStringLiteral("%1,%2,%3,%4")
                               .arg(m_rect.left())
                               .arg(m_rect.top())
                               .arg(m_rect.left() + m_rect.width())
                               .arg(m_rect.top() + m_rect.height());
    // Without a link text the element keeps its old bytes, so designs that never set one publish
    // the same map as before.
    const QString alt =
        m_linkText.isEmpty() ? QString() : QStringLiteral(" alt='%1'").arg(EscapeAddress(m_linkText));
    if (m_target.isEmpty())
        markup = QStringLiteral("<area shape='rect' coords='%1'%2 href=%3 onClick='Hide();'>")
                     .arg(coords, alt, link);
    else
        markup = QStringLiteral("<area shape='rect' target=%1 coords='%2'%3 href=%4 onClick='Hide();'>")
                     .arg(m_target, coords, alt, link);
    return true;
}

bool CAreaObject::Edit(ObjectEditHost& canvas, QPoint)
{
    LinkProperties properties;
    properties.kind = m_kind;
    if (m_kind == LinkKind::Mail)
        properties.mailAddress = m_address;
    else
        properties.webAddress = m_address;
    properties.target = m_target;
    properties.linkText = m_linkText;

    if (canvas.RunLinkDialog(properties)) {
        m_kind = properties.kind;
        m_linkText = properties.linkText;
        if (m_kind == LinkKind::Mail) {
            // The dialog offers no target for mail links; the area keeps the one it had.
            m_address = properties.mailAddress;
        } else {
            m_address = properties.webAddress;
            m_target = properties.target;
        }
    }
    return false;
}
