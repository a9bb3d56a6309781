#include "platform/post_queue.h"
#include "platform/wake_hold.h"

#include <gtest/gtest.h>

#include <atomic>
#include <future>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace varex {
namespace {

// The receiving side of a queue: counts the wake-ups asked for; the test drains when it likes.
struct Receiver {
    int wakes = 0;
    PostQueue queue{[this] { ++wakes; }};
    std::vector<int> seen;
    void Post(int v) {
        queue.Post([this, v] { seen.push_back(v); });
    }
};

TEST(PostQueue, BurstWakesOnceAndRunsInOrder) {
    Receiver r;
    for (int i = 1; i <= 5; ++i) {
        r.Post(i);
    }
    EXPECT_EQ(r.wakes, 1); // the drain on its way takes them all
    EXPECT_TRUE(r.seen.empty());
    EXPECT_EQ(r.queue.Drain(), 5U);
    EXPECT_EQ(r.seen, (std::vector<int>{1, 2, 3, 4, 5}));
    // after a drain the next post wakes again
    r.Post(6);
    EXPECT_EQ(r.wakes, 2);
    r.queue.Drain();
    EXPECT_EQ(r.seen.back(), 6);
    EXPECT_EQ(r.queue.Drain(), 0U);
    EXPECT_EQ(r.queue.Wakes(), 2U);
}

TEST(PostQueue, CallPostedDuringDrainIsNotLost) {
    Receiver r;
    r.queue.Post([&r] {
        r.seen.push_back(1);
        r.Post(3); // comes in while the drain runs
    });
    r.Post(2);
    r.queue.Drain();
    EXPECT_EQ(r.seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(r.wakes, 2); // the late call asked for a wake-up of its own
    r.queue.Drain();
    EXPECT_EQ(r.seen, (std::vector<int>{1, 2, 3}));
}

// A call may drain the queue itself (a window it opens runs the event loop): the calls posted
// by then run inside it, and bursts after it, each larger than the last, all arrive in order.
TEST(PostQueue, CallThatDrainsAgainLosesNothing) {
    Receiver r;
    r.queue.Post([&r] {
        r.seen.push_back(1);
        for (int v = 3; v <= 40; ++v) {
            r.Post(v);
        }
        EXPECT_EQ(r.queue.Drain(), 38U); // the drain inside the call
        r.Post(41);                      // after the drain inside: for the next drain
    });
    r.Post(2);
    EXPECT_EQ(r.queue.Drain(), 2U);
    EXPECT_EQ(r.queue.Drain(), 1U);
    // 2 was taken by the outer drain: it runs after the call, behind the calls drained inside.
    std::vector<int> expected{1};
    for (int v = 3; v <= 40; ++v) {
        expected.push_back(v);
    }
    expected.push_back(2);
    expected.push_back(41);
    EXPECT_EQ(r.seen, expected);
    for (int burst = 1; burst <= 3; ++burst) {
        r.seen.clear();
        std::vector<int> posted;
        for (int v = 0; v < burst * 50; ++v) {
            r.Post(v);
            posted.push_back(v);
        }
        EXPECT_EQ(r.queue.Drain(), posted.size());
        EXPECT_EQ(r.seen, posted);
    }
}

TEST(PostQueue, FailingCallLetsTheOthersRunAndReportsItsError) {
    Receiver r;
    r.Post(1);
    r.queue.Post([] { throw std::runtime_error("erste"); });
    r.queue.Post([] { throw std::runtime_error("zweite"); });
    r.Post(4);
    try {
        r.queue.Drain();
        FAIL() << "the error was swallowed";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(std::string(e.what()), "erste");
    }
    EXPECT_EQ(r.seen, (std::vector<int>{1, 4}));
}

TEST(PostQueue, PostsFromSeveralThreadsAllArriveEachInItsOrder) {
    std::atomic<int> wakes{0};
    std::vector<int> seen;
    PostQueue queue([&wakes] { ++wakes; });
    constexpr int kPerThread = 2000;
    std::atomic<bool> done{false};
    std::vector<std::thread> posters;
    for (int t = 0; t < 3; ++t) {
        posters.emplace_back([&queue, &seen, t] {
            for (int i = 0; i < kPerThread; ++i) {
                const int v = t * kPerThread + i;
                queue.Post([&seen, v] { seen.push_back(v); });
            }
        });
    }
    // The receiver drains while the posts come in.
    std::thread receiver([&queue, &done] {
        while (!done.load()) {
            queue.Drain();
        }
        queue.Drain();
    });
    for (std::thread& p : posters) {
        p.join();
    }
    done = true;
    receiver.join();
    ASSERT_EQ(seen.size(), 3U * kPerThread);
    std::vector<int> last(3, -1);
    for (int v : seen) {
        const int t = v / kPerThread;
        EXPECT_GT(v, last[static_cast<std::size_t>(t)]) << "out of order";
        last[static_cast<std::size_t>(t)] = v;
    }
}

TEST(PostQueue, WithoutAWakeUpPostsWaitForTheFirstOne) {
    std::vector<int> seen;
    int wakes = 0;
    PostQueue queue(nullptr); // as the GUI's queue before the GUI has installed its wake-up
    queue.Post([&seen] { seen.push_back(1); });
    EXPECT_EQ(queue.Wakes(), 0U);
    queue.SetWake([&wakes] { ++wakes; });
    queue.Post([&seen] { seen.push_back(2); });
    EXPECT_EQ(wakes, 1);
    queue.Drain();
    EXPECT_EQ(seen, (std::vector<int>{1, 2}));
}

TEST(WakeHold, HeldWakeUpsComeOnceEachAtTheEndInTheirOrder) {
    Receiver a;
    Receiver b;
    std::vector<std::string> order;
    PostQueue c([&order] { order.push_back("c"); });
    HoldWakes();
    EXPECT_TRUE(WakesHeld());
    a.Post(1);
    b.Post(1);
    a.queue.Drain(); // a receiver already awake takes what is there
    a.Post(2);       // and asks again: still one wake-up for a at the end
    c.Post([] {});
    HoldWakes(); // holds nest
    b.Post(2);
    ReleaseWakes();
    EXPECT_EQ(a.wakes + b.wakes, 0);
    EXPECT_TRUE(order.empty());
    ReleaseWakes();
    EXPECT_FALSE(WakesHeld());
    EXPECT_EQ(a.wakes, 1);
    EXPECT_EQ(b.wakes, 1);
    EXPECT_EQ(order, (std::vector<std::string>{"c"}));
    a.queue.Drain();
    b.queue.Drain();
    EXPECT_EQ(a.seen, (std::vector<int>{1, 2}));
    EXPECT_EQ(b.seen, (std::vector<int>{1, 2}));
    // without a hold a wake-up comes at once
    a.Post(3);
    EXPECT_EQ(a.wakes, 2);
    ReleaseWakes(); // a release without a hold does nothing
    EXPECT_EQ(a.wakes, 2);
}

TEST(WakeHold, OnlyTheHoldingThreadIsHeld) {
    Receiver r;
    HoldWakes();
    std::async(std::launch::async, [&r] { r.Post(1); }).get();
    EXPECT_EQ(r.wakes, 1); // posted by another thread: woken at once
    r.queue.Drain();
    r.Post(2);
    EXPECT_EQ(r.wakes, 1);
    ReleaseWakes();
    EXPECT_EQ(r.wakes, 2);
}

} // namespace
} // namespace varex
