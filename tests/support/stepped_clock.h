#pragma once
// A manual clock for tests in which other threads (the control thread) run on it: time passes
// only when the test lets it, and the other threads run exactly as far as it has passed.
//
// The thread that creates the clock is the test's. Its Sleep and Run let time pass: every
// other thread that sleeps on the clock runs on until the next sleep that would end after the
// new time, and Run returns once each of them sleeps there again (or has ended). A thread
// counts from its first sleep on the clock until it ends. So, whatever the speed of the
// machine, between two Runs the control thread runs the same cycles, and while the test looks
// at the layout no cycle runs.
#include "platform/clock.h"

#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <thread>

namespace varex::test {

class SteppedClock : public Clock {
public:
    // Starts on the given date at the given time of day.
    explicit SteppedClock(TDateTime start = EncodeDate(2026, 1, 5) + EncodeTime(10, 0, 0, 0));
    ~SteppedClock() override;
    SteppedClock(const SteppedClock&) = delete;
    SteppedClock& operator=(const SteppedClock&) = delete;

    std::int64_t TimeOfDayMs() override;
    TDateTime Now() override;
    // On the test's thread: Run(ms). On any other thread: waits until the test has let the
    // time pass.
    void Sleep(std::int64_t ms) override;

    // Lets ms pass and waits until every other thread sleeps again or has ended. False when
    // they have not after kSettleBound of real time: a thread that hangs (the test then
    // fails instead of hanging).
    bool Run(std::int64_t ms);
    // The other threads on the clock: those that have slept on it and not ended.
    int Threads();
    // From now on every thread's sleep advances the time, as on the manual clock, and Run
    // waits for no thread: for the end of a test, so that a control thread that a failed test
    // left running ends when the window that joins it goes.
    void Release();

    // How long a wait for the other threads may take before it counts as a hang.
    static constexpr std::chrono::seconds kSettleBound{120};

    struct State;

private:
    bool Settle(std::unique_lock<std::mutex>& lock);

    std::shared_ptr<State> state_;
    std::thread::id owner_;
};

// Waiting for a state on the clock, on the test's thread: runs `between` (when given), then looks
// at cond under the layout lock; while it does not hold, lets stepMs of the clock's time pass and
// does so again. While no other thread is on the clock (a control thread just started has not
// reached its first sleep yet, or none runs), no time passes. False once limitMs of the clock's
// time have passed, or after SteppedClock::kSettleBound of real time without a thread on the
// clock, or when a thread on the clock does not get back to its sleep: bounds against a hang
// only. So the state is seen at the first step at which it holds, however fast the machine is.
bool RunUntil(SteppedClock& clock, const std::function<bool()>& cond, std::int64_t limitMs = 60000,
              std::int64_t stepMs = 10, const std::function<void()>& between = {});

} // namespace varex::test
