// Design files: any bytes. What is accepted is a design the program can take as it is: a name that is
// safe as a file name, a decoded picture, objects on it with targets the link dialog offers, and it
// comes back the same when written and read again. A refusal always says why.

#include "fuzz/FuzzSupport.h"
#include "model/LinkProperties.h"
#include "output/DesignFile.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>
#include <QtGlobal>

#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    SilenceQt();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char*>(data), qsizetype(size));
    DesignData design;
    QString error;
    if (!DesignFile::Read(bytes, design, &error)) {
        if (error.isEmpty())
            std::abort();
        return 0;
    }
    static const QRegularExpression name(QRegularExpression::anchoredPattern(QStringLiteral("KV_[0-9]+")));
    if (!name.match(design.name).hasMatch() || design.picture.isNull() ||
        design.pictureFileName.contains('/'))
        std::abort();
    for (const DesignObjectState& object : design.objects) {
        if (!object.target.isEmpty() && !LinkProperties::Targets().contains(object.target))
            std::abort();
        if (object.rect.width() < 0 || object.rect.height() < 0)
            std::abort();
    }
    QByteArray written;
    DesignData again;
    if (!DesignFile::Write(design, written, &error) || !DesignFile::Read(written, again, &error) ||
        again.name != design.name || again.pictureData != design.pictureData ||
        !(again.objects == design.objects) || !(again.options == design.options))
        std::abort();
    return 0;
}
