#include "platform/clock.h"
#include "platform/datetime.h"
#include "support/manual_clock.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <ctime>
#include <string>

using namespace varex;

TEST(DateTime, EpochAndFields) {
    EXPECT_DOUBLE_EQ(EncodeDate(1899, 12, 30), 0.0);
    EXPECT_DOUBLE_EQ(EncodeDate(1900, 1, 1), 2.0);
    EXPECT_DOUBLE_EQ(EncodeDate(2015, 9, 14), 42261.0);
    int y, m, d;
    DecodeDate(42261.75, y, m, d);
    EXPECT_EQ(y * 10000 + m * 100 + d, 20150914);
    EXPECT_EQ(FormatTimeHMS(42261.75), "18:00:00");
    EXPECT_EQ(TimeOfDayMs(EncodeTime(23, 59, 59, 999)), 86399999);
}

TEST(Clock, ManualClockAdvancesBySleep) {
    test::ManualClock clock(EncodeDate(2026, 1, 1) + EncodeTime(23, 59, 59, 900));
    test::ScopedClock use(clock);
    const auto start = GetClock().TimeOfDayMs();
    EXPECT_EQ(start, 86399900);
    GetClock().Sleep(250);
    EXPECT_EQ(GetClock().TimeOfDayMs(), 150); // across midnight
    EXPECT_EQ(ElapsedMs(start, GetClock().TimeOfDayMs()), 250);
}

// The local time of the system clock is converted once a second: readings within one second
// reuse the conversion, and the next second converts again, also where daylight saving time
// begins (here a zone that goes from 02:00 to 03:00 on the last Sunday of March).
TEST(Clock, LocalTimeConvertedOncePerSecondFollowsTheZone) {
    const char* old = std::getenv("TZ");
    const std::string saved = old != nullptr ? old : "";
    setenv("TZ", "CET-1CEST,M3.5.0,M10.5.0/3", 1);
    tzset();
    using namespace std::chrono;
    // 2026-03-29 00:59:59 UTC: 01:59:59 local, the last second before the change.
    const system_clock::time_point before =
        sys_days{year{2026} / 3 / 29} + hours{0} + minutes{59} + seconds{59};
    struct Case {
        milliseconds after;
        std::int64_t ms;
        TDateTime value;
    };
    const Case cases[] = {
        {milliseconds{500}, 7199500, EncodeDate(2026, 3, 29) + EncodeTime(1, 59, 59, 500)},
        {milliseconds{999}, 7199999, EncodeDate(2026, 3, 29) + EncodeTime(1, 59, 59, 999)},
        {milliseconds{1000}, 10800000, EncodeDate(2026, 3, 29) + EncodeTime(3, 0, 0, 0)},
        {milliseconds{1250}, 10800250, EncodeDate(2026, 3, 29) + EncodeTime(3, 0, 0, 250)},
        // back in the earlier second: converted again, not taken from the later one
        {milliseconds{10}, 7199010, EncodeDate(2026, 3, 29) + EncodeTime(1, 59, 59, 10)},
        // midnight: the day changes with it
        {hours{21} + seconds{1} + milliseconds{1}, 1,
         EncodeDate(2026, 3, 30) + EncodeTime(0, 0, 0, 1)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ms);
        EXPECT_EQ(LocalTimeOfDayMs(before + c.after), c.ms);
        EXPECT_EQ(LocalDateTime(before + c.after), c.value);
        EXPECT_EQ(TimeOfDayMs(LocalDateTime(before + c.after)), c.ms);
    }
    if (old != nullptr) {
        setenv("TZ", saved.c_str(), 1);
    } else {
        unsetenv("TZ");
    }
    tzset();
}
