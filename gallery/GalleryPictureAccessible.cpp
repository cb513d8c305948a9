// SPDX-License-Identifier: GPL-3.0-or-later
#include "gallery/GalleryPictureAccessible.h"

#include "gallery/CImagesPreview.h"

#include <QFileInfo>
#include <QWindow>

// Answers a screen reader's questions about one place in the strip, holding just a guarded pointer
// to the strip and an index. Text, position and state are read from the strip at each call, so
// they follow selection and scrolling by themselves. isValid has to pass before IsVisible is
// asked, since that uses the strip unchecked.
GalleryPictureAccessible::GalleryPictureAccessible(CImagesPreview* gallery, int index)
    : m_gallery(gallery), m_index(index)
{}

bool GalleryPictureAccessible::isValid() const
{
    return m_gallery && m_index < m_gallery->PictureCount();
}

QWindow* GalleryPictureAccessible::window() const
{
    // The native window belongs to the top-level widget, so that one is asked rather than the
    // strip.
    return m_gallery ? m_gallery->window()->windowHandle() : nullptr;
}

QAccessibleInterface* GalleryPictureAccessible::parent() const
{
    return m_gallery ? QAccessible::queryAccessibleInterface(m_gallery.data()) : nullptr;
}

QString GalleryPictureAccessible::text(QAccessible::Text t) const
{
    if (!isValid())
        return {};
    switch (t) {
    case QAccessible::Name:
        return QFileInfo(m_gallery->PicturePath(m_index)).fileName();
    case QAccessible::Description:
        if (m_gallery->IsBroken(m_index))
            return tr("Picture %1 of %2, cannot be read").arg(m_index + 1).arg(m_gallery->PictureCount());
        return tr("Picture %1 of %2").arg(m_index + 1).arg(m_gallery->PictureCount());
    default:
        return {};
    }
}

bool GalleryPictureAccessible::IsVisible() const
{
    // With 4 as the first visible and 5 shown, indexes 4 to 8 are in view and 9 is not.
    return m_index >= m_gallery->FirstVisible() &&
           m_index < m_gallery->FirstVisible() + m_gallery->VisibleCount();
}

QRect GalleryPictureAccessible::rect() const
{
    if (!isValid() || !IsVisible())
        return {};
    // Slots count from the first visible picture: index 6 with 4 first is slot 2. The frame's
    // offset is added before mapping, as accessibility works in screen coordinates.
    const QRect slot = CImagesPreview::SlotFrameRect(m_index - m_gallery->FirstVisible())
                           .translated(m_gallery->contentsRect().topLeft());
    return QRect(m_gallery->mapToGlobal(slot.topLeft()), slot.size());
}

QAccessible::State GalleryPictureAccessible::state() const
{
    QAccessible::State state;
    if (!isValid())
        return state;
    state.focusable = true;
    state.selectable = true;
    state.selected = m_gallery->SelectedIndex() == m_index;
    state.focused = state.selected && m_gallery->hasFocus();
    state.offscreen = !IsVisible();
    return state;
}

void* GalleryPictureAccessible::interface_cast(QAccessible::InterfaceType type)
{
    // The action base lies at its own address inside the object, so the cast must happen before
    // the type is lost in void*.
    if (type == QAccessible::ActionInterface)
        return static_cast<QAccessibleActionInterface*>(this);
    return nullptr;
}

QStringList GalleryPictureAccessible::actionNames() const
{
    return {setFocusAction()};
}

void GalleryPictureAccessible::doAction(const QString& actionName)
{
    if (isValid() && actionName == setFocusAction()) {
        // Focus comes first because GalleryAccessible::SelectionChanged reports a focused picture
        // only if the strip already has the focus.
        m_gallery->setFocus(Qt::OtherFocusReason);
        m_gallery->SelectPicture(m_index);
    }
}
