#include "engine/crossings.h"

#include "platform/errors.h"
#include "support/engine_test.h"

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
