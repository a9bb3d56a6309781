#include "engine/route_release.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/train_hold.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "engine/route_labels.h"
#include "platform/errors.h"
#include "support/engine_test.h"
#include "support/redraw_watch.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"
#include "symbols/trenn.h"
#include "symbols/weichen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex {
namespace {

using Texts = std::vector<std::string>;

// A set route 0 from block 1 to block 4 over blocks 2 and 3, track 0 and crossing 0, with
// turnouts "12R" (held by the route) and "13l" (flank protection), route LED 101, line 1 and
// separation point 2. Blocks b = 1 to 4 have a forward signal b - 1 and a backward signal b + 3.
// Signals 8, 9, 10 are the distant signals at the start, on the way and at the target, 11 the
// start signal's linked distant signal, 12 the linked distant signal of signal 1. Semaphore
// coils: the start signal has a distant (FVr0) and a shunting coil (FSh0), signal 1 both too.
// Train 7 is announced for the target block.
class RouteReleaseTest : public test::EngineTest {
protected:
    RouteReleaseTest() {
        hard.Led1Anzahl = 800;
        ResetRouteLabels();
        CabTrain = 0;
        for (int b = 1; b <= 4; ++b) {
            layout.Block(b);
        }
        for (int i = 0; i <= 12; ++i) {
            layout.Signal();
        }
        for (int b = 1; b <= 4; ++b) {
            BlockTab[b].SigV = static_cast<std::int16_t>(b - 1);
            BlockTab[b].SigR = static_cast<std::int16_t>(b + 3);
            BlockTab[b].Stat = 2;
            BlockTab[b].VsM = 1;
            BlockTab[b].RiSig = 3;
            BlockTab[b].FLed = static_cast<std::int16_t>(110 + b);
            SetLed(110 + b, 1);
        }
        for (int i = 0; i <= 12; ++i) {
            SignalTab[i].Typ = 1;
            SignalTab[i].Status = 2;
        }
        for (int i = 0; i <= 2; ++i) {
            SignalTab[i].Wert = 1;
        }
        SignalTab[0].FVr0 = 30;
        SignalTab[0].FSh0 = 31;
        SignalTab[0].VLink = 11;
        SignalTab[0].PFuM = 120;
        SignalTab[0].FuM = 1;
        SignalTab[0].FstStart = 0;
        SetLed(120, 1);
        SignalTab[1].FVr0 = 32;
        SignalTab[1].FSh0 = 33;
        SignalTab[1].WertV = 1;
        SignalTab[1].VLink = 12;
        SignalTab[12].WertV = 1;
        SignalTab[12].FVr0 = 34;
        SignalTab[3].FstZiel = 0;
        track = layout.Track();
        GleisTab[track].Status = 2;
        crossing = layout.Crossing();
        BahnUGTab[crossing].Status = 2;
        BahnUGTab[crossing].LedB = 130;
        SetLed(130, 1);
        layout.Turnout(12);
        layout.Turnout(13);
        WeichenTab[12].Fst = 0;
        WeichenTab[12].VrMa = 1;
        WeichenTab[12].Stat = 2;
        WeichenTab[13].VrMa = 1;
        WeichenTab[13].ShMa = 1;
        TvarexStrecke& line = layout.Line(1);
        line.VoRu = 3;
        line.Block[1] = 5;
        for (int t = 1; t <= 3; ++t) {
            layout.SeparationPoint(t).Status = 2;
        }
        TrennTab[2].Status = 0;

        TvarexStrasse& r = StrassenTab[layout.Route()];
        r.Von = 1;
        r.Nach = 4;
        r.VR = 1;
        r.Aktiv = 1;
        r.StartS = 0;
        r.ZielS = 3;
        test::SetElement(r, 0, 2, "B");
        test::SetElement(r, 1, 3, "B");
        test::SetElement(r, 2, track, "G");
        test::SetElement(r, 3, crossing, "U");
        for (int k = 0; k < 4; ++k) {
            r.Elemente[k].Bes = 2;
        }
        r.Weiche[0] = "12R";
        r.Weiche[1] = "13l";
        r.Led[0] = 101;
        SetLed(101, 1);
        r.Strecke = 1;
        r.Trenn = 2;
        BlockTab[1].FstStart = 0;
        BlockTab[4].FstZiel = 0;
        BlockTab[4].ZFMvo = 1;

        TvarexZug& z = layout.Train(7);
        z.Ort = 3;
        z.RiIst = 1;
        z.Str[1] = 0;
        z.Block[1] = 1;
        z.Block[2] = 2;
        z.Block[3] = 3;
        z.Block[4] = 4;
        r.Zug = 7;
        BlockTab[4].ZugVor = 7;
        BlockTab[2].ZugVor = 7;
        BlockTab[3].ZugVor = 7;
        BlockTab[3].Zug = 7;
        BlockTab[3].Stat = 3;
        BlockTab[1].ZugNr = "4711";
        BlockTab[1].ZugStat = 2;
    }
    ~RouteReleaseTest() override { CabTrain = 0; }

    TvarexStrasse& Route() { return StrassenTab[0]; }
    bool Led(int k) const { return hard.Led1Dat[k] != 0; }
    // What every release and cancel gives back of the route's turnouts, LEDs, line, separation
    // points and marks.
    void ExpectRouteGivenBack() {
        EXPECT_EQ(Route().Aktiv, 0);
        EXPECT_EQ(Route().Zug, 0);
        for (int k = 0; k < 4; ++k) {
            EXPECT_EQ(Route().Elemente[k].Bes, 0) << k;
        }
        EXPECT_EQ(WeichenTab[12].Fst, -1);
        EXPECT_EQ(WeichenTab[12].VrMa, 0);
        EXPECT_EQ(WeichenTab[12].Stat, 0);
        EXPECT_EQ(WeichenTab[13].ShMa, 0);
        EXPECT_EQ(WeichenTab[13].VrMa, 0);
        EXPECT_FALSE(Led(101));
        EXPECT_EQ(StreckenTab[1].VoRu, 1);
        EXPECT_EQ(TrennTab[2].Status, 1);
        EXPECT_EQ(SymTrenn.At(2).Status, 1);
        EXPECT_EQ(TrennTab[1].Status, 2);
        EXPECT_EQ(BlockTab[4].ZFMvo, 0);
        EXPECT_EQ(BlockTab[4].VsM, 0);
        EXPECT_EQ(BlockTab[1].VsM, 0);
        EXPECT_EQ(BlockTab[1].FstStart, -1);
        EXPECT_EQ(BlockTab[4].FstZiel, -1);
        EXPECT_EQ(GleisTab[track].Status, 0);
        EXPECT_EQ(BahnUGTab[crossing].Status, 0);
        EXPECT_EQ(SignalTab[3].FstZiel, -1);
        EXPECT_EQ(SignalTab[3].Status, 0);
        EXPECT_EQ(SignalTab[7].Status, 0);
        EXPECT_EQ(SignalTab[0].FstStart, -1);
        EXPECT_EQ(SignalTab[0].FuM, 0);
        EXPECT_EQ(SignalTab[0].Wert, 0);
    }

    int track = 0;
    int crossing = 0;
};

TEST_F(RouteReleaseTest, ReleaseOfATrainRoute) {
    // Train 7 stands in block 3 (an element): that block keeps its data.
    ReleaseRoute(0);
    const Texts expected = {
        "3001", "3081", "3051", // block 2's facing signal: "Hp0", "Sh0", "Vr0" of the semaphore
        "7020",                 // the crossing opens
        "3000", "3050", "3080", // the start signal: "Hp0", "Vr0", "Sh0"
    };
    EXPECT_EQ(Queued(), expected);
    ExpectRouteGivenBack();
    // The start block: free of the train, its track name again.
    EXPECT_EQ(BlockTab[1].RiSig, 0);
    EXPECT_EQ(BlockTab[1].ZugNr.view(), "1");
    EXPECT_EQ(BlockTab[1].ZugStat, 0);
    EXPECT_EQ(BlockTab[1].Stat, 2); // not an element
    // Block 2 given back; block 3, where the train stands, left as it was.
    EXPECT_EQ(BlockTab[2].Stat, 0);
    EXPECT_EQ(BlockTab[2].ZugVor, 0);
    EXPECT_EQ(BlockTab[2].VsM, 0);
    EXPECT_EQ(SignalTab[1].Wert, 0);
    EXPECT_EQ(SignalTab[1].Status, 0);
    EXPECT_EQ(SignalTab[5].Status, 0); // block 2's other signal
    EXPECT_EQ(BlockTab[3].Stat, 3);
    EXPECT_EQ(BlockTab[3].Zug, 7);
    EXPECT_EQ(BlockTab[3].ZugVor, 7);
    EXPECT_EQ(SignalTab[2].Wert, 1);
    // No route goes on from the target: the train is registered there.
    EXPECT_EQ(BlockTab[4].Stat, 0); // bits 0 and 3 of 2
    EXPECT_EQ(BlockTab[4].RiSig, 0);
    EXPECT_EQ(BlockTab[4].Zug, 7);
    EXPECT_EQ(ZugTab[7].Ort, 4);
    // The crossing's announcement LED stays (only the cancel switches it off); the start
    // signal's monitoring lamp LED goes out with the lamp.
    EXPECT_TRUE(Led(130));
    EXPECT_FALSE(Led(120));
    // The train's route list moved on.
    EXPECT_EQ(ZugTab[7].Str[1], -1);
}

TEST_F(RouteReleaseTest, ReleaseOfAShuntingRoute) {
    Route().RS = 1;
    test::SetElement(Route(), 0, -1, "B");
    ReleaseRoute(0);
    EXPECT_EQ(Queued(), Texts{"3030"}); // "Sh0" for the start signal, nothing else
    EXPECT_EQ(Route().Aktiv, 0);
}

TEST_F(RouteReleaseTest, ReleaseWithoutATrainChangesNothing) {
    BlockTab[4].ZugVor = 0;
    ReleaseRoute(0);
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(Route().Aktiv, 1);
    EXPECT_EQ(BlockTab[2].Stat, 2);
    EXPECT_EQ(WeichenTab[12].Fst, 0);
    EXPECT_TRUE(sink.Calls().empty());
}

TEST_F(RouteReleaseTest, ReleaseWhileTheTrainStandsInTheStartBlock) {
    // The start block keeps the train; every element block is freed; with a route going on
    // from the target the train's registration stays where it is.
    ZugTab[7].Ort = 1;
    BlockTab[1].Zug = 7;
    BlockTab[1].ZugVor = 7;
    BlockTab[3].Zug = 0;
    BlockTab[4].FstStart = 5;
    BlockTab[4].RiSig = 2;
    ReleaseRoute(0);
    EXPECT_EQ(BlockTab[1].Zug, 7);
    EXPECT_EQ(BlockTab[1].ZugVor, 7);
    EXPECT_EQ(BlockTab[1].ZugNr.view(), "4711");
    EXPECT_EQ(BlockTab[3].Stat, 0);
    EXPECT_EQ(BlockTab[3].ZugVor, 0);
    EXPECT_EQ(BlockTab[4].Zug, 0);
    EXPECT_EQ(BlockTab[4].RiSig, 2);
    EXPECT_EQ(BlockTab[4].VsM, 1); // a route goes on from it
    EXPECT_EQ(ZugTab[7].Ort, 1);
    EXPECT_EQ(Queued(), (Texts{"3001", "3081", "3051", "3002", "7020", "3000", "3050", "3080"}));
}

TEST_F(RouteReleaseTest, CancelOfATrainRoute) {
    // All three distant signals and a linked one: the distant commands first, then "Hp0".
    TvarexStrasse& r = Route();
    r.VrStart = 8;
    r.VrZw = 9;
    r.VrZiel = 10;
    CancelRoute(0);
    const Texts expected = {
        "3108", "31011", "3050", "3109", "31010", "3000", "3080", // the start signal
        "3051", "30512", "3001", "3081",                          // block 2's facing signal
        "3002",                                                   // block 3's
        "7020",                                                   // the crossing
    };
    EXPECT_EQ(Queued(), expected);
    ExpectRouteGivenBack();
    EXPECT_FALSE(Led(120)); // the monitoring lamp's LED
    EXPECT_FALSE(Led(130)); // the crossing's announcement LED
    for (int b : {2, 3, 4}) {
        EXPECT_EQ(BlockTab[b].Stat, 0) << b;
        EXPECT_FALSE(Led(110 + b)) << b;
    }
    EXPECT_TRUE(Led(111)); // the start block's route LED is not the route's
    EXPECT_EQ(BlockTab[1].RiSig, 0);
    EXPECT_EQ(BlockTab[4].RiSig, 0);
    // No train in the start block: the trains are left alone.
    EXPECT_EQ(BlockTab[3].Zug, 7);
    EXPECT_EQ(ZugTab[7].Str[1], 0);
}

TEST_F(RouteReleaseTest, IntermediateDistantSignalWithoutAStartSignal) {
    BlockTab[1].SigV = -1;
    Route().VrZw = 9;
    Route().VrStart = 8;
    test::SetElement(Route(), 0, -1, "B");
    CancelRoute(0);
    EXPECT_EQ(Queued(), Texts{"3109"});
}

TEST_F(RouteReleaseTest, CancelOfAShuntingRoute) {
    Route().RS = 1;
    Route().VrStart = 8;
    test::SetElement(Route(), 0, -1, "B");
    CancelRoute(0);
    EXPECT_EQ(Queued(), Texts{"3030"});
    EXPECT_EQ(Route().Aktiv, 0);
}

TEST_F(RouteReleaseTest, CancelWithTheTrainInTheStartBlock) {
    // Train 7 stands in the start block with this route first in its list: its lists are
    // emptied to its own block, its stop data taken from there, the blocks it was announced
    // for cleared, and its hold ends. The cab shows it.
    CabTrain = 7;
    TvarexZug& z = ZugTab[7];
    z.Ort = 1;
    z.Str[2] = 4;
    z.Korr[1] = 3;
    z.Korr[2] = 2;
    BlockTab[1].Zug = 7;
    BlockTab[1].HPv = 21;
    BlockTab[1].BPv = 22;
    BlockTab[3].Zug = 0;
    BlockTab[3].Stat = 2;
    SetHoldMs(7, 45000);
    CancelRoute(0);
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(z.Str[i], -1) << i;
    }
    EXPECT_EQ(z.Block[1], 1);
    for (int i = 2; i <= 20; ++i) {
        EXPECT_EQ(z.Block[i], 0) << i;
        EXPECT_EQ(z.Korr[i], 0) << i;
    }
    EXPECT_EQ(z.Korr[1], 3);
    EXPECT_EQ(z.HaltV, 21);
    EXPECT_EQ(z.BremsV, 22);
    EXPECT_EQ(z.HaltBV, 0);
    EXPECT_EQ(z.HaltBR, 1);
    EXPECT_EQ(HoldMs(7), 0);
    EXPECT_EQ(z.TimerV, 0);
    EXPECT_EQ(BlockTab[1].Zug, 7); // it stands there
    EXPECT_EQ(BlockTab[4].ZugVor, 0);
    EXPECT_EQ(BlockTab[4].ZugNr.view(), "4");
    EXPECT_EQ(BlockTab[2].ZugVor, 0);
    EXPECT_EQ(sink.Text(PanelControl::FstFolge0), "1");
    EXPECT_EQ(sink.Text(PanelControl::FstFolge1), "");
    EXPECT_EQ(sink.Text(PanelControl::ZugF1), "");
    EXPECT_EQ(sink.Text(PanelControl::zugHpV), "21");
    ExpectRouteGivenBack();
}

TEST_F(RouteReleaseTest, CancelForATrainWhoseFirstRouteIsAnother) {
    TvarexZug& z = ZugTab[7];
    z.Ort = 1;
    z.Str[1] = 4;
    BlockTab[1].Zug = 7;
    SetHoldMs(7, 20000);
    CancelRoute(0);
    EXPECT_EQ(z.Str[1], 4);
    EXPECT_EQ(z.Block[2], 2);
    EXPECT_EQ(HoldMs(7), 0);
    EXPECT_EQ(z.TimerV, 0);
    EXPECT_TRUE(sink.Text(PanelControl::FstFolge0).empty());
}

TEST_F(RouteReleaseTest, TrainElsewhereTakesBackTheStartBlock) {
    // The train is first in line for this route but stands in block 3: the start block gets
    // its track name back and loses every train mark.
    TvarexZug& z = ZugTab[7];
    z.Ort = 3;
    BlockTab[1].Zug = 7;
    BlockTab[1].ZugVor = 7;
    BlockTab[1].ZugRi = 1;
    BlockTab[1].HBzug = 7;
    CancelRoute(0);
    EXPECT_EQ(BlockTab[1].Zug, 0);
    EXPECT_EQ(BlockTab[1].ZugVor, 0);
    EXPECT_EQ(BlockTab[1].ZugRi, 0);
    EXPECT_EQ(BlockTab[1].HBzug, 0);
    EXPECT_EQ(BlockTab[1].ZugNr.view(), "1");
    EXPECT_EQ(BlockTab[1].ZugStat, 0);
    EXPECT_EQ(z.Block[1], 3);
}

TEST_F(RouteReleaseTest, BadNumbers) {
    // A route outside the table, and a train in the start block whose own block is outside
    // the table, are refused before anything changes.
    EXPECT_THROW(ReleaseRoute(1), RangeError);
    EXPECT_THROW(CancelRoute(-1), RangeError);
    BlockTab[1].Zug = 7;
    ZugTab[7].Ort = 700;
    EXPECT_THROW(CancelRoute(0), RangeError);
    EXPECT_EQ(Route().Aktiv, 1);
    EXPECT_EQ(BlockTab[4].Stat, 2);
    EXPECT_TRUE(Queued().empty());
    // A target block announcing a train outside the table.
    ZugTab[7].Ort = 1;
    BlockTab[4].ZugVor = 401;
    EXPECT_THROW(ReleaseRoute(0), RangeError);
    EXPECT_EQ(BlockTab[4].Stat, 2);
    // A turnout entry that cannot be read: the error comes at that entry.
    BlockTab[4].ZugVor = 7;
    Route().Weiche[1] = "13 l";
    EXPECT_THROW(ReleaseRoute(0), EConvertError);
    EXPECT_EQ(WeichenTab[12].Fst, -1); // the entry before it was given back
    EXPECT_EQ(Route().Aktiv, 1);
}

// What the panel shows after a release or a cancel, with the train in an element block or in
// the start block: every element the route gave back (blocks, their signals, the start and
// target signals, track, crossing, turnouts, line and separation points) was redrawn after its
// last change, and the start signal, block 2, the track, the crossing and turnout 12 look
// different from before.
struct RedrawCase {
    const char* name;
    void (*operation)(int);
    bool trainInStartBlock;
};

void PrintTo(const RedrawCase& c, std::ostream* os) {
    *os << c.name;
}

class RouteReleaseRedrawTest : public RouteReleaseTest,
                               public ::testing::WithParamInterface<RedrawCase> {};

TEST_P(RouteReleaseRedrawTest, ThePanelShowsWhatTheRouteGaveBack) {
    if (GetParam().trainInStartBlock) {
        ZugTab[7].Ort = 1;
        BlockTab[1].Zug = 7;
        BlockTab[1].ZugVor = 7;
        BlockTab[3].Zug = 0;
        BlockTab[3].Stat = 2;
    }
    test::RedrawWatch watch;
    const std::vector<TGraphicControl*> givenBack = {
        SymSignale[0], SymHGleise[BlockTab[2].Index - 1], SymGleise[track], SymBahnUG[crossing],
        SymWeichen[WeichenTab[12].Index - 1]};
    const std::vector<std::string> before = test::RedrawWatch::Pictures(givenBack);
    GetParam().operation(0);
    EXPECT_EQ(Route().Aktiv, 0);
    EXPECT_EQ(watch.Stale(), std::vector<std::string>{});
    EXPECT_EQ(test::RedrawWatch::Unchanged(givenBack, before), std::vector<std::size_t>{});
}

INSTANTIATE_TEST_SUITE_P(
    Routes, RouteReleaseRedrawTest,
    ::testing::Values(RedrawCase{"Release", ReleaseRoute, false},
                      RedrawCase{"ReleaseFromTheStartBlock", ReleaseRoute, true},
                      RedrawCase{"Cancel", CancelRoute, false},
                      RedrawCase{"CancelInTheStartBlock", CancelRoute, true}),
    [](const ::testing::TestParamInfo<RedrawCase>& info) { return info.param.name; });

} // namespace
} // namespace varex
