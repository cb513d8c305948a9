// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "canvas/CObjectTracker.h"
#include "canvas/DesignTool.h"
#include "canvas/ViewZoom.h"
#include "model/AreaShape.h"
#include "model/CPopupDocument.h"
#include "model/DesignObjectState.h"
#include "model/DocumentObserver.h"
#include "model/ObjectEditHost.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRegion>
#include <QUndoStack>

#include <functional>
#include <memory>
#include <optional>

class CAreaObject;
class CDesignObject;
class CTextObject;
class CanvasHost;
class QScrollBar;
struct DesignData;
struct LinkProperties;

// The editing surface: shows the design at the scroll origin and zoom, and turns the mouse and the
// Delete key into selecting, moving, resizing, creating, editing and deleting objects. Window
// coordinates are the viewport's; a window point is the view point (the picture point scaled by the
// zoom) plus m_origin.
class CDesignWnd : public QAbstractScrollArea, public ObjectEditHost, public DocumentObserver
{
    Q_OBJECT
public:
    // Runs the link properties dialog modally; true when it ended with OK.
    using LinkDialogRunner = std::function<bool(LinkProperties&)>;
    // Runs the button look dialog modally; true when it ended with OK.
    using ButtonLookRunner = std::function<bool(ButtonLook&)>;
    using ShapeLookRunner = std::function<bool(ShapeLook&)>;
    // Makes a visible in-place editor over rect (window coordinates) with font scaled to the zoom;
    // null when none could be made.
    using TextEditorFactory =
        std::function<std::unique_ptr<InPlaceEditor>(CTextObject&, const QRect&, const QFont&)>;

    // host may be null; it is not owned.
    explicit CDesignWnd(CanvasHost* host, QWidget* parent = nullptr);
    ~CDesignWnd() override;

    // A polygon being placed is dropped when the tool changes.
    void SetTool(DesignTool tool);
    DesignTool GetTool() const { return m_tool; }
    // The outline the area tool draws: a rectangle or circle by dragging, a polygon by a click for
    // each point, closed by a double-click or Enter and dropped by Esc.
    void SetAreaShape(AreaShape shape) { m_areaShape = shape; }
    AreaShape GetAreaShape() const { return m_areaShape; }
    // The points of a polygon being placed, in picture pixels.
    const QList<QPoint>& PolygonPoints() const { return m_polygon; }
    bool HasPicture() const { return m_document.HasPicture(); }
    CPopupDocument& GetDocument() { return m_document; }
    const CPopupDocument& GetDocument() const { return m_document; }
    CDesignObject* GetSelectedObject() const { return m_tracker.GetSelected(); }

    // Starts a new design on the picture at path; the old objects are gone, unsaved. A picture that
    // cannot be read leaves the design as it was, with error saying why.
    [[nodiscard]] bool ChangePicture(const QString& path, QString* error = nullptr);
    // Puts a saved design in place of the current one.
    void LoadDesign(const DesignData& design);
    void SetSelection(CDesignObject* object);
    void DeleteDesignObject(CDesignObject* object);
    // Re-composes the design and repaints the object's area.
    void InvalidateObject(CDesignObject* object);

    // Every change of the design is one step here; its clean state is the saved one.
    QUndoStack& UndoStack() { return m_undoStack; }
    void Undo();
    void Redo();
    // Runs change on object as one undoable step named label; nothing is recorded when it changed nothing.
    void EditObject(CDesignObject* object, const QString& label, const std::function<void()>& change);
    // Ends an open text edit and keeps what was typed, as one undoable step.
    void CommitEditing() { EndEditing(true); }

    // The clipboard carries objects between windows and running copies under this type.
    static inline const QString kObjectsMimeType = QStringLiteral("application/x-quillory-objects");
    void CopySelection();
    void CutSelection();
    bool CanPaste() const;
    void Paste();
    void DuplicateSelection();
    // Places the picture file at path in the middle of the background, at its own size or shrunk to fit,
    // as one undoable step; false with the loader's reason when it refuses the file.
    [[nodiscard]] bool InsertPicture(const QString& path, QString* error = nullptr);
    // What a double-click on the selected object does: its link dialog, or its text edited in place;
    // inPlace edits a button's label instead of its link.
    void EditSelection(bool inPlace = false);
    // A button or a shape, which have a look of their own.
    bool HasLookSelected() const;
    bool IsLinkSelected() const;
    // The look dialog of the selected button or shape, as one undoable step.
    void EditLook();

    // By default the link properties dialog runs modally and a CTextEdit opens; a runner or a factory
    // takes their place, as for tests that cannot answer a modal dialog.
    void SetLinkDialogRunner(LinkDialogRunner runner) { m_linkDialogRunner = std::move(runner); }
    void SetTextEditorFactory(TextEditorFactory factory) { m_textEditorFactory = std::move(factory); }
    void SetButtonLookRunner(ButtonLookRunner runner) { m_buttonLookRunner = std::move(runner); }
    void SetShapeLookRunner(ShapeLookRunner runner) { m_shapeLookRunner = std::move(runner); }

    // DocumentObserver
    void ObjectInserted(CDesignObject* object, int index) override;
    void ObjectRemoving(CDesignObject* object) override;
    void AreaChanged(const QRect& rect) override;
    void ObjectChanged(CDesignObject* object) override;

    // ObjectEditHost
    bool RunLinkDialog(LinkProperties& properties) override;
    bool RunShapeDialog(ShapeLook& look) override;
    std::unique_ptr<InPlaceEditor> OpenTextEditor(CTextObject& owner, const QRect& rect,
                                                  const QFont& font) override;

    // The zoom changes what is shown only, never the design. A zoom around a point keeps the picture
    // pixel under it in place; without one the middle of the window stays.
    int ZoomPercent() const { return m_zoom.Percent(); }

    // The popup's width on the page (0: the default size), for the badge on texts too small to read
    // on a phone.
    void SetPageWidth(int pageWidth);
    // Where the badge of object lies on the viewport; empty for an object without one.
    QRect PhoneBadgeRect(const CDesignObject* object) const;
    static constexpr QRgb kPhoneBadgeColour = 0xFFF0A000;
    static constexpr int kPhoneBadgeSize = 14;
    void SetZoomPercent(int percent) { SetZoom(ViewZoom(percent), std::nullopt); }
    void ZoomIn() { SetZoomPercent(m_zoom.LargerStep()); }
    void ZoomOut() { SetZoomPercent(m_zoom.SmallerStep()); }
    void ZoomToActualSize() { SetZoomPercent(ViewZoom::kActualSize); }
    void ZoomToFit();

    QPoint Origin() const { return m_origin; }
    CObjectTracker& Tracker() { return m_tracker; }
    const CObjectTracker& Tracker() const { return m_tracker; }
    CDesignObject* Editing() const { return m_editing; }
    bool IsDragging() const { return m_dragging; }

signals:
    void ZoomChanged(int percent);

protected:
    void paintEvent(QPaintEvent* event) override;
    void PaintPhoneBadges(QPainter& painter) const;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // Scroll bars and the scroll origin.
    void RecalcScrollBars();
    void OnScrollAction(Qt::Orientation orientation, int action);
    void SetZoom(const ViewZoom& zoom, std::optional<QPoint> anchor);
    void PaintPicture(QPainter& painter, const QRegion& region) const;
    void PaintAreaOutlines(QPainter& painter, const QRegion& region) const;
    void PaintShapedOutline(QPainter& painter, const QRegion& region, const CAreaObject& area) const;

    // Mouse handling.
    void PressWithSelectTool(QPoint inView);
    void DrawRubberBand(bool erase, bool draw, QPoint pointer);
    QRect RubberBandRect() const;
    static QRegion OutlineRegion(const QRect& rect);
    void PaintRubberBand(QPainter& painter) const;
    void FinishCreate(QPoint from, QPoint to);
    void InsertDrawnObject(std::unique_ptr<CDesignObject> object);
    bool PlacesPolygon() const { return m_tool == DesignTool::Area && m_areaShape == AreaShape::Poly; }
    void AddPolygonPoint(QPoint window);
    void ClosePolygon();
    void CancelPolygon();
    void PaintPolygon(QPainter& painter) const;
    bool PolygonKey(QKeyEvent* event);
    void OnCaptureLost();
    void UpdateCursor(QPoint point);

    // Ends the edit the canvas began, if any.
    void EndEditing(bool keep);
    // The old design goes: no edit, selection, object or undo step is left.
    void ClearDesign();
    // Shows a new design from its top-left corner.
    void ShowNewDesign();
    void FinishTrack();
    // The undo step's name for a drag of the selection by hit, with %1 for the object's name.
    static QString StepName(TrackerHit hit);
    // A new object of state, moved 10 pixels on, inside the picture.
    std::unique_ptr<CDesignObject> MakeCopy(const DesignObjectState& state);
    void ShowStatusMessage(const QString& text);
    bool MoveSelectionBy(QPoint step, bool repeated);
    // Every window pixel that may show part of the picture rectangle, with one more around it for
    // what smooth scaling spreads.
    QRect ToWindow(const QRect& pictureRect) const;
    QPoint ToPicture(QPoint window) const { return m_zoom.ToPicture(window - m_origin); }

    // Set while ChangePicture or LoadDesign puts a new design in place.
    struct ReplacingDesign
    {
        explicit ReplacingDesign(bool& flag) : m_flag(flag) { m_flag = true; }
        ~ReplacingDesign() { m_flag = false; }
        bool& m_flag;
    };

    CanvasHost* m_host;
    bool m_replacing = false;
    DesignTool m_tool = DesignTool::Select;
    AreaShape m_areaShape = AreaShape::Rect;
    QList<QPoint> m_polygon;
    QPoint m_polygonPointer;
    QPoint m_origin{0, 0};
    ViewZoom m_zoom;
    // Wheel turns not yet a whole notch, for wheels and pads that send parts of one.
    int m_zoomWheelDelta = 0;
    QPoint m_dragStart;
    QPoint m_dragEnd{-1, -1};
    // Holds a pointer to m_document only; it does nothing with it while either is being destroyed.
    CObjectTracker m_tracker;
    CPopupDocument m_document;
    CDesignObject* m_editing = nullptr;
    // The object's rectangle before the typing that grows it.
    QRect m_editingRect;
    int m_pageWidth = 0;
    bool m_dragging = false;
    DesignObjectState m_trackStart;
    QUndoStack m_undoStack;
    LinkDialogRunner m_linkDialogRunner;
    ButtonLookRunner m_buttonLookRunner;
    ShapeLookRunner m_shapeLookRunner;
    TextEditorFactory m_textEditorFactory;
};
