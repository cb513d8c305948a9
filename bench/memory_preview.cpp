// SPDX-License-Identifier: GPL-3.0-or-later
// One case of bench_memory, in a process of its own so that its peak is the case's alone: a design
// on a 24-megapixel PNG with alpha and a dozen texts, previewed (the browser is not opened). It
// writes the resident memory before the picture was loaded, the process's peak and what is held
// after the preview with the design still open, in bytes, on one line. "document" runs the document and the
// preview writer alone; "window" runs the main window as the user does: New from Picture, the texts, then its
// Preview button.

#include "app/CMainFrame.h"
#include "canvas/CDesignWnd.h"
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "output/Preview.h"
#include "platform/ScreenDpi.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPushButton>
#include <QTemporaryDir>

#include <malloc.h>

#include <cstdio>
#include <memory>

namespace {

constexpr QSize kPictureSize(6000, 4000);
constexpr int kTexts = 12;

qint64 StatusField(const char* name)
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith(name))
            return line.mid(qstrlen(name)).trimmed().split(' ').first().toLongLong() * 1024;
    }
    return -1;
}

QString MakeBackground(const QTemporaryDir& folder)
{
    QImage picture(kPictureSize, QImage::Format_ARGB32);
    const int frame = kPictureSize.width() / 20;
    for (int y = 0; y < picture.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(picture.scanLine(y));
        for (int x = 0; x < picture.width(); ++x) {
            const bool clear = x < frame || y < frame || x >= kPictureSize.width() - frame ||
                               y >= kPictureSize.height() - frame;
            line[x] = qRgba(40 + 180 * x / kPictureSize.width(), 60 + 150 * y / kPictureSize.height(),
                            120 + (x ^ y) % 64, clear ? 0 : 255);
        }
    }
    const QString path = folder.filePath(QStringLiteral("background.png"));
    return picture.save(path) ? path : QString();
}

std::unique_ptr<CTextObject> Text(int i)
{
    auto text = std::make_unique<CTextObject>();
    text->SetRect(QRect((i % 4) * 1500, (i / 4) * 1300, 240, 80));
    text->SetText(QStringLiteral("Summer sale %1").arg(i));
    return text;
}

qint64 Baseline()
{
    malloc_trim(0);
    return StatusField("VmRSS:");
}

struct Figures
{
    qint64 baseline = 0;
    qint64 after = 0;
};

bool DocumentCase(const QString& background, Figures& figures)
{
    figures.baseline = Baseline();
    CPopupDocument document;
    if (!document.SetBackgroundPicture(background))
        return false;
    for (int i = 0; i < kTexts; ++i)
        document.AddObject(Text(i));
    document.RenderDesign();
    QUrl page;
    const bool previewed =
        Preview::WriteFiles(document, QByteArray("IMAGE_URL"), QString(), PublishOptions(), &page);
    figures.after = StatusField("VmRSS:");
    return previewed;
}

bool WindowCase(const QString& background, Figures& figures)
{
    QTemporaryDir program;
    QDir(program.path()).mkpath(QStringLiteral("resources"));
    QDir(program.path()).mkpath(QStringLiteral("CustomImages"));
    if (!QFile::copy(QStringLiteral(QUILLORY_SOURCE_DIR "/resources/file.dat"),
                     program.filePath(QStringLiteral("resources/file.dat"))))
        return false;
    auto* frame = new CMainFrame(nullptr, program.path());
    frame->setAttribute(Qt::WA_DeleteOnClose, false);
    frame->SetMessageReporter([](const QString& text) { std::fprintf(stderr, "%s\n", qPrintable(text)); });
    bool previewed = false;
    frame->SetPreviewOpener([&](const QUrl&) { return previewed = true; });
    frame->show();
    QCoreApplication::processEvents();
    figures.baseline = Baseline();
    if (!frame->StartDesignOnPicture(background))
        return false;
    CPopupDocument& document = frame->Canvas()->GetDocument();
    for (int i = 0; i < kTexts; ++i)
        document.InsertObject(Text(i), i);
    QCoreApplication::processEvents();
    frame->PreviewButton()->click();
    QCoreApplication::processEvents();
    figures.after = StatusField("VmRSS:");
    delete frame;
    return previewed;
}

} // namespace

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    SetScreenDpi(96);
    const QString which = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QString();
    QTemporaryDir folder, temp;
    for (const char* variable : {"TMPDIR", "HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, QFile::encodeName(temp.path()));
    const QString background = MakeBackground(folder);
    if (background.isEmpty())
        return 1;
    Figures figures;
    const bool done = which == QLatin1String("window") ? WindowCase(background, figures)
                                                       : DocumentCase(background, figures);
    if (!done)
        return 1;
    std::printf("%lld %lld %lld\n", qlonglong(figures.baseline), qlonglong(StatusField("VmHWM:")),
                qlonglong(figures.after));
    return 0;
}
