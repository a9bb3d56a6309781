#include "engine/route_passage.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/melder_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "engine/dispatcher.h"
#include "engine/element_occupancy.h"
#include "engine/occupancy.h"
#include "engine/vaction.h"
#include "platform/errors.h"
#include "support/engine_test.h"
#include "support/redraw_watch.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace varex {
namespace {

constexpr int kPFuM = 120;

// Blocks 1 to 4 in a row, each with a forward signal (index = block - 1); signal 4 a distant
// signal (type 9). Route 0: the train route from block 1 to block 4 over blocks 2 and 3,
// turnout "5R", start signal 0, target signal 3, intermediate distant signal 4, route LED 101.
// Train 7 stands in block 1, heading forward, with route 0 as its first route.
class RoutePassageTest : public test::EngineTest {
protected:
    RoutePassageTest() {
        hard.InitHardware();
        hard.WeichenAnzahl = 256;
        hard.Led1Anzahl = 800;
        for (int b = 1; b <= 4; ++b) {
            layout.Block(b);
            BlockTab[b].SigV = static_cast<std::int16_t>(layout.Signal());
            SignalTab[b - 1].Typ = 1;
        }
        SignalTab[layout.Signal()].Typ = 9;
        SignalTab[0].PFuM = kPFuM;
        layout.Turnout(5);
        TvarexStrasse& r = StrassenTab[layout.Route()];
        r.Von = 1;
        r.Nach = 4;
        r.VR = 1;
        r.Hp = 1;
        r.StartS = 0;
        r.ZielS = 3;
        r.VrZw = 4;
        test::SetElement(r, 0, 2, "B");
        test::SetElement(r, 1, 3, "B");
        r.Weiche[0] = "5R";
        r.Led[0] = 101;
        TvarexZug& z = layout.Train(7);
        z.Ort = 1;
        z.RiIst = 1;
        z.Str[1] = 0;
        z.Block[1] = 1;
        z.Block[2] = 2;
        z.Block[3] = 3;
        z.Block[4] = 4;
        BlockTab[1].Zug = 7;
        BlockTab[1].ZugRi = 1;
        r.Zug = 7;
    }

    TvarexStrasse& Route() { return StrassenTab[0]; }
    // Sets route 0 through the dispatcher, as the operator's command would.
    void SetRoute() {
        PushCommand(CmdSetRoute, 1, 0);
        for (int i = 0; i < 40 && Route().Aktiv == 0; ++i) {
            ProcessCommands(thread);
            thread.PulseOn = 0;
            hard.EndTurnoutPulse();
            hard.EndSignalPulse();
        }
        ASSERT_EQ(Route().Aktiv, 1);
    }
    // The train occupies or leaves a block, as the scan's block stage sees it.
    void Occupy(int b) {
        BlockOccupied(b);
        BlockTab[b].ZugRi = 1;
    }
    void Leave(int b) { BlockFree(b); }
    std::string Bes() {
        std::string s;
        for (int k = 0; k < 2; ++k) {
            s += std::to_string(Route().Elemente[k].Bes);
        }
        return s;
    }

    trdAction thread{hard};
};

TEST_F(RoutePassageTest, TrainRunsThroughTheRouteBlockByBlock) {
    // The panel shows every element as its record holds it after each step (redrawn after its
    // last change).
    test::RedrawWatch watch;
    BlockOccupied(1);
    SetRoute();
    EXPECT_EQ(watch.Stale(), std::vector<std::string>{});
    ASSERT_EQ(SignalTab[0].FuM, 1);
    ASSERT_EQ(SignalTab[0].Wert, 1);
    ASSERT_TRUE(Queued().empty());
    struct Step {
        const char* what;
        std::function<void()> move;
        const char* bes;
        std::vector<std::string> queued; // texts queued by this scan
    };
    const Step steps[] = {
        {"standing in the start block", [] {}, "00", {}},
        {"enters block 2", [this] { Occupy(2); }, "10", {}},
        {"monitoring lamp goes out", [] {}, "10", {}},
        {"leaves the start block: its signal to stop", [this] { Leave(1); }, "10", {"3000"}},
        {"enters block 3", [this] { Occupy(3); }, "11", {}},
        {"leaves block 2: passed, its signal to stop", [this] { Leave(2); }, "21", {"3001"}},
        {"enters the target", [this] { Occupy(4), BlockTab[4].Zug = 7; }, "21", {}},
        // all passed and arrived: released behind the train; the intermediate distant signal
        // and the signal of block 3 go to stop
        {"leaves block 3", [this] { Leave(3); }, "00", {"3104", "3002"}},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.what);
        const auto before = Queued();
        step.move();
        ScanRoutes();
        EXPECT_EQ(Bes(), step.bes);
        const auto after = Queued();
        const std::vector<std::string> added(after.begin() + static_cast<long>(before.size()),
                                             after.end());
        EXPECT_EQ(added, step.queued);
        EXPECT_EQ(watch.Stale(), std::vector<std::string>{});
        if (std::string(step.what) == "monitoring lamp goes out") {
            EXPECT_EQ(SignalTab[0].FuM, 0);
            EXPECT_EQ(SignalTab[0].FuMb, 0);
            EXPECT_EQ(hard.Led1Dat[kPFuM], 0);
        }
    }
    // The release after passage.
    EXPECT_EQ(Route().Aktiv, 0);
    EXPECT_EQ(Route().Zug, 0);
    EXPECT_EQ(BlockTab[4].Stat, 1); // only the occupied bit stays
    EXPECT_EQ(BlockTab[4].FstZiel, -1);
    EXPECT_EQ(BlockTab[4].RiSig, 0);
    EXPECT_EQ(BlockTab[1].FstStart, -1);
    EXPECT_EQ(BlockTab[1].Zug, 0);
    for (int b : {2, 3}) {
        EXPECT_EQ(BlockTab[b].Stat, 0);
        EXPECT_EQ(BlockTab[b].VsM, 0);
    }
    EXPECT_EQ(SignalTab[3].FstZiel, -1);
    EXPECT_EQ(SignalTab[3].Status, 0);
    EXPECT_EQ(SignalTab[0].FstStart, -1);
    EXPECT_EQ(WeichenTab[5].Fst, -1);
    EXPECT_EQ(WeichenTab[5].VrMa, 0);
    EXPECT_EQ(WeichenTab[5].Stat, 0);
    EXPECT_EQ(hard.Led1Dat[101], 0);
    EXPECT_EQ(BlockTab[4].ZFMvo, 0);
    // The train's route list moved on to the target.
    EXPECT_EQ(ZugTab[7].Str[1], -1);
    EXPECT_EQ(ZugTab[7].Block[1], 4);
    // Released once: the next scan has nothing to do.
    const auto queued = Queued();
    ScanRoutes();
    EXPECT_EQ(Queued(), queued);
}

TEST_F(RoutePassageTest, UnreachedElementKeepsTheRouteSet) {
    SetRoute();
    Occupy(3); // block 2 never reports
    ScanRoutes();
    Leave(3);
    Occupy(4);
    ScanRoutes();
    EXPECT_EQ(Bes(), "02");
    EXPECT_EQ(Route().Aktiv, 1);
}

TEST_F(RoutePassageTest, RouteWithoutElementsIsReleasedOnArrival) {
    test::SetElement(Route(), 0, -1, "B");
    SetRoute();
    BlockTab[4].Zug = 7;
    ScanRoutes();
    EXPECT_EQ(Route().Aktiv, 1); // not arrived
    Occupy(4);
    ScanRoutes();
    EXPECT_EQ(Route().Aktiv, 0);
}

TEST_F(RoutePassageTest, ReleaseWaitsForItsDetectors) {
    // Bfrei1 and Bfrei2 must be free (Bfrei2 is looked at only with a Bfrei1), and the release
    // detector of the route's direction must report.
    test::SetElement(Route(), 0, -1, "B");
    Route().Bfrei1 = 11;
    Route().Bfrei2 = 12;
    Route().BMv = 13;
    Route().BMr = 14;
    SetRoute();
    Occupy(4);
    BlockTab[4].Zug = 7;
    struct Case {
        int b1, b2, bmv, bmr;
        bool released;
    };
    const Case cases[] = {
        {1, 0, 1, 0, false},
        {0, 1, 1, 0, false},
        {0, 0, 0, 1, false},
        {0, 0, 1, 0, true},
    };
    for (const Case& c : cases) {
        MelderTab[11].Belegt = static_cast<std::uint8_t>(c.b1);
        MelderTab[12].Belegt = static_cast<std::uint8_t>(c.b2);
        MelderTab[13].Belegt = static_cast<std::uint8_t>(c.bmv);
        MelderTab[14].Belegt = static_cast<std::uint8_t>(c.bmr);
        ScanRoutes();
        EXPECT_EQ(Route().Aktiv == 0, c.released) << c.b1 << c.b2 << c.bmv << c.bmr;
    }
}

TEST_F(RoutePassageTest, SecondDetectorCountsOnlyWithTheFirst) {
    test::SetElement(Route(), 0, -1, "B");
    Route().Bfrei2 = 12;
    MelderTab[12].Belegt = 1;
    SetRoute();
    Occupy(4);
    BlockTab[4].Zug = 7;
    ScanRoutes();
    EXPECT_EQ(Route().Aktiv, 0);
}

TEST_F(RoutePassageTest, StartBlockStillOccupied) {
    // The start block still occupied by the train that arrived holds the release, unless the
    // route has early release; occupied by another train it does not.
    test::SetElement(Route(), 0, -1, "B");
    SetRoute();
    Occupy(1);
    Occupy(4);
    BlockTab[4].Zug = 7;
    BlockTab[1].ZugVor = 7;
    ScanRoutes();
    EXPECT_EQ(Route().Aktiv, 1);
    BlockTab[1].ZugVor = 8;
    ScanRoutes();
    EXPECT_EQ(Route().Aktiv, 0);

    Route().Aktiv = 1;
    Route().RS = 2;
    BlockTab[1].ZugVor = 7;
    ScanRoutes();
    EXPECT_EQ(Route().Aktiv, 0);
}

TEST_F(RoutePassageTest, ArrivedWhenTheTrainRanOnIntoTheNextRoute) {
    // Route 1 goes on from the target block 4 to block 6: the train is already there.
    layout.Block(6);
    TvarexStrasse& next = StrassenTab[layout.Route()];
    next.Von = 4;
    next.Nach = 6;
    test::SetElement(Route(), 0, -1, "B");
    SetRoute();
    BlockTab[4].FstStart = 1;
    BlockTab[6].Zug = 7;
    ScanRoutes();
    EXPECT_EQ(Route().Aktiv, 1);
    Occupy(6);
    ScanRoutes();
    EXPECT_EQ(Route().Aktiv, 0);
    EXPECT_EQ(BlockTab[4].FstStart, 1); // the route that goes on keeps its start
}

TEST_F(RoutePassageTest, Hp2Flag) {
    // An Hp2 route: the train in the start block drives at Hp2 speed once it reaches the
    // stop-point detector (at once without one); arriving in the target block ends it.
    Route().Hp = 2;
    SetRoute();
    Occupy(1);
    BlockTab[1].HPv = 9;
    ScanRoutes();
    EXPECT_EQ(ZugTab[7].bHp2, 0);
    hard.MelderBelegt[9] = 1;
    ScanRoutes();
    EXPECT_EQ(ZugTab[7].bHp2, 1);
    ZugTab[7].bHp2 = 0;
    BlockTab[1].HPv = 0;
    ScanRoutes();
    EXPECT_EQ(ZugTab[7].bHp2, 1);
    BlockTab[4].ZugVor = 7;
    Occupy(4);
    Leave(1);
    ScanRoutes();
    EXPECT_EQ(ZugTab[7].bHp2, 0);
}

TEST_F(RoutePassageTest, TracksAndCrossingsByTheirOwnState) {
    const int track = layout.Track();
    const int crossing = layout.Crossing();
    test::SetElement(Route(), 0, track, "G");
    test::SetElement(Route(), 1, crossing, "U");
    BahnUGTab[crossing].ZuMelder = 1; // closed by its own trigger: not waited for
    SetRoute();
    GleisTab[track].Status = 3;
    ScanRoutes();
    EXPECT_EQ(Bes(), "10");
    GleisTab[track].Status = 0;
    BahnUGTab[crossing].Status = 3;
    ScanRoutes();
    EXPECT_EQ(Bes(), "21");
    EXPECT_EQ(SignalTab[0].FuM, 1); // the lamp goes out on a block element only
}

// In the cycle the watch reads the tracks' states from the track scan's copy while the table is
// unchanged since that scan, and from the table once anything may have written it.
TEST_F(RoutePassageTest, TracksFromTheTrackScansCopyWhileItHolds) {
    const int first = layout.Track();
    const int second = layout.Track();
    GleisTab[first].Melder = 5;
    GleisTab[second].Melder = 6;
    test::SetElement(Route(), 0, first, "G");
    test::SetElement(Route(), 1, second, "G");
    SetRoute();
    TTrackScan tracks;
    tracks.Run();
    ASSERT_NE(tracks.Statuses(), nullptr);
    hard.MelderBelegt[5] = 1;
    tracks.Run(); // the first track occupied, by the scan
    ScanRoutes(&tracks);
    EXPECT_EQ(Bes(), "10");
    GleisTab[second].Status = 3; // written through the table: the copy is not used
    EXPECT_EQ(tracks.Statuses(), nullptr);
    ScanRoutes(&tracks);
    EXPECT_EQ(Bes(), "11");
    hard.MelderBelegt[5] = 0;
    GleisTab[second].Status = 2;
    tracks.Run();
    ScanRoutes(&tracks);
    EXPECT_EQ(Bes(), "21");
    EXPECT_EQ(std::as_const(GleisTab)[first].Status, 0);
}

TEST_F(RoutePassageTest, ABrokenRouteDoesNotStopTheOthers) {
    // Route 0 names a block outside the table; route 1 (no elements) is watched and released
    // all the same, and the error is raised at the end with route 0's index.
    SetRoute();
    test::SetElement(Route(), 0, 700, "B");
    TvarexStrasse& other = StrassenTab[layout.Route()];
    other.Aktiv = 1;
    other.Von = 1;
    other.Nach = 4;
    Occupy(4);
    BlockTab[4].Zug = 7;
    TraceNummer = 5;
    EXPECT_THROW(ScanRoutes(), RangeError);
    EXPECT_EQ(TraceNummer, 0);
    EXPECT_EQ(StrassenTab[1].Aktiv, 0);
    EXPECT_EQ(Route().Aktiv, 1);
}

} // namespace
} // namespace varex
