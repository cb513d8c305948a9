// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CButtonObject.h"

#include "model/CAreaObject.h"
#include "model/CPopupDocument.h"
#include "model/LinkProperties.h"
#include "model/ObjectEditHost.h"
#include "model/ObjectListener.h"
#include "platform/DrawingSurface.h"

#include <QPainterPath>

namespace {

// Paints a button and its label into the popup picture and writes the matching link area. Edit
// changes link and label through a dialog, while EditInPlace and EndEdit leave the typing to the
// text object. Both routes pass the new label through OneLine, because Draw paints a single line.
// GetAreaMarkup reads the same rectangle and label, so the clickable area follows the drawn
// button.
const QColor kShadowColor(0, 0, 0, 96);

// The radius is capped at half the shorter side: 120 by 36 with radius 30 gets 18, which rounds
// the ends fully.
QPainterPath RoundedRect(const QRectF& rect, int radius)
{
    QPainterPath path;
    const qreal largest = std::min(rect.width(), rect.height()) / 2;
    const qreal r = std::min<qreal>(radius, largest);
    path.addRoundedRect(rect, r, r);
    return path;
}

} // namespace

// The base gets no listener, so the button is listed here, once its name is set and virtual calls
// reach CButtonObject.
CButtonObject::CButtonObject(ObjectListener* listener, CPopupDocument* numbering) : CTextObject(nullptr)
{
    if (numbering)
        SetName(numbering->NextButtonName());
    SetListener(listener);
    if (Listener())
        Listener()->AddObjectToList(this);
}

QString CButtonObject::OneLine(const QString& text)
{
    return TextRenderer::SplitParagraphs(text).join(QLatin1Char(' '));
}

void CButtonObject::Draw(bool, DrawingSurface& surface, QPoint origin)
{
    const QRect rect = m_rect.translated(origin).normalized();
    if (rect.isEmpty() || !surface.Touches(rect))
        return;
    // The shadow stays inside the object's rectangle, so that moving it redraws all it drew.
    const int shadow = m_look.shadow ? ButtonLook::kShadowOffset : 0;
    // The body gives up the shadow's offset at the right and bottom, so the shadow, shifted by
    // that offset, ends at the rectangle's edge.
    const QRect bodyRect = rect.adjusted(0, 0, -shadow, -shadow);
    QPainter& painter = surface.Painter();
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(bodyRect);
    if (m_look.shadow)
        painter.fillPath(RoundedRect(body.translated(shadow, shadow), m_look.cornerRadius), kShadowColor);
    painter.fillPath(RoundedRect(body, m_look.cornerRadius), m_look.fill);
    if (m_look.borderWidth > 0) {
        // The pen runs along the middle of the border, which lies wholly inside the rectangle.
        const qreal half = m_look.borderWidth / 2.0;
        QPen pen(m_look.border, m_look.borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(RoundedRect(body.adjusted(half, half, -half, -half), m_look.cornerRadius));
    }
    painter.restore();

    const QRect labelRect = TextRect(bodyRect);
    if (GetText().isEmpty() || labelRect.isEmpty())
        return;
    painter.save();
    // Intersecting keeps any clip the painter already has; replacing it could let the label paint
    // outside that clip.
    painter.setClipRect(labelRect, Qt::IntersectClip);
    painter.setFont(GetStyle().m_font.Font());
    painter.setPen(GetStyle().m_textColor);
    painter.drawText(labelRect, Qt::AlignCenter | Qt::TextSingleLine, GetText());
    painter.restore();
}

bool CButtonObject::GetAreaMarkup(QString& markup) const
{
    QString link;
    switch (m_kind) {
    case LinkKind::Web:
        link = QStringLiteral("'%1'").arg(CAreaObject::EscapeAddress(m_address));
        break;
    case LinkKind::Mail:
        link = QStringLiteral("'mailto:%1'").arg(CAreaObject::EscapeAddress(m_address));
        break;
    case LinkKind::Close:
    default:
        // This address leads nowhere; the click acts through the Hide() call in onClick, which
        // both forms of the area carry.
        link = QStringLiteral("javascript:void(0);");
        break;
    }
    const QRect rect = m_rect.normalized();
    // QRect::right() is left + width - 1, so the far edges are computed: left 10 and width 120
    // give 130.
    const QString coords = QStringLiteral("%1,%2,%3,%4")
                               .arg(rect.left())
                               .arg(rect.top())
                               .arg(rect.left() + rect.width())
                               .arg(rect.top() + rect.height());
    const QString alt = QStringLiteral(" alt='%1'").arg(CAreaObject::EscapeAddress(GetText()));
    // A target kept from an earlier web link is left out for other kinds. One arg call takes all
    // the texts, since chained calls would also replace a %1 typed in the label.
    if (m_target.isEmpty() || m_kind != LinkKind::Web)
        markup = QStringLiteral("<area shape='rect' coords='%1'%2 href=%3 onClick='Hide();'>")
                     .arg(coords, alt, link);
    else
        markup = QStringLiteral("<area shape='rect' target=%1 coords='%2'%3 href=%4 onClick='Hide();'>")
                     .arg(m_target, coords, alt, link);
    return true;
}

bool CButtonObject::EditInPlace(ObjectEditHost& canvas, QPoint origin)
{
    // Qualified, because a plain Edit call would open the link dialog instead.
    return CTextObject::Edit(canvas, origin);
}

bool CButtonObject::Edit(ObjectEditHost& canvas, QPoint)
{
    LinkProperties properties;
    properties.kind = m_kind;
    if (m_kind == LinkKind::Mail)
        properties.mailAddress = m_address;
    else
        properties.webAddress = m_address;
    properties.target = m_target;
    properties.linkText = GetText();
    if (!canvas.RunLinkDialog(properties))
        return false;
    m_kind = properties.kind;
    // The label is the link's text: what the visitor reads is what a screen reader says.
    if (!properties.linkText.trimmed().isEmpty())
        SetText(OneLine(properties.linkText));
    // m_address serves both kinds, so the newly chosen kind decides which dialog address is kept;
    // a mail link leaves m_target as it was.
    if (m_kind == LinkKind::Mail) {
        m_address = properties.mailAddress;
    } else {
        m_address = properties.webAddress;
        m_target = properties.target;
    }
    return false;
}

void CButtonObject::EndEdit(bool keep)
{
    // One line before the text object takes it, so that what it draws is what is kept.
    if (keep && GetEditor())
        GetEditor()->SetText(OneLine(GetEditor()->Text()));
    CTextObject::EndEdit(keep);
}
