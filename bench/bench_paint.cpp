// Painting the track views of the densest layout the tables allow (tests/support/dense_layout.h:
// 600 blocks, 256 turnouts, 1,000 signals, 1,000 tracks, 16 lines, 50 level crossings, 60 other
// elements and 30 separation points, all on detail view 1 and overview 1, 1,760 by 1,000
// pixels each, with their grid overlays): about 3,000 symbols per view.
//
// Every case runs the GUI's own path: symbols are refreshed as the engine and the panel do it,
// the views are shown on the offscreen platform and the event loop runs the repaint. A case's
// time is that of one repaint (events processed until the views are painted); the counter
// "rects" gives the rectangles of the repainted region. The lock case runs a second thread
// that takes the layout lock every 50 us, as the control thread does between its stages, and
// reports its longest wait while the detail view is repainted.
//
// Run (release build, -DVAREX_BENCH=ON; offscreen unless QT_QPA_PLATFORM says otherwise), in
// one line:
//   build/release/bench/bench_paint --benchmark_filter='FullPaintBothViews|RepaintAfterCreation'
//       --benchmark_repetitions=15 --benchmark_enable_random_interleaving=true
// The creation's repaint is BM_RepaintAfterCreation over BM_FullPaintBothViews, from one run.
#include "data/config.h"
#include "data/signal_tab.h"
#include "gui/view_panel.h"
#include "platform/layout_lock.h"
#include "support/dense_layout.h"
#include "symbols/create.h"
#include "symbols/framework.h"
#include "symbols/raster.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QEvent>
#include <QPaintEvent>
#include <QPixmap>
#include <QString>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

using namespace varex;

namespace {

constexpr int kViewWidth = test::kDenseViewWidth;
constexpr int kViewHeight = test::kDenseViewHeight;
constexpr int kSignale = test::kDenseSignale;

// Counts the paints of a view and the rectangles of their regions.
class PaintCounter : public QObject {
public:
    int paints = 0;
    long long rects = 0;
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (event->type() == QEvent::Paint) {
            ++paints;
            rects += static_cast<QPaintEvent*>(event)->region().rectCount();
        }
        return QObject::eventFilter(watched, event);
    }
};

// The layout windows: real view panels, the editor's grids dropped.
class BenchSymbolWindows : public NoLayoutWindows {
public:
    BenchSymbolWindows() {
        for (auto& v : lupen) {
            v = std::make_unique<TViewPanel>();
            v->resize(kViewWidth, kViewHeight);
        }
        for (auto& v : berue) {
            v = std::make_unique<TViewPanel>();
            v->resize(kViewWidth, kViewHeight);
        }
    }
    TControlHost* LupenFlaeche(int i) override { return lupen.at(std::size_t(i)).get(); }
    TControlHost* BeruFlaeche(int i) override { return berue.at(std::size_t(i)).get(); }

    std::array<std::unique_ptr<TViewPanel>, 9> lupen;
    std::array<std::unique_ptr<TViewPanel>, 6> berue;
};

struct Fixture {
    BenchSymbolWindows windows;
    TRaster raster;
    TRasterB rasterB;
    PaintCounter lupeCounter;
    PaintCounter beruCounter;

    Fixture() {
        SetDefaultColours();
        test::DenseLayout();
        {
            LayoutGuard guard(LayoutLock());
            raster.SetParent(windows.LupenFlaeche(1));
            rasterB.SetParent(windows.BeruFlaeche(1));
            CreateAllSymbols(windows);
        }
        Lupe().installEventFilter(&lupeCounter);
        Beru().installEventFilter(&beruCounter);
        Lupe().show();
        Beru().show();
        Settle();
    }
    ~Fixture() {
        LayoutGuard guard(LayoutLock());
        CloseAllSymbols();
        raster.SetParent(nullptr);
        rasterB.SetParent(nullptr);
    }
    TViewPanel& Lupe() { return *windows.lupen[1]; }
    TViewPanel& Beru() { return *windows.berue[1]; }

    // Runs the event loop until the refresh wake-up and the repaints it asks for are done.
    static void Settle() {
        for (int i = 0; i < 3; ++i) {
            QCoreApplication::processEvents();
        }
    }
    long long Rects() const { return lupeCounter.rects + beruCounter.rects; }
    int Paints() const { return lupeCounter.paints + beruCounter.paints; }
};

Fixture* fixture = nullptr;

// Reports the paints and region rectangles per iteration.
class PaintCounters {
public:
    explicit PaintCounters(benchmark::State& state)
        : state_(state), paints_(fixture->Paints()), rects_(fixture->Rects()) {}
    ~PaintCounters() {
        const double n =
            static_cast<double>(std::max<benchmark::IterationCount>(1, state_.iterations()));
        state_.counters["paints"] = static_cast<double>(fixture->Paints() - paints_) / n;
        state_.counters["rects"] = static_cast<double>(fixture->Rects() - rects_) / n;
    }

private:
    benchmark::State& state_;
    int paints_;
    long long rects_;
};

void BM_FullPaintDetail(benchmark::State& state) {
    PaintCounters counters(state);
    for (auto _ : state) {
        fixture->Lupe().update();
        Fixture::Settle();
    }
}
BENCHMARK(BM_FullPaintDetail)->Unit(benchmark::kMillisecond);

void BM_FullPaintOverview(benchmark::State& state) {
    PaintCounters counters(state);
    for (auto _ : state) {
        fixture->Beru().update();
        Fixture::Settle();
    }
}
BENCHMARK(BM_FullPaintOverview)->Unit(benchmark::kMillisecond);

// Both views at once: what every refresh below is compared with.
void BM_FullPaintBothViews(benchmark::State& state) {
    PaintCounters counters(state);
    for (auto _ : state) {
        fixture->Lupe().update();
        fixture->Beru().update();
        Fixture::Settle();
    }
}
BENCHMARK(BM_FullPaintBothViews)->Unit(benchmark::kMillisecond);

// Signals change their state and are placed again (both symbols of each), as the engine does.
void ChangeSignals(int count, int round) {
    const int step = kSignale / count;
    LayoutGuard guard(LayoutLock());
    for (int k = 0; k < count; ++k) {
        const int i = (k * step + round) % kSignale;
        SignalTab[i].Status = static_cast<std::int16_t>((SignalTab[i].Status + 1) % 3);
        ArToSignal(i);
    }
}

void BM_SignalsChanged(benchmark::State& state) {
    PaintCounters counters(state);
    int round = 0;
    for (auto _ : state) {
        ChangeSignals(static_cast<int>(state.range(0)), round++);
        Fixture::Settle();
    }
}
BENCHMARK(BM_SignalsChanged)->Arg(1)->Arg(50)->Unit(benchmark::kMillisecond);

// Every signal symbol of both views refreshed at once (blinking, route-kind toggle).
void BM_RefreshAllSignals(benchmark::State& state) {
    PaintCounters counters(state);
    for (auto _ : state) {
        RefreshAllSignals();
        Fixture::Settle();
    }
}
BENCHMARK(BM_RefreshAllSignals)->Unit(benchmark::kMillisecond);

// The repaint of both views after every symbol has been created anew, as after a load.
void BM_RepaintAfterCreation(benchmark::State& state) {
    PaintCounters counters(state);
    for (auto _ : state) {
        state.PauseTiming();
        {
            LayoutGuard guard(LayoutLock());
            CloseAllSymbols();
            CreateAllSymbols(fixture->windows);
        }
        state.ResumeTiming();
        Fixture::Settle();
    }
}
BENCHMARK(BM_RepaintAfterCreation)->Unit(benchmark::kMillisecond);

// The longest wait of a thread that wants the layout lock every 50 us while the detail view
// is repainted in full.
void BM_LockWaitDuringFullPaint(benchmark::State& state) {
    std::atomic<bool> stop{false};
    std::atomic<long long> longestUs{0};
    std::atomic<long long> longWaits{0}; // waits above 1 ms
    std::thread probe([&] {
        using Clock = std::chrono::steady_clock;
        while (!stop.load()) {
            const auto start = Clock::now();
            { LayoutGuard guard(LayoutLock()); }
            const long long waited =
                std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - start).count();
            if (waited > longestUs.load()) {
                longestUs.store(waited);
            }
            if (waited > 1000) {
                longWaits += 1;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(50));
        }
    });
    ResetPaintLockHolds();
    for (auto _ : state) {
        fixture->Lupe().update();
        Fixture::Settle();
    }
    stop.store(true);
    probe.join();
    state.counters["wait_ms"] = static_cast<double>(longestUs.load()) / 1000.0;
    state.counters["waits_over_1ms"] = static_cast<double>(longWaits.load());
    // The paint's own holds of the lock: the longest, and how many took over 1 ms.
    const PaintLockHolds holds = PaintLockHoldsSinceReset();
    state.counters["hold_ms"] = static_cast<double>(holds.longestWall.count()) / 1e6;
    state.counters["hold_cpu_ms"] = static_cast<double>(holds.longestCpu.count()) / 1e6;
    state.counters["holds"] = static_cast<double>(holds.count);
    state.counters["holds_over_1ms"] = static_cast<double>(holds.longCount);
}
BENCHMARK(BM_LockWaitDuringFullPaint)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    if (std::getenv("QT_QPA_PLATFORM") == nullptr) {
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    }
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    Fixture f;
    fixture = &f;
    // VAREX_PAINT_DUMP=folder: both views are also written there as PNG files, to compare the
    // pixels of two builds.
    if (const char* dump = std::getenv("VAREX_PAINT_DUMP")) {
        f.Lupe().grab().save(QString::fromUtf8(dump) + "/lupe1.png");
        f.Beru().grab().save(QString::fromUtf8(dump) + "/beru1.png");
    }
    benchmark::RunSpecifiedBenchmarks();
    fixture = nullptr;
    benchmark::Shutdown();
    return 0;
}
