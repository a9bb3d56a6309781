/*
 * Checks how the inputs are read in and how a block that becomes occupied or free spreads to its
 * record, its two symbols, its LED, its signals, its train and the route queue. The fixtures build
 * a small layout around block 5; a test sets Stat and the fields a rule depends on, calls
 * BlockOccupied or BlockFree directly, and compares the tables, the symbols, hard.Led1Dat and the
 * queued commands. No control thread or scan runs in between, so what changes comes from the call
 * alone. The case tables share one layout across their rows, so each loop puts back what the row
 * before it left behind.
 */
#include "engine/occupancy.h"

#include "data/block_tab.h"
#include "data/melder_tab.h"
#include "data/schalter_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "engine/command_source.h"
#include "engine/panel_sink.h"
#include "platform/errors.h"
#include "support/engine_test.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace varex {
namespace {

using test::Repainted;

// Block 5 is the common subject: LED 11 shows it occupied, LED 12 is its route LED, and a signal
// stands at it for each direction. The signals are created in the order sigV, sigR, and a case in
// ExitRouteTest relies on sigV being index 0.
class OccupancyTest : public test::EngineTest {
protected:
    OccupancyTest() {
        hard.Led1Anzahl = 800;
        TvarexBlock& b = layout.Block(5);
        b.BLed = 11;
        b.FLed = 12;
        sigV = layout.Signal();
        sigR = layout.Signal();
        b.SigV = static_cast<std::int16_t>(sigV);
        b.SigR = static_cast<std::int16_t>(sigR);
    }

    // Index in the block record counts from 1 and the symbol arrays from 0, hence the minus 1. Ask
    // only for blocks made with layout.Block: an Index of 0 would ask for element -1.
    THauptgleis& Detail(int n) { return SymHGleise.At(BlockTab[n].Index - 1); }
    THauptgleisB& Overview(int n) { return SymHGleiseB.At(BlockTab[n].Index - 1); }

    // Signal s with status st in its record and both symbols.
    static void SignalStatus(int s, int st) {
        // All three places are written together, because the checks read the record and the
        // symbols separately; one left out would carry the status of the case before.
        SignalTab[s].Status = static_cast<std::int16_t>(st);
        SymSignale.At(s).Status = st;
        SymSignaleB.At(s).Status = st;
    }

    // Indexes into SignalTab and into both signal symbol arrays alike; -1 until the constructor
    // has made the signals.
    int sigV = -1;
    int sigR = -1;
};

TEST_F(OccupancyTest, ReadAllInputsReadsTheBoardAndSwitchesTheInputLedsOff) {
    hard.InitHardware(); // the board answers from now on
    // Block 6 and detector 16 are the last numbers these counts admit, so a loop that ends one
    // short is noticed.
    hard.BlockAnzahl = 6;
    hard.HBlockAnzahl = 4;
    hard.MelderAnzahl = 16;
    hard.EinDatenBytes = 32;
    board.SetDetector(3);
    board.SetBlockOccupied(6);
    BlockTab[201].BLed = 13;
    MelderTab[16].Ledan = 14;
    TvarexWeiche& w = layout.Turnout(256);
    w.bLedS = 15;
    w.bLedR = 16;
    w.bLedL = 17;
    w.bgLedR = 18;
    w.bgLedL = 19;
    w.fLedS = 20; // a route LED: stays
    for (int led = 11; led <= 20; ++led) {
        hard.SetLed(led, 1);
    }
    // The order matters. With the hardware inactive nothing is read and the LEDs stay at 1 (1 -
    // 0), which leaves them lit for the active pass to switch off (1 - 1 = 0). The other way round
    // they would already be dark when the inactive pass expects them lit.
    for (int aktiv : {0, 1}) {
        SCOPED_TRACE(aktiv);
        HardwareAktiv = static_cast<std::uint8_t>(aktiv);
        ReadAllInputs();
        EXPECT_EQ(hard.MelderBelegt[3], aktiv);
        EXPECT_EQ(hard.BlockMel[6], aktiv);
        for (int led : {11, 13, 14, 15, 16, 17, 18, 19}) {
            EXPECT_EQ(hard.Led1Dat[led], 1 - aktiv) << "LED " << led;
        }
        EXPECT_EQ(hard.Led1Dat[12], 1); // the block's route LED
        EXPECT_EQ(hard.Led1Dat[20], 1);
    }
}

// Occupying and freeing treat RiSig alike except for 0: then no signal takes the block's status on
// occupation, but both are reset when the block becomes free. The value 7 acts as 3 does.
TEST_F(OccupancyTest, OccupiedAndFreeWithEachRiSig) {
    struct Case {
        int riSig;
        bool occupiedV, occupiedR; // signals given the block's status on occupation
        bool freeV, freeR;         // signals reset when the block becomes free
    };
    const Case cases[] = {
        {0, false, false, true, true}, {1, true, false, true, false}, {2, false, true, false, true},
        {3, true, true, true, true},   {7, true, true, true, true},
    };
    TvarexBlock& b = BlockTab[5];
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "RiSig " << c.riSig);
        b.RiSig = static_cast<std::int16_t>(c.riSig);
        // Occupation adds 1 to the reservation instead of replacing it, so 4 becomes 5, and the
        // signals receive that whole 5. BlockFree then clears the reservation too: Stat ends at 0,
        // not at 4.
        b.Stat = 4; // reserved by a shunting route
        SignalStatus(sigV, 0);
        SignalStatus(sigR, 0);
        // The results are dropped on purpose: the calls use up repaints from the setup and the
        // case before, so that the checks below see only those BlockOccupied caused.
        Repainted(Detail(5));
        Repainted(SymSignale.At(sigV));
        BlockOccupied(5);
        EXPECT_EQ(b.Stat, 5);
        EXPECT_EQ(Detail(5).Status, 5);
        EXPECT_EQ(Overview(5).Status, 5);
        EXPECT_TRUE(Repainted(Detail(5)));
        EXPECT_EQ(hard.Led1Dat[11], 1);
        EXPECT_EQ(hard.Led1Dat[12], 0);
        EXPECT_EQ(SignalTab[sigV].Status, c.occupiedV ? 5 : 0);
        EXPECT_EQ(SymSignale.At(sigV).Status, c.occupiedV ? 5 : 0);
        EXPECT_EQ(SymSignaleB.At(sigV).Status, c.occupiedV ? 5 : 0);
        EXPECT_EQ(Repainted(SymSignale.At(sigV)), c.occupiedV);
        EXPECT_EQ(SignalTab[sigR].Status, c.occupiedR ? 5 : 0);

        // Starting from 2 tells the outcomes apart: a signal that was reset shows 0, one that was
        // passed over still shows 2.
        SignalStatus(sigV, 2);
        SignalStatus(sigR, 2);
        BlockFree(5);
        EXPECT_EQ(b.Stat, 0);
        EXPECT_EQ(Detail(5).Status, 0);
        EXPECT_EQ(hard.Led1Dat[11], 0);
        EXPECT_EQ(SignalTab[sigV].Status, c.freeV ? 0 : 2);
        EXPECT_EQ(SymSignaleB.At(sigV).Status, c.freeV ? 0 : 2);
        EXPECT_EQ(SignalTab[sigR].Status, c.freeR ? 0 : 2);
        EXPECT_EQ(SymSignale.At(sigR).Status, c.freeR ? 0 : 2);
    }
}

// Block 300 was never made with layout.Block, so there is no symbol to update. Its LED follows all
// the same, since BLed stands in the record.
TEST_F(OccupancyTest, BlockWithoutSymbolsAndSignalsChangesItsRecordOnly) {
    TvarexBlock& b = BlockTab[300]; // a pseudo block, not in use
    b.BLed = 21;
    BlockOccupied(300);
    EXPECT_EQ(b.Stat, 1);
    EXPECT_EQ(hard.Led1Dat[21], 1);
    BlockFree(300);
    EXPECT_EQ(b.Stat, 0);
    EXPECT_EQ(hard.Led1Dat[21], 0);
}

// RiSig 1 is needed for SigV to be used at all; with 0 the occupation leaves the signals alone.
// The fixture makes two signals, so 9 lies past them.
TEST_F(OccupancyTest, SignalIndexOutsideTheTableIsARangeError) {
    BlockTab[5].RiSig = 1;
    BlockTab[5].SigV = 9;
    EXPECT_THROW(BlockOccupied(5), RangeError);
}

// A storage block takes the occupied bit only if a route ends in it (FstZiel not -1), and keeps it
// on BlockFree only while the train in Zug also has its Ort there. The upper edge is pinned by 599
// against 600; at the lower end only 455 and 500 are tried.
TEST_F(OccupancyTest, StorageBlocks) {
    layout.Train(3).Ort = 500;
    struct Case {
        int block;
        int fstZiel;
        int zug;
        bool occupies;     // BlockOccupied sets the occupied bit
        bool keepsOnFree;  // BlockFree keeps it
        bool clearsFaDone; // BlockFree clears FaErledigt
    };
    const Case cases[] = {
        {500, -1, 0, false, false, false}, // no route ends in it: nothing at all
        {500, 2, 0, true, false, false},
        {500, 2, 3, true, true, false},  // the train booked into it keeps it occupied
        {501, 2, 3, true, false, false}, // a train booked elsewhere does not
        {599, 2, 0, true, false, false},
        {455, -1, 3, true, false, true},  // below the storage yard
        {600, -1, 0, true, false, false}, // the exit block is no storage block
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "block " << c.block << " train " << c.zug);
        TvarexBlock& b = layout.Block(c.block);
        b.FstZiel = static_cast<std::int16_t>(c.fstZiel);
        b.Zug = static_cast<std::int16_t>(c.zug);
        b.Stat = 0;
        b.FaErledigt = 1;
        BlockOccupied(c.block);
        EXPECT_EQ(b.Stat, c.occupies ? 1 : 0);
        EXPECT_EQ(Detail(c.block).Status, c.occupies ? 1 : 0);
        // Set by hand, because BlockOccupied leaves the first case at 0. The second half thus
        // tests BlockFree on an occupied block in every case, whatever the first half did.
        b.Stat = 1;
        BlockFree(c.block);
        EXPECT_EQ(b.Stat, c.keepsOnFree ? 1 : 0);
        EXPECT_EQ(b.FaErledigt, c.clearsFaDone ? 0 : 1);
    }
}

// The automatic exit route: block 5 occupied by train 1 with a route reservation, exit route
// forward r (5 to 9, start signal sigV), enabled by switch 7; queued, it is on the journal's
// record.
class ExitRouteTest : public OccupancyTest {
protected:
    ExitRouteTest() {
        TvarexZug& z = layout.Train(1);
        z.RiIst = 1;
        TvarexBlock& b = BlockTab[5];
        b.Zug = 1;
        b.Stat = 2;
        r = layout.Route();
        b.FaFstV = static_cast<std::int16_t>(r);
        b.SFaFstV = 7;
        SchalterTab[7].bEin = 1;
        TvarexStrasse& route = StrassenTab[r];
        route.Von = 5;
        route.Nach = 9;
        route.VR = 1;
        route.StartS = static_cast<std::int16_t>(sigV);
        layout.Block(9);
    }
    // The text a queued route is expected to have: 201 with the route's index directly behind it,
    // so route 0 gives 2010.
    std::string Text(int route) const { return "201" + std::to_string(route); }

    int r = -1;
};

TEST_F(ExitRouteTest, Conditions) {
    struct Case {
        const char* name;
        // A plain function pointer, so the changes cannot capture the fixture: the route comes in
        // as the argument, and the start signal is written as SignalTab[0]. A signal created
        // before sigV would make that case lock the wrong one.
        void (*change)(int r);
        bool queued;
    };
    const Case cases[] = {
        {"all met", [](int) {}, true},
        {"no route reservation", [](int) { BlockTab[5].Stat = 0; }, false},
        {"switch off", [](int) { SchalterTab[7].bEin = 0; }, false},
        {"no exit route", [](int) { BlockTab[5].FaFstV = -1; }, false},
        {"route already set", [](int r) { StrassenTab[r].Aktiv = 1; }, false},
        {"target must be free and is not",
         [](int) {
             // Stat 2 is a reservation without occupation: for ZielFrei that is already not free.
             BlockTab[5].ZielFrei = 1;
             BlockTab[9].Stat = 2;
         },
         false},
        {"target must be free and is", [](int) { BlockTab[5].ZielFrei = 1; }, true},
        {"target not free, not asked", [](int) { BlockTab[9].Stat = 1; }, true},
        {"start signal locked", [](int) { SignalTab[0].SpM = 1; }, false},
        {"no start signal", [](int r) { StrassenTab[r].StartS = -1; }, true},
        {"no train at the route's start", [](int r) { StrassenTab[r].Von = 9; }, false},
        {"train already booked into the block", [](int) { ZugTab[1].Block[1] = 5; }, false},
        {"exit already handled", [](int) { BlockTab[5].FaErledigt = 1; }, false},
        {"train backward takes the backward fields", [](int) { ZugTab[1].RiIst = 2; }, false},
        {"backward fields",
         [](int r) {
             // The case before fails only because the backward fields are unset; here they are
             // filled and the route is queued, though its VR stays 1. The loop below does not put
             // SFaFstR back, so a case added after this one starts with switch 7 in it.
             ZugTab[1].RiIst = 2;
             BlockTab[5].FaFstR = static_cast<std::int16_t>(r);
             BlockTab[5].SFaFstR = 7;
         },
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // the state of the fixture, then the change
        BlockTab[5].Stat = 2;
        // BlockOccupied sets this once it has handled the exit, and left at 1 it would refuse the
        // next case by itself. A field that a new case changes has to be put back in this block as
        // well.
        BlockTab[5].FaErledigt = 0;
        BlockTab[5].ZielFrei = 0;
        BlockTab[5].FaFstV = static_cast<std::int16_t>(r);
        BlockTab[5].FaFstR = -1;
        BlockTab[9].Stat = 0;
        SchalterTab[7].bEin = 1;
        StrassenTab[r].Aktiv = 0;
        StrassenTab[r].Von = 5;
        StrassenTab[r].StartS = static_cast<std::int16_t>(sigV);
        SignalTab[sigV].SpM = 0;
        ZugTab[1].RiIst = 1;
        ZugTab[1].Block[1] = 0;
        c.change(r);
        // Empties the queue of what the case before requested; the sink is cleared for the same
        // reason.
        CloseCommandLists();
        OpenCommandLists();
        sink.Clear();
        BlockOccupied(5);
        EXPECT_EQ(Queued(),
                  c.queued ? std::vector<std::string>{Text(r)} : std::vector<std::string>{});
        // A route queued is on the journal's record, as the automatics' request for the train.
        const std::vector<EngineRecord> records = sink.Records();
        // ASSERT, not EXPECT: records[0] is read next and must exist.
        ASSERT_EQ(records.size(), c.queued ? 1u : 0u);
        if (c.queued) {
            EXPECT_EQ(records[0].source, CommandSource::Automatik);
            EXPECT_EQ(records[0].train, 1);
            EXPECT_TRUE(records[0].granted);
        }
    }
}

// FaErledigt is the latch: the first occupation sets it, a second one without BlockFree in between
// queues nothing, and BlockFree opens it again.
TEST_F(ExitRouteTest, OncePerOccupation) {
    BlockOccupied(5);
    EXPECT_EQ(BlockTab[5].FaErledigt, 1);
    CloseCommandLists();
    OpenCommandLists();
    BlockOccupied(5);
    EXPECT_TRUE(Queued().empty());
    BlockFree(5);
    EXPECT_EQ(BlockTab[5].FaErledigt, 0);
    // BlockFree took the route reservation away with the rest of Stat, and without it no exit
    // route is requested.
    BlockTab[5].Stat = 2;
    BlockOccupied(5);
    EXPECT_EQ(Queued(), std::vector<std::string>{Text(r)});
}

// An AltBlk in block 5 takes the place of its own route, which is not tried even when it is
// available. From there the search follows AltBlk from block to block until a route can be
// requested, the chain ends at 0, or it runs in a circle.
TEST_F(ExitRouteTest, AlternativeBlockChain) {
    // Blocks 7 and 8 with exit routes of their own; trains stand at every route's start.
    const int r7 = layout.Route();
    const int r8 = layout.Route();
    for (int n : {7, 8}) {
        TvarexBlock& b = layout.Block(n);
        const int route = n == 7 ? r7 : r8;
        b.FaFstV = static_cast<std::int16_t>(route);
        b.Zug = 1;
        StrassenTab[route].Von = static_cast<std::int16_t>(n);
        StrassenTab[route].Nach = 9;
        StrassenTab[route].VR = 1;
    }
    struct Case {
        const char* name;
        int alt5, alt7, alt8;
        std::vector<int> setRoutes; // routes already set, so that they cannot be requested
        std::vector<int> queued;
    };
    // Traced for 7, 8, 0 with r7 set: block 5 points to 7, whose route is already set, so the
    // search goes on to 8 and queues r8. With 7, 8, 7 it never meets block 5 again, so stopping
    // only at the starting block would not end it.
    const Case cases[] = {
        {"own route without alternative", 0, 0, 0, {}, {r}},
        {"the alternative, not the own route", 7, 0, 0, {}, {r7}},
        {"5 -> 7 -> 5 tries only block 7", 7, 5, 0, {r7}, {}},
        {"on along the chain", 7, 8, 0, {r7}, {r8}},
        {"a loop that does not come back to 5 ends", 7, 8, 7, {r7, r8}, {}},
        {"a block pointing to itself ends", 7, 7, 0, {r7}, {}},
        {"the chain ends at 0", 7, 0, 0, {r7}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BlockTab[5].AltBlk = static_cast<std::int16_t>(c.alt5);
        BlockTab[7].AltBlk = static_cast<std::int16_t>(c.alt7);
        BlockTab[8].AltBlk = static_cast<std::int16_t>(c.alt8);
        for (int route : {r, r7, r8}) {
            StrassenTab[route].Aktiv =
                std::count(c.setRoutes.begin(), c.setRoutes.end(), route) > 0 ? 1 : 0;
        }
        CloseCommandLists();
        OpenCommandLists();
        // Only the latch has to be reset here: the reservation survives BlockOccupied (2 becomes
        // 3), so block 5 still qualifies in the later cases.
        BlockTab[5].FaErledigt = 0;
        BlockOccupied(5);
        std::vector<std::string> expected;
        for (int q : c.queued) {
            expected.push_back(Text(q));
        }
        EXPECT_EQ(Queued(), expected);
    }
}

// 601 is one past the highest block number. Route r is marked as set, so it could not be requested
// in any case.
TEST_F(ExitRouteTest, AlternativeBlockOutsideTheTableIsARangeError) {
    StrassenTab[r].Aktiv = 1;
    BlockTab[5].AltBlk = 601;
    EXPECT_THROW(BlockOccupied(5), RangeError);
}

// A block showing its own number, here 5, counts as showing no train. The number is taken over
// only then, only if NoZNr is 0, and only from three characters upward.
TEST_F(OccupancyTest, TrainNumberRule) {
    TvarexZug& z = layout.Train(2);
    TvarexBlock& b = BlockTab[5];
    struct Case {
        const char* nrFpl;
        int noZNr;
        const char* zugNr; // shown before
        const char* shown; // shown after the occupation
    };
    const Case cases[] = {
        {"IC1234567", 0, "5", "IC1234"}, // the first six characters
        {"RE7", 0, "5", "RE7"},
        {"IC", 0, "5", "5"},      // two characters are not copied
        {"RE7", 1, "5", "5"},     // no train numbers on this block
        {"RE7", 0, "EC9", "EC9"}, // a number is already shown
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.nrFpl);
        z.NrFpl = c.nrFpl;
        b.Zug = 2;
        b.Stat = 0;
        b.FaErledigt = 0;
        b.NoZNr = static_cast<std::uint8_t>(c.noZNr);
        b.ZugNr = c.zugNr;
        // The symbol starts with the same text as the record, since in the cases where nothing is
        // copied both are compared with the old number.
        Detail(5).ZugNrText = c.zugNr;
        BlockOccupied(5);
        EXPECT_EQ(b.ZugNr.str(), c.shown);
        EXPECT_EQ(Detail(5).ZugNrText, c.shown);
    }
    // Free again: the number goes when the train stands elsewhere, stays while it stands here.
    b.ZugStat = 2;
    b.ZugNr = "RE7";
    z.Ort = 5;
    BlockFree(5);
    EXPECT_EQ(b.ZugNr.str(), "RE7");
    // The block's Zug still names train 2; only the train's Ort has moved. So the place of the
    // train decides whether the number goes, and the block falls back to its own number.
    z.Ort = 6;
    BlockFree(5);
    EXPECT_EQ(b.ZugNr.str(), "5");
    EXPECT_EQ(b.ZugStat, 0);
    EXPECT_EQ(Detail(5).ZugNrText, "5");
}

// The train is found through the block's Zug: with Zug 0, train 4 stays untouched although its Ort
// is 600. A train that leaves is also taken out of HBzug of block 5, which block 600 names in
// HBlock.
TEST_F(OccupancyTest, Block600TakesAnInactiveTrainOffTheLayout) {
    TvarexBlock& b = layout.Block(600);
    b.HBlock = 5;
    BlockTab[5].HBzug = 4;
    TvarexZug& z = layout.Train(4);
    struct Case {
        const char* name;
        int zug;
        int inAkt;
        bool leaves;
    };
    for (const Case& c : {Case{"inactive train", 4, 1, true}, Case{"active train", 4, 0, false},
                          Case{"no train", 0, 0, false}}) {
        SCOPED_TRACE(c.name);
        z.InAkt = static_cast<std::uint8_t>(c.inAkt);
        z.Ort = 600;
        z.Min = 30;
        // Both speeds start above Min, so the 30 expected after leaving shows that they were set
        // to the train's Min and not to 0.
        z.Vsoll = z.Vist = 80;
        z.HaltV = z.BremsR = z.HaltBV = 12;
        z.Str[1] = 3;
        z.Block[1] = 600;
        z.bHalt = 0;
        b.Zug = static_cast<std::int16_t>(c.zug);
        b.ZugVor = b.ZugRi = 1;
        b.ZugStat = 1;
        b.Stat = 3;
        b.ZugNr = "ICE";
        Detail(600).ZugNrFarbe = 1;
        Detail(600).ZugNrText = "ICE";
        BlockTab[5].HBzug = 4;
        BlockFree(600);
        EXPECT_EQ(b.Stat, 0);
        EXPECT_EQ(Detail(600).Status, 0);
        EXPECT_EQ(Overview(600).Status, 0);
        // The colour is reset for an active train as well, although that train stays; only a block
        // without a train keeps it.
        EXPECT_EQ(Detail(600).ZugNrFarbe, c.zug > 0 ? 0 : 1);
        EXPECT_EQ(z.Ort, c.leaves ? 0 : 600);
        EXPECT_EQ(b.Zug, c.leaves ? 0 : c.zug);
        EXPECT_EQ(BlockTab[5].HBzug, c.leaves ? 0 : 4);
        if (c.leaves) {
            EXPECT_EQ(z.Vsoll, 30);
            EXPECT_EQ(z.Vist, 30);
            EXPECT_EQ(z.HaltV + z.BremsR + z.HaltBV, 0);
            EXPECT_EQ(z.Str[1], -1);
            EXPECT_EQ(z.Block[1], 0);
            EXPECT_EQ(z.bHalt, 1);
            EXPECT_EQ(b.ZugVor + b.ZugRi + b.ZugStat, 0);
            // As in block 5, the number shown without a train is the block's own, in the record
            // and on both symbols.
            EXPECT_EQ(b.ZugNr.str(), "600");
            EXPECT_EQ(Detail(600).ZugNrText, "600");
            EXPECT_EQ(Overview(600).ZugNrText, "600");
        }
    }
}

} // namespace
} // namespace varex
