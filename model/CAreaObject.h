// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/AreaShape.h"
#include "model/CDesignObject.h"
#include "model/LinkKind.h"

#include <QList>
#include <QPainterPath>

// A link area of the popup's image map that closes the popup, opens a web address or starts a mail
// message. Its outline is its rectangle, the largest circle centred in it, or a polygon whose
// points span it; GetRect is always the bounding rectangle.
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
    // A polygon's points are carried along, scaled, into the new rectangle.
    void SetRect(const QRect& rect) override;
    bool Contains(QPoint point) const override;

    AreaShape GetShape() const { return m_shape; }
    // A polygon's rectangle becomes the one its points span; the others keep theirs and drop points.
    void SetShape(AreaShape shape, const QList<QPoint>& points = {});
    const QList<QPoint>& GetPoints() const { return m_points; }
    // Moves one of a polygon's points; the rectangle follows. False for no such point.
    bool MovePoint(int index, QPoint to);
    // The image map's coords: left, top, right, bottom; centre x, y, radius; or each point's x, y.
    QList<int> GetCoords() const;
    // The outline in picture pixels.
    QPainterPath Outline() const;
    // The rectangle a polygon's points span, each point one of its pixels.
    static QRect SpannedBy(const QList<QPoint>& points);
    // points lying in the pixels of from, carried to the same places in to, scaled along each side:
    // the first and last pixel of a side stay the first and last.
    static QList<QPoint> MapPoints(const QList<QPoint>& points, const QRect& from, const QRect& to);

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
    AreaShape m_shape = AreaShape::Rect;
    QList<QPoint> m_points;
};
