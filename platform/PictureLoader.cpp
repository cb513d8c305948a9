// SPDX-License-Identifier: GPL-3.0-or-later
#include "platform/PictureLoader.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QImageReader>
#include <QLoggingCategory>
#include <QtEndian>
#include <QtNumeric>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <mutex>

namespace {

bool Fail(QString* error, const QString& message)
{
    if (error)
        *error = message;
    return false;
}

// The checks read only what they need from the file: the decoders read it themselves afterwards.
QByteArray ReadAt(QIODevice& file, qint64 pos, qint64 length)
{
    if (pos < 0 || !file.seek(pos))
        return {};
    return file.read(length);
}

// Whether pattern lies wholly in the file at or after from. Searched from the end, where a whole
// file has it, so only a damaged one is read further back.
bool OccursFrom(QIODevice& file, const QByteArray& pattern, qint64 from)
{
    constexpr qint64 kChunk = 64 * 1024;
    qint64 end = file.size();
    while (end - from >= pattern.size()) {
        const qint64 begin = std::max(from, end - kChunk);
        const QByteArray chunk = ReadAt(file, begin, end - begin);
        if (chunk.size() != end - begin)
            return false;
        if (chunk.lastIndexOf(pattern) >= 0)
            return true;
        if (begin == from)
            return false;
        // The chunks overlap, so that a pattern across their boundary is found.
        end = begin + pattern.size() - 1;
    }
    return false;
}

// A JPEG decoder pads a truncated scan and reports success, so check that the end-of-image marker
// follows the first scan. Markers before the scan (thumbnails in APP segments among them) are
// skipped by their lengths; inside entropy-coded data 0xFF is always stuffed, so 0xFF 0xD9 there is
// the real end.
bool JpegIsComplete(QIODevice& file)
{
    qint64 pos = 2; // after SOI
    for (;;) {
        const QByteArray head = ReadAt(file, pos, 4);
        if (head.size() < 4)
            return false;
        const auto* bytes = reinterpret_cast<const uchar*>(head.constData());
        if (bytes[0] != 0xFF)
            return false;
        const uchar marker = bytes[1];
        if (marker == 0xFF) {
            ++pos; // fill byte
            continue;
        }
        const int length = (bytes[2] << 8) | bytes[3];
        if (marker == 0xDA)
            return OccursFrom(file, QByteArray("\xFF\xD9", 2), pos + 2 + length);
        if (length < 2)
            return false;
        pos += 2 + length;
    }
}

// A GIF decoder shows whatever frames arrived; a whole file ends with the trailer byte.
bool GifIsComplete(QIODevice& file)
{
    const QByteArray last = ReadAt(file, file.size() - 1, 1);
    return last.size() == 1 && uchar(last.at(0)) == 0x3B;
}

// A PNG decoder keeps the rows it had when the file ends early; a whole file holds its end chunk.
bool PngIsComplete(QIODevice& file)
{
    static const QByteArray endChunk("\0\0\0\0IEND\xAE\x42\x60\x82", 12);
    return OccursFrom(file, endChunk, 8);
}

// A BMP decoder leaves missing rows blank, so check that the file holds every byte its header
// promises: the padded rows of an uncompressed picture, or the stated size of a run-length coded one.
// The header's fields are the file's to choose, so the sums are checked: one that does not fit is no
// picture this program could hold.
bool BmpIsComplete(QIODevice& file)
{
    const QByteArray header = ReadAt(file, 0, 38);
    if (header.size() < 26)
        return false;
    const auto* bytes = reinterpret_cast<const uchar*>(header.constData());
    const qint64 pixelOffset = qFromLittleEndian<quint32>(bytes + 10);
    const quint32 headerSize = qFromLittleEndian<quint32>(bytes + 14);
    qint64 width = 0, height = 0, bitsPerPixel = 0, compression = 0, imageSize = 0;
    if (headerSize == 12) {
        width = qFromLittleEndian<quint16>(bytes + 18);
        height = qFromLittleEndian<quint16>(bytes + 20);
        bitsPerPixel = qFromLittleEndian<quint16>(bytes + 24);
    } else {
        if (header.size() < 38)
            return false;
        width = qFromLittleEndian<qint32>(bytes + 18);
        height = qFromLittleEndian<qint32>(bytes + 22);
        bitsPerPixel = qFromLittleEndian<quint16>(bytes + 28);
        compression = qFromLittleEndian<quint32>(bytes + 30);
        imageSize = qFromLittleEndian<quint32>(bytes + 34);
    }
    const qint64 rows = height < 0 ? -height : height;
    qint64 needed = 0;
    switch (compression) {
    case 0: // uncompressed
    case 3: // bit fields
    case 6: // bit fields with alpha
    {
        if (width <= 0)
            return false;
        // Every row is padded to a whole number of 32-bit words.
        qint64 rowBits = 0, rowBytes = 0, pixelBytes = 0;
        if (qMulOverflow(width, bitsPerPixel, &rowBits) || qAddOverflow(rowBits, qint64(31), &rowBits))
            return false;
        rowBytes = rowBits / 32 * 4;
        if (qMulOverflow(rowBytes, rows, &pixelBytes) || qAddOverflow(pixelOffset, pixelBytes, &needed))
            return false;
        break;
    }
    case 1:                               // run-length coded, 8 bits
    case 2:                               // run-length coded, 4 bits
        needed = pixelOffset + imageSize; // both below 2^32
        break;
    default:
        return true;
    }
    return file.size() >= needed;
}

// Whether the file starts as a file of format does. The decoders are asked only for the format the
// file name promises, so this is what stops a file of another format (or none) named as a picture.
bool HasSignature(QIODevice& file, const QByteArray& format)
{
    const QByteArray head = ReadAt(file, 0, 8);
    if (format == "jpeg")
        return head.startsWith(QByteArrayView("\xFF\xD8\xFF", 3));
    if (format == "png")
        return head.startsWith(QByteArrayView("\x89PNG\r\n\x1A\n", 8));
    if (format == "bmp")
        return head.startsWith("BM");
    if (format == "gif")
        return head.startsWith("GIF87a") || head.startsWith("GIF89a");
    return false;
}

QString FormatTitle(const QByteArray& format)
{
    return QString::fromLatin1(format).toUpper();
}

bool IsComplete(QIODevice& file, const QByteArray& format)
{
    if (format == "jpeg")
        return JpegIsComplete(file);
    if (format == "gif")
        return GifIsComplete(file);
    if (format == "png")
        return PngIsComplete(file);
    if (format == "bmp")
        return BmpIsComplete(file);
    return false;
}

constexpr char kJpegCategory[] = "qt.gui.imageio.jpeg";

// libjpeg pads a scan that ends early, or data it cannot make sense of, and only warns; Qt passes
// the warning on to its log. A watch on the decoding thread catches it there. Any warning refuses
// the picture: libjpeg reports only the first warning of a file, so a harmless one could hide a
// short scan behind it.
class JpegWarningWatch
{
public:
    JpegWarningWatch() : m_outer(t_current)
    {
        static std::once_flag installed;
        std::call_once(installed, [] {
            s_previousHandler = qInstallMessageHandler(Handle);
            s_previousFilter = QLoggingCategory::installFilter(Filter);
        });
        t_current = this;
    }
    ~JpegWarningWatch() { t_current = m_outer; }
    JpegWarningWatch(const JpegWarningWatch&) = delete;
    JpegWarningWatch& operator=(const JpegWarningWatch&) = delete;

    bool Warned() const { return m_warned; }

private:
    static void Handle(QtMsgType type, const QMessageLogContext& context, const QString& message)
    {
        if (t_current && type == QtWarningMsg && context.category &&
            qstrcmp(context.category, kJpegCategory) == 0)
            t_current->m_warned = true;
        if (const QtMessageHandler previous = s_previousHandler.load())
            previous(type, context, message);
        else
            std::fprintf(stderr, "%s\n", qPrintable(qFormatLogMessage(type, context, message)));
    }

    // Logging rules that silence the decoder's warnings must not silence this check.
    static void Filter(QLoggingCategory* category)
    {
        if (const QLoggingCategory::CategoryFilter previous = s_previousFilter.load())
            previous(category);
        if (qstrcmp(category->categoryName(), kJpegCategory) == 0)
            category->setEnabled(QtWarningMsg, true);
    }

    // Messages may come from any thread while the two are being installed.
    static inline std::atomic<QtMessageHandler> s_previousHandler{nullptr};
    static inline std::atomic<QLoggingCategory::CategoryFilter> s_previousFilter{nullptr};
    static inline thread_local JpegWarningWatch* t_current = nullptr;

    JpegWarningWatch* m_outer;
    bool m_warned = false;
};

QString DamagedText()
{
    return QCoreApplication::translate("PictureLoader", "The file is damaged or incomplete.");
}
QString NameRefusedText()
{
    return QCoreApplication::translate("PictureLoader",
                                       "The file name does not end in .jpg, .jpeg, .png, .bmp or .gif.");
}
QString UnreadableText()
{
    return QCoreApplication::translate("PictureLoader", "The file cannot be read.");
}
QString NotFormatText(const QByteArray& format)
{
    return QCoreApplication::translate("PictureLoader", "The file is not a %1 picture.")
        .arg(FormatTitle(format));
}

} // namespace

QByteArray PictureLoader::FormatForName(const QString& fileName)
{
    const QString name = fileName.mid(fileName.lastIndexOf(QLatin1Char('/')) + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    if (dot < 0)
        return {};
    const QString extension = name.mid(dot + 1);
    const auto is = [&](const char* candidate) {
        return extension.compare(QLatin1String(candidate), Qt::CaseInsensitive) == 0;
    };
    if (is("jpg") || is("jpeg"))
        return "jpeg";
    if (is("png"))
        return "png";
    if (is("bmp"))
        return "bmp";
    if (is("gif"))
        return "gif";
    return {};
}

bool PictureLoader::OpenFile(QFile& file, QString* error)
{
    if (!file.open(QIODevice::ReadOnly)) {
        return Fail(error, file.error() == QFileDevice::OpenError && !file.exists()
                               ? QCoreApplication::translate("PictureLoader", "The file does not exist.")
                               : UnreadableText());
    }
    if (file.size() > kMaxFileBytes)
        return Fail(error, QCoreApplication::translate("PictureLoader", "The file is too large."));
    return true;
}

bool PictureLoader::ReadFile(const QString& path, QByteArray& data, QString* error)
{
    QFile file(path);
    if (!OpenFile(file, error))
        return false;
    data = file.readAll();
    return file.error() == QFileDevice::NoError || Fail(error, UnreadableText());
}

bool PictureLoader::PrepareReader(QImageReader& reader, QIODevice& file, const QString& fileName,
                                  QString* error)
{
    static std::once_flag limitSet;
    std::call_once(limitSet, [] { QImageReader::setAllocationLimit(kAllocationLimitMB); });

    const QByteArray format = FormatForName(fileName);
    if (format.isEmpty())
        return Fail(error, NameRefusedText());
    if (!HasSignature(file, format))
        return Fail(error, NotFormatText(format));
    if (!IsComplete(file, format))
        return Fail(error, DamagedText());
    if (!file.seek(0))
        return Fail(error, UnreadableText());

    // Only the decoder of the promised format reads it, never one guessed from the content.
    reader.setFormat(format);
    reader.setDecideFormatFromContent(false);
    reader.setAutoDetectImageFormat(false);
    reader.setAutoTransform(true);
    if (!reader.canRead())
        return Fail(error, NotFormatText(format));

    JpegWarningWatch watch;
    // The stored size; an orientation tag may turn it, which changes nothing here.
    const QSize size = reader.size();
    if (watch.Warned())
        return Fail(error, DamagedText());
    if (size.isValid() && qint64(size.width()) * size.height() * 4 > qint64(kAllocationLimitMB) * 1024 * 1024)
        return Fail(error, QCoreApplication::translate("PictureLoader", "The picture is too large."));
    return true;
}

bool PictureLoader::Decode(QImageReader& reader, QImage& decoded, QString* error)
{
    JpegWarningWatch watch;
    if (!reader.read(&decoded) || decoded.isNull()) {
        decoded = QImage();
        return Fail(error, DamagedText());
    }
    if (watch.Warned()) {
        decoded = QImage();
        return Fail(error, DamagedText());
    }
    return true;
}

bool PictureLoader::Load(const QString& path, QImage& picture, QString* error)
{
    QByteArray data;
    // The name is checked before the file is read, so that no other file is read whole for nothing.
    if (FormatForName(path).isEmpty())
        return Fail(error, NameRefusedText());
    return ReadFile(path, data, error) && LoadFromData(data, path, picture, error);
}

bool PictureLoader::LoadFromData(const QByteArray& data, const QString& fileName, QImage& picture,
                                 QString* error)
{
    QBuffer buffer;
    buffer.setData(data);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer);
    QImage decoded;
    if (!PrepareReader(reader, buffer, fileName, error) || !Decode(reader, decoded, error))
        return false;
    picture =
        decoded.convertToFormat(decoded.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32);
    return !picture.isNull() ||
           Fail(error,
                QCoreApplication::translate("PictureLoader", "There is not enough memory for the picture."));
}
