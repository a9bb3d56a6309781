/*
 * Tests SwitchTurnoutCoil1 and SwitchTurnoutCoil2 against an emulated board. A test sets up
 * turnout records, gives a coil command, and then compares the coils that have power, the pulse
 * state in the thread object, the status text, the LEDs and the symbols with what that command
 * must leave behind. The calls share the hardware images and the records, so an earlier command
 * decides whether a later one pulses at all. Reading the powered coils through the fixture also
 * ends the pulse, which leaves the board ready for the next command.
 */
#include "engine/turnouts.h"

#include "data/weichen_tab.h"
#include "engine/vaction.h"
#include "platform/errors.h"
#include "support/engine_test.h"
#include "symbols/symbol_arrays.h"
#include "symbols/weichen.h"

#include <gtest/gtest.h>

namespace varex {
namespace {

using test::CoilEvent;
using test::Repainted;

// Fixture for a board with its ports switched on and the editor visible. Tests that need a shorter
// turnout chain or a hidden editor change that themselves before the command.
class TurnoutSwitchTest : public test::EngineTest {
protected:
    TurnoutSwitchTest() {
        hard.InitHardware();
        hard.WeichenAnzahl = 256; // as long as the board's turnout chain
        hard.Led1Anzahl = 800;
        // Switching is announced in the status panel only while this is set, so the text checks
        // depend on it.
        EditorVisible = true;
        sink.Clear();
    }
    // The turnout coils that have power now, then the pulse ended.
    std::vector<CoilEvent> Pulsed() {
        // Must be read before the pulse ends, since ending it takes the power off the coils.
        std::vector<CoilEvent> coils = board.PoweredCoils();
        hard.EndTurnoutPulse();
        return coils;
    }
    // The board numbers two coils per turnout, odd for position 1 and even for position 2: turnout
    // 9 has coils 17 and 18.
    static std::vector<CoilEvent> Coil(int weiche, int lage) {
        return {{CoilEvent::Turnout, lage == 1 ? 2 * weiche - 1 : 2 * weiche}};
    }
    // Index counts from 1 and the symbol arrays from 0. A record without symbols has no slot here,
    // so use this only for turnouts made with layout.Turnout.
    TWeiche& Detail(int n) { return SymWeichen.At(WeichenTab[n].Index - 1); }
    TWeicheB& Overview(int n) { return SymWeichenB.At(WeichenTab[n].Index - 1); }

    trdAction thread{hard};
};

// Eight turnouts share a card and its pulse time: 8 is the last on card 1, 9 the first on card 2,
// and 256 the last on card 32.
TEST_F(TurnoutSwitchTest, PulseTimeOfTheTurnoutsCard) {
    KartenImpulse[1] = 150;
    KartenImpulse[2] = 300;
    KartenImpulse[32] = 90;
    layout.Turnout(8);
    layout.Turnout(9);
    layout.Turnout(256);
    SwitchTurnoutCoil1(thread, 8, "", false);
    EXPECT_EQ(ImpulsAktuell.load(), 150);
    EXPECT_EQ(thread.PulseOn, 1);
    EXPECT_EQ(thread.PulseIsSignal, 0);
    EXPECT_EQ(thread.PulseStart.Time, clock.TimeOfDayMs());
    EXPECT_EQ(Pulsed(), Coil(8, 1));
    thread.PulseIsSignal = 1; // whatever ran before
    SwitchTurnoutCoil2(thread, 9, "", false);
    EXPECT_EQ(ImpulsAktuell.load(), 300);
    EXPECT_EQ(thread.PulseIsSignal, 0);
    EXPECT_EQ(Pulsed(), Coil(9, 2));
    SwitchTurnoutCoil2(thread, 256, "", false);
    EXPECT_EQ(ImpulsAktuell.load(), 90);
    EXPECT_EQ(Pulsed(), Coil(256, 2));
}

TEST_F(TurnoutSwitchTest, NoPulseForATurnoutLyingWithItsCoil) {
    TvarexWeiche& w = layout.Turnout(9);
    w.Links = 1;
    SwitchTurnoutCoil1(thread, 9, "", false); // first command since the images were cleared
    EXPECT_EQ(Pulsed(), Coil(9, 1));
    EXPECT_EQ(w.Liegt, 1);
    EXPECT_EQ(sink.StatusPanel(0), "Weiche 9 links geschaltet"); // the record's position
    sink.Clear();
    // Called only to use up the repaint mark of the first command, so that the check below sees a
    // new one.
    Repainted(Detail(9));
    // Set beforehand to show that a command without a pulse clears it.
    thread.PulseOn = 1;
    SwitchTurnoutCoil1(thread, 9, "", false); // lies, and coil 1 was the last pulsed
    EXPECT_TRUE(board.CoilHistory().size() == 1);
    EXPECT_EQ(thread.PulseOn, 0);
    EXPECT_TRUE(sink.Calls().empty());
    EXPECT_TRUE(Repainted(Detail(9))); // the symbols are refreshed all the same
    EXPECT_EQ(Detail(9).Links, 1);
    SwitchTurnoutCoil2(thread, 9, "", false); // the other coil
    EXPECT_EQ(Pulsed(), Coil(9, 2));
    // With Liegt at 0 the same coil is pulsed again, although it was also the last one pulsed.
    w.Liegt = 0; // route setting wants it thrown again
    SwitchTurnoutCoil2(thread, 9, "", false);
    EXPECT_EQ(Pulsed(), Coil(9, 2));
    // The text follows the record's Links, not the coil: coil 2 was pulsed, yet it says "links".
    EXPECT_EQ(sink.StatusPanel(0), "Weiche 9 links geschaltet");
    w.Links = 0;
    // Clearing the images forgets which coil was pulsed last, so the same command pulses again
    // without Liegt being reset.
    hard.ClearImages(); // a new start of operation
    SwitchTurnoutCoil2(thread, 9, "", false);
    EXPECT_EQ(Pulsed(), Coil(9, 2));
    EXPECT_EQ(sink.StatusPanel(0), "Weiche 9 rechts geschaltet");
}

TEST_F(TurnoutSwitchTest, AnnouncedOnlyWhileTheEditorIsVisible) {
    layout.Turnout(4);
    EditorVisible = false;
    SwitchTurnoutCoil1(thread, 4, "", false);
    EXPECT_EQ(Pulsed(), Coil(4, 1));
    EXPECT_TRUE(sink.Calls().empty());
}

// Only the pulse, the stored position and the announcement are dropped. The record, the lock count
// and the route LEDs change as usual.
TEST_F(TurnoutSwitchTest, SingleTurnoutBeyondTheConfiguredCountGetsNoPulse) {
    hard.WeichenAnzahl = 32;
    TvarexWeiche& w = layout.Turnout(40);
    w.fLedR = 7;
    thread.PulseOn = 1;
    sink.Clear();
    SwitchTurnoutCoil1(thread, 40, "R", true);
    EXPECT_EQ(thread.PulseOn, 0);
    EXPECT_TRUE(board.CoilHistory().empty());
    EXPECT_EQ(hard.WeichenLage[40], 0);
    EXPECT_TRUE(sink.Calls().empty());
    EXPECT_EQ(w.Liegt, 1); // the rest as for any turnout
    EXPECT_EQ(w.VrMa, 1);
    EXPECT_EQ(hard.Led1Dat[7], 1);
}

// Types 10 and 12 find their partner through MelderD, types 11 and 13 their driving turnout
// through BlockD. The pulse goes to turnout 20 either way, and its coil depends on the two Links
// values, not on the command: equal gives coil 1, different gives coil 2.
TEST_F(TurnoutSwitchTest, CoupledTurnouts) {
    struct Case {
        const char* name;
        int weiche;
        int typ;
        int partnerField; // MelderD for 10 and 12, BlockD for 11 and 13
        int links20, links21;
        bool pulse;
        int lage; // coil pulsed on turnout 20
    };
    const Case cases[] = {
        {"10, same position: coil 1", 20, 10, 21, 1, 1, true, 1},
        {"10, other positions: coil 2", 20, 10, 21, 0, 1, true, 2},
        {"12 like 10", 20, 12, 21, 0, 0, true, 1},
        {"11 driven by turnout 20", 21, 11, 20, 1, 0, true, 2},
        {"13 like 11", 21, 13, 20, 0, 0, true, 1},
        {"12 without partner", 20, 12, 0, 0, 0, false, 0},
        {"13 without driving turnout", 21, 13, 0, 0, 0, false, 0},
    };
    for (const Case& c : cases) {
        for (int coil : {1, 2}) {
            SCOPED_TRACE(testing::Message() << c.name << ", coil " << coil);
            layout.Reset();
            board.ClearLog();
            sink.Clear();
            TvarexWeiche& w20 = layout.Turnout(20);
            TvarexWeiche& w21 = layout.Turnout(21);
            w20.Links = static_cast<std::uint8_t>(c.links20);
            w21.Links = static_cast<std::uint8_t>(c.links21);
            TvarexWeiche& w = WeichenTab[c.weiche];
            w.Typ = static_cast<std::int16_t>(c.typ);
            (c.typ == 10 || c.typ == 12 ? w.MelderD : w.BlockD) =
                static_cast<std::int16_t>(c.partnerField);
            // Starts at 0, so that a 1 afterwards can only come from the command.
            w.Liegt = 0;
            thread.PulseOn = 0;
            const std::size_t before = board.CoilHistory().size();
            Repainted(Detail(c.weiche));
            if (coil == 1) {
                SwitchTurnoutCoil1(thread, c.weiche, "", true);
            } else {
                SwitchTurnoutCoil2(thread, c.weiche, "", true);
            }
            if (c.pulse) {
                EXPECT_EQ(Pulsed(), Coil(20, c.lage));
                EXPECT_EQ(thread.PulseOn, 1);
                // Names the turnout that was commanded, even when the coil belongs to the other
                // one: "DKW 21" for a pulse on turnout 20.
                EXPECT_EQ(sink.StatusPanel(0), "DKW " + std::to_string(c.weiche) + " geschaltet");
                EXPECT_EQ(w.Liegt, 1);
                EXPECT_EQ(w.VrMa, 1);
            } else {
                // nothing at all
                EXPECT_EQ(board.CoilHistory().size(), before);
                EXPECT_EQ(thread.PulseOn, 0);
                EXPECT_TRUE(sink.Calls().empty());
                EXPECT_EQ(w.Liegt, 0);
                EXPECT_EQ(w.VrMa, 0);
                EXPECT_FALSE(Repainted(Detail(c.weiche)));
            }
        }
    }
}

// Differs from a single turnout beyond the count: PulseOn ends up as 1 and the switching is
// announced, though no coil got power.
TEST_F(TurnoutSwitchTest, CoupledDrivingTurnoutBeyondTheCountKeepsThePulseState) {
    hard.WeichenAnzahl = 16;
    TvarexWeiche& w = layout.Turnout(20);
    layout.Turnout(21);
    w.Typ = 10;
    w.MelderD = 21;
    SwitchTurnoutCoil1(thread, 20, "", false);
    EXPECT_TRUE(board.CoilHistory().empty());
    EXPECT_EQ(thread.PulseOn, 1); // the cycle ends a pulse that did not start
    EXPECT_EQ(sink.StatusPanel(0), "DKW 20 geschaltet");
}

TEST_F(TurnoutSwitchTest, RouteLedsByEntryLetter) {
    // LEDs fLedS 1, fLedR 2, fLedL 3, fgLedR 4, fgLedL 5, all on before (R side) or as noted.
    constexpr int S = 1 << 1, R = 1 << 2, L = 1 << 3, gR = 1 << 4, gL = 1 << 5;
    struct Case {
        const char* letter;
        bool held;
        int before;
        int after;
    };
    // Not held, "R" swaps only fLedL for fLedR: L | gL (40) becomes R | gL (36). Held, it also
    // lights fLedS and moves the second pair: 40 becomes S | R | gR (22).
    const Case cases[] = {
        {"R", false, L | gL, R | gL}, {"R", true, L | gL, S | R | gR},
        {"L", false, R | gR, L | gR}, {"L", true, R | gR, S | L | gL},
        {"r", true, L | gL, L | gL}, // lower-case and empty letters switch no LED
        {"l", true, R | gR, R | gR},  {"", true, R | gR, R | gR},
    };
    TvarexWeiche& w = layout.Turnout(12);
    w.fLedS = 1;
    w.fLedR = 2;
    w.fLedL = 3;
    w.fgLedR = 4;
    w.fgLedL = 5;
    for (const Case& c : cases) {
        for (int invert : {0, 1}) {
            SCOPED_TRACE(testing::Message()
                         << "'" << c.letter << "' held " << c.held << " invert " << invert);
            // Fst 3 stands for a turnout held by a route, -1 for one that is not.
            w.Fst = static_cast<std::int16_t>(c.held ? 3 : -1);
            w.Invert = static_cast<std::uint8_t>(invert); // the caller's business
            for (int led = 1; led <= 5; ++led) {
                hard.SetLed(led, (c.before >> led) & 1);
            }
            SwitchTurnoutCoil1(thread, 12, c.letter, false);
            EXPECT_EQ(Pulsed(), Coil(12, 1));
            // Without this the next pass would find the turnout lying with coil 1 and get no
            // pulse.
            w.Liegt = 0;
            int after = 0;
            for (int led = 1; led <= 5; ++led) {
                after |= hard.Led1Dat[led] != 0 ? 1 << led : 0;
            }
            EXPECT_EQ(after, c.after);
        }
    }
}

// With the flag set, VrMa is a count that goes from 1 to 2, and the LED in WVrM and the symbol's
// Verriegelt come on.
TEST_F(TurnoutSwitchTest, LockFlagLocksTheTurnoutForTheRoute) {
    TvarexWeiche& w = layout.Turnout(12);
    w.WVrM = 9;
    w.VrMa = 1; // held by one route already
    w.Links = 1;
    SwitchTurnoutCoil2(thread, 12, "L", true);
    EXPECT_EQ(w.VrMa, 2);
    EXPECT_EQ(hard.Led1Dat[9], 1);
    EXPECT_EQ(Detail(12).Verriegelt, 1);
    EXPECT_EQ(Detail(12).Liegt, 1);
    EXPECT_EQ(Detail(12).Links, 1);
    EXPECT_EQ(Overview(12).Links, 1);
    EXPECT_TRUE(Repainted(Detail(12)));
    EXPECT_TRUE(Repainted(Overview(12)));
    // Without the flag the count stays at 2: the command neither adds a lock nor releases one.
    SwitchTurnoutCoil2(thread, 12, "L", false);
    EXPECT_EQ(w.VrMa, 2);
}

TEST_F(TurnoutSwitchTest, TurnoutWithoutSymbolsAndNumbersOutsideTheTable) {
    TvarexWeiche& w = WeichenTab[5]; // not in use: no symbols
    SwitchTurnoutCoil1(thread, 5, "R", true);
    EXPECT_EQ(w.Liegt, 1);
    EXPECT_EQ(w.VrMa, 1);
    EXPECT_EQ(Pulsed(), Coil(5, 1));
    // A marker value: the range error must come before the pulse time is written, so 123 has to
    // survive both calls.
    ImpulsAktuell = 123;
    EXPECT_THROW(SwitchTurnoutCoil1(thread, 0, "", false), RangeError);
    EXPECT_THROW(SwitchTurnoutCoil2(thread, 257, "", false), RangeError);
    EXPECT_EQ(ImpulsAktuell.load(), 123);
}

} // namespace
} // namespace varex
