// SPDX-License-Identifier: GPL-3.0-or-later
// Creating and deleting an object on a design of 10 000 text objects, as the canvas does it for a drawn
// object and the Delete key: the document composes again only where the object lies. The baseline is
// a full design rendering of the same design in the same run, which is what each of these cost before.

#include "app/CObjectListBox.h"
#include "bench/BenchDesign.h"
#include "canvas/CDesignWnd.h"
#include "canvas/CanvasHost.h"
#include "model/CAreaObject.h"
#include "model/InsertObjectCommand.h"
#include "output/DesignFile.h"
#include "platform/ScreenDpi.h"

#include <QApplication>
#include <QClipboard>
#include <QMimeData>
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

// The main window's part of a paste: every pasted object gets its entry in the object list.
class ListHost : public CanvasHost
{
public:
    void AddObjectToList(CDesignObject* object) override { list.AddObject(object); }
    void InsertObjectInList(CDesignObject* object, int index) override { list.InsertObject(object, index); }
    void RemoveObjectFromList(CDesignObject* object) override { list.RemoveObject(object); }
    void SyncSelection(CDesignObject* object) override { list.SelectObject(object); }
    void OnObjectChanged(CDesignObject*) override {}
    std::optional<QColor> ChooseColor(const QColor&) override { return std::nullopt; }
    void UpdateToolButtons() override {}

    CObjectListBox list;
};

// Pasting n link areas from the clipboard, then undoing and redoing the paste, against reading the
// same clipboard payload alone (what a paste cannot do without). Linear in n when the ratios stay
// level from 1 000 to 100 000; the goal is a paste of 100 000 in under 2 s.
void PasteObjects(benchmark::State& state)
{
    const int count = int(state.range(0));
    QTemporaryDir folder;
    ListHost host;
    CDesignWnd canvas(&host);
    canvas.resize(1200, 800);
    if (!canvas.ChangePicture(MakeBackgroundPicture(folder, kPictureSize))) {
        state.SkipWithError("no picture");
        return;
    }
    QList<DesignObjectState> objects;
    for (int i = 0; i < count; ++i) {
        DesignObjectState area;
        area.kind = DesignObjectState::Kind::Area;
        area.name = QStringLiteral("Link #%1").arg(i + 1);
        area.rect =
            QRect(QPoint((i * 137) % (kPictureSize.width() - 120), (i * 71) % (kPictureSize.height() - 40)),
                  QSize(100, 25));
        objects.append(area);
    }
    const QByteArray payload = DesignFile::ObjectsToJson(objects);
    auto* data = new QMimeData;
    data->setData(CDesignWnd::kObjectsMimeType, payload);
    QApplication::clipboard()->setMimeData(data);

    auto seconds = [](auto&& work) {
        const auto start = std::chrono::steady_clock::now();
        work();
        return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    };
    double parse = 0;
    double paste = 0;
    double undo = 0;
    double redo = 0;
    for (auto _ : state) {
        QList<DesignObjectState> read;
        parse += seconds([&] { benchmark::DoNotOptimize(DesignFile::ObjectsFromJson(payload, read)); });
        paste += seconds([&] { canvas.Paste(); });
        if (canvas.GetDocument().Objects().GetCount() != count) {
            state.SkipWithError("the paste did not land whole");
            return;
        }
        undo += seconds([&] { canvas.Undo(); });
        redo += seconds([&] { canvas.Redo(); });
        // The next round starts on an empty design again.
        canvas.Undo();
        canvas.UndoStack().clear();
    }
    const double iterations = double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    state.counters["paste_ms"] = paste / iterations * 1e3;
    state.counters["undo_ms"] = undo / iterations * 1e3;
    state.counters["redo_ms"] = redo / iterations * 1e3;
    state.counters["read_payload_ms"] = parse / iterations * 1e3;
    state.counters["paste_per_read"] = paste / parse;
    state.counters["paste_us_per_object"] = paste / iterations / count * 1e6;
}
BENCHMARK(PasteObjects)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace
