// The train-movement simulation's step on the hardware component's occupancy images.
#include "engine/train_simulation.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/strassen_tab.h"
#include "data/zug_tab.h"
#include "support/emulated_board.h"
#include "support/engine_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex {
namespace {

using test::EngineLayout;
using test::SetElement;

class TrainSimulationTest : public ::testing::Test {
protected:
    TrainSimulationTest() {
        hard.HBlockAnzahl = 20;
        // Block 1: stop detectors 11 forward, 12 backward; brake detectors 13, 14.
        Detectors(layout.Block(1), 11, 12, 13, 14).ZugRi = 1;
        // Auxiliary block 215: 21, 22, 23, 24.
        Detectors(layout.Block(215), 21, 22, 23, 24).ZugRi = 1;
        TvarexZug& z = layout.Train(7);
        z.Block[1] = 1;
        z.Min = 10;
        z.Vist = 50;
        z.RiIst = 1;
    }

    static TvarexBlock& Detectors(TvarexBlock& b, int hpv, int hpr, int bpv, int bpr) {
        b.HPv = static_cast<std::int16_t>(hpv);
        b.HPr = static_cast<std::int16_t>(hpr);
        b.BPv = static_cast<std::int16_t>(bpv);
        b.BPr = static_cast<std::int16_t>(bpr);
        return b;
    }

    TvarexZug& Train() { return ZugTab[7]; }

    // A route from block 1 to target, its elements the given (number, kind) pairs.
    int Route(int target, const std::vector<std::pair<int, const char*>>& elements) {
        const int r = layout.Route();
        TvarexStrasse& route = StrassenTab[r];
        route.Von = 1;
        route.Nach = static_cast<std::int16_t>(target);
        int k = 0;
        for (const auto& [num, typ] : elements) {
            SetElement(route, k++, num, typ);
        }
        return r;
    }

    // A track with its block link and detector; returns its index.
    int Track(int block, int melder) {
        const int t = layout.Track();
        GleisTab[t].Block = static_cast<std::int16_t>(block);
        GleisTab[t].Melder = static_cast<std::int16_t>(melder);
        return t;
    }

    // The occupied inputs: "B1" block, "H15" auxiliary block, "M12" detector.
    std::string Occupied() const {
        std::string s;
        auto add = [&s](const std::string& item) { s += (s.empty() ? "" : " ") + item; };
        for (int n = 1; n <= 200; ++n) {
            if (hard.BlockMel[n] != 0) {
                add("B" + std::to_string(n));
            }
        }
        for (int n = 1; n <= 256; ++n) {
            if (hard.HBlockMel[n] != 0) {
                add("H" + std::to_string(n));
            }
        }
        for (int n = 0; n <= 512; ++n) {
            if (hard.MelderBelegt[n] != 0) {
                add("M" + std::to_string(n));
            }
        }
        return s;
    }

    // The occupied inputs after each of the steps.
    std::vector<std::string> Steps(int count) {
        std::vector<std::string> seen;
        for (int i = 0; i < count; ++i) {
            sim.Step();
            seen.push_back(Occupied());
        }
        return seen;
    }

    test::EmulatedHardware emulated;
    TvarexHard& hard = emulated.hard;
    EngineLayout layout;
    TTrainSimulation sim{&hard};
};

// Through block 1 forward, along the route over a plain track into auxiliary block 215, and
// on along the next route: each input stays occupied one step after the next one was set.
TEST_F(TrainSimulationTest, WalksThroughItsBlockAndAlongItsRouteIntoTheNext) {
    Train().Str[1] = static_cast<std::int16_t>(Route(215, {{Track(0, 30), "G"}}));
    const int next = Route(2, {{Track(0, 31), "G"}});
    sim.Start(7);
    const std::vector<std::string> intoNext = {
        "M12",     // backward stop detector
        "M12",     // freeing step: the input just set stays
        "M12 M14", // backward brake detector
        "M14",     //
        "B1 M14",  // the block
        "B1",      //
        "B1 M13",  // forward brake detector
        "M13",     //
        "M11 M13", // forward stop detector: block passed, the route taken
        "M11",     //
        "M11 M30", // the track's detector
        "M30",     //
        "M30",     // the route's end: block 215 is next
    };
    EXPECT_EQ(Steps(static_cast<int>(intoNext.size())), intoNext);
    EXPECT_EQ(sim.SimNeu.Block, 215);
    Train().Str[1] = static_cast<std::int16_t>(next);
    const std::vector<std::string> throughNext = {
        "M22 M30", // block 215 from its backward stop detector on
        "M22",     //
        "M22 M24", //
        "M24",     //
        "H15 M24", // auxiliary block 15
        "H15",     //
        "H15 M23", //
        "M23",     //
        "M21 M23", // the stop detector; the next route's first element waits a step
        "M21",     //
        "M21 M31", //
        "M31",     //
    };
    EXPECT_EQ(Steps(static_cast<int>(throughNext.size())), throughNext);
    EXPECT_EQ(sim.SimStrasse, next);
    EXPECT_EQ(sim.SimElement, 0);
}

TEST_F(TrainSimulationTest, ATrainAtItsMinimumSpeedIsNotMoved) {
    Train().Vist = Train().Min;
    sim.Start(7);
    EXPECT_EQ(sim.Step(), SimStepResult::Idle);
    EXPECT_EQ(sim.Step(), SimStepResult::Idle);
    EXPECT_EQ(Occupied(), "");
    Train().Vist = static_cast<std::int16_t>(Train().Min + 1);
    EXPECT_EQ(sim.Step(), SimStepResult::Moved);
    EXPECT_EQ(Occupied(), "M12");
}

// A detector that is brake detector at one end and stop detector at the other is occupied
// once, on the far side.
TEST_F(TrainSimulationTest, ADetectorServingBothEndsIsOccupiedOnTheFarSide) {
    BlockTab[1].BPr = BlockTab[1].HPv;
    sim.Start(7);
    std::vector<std::string> set;
    for (int i = 0; i < 12; ++i) {
        if (sim.Step() == SimStepResult::Moved) {
            set.push_back(std::to_string(sim.SimNeu.Art) + "/" + std::to_string(sim.SimNeu.Nummer) +
                          " step " + std::to_string(sim.SimNeu.Schritt));
        }
    }
    EXPECT_EQ(
        set, (std::vector<std::string>{"3/12 step 1", "1/1 step 3", "3/13 step 4", "3/11 step 5"}));
}

TEST_F(TrainSimulationTest, ABlockWithoutDetectorsSetsOnlyItself) {
    Detectors(BlockTab[1], 0, 0, 0, 0);
    sim.Start(7);
    std::vector<SimStepResult> results;
    for (int i = 0; i < 6; ++i) {
        results.push_back(sim.Step());
        EXPECT_EQ(Occupied(), i < 2 ? "" : "B1") << i;
    }
    using R = SimStepResult;
    EXPECT_EQ(results, (std::vector<R>{R::Idle, R::Idle, R::Moved, R::Freed, R::Idle, R::Idle}));
    EXPECT_EQ(sim.SimPhase, 5);
}

// A train that stopped at the forward stop detector and turned goes back through its block.
TEST_F(TrainSimulationTest, AfterTurningThePassageGoesOnMirrored) {
    sim.Start(7);
    Steps(10);
    ASSERT_EQ(Occupied(), "M11");
    ASSERT_EQ(sim.SimNeu.Schritt, 5);
    Train().RiIst = 2;
    BlockTab[1].ZugRi = 2;
    EXPECT_EQ(sim.Step(), SimStepResult::Idle); // no route: the phase mirrored, 5 gives 1
    EXPECT_EQ(sim.SimPhase, 1);
    EXPECT_EQ(Steps(8), (std::vector<std::string>{"M11 M13", "M13", "B1 M13", "B1", "B1 M14", "M14",
                                                  "M12 M14", "M12"}));
}

TEST_F(TrainSimulationTest, MirrorPhases) {
    const int expected[] = {0, 5, 4, 3, 2, 1, 0};
    for (int schritt = 0; schritt <= 6; ++schritt) {
        EXPECT_EQ(TTrainSimulation::MirrorPhase(schritt), expected[schritt]) << schritt;
    }
    EXPECT_EQ(TTrainSimulation::MirrorPhase(-1), 0);
}

// The input set last is never freed: a detector and a block of the same number are two inputs.
TEST_F(TrainSimulationTest, FreesTheDetectorOfTheBlocksNumber) {
    Detectors(BlockTab[1], 0, 0, 0, 1);
    sim.Start(7);
    EXPECT_EQ(Steps(4), (std::vector<std::string>{"", "M1", "M1", "B1 M1"}));
    EXPECT_EQ(Steps(1), std::vector<std::string>{"B1"});
}

// A route whose 20 elements are all used ends in its target block.
TEST_F(TrainSimulationTest, ARouteOfTwentyElementsEndsInItsTarget) {
    const int linked = Track(1, 0);
    std::vector<std::pair<int, const char*>> elements(20, {linked, "G"});
    Train().Str[1] = static_cast<std::int16_t>(Route(215, elements));
    sim.Start(7);
    Steps(10); // through block 1
    ASSERT_EQ(sim.SimStrasse, Train().Str[1]);
    for (int k = 0; k < 20; ++k) {
        EXPECT_EQ(sim.Step(), SimStepResult::Idle);
        EXPECT_EQ(sim.SimElement, k);
    }
    EXPECT_EQ(sim.Step(), SimStepResult::Idle);
    EXPECT_EQ(sim.SimNeu.Block, 215);
    EXPECT_EQ(sim.SimElement, -1);
    EXPECT_EQ(sim.Step(), SimStepResult::Moved);
    EXPECT_EQ(Occupied(), "M11 M22");
}

// Tracks with neither block nor a detector are passed over; detectors of tracks linked to a
// block and of level crossings are occupied but not followed.
TEST_F(TrainSimulationTest, RouteElementsWithoutInputs) {
    const int crossing = layout.Crossing();
    BahnUGTab[crossing].Block = 0;
    BahnUGTab[crossing].Melder = 40;
    Train().Str[1] = static_cast<std::int16_t>(Route(215, {{Track(0, 0), "G"},
                                                           {Track(0, -1), "G"},
                                                           {Track(0, 600), "G"},
                                                           {Track(1, 31), "G"},
                                                           {crossing, "U"},
                                                           {99, "G"},
                                                           {99, "U"},
                                                           {5, "X"}}));
    sim.Start(7);
    Steps(10);
    ASSERT_EQ(Occupied(), "M11");
    for (int k = 0; k < 8; ++k) {
        sim.Step();
        EXPECT_FALSE(sim.SimGesetzt) << k;
        EXPECT_EQ(sim.SimNeu.Nummer, 11) << k;
    }
    EXPECT_EQ(Occupied(), "M11 M31 M40");
    EXPECT_EQ(sim.SimNeu.Block, 0); // the crossing's block
    sim.Step();                     // the route's end
    EXPECT_EQ(sim.SimNeu.Block, 215);
}

// Without a route the train waits at the block end, and goes on once it has one.
TEST_F(TrainSimulationTest, WaitsForARoute) {
    const int r = Route(215, {});
    sim.Start(7);
    Steps(10);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sim.Step(), SimStepResult::Idle);
    }
    Train().Str[1] = 57; // a route the table does not hold
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(sim.Step(), SimStepResult::Idle);
    }
    Train().Str[1] = static_cast<std::int16_t>(r);
    EXPECT_EQ(sim.Step(), SimStepResult::Idle); // the route's end at once
    EXPECT_EQ(sim.Step(), SimStepResult::Moved);
    EXPECT_EQ(Occupied(), "M11 M22");
    Train().Str[1] = -1; // the route released while the train drives: it goes on in its block
    EXPECT_EQ(Steps(4), (std::vector<std::string>{"M22", "M22 M24", "M24", "H15 M24"}));
}

TEST_F(TrainSimulationTest, StopsOnNumbersOutsideTheTables) {
    struct Case {
        const char* name;
        int train;
        int block;
        const char* message;
    } cases[] = {
        {"train above 400", 401, 1, "Zugsimulation beendet: Zug 401 gibt es nicht (1 bis 400)"},
        {"train in no block", 7, 0, "Zugsimulation beendet: Zug 7 steht in keinem Block"},
        {"block above 600", 7, 601, "Zugsimulation beendet: Block 601 gibt es nicht (1 bis 600)"},
    };
    for (const Case& c : cases) {
        Train().Block[1] = static_cast<std::int16_t>(c.block);
        sim.Start(c.train);
        EXPECT_EQ(sim.Step(), SimStepResult::Stopped) << c.name;
        EXPECT_EQ(sim.Message(), c.message) << c.name;
        EXPECT_EQ(sim.SimZug, 0) << c.name;
        EXPECT_EQ(sim.Step(), SimStepResult::Idle) << c.name;
        EXPECT_EQ(Occupied(), "") << c.name;
    }
}

TEST_F(TrainSimulationTest, StopsAtARouteWithoutTarget) {
    Train().Str[1] = static_cast<std::int16_t>(Route(0, {}));
    sim.Start(7);
    Steps(10);
    EXPECT_EQ(sim.Step(), SimStepResult::Idle); // the route's end: block 0 next
    EXPECT_EQ(sim.Step(), SimStepResult::Stopped);
    EXPECT_EQ(sim.Message(), "Zugsimulation beendet: Block 0 gibt es nicht (1 bis 600)");
}

// "Setzen" again starts the block's passage anew without freeing what is occupied.
TEST_F(TrainSimulationTest, StartingAgainKeepsTheOccupancy) {
    sim.Start(7);
    Steps(5);
    ASSERT_EQ(Occupied(), "B1 M14");
    sim.Start(7);
    EXPECT_EQ(sim.SimAlt.Nummer, 14);
    EXPECT_EQ(Steps(2), (std::vector<std::string>{"B1 M12 M14", "B1 M12 M14"}));
}

} // namespace
} // namespace varex
