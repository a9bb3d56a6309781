#include "engine/drive.h"

#include "data/block_tab.h"
#include "data/signal_tab.h"
#include "data/stellpult.h"
#include "data/strassen_tab.h"
#include "data/train_hold.h"
#include "data/zug_tab.h"
#include "engine/vaction.h"
#include "support/engine_test.h"
#include "symbols/hauptgleis.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex {
namespace {

class DriveTest : public test::EngineTest {
protected:
    DriveTest() {
        hard.BlockAnzahl = 20;
        hard.HBlockAnzahl = 8;
        DriveStart(thread);
    }

    // Train z standing in block ort, forward, free to go: listed, its block occupied and its
    // own, no stop, brake or hold mark; Min 200, Max 1200.
    TvarexZug& Train(int z, int ort) {
        TvarexZug& t = layout.Train(z);
        layout.Block(ort).Stat = 1;
        BlockTab[ort].Zug = static_cast<std::int16_t>(z);
        t.Ort = static_cast<std::int16_t>(ort);
        t.Block[1] = static_cast<std::int16_t>(ort);
        t.RiIst = 1;
        t.RiSoll = 1;
        t.bStop = 0;
        t.bBrems = 0;
        t.bHalt = 0;
        TrainList.push_back(z);
        return t;
    }
    // Train z moving at speed v (its target too, so that no ramp changes it).
    TvarexZug& Moving(int z, int ort, int v) {
        TvarexZug& t = Train(z, ort);
        t.Vist = static_cast<std::int16_t>(v);
        t.Vsoll = static_cast<std::int16_t>(v);
        return t;
    }
    void Stage(std::int64_t elapsed = 20) { DriveStage(thread, elapsed); }
    int StepOf(int block) const { return hard.BlockDat[block] >> 4; }
    bool PowerOf(int block) const { return (hard.BlockDat[block] & 0x08) != 0; }

    trdAction thread{hard};
};

TEST_F(DriveTest, SpeedStepTable) {
    struct Row {
        int sp, y, step, fine;
    };
    const Row rows[] = {{0, 74, 1, 7},      {100, 116, 2, 3},   {200, 168, 3, 0},
                        {500, 378, 5, 5},   {1000, 915, 12, 3}, {1200, 1196, 15, 7},
                        {1500, 1686, 15, 0}};
    for (const Row& r : rows) {
        const TSpeedStep s = SpeedStepOf(r.sp);
        EXPECT_EQ(s.step, r.step) << "sp " << r.sp;
        EXPECT_EQ(s.fine, r.fine) << "sp " << r.sp;
    }
}

TEST_F(DriveTest, BlockGetsTheDitheredStepOverTheEightDriveSteps) {
    struct Case {
        int sp;
        std::vector<int> steps; // per drive step 0 .. 7; -1: off
    };
    const Case cases[] = {
        {0, {-1, -1, -1, -1, -1, -1, -1, -1}},
        {200, {2, 2, 2, 2, 2, 2, 2, 2}},
        {1000, {12, 12, 12, 11, 11, 11, 11, 11}},
        {1500, {14, 14, 14, 14, 14, 14, 14, 14}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.sp);
        TvarexZug& t = Moving(3, 5, c.sp);
        t.Min = 0; // the drive value is the actual speed itself
        t.Max = 1500;
        for (int step = 0; step < 8; ++step) {
            thread.DriveStep = static_cast<std::int16_t>(step);
            Stage();
            const int expected = c.steps[static_cast<std::size_t>(step)];
            EXPECT_EQ(PowerOf(5), expected >= 0) << "drive step " << step;
            EXPECT_EQ(StepOf(5), expected >= 0 ? expected : 0) << "drive step " << step;
            EXPECT_EQ(t.Vist, c.sp);
        }
        EXPECT_EQ(t.bHalt, c.sp == 0 ? 1 : 0);
        EXPECT_EQ(sink.State("grdZug[3,2]"), c.sp == 0 ? " " : "x");
        EXPECT_EQ(sink.State("grdZug[3,1]"), "005");
        SetTrainList({});
    }
}

// The block column is written when the train's block changes, and again after the window has
// rebuilt its list; in between it is not sent again.
TEST_F(DriveTest, BlockCellWrittenOnChangeAndAfterTheListIsRebuilt) {
    TvarexZug& t = Moving(3, 5, 600);
    layout.Block(7);
    t.Block[2] = 7;
    Stage();
    Stage();
    EXPECT_EQ(sink.Count("grdZug[3,1]=005"), 1);
    BlockTab[7].Stat = 1; // the train's head enters block 7
    Stage();
    Stage();
    EXPECT_EQ(sink.Count("grdZug[3,1]=007"), 1);
    SetTrainList({3});
    Stage();
    EXPECT_EQ(sink.Count("grdZug[3,1]=007"), 2);
    DriveStart(thread); // a new start forgets what was shown
    Stage();
    EXPECT_EQ(sink.Count("grdZug[3,1]=007"), 3);
}

// The drive mark (column 2) is kept per train as its row shows it: written when it changes, and
// again after the window has rebuilt its list or a new start, with the same mark; a train at rest
// is passed over and keeps the mark its row shows; the window's dropping of the row forgets it.
TEST_F(DriveTest, TheDriveMarkIsKeptAsTheRowShowsIt) {
    TrainMarks[3] = '\0';
    TvarexZug& t = Moving(3, 5, 600);
    EXPECT_EQ(TrainMarkText(3), "") << "nothing written yet";
    Stage();
    Stage();
    EXPECT_EQ(sink.Count("grdZug[3,2]=x"), 1);
    EXPECT_EQ(TrainMarkText(3), "x");
    SetTrainList({3});
    Stage();
    EXPECT_EQ(sink.Count("grdZug[3,2]=x"), 2) << "written again into the rebuilt list";
    // At rest (held at the minimum): the stage passes the train's blocks over.
    t.Vist = t.Min;
    t.Vsoll = t.Min;
    t.bHalt = 1;
    DriveStart(thread);
    Stage();
    EXPECT_EQ(sink.Count("grdZug[3,2]=x"), 2);
    EXPECT_EQ(sink.Count("grdZug[3,2]= "), 0);
    EXPECT_EQ(TrainMarkText(3), "x") << "the row still shows it";
    t.bHalt = 0;
    Stage();
    EXPECT_EQ(sink.Count("grdZug[3,2]= "), 1);
    EXPECT_EQ(TrainMarkText(3), " ");
    ForgetTrainMark(3);
    EXPECT_EQ(TrainMarkText(3), "");
    EXPECT_EQ(TrainMarkText(0), "") << "no train";
}

TEST_F(DriveTest, RampsUpAndDown) {
    struct Case {
        const char* name;
        int vist, vsoll, a, b;
        std::vector<int> after; // Vist after each stage
    };
    const Case cases[] = {
        // 100 div 20 = 5: up by 700 div (10 x 5) = 14 per stage
        {"up", 200, 700, 10, 5, {214, 228, 242}},
        // down by 200 div (5 x 5) = 8 per stage, not below the target
        {"down", 216, 200, 10, 5, {208, 200, 200}},
        // a ramp factor of 0 or less takes the target at once
        {"A 0", 200, 700, 0, 5, {700, 700}},
        {"B -1", 900, 300, 10, -1, {300, 300}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TvarexZug& t = Moving(4, 6, c.vist);
        t.Vsoll = static_cast<std::int16_t>(c.vsoll);
        t.A = static_cast<std::int16_t>(c.a);
        t.B = static_cast<std::int16_t>(c.b);
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            Stage();
            seen.push_back(t.Vist);
        }
        EXPECT_EQ(seen, c.after);
        SetTrainList({});
    }
}

TEST_F(DriveTest, TargetFromTheBlockLimitAndTheCorrection) {
    TvarexZug& t = Moving(4, 6, 200);
    t.Vsoll = 1100;
    t.A = 0; // the target at once
    t.B = 0;
    BlockTab[6].VmaxV = 50;
    Stage();
    EXPECT_EQ(t.Vist, 700); // Min + 1000 x 50 div 100, whatever Vsoll is
    BlockTab[6].VmaxV = 0;
    t.Vsoll = 600;
    t.VRk = -10; // counts for a backward train only
    Stage();
    EXPECT_EQ(t.Vist, 600);
    t.VRk = 10; // forward: + 10 % of the range
    Stage();
    EXPECT_EQ(t.Vist, 700);
}

TEST_F(DriveTest, RampFactorsAreNeverZero) {
    struct Case {
        int interval, f100, f200;
    };
    for (const Case& c : {Case{20, 5, 10}, Case{150, 1, 1}, Case{100, 1, 2}, Case{0, 100, 200}}) {
        FahrIntervall = c.interval;
        DriveStart(thread);
        EXPECT_EQ(RampFactor100(), c.f100) << c.interval;
        EXPECT_EQ(RampFactor200(), c.f200) << c.interval;
    }
}

TEST_F(DriveTest, BrakingAtTheStopPoint) {
    struct Case {
        int c;
        std::vector<int> after;
    };
    // C 2, FahrIntervall 20: down by v div (2 x 10) = 40 per stage; C 0 at once; C < 0 keeps it
    const Case cases[] = {{0, {200, 200}}, {2, {760, 720, 680}}, {-1, {800, 800}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.c);
        TvarexZug& t = Moving(2, 7, 800);
        t.C = static_cast<std::int16_t>(c.c);
        t.HaltV = 9; // the stop-point detector of its target, block 7
        BlockTab[7].HPv = 9;
        hard.MelderBelegt[9] = 1;
        std::vector<int> seen;
        for (std::size_t i = 0; i < c.after.size(); ++i) {
            Stage();
            seen.push_back(t.Vist);
            EXPECT_EQ(t.bStop, 1);
        }
        EXPECT_EQ(seen, c.after);
        SetTrainList({});
    }
}

TEST_F(DriveTest, SignalAtStopMakesTheTrainCreepThenStop) {
    TvarexZug& t = Moving(2, 7, 700);
    t.A = 0;
    t.B = 0;
    const int s = layout.Signal();
    SignalTab[s].Typ = 1;
    SignalTab[s].Wert = 0;
    BlockTab[7].SigV = static_cast<std::int16_t>(s);
    BlockTab[7].BPv = 11;
    BlockTab[7].HPv = 12;
    hard.MelderBelegt[11] = 1; // brake point reached: creep speed
    Stage();
    EXPECT_EQ(t.bBrems, 1);
    EXPECT_EQ(t.bStop, 0);
    EXPECT_EQ(t.Vist, 500);    // (1000 div 100) x 30 + 200
    hard.MelderBelegt[12] = 1; // stop point: C 1 brakes by 700 div 10 per stage
    Stage();
    EXPECT_EQ(t.bStop, 1);
    EXPECT_EQ(t.Vist, 430);
}

TEST_F(DriveTest, GeneralStopHaltsEveryMovingTrainInTheSameStage) {
    TvarexZug& a = Moving(2, 7, 800);
    TvarexZug& b = Moving(3, 8, 600);
    thread.DriveStep = 0;
    Stage();
    EXPECT_TRUE(PowerOf(7));
    EXPECT_TRUE(PowerOf(8));
    GeneralStop = true;
    Stage();
    for (TvarexZug* t : {&a, &b}) {
        EXPECT_EQ(t->Vist, t->Min);
        EXPECT_EQ(t->bHalt, 1);
    }
    EXPECT_FALSE(PowerOf(7));
    EXPECT_FALSE(PowerOf(8));
}

TEST_F(DriveTest, HoldKeepsTheTrainUntilItRunsOut) {
    TvarexZug& t = Moving(2, 7, 200);
    t.Vsoll = 700;
    t.bHalt = 1;
    SetHoldMs(2, 50);
    Stage(20);
    EXPECT_EQ(HoldMs(2), 30);
    EXPECT_EQ(t.Vist, 200);
    Stage(40);
    EXPECT_EQ(HoldMs(2), 0);
    Stage(20);
    EXPECT_GT(t.Vist, 200);
}

TEST_F(DriveTest, ReversesOnceAtTheHeadOfItsRoute) {
    TvarexZug& t = Moving(2, 5, 600);
    layout.Block(6);
    t.Block[2] = -1;
    t.Block[3] = 6;
    BlockTab[6].ZugVor = 2;
    t.VRk = 5;
    const int r = layout.Route();
    StrassenTab[r].Nach = 9;
    TvarexBlock& target = layout.Block(9);
    target.BPr = 31;
    target.HPr = 32;
    t.Str[1] = static_cast<std::int16_t>(r);
    CabTrain = 2;
    Stellpult.LRv = 41;
    Stellpult.LRr = 42;
    hard.Led1Anzahl = 100;

    Stage(); // block 6 not occupied yet: the head stays in 5
    EXPECT_EQ(t.RiIst, 1);
    EXPECT_EQ(t.Ort, 5);

    BlockTab[6].Stat = 1; // the train's head enters block 6, behind the turning point
    Stage();
    EXPECT_EQ(t.Ort, 6);
    EXPECT_EQ(t.RiIst, 2);
    EXPECT_EQ(t.RiSoll, 2);
    EXPECT_EQ(t.VRk, -5);
    EXPECT_EQ(t.Block[2], -2);
    EXPECT_EQ(t.BremsR, 31);
    EXPECT_EQ(t.HaltR, 32);
    EXPECT_EQ(t.HaltBR, 0);
    EXPECT_EQ(sink.State("grdZug[2,1]"), "006");
    // the cab's train: its direction and new stop data shown
    EXPECT_EQ(sink.State("btnRw visible"), "1");
    EXPECT_EQ(sink.State("btnVw visible"), "0");
    EXPECT_EQ(sink.Text(PanelControl::zugHpR), "32");
    EXPECT_EQ(hard.Led1Dat[42], 1);
    EXPECT_EQ(hard.Led1Dat[41], 0);

    Stage(); // passed: the point never turns the train again
    EXPECT_EQ(t.RiIst, 2);
    EXPECT_EQ(t.VRk, -5);
}

TEST_F(DriveTest, PassedTurningPointNeverReverses) {
    // A head block that flickers between 5 and 6 behind a passed point (-2).
    TvarexZug& t = Moving(2, 5, 600);
    layout.Block(6).Stat = 1;
    t.Block[2] = -2;
    t.Block[3] = 6;
    BlockTab[6].ZugVor = 2;
    for (int i = 0; i < 3; ++i) {
        t.Ort = 5;
        Stage();
        EXPECT_EQ(t.Ort, 6);
        EXPECT_EQ(t.RiIst, 1);
    }
}

TEST_F(DriveTest, DirectionChangeCompletesWhenTimerRRunsOut) {
    TvarexZug& t = Train(2, 5);
    layout.Block(6);
    layout.Block(7);
    t.Vist = t.Min;
    t.Vsoll = 700;
    t.Block[2] = 6;
    t.Block[3] = -1;
    t.Block[4] = 7;
    BlockTab[6].ZugVor = 2;
    t.bRiWe = 1;
    t.RiSoll = 2;
    t.TimerR = 3;
    t.bStop = 1;
    t.bBrems = 1;
    t.Str[1] = -1;
    CabTrain = 2;
    CabSliderValue = 0;
    Stage();
    EXPECT_EQ(t.TimerR, 2);
    Stage();
    EXPECT_EQ(t.TimerR, 1);
    EXPECT_EQ(t.RiIst, 1);
    Stage();
    EXPECT_EQ(t.TimerR, 0);
    EXPECT_EQ(t.bRiWe, 0);
    EXPECT_EQ(t.RiIst, 2);
    EXPECT_EQ(BlockTab[5].ZugRi, 2);
    EXPECT_EQ(BlockTab[6].ZugRi, 2);
    EXPECT_EQ(BlockTab[7].ZugRi, 1); // beyond the turning point
    EXPECT_EQ(t.bStop, 0);
    EXPECT_EQ(t.bBrems, 0);
    EXPECT_EQ(sink.State("ZugTempoSoll position"), "50"); // the cab's slider follows
    EXPECT_EQ(t.Vsoll, 700);
}

TEST_F(DriveTest, RightOfWayThroughAuxiliaryBlocks) {
    TvarexZug& t = Moving(2, 201, 200);
    t.Vsoll = 700;
    layout.Block(201).HBlock = 5;
    layout.Block(5).HBzug = 9; // another train holds the main block
    Stage();
    EXPECT_EQ(t.Vist, 200);
    BlockTab[5].HBzug = 0;
    thread.DriveStep = 0;
    Stage();
    EXPECT_EQ(t.Vist, 214);
    EXPECT_EQ(BlockTab[5].HBzug, 2); // taken for the train
    EXPECT_EQ(hard.HBlockEin[1], 1); // the auxiliary section and its main block powered
    EXPECT_TRUE(PowerOf(5));
    EXPECT_EQ(StepOf(5), 3);
}

TEST_F(DriveTest, TrainNumberColourOnTheBlockSymbols) {
    Moving(2, 5, 600);
    THauptgleis& detail = SymHGleise.At(BlockTab[5].Index - 1);
    thread.DriveStep = 0;
    Stage();
    EXPECT_EQ(BlockTab[5].ZugStat, 2); // moving
    EXPECT_EQ(detail.ZugNrFarbe, 2);
    EXPECT_EQ(SymHGleiseB.At(BlockTab[5].Index - 1).ZugNrFarbe, 2);
    EXPECT_TRUE(test::Repainted(detail));
    Stage();
    EXPECT_FALSE(test::Repainted(detail)); // unchanged: no repaint
}

TEST_F(DriveTest, OneTrainsErrorLeavesTheOthersDriving) {
    TvarexZug& bad = Moving(3, 5, 600);
    TvarexZug& good = Moving(4, 6, 200);
    good.Vsoll = 700;
    hard.SetBlockDrive(5, true, 1, 9);
    bad.Block[2] = 700; // no such block
    Stage();
    EXPECT_EQ(sink.Text(PanelControl::lbVQ),
              "Fehler: Fahren - Blöcke in Zugliste abarbeiten Nummer 3");
    EXPECT_TRUE(sink.Has("sound abgw.wav"));
    EXPECT_FALSE(PowerOf(5)); // the failing train's blocks are off
    EXPECT_EQ(StepOf(5), 0);
    EXPECT_EQ(good.Vist, 214); // the next train was driven
    EXPECT_TRUE(PowerOf(6));

    sink.Clear();
    SetTrainList({99999, 4}); // a list cell that names no train
    Stage();
    EXPECT_EQ(sink.Text(PanelControl::lbVQ), "Fehler: Fahren - Liste abarbeiten Nummer 99999");
    EXPECT_EQ(good.Vist, 228);
}

TEST_F(DriveTest, ShortedBlockIsWrittenAsOff) {
    Moving(2, 5, 800);
    thread.DriveStep = 0;
    Stage();
    EXPECT_TRUE(PowerOf(5));
    hard.BlockKZ[5] = 1;
    Stage();
    KeepShortedBlocksOff();
    EXPECT_FALSE(PowerOf(5));
    EXPECT_EQ(StepOf(5), 0);
    hard.BlockKZ[5] = 0; // the short circuit is gone: the block runs again
    Stage();
    KeepShortedBlocksOff();
    EXPECT_TRUE(PowerOf(5));
}

TEST_F(DriveTest, ModeLabelsShowRunsAndTimetables) {
    TvarexZug& t = Moving(2, 5, 600);
    Stage();
    EXPECT_EQ(sink.State("lbRteEin visible"), "0");
    EXPECT_EQ(sink.State("lbFplEin visible"), "0");
    t.bRoute = 1;
    sink.Clear();
    Stage();
    EXPECT_EQ(sink.State("lbRteEin visible"), "1");
    EXPECT_FALSE(sink.Has("lbFplEin visible=0")); // unchanged: not written again
}

TEST_F(DriveTest, InactiveAndUnplacedTrainsAreSkipped) {
    TvarexZug& inactive = Moving(2, 5, 600);
    inactive.InAkt = 1;
    TvarexZug& away = Moving(3, 6, 600);
    away.Ort = 0;
    sink.Clear();
    Stage();
    EXPECT_EQ(hard.BlockDat[5], 0);
    EXPECT_EQ(hard.BlockDat[6], 0);
    EXPECT_EQ(sink.Calls(), (std::vector<std::string>{"lbRteEin visible=0", "lbFplEin visible=0"}));
}

} // namespace
} // namespace varex
