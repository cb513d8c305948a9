// SPDX-License-Identifier: GPL-3.0-or-later
// The document's hot paths: a full design rendering of a large design, and hit-testing a crowded
// one. These are the baselines that the canvas benchmarks compare against.

#include "bench/BenchDesign.h"
#include "model/CAreaObject.h"
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "platform/ScreenDpi.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

namespace {

void FullDesignRender(benchmark::State& state)
{
    SetScreenDpi(96);
    QTemporaryDir folder;
    CPopupDocument document;
    if (!document.SetBackgroundPicture(MakeBackgroundPicture(folder, QSize(1920, 1080)))) {
        state.SkipWithError("no picture");
        return;
    }
    FillWithTexts(document, 50, QSize(240, 80));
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
        document.AddObject(std::move(area));
    }
    int index = 0;
    for (auto _ : state) {
        // A point that lies in few rectangles, so the search runs through most of the list.
        benchmark::DoNotOptimize(document.HitTest(QPoint(1919, (index++ * 37) % 1080)));
    }
}
BENCHMARK(HitTestThousandObjects);

} // namespace
