// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QRect>

class CDesignObject;

// What a document tells the view that shows it when its object list or an object changes, so that the
// view re-composes only where something changed and keeps its lists and selection in step.
class DocumentObserver
{
public:
    virtual ~DocumentObserver() = default;

    // After object entered the list at index.
    virtual void ObjectInserted(CDesignObject* object, int index) = 0;
    // Before object leaves the list; it is still whole.
    virtual void ObjectRemoving(CDesignObject* object) = 0;
    // After the composition under rect (picture coordinates) became stale.
    virtual void AreaChanged(const QRect& rect) = 0;
    // After an object's content or style changed, with the area already reported.
    virtual void ObjectChanged(CDesignObject* object) = 0;
};
