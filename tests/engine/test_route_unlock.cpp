#include "engine/route_unlock.h"

#include "data/block_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "platform/errors.h"
#include "support/engine_test.h"
#include "symbols/symbol_arrays.h"
#include "symbols/trenn.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>

namespace varex {
namespace {

// LEDs of turnout 12.
enum Led : int { fLedS = 1, fLedR, fLedL, fgLedR, fgLedL, WVrM };

// Route 0 and another route 1; turnout 12 with its route and lock LEDs; blocks 1 and 2.
class RouteUnlockTest : public test::EngineTest {
protected:
    RouteUnlockTest() {
        hard.Led1Anzahl = 800;
        layout.Route();
        layout.Route();
        TvarexWeiche& w = layout.Turnout(12);
        w.fLedS = fLedS, w.fLedR = fLedR, w.fLedL = fLedL;
        w.fgLedR = fgLedR, w.fgLedL = fgLedL, w.WVrM = WVrM;
        layout.Block(1);
        layout.Block(2);
        StrassenTab[0].Von = 1;
        StrassenTab[0].Nach = 2;
    }
    bool Led(int k) const { return hard.Led1Dat[k] != 0; }
};

TEST_F(RouteUnlockTest, TurnoutCounts) {
    // Turnout 12 before the release of route 0 with one entry, and after it. A turnout held by
    // route 0 is freed by an upper-case entry; one held by route 1 keeps that hold; counts never
    // go below 0; the lock LED goes off exactly when no lock is left.
    struct Case {
        const char* entry;
        int fst, vrMa, shMa; // before
        int fstAfter, vrMaAfter, shMaAfter;
        bool freed;   // Stat 0, route LEDs off
        bool lockLed; // WVrM still on
    };
    const Case cases[] = {
        {"12R", 0, 1, 0, -1, 0, 0, true, false},   {"12L3", 0, 1, 0, -1, 0, 0, true, false},
        {"12R", 0, 2, 0, -1, 1, 0, true, true},    // a flank lock of another route stays
        {"12r", 0, 1, 0, 0, 0, 0, false, false},   // held, lower case: not freed, ShMa not below 0
        {"12l", 1, 1, 1, 1, 1, 0, false, true},    // held by route 1 once: its hold stays
        {"12l", 1, 2, 1, 1, 1, 0, false, true},    // held by route 1 and locked twice
        {"12l", -1, 1, 2, -1, 0, 1, false, false}, // held by no route
        {"12l", -1, 0, 0, -1, 0, 0, false, false}, // nothing to lower
        {"12R", 1, 2, 0, 1, 2, 0, false, true},    // path entry of a turnout route 1 holds
        {"12L", -1, 0, 0, -1, 0, 0, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.entry) + " Fst " + std::to_string(c.fst) + " VrMa " +
                     std::to_string(c.vrMa));
        TvarexWeiche& w = WeichenTab[12];
        w.Fst = static_cast<std::int16_t>(c.fst);
        w.VrMa = static_cast<std::int16_t>(c.vrMa);
        w.ShMa = static_cast<std::int16_t>(c.shMa);
        w.Stat = 2;
        w.bShM = 1;
        for (int led = fLedS; led <= WVrM; ++led) {
            SetLed(led, 1);
        }
        StrassenTab[0].Weiche[0] = c.entry;
        ReleaseRouteTurnouts(0, false);
        EXPECT_EQ(w.Fst, c.fstAfter);
        EXPECT_EQ(w.VrMa, c.vrMaAfter);
        EXPECT_EQ(w.ShMa, c.shMaAfter);
        EXPECT_EQ(w.Stat, c.freed ? 0 : 2);
        EXPECT_EQ(w.bShM, c.fst == 0 ? 0 : 1);
        EXPECT_EQ(Led(fLedS), !c.freed);
        EXPECT_EQ(Led(fLedR), !c.freed);
        EXPECT_EQ(Led(fLedL), !c.freed);
        EXPECT_TRUE(Led(fgLedR)); // only the cancel switches the track LEDs off
        EXPECT_EQ(Led(WVrM), c.lockLed);
    }
}

TEST_F(RouteUnlockTest, CancelAlsoSwitchesTheTrackLedsOff) {
    TvarexWeiche& w = WeichenTab[12];
    w.Fst = 0;
    w.VrMa = 1;
    for (int led = fLedS; led <= WVrM; ++led) {
        SetLed(led, 1);
    }
    StrassenTab[0].Weiche[0] = "12L";
    ReleaseRouteTurnouts(0, true);
    for (int led = fLedS; led <= WVrM; ++led) {
        EXPECT_FALSE(Led(led)) << led;
    }
}

TEST_F(RouteUnlockTest, EntriesUpToTheFirstEmptyOne) {
    layout.Turnout(13);
    TvarexStrasse& r = StrassenTab[0];
    r.Weiche[0] = "0R"; // passed over
    r.Weiche[1] = "12r";
    r.Weiche[3] = "13r"; // behind the empty entry
    WeichenTab[12].ShMa = 1;
    WeichenTab[13].ShMa = 1;
    ReleaseRouteTurnouts(0, false);
    EXPECT_EQ(WeichenTab[12].ShMa, 0);
    EXPECT_EQ(WeichenTab[13].ShMa, 1);

    r.Weiche[2] = "12 R";
    EXPECT_THROW(ReleaseRouteTurnouts(0, false), EConvertError);
    r.Weiche[2] = "300R";
    EXPECT_THROW(ReleaseRouteTurnouts(0, false), RangeError);
}

TEST_F(RouteUnlockTest, RouteLeds) {
    TvarexStrasse& r = StrassenTab[0];
    r.Led[0] = 20;
    r.Led[1] = 21;
    r.Led[2] = 0;
    r.Led[3] = 22;
    for (int led : {20, 21, 22}) {
        SetLed(led, 1);
    }
    RouteLedsOff(0);
    EXPECT_FALSE(Led(20));
    EXPECT_FALSE(Led(21));
    EXPECT_TRUE(Led(22)); // behind the first 0
}

TEST_F(RouteUnlockTest, SingleTrackLine) {
    // A free line goes back by 2 (3 to 1, 2 to 0, 1 stays) with its lock LED off; while one of
    // its blocks is still marked nothing changes.
    TvarexStrecke& line = layout.Line(3);
    line.LSpM = 30;
    line.Block[1] = 1;
    line.Block[2] = 2;
    line.Block[4] = 5; // behind the first 0: not looked at
    BlockTab[5].Stat = 1;
    StrassenTab[0].Strecke = 3;
    const std::pair<int, int> steps[] = {{3, 1}, {2, 0}, {1, 1}, {0, 0}};
    for (const auto& [before, after] : steps) {
        line.VoRu = static_cast<std::int16_t>(before);
        SetLed(30, 1);
        ReleaseRouteLine(0);
        EXPECT_EQ(line.VoRu, after);
        EXPECT_EQ(Led(30), before <= 1);
    }
    BlockTab[2].Stat = 2;
    line.VoRu = 3;
    SetLed(30, 1);
    ReleaseRouteLine(0);
    EXPECT_EQ(line.VoRu, 3);
    EXPECT_TRUE(Led(30));
}

TEST_F(RouteUnlockTest, SeparationPoints) {
    for (int t = 1; t <= 4; ++t) {
        layout.SeparationPoint(t).Status = 0;
    }
    TrennTab[2].Typ = 1;
    TrennTab[4].Typ = 2;
    // An untyped point: only it goes back to 1.
    StrassenTab[0].Trenn = 3;
    ResetRouteSeparationPoints(0);
    EXPECT_EQ(TrennTab[3].Status, 1);
    EXPECT_EQ(SymTrenn.At(3).Status, 1);
    EXPECT_EQ(TrennTab[1].Status, 0);
    // A typed point: every point in use, typed to 2 and untyped to 1.
    StrassenTab[0].Trenn = 2;
    ResetRouteSeparationPoints(0);
    const int expected[] = {1, 2, 1, 2};
    for (int t = 1; t <= 4; ++t) {
        EXPECT_EQ(TrennTab[t].Status, expected[t - 1]) << t;
        EXPECT_EQ(SymTrenn.At(t).Status, expected[t - 1]) << t;
    }
}

TEST_F(RouteUnlockTest, ClosingMarks) {
    TvarexStrasse& r = StrassenTab[0];
    r.Aktiv = 1;
    r.Zug = 4;
    BlockTab[1].VsM = 1;
    BlockTab[2].VsM = 1;
    BlockTab[2].ZFMvo = 1;
    BlockTab[2].ZFMru = 1;
    BlockTab[2].FstStart = 1; // a route goes on from the target: its mark stays
    CloseRouteMarks(0);
    EXPECT_EQ(BlockTab[2].VsM, 1);
    EXPECT_EQ(BlockTab[2].ZFMvo, 0);
    EXPECT_EQ(BlockTab[2].ZFMru, 0);
    EXPECT_EQ(BlockTab[1].VsM, 0);
    EXPECT_EQ(r.Aktiv, 0);
    EXPECT_EQ(r.Zug, 0);
    BlockTab[2].FstStart = -1;
    CloseRouteMarks(0);
    EXPECT_EQ(BlockTab[2].VsM, 0);
}

TEST_F(RouteUnlockTest, FreeingABlockFromATrain) {
    TvarexBlock& b = layout.Block(201);
    b.HBlock = 1;
    b.Zug = 4;
    b.ZugVor = 4;
    b.ZugRi = 2;
    BlockTab[1].HBzug = 4;
    FreeBlockFromTrain(201, 5); // another train: nothing
    EXPECT_EQ(b.Zug, 4);
    EXPECT_EQ(b.ZugRi, 2);
    EXPECT_EQ(BlockTab[1].HBzug, 4);
    FreeBlockFromTrain(201, 4);
    EXPECT_EQ(b.Zug, 0);
    EXPECT_EQ(b.ZugVor, 0);
    EXPECT_EQ(b.ZugRi, 0);
    EXPECT_EQ(BlockTab[1].HBzug, 0);
}

} // namespace
} // namespace varex
