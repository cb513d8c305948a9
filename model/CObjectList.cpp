/*
 * Keeps a document's objects in a vector of owning pointers whose order is the drawing order. Add
 * and Insert attach an object to the document before storing it; Take hands ownership back, while
 * the Remove methods destroy. Lookups compare addresses, not contents.
 */
#include "model/CObjectList.h"

#include <algorithm>

int CObjectList::Add(std::unique_ptr<CDesignObject> object)
{
    object->SetDocument(m_owner);
    m_objects.push_back(std::move(object));
    return GetCount() - 1;
}

int CObjectList::Insert(std::unique_ptr<CDesignObject> object, int index)
{
    // With three objects, index 9 becomes 3 and appends, and -1 becomes 0. The caller gets the
    // index really used.
    index = std::clamp(index, 0, GetCount());
    object->SetDocument(m_owner);
    m_objects.insert(m_objects.begin() + index, std::move(object));
    return index;
}

int CObjectList::IndexOf(const CDesignObject* object) const
{
    const auto found = std::find_if(m_objects.begin(), m_objects.end(),
                                    [object](const auto& entry) { return entry.get() == object; });
    return found == m_objects.end() ? -1 : int(found - m_objects.begin());
}

std::unique_ptr<CDesignObject> CObjectList::Take(CDesignObject* object)
{
    const int index = IndexOf(object);
    if (index < 0)
        return nullptr;
    // The move leaves a null entry behind, so the erase must follow at once. The object still
    // points to its document; CPopupDocument::TakeObject clears that.
    std::unique_ptr<CDesignObject> taken = std::move(m_objects[size_t(index)]);
    m_objects.erase(m_objects.begin() + index);
    return taken;
}

CDesignObject* CObjectList::GetAt(int index) const
{
    if (index < 0 || index >= GetCount())
        return nullptr;
    return m_objects[size_t(index)].get();
}

void CObjectList::RemoveAt(int index)
{
    if (index < 0 || index >= GetCount())
        return;
    // Take the object out first, so that the list is consistent while it is destroyed.
    std::unique_ptr<CDesignObject> removed = std::move(m_objects[size_t(index)]);
    m_objects.erase(m_objects.begin() + index);
}

void CObjectList::Remove(CDesignObject* object)
{
    const auto found = std::find_if(m_objects.begin(), m_objects.end(),
                                    [object](const auto& entry) { return entry.get() == object; });
    if (found != m_objects.end())
        RemoveAt(int(found - m_objects.begin()));
}

void CObjectList::RemoveAll()
{
    // Bottom first, as removing the first entry until none is left would.
    std::vector<std::unique_ptr<CDesignObject>> removed;
    // After the swap the list is already empty for any code that a destructor runs.
    removed.swap(m_objects);
    for (auto& object : removed)
        object.reset();
}
