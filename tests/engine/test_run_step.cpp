/*
 * Drives the run step of a train through a small table of runs and checks its effects on the
 * train, the blocks, the outputs, the queued commands and the recorded window calls. A test places
 * a train, gives it the run whose number it carries, and calls RunStep by hand, one call standing
 * for one second of the control cycle; two tests go through DriveStage instead, which makes that
 * call itself. Waits live in HaltRest of a step in the shared run table, so tests read or shorten
 * them there. Tests that loop over cases call ResetLayout first, because trains, runs, queue and
 * recorded calls would otherwise carry over.
 */
#include "engine/run_step.h"

#include "data/block_tab.h"
#include "data/signal_tab.h"
#include "data/stellpult.h"
#include "data/strassen_tab.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "data/zuglauf_datei.h"
#include "engine/drive.h"
#include "engine/route_check.h"
#include "engine/vaction.h"
#include "platform/errors.h"
#include "support/train_run_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex {
namespace {

using test::AddRun;
using test::RunStepAt;
using S = test::TStepSpec;

// Adds a way to measure a wait as a number of RunStep calls, so that a test can check its length
// without a clock.
class RunStepTest : public test::TrainRunTest {
protected:
    // Calls RunStep for train z until its step index moves (at most limit calls); the number
    // of calls it took, -1 when it did not move.
    int CallsUntilMoved(int z, int limit = 1000) {
        // The start index is taken before the first call, so a step that acts at once gives 1. A
        // skip of two steps counts as one move, and so does a fall back to 0. The default limit
        // lies far above the longest wait measured here, 120 countdown units.
        const int from = ZugTab[z].Pos;
        for (int n = 1; n <= limit; ++n) {
            RunStep(z);
            if (ZugTab[z].Pos != from) {
                return n;
            }
        }
        return -1;
    }
};

// Speed steps on the scale 200 .. 1200: step k is 200 + k x 1000 div 15.
constexpr int kStep3 = 400;
// 5 x 1000 div 15 is 333, the fraction dropped, which gives 533.
constexpr int kStep5 = 533;

// The stop's minutes are loaded into HaltRest of the following step, and it is that step which
// counts them down and then departs. At rate 3 the 120 units last 40 calls and call 41 departs; at
// rate 5 they last 24 and call 25 departs.
TEST_F(RunStepTest, StationStopWaitsItsMinutesInModelSecondsThenDeparts) {
    struct Case {
        int rate;
        int calls; // calls from the loaded wait to the departure, the departing one included
    };
    // 2 minutes = 120 countdown units, lowered by the clock's rate per call; the step acts one
    // call after its countdown has run out. A rate of 0 or less, or beyond 5, counts as 1.
    const Case cases[] = {{1, 121}, {2, 61}, {3, 41}, {5, 25}, {0, 121}, {-2, 121}, {9, 121}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.rate);
        ResetLayout();
        TvarexZug& t = Train(7, 12, "100");
        const int r = AddRun(100, {{.typ = "Bhf", .block = 12, .halt = 2},
                                   {.typ = "Bhf", .block = 12, .tempo = 5},
                                   {.typ = "Fst"}});
        Zeitfaktor = static_cast<std::int16_t>(c.rate);
        // Set beforehand so that the check below shows the station step clearing it.
        t.bRng = 1;

        RunStep(7); // the stop is over at once: speed 0 keeps speed and direction
        EXPECT_EQ(t.Pos, 1);
        EXPECT_EQ(RunStepAt(r, 1).HaltRest, 120);
        EXPECT_EQ(t.bRng, 0);
        EXPECT_EQ(t.Vsoll, 200);
        EXPECT_EQ(sink.Text(PanelControl::lbTest), "0");

        RunStep(7);
        EXPECT_EQ(sink.Text(PanelControl::lbTest), "120"); // shown before it is counted
        // The call just made already took the first share of the countdown, hence the one added to
        // the measured calls.
        EXPECT_EQ(CallsUntilMoved(7) + 1, c.calls);
        EXPECT_EQ(t.Pos, 2);
        EXPECT_EQ(t.Vsoll, kStep5);
        EXPECT_EQ(t.RiSoll, 1);
        EXPECT_EQ(t.bRiWe, 0);
    }
}

// The step has two possible blocks, Block and Code. In Block the run goes on to the next step, in
// Code it skips one, and anywhere else it waits at its index. The 3 minutes, 180 units, are loaded
// into whichever step the run lands on, so a wait looked for in the skipped step would be missed.
TEST_F(RunStepTest, SecondStationBlockSkipsTheNextStep) {
    struct Case {
        const char* name;
        int ort;
        int pos;
    };
    const Case cases[] = {{"in Block", 12, 1}, {"in Code", 13, 2}, {"elsewhere", 14, 0}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLayout();
        TvarexZug& t = Train(7, c.ort, "100");
        const int r = AddRun(100, {{.typ = "Bh2", .block = 12, .code = 13, .halt = 3},
                                   {.typ = "Bhf", .block = 12},
                                   {.typ = "Bhf", .block = 13}});
        RunStep(7);
        EXPECT_EQ(t.Pos, c.pos);
        if (c.pos > 0) {
            EXPECT_EQ(RunStepAt(r, c.pos).HaltRest, 180);
        }
    }
}

// A step without a successor must not leave Pos pointing behind the table. The two station kinds
// stay where they are with the run still on, while the others here switch the run off with Pos 0.
// Fs2 shows that the skip is checked too: from index 0 it would reach 2 in a run of two steps.
TEST_F(RunStepTest, TheIndexNeverPassesTheLastStep) {
    struct Case {
        const char* name;
        std::vector<S> steps;
        int bRoute; // after the call; the index stays 0
    };
    const Case cases[] = {
        {"station stop stays", {{.typ = "Bhf", .block = 12}}, 1},
        {"second station block stays", {{.typ = "Bh2", .code = 12}, {.typ = "Bhf"}}, 1},
        {"route request ends the run", {{.typ = "Fst", .code = 0}}, 0},
        {"skipping past the end ends the run", {{.typ = "Fs2", .code = 0}, {.typ = "Bhf"}}, 0},
        {"shunting start ends the run", {{.typ = "RfA", .tempo = 3}}, 0},
        {"shunting end ends the run", {{.typ = "RfE"}}, 0},
        {"other train's number ends the run", {{.typ = "ZB", .block = 14, .bez = "5"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLayout();
        Routes(0);
        TvarexZug& t = Train(7, 12, "100");
        AddRun(100, c.steps);
        RunStep(7);
        EXPECT_EQ(t.Pos, 0);
        EXPECT_EQ(t.bRoute, c.bRoute);
    }
}

// A refusal is not remembered: the next call asks the route check again and writes the text again,
// hence the count of 2 after two refused calls. Once admitted, the command is queued, the message
// is cleared and the run moves on, all in the same call.
TEST_F(RunStepTest, RefusedRouteIsShownAndRetriedUntilAdmitted) {
    Routes(15);
    TvarexZug& t = Train(7, 12, "100");
    AddRun(100, {{.typ = "Fst", .code = 15}, {.typ = "Bhf", .block = 45}});
    Target(15).Stat = 1; // a train route into an occupied block

    RunStep(7);
    EXPECT_EQ(sink.Text(PanelControl::lbInfo), "ZL Zug = 7 Strasse 15");
    EXPECT_EQ(sink.State("lbZL visible"), "1");
    EXPECT_EQ(sink.State("lbZL font"), "red"); // standing
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(t.Pos, 0);

    t.Vist = 500;
    RunStep(7);
    EXPECT_EQ(sink.State("lbZL font"), "yellow"); // moving
    EXPECT_EQ(sink.Count("lbInfo text=ZL Zug = 7 Strasse 15"), 2);

    Target(15).Stat = 0;
    RunStep(7);
    // The queued word is 201 followed by the route number, here 15; route 0 gives 2010 in the
    // tests below.
    EXPECT_EQ(Queued(), std::vector<std::string>{"20115"});
    EXPECT_EQ(sink.State("lbZL visible"), "0");
    EXPECT_EQ(sink.Text(PanelControl::lbInfo), "");
    EXPECT_EQ(t.Pos, 1);
}

// A route the route check refuses because it is set already: the run takes it as its own when
// the route's start block holds the train, and waits with the refusal shown otherwise.
TEST_F(RunStepTest, RouteSetForTheTrainAlreadyIsTakenAsGranted) {
    // Both conditions are needed: the route must be active and its start block must hold this
    // train. With Aktiv 0 and only the target marked, even the right train in the start block has
    // to wait.
    struct Case {
        const char* name;
        int startTrain; // the train in the route's start block
        bool aktiv;     // the route is set (else only being set: its target marked)
        bool granted;
    };
    const Case cases[] = {
        {"set, train 7 at its start", 7, true, true},
        {"set, another train at its start", 8, true, false},
        {"set, no train at its start", 0, true, false},
        {"being set, train 7 at its start", 7, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLayout();
        Routes(2);
        TvarexZug& t = Train(7, 1, "100");
        // Overwrites what placing the train entered, while the train's own Ort stays 1. The cases
        // with 8 and 0 thus show that the block's entry decides, not where the train believes it
        // stands.
        BlockTab[1].Zug = static_cast<std::int16_t>(c.startTrain);
        AddRun(100, {{.typ = "Fst", .code = 2}, {.typ = "Bhf", .block = 1}});
        StrassenTab[2].Aktiv = c.aktiv ? 1 : 0;
        Target(2).ZFMvo = 1; // the route's mark on its target: the check refuses it
        ASSERT_FALSE(CheckRoute(2));

        RunStep(7);
        EXPECT_TRUE(Queued().empty()) << "a set route is not asked for again";
        EXPECT_EQ(t.Pos, c.granted ? 1 : 0);
        EXPECT_EQ(sink.State("lbZL visible"), c.granted ? "0" : "1");
        EXPECT_EQ(sink.Text(PanelControl::lbInfo), c.granted ? "" : "ZL Zug = 7 Strasse 2");
    }
}

// The request is left to the route choice only if all three hold: fpl is "n", the route has a
// start signal, and that signal's Auto is 2. Then the route number is noted in LaufFst, nothing is
// queued and the run stays at the step. If one of them is lacking, the step queues the request
// itself and LaufFst stays -1.
TEST_F(RunStepTest, RouteStepLeavesAnAutomaticStartToTheRouteChoice) {
    struct Case {
        const char* name;
        const char* fpl;
        int auto_;
        bool startSignal;
        bool left;
    };
    const Case cases[] = {
        {"n and automatic", "n", 2, true, true},
        {"n, start signal not automatic", "n", 1, true, false},
        {"n, no start signal", "n", 2, false, false},
        {"automatic without n", "", 2, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLayout();
        Routes(2);
        const int sig = layout.Signal();
        SignalTab[sig].Auto = static_cast<std::int16_t>(c.auto_);
        StrassenTab[2].StartS = static_cast<std::int16_t>(c.startSignal ? sig : -1);
        TvarexZug& t = Train(7, 12, "100");
        AddRun(100, {{.typ = "Fst", .code = 2, .fpl = c.fpl}, {.typ = "Bhf"}});
        RunStep(7);
        EXPECT_EQ(t.LaufFst, c.left ? 2 : -1);
        EXPECT_EQ(t.Pos, c.left ? 0 : 1);
        EXPECT_EQ(Queued().size(), c.left ? 0u : 1u);
    }
}

// An occupied step block does not make the step ask again each second: it loads 120 units into its
// own HaltRest, and they run down even if the block becomes free meanwhile. The route is requested
// only after that.
TEST_F(RunStepTest, OccupiedStepBlockDefersTheRequest) {
    Routes(0);
    TvarexZug& t = Train(7, 12, "100");
    const int r = AddRun(100, {{.typ = "Fst", .block = 45, .code = 0}, {.typ = "Bhf"}});
    layout.Block(45).Stat = 1;
    RunStep(7);
    EXPECT_EQ(RunStepAt(r, 0).HaltRest, 120);
    EXPECT_TRUE(Queued().empty());
    BlockTab[45].Stat = 0;
    RunStep(7); // the deferred request counts down first
    EXPECT_EQ(RunStepAt(r, 0).HaltRest, 119);
    EXPECT_TRUE(Queued().empty());
    // Shortens the wait: the next call takes the 1 down to 0, and the one after it makes the
    // request.
    RunStepAt(r, 0).HaltRest = 1;
    RunStep(7);
    RunStep(7);
    EXPECT_EQ(Queued(), std::vector<std::string>{"2010"});
    EXPECT_EQ(t.Pos, 1);
}

// Fs2 queues the same command as Fst but advances by two, so the run goes from index 0 to 2.
TEST_F(RunStepTest, SecondRequestModeSkipsTheNextStep) {
    Routes(0);
    TvarexZug& t = Train(7, 12, "100");
    AddRun(100, {{.typ = "Fs2", .code = 0}, {.typ = "Bhf"}, {.typ = "Bhf"}});
    RunStep(7);
    EXPECT_EQ(t.Pos, 2);
    EXPECT_EQ(Queued(), std::vector<std::string>{"2010"});
}

// The main route is taken when its target's Stat is 0, whatever the alternative's state. Otherwise
// the track text is read as the number of the alternative route, with a leading blank accepted,
// and that route's target must be free as well. Text that is empty, not a number or negative means
// no alternative: nothing is queued and the run stays at the step.
TEST_F(RunStepTest, EvasionStepTakesTheAlternativeWhenTheMainTargetIsNotFree) {
    struct Case {
        const char* name;
        int mainStat;
        int altStat;
        const char* gleis;
        std::vector<std::string> queued;
    };
    const Case cases[] = {
        {"main target free", 0, 1, "2", {"2011"}},
        {"main occupied, alternative free", 1, 0, "2", {"2012"}},
        {"main marked by a route", 2, 0, " 2", {"2012"}},
        {"both occupied", 1, 1, "2", {}},
        {"no alternative", 1, 0, "", {}},
        {"alternative no number", 1, 0, "x", {}},
        {"alternative none", 1, 0, "-1", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLayout();
        Routes(2);
        TvarexZug& t = Train(7, 12, "100");
        AddRun(100, {{.typ = "FsU", .code = 1, .gleis = c.gleis}, {.typ = "Bhf"}});
        Target(1).Stat = static_cast<std::int16_t>(c.mainStat);
        Target(2).Stat = static_cast<std::int16_t>(c.altStat);
        RunStep(7);
        EXPECT_EQ(Queued(), c.queued);
        EXPECT_EQ(t.Pos, c.queued.empty() ? 0 : 1);
    }
}

// With HaltRest 2 the first two calls only count, and the third releases the route and advances.
TEST_F(RunStepTest, ReleaseStepCountsDownThenReleasesTheRoute) {
    Routes(0);
    TvarexZug& t = Train(7, 12, "100");
    const int r = AddRun(100, {{.typ = "FsA", .code = 0}, {.typ = "Bhf"}});
    RunStepAt(r, 0).HaltRest = 2;
    TvarexBlock& target = Target(0);
    target.ZugVor = 7; // the train is announced for the target block
    target.Stat = 3;
    target.FstZiel = 0;
    RunStep(7);
    RunStep(7);
    EXPECT_EQ(target.Stat, 3); // still counting
    EXPECT_EQ(t.Pos, 0);
    RunStep(7);
    // Stat 3 is the 1 of an occupied block plus the 2 of a route mark. Releasing takes away the
    // mark alone, so the block still counts as occupied.
    EXPECT_EQ(target.Stat, 1);
    EXPECT_EQ(target.FstZiel, -1);
    EXPECT_EQ(t.Pos, 1);
}

// The new number takes effect when the countdown ends, and the run then starts at index 0 of the
// run with that number. NoZNr on the train's block keeps the block's old number and suppresses the
// window text, but the train changes its run all the same.
TEST_F(RunStepTest, NewNumberMakesTheNewRunCurrentFromItsFirstStep) {
    for (const bool noZNr : {false, true}) {
        SCOPED_TRACE(noZNr);
        ResetLayout();
        TvarexZug& t = Train(7, 12, "100");
        BlockTab[12].NoZNr = noZNr ? 1 : 0;
        CabTrain = 7;
        const int r = AddRun(100, {{.typ = "Bhf"}, {.typ = "ZN", .bez = "4711234"}});
        const int next = AddRun(4711, {{.typ = "Bhf"}});
        // The number the seven characters are cut to. It has index 2 and must be found in place of
        // 4711, which merely begins with the same digits.
        AddRun(471123, {{.typ = "Bhf"}});
        t.Pos = 1;
        // One call counts this down, the second changes the number, so the old number can be
        // checked in between.
        RunStepAt(r, 1).HaltRest = 1;
        RunStep(7);
        EXPECT_EQ(t.NrFpl, "100"); // counting down
        RunStep(7);
        EXPECT_EQ(t.NrFpl, "471123"); // the first six characters
        EXPECT_EQ(t.Pos, 0);
        EXPECT_NE(FindTrainRun(7), next);
        EXPECT_EQ(FindTrainRun(7), 2);
        EXPECT_EQ(BlockTab[12].ZugNr, noZNr ? "100" : "471123");
        EXPECT_EQ(sink.Has("ZugFpl text=471123"), !noZNr);
        t.NrFpl = "4711";
        EXPECT_EQ(FindTrainRun(7), next);
    }
}

// The step acts on the train standing in the named block, not on the one whose run contains it.
// That train gets the number and starts at index 0 with its run switched on. If the block is empty
// or 0, no train is changed, yet train 7 still goes on to its next step.
TEST_F(RunStepTest, NumberForTheTrainInABlockStartsItsRun) {
    struct Case {
        const char* name;
        int block;
        bool trainThere;
    };
    const Case cases[] = {
        {"a train in the block", 14, true},
        {"no train in the block", 14, false},
        {"no block", 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLayout();
        TvarexZug& t = Train(7, 12, "100");
        TvarexZug& other = Train(8, 14, "9");
        // Switched off and at index 3 beforehand, so that a start shows in both fields and an
        // untouched train keeps them.
        other.bRoute = 0;
        other.Pos = 3;
        if (!c.trainThere) {
            BlockTab[14].Zug = 0;
        }
        // The window effects checked below belong to the cab's train, so the receiving train is
        // made that one.
        CabTrain = 8;
        AddRun(100, {{.typ = "ZB", .block = c.block, .bez = "200"}, {.typ = "Bhf"}});
        RunStep(7);
        EXPECT_EQ(t.Pos, 1);
        EXPECT_EQ(other.NrFpl, c.trainThere ? "200" : "9");
        EXPECT_EQ(other.bRoute, c.trainThere ? 1 : 0);
        EXPECT_EQ(other.Pos, c.trainThere ? 0 : 3);
        EXPECT_EQ(BlockTab[14].ZugNr, c.trainThere ? "200" : "9");
        EXPECT_EQ(sink.Has("lbRoute font=navy"), c.trainThere);
        EXPECT_EQ(sink.Has("ZugFpl text=200"), c.trainThere);
    }
}

// The halt of a shunting move is multiplied by the clock's rate when loaded, and the countdown
// lowers it by the same rate. 3 x 2 = 6 is gone after three calls, so the move's length does not
// depend on the rate, unlike a station stop's. The fourth call runs RfE, which clears bRng.
TEST_F(RunStepTest, ShuntingMoveStartsAndEnds) {
    Zeitfaktor = 2;
    TvarexZug& t = Train(7, 12, "100");
    // Both marks are set beforehand to show that the start of the move clears them.
    t.bStop = 1;
    t.bBrems = 1;
    const int r = AddRun(
        100, {{.typ = "RfA", .tempo = 5, .halt = 3, .ri = "R"}, {.typ = "RfE"}, {.typ = "Bhf"}});
    RunStep(7);
    EXPECT_EQ(t.bRng, 1);
    EXPECT_EQ(t.bStop, 0);
    EXPECT_EQ(t.bBrems, 0);
    EXPECT_EQ(t.Vsoll, kStep5);
    EXPECT_EQ(t.VsollR, kStep5);
    EXPECT_EQ(t.RiSoll, 2);
    EXPECT_EQ(t.bRiWe, 1);
    EXPECT_EQ(t.TimerR, 5); // RWPause 10 x 10 div FahrIntervall 20
    EXPECT_EQ(t.Pos, 1);
    EXPECT_EQ(RunStepAt(r, 1).HaltRest, 6); // Halt 3 x rate 2: three calls
    EXPECT_EQ(CallsUntilMoved(7), 4);
    EXPECT_EQ(t.bRng, 0);
    EXPECT_EQ(t.Pos, 2);
}

// Speed step 0 in a run means no change. The "R" is ignored along with it, and VsollR takes over
// the present 700.
TEST_F(RunStepTest, SpeedZeroKeepsSpeedAndDirection) {
    TvarexZug& t = Train(7, 12, "100");
    t.Vsoll = 700;
    AddRun(100, {{.typ = "RfA", .tempo = 0, .ri = "R"}, {.typ = "Bhf"}});
    RunStep(7);
    EXPECT_EQ(t.bRng, 1);
    EXPECT_EQ(t.Vsoll, 700);
    EXPECT_EQ(t.VsollR, 700);
    EXPECT_EQ(t.RiSoll, 1);
    EXPECT_EQ(t.bRiWe, 0);
}

// The run step only sets the wanted direction and loads TimerR; the drive stage carries the change
// out later. The stage that loads TimerR leaves it at 5, the next four lower it to 1, and the
// sixth brings it to 0, turns RiIst to 2 and enters the direction in the block.
TEST_F(RunStepTest, DepartureBackwardChangesDirectionAfterTimerR) {
    trdAction thread{hard};
    DriveStart(thread);
    TvarexZug& t = Train(7, 12, "100");
    t.bHalt = 1;
    SetTrainList({7});
    AddRun(100, {{.typ = "Bhf", .block = 12, .tempo = 5, .ri = "R"}, {.typ = "Bhf"}});
    SekundeVorbei = 1;
    // The step loads TimerR 5; the train was at rest when the stage took its target speed.
    DriveStage(thread, 20);
    // Cleared so that the following stages only run the timer. If it stayed set, they would
    // execute the next run step as well.
    SekundeVorbei = 0;
    EXPECT_EQ(t.Pos, 1);
    EXPECT_EQ(t.RiSoll, 2);
    EXPECT_EQ(t.bRiWe, 1);
    EXPECT_EQ(t.TimerR, 5);
    for (int stage = 2; stage <= 5; ++stage) {
        DriveStage(thread, 20);
    }
    EXPECT_EQ(t.RiIst, 1);
    EXPECT_EQ(t.TimerR, 1);
    DriveStage(thread, 20);
    EXPECT_EQ(t.RiIst, 2);
    EXPECT_EQ(t.bRiWe, 0);
    EXPECT_EQ(t.TimerR, 0);
    EXPECT_EQ(BlockTab[12].ZugRi, 2);
}

// The step is passed through twice. Its first call switches the output on, marks bKU and sets the
// speed; when the countdown has run out, a later call switches the output off, returns the speed
// to Min and advances.
TEST_F(RunStepTest, UncouplingDrivesWithTheOutputOnThenStops) {
    TvarexZug& t = Train(7, 12, "100");
    t.bRng = 1;
    AddRun(100, {{.typ = "EK", .code = 320, .tempo = 3, .halt = 5}, {.typ = "Bhf"}});
    RunStep(7);
    EXPECT_EQ(Led(320), 1);
    EXPECT_EQ(t.bKU, 1);
    EXPECT_EQ(t.bRng, 0);
    EXPECT_EQ(t.Vsoll, kStep3);
    EXPECT_EQ(CallsUntilMoved(7), 6); // five calls of countdown with the output on, then off
    EXPECT_EQ(Led(320), 0);
    EXPECT_EQ(t.Vsoll, 200);
    EXPECT_EQ(t.bKU, 0);
}

// bKU tells the two passes of the step apart. With it set and no countdown left, the first call
// already counts as the closing one: the 5 of the halt is never loaded and the output goes off.
TEST_F(RunStepTest, UncouplingWithTheMarkAlreadySetEndsAtOnce) {
    TvarexZug& t = Train(7, 12, "100");
    t.bKU = 1;
    t.Vsoll = 600;
    hard.SetLed(320, 1);
    AddRun(100, {{.typ = "EK", .code = 320, .tempo = 3, .halt = 5}, {.typ = "Bhf"}});
    RunStep(7);
    EXPECT_EQ(Led(320), 0);
    EXPECT_EQ(t.Vsoll, 200);
    EXPECT_EQ(t.bKU, 0);
    EXPECT_EQ(t.Pos, 1);
}

// The output number is checked before the mark and the speed are set. In the other order a train
// could be left moving with bKU set for an output that was never switched.
TEST_F(RunStepTest, UncouplingOutputTheChainsLackIsRefusedBeforeAnythingChanges) {
    TvarexZug& t = Train(7, 12, "100");
    AddRun(100, {{.typ = "EK", .code = 900, .tempo = 3, .halt = 5}, {.typ = "Bhf"}});
    EXPECT_THROW(RunStep(7), RangeError);
    EXPECT_EQ(t.bKU, 0);
    EXPECT_EQ(t.Vsoll, 200);
    EXPECT_EQ(TraceText, "Fahren - Zuglauf"); // names the step for the report
}

// At the end the number saved in NrFplAlt comes back, the run and bFpl are switched off and the
// lamp goes out. The block's number follows only if the train has a block: with Ort 0 block 12
// keeps 4711, while the train and the window still get 100.
TEST_F(RunStepTest, EndRestoresTheSavedNumber) {
    for (const int ort : {12, 0}) {
        SCOPED_TRACE(ort);
        ResetLayout();
        TvarexZug& t = Train(7, 12, "4711");
        t.Ort = static_cast<std::int16_t>(ort);
        t.NrFplAlt = "100";
        t.bFpl = 1;
        t.Pos = 2;
        CabTrain = 7;
        hard.SetLed(Stellpult.lRte, 1);
        AddRun(4711, {{.typ = "Bhf"}, {.typ = "Bhf"}, {.typ = "End"}});
        RunStep(7);
        EXPECT_EQ(t.Pos, 0);
        EXPECT_EQ(t.bRoute, 0);
        EXPECT_EQ(t.bFpl, 0);
        EXPECT_EQ(t.NrFpl, "100");
        EXPECT_EQ(BlockTab[12].ZugNr, ort == 12 ? "100" : "4711");
        EXPECT_TRUE(sink.Has("lbFpl font=silver"));
        EXPECT_TRUE(sink.Has("lbRoute font=silver"));
        EXPECT_TRUE(sink.Has("ZugFpl text=100"));
        EXPECT_EQ(Led(Stellpult.lRte), 0);
    }
}

// For the cab's train the speed goes by way of the slider, which holds whole percents: 333 of 1000
// is 33 %, and 33 % of the range gives 200 + 330 = 530 rather than 533. Another train gets the
// exact 533.
TEST_F(RunStepTest, SpeedStepOfTheCabTrainMovesTheSliderAndShowsTheDirection) {
    TvarexZug& t = Train(7, 12, "100");
    CabTrain = 7;
    t.RiSoll = 2;
    SetSpeedStep(7, 5);
    // 533 lies at 33 % of the range; the slider puts the target on its grid
    EXPECT_EQ(sink.State("ZugTempoSoll position"), "33");
    EXPECT_EQ(t.Vsoll, 530);
    EXPECT_EQ(sink.State("btnRw visible"), "1");
    EXPECT_EQ(sink.State("btnVw visible"), "0");
    EXPECT_EQ(Led(Stellpult.LRr), 1);
    EXPECT_EQ(Led(Stellpult.LRv), 0);
    // Called directly, step 0 means Min. Keeping the speed at 0 is a rule of the run steps, not of
    // this function.
    SetSpeedStep(7, 0);
    EXPECT_EQ(t.Vsoll, 200);

    // a train without a range: the speed is Min, the slider stays
    sink.Clear();
    // Max equals Min here, so there is no range from which a slider percentage could be formed.
    t.Max = 200;
    SetSpeedStep(7, 15);
    EXPECT_EQ(t.Vsoll, 200);
    EXPECT_FALSE(Wrote("ZugTempoSoll"));

    // another train than the cab's: no window effect
    sink.Clear();
    Train(8, 14, "5");
    SetSpeedStep(8, 5);
    EXPECT_EQ(ZugTab[8].Vsoll, kStep5);
    EXPECT_TRUE(sink.Calls().empty());
    EXPECT_THROW(SetSpeedStep(8, 16), RangeError);
}

// The "R" is there to show the order: the speed step is checked before the direction is touched,
// so a refused step leaves direction, speed and index as they were.
TEST_F(RunStepTest, SpeedStepAbove15IsRefusedBeforeTheTrainChanges) {
    TvarexZug& t = Train(7, 12, "100");
    AddRun(100, {{.typ = "RfA", .tempo = 16, .ri = "R"}, {.typ = "Bhf"}});
    EXPECT_THROW(RunStep(7), RangeError);
    EXPECT_EQ(t.RiSoll, 1);
    EXPECT_EQ(t.bRiWe, 0);
    EXPECT_EQ(t.Vsoll, 200);
    EXPECT_EQ(t.Pos, 0);
}

// RunStep is called only when SekundeVorbei is set and the train's bRoute is on. The flag stays
// set between the calls here, so the third one tests bRoute alone.
TEST_F(RunStepTest, DriveStageRunsTheStepOnceASecondAndReportsItsErrors) {
    trdAction thread{hard};
    DriveStart(thread);
    TvarexZug& t = Train(7, 12, "100");
    SetTrainList({7});
    AddRun(100, {{.typ = "RfA", .tempo = 3}, {.typ = "RfA", .tempo = 16}, {.typ = "Bhf"}});
    DriveStage(thread, 20);
    EXPECT_EQ(t.Pos, 0); // not in the second's pass
    SekundeVorbei = 1;
    DriveStage(thread, 20);
    EXPECT_EQ(t.Pos, 1);
    t.bRoute = 0;
    DriveStage(thread, 20);
    EXPECT_EQ(t.Pos, 1); // not following its run
    t.bRoute = 1;
    // Step 1 asks for speed step 16 and throws. The stage catches this and shows the trace text
    // with the train's number; the index stays, so the run does not skip the faulty step.
    DriveStage(thread, 20);
    EXPECT_EQ(sink.Text(PanelControl::lbVQ), "Fehler: Fahren - Zuglauf Nummer 7");
    EXPECT_EQ(t.Pos, 1);
}

// Numbers are compared by value, not as text: "00100" finds run 100, and "abc" counts as 0 and
// finds the run numbered 0, added here for that. Of two runs with the same number the one with the
// lower index is taken. Without a matching run, RunStep leaves the train's index alone.
TEST_F(RunStepTest, RunSelectionByNumber) {
    TvarexZug& t = Train(7, 12, "100");
    AddRun(0, {{.typ = "RfA", .tempo = 1}, {.typ = "Bhf"}});
    AddRun(100, {{.typ = "Xyz"}, {.typ = "Bhf"}});
    AddRun(100, {{.typ = "RfA", .tempo = 1}, {.typ = "Bhf"}});
    EXPECT_EQ(FindTrainRun(7), 1); // the first run of the number
    RunStep(7);
    EXPECT_EQ(t.Pos, 0); // an unknown code does nothing
    EXPECT_EQ(t.bRng, 0);

    t.NrFpl = "12"; // no run of that number
    EXPECT_EQ(FindTrainRun(7), -1);
    RunStep(7);
    EXPECT_EQ(t.Pos, 0);

    t.NrFpl = "abc"; // no number: counts as 0
    EXPECT_EQ(FindTrainRun(7), 0);
    t.NrFpl = "00100";
    EXPECT_EQ(FindTrainRun(7), 1);

    // With a count of 1 only index 0 is searched, so run 100 at index 1 is no longer found
    // although it is still in the table.
    AnzZugLaeufe = 1; // only the counted runs are executed
    EXPECT_EQ(FindTrainRun(7), -1);
}

// The countdown is part of the table that gets swapped, so the change must carry it over: 60
// before the swap, 59 after the next call. The departure then uses the new speed step 3, giving
// 400, not the 533 in force when the wait was loaded.
TEST_F(RunStepTest, TableChangedBetweenCallsIsReadAfreshAndKeepsTheCountdown) {
    TvarexZug& t = Train(7, 12, "100");
    const int r = AddRun(100, {{.typ = "Bhf", .block = 12, .halt = 1},
                               {.typ = "Bhf", .block = 12, .tempo = 5},
                               {.typ = "Bhf"}});
    RunStep(7);
    EXPECT_EQ(RunStepAt(r, 1).HaltRest, 60);
    // the window changes the departure speed: the table is swapped whole
    ChangeZugLaeufe([](GrowTable<TvarexZNummer>& runs) { runs[0].ZLauf[1].Tempo = 3; });
    RunStep(7);
    EXPECT_EQ(RunStepAt(r, 1).HaltRest, 59);
    // Fetched anew through RunStepAt, since a reference taken before the swap could point into the
    // old table.
    RunStepAt(r, 1).HaltRest = 1;
    RunStep(7);
    RunStep(7);
    EXPECT_EQ(t.Pos, 2);
    EXPECT_EQ(t.Vsoll, kStep3);
}

} // namespace
} // namespace varex
