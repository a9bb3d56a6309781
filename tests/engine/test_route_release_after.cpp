#include "engine/route_release_after.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "platform/errors.h"
#include "support/engine_test.h"
#include "support/redraw_watch.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"
#include "symbols/trenn.h"
#include "symbols/weichen.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex {
namespace {

// Route 0 set from block 1 to block 4 over block 2, a track and crossings 0 (no opening
// trigger of its own) and 1 (opening block forward); train 7 has arrived in block 4.
class ReleaseAfterPassageTest : public test::EngineTest {
protected:
    ReleaseAfterPassageTest() {
        for (int b : {1, 2, 4}) {
            layout.Block(b);
        }
        track = layout.Track();
        layout.Crossing();
        layout.Crossing();
        BahnUGTab[1].AufBlock = 9;
        TvarexStrasse& r = StrassenTab[layout.Route()];
        r.Von = 1;
        r.Nach = 4;
        r.VR = 1;
        r.Aktiv = 1;
        r.Zug = 7;
        test::SetElement(r, 0, 2, "B");
        test::SetElement(r, 1, track, "G");
        test::SetElement(r, 2, 0, "U");
        test::SetElement(r, 3, 1, "U");
        for (int k = 0; k < 4; ++k) {
            r.Elemente[k].Bes = 2;
        }
        BlockTab[1].FstStart = 0;
        BlockTab[1].RiSig = 1;
        BlockTab[1].ZugNr = "4711";
        BlockTab[1].ZugStat = 1;
        BlockTab[2].Stat = 2;
        BlockTab[2].VsM = 1;
        BlockTab[4].Stat = 11; // occupied, reserved, bit 3
        BlockTab[4].FstZiel = 0;
        BlockTab[4].RiSig = 2;
        BlockTab[4].Zug = 7;
        GleisTab[track].Status = 2;
        GleisTab[track].VsM = 1;
        BahnUGTab[0].Status = 2;
        BahnUGTab[1].Status = 2;
        TvarexZug& z = layout.Train(7);
        z.Str[1] = 0;
        z.Ort = 4;
    }
    TvarexStrasse& Route() { return StrassenTab[0]; }
    int track = 0;
};

TEST_F(ReleaseAfterPassageTest, ReleasesEverythingTheRouteMarked) {
    EXPECT_TRUE(ReleaseRouteAfterPassage(0));
    EXPECT_EQ(Route().Aktiv, 0);
    EXPECT_EQ(Route().Zug, 0);
    EXPECT_EQ(BlockTab[4].Stat, 9); // bits 0 and 3 stay
    EXPECT_EQ(BlockTab[4].RiSig, 0);
    EXPECT_EQ(BlockTab[4].FstZiel, -1);
    EXPECT_EQ(BlockTab[4].Zug, 7);
    EXPECT_EQ(BlockTab[1].FstStart, -1);
    EXPECT_EQ(BlockTab[1].RiSig, 0);
    EXPECT_EQ(BlockTab[1].ZugNr.view(), "1"); // its track name again
    EXPECT_EQ(BlockTab[1].ZugStat, 0);
    EXPECT_EQ(BlockTab[2].Stat, 0);
    EXPECT_EQ(BlockTab[2].VsM, 0);
    EXPECT_EQ(GleisTab[track].Status, 0);
    EXPECT_EQ(GleisTab[track].VsM, 0);
    // Crossing 0 is opened here; crossing 1 has its own opening block and stays closed.
    EXPECT_EQ(BahnUGTab[0].Status, 0);
    EXPECT_EQ(BahnUGTab[1].Status, 2);
    EXPECT_EQ(Queued(), std::vector<std::string>{"7020"});
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(Route().Elemente[k].Bes, 0);
    }
    EXPECT_EQ(ZugTab[7].Str[1], -1);
    EXPECT_EQ(ZugTab[7].Block[1], 4);
}

TEST_F(ReleaseAfterPassageTest, BackwardRouteLooksAtTheBackwardOpeningTriggers) {
    Route().VR = 2;
    ReleaseRouteAfterPassage(0);
    EXPECT_EQ(BahnUGTab[1].Status, 0);
    EXPECT_EQ(Queued(), (std::vector<std::string>{"7020", "7021"}));
}

TEST_F(ReleaseAfterPassageTest, RefusedWhileTheRouteIntoTheStartBlockIsSet) {
    BlockTab[1].FstZiel = 3;
    EXPECT_FALSE(ReleaseRouteAfterPassage(0));
    EXPECT_EQ(sink.Text(PanelControl::lbInfo), "Zug 7:  VFst. 3 nicht aufgelöst!");
    EXPECT_EQ(InfoZaehler, 3);
    EXPECT_EQ(Route().Aktiv, 1);
    EXPECT_EQ(BlockTab[4].Stat, 11);
    EXPECT_EQ(BlockTab[2].Stat, 2);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(ReleaseAfterPassageTest, TrainThatKeepsItsRoutes) {
    ZugTab[7].bFstH = 1;
    EXPECT_FALSE(ReleaseRouteAfterPassage(0));
    EXPECT_EQ(Route().Aktiv, 1);
    EXPECT_EQ(BlockTab[4].Stat, 11);
    EXPECT_TRUE(sink.Calls().empty());
}

TEST_F(ReleaseAfterPassageTest, TheTrainFromTheRouteThatGoesOn) {
    // No train in the target block: the train is taken from the target of the route that goes
    // on from it; with none there either, nothing is done.
    layout.Block(6);
    TvarexStrasse& next = StrassenTab[layout.Route()];
    next.Von = 4;
    next.Nach = 6;
    BlockTab[4].Zug = 0;
    BlockTab[4].FstStart = 1;
    EXPECT_FALSE(ReleaseRouteAfterPassage(0));
    EXPECT_EQ(Route().Aktiv, 1);
    BlockTab[6].Zug = 7;
    EXPECT_TRUE(ReleaseRouteAfterPassage(0));
    EXPECT_EQ(Route().Aktiv, 0);
    EXPECT_EQ(BlockTab[4].RiSig, 2); // a route goes on from the target
}

TEST_F(ReleaseAfterPassageTest, NumbersOutsideTheirTables) {
    Route().VrZiel = 50;
    EXPECT_THROW(ReleaseRouteAfterPassage(0), RangeError);
    EXPECT_THROW(ReleaseRouteAfterPassage(5), RangeError);
}

// The release behind the train with the blocks' signals (the start signal at proceed with its
// marks, block 2's signal passed by the train), a turnout held by the route, a single-track
// line and a separation point: every element it gave back was redrawn after its last change,
// and the start signal, blocks 1 and 2, the track, crossing 0 and the turnout look different
// from before.
TEST_F(ReleaseAfterPassageTest, ThePanelShowsWhatTheRouteGaveBack) {
    for (int b : {1, 2, 4}) {
        BlockTab[b].SigV = static_cast<std::int16_t>(layout.Signal());
        BlockTab[b].SigR = static_cast<std::int16_t>(layout.Signal());
        for (int sig : {BlockTab[b].SigV, BlockTab[b].SigR}) {
            SignalTab[sig].Typ = 1;
            SignalTab[sig].Status = 2;
        }
    }
    TvarexSignal& start = SignalTab[BlockTab[1].SigV];
    start.Wert = 1;
    start.FuM = 1;
    start.FstStart = 0;
    SignalTab[BlockTab[4].SigV].FstZiel = 0;
    BlockTab[2].ZugRi = 1;
    SignalTab[BlockTab[2].SigV].Wert = 1;
    TvarexWeiche& w = layout.Turnout(12);
    w.Fst = 0;
    w.VrMa = 1;
    w.Stat = 2;
    Route().Weiche[0] = "12R";
    layout.Line(1).VoRu = 2;
    Route().Strecke = 1;
    layout.SeparationPoint(2).Status = 0;
    Route().Trenn = 2;

    test::RedrawWatch watch;
    const std::vector<TGraphicControl*> givenBack = {SymSignale[BlockTab[1].SigV],
                                                     SymHGleise[BlockTab[1].Index - 1],
                                                     SymHGleise[BlockTab[2].Index - 1],
                                                     SymGleise[track],
                                                     SymBahnUG[0],
                                                     SymWeichen[WeichenTab[12].Index - 1],
                                                     SymStrecken[StreckenTab[1].Index - 1],
                                                     SymTrenn[2]};
    const std::vector<std::string> before = test::RedrawWatch::Pictures(givenBack);
    ReleaseRouteAfterPassage(0);
    EXPECT_EQ(Route().Aktiv, 0);
    EXPECT_EQ(watch.Stale(), std::vector<std::string>{});
    EXPECT_EQ(test::RedrawWatch::Unchanged(givenBack, before), std::vector<std::size_t>{});
}

} // namespace
} // namespace varex
