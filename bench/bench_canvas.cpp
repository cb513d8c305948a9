// One step of dragging a text object on a crowded design, as the canvas does it on a mouse move:
// the tracker moves the object, and the document re-composes only the frames before and after.
// The baseline is a full design rendering of the same design, measured in the same run; the same
// again with every text outlined and shadowed.

#include "canvas/CObjectTracker.h"
#include "model/CPopupDocument.h"
#include "model/CTextObject.h"
#include "platform/ScreenDpi.h"

#include <QImage>
#include <QPainter>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include "bench/BenchDesign.h"

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr QSize kPictureSize(1920, 1080);
constexpr QSize kTextSize(240, 80);
constexpr int kTextCount = 50;

// A design of text objects spread over the picture, as the document benchmarks make it.
struct Design
{
    QTemporaryDir folder;
    CPopupDocument document;
    CObjectTracker tracker{&document, nullptr};
    QPoint grab;

    explicit Design(bool shadows = false)
    {
        SetScreenDpi(96);
        if (!document.SetBackgroundPicture(MakeBackgroundPicture(folder, kPictureSize)))
            qFatal("no picture");
        FillWithTexts(document, kTextCount, kTextSize);
        if (shadows) {
            TextLook look;
            look.align = TextAlign::Centre;
            look.outlineWidth = 1;
            look.shadow = true;
            look.shadowBlur = 4;
            for (int i = 0; i < document.Objects().GetCount(); ++i)
                static_cast<CTextObject*>(document.Objects().GetAt(i))->SetLook(look);
        }
        document.RenderDesign();
    }

    // A mouse move of a few pixels. Every object in turn is dragged back and forth along a short
    // path, so that the steps meet crowded and empty parts of the design alike.
    void DragStep(int step)
    {
        const int phase = step % kStepsPerObject;
        if (phase == 0) {
            tracker.Select((step / kStepsPerObject) % kTextCount);
            grab = tracker.GetSelected()->GetRect().center();
            tracker.BeginTrack(grab);
        }
        const int out = phase < kStepsPerObject / 2 ? phase : kStepsPerObject - phase;
        QRect before, after;
        tracker.GetFrameRect(before);
        tracker.Track(grab + QPoint(out * 3, out));
        tracker.GetFrameRect(after);
        if (before != after)
            document.RenderDesign({before, after});
    }

    static constexpr int kStepsPerObject = 16;
};

double SecondsPerFullRender(Design& design, int repeats)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < repeats; ++i) {
        design.document.RenderDesign();
        benchmark::DoNotOptimize(design.document.GetCanvasBitmap().constBits());
    }
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
}

void FullDesignRender1080p(benchmark::State& state)
{
    Design design(state.range(0) != 0);
    for (auto _ : state) {
        design.document.RenderDesign();
        benchmark::DoNotOptimize(design.document.GetCanvasBitmap().constBits());
    }
}
// Argument 1: every text with an outline and a shadow.
BENCHMARK(FullDesignRender1080p)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void DragStep1080p(benchmark::State& state)
{
    Design design(state.range(0) != 0);
    const double full = SecondsPerFullRender(design, 20);
    int step = 0;
    const auto start = std::chrono::steady_clock::now();
    for (auto _ : state) {
        design.DragStep(step++);
        benchmark::DoNotOptimize(design.document.GetCanvasBitmap().constBits());
    }
    const double drag = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() /
                        double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["full_render_ms"] = full * 1e3;
    state.counters["drag_step_ms"] = drag * 1e3;
    // The target is 5 % or less.
    state.counters["percent_of_full"] = 100.0 * drag / full;
}
BENCHMARK(DragStep1080p)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

} // namespace
