#include "engine/dispatcher.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/weichen_tab.h"
#include "engine/crossings.h"
#include "engine/vaction.h"
#include "platform/errors.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <functional>

namespace varex {
namespace {

using test::CoilEvent;

// A dispatcher on the emulated board: turnouts 5 and 9, signal 0, crossings 0 and 1 (closing
// barrier on turnout 5 for crossing 0), routes 0 to 12 from block 1 to block 2 (route 12 is
// set already, route 3 has two turnout entries that are passed over).
class DispatcherTest : public test::EngineTest {
protected:
    DispatcherTest() {
        hard.InitHardware();
        hard.WeichenAnzahl = 256; // as long as the board's turnout chain
        hard.Led1Anzahl = 800;
        layout.Turnout(5);
        layout.Turnout(9);
        layout.Signal();
        layout.Crossing();
        layout.Crossing();
        BahnUGTab[0].Wzu = 5;
        layout.Block(1);
        layout.Block(2);
        for (int i = 0; i <= 12; ++i) {
            TvarexStrasse& route = StrassenTab[layout.Route()];
            route.Von = 1;
            route.Nach = 2;
        }
        StrassenTab[12].Aktiv = 1;
        StrassenTab[3].Weiche[0] = "0R";
        StrassenTab[3].Weiche[1] = "0L";
        thread.Probe = [this](const std::string& e) { calls.push_back(e); };
        sink.Clear();
    }

    trdAction thread{hard};
    std::vector<std::string> calls;
};

TEST_F(DispatcherTest, AnIdlePassChangesNothing) {
    ProcessCommands(thread);
    EXPECT_EQ(thread.PulseOn, 0);
    EXPECT_TRUE(calls.empty());
    EXPECT_TRUE(sink.Calls().empty());
    EXPECT_TRUE(board.CoilHistory().empty());
    for (const TCrossingJob& job : CrossingJobs) {
        EXPECT_EQ(job.BahnUG, -1);
    }
}

TEST_F(DispatcherTest, OneCommandByKindAndSubCode) {
    using Check = std::function<void()>;
    const auto coil = [this](int output) -> Check {
        return [this, output] {
            EXPECT_EQ(board.PoweredCoils(), (std::vector<CoilEvent>{{CoilEvent::Turnout, output}}));
        };
    };
    const auto call = [this](const std::string& e) -> Check {
        return [this, e] { EXPECT_EQ(calls, std::vector<std::string>{e}); };
    };
    const auto job = [](int state) -> Check {
        return [state] {
            EXPECT_EQ(CrossingJobs[0].BahnUG, 1);
            EXPECT_EQ(CrossingJobs[0].State, state);
        };
    };
    const Check nothing = [this] {
        EXPECT_TRUE(board.PoweredCoils().empty());
        EXPECT_TRUE(calls.empty());
        EXPECT_EQ(CrossingJobs[0].BahnUG, -1);
        EXPECT_EQ(SignalTab[0].Wert, 0);
        EXPECT_EQ(SignalTab[0].WertV, 0);
        EXPECT_EQ(thread.PulseOn, 0);
    };
    struct Case {
        int art, zustand, nummer;
        Check check;
    };
    const Case cases[] = {
        {1, 1, 9, coil(17)},
        {1, 2, 9, coil(18)},
        {1, 0, 9, nothing},
        {1, 3, 9, nothing},
        {2, 1, 12, call("RouteAcceptance 2 1 12")},
        {2, 2, 12, call("RouteAcceptance 2 2 12")},
        {3, 1, 0, [] { EXPECT_EQ(SignalTab[0].Wert, 1); }},
        {3, 12, 0, [] { EXPECT_EQ(SignalTab[0].WertV, 2); }},
        {3, 13, 0, nothing},
        {4, 1, 3, call("ReleaseRoute 3")},
        {4, 0, 3, call("ReleaseRoute 3")},
        {6, 2, 3, call("CancelRoute 3")},
        {6, 7, 3, call("CancelRoute 3")},
        {7, 1, 1, job(15)},
        {7, 2, 1, job(5)},
        {7, 0, 1, job(15)},
        // (texts of kinds 5, 8 and 9 are never queued: the command lists refuse them)
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(CommandText(c.art, c.zustand, c.nummer));
        hard.ClearImages();
        calls.clear();
        CrossingJobs = {};
        SignalTab[0].Wert = SignalTab[0].WertV = 0;
        thread.PulseOn = 0;
        PushCommand(c.art, c.zustand, c.nummer);
        PushCommand(CmdTurnout, 1, 5); // waits for the next pass
        ProcessCommands(thread);
        EXPECT_EQ(Queued(), std::vector<std::string>{"1015"});
        EXPECT_EQ(TraceNummer, 0);
        c.check();
        hard.EndTurnoutPulse();
        CloseCommandLists();
        OpenCommandLists();
    }
}

TEST_F(DispatcherTest, CommandsWaitWhileARouteIsBeingSet) {
    PushCommand(CmdTurnout, 1, 9);
    CurrentRoute = 3;
    TurnoutStep = 2;
    RouteStep = 5;
    ProcessCommands(thread);
    TurnoutStep = 0;
    ProcessCommands(thread);
    ProcessCommands(thread);
    EXPECT_EQ(calls,
              (std::vector<std::string>{"RouteTurnoutStep", "RouteSignalStep", "RouteSignalStep"}));
    EXPECT_EQ(Queued(), std::vector<std::string>{"1019"});
    EXPECT_TRUE(board.CoilHistory().empty());
    CurrentRoute = -1; // the route's last step
    ProcessCommands(thread);
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(board.PoweredCoils(), (std::vector<CoilEvent>{{CoilEvent::Turnout, 17}}));
}

TEST_F(DispatcherTest, CrossingSlotsGoOnWhileARouteIsBeingSet) {
    CrossingJobs[1] = {1, 9};
    CurrentRoute = 3;
    RouteStep = 5;
    ProcessCommands(thread);
    EXPECT_EQ(CrossingJobs[1].State, 8);
    EXPECT_EQ(BahnUGTab[1].Sicher, 3);
    EXPECT_EQ(calls, std::vector<std::string>{"RouteSignalStep"});
}

TEST_F(DispatcherTest, CrossingCommandsTakeTheFirstFreeSlot) {
    CrossingJobs[0] = {0, 12};
    CrossingJobs[1] = {0, 3};
    PushCommand(CmdCrossing, 2, 1);
    ProcessCommands(thread);
    EXPECT_EQ(CrossingJobs[2].BahnUG, 1);
    EXPECT_EQ(CrossingJobs[2].State, 5);
    // A second closing job for a crossing that has one already.
    CrossingJobs[3] = {1, 15};
    BahnUGTab[1].Sicher = 1;
    PushCommand(CmdCrossing, 1, 1);
    ProcessCommands(thread);
    EXPECT_EQ(CrossingJobs[4].BahnUG, 1);
    EXPECT_EQ(CrossingJobs[4].State, 15);
    // All five busy: the next crossing command is lost.
    for (auto& job : CrossingJobs) {
        job = {0, 12};
    }
    PushCommand(CmdCrossing, 1, 1);
    ProcessCommands(thread);
    EXPECT_TRUE(Queued().empty());
    for (const TCrossingJob& job : CrossingJobs) {
        EXPECT_EQ(job.BahnUG, 0);
    }
    // A crossing no longer in the table: an error, the command is taken off.
    CrossingJobs = {};
    PushCommand(CmdCrossing, 1, 1);
    BahnUGTab.SetLength(1);
    AnzBahnUG = 1;
    EXPECT_THROW(ProcessCommands(thread), RangeError);
    EXPECT_EQ(TraceNummer, 1);
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(CrossingJobs[0].BahnUG, -1);
}

TEST_F(DispatcherTest, OnePulsePerPass) {
    // Crossing 0 in slot 1 asks for its closing barrier, crossing 1 in slot 2 for nothing
    // (no barrier), crossing 0 in slot 3 again for its barrier; a turnout command waits.
    CrossingJobs[0] = {0, 15};
    CrossingJobs[1] = {1, 15};
    CrossingJobs[2] = {0, 5};
    BahnUGTab[0].Wauf = 9;
    PushCommand(CmdTurnout, 1, 9);
    ProcessCommands(thread);
    EXPECT_EQ(thread.PulseOn, 1);
    EXPECT_EQ(board.CoilHistory(), (std::vector<CoilEvent>{{CoilEvent::Turnout, 9}}));
    EXPECT_EQ(CrossingJobs[0].State, 14);
    EXPECT_EQ(CrossingJobs[1].State, 15); // the pass ended: untouched
    EXPECT_EQ(CrossingJobs[2].State, 5);
    EXPECT_EQ(Queued(), std::vector<std::string>{"1019"});

    hard.EndTurnoutPulse(); // the cycle ends the pulse; after the pause, the next pass
    thread.PulseOn = 0;
    ProcessCommands(thread);
    EXPECT_EQ(CrossingJobs[1].State, 14); // no barrier: the pass goes on
    EXPECT_EQ(CrossingJobs[2].State, 4);  // the opening barrier's pulse ends the pass
    EXPECT_EQ(board.CoilHistory().back(), (CoilEvent{CoilEvent::Turnout, 18}));
    EXPECT_EQ(Queued(), std::vector<std::string>{"1019"});

    hard.EndTurnoutPulse();
    thread.PulseOn = 0;
    ProcessCommands(thread); // the slots count down now: the command's turn
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(board.CoilHistory().back(), (CoilEvent{CoilEvent::Turnout, 17}));
    EXPECT_FALSE(board.TwoCoilsEverPowered());
}

TEST_F(DispatcherTest, TwoPulseRequestsInOnePassOnTheCycle) {
    // Turnout 5 (card 1) is the closing barrier of crossing 0, whose closing job waits in a
    // slot; turnout 9 (card 2) waits on the CommandList. The first coil keeps its power for its
    // whole pulse time; the second gets power only after that pulse and the pause.
    KartenImpulse[1] = 150;
    KartenImpulse[2] = 300;
    ImpulsPause = 500;
    CrossingJobs[0] = {0, 15};
    PushCommand(CmdTurnout, 1, 9);
    const std::int64_t start = clock.TimeOfDayMs();
    std::vector<std::pair<std::int64_t, std::vector<CoilEvent>>> powered;
    for (int i = 0; i < 200; ++i) {
        clock.Advance(10);
        thread.Cycle();
        const auto now = board.PoweredCoils();
        if (powered.empty() || powered.back().second != now) {
            powered.push_back({clock.TimeOfDayMs() - start, now});
        }
    }
    using Coils = std::vector<CoilEvent>;
    const std::vector<std::pair<std::int64_t, Coils>> expected = {
        {10, {}},
        {510, {{CoilEvent::Turnout, 9}}},   // the pass after the pause that follows creation
        {670, {}},                          // more than 150 ms later
        {1180, {{CoilEvent::Turnout, 17}}}, // more than 500 ms after that
        {1490, {}},                         // more than 300 ms later
    };
    EXPECT_EQ(powered, expected);
    EXPECT_FALSE(board.TwoCoilsEverPowered());
    EXPECT_EQ(sink.Text(PanelControl::lbVQ), "");
}

TEST_F(DispatcherTest, AFailingCrossingStepFreesItsSlot) {
    BahnUGTab[1].Wzu = 300; // no such turnout
    CrossingJobs[1] = {1, 15};
    PushCommand(CmdTurnout, 1, 9);
    clock.Advance(501);
    thread.Cycle();
    EXPECT_EQ(sink.Text(PanelControl::lbVQ), "Fehler: Schalten auslösen Nummer 1");
    EXPECT_EQ(CrossingJobs[1].BahnUG, -1);
    EXPECT_EQ(Queued(), std::vector<std::string>{"1019"});
    clock.Advance(10);
    thread.Cycle(); // the dispatcher goes on
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(board.CoilHistory(), (std::vector<CoilEvent>{{CoilEvent::Turnout, 17}}));
}

} // namespace
} // namespace varex
