// SPDX-License-Identifier: GPL-3.0-or-later
#include "gallery/GalleryAccessible.h"

#include "gallery/CImagesPreview.h"
#include "gallery/GalleryPictureAccessible.h"

#include <QCoreApplication>

#include <utility>

namespace {

// The strips whose interface a screen reader has asked for.
QHash<const CImagesPreview*, GalleryAccessible*>& Registry()
{
    // Entries are plain pointers that own nothing: the constructor adds one, and the destructor or
    // GalleryDestroying takes it out.
    static QHash<const CImagesPreview*, GalleryAccessible*> registry;
    return registry;
}

QAccessibleInterface* GalleryFactory(const QString& className, QObject* object)
{
    // Qt tries the factories with the object's class name and then with those of its base classes,
    // so a class derived from the strip arrives here under this name too. Null leaves the object
    // to other factories.
    if (className != QLatin1String("CImagesPreview"))
        return nullptr;
    auto* gallery = qobject_cast<CImagesPreview*>(object);
    return gallery ? new GalleryAccessible(gallery) : nullptr;
}

void Send(QAccessibleInterface* iface, QAccessible::Event type)
{
    QAccessibleEvent event(iface, type);
    QAccessible::updateAccessibility(&event);
}

void SendSelectedState(QAccessibleInterface* iface)
{
    // The flags in a change event say which states changed, not their new values. One event
    // therefore serves both the picture losing the selection and the one gaining it.
    QAccessible::State changed;
    changed.selected = true;
    changed.focused = true;
    QAccessibleStateChangeEvent event(iface, changed);
    QAccessible::updateAccessibility(&event);
}

} // namespace

GalleryAccessible::GalleryAccessible(CImagesPreview* gallery)
    : QAccessibleWidget(gallery, QAccessible::List), m_gallery(gallery)
{
    Registry().insert(gallery, this);
}

GalleryAccessible::~GalleryAccessible()
{
    // A later interface for the same strip replaces the entry under that key, so only an entry
    // that still points here is removed.
    if (Existing(m_gallery) == this)
        Registry().remove(m_gallery);
    ForgetPictures();
}

void GalleryAccessible::GalleryDestroying(CImagesPreview* gallery)
{
    if (GalleryAccessible* self = Existing(gallery)) {
        // Taken out first, so that later notices for this strip find no interface. From m_listGone
        // on, PictureCount answers 0 and the strip is no longer asked about its list, though this
        // object may live on.
        Registry().remove(gallery);
        self->ForgetPictures();
        self->m_listGone = true;
    }
}

int GalleryAccessible::PictureCount() const
{
    return m_listGone ? 0 : Gallery()->PictureCount();
}

void GalleryAccessible::Install()
{
    static const bool installed = [] {
        QAccessible::installFactory(GalleryFactory);
        return true;
    }();
    static_cast<void>(installed);
}

GalleryAccessible* GalleryAccessible::Existing(const CImagesPreview* gallery)
{
    return Registry().value(gallery, nullptr);
}

CImagesPreview* GalleryAccessible::Gallery() const
{
    // The cast holds because the constructor accepts nothing but a CImagesPreview.
    return static_cast<CImagesPreview*>(widget());
}

QString GalleryAccessible::text(QAccessible::Text t) const
{
    const QString own = QAccessibleWidget::text(t);
    // An accessible name set on the widget itself wins over this default.
    if (t == QAccessible::Name && own.isEmpty())
        return QCoreApplication::translate("GalleryAccessible", "Background pictures");
    return own;
}

int GalleryAccessible::childCount() const
{
    return PictureCount() + QAccessibleWidget::childCount();
}

QAccessibleInterface* GalleryAccessible::child(int index) const
{
    const int pictures = PictureCount();
    if (index < 0)
        return nullptr;
    if (index < pictures)
        return PictureInterface(index);
    // Widget children follow the pictures: with 10 pictures, index 11 is widget child 1.
    // indexOfChild does the same sum backwards.
    return QAccessibleWidget::child(index - pictures);
}

int GalleryAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    if (!child)
        return -1;
    // An item whose place is past the end of a shortened list has no index any more.
    if (const auto* picture = dynamic_cast<const GalleryPictureAccessible*>(child))
        return picture->Index() < PictureCount() ? picture->Index() : -1;
    const int widget = QAccessibleWidget::indexOfChild(child);
    return widget < 0 ? -1 : PictureCount() + widget;
}

QAccessibleInterface* GalleryAccessible::focusChild() const
{
    if (!m_listGone && Gallery()->hasFocus() && Gallery()->SelectedIndex() >= 0)
        return PictureInterface(Gallery()->SelectedIndex());
    return QAccessibleWidget::focusChild();
}

QAccessibleInterface* GalleryAccessible::childAt(int x, int y) const
{
    for (int i = 0; i < PictureCount(); ++i) {
        QAccessibleInterface* picture = PictureInterface(i);
        // Pictures scrolled out of view have an empty rectangle, which contains no point.
        if (picture && picture->rect().contains(x, y))
            return picture;
    }
    return QAccessibleWidget::childAt(x, y);
}

// Items are made on first request and registered with Qt, which then owns them. Only their ids are
// kept, so asking again for an index gives the same object until ForgetPictures.
QAccessibleInterface* GalleryAccessible::PictureInterface(int index) const
{
    if (index < 0 || index >= PictureCount())
        return nullptr;
    if (const auto known = m_pictures.constFind(index); known != m_pictures.constEnd())
        return QAccessible::accessibleInterface(*known);
    auto* iface = new GalleryPictureAccessible(Gallery(), index);
    m_pictures.insert(index, QAccessible::registerAccessibleInterface(iface));
    return iface;
}

void GalleryAccessible::ForgetPictures()
{
    // This deletes the items, so a pointer got from PictureInterface must not be kept across a
    // list change.
    for (const QAccessible::Id id : std::as_const(m_pictures))
        QAccessible::deleteAccessibleInterface(id);
    m_pictures.clear();
}

// To be called once the strip holds its new selection. A previous of -1, or one past the end, gets
// no interface and so no event.
void GalleryAccessible::SelectionChanged(CImagesPreview* gallery, int previous)
{
    GalleryAccessible* self = Existing(gallery);
    if (!self || previous == gallery->SelectedIndex())
        return;
    if (QAccessibleInterface* before = self->PictureInterface(previous))
        SendSelectedState(before);
    QAccessibleInterface* now = self->PictureInterface(gallery->SelectedIndex());
    if (!now)
        return;
    SendSelectedState(now);
    Send(now, QAccessible::Selection);
    // Without this check a selection made while the keyboard is elsewhere would announce a focus
    // the strip does not have.
    if (gallery->hasFocus())
        Send(now, QAccessible::Focus);
}

void GalleryAccessible::FocusEntered(CImagesPreview* gallery)
{
    if (GalleryAccessible* self = Existing(gallery)) {
        if (QAccessibleInterface* selected = self->PictureInterface(gallery->SelectedIndex()))
            Send(selected, QAccessible::Focus);
    }
}

void GalleryAccessible::ListChanged(CImagesPreview* gallery)
{
    if (GalleryAccessible* self = Existing(gallery)) {
        // Items are known by their place in the list, which now holds other pictures.
        self->ForgetPictures();
        // Sent after the old items are gone, so a reader that asks for the children in response
        // gets new ones.
        Send(self, QAccessible::ObjectReorder);
    }
}
