// The layout lock counts a taking from free only when another thread held it last: the flight
// recorder skips its comparisons between two cycles on that count, so a taking by another thread
// must always move it, and the cycle's own thread taking it again must not.
#include "platform/layout_lock.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <mutex>
#include <thread>

namespace varex {
namespace {

TEST(LayoutLockTakings, CountedOnlyWhenAnotherThreadHeldItLast) {
    TLayoutLock lock;
    auto takeOnAnotherThread = [&lock] {
        std::thread([&lock] {
            const std::lock_guard guard(lock);
            const std::lock_guard nested(lock); // a nested taking is no taking from free
        }).join();
    };
    std::uint64_t count = 0;
    {
        const std::lock_guard guard(lock);
        count = lock.Takings();
    }
    // The same thread again, also by try_lock and nested: not counted.
    for (int i = 0; i < 3; ++i) {
        const std::lock_guard guard(lock);
        EXPECT_EQ(lock.Takings(), count);
    }
    ASSERT_TRUE(lock.try_lock());
    EXPECT_EQ(lock.Takings(), count);
    lock.unlock();

    // Another thread between two takings of this one: its taking and this one's are counted.
    takeOnAnotherThread();
    {
        const std::lock_guard guard(lock);
        EXPECT_EQ(lock.Takings(), count + 2);
        count = lock.Takings();
    }
    // Two other threads one after the other (the second may get the first one's id, which a
    // thread that has ended gives back): the count moves all the same.
    takeOnAnotherThread();
    takeOnAnotherThread();
    {
        const std::lock_guard guard(lock);
        EXPECT_GE(lock.Takings(), count + 2);
    }
}

} // namespace
} // namespace varex
