// The control thread against ports that take the time real ports take. The interface is the
// emulated board (tests/support/emulated_board.h) with a cost per port access, busy-waited on
// the real clock (1 us by default: an ISA bus cycle, and about what a parallel port's register
// access takes); through the parallel-port adapter every register transfer is five or six port
// accesses, each paid as it is made. Through the kernel's parallel-port driver (a device
// /dev/parportN, on the fake driver of tests/support/fake_ppdev.h) each access is a system call,
// which costs its own time (0.3 us by default) on top of the port access it makes, and a
// register read two calls more (the data direction there and back). The control thread runs as in
// the program (its own thread, the real clock, its pause of 1 ms after each cycle) for some
// seconds with operation on.
//
// The runs:
// - the sample layout (samples/Beispiel.*) with the sample's card counts (4 block cards,
//   2 turnout cards, one of each other kind but the buttons), its route 1N1.2N1 set, through the
//   ISA card and the adapter;
// - a medium installation: the sample layout with 16 block, 8 auxiliary-block, 16 detector,
//   8 turnout, 4 signal cards, 4 cards on each button chain and 8 on LED chains 1 and 2, the same;
// - the largest card counts with the largest layout (tests/support/operation_layout.h: 400 routes,
//   367 of them set, the trains standing), through the ISA card, the adapter at the ports
//   themselves and the adapter through the driver, each with "LED-Ketten nur bei Änderung" off
//   and on.
//
// Reported, per run: the port accesses and the port time per cycle and per scan (a cycle with the
// scan and drive stages; the port time is what the accesses and calls cost), the cycle length
// (mean and longest) against the 20 ms scan and drive intervals and the 100 ms key interval (how
// far apart those stages ran), how far apart the occupancy was read (every eighth drive step),
// the cycle counter "lUmlauf" as the main window shows it, and where the accesses of one scan go
// (the parts of the cycle).
//
// Run: build with -DVAREX_BENCH=ON (a release build: -DCMAKE_BUILD_TYPE=Release), then
//   build/release/bench/bench_port_cost [seconds per run] [ns per access] [ns per system call]
// (defaults 4, 1000, 300). It runs in real time, about 10 x (seconds + 1) s, with one core busy
// (the accesses are waited for, as on a real port). On a loaded machine the cycle lengths grow;
// the access counts do not.
#include "data/betriebsdaten.h"
#include "data/config.h"
#include "data/datafile.h"
#include "data/layoutwindows.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "data/zuglauf_datei.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/panel_sink.h"
#include "engine/vaction.h"
#include "platform/clock.h"
#include "platform/layout_lock.h"
#include "platform/portio.h"
#include "platform/ppdev_port.h"
#include "platform/prompter.h"
#include "support/emulated_board.h"
#include "support/fake_ppdev.h"
#include "support/fixture_layout.h"
#include "support/manual_clock.h"
#include "support/operation_layout.h"
#include "support/recording_sink.h"
#include "symbols/create.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <utility>
#include <vector>

using namespace varex;

namespace {

using Steady = std::chrono::steady_clock;

class QuietPrompter : public Prompter {
public:
    void ShowMessage(const std::string&) override {}
    MsgResult MessageDlg(const std::string&, MsgKind, MsgButtons) override { return MsgResult::No; }
    bool InputQuery(const std::string&, const std::string&, std::string&) override { return false; }
    bool OpenFileName(const FileDialogOptions&, std::string&) override { return false; }
    bool SaveFileName(const FileDialogOptions&, std::string&) override { return false; }
};

class SymbolsOnly : public NoLayoutWindows {
public:
    void CreateSymbols() override { CreateAllSymbols(*this); }
};

// How the PC reaches the interface.
enum class Path { Isa, Adapter, Device };
const char* PathName(Path path) {
    switch (path) {
    case Path::Isa:
        return "ISA";
    case Path::Adapter:
        return "Adapter direkt";
    case Path::Device:
        return "Adapter über /dev/parport0";
    }
    return "";
}

// What one run saw.
struct RunFigures {
    std::string name;
    Path path = Path::Isa;
    bool ledsOnChange = false;
    double portMsPerCycle = 0;
    double portMsPerScan = 0;
    double occupancyMeanMs = 0;
    double occupancyMaxMs = 0;
    std::int64_t cycles = 0;
    std::int64_t scans = 0;
    double seconds = 0;
    double accessesPerCycle = 0;
    double accessesPerScan = 0;
    double cycleMeanMs = 0;
    double cycleMaxMs = 0;
    double scanMeanMs = 0;
    double scanMaxMs = 0;
    double driveMeanMs = 0;
    double driveMaxMs = 0;
    double keyMeanMs = 0;
    double keyMaxMs = 0;
    std::string counter; // the values lUmlauf showed once a second (the start's left out)
    std::array<double, kCycleParts> partAccessesPerScan{};
};

// The intervals at which a stage began: mean and longest, in ms.
std::pair<double, double> Periods(const std::vector<Steady::time_point>& at) {
    if (at.size() < 2) {
        return {0, 0};
    }
    double longest = 0;
    for (std::size_t i = 1; i < at.size(); ++i) {
        longest =
            std::max(longest, std::chrono::duration<double, std::milli>(at[i] - at[i - 1]).count());
    }
    const double mean = std::chrono::duration<double, std::milli>(at.back() - at.front()).count() /
                        static_cast<double>(at.size() - 1);
    return {mean, longest};
}

class PortCostBench {
public:
    PortCostBench() {
        SetPrompter(&prompter_);
        SetPanelSink(&sink_);
        SetVarex(&hard_);
    }
    ~PortCostBench() {
        test::EmptyLayout();
        SetPortIo(nullptr);
        SetVarex(nullptr);
        SetPanelSink(nullptr);
        SetPrompter(nullptr);
        SetClock(nullptr);
    }

    // The sample layout with its route 1N1.2N1 set, on the given card counts.
    void SampleLayout(const std::array<int, 10>& cards) {
        Counts(ChannelCountsFromCards(cards));
        test::EmptyLayout();
        const std::string base = std::string(VAREX_SAMPLES_DIR) + "/Beispiel";
        SymbolsOnly windows;
        if (!LoadData(base + ".dat", true, windows) || !BLoad(base + ".bda", true).loaded ||
            !LoadZlf(base + ".zlf")) {
            throw std::runtime_error("sample layout not loaded");
        }
        SetTrainList({1, 2});
        // The trains' blocks occupied, as "Varex ein" marks them in simulation, then on the board.
        hard_.BlockMel[1] = 1;
        hard_.BlockMel[2] = 1;
        Prepare([] { PushCommand(CmdSetRoute, 1, 0); }, [] { return StrassenTab[0].Aktiv != 0; });
        board_.SetBlockOccupied(1);
        board_.SetBlockOccupied(2);
    }
    // The largest layout at the largest card counts, its free routes set.
    void LargestLayout() {
        Counts(test::OperationCounts());
        test::EmptyLayout();
        {
            LayoutGuard guard(LayoutLock());
            test::OperationLayout();
            SymbolsOnly windows;
            CreateAllSymbols(windows);
            test::MarkTrainPlaces(hard_);
            SetTrainList(test::OperationTrains());
        }
        const int wanted = test::kStations - test::kMovingTrains;
        Prepare([] { test::QueueFreeRoutes(); }, [wanted] { return test::RoutesSet() >= wanted; });
        for (int b = 1; b <= hard_.BlockAnzahl; ++b) {
            board_.SetBlockOccupied(b, hard_.BlockMel[b] != 0);
        }
        for (int a = 1; a <= hard_.HBlockAnzahl; ++a) {
            board_.SetAuxOccupied(a, hard_.HBlockMel[a] != 0);
        }
    }

    // The control thread for `seconds` on the real clock, through the ISA card, the adapter at
    // the ports themselves or the adapter through the kernel's driver.
    RunFigures Run(const std::string& name, Path path, bool ledsOnChange,
                   std::chrono::nanoseconds cost, std::chrono::nanoseconds callCost,
                   double seconds) {
        SetClock(nullptr);
        const test::PpdevReset driver;
        std::unique_ptr<PpdevPortIo> device;
        if (path == Path::Device) {
            test::FakePpdev::Get().AddPort(0, &board_, 0x278);
            device = std::make_unique<PpdevPortIo>("/dev/parport0", test::FakePpdev::System());
            SetPortIo(device.get());
        } else {
            SetPortIo(&board_);
        }
        if (path != Path::Isa) {
            board_.UseAdapter(0x278);
            hard_.LptModus = 1;
        } else {
            board_.UseIsa();
            hard_.LptModus = 0;
        }
        hard_.LedNurAenderung = ledsOnChange ? 1 : 0;
        hard_.SetLptBasis(0x278);
        hard_.OpenPorts();
        hard_.InitHardware();
        if (hard_.PortSimulation() != 0) {
            throw std::runtime_error("no ports");
        }
        board_.SetAccessCost(cost, nullptr);
        test::FakePpdev::Get().SetCallCost(callCost, nullptr);
        // The time the ports and the calls took, in ns.
        auto portNs = [this] {
            return board_.PortTime().count() + test::FakePpdev::Get().CallTime().count();
        };
        HardwareAktiv = 1;
        GeneralStop = true;
        OperationSwitch = true;

        struct Mark {
            CyclePart part;
            Steady::time_point at;
            std::int64_t accesses;
            std::int64_t ns;
        };
        std::vector<Mark> marks;
        marks.reserve(1 << 20);
        trdAction thread(hard_);
        thread.PartMark = [&](CyclePart part) {
            marks.push_back({part, Steady::now(), board_.PortAccesses(), portNs()});
            if (part == CyclePart::End) {
                board_.ClearLog();
            }
        };
        sink_.Clear();
        thread.Start([] {});
        std::this_thread::sleep_for(std::chrono::duration<double>(seconds));
        OperationSwitch = false;
        thread.Join();
        board_.SetAccessCost(std::chrono::nanoseconds(0), nullptr);
        SetPortIo(&board_);
        device.reset();

        RunFigures f;
        f.name = name;
        f.path = path;
        f.ledsOnChange = ledsOnChange;
        std::vector<Steady::time_point> starts, scans, drives, keys, inputs;
        std::array<std::int64_t, kCycleParts> partAccesses{};
        std::int64_t scanNs = 0;
        const Mark* previous = nullptr;
        for (const Mark& m : marks) {
            if (previous != nullptr && previous->part != CyclePart::End) {
                partAccesses[static_cast<std::size_t>(previous->part)] +=
                    m.accesses - previous->accesses;
                scanNs += m.ns - previous->ns;
            }
            previous = &m;
            switch (m.part) {
            case CyclePart::Start:
                starts.push_back(m.at);
                break;
            case CyclePart::Blocks:
                scans.push_back(m.at);
                break;
            case CyclePart::Drive:
                drives.push_back(m.at);
                break;
            case CyclePart::Keys:
                keys.push_back(m.at);
                break;
            case CyclePart::Inputs:
                inputs.push_back(m.at);
                break;
            default:
                break;
            }
        }
        if (starts.size() < 3) {
            throw std::runtime_error("too few cycles");
        }
        // Whole cycles only: from the first start to the last.
        std::int64_t accesses = 0;
        std::int64_t ns = 0;
        for (std::size_t i = 0; i < marks.size(); ++i) {
            if (marks[i].part == CyclePart::Start) {
                for (std::size_t j = marks.size(); j-- > i;) {
                    if (marks[j].part == CyclePart::Start) {
                        accesses = marks[j].accesses - marks[i].accesses;
                        ns = marks[j].ns - marks[i].ns;
                        break;
                    }
                }
                break;
            }
        }
        f.cycles = static_cast<std::int64_t>(starts.size()) - 1;
        f.scans = static_cast<std::int64_t>(scans.size());
        f.seconds = std::chrono::duration<double>(starts.back() - starts.front()).count();
        f.accessesPerCycle = static_cast<double>(accesses) / static_cast<double>(f.cycles);
        f.portMsPerCycle = static_cast<double>(ns) / 1e6 / static_cast<double>(f.cycles);
        f.portMsPerScan = static_cast<double>(scanNs) / 1e6 /
                          static_cast<double>(std::max<std::int64_t>(f.scans, 1));
        std::tie(f.occupancyMeanMs, f.occupancyMaxMs) = Periods(inputs);
        std::tie(f.cycleMeanMs, f.cycleMaxMs) = Periods(starts);
        std::tie(f.scanMeanMs, f.scanMaxMs) = Periods(scans);
        std::tie(f.driveMeanMs, f.driveMaxMs) = Periods(drives);
        std::tie(f.keyMeanMs, f.keyMaxMs) = Periods(keys);
        std::int64_t all = 0;
        for (std::size_t p = 0; p < partAccesses.size(); ++p) {
            f.partAccessesPerScan[p] = static_cast<double>(partAccesses[p]) /
                                       static_cast<double>(std::max<std::int64_t>(f.scans, 1));
            all += partAccesses[p];
        }
        f.accessesPerScan =
            static_cast<double>(all) / static_cast<double>(std::max<std::int64_t>(f.scans, 1));
        std::vector<std::string> shown;
        for (const std::string& call : sink_.Calls()) {
            if (call.rfind("lUmlauf text=", 0) == 0) {
                shown.push_back(call.substr(13));
            }
        }
        // Left out: the start's 0, the first cycle's (it finds the second of the set-up's
        // clock) and the first second, of which only a part ran.
        for (std::size_t i = 3; i < shown.size(); ++i) {
            f.counter += (f.counter.empty() ? "" : " ") + shown[i];
        }
        return f;
    }

private:
    void Counts(const ChannelCounts& c) {
        SetChannelCounts(hard_, c);
        hard_.EinDatenBytes = static_cast<std::uint16_t>(c.einDatenBytes);
        hard_.ClearImages();
        board_.ClearInputs();
        MelderIntervall = 20;
        FahrIntervall = 20;
        TastenIntervall = 100;
        DrehreglerIntervall = 50;
    }
    // Sets the layout up on the manual clock in simulation (no port work): `queue` queues the
    // commands, the cycles run until `done`.
    template <class Queue, class Done> void Prepare(Queue queue, Done done) {
        test::ManualClock clock;
        SetClock(&clock);
        SetPortIo(nullptr);
        hard_.InitHardware(); // no ports: simulation
        HardwareAktiv = 0;
        GeneralStop = true;
        OperationSwitch = true;
        {
            trdAction thread(hard_);
            thread.Begin();
            {
                LayoutGuard guard(LayoutLock());
                queue();
            }
            for (int i = 0; i < 40000 && !done(); ++i) {
                clock.Advance(1);
                thread.Cycle();
            }
        }
        CloseCommandLists();
        OperationSwitch = false;
        SetClock(nullptr);
        if (!done()) {
            throw std::runtime_error("layout not set up");
        }
    }

    QuietPrompter prompter_;
    test::RecordingSink sink_;
    test::EmulatedBoard board_;
    TvarexHard hard_{nullptr};
};

void Table(const std::vector<RunFigures>& runs) {
    std::printf("\n| Karten | Interface | LED-Ketten nur bei Änderung | Zugriffe/Zyklus | "
                "Portzeit/Zyklus | Zugriffe je Abfrage | Portzeit je Abfrage | Zyklus Ø / max | "
                "Abfrage alle Ø / max (20 ms) | Fahren alle Ø / max (20 ms) | Belegung alle Ø / "
                "max | Tasten alle Ø / max (100 ms) | lUmlauf zeigt |\n");
    std::printf("|---|---|---|---|---|---|---|---|---|---|---|---|---|\n");
    for (const RunFigures& f : runs) {
        std::printf("| %s | %s | %s | %.0f | %.2f ms | %.0f | %.2f ms | %.2f / %.1f ms | %.1f / "
                    "%.1f ms | %.1f / %.1f ms | %.0f / %.0f ms | %.1f / %.1f ms | %s |\n",
                    f.name.c_str(), PathName(f.path), f.ledsOnChange ? "ein" : "aus",
                    f.accessesPerCycle, f.portMsPerCycle, f.accessesPerScan, f.portMsPerScan,
                    f.cycleMeanMs, f.cycleMaxMs, f.scanMeanMs, f.scanMaxMs, f.driveMeanMs,
                    f.driveMaxMs, f.occupancyMeanMs, f.occupancyMaxMs, f.keyMeanMs, f.keyMaxMs,
                    f.counter.c_str());
    }
}

void Parts(const std::vector<RunFigures>& runs) {
    std::printf("\nPort accesses per scan by part of the cycle:\n\n| Karten | Interface |");
    std::vector<int> used;
    for (int p = 0; p < kCycleParts; ++p) {
        for (const RunFigures& f : runs) {
            if (f.partAccessesPerScan[static_cast<std::size_t>(p)] >= 0.5) {
                used.push_back(p);
                break;
            }
        }
    }
    for (int p : used) {
        std::printf(" %s |", CyclePartName(static_cast<CyclePart>(p)));
    }
    std::printf("\n|---|---|");
    for (std::size_t i = 0; i < used.size(); ++i) {
        std::printf("---|");
    }
    std::printf("\n");
    for (const RunFigures& f : runs) {
        std::printf("| %s | %s, %s |", f.name.c_str(), PathName(f.path),
                    f.ledsOnChange ? "LEDs bei Änderung" : "LEDs immer");
        for (int p : used) {
            std::printf(" %.0f |", f.partAccessesPerScan[static_cast<std::size_t>(p)]);
        }
        std::printf("\n");
    }
}

} // namespace

int main(int argc, char* argv[]) {
    const double seconds = argc > 1 ? std::max(1.0, std::atof(argv[1])) : 4.0;
    const std::chrono::nanoseconds cost(argc > 2 ? std::max(0, std::atoi(argv[2])) : 1000);
    const std::chrono::nanoseconds callCost(argc > 3 ? std::max(0, std::atoi(argv[3])) : 300);
    std::printf("port cost: %.3f us per access, %.3f us per system call besides, %.1f s per run\n",
                static_cast<double>(cost.count()) / 1000.0,
                static_cast<double>(callCost.count()) / 1000.0, seconds);
    std::vector<RunFigures> runs;
    {
        PortCostBench bench;
        const std::array<int, 10> sample{4, 1, 1, 2, 1, 0, 0, 1, 0, 0};
        const std::array<int, 10> medium{16, 8, 16, 8, 4, 4, 4, 8, 8, 0};
        for (const auto& [name, cards] :
             {std::pair{"Beispiel", sample}, std::pair{"mittel", medium}}) {
            for (const Path path : {Path::Isa, Path::Adapter}) {
                bench.SampleLayout(cards);
                runs.push_back(bench.Run(name, path, false, cost, callCost, seconds));
                std::fflush(stdout);
            }
        }
        for (const Path path : {Path::Isa, Path::Adapter, Path::Device}) {
            for (const bool ledsOnChange : {false, true}) {
                bench.LargestLayout();
                runs.push_back(bench.Run("größte", path, ledsOnChange, cost, callCost, seconds));
                std::fflush(stdout);
            }
        }
    }
    Table(runs);
    Parts(runs);
    return 0;
}
