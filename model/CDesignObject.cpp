// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CDesignObject.h"

// Supplies the neutral answers an object gives for what its kind does not override: no link area,
// no edit left open, no text style, an empty face name and a point size of 0. Callers can
// therefore use any object through the base class.
CDesignObject::CDesignObject(ObjectListener* listener) : m_listener(listener) {}

CDesignObject::~CDesignObject() = default;

bool CDesignObject::GetAreaMarkup(QString&) const
{
    return false;
}

bool CDesignObject::Edit(ObjectEditHost&, QPoint)
{
    return false;
}

void CDesignObject::SetName(const QString&) {}

void CDesignObject::EndEdit(bool) {}

void CDesignObject::ApplyStyle(TextStyle) {}

bool CDesignObject::SupportsStyle(TextStyle) const
{
    return false;
}

bool CDesignObject::IsStyleOn(TextStyle) const
{
    return false;
}

QString CDesignObject::GetFaceName() const
{
    return {};
}

void CDesignObject::SetFaceName(const QString&) {}

int CDesignObject::GetPointSize() const
{
    return 0;
}

void CDesignObject::SetPointSize(int) {}

QSize CDesignObject::GetDefaultSize() const
{
    return {20, 20};
}
