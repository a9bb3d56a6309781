#include "engine/timetable_step.h"

#include "data/block_tab.h"
#include "data/signal_tab.h"
#include "data/stellpult.h"
#include "data/strassen_tab.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "engine/run_step.h"
#include "platform/datetime.h"
#include "support/train_run_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex {
namespace {

using test::AddRun;
using test::RunStepAt;
using S = test::TStepSpec;

constexpr int kStep5 = 533; // speed step 5 on the scale 200 .. 1200

class TimetableStepTest : public test::TrainRunTest {
protected:
    // The model clock as the main window starts it: with a date.
    static void ClockAt(int h, int m, int s) {
        Modellzeit = EncodeDate(2024, 5, 3) + EncodeTime(h, m, s, 0);
    }
    // Train z in block ort, driven by the timetable run of its number nr.
    TvarexZug& Train(int z, int ort, const char* nr) {
        TvarexZug& t = TrainRunTest::Train(z, ort, nr);
        t.bRoute = 0;
        t.bFpl = 1;
        return t;
    }
    ~TimetableStepTest() override { Modellzeit = 0; }
};

TEST_F(TimetableStepTest, StationStopDepartsAtItsTimeOfDayAfterTheCountdown) {
    TvarexZug& t = Train(7, 12, "100");
    const int r = AddRun(100, {{.typ = "Bhf", .block = 12, .tempo = 5, .halt = 2, .zeit = "08:15"},
                               {.typ = "Fst", .zeit = "08:20"}});
    RunStepAt(r, 0).HaltRest = 2;
    Zeitfaktor = 3; // the timetable counts one per call whatever the rate
    ClockAt(8, 14, 57);
    TimetableStep(7);
    EXPECT_EQ(RunStepAt(r, 0).HaltRest, 1);
    ClockAt(8, 14, 58);
    TimetableStep(7);
    EXPECT_EQ(RunStepAt(r, 0).HaltRest, 0);
    ClockAt(8, 14, 59);
    TimetableStep(7); // not yet: the date of the clock does not make it due
    EXPECT_EQ(t.Pos, 0);
    EXPECT_EQ(t.Vsoll, 200);
    ClockAt(8, 15, 0);
    TimetableStep(7);
    EXPECT_EQ(t.Pos, 1);
    EXPECT_EQ(t.Vsoll, kStep5);
    EXPECT_EQ(RunStepAt(r, 1).HaltRest, 40); // 2 minutes x 60 div rate 3
}

TEST_F(TimetableStepTest, StationStopInAnotherBlockWaits) {
    TvarexZug& t = Train(7, 13, "100");
    AddRun(100, {{.typ = "Bhf", .block = 12, .tempo = 5}, {.typ = "Bhf"}});
    ClockAt(9, 0, 0);
    TimetableStep(7);
    EXPECT_EQ(t.Pos, 0);
}

TEST_F(TimetableStepTest, LateTrainDoesNotWaitAtTheNextStep) {
    struct Case {
        const char* next; // departure time of the step after the stop
        int haltRest;
    };
    // The clock shows 08:15:00; the stop's 2 minutes at rate 2 are 60 calls.
    const Case cases[] = {
        {"08:20", 60}, {"08:15", 60}, // due now: not late
        {"08:14", 0},                 // late for it
        {"", 0},                      // no time: midnight, so late
        {"26:00", 0},                 // no time of day
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.next);
        ResetLayout();
        Train(7, 12, "100");
        const int r = AddRun(100, {{.typ = "Bhf", .block = 12, .halt = 2, .zeit = "08:15"},
                                   {.typ = "Bhf", .block = 12, .zeit = c.next}});
        Zeitfaktor = 2;
        ClockAt(8, 15, 0);
        TimetableStep(7);
        EXPECT_EQ(RunStepAt(r, 1).HaltRest, c.haltRest);
    }
}

TEST_F(TimetableStepTest, InvalidTimeNeverWaitsForTheClock) {
    for (const char* zeit : {"", "ab", "25:00", "8.15"}) {
        SCOPED_TRACE(zeit);
        ResetLayout();
        TvarexZug& t = Train(7, 12, "100");
        AddRun(100, {{.typ = "Bhf", .block = 12, .tempo = 5, .zeit = zeit}, {.typ = "Bhf"}});
        ClockAt(0, 0, 0);
        TimetableStep(7);
        EXPECT_EQ(t.Pos, 1);
        EXPECT_EQ(t.Vsoll, kStep5);
    }
    EXPECT_EQ(DepartureMs(RunStepAt(0, 0)), 0);
}

TEST_F(TimetableStepTest, RouteRequestWaitsForItsTimeThenRetriesUntilAdmitted) {
    Routes(3);
    TvarexZug& t = Train(7, 12, "100");
    const int r = AddRun(100, {{.typ = "Fst", .code = 3, .zeit = "10:00"}, {.typ = "Bhf"}});
    RunStepAt(r, 0).HaltRest = 1;
    Target(3).Stat = 1;
    ClockAt(10, 0, 0);
    TimetableStep(7); // the countdown first
    EXPECT_EQ(RunStepAt(r, 0).HaltRest, 0);
    EXPECT_EQ(sink.State("lbZL visible"), "");
    ClockAt(9, 59, 0);
    TimetableStep(7); // not yet
    EXPECT_EQ(sink.State("lbZL visible"), "");
    ClockAt(10, 0, 1);
    TimetableStep(7);
    EXPECT_EQ(sink.Text(PanelControl::lbInfo), "ZL Zug = 7 Strasse 3");
    EXPECT_EQ(sink.State("lbZL visible"), "1");
    EXPECT_EQ(sink.State("lbZL font"), "red");
    EXPECT_TRUE(Queued().empty());
    Target(3).Stat = 0;
    TimetableStep(7);
    EXPECT_EQ(Queued(), std::vector<std::string>{"2013"});
    EXPECT_EQ(sink.State("lbZL visible"), "0");
    EXPECT_EQ(t.Pos, 1);
}

TEST_F(TimetableStepTest, RouteSetForTheTrainAlreadyIsTakenAtItsTime) {
    Routes(3);
    TvarexZug& t = Train(7, 1, "100");
    AddRun(100, {{.typ = "Fst", .code = 3, .zeit = "10:00"}, {.typ = "Bhf"}});
    StrassenTab[3].Aktiv = 1; // set by the operator, its target marked
    Target(3).ZFMvo = 1;
    ClockAt(9, 59, 0);
    TimetableStep(7);
    EXPECT_EQ(t.Pos, 0) << "not before its time";
    ClockAt(10, 0, 0);
    TimetableStep(7);
    EXPECT_EQ(t.Pos, 1);
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(sink.State("lbZL visible"), "0");
}

TEST_F(TimetableStepTest, RouteRequestLeavesAnAutomaticStartToTheRouteChoice) {
    Routes(1);
    const int sig = layout.Signal();
    SignalTab[sig].Auto = 2;
    StrassenTab[1].StartS = static_cast<std::int16_t>(sig);
    TvarexZug& t = Train(7, 12, "100");
    AddRun(100, {{.typ = "Fst", .code = 1, .fpl = "n"}, {.typ = "Bhf"}});
    TimetableStep(7);
    EXPECT_EQ(t.LaufFst, 1);
    EXPECT_EQ(t.Pos, 0);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(TimetableStepTest, NewNumberAtItsTime) {
    TvarexZug& t = Train(7, 12, "100");
    CabTrain = 7;
    const int r = AddRun(100, {{.typ = "Bhf"}, {.typ = "ZN", .zeit = "12:00", .bez = "200"}});
    t.Pos = 1;
    RunStepAt(r, 1).HaltRest = 1;
    ClockAt(12, 0, 0);
    TimetableStep(7);
    EXPECT_EQ(t.NrFpl, "100"); // counting down
    ClockAt(11, 59, 59);
    TimetableStep(7);
    EXPECT_EQ(t.NrFpl, "100"); // not yet
    ClockAt(12, 0, 0);
    TimetableStep(7);
    EXPECT_EQ(t.NrFpl, "200");
    EXPECT_EQ(BlockTab[12].ZugNr, "200");
    EXPECT_EQ(sink.State("ZugFpl text"), "200");
    EXPECT_EQ(t.Pos, 0);
}

TEST_F(TimetableStepTest, NumberForTheTrainInABlockOnlyOnceItsTimeHasCome) {
    for (const bool due : {false, true}) {
        SCOPED_TRACE(due);
        ResetLayout();
        TvarexZug& t = Train(7, 12, "100");
        TvarexZug& other = Train(8, 14, "9");
        other.bFpl = 0;
        other.Pos = 2;
        CabTrain = 8;
        AddRun(100, {{.typ = "ZB", .block = 14, .zeit = "07:30", .bez = "300"}, {.typ = "Bhf"}});
        ClockAt(7, due ? 30 : 29, 0);
        TimetableStep(7);
        EXPECT_EQ(t.Pos, 1); // moves on in any case
        EXPECT_EQ(other.NrFpl, due ? "300" : "9");
        EXPECT_EQ(other.bFpl, due ? 1 : 0);
        EXPECT_EQ(other.Pos, due ? 0 : 2);
        EXPECT_EQ(BlockTab[14].ZugNr, due ? "300" : "9");
        EXPECT_EQ(sink.Has("lbFpl font=navy"), due);
    }
}

TEST_F(TimetableStepTest, ShuntingWaitIsCountedInCalls) {
    Zeitfaktor = 2;
    TvarexZug& t = Train(7, 12, "100");
    const int r =
        AddRun(100, {{.typ = "RfA", .tempo = 5, .halt = 5}, {.typ = "RfE"}, {.typ = "Bhf"}});
    TimetableStep(7);
    EXPECT_EQ(t.bRng, 1);
    EXPECT_EQ(t.VsollR, kStep5);
    EXPECT_EQ(RunStepAt(r, 1).HaltRest, 2); // Halt 5 div rate 2
    TimetableStep(7);
    TimetableStep(7);
    EXPECT_EQ(t.bRng, 1); // counted by one per call
    TimetableStep(7);
    EXPECT_EQ(t.bRng, 0);
    EXPECT_EQ(t.Pos, 2);
}

TEST_F(TimetableStepTest, EndRestoresTheNumberAndSwitchesTheTimetableLedOff) {
    TvarexZug& t = Train(7, 12, "00123");
    t.NrFplAlt = "7";
    CabTrain = 7;
    hard.SetLed(Stellpult.lFpl, 1);
    hard.SetLed(Stellpult.lRte, 1);
    AddRun(123, {{.typ = "End"}});
    TimetableStep(7);
    EXPECT_EQ(t.bFpl, 0);
    EXPECT_EQ(t.NrFpl, "7");
    EXPECT_EQ(BlockTab[12].ZugNr, "7");
    EXPECT_EQ(Led(Stellpult.lFpl), 0);
    EXPECT_EQ(Led(Stellpult.lRte), 1);
    EXPECT_EQ(sink.State("lbFpl font"), "silver");
}

TEST_F(TimetableStepTest, CodesOfTrainRunsOnlyDoNothing) {
    Routes(0);
    for (const char* typ : {"Bh2", "Fs2", "FsU", "FsA", "EK", "Xyz"}) {
        SCOPED_TRACE(typ);
        ZugLaeufe.Clear();
        AnzZugLaeufe = 0;
        TvarexZug& t = Train(7, 12, "100");
        AddRun(100, {{.typ = typ, .block = 12, .code = 0, .tempo = 5}, {.typ = "Bhf"}});
        TimetableStep(7);
        EXPECT_EQ(t.Pos, 0);
        EXPECT_EQ(t.Vsoll, 200);
        EXPECT_EQ(t.bKU, 0);
        EXPECT_TRUE(Queued().empty());
    }
}

TEST_F(TimetableStepTest, TheIndexNeverPassesTheLastStep) {
    struct Case {
        const char* name;
        std::vector<S> steps;
        int bFpl;
    };
    const Case cases[] = {
        {"station stop stays", {{.typ = "Bhf", .block = 12}}, 1},
        {"route request ends the run", {{.typ = "Fst", .code = 0}}, 0},
        {"other train's number ends the run", {{.typ = "ZB", .block = 14}}, 0},
        {"shunting end ends the run", {{.typ = "RfE"}}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ResetLayout();
        Routes(0);
        TvarexZug& t = Train(7, 12, "100");
        AddRun(100, c.steps);
        TimetableStep(7);
        EXPECT_EQ(t.Pos, 0);
        EXPECT_EQ(t.bFpl, c.bFpl);
    }
}

} // namespace
} // namespace varex
