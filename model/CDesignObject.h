// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/TextStyle.h"

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

class CPopupDocument;
class DrawingSurface;
class ObjectEditHost;
class ObjectListener;

// Something placed on the popup picture. Rectangles are picture pixels, origin at the picture's
// top-left pixel. The base versions of the virtual operations do nothing.
class CDesignObject
{
public:
    explicit CDesignObject(ObjectListener* listener);
    virtual ~CDesignObject();
    CDesignObject(const CDesignObject&) = delete;
    CDesignObject& operator=(const CDesignObject&) = delete;

    QRect GetRect() const { return m_rect; }
    // Objects whose outline is not their rectangle follow it when it moves or is resized.
    virtual void SetRect(const QRect& rect) { m_rect = rect; }
    // What a click at point (picture pixels) hits; by default the whole rectangle.
    virtual bool Contains(QPoint point) const { return m_rect.contains(point); }
    CPopupDocument* GetDocument() const { return m_document; }
    void SetDocument(CPopupDocument* document) { m_document = document; }
    QString GetAddress() const { return m_address; }

    // origin is where the picture's top-left corner lies on the surface.
    virtual void Draw(bool designMode, DrawingSurface& surface, QPoint origin) = 0;
    virtual QString GetName() const = 0;
    // A restored or pasted object takes its name from elsewhere.
    virtual void SetName(const QString& name);
    virtual bool GetAreaMarkup(QString& markup) const;
    // origin is the canvas position of the picture's top-left corner. True when an edit stays open.
    virtual bool Edit(ObjectEditHost& canvas, QPoint origin);
    // The edit that follows the object's creation on the canvas and the keyboard's edit: its text typed
    // in place where it has one; Edit unless the kind differs.
    virtual bool EditInPlace(ObjectEditHost& canvas, QPoint origin) { return Edit(canvas, origin); }
    virtual void EndEdit(bool keep);
    virtual void ApplyStyle(TextStyle style);
    virtual bool SupportsStyle(TextStyle style) const;
    virtual bool IsStyleOn(TextStyle style) const;
    virtual QString GetFaceName() const;
    virtual void SetFaceName(const QString& name);
    virtual int GetPointSize() const;
    virtual void SetPointSize(int points);
    virtual QSize GetDefaultSize() const;

    // Objects made by the canvas are listed when they enter the document, not while they are built:
    // they are built without a listener and given it here.
    void SetListener(ObjectListener* listener) { m_listener = listener; }

protected:
    ObjectListener* Listener() const { return m_listener; }

    QRect m_rect;
    QString m_address;
    CPopupDocument* m_document = nullptr;

private:
    ObjectListener* m_listener;
};
