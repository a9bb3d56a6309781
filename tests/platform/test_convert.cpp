/*
 * Checks the conversions between text and numbers, rounding and integer division, and the string
 * helpers against fixed expected results. The tests share no state. Decimals are read and written
 * with a comma and string positions count from 1. Refused input shows as a false result, a default
 * or a typed exception, whose German text is compared in places.
 */
#include "platform/convert.h"
#include "platform/errors.h"

#include <gtest/gtest.h>

#include <limits>

using namespace varex;

// Blanks may stand before the number but not after it, and a sign or $ needs digits behind it. Hex
// covers the full 32-bit pattern, so $FFFFFFFF reads as -1, while decimal 2147483648 is one past
// the int range.
TEST(StrToInt, Table) {
    struct Case {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"17", true, 17},
        {"  17", true, 17},
        {"-5", true, -5},
        {"+5", true, 5},
        {"$1F", true, 31},
        {"$FFFFFFFF", true, -1},
        {"2147483647", true, 2147483647},
        {"2147483648", false, 0},
        {"", false, 0},
        {"17 ", false, 0},
        {"1,5", false, 0},
        {"-", false, 0},
        {"$", false, 0},
        {"abc", false, 0},
    };
    for (const auto& c : cases) {
        int v = 0;
        EXPECT_EQ(TryStrToInt(c.text, v), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(v, c.value) << c.text;
            EXPECT_EQ(StrToInt(c.text), c.value);
        } else {
            EXPECT_EQ(StrToIntDef(c.text, -99), -99);
        }
    }
    try {
        StrToInt("x1");
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'x1' ist kein gültiger ganzzahliger Wert");
    }
}

TEST(StrToFloat, GermanComma) {
    EXPECT_DOUBLE_EQ(StrToFloat("1,5"), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloat(" -0,25 "), -0.25);
    EXPECT_DOUBLE_EQ(StrToFloat("3"), 3.0);
    EXPECT_DOUBLE_EQ(StrToFloat("1,5E2"), 150.0);
    EXPECT_THROW(StrToFloat("1.5"), EConvertError);
    EXPECT_THROW(StrToFloat(""), EConvertError);
    EXPECT_THROW(StrToFloat(","), EConvertError);
    try {
        StrToFloat("x");
        FAIL() << "no conversion error";
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "'x' ist kein gültiger Gleitkommawert");
    }
    EXPECT_EQ(FloatToStr(1.5), "1,5");
    EXPECT_EQ(FloatToStr(2), "2");
    EXPECT_EQ(FloatToStr(0.1), "0,1");
    EXPECT_EQ(FloatToStrF(3.5, 2), "3,50");
}

TEST(Arithmetic, RoundDivMod) {
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
    EXPECT_EQ(Round(2.5), 2);
    EXPECT_EQ(Round(3.5), 4);
    EXPECT_EQ(Round(-2.5), -2);
    EXPECT_EQ(Round(2.6), 3);
    // The edges of the 64-bit range, and what lies beyond it.
    EXPECT_EQ(Round(-9223372036854775808.0), std::numeric_limits<long long>::min());
    // The largest double below 2^63; the next one up is 2^63 itself, which no longer fits.
    EXPECT_EQ(Round(9223372036854774784.0), 9223372036854774784LL);
    EXPECT_THROW(Round(9223372036854775808.0), EIntOverflow);
    EXPECT_THROW(Round(-9.99e307), EIntOverflow);
    EXPECT_THROW(Round(std::numeric_limits<double>::quiet_NaN()), EIntOverflow);
    EXPECT_THROW(Round(std::numeric_limits<double>::infinity()), EIntOverflow);
    // The quotient is cut towards zero and the remainder keeps the dividend's sign: -3 * 2 + -1 =
    // -7.
    EXPECT_EQ(Div(-7, 2), -3);
    EXPECT_EQ(Mod(-7, 2), -1);
    EXPECT_THROW(Div(1, 0), EDivByZero);
    EXPECT_THROW(Mod(1, 0), EDivByZero);
    try {
        Div(1, 0);
        FAIL() << "no division error";
    } catch (const EDivByZero& e) {
        EXPECT_STREQ(e.what(), "Division durch Null");
    }
}

TEST(Strings, PosAndCopy) {
    EXPECT_EQ(Pos(",", "WU,10W3"), 3);
    EXPECT_EQ(Pos("x", "abc"), 0);
    EXPECT_EQ(Copy("WU,10W3", 4, 100), "10W3");
    // A start of 0 gives the same as 1; a start past the end or a negative count gives an empty
    // string.
    EXPECT_EQ(Copy("abc", 0, 2), "ab");
    EXPECT_EQ(Copy("abc", 4, 1), "");
    EXPECT_EQ(Copy("abc", 2, -1), "");
    EXPECT_EQ(Trim("  a b \t"), "a b");
}

TEST(IntToStrZero, PadsEveryValue) {
    EXPECT_EQ(IntToStrZero(7, 3), "007");
    EXPECT_EQ(IntToStrZero(1234, 3), "1234");
    // The width counts digits only, so the minus sign comes on top of the three.
    EXPECT_EQ(IntToStrZero(-7, 3), "-007");
    EXPECT_EQ(IntToStrZero(0, 0), "0");
    // The smallest value has no positive counterpart; its digits are still its own.
    EXPECT_EQ(IntToStrZero(std::numeric_limits<long long>::min(), 3), "-9223372036854775808");
    EXPECT_EQ(IntToStrZero(std::numeric_limits<long long>::max(), 21), "009223372036854775807");
}
