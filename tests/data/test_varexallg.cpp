/*
 * Probes the index checks of the layout tables at their edges: fixed tables, arrays inside records
 * and tables that grow must throw RangeError for an index outside their range instead of touching
 * neighbouring memory.
 */
#include "data/block_tab.h"
#include "data/melder_tab.h"
#include "data/schalter_tab.h"
#include "data/signal_tab.h"
#include "data/stellpult.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"

#include <gtest/gtest.h>

using namespace varex;

TEST(LayoutTables, FixedTablesHaveTheirRanges) {
    EXPECT_NO_THROW(BlockTab[1]);
    EXPECT_NO_THROW(BlockTab[600]);
    EXPECT_THROW(BlockTab[0], RangeError);
    EXPECT_THROW(BlockTab[601], RangeError);
    EXPECT_THROW(MelderTab[513], RangeError);
    EXPECT_THROW(WeichenTab[257], RangeError);
    EXPECT_THROW(StreckenTab[17], RangeError);
    EXPECT_THROW(ZugTab[401], RangeError);
    EXPECT_THROW(TrennTab[31], RangeError);
    // This table has a row 0, unlike BlockTab, whose first row is 1.
    EXPECT_NO_THROW(SchalterTab[0]);
    EXPECT_NO_THROW(SchalterTab[2512]);
    EXPECT_THROW(SchalterTab[2513], RangeError);
    EXPECT_THROW(SchalterTab[-1], RangeError);
}

TEST(LayoutTables, ArraysInsideRecordsAreChecked) {
    TvarexZug z{};
    z.Str[1] = -1;
    z.Str[5] = -1;
    EXPECT_THROW(z.Str[0], RangeError);
    EXPECT_THROW(z.Block[21], RangeError);
    TvarexStrasse s{};
    EXPECT_NO_THROW(s.Elemente[19]);
    EXPECT_THROW(s.Elemente[20], RangeError);
    EXPECT_THROW(s.Weiche[-1], RangeError);
    TvarexPult p{};
    EXPECT_NO_THROW(p.S[3][8]);
    // Both dimensions are checked: the first index is valid here, but the second does not start at
    // 0.
    EXPECT_THROW(p.S[1][0], RangeError);
    EXPECT_THROW(p.ZB[12], RangeError);
}

TEST(LayoutTables, GrowTableIndexCheckedAgainstLength) {
    GrowTable<TvarexSignal> t;
    EXPECT_THROW(t[0], RangeError);
    t.SetLength(2);
    // Length 2 gives rows 0 and 1, and a new row starts with Index 0.
    EXPECT_EQ(t[1].Index, 0);
    EXPECT_THROW(t[2], RangeError);
    // 32768 is one more than a signed 16-bit count can hold.
    EXPECT_THROW(t.SetLength(32768), RangeError);
}
