#include "engine/keypad.h"

#include "data/stellpult.h"
#include "engine/segment.h"
#include "engine/vaction.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex {
namespace {

// The display's segments at LEDs 10 (d - 1) + s.
class KeypadTest : public test::EngineTest {
protected:
    KeypadTest() {
        for (int d = 1; d <= 3; ++d) {
            for (int s = 1; s <= 8; ++s) {
                Stellpult.S[d][s] = static_cast<std::int16_t>(10 * (d - 1) + s);
            }
        }
    }
    // The symbol that digit d shows (-1: none of the table).
    int Shown(int d) const {
        for (int symbol = 0; symbol <= 18; ++symbol) {
            bool same = true;
            for (int s = 1; s <= 8; ++s) {
                same = same && (hard.Led1Dat[10 * (d - 1) + s] != 0) == SegmentLit(symbol, s);
            }
            if (same) {
                return symbol;
            }
        }
        return -1;
    }
    std::vector<int> Display() const { return {Shown(1), Shown(2), Shown(3)}; }

    trdAction thread{hard};
};

constexpr int A = -1;
constexpr int O = -2;

TEST_F(KeypadTest, FinishedEntries) {
    struct Case {
        std::vector<int> keys; // digits 0 .. 11, or the letter keys A and O
        const char* entry;
        std::vector<int> display;
    };
    const Case cases[] = {
        {{A, 1, 2}, "#A12", {11, 1, 2}},
        {{O, 1, 0}, "#O100", {18, 1, 0}},
        {{O, 1, 1}, "#O110", {18, 1, 1}},
        {{O, 1, 2}, "#O120", {18, 1, 2}},
        {{O, 0, 9}, "#O09", {18, 0, 9}},
        {{O, 1, 3}, "#O13", {18, 1, 3}},
        {{0, 4, 7}, "#F047", {0, 4, 7}},
        {{1, 10, 2}, "#F1:2", {1, 10, 2}},
        // "#" shows the symbol 11 and adds ";"; an entry not begun with a digit stays as it is
        {{11, 3, 5}, "#;35", {11, 3, 5}},
        // a letter after a digit discards the digit and starts the letter's entry
        {{4, A, 2, 3}, "#A23", {11, 2, 3}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.entry);
        sink.Clear();
        for (int k : c.keys) {
            if (k == A) {
                KeypadLetter(thread, KeypadKey::A);
            } else if (k == O) {
                KeypadLetter(thread, KeypadKey::O);
            } else {
                KeypadDigit(thread, k);
            }
        }
        EXPECT_EQ(sink.Calls(), (std::vector<std::string>{std::string("lbEin text=") + c.entry,
                                                          "sound ping.wav", "run btnVerarbClick"}));
        EXPECT_EQ(Display(), c.display);
        EXPECT_EQ(thread.KeypadPos, 0);
    }
}

TEST_F(KeypadTest, EntryInProgress) {
    sink.Clear();
    KeypadLetter(thread, KeypadKey::H2);
    EXPECT_EQ(thread.KeypadText, "#H2");
    EXPECT_EQ(thread.KeypadPos, 1);
    EXPECT_EQ(Display(), (std::vector<int>{15, 10, 10}));
    KeypadDigit(thread, 7);
    EXPECT_EQ(thread.KeypadText, "#H27");
    EXPECT_EQ(thread.KeypadPos, 2);
    EXPECT_EQ(Display(), (std::vector<int>{15, 7, 10}));
    KeypadLetter(thread, KeypadKey::U); // starts anew
    EXPECT_EQ(thread.KeypadText, "#U");
    EXPECT_EQ(Display(), (std::vector<int>{17, 10, 10}));
    EXPECT_TRUE(sink.Calls().empty()); // nothing goes to the command line before the third key
    EXPECT_THROW(KeypadDigit(thread, 12), RangeError);
}

} // namespace
} // namespace varex
