#include "engine/short_circuits.h"

#include "data/block_tab.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace varex {
namespace {

class ShortCircuitTest : public test::EngineTest {
protected:
    ShortCircuitTest() {
        hard.InitHardware();
        hard.BlockAnzahl = 8;
        hard.EinDatenBytes = 32;
    }
    int Count(const std::string& line) const {
        const auto calls = sink.Calls();
        return static_cast<int>(std::count(calls.begin(), calls.end(), line));
    }
};

TEST_F(ShortCircuitTest, ListsSwitchesOffAndSoundsOnlyOnAChange) {
    hard.SetBlockDrive(3, true, 1, 9);
    hard.SetBlockSection(5, true); // auxiliary section of block 3
    BlockTab[3].ZugRi = 2;
    hard.BlockEin[7] = 1; // output byte 0: listed, not written
    board.SetBlockShort(3);
    board.SetBlockShort(7);
    CheckShortCircuits();
    EXPECT_EQ(sink.Text(PanelControl::lbErr), " KZ3 KZ7");
    EXPECT_EQ(Count("sound err1.wav"), 1);
    EXPECT_EQ(hard.BlockDat[3], 0x05); // drive off, speed 0, direction bit, section kept
    EXPECT_EQ(hard.BlockEin[3], 0);
    EXPECT_EQ(hard.BlockEin[7], 1);
    EXPECT_EQ(hard.BlockDat[7], 0);

    sink.Clear();
    CheckShortCircuits(); // the same list: nothing shown, nothing played
    EXPECT_TRUE(sink.Calls().empty());

    board.SetBlockShort(7, false);
    CheckShortCircuits();
    EXPECT_EQ(sink.Calls(), (std::vector<std::string>{"lbErr text= KZ3", "sound err1.wav"}));

    sink.Clear();
    board.SetBlockShort(3, false);
    CheckShortCircuits(); // cleared: the caption empties without a sound
    EXPECT_EQ(sink.Calls(), std::vector<std::string>{"lbErr text="});
}

TEST_F(ShortCircuitTest, SimulatedInputsListNothing) {
    board.SetBlockShort(2);
    ShortCircuitList = " KZ2";
    HardwareAktiv = 0;
    CheckShortCircuits();
    EXPECT_EQ(sink.Calls(), std::vector<std::string>{"lbErr text="});
    EXPECT_EQ(hard.BlockKZ[2], 0); // the inputs were not read
}

} // namespace
} // namespace varex
