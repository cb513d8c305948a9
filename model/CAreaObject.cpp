// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CAreaObject.h"

#include "model/CPopupDocument.h"
#include "model/LinkProperties.h"
#include "model/ObjectEditHost.h"
#include "model/ObjectListener.h"
#include "platform/DrawingSurface.h"

#include <QPolygon>
#include <QStringList>

#include <algorithm>
#include <cmath>

// Keeps one link area's outline and link, and turns them into an area element for the image map.
// The bounding rectangle is the base for rectangles and circles, while a polygon's points lead and
// its rectangle is worked out from them, so each change to one side must update the other.
// GetCoords supplies the numbers for the markup, and for a circle also for hit testing and
// drawing, which keeps the three in agreement. Edit passes the link's fields through a dialog and
// leaves the outline alone.
CAreaObject::CAreaObject(ObjectListener* listener, CPopupDocument* numbering) : CDesignObject(listener)
{
    if (numbering)
        m_name = numbering->NextLinkName();
    // Done after naming, so a listener that asks for the name of a numbered area already gets it.
    if (Listener())
        Listener()->AddObjectToList(this);
}

void CAreaObject::Draw(bool designMode, DrawingSurface& surface, QPoint origin)
{
    // The outline is an aid for designing and is not part of the finished picture.
    if (!designMode)
        return;
    if (m_shape == AreaShape::Rect)
        surface.InvertFocusRect(m_rect.translated(origin));
    else
        surface.InvertOutline(Outline().translated(origin));
}

QRect CAreaObject::SpannedBy(const QList<QPoint>& points)
{
    if (points.isEmpty())
        return {};
    int left = points.front().x(), right = left, top = points.front().y(), bottom = top;
    for (const QPoint& point : points) {
        left = std::min(left, point.x());
        right = std::max(right, point.x());
        top = std::min(top, point.y());
        bottom = std::max(bottom, point.y());
    }
    // QRect's corner constructor counts both corners as inside, so points (0,0) and (10,5) span 11
    // by 6 pixels.
    return QRect(QPoint(left, top), QPoint(right, bottom));
}

QList<QPoint> CAreaObject::MapPoints(const QList<QPoint>& points, const QRect& from, const QRect& to)
{
    auto map = [](int value, int oldStart, int oldSize, int newStart, int newSize) {
        // A side one pixel long has no length to scale by, and the division below would be by
        // zero.
        if (oldSize <= 1)
            return newStart;
        // Scaling uses the distance between first and last pixel, one less than the size. From 101
        // pixels at 0 to 201 at 0, 50 becomes 50 * 200 / 100 = 100 and the last pixel, 100,
        // becomes 200.
        return newStart + int(std::lround(double(value - oldStart) * (newSize - 1) / (oldSize - 1)));
    };
    QList<QPoint> mapped;
    mapped.reserve(points.size());
    for (const QPoint& point : points)
        mapped.append({map(point.x(), from.left(), from.width(), to.left(), to.width()),
                       map(point.y(), from.top(), from.height(), to.top(), to.height())});
    return mapped;
}

void CAreaObject::SetRect(const QRect& rect)
{
    // The points are mapped while m_rect still holds the old rectangle they are measured against.
    if (m_shape == AreaShape::Poly && !m_points.isEmpty() && rect != m_rect)
        m_points = MapPoints(m_points, m_rect, rect);
    m_rect = rect;
}

void CAreaObject::SetShape(AreaShape shape, const QList<QPoint>& points)
{
    m_shape = shape;
    if (shape == AreaShape::Poly) {
        m_points = points;
        // Assigned directly, here and in MovePoint: going through SetRect would scale the points
        // that have just been set. No points give a null rectangle.
        m_rect = SpannedBy(points);
    } else {
        m_points.clear();
    }
}

bool CAreaObject::MovePoint(int index, QPoint to)
{
    // A refused move leaves points and rectangle untouched.
    if (m_shape != AreaShape::Poly || index < 0 || index >= m_points.size())
        return false;
    m_points[index] = to;
    m_rect = SpannedBy(m_points);
    return true;
}

QList<int> CAreaObject::GetCoords() const
{
    switch (m_shape) {
    // A 100 by 25 area at 0,0 gives centre 50,12 and radius (25 - 1) / 2 = 12, covering rows 0 to
    // 24.
    case AreaShape::Circle:
        // The circle's pixels, centre plus and minus the radius, stay inside the rectangle.
        return {m_rect.left() + m_rect.width() / 2, m_rect.top() + m_rect.height() / 2,
                std::max(0, (std::min(m_rect.width(), m_rect.height()) - 1) / 2)};
    case AreaShape::Poly: {
        QList<int> coords;
        for (const QPoint& point : m_points)
            coords << point.x() << point.y();
        return coords;
    }
    case AreaShape::Rect:
    default:
        // Right and bottom are one past the last pixel, unlike QRect::right() and bottom(): 100 by
        // 25 at 10,20 gives 10,20,110,45.
        return {m_rect.left(), m_rect.top(), m_rect.left() + m_rect.width(), m_rect.top() + m_rect.height()};
    }
}

bool CAreaObject::Contains(QPoint point) const
{
    switch (m_shape) {
    case AreaShape::Circle: {
        const QList<int> c = GetCoords();
        // Squares are taken in 64 bits, as a distance of 50000 squared no longer fits an int.
        // Points exactly on the radius count as inside.
        const qint64 dx = point.x() - c[0], dy = point.y() - c[1];
        return dx * dx + dy * dy <= qint64(c[2]) * c[2];
    }
    case AreaShape::Poly:
        // Under the odd-even rule, a part that a self-crossing outline covers twice is outside.
        return QPolygon(m_points).containsPoint(point, Qt::OddEvenFill);
    case AreaShape::Rect:
    default:
        return m_rect.contains(point);
    }
}

QPainterPath CAreaObject::Outline() const
{
    QPainterPath path;
    if (m_shape == AreaShape::Circle) {
        const QList<int> c = GetCoords();
        path.addEllipse(QPointF(c[0], c[1]), c[2], c[2]);
    } else if (m_shape == AreaShape::Poly) {
        path.addPolygon(QPolygonF(QPolygon(m_points)));
        // Adding a polygon leaves the path open; closing it draws the side from the last point
        // back to the first.
        path.closeSubpath();
    } else {
        path.addRect(m_rect);
    }
    return path;
}

QString CAreaObject::EscapeAddress(const QString& address)
{
    QString escaped;
    escaped.reserve(address.size());
    // Walking whole code points rather than UTF-16 units gives a character outside the basic plane
    // one reference: U+1F600 becomes &#128512;, not two surrogate halves.
    for (const char32_t c : address.toUcs4()) {
        switch (c) {
        case '&':
            // Ampersands are escaped too, so text must come in raw and pass through once: an
            // existing &amp; would turn into &amp;amp;.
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
    // A closing area leads nowhere; the onClick, which the other kinds carry as well, does the
    // hiding.
    default:
        link = QStringLiteral("javascript:void(0);");
        break;
    }
    QStringList numbers;
    for (const int value : GetCoords())
        numbers << QString::number(value);
    const QString coords = numbers.join(QLatin1Char(','));
    const QString shape = m_shape == AreaShape::Circle ? QStringLiteral("circle")
                          : m_shape == AreaShape::Poly ? QStringLiteral("poly")
                                                       : QStringLiteral("rect");
    // Without a link text the element keeps its old bytes, so designs that never set one publish
    // the same map as before.
    const QString alt =
        m_linkText.isEmpty() ? QString() : QStringLiteral(" alt='%1'").arg(EscapeAddress(m_linkText));
    if (m_target.isEmpty())
        markup = QStringLiteral("<area shape='%1' coords='%2'%3 href=%4 onClick='Hide();'>")
                     .arg(shape, coords, alt, link);
    else
        markup = QStringLiteral("<area shape='%1' target=%2 coords='%3'%4 href=%5 onClick='Hide();'>")
                     .arg(shape, m_target, coords, alt, link);
    return true;
}

bool CAreaObject::Edit(ObjectEditHost& canvas, QPoint)
{
    LinkProperties properties;
    properties.kind = m_kind;
    // One field holds the address for all kinds, so the kind decides which dialog field it fills.
    // A closing area's address travels as the web address and so survives the dialog.
    if (m_kind == LinkKind::Mail)
        properties.mailAddress = m_address;
    else
        properties.webAddress = m_address;
    properties.target = m_target;
    properties.linkText = m_linkText;

    // The dialog works on a copy, so the area stays as it was unless the call returns true.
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
    // The result is the same whether the dialog was accepted or not, so callers cannot read from
    // it if the link changed.
    return false;
}
