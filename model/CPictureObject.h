// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/CDesignObject.h"

#include <QByteArray>
#include <QImage>

// A picture file (a logo, a product photo) placed on the background, stretched to the object's
// rectangle, its transparency kept. The file's own bytes are kept, as the background's are.
class CPictureObject : public CDesignObject
{
public:
    // A document given numbers the object as its next picture; otherwise it is named when it enters one.
    explicit CPictureObject(ObjectListener* listener = nullptr, CPopupDocument* numbering = nullptr);

    void Draw(bool designMode, DrawingSurface& surface, QPoint origin) override;
    QString GetName() const override { return m_name; }
    void SetName(const QString& name) override { m_name = name; }
    bool EditInPlace(ObjectEditHost&, QPoint) override { return false; }
    QSize GetDefaultSize() const override;

    // Takes the file's bytes when the picture loader accepts them; fileName (no folder) gives the format.
    [[nodiscard]] bool SetPicture(const QByteArray& data, const QString& fileName, QString* error = nullptr);
    const QByteArray& GetData() const { return m_data; }
    QString GetFileName() const { return m_fileName; }
    const QImage& GetImage() const { return m_image; }

private:
    QByteArray m_data;
    QString m_fileName;
    QImage m_image;
    // The picture at the size last drawn, kept while a drag redraws it many times.
    QImage m_scaled;
    QString m_name;
};
