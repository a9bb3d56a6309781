/*
 * Keeps threads in step with a test through one shared state: the current time, a limit up to
 * which they may run, and the sleepers held beyond it. Sleep on another thread counts it in and
 * blocks once its wake time exceeds the limit; Run raises the limit, releases the sleepers now
 * within it and waits in Settle until as many sleep as are counted. RunUntil repeats such steps
 * until a condition holds.
 */
#include "support/stepped_clock.h"

#include "platform/layout_lock.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <iterator>
#include <limits>

namespace varex::test {

struct SteppedClock::State {
    std::mutex mutex;
    std::condition_variable changed;
    std::atomic<std::int64_t> nowMs{0};
    // The time up to which the other threads may run.
    std::int64_t limitMs = 0;
    // Other threads that have slept on the clock and not ended yet.
    int threads = 0;
    // Those of them that sleep past the limit, with the time they wake at.
    std::map<std::thread::id, std::int64_t> sleepers;
    // Released: no limit any more.
    bool released = false;
};

namespace {

// A thread's membership of a clock's threads: taken at its first sleep, given up when the
// thread ends.
struct Membership {
    // Shared ownership keeps the mutex and the count valid for a thread that ends after its clock
    // has gone.
    std::shared_ptr<SteppedClock::State> state;
    ~Membership() { Leave(); }
    void Leave() {
        if (state) {
            std::lock_guard<std::mutex> lock(state->mutex);
            state->threads -= 1;
            state->changed.notify_all();
        }
        state.reset();
    }
};

thread_local Membership membership;

} // namespace

SteppedClock::SteppedClock(TDateTime start)
    : state_(std::make_shared<State>()), owner_(std::this_thread::get_id()) {
    const auto ms = static_cast<std::int64_t>(start * kMsPerDay + 0.5);
    state_->nowMs = ms;
    state_->limitMs = ms;
}

SteppedClock::~SteppedClock() {
    // A thread still sleeping here is let go rather than left hanging.
    Release();
}

void SteppedClock::Release() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    state_->released = true;
    state_->limitMs = std::numeric_limits<std::int64_t>::max() / 2;
    state_->sleepers.clear();
    state_->changed.notify_all();
}

std::int64_t SteppedClock::TimeOfDayMs() {
    return state_->nowMs.load() % 86400000;
}

TDateTime SteppedClock::Now() {
    return static_cast<double>(state_->nowMs.load()) / kMsPerDay;
}

void SteppedClock::Sleep(std::int64_t ms) {
    if (ms <= 0) {
        return;
    }
    if (std::this_thread::get_id() == owner_) {
        EXPECT_TRUE(Run(ms)) << "a thread on the clock did not get back to its sleep";
        return;
    }
    const std::shared_ptr<State> state = state_;
    if (membership.state != state) {
        membership.Leave();
        // The old clock is left before this lock is taken, so a thread counts on one clock at a
        // time and never holds two states' mutexes.
        std::lock_guard<std::mutex> lock(state->mutex);
        membership.state = state;
        state->threads += 1;
    }
    std::unique_lock<std::mutex> lock(state->mutex);
    const std::int64_t wake = state->nowMs.load() + ms;
    if (state->released) {
        state->nowMs = wake;
        return;
    }
    // With the time at 1000 and the limit at 1010, sleeps of 4 ms pass at 1004 and 1008 without
    // blocking; the next, due at 1012, waits here for a later Run.
    if (wake > state->limitMs) {
        const std::thread::id self = std::this_thread::get_id();
        state->sleepers[self] = wake;
        state->changed.notify_all();
        state->changed.wait(lock, [&] { return state->sleepers.count(self) == 0; });
    }
    // Another thread may have moved the time further meanwhile, and it must not go back.
    state->nowMs = std::max(state->nowMs.load(), wake);
}

bool SteppedClock::Run(std::int64_t ms) {
    State& s = *state_;
    std::unique_lock<std::mutex> lock(s.mutex);
    const std::int64_t end = s.nowMs.load() + std::max<std::int64_t>(ms, 0);
    s.limitMs = std::max(s.limitMs, end);
    // Run itself takes a due sleeper out of the map, so Settle counts that thread as running even
    // before it has woken; if the thread did this, Settle could return too early.
    for (auto it = s.sleepers.begin(); it != s.sleepers.end();) {
        it = it->second <= s.limitMs ? s.sleepers.erase(it) : std::next(it);
    }
    s.changed.notify_all();
    const bool settled = s.released || Settle(lock);
    s.nowMs = std::max(s.nowMs.load(), end);
    return settled;
}

int SteppedClock::Threads() {
    std::lock_guard<std::mutex> lock(state_->mutex);
    return state_->threads;
}

bool SteppedClock::Settle(std::unique_lock<std::mutex>& lock) {
    State& s = *state_;
    return s.changed.wait_for(lock, kSettleBound,
                              [&] { return static_cast<int>(s.sleepers.size()) == s.threads; });
}

bool RunUntil(SteppedClock& clock, const std::function<bool()>& cond, std::int64_t limitMs,
              std::int64_t stepMs, const std::function<void()>& between) {
    auto idleSince = std::chrono::steady_clock::now();
    for (std::int64_t ms = 0;;) {
        if (between) {
            between();
        }
        {
            // The guard ends before Run, since a thread that needs the layout lock could otherwise
            // not get back to its sleep.
            LayoutGuard guard(LayoutLock());
            if (cond()) {
                return true;
            }
        }
        if (clock.Threads() == 0) {
            if (std::chrono::steady_clock::now() - idleSince > SteppedClock::kSettleBound) {
                return false;
            }
            std::this_thread::yield();
            continue;
        }
        // cond is looked at once more after the last step: limit 20 and step 10 give looks at 0,
        // 10 and 20.
        if (ms >= limitMs || !clock.Run(stepMs)) {
            return false;
        }
        ms += stepMs;
        idleSince = std::chrono::steady_clock::now();
    }
}

} // namespace varex::test
