// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CShapeObject.h"

#include "model/CPopupDocument.h"
#include "model/ObjectEditHost.h"
#include "model/ObjectListener.h"
#include "platform/DrawingSurface.h"

#include <QPainterPath>

#include <algorithm>

namespace {

// Paints a shape from its look: a fill and then a border, both traced by the same outline helper,
// so that they agree on the kind of shape. Editing hands a copy of the look to a dialog and stores
// it only when the dialog reports success.
QPainterPath Outline(ShapeKind kind, const QRectF& rect, int radius)
{
    QPainterPath path;
    switch (kind) {
    case ShapeKind::Ellipse:
        path.addEllipse(rect);
        break;
    case ShapeKind::RoundedRectangle: {
        // Half the shorter side is the largest usable radius: in a 120 by 80 rectangle a radius of
        // 50 becomes 40.
        const qreal r = std::min<qreal>(radius, std::min(rect.width(), rect.height()) / 2);
        path.addRoundedRect(rect, r, r);
        break;
    }
    case ShapeKind::Rectangle:
    default:
        path.addRect(rect);
        break;
    }
    return path;
}

} // namespace

CShapeObject::CShapeObject(ObjectListener* listener, CPopupDocument* numbering) : CDesignObject(listener)
{
    if (numbering)
        m_name = numbering->NextShapeName();
    if (Listener())
        Listener()->AddObjectToList(this);
}

void CShapeObject::Draw(bool, DrawingSurface& surface, QPoint origin)
{
    const QRect rect = m_rect.translated(origin).normalized();
    if (rect.isEmpty() || !surface.Touches(rect))
        return;
    QPainter& painter = surface.Painter();
    // The painter is shared through the surface, so the hint, pen and brush set below must not
    // reach the next object.
    painter.save();
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF body(rect);
    QColor fill = m_look.fill;
    // Replaces the alpha of the fill colour; the border keeps its own.
    fill.setAlphaF(m_look.opacity / qreal(ShapeLook::kOpaque));
    if (m_look.opacity > 0)
        painter.fillPath(Outline(m_look.kind, body, m_look.cornerRadius), fill);
    if (m_look.borderWidth > 0) {
        // The pen runs along the middle of the border, which lies wholly inside the rectangle.
        const qreal half = m_look.borderWidth / 2.0;
        QPen pen(m_look.border, m_look.borderWidth);
        pen.setJoinStyle(Qt::MiterJoin);
        painter.setPen(pen);
        painter.setBrush(Qt::NoBrush);
        painter.drawPath(Outline(m_look.kind, body.adjusted(half, half, -half, -half), m_look.cornerRadius));
    }
    painter.restore();
}

bool CShapeObject::Edit(ObjectEditHost& canvas, QPoint)
{
    ShapeLook look = m_look;
    if (canvas.RunShapeDialog(look))
        m_look = look;
    // The look is already stored or left alone, and no editor stays open.
    return false;
}
