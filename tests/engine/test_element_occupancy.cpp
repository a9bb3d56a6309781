#include "engine/element_occupancy.h"

#include "platform/errors.h"
#include "support/engine_test.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/symbol_arrays.h"
#include "symbols/weichen.h"

#include <gtest/gtest.h>

#include <functional>

namespace varex {
namespace {

using test::Repainted;

class ElementOccupancyTest : public test::EngineTest {
protected:
    ElementOccupancyTest() {
        hard.Led1Anzahl = 800;
        hard.BlockAnzahl = 10;
        hard.HBlockAnzahl = 4;
        hard.MelderAnzahl = 20;
    }
};

// Turnout 12 with its LEDs: route LEDs fLed* 1.., occupancy LEDs bLed* 11..
class TurnoutScanTest : public ElementOccupancyTest {
protected:
    TurnoutScanTest() {
        TvarexWeiche& w = layout.Turnout(12);
        w.fLedS = 1;
        w.fLedR = 2;
        w.fLedL = 3;
        w.fgLedR = 4;
        w.fgLedL = 5;
        w.bLedS = 11;
        w.bLedR = 12;
        w.bLedL = 13;
        w.bgLedR = 14;
        w.bgLedL = 15;
    }
    TvarexWeiche& W() { return WeichenTab[12]; }
    TWeiche& Detail() { return SymWeichen.At(W().Index - 1); }
    TWeicheB& Overview() { return SymWeichenB.At(W().Index - 1); }
    // The LEDs 1..5 and 11..15 that are on, as a bit per LED (bit k for LED k).
    int LedsOn() {
        int bits = 0;
        for (int led : {1, 2, 3, 4, 5, 11, 12, 13, 14, 15}) {
            if (hard.Led1Dat[led] != 0) {
                bits |= 1 << led;
            }
        }
        return bits;
    }
    void ClearInputs() {
        for (int i = 1; i <= 10; ++i) {
            hard.BlockMel[i] = 0;
        }
        for (int i = 1; i <= 4; ++i) {
            hard.HBlockMel[i] = 0;
        }
        for (int i = 0; i <= 20; ++i) {
            hard.MelderBelegt[i] = 0;
        }
    }
};

TEST_F(TurnoutScanTest, OccupancyFromDetectorOrBlock) {
    struct Case {
        const char* name;
        int melder, block, typ, melderD, blockD;
        std::function<void(TvarexHard&)> inputs;
        bool occupied;
    };
    const Case cases[] = {
        {"detector occupied", 4, 0, 0, 0, 0, [](TvarexHard& h) { h.MelderBelegt[4] = 1; }, true},
        {"detector beats block", 4, 3, 0, 0, 0, [](TvarexHard& h) { h.BlockMel[3] = 1; }, false},
        {"block", 0, 3, 0, 0, 0, [](TvarexHard& h) { h.BlockMel[3] = 1; }, true},
        {"auxiliary block 201", 0, 201, 0, 0, 0, [](TvarexHard& h) { h.HBlockMel[1] = 1; }, true},
        {"auxiliary block 204", 0, 204, 0, 0, 0, [](TvarexHard& h) { h.HBlockMel[4] = 1; }, true},
        {"crossing turnout, second detector", 4, 0, 8, 6, 0,
         [](TvarexHard& h) { h.MelderBelegt[6] = 1; }, true},
        {"crossing turnout, second block", 4, 0, 8, 0, 7, [](TvarexHard& h) { h.BlockMel[7] = 1; },
         true},
        {"second pair only for Typ 8", 4, 0, 9, 6, 0, [](TvarexHard& h) { h.MelderBelegt[6] = 1; },
         false},
        {"free", 4, 3, 8, 6, 7, [](TvarexHard&) {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearInputs();
        W().Melder = static_cast<std::int16_t>(c.melder);
        W().Block = static_cast<std::int16_t>(c.block);
        W().Typ = static_cast<std::int16_t>(c.typ);
        W().MelderD = static_cast<std::int16_t>(c.melderD);
        W().BlockD = static_cast<std::int16_t>(c.blockD);
        W().Fst = 2; // held by a route: its occupation is shown
        W().Stat = 2;
        c.inputs(hard);
        ScanTurnouts();
        EXPECT_EQ(W().Stat, c.occupied ? 3 : 2);
    }
}

TEST_F(TurnoutScanTest, BlockBeyondTheAuxiliaryBlocksInUseReadsTheBlockInput) {
    W().Block = 205; // HBlockAnzahl 4: no auxiliary block in use, and no block card block
    W().Fst = 2;
    EXPECT_THROW(ScanTurnouts(), RangeError);
    EXPECT_EQ(TraceNummer, 12);
}

TEST_F(TurnoutScanTest, RouteHoldingMiddleTurnoutsAndLeds) {
    constexpr int S = 1 << 1, R = 1 << 2, L = 1 << 3, gR = 1 << 4, gL = 1 << 5;
    constexpr int bS = 1 << 11, bR = 1 << 12, bL = 1 << 13, bgR = 1 << 14, bgL = 1 << 15;
    constexpr int allRoute = S | R | L | gR | gL;
    struct Case {
        const char* name;
        bool occupied;
        int fst, mittel, links, stEin, liegt;
        int stat;       // Stat after the scan (from 0)
        int leds;       // LEDs on after the scan (the route LEDs all on before)
        int vrMa;       // lock count after the scan (from 0, or 1 for a middle turnout)
        int verriegelt; // the detail symbol's lock after the scan (from VrMa's start)
    };
    const Case cases[] = {
        {"occupied, held by a route, right", true, 2, 0, 0, 0, 0, 1, L | gL | bS | bR | bgR, 0, 0},
        {"occupied, held by a route, left", true, 2, 0, 1, 0, 0, 1, R | gR | bS | bL | bgL, 0, 0},
        {"occupied, no route: not shown", true, -1, 0, 0, 0, 0, 0, allRoute, 0, 0},
        {"occupied middle turnout, no route", true, -1, 1, 0, 0, 0, 1, L | gR | gL | bS | bR, 1, 1},
        {"free middle turnout, no route: unlocked", false, -1, 1, 0, 0, 0, 0, allRoute, 0, 0},
        {"free middle turnout of a route stays locked", false, 2, 1, 0, 0, 0, 0, allRoute, 1, 1},
        {"free, desk on, lying right", false, -1, 0, 0, 1, 1, 0, S | R | gR | gL, 0, 0},
        {"free, desk on, lying left", false, -1, 0, 1, 1, 1, 0, S | L | gR | gL, 0, 0},
        {"free, desk on, not lying", false, -1, 0, 1, 1, 0, 0, allRoute, 0, 0},
        {"free, desk off", false, -1, 0, 1, 0, 1, 0, allRoute, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClearInputs();
        W().Melder = 4;
        hard.MelderBelegt[4] = c.occupied ? 1 : 0;
        W().Fst = static_cast<std::int16_t>(c.fst);
        W().Mittel = static_cast<std::uint8_t>(c.mittel);
        W().Links = static_cast<std::uint8_t>(c.links);
        W().Liegt = static_cast<std::uint8_t>(c.liegt);
        W().Stat = 0;
        W().VrMa = static_cast<std::int16_t>(c.mittel);
        Detail().Verriegelt = static_cast<std::uint8_t>(c.mittel);
        Detail().Status = Overview().Status = 0;
        STEin = static_cast<std::uint8_t>(c.stEin);
        for (int led = 1; led <= 5; ++led) {
            hard.SetLed(led, 1);
        }
        for (int led = 11; led <= 15; ++led) {
            hard.SetLed(led, 0); // as the input scan left them
        }
        Repainted(Detail());
        ScanTurnouts();
        EXPECT_EQ(W().Stat, c.stat);
        EXPECT_EQ(Detail().Status, c.stat);
        EXPECT_EQ(Overview().Status, c.stat);
        EXPECT_EQ(LedsOn(), c.leds);
        EXPECT_EQ(W().VrMa, c.vrMa);
        EXPECT_EQ(Detail().Verriegelt, c.verriegelt);
        if (c.occupied && c.mittel != 0) {
            EXPECT_EQ(W().Liegt, 1);
            EXPECT_EQ(Detail().Liegt, 1);
        }
    }
}

TEST_F(TurnoutScanTest, FreedTurnoutClearsItsStatusAndRepaints) {
    W().Melder = 4;
    W().Fst = 2;
    W().Stat = 3;
    Detail().Status = 3;
    ScanTurnouts();
    EXPECT_EQ(W().Stat, 0);
    EXPECT_EQ(Detail().Status, 0);
    EXPECT_EQ(Overview().Status, 0);
    EXPECT_TRUE(Repainted(Detail()));
    EXPECT_TRUE(Repainted(Overview()));
    ScanTurnouts(); // nothing changes: no repaint
    EXPECT_FALSE(Repainted(Detail()));
}

TEST_F(TurnoutScanTest, TurnoutWithoutSymbolsChangesItsRecordOnly) {
    TvarexWeiche& w = WeichenTab[30]; // not in use: Index 0
    w.Melder = 4;
    w.Fst = 1;
    w.Mittel = 1;
    hard.MelderBelegt[4] = 1;
    ScanTurnouts();
    EXPECT_EQ(w.Stat, 1);
    EXPECT_EQ(w.VrMa, 1);
}

TEST_F(ElementOccupancyTest, Tracks) {
    layout.Block(3);
    const int g = layout.Track();
    TvarexGleis& t = GleisTab[g];
    struct Case {
        const char* name;
        int melder, block, gleisBM;
        int statusBefore;
        int melderInput;
        int status; // after the scan
        int vsM;
    };
    // Block 3: Stat 6 + occupied bit as given; VsM 1.
    const Case cases[] = {
        {"follows its block once marked", -1, 3, 0, 2, 0, 7, 1},
        {"follows its block: not yet marked", -1, 3, 0, 0, 0, 0, 0},
        {"detector without block, occupied", 8, 0, 0, 4, 1, 5, 0},
        {"detector without block, free", 8, 0, 0, 5, 0, 0, 0},
        {"detector without block, free, not occupied", 8, 0, 0, 4, 0, 4, 0},
        {"detector 0 and a block: the block, whatever GleisBM", 0, 3, 1, 0, 0, 7, 1},
        {"detector and block, GleisBM off: the block", 8, 3, 0, 0, 0, 7, 1},
        {"detector and block, GleisBM on, detector occupied", 8, 3, 1, 0, 1, 7, 1},
        {"detector and block, GleisBM on, detector free: route bits", 8, 3, 1, 0, 0, 6, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockTab[3].Stat = 7;
        BlockTab[3].VsM = 1;
        t.Melder = static_cast<std::int16_t>(c.melder);
        t.Block = static_cast<std::int16_t>(c.block);
        t.Status = static_cast<std::int16_t>(c.statusBefore);
        t.VsM = 0;
        SymGleise.At(g).Status = c.statusBefore;
        SymGleiseB.At(g).Status = c.statusBefore;
        GleisBM = static_cast<std::uint8_t>(c.gleisBM);
        hard.MelderBelegt[8] = static_cast<std::uint8_t>(c.melderInput);
        Repainted(SymGleise.At(g));
        ScanTracks();
        EXPECT_EQ(t.Status, c.status);
        EXPECT_EQ(t.VsM, c.vsM);
        EXPECT_EQ(SymGleise.At(g).Status, c.status);
        EXPECT_EQ(SymGleiseB.At(g).Status, c.status);
        EXPECT_EQ(Repainted(SymGleise.At(g)), c.status != c.statusBefore);
    }
}

TEST_F(ElementOccupancyTest, TrackFollowingNoBlockIsARangeError) {
    const int g = layout.Track();
    GleisTab[g].Melder = -1;
    GleisTab[g].Block = 0;
    GleisTab[g].Status = 2;
    EXPECT_THROW(ScanTracks(), RangeError);
    EXPECT_EQ(TraceNummer, g);
}

TEST_F(ElementOccupancyTest, CrossingsCopyTheirBlockState) {
    layout.Block(3).Stat = 3; // occupied, reserved by a train route
    const int withBlock = layout.Crossing();
    const int without = layout.Crossing();
    BahnUGTab[withBlock].Block = 3;
    BahnUGTab[without].Status = 4;
    ScanCrossings();
    EXPECT_EQ(BahnUGTab[withBlock].Status, 3);
    EXPECT_EQ(SymBahnUG.At(withBlock).Status, 3);
    EXPECT_EQ(SymBahnUGB.At(withBlock).Status, 3);
    EXPECT_TRUE(Repainted(SymBahnUG.At(withBlock)));
    EXPECT_EQ(BahnUGTab[without].Status, 4);
    EXPECT_FALSE(Repainted(SymBahnUG.At(without)));
    ScanCrossings();
    EXPECT_FALSE(Repainted(SymBahnUG.At(withBlock)));
}

} // namespace
} // namespace varex
