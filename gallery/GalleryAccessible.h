// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <QAccessibleWidget>
#include <QHash>

class CImagesPreview;

// The picture strip as screen readers see it: a list of every listed picture by its file name, the
// selected one selected (and focused while the strip has the focus), then the two arrow buttons.
class GalleryAccessible : public QAccessibleWidget
{
public:
    explicit GalleryAccessible(CImagesPreview* gallery);
    ~GalleryAccessible() override;

    // Makes this interface for every strip from now on; more calls change nothing.
    static void Install();

    // What the strip tells screen readers. Nothing is sent while none has asked for the strip.
    static void SelectionChanged(CImagesPreview* gallery, int previous);
    static void FocusEntered(CImagesPreview* gallery);
    static void ListChanged(CImagesPreview* gallery);
    // While the strip can still say so: its list goes before the widget does.
    static void GalleryDestroying(CImagesPreview* gallery);

    QString text(QAccessible::Text t) const override;
    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;
    QAccessibleInterface* focusChild() const override;
    QAccessibleInterface* childAt(int x, int y) const override;

    CImagesPreview* Gallery() const;
    QAccessibleInterface* PictureInterface(int index) const;

private:
    static GalleryAccessible* Existing(const CImagesPreview* gallery);
    void ForgetPictures();
    int PictureCount() const;

    // The interface may outlive the widget's pointer: the registry is cleaned by this key.
    const CImagesPreview* m_gallery;
    bool m_listGone = false;
    mutable QHash<int, QAccessible::Id> m_pictures;
};
