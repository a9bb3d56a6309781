// A user's day on the sample layout (samples/Beispiel.*), the whole program headless with the
// emulated interface board as its port backend: the layout is loaded through the file menu,
// operation switched on with "Varex ein", a route set by clicking its two signals and
// confirming, the turnouts thrown on the board one after the other and the signals showing
// proceed; the train runs along the route (the train-movement simulation moves its occupancy,
// which reaches the program through the board's block inputs, as real block cards report it),
// the level crossing closes and opens, the route is released behind the train; the second
// train runs its train run to the other station; the operating state is saved, the program
// closed and started again, and the state loaded with every train where it stood.
//
// At every step the board must hold: every coil pulse ran its full time and never overlapped
// another, no block output on that no route or cab gives power, the watchdog kept.
//
// The control thread runs as in the program, on the stepped clock of the program fixture (see
// support/app/sample_program.h): the same cycles run between two looks at the layout however fast
// the machine is.
#include "controls/slider.h"
#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "engine/engine_state.h"
#include "engine/train_simulation.h"
#include "panel/tolvane.h"
#include "platform/layout_lock.h"
#include "support/app/sample_program.h"
#include "support/emulated_board.h"
#include "support/sample_layout.h"
#include "support/stepped_clock.h"
#include "symbols/bahnug.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"
#include "symbols/weichen.h"

#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTableWidget>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <mutex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

namespace varex {
namespace {

namespace fs = std::filesystem;
using namespace test::sample;
using test::CoilEvent;

// The port backend of the day: passes every access on to the emulated board and watches, on
// the thread that makes the access, what the board does: when each coil got power and lost it
// again (on the manual clock), and the longest time without a watchdog rise while watched.
class WatchingPort : public PortIo {
public:
    WatchingPort(test::EmulatedBoard& board, Clock& clock) : board_(board), clock_(clock) {}

    bool EnablePorts(std::uint16_t first, std::uint16_t last) override {
        return board_.EnablePorts(first, last);
    }
    std::uint8_t In(std::uint16_t port) override { return board_.In(port); }
    void Out(std::uint16_t port, std::uint8_t value) override {
        board_.Out(port, value);
        std::lock_guard<std::mutex> lock(mutex_);
        const std::int64_t now = clock_.TimeOfDayMs();
        std::set<std::pair<int, int>> powered;
        for (const CoilEvent& e : board_.PoweredCoils()) {
            powered.insert({e.chain, e.output});
        }
        for (const auto& coil : powered) {
            if (!on_.count(coil)) {
                on_[coil] = now;
            }
        }
        for (auto it = on_.begin(); it != on_.end();) {
            if (!powered.count(it->first)) {
                pulses_.push_back({it->first.first, it->first.second, now - it->second});
                it = on_.erase(it);
            } else {
                ++it;
            }
        }
        const int rises = board_.WatchdogRises();
        if (rises != rises_) {
            if (watching_ && lastRise_ >= 0) {
                longestGap_ = std::max(longestGap_, now - lastRise_);
            }
            rises_ = rises;
            lastRise_ = now;
        }
    }

    struct Pulse {
        int chain;
        int output;
        std::int64_t ms;
    };
    std::vector<Pulse> Pulses() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return pulses_;
    }
    // The watchdog gap is measured from the next rise on (not across the start of a run).
    void Watch(bool on) {
        std::lock_guard<std::mutex> lock(mutex_);
        watching_ = on;
        lastRise_ = -1;
    }
    std::int64_t LongestWatchdogGap() const {
        std::lock_guard<std::mutex> lock(mutex_);
        return longestGap_;
    }

private:
    test::EmulatedBoard& board_;
    Clock& clock_;
    mutable std::mutex mutex_;
    std::map<std::pair<int, int>, std::int64_t> on_;
    std::vector<Pulse> pulses_;
    int rises_ = 0;
    bool watching_ = false;
    std::int64_t lastRise_ = -1;
    std::int64_t longestGap_ = 0;
};

class Day : public ::testing::Test {
protected:
    void SetUp() override {
        SetPortIo(&port_);
        Start();
    }
    void TearDown() override {
        Stop();
        SetPortIo(nullptr);
    }

    // The program's start: its windows in their order, then the card counts of the sample's
    // interface.
    void Start() {
        program_.Start();
        main_ = &program_.Main();
        program_.SampleCards();
    }
    // The program's end: operation off, the windows closed; the tables as a new start finds
    // them.
    void Stop() {
        program_.Stop();
        main_ = nullptr;
    }

    bool PumpUntil(const std::function<bool()>& cond) { return program_.PumpUntil(cond); }
    void Click(TGraphicControl& symbol) { program_.Click(symbol); }
    static std::string Text(const QLabel* label) { return test::SampleProgram::Text(label); }

    static std::string ReadAll(const fs::path& path) {
        std::ifstream in(path, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }

    // The train list as "train:block" rows.
    std::vector<std::string> TrainList() const {
        std::vector<std::string> rows;
        for (int r = 1; r < main_->grdZug->rowCount(); ++r) {
            const QTableWidgetItem* t = main_->grdZug->item(r, 0);
            const QTableWidgetItem* b = main_->grdZug->item(r, 1);
            if (t == nullptr || t->text().isEmpty()) {
                break;
            }
            rows.push_back(t->text().toStdString() + ":" +
                           (b == nullptr ? std::string() : b->text().toStdString()));
        }
        return rows;
    }

    // Whether block b's output on the board gives power: the power bit or one of the two
    // section bits of its output byte (the others carry the direction and the speed step).
    bool BlockPowered(int b) const { return (board_.BlockOutput(b) & 0x0B) != 0; }

    // The board reports block b occupied or free.
    void Occupy(int b, bool on = true) { board_.SetBlockOccupied(b, on); }

    // What the layout shows after one simulation step: where the train stands, its crossing,
    // route, start signal and train-run step.
    struct Seen {
        int ort;
        int crossing; // protection state, the blink phases 2 and 6 read as 1 and 5
        int route;    // 1 set, 0 released
        int signal;   // main aspect of the route's start signal
        int step;     // the train's step in its train run
    };
    // The values a field took, in order, each once for each time it came.
    static std::vector<int> Changes(const std::vector<Seen>& seen, int Seen::*field) {
        std::vector<int> values;
        for (const Seen& s : seen) {
            if (values.empty() || values.back() != s.*field) {
                values.push_back(s.*field);
            }
        }
        return values;
    }
    // Where the train stood when the field first took the value.
    static int WhereFirst(const std::vector<Seen>& seen, int Seen::*field, int value) {
        for (const Seen& s : seen) {
            if (s.*field == value) {
                return s.ort;
            }
        }
        return -1;
    }

    // Drives train z with the train-movement simulation until done holds: one simulation step
    // every 250 ms of the layout's time, its occupancy images handed to the board's block
    // inputs (as the block cards report a train). After every step the layout is looked at
    // (route r, its start signal).
    std::vector<Seen> Drive(int z, int r, const std::function<bool()>& done) {
        TTrainSimulation sim(&images_);
        {
            LayoutGuard guard(LayoutLock());
            for (int b = 1; b <= program_.Hard().BlockAnzahl; ++b) {
                images_.BlockMel[b] = (BlockTab[b].Stat & 1) != 0 ? 1 : 0;
            }
            sim.Start(z);
        }
        std::vector<Seen> seen;
        for (int step = 0; step < 400; ++step) {
            {
                LayoutGuard guard(LayoutLock());
                if (done()) {
                    return seen;
                }
                const SimStepResult r = sim.Step();
                EXPECT_NE(r, SimStepResult::Stopped) << sim.Message();
                for (int b = 1; b <= program_.Hard().BlockAnzahl; ++b) {
                    Occupy(b, images_.BlockMel[b] != 0);
                }
            }
            ReadRegisterLog();
            EXPECT_TRUE(clock_.Run(250));
            QCoreApplication::processEvents();
            LayoutGuard guard(LayoutLock());
            const int sicher = BahnUGTab[kCrossing].Sicher;
            seen.push_back({ZugTab[z].Ort, sicher == 2 || sicher == 6 ? sicher - 1 : sicher,
                            StrassenTab[r].Aktiv, SignalTab[StrassenTab[r].StartS].Wert,
                            ZugTab[z].Pos});
        }
        ADD_FAILURE() << "train " << z << " did not get there: " << State();
        return seen;
    }

    // Reads the board's register log since the last call and empties it: counts the writes
    // that switch the turnout coil power (0x300 bit 2) on.
    void ReadRegisterLog() {
        for (const auto& access : board_.RegisterLog()) {
            if (access.write && access.reg == kRegPortA1) {
                if ((access.value & 0x04) != 0 && (lastPortA1_ & 0x04) == 0) {
                    ++coilPowerOn_;
                }
                lastPortA1_ = access.value;
            }
        }
        board_.ClearLog();
    }

    // What must hold at every step: no coil pulse cut short and never two coils at once, the
    // watchdog rising, and every block output that is on given by a set route or a driven
    // train.
    void BoardHolds(const char* step) {
        SCOPED_TRACE(step);
        ReadRegisterLog();
        EXPECT_EQ(board_.Faults(), std::vector<std::string>{});
        EXPECT_NE(board_.ModeWord(1), 0);
        EXPECT_NE(board_.ModeWord(2), 0);
        EXPECT_FALSE(board_.TwoCoilsEverPowered());
        for (const WatchingPort::Pulse& p : port_.Pulses()) {
            EXPECT_GE(p.ms, ImpulsStandard.load())
                << (p.chain == CoilEvent::Turnout ? "turnout" : "signal") << " coil " << p.output;
        }
        if (main_->BetriebAktiv()) {
            const int rises = board_.WatchdogRises();
            EXPECT_TRUE(PumpUntil([&] { return board_.WatchdogRises() > rises; }));
            EXPECT_LE(port_.LongestWatchdogGap(), 100);
        }
        LayoutGuard guard(LayoutLock());
        for (int b = 1; b <= program_.Hard().BlockAnzahl; ++b) {
            if (BlockPowered(b)) {
                EXPECT_TRUE(Powered(b)) << "block " << b << " has power";
            }
        }
    }
    // Whether a set route holds block b, or a train stands in it or heads for it with a
    // speed.
    static bool Powered(int b) {
        for (int r = 0; r < AnzStrassen; ++r) {
            const TvarexStrasse& s = StrassenTab[r];
            if (s.Aktiv == 0) {
                continue;
            }
            if (s.Von == b || s.Nach == b) {
                return true;
            }
            for (int k = 0; k < 20 && s.Elemente[k].Num >= 0; ++k) {
                if (s.Elemente[k].Typ == "B" && s.Elemente[k].Num == b) {
                    return true;
                }
            }
        }
        for (int z = 1; z <= MaxZuege; ++z) {
            const TvarexZug& t = ZugTab[z];
            if (t.Ort <= 0 || (t.Vsoll <= 0 && t.Vist <= 0)) {
                continue;
            }
            for (int k = 1; k <= 20 && t.Block[k] != 0; ++k) {
                if (t.Block[k] == b) {
                    return true;
                }
            }
        }
        return false;
    }

    // A line of the layout's state, for the trace.
    static std::string State() {
        LayoutGuard guard(LayoutLock());
        std::ostringstream os;
        for (int b = 1; b <= kBlocks; ++b) {
            os << "B" << b << "=" << BlockTab[b].Stat << "/" << BlockTab[b].Zug << " ";
        }
        for (int s = 0; s < AnzSignale; ++s) {
            os << "S" << s << "=" << SignalTab[s].Wert << "/" << SignalTab[s].WertV << " ";
        }
        for (int w = 1; w <= 3; ++w) {
            os << "W" << w << "=" << int(WeichenTab[w].Links) << int(WeichenTab[w].Liegt) << "/"
               << WeichenTab[w].Fst << " ";
        }
        os << "Bes=";
        for (int k = 0; k < 5; ++k) {
            os << StrassenTab[0].Elemente[k].Bes;
        }
        os << " US=" << BahnUGTab[0].Status;
        os << " U=" << BahnUGTab[0].Sicher << " R=" << int(StrassenTab[0].Aktiv)
           << int(StrassenTab[1].Aktiv) << " Z1=" << ZugTab[1].Ort << " Z2=" << ZugTab[2].Ort;
        os << " Z1B=";
        for (int k = 1; k <= 8; ++k) {
            os << ZugTab[1].Block[k] << ",";
        }
        os << " Str=" << ZugTab[1].Str[1] << " RZ=" << StrassenTab[0].Zug
           << " V=" << ZugTab[1].Vsoll << "/" << ZugTab[1].Vist
           << " TL=" << varex::TrainList.size();
        return os.str();
    }

    test::SampleProgram program_{"day"};
    test::SteppedClock& clock_ = program_.clock;
    test::ScriptedPrompter& prompter_ = program_.prompter;
    const fs::path& dir_ = program_.Folder();
    // The occupancy images that the train-movement simulation writes.
    TvarexHard images_{nullptr};
    test::EmulatedBoard board_{test::ShapeFor(test::SampleChannelCounts())};
    WatchingPort port_{board_, clock_};
    TfTolvane* main_ = nullptr;
    // Writes that switched the turnout coil power on, over the day, and the last value written
    // to 0x300.
    int coilPowerOn_ = 0;
    std::uint8_t lastPortA1_ = 0;
};

TEST_F(Day, FromLoadingToTheNextStart) {
    const std::string layout = program_.LayoutFile();

    // ---- Loading through the file menu: "A&lles laden" with the operating state and the
    // train runs beside the layout.
    program_.LoadAll();
    EXPECT_TRUE(main_->windowTitle().contains("Beispiel.dat"))
        << main_->windowTitle().toStdString();
    ASSERT_EQ(SymHGleise.Length(), kBlocks);
    ASSERT_EQ(SymSignale.Length(), 6);
    ASSERT_EQ(SymWeichen.Length(), 3);
    ASSERT_EQ(SymBahnUG.Length(), 1);
    EXPECT_EQ(TrainList(), (std::vector<std::string>{"001:001", "002:002"}));
    EXPECT_EQ(AnzZugLaeufe, 2);
    EXPECT_EQ(BlockTab[kBlockA1].Zug, kTrain1);
    EXPECT_EQ(BlockTab[kBlockA2].Zug, kTrain2);
    BoardHolds("loaded");

    // ---- "Varex ein": the control thread runs on the emulated board.
    ASSERT_TRUE(main_->lbSimu->isHidden()) << "the emulated board answers";
    program_.OperationOn();
    port_.Watch(true);
    ASSERT_TRUE(PumpUntil([&] { return board_.WatchdogRises() > 20; }));
    // The trains stand in their blocks: the board reports them, the scan marks them occupied.
    Occupy(kBlockA1);
    Occupy(kBlockA2);
    ASSERT_TRUE(PumpUntil(
        [] { return (BlockTab[kBlockA1].Stat & 1) != 0 && (BlockTab[kBlockA2].Stat & 1) != 0; }));
    BoardHolds("operation on");

    // ---- The route 10N1 to 20N1, by clicking its start and its destination signal.
    Click(SymSignale.At(kSignalA1));
    EXPECT_EQ(Text(main_->lbEin), "10N1.");
    Click(SymSignale.At(kSignalB1));
    EXPECT_EQ(Text(main_->lbEin), "10N1.20N1");
    EXPECT_TRUE(main_->btnVerarb->isEnabled());
    main_->btnVerarb->click();
    // A route needs no confirmation ("KF1", "KF2"): it is requested at once and the line
    // is cleared.
    EXPECT_FALSE(main_->btnKF1->isEnabled());
    EXPECT_EQ(Text(main_->lbEin), "");
    EXPECT_EQ(Text(main_->lbVQ), "") << Text(main_->lbVQ);
    ASSERT_TRUE(PumpUntil([] { return StrassenTab[kRoute1].Aktiv != 0; })) << Text(main_->lbVQ);
    BoardHolds("route set");
    // One pulse after the other on the board: the crossing's barrier lowered (coil 1 of output
    // 9), then the turnouts 1R, 3L and 2L (coil 1 of turnout n at stage 2 n - 1, coil 2 at
    // 2 n).
    const CoilEvent barrierDown{CoilEvent::Turnout, 2 * kBarrier - 1};
    const CoilEvent barrierUp{CoilEvent::Turnout, 2 * kBarrier};
    EXPECT_EQ(board_.CoilHistory(), (std::vector<CoilEvent>{barrierDown,
                                                            {CoilEvent::Turnout, 1},
                                                            {CoilEvent::Turnout, 6},
                                                            {CoilEvent::Turnout, 4}}));
    for (int w : {kTurnoutA, kTurnoutC, kTurnoutB}) {
        EXPECT_EQ(WeichenTab[w].Links, w == kTurnoutA ? 0 : 1);
        EXPECT_EQ(WeichenTab[w].Liegt, 1);
        EXPECT_EQ(WeichenTab[w].Fst, kRoute1);
        EXPECT_EQ(SymWeichen.At(w - 1).Verriegelt, 1);
    }
    // The crossing is closed before the start signal shows proceed (its Hp1 lamp on, Hp0 off);
    // the distant signal of Bstadt shows expect-stop, the destination signal stays at stop.
    EXPECT_EQ(BahnUGTab[kCrossing].Sicher, 4);
    EXPECT_EQ(SymBahnUG.At(kCrossing).Sicher, 4);
    EXPECT_EQ(SignalTab[kSignalA1].Wert, 1);
    EXPECT_EQ(SymSignale.At(kSignalA1).Wert, 1);
    EXPECT_TRUE(PumpUntil([&] { return board_.Led(1, kLedHp1(kSignalA1)); }));
    EXPECT_FALSE(board_.Led(1, kLedHp0(kSignalA1)));
    EXPECT_EQ(SignalTab[kDistant].WertV, 1);
    EXPECT_EQ(SignalTab[kSignalB1].Wert, 0);
    EXPECT_EQ(SignalTab[kSignalA2].Wert, 0);

    // ---- The train sets off: the general stop released, the cab's slider up.
    main_->btnNotHalt->click();
    EXPECT_FALSE(GeneralStop.load());
    EXPECT_EQ(CabTrain.load(), kTrain1);
    EXPECT_EQ(Text(main_->ZugName), "Nahverkehrszug");
    main_->ZugTempoSoll->SetValue(60);
    ASSERT_TRUE(PumpUntil([] {
        return ZugTab[kTrain1].Vist > ZugTab[kTrain1].Min && StrassenTab[kRoute1].Zug == kTrain1;
    }));
    ASSERT_TRUE(PumpUntil([&] { return BlockPowered(kBlockA1); }));
    BoardHolds("train 1 drives");

    // ---- Along the route, the simulation moving the train block by block: the start signal
    // falls to stop once the train has left 10B1, the crossing rises (5) and opens (0) once the
    // train has reached 30B2, and once it has arrived in 20B1 the route is released behind it.
    const std::vector<Seen> seen = Drive(kTrain1, kRoute1, [] {
        return StrassenTab[kRoute1].Aktiv == 0 && ZugTab[kTrain1].Vist <= ZugTab[kTrain1].Min;
    });
    EXPECT_EQ(Changes(seen, &Seen::ort), (std::vector<int>{1, 3, 4, 5, 6, 7}));
    EXPECT_EQ(Changes(seen, &Seen::signal), (std::vector<int>{1, 0}));
    EXPECT_EQ(Changes(seen, &Seen::crossing), (std::vector<int>{4, 5, 0}));
    EXPECT_GE(WhereFirst(seen, &Seen::crossing, 5), kBlockL2);
    EXPECT_EQ(Changes(seen, &Seen::route), (std::vector<int>{1, 0}));
    EXPECT_EQ(WhereFirst(seen, &Seen::route, 0), kBlockB1);
    // The barrier raised again by coil 2 of output 9.
    EXPECT_EQ(board_.CoilHistory().back(), barrierUp);
    // Released behind the train: the turnouts free again, the route's marks gone, the train
    // in 10B1's counterpart 20B1 with its number.
    for (int w : {kTurnoutA, kTurnoutC, kTurnoutB}) {
        EXPECT_EQ(WeichenTab[w].Fst, -1);
        EXPECT_EQ(WeichenTab[w].VrMa, 0);
        EXPECT_EQ(SymWeichen.At(w - 1).Verriegelt, 0);
    }
    EXPECT_EQ(SignalTab[kDistant].WertV, 0);
    EXPECT_EQ(BlockTab[kBlockB1].Zug, kTrain1);
    EXPECT_EQ(BlockTab[kBlockA1].Zug, 0);
    EXPECT_EQ(SymHGleise.At(kBlockB1 - 1).ZugNrText, "1001");
    // It has stopped before the exit signal 20N1 at stop; the driver takes the slider back.
    main_->ZugTempoSoll->SetValue(0);
    ASSERT_TRUE(PumpUntil([&] { return !BlockPowered(kBlockB1); })) << State();
    BoardHolds("train 1 arrived");

    // ---- The second train runs its train run 90002: chosen in the train list, its run switched
    // on at the cab. The run asks for route 10N2.20N2 (turnouts 1 and 2 to the lower track),
    // leaves Adorf at speed step 8 and ends in Bstadt.
    program_.ChooseTrain(kTrain2);
    ASSERT_EQ(CabTrain.load(), kTrain2);
    EXPECT_EQ(Text(main_->ZugName), "Güterzug");
    QTest::mouseClick(main_->lbRoute, Qt::LeftButton);
    ASSERT_EQ(ZugTab[kTrain2].bRoute, 1);
    ASSERT_TRUE(PumpUntil([] { return StrassenTab[kRoute2].Aktiv != 0; })) << State();
    for (int w : {kTurnoutA, kTurnoutC, kTurnoutB}) {
        EXPECT_EQ(WeichenTab[w].Links, w == kTurnoutB ? 0 : 1);
        EXPECT_EQ(WeichenTab[w].Fst, kRoute2);
    }
    EXPECT_EQ(SignalTab[kSignalA2].Wert, 1);
    EXPECT_TRUE(PumpUntil([&] { return board_.Led(1, kLedHp1(kSignalA2)); }));
    BoardHolds("route of the train run set");
    const std::vector<Seen> seen2 = Drive(kTrain2, kRoute2, [] {
        return ZugTab[kTrain2].bRoute == 0 && StrassenTab[kRoute2].Aktiv == 0 &&
               ZugTab[kTrain2].Vist <= ZugTab[kTrain2].Min;
    });
    EXPECT_EQ(Changes(seen2, &Seen::ort), (std::vector<int>{2, 3, 4, 5, 6, 8}));
    EXPECT_EQ(Changes(seen2, &Seen::crossing), (std::vector<int>{4, 5, 0}));
    EXPECT_GE(WhereFirst(seen2, &Seen::crossing, 5), kBlockL2);
    EXPECT_EQ(Changes(seen2, &Seen::route), (std::vector<int>{1, 0}));
    EXPECT_EQ(WhereFirst(seen2, &Seen::route, 0), kBlockB2);
    // Steps 0 (the route) and 1 (the departure) were done in Adorf; the arrival step 2 and "End"
    // in Bstadt, which puts the run back to its start.
    EXPECT_EQ(Changes(seen2, &Seen::step), (std::vector<int>{2, 3, 0}));
    EXPECT_EQ(WhereFirst(seen2, &Seen::step, 3), kBlockB2);
    EXPECT_EQ(ZugTab[kTrain2].Ort, kBlockB2);
    EXPECT_EQ(BlockTab[kBlockB2].Zug, kTrain2);
    EXPECT_EQ(TrainList(), (std::vector<std::string>{"001:007", "002:008"}));
    BoardHolds("train 2 arrived");
    // Every pulse of the day, in order: for each route the barrier down and its turnouts (turnout
    // 3, left since the first route, is not pulsed again for the second), then the barrier up
    // behind the train.
    EXPECT_EQ(board_.CoilHistory(), (std::vector<CoilEvent>{barrierDown,
                                                            {CoilEvent::Turnout, 1},
                                                            {CoilEvent::Turnout, 6},
                                                            {CoilEvent::Turnout, 4},
                                                            barrierUp,
                                                            barrierDown,
                                                            {CoilEvent::Turnout, 2},
                                                            {CoilEvent::Turnout, 3},
                                                            barrierUp}));
    EXPECT_EQ(port_.Pulses().size(), board_.CoilHistory().size());
    EXPECT_EQ(coilPowerOn_, 9) << "the coil power switched on once for each pulse";

    // ---- The end of the day: "&Sichern direkt" writes the layout and its operating state over
    // the files loaded in the morning (the train runs stay beside them), operation off, the
    // program closed.
    const std::string before = ReadAll(layout);
    main_->mnuDSave->trigger();
    EXPECT_TRUE(prompter_.messages.empty()) << prompter_.messages.front();
    EXPECT_NE(ReadAll(layout), before);
    EXPECT_EQ(ReadAll(dir_ / "Beispiel.BAK"), before) << "the morning's file kept as backup";
    EXPECT_TRUE(fs::exists(dir_ / "Beispiel.BDK"));
    main_->btnHardwareOff->click();
    ASSERT_TRUE(PumpUntil([this] { return !main_->BetriebAktiv(); }));
    EXPECT_EQ(Text(main_->lUmlauf), "AUS");
    BoardHolds("operation off");
    EXPECT_EQ(board_.BlockOutput(kBlockB1), 0);
    Stop();
    ASSERT_EQ(ZugTab[kTrain1].Ort, 0);

    // ---- The next morning: the program started again and the evening's state loaded; every
    // train stands where it stood, the routes are released, the turnouts where they were left.
    Start();
    program_.LoadAll();
    EXPECT_TRUE(main_->windowTitle().contains("Beispiel.dat"));
    EXPECT_EQ(TrainList(), (std::vector<std::string>{"001:007", "002:008"}));
    EXPECT_EQ(ZugTab[kTrain1].Ort, kBlockB1);
    EXPECT_EQ(ZugTab[kTrain2].Ort, kBlockB2);
    EXPECT_EQ(BlockTab[kBlockB1].Zug, kTrain1);
    EXPECT_EQ(BlockTab[kBlockB2].Zug, kTrain2);
    EXPECT_EQ(BlockTab[kBlockA1].Zug, 0);
    EXPECT_EQ(BlockTab[kBlockA2].Zug, 0);
    EXPECT_EQ(SymHGleise.At(kBlockB1 - 1).ZugNrText, "1001");
    EXPECT_EQ(SymHGleise.At(kBlockB2 - 1).ZugNrText, "90002");
    EXPECT_EQ(StrassenTab[kRoute1].Aktiv, 0);
    EXPECT_EQ(StrassenTab[kRoute2].Aktiv, 0);
    EXPECT_EQ(AnzZugLaeufe, 2);
    BoardHolds("loaded again");
}

// The first route of the sample as a user without port access sets it: the program in
// simulation, the same clicks.
class DayInSimulation : public Day {
protected:
    void SetUp() override {
        Day::SetUp();
        Stop();
        SetPortIo(nullptr);
        Start();
    }
};

TEST_F(DayInSimulation, TheFirstRouteIsSetByItsSignals) {
    program_.LoadAll();
    ASSERT_FALSE(main_->lbSimu->isHidden());
    program_.OperationOn();
    Click(SymSignale.At(kSignalA1));
    Click(SymSignale.At(kSignalB1));
    EXPECT_EQ(Text(main_->lbEin), "10N1.20N1");
    main_->btnVerarb->click();
    ASSERT_TRUE(PumpUntil([] { return StrassenTab[kRoute1].Aktiv != 0; })) << Text(main_->lbVQ);
    EXPECT_TRUE(PumpUntil([] { return SignalTab[kSignalA1].Wert == 1; }));
    EXPECT_TRUE(PumpUntil([] { return BahnUGTab[kCrossing].Sicher == 4; }));
}

} // namespace
} // namespace varex
