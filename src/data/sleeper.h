#pragma once
// The wait component: pauses its caller for a number of milliseconds. The interval persists:
// it stays at the last value set and is the length of the next SleepInterval.
//
// A thread waits by sleeping on the program's Clock, so tests on the manual clock run without
// real waiting. The thread that owns the windows must keep processing its messages while it
// waits: the GUI installs a message-pumping waiter for that thread (SetMessageWaiter), and a
// wait on that thread goes through it. The control thread never pumps messages.
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <thread>

namespace varex {

class TSleeper {
public:
    // Waits ms milliseconds while the calling thread's messages go on being processed.
    using MessageWaiter = std::function<void(std::int64_t ms)>;

    explicit TSleeper(int interval = 100);
    TSleeper(const TSleeper&) = delete;
    TSleeper& operator=(const TSleeper&) = delete;

    // Milliseconds of the next SleepInterval. A negative value raises RangeError.
    int Interval() const { return interval_.load(); }
    void SetInterval(int ms);

    // Waits one interval; an interval of 0 returns at once.
    void SleepInterval();
    // Sets the interval to ms when it differs (negative: RangeError), then SleepInterval.
    void SleepMs(int ms);

    // Installs the waiter of the thread that owns the windows (nullptr waiter: none).
    void SetMessageWaiter(MessageWaiter waiter, std::thread::id thread);

private:
    std::atomic<int> interval_;
    mutable std::mutex mutex_;
    std::shared_ptr<const MessageWaiter> waiter_;
    std::thread::id waiterThread_;
};

// The program's wait component (the main window's `Wait`, interval 100).
TSleeper& Wait();

} // namespace varex
