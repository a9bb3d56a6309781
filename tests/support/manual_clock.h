#pragma once
// A clock for tests: time stands still until a test advances it or code sleeps on it.
#include "platform/clock.h"

#include <atomic>
#include <cstdint>

namespace varex::test {

class ManualClock : public Clock {
public:
    // Starts on the given date at the given time of day.
    explicit ManualClock(TDateTime start = EncodeDate(2026, 1, 5) + EncodeTime(10, 0, 0, 0))
        : nowMs_(static_cast<std::int64_t>(start * kMsPerDay + 0.5)) {}

    std::int64_t TimeOfDayMs() override { return nowMs_.load() % 86400000; }
    TDateTime Now() override { return static_cast<double>(nowMs_.load()) / kMsPerDay; }
    void Sleep(std::int64_t ms) override {
        if (ms > 0) {
            Advance(ms);
        }
    }
    void Advance(std::int64_t ms) { nowMs_ += ms; }

private:
    std::atomic<std::int64_t> nowMs_;
};

// Installs a clock for the life of the object; then the one installed before is the program's
// again.
class ScopedClock {
public:
    explicit ScopedClock(Clock& c) : previous_(&GetClock()) { SetClock(&c); }
    ~ScopedClock() { SetClock(previous_); }
    ScopedClock(const ScopedClock&) = delete;
    ScopedClock& operator=(const ScopedClock&) = delete;

private:
    Clock* previous_;
};

} // namespace varex::test
