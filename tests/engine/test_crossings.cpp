#include "engine/crossings.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/melder_tab.h"
#include "data/weichen_tab.h"
#include "engine/vaction.h"
#include "platform/errors.h"
#include "support/engine_test.h"
#include "symbols/bahnug.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

namespace varex {
namespace {

// Crossing c in block 3 with every trigger field set: forward blocks 10.., auxiliary blocks
// 201.., detectors 1..; backward blocks 20.., auxiliary blocks 211.., detectors 11...
class CrossingTriggerTest : public test::EngineTest {
protected:
    CrossingTriggerTest() {
        layout.Block(3);
        c = layout.Crossing();
        TvarexBahnUG& u = BahnUGTab[c];
        u.Block = 3;
        u.ABlock = 10, u.AHBlock = 201, u.AMelder = 1;
        u.ZuBlock = 11, u.ZuHBlock = 202, u.ZuMelder = 2;
        u.AufBlock = 12, u.AufHBlock = 203, u.AufMelder = 3;
        u.ABlockR = 20, u.AHBlockR = 211, u.AMelderR = 11;
        u.ZuBlockR = 21, u.ZuHBlockR = 212, u.ZuMelderR = 12;
        u.AufBlockR = 22, u.AufHBlockR = 213, u.AufMelderR = 13;
    }
    // Reaches a trigger: a block field occupied with a route reservation (or the given state),
    // a detector field occupied.
    static void Reach(std::int16_t TvarexBahnUG::*field, bool detector, int c, int stat = 3) {
        const int n = BahnUGTab[c].*field;
        if (detector) {
            MelderTab[n].Belegt = 1;
        } else {
            BlockTab[n].Stat = static_cast<std::int16_t>(stat);
        }
    }
    static void ClearTriggers() {
        for (int n : {10, 11, 12, 20, 21, 22, 201, 202, 203, 211, 212, 213}) {
            BlockTab[n].Stat = 0;
        }
        for (int n = 1; n <= 13; ++n) {
            MelderTab[n].Belegt = 0;
        }
    }
    static std::vector<TCrossingJob> Jobs() {
        std::vector<TCrossingJob> jobs;
        for (const TCrossingJob& j : CrossingJobs) {
            if (j.BahnUG >= 0) {
                jobs.push_back(j);
            }
        }
        return jobs;
    }

    int c = -1;
};

TEST_F(CrossingTriggerTest, TriggersByDirectionAndProtectionState) {
    using F = std::int16_t TvarexBahnUG::*;
    struct Case {
        const char* name;
        int zugRi; // direction of the train in the crossing's block
        int sicher;
        F field;
        bool detector;
        int stat; // state of a trigger block
        int anr;
        int job; // state of the job filed, -1 none
    };
    const Case cases[] = {
        {"approach block", 0, 0, &TvarexBahnUG::ABlock, false, 3, 1, -1},
        {"approach auxiliary block", 0, 0, &TvarexBahnUG::AHBlock, false, 3, 1, -1},
        {"approach detector", 0, 0, &TvarexBahnUG::AMelder, true, 3, 1, -1},
        {"approach block occupied without a route", 0, 0, &TvarexBahnUG::ABlock, false, 1, 0, -1},
        {"approach block reserved, not occupied", 0, 0, &TvarexBahnUG::ABlock, false, 2, 0, -1},
        {"closing block, open", 0, 0, &TvarexBahnUG::ZuBlock, false, 3, 0, 15},
        {"closing auxiliary block, held by the group", 0, 5, &TvarexBahnUG::ZuHBlock, false, 3, 0,
         15},
        {"closing detector, held (blink phase)", 0, 6, &TvarexBahnUG::ZuMelder, true, 3, 0, 15},
        {"closing block occupied without a route", 0, 0, &TvarexBahnUG::ZuBlock, false, 1, 0, -1},
        {"closing trigger, closed", 0, 4, &TvarexBahnUG::ZuBlock, false, 3, 0, -1},
        {"closing trigger, warning", 0, 1, &TvarexBahnUG::ZuMelder, true, 3, 0, -1},
        {"opening block, closed", 0, 4, &TvarexBahnUG::AufBlock, false, 3, 0, 5},
        {"opening detector, warning", 0, 1, &TvarexBahnUG::AufMelder, true, 3, 0, 5},
        {"opening auxiliary block, open", 0, 0, &TvarexBahnUG::AufHBlock, false, 3, 0, -1},
        {"train forward: forward set", 1, 0, &TvarexBahnUG::ZuBlock, false, 3, 0, 15},
        {"train forward: not the backward set", 1, 0, &TvarexBahnUG::ZuBlockR, false, 3, 0, -1},
        {"train backward: backward closing", 2, 0, &TvarexBahnUG::ZuBlockR, false, 3, 0, 15},
        {"train backward: backward approach", 2, 0, &TvarexBahnUG::AMelderR, true, 3, 1, -1},
        {"train backward: backward opening", 2, 4, &TvarexBahnUG::AufHBlockR, false, 3, 0, 5},
        {"train backward: not the forward set", 2, 0, &TvarexBahnUG::ZuMelder, true, 3, 0, -1},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        ClearTriggers();
        BlockTab[3].ZugRi = static_cast<std::int16_t>(k.zugRi);
        BahnUGTab[c].Sicher = static_cast<std::int16_t>(k.sicher);
        BahnUGTab[c].Anr = 0;
        for (auto& job : CrossingJobs) {
            job = TCrossingJob{};
        }
        Reach(k.field, k.detector, c, k.stat);
        TestCrossings();
        EXPECT_EQ(BahnUGTab[c].Anr, k.anr);
        const auto jobs = Jobs();
        if (k.job < 0) {
            EXPECT_TRUE(jobs.empty());
        } else {
            ASSERT_EQ(jobs.size(), 1u);
            EXPECT_EQ(jobs[0].BahnUG, c);
            EXPECT_EQ(jobs[0].State, k.job);
        }
    }
}

TEST_F(CrossingTriggerTest, CrossingWithoutBlockUsesTheForwardSet) {
    BahnUGTab[c].Block = 0;
    Reach(&TvarexBahnUG::ZuMelder, true, c);
    Reach(&TvarexBahnUG::ZuMelderR, true, c);
    MelderTab[BahnUGTab[c].ZuMelderR].Belegt = 0;
    TestCrossings();
    ASSERT_EQ(Jobs().size(), 1u);
    EXPECT_EQ(Jobs()[0].State, 15);
}

TEST_F(CrossingTriggerTest, ACrossingHoldingASlotIsNotFiledAgain) {
    // Closing block and closing detector reached in one scan, and the train standing there
    // for many scans: one job.
    Reach(&TvarexBahnUG::ZuBlock, false, c);
    Reach(&TvarexBahnUG::ZuMelder, true, c);
    for (int scan = 0; scan < 5; ++scan) {
        TestCrossings();
    }
    ASSERT_EQ(Jobs().size(), 1u);
    EXPECT_EQ(Jobs()[0].State, 15);
    // While the closing job runs, a reached opening trigger files nothing either.
    BahnUGTab[c].Sicher = 1;
    CrossingJobs[0].State = 12;
    Reach(&TvarexBahnUG::AufMelder, true, c);
    TestCrossings();
    ASSERT_EQ(Jobs().size(), 1u);
    EXPECT_EQ(Jobs()[0].State, 12);
    // Another crossing's job goes into the next slot.
    const int other = layout.Crossing();
    BahnUGTab[other].ZuMelder = 2;
    TestCrossings();
    ASSERT_EQ(Jobs().size(), 2u);
    EXPECT_EQ(CrossingJobs[1].BahnUG, other);
    EXPECT_EQ(CrossingJobs[1].State, 15);
}

TEST_F(CrossingTriggerTest, FullSlotsDropTheJob) {
    for (auto& job : CrossingJobs) {
        job = TCrossingJob{7, 12};
    }
    Reach(&TvarexBahnUG::ZuMelder, true, c);
    TestCrossings();
    for (const TCrossingJob& job : CrossingJobs) {
        EXPECT_EQ(job.BahnUG, 7);
    }
    EXPECT_FALSE(StartCrossingJob(c, 5));
}

TEST_F(CrossingTriggerTest, StartCrossingJobTakesTheFirstFreeSlot) {
    const int other = layout.Crossing();
    CrossingJobs[0] = TCrossingJob{other, 12};
    EXPECT_TRUE(StartCrossingJob(c, 5));
    EXPECT_TRUE(StartCrossingJob(c, 15)); // the dispatcher does not look for an equal job
    EXPECT_EQ(CrossingJobs[1].BahnUG, c);
    EXPECT_EQ(CrossingJobs[1].State, 5);
    EXPECT_EQ(CrossingJobs[2].State, 15);
    EXPECT_TRUE(CrossingHasJob(other));
    EXPECT_THROW(StartCrossingJob(AnzBahnUG, 15), RangeError);
    EXPECT_THROW(StartCrossingJob(-1, 15), RangeError);
    EXPECT_EQ(CrossingJobs[3].BahnUG, -1);
}

TEST_F(CrossingTriggerTest, BadTriggerNumberIsReportedAfterTheOtherCrossings) {
    const int bad = c;
    BahnUGTab[bad].ZuBlock = 601;
    const int good = layout.Crossing();
    BahnUGTab[good].ZuMelder = 2;
    MelderTab[2].Belegt = 1;
    EXPECT_THROW(TestCrossings(), RangeError);
    EXPECT_EQ(TraceNummer, bad);
    ASSERT_EQ(Jobs().size(), 1u);
    EXPECT_EQ(Jobs()[0].BahnUG, good);
}

} // namespace
} // namespace varex

namespace varex {
namespace {

using test::CoilEvent;

// Crossing c with its LEDs (LedB 1, LedFrei 2, LedVors 3, Lauf 4, Lzu 5) and barrier outputs
// (closing turnout 5, opening turnout 6), on the emulated board.
class CrossingSequenceTest : public test::EngineTest {
protected:
    CrossingSequenceTest() {
        hard.InitHardware();
        hard.WeichenAnzahl = 256; // as long as the board's turnout chain
        hard.Led1Anzahl = 800;
        layout.Turnout(5);
        layout.Turnout(6);
        c = Crossing();
        sink.Clear();
    }
    int Crossing() {
        const int i = layout.Crossing();
        TvarexBahnUG& u = BahnUGTab[i];
        u.LedB = 1;
        u.LedFrei = 2;
        u.LedVors = 3;
        u.Lauf = 4;
        u.Lzu = 5;
        u.Wzu = 5;
        u.Wauf = 6;
        return i;
    }
    bool Led(int n) const { return hard.Led1Dat[n] != 0; }
    int Sicher(int i) const { return BahnUGTab[i].Sicher; }

    // Cycles every 100 ms up to the given time of the run (ms after 10:00), noting the times
    // at which the crossing's protection state changed and the turnout coils that got power.
    struct Change {
        std::int64_t at;
        int sicher;
        bool operator==(const Change&) const = default;
    };
    void RunUntil(trdAction& t, std::int64_t until) {
        while (clock.TimeOfDayMs() - kStart < until) {
            clock.Advance(100);
            const int before = Sicher(c);
            t.Cycle();
            if (Sicher(c) != before) {
                changes.push_back({clock.TimeOfDayMs() - kStart, Sicher(c)});
            }
            for (const CoilEvent& coil : board.PoweredCoils()) {
                if (coils.empty() || coils.back().second != coil) {
                    coils.push_back({clock.TimeOfDayMs() - kStart, coil});
                }
            }
        }
    }

    static constexpr std::int64_t kStart = 10 * 3600000;
    int c = -1;
    std::vector<Change> changes;
    std::vector<std::pair<std::int64_t, CoilEvent>> coils;
};

TEST_F(CrossingSequenceTest, ClosingAndOpeningTimelines) {
    for (int invert : {0, 1}) {
        SCOPED_TRACE(testing::Message() << "inverted barrier outputs " << invert);
        WeichenTab[5].Invert = WeichenTab[6].Invert = static_cast<std::uint8_t>(invert);
        changes.clear();
        coils.clear();
        BahnUGTab[c].Sicher = 0;
        BahnUGTab[c].Anr = 1;
        BahnUGTab[c].VorsBlk = 0;
        hard.SetLed(4, 1); // barrier open
        hard.SetLed(1, 1); // announced
        clock.Advance(10 * 3600000 - clock.TimeOfDayMs() + (invert != 0 ? 86400000 : 0));
        LastSecond = 0;
        trdAction t{hard};
        ASSERT_TRUE(StartCrossingJob(c, 15));

        // A pass (after the pause that follows the thread's creation), five seconds of warning, a
        // pass, two seconds of lowering and a last pass.
        RunUntil(t, 600);
        EXPECT_EQ(Sicher(c), 1);
        EXPECT_EQ(CrossingJobs[0].State, 14);
        EXPECT_TRUE(Led(3));
        EXPECT_TRUE(Led(5));
        EXPECT_FALSE(Led(4));
        EXPECT_EQ(BahnUGTab[c].VorsBlk, 1);
        EXPECT_EQ(SymBahnUG.At(c).Sicher, 1);
        EXPECT_EQ(SymBahnUGB.At(c).Sicher, 1);
        RunUntil(t, 7000);
        EXPECT_EQ(changes, (std::vector<Change>{{600, 1}, {5000, 3}, {7000, 4}}));
        EXPECT_EQ(CrossingJobs[0].BahnUG, -1);
        EXPECT_TRUE(Led(2));
        EXPECT_FALSE(Led(3));
        EXPECT_EQ(BahnUGTab[c].VorsBlk, 0);
        EXPECT_EQ(SymBahnUG.At(c).Sicher, 4);

        // Opening: a pass, four seconds and a last pass.
        changes.clear();
        ASSERT_TRUE(StartCrossingJob(c, 5));
        RunUntil(t, 7100);
        EXPECT_EQ(Sicher(c), 5);
        EXPECT_FALSE(Led(2));
        EXPECT_FALSE(Led(5));
        EXPECT_TRUE(Led(4));
        RunUntil(t, 12000);
        EXPECT_EQ(changes, (std::vector<Change>{{7100, 5}, {11000, 0}}));
        EXPECT_EQ(BahnUGTab[c].Anr, 0);
        EXPECT_FALSE(Led(1));
        EXPECT_EQ(CrossingJobs[0].BahnUG, -1);

        // Each barrier thrown once, with its coil (exchanged for swapped connections).
        const int closeOutput = invert != 0 ? 10 : 9; // turnout 5 coil 1, or 2
        const int openOutput = invert != 0 ? 11 : 12; // turnout 6 coil 2, or 1
        EXPECT_EQ(coils, (std::vector<std::pair<std::int64_t, CoilEvent>>{
                             {600, {CoilEvent::Turnout, closeOutput}},
                             {7100, {CoilEvent::Turnout, openOutput}}}));
        EXPECT_FALSE(board.TwoCoilsEverPowered());
        CloseCommandLists();
    }
}

TEST_F(CrossingSequenceTest, ClosingAnAlreadyClosedCrossing) {
    trdAction t{hard};
    BahnUGTab[c].Sicher = 4;
    CrossingJobs[2] = {c, 15};
    CrossingStep(t, CrossingJobs[2]);
    EXPECT_EQ(Sicher(c), 4);
    EXPECT_EQ(CrossingJobs[2].BahnUG, -1);
    EXPECT_EQ(CrossingJobs[2].State, 0);
    EXPECT_EQ(t.PulseOn, 0);
    EXPECT_TRUE(board.CoilHistory().empty());
}

TEST_F(CrossingSequenceTest, CrossingWithoutBarrierOutputsRunsWithoutPulses) {
    trdAction t{hard};
    BahnUGTab[c].Wzu = 0;
    BahnUGTab[c].Wauf = 0;
    for (int state : {15, 5}) {
        CrossingJobs[0] = {c, state};
        CrossingStep(t, CrossingJobs[0]);
        EXPECT_EQ(CrossingJobs[0].State, state == 15 ? 14 : 4);
        EXPECT_EQ(t.PulseOn, 0);
    }
    EXPECT_TRUE(board.CoilHistory().empty());
}

TEST_F(CrossingSequenceTest, GroupLeaderAndMember) {
    trdAction t{hard};
    const int leader = c;
    const int member = Crossing();
    BahnUGTab[leader].Master = static_cast<std::int16_t>(leader);
    BahnUGTab[member].Master = static_cast<std::int16_t>(leader);
    TCrossingJob& job = CrossingJobs[0];

    // Closing a member while its leader is open: the leader is held closed with it.
    job = {member, 15};
    CrossingStep(t, job);
    hard.EndTurnoutPulse();
    EXPECT_EQ(Sicher(member), 1);
    EXPECT_EQ(Sicher(leader), 5);
    EXPECT_EQ(BahnUGTab[leader].VorsBlk, 1);
    EXPECT_EQ(SymBahnUG.At(leader).Sicher, 5);
    job.State = 9;
    CrossingStep(t, job);
    EXPECT_EQ(Sicher(member), 3);
    EXPECT_EQ(Sicher(leader), 5);
    EXPECT_EQ(BahnUGTab[leader].VorsBlk, 0);
    EXPECT_EQ(job.State, 8);
    job.State = 6;
    CrossingStep(t, job);
    EXPECT_EQ(Sicher(member), 4);

    // Closing the leader (or another member) of a closed group: closed at once, no pulse.
    for (int sicher : {4, 5, 6}) {
        SCOPED_TRACE(sicher);
        const int other = Crossing();
        BahnUGTab[other].Master = static_cast<std::int16_t>(leader);
        BahnUGTab[leader].Sicher = static_cast<std::int16_t>(sicher);
        const std::size_t pulses = board.CoilHistory().size();
        job = {other, 15};
        CrossingStep(t, job);
        EXPECT_EQ(Sicher(other), 4);
        EXPECT_EQ(job.BahnUG, -1);
        EXPECT_EQ(board.CoilHistory().size(), pulses);
        BahnUGTab[other].Master = -1;
        BahnUGTab[other].Sicher = 0;
    }

    // Opening the leader while a member is closed: the leader stays held closed.
    BahnUGTab[leader].Sicher = 5;
    std::size_t pulses = board.CoilHistory().size();
    job = {leader, 5};
    CrossingStep(t, job);
    EXPECT_EQ(Sicher(leader), 5);
    EXPECT_EQ(job.BahnUG, -1);
    EXPECT_EQ(board.CoilHistory().size(), pulses);

    // Opening a member while its leader is closed: open at once, without its barrier.
    BahnUGTab[leader].Sicher = 4;
    job = {member, 5};
    CrossingStep(t, job);
    EXPECT_EQ(Sicher(member), 0);
    EXPECT_EQ(job.BahnUG, -1);
    EXPECT_EQ(board.CoilHistory().size(), pulses);

    // Opening the member once the leader is open: its barrier rises; at the end the leader is
    // open too.
    BahnUGTab[leader].Sicher = 5;
    BahnUGTab[member].Sicher = 4;
    job = {member, 5};
    CrossingStep(t, job);
    hard.EndTurnoutPulse();
    EXPECT_EQ(Sicher(member), 5);
    EXPECT_EQ(job.State, 4);
    EXPECT_EQ(board.CoilHistory().size(), pulses + 1);
    job.State = 0;
    CrossingStep(t, job);
    EXPECT_EQ(Sicher(member), 0);
    EXPECT_EQ(Sicher(leader), 0);
    EXPECT_EQ(job.BahnUG, -1);

    // Opening the leader once no member is closed: its barrier rises.
    BahnUGTab[leader].Sicher = 4;
    job = {leader, 5};
    CrossingStep(t, job);
    hard.EndTurnoutPulse();
    EXPECT_EQ(Sicher(leader), 5);
    EXPECT_EQ(job.State, 4);
    EXPECT_EQ(board.CoilHistory().size(), pulses + 2);
}

TEST_F(CrossingSequenceTest, CountingStatesAreLeftToTheCountdown) {
    trdAction t{hard};
    for (int state : {14, 13, 12, 11, 10, 8, 7, 4, 3, 2, 1}) {
        CrossingJobs[0] = {c, state};
        CrossingStep(t, CrossingJobs[0]);
        EXPECT_EQ(CrossingJobs[0].State, state);
        EXPECT_EQ(Sicher(c), 0);
    }
}

} // namespace
} // namespace varex
