#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/melder_tab.h"
#include "data/stellpult.h"
#include "data/strassen_tab.h"
#include "data/train_hold.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "engine/command_list.h"
#include "engine/drive.h"
#include "engine/engine_state.h"
#include "engine/self_check.h"
#include "engine/short_circuits.h"
#include "engine/vaction.h"
#include "platform/convert.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "support/emulated_board.h"
#include "support/engine_layout.h"
#include "support/engine_test.h"
#include "support/fixture_layout.h"
#include "support/manual_clock.h"
#include "support/recording_sink.h"
#include "support/self_check_guard.h"
#include "symbols/hauptgleis.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <future>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace varex {
namespace {

using test::ManualClock;
using test::RecordingSink;
using test::ScopedClock;
using test::ScopedSink;

constexpr std::int64_t kHour = 3600000;

// The cycle on the manual clock, with the default intervals: scan and drive 20 ms, keys
// 100 ms, encoder 50 ms, coil pulse 200 ms and pause 500 ms.
class CycleTest : public ::testing::Test {
protected:
    void SetUp() override {
        MelderIntervall = 20;
        FahrIntervall = 20;
        TastenIntervall = 100;
        DrehreglerIntervall = 50;
        ImpulsAktuell = 200;
        ImpulsPause = 500;
        HardwareAktiv = 1;
        Stellpult = TvarexPult{};
        OperationSwitch = true;
        GeneralStop = false;
        ClockPaused = false;
        ShowErr = false;
        Zeitfaktor = 1;
        Modellzeit = EncodeDate(2026, 1, 5) + EncodeTime(8, 0, 0, 0);
        InfoZaehler = 0;
        SekundeVorbei = 0;
        TraceText.clear();
        TraceSubText.clear();
        TraceNummer = 0;
        for (auto& job : CrossingJobs) {
            job = TCrossingJob{};
        }
        // an empty layout: every table at its defaults, no symbols
        test::EmptyLayout();
        ShortCircuitList.clear();
        SetTrainList({});
        CabTrain = 0;
        // the clock stands at 10:00:00.000; the previous cycle saw the same second
        LastSecond = 0;
    }
    void TearDown() override {
        SetTrainList({});
        CloseCommandLists();
        OperationSwitch = false;
        GeneralStop = true;
    }

    // Records the events of the cycle and answers the hooks.
    void Observe(trdAction& t) {
        t.Probe = [this](const std::string& event) {
            events.push_back(event);
            if (onEvent) {
                onEvent(event);
            }
        };
    }
    int CountOf(const std::string& event) const {
        return static_cast<int>(std::count(events.begin(), events.end(), event));
    }
    void SetTime(std::int64_t msOfDay) {
        clock.Advance(((msOfDay - clock.TimeOfDayMs()) % 86400000 + 86400000) % 86400000);
    }

    ManualClock clock;
    ScopedClock scopedClock{clock};
    // The program's hardware component on the emulated board, in simulation until a test
    // switches the ports on (InitHardware).
    test::EmulatedHardware emulated;
    test::EmulatedBoard& board = emulated.board;
    TvarexHard& hard = emulated.hard;
    RecordingSink sink;
    ScopedSink scopedSink{sink};
    std::vector<std::string> events;
    std::function<void(const std::string&)> onEvent;
};

TEST_F(CycleTest, CreationResetsTheRunState) {
    CurrentRoute = 17;
    AdvancedRoute = 4;
    RouteStep = 3;
    CycleCount = 99;
    trdAction t{hard};
    EXPECT_EQ(CurrentRoute, -1);
    EXPECT_EQ(AdvancedRoute, -1);
    EXPECT_EQ(RouteStep, 0);
    EXPECT_EQ(CycleCount, 0);
    EXPECT_EQ(t.PulseOn, 0);
    EXPECT_EQ(t.PulseStart.Time, 10 * kHour);
    EXPECT_EQ(t.PulseEnd.Time, 10 * kHour);
    EXPECT_EQ(RunCount.load(), 1);
    EXPECT_EQ(sink.StatusPanel(1), "-1");
    EXPECT_EQ(sink.StatusPanel(2), "-1");
}

TEST_F(CycleTest, StageOrderOfOneCycle) {
    trdAction t{hard};
    Observe(t);
    Stellpult.DrehA = 5; // the desk has an encoder
    LastSecond = 59;     // the second changes in this cycle
    clock.Advance(501);  // the pause after creation has passed
    t.Cycle();
    std::vector<std::string> stages;
    std::copy_if(events.begin(), events.end(), std::back_inserter(stages),
                 [](const std::string& e) { return e.rfind("Block", 0) != 0; });
    const std::vector<std::string> expected = {
        "Start Thread-Schleife",
        "Umlauf Caption",
        "Zeitgeber BÜ",
        "Watchdog",
        "ProcessMessages",
        "Belegmelderabfrage / ",
        "ReadAllInputs",
        "/Block",
        "/Hilfsblock",
        "/Pseudoblock",
        "/Melder",
        "/Weiche",
        "ScanTurnouts",
        "/Gleise",
        "ScanTracks",
        "/BahnUG",
        "ScanCrossings",
        "/Fahrstrassen",
        "ScanRoutes",
        "/BahnUG-Test",
        "TestCrossings",
        "CheckShortCircuits",
        "EncoderPoll",
        "Schalten auslösen",
        "ProcessCommands",
        "Nach Schalten auslösen",
        "Tasten",
        "KeyStage",
        "Nach Tasten",
        "Fahren - Begin",
        "DriveStage",
        "Fahren - Ende",
    };
    EXPECT_EQ(stages, expected);
    EXPECT_EQ(TraceText, "Fahren - Ende");
    EXPECT_EQ(TraceSubText, "");
    EXPECT_EQ(t.DriveStep, 1);
}

TEST_F(CycleTest, PartsOfOneCycleAnnouncedInOrder) {
    trdAction t{hard};
    std::vector<std::string> parts;
    t.PartMark = [&parts](CyclePart part) { parts.push_back(CyclePartName(part)); };
    Stellpult.DrehA = 5;
    LastSecond = 59;
    clock.Advance(501);
    t.Cycle();
    const std::vector<std::string> expected = {
        "Start",        "Second",        "Inputs",    "Blocks", "Detectors",
        "Turnouts",     "Tracks",        "Crossings", "Leds",   "Routes",
        "CrossingTest", "ShortCircuits", "Encoder",   "Pulses", "Keys",
        "Drive",        "BlockOutputs",  "Release",   "End",
    };
    EXPECT_EQ(parts, expected);
    // a stage that is not due is not announced; a failing stage ends the cycle all the same
    parts.clear();
    clock.Advance(21);
    onEvent = [](const std::string& e) {
        if (e == "ProcessCommands") {
            throw RangeError();
        }
    };
    Observe(t);
    t.Cycle();
    const std::vector<std::string> failed = {
        "Start",  "Blocks",       "Detectors",     "Turnouts", "Tracks",  "Crossings", "Leds",
        "Routes", "CrossingTest", "ShortCircuits", "Pulses",   "Release", "End",
    };
    EXPECT_EQ(parts, failed);
}

// What a cycle changes wakes the GUI thread once, after the cycle has let the layout lock go:
// woken earlier, the GUI thread would only wait for the lock (and be woken again).
TEST_F(CycleTest, CycleWakesTheGuiOnceAfterLettingTheLayoutLockGo) {
    test::EngineLayout layout;
    hard.BlockAnzahl = 8;
    for (int b = 1; b <= 8; ++b) {
        layout.Block(b);
    }
    int wakes = 0;
    int wakesUnderLock = 0;
    SetRefreshWakeHook([&] {
        ++wakes;
        const bool free = std::async(std::launch::async, [] {
                              std::unique_lock<TLayoutLock> lock(LayoutLock(), std::try_to_lock);
                              return lock.owns_lock();
                          }).get();
        wakesUnderLock += free ? 0 : 1;
    });
    HardwareAktiv = 0; // the images below are what the scan sees
    trdAction t{hard};
    for (int b = 1; b <= 8; ++b) {
        hard.BlockMel[b] = 1; // eight blocks become occupied: sixteen symbols repainted
    }
    t.Cycle();
    EXPECT_EQ(wakes, 1);
    EXPECT_EQ(wakesUnderLock, 0);
    for (int b = 1; b <= 8; ++b) {
        EXPECT_TRUE(test::Repainted(SymHGleise.At(BlockTab[b].Index - 1))) << b;
    }
    // The GUI took the wake: the next cycle's changes wake it once more.
    TakeRefreshWake();
    hard.BlockMel[3] = 0;
    clock.Advance(21);
    t.Cycle();
    EXPECT_EQ(wakes, 2);
    EXPECT_EQ(wakesUnderLock, 0);
    SetRefreshWakeHook(nullptr);
}

TEST_F(CycleTest, EncoderPollNeedsAnEncoderAndRealInputs) {
    struct Case {
        int drehA;
        int hardware;
        bool polled;
    };
    for (const Case& c : {Case{0, 1, false}, Case{1, 0, false}, Case{1, 1, true}}) {
        SCOPED_TRACE(testing::Message() << "DrehA " << c.drehA << " HardwareAktiv " << c.hardware);
        trdAction t{hard};
        Observe(t);
        events.clear();
        Stellpult.DrehA = static_cast<std::int16_t>(c.drehA);
        HardwareAktiv = static_cast<std::uint8_t>(c.hardware);
        t.Cycle();
        EXPECT_EQ(CountOf("EncoderPoll"), c.polled ? 1 : 0);
        CloseCommandLists();
    }
}

TEST_F(CycleTest, IntervalStagesRunOnlyAfterMoreThanTheirInterval) {
    Stellpult.DrehA = 1;
    struct Case {
        const char* stage;
        std::int64_t interval;
    };
    const Case cases[] = {
        {"Belegmelderabfrage / ", 20}, {"EncoderPoll", 50}, {"KeyStage", 100}, {"DriveStage", 20}};
    // at 10:00 and just before midnight, where the interval goes on across the day's end
    for (std::int64_t start : {10 * kHour, 24 * kHour - 10}) {
        for (const Case& c : cases) {
            SCOPED_TRACE(testing::Message() << c.stage << " from " << start);
            SetTime(start);
            trdAction t{hard};
            Observe(t);
            events.clear();
            t.Cycle(); // every stage starts from 0 and runs in the first cycle
            EXPECT_EQ(CountOf(c.stage), 1);
            clock.Advance(c.interval);
            t.Cycle(); // exactly the interval: not yet
            EXPECT_EQ(CountOf(c.stage), 1);
            clock.Advance(1);
            t.Cycle(); // more than the interval
            EXPECT_EQ(CountOf(c.stage), 2);
            CloseCommandLists();
        }
    }
}

TEST_F(CycleTest, InputsAreReadOnlyWhenTheDriveStepIsZero) {
    trdAction t{hard};
    Observe(t);
    for (int i = 0; i < 17; ++i) {
        t.Cycle();
        clock.Advance(21);
    }
    EXPECT_EQ(CountOf("ReadAllInputs"), 3); // scans 1, 9 and 17
    EXPECT_EQ(CountOf("DriveStage"), 17);
    EXPECT_EQ(t.DriveStep, 1);
}

TEST_F(CycleTest, ModelClockStepPerRate) {
    struct Case {
        int rate;
        double step;
    };
    const Case cases[] = {{1, 0.000011574}, {2, 0.000022148}, {3, 0.000033722}, {4, 0.000044296},
                          {5, 0.00005587},  {0, 0.000011574}, {6, 0.000011574}, {-1, 0.000011574}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Zeitfaktor " << c.rate);
        SetTime(10 * kHour);
        trdAction t{hard};
        Zeitfaktor = static_cast<std::int16_t>(c.rate);
        const TDateTime before = Modellzeit;
        LastSecond = 59;
        t.Cycle(); // the second changes: one step
        EXPECT_NEAR(Modellzeit - before, c.step, 1e-9);
        clock.Advance(999);
        t.Cycle(); // the same second: no step
        EXPECT_NEAR(Modellzeit - before, c.step, 1e-9);
        EXPECT_EQ(sink.Text(PanelControl::lbZeit), FormatTimeHMS(Modellzeit));
        CloseCommandLists();
    }
}

TEST_F(CycleTest, GeneralStopHoldsTheClockAndTheSecondTick) {
    struct Case {
        bool stop;
        bool paused;
        bool advances;
        bool tick;
    };
    const Case cases[] = {{false, false, true, true},
                          {false, true, false, true},
                          {true, false, false, false},
                          {true, true, false, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "stop " << c.stop << " paused " << c.paused);
        trdAction t{hard};
        Observe(t);
        int seen = -1;
        onEvent = [&seen](const std::string& e) {
            if (e == "DriveStage") {
                seen = SekundeVorbei;
            }
        };
        GeneralStop = c.stop;
        ClockPaused = c.paused;
        const TDateTime before = Modellzeit;
        LastSecond = 59;
        t.Cycle();
        EXPECT_EQ(Modellzeit != before, c.advances);
        EXPECT_EQ(seen, c.tick ? 1 : 0);
        EXPECT_EQ(SekundeVorbei, 0); // used up by the drive stage
        CloseCommandLists();
    }
}

TEST_F(CycleTest, SecondTickWaitsForTheDriveStage) {
    FahrIntervall = 300;
    trdAction t{hard};
    Observe(t);
    std::vector<int> seen;
    onEvent = [&seen](const std::string& e) {
        if (e == "DriveStage") {
            seen.push_back(SekundeVorbei);
        }
    };
    t.Cycle(); // 10:00:00.000, drive runs, no new second
    SetTime(10 * kHour + 900);
    t.Cycle(); // drive runs again
    clock.Advance(100);
    t.Cycle(); // 10:00:01.000: the second changes, drive not due (100 ms since it ran)
    EXPECT_EQ(SekundeVorbei, 1);
    clock.Advance(50);
    t.Cycle(); // still not due: the tick is kept
    EXPECT_EQ(SekundeVorbei, 1);
    clock.Advance(251);
    t.Cycle(); // 401 ms since the drive stage ran: it sees the tick once
    EXPECT_EQ(SekundeVorbei, 0);
    clock.Advance(301);
    t.Cycle();
    EXPECT_EQ(seen, (std::vector<int>{0, 0, 1, 0}));
}

TEST_F(CycleTest, CrossingCountdownTable) {
    const int after[16] = {0, 0, 1, 2, 3, 5, 6, 6, 7, 9, 9, 10, 11, 12, 13, 15};
    for (int state = 0; state < 16; ++state) {
        EXPECT_EQ(CrossingCountdown(state), after[state]) << "state " << state;
    }
}

TEST_F(CycleTest, CrossingSlotsCountDownOncePerSecond) {
    ImpulsPause = kHour; // the dispatcher, which steps the slots, stays out of it
    trdAction t{hard};
    CrossingJobs[0] = {2, 8};
    CrossingJobs[1] = {-1, 8}; // free slot: untouched
    CrossingJobs[4] = {0, 14};
    std::vector<int> states;
    for (int s = 1; s <= 3; ++s) {
        SetTime(10 * kHour + s * 1000);
        t.Cycle();
        clock.Advance(300);
        t.Cycle(); // same second: nothing
        states.push_back(CrossingJobs[0].State);
    }
    EXPECT_EQ(states, (std::vector<int>{7, 6, 6}));
    EXPECT_EQ(CrossingJobs[1].State, 8);
    EXPECT_EQ(CrossingJobs[4].State, 11);
}

TEST_F(CycleTest, OnceASecondMovesOneDeferredCommandBack) {
    ImpulsPause = kHour; // the dispatcher, which takes commands off the list, stays out of it
    trdAction t{hard};
    PushDeferred(2, 1, 3);
    PushDeferred(2, 1, 4);
    ShowErr = true;
    SetTime(10 * kHour + 1000);
    t.Cycle();
    EXPECT_EQ(CommandList.Items(), (std::vector<std::string>{"2013"}));
    EXPECT_EQ(sink.Text(PanelControl::lbAListe), "1");
    clock.Advance(500);
    t.Cycle();
    EXPECT_EQ(DeferredList.Count(), 1);
    clock.Advance(500);
    sink.Clear();
    t.Cycle();
    EXPECT_EQ(CommandList.Items(), (std::vector<std::string>{"2013", "2014"}));
    EXPECT_TRUE(sink.Has("lbAListe text="));
    EXPECT_TRUE(sink.Has("StatBar[5]="));
    // an empty deferred list leaves both as they are
    clock.Advance(1000);
    sink.Clear();
    t.Cycle();
    for (const std::string& call : sink.Calls()) {
        EXPECT_NE(call.rfind("lbAListe", 0), 0u) << call;
        EXPECT_NE(call.rfind("StatBar", 0), 0u) << call;
    }
}

TEST_F(CycleTest, HeartbeatCycleCountAndInfoLine) {
    trdAction t{hard};
    InfoZaehler = 2;
    std::vector<std::string> shown;
    for (int s = 1; s <= 5; ++s) {
        SetTime(10 * kHour + s * 1000 - 10);
        t.Cycle();
        t.Cycle();
        sink.Clear();
        clock.Advance(10);
        t.Cycle(); // the second changes
        const auto calls = sink.Calls();
        for (const std::string& c : calls) {
            if (c.rfind("Image", 0) == 0 || c.rfind("pRed", 0) == 0 || c.rfind("lUmlauf", 0) == 0 ||
                c.rfind("lbInfo", 0) == 0) {
                shown.push_back(c);
            }
        }
    }
    const std::vector<std::string> expected = {
        "lUmlauf text=3", "Image1 visible=1", "Image4 visible=0", "pRed height=14",
        "lUmlauf text=3", "Image2 visible=1", "Image1 visible=0", "pRed height=7",
        "lbInfo text=",   "lUmlauf text=3",   "Image3 visible=1", "Image2 visible=0",
        "pRed height=14", "lUmlauf text=3",   "Image4 visible=1", "Image3 visible=0",
        "pRed height=7",  "lUmlauf text=3",   "Image1 visible=1", "Image4 visible=0",
        "pRed height=14",
    };
    EXPECT_EQ(shown, expected);
    EXPECT_EQ(InfoZaehler, 0);
}

TEST_F(CycleTest, PulseAndPauseGateTheDispatcher) {
    trdAction t{hard}; // PulseEnd: 10:00:00.000
    Observe(t);
    bool startPulse = true;
    onEvent = [&](const std::string& e) {
        if (e == "ProcessCommands" && startPulse) {
            t.PulseStart = ReadTimeStamp();
            t.PulseOn = 1;
            startPulse = false;
        }
    };
    clock.Advance(500);
    t.Cycle(); // exactly the pause after creation: no dispatcher yet
    EXPECT_EQ(CountOf("ProcessCommands"), 0);
    EXPECT_TRUE(sink.Has("lbWL font=yellow"));
    clock.Advance(1);
    t.Cycle(); // 10:00:00.501: the dispatcher starts a pulse
    EXPECT_EQ(CountOf("ProcessCommands"), 1);
    sink.Clear();
    clock.Advance(200);
    t.Cycle(); // the coil has been powered exactly 200 ms: still on
    EXPECT_EQ(t.PulseOn, 1);
    EXPECT_TRUE(sink.Has("lbWL font=black"));
    clock.Advance(1);
    t.Cycle(); // more than 200 ms: the pulse ends, the pause begins
    EXPECT_EQ(t.PulseOn, 0);
    EXPECT_EQ(t.PulseEnd.Time, 10 * kHour + 702);
    EXPECT_EQ(CountOf("ProcessCommands"), 1);
    clock.Advance(500);
    t.Cycle();
    EXPECT_EQ(CountOf("ProcessCommands"), 1);
    clock.Advance(1);
    t.Cycle();
    EXPECT_EQ(CountOf("ProcessCommands"), 2);
}

TEST_F(CycleTest, PulseStartedBeforeMidnightEndsAfterItsTime) {
    SetTime(24 * kHour - 100);
    trdAction t{hard};
    t.PulseStart = ReadTimeStamp();
    t.PulseOn = 1;
    clock.Advance(200);
    t.Cycle(); // 00:00:00.100, 200 ms on
    EXPECT_EQ(t.PulseOn, 1);
    clock.Advance(1);
    t.Cycle();
    EXPECT_EQ(t.PulseOn, 0);
    EXPECT_EQ(t.PulseEnd.Time, 101);
}

TEST_F(CycleTest, ErrorInAStageIsReportedAndTheLoopGoesOn) {
    struct Case {
        const char* failAt;
        const char* report;
    };
    const Case cases[] = {
        // the scan's report carries the last element it worked on: the last detector
        {"ScanTurnouts", "Fehler: Belegmelderabfrage / Weiche Nummer 7"},
        // ... and after the turnout stage, the last turnout
        {"CheckShortCircuits", "Fehler: Belegmelderabfrage / BahnUG-Test Nummer 256"},
        {"ProcessCommands", "Fehler: Schalten auslösen Nummer 0"},
        {"KeyStage", "Fehler: Tasten Nummer 0"},
        {"DriveStage", "Fehler: Fahren - Begin Nummer 0"},
    };
    hard.MelderAnzahl = 7;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.failAt);
        sink.Clear();
        trdAction t{hard};
        Observe(t);
        const std::string failAt = c.failAt;
        int failures = 1;
        onEvent = [&](const std::string& e) {
            if (e == failAt && failures > 0) {
                --failures;
                // an arithmetic fault of a stage
                IntToStr(Div(1, 0));
            }
        };
        clock.Advance(501);
        t.Cycle();
        EXPECT_EQ(sink.Text(PanelControl::lbVQ), c.report);
        EXPECT_TRUE(sink.Has("lbVQ font=red"));
        EXPECT_TRUE(sink.Has("sound abgw.wav"));
        EXPECT_TRUE(sink.Has("btnQuit enabled=1"));
        EXPECT_TRUE(sink.Has("run btnNotHaltClick"));
        // the next cycle runs through
        events.clear();
        clock.Advance(1000);
        t.Cycle();
        EXPECT_EQ(events.back(), "Fahren - Ende");
        CloseCommandLists();
    }
}

TEST_F(CycleTest, CrossingTestAndShortCircuitsRunAfterAnEarlierErrorOfTheScan) {
    // A crossing whose closing detector is reached.
    BahnUGTab.SetLength(1);
    AnzBahnUG = 1;
    BahnUGTab[0].Master = -1;
    BahnUGTab[0].ZuMelder = 4;
    MelderTab[4].Belegt = 1;
    hard.MelderAnzahl = 7;
    HardwareAktiv = 0; // simulated inputs
    hard.MelderBelegt[4] = 1;
    trdAction t{hard};
    Observe(t);
    for (const char* failAt :
         {"ReadAllInputs", "BlockFree 3", "ScanTurnouts", "ScanRoutes", "TestCrossings"}) {
        SCOPED_TRACE(failAt);
        const std::string fail = failAt;
        onEvent = [&](const std::string& e) {
            if (e == fail) {
                TraceNummer = 42;
                throw RangeError();
            }
        };
        events.clear();
        CrossingJobs = {};
        BahnUGTab[0].Sicher = 0;
        clock.Advance(1000);
        t.Cycle();
        EXPECT_EQ(CountOf("CheckShortCircuits"), 1);
        if (fail != "TestCrossings") {
            EXPECT_EQ(CountOf("TestCrossings"), 1);
            EXPECT_EQ(CrossingJobs[0].BahnUG, 0); // the crossing test did its work
            EXPECT_EQ(CrossingJobs[0].State, 15);
        }
        // the report names the first error, and the cycle ended with the scan
        const std::string sub = fail == "ReadAllInputs"  ? ""
                                : fail == "BlockFree 3"  ? "Block"
                                : fail == "ScanTurnouts" ? "Weiche"
                                : fail == "ScanRoutes"   ? "Fahrstrassen"
                                                         : "BahnUG-Test";
        EXPECT_EQ(sink.Text(PanelControl::lbVQ),
                  "Fehler: Belegmelderabfrage / " + sub + " Nummer 42");
        EXPECT_EQ(CountOf("KeyStage"), 0);
    }
}

TEST_F(CycleTest, ErrorReportNamesTheElement) {
    trdAction t{hard};
    Observe(t);
    onEvent = [](const std::string& e) {
        if (e == "ScanRoutes") {
            TraceNummer = 12;
            throw RangeError();
        }
    };
    t.Cycle();
    EXPECT_EQ(sink.Text(PanelControl::lbVQ), "Fehler: Belegmelderabfrage / Fahrstrassen Nummer 12");
    // the report does not stick to a later error
    onEvent = [](const std::string& e) {
        if (e == "KeyStage") {
            throw VarexError("x");
        }
    };
    clock.Advance(1000);
    t.Cycle();
    EXPECT_EQ(sink.Text(PanelControl::lbVQ), "Fehler: Tasten Nummer 0");
}

TEST_F(CycleTest, ErrorInABlockNamesStageSubStageAndBlock) {
    hard.BlockAnzahl = 20;
    trdAction t{hard};
    Observe(t);
    onEvent = [](const std::string& e) {
        if (e == "BlockFree 12") {
            throw RangeError();
        }
    };
    t.Cycle();
    EXPECT_EQ(sink.Text(PanelControl::lbVQ), "Fehler: Belegmelderabfrage / Block Nummer 12");
    EXPECT_EQ(CountOf("BlockFree 13"), 0); // the cycle ended there
    onEvent = nullptr;
    events.clear();
    clock.Advance(21);
    t.Cycle();
    EXPECT_EQ(CountOf("BlockFree 13"), 1);
    EXPECT_EQ(events.back(), "Fahren - Ende");
}

TEST_F(CycleTest, FailingDriveStageStillWritesTheBlocksAndAdvances) {
    hard.InitHardware();
    trdAction t{hard};
    Observe(t);
    onEvent = [](const std::string& e) {
        if (e == "DriveStage") {
            throw RangeError();
        }
    };
    hard.SetBlockDrive(2, true, 1, 5);
    t.Cycle();
    EXPECT_EQ(sink.Text(PanelControl::lbVQ), "Fehler: Fahren - Begin Nummer 0");
    EXPECT_EQ(t.DriveStep, 1); // the inputs are read again at drive step 0
    EXPECT_EQ(board.BlockOutput(2), hard.BlockDat[2].load());
    EXPECT_NE(board.BlockOutput(2), 0);
}

// A train standing in block 5 of an engine layout, listed, waiting for its hold to run out.
class DriveCycleTest : public CycleTest {
protected:
    void SetUp() override {
        CycleTest::SetUp();
        layout = std::make_unique<test::EngineLayout>();
        layout->Block(5).Stat = 1;
        BlockTab[5].Zug = 2;
        TvarexZug& z = layout->Train(2);
        z.Ort = 5;
        z.Block[1] = 5;
        z.RiIst = 1;
        z.RiSoll = 1;
        z.bStop = 0;
        z.bBrems = 0;
        SetTrainList({2});
    }
    void TearDown() override {
        CycleTest::TearDown();
        layout.reset();
    }
    std::unique_ptr<test::EngineLayout> layout;
};

TEST_F(DriveCycleTest, FirstDriveStageCountsHoldsFromTheStartOfOperation) {
    HardwareAktiv = 0; // the input images stay as set
    hard.BlockMel[5] = 1;
    TvarexZug& z = ZugTab[2];
    z.Vsoll = 700;
    z.bHalt = 1;
    SetHoldMs(2, 5000);
    trdAction t{hard}; // operation starts at 10:00:00
    clock.Advance(1000);
    t.Cycle(); // the first drive stage: one second since the start, not since midnight
    EXPECT_EQ(HoldMs(2), 4000);
    clock.Advance(30); // after the simulated scan's 20 ms pause of the first cycle
    t.Cycle();
    EXPECT_EQ(HoldMs(2), 3950);
}

TEST_F(DriveCycleTest, ShortCircuitedBlockStaysOffThroughTheDriveStage) {
    hard.InitHardware();
    hard.EinDatenBytes = 32;
    board.SetBlockOccupied(5);
    board.SetBlockShort(5);
    TvarexZug& z = ZugTab[2];
    z.Vist = 800;
    z.Vsoll = 800;
    z.bHalt = 0;
    trdAction t{hard};
    t.Cycle();
    EXPECT_EQ(sink.Text(PanelControl::lbErr), " KZ5");
    EXPECT_EQ(board.BlockOutput(5) & 0xF8, 0); // driven by the stage, written as off
    EXPECT_EQ(z.Vist, 800);

    board.SetBlockShort(5, false);
    for (int i = 0; i < 8; ++i) { // the inputs are read again at drive step 0
        clock.Advance(21);
        t.Cycle();
    }
    EXPECT_EQ(sink.Text(PanelControl::lbErr), "");
    EXPECT_NE(board.BlockOutput(5) & 0x08, 0);
}

TEST_F(CycleTest, ScanDecidesOccupancyFromBlockAndDetectorInputs) {
    HardwareAktiv = 0; // simulated inputs: the images below are what the scan sees
    hard.BlockAnzahl = 10;
    hard.HBlockAnzahl = 4;
    hard.MelderAnzahl = 40;
    hard.BlockMel[3] = 1;      // block input
    BlockTab[4].BPrK = 21;     // the last of the eight detector fields
    hard.MelderBelegt[21] = 1; //
    hard.HBlockMel[2] = 1;     // auxiliary block 202
    BlockTab[300].HBlock = 1;  // pseudo block fed by detector 30
    BlockTab[300].HPv = 30;    //
    hard.MelderBelegt[30] = 1; //
    BlockTab[301].HPv = 30;    // not a pseudo block: not scanned
    BlockTab[205].HBlock = 1;  // beyond the auxiliary range: a pseudo block
    trdAction t{hard};
    Observe(t);
    t.Cycle();
    std::vector<std::string> occupancy;
    for (const std::string& e : events) {
        if (e.rfind("Block", 0) == 0) {
            occupancy.push_back(e);
        }
    }
    const std::vector<std::string> expected = {
        "BlockFree 1",   "BlockFree 2",   "BlockOccupied 3", "BlockOccupied 4",
        "BlockFree 5",   "BlockFree 6",   "BlockFree 7",     "BlockFree 8",
        "BlockFree 9",   "BlockFree 10",  "BlockFree 201",   "BlockOccupied 202",
        "BlockFree 203", "BlockFree 204", "BlockFree 205",   "BlockOccupied 300",
    };
    EXPECT_EQ(occupancy, expected);
}

TEST_F(CycleTest, ScanSwitchesDetectorLeds) {
    HardwareAktiv = 0; // simulated inputs
    hard.MelderAnzahl = 10;
    hard.Led1Anzahl = 100;
    MelderTab[5].Ledan = 7;
    MelderTab[5].Ledaus = 8;
    hard.SetLed(8, 1);
    hard.MelderBelegt[5] = 1;
    trdAction t{hard};
    t.Cycle();
    EXPECT_EQ(MelderTab[5].Belegt, 1);
    EXPECT_EQ(hard.Led1Dat[7], 1);
    EXPECT_EQ(hard.Led1Dat[8], 0);
    hard.MelderBelegt[5] = 0;
    clock.Advance(21);
    t.Cycle();
    EXPECT_EQ(MelderTab[5].Belegt, 0);
    EXPECT_EQ(hard.Led1Dat[7], 0);
    EXPECT_EQ(hard.Led1Dat[8], 0); // stays as it was
}

TEST_F(CycleTest, InvalidOperationShowsThreadErrorOnly) {
    trdAction t{hard};
    Observe(t);
    onEvent = [](const std::string& e) {
        if (e == "KeyStage") {
            throw EInvalidOperation("Steuerelement hat kein übergeordnetes Fenster");
        }
    };
    t.Cycle();
    EXPECT_EQ(sink.Calls().back(), "error Threadfehler: Tasten");
    EXPECT_FALSE(sink.Has("sound abgw.wav"));
    EXPECT_EQ(sink.Text(PanelControl::lbVQ), "");
}

TEST_F(CycleTest, WatchdogTenPulsesAtTheStartThenOnePerCycle) {
    hard.InitHardware(); // the ports answer
    trdAction t{hard};
    board.ClearLog();
    const std::int64_t before = clock.TimeOfDayMs();
    t.Begin();
    EXPECT_EQ(board.WatchdogRises(), 10);
    // (the LED refresh at the end of the start writes LED chain 3, which takes the watchdog bit
    // low again)
    // 200 ms after the chain reset, then 2 ms low and 2 ms high per pulse
    EXPECT_EQ(clock.TimeOfDayMs() - before, 240);
    for (int i = 1; i <= 5; ++i) {
        clock.Advance(7);
        t.Cycle();
        EXPECT_EQ(board.WatchdogRises(), 10 + i);
    }
    EXPECT_TRUE(board.Faults().empty());
}

TEST_F(CycleTest, SimulationReachesNoPort) {
    // PortSimulation: the component works on its images only
    trdAction t{hard};
    hard.Led1Anzahl = 8;
    hard.SetLed(3, 1);
    hard.SetBlockDrive(2, true, 1, 5);
    board.ClearLog();
    t.Begin();
    for (int i = 0; i < 10; ++i) {
        clock.Advance(25);
        t.Cycle();
    }
    EXPECT_TRUE(board.RegisterLog().empty());
    EXPECT_EQ(board.WatchdogRises(), 0);
    EXPECT_EQ(sink.Text(PanelControl::lbVQ), "");
}

TEST_F(CycleTest, LedsWrittenPerScanBlocksPerDriveStage) {
    hard.InitHardware();
    hard.Led1Anzahl = 16;
    MelderIntervall = 50;
    FahrIntervall = 30;
    trdAction t{hard};
    hard.SetLed(5, 1);
    hard.SetBlockDrive(2, true, 1, 5);
    t.Cycle(); // both stages run in the first cycle
    EXPECT_TRUE(board.Led(1, 5));
    EXPECT_EQ(board.BlockOutput(2), hard.BlockDat[2].load());
    EXPECT_NE(board.BlockOutput(2), 0);

    hard.SetLed(6, 1);
    hard.SetBlockDrive(3, true, 0, 2);
    clock.Advance(31); // drive stage due, scan not
    t.Cycle();
    EXPECT_FALSE(board.Led(1, 6));
    EXPECT_EQ(board.BlockOutput(3), hard.BlockDat[3].load());

    clock.Advance(20); // 51 ms after the first scan
    t.Cycle();
    EXPECT_TRUE(board.Led(1, 6));
    EXPECT_TRUE(board.Led(1, 5));
}

TEST_F(CycleTest, CoilPulseEndsAfterItsTime) {
    hard.InitHardware();
    // the component's coil chains as long as the board's
    hard.WeichenAnzahl = 256;
    hard.SignalAnzahl = 512;
    trdAction t{hard};
    struct Case {
        bool signal;
        test::CoilEvent coil;
    };
    for (const Case& c :
         {Case{false, {test::CoilEvent::Turnout, 5}}, Case{true, {test::CoilEvent::Signal, 4}}}) {
        SCOPED_TRACE(c.signal ? "signal" : "turnout");
        // what the dispatcher does when it starts a pulse
        if (c.signal) {
            hard.StartSignalPulse(3);
        } else {
            hard.StartTurnoutPulse(3, 1);
        }
        t.PulseStart = ReadTimeStamp();
        t.PulseOn = 1;
        t.PulseIsSignal = c.signal ? 1 : 0;
        ASSERT_EQ(board.PoweredCoils(), std::vector<test::CoilEvent>{c.coil});
        clock.Advance(200);
        t.Cycle(); // exactly ImpulsAktuell: still on
        EXPECT_TRUE(board.CoilPower());
        EXPECT_EQ(t.PulseOn, 1);
        clock.Advance(1);
        t.Cycle();
        EXPECT_FALSE(board.CoilPower());
        EXPECT_TRUE(board.PoweredCoils().empty());
        EXPECT_EQ(t.PulseOn, 0);
        EXPECT_EQ(t.PulseIsSignal, 0);
        EXPECT_EQ(t.PulseEnd.Time, clock.TimeOfDayMs());
        clock.Advance(1000);
    }
    EXPECT_FALSE(board.TwoCoilsEverPowered());
}

TEST_F(CycleTest, SimulationScanPausesForTheDetectorInterval) {
    HardwareAktiv = 0;
    MelderIntervall = 30;
    trdAction t{hard};
    const std::int64_t before = clock.TimeOfDayMs();
    t.Cycle();
    EXPECT_EQ(clock.TimeOfDayMs() - before, 30);
    t.Cycle(); // no scan due: no pause
    EXPECT_EQ(clock.TimeOfDayMs() - before, 30);
}

TEST_F(CycleTest, StartAndEndOfTheBody) {
    trdAction t{hard};
    PushCommand(1, 1, 5);
    PushDeferred(2, 1, 3);
    // The LEDs: a stray LED in the image, the desk's general-stop LED to be lit.
    hard.InitHardware();
    hard.Led1Anzahl = 16;
    Stellpult.LGHalt = 4;
    hard.SetLed(9, 1);
    sink.Clear();
    t.Begin();
    EXPECT_TRUE(sink.Has("lbVQ font=white"));
    EXPECT_TRUE(sink.Has("lbVQ text="));
    EXPECT_TRUE(sink.Has("btnQuit enabled=0"));
    // "&Led aus" and "Led Re&fresh" ran on this thread: the image rebuilt and written out.
    for (const std::string& call : sink.Calls()) {
        EXPECT_EQ(call.rfind("run ", 0), std::string::npos) << call;
    }
    EXPECT_EQ(hard.Led1Dat[9].load(), 0);
    EXPECT_EQ(hard.Led1Dat[4].load(), 1);
    EXPECT_TRUE(board.Led(1, 4));
    EXPECT_EQ(board.LedsOn(1), 1);
    sink.Clear();
    t.End();
    EXPECT_EQ(sink.Calls(),
              (std::vector<std::string>{"lbInfo text=Thread ok", "run btnHardwareOffClick",
                                        "btnZugEdit enabled=1", "lBetrStd enabled=1"}));
    EXPECT_EQ(RunCount.load(), 0);
    EXPECT_EQ(CommandList.Count(), 0);
    EXPECT_EQ(DeferredList.Count(), 0);
    PushCommand(1, 1, 5);
    EXPECT_EQ(CommandList.Count(), 0);
}

// The thread's loop hands the processor over once per cycle, as each pause costs the thread a
// sleep and a wake-up: in simulation the scan's pause takes the loop's millisecond with it (the
// cycles keep their length), with the hardware on the loop pauses 1 ms after each cycle.
TEST_F(CycleTest, LoopPausesOncePerCycle) {
    // The sleeps of the control thread, each with the cycle it fell in (0: before the first).
    class SleepLog : public ManualClock {
    public:
        void Sleep(std::int64_t ms) override {
            sleeps.emplace_back(cycle.load(), ms);
            ManualClock::Sleep(ms);
        }
        std::atomic<int> cycle{0};
        std::vector<std::pair<int, std::int64_t>> sleeps;
    };
    for (const int hardware : {0, 1}) {
        SCOPED_TRACE(hardware);
        SleepLog log;
        ScopedClock scoped{log};
        HardwareAktiv = hardware;
        OperationSwitch = true;
        auto t = std::make_unique<trdAction>(hard);
        t->Probe = [&log](const std::string& e) {
            if (e == "Start Thread-Schleife" && ++log.cycle == 6) {
                OperationSwitch = false; // the loop ends after this cycle
            }
        };
        t->Start([] {});
        t->Join();
        std::vector<std::pair<int, std::int64_t>> loop;
        for (const auto& sleep : log.sleeps) {
            if (sleep.first > 0) {
                loop.push_back(sleep);
            }
        }
        const std::int64_t pause = hardware == 0 ? 21 : 1;
        EXPECT_EQ(loop,
                  (std::vector<std::pair<int, std::int64_t>>{
                      {1, pause}, {2, pause}, {3, pause}, {4, pause}, {5, pause}, {6, pause}}));
    }
}

// The real thread against the simulation while this thread queues commands and reads the
// tables under the layout lock, as the GUI thread does. Run under ThreadSanitizer in CI.
TEST_F(CycleTest, RealThreadAgainstTheSimulation) {
    HardwareAktiv = 0;
    ImpulsPause = 0;
    ImpulsAktuell = 0;
    StrassenTab.SetLength(4);
    StrassenTab[2].VR = 1;
    // Under ThreadSanitizer the self-check's full passes beside each cycle slow the thread so far
    // that taking the commands takes a minute; the memories are held to their full passes by
    // the other tests, this one is about the two threads.
    std::optional<test::SelfCheckOff> off;
    if (test::kThreadSanitizer) {
        off.emplace();
    }
    std::atomic<int> dispatched{0};
    std::atomic<bool> done{false};
    auto t = std::make_unique<trdAction>(hard);
    t->Probe = [&](const std::string& e) {
        if (e == "ProcessCommands") {
            int a, z, n;
            PopCommand(a, z, n);
            if (a != 0) {
                dispatched += 1;
            }
        }
    };
    t->Start([&done] { done = true; });
    TDateTime lastModel = 0;
    {
        LayoutGuard guard(LayoutLock());
        lastModel = Modellzeit;
    }
    // Until the thread has taken some of the commands; the deadline is a bound against a hang.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(120);
    for (int i = 0;
         i < 300 || (dispatched.load() < 20 && std::chrono::steady_clock::now() < deadline); ++i) {
        QueueTurnout(1 + i % 2, 1 + i % 50);
        QueueRoute(CmdSetRoute, 2);
        {
            LayoutGuard guard(LayoutLock());
            WeichenTab[3].VrMa = static_cast<std::int16_t>(i % 2);
            MelderTab[2].Ledan = static_cast<std::int16_t>(i % 3);
            // While the GUI thread holds the lock no cycle runs: what a cycle writes stays as
            // read, and the model clock has only gone forward.
            const std::int32_t cycles = CycleCount;
            const TDateTime model = Modellzeit;
            std::this_thread::yield();
            EXPECT_EQ(CycleCount, cycles);
            EXPECT_EQ(Modellzeit, model);
            EXPECT_GE(model, lastModel);
            lastModel = model;
        }
        // the editor's simulation pages fill the input images from the GUI thread
        hard.BlockMel[1 + i % 5] = static_cast<std::uint8_t>(i % 2);
        hard.MelderBelegt[1 + i % 10] = static_cast<std::uint8_t>(i % 3 == 0);
        (void)CommandList.Count();
        std::this_thread::yield();
    }
    OperationSwitch = false;
    t->Join();
    EXPECT_TRUE(done.load());
    EXPECT_TRUE(t->Finished());
    EXPECT_GT(dispatched.load(), 0);
    EXPECT_EQ(RunCount.load(), 0);
    EXPECT_EQ(CommandList.Count(), 0);
    StrassenTab.SetLength(0);
    WeichenTab[3].VrMa = 0;
}

} // namespace
} // namespace varex
