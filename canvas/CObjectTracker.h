// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "canvas/TrackerHit.h"
#include "canvas/ViewZoom.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>

#include <functional>
#include <optional>

class CDesignObject;
class CPopupDocument;
class CanvasHost;
class QPainter;

// The canvas's selection: at most one object, drawn as an inverted frame with eight sizing handles (a
// polygon area has a handle on each of its points besides, and its sizing handles stand further out),
// moved and resized by the mouse and kept inside the picture at 12 x 12 pixels or more. Points and
// the frame are in view coordinates (the picture scaled by the zoom, its top-left corner at 0,0), so
// the handles keep their size on the screen; the object itself moves by whole picture pixels.
class CObjectTracker
{
public:
    // Neither is owned; host may be null.
    CObjectTracker(CPopupDocument* document, CanvasHost* host);
    CObjectTracker(const CObjectTracker&) = delete;
    CObjectTracker& operator=(const CObjectTracker&) = delete;

    // Both report the new selection, also none, to the host.
    void Select(int index);
    void SetSelected(CDesignObject* object);
    CDesignObject* GetSelected() const { return m_selected; }
    // Hears every report besides the host, as the canvas's screen reader interface does.
    void SetSelectionObserver(std::function<void(CDesignObject*)> observer)
    {
        m_observer = std::move(observer);
    }

    void SetZoom(const ViewZoom& zoom) { m_zoom = zoom; }
    const ViewZoom& Zoom() const { return m_zoom; }

    // The selected object's rectangle in the view grown by 3 on every side (a polygon's by 9); empty
    // and false without selection.
    bool GetFrameRect(QRect& frame) const;
    // The 6 x 6 square of a handle; frame is left as it was without selection or for Move and None.
    void GetHandleRect(TrackerHit hit, QRect& handle) const;
    TrackerHit HitTest(QPoint point) const;
    // The polygon point whose handle is under point, -1 for none; the last drawn wins.
    int PointAt(QPoint point) const;
    // The point being dragged while the hit is Point.
    int GetPointIndex() const { return m_pointIndex; }

    bool BeginTrack(QPoint point);
    // keepProportions (Shift held) resizes to the width and height in the proportions the object had
    // when the drag began.
    void Track(QPoint point, bool keepProportions = false);
    void EndTrack() { m_tracking = false; }
    // The mouse was taken away: the object keeps the rectangle it has reached.
    void CancelTrack() { m_tracking = false; }
    bool IsTracking() const { return m_tracking; }
    TrackerHit GetHit() const { return m_hit; }

    // Keeps the edges being dragged (by the current hit) inside the picture and 12 pixels apart;
    // rect is in picture pixels.
    void Constrain(QRect& rect) const;

    // Inverts the handles and the outline with the view's top-left corner at origin, so drawing
    // twice at the same place restores the pixels.
    void Draw(QPainter& painter, QPoint origin) const;

    // A sizing cursor over a handle, or that of the grabbed handle while tracking.
    std::optional<Qt::CursorShape> GetCursor(QPoint point) const;

    // What the frame and the handles do to a pixel: its channels' second bits flipped.
    static constexpr unsigned kFrameMask = 0x00404040u;
    static constexpr int kFrameMargin = 3;
    static constexpr int kHandleSize = 6;
    // A handle further out, so that a polygon's sizing handles never cover the handles of its points,
    // which lie on its rectangle's sides.
    static constexpr int kPolygonFrameMargin = kFrameMargin + kHandleSize;
    static constexpr int kMinimumSize = 12;

private:
    void Report() const;
    // A polygon area's points in the view, or none for any other object.
    QList<QPoint> ViewPoints() const;
    // The sizing handle under point, or Move.
    TrackerHit SizingHandleAt(QPoint point) const;
    QRegion HandleRegion(QPoint origin) const;

    TrackerHit m_hit = TrackerHit::None;
    int m_pointIndex = -1;
    bool m_tracking = false;
    // In picture pixels.
    QPoint m_grabOffset;
    QSize m_startSize;
    // A polygon's points and rectangle when the drag began: every step of a resize scales them anew,
    // so that points drawn together by a small rectangle part again in a larger one.
    QList<QPoint> m_startPoints;
    QRect m_startRect;
    ViewZoom m_zoom;
    CPopupDocument* m_document;
    CDesignObject* m_selected = nullptr;
    CanvasHost* m_host;
    std::function<void(CDesignObject*)> m_observer;
};
