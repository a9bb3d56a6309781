// The element-wise route release "FAE,"/"FHAE," through the processor's tables: the choice of
// the route by its start block, the start step, turnouts with their flank protection, blocks
// and tracks in route order, and the final release, made whole or not at all.
#include "commands/befehle.h"
#include "commands/words_release.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/name_tables.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "engine/command_list.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace varex {
namespace {

using Texts = std::vector<std::string>;

std::string Signal(int aspect, int s) {
    return CommandText(CmdSignal, aspect, s);
}

// Every table the release may change, and the first LED chain, as bytes.
struct Stand {
    std::vector<unsigned char> bytes;

    static Stand Jetzt() {
        Stand s;
        s.Add(BlockTab.data(), sizeof(TvarexBlock) * TBlockTab::length);
        s.Add(WeichenTab.data(), sizeof(TvarexWeiche) * TWeichenTab::length);
        s.Add(StreckenTab.data(), sizeof(TvarexStrecke) * TStreckenTab::length);
        s.Add(SignalTab.data(),
              sizeof(TvarexSignal) * static_cast<std::size_t>(SignalTab.Length()));
        s.Add(GleisTab.data(), sizeof(TvarexGleis) * static_cast<std::size_t>(GleisTab.Length()));
        s.Add(StrassenTab.data(),
              sizeof(TvarexStrasse) * static_cast<std::size_t>(StrassenTab.Length()));
        for (int i = 1; i <= 800; ++i) {
            s.bytes.push_back(Varex().Led1Dat[i].load());
        }
        return s;
    }
    void Add(const void* p, std::size_t n) {
        const auto* b = static_cast<const unsigned char*>(p);
        bytes.insert(bytes.end(), b, b + n);
    }
    bool operator==(const Stand&) const = default;
};

// A set train route 0 (RS 0, forward) from block 1 to block 5 over block 2, track 0 ("40G7"),
// block 3 (no symbol) and block 4, as the route setting leaves it. Block b (area "30", track b)
// has the forward signal b - 1 and the backward signal b + 4; signal 0 starts the route and
// shows a proceed aspect, signal 4 is its target signal. Turnout settings "12R2", "13l",
// "14r", "15R", "16l": turnouts 12 and 15 are held by the route, 13, 14 and 16 are its flank
// protection; turnout 13 is the flank protection of another route as well. Route LEDs 140,
// 141; line 2 taken forward.
class ElementRelease : public test::EngineTest {
protected:
    ElementRelease() {
        FaeZuruecksetzen();
        r = layout.Route();
        TvarexStrasse& route = StrassenTab[r];
        route.Kennung = "10S0-10S4";
        route.Von = 1;
        route.Nach = 5;
        route.VR = 1;
        route.RS = 0;
        route.StartS = 0;
        route.ZielS = 4;
        route.Strecke = 2;
        route.Aktiv = 1;
        route.Led[0] = 140;
        route.Led[1] = 141;
        SetLed(140, 1);
        SetLed(141, 1);
        layout.Line(2).VoRu = 2;
        track = layout.Track();
        GleisTab[track].Bereich = "40";
        GleisTab[track].Bez = "7";
        GleisTab[track].Status = 2;
        GleisTab[track].VsM = 1;
        test::SetElement(route, 0, 2, "B");
        test::SetElement(route, 1, track, "G");
        test::SetElement(route, 2, 3, "B");
        test::SetElement(route, 3, 4, "B");

        for (int i = 0; i <= 9; ++i) {
            layout.Signal();
            SignalTab[i].Status = 2;
        }
        for (int b = 1; b <= 5; ++b) {
            TvarexBlock& block = layout.Block(b);
            block.Lupe = 1;
            block.Len = 40;
            block.SigV = static_cast<std::int16_t>(b - 1);
            block.SigR = static_cast<std::int16_t>(b + 4);
            block.FLed = static_cast<std::int16_t>(110 + b);
            block.BLed = static_cast<std::int16_t>(120 + b);
            SetLed(110 + b, 1);
            if (b > 1) {
                block.Stat = 2;
                block.VsM = 1;
                block.RiSig = 3;
            }
        }
        BlockTab[3].Lupe = 0; // no symbol on a view
        BlockTab[1].RiSig = 1;
        BlockTab[1].FstStart = static_cast<std::int16_t>(r);
        BlockTab[5].RiSig = 1;
        BlockTab[5].FstZiel = static_cast<std::int16_t>(r);
        BlockTab[5].ZFMru = 1;
        TvarexSignal& start = SignalTab[0];
        start.FstStart = static_cast<std::int16_t>(r);
        start.Wert = 1;
        start.FuM = 1;
        start.FuMb = 1;
        start.PFuM = 150;
        SetLed(150, 1);
        start.FVr0 = 30;
        start.FSh0 = 31;
        SignalTab[1].Wert = 1;
        SignalTab[1].FSh0 = 32;
        SignalTab[1].VLink = 9;
        SignalTab[9].FVr0 = 33;
        SignalTab[9].FSh0 = 34;
        SignalTab[4].FstZiel = static_cast<std::int16_t>(r);

        const char* settings[] = {"12R2", "13l", "14r", "15R", "16l"};
        for (int k = 0; k < 5; ++k) {
            route.Weiche[k] = settings[k];
        }
        for (const int n : {12, 13, 14, 15, 16}) {
            TvarexWeiche& w = layout.Turnout(n);
            w.VrMa = 1;
            w.WVrM = static_cast<std::int16_t>(160 + n);
            SetLed(160 + n, 1);
        }
        for (const int n : {12, 15}) {
            WeichenTab[n].Fst = static_cast<std::int16_t>(r);
            WeichenTab[n].Stat = 2;
            WeichenTab[n].bShM = 1;
            WeichenTab[n].fLedS = static_cast<std::int16_t>(170 + n);
            SetLed(170 + n, 1);
        }
        for (const int n : {13, 14, 16}) {
            WeichenTab[n].ShMa = 1;
        }
        WeichenTab[13].ShMa = 2;
        WeichenTab[13].VrMa = 2;
    }
    ~ElementRelease() override { FaeZuruecksetzen(); }

    // One command as the processor runs it: the check, and after "KF1"/"KF2" the execution.
    static bool Cmd(const std::string& text) {
        TBefehl check{text};
        Pruefen(check);
        if (!check.CheckOk) {
            return false;
        }
        TBefehl exec{text};
        Ausfuehren(exec);
        return exec.CmdOk;
    }
    // The execution alone (a release that a symbol or the desk wrote after its check).
    static bool Exec(const std::string& text) {
        TBefehl exec{text};
        Ausfuehren(exec);
        return exec.CmdOk;
    }

    static int Led(int n) { return Varex().Led1Dat[n].load(); }
    // ShMa and VrMa of a turnout as "ShMa/VrMa".
    static std::string Counts(int n) {
        return std::to_string(WeichenTab[n].ShMa) + "/" + std::to_string(WeichenTab[n].VrMa);
    }

    int r = -1;
    int track = -1;
};

TEST_F(ElementRelease, RouteChosenByItsStartBlock) {
    struct Fall {
        const char* text;
        bool chosen;
    };
    const std::vector<Fall> faelle = {
        {"FAE,30B1", false},                         // "FAE," serves no train route
        {"FHAE,30W12", false},                       // the start block must be designated
        {"FHAE,30B2", false},                        // a block whose mark leads to no route start
        {"FHAE,09B1", false},                        // area below 10
        {"FHAE,3xB1", false},  {"FHAE,30B9", false}, // no such block
        {"FHAE,30B1", true},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        TBefehl check{f.text};
        Pruefen(check);
        EXPECT_EQ(check.CheckOk, f.chosen);
        EXPECT_EQ(FaeStrasse, f.chosen ? r : -1);
    }
    FaeZuruecksetzen();
    // occupied, or without a route mark
    BlockTab[1].Stat = 1;
    EXPECT_FALSE(Cmd("FHAE,30B1"));
    BlockTab[1].Stat = 0;
    BlockTab[1].RiSig = 0;
    EXPECT_FALSE(Cmd("FHAE,30B1"));
    EXPECT_EQ(FaeStrasse, -1);

    // a shunting route is served by "FAE," only
    BlockTab[1].RiSig = 1;
    StrassenTab[r].RS = 1;
    EXPECT_FALSE(Cmd("FHAE,30B1"));
    EXPECT_EQ(FaeStrasse, -1);
    EXPECT_TRUE(Cmd("FAE,30B1"));
    EXPECT_EQ(FaeStrasse, r);
}

TEST_F(ElementRelease, StartStepQueuesStopOnlyForFae) {
    EXPECT_TRUE(Cmd("FHAE,30B1"));
    EXPECT_EQ(FaeStrasse, r);
    EXPECT_EQ(FaeElement, 0);
    const TvarexSignal& s = SignalTab[0];
    EXPECT_EQ(s.Status, 0);
    EXPECT_EQ(s.Wert, 0);
    EXPECT_EQ(s.FuM, 0);
    EXPECT_EQ(s.FuMb, 0);
    EXPECT_EQ(s.FstStart, -1);
    EXPECT_EQ(Led(150), 0);
    EXPECT_EQ(BlockTab[1].RiSig, 0);
    EXPECT_EQ(BlockTab[1].FstStart, -1);
    EXPECT_EQ(Led(111), 0);
    EXPECT_TRUE(Queued().empty());

    FaeZuruecksetzen();
    StrassenTab[r].RS = 1;
    SignalTab[0].FstStart = static_cast<std::int16_t>(r);
    BlockTab[1].RiSig = 1;
    EXPECT_TRUE(Cmd("FAE,30B1"));
    EXPECT_EQ(Queued(), (Texts{Signal(0, 0), Signal(5, 0), Signal(8, 0)}));
}

// The whole release in route order; a final release that is refused changes nothing, and each
// flank setting is lowered once.
TEST_F(ElementRelease, InRouteOrderToTheFinalRelease) {
    ASSERT_TRUE(Cmd("FHAE,30B1"));

    // a block that is not next stops at the visible block 2 in between
    Stand vorher = Stand::Jetzt();
    EXPECT_FALSE(Cmd("FHAE,30B4"));
    EXPECT_TRUE(Stand::Jetzt() == vorher);
    EXPECT_EQ(FaeElement, 0);

    EXPECT_TRUE(Cmd("FHAE,30B2"));
    EXPECT_EQ(FaeElement, 1);
    EXPECT_EQ(BlockTab[2].Stat, 0);
    EXPECT_EQ(BlockTab[2].VsM, 0);
    EXPECT_EQ(Led(112), 0);
    EXPECT_EQ(SignalTab[1].Status, 0); // both signals of the block
    EXPECT_EQ(SignalTab[6].Status, 0);
    EXPECT_EQ(SignalTab[1].Wert, 0);
    EXPECT_EQ(Queued(), (Texts{Signal(0, 1), Signal(8, 1), Signal(5, 9)}));

    // track 0 and block 3 (no symbol) on the way to block 4
    EXPECT_TRUE(Cmd("FHAE,30B4"));
    EXPECT_EQ(FaeElement, 4);
    EXPECT_EQ(GleisTab[track].Status, 0);
    EXPECT_EQ(GleisTab[track].VsM, 0);
    EXPECT_EQ(BlockTab[3].Stat, 0);
    EXPECT_EQ(SignalTab[2].Status, 2); // block 3's signals are not touched
    EXPECT_EQ(BlockTab[4].Stat, 0);

    // the target block after the last element: the final release, refused while turnout 12
    // is held by the route; nothing changes, however often it is tried
    vorher = Stand::Jetzt();
    for (int i = 0; i < 2; ++i) {
        EXPECT_FALSE(Cmd("FHAE,30B5"));
        EXPECT_TRUE(Stand::Jetzt() == vorher);
        EXPECT_EQ(FaeElement, 21);
    }
    EXPECT_EQ(Counts(13), "2/2");

    // turnout 12 with the two flank settings that follow it
    EXPECT_FALSE(Cmd("FHAE,20W13")); // not held by the route
    EXPECT_TRUE(Cmd("FHAE,20W12"));
    EXPECT_EQ(WeichenTab[12].Fst, -1);
    EXPECT_EQ(WeichenTab[12].Stat, 0);
    EXPECT_EQ(WeichenTab[12].VrMa, 0);
    EXPECT_EQ(WeichenTab[12].bShM, 0);
    EXPECT_EQ(Led(172), 0);
    EXPECT_EQ(Led(182), 0);
    EXPECT_EQ(Counts(13), "1/1");
    EXPECT_EQ(Led(173), 1); // another route still holds it
    EXPECT_EQ(Counts(14), "0/0");
    EXPECT_EQ(Led(174), 0);
    EXPECT_EQ(Counts(16), "1/1");
    EXPECT_EQ(FaeElement, 21);
    EXPECT_FALSE(Cmd("FHAE,20W12")); // released already

    vorher = Stand::Jetzt();
    EXPECT_FALSE(Cmd("FHAE,30B5")); // turnout 15 still held
    EXPECT_TRUE(Stand::Jetzt() == vorher);
    EXPECT_TRUE(Cmd("FHAE,20W15"));

    EXPECT_TRUE(Cmd("FHAE,30B5"));
    EXPECT_EQ(Counts(13), "1/1"); // lowered once, with turnout 12
    EXPECT_EQ(Counts(14), "0/0");
    EXPECT_EQ(Counts(16), "0/0");
    const TvarexBlock& n = BlockTab[5];
    EXPECT_EQ(n.Stat, 0);
    EXPECT_EQ(n.RiSig, 0);
    EXPECT_EQ(n.ZFMru, 0);
    EXPECT_EQ(n.FstZiel, -1);
    EXPECT_EQ(Led(115), 0);
    EXPECT_EQ(SignalTab[4].Status, 0);
    EXPECT_EQ(SignalTab[9].Status, 0);
    EXPECT_EQ(SignalTab[4].FstZiel, -1);
    EXPECT_EQ(StreckenTab[2].VoRu, 0);
    EXPECT_EQ(Led(140), 0);
    EXPECT_EQ(Led(141), 0);
    EXPECT_EQ(StrassenTab[r].Aktiv, 0);
    EXPECT_EQ(FaeStrasse, -1);
    EXPECT_EQ(FaeElement, -1);
}

TEST_F(ElementRelease, FinalReleaseWaitsForOccupiedElements) {
    ASSERT_TRUE(Cmd("FHAE,30B1"));
    ASSERT_TRUE(Cmd("FHAE,20W12"));
    ASSERT_TRUE(Cmd("FHAE,20W15"));
    ASSERT_TRUE(Cmd("FHAE,30B2"));
    ASSERT_TRUE(Cmd("FHAE,30B4"));
    BlockTab[2].Stat = 1; // a train enters an element again
    const Stand vorher = Stand::Jetzt();
    EXPECT_FALSE(Cmd("FHAE,30B5"));
    EXPECT_TRUE(Stand::Jetzt() == vorher);
    EXPECT_EQ(Counts(16), "1/1");
    BlockTab[2].Stat = 0;
    EXPECT_TRUE(Cmd("FHAE,30B5"));
    EXPECT_EQ(Counts(16), "0/0");
    EXPECT_EQ(Counts(13), "1/1");
}

TEST_F(ElementRelease, TracksAndCrossingsInRouteOrder) {
    const int crossing = layout.Crossing();
    TvarexStrasse& route = StrassenTab[r];
    // elements: track 0, crossing 0, block 2, block 4
    test::SetElement(route, 0, track, "G");
    test::SetElement(route, 1, crossing, "U");
    test::SetElement(route, 2, 2, "B");
    route.Elemente[3].Num = -1;
    ASSERT_TRUE(Cmd("FHAE,30B1"));
    // only the next element may be designated as a track
    EXPECT_FALSE(Cmd("FHAE,40G8"));
    EXPECT_TRUE(Cmd("FHAE,40G7"));
    EXPECT_EQ(GleisTab[track].Status, 0);
    // the crossing that follows is stepped over with it
    EXPECT_EQ(FaeElement, 2);
    EXPECT_FALSE(Cmd("FHAE,40G7"));
    EXPECT_TRUE(Cmd("FHAE,30B2"));
    EXPECT_EQ(FaeElement, 3);
}

// An element numbered 0 is an element; a track element whose number equals the designated
// block's is not that block.
TEST_F(ElementRelease, ElementKindBeforeItsNumber) {
    const int t1 = layout.Track();
    const int t2 = layout.Track();
    ASSERT_EQ(t2, 2);
    GleisTab[t1].Status = 2;
    GleisTab[t2].Status = 2;
    TvarexStrasse& route = StrassenTab[r];
    test::SetElement(route, 0, 0, "G");
    test::SetElement(route, 1, 2, "G");
    test::SetElement(route, 2, 2, "B");
    route.Elemente[3].Num = -1;
    ASSERT_TRUE(Cmd("FHAE,30B1"));
    EXPECT_TRUE(Cmd("FHAE,30B2"));
    EXPECT_EQ(GleisTab[0].Status, 0);
    EXPECT_EQ(GleisTab[2].Status, 0);
    EXPECT_EQ(BlockTab[2].Stat, 0);
    EXPECT_EQ(FaeElement, 3);
}

TEST_F(ElementRelease, TwentyElementsReachTheFinalRelease) {
    TvarexStrasse& route = StrassenTab[r];
    for (int k = 0; k <= 19; ++k) {
        test::SetElement(route, k, track, "G");
    }
    route.Weiche[0] = "";
    ASSERT_TRUE(Cmd("FHAE,30B1"));
    EXPECT_TRUE(Cmd("FHAE,30B5"));
    EXPECT_EQ(StrassenTab[r].Aktiv, 0);
    EXPECT_EQ(FaeStrasse, -1);
}

// A number of the route outside its table refuses every step before anything changes.
TEST_F(ElementRelease, DamagedRouteChangesNothing) {
    struct Fall {
        const char* name;
        void (*change)(TvarexStrasse&);
    };
    const std::vector<Fall> faelle = {
        {"block element", [](TvarexStrasse& s) { test::SetElement(s, 3, 0, "B"); }},
        {"track element", [](TvarexStrasse& s) { test::SetElement(s, 3, 9, "G"); }},
        {"turnout setting", [](TvarexStrasse& s) { s.Weiche[4] = "300l"; }},
        {"turnout setting no number", [](TvarexStrasse& s) { s.Weiche[4] = "x1l"; }},
        {"target signal", [](TvarexStrasse& s) { s.ZielS = 40; }},
        {"line", [](TvarexStrasse& s) { s.Strecke = 17; }},
        {"route LED", [](TvarexStrasse& s) { s.Led[2] = 900; }},
        {"linked distant signal", [](TvarexStrasse&) { SignalTab[1].VLink = 99; }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        FaeZuruecksetzen();
        TvarexStrasse saved = StrassenTab[r];
        const std::int16_t vlink = SignalTab[1].VLink;
        f.change(StrassenTab[r]);
        const Stand vorher = Stand::Jetzt();
        EXPECT_FALSE(Cmd("FHAE,30B1"));
        EXPECT_TRUE(Stand::Jetzt() == vorher);
        EXPECT_TRUE(Queued().empty());
        StrassenTab[r] = saved;
        SignalTab[1].VLink = vlink;
    }
    // the start step is made with the data whole
    FaeZuruecksetzen();
    EXPECT_TRUE(Cmd("FHAE,30B1"));
}

TEST_F(ElementRelease, DesignatedBlockMustBeMarkedByTheRouteClass) {
    ASSERT_TRUE(Cmd("FHAE,30B1"));
    BlockTab[2].Stat = 3; // occupied
    EXPECT_FALSE(Cmd("FHAE,30B2"));
    BlockTab[2].Stat = 2;
    // storage blocks are never designated
    layout.Block(456).Stat = 2;
    EXPECT_FALSE(Cmd("FHAE,30B456"));
    // without its check the execution releases the block all the same
    BlockTab[2].Stat = 3;
    EXPECT_TRUE(Exec("FHAE,30B2"));
    EXPECT_EQ(BlockTab[2].Stat, 0);
}

TEST_F(ElementRelease, RouteReleasesEndTheChoice) {
    ASSERT_TRUE(Cmd("FHAE,30B1"));
    ASSERT_EQ(FaeElement, 0);
    TBefehl fa{"FA,10S4"};
    NameGrid(EditorGrid::xSignal).SetCount(5);
    NameGrid(EditorGrid::xSignal).Set(4, "10S4", "004");
    Ausfuehren(fa);
    EXPECT_TRUE(fa.CmdOk);
    EXPECT_EQ(FaeStrasse, -1);
    EXPECT_EQ(FaeElement, -1);
}

} // namespace
} // namespace varex
