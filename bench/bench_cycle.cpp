// One control cycle on the largest layout the tables hold: 600 blocks, 256 turnouts, 2,000
// signals and 2,000 routes, 400 trains moving, every card count at its maximum. The interface
// is not real: the port backend only counts the accesses (by register) and answers the input
// chains with a fixed picture of occupied blocks and detectors, taken once from the emulated
// board, so that the time measured is the engine's own.
//
// Reported: the CPU time per cycle as a fraction of the 20 ms detector interval, and the port
// accesses per cycle against the protocol minimum of each chain (one output bit: the write
// that sets the clock with the data bit, and the one that clears it; one input position: the
// read and the clock; plus the load and latch pulses).
#include "data/betriebsdaten.h"
#include "data/config.h"
#include "data/datafile.h"
#include "data/layoutwindows.h"
#include "data/varexallg.h"
#include "data/varexhard.h"
#include "data/zuglauf_datei.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/vaction.h"
#include "platform/portio.h"
#include "support/emulated_board.h"
#include "support/engine_layout.h"
#include "support/fixture_layout.h"
#include "support/manual_clock.h"
#include "symbols/create.h"

#include <benchmark/benchmark.h>

#include <array>
#include <cstdint>
#include <ctime>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

using namespace varex;

namespace {

// Counts every access by register and answers the input register from a fixed picture: the
// load pulse (0x300 bit 3) starts at position 1, each clock (0x301 bit 1) moves on.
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

// Operation switched on over the counting port: the input picture of the running layout is
// read once through the emulated board installed now and replayed by the counting port, then
// the control thread starts with the program's scan intervals.
std::unique_ptr<trdAction> StartOperation(TvarexHard& hard, CountingPort& port) {
    hard.ReadInputs();
    port.inputs.assign(static_cast<std::size_t>(hard.EinDatenBytes) + 1, 0);
    for (int i = 1; i <= hard.EinDatenBytes; ++i) {
        port.inputs[static_cast<std::size_t>(i)] = hard.EinDat[i];
    }
    SetPortIo(&port);
    MelderIntervall = 20;
    FahrIntervall = 20;
    TastenIntervall = 100;
    HardwareAktiv = 1;
    GeneralStop = false;
    OperationSwitch = true;
    auto thread = std::make_unique<trdAction>(hard);
    thread->Begin();
    return thread;
}

constexpr int kSignale = 2000;
constexpr int kStrassen = 2000;

struct CycleFixture {
    test::ManualClock clock;
    test::ScopedClock scopedClock{clock};
    test::EmulatedBoard board;
    CountingPort port;
    TvarexHard hard{nullptr};
    test::EngineLayout layout;
    std::unique_ptr<trdAction> thread;

    CycleFixture() {
        SetVarex(&hard);
        SetPortIo(&board);
        // Every card count at its maximum (section "Karten").
        std::array<int, 10> cards{};
        for (std::size_t i = 0; i < cards.size(); ++i) {
            cards[i] = kCardFields[i].hi;
        }
        const ChannelCounts c = ChannelCountsFromCards(cards);
        SetChannelCounts(hard, c);
        hard.EinDatenBytes = static_cast<std::uint16_t>(c.einDatenBytes);
        hard.InitHardware();
        BuildLayout();
        thread = StartOperation(hard, port);
        // Settle: a few seconds of operation.
        for (int i = 0; i < 200; ++i) {
            Step();
        }
    }
    ~CycleFixture() {
        thread.reset();
        CloseCommandLists();
        OperationSwitch = false;
        SetPortIo(nullptr);
        SetVarex(nullptr);
    }

    // One cycle, 21 ms after the last: the scan and the drive stage run in every cycle, the
    // key stage in every fifth.
    void Step() {
        clock.Advance(21);
        thread->Cycle();
    }

    void BuildLayout() {
        for (int n = 1; n <= MaxBloecke; ++n) {
            layout.Block(n);
        }
        for (int n = 1; n <= MaxWeichen; ++n) {
            layout.Turnout(n);
        }
        for (int i = 0; i < kSignale; ++i) {
            const int s = layout.Signal();
            SignalTab[s].Typ = 1;
            SignalTab[s].Wert = 1; // proceed
        }
        for (int i = 0; i < kStrassen; ++i) {
            const int r = layout.Route();
            StrassenTab[r].Von = static_cast<std::int16_t>(i % 600 + 1);
            StrassenTab[r].Nach = static_cast<std::int16_t>((i + 1) % 600 + 1);
            StrassenTab[r].VR = 1;
        }
        // Trains 1 .. 128 on the block cards, 129 .. 328 in auxiliary blocks 201 .. 400 (main
        // blocks 129 .. 200), 329 .. 400 in pseudo blocks 457 .. 528 fed by detectors 1 .. 72
        // (through auxiliary blocks 401 .. 456).
        std::vector<int> trains;
        for (int z = 1; z <= MaxZuege; ++z) {
            int b = 0;
            if (z <= 128) {
                b = z;
                board.SetBlockOccupied(b);
            } else if (z <= 328) {
                b = 200 + (z - 128);
                BlockTab[b].HBlock = static_cast<std::int16_t>(129 + (z - 129) % 72);
                board.SetAuxOccupied(b - 200);
            } else {
                b = 457 + (z - 329);
                const int aux = 401 + (z - 329) % 56;
                BlockTab[aux].HBlock = static_cast<std::int16_t>(129 + (z - 329) % 72);
                BlockTab[b].HBlock = static_cast<std::int16_t>(aux);
                BlockTab[b].HPv = static_cast<std::int16_t>(z - 328);
                board.SetDetector(z - 328);
            }
            TvarexBlock& block = BlockTab[b];
            block.Stat = 1;
            block.Zug = static_cast<std::int16_t>(z);
            block.ZugRi = 1;
            block.SigV = static_cast<std::int16_t>(b % kSignale);
            TvarexZug& zug = layout.Train(z);
            zug.Ort = static_cast<std::int16_t>(b);
            zug.Block[1] = static_cast<std::int16_t>(b);
            zug.RiIst = 1;
            zug.RiSoll = 1;
            zug.bStop = 0;
            zug.bBrems = 0;
            zug.bHalt = 0;
            zug.Vsoll = static_cast<std::int16_t>(600 + 10 * (z % 40));
            zug.Vist = zug.Vsoll;
            trains.push_back(z);
        }
        SetTrainList(trains);
        CabTrain = 1;
    }
};

double ThreadCpuSeconds() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

void BM_ControlCycle(benchmark::State& state) {
    CycleFixture f;
    f.port.Clear();
    std::int64_t cycles = 0;
    const double start = ThreadCpuSeconds();
    for (auto _ : state) {
        f.Step();
        ++cycles;
    }
    const double cpu = ThreadCpuSeconds() - start;
    const double perCycle = cpu / static_cast<double>(cycles);
    state.counters["cpu_us_per_cycle"] = perCycle * 1e6;
    state.counters["percent_of_20ms"] = perCycle / 0.020 * 100.0;
    state.counters["port_per_cycle"] =
        static_cast<double>(f.port.Total()) / static_cast<double>(cycles);
    int moving = 0;
    for (int z = 1; z <= MaxZuege; ++z) {
        moving += ZugTab[z].Vist > ZugTab[z].Min ? 1 : 0;
    }
    state.counters["trains_moving"] = moving;
}
BENCHMARK(BM_ControlCycle)->Unit(benchmark::kMicrosecond)->MinTime(2.0);

// The port accesses of each chain sequence once, against the protocol minimum, and the
// accesses of one full period of eight drive steps (40 cycles, every stage due at its
// interval), per cycle.
void BM_PortAccessesPerChain(benchmark::State& state) {
    CycleFixture f;
    TvarexHard& hard = f.hard;
    auto count = [&f](auto&& sequence) {
        f.port.Clear();
        sequence();
        return static_cast<double>(f.port.Total());
    };
    const int inputs = hard.EinDatenBytes;
    const int blocks = hard.BlockAnzahl;
    const int leds = hard.Led1Anzahl + hard.Led2Anzahl + hard.Led3Anzahl;
    double readInputs = 0;
    double writeBlocks = 0;
    double writeLeds = 0;
    double period = 0;
    for (auto _ : state) {
        readInputs = count([&] { hard.ReadInputs(); });
        writeBlocks = count([&] { hard.WriteBlocks(); });
        writeLeds = count([&] { hard.WriteLeds(); });
        period = count([&] {
                     for (int i = 0; i < 40; ++i) {
                         f.Step();
                     }
                 }) /
                 40.0;
    }
    state.counters["inputs_read"] = readInputs;
    state.counters["inputs_min"] = 2 + 3.0 * inputs;
    state.counters["blocks_write"] = writeBlocks;
    state.counters["blocks_min"] = 2 + 16.0 * blocks;
    state.counters["leds_write"] = writeLeds;
    state.counters["leds_min"] = 3 * 2 + 2.0 * leds;
    state.counters["cycle_mean"] = period;
    // one input read, the block chain once and the LED chains once per cycle, the watchdog
    state.counters["cycle_min"] = (2 + 3.0 * inputs) + (2 + 16.0 * blocks) + (6 + 2.0 * leds) + 2;
}
BENCHMARK(BM_PortAccessesPerChain)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- The sample layout (samples/Beispiel.*): loaded as "A&lles laden" loads it (layout,
// operating state, train runs), the cards of the day's scenario, the two trains standing in Adorf
// and the route 1N1.2N1 set, so that the cycle runs what a user's layout runs.

// Symbols on no view, created as a load creates them.
class SymbolsOnly : public NoLayoutWindows {
public:
    void CreateSymbols() override { CreateAllSymbols(*this); }
};

struct SampleFixture {
    test::ManualClock clock;
    test::ScopedClock scopedClock{clock};
    test::EmulatedBoard board;
    CountingPort port;
    TvarexHard hard{nullptr};
    SymbolsOnly windows;
    std::unique_ptr<trdAction> thread;

    SampleFixture() {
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
        thread = StartOperation(hard, port);
        SetTrainList({1, 2});
        PushCommand(CmdSetRoute, 1, 0);
        // Settle: the route is set (its turnouts thrown, one pulse at a time).
        for (int i = 0; i < 400; ++i) {
            Step();
        }
        if (StrassenTab[0].Aktiv == 0) {
            throw std::runtime_error("route 1N1.2N1 not set");
        }
    }
    ~SampleFixture() {
        thread.reset();
        CloseCommandLists();
        OperationSwitch = false;
        test::EmptyLayout();
        SetPortIo(nullptr);
        SetVarex(nullptr);
    }
    void Step() {
        clock.Advance(21);
        thread->Cycle();
    }
};

void BM_SampleLayoutCycle(benchmark::State& state) {
    SampleFixture f;
    f.port.Clear();
    std::int64_t cycles = 0;
    const double start = ThreadCpuSeconds();
    for (auto _ : state) {
        f.Step();
        ++cycles;
    }
    const double cpu = ThreadCpuSeconds() - start;
    state.counters["cpu_us_per_cycle"] = cpu / static_cast<double>(cycles) * 1e6;
    state.counters["port_per_cycle"] =
        static_cast<double>(f.port.Total()) / static_cast<double>(cycles);
    state.counters["route_set"] = StrassenTab[0].Aktiv;
}
BENCHMARK(BM_SampleLayoutCycle)->Unit(benchmark::kMicrosecond)->MinTime(1.0);

} // namespace

BENCHMARK_MAIN();
