#include "platform/clock.h"

#include <atomic>
#include <chrono>
#include <ctime>
#include <thread>

namespace varex {

namespace {
std::atomic<Clock*> installed{nullptr};

TDateTime LocalNow() {
    using namespace std::chrono;
    const auto now = system_clock::now();
    const std::time_t t = system_clock::to_time_t(now);
    std::tm local{};
    localtime_r(&t, &local);
    const auto ms = duration_cast<milliseconds>(now.time_since_epoch()).count() % 1000;
    return EncodeDate(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday) +
           EncodeTime(local.tm_hour, local.tm_min, local.tm_sec, static_cast<int>(ms));
}
} // namespace

std::int64_t SystemClock::TimeOfDayMs() {
    return varex::TimeOfDayMs(LocalNow());
}

TDateTime SystemClock::Now() {
    return LocalNow();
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
