#include "engine/route_setting.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/train_hold.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "engine/crossings.h"
#include "engine/dispatcher.h"
#include "engine/vaction.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "support/engine_test.h"
#include "support/redraw_watch.h"
#include "support/stepped_clock.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"
#include "symbols/trenn.h"
#include "symbols/weichen.h"

#include <algorithm>
#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <string>
#include <vector>

namespace varex {
namespace {

using test::CoilEvent;

// LEDs of the fixture.
enum Led : int {
    kRouteLed1 = 101,
    kRouteLed2 = 102,
    kTargetFLed = 110,
    kElementFLed = 111,
    kPFuM = 120,
    kLineLed1 = 130,
    kLineLed2 = 131,
    kLineLock = 132,
};

// Blocks 1 to 4 in a row, each with a forward signal (index = block - 1) and a backward signal
// (index = block + 3); signal 8 a distant signal (type 9). Turnouts 5 and 9 (cards 1 and 2).
// Route 0: the train route from block 1 to block 4 over blocks 2 and 3, turnouts "5R" and "9L",
// route LEDs 101 and 102, start signal 0, target signal 3, intermediate distant signal 8; signal
// 2 carries a distant signal on its mast (semaphore distant coils 21 and 22), the start signal a
// semaphore shunting arm (coil 23).
class RouteSettingTest : public test::EngineTest {
protected:
    RouteSettingTest() {
        hard.InitHardware();
        hard.WeichenAnzahl = 256;
        hard.SignalAnzahl = 512;
        hard.Led1Anzahl = 800;
        for (int b = 1; b <= 4; ++b) {
            layout.Block(b);
        }
        for (int i = 0; i < 9; ++i) {
            layout.Signal();
        }
        for (int b = 1; b <= 4; ++b) {
            BlockTab[b].SigV = static_cast<std::int16_t>(b - 1);
            BlockTab[b].SigR = static_cast<std::int16_t>(b + 3);
            SignalTab[b - 1].Typ = 1;
            SignalTab[b + 3].Typ = 1;
        }
        BlockTab[3].FLed = kElementFLed;
        BlockTab[4].FLed = kTargetFLed;
        SignalTab[0].PFuM = kPFuM;
        SignalTab[0].FSh1 = 23;
        SignalTab[2].VsHp = 1;
        SignalTab[2].FVr1 = 21;
        SignalTab[2].FVr2 = 22;
        SignalTab[8].Typ = 9;
        layout.Turnout(5);
        layout.Turnout(9);
        route = layout.Route();
        TvarexStrasse& r = Route();
        r.Kennung = "A-D";
        r.Von = 1;
        r.Nach = 4;
        r.VR = 1;
        r.Hp = 1;
        r.StartS = 0;
        r.ZielS = 3;
        r.VrZw = 8;
        test::SetElement(r, 0, 2, "B");
        test::SetElement(r, 1, 3, "B");
        r.Weiche[0] = "5R";
        r.Weiche[1] = "9L";
        r.Led[0] = kRouteLed1;
        r.Led[1] = kRouteLed2;
        thread.Probe = [this](const std::string& e) { calls.push_back(e); };
        sink.Clear();
    }

    TvarexStrasse& Route() { return StrassenTab[route]; }

    // One dispatcher pass, with the pulse it started ended at once. Its trace: the route state
    // after the pass, then every coil that got power, every signal whose main or distant aspect
    // changed, the route's set flag.
    std::string Pass() {
        std::vector<std::pair<int, int>> before;
        for (const TvarexSignal& s : SignalTab) {
            before.push_back({s.Wert, s.WertV});
        }
        const std::size_t coils = board.CoilHistory().size();
        ProcessCommands(thread);
        if (thread.PulseOn != 0) {
            if (thread.PulseIsSignal != 0) {
                hard.EndSignalPulse();
            } else {
                hard.EndTurnoutPulse();
            }
            thread.PulseOn = 0;
            thread.PulseIsSignal = 0;
        }
        std::string trace = "T" + std::to_string(TurnoutStep) + " R" + std::to_string(RouteStep) +
                            " E" + std::to_string(RouteElement) +
                            (RouteReversed != 0 ? " rev" : "");
        const auto history = board.CoilHistory();
        for (std::size_t i = coils; i < history.size(); ++i) {
            trace += history[i].chain == CoilEvent::Turnout ? " turnout-coil " : " signal-coil ";
            trace += std::to_string(history[i].output);
        }
        for (int i = 0; i < SignalTab.Length(); ++i) {
            if (SignalTab[i].Wert != before[i].first) {
                trace += " S" + std::to_string(i) + "=" + std::to_string(SignalTab[i].Wert);
            }
            if (SignalTab[i].WertV != before[i].second) {
                trace += " S" + std::to_string(i) + "v=" + std::to_string(SignalTab[i].WertV);
            }
        }
        if (CurrentRoute < 0 && Route().Aktiv != 0) {
            trace += " set";
        }
        return trace;
    }
    // Passes until the route is set or n passes have run.
    std::vector<std::string> Passes(int n) {
        std::vector<std::string> traces;
        for (int i = 0; i < n; ++i) {
            traces.push_back(Pass());
            if (CurrentRoute < 0) {
                break;
            }
        }
        return traces;
    }
    bool Led(int k) const { return hard.Led1Dat[k] != 0; }

    trdAction thread{hard};
    std::vector<std::string> calls;
    int route = 0;
};

TEST_F(RouteSettingTest, TrainRouteTakesSeventeenPasses) {
    PushCommand(CmdSetRoute, 1, route);
    const std::vector<std::string> expected = {
        "T1 R1 E0",                 // acceptance: everything marked, no pulse
        "T2 R1 E0 turnout-coil 9",  // 5R: coil 1 of turnout 5
        "T0 R1 E0 turnout-coil 18", // 9L: coil 2 of turnout 9
        "T0 R2 E0",                 // step 1: marks and route LEDs
        "T0 R2 E1 S1=1",            // step 2: "Hp1" at block 2
        "T0 R2 E2 S2=1 S2v=1",      // "Hp1" at block 3, its mast's distant signal
        "T0 R3 E0",                 // end of the element list
        "T0 R3 E1",                 // step 3: block 2 has no distant signal on its mast
        "T0 R3 E2 signal-coil 21",  // "Vr1" of the semaphore distant at block 3
        "T0 R4 E0",                 // end of the element list
        "T0 R5 E0 S0=1",            // step 4: no crossing; the start signal "Hp1"
        "T0 R6 E0",                 // step 5: no distant on the start signal's mast
        "T0 R7 E0",                 // step 6: no distant before the start
        "T0 R8 E0 S8v=1",           // step 7: the intermediate distant "Vr1"
        "T0 R9 E0",                 // step 8: no distant at the target
        "T0 R10 E0 signal-coil 23", // step 9: the start signal's shunting arm "Sh1"
        "T0 R0 E0 set",             // step 10
    };
    EXPECT_EQ(Passes(30), expected);
    EXPECT_EQ(CurrentRoute, -1);
    EXPECT_EQ(sink.StatusPanel(1), "-1");
    EXPECT_TRUE(Led(kRouteLed1));
    EXPECT_TRUE(Led(kRouteLed2));
    EXPECT_TRUE(Led(kPFuM));
    EXPECT_EQ(SignalTab[0].FuM, 1);
    EXPECT_EQ(SignalTab[0].FuMb, 0);
    EXPECT_EQ(SignalTab[3].FstZiel, route);
    EXPECT_EQ(SignalTab[0].FstStart, route);
    for (int w : {5, 9}) {
        EXPECT_EQ(WeichenTab[w].Fst, route);
        EXPECT_EQ(WeichenTab[w].VrMa, 1);
        EXPECT_EQ(WeichenTab[w].Liegt, 1);
    }
    EXPECT_FALSE(board.TwoCoilsEverPowered());
    // Only "WL" shown while the turnouts are thrown and hidden before the signal steps; the GUI
    // is told of each change once, not at every step of the sequence.
    const std::vector<std::string>& calls = sink.Calls();
    const auto shown = std::find(calls.begin(), calls.end(), "lbWL visible=1");
    const auto hidden = std::find(calls.begin(), calls.end(), "lbWL visible=0");
    EXPECT_LT(shown, hidden);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "lbWL visible=1"), 1);
    EXPECT_EQ(std::count(calls.begin(), calls.end(), "lbWL visible=0"), 1);
    EXPECT_EQ(sink.Calls().back(), "StatBar[1]=-1");
}

TEST_F(RouteSettingTest, AcceptanceMarksEverythingAtOnce) {
    const int crossing = layout.Crossing();
    const int track = layout.Track();
    TvarexStrasse& r = Route();
    TvarexStrecke& line = layout.Line(2);
    line.Led1 = kLineLed1;
    line.Led2 = kLineLed2;
    line.LSpM = kLineLock;
    r.Strecke = 2;
    r.AnBU = crossing;
    test::SetElement(r, 2, track, "G");
    layout.SeparationPoint(1).Status = 1;
    layout.SeparationPoint(2).Status = 1;
    r.Trenn = 2;
    r.Weiche[2] = "7l";
    r.Weiche[3] = "0R";
    layout.Turnout(7);
    WeichenTab[9].Liegt = 1;
    PushCommand(CmdSetRoute, 1, route);
    ProcessCommands(thread);

    EXPECT_EQ(CurrentRoute, route);
    EXPECT_EQ(sink.StatusPanel(1), "0");
    EXPECT_EQ(TurnoutStep, 1);
    EXPECT_EQ(RouteStep, 1);
    EXPECT_TRUE(board.CoilHistory().empty());
    // Target block: reserved, its route LED, the forward direction mark, the signal ends.
    EXPECT_EQ(BlockTab[4].Stat, 2);
    EXPECT_TRUE(Led(kTargetFLed));
    EXPECT_EQ(BlockTab[4].ZFMvo, 1);
    EXPECT_EQ(BlockTab[4].ZFMru, 0);
    EXPECT_EQ(BlockTab[4].RiSig, 2);
    EXPECT_EQ(BlockTab[4].FstZiel, route);
    EXPECT_EQ(BlockTab[1].RiSig, 1);
    EXPECT_EQ(BlockTab[1].FstStart, route);
    EXPECT_EQ(BlockTab[1].Stat, 0); // the start block is not reserved
    // Elements: blocks reserved with both their signals, the track.
    for (int b : {2, 3}) {
        EXPECT_EQ(BlockTab[b].Stat, 2);
        EXPECT_EQ(BlockTab[b].RiSig, 3);
        EXPECT_EQ(BlockTab[b].VsM, 1);
        EXPECT_EQ(SignalTab[b - 1].Status, 2);
        EXPECT_EQ(SignalTab[b + 3].Status, 2);
    }
    EXPECT_TRUE(Led(kElementFLed));
    EXPECT_EQ(GleisTab[track].Status, 2);
    EXPECT_EQ(GleisTab[track].VsM, 1);
    EXPECT_EQ(BahnUGTab[crossing].Anr, 1);
    // Start signal: monitoring lamp blinks; the target block's signals reserved.
    EXPECT_EQ(SignalTab[0].FuMb, 1);
    EXPECT_EQ(SignalTab[0].Status, 2);
    EXPECT_EQ(SignalTab[0].FstStart, route);
    EXPECT_EQ(SignalTab[3].Status, 2);
    EXPECT_EQ(SignalTab[7].Status, 2);
    // Line taken forward.
    EXPECT_EQ(StreckenTab[2].VoRu, 2);
    EXPECT_TRUE(Led(kLineLed1));
    EXPECT_FALSE(Led(kLineLed2));
    EXPECT_TRUE(Led(kLineLock));
    // Separation point 2 (untyped): only its own state, 0; point 1 untouched.
    EXPECT_EQ(TrennTab[2].Status, 0);
    EXPECT_EQ(SymTrenn.At(2).Status, 0);
    EXPECT_EQ(TrennTab[1].Status, 1);
    // Turnouts: wanted positions marked, path reserved, flank counted; 0R passed over.
    EXPECT_EQ(WeichenTab[5].Links, 0);
    EXPECT_EQ(WeichenTab[5].Stat, 2);
    EXPECT_EQ(WeichenTab[9].Links, 1);
    EXPECT_EQ(WeichenTab[9].Liegt, 0);
    EXPECT_EQ(WeichenTab[9].Stat, 2);
    EXPECT_EQ(WeichenTab[7].Links, 1);
    EXPECT_EQ(WeichenTab[7].Stat, 0);
    EXPECT_EQ(WeichenTab[7].ShMa, 1);
    EXPECT_EQ(WeichenTab[5].VrMa, 0); // locked only when thrown
}

TEST_F(RouteSettingTest, TurnoutPhaseCoilsLocksAndMarks) {
    // 3R on the path, 5l flank protection, 7L1 on the path with the flank mark; turnout 7's
    // coil connections swapped.
    TvarexStrasse& r = Route();
    layout.Turnout(3);
    layout.Turnout(7).Invert = 1;
    r.Weiche[0] = "3R";
    r.Weiche[1] = "5l";
    r.Weiche[2] = "7L1";
    WeichenTab[3].fLedR = 150;
    WeichenTab[5].fLedL = 151;
    WeichenTab[7].fLedL = 152;
    PushCommand(CmdSetRoute, 1, route);
    EXPECT_EQ(Pass(), "T1 R1 E0");
    EXPECT_EQ(WeichenTab[5].ShMa, 1);
    EXPECT_EQ(WeichenTab[5].Stat, 0);
    EXPECT_EQ(Pass(), "T2 R1 E0 turnout-coil 5");  // turnout 3, coil 1
    EXPECT_EQ(Pass(), "T3 R1 E0 turnout-coil 10"); // turnout 5, coil 2
    EXPECT_EQ(Pass(), "T0 R1 E0 turnout-coil 13"); // turnout 7 left, swapped: coil 1
    EXPECT_EQ(WeichenTab[3].Fst, route);
    EXPECT_EQ(WeichenTab[5].Fst, -1);
    EXPECT_EQ(WeichenTab[7].Fst, route);
    EXPECT_EQ(WeichenTab[7].bShM, 1);
    EXPECT_EQ(WeichenTab[3].bShM, 0);
    for (int w : {3, 5, 7}) {
        EXPECT_EQ(WeichenTab[w].VrMa, 1);
    }
    EXPECT_TRUE(Led(150));
    EXPECT_FALSE(Led(151)); // flank protection switches no route LEDs
    EXPECT_TRUE(Led(152));
}

TEST_F(RouteSettingTest, RouteWithoutTurnoutsGoesToStepOne) {
    Route().Weiche[0] = "";
    PushCommand(CmdSetRoute, 1, route);
    EXPECT_EQ(Pass(), "T0 R1 E0");
    EXPECT_EQ(Pass(), "T0 R2 E0");
}

TEST_F(RouteSettingTest, ShuntingRoute) {
    TvarexStrasse& r = Route();
    r.RS = 1;
    r.VrZw = -1;
    PushCommand(CmdSetRoute, 1, route);
    const std::vector<std::string> expected = {
        "T1 R1 E0",
        "T2 R1 E0 turnout-coil 9",
        "T0 R1 E0 turnout-coil 18",
        "T0 R2 E0",
        "T0 R2 E1 S1=3", // "Sh1" at every block signal
        "T0 R2 E2 S2=3",
        "T0 R3 E0",
        "T0 R3 E1", // no distant signals
        "T0 R3 E2",
        "T0 R4 E0",
        "T0 R5 E0 signal-coil 23 S0=3", // the start signal "Sh1" (its arm's coil); no lamp
        "T0 R6 E0",
        "T0 R7 E0",
        "T0 R8 E0",
        "T0 R9 E0",
        "T0 R10 E0", // no shunting arm pulse
        "T0 R0 E0 set",
    };
    EXPECT_EQ(Passes(30), expected);
    EXPECT_EQ(BlockTab[4].Stat, 4);
    EXPECT_EQ(BlockTab[2].Stat, 4);
    EXPECT_EQ(BlockTab[4].ZFMvo, 0);
    EXPECT_EQ(BlockTab[4].ZFMru, 0);
    EXPECT_EQ(SignalTab[0].FuMb, 0);
    EXPECT_EQ(SignalTab[0].FuM, 0);
    EXPECT_EQ(SignalTab[3].FstZiel, route);
}

TEST_F(RouteSettingTest, EarlyReleaseRouteReservesSixAndSetsNoRouteEnds) {
    TvarexStrasse& r = Route();
    r.RS = 2;
    r.ZielS = -1;
    PushCommand(CmdSetRoute, 1, route);
    Passes(30);
    EXPECT_EQ(r.Aktiv, 1);
    EXPECT_EQ(BlockTab[4].Stat, 6);
    EXPECT_EQ(WeichenTab[5].Stat, 6);
    EXPECT_EQ(SignalTab[3].FstZiel, -1);
    EXPECT_EQ(SignalTab[0].FstStart, route); // from acceptance
    EXPECT_FALSE(sink.Has("lbInfo text=FA-Befehl für diese Strasse nicht möglich"));
}

TEST_F(RouteSettingTest, TrainRouteWithoutTargetSignal) {
    Route().ZielS = -1;
    PushCommand(CmdSetRoute, 1, route);
    Passes(30);
    EXPECT_EQ(Route().Aktiv, 1);
    EXPECT_EQ(sink.Text(PanelControl::lbInfo), "FA-Befehl für diese Strasse nicht möglich");
    EXPECT_EQ(InfoZaehler, 3);
}

TEST_F(RouteSettingTest, DirectionChangeBlock) {
    // A typed separation point behind which block 3 lies: the route from block 1 to block 5
    // changes its direction in block 3. Block 3 and the blocks after it take the signal at the
    // other end.
    layout.Block(5);
    TvarexStrasse& r = Route();
    r.Nach = 5;
    layout.SeparationPoint(1).Typ = 0;
    TvarexTrenn& t = layout.SeparationPoint(2);
    t.Typ = 1;
    t.NBlock = 3;
    TrennTab[1].Status = 1;
    t.Status = 1;
    r.Trenn = 2;
    r.RiWe = 3;
    test::SetElement(r, 2, 4, "B");
    r.Weiche[0] = "";
    PushCommand(CmdSetRoute, 1, route);
    EXPECT_EQ(Pass(), "T0 R1 E0");
    EXPECT_EQ(BlockTab[5].ZFMvo, 1);
    EXPECT_EQ(BlockTab[5].RiSig, 1);
    EXPECT_EQ(TrennTab[1].Status, 2);
    EXPECT_EQ(TrennTab[2].Status, 0);
    EXPECT_EQ(SymTrenn.At(1).Status, 2);
    const std::vector<std::string> expected = {
        "T0 R2 E0",
        "T0 R2 E1 S1=1",     // block 2 forward: signal 1
        "T0 R2 E2 rev S6=1", // block 3 turns the walk: its backward signal 6
        "T0 R2 E3 rev S7=1", // block 4 backward: signal 7
        "T0 R3 E0",
    };
    std::vector<std::string> traces;
    for (int i = 0; i < 5; ++i) {
        traces.push_back(Pass());
    }
    EXPECT_EQ(traces, expected);
}

TEST_F(RouteSettingTest, RouteWaitsForItsCrossing) {
    // A crossing without a closing trigger of its own: acceptance puts its closing job into a
    // free slot; step 4 waits, pass after pass, until the crossing is closed.
    const int crossing = layout.Crossing();
    test::SetElement(Route(), 2, crossing, "U");
    Route().Weiche[0] = "";
    PushCommand(CmdSetRoute, 1, route);
    Pass();
    EXPECT_EQ(CrossingJobs[0].BahnUG, crossing);
    EXPECT_EQ(CrossingJobs[0].State, 15);
    EXPECT_EQ(BahnUGTab[crossing].Status, 2);
    for (int i = 0; i < 9; ++i) {
        Pass(); // step 1, four of step 2 and four of step 3 (three elements and the end)
    }
    EXPECT_EQ(RouteStep, 4);
    CrossingJobs[0] = TCrossingJob{}; // its job ran through; the crossing is still open
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(Pass(), "T0 R4 E0");
    }
    EXPECT_EQ(CrossingJobs[0].BahnUG, crossing); // a new closing job as soon as a slot is free
    CrossingJobs[0] = TCrossingJob{};
    BahnUGTab[crossing].Sicher = 4;
    EXPECT_EQ(Pass(), "T0 R5 E0 S0=1");
}

TEST_F(RouteSettingTest, CrossingWithItsOwnTriggerIsNotWaitedFor) {
    const int crossing = layout.Crossing();
    BahnUGTab[crossing].ZuMelder = 12; // forward closing trigger
    test::SetElement(Route(), 2, crossing, "U");
    Route().Weiche[0] = "";
    PushCommand(CmdSetRoute, 1, route);
    Passes(30);
    EXPECT_EQ(Route().Aktiv, 1);
    EXPECT_EQ(CrossingJobs[0].BahnUG, -1);
}

TEST_F(RouteSettingTest, RefusedRouteIsDeferredAndRetried) {
    // The target is occupied: the route goes to the DeferredList and comes back once a second
    // through the cycle, until it can be set.
    HardwareAktiv = 0; // simulated inputs: the scan sees the images
    hard.BlockMel[4] = 1;
    ImpulsPause = 0;
    PushCommand(CmdSetRoute, 1, route);
    clock.Advance(1);
    thread.Cycle();
    EXPECT_EQ(CurrentRoute, -1);
    EXPECT_EQ(DeferredList.Items(), std::vector<std::string>{"2010"});
    EXPECT_EQ(sink.Text(PanelControl::lbAListe), "1");
    EXPECT_TRUE(sink.Has("StatBar[1]=0"));
    EXPECT_EQ(sink.StatusPanel(1), "-1");
    EXPECT_EQ(BlockTab[1].FstStart, -1); // nothing marked

    clock.Advance(1000); // the next second: back on the CommandList, refused again
    thread.Cycle();
    EXPECT_EQ(DeferredList.Items(), std::vector<std::string>{"2010"});
    hard.BlockMel[4] = 0;
    for (int i = 0; i < 200 && Route().Aktiv == 0; ++i) {
        clock.Advance(100);
        thread.Cycle();
    }
    EXPECT_EQ(Route().Aktiv, 1);
    EXPECT_EQ(DeferredList.Count(), 0);
    EXPECT_EQ(BlockTab[4].Stat, 2);
}

TEST_F(RouteSettingTest, RouteAlreadySetIsLeftAlone) {
    Route().Aktiv = 1;
    PushCommand(CmdSetRoute, 1, route);
    PushCommand(CmdTurnout, 1, 9);
    EXPECT_EQ(Pass(), "T0 R0 E0 set");
    EXPECT_EQ(CurrentRoute, -1);
    EXPECT_EQ(BlockTab[4].Stat, 0);
    EXPECT_TRUE(sink.Calls().empty());
    EXPECT_EQ(Pass(), "T0 R0 E0 turnout-coil 17 set"); // the next command's turn
}

// An error raised by a step of the setting: the cycle reports it, the route being set is given
// up (so that the dispatcher takes commands again and the operator can cancel it), and the next
// command is taken in the next pass. Runs cycles until the dispatcher has made n passes; after
// the first, the step runs.
class FailingRouteStepTest : public RouteSettingTest {
protected:
    void RunPasses(int n, const std::function<void()>& afterFirst = {}) {
        ImpulsPause = 0;
        PushCommand(CmdSetRoute, 1, route);
        PushCommand(CmdTurnout, 1, 5);
        int passes = 0;
        for (int i = 0; i < 200 && passes < n; ++i) {
            clock.Advance(300);
            const std::size_t before = calls.size();
            thread.Cycle();
            for (std::size_t k = before; k < calls.size(); ++k) {
                passes += calls[k] == "ProcessCommands" ? 1 : 0;
            }
            if (passes == 1 && afterFirst) {
                afterFirst();
            }
        }
        EXPECT_EQ(passes, n);
    }
    void ExpectGivenUp() {
        EXPECT_EQ(sink.Text(PanelControl::lbVQ), "Fehler: Schalten auslösen Nummer 0");
        EXPECT_EQ(CurrentRoute, -1);
        EXPECT_EQ(TurnoutStep, 0);
        EXPECT_EQ(RouteStep, 0);
        EXPECT_EQ(RouteElement, 0);
        EXPECT_EQ(RouteReversed, 0);
        EXPECT_EQ(sink.StatusPanel(1), "-1");
        EXPECT_EQ(Queued(), std::vector<std::string>{"1015"});
        clock.Advance(1000);
        thread.Cycle();
        EXPECT_TRUE(Queued().empty()); // the dispatcher goes on
    }
};

TEST_F(FailingRouteStepTest, InAcceptance) {
    // A track element outside the table, on a shunting route (the check lets it through).
    Route().RS = 1;
    test::SetElement(Route(), 2, 50, "G");
    RunPasses(1);
    ExpectGivenUp();
    EXPECT_EQ(BlockTab[2].Stat, 4); // the marks made so far stay, for the cancel
}

TEST_F(FailingRouteStepTest, InTheTurnoutPhase) {
    // The second entry spoilt after acceptance.
    RunPasses(3, [this] { Route().Weiche[1] = "9 L"; });
    ExpectGivenUp();
    EXPECT_EQ(WeichenTab[5].VrMa, 1);
}

TEST_F(FailingRouteStepTest, InTheSignalSequence) {
    // The intermediate distant signal is outside the signal table: step 7 fails.
    Route().VrZw = 99;
    RunPasses(14);
    ExpectGivenUp();
    EXPECT_EQ(Route().Aktiv, 0);
}

TEST_F(RouteSettingTest, LostSequenceIsGivenUpAndOperationGoesOn) {
    // The signal sequence without a step to run: the message with the alarm sound, the route
    // given up, no error report; the cycle and the dispatcher go on.
    for (int step : {0, 11, -3}) {
        SCOPED_TRACE(step);
        sink.Clear();
        CurrentRoute = route;
        RouteStep = step;
        RouteElement = 4;
        PushCommand(CmdTurnout, 1, 9);
        clock.Advance(1000);
        thread.Cycle();
        EXPECT_EQ(sink.Text(PanelControl::lbVQ), "ACHTUNG - Endlosschleife \"StrSig\"");
        EXPECT_TRUE(sink.Has("sound abgw.wav"));
        EXPECT_FALSE(sink.Has("run btnNotHaltClick")); // no error report
        EXPECT_EQ(CurrentRoute, -1);
        EXPECT_EQ(RouteStep, 0);
        EXPECT_EQ(RouteElement, 0);
        EXPECT_EQ(sink.StatusPanel(1), "-1");
        clock.Advance(1000);
        thread.Cycle();
        EXPECT_TRUE(Queued().empty());
        clock.Advance(1000);
        thread.Cycle(); // the pulse ends
    }
}

TEST_F(RouteSettingTest, LostSequenceInTheRunningControlThread) {
    // The same on the control thread itself: it keeps running and takes the next command. It
    // runs on a stepped clock, exactly as far as this thread lets the time pass.
    test::SteppedClock stepped;
    test::ScopedClock onStepped{stepped};
    trdAction running{hard};
    {
        LayoutGuard guard(LayoutLock());
        CurrentRoute = route;
        RouteStep = 0;
    }
    PushCommand(CmdTurnout, 1, 9);
    OperationSwitch = true;
    std::atomic<bool> done{false};
    running.Start([&done] { done = true; });
    EXPECT_TRUE(test::RunUntil(stepped, [&] {
        return CurrentRoute == -1 && CommandList.Count() == 0 && !board.CoilHistory().empty();
    }));
    OperationSwitch = false;
    EXPECT_TRUE(test::RunUntil(stepped, [&running] { return running.Finished(); }));
    stepped.Release(); // a thread that did not get there is not left waiting for the clock
    running.Join();
    EXPECT_TRUE(done.load());
    EXPECT_TRUE(sink.Has("lbVQ text=ACHTUNG - Endlosschleife \"StrSig\""));
    EXPECT_FALSE(sink.Has("run btnNotHaltClick"));
}

TEST_F(RouteSettingTest, DistantSignals) {
    // Step 6 with a distant signal before the start: applied when the route ending at the start
    // signal ends in this route's start block (the comparison traced in lbVQ); without one, the
    // start signal's linked distant signal. Step 8: the target distant signal only while the
    // target signal shows "Hp1". The distant rule: a distant signal showing 1 or of type 9.
    const int before = layout.Route();
    StrassenTab[before].Nach = 1;
    TvarexStrasse& r = Route();
    r.Weiche[0] = "";
    r.VrZw = -1;
    r.Hp = 2;
    r.VrStart = 8;
    r.VrZiel = 4; // type 1, Wert 1 set below
    SignalTab[0].FstZiel = static_cast<std::int16_t>(before);
    PushCommand(CmdSetRoute, 1, route);
    for (int i = 0; i < 10; ++i) {
        Pass(); // acceptance, step 1, three passes each of steps 2 and 3, steps 4 and 5
    }
    EXPECT_EQ(RouteStep, 6);
    EXPECT_EQ(Pass(), "T0 R7 E0 S8v=2"); // "Vr2" of a distant signal for an Hp2 route
    EXPECT_EQ(sink.Text(PanelControl::lbVQ), "1 = 1");
    EXPECT_EQ(Pass(), "T0 R8 E0");
    SignalTab[4].Wert = 1;
    SignalTab[3].Wert = 0; // the target signal at stop: no distant at the target
    EXPECT_EQ(Pass(), "T0 R9 E0");

    // The route before ends elsewhere: no distant signal before the start.
    Route().Aktiv = 0;
    SignalTab[8].WertV = 0;
    StrassenTab[before].Nach = 3;
    SignalTab[3].Wert = 1;
    CurrentRoute = route;
    RouteStep = 6;
    EXPECT_EQ(Pass(), "T0 R7 E0");
    EXPECT_EQ(sink.Text(PanelControl::lbVQ), "3 = 1");
    RouteStep = 8;
    EXPECT_EQ(Pass(), "T0 R9 E0 S4v=2");

    // No distant before the start: the start signal's linked distant signal gets "Vr2" of the
    // semaphore (its coil).
    r.VrStart = -1;
    SignalTab[0].VLink = 5;
    SignalTab[5].FVr2 = 30;
    RouteStep = 6;
    EXPECT_EQ(Pass(), "T0 R7 E0 signal-coil 30");
}

TEST_F(RouteSettingTest, StepTenHoldsATrainWaitingInTheStartBlock) {
    // The start block's automatic-exit pause for a held train standing in it: 20 s fit the
    // record's field, 45 s are kept whole beside it.
    for (int pause : {20, 45}) {
        SCOPED_TRACE(pause);
        TvarexZug& z = layout.Train(7);
        z.bHalt = 1;
        BlockTab[1].Zug = 7;
        BlockTab[1].FaPause = static_cast<std::int16_t>(pause);
        Route().Aktiv = 0;
        CurrentRoute = route;
        RouteStep = 10;
        Pass();
        EXPECT_EQ(HoldMs(7), pause * 1000);
        EXPECT_EQ(z.TimerV, pause == 20 ? 20000 : 32767);
    }
    // Not held: no hold.
    SetHoldMs(7, 0);
    ZugTab[7].bHalt = 0;
    Route().Aktiv = 0;
    CurrentRoute = route;
    RouteStep = 10;
    Pass();
    EXPECT_EQ(HoldMs(7), 0);
}

TEST_F(RouteSettingTest, StorageYardStartShowsTheTrainInTheCab) {
    // Accepted out of block 460: the cab is asked to show its train (a stand-in until the cab
    // display is built); acceptance goes on as for any block.
    layout.Block(460).HBlock = 2; // a storage block's main block
    Route().Von = 460;
    Route().StartS = -1;
    PushCommand(CmdSetRoute, 1, route);
    Pass();
    EXPECT_EQ(BlockTab[460].FstStart, route);
    EXPECT_EQ(CurrentRoute, route);
}

// A route over every kind of element that the panel shows: blocks 2 and 3 with their
// signals, a plain track, a level crossing (closed by its own trigger, so not waited for),
// single-track line 2, separation points 1 and 2 (point 2 typed) and turnout 7 as flank
// protection beside the route's turnouts 5 and 9.
class RouteSettingRedrawTest : public RouteSettingTest {
protected:
    RouteSettingRedrawTest() {
        crossing = layout.Crossing();
        track = layout.Track();
        TvarexStrasse& r = Route();
        layout.Line(2);
        r.Strecke = 2;
        BahnUGTab[crossing].ZuMelder = 12;
        test::SetElement(r, 2, track, "G");
        test::SetElement(r, 3, crossing, "U");
        layout.SeparationPoint(1).Status = 1;
        layout.SeparationPoint(2).Status = 1;
        TrennTab[2].Typ = 1;
        r.Trenn = 2;
        r.Weiche[2] = "7l";
        layout.Turnout(7);
    }

    // Sets the route pass by pass: after every pass the panel shows each element as its record
    // holds it (it was redrawn after its last change), and at the end the elements the route
    // took show that.
    void ExpectEveryPassRedrawn() {
        test::RedrawWatch watch;
        const std::vector<TGraphicControl*> taken = {SymHGleise[BlockTab[2].Index - 1],
                                                     SymHGleise[BlockTab[3].Index - 1],
                                                     SymHGleiseB[BlockTab[4].Index - 1],
                                                     SymSignale[0],
                                                     SymSignale[1],
                                                     SymGleise[track],
                                                     SymBahnUG[crossing],
                                                     SymWeichen[WeichenTab[5].Index - 1],
                                                     SymWeichen[WeichenTab[7].Index - 1],
                                                     SymStrecken[StreckenTab[2].Index - 1],
                                                     SymTrenn[1],
                                                     SymTrenn[2]};
        const std::vector<std::string> before = test::RedrawWatch::Pictures(taken);
        PushCommand(CmdSetRoute, 1, route);
        for (int pass = 0; pass < 40 && Route().Aktiv == 0; ++pass) {
            const std::string trace = Pass();
            EXPECT_EQ(watch.Stale(), std::vector<std::string>{})
                << "pass " << pass << ": " << trace;
        }
        ASSERT_EQ(Route().Aktiv, 1);
        EXPECT_EQ(test::RedrawWatch::Unchanged(taken, before), std::vector<std::size_t>{});
    }

    int crossing = 0;
    int track = 0;
};

TEST_F(RouteSettingRedrawTest, TrainRoute) {
    ExpectEveryPassRedrawn();
}

TEST_F(RouteSettingRedrawTest, ShuntingRoute) {
    Route().RS = 1;
    Route().VrZw = -1;
    ExpectEveryPassRedrawn();
}

// The cancel and the signal and crossing commands it queues, through the dispatcher: the panel
// shows each element as its record holds it after every pass.
TEST_F(RouteSettingRedrawTest, CancelThroughTheDispatcher) {
    ExpectEveryPassRedrawn();
    test::RedrawWatch watch;
    PushCommand(CmdCancelRoute, 1, route);
    for (int pass = 0; pass < 40 && !Queued().empty(); ++pass) {
        const std::string trace = Pass();
        EXPECT_EQ(watch.Stale(), std::vector<std::string>{}) << "pass " << pass << ": " << trace;
    }
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(Route().Aktiv, 0);
    EXPECT_EQ(SignalTab[0].Wert, 0);
}

} // namespace
} // namespace varex
