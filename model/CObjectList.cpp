// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CObjectList.h"

#include <algorithm>
#include <iterator>
#include <unordered_set>

// Owns a document's objects in a vector whose order is the drawing order. Adding sets the object's
// document before storing it, so a null object must not be passed. Taking hands ownership back but
// leaves that document pointer set; CPopupDocument clears it afterwards. Removing empties the
// object's place before destroying it, so a destructor that looks at the list no longer finds it
// there.
int CObjectList::Add(std::unique_ptr<CDesignObject> object)
{
    object->SetDocument(m_owner);
    m_objects.push_back(std::move(object));
    return GetCount() - 1;
}

int CObjectList::Insert(std::unique_ptr<CDesignObject> object, int index)
{
    index = std::clamp(index, 0, GetCount());
    object->SetDocument(m_owner);
    m_objects.insert(m_objects.begin() + index, std::move(object));
    return index;
}

int CObjectList::InsertRun(std::vector<std::unique_ptr<CDesignObject>> objects, int index)
{
    // With three entries, index 9 becomes 3 and appends, while -1 becomes 0 and goes to the
    // bottom.
    index = std::clamp(index, 0, GetCount());
    for (const auto& object : objects)
        object->SetDocument(m_owner);
    m_objects.insert(m_objects.begin() + index, std::make_move_iterator(objects.begin()),
                     std::make_move_iterator(objects.end()));
    return index;
}

std::vector<std::unique_ptr<CDesignObject>> CObjectList::TakeAll(const std::vector<CDesignObject*>& objects)
{
    // The set makes each lookup cheap and absorbs duplicates; pointers that are not in the list
    // simply match nothing.
    const std::unordered_set<const CDesignObject*> wanted(objects.begin(), objects.end());
    std::vector<std::unique_ptr<CDesignObject>> taken;
    std::vector<std::unique_ptr<CDesignObject>> kept;
    kept.reserve(m_objects.size());
    // Each entry moves to exactly one of the two vectors, so both keep the list's order whatever
    // order the caller used.
    for (auto& entry : m_objects)
        (wanted.count(entry.get()) ? taken : kept).push_back(std::move(entry));
    m_objects.swap(kept);
    return taken;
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
    // The swap leaves the list empty before the first object is destroyed.
    removed.swap(m_objects);
    for (auto& object : removed)
        object.reset();
}
