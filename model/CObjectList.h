// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/CDesignObject.h"

#include <memory>
#include <vector>

class CPopupDocument;

// The objects of one document in drawing order: index 0 lies at the bottom. New objects are appended;
// undo puts a removed object back at its old place.
class CObjectList
{
public:
    explicit CObjectList(CPopupDocument* owner) : m_owner(owner) {}
    ~CObjectList() { RemoveAll(); }
    CObjectList(const CObjectList&) = delete;
    CObjectList& operator=(const CObjectList&) = delete;

    // Takes ownership, attaches the object to the owning document and returns its index.
    int Add(std::unique_ptr<CDesignObject> object);
    // Takes ownership at index (clamped to the list), attaching the object to the owning document.
    int Insert(std::unique_ptr<CDesignObject> object, int index);
    // The same for a run of objects, kept in their order; returns where the first one went.
    int InsertRun(std::vector<std::unique_ptr<CDesignObject>> objects, int index);
    // Gives the object back to the caller; null when it is not in the list.
    std::unique_ptr<CDesignObject> Take(CDesignObject* object);
    // Gives back those of objects that are in the list, in list order, in one pass over it.
    std::vector<std::unique_ptr<CDesignObject>> TakeAll(const std::vector<CDesignObject*>& objects);
    int IndexOf(const CDesignObject* object) const;
    CDesignObject* GetAt(int index) const;
    int GetCount() const { return int(m_objects.size()); }
    void RemoveAt(int index);
    void Remove(CDesignObject* object);
    void RemoveAll();

private:
    std::vector<std::unique_ptr<CDesignObject>> m_objects;
    CPopupDocument* m_owner;
};
