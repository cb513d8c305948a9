// Creating and deleting an object on a design of 10 000 text objects, as the canvas does it for a drawn
// object and the Delete key: the document composes again only where the object lies. The baseline is
// a full design rendering of the same design in the same run, which is what each of these cost before.

#include "bench/BenchDesign.h"
#include "canvas/CDesignWnd.h"
#include "model/CAreaObject.h"
#include "model/InsertObjectCommand.h"
#include "platform/ScreenDpi.h"

#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <chrono>

namespace {

constexpr QSize kPictureSize(1920, 1080);
constexpr QSize kTextSize(240, 80);
constexpr int kTextCount = 10000;

void CreateAndDeleteAt10000Objects(benchmark::State& state)
{
    SetScreenDpi(96);
    QTemporaryDir folder;
    CDesignWnd canvas(nullptr);
    canvas.resize(1200, 800);
    if (!canvas.ChangePicture(MakeBackgroundPicture(folder, kPictureSize))) {
        state.SkipWithError("no picture");
        return;
    }
    CPopupDocument& document = canvas.GetDocument();
    FillWithTexts(document, kTextCount, kTextSize);

    auto timed = [](auto&& work, int repeats) {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < repeats; ++i)
            work(i);
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() / repeats;
    };
    const double full = timed(
        [&document](int) {
            document.RenderDesign();
            benchmark::DoNotOptimize(document.GetCanvasBitmap().constBits());
        },
        5);

    double create = 0;
    double remove = 0;
    int step = 0;
    for (auto _ : state) {
        // Each object somewhere else on the picture, over crowded parts and empty ones alike.
        const QRect rect(
            QPoint((step * 137) % (kPictureSize.width() - 100), (step * 71) % (kPictureSize.height() - 25)),
            QSize(100, 25));
        ++step;
        CDesignObject* object = nullptr;
        create += timed(
            [&](int) {
                auto area = std::make_unique<CAreaObject>();
                area->SetRect(rect);
                object = area.get();
                canvas.UndoStack().push(new InsertObjectCommand(
                    document, std::move(area), document.Objects().GetCount(), QStringLiteral("Create")));
            },
            1);
        remove += timed([&](int) { canvas.DeleteDesignObject(object); }, 1);
        benchmark::DoNotOptimize(document.GetCanvasBitmap().constBits());
    }
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["full_render_ms"] = full * 1e3;
    state.counters["create_ms"] = create / iterations * 1e3;
    state.counters["delete_ms"] = remove / iterations * 1e3;
    // The target is 5 % or less for each.
    state.counters["create_percent_of_full"] = 100.0 * create / iterations / full;
    state.counters["delete_percent_of_full"] = 100.0 * remove / iterations / full;
}
BENCHMARK(CreateAndDeleteAt10000Objects)->Unit(benchmark::kMillisecond)->Iterations(200);

} // namespace
