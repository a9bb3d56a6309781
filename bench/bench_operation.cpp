// The control thread inside the running program, as a user runs it: the program's windows
// (app/program_windows.h) start offscreen without an interface card (simulation), the largest
// layout (tests/support/operation_layout.h) is loaded through "Laden &direkt" with its operating
// state (its routes set as far as the trains leave them free, 367 of 400, by a run of the control
// cycle before), "Varex ein" switches operation on and the general stop is released; then the 16
// trains run round the ring under automatic operation, moved by the train-movement simulation
// (four trains' steps every 20 ms on the GUI thread under one hold of the layout lock, so each
// train every 80 ms: six times the editor's "Auto", so that each train passes a station, its 20
// route elements and its five block inputs, in about four seconds and the input picture changes
// every other cycle), routes are released behind them and an operator sets up to four released
// routes again each second, while the GUI thread repaints the views the cycle changes.
//
// Reported: the control thread's CPU time per cycle (its thread CPU clock, over the cycles the
// panel counts in "lUmlauf") as a share of the 20 ms detector interval, per round and as the
// median and highest of the rounds; with "pausen" also how much of it the thread is charged for
// its pauses (going to sleep and waking up: the meter's own clock readings add a little to the
// figure, so it is measured only when asked for) and how much outside them; how often per cycle
// the control thread waited (its pause, or a lock held by the GUI thread: more than one wait per
// cycle) and was preempted (by other processes: each costs it a switch off and back); the GUI
// thread's CPU beside it; what the rounds ran.
//
// With "vergleich" the rounds take turns at three ways of trusting the control thread's memories
// (engine/memory.h): as the program does (each forgets once a second), without that limit, and
// not at all (a full pass of every stage in every cycle); each way gets its median, side by side
// in one run on one machine, and the limit's cost and the memories' saving are given as ratios.
//
// With "ohne-aufzeichnung" operation runs without the flight recorder (ini "Aufzeichnung" off);
// by default it records, as the program does, and the disk its minutes take per hour of
// operation is reported. The recorder's cost in the program is the difference of the two medians,
// from runs taken in turns on one machine.
//
// Run: build with -DVAREX_BENCH=ON (a release build: -DCMAKE_BUILD_TYPE=Release), then
//   build/release/bench/bench_operation [rounds] [seconds per round] [pausen] [vergleich]
// (defaults 5, 10; with "vergleich" take a multiple of 3 rounds, say 9)
// It runs in real time (about rounds x seconds + 20 s) and needs no display (offscreen). To see
// the figure on a loaded machine, run it beside a load, e.g. `stress --cpu 8` or a parallel
// build.
#include "app/program_windows.h"
#include "data/betriebsdaten.h"
#include "data/config.h"
#include "data/datafile.h"
#include "data/layoutdefaults.h"
#include "data/layoutwindows.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "data/zug_tab.h"
#include "data/zuglauf_datei.h"
#include "editor/vedit.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/memory.h"
#include "engine/vaction.h"
#include "panel/tolvane.h"
#include "platform/clock.h"
#include "platform/layout_lock.h"
#include "support/manual_clock.h"
#include "support/operation_layout.h"
#include "symbols/create.h"

#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <dirent.h>
#include <pthread.h>
#include <sys/types.h>
#include <unistd.h>

using namespace varex;

namespace {

// The CPU clock of a thread of this process, by its kernel thread id (as pthread_getcpuclockid
// makes it).
clockid_t ThreadCpuClock(pid_t tid) {
    return static_cast<clockid_t>((~static_cast<unsigned>(tid) << 3) | 6U);
}

double CpuSeconds(clockid_t clock) {
    timespec t{};
    clock_gettime(clock, &t);
    return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_nsec) * 1e-9;
}

// The threads of this process: kernel thread id and name.
std::vector<std::pair<pid_t, std::string>> Threads() {
    std::vector<std::pair<pid_t, std::string>> threads;
    DIR* dir = opendir("/proc/self/task");
    if (dir == nullptr) {
        return threads;
    }
    while (dirent* entry = readdir(dir)) {
        const std::string tid = entry->d_name;
        if (tid == "." || tid == "..") {
            continue;
        }
        std::ifstream comm("/proc/self/task/" + tid + "/comm");
        std::string name;
        std::getline(comm, name);
        threads.emplace_back(static_cast<pid_t>(std::atoi(tid.c_str())), name);
    }
    closedir(dir);
    return threads;
}

// How often a thread of this process has given up the processor: waiting (its pauses, a lock)
// and taken off it by the scheduler (preempted), from the kernel's counts.
struct Switches {
    long waits = 0;
    long preempted = 0;
};
Switches SwitchesOf(pid_t tid) {
    Switches s;
    std::ifstream status("/proc/self/task/" + std::to_string(tid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("voluntary_ctxt_switches:", 0) == 0) {
            s.waits = std::atol(line.c_str() + line.find(':') + 1);
        } else if (line.rfind("nonvoluntary_ctxt_switches:", 0) == 0) {
            s.preempted = std::atol(line.c_str() + line.find(':') + 1);
        }
    }
    return s;
}

// The control thread: the thread named "trdAction", or else the one thread that is in after
// but not in before; 0 when there is none.
pid_t ControlThread(const std::vector<std::pair<pid_t, std::string>>& before,
                    const std::vector<std::pair<pid_t, std::string>>& after) {
    std::vector<pid_t> added;
    for (const auto& [tid, name] : after) {
        if (name == "trdAction") {
            return tid;
        }
        const bool old = std::any_of(before.begin(), before.end(),
                                     [tid = tid](const auto& t) { return t.first == tid; });
        if (!old) {
            added.push_back(tid);
        }
    }
    return added.size() == 1 ? added.front() : 0;
}

// The system clock, with the control thread's CPU time spent in its pauses counted: what the
// kernel charges the thread for going to sleep and waking up again (on a virtual machine a wake-up
// from an idle processor is dear).
class PauseMeter : public SystemClock {
public:
    void Sleep(std::int64_t ms) override {
        thread_local const bool control = [] {
            char name[32] = {};
            pthread_getname_np(pthread_self(), name, sizeof name);
            return std::string(name) == "trdAction";
        }();
        if (!control) {
            SystemClock::Sleep(ms);
            return;
        }
        timespec before{};
        timespec after{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &before);
        SystemClock::Sleep(ms);
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &after);
        const long long ns =
            (after.tv_sec - before.tv_sec) * 1000000000LL + (after.tv_nsec - before.tv_nsec);
        pausedNs_.fetch_add(ns);
        pauses_.fetch_add(1);
    }
    double PausedSeconds() const { return static_cast<double>(pausedNs_.load()) * 1e-9; }
    long Pauses() const { return pauses_.load(); }

private:
    std::atomic<long long> pausedNs_{0};
    std::atomic<long> pauses_{0};
};

// Runs the program's event loop for ms milliseconds (as app.exec() runs it: the GUI thread
// sleeps while there is nothing to do).
void Pump(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Symbols on no view, as a load creates them.
class SymbolsOnly : public NoLayoutWindows {
public:
    void CreateSymbols() override { CreateAllSymbols(*this); }
};

// The layout in operation, written to base + ".dat", ".bda" and ".zlf": the routes set by the
// control cycle itself (on a manual clock, in simulation, with the trains held), as an operator
// sets them up and saves the operating state.
void WriteOperatingLayout(const std::string& base) {
    test::ManualClock clock;
    test::ScopedClock scoped(clock);
    TvarexHard hard{nullptr};
    SetVarex(&hard);
    const ChannelCounts c = test::OperationCounts();
    SetChannelCounts(hard, c);
    hard.EinDatenBytes = static_cast<std::uint16_t>(c.einDatenBytes);
    SymbolsOnly windows;
    {
        LayoutGuard guard(LayoutLock());
        test::OperationLayout();
        CreateAllSymbols(windows);
        test::MarkTrainPlaces(hard);
    }
    HardwareAktiv = 0;
    GeneralStop = true;
    OperationSwitch = true;
    {
        trdAction thread(hard);
        thread.Begin();
        {
            LayoutGuard guard(LayoutLock());
            SetTrainList(test::OperationTrains());
            test::QueueFreeRoutes();
        }
        const int wanted = test::kStations - test::kMovingTrains;
        for (int i = 0; i < 40000 && test::RoutesSet() < wanted; ++i) {
            thread.Cycle();
            clock.Sleep(1); // as the thread body does between two cycles
        }
        LayoutGuard guard(LayoutLock());
        std::printf("layout: %d routes set\n", test::RoutesSet());
        SaveData(base + ".dat");
        BSave(base + ".bda", 0);
        SaveZlf(base + ".zlf");
    }
    CloseCommandLists();
    OperationSwitch = false;
    GeneralStop = false;
    LayoutGuard guard(LayoutLock());
    CloseAllSymbols();
    CloseLayoutData();
    SetVarex(nullptr);
}

struct Round {
    double control = 0; // control thread CPU seconds
    double paused = 0;  // of which in its pauses
    long pauses = 0;
    Switches switches; // the control thread's
    double gui = 0;    // GUI thread CPU seconds
    long cycles = 0;
    double wall = 0;
    int routesSet = 0;
    int moving = 0;
    int released = 0;
    int arrivals = 0; // moving trains' arrivals in a new block
};

} // namespace

int main(int argc, char* argv[]) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    const int rounds = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const int seconds = argc > 2 ? std::max(2, std::atoi(argv[2])) : 10;
    bool meterPauses = false;
    bool compare = false;
    bool record = true;
    for (int a = 3; a < argc; ++a) {
        meterPauses = meterPauses || std::string(argv[a]) == "pausen";
        compare = compare || std::string(argv[a]) == "vergleich";
        record = record && std::string(argv[a]) != "ohne-aufzeichnung";
    }
    // The ways of trusting the memories the rounds take in turn (only the program's own without
    // "vergleich").
    std::vector<std::pair<TMemoryTrust, const char*>> trusts = {
        {TMemoryTrust::OneSecond, "one second (the program)"},
        {TMemoryTrust::Unlimited, "without the limit"},
        {TMemoryTrust::None, "full passes"}};
    if (!compare) {
        trusts.resize(1);
    }
    QApplication app(argc, argv);
    QTemporaryDir dir;
    const std::string folder = dir.path().toStdString() + "/";
    const std::string base = folder + "Anlage";
    WriteOperatingLayout(base);

    // The program: its windows, in simulation (no port backend), every card at its maximum.
    PauseMeter clock;
    if (meterPauses) {
        SetClock(&clock);
    }
    ProgrammPfadVorgabe = folder;
    TvarexHard hard{nullptr};
    SetVarex(&hard);
    std::unique_ptr<ProgramWindows> windows = CreateProgramWindows();
    auto* main = static_cast<TfTolvane*>(&windows->Main());
    main->resize(1600, 1000);
    main->show();
    const ChannelCounts c = test::OperationCounts();
    SetChannelCounts(hard, c);
    hard.EinDatenBytes = static_cast<std::uint16_t>(c.einDatenBytes);
    hard.InitHardware();
    Pump(300);

    DatenDatei = base + ".dat";
    main->mnuDLoad->trigger();
    Pump(500);
    std::printf("loaded: %d routes set, %d trains listed, simulation %s\n", test::RoutesSet(),
                main->grdZug->rowCount() - 1, HardwareAktiv.load() == 0 ? "on" : "off");

    const auto threads = Threads();
    AufzeichnungEin = record;
    QElapsedTimer operation;
    operation.start();
    main->btnHardwareOn->click();
    Pump(500);
    const pid_t control = ControlThread(threads, Threads());
    if (control == 0) {
        std::fprintf(stderr, "control thread not found\n");
        return 1;
    }
    if (main->btnNotHalt->isChecked()) {
        main->btnNotHalt->click();
    }
    const clockid_t controlClock = ThreadCpuClock(control);
    clockid_t guiClock{};
    pthread_getcpuclockid(pthread_self(), &guiClock);

    test::TrainMovers movers(&hard);
    movers.Start();
    int nextTrain = 0;
    QTimer simulation;
    QObject::connect(&simulation, &QTimer::timeout, [&] {
        LayoutGuard guard(LayoutLock());
        for (int i = 0; i < 4; ++i) {
            movers.StepOne(nextTrain);
            nextTrain = (nextTrain + 1) % test::kMovingTrains;
        }
    });
    simulation.start(20);
    test::Operator op;
    long cyclesShown = 0;
    std::vector<std::uint8_t> wasSet(test::kRoutes, 0);
    int released = 0;
    std::vector<int> wasAt(test::kMovingTrains + 1, 0);
    int arrivals = 0;
    QTimer second;
    QObject::connect(&second, &QTimer::timeout, [&] {
        op.SetAgain(4);
        cyclesShown += main->lUmlauf->text().toLong();
        LayoutGuard guard(LayoutLock());
        for (int k = 0; k < test::kRoutes; ++k) {
            const std::uint8_t now = std::as_const(StrassenTab)[k].Aktiv;
            released += wasSet[static_cast<std::size_t>(k)] != 0 && now == 0 ? 1 : 0;
            wasSet[static_cast<std::size_t>(k)] = now;
        }
        for (int z = 1; z <= test::kMovingTrains; ++z) {
            const int at = ZugTab[z].Ort;
            int& was = wasAt[static_cast<std::size_t>(z)];
            arrivals += was != 0 && at != was ? 1 : 0;
            was = at;
        }
    });
    second.start(1000);
    // Run in: the trains leave and spread out.
    Pump(5000);

    std::vector<Round> results;
    for (int r = 0; r < rounds; ++r) {
        MemoryTrust = trusts[static_cast<std::size_t>(r) % trusts.size()].first;
        Round round;
        const double control0 = CpuSeconds(controlClock);
        const double paused0 = clock.PausedSeconds();
        const long pauses0 = clock.Pauses();
        const Switches switches0 = SwitchesOf(control);
        const double gui0 = CpuSeconds(guiClock);
        const long cycles0 = cyclesShown;
        const int released0 = released;
        const int arrivals0 = arrivals;
        QElapsedTimer wall;
        wall.start();
        Pump(seconds * 1000);
        round.wall = static_cast<double>(wall.elapsed()) / 1000.0;
        round.control = CpuSeconds(controlClock) - control0;
        round.paused = clock.PausedSeconds() - paused0;
        round.pauses = clock.Pauses() - pauses0;
        const Switches switches1 = SwitchesOf(control);
        round.switches = {switches1.waits - switches0.waits,
                          switches1.preempted - switches0.preempted};
        round.gui = CpuSeconds(guiClock) - gui0;
        round.cycles = cyclesShown - cycles0;
        round.released = released - released0;
        round.arrivals = arrivals - arrivals0;
        {
            LayoutGuard guard(LayoutLock());
            round.routesSet = test::RoutesSet();
            for (int z = 1; z <= test::kMovingTrains; ++z) {
                round.moving += ZugTab[z].Vist > ZugTab[z].Min ? 1 : 0;
            }
        }
        const double cycles = static_cast<double>(std::max(round.cycles, 1L));
        const double perCycle = round.control / cycles;
        std::string pauses;
        if (meterPauses) {
            char text[96];
            std::snprintf(text, sizeof text, "; %.1f us of it in %.1f pauses, %.1f us outside",
                          round.paused / cycles * 1e6, static_cast<double>(round.pauses) / cycles,
                          (round.control - round.paused) / cycles * 1e6);
            pauses = text;
        }
        std::printf(
            "  round %d (%s): control thread %6.1f us per cycle = %.3f %% of 20 ms (%ld cycles "
            "in %.1f s%s; %.2f waits and %.2f preemptions per cycle); GUI thread %.1f %% of "
            "a core; %d routes set, %d trains moving, %d arrivals in a block, %d routes "
            "released\n",
            r + 1, trusts[static_cast<std::size_t>(r) % trusts.size()].second, perCycle * 1e6,
            perCycle / 0.020 * 100.0, round.cycles, round.wall, pauses.c_str(),
            static_cast<double>(round.switches.waits) / cycles,
            static_cast<double>(round.switches.preempted) / cycles, round.gui / round.wall * 100.0,
            round.routesSet, round.moving, round.arrivals, round.released);
        results.push_back(round);
    }
    MemoryTrust = TMemoryTrust::OneSecond;
    std::vector<double> medians;
    for (std::size_t t = 0; t < trusts.size(); ++t) {
        std::vector<double> percent;
        for (std::size_t r = t; r < results.size(); r += trusts.size()) {
            const Round& round = results[r];
            percent.push_back(round.control / static_cast<double>(std::max(round.cycles, 1L)) /
                              0.020 * 100.0);
        }
        if (percent.empty()) {
            continue;
        }
        std::sort(percent.begin(), percent.end());
        medians.push_back(percent[percent.size() / 2]);
        std::printf("control thread in the program, memories trusted %s: median %.3f %% of 20 ms, "
                    "highest %.3f %%, lowest %.3f %% (%zu rounds of %d s)\n",
                    trusts[t].second, percent[percent.size() / 2], percent.back(), percent.front(),
                    percent.size(), seconds);
    }
    if (medians.size() == 3 && medians[1] > 0 && medians[2] > 0) {
        std::printf("the one-second limit costs %.3fx of the cycle without it; with the limit the "
                    "cycle costs %.3fx of full passes (without it %.3fx)\n",
                    medians[0] / medians[1], medians[0] / medians[2], medians[1] / medians[2]);
    }
    if (movers.Stopped() > 0) {
        std::printf("  (%d simulation stops)\n", movers.Stopped());
    }

    simulation.stop();
    second.stop();
    main->btnHardwareOff->click();
    for (int i = 0; i < 100 && main->BetriebAktiv(); ++i) {
        Pump(100);
    }
    const double hours = static_cast<double>(operation.elapsed()) / 3.6e6;
    std::uintmax_t bytes = 0;
    std::error_code error;
    for (const auto& e : std::filesystem::directory_iterator(AufzeichnungOrdner(), error)) {
        bytes += e.is_regular_file() ? e.file_size() : 0;
    }
    std::printf("flight recorder %s: disk %.1f MB per hour (%ju bytes in %.0f s of operation)\n",
                record ? "on" : "off", static_cast<double>(bytes) / 1e6 / hours, bytes,
                hours * 3600.0);
    windows.reset();
    SetVarex(nullptr);
    SetClock(nullptr);
    return 0;
}
