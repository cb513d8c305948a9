#include "model/CObjectList.h"

#include <algorithm>

int CObjectList::Add(std::unique_ptr<CDesignObject> object)
{
    object->SetDocument(m_owner);
    m_objects.push_back(std::move(object));
    return GetCount() - 1;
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
    removed.swap(m_objects);
    for (auto& object : removed)
        object.reset();
}
