/*
 * Checks numbers formatted by a pattern, and dates and times turned into text and back, in the
 * German form. A date counts whole days and the time of day is its fraction, so the two can be
 * added. The parsing tests reuse one output variable and look at it only after a successful parse.
 */
#include "platform/convert.h"
#include "platform/datetime.h"
#include "support/manual_clock.h"

#include <gtest/gtest.h>

using namespace varex;

TEST(FormatFloat, Patterns) {
    struct Case {
        const char* pattern;
        double value;
        const char* expected;
    };
    // Halves round away from zero, unlike Round in platform/convert.h: 12.5 gives 13 and -12.5
    // gives -13. The double nearest to 2.005 lies just below it, so rounding its exact binary
    // value would give 2,00 and fail that row.
    const Case cases[] = {
        {"###0", 0, "0"},       {"###0", 12.6, "13"},
        {"###0", -1, "-1"},     {"###0", 12.5, "13"},
        {"###0", -12.5, "-13"}, {"##0", 7.6, "8"},
        {"0.00", 3, "3,00"},    {"0.00", 2.005, "2,01"},
        {"0.##", 2.5, "2,5"},   {"#,##0", 1234567, "1.234.567"},
        {"###0", 2800, "2800"}, {"00", 5, "05"},
        {"###0", -0.4, "0"},    {"0.0", 9.96, "10,0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(FormatFloat(c.pattern, c.value), c.expected) << c.pattern << " " << c.value;
    }
}

TEST(DateText, ParseAndFormat) {
    // A date without a year takes it from this clock, so "1.2." is 1 February 2026 whatever the
    // day of the run.
    test::ManualClock clock(EncodeDate(2026, 3, 4));
    test::ScopedClock use(clock);
    TDateTime v = 0;
    ASSERT_TRUE(TryStrToDate("04.03.2026", v));
    EXPECT_DOUBLE_EQ(v, EncodeDate(2026, 3, 4));
    ASSERT_TRUE(TryStrToDate("1.2.", v));
    EXPECT_DOUBLE_EQ(v, EncodeDate(2026, 2, 1));
    ASSERT_TRUE(TryStrToDate("1.2.99", v));
    EXPECT_DOUBLE_EQ(v, EncodeDate(1999, 2, 1));
    EXPECT_FALSE(TryStrToDate("31.02.2026", v));
    EXPECT_FALSE(TryStrToDate("x", v));
    EXPECT_FALSE(TryStrToDate("", v));
    EXPECT_FALSE(TryStrToDate("04.03.2026 10:00", v));
    ASSERT_TRUE(TryStrToDateTime("04.03.2026 10:30", v));
    EXPECT_DOUBLE_EQ(v, EncodeDate(2026, 3, 4) + EncodeTime(10, 30, 0, 0));
    EXPECT_FALSE(TryStrToDateTime("04.03.2026 25:00", v));
    ASSERT_TRUE(TryStrToTime(" 06:40 ", v));
    EXPECT_DOUBLE_EQ(v, EncodeTime(6, 40, 0, 0));
    ASSERT_TRUE(TryStrToTime("23:59:30", v));
    EXPECT_DOUBLE_EQ(v, EncodeTime(23, 59, 30, 0));
    for (const char* bad : {"", "6", "24:00", "06:60", "06:40x", "04.03.2026 10:30"}) {
        EXPECT_FALSE(TryStrToTime(bad, v)) << bad;
    }
    EXPECT_EQ(DateToStr(EncodeDate(2026, 3, 4) + 0.5), "04.03.2026");
    // Behind hh, mm means minutes, while the m in d.m.yy is the month.
    EXPECT_EQ(FormatDateTime("hh:mm", EncodeTime(7, 5, 0, 0)), "07:05");
    EXPECT_EQ(FormatDateTime("d.m.yy hh:nn:ss", EncodeDate(2026, 3, 4) + EncodeTime(7, 5, 9, 0)),
              "4.3.26 07:05:09");
}

TEST(DateText, YearsBeforeOneThousandReadBack) {
    // The short date form writes the year with four digits: "01.01.2" would read as 2002.
    for (int year : {1, 2, 99, 999, 1000, 9999}) {
        const TDateTime date = EncodeDate(year, 1, 1);
        const std::string text = DateToStr(date);
        EXPECT_EQ(text.size(), 10u) << text;
        TDateTime back = 0;
        ASSERT_TRUE(TryStrToDate(text, back)) << text;
        EXPECT_DOUBLE_EQ(back, date) << text;
    }
    EXPECT_EQ(DateToStr(EncodeDate(2, 1, 1)), "01.01.0002");
    // Only the last two digits remain, so this form cannot tell year 2 from 2002.
    EXPECT_EQ(FormatDateTime("yy", EncodeDate(2, 1, 1)), "02");
}
