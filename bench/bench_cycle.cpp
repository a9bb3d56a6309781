// The control cycle in operation, on the largest layout (tests/support/operation_layout.h): 400
// routes of 20 elements each, set as far as the trains leave them free, 16 trains running round a
// ring of 383 stations under automatic operation (four by a train run, four by the timetable),
// moved by the train-movement simulation (one simulation step of one train every cycle, so that the
// input picture changes every few cycles), routes released behind the trains and set again by
// an operator, crossings closed and opened, tracks following their detectors, 80 trains
// standing in the train list, every card count at its maximum. A second thread stands in for
// the GUI: it is woken by the panel's effects and the symbols' repaint requests, takes the
// layout lock as the GUI does and "paints" the marked symbols on a canvas that draws nothing, in
// slices of the view's lock slice.
//
// The interface is not real: the port backend counts the accesses (by register) and answers
// the input chains with the input picture of the moment (the simulation's occupancy turned into
// chain bytes through the emulated board), so that the time measured is the engine's own. The
// cycles run on a manual clock, 21 ms apart: the scan and the drive stage run in every cycle,
// the key stage in every fifth.
//
// Reported:
// - the control thread's CPU time per cycle (only the cycle, not the simulation around it) as
//   a share of the 20 ms detector interval: median, lowest and highest of several rounds;
// - what the rounds ran: routes set, trains moving, input changes, routes released, train-run
//   and timetable steps, crossing jobs, the GUI's wake-ups and lock holds per cycle;
// - the split of one round over the parts of the cycle, with the port accesses of each part;
// - the port accesses of each chain sequence against the protocol minimum;
// - the cycle on the sample layout (samples/Beispiel.*) with its route set, without and with the
//   flight recorder (its CPU and its disk per hour);
// - the flight recorder's cost: pairs of rounds with it off and on (three pairs per round, the
//   control thread held to one processor, the other threads free on the others), the median of
//   the microseconds it adds to a cycle, held to its bound of 50 us at the program's pace (exit
//   code 1 over it), the recording's first cycle apart, the disk per hour (from ten minutes of
//   operation recorded, the minutes' pictures at their rate), and the headless
//   replay check's speed against real time. The developer document's table of the recorder's
//   cost is this run's: bench_cycle 3 400 20.
//
// Run: build with -DVAREX_BENCH=ON (a release build: -DCMAKE_BUILD_TYPE=Release), then
//   build/release/bench/bench_cycle [rounds] [cycles per round] [pace] [sim]
// (defaults 7, 3000, 0). pace: real milliseconds of sleep before each measured cycle (20 runs
// the cycles at the program's own pace, with the caches as cold as the program finds them; by
// default the cycles run back to back); "kalt": before each measured cycle 64 MB are written,
// so that the cycle finds no data of its own in the caches, as on a machine whose other
// processes (a parallel build, say) fill them between two cycles. sim: without an interface, as the
// program runs in simulation (the scan's pause on the manual clock, no port accesses). Ratios are
// comparable only within one run; on a shared machine take the median. For counts that do not
// depend on the machine's load, run it under callgrind, collecting only the measured cycles:
// valgrind --tool=callgrind --toggle-collect='*MeasuredCycle*' bench_cycle 1 300 0 sim
#include "commands/flight_link.h"
#include "data/betriebsdaten.h"
#include "data/config.h"
#include "data/datafile.h"
#include "data/layoutwindows.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "data/zuglauf_datei.h"
#include "engine/command_list.h"
#include "engine/element_occupancy.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "engine/route_passage.h"
#include "engine/vaction.h"
#include "gui_stand_in.h"
#include "platform/layout_lock.h"
#include "platform/portio.h"
#include "support/emulated_board.h"
#include "support/fixture_layout.h"
#include "support/manual_clock.h"
#include "support/operation_layout.h"
#include "symbols/create.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <pthread.h>
#include <sched.h>
#include <sstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

using namespace varex;

namespace {

constexpr int kCold = -1; // pace "kalt"

// Writes 64 MB (more than any processor's caches hold), so that what the cycle reads next
// comes from memory.
[[gnu::noinline]] void EmptyCaches() {
    static std::vector<std::uint64_t> filler(std::size_t{8} << 20);
    static std::uint64_t round = 0;
    ++round;
    for (std::size_t i = 0; i < filler.size(); i += 8) {
        filler[i] = round;
    }
}

// The measured cycles, apart from the set-up's and the run-in's: a profiler collects only
// these (valgrind --tool=callgrind --toggle-collect='*MeasuredCycle*').
[[gnu::noinline]] void MeasuredCycle(trdAction& thread) {
    thread.Cycle();
}

// Holds the calling thread to one processor of those the process may use (the lowest) while it
// lives, and lets it go again: the control thread's rounds of the recorder's cost run on one
// processor, while the program's other threads (the recording's writer, the GUI's stand-in),
// made before, stay free to run on the others, as on the operator's machine. With a single
// processor all of them share it, and the writer's compression then runs between two cycles on
// the control thread's processor (the figure says which).
class HeldToOneProcessor {
public:
    HeldToOneProcessor() {
        if (pthread_getaffinity_np(pthread_self(), sizeof was_, &was_) != 0) {
            return;
        }
        others_ = CPU_COUNT(&was_) - 1;
        if (others_ < 1) {
            return;
        }
        cpu_set_t one;
        CPU_ZERO(&one);
        for (int c = 0; c < CPU_SETSIZE; ++c) {
            if (CPU_ISSET(c, &was_)) {
                CPU_SET(c, &one);
                break;
            }
        }
        held_ = pthread_setaffinity_np(pthread_self(), sizeof one, &one) == 0;
    }
    ~HeldToOneProcessor() {
        if (held_) {
            pthread_setaffinity_np(pthread_self(), sizeof was_, &was_);
        }
    }
    HeldToOneProcessor(const HeldToOneProcessor&) = delete;
    HeldToOneProcessor& operator=(const HeldToOneProcessor&) = delete;
    // How many processors the other threads have beside the control thread's (0: none).
    int Others() const { return held_ ? others_ : 0; }

private:
    cpu_set_t was_{};
    int others_ = 0;
    bool held_ = false;
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// Counts every access by register and answers the input register from a picture: the load
// pulse (0x300 bit 3) starts at position 1, each clock (0x301 bit 1) moves on.
class CountingPort : public PortIo {
public:
    bool EnablePorts(std::uint16_t, std::uint16_t) override { return true; }
    std::uint8_t In(std::uint16_t port) override {
        ++count[port & 0x0F];
        if (port == kRegPortC1 && position >= 1 && position < static_cast<int>(inputs.size())) {
            return inputs[static_cast<std::size_t>(position)];
        }
        return 0;
    }
    void Out(std::uint16_t port, std::uint8_t value) override {
        ++count[port & 0x0F];
        if (port == kRegPortA1 && (value & 0x08) != 0 && (last300 & 0x08) == 0) {
            position = 1;
        }
        if (port == kRegPortA1) {
            last300 = value;
        }
        if (port == kRegPortB1 && (value & 0x02) != 0 && (last301 & 0x02) == 0) {
            ++position;
        }
        if (port == kRegPortB1) {
            last301 = value;
        }
    }
    std::int64_t Total() const {
        std::int64_t n = 0;
        for (std::int64_t c : count) {
            n += c;
        }
        return n;
    }
    void Clear() { count.fill(0); }

    std::vector<std::uint8_t> inputs;
    std::array<std::int64_t, 16> count{};

private:
    int position = 0;
    std::uint8_t last300 = 0;
    std::uint8_t last301 = 0;
};

// Turns input images into the byte picture of the input chains, through the emulated board
// and a second hardware component that reads it.
class PictureMaker {
public:
    PictureMaker() {
        const ChannelCounts c = test::OperationCounts();
        SetChannelCounts(reader_, c);
        reader_.EinDatenBytes = static_cast<std::uint16_t>(c.einDatenBytes);
        PortIo* previous = &GetPortIo();
        SetPortIo(&board_);
        reader_.InitHardware();
        SetPortIo(previous);
    }
    std::vector<std::uint8_t> From(const TvarexHard& images) {
        for (int b = 1; b <= images.BlockAnzahl; ++b) {
            board_.SetBlockOccupied(b, images.BlockMel[b] != 0);
        }
        for (int a = 1; a <= images.HBlockAnzahl; ++a) {
            board_.SetAuxOccupied(a, images.HBlockMel[a] != 0);
        }
        for (int d = 1; d <= images.MelderAnzahl; ++d) {
            board_.SetDetector(d, images.MelderBelegt[d] != 0);
        }
        PortIo* previous = &GetPortIo();
        SetPortIo(&board_);
        reader_.ReadInputs();
        SetPortIo(previous);
        board_.ClearLog();
        std::vector<std::uint8_t> bytes(static_cast<std::size_t>(reader_.EinDatenBytes) + 1, 0);
        for (int i = 1; i <= reader_.EinDatenBytes; ++i) {
            bytes[static_cast<std::size_t>(i)] = reader_.EinDat[i];
        }
        return bytes;
    }

private:
    test::EmulatedBoard board_;
    TvarexHard reader_{nullptr};
};

// What a round ran, summed over its cycles.
struct RoundFigures {
    std::int64_t cycles = 0;
    double cpu = 0;
    std::int64_t routesSet = 0;    // summed over the cycles
    std::int64_t trainsMoving = 0; // summed over the cycles
    std::int64_t pictureChanges = 0;
    std::int64_t released = 0;
    std::int64_t setAgain = 0;
    std::int64_t runSteps = 0;
    std::int64_t crossingJobs = 0;
    std::int64_t ports = 0;
    std::size_t wakes = 0;
    std::size_t effects = 0;
    std::size_t lockHolds = 0;
    std::int64_t routesWatched = 0;   // by the route watch, summed over the cycles
    std::int64_t routesUnchanged = 0; // of these, watched with unchanged element states
    int watchFull = 0;                // route watches of every route
    int trackFull = 0;                // track scans of every track
    int stopped = 0;
};

struct OperationFixture {
    // In simulation (no interface): the simulations write the component's images, which the
    // scan reads as they are, and each scan pauses for the detector interval (on the manual
    // clock); no port is reached.
    bool simulation;
    test::ManualClock clock;
    test::ScopedClock scopedClock{clock};
    CountingPort port;
    TvarexHard hard{nullptr};
    TvarexHard images{nullptr};
    PictureMaker pictures;
    bench::GuiStandIn gui;
    std::unique_ptr<trdAction> thread;
    test::TrainMovers movers{simulation ? &hard : &images};
    test::Operator op;
    std::int64_t step = 0;
    int pace = 0; // real milliseconds between two measured cycles; kCold: caches emptied
    std::array<std::uint8_t, test::kRoutes> wasSet{};
    std::array<std::int16_t, test::kRunTrains + test::kTimetableTrains + 1> pos{};

    explicit OperationFixture(bool simulated) : simulation(simulated) {
        SetVarex(&hard);
        const ChannelCounts c = test::OperationCounts();
        SetChannelCounts(hard, c);
        SetChannelCounts(images, c);
        hard.EinDatenBytes = static_cast<std::uint16_t>(c.einDatenBytes);
        // In simulation the component has no ports (as without a port driver).
        SetPortIo(simulation ? nullptr : &port);
        hard.InitHardware();
        SetPortIo(&port);
        {
            LayoutGuard guard(LayoutLock());
            test::OperationLayout();
            CreateAllSymbols(gui.Windows());
            test::MarkTrainPlaces(simulation ? hard : images);
        }
        port.inputs = pictures.From(images);
        MelderIntervall = 20;
        FahrIntervall = 20;
        TastenIntervall = 100;
        HardwareAktiv = simulation ? 0 : 1;
        OperationSwitch = true;
        // The routes are set with the trains held (general stop), as an operator sets up the
        // layout before the trains start.
        GeneralStop = true;
        thread = std::make_unique<trdAction>(hard);
        thread->Begin();
        {
            LayoutGuard guard(LayoutLock());
            SetTrainList(test::OperationTrains());
            CabTrain = 1;
            test::QueueFreeRoutes();
        }
        const int wanted = test::kStations - test::kMovingTrains;
        for (int i = 0; i < 40000 && test::RoutesSet() < wanted; ++i) {
            clock.Advance(simulation ? 1 : 21);
            thread->Cycle();
        }
        std::printf("set up: %d routes set, %d commands waiting, %d deferred\n", test::RoutesSet(),
                    CommandList.Count(), DeferredList.Count());
        GeneralStop = false;
        movers.Start();
        // Run in: the trains leave and spread out.
        for (int i = 0; i < 3000; ++i) {
            Step(nullptr);
        }
    }
    ~OperationFixture() {
        thread.reset();
        // The window thread's stand-in paints the symbols: it ends before they are closed.
        gui.Stop();
        CloseCommandLists();
        OperationSwitch = false;
        {
            LayoutGuard guard(LayoutLock());
            CloseAllSymbols();
        }
        test::EmptyLayout();
        SetPortIo(nullptr);
        SetVarex(nullptr);
    }

    // One cycle, 21 ms after the last, its CPU time added to the round's; around it one
    // simulation step of one train and, once a second, the operator.
    void Step(RoundFigures* f) {
        if (pace > 0 && f != nullptr) {
            std::this_thread::sleep_for(std::chrono::milliseconds(pace));
        }
        if (pace == kCold && f != nullptr) {
            EmptyCaches();
        }
        // 21 ms after the last cycle: in simulation the scan's pause takes 20 of them.
        clock.Advance(simulation ? 1 : 21);
        const double start = ThreadCpuSeconds();
        if (f != nullptr) {
            MeasuredCycle(*thread);
        } else {
            thread->Cycle();
        }
        const double cpu = ThreadCpuSeconds() - start;
        ++step;
        // What changes the program's state between two cycles acts on a thread of its own, as
        // the window thread does in the program (the control thread does nothing between two
        // cycles, and the flight recorder compares what another thread may have changed): the
        // operator, and in simulation the trains, which write the component's images. With an
        // interface the trains move in images of their own (the layout's stand-in) and change
        // the program's state only through the port.
        int changed = 0;
        const int mover = static_cast<int>(step % test::kMovingTrains);
        if (simulation) {
            std::thread([&] { changed = movers.StepOne(mover); }).join();
        } else {
            changed = movers.StepOne(mover);
        }
        if (changed > 0 && !simulation) {
            port.inputs = pictures.From(images);
        }
        const bool second = step % 48 == 0;
        if (second) {
            std::thread([&] { op.SetAgain(1); }).join();
        }
        if (f == nullptr) {
            return;
        }
        LayoutGuard guard(LayoutLock());
        f->cycles += 1;
        f->cpu += cpu;
        f->pictureChanges += changed > 0 ? 1 : 0;
        f->setAgain += second ? 1 : 0;
        int set = 0;
        for (int k = 0; k < test::kRoutes; ++k) {
            const std::uint8_t now = std::as_const(StrassenTab)[k].Aktiv;
            f->released += wasSet[static_cast<std::size_t>(k)] != 0 && now == 0 ? 1 : 0;
            wasSet[static_cast<std::size_t>(k)] = now;
            set += now != 0 ? 1 : 0;
        }
        f->routesSet += set;
        f->routesWatched += thread->RouteWatch().Watched();
        f->routesUnchanged += thread->RouteWatch().WatchedUnchanged();
        // (Read through the const table: the figures write nothing, and the flight recorder
        // would note a record opened here as one the window thread wrote.)
        const TZugTab& trains = ZugTab;
        for (int z = 1; z <= test::kMovingTrains; ++z) {
            f->trainsMoving += trains[z].Vist > trains[z].Min ? 1 : 0;
        }
        for (int z = 1; z <= test::kRunTrains + test::kTimetableTrains; ++z) {
            f->runSteps += trains[z].Pos != pos[static_cast<std::size_t>(z)] ? 1 : 0;
            pos[static_cast<std::size_t>(z)] = trains[z].Pos;
        }
        for (const TCrossingJob& job : CrossingJobs) {
            f->crossingJobs += job.BahnUG >= 0 ? 1 : 0;
        }
    }

    RoundFigures Round(int cycles) {
        RoundFigures f;
        port.Clear();
        const std::size_t wakes = gui.Wakes();
        const std::size_t effects = gui.Effects();
        const std::size_t holds = gui.LockHolds();
        const int stopped = movers.Stopped();
        const int watchFull = thread->RouteWatch().FullPasses();
        const int trackFull = thread->TrackScan().FullScans();
        for (int i = 0; i < cycles; ++i) {
            Step(&f);
        }
        f.watchFull = thread->RouteWatch().FullPasses() - watchFull;
        f.trackFull = thread->TrackScan().FullScans() - trackFull;
        f.ports = port.Total();
        f.wakes = gui.Wakes() - wakes;
        f.effects = gui.Effects() - effects;
        f.lockHolds = gui.LockHolds() - holds;
        f.stopped = movers.Stopped() - stopped;
        return f;
    }
};

double Percent(double cpuPerCycle) {
    return cpuPerCycle / 0.020 * 100.0;
}

void Headline(OperationFixture& fixture, int rounds, int cycles) {
    std::vector<double> perCycle;
    RoundFigures all;
    for (int r = 0; r < rounds; ++r) {
        const RoundFigures f = fixture.Round(cycles);
        perCycle.push_back(f.cpu / static_cast<double>(f.cycles));
        all.cycles += f.cycles;
        all.routesSet += f.routesSet;
        all.trainsMoving += f.trainsMoving;
        all.pictureChanges += f.pictureChanges;
        all.released += f.released;
        all.setAgain += f.setAgain;
        all.runSteps += f.runSteps;
        all.crossingJobs += f.crossingJobs;
        all.ports += f.ports;
        all.wakes += f.wakes;
        all.effects += f.effects;
        all.lockHolds += f.lockHolds;
        all.routesWatched += f.routesWatched;
        all.routesUnchanged += f.routesUnchanged;
        all.watchFull += f.watchFull;
        all.trackFull += f.trackFull;
        all.stopped += f.stopped;
        std::printf("  round %d: %7.1f us per cycle = %.3f %% of 20 ms\n", r + 1,
                    perCycle.back() * 1e6, Percent(perCycle.back()));
    }
    std::vector<double> sorted = perCycle;
    std::sort(sorted.begin(), sorted.end());
    const double n = static_cast<double>(all.cycles);
    std::printf("control cycle: median %.1f us = %.3f %% of 20 ms (lowest %.3f %%, highest "
                "%.3f %%), %d rounds of %d cycles\n",
                sorted[sorted.size() / 2] * 1e6, Percent(sorted[sorted.size() / 2]),
                Percent(sorted.front()), Percent(sorted.back()), rounds, cycles);
    std::printf("  per cycle: %.0f routes set, %.1f trains moving, %.3f input changes, "
                "%.4f routes released, %.4f train-run/timetable steps, %.2f crossing jobs, "
                "%.0f port accesses, %.2f panel effects, %.3f GUI wake-ups, %.3f GUI lock "
                "holds\n",
                all.routesSet / n, all.trainsMoving / n, all.pictureChanges / n, all.released / n,
                all.runSteps / n, all.crossingJobs / n, all.ports / n,
                static_cast<double>(all.effects) / n, static_cast<double>(all.wakes) / n,
                static_cast<double>(all.lockHolds) / n);
    std::printf("  per cycle: %.1f routes watched (%.1f of them with unchanged element states), "
                "%.4f route watches and %.4f track scans of the whole table\n",
                static_cast<double>(all.routesWatched) / n,
                static_cast<double>(all.routesUnchanged) / n, all.watchFull / n, all.trackFull / n);
    if (all.stopped > 0) {
        std::printf("  (%d simulation stops)\n", all.stopped);
    }
}

// The split of one round over the parts of the cycle (wall-clock time between the marks, which
// on an idle core is the thread's time), with the port accesses of each part.
void Split(OperationFixture& fixture, int cycles) {
    struct Part {
        std::chrono::nanoseconds time{0};
        std::int64_t ports = 0;
        std::int64_t runs = 0;
    };
    std::array<Part, kCycleParts> parts{};
    int current = -1;
    std::chrono::steady_clock::time_point last;
    std::int64_t lastPorts = 0;
    fixture.thread->PartMark = [&](CyclePart part) {
        const auto now = std::chrono::steady_clock::now();
        const std::int64_t ports = fixture.port.Total();
        if (current >= 0) {
            Part& p = parts[static_cast<std::size_t>(current)];
            p.time += now - last;
            p.ports += ports - lastPorts;
        }
        current = part == CyclePart::End ? -1 : static_cast<int>(part);
        if (current >= 0) {
            parts[static_cast<std::size_t>(current)].runs += 1;
        }
        last = now;
        lastPorts = ports;
    };
    const RoundFigures f = fixture.Round(cycles);
    fixture.thread->PartMark = nullptr;
    std::chrono::nanoseconds total{0};
    for (const Part& p : parts) {
        total += p.time;
    }
    const double n = static_cast<double>(f.cycles);
    std::printf("split over %d cycles (%.1f us per cycle between the marks, %.1f us CPU):\n",
                cycles, static_cast<double>(total.count()) / n / 1e3, f.cpu / n * 1e6);
    std::printf("  %-14s %9s %7s %9s %12s\n", "part", "us/cycle", "share", "runs/cyc",
                "ports/cycle");
    for (int i = 0; i < kCycleParts; ++i) {
        const Part& p = parts[static_cast<std::size_t>(i)];
        if (p.runs == 0) {
            continue;
        }
        std::printf("  %-14s %9.2f %6.1f%% %9.2f %12.1f\n",
                    CyclePartName(static_cast<CyclePart>(i)),
                    static_cast<double>(p.time.count()) / n / 1e3,
                    100.0 * static_cast<double>(p.time.count()) /
                        static_cast<double>(std::max<std::int64_t>(total.count(), 1)),
                    static_cast<double>(p.runs) / n, static_cast<double>(p.ports) / n);
    }
}

// The port accesses of each chain sequence once, against the protocol minimum (one output bit:
// the write that sets the clock with the data bit and the one that clears it; one input
// position: the read and the clock; plus the load and latch pulses).
void Chains(OperationFixture& fixture) {
    TvarexHard& hard = fixture.hard;
    auto count = [&](auto&& sequence) {
        LayoutGuard guard(LayoutLock());
        fixture.port.Clear();
        sequence();
        return fixture.port.Total();
    };
    const int inputs = hard.EinDatenBytes;
    const int blocks = hard.BlockAnzahl;
    const int leds = hard.Led1Anzahl + hard.Led2Anzahl + hard.Led3Anzahl;
    std::printf("chains (port accesses, minimum): inputs %lld (%d), blocks %lld (%d), LEDs %lld "
                "(%d)\n",
                static_cast<long long>(count([&] { hard.ReadInputs(); })), 2 + 3 * inputs,
                static_cast<long long>(count([&] { hard.WriteBlocks(); })), 2 + 16 * blocks,
                static_cast<long long>(count([&] { hard.WriteLeds(); })), 6 + 2 * leds);
}

// ---- The sample layout (samples/Beispiel.*): loaded as "A&lles laden" loads it, the two trains
// standing in Adorf and the route 10N1.20N1 set, so that the cycle runs what a user's small
// layout runs.

class SymbolsOnly : public NoLayoutWindows {
public:
    void CreateSymbols() override { CreateAllSymbols(*this); }
};

void SampleLayoutCycle() {
    test::ManualClock clock;
    test::ScopedClock scopedClock{clock};
    test::EmulatedBoard board;
    TvarexHard hard{nullptr};
    SymbolsOnly windows;
    SetVarex(&hard);
    SetPortIo(&board);
    const ChannelCounts c = ChannelCountsFromCards({4, 1, 1, 2, 1, 0, 0, 1, 0, 0});
    SetChannelCounts(hard, c);
    hard.EinDatenBytes = static_cast<std::uint16_t>(c.einDatenBytes);
    hard.InitHardware();
    test::EmptyLayout();
    const std::string base = std::string(VAREX_SAMPLES_DIR) + "/Beispiel";
    if (!LoadData(base + ".dat", true, windows) || !BLoad(base + ".bda", true).loaded ||
        !LoadZlf(base + ".zlf")) {
        throw std::runtime_error("sample layout not loaded");
    }
    board.SetBlockOccupied(1);
    board.SetBlockOccupied(2);
    MelderIntervall = 20;
    FahrIntervall = 20;
    TastenIntervall = 100;
    HardwareAktiv = 1;
    GeneralStop = false;
    OperationSwitch = true;
    auto thread = std::make_unique<trdAction>(hard);
    thread->Begin();
    SetTrainList({1, 2});
    PushCommand(CmdSetRoute, 1, 0);
    for (int i = 0; i < 400; ++i) {
        clock.Advance(21);
        thread->Cycle();
    }
    const int cycles = 20000;
    const double start = ThreadCpuSeconds();
    for (int i = 0; i < cycles; ++i) {
        clock.Advance(21);
        thread->Cycle();
    }
    const double cpu = ThreadCpuSeconds() - start;
    std::printf("sample layout: %.2f us per cycle = %.4f %% of 20 ms (route set: %d)\n",
                cpu / cycles * 1e6, Percent(cpu / cycles), StrassenTab[0].Aktiv);
    // The same cycles recorded: their CPU and the disk per hour of the sample's operation.
    {
        namespace fs = std::filesystem;
        const fs::path folder =
            fs::temp_directory_path() / ("varex_bench_sample_" + std::to_string(::getpid()));
        fs::remove_all(folder);
        double recorded = 0;
        {
            TFlightRecording recording(*thread, hard,
                                       {folder.string() + "/", 30, "bench", "Beispiel.dat"});
            const double from = ThreadCpuSeconds();
            for (int i = 0; i < cycles; ++i) {
                clock.Advance(21);
                thread->Cycle();
            }
            recorded = ThreadCpuSeconds() - from;
        }
        std::uintmax_t bytes = 0;
        for (const auto& e : fs::directory_iterator(folder)) {
            bytes += e.file_size();
        }
        fs::remove_all(folder);
        std::printf("sample layout recorded: %.2f us per cycle (%.3f x); disk %.2f MB per hour "
                    "(%ju bytes for %d cycles)\n",
                    recorded / cycles * 1e6, recorded / cpu,
                    static_cast<double>(bytes) / 1e6 / (cycles * 0.021 / 3600.0), bytes, cycles);
    }
    thread.reset();
    CloseCommandLists();
    OperationSwitch = false;
    test::EmptyLayout();
    SetPortIo(nullptr);
    SetVarex(nullptr);
}

// Cycles run before each round of the recorder's cost, unmeasured: a round measures the cycles
// of operation, not the changes of a recording's start or end.
constexpr int kRunIn = 100;

// The flight recorder's cost, side by side in one run: pairs of rounds, one with the recorder
// off and one with it on, in turns (off first in every other pair, on first in the others, so
// that a machine that speeds up or slows down over the run favours neither), three pairs for
// each of the run's rounds. The figure is the median of what the recorder adds to a cycle (on
// less off, per pair), held to its bound: at most kRecorderBound of control-thread time per
// cycle at the program's own pace (20 ms between cycles); a run at that pace over the bound ends
// with exit code 1. Beside it the median of each side (the
// recording's first cycle, which takes its first picture once per operation, measured apart),
// the disk it takes per hour of this layout's operation, and how fast the headless replay check
// runs against real time. Returns the saved recording of the last round with the recorder on
// (replayed after the fixture is gone).
constexpr double kRecorderBound = 50e-6;
bool recorderOverBound = false;
// The cycles of the recording the disk figure is taken from: ten minutes of operation.
constexpr int kDiskCycles = 600000 / 21;

std::string RecorderCost(OperationFixture& fixture, int rounds, int cycles) {
    // The run-in before a round; the CPU time of its first cycle.
    const auto runIn = [&fixture] {
        const double from = ThreadCpuSeconds();
        fixture.Step(nullptr);
        const double first = ThreadCpuSeconds() - from;
        for (int i = 1; i < kRunIn; ++i) {
            fixture.Step(nullptr);
        }
        return first;
    };
    namespace fs = std::filesystem;
    const fs::path folder =
        fs::temp_directory_path() / ("varex_bench_flight_" + std::to_string(::getpid()));
    fs::remove_all(folder);
    std::vector<double> off, on, start, added;
    int others = 0;
    const auto roundOff = [&] {
        const HeldToOneProcessor held;
        runIn(); // each round after a run-in of its own, off as on (see below)
        const RoundFigures a = fixture.Round(cycles);
        off.push_back(a.cpu / static_cast<double>(a.cycles));
    };
    const auto roundOn = [&] {
        fs::remove_all(folder);
        {
            TFlightRecording recording(*fixture.thread, fixture.hard,
                                       {folder.string() + "/", 30, "bench", "Groesste.dat"});
            const HeldToOneProcessor held; // after the recording's writer is made
            others = held.Others();
            // The recording's start (its first picture and first comparisons, the caches filled
            // again after the store made its rooms) comes once per operation: its first cycle
            // is measured apart, and the round begins after a run-in, as the round without it
            // does. The round's cycles then take a minute's picture at the rate of operation
            // (one per 2,857 cycles).
            start.push_back(runIn());
            const RoundFigures b = fixture.Round(cycles);
            on.push_back(b.cpu / static_cast<double>(b.cycles));
        }
    };
    // The disk: ten minutes of this layout's operation recorded (the cycles back to back on the
    // manual clock, 21 ms apart), so that the minutes' pictures come at their rate of operation.
    std::uintmax_t diskBytes = 0;
    {
        fs::remove_all(folder);
        const int pace = fixture.pace;
        fixture.pace = 0;
        {
            TFlightRecording recording(*fixture.thread, fixture.hard,
                                       {folder.string() + "/", 30, "bench", "Groesste.dat"});
            fixture.Round(kDiskCycles);
        }
        fixture.pace = pace;
        for (const auto& e : fs::directory_iterator(folder)) {
            diskBytes += e.file_size();
        }
        fs::remove_all(folder);
    }
    const int pairs = 3 * rounds;
    for (int p = 0; p < pairs; ++p) {
        if (p % 2 == 0) {
            roundOff();
            roundOn();
        } else {
            roundOn();
            roundOff();
        }
        added.push_back(on.back() - off.back());
    }
    std::sort(off.begin(), off.end());
    std::sort(on.begin(), on.end());
    std::sort(start.begin(), start.end());
    std::sort(added.begin(), added.end());
    const double mOff = off[off.size() / 2], mOn = on[on.size() / 2];
    const double hours = kDiskCycles * 0.021 / 3600.0;
    const double median = added[added.size() / 2];
    std::printf("flight recorder: %+.1f us per cycle (%.3f %% of 20 ms), the median of %d pairs "
                "(their middle half %+.1f to %+.1f us); median %.1f us per cycle off, %.1f us on; "
                "disk %.1f MB per hour (%ju bytes for %d cycles, %.1f minutes)\n",
                median * 1e6, median / 0.02 * 100, pairs, added[added.size() / 4] * 1e6,
                added[added.size() * 3 / 4] * 1e6, mOff * 1e6, mOn * 1e6,
                static_cast<double>(diskBytes) / 1e6 / hours, diskBytes, kDiskCycles, hours * 60.0);
    if (fixture.pace == 20) {
        recorderOverBound = median > kRecorderBound;
        std::printf("  at the program's pace: %s the bound of %.0f us per cycle\n",
                    recorderOverBound ? "OVER" : "within", kRecorderBound * 1e6);
    }
    std::printf("  each round after a run-in of %d cycles; the recording's first cycle (its first "
                "picture): median %.2f ms\n",
                kRunIn, start[start.size() / 2] * 1e3);
    if (others > 0) {
        std::printf("  (the control thread on one processor, the writer and the GUI's stand-in on "
                    "%d other%s)\n",
                    others, others == 1 ? "" : "s");
    } else {
        std::printf("  (every thread on one processor: the writer's compression runs between the "
                    "cycles on the control thread's processor)\n");
    }
    const std::string file = (folder / "bench.vaz").string();
    SaveRecordingFile(folder.string() + "/", file, "bench");
    return file;
}

void ReplaySpeed(const std::string& file, int cycles) {
    std::ostringstream out, err;
    const auto start = std::chrono::steady_clock::now();
    const int rc = ReplayHeadless(file, out, err);
    const double wall =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    std::printf("replay check: %s%s(exit %d) %.2f s for %.1f s recorded: %.0f times real time\n",
                out.str().c_str(), err.str().c_str(), rc, wall, cycles * 0.021,
                cycles * 0.021 / wall);
    std::filesystem::remove_all(std::filesystem::path(file).parent_path());
}

} // namespace

int main(int argc, char* argv[]) {
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 7;
    const int cycles = argc > 2 ? std::max(100, std::atoi(argv[2])) : 3000;
    const int pace =
        argc > 3 ? (std::string(argv[3]) == "kalt" ? kCold : std::max(0, std::atoi(argv[3]))) : 0;
    const bool simulation = argc > 4 && std::string(argv[4]) == "sim";
    std::string recording;
    {
        OperationFixture fixture(simulation);
        fixture.pace = pace;
        Headline(fixture, rounds, cycles);
        Split(fixture, cycles);
        Chains(fixture);
        recording = RecorderCost(fixture, rounds, cycles);
    }
    ReplaySpeed(recording, kRunIn + cycles); // the cycles of the recording replayed
    SampleLayoutCycle();
    return recorderOverBound ? 1 : 0;
}
