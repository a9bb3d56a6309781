#include "engine/route_choice.h"

#include "data/block_tab.h"
#include "data/schalter_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/zug_tab.h"
#include "engine/command_list.h"
#include "engine/command_source.h"
#include "engine/route_labels.h"
#include "platform/errors.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex {
namespace {

using Texts = std::vector<std::string>;

// Blocks 1 to 30. Signal 0 at block 1 (forward) and signal 1 at block 4 (forward), both in
// automatic operation. Routes, all forward:
//   0: 1 -> 4 over 2 and 3 (signal 0's automatic route)
//   1: 1 -> 5 (preferred track 1)    2: 1 -> 6 (preferred track 2)
//   3: 1 -> 7 (evasion of block 4)   4: 1 -> 8 (evasion of block 7)
//   5: 4 -> 9 over 10, changing direction in block 10 (signal 1's automatic route)
// Train 5 stands in block 1, forward, no routes, length 50.
class RouteChoiceTest : public test::EngineTest {
protected:
    RouteChoiceTest() {
        ResetRouteLabels();
        CabTrain = 0;
        for (int b = 1; b <= 30; ++b) {
            layout.Block(b);
        }
        AddRoute(1, 4, {2, 3});
        AddRoute(1, 5, {});
        AddRoute(1, 6, {});
        AddRoute(1, 7, {});
        AddRoute(1, 8, {});
        AddRoute(4, 9, {10});
        StrassenTab[5].RiWe = 10;
        for (int i = 0; i < 2; ++i) {
            TvarexSignal& s = SignalTab[layout.Signal()];
            s.Auto = 2;
        }
        BlockTab[1].SigV = 0;
        SignalTab[0].Block = 1;
        SignalTab[0].FstAuto = 0;
        BlockTab[4].SigV = 1;
        SignalTab[1].Block = 4;
        SignalTab[1].FstAuto = 5;
        TvarexZug& z = layout.Train(5);
        z.Ort = 1;
        z.RiIst = 1;
        z.Len = 50;
        z.Block[1] = 1;
        z.LaufFst = -1;
        z.SB1sig = -1;
        z.SB2sig = -1;
        sink.Clear();
    }
    ~RouteChoiceTest() override { CabTrain = 0; }

    int AddRoute(int von, int nach, const std::vector<int>& blocks) {
        const int r = layout.Route();
        TvarexStrasse& route = StrassenTab[r];
        route.Von = static_cast<std::int16_t>(von);
        route.Nach = static_cast<std::int16_t>(nach);
        route.VR = 1;
        for (std::size_t k = 0; k < blocks.size(); ++k) {
            test::SetElement(route, static_cast<int>(k), blocks[k], "B");
        }
        return r;
    }
    TvarexZug& Train() { return ZugTab[5]; }
    std::vector<int> Blocks(int n) {
        std::vector<int> blocks;
        for (int i = 1; i <= n; ++i) {
            blocks.push_back(Train().Block[i]);
        }
        return blocks;
    }
    // Takes block b: a train stands in it.
    void Take(int b) { BlockTab[b].Zug = 9; }
};

TEST_F(RouteChoiceTest, TakeOverInStageOne) {
    // Route 0 is set and belongs to no train: train 5 takes it over.
    TvarexStrasse& r = StrassenTab[0];
    r.Aktiv = 1;
    r.Hp = 2;
    BlockTab[2].vKorrV = 2;
    BlockTab[4].vKorrV = -3;
    BlockTab[1].BPr = 11;
    BlockTab[1].HPr = 12;
    BlockTab[4].BPv = 41; // no stop-point detector: the train stops by the block
    Train().bStop = 1;
    Train().bBrems = 1;
    FindStrasse(5);
    EXPECT_TRUE(Queued().empty());
    EXPECT_EQ(r.Zug, 5);
    EXPECT_EQ(Train().Str[1], 0);
    EXPECT_EQ(Blocks(5), (std::vector<int>{1, 2, 3, 4, 0}));
    EXPECT_EQ(Train().Korr[2], 2);
    EXPECT_EQ(Train().Korr[4], -3);
    EXPECT_EQ(BlockTab[1].FstStart, 0);
    EXPECT_EQ(BlockTab[2].ZugVor, 5);
    EXPECT_EQ(BlockTab[3].ZugVor, 5);
    EXPECT_EQ(BlockTab[4].ZugVor, 5);
    EXPECT_EQ(BlockTab[4].FstZiel, 0);
    // Rear detectors from the start block, front detectors from the target.
    EXPECT_EQ(Train().BremsR, 11);
    EXPECT_EQ(Train().HaltR, 12);
    EXPECT_EQ(Train().HaltBR, 0);
    EXPECT_EQ(Train().BremsV, 41);
    EXPECT_EQ(Train().HaltV, 0);
    EXPECT_EQ(Train().HaltBV, 4);
    EXPECT_EQ(Train().bStop, 0);
    EXPECT_EQ(Train().bBrems, 0);
    EXPECT_EQ(Train().bHp2, 1);
    EXPECT_TRUE(sink.Calls().empty()); // not the cab's train
}

TEST_F(RouteChoiceTest, TakeOverThroughTheDriveStagesIndex) {
    // The drive stage indexes the set trainless routes once; the take-over is the same.
    StrassenTab[0].Aktiv = 1;
    StrassenTab[0].VR = 2; // not the train's direction: passed over
    {
        const RouteChoicePass pass;
        EXPECT_EQ(pass.From(1), (std::vector<int>{0}));
        EXPECT_TRUE(pass.From(601).empty());
        FindStrasse(5);
        EXPECT_EQ(StrassenTab[0].Zug, 0);
        EXPECT_EQ(Queued(), Texts{"2010"});
    }
    CloseCommandLists();
    OpenCommandLists();
    StrassenTab[0].VR = 1;
    {
        const RouteChoicePass pass;
        FindStrasse(5);
    }
    EXPECT_EQ(StrassenTab[0].Zug, 5);
    EXPECT_EQ(Train().Str[1], 0);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(RouteChoiceTest, TakeOverInStageTwoWithADirectionChange) {
    // Train 5 is on route 0 (its block list 1, 2, 3, 4, with an entry -1 left over behind it);
    // route 5 out of block 4 is set: the list goes on from block 4 with the direction change in
    // block 10, which makes the target's backward detectors the front ones. The cab shows it.
    CabTrain = 5;
    SetCabLabel(PanelControl::ZugF1, "0");
    sink.Clear();
    Train().Str[1] = 0;
    for (int i = 1; i <= 4; ++i) {
        Train().Block[i] = static_cast<std::int16_t>(i);
    }
    Train().Block[5] = -1;
    Train().Block[6] = 0;
    StrassenTab[5].Aktiv = 1;
    BlockTab[9].BPv = 91;
    BlockTab[9].HPv = 92;
    BlockTab[9].BPr = 93;
    BlockTab[9].HPr = 94;
    FindStrasse(5);
    EXPECT_EQ(Blocks(8), (std::vector<int>{1, 2, 3, 4, -1, 10, 9, 0}));
    EXPECT_EQ(Train().Korr[5], 0);
    EXPECT_EQ(Train().Str[1], 0);
    EXPECT_EQ(Train().Str[2], 5);
    EXPECT_EQ(StrassenTab[5].Zug, 5);
    EXPECT_EQ(Train().BremsV, 93);
    EXPECT_EQ(Train().HaltV, 94);
    const Texts labels = {
        "FstFolgeLabels[0] text=1",
        "FstFolgeLabels[1] text=2",
        "FstFolgeLabels[2] text=3",
        "FstFolgeLabels[3] text=4",
        "FstFolgeLabels[4] text=X",
        "FstFolgeLabels[5] text=10",
        "FstFolgeLabels[6] text=9",
        "zugHpR text=",
        "zugBpR text=",
        "zugBR text=4",
        "zugBV text=",
        "zugBpV text=93",
        "zugHpV text=94",
        "ZugF2 text=5",
    };
    EXPECT_EQ(sink.Calls(), labels);

    // ZugF2 already shows a route: it is left.
    sink.Clear();
    StrassenTab[5].Zug = 0;
    Train().Str[2] = -1;
    Train().Block[6] = 0;
    FindStrasse(5);
    EXPECT_FALSE(sink.Has("ZugF2 text=5"));
}

TEST_F(RouteChoiceTest, RouteListFromAStartWithDirectionChangeAtTheTarget) {
    // A direction change in the target block: -1 before the target.
    TvarexStrasse& r = StrassenTab[0];
    r.Aktiv = 1;
    r.RiWe = 4;
    FindStrasse(5);
    EXPECT_EQ(Blocks(6), (std::vector<int>{1, 2, 3, -1, 4, 0}));
}

TEST_F(RouteChoiceTest, OnlyASetRouteOfTheTrainsDirectionAndNoTrain) {
    // Route 0 set, but backward or owned by another train: nothing to take over; train 5 asks
    // for its automatic route, which is route 0 itself (not again while it is owned).
    TvarexStrasse& r = StrassenTab[0];
    r.Aktiv = 1;
    r.VR = 2;
    FindStrasse(5);
    EXPECT_EQ(r.Zug, 0);
    EXPECT_EQ(Queued(), Texts{"2010"});
    CloseCommandLists();
    OpenCommandLists();
    r.VR = 1;
    r.Zug = 8;
    FindStrasse(5);
    EXPECT_EQ(r.Zug, 8);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(RouteChoiceTest, TrainWithBothRoutesIsLeftAlone) {
    Train().Str[1] = 0;
    Train().Str[2] = 5;
    StrassenTab[5].Aktiv = 1;
    FindStrasse(5);
    EXPECT_EQ(StrassenTab[5].Zug, 0);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(RouteChoiceTest, AutomaticRouteRequestedAtOnceInStageOne) {
    FindStrasse(5);
    EXPECT_EQ(Queued(), Texts{"2010"});
    EXPECT_EQ(BlockTab[1].FstStart, -1); // only the command list is marked
}

TEST_F(RouteChoiceTest, NoRequestWithoutAutomaticOperation) {
    // Not in automatic operation, no automatic route, or a route already starting at the
    // automatic route's start or at the signal's block: nothing is asked for.
    SignalTab[0].Auto = 1;
    FindStrasse(5);
    SignalTab[0].Auto = 2;
    SignalTab[0].FstAuto = -1;
    FindStrasse(5);
    SignalTab[0].FstAuto = 0;
    BlockTab[1].FstStart = 3;
    FindStrasse(5);
    BlockTab[1].FstStart = -1;
    SignalTab[0].Block = 2;
    BlockTab[2].FstStart = 1;
    FindStrasse(5);
    EXPECT_TRUE(Queued().empty());
    // A train standing nowhere, or facing a side without a signal.
    BlockTab[2].FstStart = -1;
    Train().RiIst = 2;
    FindStrasse(5);
    Train().RiIst = 1;
    Train().Ort = 0;
    FindStrasse(5);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(RouteChoiceTest, PreferredTracks) {
    // Preferred track 1 at signal 0 while its target is free; the automatic route when it
    // holds or expects a train; the same for track 2.
    Train().SB1sig = 0;
    Train().SB1str = 1;
    FindStrasse(5);
    EXPECT_EQ(Queued(), Texts{"2011"});
    for (auto take : {+[](TvarexBlock& b) { b.ZugVor = 3; }, +[](TvarexBlock& b) { b.Zug = 3; },
                      +[](TvarexBlock& b) { b.Stat = 1; }}) {
        CloseCommandLists();
        OpenCommandLists();
        TvarexBlock saved = BlockTab[5];
        take(BlockTab[5]);
        FindStrasse(5);
        EXPECT_EQ(Queued(), Texts{"2010"});
        BlockTab[5] = saved;
    }
    CloseCommandLists();
    OpenCommandLists();
    Train().SB1str = -1; // counts as taken
    FindStrasse(5);
    EXPECT_EQ(Queued(), Texts{"2010"});

    CloseCommandLists();
    OpenCommandLists();
    Train().SB1sig = 1;
    Train().SB2sig = 0;
    Train().SB2str = 2;
    FindStrasse(5);
    EXPECT_EQ(Queued(), Texts{"2012"});
}

TEST_F(RouteChoiceTest, EvasionRoutes) {
    // Target 4 taken: its evasion route 3 (enabled by switch 17) to block 7; block 7 taken
    // too: its evasion route 4 (enabled without a switch: 1000) to block 8.
    Take(4);
    BlockTab[4].AusFstV = 3;
    BlockTab[4].SAwFstV = 17;
    SchalterTab[17].InUse = 1;
    FindStrasse(5);
    EXPECT_TRUE(Queued().empty()); // the switch is off
    SchalterTab[17].bEin = 1;
    FindStrasse(5);
    EXPECT_EQ(Queued(), Texts{"2013"});

    CloseCommandLists();
    OpenCommandLists();
    Take(7);
    BlockTab[7].AusFstV = 4;
    BlockTab[7].SAwFstV = 1000;
    FindStrasse(5);
    EXPECT_EQ(Queued(), Texts{"2014"});

    // Backward the backward fields count.
    CloseCommandLists();
    OpenCommandLists();
    Train().RiIst = 2;
    BlockTab[1].SigR = 0;
    FindStrasse(5);
    EXPECT_TRUE(Queued().empty());
    BlockTab[4].AusFstR = 1;
    BlockTab[4].SAwFstR = 1000;
    FindStrasse(5);
    EXPECT_EQ(Queued(), Texts{"2021"});
}

TEST_F(RouteChoiceTest, AtMostNineEvasions) {
    // A chain of evasion routes from block 4 over blocks 11, 12, ... each taken: the ninth
    // evasion's target is asked for when it is free, and nothing when it is taken too.
    Take(4);
    int from = 4;
    for (int k = 1; k <= 9; ++k) {
        const int target = 10 + k;
        const int r = AddRoute(1, target, {});
        BlockTab[from].AusFstV = static_cast<std::int16_t>(r);
        BlockTab[from].SAwFstV = 1000;
        from = target;
        if (k < 9) {
            Take(target);
        }
    }
    FindStrasse(5);
    EXPECT_EQ(Queued(), Texts{"20114"}); // route 14, the ninth evasion
    CloseCommandLists();
    OpenCommandLists();
    Take(19);
    BlockTab[19].AusFstV = 1;
    BlockTab[19].SAwFstV = 1000;
    FindStrasse(5);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(RouteChoiceTest, RouteOfATrainRun) {
    // The train runs by its train run, which names route 1: asked for while the check admits
    // it, and the run moves on; refused, the "ZL" indicator and the info line say so, red for
    // a standing train, yellow for a moving one.
    TvarexZug& z = Train();
    z.bRoute = 1;
    z.LaufFst = 1;
    z.Pos = 3;
    z.Min = 20;
    z.Vist = 20;
    BlockTab[5].Stat = 1; // the check refuses: target occupied
    FindStrasse(5);
    EXPECT_TRUE(Queued().empty());
    EXPECT_TRUE(sink.Has("lbZL font=red"));
    EXPECT_TRUE(sink.Has("lbZL visible=1"));
    EXPECT_EQ(sink.Text(PanelControl::lbInfo), "ZL Zug = 5 Strasse 1");
    z.Vist = 40;
    sink.Clear();
    FindStrasse(5);
    EXPECT_TRUE(sink.Has("lbZL font=yellow"));
    EXPECT_EQ(z.LaufFst, 1);

    sink.Clear();
    BlockTab[5].Stat = 0;
    FindStrasse(5);
    EXPECT_EQ(Queued(), Texts{"2011"});
    EXPECT_EQ(sink.Calls(), (Texts{"lbInfo text=", "lbZL visible=0"}));
    EXPECT_EQ(BlockTab[1].FstStart, 1);
    EXPECT_EQ(z.Pos, 4);
    EXPECT_EQ(z.LaufFst, -1);

    // Admitted again without the indicator shown: the info line stays.
    sink.Clear();
    BlockTab[1].FstStart = -1;
    z.LaufFst = 2;
    z.bRoute = 0;
    z.bFpl = 1;
    FindStrasse(5);
    EXPECT_EQ(sink.Calls(), Texts{"lbZL visible=0"});
    EXPECT_EQ(Queued(), (Texts{"2011", "2012"}));
}

// Every route the route choice asks for goes to the operator's journal with who asked: a train
// run's (or the timetable's) route, refused and granted, and the signal's automatic route once
// while it waits in the command lists.
TEST_F(RouteChoiceTest, EveryRouteAskedForIsOnRecordWithItsSource) {
    const auto records = [this] {
        std::vector<std::string> out;
        for (const EngineRecord& r : sink.Records()) {
            out.push_back(std::string(CommandSourceName(r.source)) + " " + r.line + " " +
                          (r.granted ? "ja" : "nein") + " " + std::to_string(r.train));
        }
        return out;
    };
    StrassenTab[1].Kennung = "1-5";
    StrassenTab[2].Kennung = "1-6";
    StrassenTab[0].Kennung = "1-4";
    TvarexZug& z = Train();
    z.bRoute = 1;
    z.LaufFst = 1;
    BlockTab[5].Stat = 1;
    FindStrasse(5);
    BlockTab[5].Stat = 0;
    FindStrasse(5);
    BlockTab[1].FstStart = -1;
    z.bRoute = 0;
    z.bFpl = 1;
    z.LaufFst = 2;
    FindStrasse(5);
    EXPECT_EQ(records(), (Texts{"Zuglauf 1-5 nein 5", "Zuglauf 1-5 ja 5", "Fahrplan 1-6 ja 5"}));

    // The automatics: recorded when queued, not again while the request waits.
    sink.Clear();
    CloseCommandLists();
    OpenCommandLists();
    z.bFpl = 0;
    BlockTab[1].FstStart = -1;
    FindStrasse(5);
    FindStrasse(5);
    EXPECT_EQ(Queued(), Texts{"2010"});
    int art = 0;
    int zustand = 0;
    int nummer = 0;
    PopCommand(art, zustand, nummer);
    PushDeferred(art, zustand, nummer);
    FindStrasse(5);
    EXPECT_EQ(records(), Texts{"Automatik 1-4 ja 5"});
    // Set and released, asked for again: a new request.
    ClearDeferredList();
    CloseCommandLists();
    OpenCommandLists();
    FindStrasse(5);
    EXPECT_EQ(records(), (Texts{"Automatik 1-4 ja 5", "Automatik 1-4 ja 5"}));
}

TEST_F(RouteChoiceTest, StageTwoWaitsForTheSignalsTrigger) {
    // Train 5 is on route 0 into block 4; signal 1 there asks for its automatic route 5 once
    // its trigger reports: trigger block, else trigger auxiliary block, else trigger detector.
    Train().Str[1] = 0;
    SignalTab[1].FstAuB = 4;
    FindStrasse(5);
    EXPECT_TRUE(Queued().empty());
    hard.BlockMel[4] = 1;
    FindStrasse(5);
    EXPECT_EQ(Queued(), Texts{"2015"});

    CloseCommandLists();
    OpenCommandLists();
    SignalTab[1].FstAuB = 0;
    SignalTab[1].FstAuHB = 203;
    FindStrasse(5);
    EXPECT_TRUE(Queued().empty());
    hard.HBlockMel[3] = 1;
    FindStrasse(5);
    EXPECT_EQ(Queued(), Texts{"2015"});

    CloseCommandLists();
    OpenCommandLists();
    SignalTab[1].FstAuHB = 0;
    SignalTab[1].FstAuM = 33;
    FindStrasse(5);
    EXPECT_TRUE(Queued().empty());
    hard.MelderBelegt[33] = 1;
    FindStrasse(5);
    EXPECT_EQ(Queued(), Texts{"2015"});

    CloseCommandLists();
    OpenCommandLists();
    SignalTab[1].FstAuM = -1; // no trigger at all: at once
    FindStrasse(5);
    EXPECT_EQ(Queued(), Texts{"2015"});
}

TEST_F(RouteChoiceTest, TrainTooLongForTheTarget) {
    TvarexStrasse& r = StrassenTab[0];
    r.Aktiv = 1;
    Train().Len = 120;
    BlockTab[4].GLen = 100;
    FindStrasse(5);
    EXPECT_EQ(r.Zug, 0);
    EXPECT_EQ(Train().Str[1], -1);
    EXPECT_EQ(BlockTab[2].ZugVor, 0);
    EXPECT_EQ(sink.Text(PanelControl::lbInfo), "Zug-Nr. 5 ist für den Block zu lang!");
    EXPECT_EQ(InfoZaehler, 3);
    BlockTab[4].GLen = 0; // no limit
    FindStrasse(5);
    EXPECT_EQ(r.Zug, 5);
}

TEST_F(RouteChoiceTest, BadNumbersAreReported) {
    // A route, block or signal number outside its table raises RangeError before anything is
    // written there.
    Train().Str[1] = 40;
    EXPECT_THROW(FindStrasse(5), RangeError);
    Train().Str[1] = -1;
    SignalTab[0].FstAuto = 40;
    EXPECT_THROW(FindStrasse(5), RangeError);
    SignalTab[0].FstAuto = 0;
    BlockTab[1].SigV = 7;
    EXPECT_THROW(FindStrasse(5), RangeError);
    BlockTab[1].SigV = 0;
    Take(4);
    BlockTab[4].AusFstV = 50;
    BlockTab[4].SAwFstV = 1000;
    EXPECT_THROW(FindStrasse(5), RangeError);
    StrassenTab[3].Aktiv = 1;
    test::SetElement(StrassenTab[3], 0, 700, "B");
    EXPECT_THROW(FindStrasse(5), RangeError);
    EXPECT_EQ(StrassenTab[3].Zug, 0);
    EXPECT_THROW(FindStrasse(401), RangeError);
    EXPECT_TRUE(Queued().empty());
}

} // namespace
} // namespace varex
