#include "engine/element_occupancy.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/weichen_tab.h"
#include "engine/table_writes.h"
#include "platform/errors.h"
#include "support/engine_test.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/symbol_arrays.h"
#include "symbols/weichen.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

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

// A writer of a track's status that forgot to refresh its symbols (here: a route setting that
// marks the track and its block) leaves the diagram right after the next scan, the cycle's scan
// that follows what changed as the full scan. A track whose record and symbol agree is not
// repainted.
TEST_F(ElementOccupancyTest, TrackScanMendsASymbolAWriterForgot) {
    layout.Block(3);
    const int forgotten = layout.Track();
    const int shown = layout.Track();
    for (int g : {forgotten, shown}) {
        GleisTab[g].Melder = 0;
        GleisTab[g].Block = 3;
    }
    for (bool memory : {false, true}) {
        SCOPED_TRACE(memory ? "the cycle's track scan" : "ScanTracks");
        BlockTab[3].Stat = 0;
        TTrackScan scan;
        auto run = [&] {
            if (memory) {
                scan.Run();
            } else {
                ScanTracks();
            }
        };
        run();
        run();
        // The route setting marks block and tracks; it forgets the symbols of one track.
        BlockTab[3].Stat = 2;
        for (int g : {forgotten, shown}) {
            WriteTrack(g).Status = 2;
        }
        SymGleise.At(shown).Status = 2;
        SymGleiseB.At(shown).Status = 2;
        Repainted(SymGleise.At(forgotten));
        Repainted(SymGleise.At(shown));
        run();
        EXPECT_EQ(SymGleise.At(forgotten).Status, 2);
        EXPECT_EQ(SymGleiseB.At(forgotten).Status, 2);
        EXPECT_TRUE(Repainted(SymGleise.At(forgotten)));
        EXPECT_FALSE(Repainted(SymGleise.At(shown)));
        for (int g : {forgotten, shown}) {
            GleisTab[g].Status = 0;
            SymGleise.At(g).Status = 0;
            SymGleiseB.At(g).Status = 0;
        }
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

// The cycle's track scan handles only the tracks whose inputs changed; after every scan the
// tracks stand as the full scan would have left them, with the same symbols repainted, its
// copy of the status words holds them, and it names (in order, each once) every track whose
// status differs from what the scan before left. Random steps (seeded) change detectors,
// blocks, GleisBM and the track records themselves, the way the program does (a record written
// through the table or as a noted write, its symbols filled from it; a noted write may also
// wire the track anew).
TEST_F(ElementOccupancyTest, CycleTrackScanEndsAsTheFullScan) {
    constexpr int kTracks = 40;
    constexpr int kBlocks = 5;
    constexpr int kDetectors = 8;
    for (int b = 1; b <= kBlocks; ++b) {
        layout.Block(b);
    }
    std::mt19937 random(4711);
    auto pick = [&random](int lo, int hi) {
        return std::uniform_int_distribution<int>(lo, hi)(random);
    };
    // Fills a track's symbols from its record, as ArToGleis does.
    auto show = [](int i) {
        const int status = std::as_const(GleisTab)[i].Status;
        SymGleise.At(i).Status = status;
        SymGleiseB.At(i).Status = status;
    };
    // A record written through the table, or (as the route setting and release do) noted.
    auto write = [&](int i) -> TvarexGleis& {
        return pick(0, 1) == 0 ? GleisTab[i] : WriteTrack(i);
    };
    auto rewire = [&](int i) {
        TvarexGleis& g = write(i);
        switch (pick(0, 3)) {
        case 0: // its detector alone
            g.Melder = static_cast<std::int16_t>(pick(0, kDetectors));
            g.Block = 0;
            break;
        case 1: // its block, with or without a detector
            g.Melder = static_cast<std::int16_t>(pick(0, kDetectors));
            g.Block = static_cast<std::int16_t>(pick(1, kBlocks));
            break;
        default: // its block once a route has marked it
            g.Melder = -1;
            g.Block = static_cast<std::int16_t>(pick(1, kBlocks));
            break;
        }
        g.Status = static_cast<std::int16_t>(pick(0, 7));
        show(i);
    };
    for (int i = 0; i < kTracks; ++i) {
        layout.Track();
        rewire(i);
    }
    GleisBM = 1;
    TTrackScan scan;
    struct Expected {
        std::int16_t status;
        std::uint8_t vsM;
        bool repainted;
    };
    constexpr int kScans = 3000;
    std::vector<std::int16_t> left; // the statuses the scan before left
    int named = 0;
    for (int step = 0; step < kScans; ++step) {
        for (int changes = pick(0, 2); changes > 0; --changes) {
            switch (pick(0, 10)) {
            case 0:
            case 1:
            case 2:
            case 3: {
                const int d = pick(1, kDetectors);
                hard.MelderBelegt[d] = hard.MelderBelegt[d] != 0 ? 0 : 1;
                break;
            }
            case 4:
            case 5: {
                TvarexBlock& b = BlockTab[pick(1, kBlocks)];
                b.Stat = static_cast<std::int16_t>(pick(0, 7));
                b.VsM = static_cast<std::uint8_t>(pick(0, 1));
                break;
            }
            case 6: { // a route marks or frees a track
                const int i = pick(0, kTracks - 1);
                TvarexGleis& g = write(i);
                g.Status = static_cast<std::int16_t>(pick(0, 7));
                g.VsM = static_cast<std::uint8_t>(pick(0, 1));
                show(i);
                break;
            }
            case 7: // the editor wires a track anew
                rewire(pick(0, kTracks - 1));
                break;
            case 8:
                GleisBM = GleisBM != 0 ? 0 : 1;
                break;
            case 9: { // a block written through the whole table (as a load does)
                TvarexBlock& b = BlockTab.data()[pick(1, kBlocks) - TBlockTab::low];
                b.Stat = static_cast<std::int16_t>(pick(0, 7));
                b.VsM = static_cast<std::uint8_t>(pick(0, 1));
                break;
            }
            default:
                break;
            }
        }
        // What the full scan makes of every track, from the state before the scan (read
        // through the const tables: a look is not a write the scan would have to follow).
        const GrowTable<TvarexGleis>& table = GleisTab;
        const TBlockTab& blocks = BlockTab;
        std::vector<Expected> expected;
        for (int i = 0; i < kTracks; ++i) {
            const TvarexGleis& g = table[i];
            Expected e{g.Status, g.VsM, false};
            const bool detector = g.Melder >= 0 && hard.MelderBelegt[g.Melder] != 0;
            if (g.Melder == -1) {
                if (g.Status > 0) {
                    e.status = blocks[g.Block].Stat;
                    e.vsM = blocks[g.Block].VsM;
                }
            } else if (g.Block < 1) {
                e.status = detector ? static_cast<std::int16_t>(g.Status | 1)
                                    : static_cast<std::int16_t>((g.Status & 1) != 0 ? 0 : g.Status);
            } else {
                const TvarexBlock& b = blocks[g.Block];
                e.vsM = b.VsM;
                e.status = g.Melder > 0 && GleisBM != 0
                               ? (detector ? b.Stat : static_cast<std::int16_t>(b.Stat & 6))
                               : b.Stat;
            }
            e.repainted = e.status != g.Status;
            expected.push_back(e);
            Repainted(SymGleise.At(i));
        }
        const std::uint64_t runs = scan.Runs();
        scan.Run();
        ASSERT_EQ(scan.Runs(), runs + 1);
        ASSERT_TRUE(scan.StatusesCurrent());
        const std::int16_t* copy = scan.Statuses();
        ASSERT_NE(copy, nullptr);
        const std::vector<int>* changes = scan.StatusChanges();
        if (step > 0) {
            ASSERT_NE(changes, nullptr) << "scan " << step;
            ASSERT_TRUE(std::is_sorted(changes->begin(), changes->end()));
            ASSERT_EQ(std::adjacent_find(changes->begin(), changes->end()), changes->end());
        }
        for (int i = 0; i < kTracks; ++i) {
            SCOPED_TRACE("scan " + std::to_string(step) + ", track " + std::to_string(i));
            const std::int16_t status = table[i].Status;
            ASSERT_EQ(copy[i], status);
            if (step > 0 && status != left[static_cast<std::size_t>(i)]) {
                ASSERT_TRUE(std::binary_search(changes->begin(), changes->end(), i));
                ++named;
            }
            const TvarexGleis& g = table[i];
            const Expected& e = expected[static_cast<std::size_t>(i)];
            ASSERT_EQ(g.Status, e.status);
            ASSERT_EQ(g.VsM, e.vsM);
            ASSERT_EQ(Repainted(SymGleise.At(i)), e.repainted);
            ASSERT_EQ(SymGleise.At(i).Status, g.Status);
            ASSERT_EQ(SymGleiseB.At(i).Status, g.Status);
        }
        left.assign(expected.size(), 0);
        for (int i = 0; i < kTracks; ++i) {
            left[static_cast<std::size_t>(i)] = table[i].Status;
        }
    }
    // Most scans handled only what had changed; many changed statuses.
    EXPECT_LT(scan.FullScans(), kScans / 2);
    EXPECT_GT(named, kScans / 2);
}

// An input that changes while the scan runs (the hardware monitor writes the detector images
// from the GUI thread, without the layout lock) is found changed in the next scan, also by a
// scan that handles every track: track 0 is handled before its detector changes, in the refresh
// of track 1's symbols.
TEST_F(ElementOccupancyTest, CycleTrackScanFindsAnInputChangedDuringTheScan) {
    for (bool fullFirst : {true, false}) {
        SCOPED_TRACE(fullFirst ? "scan of every track" : "scan of the tracks changed");
        layout.Reset();
        hard.MelderBelegt[3] = 0;
        hard.MelderBelegt[4] = 0;
        const int first = layout.Track();
        const int second = layout.Track();
        GleisTab[first].Melder = 3;
        GleisTab[second].Melder = 4;
        TTrackScan scan;
        if (!fullFirst) {
            scan.Run();
        }
        const int fullScans = scan.FullScans();
        hard.MelderBelegt[4] = 1;
        SetRefreshWakeHook([this] {
            TakeRefreshWake();
            hard.MelderBelegt[3] = 1;
        });
        scan.Run();
        SetRefreshWakeHook({});
        EXPECT_EQ(scan.FullScans() - fullScans, fullFirst ? 1 : 0);
        EXPECT_EQ(std::as_const(GleisTab)[first].Status, 0); // handled before the change
        EXPECT_EQ(std::as_const(GleisTab)[second].Status, 1);
        scan.Run();
        EXPECT_EQ(std::as_const(GleisTab)[first].Status, 1);
    }
}

TEST_F(ElementOccupancyTest, CycleTrackScanReportsAnErrorAsTheFullScan) {
    const int good = layout.Track();
    const int bad = layout.Track();
    GleisTab[good].Melder = 3;
    TTrackScan scan;
    EXPECT_EQ(scan.StatusChanges(), nullptr); // no scan yet
    scan.Run();
    EXPECT_EQ(scan.StatusChanges(), nullptr); // nothing to compare with
    scan.Run();
    EXPECT_EQ(scan.FullScans(), 1);
    ASSERT_NE(scan.StatusChanges(), nullptr);
    // A track that follows no block, once marked, fails in every scan, with its number; a
    // failed scan leaves no copy, and names no changes, nor does the scan after it.
    GleisTab[bad].Melder = -1;
    GleisTab[bad].Block = 0;
    GleisTab[bad].Status = 2;
    for (int i = 0; i < 3; ++i) {
        TraceNummer = 0;
        EXPECT_THROW(scan.Run(), RangeError);
        EXPECT_EQ(TraceNummer, bad);
        EXPECT_FALSE(scan.StatusesCurrent());
        EXPECT_EQ(scan.Statuses(), nullptr);
        EXPECT_EQ(scan.StatusChanges(), nullptr);
    }
    GleisTab[bad].Status = 0;
    scan.Run();
    EXPECT_TRUE(scan.StatusesCurrent());
    EXPECT_EQ(scan.StatusChanges(), nullptr);
    scan.Run();
    ASSERT_NE(scan.StatusChanges(), nullptr);
    // A changed track count: nothing to compare with.
    AnzGleise = 1;
    scan.Run();
    EXPECT_EQ(scan.StatusChanges(), nullptr);
    AnzGleise = 2;
    scan.Run();
    // Its symbols gone: the error of the full scan.
    hard.MelderBelegt[3] = 1;
    SymGleise.Free(good);
    EXPECT_THROW(scan.Run(), RangeError);
    EXPECT_EQ(TraceNummer, good);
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
