// The cab's handlers on the tables: showing a train (the slider's percentage grid), the
// direction change, the switches "Fpl." and "Rte." with their train runs and the automatic
// route table, parking, out of and back into service, "akt. Zug bereinigen", "Fahrstrasse
// löschen" and "Paternoster".
#include "engine/cab_switches.h"

#include "data/autoroute_tab.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/stellpult.h"
#include "data/strassen_tab.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "engine/route_labels.h"
#include "engine/segment.h"
#include "platform/errors.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace varex {
namespace {

// Train 7 (range 50 .. 250) standing in block 5 forward; the desk's cab LEDs at 11 .. 23.
class CabSwitchesTest : public test::EngineTest {
public:
    // The block and the train name each other (zug.Ort and Block[1] are 5, BlockTab[5].Zug is 7),
    // so each test starts from tables that agree and then disturbs only what it examines.
    CabSwitchesTest() : zug(layout.Train(7)) {
        // The length covers the LED numbers the tests light, the highest being 238 in the
        // ReglerShow test. That test later enters 900 to get a number beyond the chain.
        hard.Led1Anzahl = 800;
        TvarexPult& p = Stellpult;
        p.LRv = 11;
        p.LRr = 12;
        p.LRangier = 13;
        p.LInAct = 14;
        p.LEHalt = 15;
        p.LKU = 16;
        p.LFstH = 17;
        p.lFpl = 18;
        p.lRte = 19;
        layout.Block(5);
        zug.Min = 50;
        zug.Max = 250;
        // A train counts as standing when Vist equals Min, not when it is 0. With Min 50 the train
        // stands at 50, and the tests write 60 or more when they need it moving.
        zug.Vsoll = zug.Vist = 50;
        zug.Ort = 5;
        zug.Block[1] = 5;
        zug.RiSoll = zug.RiIst = 1;
        BlockTab[5].Zug = 7;
        BlockTab[5].Stat = 1;
        // Enters the turning delay in the direction test: 200 * 10 / FahrIntervall 20 gives a
        // TimerR of 100.
        RWPause = 200;
        CabTrain = 7;
    }
    // The automatic route table and RWPause are globals that outlive the fixture, so both are put
    // back here. Otherwise the rows of one test could answer a train run lookup in the next.
    ~CabSwitchesTest() override {
        SetAutoRouteZeilen({});
        RWPause = 1;
    }
    bool Lit(int led) const { return hard.Led1Dat[led] != 0; }
    // Train runs with these numbers (no steps).
    static void Runs(const std::vector<int>& numbers) {
        // The list is replaced, not extended, so a case with no numbers really leaves no train
        // runs behind.
        ZugLaeufe.Clear();
        for (int n : numbers) {
            TvarexZNummer run{};
            run.Num = n;
            ZugLaeufe.Append(run);
        }
        // The number of runs is held separately from the list and has to follow each change of it.
        // An empty list gives 0, the state in which both switches refuse.
        AnzZugLaeufe = static_cast<std::int16_t>(ZugLaeufe.Length());
    }

    TvarexZug& zug;
};

// CabShowTrain turns the target speed into a whole percentage of Min to Max and moves the slider
// there. A move runs the slider's change handler, which computes the target back from that
// percentage, so merely showing a train can alter its Vsoll.
TEST_F(CabSwitchesTest, ShowingATrainPutsItsTargetOnTheSlidersPercentGrid) {
    struct Case {
        int min, max, vsoll, sliderBefore;
        int position;  // slider afterwards
        int vsollThen; // target speed afterwards
        bool written;  // the slider moved (the change handler ran)
    };
    // For 153 the slider gets (153 - 50) * 100 / 200 = 51, the fraction dropped, and the handler
    // returns 50 + 51 * 2 = 152. For 57 it gets 3, which would give 56; that is below Min + 9 =
    // 59, so the target becomes 50 while the slider stays at 3.
    const std::vector<Case> cases = {
        {50, 250, 150, 0, 50, 150, true},   // on the grid
        {50, 250, 153, 0, 51, 152, true},   // between two percent: the lower one
        {50, 250, 57, 0, 3, 50, true},      // less than 9 above Min: Min
        {50, 250, 153, 51, 51, 153, false}, // the slider already shows 51: nothing written
        {50, 50, 50, 30, 0, 50, true},      // no range: 0, no division by zero
        {80, 40, 80, 30, 0, 80, true},      // Max below Min: 0 as well
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.vsoll);
        zug.Min = static_cast<std::int16_t>(c.min);
        zug.Max = static_cast<std::int16_t>(c.max);
        zug.Vsoll = static_cast<std::int16_t>(c.vsoll);
        zug.Vist = static_cast<std::int16_t>(c.min + 20);
        // Written directly, so no handler runs here. The old position decides the outcome: if it
        // equals the new percentage, nothing is written and Vsoll keeps its exact value.
        CabSliderValue = c.sliderBefore;
        // Has() looks through the recorded calls, so those of the case before must go first.
        sink.Clear();
        CabShowTrain(7, "007");
        EXPECT_EQ(CabSliderValue.load(), c.position);
        EXPECT_EQ(zug.Vsoll, c.vsollThen);
        EXPECT_EQ(sink.Has("ZugTempoSoll position=" + std::to_string(c.position)), c.written);
        // Vist was set to Min + 20, so with the range 50 to 250 the bar shows 20 * 100 / 200 = 10.
        // Without a positive range it shows 0, by the same guard against division by zero as the
        // slider.
        EXPECT_EQ(sink.State("ZugTempoIst position"),
                  std::to_string(c.max > c.min ? 20 * 100 / (c.max - c.min) : 0));
    }
}

TEST_F(CabSwitchesTest, ShowingATrainFillsTheCab) {
    // The block list counts from 1 and its labels from 0, so Block[2] appears in label 1. An entry
    // of -1 is shown as X, while 0 means no entry and leaves the label empty.
    zug.Block[2] = -1;
    zug.Block[3] = 9;
    // Routes mark "none" with -1, unlike blocks, where 0 does so. Route 0 must therefore appear as
    // "0" and not as an empty label.
    zug.Str[1] = 0; // route 0 is a route
    zug.Str[2] = 4;
    zug.HaltV = 0;
    zug.BremsR = 33;
    zug.NrFpl = "00123";
    zug.bNoth = 1;
    zug.bRoute = 1;
    // Parking is recorded in the block and not in the train. The red number and the lit LInAct
    // both come from this entry, although zug.InAkt is still 0.
    BlockTab[5].ZugParken = 7;
    CabTrain = 0;
    CabShowTrain(7, "007");
    EXPECT_EQ(CabTrain.load(), 7);
    EXPECT_EQ(sink.Text(PanelControl::ZugNr), "007");
    EXPECT_EQ(sink.Text(PanelControl::ZugName), "Zug 7");
    EXPECT_EQ(sink.Text(PanelControl::ZugFpl), "00123");
    EXPECT_EQ(CabLabel(FstFolgeLabel(0)), "5");
    EXPECT_EQ(CabLabel(FstFolgeLabel(1)), "X");
    EXPECT_EQ(CabLabel(FstFolgeLabel(2)), "9");
    EXPECT_EQ(CabLabel(FstFolgeLabel(3)), "");
    EXPECT_EQ(CabLabel(PanelControl::ZugF1), "0");
    EXPECT_EQ(CabLabel(PanelControl::ZugF2), "4");
    EXPECT_EQ(CabLabel(PanelControl::ZugF3), "");
    EXPECT_EQ(CabLabel(PanelControl::zugHpV), "0");
    EXPECT_EQ(CabLabel(PanelControl::zugBpR), "33");
    EXPECT_EQ(sink.State("ZugNr color"), "red"); // parked
    EXPECT_EQ(sink.State("lbNotH font"), "red");
    EXPECT_EQ(sink.State("lbRoute font"), "navy");
    EXPECT_EQ(sink.State("lbFpl font"), "silver");
    EXPECT_EQ(sink.State("btnVw visible"), "1");
    EXPECT_EQ(sink.State("btnRw visible"), "0");
    EXPECT_TRUE(Lit(11));
    EXPECT_FALSE(Lit(12));
    EXPECT_TRUE(Lit(14)); // parked: LInAct
    EXPECT_TRUE(Lit(15));
    EXPECT_TRUE(Lit(19));
    EXPECT_FALSE(Lit(18));
    EXPECT_EQ(sink.Text(PanelControl::lTempoO), "25");
}

// ReglerShow fills the same cab as CabShowTrain and also drives the desk's speed LEDs and the
// three-digit train number. It is run for a normal range, for no range while standing and for no
// range while moving.
TEST_F(CabSwitchesTest, ReglerShowShowsTheWholeTrainAndDrivesTheDesk) {
    TvarexPult& p = Stellpult;
    // Every speed step and every segment gets an LED number of its own: steps at 100 to 115,
    // segment s of digit d at 200 + 10 * d + s. A mix-up of digits or steps then shows as a wrong
    // LED.
    for (int i = 0; i <= 15; ++i) {
        p.L[i] = static_cast<std::int16_t>(100 + i);
    }
    for (int d = 1; d <= 3; ++d) {
        for (int s = 1; s <= 8; ++s) {
            p.S[d][s] = static_cast<std::int16_t>(200 + 10 * d + s);
        }
    }
    zug.NrFpl = "00123";
    zug.Str[3] = 4;
    zug.bFpl = 0;
    zug.bRoute = 1;
    // what the train shown before left
    hard.SetLed(p.lFpl, 1);
    sink.SetText(PanelControl::ZugFpl, "alt");
    SetCabLabel(PanelControl::ZugF3, "9");
    // standing, target half the range (50 .. 250): LED 0 and LED of step 8
    zug.Vsoll = 150;
    CabTrain = 0;
    ReglerShow(7);
    EXPECT_EQ(CabTrain.load(), 7);
    EXPECT_EQ(sink.Text(PanelControl::ZugNr), "7");
    EXPECT_EQ(sink.Text(PanelControl::ZugFpl), "00123");
    EXPECT_EQ(CabLabel(PanelControl::ZugF3), RouteLabelText(4));
    EXPECT_EQ(sink.State("lbFpl font"), "silver");
    EXPECT_EQ(sink.State("lbRoute font"), "navy");
    EXPECT_FALSE(Lit(18));
    EXPECT_TRUE(Lit(19));
    EXPECT_EQ(TraceText, "Sub - ReglerShow - Ende");
    EXPECT_EQ(sink.State("ZugTempoSoll position"), "50");
    for (int i = 0; i <= 15; ++i) {
        // The LEDs that must be dark are checked too. LED 0 shows that the train stands (Vist
        // equals Min), LED 8 shows the target, so two are lit at once.
        EXPECT_EQ(Lit(100 + i), i == 0 || i == 8) << i;
    }
    // train 7 on the display: 0, 0, 7
    for (int s = 1; s <= 8; ++s) {
        // The number is padded to three digits and the leading zeros are lit as the figure 0, not
        // left blank.
        EXPECT_EQ(Lit(210 + s), SegmentLit(0, s)) << s;
        EXPECT_EQ(Lit(220 + s), SegmentLit(0, s)) << s;
        EXPECT_EQ(Lit(230 + s), SegmentLit(7, s)) << s;
    }

    // a train without a speed range shows step 0: standing LED 0 alone, moving none; bar 0
    zug.Max = zug.Min;
    ReglerShow(7);
    for (int i = 0; i <= 15; ++i) {
        EXPECT_EQ(Lit(100 + i), i == 0) << i;
    }
    // Now Vist differs from Min, so the train counts as moving and the standing LED 0 goes out.
    // The target step is 0 as well and lights nothing of its own.
    zug.Vist = 90;
    ReglerShow(7);
    for (int i = 0; i <= 15; ++i) {
        EXPECT_FALSE(Lit(100 + i)) << i;
    }
    EXPECT_EQ(sink.State("ZugTempoIst position"), "0");
    EXPECT_THROW(ReglerShow(401), RangeError);

    // an LED number beyond its chain is found before anything changes
    EXPECT_TRUE(CabLedsValid());
    // The chain was set to 800 LEDs, so 900 lies outside it. CabLedsValid reports this by its
    // result and does not throw, which lets a caller ask before it switches anything.
    p.S[2][5] = 900;
    EXPECT_FALSE(CabLedsValid());
}

// RiSoll is the wanted direction and RiIst the actual one. CabDirection sets both only for a train
// that stands and has a single block in its list; otherwise it sets RiSoll, marks bRiWe and starts
// TimerR.
TEST_F(CabSwitchesTest, DirectionChangesAtOnceOrThroughTheDriveStage) {
    FahrIntervall = 20;
    // Both flags are set beforehand to show that a change made at once clears them, as long as
    // StopRW is 0.
    zug.bStop = zug.bBrems = 1;
    CabDirection(2);
    EXPECT_EQ(zug.RiSoll, 2);
    EXPECT_EQ(zug.RiIst, 2);
    // The block keeps its own copy of the direction, which has to turn together with RiIst.
    EXPECT_EQ(BlockTab[5].ZugRi, 2);
    EXPECT_EQ(zug.bStop, 0);
    EXPECT_EQ(zug.bBrems, 0);
    EXPECT_EQ(zug.bRiWe, 0);
    EXPECT_EQ(sink.State("btnRw visible"), "1");
    EXPECT_EQ(sink.State("btnVw visible"), "0");
    EXPECT_TRUE(Lit(12));
    EXPECT_FALSE(Lit(11));

    // With StopRW the stop and brake flags stay.
    StopRW = 1;
    zug.bStop = 1;
    CabDirection(1);
    EXPECT_EQ(zug.RiIst, 1);
    EXPECT_EQ(zug.bStop, 1);
    StopRW = 0;

    // A second block in the block list: the drive stage turns the train later.
    zug.Block[2] = 8;
    CabDirection(2);
    EXPECT_EQ(zug.RiSoll, 2);
    EXPECT_EQ(zug.RiIst, 1);
    EXPECT_EQ(zug.bRiWe, 1);
    // RWPause * 10 / FahrIntervall, here 100. A longer interval gives a smaller count for the same
    // pause.
    EXPECT_EQ(zug.TimerR, 200 * 10 / 20);

    // Moving, the same.
    zug.Block[2] = 0;
    // Cleared by hand, so that the mark found below can only come from the moving train and not
    // from the step before.
    zug.bRiWe = 0;
    zug.Vist = 120;
    // Direction 1 is already the actual one, so this only takes back the pending wish for 2. The
    // next call is then a real change again.
    CabDirection(1);
    EXPECT_EQ(zug.RiIst, 1);
    CabDirection(2);
    EXPECT_EQ(zug.bRiWe, 1);
    EXPECT_EQ(zug.RiIst, 1);

    // An inactive train, or none in the cab: nothing.
    zug.InAkt = 1;
    CabDirection(1);
    EXPECT_EQ(zug.RiSoll, 2);
    CabTrain = 0;
    // The train is made active again, so that the refusal below rests on CabTrain being 0 alone.
    zug.InAkt = 0;
    CabDirection(1);
    EXPECT_EQ(zug.RiSoll, 2);
}

// "Fpl." accepts runs below 90000 and "Rte." runs from 90000. Setting one clears the other, but a
// refused request leaves both as they were.
TEST_F(CabSwitchesTest, TimetableAndTrainRunSwitchesAreExclusive) {
    Runs({5, 123, 90007});
    zug.NrFpl = "00123";
    // A row holds train, block, run for forward and run for backward. The train goes forward in
    // block 5, so the third column applies and gives 90007.
    SetAutoRouteZeilen({{"999", "5", "90007", "90008"}});

    CabRunSwitch(true); // run 123 is below 90000
    EXPECT_EQ(zug.bFpl, 1);
    EXPECT_EQ(zug.LaufFst, -1);
    EXPECT_EQ(sink.State("lbFpl font"), "navy");
    EXPECT_TRUE(Lit(18));

    // "Rte.": no run 123 from 90000, the automatic route table gives 90007 for any train in 5.
    zug.LaufFst = 3;
    CabRunSwitch(false);
    EXPECT_EQ(zug.bRoute, 1);
    EXPECT_EQ(zug.bFpl, 0);
    EXPECT_EQ(zug.LaufFst, -1);
    // The run found in the table replaces the train's own number, and the block and the cab must
    // take it over too. The timetable number 00123 is gone after this, which is why "Fpl." finds
    // nothing below.
    EXPECT_EQ(zug.NrFpl.str(), "90007");
    EXPECT_EQ(BlockTab[5].ZugNr.str(), "90007");
    EXPECT_EQ(sink.Text(PanelControl::ZugFpl), "90007");
    EXPECT_EQ(sink.State("lbRoute font"), "navy");
    EXPECT_EQ(sink.State("lbFpl font"), "silver");
    EXPECT_TRUE(Lit(19));
    EXPECT_FALSE(Lit(18));

    // "Fpl." now finds no run below 90000 for 90007: refused, "Rte." stays.
    sink.Clear();
    CabRunSwitch(true);
    EXPECT_TRUE(sink.Has("sound err2.wav"));
    EXPECT_EQ(zug.bFpl, 0);
    EXPECT_EQ(zug.bRoute, 1);

    // A set switch is cleared, lbZL hidden.
    CabRunSwitch(false);
    EXPECT_EQ(zug.bRoute, 0);
    EXPECT_EQ(sink.State("lbRoute font"), "silver");
    EXPECT_EQ(sink.State("lbZL visible"), "0");
    EXPECT_FALSE(Lit(19));
    EXPECT_FALSE(RouteRequestShown());
}

// Each case gives one train run lookup, and the error sound must be heard exactly when the switch
// stays off.
TEST_F(CabSwitchesTest, TrainRunLookupRefusals) {
    struct Case {
        const char* name;
        const char* nrFpl;
        std::vector<int> runs;
        std::vector<TAutoRouteZeile> rows;
        bool timetable;
        bool set;
    };
    // Numbers are compared as values: "090123" finds run 90123 and "005" matches block 5, but
    // "abc" must not pass as run 0. A run from the table need not be in the train run list, as the
    // "999" row shows with only run 1 present, yet an empty list refuses everything.
    const std::vector<Case> cases = {
        // No train runs at all: both refuse, whatever the automatic route table holds.
        {"no runs, Fpl", "00123", {}, {{"7", "5", "90007", ""}}, true, false},
        {"no runs, Rte", "00123", {}, {{"7", "5", "90007", ""}}, false, false},
        {"timetable run only from the table", "00123", {1}, {{"7", "5", "123", ""}}, true, false},
        {"own train run by number", "090123", {90123}, {}, false, true},
        {"a number text that is no number", "abc", {0}, {}, true, false},
        {"a row of another train", "00123", {1}, {{"8", "5", "90007", ""}}, false, false},
        {"a row of another block", "00123", {1}, {{"7", "6", "90007", ""}}, false, false},
        {"a row for any train", "00123", {1}, {{"999", "005", "90007", ""}}, false, true},
        {"a table run below 90000", "00123", {1}, {{"7", "5", "89999", ""}}, false, false},
        {"backward column for forward", "00123", {1}, {{"7", "5", "", "90007"}}, false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Runs(c.runs);
        SetAutoRouteZeilen(c.rows);
        zug.NrFpl = c.nrFpl;
        // Both switches toggle, so one left on by the case before would be cleared instead of
        // looked up.
        zug.bFpl = zug.bRoute = 0;
        sink.Clear();
        CabRunSwitch(c.timetable);
        EXPECT_EQ((c.timetable ? zug.bFpl : zug.bRoute) != 0, c.set);
        EXPECT_EQ(sink.Has("sound err2.wav"), !c.set);
    }
}

// Each case breaks one condition of an otherwise permitted request. When ZugParken names the train
// already, the request means unparking, and it is refused if the block still has an entry in Zug.
TEST_F(CabSwitchesTest, ParkingRefusals) {
    BlockTab[5].ZPark = 1;
    struct Case {
        const char* expected;
        std::function<void()> arrange;
    };
    const std::vector<Case> cases = {
        {"Zug ist nicht im Varex-Bereich!", [&] { zug.Ort = 0; }},
        {"Zug ist nicht im Varex-Bereich!", [&] { zug.Ort = 461; }},
        {"Block ist nicht für Parken eingerichtet!", [&] { BlockTab[5].ZPark = 0; }},
        {"Zug ist nicht aktiv!", [&] { zug.InAkt = 1; }},
        {"Zug darf nicht gepart werden!", [&] { zug.Vist = 60; }},
        {"Zug darf nicht gepart werden!", [&] { zug.Str[1] = 2; }},
        {"Zug darf nicht gepart werden!", [&] { zug.Block[2] = 6; }},
        {"Zug ist nicht geparkt!", [&] { BlockTab[5].ZugParken = 7; }},
        {"Ein 2. Zug ist im Block!",
         [&] {
             // Train 7 is parked here while train 9 holds the block. Unparking would overwrite the
             // entry of train 9.
             BlockTab[5].ZugParken = 7;
             BlockTab[5].Zug = 9;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // All fields a case may have changed are put back before arrange() runs, so the cases do
        // not depend on their order.
        zug.Ort = 5;
        zug.InAkt = 0;
        zug.Vist = 50;
        zug.Str[1] = -1;
        zug.Block[2] = 0;
        BlockTab[5].ZPark = 1;
        BlockTab[5].ZugParken = 0;
        BlockTab[5].Zug = 7;
        c.arrange();
        // Starting from 0 shows that the message itself sets the counter to 3.
        InfoZaehler = 0;
        sink.Clear();
        CabPark();
        EXPECT_EQ(sink.Text(PanelControl::lbInfo), c.expected);
        EXPECT_TRUE(sink.Has("sound err2.wav"));
        EXPECT_EQ(InfoZaehler, 3);
    }
}

// Parking moves the train from Zug to ZugParken, so the block no longer counts it as a running
// train and shows its track name in place of the train number. Unparking fills the entries again
// from the train's record.
TEST_F(CabSwitchesTest, ParkingAndUnparking) {
    TvarexBlock& b = BlockTab[5];
    b.ZPark = 1;
    b.Gleis = "G5";
    zug.NrFpl = "4711";
    // RiSoll is still 1, so the 2 found in the block after unparking proves that the actual
    // direction is taken.
    zug.RiIst = 2;
    CabPark();
    EXPECT_EQ(b.ZugParken, 7);
    EXPECT_EQ(b.Zug, 0);
    EXPECT_EQ(b.ZugVor, 0);
    EXPECT_EQ(b.ZugRi, 0);
    EXPECT_EQ(b.ZugNr.str(), "G5");
    EXPECT_EQ(sink.State("ZugNr color"), "red");
    EXPECT_TRUE(Lit(14));

    // "ZugNr." on an active train in a parking block parks or unparks; the list stays.
    EXPECT_EQ(CabInService(), CabListChange::None);
    EXPECT_EQ(b.ZugParken, 0);
    EXPECT_EQ(b.Zug, 7);
    EXPECT_EQ(b.ZugVor, 7);
    EXPECT_EQ(b.ZugRi, 2);
    EXPECT_EQ(b.ZugNr.str(), "4711");
    EXPECT_EQ(sink.State("ZugNr color"), "white");
    EXPECT_FALSE(Lit(14));
    EXPECT_EQ(zug.InAkt, 0);
}

TEST_F(CabSwitchesTest, OutOfAndBackIntoService) {
    // Moving or with routes: nothing, without a word.
    zug.Vist = 60;
    EXPECT_EQ(CabInService(), CabListChange::None);
    EXPECT_EQ(zug.InAkt, 0);
    zug.Vist = 50;

    // ZPark is not set in this test, so the same call that unparked the train above now takes it
    // out of service. The result tells the caller whether to remove the train from its list or add
    // it.
    EXPECT_EQ(CabInService(), CabListChange::Removed);
    EXPECT_EQ(zug.InAkt, 1);
    EXPECT_EQ(sink.State("lbZugNr font"), "red");
    EXPECT_TRUE(Lit(14));
    // The place is kept, because only a train with a block can come back into service.
    EXPECT_EQ(zug.Ort, 5);

    // Changed while the train is out of service, to show that its return fills the cab anew from
    // the record.
    zug.HaltR = 21;
    EXPECT_EQ(CabInService(), CabListChange::Added);
    EXPECT_EQ(zug.InAkt, 0);
    EXPECT_EQ(sink.State("lbZugNr font"), "blue");
    EXPECT_FALSE(Lit(14));
    EXPECT_EQ(sink.Text(PanelControl::ZugNr), "007");
    EXPECT_EQ(CabLabel(FstFolgeLabel(0)), "5");
    EXPECT_EQ(CabLabel(PanelControl::zugHpR), "21");

    // Inactive and on no block: refused.
    zug.InAkt = 1;
    zug.Ort = 0;
    EXPECT_EQ(CabInService(), CabListChange::None);
    EXPECT_EQ(sink.Text(PanelControl::lbInfo), "Zug ist nicht im Varex-Bereich!");
    EXPECT_EQ(zug.InAkt, 1);
}

// What happens to the train's place depends on where it stands: from 600 it is set to 0 together
// with the halt point, while in storage block 470 it is kept and the main block's entries are
// cleared.
TEST_F(CabSwitchesTest, OutOfServiceInTheStore) {
    hard.BlockAnzahl = 20;
    // The store's exit: the train leaves the layout.
    zug.Ort = 600;
    zug.HaltV = 12;
    EXPECT_EQ(CabInService(), CabListChange::Removed);
    EXPECT_EQ(zug.Ort, 0);
    EXPECT_EQ(zug.HaltV, 0);

    // A storage-yard block: its main block forgets the train.
    zug.InAkt = 0;
    zug.Ort = 470;
    // HBlock links the storage block to main block 12, and the train is entered there in four
    // fields. One left over would keep block 12 taken by a train that is out of service.
    BlockTab[470].HBlock = 12;
    TvarexBlock& h = BlockTab[12];
    h.Zug = 7;
    h.ZugVor = 7;
    h.ZugRi = 1;
    h.HBzug = 7;
    EXPECT_EQ(CabInService(), CabListChange::Removed);
    EXPECT_EQ(h.Zug, 0);
    EXPECT_EQ(h.ZugVor, 0);
    EXPECT_EQ(h.ZugRi, 0);
    EXPECT_EQ(h.HBzug, 0);
    EXPECT_EQ(zug.Ort, 470);
}

TEST_F(CabSwitchesTest, CleanupKeepsOnlyTheBlockTheTrainStandsIn) {
    zug.Str[1] = 3;
    zug.Str[2] = 4;
    zug.Block[1] = 5;
    zug.Block[2] = 6;
    zug.Block[3] = 8;
    zug.Korr[2] = 2;
    for (int b : {6, 8}) {
        BlockTab[b].Zug = BlockTab[b].ZugVor = BlockTab[b].HBzug = 7;
        BlockTab[b].ZugRi = 1;
    }
    // Differs from RiSoll, so the direction written back into block 5 can be seen to come from
    // RiIst.
    zug.RiIst = 2;
    CabCleanup();
    EXPECT_EQ(zug.bNoth, 1); // halted
    for (int i = 1; i <= 5; ++i) {
        EXPECT_EQ(zug.Str[i], -1);
    }
    EXPECT_EQ(zug.Block[1], 5);
    EXPECT_EQ(zug.Block[2], 0);
    EXPECT_EQ(zug.Block[3], 0);
    EXPECT_EQ(zug.Korr[2], 0);
    for (int b : {6, 8}) {
        EXPECT_EQ(BlockTab[b].Zug, 0);
        EXPECT_EQ(BlockTab[b].ZugVor, 0);
        EXPECT_EQ(BlockTab[b].HBzug, 0);
    }
    EXPECT_EQ(BlockTab[5].Zug, 7);
    EXPECT_EQ(BlockTab[5].ZugRi, 2);
    EXPECT_EQ(CabLabel(FstFolgeLabel(0)), "5");
    EXPECT_EQ(CabLabel(FstFolgeLabel(1)), "");
    EXPECT_EQ(CabLabel(PanelControl::ZugF1), "");

    // A halted train stays halted.
    CabCleanup();
    EXPECT_EQ(zug.bNoth, 1);
}

TEST_F(CabSwitchesTest, DeletingTheFirstRouteChecksOnlyBlockElements) {
    const int r = layout.Route();
    TvarexStrasse& route = StrassenTab[r];
    layout.Block(6);
    route.Von = 5;
    route.Nach = 6;
    BlockTab[5].Stat = 0;
    // A track numbered like an occupied block, an element numbered 0, then block 6.
    const int track = layout.Track();
    ASSERT_EQ(track, 0);
    // The first element carries number 1 too but is of kind "G". If the kind were ignored, this
    // block would wrongly stop the deletion, which succeeds below with block 1 still occupied.
    BlockTab[1].Stat = 1;
    test::SetElement(route, 0, 1, "G");
    test::SetElement(route, 1, 0, "U");
    test::SetElement(route, 2, 6, "B");
    // The element list ends at -1, not at 0. Ending it at 0 would skip block 6 behind it and let a
    // route with an occupied block be deleted.
    route.Elemente[3].Num = -1;
    zug.Str[1] = static_cast<std::int16_t>(r);
    zug.Str[2] = -1;

    // Block 6 behind the element numbered 0 is occupied: refused.
    BlockTab[6].Stat = 1;
    EXPECT_FALSE(CabDeleteFirstRoute());
    EXPECT_TRUE(sink.Has("sound abgw.wav"));
    EXPECT_EQ(sink.Text(PanelControl::lbVQ), "abgewiesen ...");
    EXPECT_EQ(zug.Str[1], r);

    // A set route: refused.
    BlockTab[6].Stat = 0;
    route.Aktiv = 1;
    EXPECT_FALSE(CabDeleteFirstRoute());
    route.Aktiv = 0;

    EXPECT_TRUE(CabDeleteFirstRoute());
    EXPECT_EQ(zug.Str[1], -1);

    // No route, no train: refused.
    sink.Clear();
    EXPECT_FALSE(CabDeleteFirstRoute());
    EXPECT_TRUE(sink.Has("sound abgw.wav"));
    CabTrain = 0;
    EXPECT_FALSE(CabDeleteFirstRoute());
}

TEST_F(CabSwitchesTest, PaternosterEntersTheTrainsInTheirStorageBlocks) {
    layout.Block(470);
    zug.Ort = 470;
    zug.NrFpl = "123";
    layout.Train(8).Ort = 455;
    // Block 455 is not occupied, so train 8 must not be entered although its Ort names the block.
    BlockTab[455].Stat = 0;
    layout.Train(9).Ort = 700; // no block: left alone
    StorageBlocksFromTrains();
    const TvarexBlock& b = BlockTab[470];
    EXPECT_EQ(b.Zug, 7);
    EXPECT_EQ(b.ZugVor, 7);
    EXPECT_EQ(b.ZugRi, 1);
    EXPECT_EQ(b.Stat, 1);
    EXPECT_EQ(b.ZugNr.str(), "123");
    EXPECT_EQ(BlockTab[455].Zug, 0);
    EXPECT_EQ(BlockTab[455].Stat, 0);
}

TEST_F(CabSwitchesTest, SwitchesToggleWithTheirLabelsAndLeds) {
    CabHalt();
    EXPECT_EQ(zug.bNoth, 1);
    EXPECT_EQ(sink.State("lbNotH font"), "red");
    EXPECT_TRUE(Lit(15));
    CabHalt();
    EXPECT_EQ(zug.bNoth, 0);
    EXPECT_EQ(sink.State("lbNotH font"), "gray");
    EXPECT_FALSE(Lit(15));
    CabShortTrain();
    EXPECT_EQ(zug.bKU, 1);
    EXPECT_EQ(sink.State("lbKU font"), "teal");
    CabKeepRoutes();
    EXPECT_EQ(zug.bFstH, 1);
    EXPECT_EQ(sink.State("lbFst color"), "red");
    EXPECT_TRUE(Lit(17));

    // Shunting keeps the present speed as target and gives the old one back.
    zug.Vsoll = 200;
    // Shunting saves the old target 200 in VsollR and takes the present 150 as the new one, so the
    // speed does not jump. Switching it off restores 200.
    zug.Vist = 150;
    CabShunting(false);
    EXPECT_EQ(zug.bRng, 1);
    EXPECT_EQ(zug.VsollR, 200);
    EXPECT_EQ(zug.Vsoll, 150);
    EXPECT_EQ(sink.State("btnRangier down"), "1");
    EXPECT_TRUE(Lit(13));
    CabShunting(false);
    EXPECT_EQ(zug.bRng, 0);
    EXPECT_EQ(zug.Vsoll, 200);
    EXPECT_FALSE(Lit(13));
    // Forced: the target 0, the slider left alone.
    sink.Clear();
    CabShunting(true);
    EXPECT_EQ(zug.Vsoll, 0);
    for (const std::string& line : sink.Calls()) {
        // rfind with start position 0 tests only the beginning of the line, so this fails for any
        // call that touches the target slider.
        EXPECT_NE(line.rfind("ZugTempoSoll", 0), 0u) << line;
    }
}

} // namespace
} // namespace varex
