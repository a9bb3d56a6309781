// The stepped clock of the tests that run the control thread: the thread runs exactly as far as
// the test lets time pass, whatever the speed of the machine.
#include "support/stepped_clock.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>
#include <vector>

namespace varex {
namespace {

TEST(SteppedClock, AnotherThreadRunsExactlyAsFarAsTimeIsLetPass) {
    test::SteppedClock clock;
    const std::int64_t t0 = clock.TimeOfDayMs();
    // A thread that wakes every 20 ms of the clock's time and notes when.
    std::atomic<bool> stop{false};
    std::mutex mutex;
    std::vector<std::int64_t> woken;
    auto Woken = [&] {
        std::lock_guard<std::mutex> lock(mutex);
        return woken;
    };
    std::thread waker([&] {
        while (!stop) {
            clock.Sleep(20);
            std::lock_guard<std::mutex> lock(mutex);
            woken.push_back(clock.TimeOfDayMs() - t0);
        }
    });
    while (clock.Threads() == 0) { // it has not slept yet
        std::this_thread::yield();
    }
    EXPECT_EQ(clock.TimeOfDayMs(), t0) << "no time passes by itself";

    EXPECT_TRUE(clock.Run(50));
    EXPECT_EQ(clock.TimeOfDayMs(), t0 + 50);
    EXPECT_EQ(Woken(), (std::vector<std::int64_t>{20, 40}));
    EXPECT_TRUE(clock.Run(10)); // to 60: it wakes at 60 and sleeps again
    EXPECT_EQ(Woken(), (std::vector<std::int64_t>{20, 40, 60}));
    clock.Sleep(5); // the test's own sleep lets time pass as well
    EXPECT_EQ(Woken().size(), 3u);

    // A thread that ends leaves the clock; Run then waits for nobody.
    stop = true;
    EXPECT_TRUE(clock.Run(20));
    EXPECT_EQ(clock.Threads(), 0);
    EXPECT_EQ(Woken(), (std::vector<std::int64_t>{20, 40, 60, 80}));
    clock.Release(); // a failed check above must not leave the thread waiting
    waker.join();
    EXPECT_TRUE(clock.Run(100));
    EXPECT_EQ(clock.TimeOfDayMs(), t0 + 185);
}

TEST(SteppedClock, ReleasedItLetsEveryThreadAdvanceTheTimeItself) {
    test::SteppedClock clock;
    const std::int64_t t0 = clock.TimeOfDayMs();
    clock.Release();
    std::thread([&clock] {
        for (int i = 0; i < 3; ++i) {
            clock.Sleep(20);
        }
    }).join();
    EXPECT_EQ(clock.TimeOfDayMs(), t0 + 60);
}

} // namespace
} // namespace varex
