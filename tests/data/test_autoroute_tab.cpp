#include "data/autoroute_tab.h"

#include <gtest/gtest.h>

#include <vector>

using namespace varex;

namespace {

struct Lookup {
    const char* what;
    int zug, block;
    bool forward;
    int run;
};

} // namespace

TEST(AutoRouteTab, FirstApplyingRowWithARunWins) {
    const std::vector<TAutoRouteZeile> rows = {
        {"5", "12", "", "90020"},      // no forward run: the walk goes on
        {"999", "12", "90001", "80"},  // any train in block 12
        {"5", "12", "90002", "90003"}, // behind the row for any train
        {"007", "0014", "90007", ""},  // numbers as numbers
        {"8", "15", "89999", ""},      // below 90000
        {"8", "15", "90008", ""},      // never reached: the row above ends the walk
        {"9", "16", "abc", "90009"},   // no number counts as empty
        {"9", "16", "90010", ""},
        {"x", "17", "90011", ""}, // a train cell that is no number applies to no train
    };
    const Lookup cases[] = {
        {"999 applies to every train", 3, 12, true, 90001},
        {"empty cell does not end the walk", 5, 12, true, 90001},
        {"backward of the first applying row", 5, 12, false, 90020},
        {"below 90000 found first: refused", 6, 12, false, 0},
        {"007 is train 7, 0014 block 14", 7, 14, true, 90007},
        {"no run in that direction", 7, 14, false, 0},
        {"first number below 90000 refuses", 8, 15, true, 0},
        {"a text is no run", 9, 16, true, 90010},
        {"no row for the block", 5, 99, true, 0},
        {"no number as train", 1, 17, true, 0},
    };
    for (const Lookup& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(FindAutoRoute(rows, c.zug, c.block, c.forward), c.run);
    }
    EXPECT_EQ(FindAutoRoute({}, 5, 12, true), 0);
}

TEST(AutoRouteTab, TheTableIsWhatTheWindowSet) {
    SetAutoRouteZeilen({{"999", "3", "90100", "90101"}});
    EXPECT_EQ(AutoRouteZeilen().size(), 1u);
    EXPECT_EQ(FindAutoRoute(12, 3, false), 90101);
    SetAutoRouteZeilen({});
    EXPECT_EQ(FindAutoRoute(12, 3, false), 0);
}
