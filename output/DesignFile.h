// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "model/DesignObjectState.h"
#include "output/PublishOptions.h"

#include <QByteArray>
#include <QImage>
#include <QList>
#include <QString>

class CPopupDocument;

// A saved design, as it is read from or written to a .quillory file.
struct DesignData
{
    QString name; // the name every output file is written under, KV_<n>
    QString pictureFileName;
    QByteArray pictureData; // the picture file's own bytes
    QImage picture;         // decoded from pictureData when the design was read
    QList<DesignObjectState> objects;
    PublishOptions options;
};

// The design file: a ZIP archive holding a "mimetype" entry, the design as JSON ("design.json") and
// the background picture's file unchanged ("picture" and its extension). docs/design-format.md
// describes it. Every read is checked whole before anything is handed out, so a damaged or hostile file
// never reaches the document.
class DesignFile
{
public:
    static constexpr int kFormatVersion = 4;
    static constexpr int kMaxPageWidth = 100000;
    static constexpr int kMaxObjects = 100000;
    static constexpr int kMaxTextLength = 1 << 20;
    static constexpr qint64 kMaxDocumentBytes = qint64(64) * 1024 * 1024;
    static inline const QByteArray kMimeType = QByteArrayLiteral("application/x-quillory-design");

    static DesignData Capture(const CPopupDocument& document, const PublishOptions& options);
    // Gives an empty document the design: its name, picture and objects, named as saved. The object
    // numbering continues after the highest number in the design.
    static void Restore(const DesignData& design, CPopupDocument& document);

    [[nodiscard]] static bool Write(const DesignData& design, QByteArray& bytes, QString* error = nullptr);
    // Also decodes the picture; false with a reason for anything that is not a whole, valid design.
    [[nodiscard]] static bool Read(const QByteArray& bytes, DesignData& design, QString* error = nullptr);

    // Written under a temporary name and renamed into place: a failure leaves an earlier file whole.
    [[nodiscard]] static bool Save(const QString& path, const DesignData& design, QString* error = nullptr);
    static bool Load(const QString& path, DesignData& design, QString* error = nullptr);

    // The JSON of some objects, for the clipboard; Parse refuses what Read would refuse.
    static QByteArray ObjectsToJson(const QList<DesignObjectState>& objects);
    [[nodiscard]] static bool ObjectsFromJson(const QByteArray& json, QList<DesignObjectState>& objects);
};
