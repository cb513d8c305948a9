// SPDX-License-Identifier: GPL-3.0-or-later
// The canvas and the clipboard: copy, cut, paste and duplicate, each one undoable step.

#include "canvas/CDesignWnd.h"

#include "canvas/CanvasHost.h"
#include "model/CDesignObject.h"
#include "model/InsertObjectCommand.h"
#include "model/InsertObjectsCommand.h"
#include "model/RemoveObjectCommand.h"
#include "output/DesignFile.h"
#include "output/Logging.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>

#include <algorithm>

// Puts the selected object on the clipboard as a list of one, in the form that Paste reads back.
// Without a selection the clipboard keeps what it held.
void CDesignWnd::CopySelection()
{
    CDesignObject* selected = m_tracker.GetSelected();
    if (!selected)
        return;
    // Ended before the capture, so that the copied state holds the text typed so far.
    EndEditing(true);
    auto* data = new QMimeData;
    data->setData(kObjectsMimeType, DesignFile::ObjectsToJson({DesignObjectState::Capture(*selected)}));
    // The clipboard takes ownership of data, so it is not deleted here.
    QApplication::clipboard()->setMimeData(data);
}

void CDesignWnd::CutSelection()
{
    CDesignObject* selected = m_tracker.GetSelected();
    if (!selected)
        return;
    CopySelection();
    EndEditing(false);
    // Cleared before the push, because QUndoStack::push runs the command at once and the tracker
    // would otherwise still point to an object that has left the design.
    m_tracker.SetSelected(nullptr);
    m_undoStack.push(new RemoveObjectCommand(m_document, selected, tr("Cut %1").arg(selected->GetName())));
}

// Looks at the type only, not at the content: Paste can still refuse the objects after this
// returned true.
bool CDesignWnd::CanPaste() const
{
    const QMimeData* data = QApplication::clipboard()->mimeData();
    return HasPicture() && data && data->hasFormat(kObjectsMimeType);
}

// The checks all come before the open edit is ended, so a refused paste leaves the edit and the
// design as they were.
void CDesignWnd::Paste()
{
    if (!CanPaste())
        return;
    QList<DesignObjectState> objects;
    // What another program put there under our type is checked like a design file.
    if (!DesignFile::ObjectsFromJson(QApplication::clipboard()->mimeData()->data(kObjectsMimeType),
                                     objects)) {
        qCDebug(lcDesign) << "the clipboard's objects were refused";
        ShowStatusMessage(tr("Nothing was pasted: the objects on the clipboard are damaged or more than %1.")
                              .arg(DesignFile::kMaxObjects));
        return;
    }
    // The code below takes the last copy and needs at least one.
    if (objects.isEmpty())
        return;
    // A design with more could not be opened again.
    if (m_document.Objects().GetCount() + objects.size() > DesignFile::kMaxObjects) {
        // The paste is refused as a whole, not cut down to what would fit.
        qCDebug(lcDesign) << objects.size() << "objects would take the design past its limit";
        ShowStatusMessage(
            tr("Nothing was pasted: a design holds at most %1 objects.").arg(DesignFile::kMaxObjects));
        return;
    }
    EndEditing(true);
    std::vector<std::unique_ptr<CDesignObject>> copies;
    copies.reserve(size_t(objects.size()));
    for (const DesignObjectState& state : objects)
        copies.push_back(MakeCopy(state));
    // Taken before the list moves into the command; the object itself stays at its address, so the
    // pointer can be selected afterwards.
    CDesignObject* last = copies.back().get();
    const QString label =
        copies.size() == 1 ? tr("Paste %1").arg(last->GetName()) : tr("Paste %1 objects").arg(copies.size());
    // One command holds all the copies, so a single undo takes the whole paste back. The index is
    // the current count, which puts them at the end of the list.
    m_undoStack.push(
        new InsertObjectsCommand(m_document, std::move(copies), m_document.Objects().GetCount(), label));
    m_tracker.SetSelected(last);
    viewport()->update();
}

void CDesignWnd::ShowStatusMessage(const QString& text)
{
    if (m_host)
        m_host->ShowStatusMessage(text);
}

// Works like a copy and a paste of one object but goes past the clipboard, whose content stays.
void CDesignWnd::DuplicateSelection()
{
    CDesignObject* selected = m_tracker.GetSelected();
    if (!selected)
        return;
    EndEditing(true);
    std::unique_ptr<CDesignObject> object = MakeCopy(DesignObjectState::Capture(*selected));
    // The label below reads the name through this pointer, as object is given away in the same
    // call.
    CDesignObject* inserted = object.get();
    m_undoStack.push(new InsertObjectCommand(m_document, std::move(object), m_document.Objects().GetCount(),
                                             tr("Duplicate %1").arg(inserted->GetName())));
    m_tracker.SetSelected(inserted);
    viewport()->update();
}

// The copy stands 10 pixels right and down, held inside the picture. In a picture 400 wide, an
// object 100 wide at 295 would go to 305 and is held at 300.
std::unique_ptr<CDesignObject> CDesignWnd::MakeCopy(const DesignObjectState& state)
{
    const QSize picture = m_document.GetPictureSize();
    DesignObjectState copy = state;
    // Inside the picture where it fits; one larger than the picture starts at its edge.
    copy.rect.moveTo(
        std::clamp(state.rect.left() + 10, 0, std::max(0, picture.width() - state.rect.width())),
        std::clamp(state.rect.top() + 10, 0, std::max(0, picture.height() - state.rect.height())));
    // A copy is a new object: it is numbered like one drawn now.
    std::unique_ptr<CDesignObject> object = copy.Create(false);
    m_document.NameNewObject(*object);
    return object;
}
