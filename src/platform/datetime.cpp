#include "platform/datetime.h"

#include <chrono>
#include <cmath>
#include <cstdio>

namespace varex {

namespace {

std::chrono::sys_days EpochDay() {
    return std::chrono::sys_days{std::chrono::year{1899} / 12 / 30};
}
} // namespace

TDateTime EncodeDate(int year, int month, int day) {
    const std::chrono::year_month_day ymd{std::chrono::year{year},
                                          std::chrono::month{static_cast<unsigned>(month)},
                                          std::chrono::day{static_cast<unsigned>(day)}};
    return static_cast<double>((std::chrono::sys_days{ymd} - EpochDay()).count());
}

TDateTime EncodeTime(int hour, int min, int sec, int msec) {
    return (((hour * 60.0 + min) * 60.0 + sec) * 1000.0 + msec) / kMsPerDay;
}

void DecodeDate(TDateTime value, int& year, int& month, int& day) {
    const auto days = static_cast<int>(std::floor(value));
    const std::chrono::year_month_day ymd{EpochDay() + std::chrono::days{days}};
    year = static_cast<int>(ymd.year());
    month = static_cast<int>(static_cast<unsigned>(ymd.month()));
    day = static_cast<int>(static_cast<unsigned>(ymd.day()));
}

std::int64_t TimeOfDayMs(TDateTime value) {
    const double frac = std::fabs(value - std::trunc(value));
    auto ms = static_cast<std::int64_t>(std::llround(frac * kMsPerDay));
    if (ms >= static_cast<std::int64_t>(kMsPerDay)) {
        ms = static_cast<std::int64_t>(kMsPerDay) - 1;
    }
    return ms;
}

void DecodeTime(TDateTime value, int& hour, int& min, int& sec, int& msec) {
    std::int64_t ms = TimeOfDayMs(value);
    hour = static_cast<int>(ms / 3600000);
    ms %= 3600000;
    min = static_cast<int>(ms / 60000);
    ms %= 60000;
    sec = static_cast<int>(ms / 1000);
    msec = static_cast<int>(ms % 1000);
}

std::string FormatTimeHMS(TDateTime value) {
    int h, m, s, ms;
    DecodeTime(value, h, m, s, ms);
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d:%02d", h, m, s);
    return buf;
}

} // namespace varex
