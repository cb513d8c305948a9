// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QListWidget>

class CDesignObject;

// The list of the design's objects, in creation order, each entry naming one object. Changes made
// by the program itself are silent; only the user's own selection changes are reported.
class CObjectListBox : public QListWidget
{
    Q_OBJECT
public:
    explicit CObjectListBox(QWidget* parent = nullptr);

    void AddObject(CDesignObject* object);
    // The entry at row, as undo puts an object back where it was.
    void InsertObject(CDesignObject* object, int row);
    void RemoveObject(CDesignObject* object);
    // Selects the object's entry; with none (or no such entry) nothing is selected.
    void SelectObject(CDesignObject* object);
    void RemoveAllObjects();

    CDesignObject* SelectedObject() const;
    CDesignObject* ObjectAt(int row) const;

signals:
    void ObjectSelected(CDesignObject* object);
    void DeleteRequested(CDesignObject* object);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    int RowOf(const CDesignObject* object) const;
};
