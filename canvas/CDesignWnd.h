#pragma once

#include "canvas/CObjectTracker.h"
#include "canvas/DesignTool.h"
#include "model/CPopupDocument.h"
#include "model/ObjectEditHost.h"

#include <QAbstractScrollArea>
#include <QPoint>
#include <QRegion>

#include <functional>
#include <memory>

class CDesignObject;
class CTextObject;
class CanvasHost;
class QScrollBar;
struct LinkProperties;

// The editing surface: shows the design at the scroll origin, and turns the mouse and the Delete key
// into selecting, moving, resizing, creating, editing and deleting objects. Window coordinates are
// the viewport's; a window point is the picture point plus m_origin.
class CDesignWnd : public QAbstractScrollArea, public ObjectEditHost
{
    Q_OBJECT
public:
    // Runs the link properties dialog modally; true when it ended with OK.
    using LinkDialogRunner = std::function<bool(LinkProperties&)>;
    // Makes a visible in-place editor over rect (window coordinates); null when none could be made.
    using TextEditorFactory =
        std::function<std::unique_ptr<InPlaceEditor>(CTextObject&, const QRect&, const QFont&)>;

    // host may be null; it is not owned.
    explicit CDesignWnd(CanvasHost* host, QWidget* parent = nullptr);
    ~CDesignWnd() override;

    void SetTool(DesignTool tool) { m_tool = tool; }
    DesignTool GetTool() const { return m_tool; }
    bool HasPicture() const { return m_document.HasPicture(); }
    CPopupDocument& GetDocument() { return m_document; }
    const CPopupDocument& GetDocument() const { return m_document; }
    CDesignObject* GetSelectedObject() const { return m_tracker.GetSelected(); }

    // Starts a new design on the picture at path; the old objects are gone, unsaved.
    void ChangePicture(const QString& path);
    void SetSelection(CDesignObject* object);
    void DeleteDesignObject(CDesignObject* object);
    // Re-composes the design and repaints the object's area.
    void InvalidateObject(CDesignObject* object);

    // By default the link properties dialog runs modally and a CTextEdit opens; a runner or a factory
    // takes their place, as for tests that cannot answer a modal dialog.
    void SetLinkDialogRunner(LinkDialogRunner runner) { m_linkDialogRunner = std::move(runner); }
    void SetTextEditorFactory(TextEditorFactory factory) { m_textEditorFactory = std::move(factory); }

    // ObjectEditHost
    bool RunLinkDialog(LinkProperties& properties) override;
    std::unique_ptr<InPlaceEditor> OpenTextEditor(CTextObject& owner, const QRect& rect,
                                                  const QFont& font) override;

    QPoint Origin() const { return m_origin; }
    CObjectTracker& Tracker() { return m_tracker; }
    const CObjectTracker& Tracker() const { return m_tracker; }
    CDesignObject* Editing() const { return m_editing; }
    bool IsDragging() const { return m_dragging; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;
    bool viewportEvent(QEvent* event) override;
    void changeEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    // Scroll bars and the scroll origin.
    void RecalcScrollBars();
    void OnScrollAction(Qt::Orientation orientation, int action);

    // Mouse handling.
    void PressWithSelectTool(QPoint inPicture);
    void DrawRubberBand(bool erase, bool draw, QPoint pointer);
    QRect RubberBandRect() const;
    static QRegion OutlineRegion(const QRect& rect);
    void PaintRubberBand(QPainter& painter) const;
    void FinishCreate(QPoint from, QPoint to);
    void OnCaptureLost();
    void UpdateCursor(QPoint point);

    // Ends the edit the canvas began, if any.
    void EndEditing(bool keep);
    QRect ToWindow(const QRect& pictureRect) const { return pictureRect.translated(m_origin); }

    CanvasHost* m_host;
    DesignTool m_tool = DesignTool::Select;
    QPoint m_origin{0, 0};
    QPoint m_dragStart;
    QPoint m_dragEnd{-1, -1};
    // Holds a pointer to m_document only; it does nothing with it while either is being destroyed.
    CObjectTracker m_tracker;
    CPopupDocument m_document;
    CDesignObject* m_editing = nullptr;
    bool m_dragging = false;
    LinkDialogRunner m_linkDialogRunner;
    TextEditorFactory m_textEditorFactory;
};
