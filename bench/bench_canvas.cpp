// SPDX-License-Identifier: GPL-3.0-or-later
// One step of dragging an object on a crowded design, as the canvas does it on a mouse move:
// the tracker moves the object, and the document re-composes only the frames before and after.
// The baseline is a full design rendering of the same design, measured in the same run; the same
// again with every text outlined and shadowed.

#include "canvas/CObjectTracker.h"
#include "model/CButtonObject.h"
#include "model/CPictureObject.h"
#include "model/CPopupDocument.h"
#include "model/CShapeObject.h"
#include "model/CTextObject.h"
#include "platform/ScreenDpi.h"

#include <QBuffer>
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
constexpr QSize kButtonSize(180, 48);
constexpr int kButtonCount = 50;
constexpr QSize kShapeSize(200, 120);
constexpr int kShapeCount = 50;
constexpr int kPictureCount = 50;

// Rounded, bordered, shadowed buttons with labels, spread over the picture.
void FillWithButtons(CPopupDocument& document, int count, QSize buttonSize)
{
    QRandomGenerator random(11);
    const QSize size = document.GetPictureSize();
    for (int i = 0; i < count; ++i) {
        auto button = std::make_unique<CButtonObject>();
        const QPoint at(random.bounded(size.width() - buttonSize.width()),
                        random.bounded(size.height() - buttonSize.height()));
        button->SetRect(QRect(at, buttonSize));
        button->SetText(QStringLiteral("Shop now %1").arg(i));
        button->SetPointSize(14);
        button->SetLook({QColor(30, 110, 220), QColor(10, 50, 120), 2, 12, true});
        document.AddObject(std::move(button));
    }
}

// Half-clear rounded rectangles and ellipses with borders, spread over the picture.
void FillWithShapes(CPopupDocument& document, int count, QSize shapeSize)
{
    QRandomGenerator random(13);
    const QSize size = document.GetPictureSize();
    for (int i = 0; i < count; ++i) {
        auto shape = std::make_unique<CShapeObject>();
        const QPoint at(random.bounded(size.width() - shapeSize.width()),
                        random.bounded(size.height() - shapeSize.height()));
        shape->SetRect(QRect(at, shapeSize));
        const ShapeKind kind = i % 2 ? ShapeKind::Ellipse : ShapeKind::RoundedRectangle;
        shape->SetLook({kind, QColor(240, 180, 40), 60, QColor(60, 30, 0), 3, 16});
        document.AddObject(std::move(shape));
    }
}

// A 256 x 256 logo with a clear border, placed over and over at another size each time.
void FillWithPictures(CPopupDocument& document, int count)
{
    QImage logo(256, 256, QImage::Format_ARGB32);
    logo.fill(Qt::transparent);
    QPainter painter(&logo);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setBrush(QColor(200, 40, 90));
    painter.drawEllipse(QRect(16, 16, 224, 224));
    painter.end();
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    logo.save(&buffer, "PNG");
    QRandomGenerator random(17);
    const QSize size = document.GetPictureSize();
    for (int i = 0; i < count; ++i) {
        auto picture = std::make_unique<CPictureObject>();
        if (!picture->SetPicture(bytes, QStringLiteral("logo.png")))
            qFatal("the logo was refused");
        const int side = 80 + random.bounded(120);
        picture->SetRect(
            QRect(QPoint(random.bounded(size.width() - side), random.bounded(size.height() - side)),
                  QSize(side, side)));
        document.AddObject(std::move(picture));
    }
}

// Which kinds of object crowd the design.
enum class Crowd
{
    Texts,
    ShadowedTexts, // every text with an outline and a shadow
    EveryKind
};

// A design of objects spread over the picture, as the document benchmarks make it.
struct Design
{
    QTemporaryDir folder;
    CPopupDocument document;
    CObjectTracker tracker{&document, nullptr};
    QPoint grab;
    int count = 0;

    explicit Design(Crowd crowd = Crowd::Texts)
    {
        SetScreenDpi(96);
        if (!document.SetBackgroundPicture(MakeBackgroundPicture(folder, kPictureSize)))
            qFatal("no picture");
        FillWithTexts(document, kTextCount, kTextSize);
        if (crowd == Crowd::ShadowedTexts || crowd == Crowd::EveryKind) {
            TextLook look;
            look.align = TextAlign::Centre;
            look.outlineWidth = 1;
            look.shadow = true;
            look.shadowBlur = 4;
            for (int i = 0; i < document.Objects().GetCount(); ++i)
                static_cast<CTextObject*>(document.Objects().GetAt(i))->SetLook(look);
        }
        if (crowd == Crowd::EveryKind) {
            FillWithButtons(document, kButtonCount, kButtonSize);
            FillWithShapes(document, kShapeCount, kShapeSize);
            FillWithPictures(document, kPictureCount);
        }
        count = document.Objects().GetCount();
        document.RenderDesign();
    }

    // A mouse move of a few pixels. Every object in turn is dragged back and forth along a short
    // path, so that the steps meet crowded and empty parts of the design alike.
    void DragStep(int step)
    {
        const int phase = step % kStepsPerObject;
        if (phase == 0) {
            tracker.Select((step / kStepsPerObject) % count);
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
    Design design(state.range(0) != 0 ? Crowd::ShadowedTexts : Crowd::Texts);
    for (auto _ : state) {
        design.document.RenderDesign();
        benchmark::DoNotOptimize(design.document.GetCanvasBitmap().constBits());
    }
}
// Argument 1: every text with an outline and a shadow.
BENCHMARK(FullDesignRender1080p)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void DragStep(benchmark::State& state, Crowd crowd)
{
    Design design(crowd);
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

// Argument 1: every text with an outline and a shadow.
void DragStep1080p(benchmark::State& state)
{
    DragStep(state, state.range(0) != 0 ? Crowd::ShadowedTexts : Crowd::Texts);
}
BENCHMARK(DragStep1080p)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// 50 objects of every kind there is besides the texts.
void DragStepEveryKind1080p(benchmark::State& state)
{
    DragStep(state, Crowd::EveryKind);
}
BENCHMARK(DragStepEveryKind1080p)->Unit(benchmark::kMicrosecond);

} // namespace
