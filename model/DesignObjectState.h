#pragma once

#include "model/LinkKind.h"
#include "platform/FontDescription.h"
#include "platform/TextLook.h"

#include <QColor>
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
        Text
    };

    Kind kind = Kind::Area;
    QString name;
    QRect rect;
    // Link areas
    LinkKind linkKind = LinkKind::Close;
    QString address;
    QString target;
    QString linkText; // what screen readers say for the area
    // Text objects; line breaks are CR LF pairs.
    QString text;
    FontDescription font;
    QColor textColor = Qt::black;
    TextLook look;

    static DesignObjectState Capture(const CDesignObject& object);
    // A new object of this kind and state, with no listener; without keepName it has no name yet, and
    // the document it enters numbers it.
    std::unique_ptr<CDesignObject> Create(bool keepName) const;
    // Gives object (of the same kind) this state; its name stays.
    void ApplyTo(CDesignObject& object) const;

    friend bool operator==(const DesignObjectState&, const DesignObjectState&) = default;
};
