/*
 * Holds one persistent interval and waits it out either through the installed message waiter, if
 * the calling thread is the one registered with it, or by sleeping on the program's clock.
 */
#include "data/sleeper.h"

#include "platform/clock.h"
#include "platform/errors.h"

namespace varex {

TSleeper::TSleeper(int interval) : interval_(0) {
    SetInterval(interval);
}

void TSleeper::SetInterval(int ms) {
    if (ms < 0) {
        throw RangeError();
    }
    interval_ = ms;
}

void TSleeper::SleepInterval() {
    const int ms = interval_.load();
    if (ms <= 0) {
        return;
    }
    // The shared pointer is copied under the lock and called after its release. SetMessageWaiter
    // therefore need not block for the whole wait, and a waiter replaced meanwhile stays alive
    // until its call returns.
    std::shared_ptr<const MessageWaiter> waiter;
    {
        std::lock_guard<std::mutex> lock(mutex_);
        if (waiter_ && waiterThread_ == std::this_thread::get_id()) {
            waiter = waiter_;
        }
    }
    if (waiter) {
        (*waiter)(ms);
    } else {
        GetClock().Sleep(ms);
    }
}

void TSleeper::SleepMs(int ms) {
    if (ms != interval_.load()) {
        SetInterval(ms);
    }
    SleepInterval();
}

void TSleeper::SetMessageWaiter(MessageWaiter waiter, std::thread::id thread) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (waiter) {
        waiter_ = std::make_shared<const MessageWaiter>(std::move(waiter));
        waiterThread_ = thread;
    } else {
        waiter_.reset();
        waiterThread_ = std::thread::id();
    }
}

TSleeper& Wait() {
    static TSleeper wait(100);
    return wait;
}

} // namespace varex
