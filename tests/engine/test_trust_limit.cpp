// No memory of the control thread is trusted for longer than a second: each forgets at least once
// a second, in a slot of its own, so that no cycle carries more than one memory's forced full
// pass. The limit alone, cycle lengths from the shortest to the longest a stage may have, across
// midnight; and in the control cycle, every memory of it.
#include "engine/memory.h"
#include "engine/vaction.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace varex {
namespace {

constexpr int kMembers = 8;
constexpr std::int64_t kDay = 86400000;

TEST(TrustLimit, EveryMemoryForgetsWithinASecondOneAtATime) {
    struct Case {
        const char* name;
        std::int64_t start; // time of day
        std::int64_t cycle; // ms from one cycle to the next
    };
    const Case cases[] = {
        {"cycles 21 ms apart (the scan's interval of 20 ms)", 36000000, 21},
        {"cycles 5 ms apart", 36000000, 5},
        {"cycles 101 ms apart (the longest interval of a stage)", 36000000, 101},
        {"across midnight", kDay - 2500, 21},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TTrustLimit limit;
        for (int m = 0; m < kMembers; ++m) {
            EXPECT_EQ(limit.Join("Stufe"), m);
        }
        EXPECT_LE(limit.SlotMs() * (kMembers + 1), TTrustLimit::kTrustMs);
        std::vector<std::vector<std::int64_t>> forgot(kMembers);
        std::int64_t elapsed = 0;
        for (; elapsed < 10000; elapsed += c.cycle) {
            limit.Cycle((c.start + elapsed) % kDay);
            int due = 0;
            for (int m = 0; m < kMembers; ++m) {
                if (limit.Due(m)) {
                    forgot[static_cast<std::size_t>(m)].push_back(elapsed);
                    due += 1;
                    // Asked again in the same cycle (a stage that runs twice): not again.
                    EXPECT_FALSE(limit.Due(m));
                }
            }
            EXPECT_LE(due, 1) << "at " << elapsed << " ms";
            EXPECT_EQ(static_cast<int>(limit.ForgottenInCycle().size()), due);
        }
        for (int m = 0; m < kMembers; ++m) {
            SCOPED_TRACE("memory " + std::to_string(m));
            const std::vector<std::int64_t>& at = forgot[static_cast<std::size_t>(m)];
            ASSERT_FALSE(at.empty());
            EXPECT_LT(at.front(), TTrustLimit::kTrustMs);
            for (std::size_t k = 1; k < at.size(); ++k) {
                EXPECT_LE(at[k] - at[k - 1], TTrustLimit::kTrustMs) << "after " << at[k - 1];
            }
            EXPECT_GT(elapsed - at.back(), 0);
            EXPECT_LE(elapsed - at.back(), TTrustLimit::kTrustMs + c.cycle);
            EXPECT_EQ(limit.Forgotten(m), at.size());
        }
    }
}

class TrustLimitInTheCycle : public test::EngineTest {};

TEST_F(TrustLimitInTheCycle, EachMemoryOfTheCycleForgetsOnceASecondInACycleOfItsOwn) {
    HardwareAktiv = 0;
    MelderIntervall = 20;
    trdAction thread(hard);
    thread.Begin();
    const TTrustLimit& limit = thread.TrustLimit();
    ASSERT_EQ(limit.Members(), kMembers);
    std::map<std::string, int> forgotten;
    for (int i = 0; i < 3000 / 21; ++i) {
        clock.Advance(1);
        thread.Cycle();
        EXPECT_LE(limit.ForgottenInCycle().size(), 1U);
        for (int m : limit.ForgottenInCycle()) {
            forgotten[std::string(limit.Stage(m)) + " " + std::to_string(m)] += 1;
        }
    }
    // Blocks, turnouts, tracks, crossings, route watch, crossing test and the drive stage's two.
    ASSERT_EQ(forgotten.size(), static_cast<std::size_t>(kMembers));
    for (const auto& [stage, count] : forgotten) {
        EXPECT_GE(count, 3) << stage;
    }
}

} // namespace
} // namespace varex
