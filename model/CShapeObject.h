// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/CDesignObject.h"
#include "model/ShapeLook.h"

// A rectangle, rounded rectangle or ellipse painted into the popup picture, behind or in front of the
// other objects by its place in the list.
class CShapeObject : public CDesignObject
{
public:
    // A document given numbers the object as its next shape; otherwise it is named when it enters one.
    explicit CShapeObject(ObjectListener* listener = nullptr, CPopupDocument* numbering = nullptr);

    void Draw(bool designMode, DrawingSurface& surface, QPoint origin) override;
    QString GetName() const override { return m_name; }
    void SetName(const QString& name) override { m_name = name; }
    // The look dialog.
    bool Edit(ObjectEditHost& canvas, QPoint origin) override;
    // A new shape takes the default look at once; nothing asks.
    bool EditInPlace(ObjectEditHost&, QPoint) override { return false; }
    QSize GetDefaultSize() const override { return {120, 80}; }

    const ShapeLook& GetLook() const { return m_look; }
    void SetLook(const ShapeLook& look) { m_look = look; }

private:
    ShapeLook m_look;
    QString m_name;
};
