#pragma once

#include "model/CDesignObject.h"

#include <memory>
#include <vector>

class CPopupDocument;

// The objects of one document in drawing order: index 0 lies at the bottom. Objects are only ever
// appended, so the order is the order of creation.
class CObjectList
{
public:
    explicit CObjectList(CPopupDocument* owner) : m_owner(owner) {}
    ~CObjectList() { RemoveAll(); }
    CObjectList(const CObjectList&) = delete;
    CObjectList& operator=(const CObjectList&) = delete;

    // Takes ownership, attaches the object to the owning document and returns its index.
    int Add(std::unique_ptr<CDesignObject> object);
    CDesignObject* GetAt(int index) const;
    int GetCount() const { return int(m_objects.size()); }
    void RemoveAt(int index);
    void Remove(CDesignObject* object);
    void RemoveAll();

private:
    std::vector<std::unique_ptr<CDesignObject>> m_objects;
    CPopupDocument* m_owner;
};
