// One drag step of modification mode on a chart of 120 activities, drawn by exclusive-or on a chart
// picture of the client's size (900 x 900 pixels showing a 944-pixel chart):
//   DragMove    a mouse move while a boundary is held: the drag line is moved, the end label follows;
//   DragCommit  a whole small drag (press on the boundary, one move, release): the two sectors around the
//               boundary are redrawn and the ring is normalised.
// Target: under 4 ms per step.
//
//   bench_OverlayDrag [--benchmark_repetitions=N]

#include "activities/TRecap.h"
#include "view/ImageCanvas.h"
#include "view/OverlayEditor.h"
#include "view/TFormActParm.h"

#include <QApplication>

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr int kActivities = 120;
constexpr int kSpan = 2880 / kActivities; // 24 half-minutes each

struct Session {
    ImageCanvas canvas;
    ActivityDialogSetup setup;
    std::unique_ptr<TFormActParm> dialog;
    std::unique_ptr<OverlayEditor> editor;
    std::unique_ptr<TCamembert> ring;
    TRecap list;
    OverlayGeometry g;

    Session() {
        canvas.resize(900, 900);
        dialog = std::make_unique<TFormActParm>(setup);
        OverlayEditor::Controls c;
        c.canvas = &canvas;
        editor = std::make_unique<OverlayEditor>(c, *dialog, nullptr);
        const char kinds[4] = {'C', 'T', 'D', 'R'};
        for (int i = 0; i < kActivities; ++i) {
            list.add(TActivite::create(kinds[i % 4], i * kSpan, kSpan));
        }
        g.cx = g.cy = 472;
        g.xs = g.ys = 900.0f / 944.0f;
        g.outerRadius = 472;
        g.innerRadius = 442;
        ring = editor->begin(g, list, TCamembert::Options{});
    }
    ~Session() {
        editor->discard();
        list.ClearAndFree();
    }
    QPoint at(double t) const {
        const double theta = std::numbers::pi - 2 * std::numbers::pi * t / 2880;
        return QPoint(static_cast<int>(std::lround((472 + 457 * std::cos(theta)) * g.xs)),
                      static_cast<int>(std::lround((472 - 457 * std::sin(theta)) * g.ys)));
    }
};

QApplication& app() {
    static int argc = 1;
    static char name[] = "bench_OverlayDrag";
    static char* argv[] = {name, nullptr};
    static QApplication* instance = new QApplication(argc, argv);
    return *instance;
}

// Activity 60 is selected; its end boundary (at 61 x 24) is held and moved back and forth inside its span.
void DragMove(benchmark::State& state) {
    app();
    Session s;
    const int boundary = 61 * kSpan;
    s.editor->mouseDown(Qt::LeftButton, s.at(60 * kSpan + 12.5));
    s.editor->mouseDown(Qt::LeftButton, s.at(boundary + 0.5));
    const QPoint a = s.at(boundary - 6.5);
    const QPoint b = s.at(boundary + 6.5);
    bool flip = false;
    for (auto _ : state) {
        s.editor->mouseMove(flip ? a : b);
        flip = !flip;
    }
    s.editor->mouseUp(Qt::LeftButton, s.at(boundary + 0.5));
}
BENCHMARK(DragMove)->Unit(benchmark::kMillisecond)->MinTime(1.0);

void DragCommit(benchmark::State& state) {
    app();
    Session s;
    s.editor->mouseDown(Qt::LeftButton, s.at(60 * kSpan + 12.5));
    int boundary = 61 * kSpan;
    bool forward = true;
    for (auto _ : state) {
        const int to = boundary + (forward ? 6 : -6);
        s.editor->mouseDown(Qt::LeftButton, s.at(boundary + 0.5));
        s.editor->mouseMove(s.at(to + 0.5));
        s.editor->mouseUp(Qt::LeftButton, s.at(to + 0.5));
        boundary = s.ring->ring(60)->m_next->start();
        forward = !forward;
    }
    state.counters["activities"] = s.ring->count();
}
BENCHMARK(DragCommit)->Unit(benchmark::kMillisecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
