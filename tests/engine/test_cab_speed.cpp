#include "engine/cab_speed.h"

#include "data/stellpult.h"
#include "data/zug_tab.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <string>

namespace varex {
namespace {

// Train 4 in the cab: Min 200, Max 1200 (coarse step 66, fine step 40), the slider at 0.
class CabSpeedTest : public test::EngineTest {
protected:
    CabSpeedTest() : zug(layout.Train(4)) {
        CabTrain = 4;
        hard.Led1Anzahl = 100;
    }
    std::string Slider() const { return sink.State("ZugTempoSoll position"); }

    TvarexZug& zug;
};

TEST_F(CabSpeedTest, StepsAndSpeedsOfTheRange) {
    EXPECT_EQ(SpeedOfStep(4, 0), 200);
    EXPECT_EQ(SpeedOfStep(4, 1), 266);
    EXPECT_EQ(SpeedOfStep(4, 15), 1200);
    EXPECT_THROW(SpeedOfStep(4, 16), RangeError);
    EXPECT_EQ(SpeedPercent(4, 700), 50);
    EXPECT_EQ(SpeedPercent(4, 100), 0);
    EXPECT_EQ(SpeedPercent(4, 1500), 100);
}

TEST_F(CabSpeedTest, IncrementsLimitsAndTheSliderGrid) {
    struct Case {
        const char* name;
        int vsoll;
        int slider; // where the slider stood before
        void (*op)();
        int after;    // Vsoll after the operation
        int position; // the slider afterwards
    };
    const Case cases[] = {
        {"coarse plus to the limit", 1180, 98, [] { TempoPlus(kTempoCoarse); }, 1200, 100},
        {"coarse minus to Min", 230, 3, [] { TempoMinus(kTempoCoarse); }, 200, 0},
        {"fine plus", 700, 50, [] { TempoPlus(kTempoFine); }, 740, 54},
        {"fine minus", 700, 50, [] { TempoMinus(kTempoFine); }, 660, 46},
        // the slider moves from 0 to 6: its handler puts the speed on the grid
        {"speed key 1, slider elsewhere", 500, 0, [] { TempoVT(1); }, 260, 6},
        // the slider already shows 6: the exact step speed stays
        {"speed key 1, slider there", 500, 6, [] { TempoVT(1); }, 266, 6},
        {"speed key 0", 900, 70, [] { TempoVT(0); }, 200, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zug.Vsoll = static_cast<std::int16_t>(c.vsoll);
        CabSliderValue = c.slider;
        c.op();
        EXPECT_EQ(zug.Vsoll, c.after);
        EXPECT_EQ(CabSliderValue.load(), c.position);
    }
    EXPECT_EQ(Slider(), "0");
}

TEST_F(CabSpeedTest, SliderSnapsToMinAndLeavesInactiveTrains) {
    zug.Max = 1000; // range 800: one percent is 8
    SetCabSlider(1);
    EXPECT_EQ(zug.Vsoll, 200); // 208 is less than Min + 9
    SetCabSlider(2);
    EXPECT_EQ(zug.Vsoll, 216);
    SetCabSlider(150);
    EXPECT_EQ(CabSliderValue.load(), 100);
    EXPECT_EQ(zug.Vsoll, 1000);
    EXPECT_EQ(TraceText, "Sub - ZugTempoSollChange (Tolvane) - Ende");
    sink.Clear();
    SetCabSlider(100); // unchanged: nothing at all
    EXPECT_TRUE(sink.Calls().empty());

    zug.InAkt = 1;
    SetCabSlider(40);
    EXPECT_EQ(Slider(), "40");
    EXPECT_EQ(zug.Vsoll, 1000);
}

TEST_F(CabSpeedTest, NoTrainOrNoRange) {
    CabTrain = 0;
    zug.Vsoll = 500;
    TempoPlus(kTempoCoarse);
    TempoVT(3);
    EXPECT_EQ(zug.Vsoll, 500);
    EXPECT_TRUE(sink.Calls().empty());

    // Max not above Min: the speed changes, the slider keeps its place
    CabTrain = 4;
    zug.Min = 300;
    zug.Max = 300;
    zug.Vsoll = 300;
    TempoPlus(kTempoCoarse);
    TempoVT(7);
    EXPECT_EQ(zug.Vsoll, 300);
    EXPECT_TRUE(sink.Calls().empty());
    EXPECT_EQ(SpeedPercent(4, 301), 100);
    EXPECT_EQ(SpeedPercent(4, 300), 0);
}

TEST_F(CabSpeedTest, GeneralStopKeyPressedTwice) {
    Stellpult.LGHalt = 7;
    GeneralStop = false;
    hard.SetBlockDrive(3, true, 1, 9);
    GeneralStopKey();
    EXPECT_TRUE(GeneralStop.load());
    EXPECT_EQ(sink.State("btnNotHalt down"), "1");
    EXPECT_EQ(sink.State("btnNotHalt font"), "red");
    EXPECT_EQ(hard.Led1Dat[7], 1);
    EXPECT_EQ(hard.BlockDat[3], 0);

    hard.SetBlockDrive(3, true, 1, 9);
    GeneralStopKey(); // the handler switches the blocks off before the stop is released
    EXPECT_FALSE(GeneralStop.load());
    EXPECT_EQ(hard.BlockDat[3], 0);
    EXPECT_EQ(sink.State("btnNotHalt down"), "0");
    EXPECT_EQ(sink.State("btnNotHalt font"), "green");
    EXPECT_EQ(hard.Led1Dat[7], 0);
}

} // namespace
} // namespace varex
