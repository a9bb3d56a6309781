// The element part of the blink timer: route-monitoring lamps, crossing warning and group
// phases, permanent-closing LEDs.
#include "engine/blink.h"

#include "data/bahnug_tab.h"
#include "data/signal_tab.h"
#include "data/varexhard.h"
#include "support/engine_test.h"
#include "symbols/bahnug.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

namespace varex {
namespace {

// Each test sets up table records, calls BlinkStep directly instead of waiting for a timer, and
// compares record, symbols and LEDs. One call is one half of a blink, so two calls bring a
// blinking state back.
class Blink : public test::EngineTest {
protected:
    bool LedOn(int n) const { return hard.Led1Dat[n].load() != 0; }
    // The state of crossing c in its record and both symbols.
    static void ExpectSicher(int c, int sicher) {
        EXPECT_EQ(BahnUGTab[c].Sicher, sicher) << c;
        EXPECT_EQ(SymBahnUG.At(c).Sicher, sicher) << c;
        EXPECT_EQ(SymBahnUGB.At(c).Sicher, sicher) << c;
    }
};

TEST_F(Blink, RouteMonitoringLampsTurnOverOnlyWhereTheyBlink) {
    const int blinking = layout.Signal();
    const int steady = layout.Signal();
    for (int i : {blinking, steady}) {
        // Gives each signal its own LED, 10 plus its index, so the two lamps cannot be mistaken
        // for each other.
        SignalTab[i].PFuM = static_cast<std::int16_t>(10 + i);
        SignalTab[i].FuM = 1;
        (void)test::Repainted(SymSignale.At(i));
    }
    SignalTab[blinking].FuMb = 1;
    // Lit by hand, so the last check shows that BlinkStep leaves the LED of a steady lamp alone.
    hard.SetLed(10 + steady, 1);

    BlinkStep();
    EXPECT_EQ(SignalTab[blinking].FuM, 0);
    EXPECT_EQ(SymSignale.At(blinking).Blinkphase, 0);
    EXPECT_TRUE(test::Repainted(SymSignale.At(blinking)));
    EXPECT_FALSE(LedOn(10 + blinking));
    BlinkStep();
    EXPECT_EQ(SignalTab[blinking].FuM, 1);
    EXPECT_EQ(SymSignale.At(blinking).Blinkphase, 1);
    EXPECT_TRUE(LedOn(10 + blinking));

    EXPECT_EQ(SignalTab[steady].FuM, 1);
    // The setup loop already took any earlier repaint request, so one found here would come from
    // BlinkStep.
    EXPECT_FALSE(test::Repainted(SymSignale.At(steady)));
    EXPECT_TRUE(LedOn(10 + steady));
}

// Sicher goes 1, 2, 1 over two steps, with the LED on at 2 and off at 1.
TEST_F(Blink, WarningBlinksBetweenOneAndTwoWithItsLed) {
    const int c = layout.Crossing();
    BahnUGTab[c].Master = -1;
    BahnUGTab[c].LedVors = 7;
    BahnUGTab[c].VorsBlk = 1;
    BahnUGTab[c].Sicher = 1;
    BlinkStep();
    ExpectSicher(c, 2);
    EXPECT_TRUE(LedOn(7));
    EXPECT_TRUE(test::Repainted(SymBahnUG.At(c)));
    EXPECT_TRUE(test::Repainted(SymBahnUGB.At(c)));
    BlinkStep();
    ExpectSicher(c, 1);
    EXPECT_FALSE(LedOn(7));
    // the warning over: no more blinking
    BahnUGTab[c].VorsBlk = 0;
    // With VorsBlk at 0 the state stays at 1 instead of turning to 2.
    BlinkStep();
    ExpectSicher(c, 1);
}

// The leader goes 5, 6, 5 while the member goes 1, 2, 1, so both keep the same phase.
TEST_F(Blink, GroupLeaderHeldClosedBlinksBetweenFiveAndSix) {
    // crossing 0 leads the group of crossing 1, which is warning; the leader is held closed
    const int leader = layout.Crossing();
    const int member = layout.Crossing();
    BahnUGTab[leader].Master = static_cast<std::int16_t>(leader);
    BahnUGTab[member].Master = static_cast<std::int16_t>(leader);
    BahnUGTab[leader].Sicher = 5;
    BahnUGTab[leader].VorsBlk = 1;
    BahnUGTab[member].Sicher = 1;
    BahnUGTab[member].VorsBlk = 1;

    BlinkStep();
    ExpectSicher(leader, 6);
    ExpectSicher(member, 2);
    BlinkStep();
    ExpectSicher(leader, 5);
    ExpectSicher(member, 1);
}

// The leader's VorsBlk is not set here; the member's state 5 alone takes the leader from 4 to 6,
// and the member itself stays at 5.
TEST_F(Blink, MemberInStateFiveSetsItsLeader) {
    const int leader = layout.Crossing();
    const int member = layout.Crossing();
    BahnUGTab[leader].Master = static_cast<std::int16_t>(leader);
    BahnUGTab[member].Master = static_cast<std::int16_t>(leader);
    BahnUGTab[leader].Sicher = 4;
    BahnUGTab[member].Sicher = 5;
    BahnUGTab[member].VorsBlk = 1;
    BlinkStep();
    ExpectSicher(leader, 6);
    ExpectSicher(member, 5);
}

TEST_F(Blink, HeldStateWithoutAGroupLeaderChangesNothing) {
    // Master -1 and a Master beyond the table: no leader to blink, no range error
    const int alone = layout.Crossing();
    const int broken = layout.Crossing();
    BahnUGTab[alone].Master = -1;
    BahnUGTab[broken].Master = 9;
    for (int c : {alone, broken}) {
        BahnUGTab[c].Sicher = 5;
        BahnUGTab[c].VorsBlk = 1;
    }
    // Overrides the 5 from the loop, so both held states, 5 and 6, are tried without a leader.
    BahnUGTab[alone].Sicher = 6;
    EXPECT_NO_THROW(BlinkStep());
    ExpectSicher(alone, 6);
    ExpectSicher(broken, 5);
}

// Dauer turns from 0 to 1 and back, and the LED follows it.
TEST_F(Blink, PermanentClosingBlinksIntoBothSymbolsAndItsLed) {
    const int c = layout.Crossing();
    BahnUGTab[c].Master = -1;
    BahnUGTab[c].LedUDE = 800;
    BahnUGTab[c].DauerBlk = 1;
    BlinkStep();
    EXPECT_EQ(BahnUGTab[c].Dauer, 1);
    EXPECT_EQ(SymBahnUG.At(c).Dauer, 1);
    EXPECT_EQ(SymBahnUGB.At(c).Dauer, 1);
    EXPECT_TRUE(LedOn(800));
    BlinkStep();
    EXPECT_EQ(BahnUGTab[c].Dauer, 0);
    EXPECT_EQ(SymBahnUGB.At(c).Dauer, 0);
    EXPECT_FALSE(LedOn(800));
}

// A missing symbol or an LED number that cannot be used must not stop the step: FuM and Dauer in
// the records still turn to 1, and nothing is thrown.
TEST_F(Blink, BadLedNumbersAndMissingSymbolsAreSkipped) {
    const int i = layout.Signal();
    SignalTab[i].FuMb = 1;
    SignalTab[i].PFuM = 900;
    // Freed after the record is set up, so the signal still blinks in the table but has no symbol
    // to update.
    SymSignale.Free(i);
    const int c = layout.Crossing();
    BahnUGTab[c].Master = -1;
    BahnUGTab[c].DauerBlk = 1;
    BahnUGTab[c].LedUDE = 1000;
    EXPECT_NO_THROW(BlinkStep());
    EXPECT_EQ(SignalTab[i].FuM, 1);
    EXPECT_EQ(BahnUGTab[c].Dauer, 1);
}

} // namespace
} // namespace varex
