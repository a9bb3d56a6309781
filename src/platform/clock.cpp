#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace varex {

namespace {
std::atomic<Clock*> installed{nullptr};

// A second of the wall clock as local time. The conversion (time zone, daylight saving) is
// made once a second on each thread: the offset from UTC changes only at a whole second.
struct LocalSecond {
    std::time_t t = -1;
    int year = 0, month = 0, day = 0, hour = 0, min = 0, sec = 0;
    std::int64_t msOfDay = 0; // the second's start, milliseconds since midnight
};

const LocalSecond& LocalAt(std::time_t t) {
    thread_local LocalSecond cached;
    if (cached.t != t) {
        std::tm local{};
        localtime_r(&t, &local);
        cached.t = t;
        cached.year = local.tm_year + 1900;
        cached.month = local.tm_mon + 1;
        cached.day = local.tm_mday;
        cached.hour = local.tm_hour;
        cached.min = local.tm_min;
        cached.sec = local.tm_sec;
        cached.msOfDay = ((cached.hour * 60 + cached.min) * 60 + cached.sec) * 1000LL;
    }
    return cached;
}

// A moment as the local second it falls in and its milliseconds.
struct LocalReading {
    const LocalSecond& second;
    int ms;
};

LocalReading ReadLocal(std::chrono::system_clock::time_point at) {
    using namespace std::chrono;
    const std::time_t t = system_clock::to_time_t(at);
    const auto ms = duration_cast<milliseconds>(at.time_since_epoch()).count() % 1000;
    return {LocalAt(t), static_cast<int>(ms)};
}

} // namespace

std::int64_t LocalTimeOfDayMs(std::chrono::system_clock::time_point at) {
    const LocalReading r = ReadLocal(at);
    return (r.second.msOfDay + r.ms) % 86400000;
}

TDateTime LocalDateTime(std::chrono::system_clock::time_point at) {
    const LocalReading r = ReadLocal(at);
    const LocalSecond& s = r.second;
    return EncodeDate(s.year, s.month, s.day) + EncodeTime(s.hour, s.min, s.sec, r.ms);
}

std::int64_t SystemClock::TimeOfDayMs() {
    return LocalTimeOfDayMs(std::chrono::system_clock::now());
}

TDateTime SystemClock::Now() {
    return LocalDateTime(std::chrono::system_clock::now());
}

void SystemClock::Sleep(std::int64_t ms) {
    if (ms > 0) {
        std::this_thread::sleep_for(std::chrono::milliseconds(ms));
    }
}

Clock& GetClock() {
    static SystemClock system;
    Clock* c = installed.load();
    return c != nullptr ? *c : system;
}

void SetClock(Clock* clock) {
    installed.store(clock);
}

std::int64_t ElapsedMs(std::int64_t from, std::int64_t to) {
    constexpr std::int64_t day = 86400000;
    std::int64_t d = (to - from) % day;
    if (d < 0) {
        d += day;
    }
    return d;
}

} // namespace varex
