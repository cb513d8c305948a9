// SPDX-License-Identifier: GPL-3.0-or-later
#include "model/CPopupDocument.h"

#include "model/CAreaObject.h"
#include "model/CButtonObject.h"
#include "model/CPictureObject.h"
#include "model/CShapeObject.h"
#include "model/CTextObject.h"
#include "model/DocumentObserver.h"

#include "platform/DrawingSurface.h"
#include "platform/PictureLoader.h"
#include "platform/TickCount.h"

#include <QPainter>
#include <QRegion>

#include <cstring>

CPopupDocument::CPopupDocument() : m_objects(this)
{
    NewName();
}

CPopupDocument::~CPopupDocument()
{
    // Objects may still reach the document while they go (an open editor ending), so they go first.
    m_objects.RemoveAll();
}

void CPopupDocument::NewName()
{
    // A design started within the same tick as the one it replaces still gets a name of its own.
    std::uint32_t tick = TickCount();
    if (m_name == QStringLiteral("KV_%1").arg(tick))
        ++tick;
    m_name = QStringLiteral("KV_%1").arg(tick);
}

bool CPopupDocument::SetBackgroundPicture(const QString& path, QString* error)
{
    m_picturePath = path;
    QByteArray data;
    if (!PictureLoader::ReadFile(path, data, error)) {
        ClearPicture();
        return false;
    }
    return SetBackgroundData(data, path, error);
}

bool CPopupDocument::SetBackgroundData(const QByteArray& data, const QString& fileName, QString* error)
{
    m_picturePath = fileName;
    QImage picture;
    if (!PictureLoader::LoadFromData(data, fileName, picture, error)) {
        // Until a load succeeds the document has no picture: nothing is drawn or written from the
        // previous one under the new name.
        ClearPicture();
        return false;
    }
    SetBackground(data, fileName, picture);
    return true;
}

void CPopupDocument::ClearPicture()
{
    m_pictureSize = QSize(0, 0);
    m_canvasBitmap = QImage();
    m_backgroundBrush = QBrush();
    m_image = QImage();
    m_pristineImage = QImage();
    m_pictureData = QByteArray();
}

bool CPopupDocument::LoadBackground()
{
    return SetBackgroundPicture(m_picturePath);
}

void CPopupDocument::SetBackground(const QByteArray& data, const QString& fileName, const QImage& picture)
{
    m_picturePath = fileName;
    m_pictureData = data;
    // The picture is kept as loaded; each final rendering draws into a copy of it, so the
    // output never depends on the file changing on disk after it was chosen.
    m_pristineImage = picture;
    // The buffers of a picture of the same size are drawn over anew rather than dropped: a fresh one
    // of 24 megapixels would be zeroed by the system page by page as it is first drawn into.
    if (picture.size() != m_pictureSize) {
        m_image = QImage();
        m_canvasBitmap = QImage();
    }
    m_pictureSize = picture.size();
    m_finalDrawn = QRegion(QRect(QPoint(0, 0), m_pictureSize));
    m_canvasStale = true;

    // The canvas shows the picture over white. A transparent one is laid over white wherever the
    // canvas is drawn, rather than kept a second time over white, which would cost 4 bytes a pixel.
    m_backgroundBrush = QBrush(picture);
}

QImage CPopupDocument::GetBackgroundBitmap() const
{
    if (m_pristineImage.isNull() || m_pristineImage.format() == QImage::Format_RGB32)
        return m_pristineImage;
    QImage background(m_pictureSize, QImage::Format_RGB32);
    background.fill(Qt::white);
    QPainter painter(&background);
    painter.drawImage(0, 0, m_pristineImage);
    return background;
}

void CPopupDocument::NameNewObject(CDesignObject& object)
{
    if (dynamic_cast<const CButtonObject*>(&object))
        object.SetName(NextButtonName());
    else if (dynamic_cast<const CShapeObject*>(&object))
        object.SetName(NextShapeName());
    else if (dynamic_cast<const CPictureObject*>(&object))
        object.SetName(NextPictureName());
    else if (dynamic_cast<const CTextObject*>(&object))
        object.SetName(NextTextName());
    else if (dynamic_cast<const CAreaObject*>(&object))
        object.SetName(NextLinkName());
}

int CPopupDocument::AddObject(std::unique_ptr<CDesignObject> object)
{
    if (object->GetName().isEmpty())
        NameNewObject(*object);
    const int index = m_objects.GetCount();
    InsertObject(std::move(object), index);
    return index;
}

void CPopupDocument::InsertObjects(std::vector<std::unique_ptr<CDesignObject>> objects, int index)
{
    QRect area;
    std::vector<CDesignObject*> inserted;
    inserted.reserve(objects.size());
    for (const auto& object : objects) {
        inserted.push_back(object.get());
        area |= object->GetRect().normalized();
    }
    index = m_objects.InsertRun(std::move(objects), index);
    if (!m_observer || inserted.empty())
        return;
    for (size_t i = 0; i < inserted.size(); ++i)
        m_observer->ObjectInserted(inserted[i], index + int(i));
    m_observer->AreaChanged(area);
}

std::vector<std::unique_ptr<CDesignObject>>
CPopupDocument::TakeObjects(const std::vector<CDesignObject*>& objects)
{
    std::vector<CDesignObject*> present;
    present.reserve(objects.size());
    for (CDesignObject* object : objects)
        if (object && object->GetDocument() == this)
            present.push_back(object);
    // The topmost first, as one by one from the top would go.
    if (m_observer)
        for (auto it = present.rbegin(); it != present.rend(); ++it)
            m_observer->ObjectRemoving(*it);
    std::vector<std::unique_ptr<CDesignObject>> taken = m_objects.TakeAll(present);
    QRect area;
    for (const auto& object : taken) {
        object->SetDocument(nullptr);
        area |= object->GetRect().normalized();
    }
    if (m_observer && !taken.empty())
        m_observer->AreaChanged(area);
    return taken;
}

void CPopupDocument::RemoveAllObjects()
{
    std::vector<CDesignObject*> all;
    all.reserve(size_t(m_objects.GetCount()));
    for (int i = 0; i < m_objects.GetCount(); ++i)
        all.push_back(m_objects.GetAt(i));
    // The bottom one is destroyed first, each after the list no longer holds it.
    for (auto& object : TakeObjects(all))
        object.reset();
}

void CPopupDocument::InsertObject(std::unique_ptr<CDesignObject> object, int index)
{
    CDesignObject* inserted = object.get();
    index = m_objects.Insert(std::move(object), index);
    if (m_observer) {
        m_observer->ObjectInserted(inserted, index);
        m_observer->AreaChanged(inserted->GetRect());
    }
}

std::unique_ptr<CDesignObject> CPopupDocument::TakeObject(CDesignObject* object)
{
    if (m_objects.IndexOf(object) < 0)
        return nullptr;
    if (m_observer)
        m_observer->ObjectRemoving(object);
    std::unique_ptr<CDesignObject> taken = m_objects.Take(object);
    taken->SetDocument(nullptr);
    if (m_observer)
        m_observer->AreaChanged(taken->GetRect());
    return taken;
}

void CPopupDocument::NotifyChanged(CDesignObject* object, const QRect& oldRect)
{
    if (!m_observer)
        return;
    if (!oldRect.isNull() && oldRect != object->GetRect())
        m_observer->AreaChanged(oldRect);
    m_observer->AreaChanged(object->GetRect());
    m_observer->ObjectChanged(object);
}

void CPopupDocument::DrawObjects(bool designMode, QImage& target, const std::optional<QRegion>& clip)
{
    DrawingSurface surface(target, clip);
    for (int i = 0; i < m_objects.GetCount(); ++i) {
        CDesignObject* object = m_objects.GetAt(i);
        // Drawing an object outside the restored pixels would draw it over itself.
        if (surface.Touches(object->GetRect()))
            object->Draw(designMode, surface, QPoint(0, 0));
    }
}

bool CPopupDocument::Render(bool designMode, const QList<QRect>& dirtyRects)
{
    if (!HasPicture())
        return false;

    if (!designMode) {
        CopyPristineIntoImage();
        if (m_image.isNull())
            return false;
        DrawObjects(false, m_image, std::nullopt);
        m_finalDrawn = QRegion();
        for (int i = 0; i < m_objects.GetCount(); ++i)
            m_finalDrawn += m_objects.GetAt(i)->GetRect().normalized().intersected(m_image.rect());
        return true;
    }

    const bool full = m_canvasBitmap.isNull() || m_canvasStale || dirtyRects.isEmpty();
    if (m_canvasBitmap.isNull())
        m_canvasBitmap = QImage(m_pictureSize, QImage::Format_RGB32);
    m_canvasStale = false;

    QRegion dirty;
    if (full) {
        dirty = m_canvasBitmap.rect();
    } else {
        for (const QRect& rect : dirtyRects)
            dirty += rect.normalized().intersected(m_canvasBitmap.rect());
    }
    RestoreBackground(dirty);
    DrawObjects(true, m_canvasBitmap, full ? std::nullopt : std::optional<QRegion>(dirty));
    return true;
}

void CPopupDocument::CopyPristineIntoImage()
{
    // A buffer of the right size and format that no one else holds is written over: a fresh one of
    // this size would be zeroed by the system page by page as the copy first touches it. Outside
    // what the last final rendering drew it still holds the picture as loaded.
    const bool reusable = !m_image.isNull() && m_image.isDetached() && m_image.size() == m_pictureSize &&
                          m_image.format() == m_pristineImage.format() &&
                          m_image.bytesPerLine() == m_pristineImage.bytesPerLine();
    if (!reusable) {
        m_image = m_pristineImage.copy();
        return;
    }
    constexpr size_t bytesPerPixel = 4;
    for (const QRect& part : std::as_const(m_finalDrawn)) {
        const size_t offset = size_t(part.left()) * bytesPerPixel;
        const size_t length = size_t(part.width()) * bytesPerPixel;
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::memcpy(m_image.scanLine(y) + offset, m_pristineImage.constScanLine(y) + offset, length);
    }
}

void CPopupDocument::RestoreBackground(const QRegion& region)
{
    if (m_pristineImage.format() != QImage::Format_RGB32) {
        QPainter painter(&m_canvasBitmap);
        painter.setClipRegion(region);
        for (const QRect& part : region) {
            painter.fillRect(part, Qt::white);
            painter.drawImage(part.topLeft(), m_pristineImage, part);
        }
        return;
    }
    constexpr size_t bytesPerPixel = 4;
    for (const QRect& part : region) {
        const size_t offset = size_t(part.left()) * bytesPerPixel;
        const size_t length = size_t(part.width()) * bytesPerPixel;
        for (int y = part.top(); y <= part.bottom(); ++y)
            std::memcpy(m_canvasBitmap.scanLine(y) + offset, m_pristineImage.constScanLine(y) + offset,
                        length);
    }
}

void CPopupDocument::PaintCanvas(QPainter& painter, QPoint origin) const
{
    if (m_canvasBitmap.isNull())
        return;
    painter.drawImage(origin, m_canvasBitmap);
}

int CPopupDocument::HitTest(QPoint point) const
{
    for (int i = m_objects.GetCount() - 1; i >= 0; --i) {
        if (m_objects.GetAt(i)->Contains(point))
            return i;
    }
    return -1;
}
