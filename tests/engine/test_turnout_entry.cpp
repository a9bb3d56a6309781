#include "engine/turnout_entry.h"

#include "data/strassen_tab.h"
#include "support/engine_layout.h"

#include <gtest/gtest.h>

namespace varex {
namespace {

TEST(TurnoutEntry, ReadsNumberLetterAndMark) {
    struct Case {
        const char* text;
        bool ok;
        int nummer;
        char letter;
        bool marked;
        bool left;
        bool onPath;
    };
    const Case cases[] = {
        {"12R", true, 12, 'R', false, false, true},
        {"12L", true, 12, 'L', false, true, true},
        {"12l", true, 12, 'l', false, true, false},
        {"12r", true, 12, 'r', false, false, false},
        {"12L1", true, 12, 'L', true, true, true},
        {"5L9", true, 5, 'L', true, true, true},
        {"7x", true, 7, 'x', false, false, false}, // any other letter: right, not on the path
        {"0L", true, 0, 'L', false, true, true},   // number 0: passed over by the callers
        {"-3R", true, -3, 'R', false, false, true},
        {" 12R", true, 12, 'R', false, false, true}, // leading blanks, as every number
        {"$1FR", true, 31, 'R', false, false, true}, // and "$" for hexadecimal
        {"$C", false, 0, 0, false, false, false},    // "$" alone is no number
        {"L", false, 0, 0, false, false, false},     // no number
        {"L1", false, 0, 0, false, false, false},
        {"1", false, 0, 0, false, false, false},
        {"12 R", false, 0, 0, false, false, false}, // a blank between number and letter
        {"12R ", false, 0, 0, false, false, false},
        {"12L0", false, 0, 0, false, false, false}, // 0 is no mark: "12L" is no number
        {"125", false, 0, 0, false, false, false},  // "2" is no letter
        {"12", false, 0, 0, false, false, false},
        {"", false, 0, 0, false, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        TTurnoutEntry e;
        ASSERT_EQ(ReadTurnoutEntry(c.text, e), c.ok);
        if (!c.ok) {
            continue;
        }
        EXPECT_EQ(e.Nummer, c.nummer);
        EXPECT_EQ(e.Letter, c.letter);
        EXPECT_EQ(e.Marked, c.marked);
        EXPECT_EQ(e.Left(), c.left);
        EXPECT_EQ(e.OnPath(), c.onPath);
        EXPECT_EQ(e.Flank(), c.letter == 'l' || c.letter == 'r');
    }
}

TEST(TurnoutEntry, CountEndsAtTheFirstEmptyEntry) {
    test::EngineLayout layout;
    TvarexStrasse& r = StrassenTab[layout.Route()];
    EXPECT_EQ(TurnoutEntryCount(r), 0);
    r.Weiche[0] = "3R";
    r.Weiche[1] = "5l";
    r.Weiche[3] = "7L";
    EXPECT_EQ(TurnoutEntryCount(r), 2);
    for (auto& w : r.Weiche) {
        w = "1R";
    }
    EXPECT_EQ(TurnoutEntryCount(r), 20);
}

} // namespace
} // namespace varex
