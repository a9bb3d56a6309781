#include "engine/segment.h"

#include "data/stellpult.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <string>

namespace varex {
namespace {

// The display's segments at LEDs 10 (d - 1) + s, segment s = 1 .. 8 of digit d.
class SegmentTest : public test::EngineTest {
protected:
    SegmentTest() {
        for (int d = 1; d <= 3; ++d) {
            for (int s = 1; s <= 8; ++s) {
                Stellpult.S[d][s] = static_cast<std::int16_t>(10 * (d - 1) + s);
            }
        }
    }
    // The segments of digit d as lit (1) or dark (0), in the order a, f, b, g, e, c, d, point.
    std::string Digit(int d) const {
        std::string row;
        for (int s = 1; s <= 8; ++s) {
            row += hard.Led1Dat[10 * (d - 1) + s] != 0 ? '1' : '0';
        }
        return row;
    }
};

TEST_F(SegmentTest, RowsOfTheSymbolTable) {
    struct Case {
        int symbol;
        const char* row;
    };
    const Case cases[] = {{8, "11111110"},  {11, "11111101"}, {14, "11010111"},
                          {17, "00001111"}, {10, "00000000"}, {19, "00000000"},
                          {-1, "00000000"}, {0, "11101110"},  {7, "10100100"}};
    for (const Case& c : cases) {
        for (int led = 1; led <= 30; ++led) {
            hard.Led1Dat[led] = 1;
        }
        ShowSegmentSymbol(2, c.symbol);
        EXPECT_EQ(Digit(2), c.row) << "symbol " << c.symbol;
        EXPECT_EQ(Digit(1), "11111111"); // the other digits are left alone
        EXPECT_EQ(Digit(3), "11111111");
    }
}

TEST_F(SegmentTest, DigitOutsideTheDisplayAndUnwiredSegments) {
    EXPECT_THROW(ShowSegmentSymbol(0, 8), RangeError);
    EXPECT_THROW(ShowSegmentSymbol(4, 8), RangeError);
    Stellpult.S[3][4] = 0; // segment g of digit 3 not wired: left alone
    ShowSegmentSymbol(3, 8);
    EXPECT_EQ(Digit(3), "11101110");
}

} // namespace
} // namespace varex
