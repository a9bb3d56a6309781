#include "platform/clock.h"
#include "platform/datetime.h"
#include "support/manual_clock.h"

#include <gtest/gtest.h>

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
