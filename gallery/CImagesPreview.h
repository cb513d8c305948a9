// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "platform/ThumbnailLoader.h"

#include <QFrame>
#include <QHash>
#include <QIcon>
#include <QImage>
#include <QSet>
#include <QString>
#include <QStringList>
#include <QThreadPool>

#include <atomic>
#include <functional>
#include <memory>

class QPainter;
class QPushButton;

// The thumbnail strip of the picture folders across the top panel: pictures side by side, one window
// width at a time, with an arrow button at each end that moves the strip by one picture. A click
// selects a thumbnail; a double click reports its picture through PictureChosen. With the focus, the
// arrow keys, Home and End move the selection and Enter reports it as a double click does. The
// gallery only displays and reports: it never changes the list, the picture files or the design.
//
// Thumbnails exist only as pixels of the strip, an off-screen picture of the client area: a scroll
// or a resize keeps the part of the old strip still in view and decodes only the pictures that come
// into it. Decoding runs on a few worker threads, never on this one: a slot shows its empty frame
// until its picture arrives, and a picture for a slot that has left the strip is dropped.
class CImagesPreview : public QFrame
{
    Q_OBJECT

public:
    // Command ids of the arrow buttons, also kept as their "id" property.
    static constexpr int kScrollRightId = 1004;
    static constexpr int kScrollLeftId = 1005;

    // Pictures decoded at once; each full-size decode of a large picture holds its pixels meanwhile.
    static constexpr int kDecodeThreads = 4;

    // Makes a thumbnail on a worker thread: ThumbnailLoader::LoadThumbnail unless set otherwise.
    using Decoder = std::function<bool(const QString& path, const ThumbnailLoader::TargetSize& targetFor,
                                       QImage& thumbnail, const std::atomic_bool* cancelled)>;

    explicit CImagesPreview(QWidget* parent = nullptr);
    ~CImagesPreview() override;

    void SetDecoder(Decoder decoder) { m_decoder = std::move(decoder); }
    // While held, the decodes asked for wait, in the order asked, until they are let go: the main
    // window holds them until its first paint, which then need not share the processor with them.
    void SetDecodesHeld(bool held);

    // Takes the folder of the pictures and their file names in list order, and clears the selection.
    // Called once, before the first non-empty size: it neither redraws nor scrolls.
    void SetPictureList(const QString& folder, const QStringList& names);
    // The same for pictures from several folders, by full path.
    void SetPictures(const QStringList& paths);
    // A changed list while shown: the selected picture stays selected while it is listed, the strip
    // stays where it was as far as the list still reaches, and every visible slot is drawn again.
    void UpdatePictures(const QStringList& paths);

    // Geometry in client pixels; slot 0 is the leftmost visible one.
    static int SlotCount(int clientWidth);
    static QRect SlotFrameRect(int slot);
    // Where a picture of the given size is drawn; right of its left edge or below its top only for
    // pictures not too narrow or too flat.
    static QRect ThumbnailRect(int slot, QSize pictureSize);

    int SelectedIndex() const { return m_selectedIndex; }
    // Selects a listed picture and scrolls the strip as little as brings it into view.
    void SelectPicture(int index) { SelectAndShow(index); }
    int PictureCount() const { return int(m_picturePaths.size()); }
    QString PicturePath(int index) const { return m_picturePaths.value(index); }
    // The picture at this list index could not be read: its slot shows its name and a broken sign.
    bool IsBroken(int index) const { return m_broken.contains(index); }
    int FirstVisible() const { return m_firstVisible; }
    int VisibleCount() const { return m_visibleCount; }
    QPushButton* LeftButton() const { return m_leftButton; }
    QPushButton* RightButton() const { return m_rightButton; }
    const QImage& Strip() const { return m_strip; }
    // True while a visible slot still waits for its picture.
    bool IsLoading() const { return !m_pending.isEmpty(); }

signals:
    // The file name exactly as listed, without folder, and the path it was listed with.
    void PictureChosen(const QString& fileName, const QString& path);
    // Every visible slot has what it will show.
    void ThumbnailsReady();

public slots:
    void OnScrollRight();
    void OnScrollLeft();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;

private:
    void OnSize(int cx, int cy);
    void OnLButtonDown(QPoint point);
    void OnLButtonDblClk(QPoint point);
    void UpdateArrows();
    void SetSelectedIndex(int index);
    void Scroll(int step);
    // Selects a listed picture and scrolls the strip as little as brings it into view.
    void SelectAndShow(int index);
    void Choose(int index);
    void DrawBrokenSlot(QPainter& painter, int slot, int index);
    void RebuildStrip(int cx, int cy, int oldCount, int newCount, int oldFirst, int newFirst);
    void RequestSlot(QPainter& painter, int slot, int index);
    void OnThumbnailReady(quint64 request, int index, bool loaded, QSize pictureSize,
                          const QImage& thumbnail);
    // Forgets and stops the decodes of pictures no longer in the strip (all of them when everything).
    void DropRequests(bool everything);
    // The list index of the listed slot under a client point, or -1.
    int IndexAt(QPoint point) const;
    QPoint ClientOrigin() const { return contentsRect().topLeft(); }

    int m_selectedIndex = -1;
    QPushButton* m_leftButton = nullptr;
    QPushButton* m_rightButton = nullptr;
    int m_firstVisible = 0;
    int m_visibleCount = 0;
    QStringList m_pictureNames;
    QStringList m_picturePaths;
    QSet<int> m_broken; // by list index
    QIcon m_brokenIcon;
    QImage m_strip;

    struct Request
    {
        quint64 id = 0;
        std::shared_ptr<std::atomic_bool> cancelled;
    };
    QHash<int, Request> m_pending; // by list index
    bool m_decodesHeld = false;
    struct HeldDecode
    {
        std::function<void()> decode;
        int priority = 0;
    };
    QList<HeldDecode> m_heldDecodes;
    quint64 m_lastRequest = 0;
    Decoder m_decoder;
    QThreadPool m_decodePool;
};
