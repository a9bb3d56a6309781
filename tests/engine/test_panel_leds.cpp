// "&Led aus" and "Led Re&fresh": the LED images rebuilt from the element states and the chains
// as the emulated board latches them.
#include "engine/panel_leds.h"

#include "data/schalter_tab.h"
#include "data/signal_tab.h"
#include "data/stellpult.h"
#include "data/strecken_tab.h"
#include "data/varexhard.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <set>

namespace varex {
namespace {

class PanelLeds : public test::EngineTest {
protected:
    PanelLeds() {
        hard.InitHardware();
        hard.Led1Anzahl = 120;
        hard.Led2Anzahl = 20;
        hard.Led3Anzahl = 30;
    }
    // The LEDs lit in the images, by layout number.
    std::set<int> Lit() const {
        std::set<int> lit;
        for (int k = 1; k <= 800; ++k) {
            if (hard.Led1Dat[k].load() != 0) {
                lit.insert(k);
            }
            if (hard.Led2Dat[k].load() != 0) {
                lit.insert(1000 + k);
            }
            if (hard.Led3Dat[k].load() != 0) {
                lit.insert(2000 + k);
            }
        }
        return lit;
    }
    // A signal whose seven aspect LEDs are base .. base + 6, its lock LED base + 7 and its SB
    // LED base + 8.
    int SignalWithLeds(int base, int typ) {
        const int i = layout.Signal();
        TvarexSignal& s = SignalTab[i];
        s.Typ = static_cast<std::int16_t>(typ);
        s.LHp0 = static_cast<std::int16_t>(base);
        s.PHp0 = static_cast<std::int16_t>(base + 1);
        s.LSh0 = static_cast<std::int16_t>(base + 2);
        s.PSh0 = static_cast<std::int16_t>(base + 3);
        s.LVrLO = static_cast<std::int16_t>(base + 4);
        s.LVrLU = static_cast<std::int16_t>(base + 5);
        s.PVr0 = static_cast<std::int16_t>(base + 6);
        s.PsSpM = static_cast<std::int16_t>(base + 7);
        s.PAuto = static_cast<std::int16_t>(base + 8);
        // LEDs that the refresh leaves alone
        s.LHp1 = static_cast<std::int16_t>(base + 9);
        s.PFuM = static_cast<std::int16_t>(base + 9);
        return i;
    }
};

TEST_F(PanelLeds, LedsAusDarkensEveryImageAndClearsTheChains) {
    for (int n : {1, 800, 1001, 1800, 2001, 2800}) {
        hard.SetLed(n, 1);
    }
    hard.WriteLeds();
    ASSERT_TRUE(board.Led(1, 1));
    LedsAus(hard);
    EXPECT_TRUE(Lit().empty());
    for (int chain = 1; chain <= 3; ++chain) {
        EXPECT_EQ(board.LedsOn(chain), 0) << chain;
    }
}

TEST_F(PanelLeds, RefreshLightsTheImageFromTheElementStates) {
    // signals: a plain one, a locked one in SB operation, one of Typ 6 (no aspect LEDs)
    SignalWithLeds(10, 0);
    const int locked = SignalWithLeds(20, 5);
    SignalTab[locked].SpM = 1;
    SignalTab[locked].Auto = 2;
    const int typ6 = SignalWithLeds(30, 6);
    SignalTab[typ6].SpM = 1;
    SignalTab[typ6].Auto = 2;
    // the desk: general stop, speed-step LEDs 0 and 1, on and off
    Stellpult.LGHalt = 40;
    Stellpult.L[0] = 41;
    Stellpult.L[1] = 42;
    Stellpult.Ein = 43;
    Stellpult.Aus = 44;
    // switches: defined and on, defined and off, on but not defined
    SchalterTab[7].InUse = 1;
    SchalterTab[7].bEin = 1;
    SchalterTab[7].Led = 1005;
    SchalterTab[8].InUse = 1;
    SchalterTab[8].Led = 1006;
    SchalterTab[9].bEin = 1;
    SchalterTab[9].Led = 1007;
    // lines 1 and 2 in use (VoRu 1 and 0), line 3 not, line 4 in use beyond it
    for (int n : {1, 2, 4}) {
        TvarexStrecke& l = layout.Line(n);
        l.Led1 = static_cast<std::int16_t>(2000 + 10 * n + 1);
        l.Led2 = static_cast<std::int16_t>(2000 + 10 * n + 2);
    }
    StreckenTab[1].VoRu = 1;
    StreckenTab[4].VoRu = 1;
    StreckenTab[3].Index = 0;
    // LEDs the refresh switches off
    for (int n : {43, 2011, 2022}) {
        hard.SetLed(n, 1);
    }
    STEin = 0;

    LedsRefresh(hard);

    const std::set<int> expected{10,   11,  12, 13, 14, 15, 16, // signal 0
                                 20,   21,  22, 23, 24, 25, 26, // signal 1
                                 27,   28,                      // its lock and SB
                                 40,   42,  44,                 // desk
                                 1005,                          // switch 7
                                 2012, 2021};                   // lines 1 and 2
    EXPECT_EQ(Lit(), expected);
    // written out
    for (int n : expected) {
        EXPECT_TRUE(board.Led(n / 1000 + 1, n % 1000)) << n;
    }
    EXPECT_EQ(board.LedsOn(1) + board.LedsOn(2) + board.LedsOn(3),
              static_cast<int>(expected.size()));

    // with the desk on, "Ein" instead of "Aus"
    STEin = 1;
    LedsRefresh(hard);
    EXPECT_TRUE(Lit().count(43));
    EXPECT_FALSE(Lit().count(44));
    STEin = 0;
}

TEST_F(PanelLeds, RefreshSkipsLedNumbersThatAddressNoLedAndStillWritesTheChains) {
    const int i = SignalWithLeds(10, 0);
    SignalTab[i].LHp0 = 900;  // LED part beyond 800
    SignalTab[i].PHp0 = 1000; // LED part 0
    Stellpult.LGHalt = 3900;  // beyond the third chain: no LED
    EXPECT_NO_THROW(LedsRefresh(hard));
    EXPECT_EQ(Lit(), (std::set<int>{12, 13, 14, 15, 16}));
    EXPECT_TRUE(board.Led(1, 16));
}

TEST_F(PanelLeds, RefreshWithoutLayoutLightsOnlyTheDesk) {
    Stellpult.LGHalt = 5;
    LedsRefresh(hard);
    EXPECT_EQ(Lit(), (std::set<int>{5}));
    EXPECT_TRUE(board.Led(1, 5));
}

} // namespace
} // namespace varex
