// The document's hot paths: a full design rendering of a large design, and hit-testing a crowded
// one. These are the baselines that the canvas benchmarks compare against.

#include "CAreaObject.h"
#include "CPopupDocument.h"
#include "CTextObject.h"
#include "ScreenDpi.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

QString MakePicture(const QTemporaryDir& folder, QSize size)
{
    QImage picture(size, QImage::Format_RGB32);
    QPainter painter(&picture);
    QLinearGradient gradient(0, 0, size.width(), size.height());
    gradient.setColorAt(0, QColor(30, 90, 160));
    gradient.setColorAt(1, QColor(240, 180, 90));
    painter.fillRect(picture.rect(), gradient);
    painter.end();
    const QString path = folder.filePath(QStringLiteral("background.png"));
    picture.save(path);
    return path;
}

void FillWithTexts(CPopupDocument& document, int count)
{
    QRandomGenerator random(7);
    const QSize size = document.GetPictureSize();
    for (int i = 0; i < count; ++i) {
        auto text = std::make_unique<CTextObject>();
        const int x = random.bounded(size.width() - 240);
        const int y = random.bounded(size.height() - 80);
        text->SetRect(QRect(x, y, 240, 80));
        text->SetText(QStringLiteral("Summer sale %1\r\nEverything must go, today only!").arg(i));
        document.m_objects.Add(std::move(text));
    }
}

void FullDesignRender(benchmark::State& state)
{
    SetScreenDpi(96);
    QTemporaryDir folder;
    CPopupDocument document;
    document.SetBackgroundPicture(MakePicture(folder, QSize(1920, 1080)));
    FillWithTexts(document, 50);
    for (auto _ : state) {
        document.RenderDesign();
        benchmark::DoNotOptimize(document.GetCanvasBitmap().constBits());
    }
}
BENCHMARK(FullDesignRender)->Unit(benchmark::kMillisecond);

void HitTestThousandObjects(benchmark::State& state)
{
    CPopupDocument document;
    QRandomGenerator random(11);
    for (int i = 0; i < 1000; ++i) {
        auto area = std::make_unique<CAreaObject>();
        area->SetRect(QRect(random.bounded(1800), random.bounded(1000), 20 + random.bounded(100),
                            20 + random.bounded(60)));
        document.m_objects.Add(std::move(area));
    }
    int index = 0;
    for (auto _ : state) {
        // A point that lies in few rectangles, so the search runs through most of the list.
        benchmark::DoNotOptimize(document.HitTest(QPoint(1919, (index++ * 37) % 1080)));
    }
}
BENCHMARK(HitTestThousandObjects);

} // namespace
