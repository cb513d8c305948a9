// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/CObjectList.h"

#include <QByteArray>

#include <QBrush>
#include <QImage>
#include <QList>
#include <QPoint>
#include <QRect>
#include <QRegion>
#include <QSize>
#include <QString>

#include <optional>
#include <utility>
#include <vector>

class DocumentObserver;
class QPainter;

// One popup design: the background picture, the objects on it and the name its files are written
// under. It composes them for the canvas (design mode, over white) and for the popup picture (final
// mode, keeping the picture's own transparency).
class CPopupDocument
{
public:
    CPopupDocument();
    ~CPopupDocument();
    CPopupDocument(const CPopupDocument&) = delete;
    CPopupDocument& operator=(const CPopupDocument&) = delete;

    void NewName();
    QString GetName() const { return m_name; }
    // A reopened design keeps the name its files were published under.
    void SetName(const QString& name) { m_name = name; }
    // The picture file's path, or for a picture from a saved design its original file name: either way
    // its extension chooses the popup picture's format.
    QString GetPicturePath() const { return m_picturePath; }
    // The picture file's bytes as they were read, kept for saving the design.
    const QByteArray& GetPictureData() const { return m_pictureData; }

    // Without a readable picture the document has none afterwards; error says why.
    [[nodiscard]] bool SetBackgroundPicture(const QString& path, QString* error = nullptr);
    // A picture from memory; fileName (no folder needed) gives its format.
    [[nodiscard]] bool SetBackgroundData(const QByteArray& data, const QString& fileName,
                                         QString* error = nullptr);
    // The same with a picture that was already decoded from data.
    void SetBackground(const QByteArray& data, const QString& fileName, const QImage& picture);
    [[nodiscard]] bool LoadBackground();

    // Object list changes that the view hears about; every edit of the design goes through these.
    void SetObserver(DocumentObserver* observer) { m_observer = observer; }
    const CObjectList& Objects() const { return m_objects; }
    // New objects are numbered per kind ("Link #3", "Text #2"), numbers never given twice in a design.
    QString NextLinkName() { return QStringLiteral("Link #%1").arg(++m_linkCounter); }
    QString NextTextName() { return QStringLiteral("Text #%1").arg(++m_textCounter); }
    QString NextButtonName() { return QStringLiteral("Button #%1").arg(++m_buttonCounter); }
    QString NextShapeName() { return QStringLiteral("Shape #%1").arg(++m_shapeCounter); }
    QString NextPictureName() { return QStringLiteral("Picture #%1").arg(++m_pictureCounter); }
    // Gives a new object the next name of its kind.
    void NameNewObject(CDesignObject& object);
    void ResetLinkCounter() { m_linkCounter = 0; }
    void ResetTextCounter() { m_textCounter = 0; }
    void ResetButtonCounter() { m_buttonCounter = 0; }
    void ResetShapeCounter() { m_shapeCounter = 0; }
    void ResetPictureCounter() { m_pictureCounter = 0; }
    // The next new object of the kind is numbered after number.
    void SetLinkCounter(int number) { m_linkCounter = number; }
    void SetTextCounter(int number) { m_textCounter = number; }
    void SetButtonCounter(int number) { m_buttonCounter = number; }
    void SetShapeCounter(int number) { m_shapeCounter = number; }
    void SetPictureCounter(int number) { m_pictureCounter = number; }
    // Appends object, named as a new one when it has no name yet; its index.
    int AddObject(std::unique_ptr<CDesignObject> object);
    void InsertObject(std::unique_ptr<CDesignObject> object, int index);
    // A run of objects entering together (a paste, a restored design), composed again once.
    void InsertObjects(std::vector<std::unique_ptr<CDesignObject>> objects, int index);
    std::unique_ptr<CDesignObject> TakeObject(CDesignObject* object);
    // Those of objects that are in the document, in drawing order.
    std::vector<std::unique_ptr<CDesignObject>> TakeObjects(const std::vector<CDesignObject*>& objects);
    void RemoveObject(CDesignObject* object) { TakeObject(object); }
    // Every object goes; the observer hears of the topmost first.
    void RemoveAllObjects();
    int IndexOf(const CDesignObject* object) const { return m_objects.IndexOf(object); }
    // After object changed; oldRect is where it was before, if it moved.
    void NotifyChanged(CDesignObject* object, const QRect& oldRect = {});

    // Dirty rectangles limit a design rendering to the pixels inside them; none means everything.
    [[nodiscard]] bool Render(bool designMode, const QList<QRect>& dirtyRects = {});
    bool RenderDesign(const QList<QRect>& dirtyRects = {}) { return Render(true, dirtyRects); }
    [[nodiscard]] bool RenderFinal() { return Render(false); }

    // Copies the design composition with its top-left corner at origin.
    void PaintCanvas(QPainter& painter, QPoint origin) const;

    // The topmost object containing point (picture coordinates), or -1.
    int HitTest(QPoint point) const;

    QSize GetPictureSize() const { return m_pictureSize; }
    bool HasPicture() const { return m_pictureSize.width() != 0 && m_pictureSize.height() != 0; }

    const QImage& GetCanvasBitmap() const { return m_canvasBitmap; }
    // The picture laid over white, as the canvas shows it under the objects; made when asked for.
    QImage GetBackgroundBitmap() const;
    // The picture as a brush, to be laid over white.
    const QBrush& GetBackgroundBrush() const { return m_backgroundBrush; }
    // The final composition and the picture as loaded, for the output writer.
    const QImage& GetImage() const { return m_image; }
    const QImage& GetPristineImage() const { return m_pristineImage; }
    // Hands the final composition over and keeps none: the output writer keys it in place, on a
    // buffer no one else holds, and either drops it once the picture is written or gives it back,
    // for the next final rendering to draw into.
    QImage TakeImage() { return std::exchange(m_image, QImage()); }
    // image as TakeImage gave it, unchanged, before any other rendering.
    void ReturnImage(QImage image) { m_image = std::move(image); }

private:
    void ClearPicture();
    void CopyPristineIntoImage();
    void RestoreBackground(const QRegion& region);
    void DrawObjects(bool designMode, QImage& target, const std::optional<QRegion>& clip);

    QString m_name;
    QString m_picturePath;
    QByteArray m_pictureData;
    DocumentObserver* m_observer = nullptr;
    CObjectList m_objects;
    int m_linkCounter = 0;
    int m_textCounter = 0;
    int m_buttonCounter = 0;
    int m_shapeCounter = 0;
    int m_pictureCounter = 0;
    QImage m_canvasBitmap;
    QSize m_pictureSize{0, 0};
    QBrush m_backgroundBrush;
    QImage m_image;
    QImage m_pristineImage;
    QRegion m_finalDrawn;       // where m_image may differ from m_pristineImage
    bool m_canvasStale = false; // the canvas still shows the previous picture
};
