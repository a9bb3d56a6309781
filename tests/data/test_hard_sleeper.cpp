// The wait component on the manual clock.
#include "data/sleeper.h"
#include "platform/errors.h"
#include "support/manual_clock.h"

#include <gtest/gtest.h>

#include <thread>
#include <vector>

namespace varex::test {
namespace {

class SleeperTest : public ::testing::Test {
protected:
    std::int64_t Elapsed() { return ElapsedMs(start, clock.TimeOfDayMs()); }
    ManualClock clock;
    ScopedClock scoped{clock};
    std::int64_t start = clock.TimeOfDayMs();
    TSleeper wait{100};
};

TEST_F(SleeperTest, SleepMsWaitsExactlyThatLongAndTheIntervalPersists) {
    wait.SleepMs(200);
    EXPECT_EQ(Elapsed(), 200);
    wait.SleepMs(200);
    EXPECT_EQ(Elapsed(), 400);
    wait.SleepMs(2);
    EXPECT_EQ(wait.Interval(), 2);
    wait.SleepInterval(); // the last value set, not the 100 of the start
    EXPECT_EQ(Elapsed(), 404);
}

TEST_F(SleeperTest, IntervalOfTheStart) {
    EXPECT_EQ(wait.Interval(), 100);
    wait.SleepInterval();
    EXPECT_EQ(Elapsed(), 100);
}

TEST_F(SleeperTest, NegativeIntervalIsRefusedAndChangesNothing) {
    wait.SleepMs(30);
    EXPECT_THROW(wait.SleepMs(-1), RangeError);
    EXPECT_THROW(wait.SetInterval(-500), RangeError);
    EXPECT_THROW(TSleeper bad(-1), RangeError);
    EXPECT_EQ(wait.Interval(), 30);
    EXPECT_EQ(Elapsed(), 30);
}

TEST_F(SleeperTest, IntervalZeroReturnsAtOnce) {
    wait.SleepMs(0);
    EXPECT_EQ(wait.Interval(), 0);
    wait.SleepInterval();
    EXPECT_EQ(Elapsed(), 0);
}

TEST_F(SleeperTest, TheWindowThreadWaitsThroughItsMessageWaiter) {
    std::vector<std::int64_t> pumped;
    wait.SetMessageWaiter(
        [&](std::int64_t ms) {
            pumped.push_back(ms);
            GetClock().Sleep(ms);
        },
        std::this_thread::get_id());
    wait.SleepMs(3000);
    EXPECT_EQ(pumped, std::vector<std::int64_t>{3000});
    EXPECT_EQ(Elapsed(), 3000);

    // Another thread (the control thread) never goes through the message waiter.
    std::thread control([&] { wait.SleepMs(200); });
    control.join();
    EXPECT_EQ(pumped.size(), 1u);
    EXPECT_EQ(Elapsed(), 3200);

    wait.SetMessageWaiter(nullptr, std::this_thread::get_id());
    wait.SleepMs(500);
    EXPECT_EQ(pumped.size(), 1u);
    EXPECT_EQ(Elapsed(), 3700);
}

TEST_F(SleeperTest, TheProgramsInstanceStartsAtOneHundred) {
    // No other test of this program waits on the program's instance, so its interval is still
    // the one it started with, whatever ran before.
    EXPECT_EQ(&Wait(), &Wait());
    EXPECT_EQ(Wait().Interval(), 100);
    Wait().SleepInterval();
    EXPECT_EQ(Elapsed(), 100);
}

} // namespace
} // namespace varex::test
