// The route words through the processor's tables: setting a route by its name ("." against
// "-" routes, each test that refuses), the "F," check, "FA,", "FHA,"/"BHA," and FstFrei.
#include "commands/befehle.h"
#include "commands/words_release.h"
#include "commands/words_routes.h"
#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/name_tables.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/weichen_tab.h"
#include "engine/command_list.h"
#include "platform/convert.h"
#include "support/engine_test.h"
#include "support/recording_layout_windows.h"
#include "symbols/create.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace varex {
namespace {

using Texts = std::vector<std::string>;

// Blocks 1 to 4 with symbols; block b has the forward signal b - 1 ("10S0" ..) and the backward
// signal b + 3. Two routes from block 1 (start signal 0) to block 4 (target signal 3) over
// blocks 2 and 3, track 0 and crossing 0, with the turnout settings "12R" and "13l": route
// "10S0.10S3" (shunting) and route "10S0-10S3" (train route); both forward, and may be set.
// Route "10S3-10S6" starts at block 4 and is not set.
class RouteWords : public test::EngineTest {
protected:
    RouteWords() { Build(); }

    // The layout afresh, and the command lists empty.
    void Build() {
        layout.Reset();
        OpenCommandLists();
        for (int b = 1; b <= 4; ++b) {
            TvarexBlock& block = layout.Block(b);
            block.Lupe = 1;
            block.Len = 40;
        }
        for (int i = 0; i <= 7; ++i) {
            layout.Signal();
        }
        for (int b = 1; b <= 4; ++b) {
            BlockTab[b].SigV = static_cast<std::int16_t>(b - 1);
            BlockTab[b].SigR = static_cast<std::int16_t>(b + 3);
        }
        track = layout.Track();
        crossing = layout.Crossing();
        layout.Turnout(12).Links = 0;
        layout.Turnout(13).Links = 1;
        punkt = Route("10S0.10S3", 1);
        strich = Route("10S0-10S3", 0);
        folge = layout.Route();
        StrassenTab[folge].Kennung = "10S3-10S6";
        StrassenTab[folge].Von = 4;
        StrassenTab[folge].Nach = 3;
        StrassenTab[folge].VR = 2;
        Names();
    }

    int Route(const char* name, int rs) {
        const int r = layout.Route();
        TvarexStrasse& route = StrassenTab[r];
        route.Kennung = name;
        route.Von = 1;
        route.Nach = 4;
        route.VR = 1;
        route.RS = static_cast<std::int16_t>(rs);
        route.StartS = 0;
        route.ZielS = 3;
        test::SetElement(route, 0, 2, "B");
        test::SetElement(route, 1, 3, "B");
        test::SetElement(route, 2, track, "G");
        test::SetElement(route, 3, crossing, "U");
        route.Weiche[0] = "12R";
        route.Weiche[1] = "13l";
        return r;
    }

    // The name tables as the symbol creation fills them.
    static void Names() {
        TNameGrid& signals = NameGrid(EditorGrid::xSignal);
        signals.SetCount(SignalTab.Length());
        for (int i = 0; i < SignalTab.Length(); ++i) {
            std::string name(SignalTab[i].Bereich.view());
            name += SignalTab[i].Bez.view();
            signals.Set(i, name, IntToStrZero(i, 3));
        }
        test::RecordingLayoutWindows windows;
        CreateSymbols(TLayoutTable::Strassen, windows);
    }

    static TBefehl Run(const std::string& text) {
        TBefehl befehl{text};
        Ausfuehren(befehl);
        return befehl;
    }
    static TBefehl Check(const std::string& text) {
        TBefehl befehl{text};
        Pruefen(befehl);
        return befehl;
    }

    static std::string Set(int r) { return CommandText(CmdSetRoute, StrassenTab[r].VR, r); }
    static std::string Release(int r) { return CommandText(CmdReleaseRoute, StrassenTab[r].VR, r); }
    static std::string Cancel(int r) { return CommandText(CmdCancelRoute, StrassenTab[r].VR, r); }

    int track = -1;
    int crossing = -1;
    int punkt = -1;
    int strich = -1;
    int folge = -1;
};

TEST_F(RouteWords, RouteNameQueuesItsSetting) {
    SymSignale.At(0).Markiert = 1;
    SymSignaleB.At(3).Markiert = 1;
    test::Repainted(SymSignaleB.At(3));
    EXPECT_TRUE(Run("10S0.10S3").CmdOk);
    EXPECT_EQ(Queued(), Texts{Set(punkt)});
    // the route's entry marks are cleared and repainted
    EXPECT_EQ(SymSignale.At(0).Markiert, 0);
    EXPECT_EQ(SymSignaleB.At(3).Markiert, 0);
    EXPECT_TRUE(test::Repainted(SymSignaleB.At(3)));

    // the same text again is not queued twice
    EXPECT_TRUE(Run("10S0.10S3").CmdOk);
    EXPECT_EQ(Queued(), Texts{Set(punkt)});
}

TEST_F(RouteWords, NamesThatSetNoRoute) {
    StrassenTab[punkt].Kennung = "1-1.10S3";
    StrassenTab[strich].Kennung = "10S0.10X";
    Names();
    for (const char* text : {"10S0.10S9", "10S0-10S3 ", "1-1.10S3", "10S0.10X", "10.10S3", ""}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(Run(text).CmdOk);
    }
    // "1-1" names a signal: the "-" before position 4 is no separator, the route is a "."
    // route and is refused while its target is occupied
    NameGrid(EditorGrid::xSignal).Set(0, "1-1", "000");
    BlockTab[4].Stat = 1;
    EXPECT_FALSE(Run("1-1.10S3").CmdOk);
    BlockTab[4].Stat = 0;
    EXPECT_TRUE(Run("1-1.10S3").CmdOk);
    EXPECT_EQ(Queued(), Texts{Set(punkt)});
}

// Occupied target, elements and path turnouts refuse a "." route; a "-" route is set over them
// and first releases the route that starts at its target block.
TEST_F(RouteWords, DotAgainstDashOccupancy) {
    const std::vector<std::function<void()>> belegt = {
        [] { BlockTab[4].Stat = 1; },           [] { BlockTab[2].Stat = 2; },
        [this] { GleisTab[track].Status = 1; }, [this] { BahnUGTab[crossing].Status = 2; },
        [] { WeichenTab[12].Stat = 1; },
    };
    for (std::size_t k = 0; k < belegt.size(); ++k) {
        SCOPED_TRACE(k);
        Build();
        belegt[k]();
        EXPECT_FALSE(Run("10S0.10S3").CmdOk);
        EXPECT_TRUE(Queued().empty());
        EXPECT_TRUE(Run("10S0-10S3").CmdOk);
        EXPECT_EQ(Queued(), Texts{Set(strich)});
        OpenCommandLists();
    }
}

TEST_F(RouteWords, DashRouteReleasesTheRouteAtItsTargetFirst) {
    BlockTab[4].FstStart = static_cast<std::int16_t>(folge);
    BlockTab[4].Stat = 3;
    EXPECT_TRUE(Run("10S0-10S3").CmdOk);
    EXPECT_EQ(Queued(), (Texts{Release(folge), Set(strich)}));
    // a "." route does not
    OpenCommandLists();
    BlockTab[4].Stat = 0;
    EXPECT_TRUE(Run("10S0.10S3").CmdOk);
    EXPECT_EQ(Queued(), Texts{Set(punkt)});
}

TEST_F(RouteWords, TurnoutSettings) {
    struct Fall {
        const char* setting;
        int links;    // position of turnout 12
        int vrMa;     // held by routes
        int bSpM;     // locked by the operator
        int stat;     // occupied
        int mittel;   // middle turnout
        bool dotSet;  // "." route set
        bool dashSet; // "-" route set
    };
    const std::vector<Fall> faelle = {
        {"12R", 0, 0, 0, 0, 0, true, true},
        {"12R", 1, 0, 0, 0, 0, true, true},   // thrown by the route
        {"12R", 1, 1, 0, 0, 0, false, false}, // to be thrown but held
        {"12R", 0, 2, 0, 0, 0, true, true},   // held, lies right
        {"12R", 1, 0, 1, 0, 0, false, false}, // to be thrown but locked
        {"12R", 0, 0, 1, 0, 0, true, true},   // locked, lies right
        {"12R", 0, 0, 0, 1, 0, false, true},  // occupied
        {"12R", 0, 0, 0, 1, 1, true, true},   // occupied middle turnout
        {"12r", 0, 0, 0, 1, 0, true, true},   // flank protection: exempt
        {"12l", 0, 0, 0, 1, 0, true, true},
        {"12l", 0, 1, 0, 0, 0, false, false}, // flank to be thrown but held
        {"12L1", 1, 0, 0, 1, 0, false, true}, // the digit is not part of the number
        {"12L1", 1, 1, 0, 0, 0, true, true},  // lies left already
        {"12R9", 1, 1, 0, 0, 0, false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(std::string(f.setting) + " " + std::to_string(f.links) +
                     std::to_string(f.vrMa) + std::to_string(f.bSpM) + std::to_string(f.stat) +
                     std::to_string(f.mittel));
        for (const int r : {punkt, strich}) {
            StrassenTab[r].Weiche[0] = f.setting;
        }
        TvarexWeiche& w = WeichenTab[12];
        w.Links = static_cast<std::uint8_t>(f.links);
        w.VrMa = static_cast<std::int16_t>(f.vrMa);
        w.bSpM = static_cast<std::uint8_t>(f.bSpM);
        w.Stat = static_cast<std::int16_t>(f.stat);
        w.Mittel = static_cast<std::uint8_t>(f.mittel);
        OpenCommandLists();
        EXPECT_EQ(Run("10S0.10S3").CmdOk, f.dotSet);
        EXPECT_EQ(Run("10S0-10S3").CmdOk, f.dashSet);
        EXPECT_EQ(Queued().size(), (f.dotSet ? 1U : 0U) + (f.dashSet ? 1U : 0U));
    }
}

// Each test of the route setting refuses on its own, for both kinds of route, and nothing is
// queued.
TEST_F(RouteWords, EachTestRefuses) {
    struct Fall {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Fall> faelle = {
        {"start signal locked", [] { SignalTab[0].SpM = 1; }},
        {"target marked forward", [] { BlockTab[4].ZFMvo = 1; }},
        {"target marked backward", [] { BlockTab[4].ZFMru = 1; }},
        {"line taken backward",
         [this] {
             layout.Line(2).VoRu = 3;
             StrassenTab[punkt].Strecke = 2;
             StrassenTab[strich].Strecke = 2;
         }},
        {"route never queued (VR 0)",
         [this] {
             StrassenTab[punkt].VR = 0;
             StrassenTab[strich].VR = 0;
         }},
        {"turnout number beyond the table",
         [this] {
             StrassenTab[punkt].Weiche[1] = "257l";
             StrassenTab[strich].Weiche[1] = "257l";
         }},
        {"element block beyond the table",
         [this] {
             test::SetElement(StrassenTab[punkt], 1, 601, "B");
             test::SetElement(StrassenTab[strich], 1, 601, "B");
         }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Build();
        f.change();
        EXPECT_FALSE(Run("10S0.10S3").CmdOk);
        EXPECT_FALSE(Run("10S0-10S3").CmdOk);
        EXPECT_TRUE(Queued().empty());
    }
    // a line taken in the route's own direction does not refuse
    Build();
    layout.Line(2).VoRu = 2;
    StrassenTab[punkt].Strecke = 2;
    EXPECT_TRUE(Run("10S0.10S3").CmdOk);
}

TEST_F(RouteWords, DotRouteTestsItsElements) {
    struct Fall {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Fall> faelle = {
        {"element block marked", [] { BlockTab[3].Stat = 2; }},
        {"signal of an element block locked", [] { SignalTab[1].SpM = 1; }},
        {"track marked", [this] { GleisTab[track].Status = 2; }},
        {"crossing marked", [this] { BahnUGTab[crossing].Status = 1; }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Build();
        f.change();
        EXPECT_FALSE(Run("10S0.10S3").CmdOk);
        EXPECT_TRUE(Run("10S0-10S3").CmdOk);
    }
    // the signal of an element block against the route's direction does not count
    Build();
    SignalTab[5].SpM = 1;
    EXPECT_TRUE(Run("10S0.10S3").CmdOk);
}

TEST_F(RouteWords, RouteCheckOfF) {
    // "F," asks for the release only when a route has the whole text as its name
    EXPECT_FALSE(Check("F,10S0.10S3").CheckOk);
    StrassenTab[punkt].Kennung = "F,10S0.10S3";
    Names();
    EXPECT_TRUE(Check("F,10S0.10S3").CheckOk);
    // the check tests nothing but the name
    BlockTab[4].Stat = 1;
    EXPECT_TRUE(Check("F,10S0.10S3").CheckOk);
    EXPECT_FALSE(Run("F,10S0.10S3").CmdOk);
    BlockTab[4].Stat = 0;
    EXPECT_TRUE(Run("F,10S0.10S3").CmdOk);
    EXPECT_EQ(Queued(), Texts{Set(punkt)});
}

// A set route 0 ("10S0.10S3") ending at signal 3.
class RouteRelease : public RouteWords {
protected:
    RouteRelease() { SetRoute(); }

    void SetRoute() {
        SignalTab[3].FstZiel = static_cast<std::int16_t>(punkt);
        SignalTab[0].Wert = 1;
        SignalTab[0].Status = 4;
        FaeStrasse = 5;
        FaeElement = 3;
    }
};

TEST_F(RouteRelease, FaQueuesTheCancel) {
    EXPECT_TRUE(Check("FA,10S3").CheckOk);
    const TBefehl b = Run("FA,10S3");
    EXPECT_TRUE(b.CmdOk);
    EXPECT_EQ(Queued(), Texts{Cancel(punkt)});
    EXPECT_EQ(SignalTab[3].FstZiel, -1);
    EXPECT_EQ(FaeStrasse, -1);
    EXPECT_EQ(FaeElement, -1);
    // the start signal shows a proceed aspect: "FA," does not mind
    EXPECT_EQ(SignalTab[0].Status, 4);
    // the route is no longer found at the signal
    EXPECT_FALSE(Check("FA,10S3").CheckOk);
    EXPECT_FALSE(Run("FA,10S3").CmdOk);
}

TEST_F(RouteRelease, FhaWaitsForTheStartSignalToShowStop) {
    for (const char* word : {"FHA,10S3", "BHA,10S3"}) {
        SCOPED_TRACE(word);
        OpenCommandLists();
        SignalTab[3].FstZiel = static_cast<std::int16_t>(punkt);
        SignalTab[0].Wert = 1;
        EXPECT_TRUE(Check(word).CheckOk);
        EXPECT_FALSE(Run(word).CmdOk);
        EXPECT_TRUE(Queued().empty());
        EXPECT_EQ(SignalTab[3].FstZiel, punkt);
        EXPECT_EQ(SignalTab[0].Status, 4);

        SignalTab[0].Wert = 0;
        FaeStrasse = 5;
        EXPECT_TRUE(Run(word).CmdOk);
        EXPECT_EQ(Queued(), Texts{Cancel(punkt)});
        EXPECT_EQ(SignalTab[3].FstZiel, -1);
        EXPECT_EQ(SignalTab[0].Status, 0);
        EXPECT_EQ(FaeStrasse, -1);
        SignalTab[0].Status = 4;
    }
}

TEST_F(RouteRelease, VrZeroIsRefusedAndChangesNothing) {
    StrassenTab[punkt].VR = 0;
    SignalTab[0].Wert = 0;
    for (const char* word : {"FA,10S3", "FHA,10S3", "BHA,10S3"}) {
        SCOPED_TRACE(word);
        EXPECT_TRUE(Check(word).CheckOk);
        EXPECT_FALSE(Run(word).CmdOk);
        EXPECT_TRUE(Queued().empty());
        EXPECT_EQ(SignalTab[3].FstZiel, punkt);
        EXPECT_EQ(SignalTab[0].Status, 4);
        EXPECT_EQ(FaeStrasse, 5);
    }
}

TEST_F(RouteRelease, ReleaseChecks) {
    struct Fall {
        const char* name;
        std::function<void()> change;
        bool fa;  // "FA," may release
        bool fha; // "FHA," may release
    };
    const std::vector<Fall> faelle = {
        {"as set", [] {}, true, true},
        {"element block occupied", [] { BlockTab[2].Stat = 3; }, false, false},
        {"element block marked only", [] { BlockTab[2].Stat = 2; }, true, true},
        {"track occupied", [this] { GleisTab[track].Status = 1; }, false, false},
        {"crossing occupied", [this] { BahnUGTab[crossing].Status = 3; }, false, false},
        {"start signal marked occupied", [] { SignalTab[0].Status = 5; }, false, true},
        {"shunting route into an occupied target", [] { BlockTab[4].Stat = 1; }, true, true},
        {"train route into an occupied target",
         [this] {
             StrassenTab[punkt].RS = 0;
             BlockTab[4].Stat = 1;
         },
         false, false},
        {"designation names no signal", [] { NameGrid(EditorGrid::xSignal).Set(3, "10X", "003"); },
         false, false},
        {"no route ends at the signal", [] { SignalTab[3].FstZiel = -1; }, false, false},
        {"route beyond the table", [] { SignalTab[3].FstZiel = 9; }, false, false},
        {"element beyond the table", [this] { test::SetElement(StrassenTab[punkt], 2, 5, "G"); },
         false, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        Build();
        SetRoute();
        f.change();
        EXPECT_EQ(Check("FA,10S3").CheckOk, f.fa);
        EXPECT_EQ(Check("FHA,10S3").CheckOk, f.fha);
        EXPECT_EQ(Check("BHA,10S3").CheckOk, f.fha);
    }
}

TEST_F(RouteRelease, FstFreiTargetsOfTrainRoutes) {
    StrassenTab[punkt].RS = 0;
    for (const int target : {455, 456, 599, 600}) {
        SCOPED_TRACE(target);
        StrassenTab[punkt].Nach = static_cast<std::int16_t>(target);
        BlockTab[target].Stat = 1;
        // storage blocks below 600 may be occupied
        EXPECT_EQ(FstFrei(0, punkt), target >= 456 && target < 600);
    }
    EXPECT_FALSE(FstFrei(0, -1));
    EXPECT_FALSE(FstFrei(0, StrassenTab.Length()));
}

} // namespace
} // namespace varex
