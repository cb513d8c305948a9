// SPDX-License-Identifier: GPL-3.0-or-later
#include "app/CObjectListBox.h"

#include "model/CDesignObject.h"

#include <QKeyEvent>

#include <QSignalBlocker>
#include <algorithm>

namespace {
// Both InsertObject and ObjectAt use this role, and both must treat the value as a quintptr
// holding the object's address.
constexpr int kObjectRole = Qt::UserRole;
}

CObjectListBox::CObjectListBox(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::SingleSelection);
    setUniformItemSizes(true);
    // Clearing the selection also lands here, but then SelectedObject gives null and nothing is
    // emitted.
    connect(this, &QListWidget::itemSelectionChanged, this, [this] {
        if (CDesignObject* object = SelectedObject())
            emit ObjectSelected(object);
    });
}

void CObjectListBox::AddObject(CDesignObject* object)
{
    InsertObject(object, count());
}

void CObjectListBox::InsertObject(CDesignObject* object, int row)
{
    auto* item = new QListWidgetItem(object->GetName());
    item->setData(kObjectRole, QVariant::fromValue(quintptr(object)));
    // This blocks the widget's own signals but not those of its model, so the view still shows the
    // new entry.
    const QSignalBlocker quiet(this);
    // With three entries, row 7 becomes 3 and appends, and row -1 becomes 0.
    insertItem(std::clamp(row, 0, count()), item);
}

int CObjectListBox::RowOf(const CDesignObject* object) const
{
    // From the end: objects leave the top first when many go at once.
    for (int row = count() - 1; row >= 0; --row) {
        // Addresses are compared; the object itself is not read.
        if (ObjectAt(row) == object)
            return row;
    }
    return -1;
}

void CObjectListBox::RemoveObject(CDesignObject* object)
{
    const int row = RowOf(object);
    if (row < 0)
        return;
    // Taking the current entry can make Qt select a neighbour, which must not look like the user's
    // choice.
    const QSignalBlocker quiet(this);
    // takeItem hands the entry over to the caller, so it is deleted here; the design object is
    // left alone.
    delete takeItem(row);
}

void CObjectListBox::SelectObject(CDesignObject* object)
{
    const QSignalBlocker quiet(this);
    const int row = object ? RowOf(object) : -1;
    if (row < 0) {
        clearSelection();
        // clearSelection keeps the current row, so that is reset separately.
        setCurrentRow(-1);
    } else {
        setCurrentRow(row);
    }
}

void CObjectListBox::RemoveAllObjects()
{
    const QSignalBlocker quiet(this);
    clear();
}

CDesignObject* CObjectListBox::ObjectAt(int row) const
{
    const QListWidgetItem* entry = item(row);
    // item() gives null for a row outside the list, and that becomes a null object.
    return entry ? reinterpret_cast<CDesignObject*>(entry->data(kObjectRole).value<quintptr>()) : nullptr;
}

CDesignObject* CObjectListBox::SelectedObject() const
{
    const QList<QListWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : ObjectAt(row(selected.first()));
}

void CObjectListBox::keyPressEvent(QKeyEvent* event)
{
    // Delete with a modifier falls through to the base class. Without one the key is consumed even
    // when nothing is selected, and the entry stays until RemoveObject is called.
    if (event->key() == Qt::Key_Delete && event->modifiers() == Qt::NoModifier) {
        if (CDesignObject* object = SelectedObject())
            emit DeleteRequested(object);
        event->accept();
        return;
    }
    QListWidget::keyPressEvent(event);
}
