// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/AreaShape.h"
#include "model/ButtonLook.h"
#include "model/LinkKind.h"
#include "model/ShapeLook.h"
#include "platform/FontDescription.h"
#include "platform/TextLook.h"

#include <QColor>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QString>

#include <memory>

class CDesignObject;

// Everything that makes one design object what it is, as a plain value: what a saved design, the
// clipboard and undo keep of an object while the object itself may be gone.
struct DesignObjectState
{
    enum class Kind
    {
        Area,
        Text,
        Button,
        Shape,
        Picture
    };

    Kind kind = Kind::Area;
    QString name;
    QRect rect;
    // Link areas and buttons
    LinkKind linkKind = LinkKind::Close;
    QString address;
    QString target;
    QString linkText; // what screen readers say for the area
    AreaShape areaShape = AreaShape::Rect;
    QList<QPoint> points; // a polygon's, in picture pixels
    // Text objects and buttons' labels; line breaks are CR LF pairs.
    QString text;
    FontDescription font;
    QColor textColor = Qt::black;
    ButtonLook look;
    ShapeLook shape;
    // Pictures: the file's own bytes and its name (no folder), which gives the format.
    QByteArray pictureData;
    QString pictureFileName;
    // Text objects: alignment, line spacing, outline and shadow.
    TextLook textLook;

    static DesignObjectState Capture(const CDesignObject& object);
    // A new object of this kind and state, with no listener; without keepName it has no name yet, and
    // the document it enters numbers it.
    std::unique_ptr<CDesignObject> Create(bool keepName) const;
    // Gives object (of the same kind) this state; its name stays.
    void ApplyTo(CDesignObject& object) const;

    friend bool operator==(const DesignObjectState&, const DesignObjectState&) = default;
};
