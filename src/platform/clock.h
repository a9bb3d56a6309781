#pragma once
// All time of the program comes from a Clock: the wall-clock time of day in milliseconds, the
// date-time now, and sleeping. Tests install a manual clock whose sleep advances its time.
#include "platform/datetime.h"

#include <chrono>
#include <cstdint>

namespace varex {

class Clock {
public:
    virtual ~Clock() = default;
    // Milliseconds since midnight, 0 .. 86399999.
    virtual std::int64_t TimeOfDayMs() = 0;
    // The current date and time.
    virtual TDateTime Now() = 0;
    // Pauses the calling thread.
    virtual void Sleep(std::int64_t ms) = 0;
};

// The local time of a moment of the system clock: milliseconds since midnight, and the date and
// time. The time zone's conversion is made once per second and thread (the offset from UTC
// changes only at a whole second); the other readings of that second reuse it.
std::int64_t LocalTimeOfDayMs(std::chrono::system_clock::time_point at);
TDateTime LocalDateTime(std::chrono::system_clock::time_point at);

// The real clock (local time).
class SystemClock : public Clock {
public:
    std::int64_t TimeOfDayMs() override;
    TDateTime Now() override;
    void Sleep(std::int64_t ms) override;
};

// The clock the program uses; the system clock unless one was installed.
Clock& GetClock();
// Installs a clock (nullptr: back to the system clock). The caller keeps it alive while it is
// installed.
void SetClock(Clock* clock);

// Milliseconds from `from` to `to` on the time of day, taken modulo one day, so that an
// interval goes on across midnight.
std::int64_t ElapsedMs(std::int64_t from, std::int64_t to);

} // namespace varex
