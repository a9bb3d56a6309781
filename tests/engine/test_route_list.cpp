#include "engine/route_list.h"

#include "data/block_tab.h"
#include "data/strassen_tab.h"
#include "data/zug_tab.h"
#include "engine/route_labels.h"
#include "platform/errors.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace varex {
namespace {

// Train 3 on routes 0 to 12; route r runs from block 10 + r to block 12 + r, forward. Blocks
// 10 to 30 are block-card blocks with their drive power on.
class RouteListTest : public test::EngineTest {
protected:
    RouteListTest() {
        ResetRouteLabels();
        CabTrain = 0;
        AdvancedRoute = -1;
        for (int r = 0; r <= 12; ++r) {
            TvarexStrasse& route = StrassenTab[layout.Route()];
            route.Von = static_cast<std::int16_t>(10 + r);
            route.Nach = static_cast<std::int16_t>(12 + r);
            route.VR = 1;
        }
        for (int b = 10; b <= 30; ++b) {
            hard.SetBlockDrive(b, true, 1, 5);
        }
        layout.Train(3);
        sink.Clear();
    }
    ~RouteListTest() override { CabTrain = 0; }

    TvarexZug& Train() { return ZugTab[3]; }
    void SetRoutes(std::array<int, 5> str) {
        for (int i = 1; i <= 5; ++i) {
            Train().Str[i] = static_cast<std::int16_t>(str[i - 1]);
        }
    }
    std::array<int, 5> Routes() {
        std::array<int, 5> str{};
        for (int i = 1; i <= 5; ++i) {
            str[i - 1] = Train().Str[i];
        }
        return str;
    }
    void SetBlocks(const std::vector<int>& blocks) {
        for (int i = 1; i <= 20; ++i) {
            Train().Block[i] = 0;
            Train().Korr[i] = static_cast<std::int16_t>(100 + i);
        }
        for (std::size_t i = 0; i < blocks.size(); ++i) {
            Train().Block[static_cast<int>(i) + 1] = static_cast<std::int16_t>(blocks[i]);
        }
    }
    std::vector<int> Blocks(int n = 20) {
        std::vector<int> blocks;
        for (int i = 1; i <= n; ++i) {
            blocks.push_back(Train().Block[i]);
        }
        return blocks;
    }
    bool Powered(int b) const { return hard.BlockEin[b] != 0; }
};

TEST_F(RouteListTest, RoutesMoveOn) {
    StrassenTab[9].Hp = 2;
    SetRoutes({7, 9, 12, -1, -1});
    AdvanceRouteList(7, 3, 19);
    EXPECT_EQ(Routes(), (std::array<int, 5>{9, 12, -1, -1, -1}));
    EXPECT_EQ(AdvancedRoute, 9);
    EXPECT_EQ(sink.StatusPanel(2), "9");
    EXPECT_EQ(Train().bHp2, 1);

    SetRoutes({7, -1, -1, 4, 4});
    AdvanceRouteList(7, 3, 19);
    EXPECT_EQ(Routes(), (std::array<int, 5>{-1, -1, -1, 4, 4}));
    EXPECT_EQ(AdvancedRoute, 9); // no route became the first
    EXPECT_EQ(Train().bHp2, 1);  // kept: no first route to take it from
}

TEST_F(RouteListTest, OnlyTheFirstRouteAdvances) {
    SetRoutes({7, 9, -1, -1, -1});
    SetBlocks({10, 11, 12});
    AdvanceRouteList(9, 3, 21);
    EXPECT_EQ(Routes(), (std::array<int, 5>{7, 9, -1, -1, -1}));
    EXPECT_EQ(Blocks(3), (std::vector<int>{10, 11, 12}));
    EXPECT_TRUE(Powered(10));
    EXPECT_TRUE(sink.Calls().empty());
}

TEST_F(RouteListTest, BlockListMovesOnToTheTarget) {
    // Route 0 (10 to 12) passed: blocks 10 and 11 lose their drive power; the list and its
    // corrections move up from the target; the entries behind the moved ones keep their values.
    BlockTab[12].vKorrV = 3;
    SetRoutes({0, -1, -1, -1, -1});
    SetBlocks({10, 11, 12, 13, 14});
    AdvanceRouteList(0, 3, 12);
    EXPECT_EQ(Blocks(5), (std::vector<int>{12, 13, 14, 0, 0}));
    EXPECT_FALSE(Powered(10));
    EXPECT_FALSE(Powered(11));
    EXPECT_EQ(hard.BlockDat[10] & 0xFC, 0); // off, direction 0, speed step 0
    EXPECT_TRUE(Powered(12));
    EXPECT_TRUE(Powered(13));
    EXPECT_EQ(Train().Korr[1], 3);   // the target's forward correction
    EXPECT_EQ(Train().Korr[2], 104); // moved up from entry 4
    EXPECT_EQ(Train().Korr[18], 120);
    EXPECT_EQ(Train().Korr[19], 119); // kept
    EXPECT_EQ(Train().Korr[20], 120);
}

TEST_F(RouteListTest, TargetNotInTheListChangesOnlyTheFirstEntry) {
    // Route 8 runs to block 20, which the list does not hold: every block of the list loses its
    // power, nothing moves, entry 1 becomes 20.
    SetRoutes({8, -1, -1, -1, -1});
    SetBlocks({10, 11, 12, 13, 14});
    AdvanceRouteList(8, 3, 20);
    EXPECT_EQ(Blocks(6), (std::vector<int>{20, 11, 12, 13, 14, 0}));
    for (int b = 10; b <= 14; ++b) {
        EXPECT_FALSE(Powered(b)) << b;
    }
    EXPECT_TRUE(Powered(20));
}

TEST_F(RouteListTest, MainAndAuxiliaryBlocksKeepTheirPowerWhileInUse) {
    // Block 11 still has a train in one of its auxiliary blocks; auxiliary block 205 is the
    // main block of the target block; auxiliary block 203 (main block 13) is left; a negative
    // entry (direction change) is passed over.
    hard.HBlockAnzahl = 10;
    BlockTab[11].HBzug = 5;
    BlockTab[203].HBlock = 13;
    BlockTab[205].HBlock = 15;
    BlockTab[12].HBlock = 205;
    for (int h : {3, 5}) {
        hard.SetBlockSection(h, true);
    }
    SetRoutes({0, -1, -1, -1, -1});
    SetBlocks({10, 11, -1, 203, 205, 12});
    AdvanceRouteList(0, 3, 12);
    EXPECT_FALSE(Powered(10));
    EXPECT_TRUE(Powered(11));        // its auxiliary block holds a train
    EXPECT_EQ(hard.HBlockEin[3], 0); // auxiliary 203 left: its section off ...
    EXPECT_FALSE(Powered(13));       // ... and its main block's drive
    EXPECT_EQ(hard.HBlockEin[5], 1); // 205 feeds the target block
    EXPECT_FALSE(Powered(15));       // its main block's drive goes off all the same
    EXPECT_EQ(Blocks(2), (std::vector<int>{12, 0}));
}

TEST_F(RouteListTest, MainBlockChainAboveTheBlockCardsIsPassedOver) {
    // A chain of main blocks that is still above 200 after two hops names no block card: that
    // entry's drive stays, the walk goes on with the next entry.
    hard.HBlockAnzahl = 10;
    BlockTab[206].HBlock = 207;
    BlockTab[207].HBlock = 208;
    SetRoutes({0, -1, -1, -1, -1});
    SetBlocks({206, 11, 12});
    AdvanceRouteList(0, 3, 12);
    EXPECT_EQ(hard.HBlockEin[6], 0);
    EXPECT_EQ(hard.HBlockEin[7], 0);
    EXPECT_FALSE(Powered(11));
    EXPECT_EQ(Blocks(1), std::vector<int>{12});
}

TEST_F(RouteListTest, StopPoints) {
    // Target 12 has no forward stop-point detector: the train stops by the block itself; the
    // next route's target 14 has both; a short train in a block with short-train detectors
    // takes those; a pseudo block never is a stop block.
    hard.HBlockAnzahl = 10;
    BlockTab[12].BPv = 31;
    BlockTab[14].BPv = 41;
    BlockTab[14].HPv = 42;
    SetRoutes({0, -1, -1, -1, -1});
    AdvanceRouteList(0, 3, 12);
    // No further route: both directions from the passed route's target.
    EXPECT_EQ(Train().BremsV, 31);
    EXPECT_EQ(Train().HaltV, 0);
    EXPECT_EQ(Train().HaltBV, 12);
    EXPECT_EQ(Train().HaltBR, 12);

    SetRoutes({0, 2, -1, -1, -1});
    AdvanceRouteList(0, 3, 12);
    EXPECT_EQ(Train().BremsV, 41);
    EXPECT_EQ(Train().HaltV, 42);
    EXPECT_EQ(Train().HaltBV, 0);

    Train().bKU = 1;
    BlockTab[14].KUvs = 1;
    BlockTab[14].BPvK = 43;
    BlockTab[14].HPvK = 44;
    ApplyStopPoints(3, 14, 1);
    EXPECT_EQ(Train().BremsV, 43);
    EXPECT_EQ(Train().HaltV, 44);
    ApplyStopPoints(3, 14, 2); // backward: none
    EXPECT_EQ(Train().HaltBR, 14);

    ApplyStopPoints(3, 300, 1); // a pseudo block without detectors
    EXPECT_EQ(Train().HaltBV, 0);
    ApplyStopPoints(3, 210, 1); // an auxiliary block without detectors
    EXPECT_EQ(Train().HaltBV, 210);
}

TEST_F(RouteListTest, CabLabelsOnlyForTheCabTrain) {
    BlockTab[12].HPv = 7;
    SetRoutes({0, 2, 5, -1, -1});
    SetBlocks({10, 11, 12, -1, 13, 14});
    AdvanceRouteList(0, 3, 12);
    EXPECT_TRUE(sink.Text(PanelControl::ZugF1).empty()); // not the cab's train
    EXPECT_FALSE(sink.Has("ZugF1 text=2"));

    CabTrain = 3;
    sink.Clear();
    SetRoutes({0, 2, 5, -1, -1});
    SetBlocks({10, 11, 12, -1, 13, 14});
    AdvanceRouteList(0, 3, 12);
    // Block -1 (a direction change) is shown as its number, 0 and route -1 as empty; the stop
    // data forward from the next route's target 14 (no detectors: stop block 14).
    const std::vector<std::string> expected = {
        "FstFolgeLabels[0] text=12",
        "FstFolgeLabels[1] text=-1",
        "FstFolgeLabels[2] text=13",
        "FstFolgeLabels[3] text=14",
        "FstFolgeLabels[4] text=",
        "FstFolgeLabels[5] text=",
        "FstFolgeLabels[6] text=",
        "ZugF1 text=2",
        "ZugF2 text=5",
        "ZugF3 text=",
        "zugHpR text=",
        "zugBpR text=",
        "zugBR text=",
        "zugBV text=14",
        "zugBpV text=",
        "zugHpV text=",
    };
    std::vector<std::string> labels;
    for (const std::string& call : sink.Calls()) {
        if (call.rfind("StatBar", 0) != 0) {
            labels.push_back(call);
        }
    }
    EXPECT_EQ(labels, expected);
    EXPECT_EQ(CabLabel(PanelControl::ZugF1), "2");
}

TEST_F(RouteListTest, RouteDeletionFromTheCabWhileOperationIsOff) {
    // The cab's "Fahrstrasse löschen" calls it on the GUI thread, also with no control thread.
    CloseCommandLists();
    SetRoutes({4, -1, -1, -1, -1});
    SetBlocks({14, 15, 16});
    AdvanceRouteList(4, 3, 16, 14);
    EXPECT_EQ(Routes(), (std::array<int, 5>{-1, -1, -1, -1, -1}));
    EXPECT_EQ(Blocks(2), (std::vector<int>{16, 0}));
    EXPECT_FALSE(Powered(14));
}

TEST_F(RouteListTest, NumbersOutsideTheirTablesChangeNothing) {
    SetRoutes({0, 2, -1, -1, -1});
    SetBlocks({10, 11, 12});
    EXPECT_THROW(AdvanceRouteList(0, 3, 601), RangeError);
    EXPECT_THROW(AdvanceRouteList(0, 401, 12), RangeError);
    StrassenTab[2].Nach = 0;
    EXPECT_THROW(AdvanceRouteList(0, 3, 12), RangeError);
    EXPECT_EQ(Routes(), (std::array<int, 5>{0, 2, -1, -1, -1}));
    EXPECT_TRUE(Powered(10));
}

} // namespace
} // namespace varex
