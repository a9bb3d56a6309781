/*
 * Runs each signal aspect, numbered 0 to 12, on one fully wired signal and compares the lamps and
 * desk LEDs, the stored aspect values, the repaint, the coil pulse and the status text with a
 * table of expected results. The fixture numbers the LEDs without gaps, so that an aspect can be
 * run once from all dark and once from all lit, which tells switched LEDs from untouched ones.
 * Further tests cover a missing desk LED, a distant signal on the same mast, a linked distant
 * signal and arguments out of range.
 */
#include "engine/signals.h"

#include "data/signal_tab.h"
#include "engine/vaction.h"
#include "platform/errors.h"
#include "support/engine_test.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <set>

namespace varex {
namespace {

using test::CoilEvent;
using test::Repainted;

// LED numbers of the signal's lamps and desk LEDs.
enum Led : int {
    // Starts at 1 because 0 in a signal's field stands for an LED that is not wired.
    LHp0 = 1,
    LHp1,
    LHp2,
    LSh0,
    LSh1,
    LVrRO,
    LVrRU,
    LVrLO,
    LVrLU,
    PHp0,
    PHp1,
    PHp2,
    PSh0,
    PSh1,
    PVr0,
    PVr1,
    // The helpers loop from 1 to kLeds, so the numbers must stay consecutive and kLeds must equal
    // the last one; an LED added behind PVr1 would otherwise be neither preset nor compared.
    kLeds = PVr1
};
using LedSet = std::set<int>;

class SignalAspectTest : public test::EngineTest {
protected:
    SignalAspectTest() {
        hard.InitHardware();
        hard.SignalAnzahl = 512; // as long as the board's signal chain
        hard.Led1Anzahl = 800;
        ImpulsStandard = 250;
        EditorVisible = true;
        sig = layout.Signal();
        TvarexSignal& s = SignalTab[sig];
        s.Bereich = "10";
        s.Bez = "A";
        s.LHp0 = LHp0, s.LHp1 = LHp1, s.LHp2 = LHp2, s.LSh0 = LSh0, s.LSh1 = LSh1;
        s.LVrRO = LVrRO, s.LVrRU = LVrRU, s.LVrLO = LVrLO, s.LVrLU = LVrLU;
        s.PHp0 = PHp0, s.PHp1 = PHp1, s.PHp2 = PHp2, s.PSh0 = PSh0, s.PSh1 = PSh1;
        s.PVr0 = PVr0, s.PVr1 = PVr1;
        sink.Clear();
    }
    // Gives each coil field its own number, 1 to 8, so that a pulse on the wrong coil shows up;
    // with on false all fields become 0, a signal without coils.
    void Coils(bool on) {
        TvarexSignal& s = SignalTab[sig];
        const int base = on ? 1 : 0;
        s.FHp0 = static_cast<std::int16_t>(base * 1);
        s.FHp1 = static_cast<std::int16_t>(base * 2);
        s.FHp2 = static_cast<std::int16_t>(base * 3);
        s.FSh0 = static_cast<std::int16_t>(base * 4);
        s.FSh1 = static_cast<std::int16_t>(base * 5);
        s.FVr0 = static_cast<std::int16_t>(base * 6);
        s.FVr1 = static_cast<std::int16_t>(base * 7);
        s.FVr2 = static_cast<std::int16_t>(base * 8);
    }
    void AllLeds(int value) {
        for (int led = 1; led <= kLeds; ++led) {
            hard.SetLed(led, static_cast<std::uint8_t>(value));
        }
    }
    LedSet LedsWith(int value) {
        LedSet leds;
        for (int led = 1; led <= kLeds; ++led) {
            if (hard.Led1Dat[led] == value) {
                leds.insert(led);
            }
        }
        return leds;
    }
    // Runs the aspect from all LEDs off and from all LEDs on: the LEDs switched on, and off.
    void Run(int bild, LedSet& on, LedSet& off) {
        AllLeds(0);
        // The first pass can only reveal LEDs switched on, since one switched off was dark
        // already; the second pass, from all lit, reveals those. An LED in neither set was left
        // alone.
        SetSignalAspect(thread, bild, sig);
        EndPulse();
        on = LedsWith(1);
        AllLeds(1);
        SetSignalAspect(thread, bild, sig);
        EndPulse();
        off = LedsWith(0);
    }
    void EndPulse() {
        // The powered coils must be read before EndSignalPulse ends the pulse. The list grows with
        // each call, so one Run with a coil leaves two equal entries.
        const std::vector<CoilEvent> coils = board.PoweredCoils();
        pulsed.insert(pulsed.end(), coils.begin(), coils.end());
        hard.EndSignalPulse();
    }

    // Never cycled here: it is handed to SetSignalAspect, and the tests read the pulse's state
    // back from it.
    trdAction thread{hard};
    int sig = -1;
    std::vector<CoilEvent> pulsed;
};

struct AspectCase {
    int bild;
    int wert;  // -1: unchanged
    int wertV; // -1: unchanged
    LedSet on;
    LedSet off;
    const char* text;
};

// Aspects 0 to 4 set the main signal and Wert, 10 to 12 the distant signal and WertV, while 5 to 9
// touch neither LEDs nor values and only pulse a coil. For Hp2 the mast lights both LHp1 and LHp2,
// but the desk only PHp2.
const AspectCase kAspects[] = {
    {0,
     0,
     -1,
     {LHp0, PHp0, LSh0, PSh0},
     // with the mast's distant lamps off (VsHp clear)
     {LHp1, PHp1, LHp2, PHp2, LSh1, PSh1, PVr0, LVrLO, LVrLU, PVr1, LVrRU, LVrRO},
     " Hp0 geschaltet"},
    {1, 1, -1, {LHp1, PHp1}, {LHp0, PHp0, LHp2, PHp2, LSh0, PSh0, LSh1, PSh1}, " Hp1 geschaltet"},
    {2, 1, -1, {LHp1, LHp2, PHp2}, {LHp0, PHp0, PHp1, LSh0, PSh0, LSh1, PSh1}, " Hp2 geschaltet"},
    {3, 0, -1, {LHp0, PHp0, LSh0, PSh0}, {LHp1, PHp1, LHp2, PHp2, LSh1, PSh1}, " Sh0 geschaltet"},
    {4, 3, -1, {LHp0, PHp0, LSh1, PSh1}, {LHp1, PHp1, LHp2, PHp2, LSh0, PSh0}, " Sh1 geschaltet"},
    {5, -1, -1, {}, {}, " Vr0 geschaltet"},
    {6, -1, -1, {}, {}, " Vr1 geschaltet"},
    {7, -1, -1, {}, {}, " Vr2 geschaltet"},
    {8, -1, -1, {}, {}, " Sh0 geschaltet"},
    {9, -1, -1, {}, {}, " Sh1 geschaltet"},
    {10, -1, 0, {PVr0, LVrLO, LVrLU}, {PVr1, LVrRU, LVrRO}, " Vr0 geschaltet"},
    {11, -1, 1, {PVr1, LVrRU, LVrRO}, {PVr0, LVrLO, LVrLU}, " Vr1 geschaltet"},
    {12, -1, 2, {PVr1, LVrLO, LVrRU}, {PVr0, LVrRO, LVrLU}, " Vr2 geschaltet"},
};

// The coil of each sub-code in Coils(true): FHp0 1, FHp1 2, FHp2 3, FSh0 4, FSh1 5, FVr0 6,
// FVr1 7, FVr2 8.
const int kCoil[13] = {1, 2, 3, 4, 5, 6, 7, 8, 4, 5, 6, 7, 8};

TEST_F(SignalAspectTest, ThirteenAspectsWithAndWithoutCoil) {
    for (bool coils : {true, false}) {
        for (const AspectCase& c : kAspects) {
            SCOPED_TRACE(testing::Message()
                         << "Bild " << c.bild << (coils ? " with" : " without") << " coil");
            Coils(coils);
            TvarexSignal& s = SignalTab[sig];
            // No aspect stores 7, so a 7 found afterwards proves that the value was not written.
            s.Wert = 7;
            s.WertV = 7;
            sink.Clear();
            pulsed.clear();
            // The result is dropped on purpose: the call uses up a repaint left by the previous
            // case, which would otherwise count for this one.
            Repainted(SymSignale.At(sig));
            thread.PulseOn = 0;
            thread.PulseIsSignal = 0;
            // Differs from the standard pulse of 250 set by the fixture, so the check without a
            // coil can tell that no pulse length was stored.
            ImpulsAktuell = 99;
            LedSet on, off;
            Run(c.bild, on, off);
            EXPECT_EQ(on, c.on);
            EXPECT_EQ(off, c.off);
            EXPECT_EQ(s.Wert, c.wert < 0 ? 7 : c.wert);
            EXPECT_EQ(s.WertV, c.wertV < 0 ? 7 : c.wertV);
            // True for 0 to 4 and 10 to 12, the aspects that change Wert or WertV.
            const bool refreshed = c.bild < 5 || c.bild > 9;
            EXPECT_EQ(Repainted(SymSignale.At(sig)), refreshed);
            if (refreshed) {
                EXPECT_EQ(SymSignale.At(sig).Wert, s.Wert); // copied by ArToSignal
                EXPECT_EQ(SymSignale.At(sig).WertV, s.WertV);
            }
            if (coils) {
                const CoilEvent coil{CoilEvent::Signal, kCoil[c.bild]};
                // Twice, once for each pass of Run; aspect 10, for example, gives coil 6 both
                // times, the same as aspect 5.
                EXPECT_EQ(pulsed, (std::vector<CoilEvent>{coil, coil}));
                EXPECT_EQ(thread.PulseOn, 1);
                EXPECT_EQ(thread.PulseIsSignal, 1);
                EXPECT_EQ(thread.PulseStart.Time, clock.TimeOfDayMs());
                EXPECT_EQ(ImpulsAktuell.load(), 250);
                EXPECT_EQ(sink.StatusPanel(0), std::string("Formsignal 10A") + c.text);
            } else {
                EXPECT_TRUE(pulsed.empty());
                EXPECT_EQ(thread.PulseOn, 0);
                EXPECT_EQ(thread.PulseIsSignal, 0);
                EXPECT_EQ(ImpulsAktuell.load(), 99);
                EXPECT_TRUE(sink.Calls().empty());
            }
        }
    }
}

// With PHp2 at 0 the desk falls back to PHp1, which the table's row for aspect 2 expects dark; the
// mast's lamps and Wert stay as in that row.
TEST_F(SignalAspectTest, Hp2WithoutItsDeskLedLightsHp1) {
    SignalTab[sig].PHp2 = 0;
    LedSet on, off;
    Run(2, on, off);
    EXPECT_EQ(on, (LedSet{LHp1, LHp2, PHp1}));
    EXPECT_EQ(SignalTab[sig].Wert, 1);
}

TEST_F(SignalAspectTest, DistantSignalOnTheSameMast) {
    TvarexSignal& s = SignalTab[sig];
    s.VsHp = 1;
    struct Case {
        int bild;
        int wertV;
        LedSet distantOn;
        LedSet distantOff;
    };
    // With VsHp set, a main aspect also switches the distant lamps: aspect 2 lights PVr1, LVrLO
    // and LVrRU, just as aspect 12 does.
    const Case cases[] = {
        {0, 7, {PVr0, LVrLO, LVrLU}, {PVr1, LVrRU, LVrRO}}, // WertV is left alone
        {1, 1, {PVr1, LVrRO, LVrRU}, {PVr0, LVrLO, LVrLU}},
        {2, 2, {PVr1, LVrLO, LVrRU}, {PVr0, LVrRO, LVrLU}},
    };
    const LedSet distant = {PVr0, PVr1, LVrRO, LVrRU, LVrLO, LVrLU};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.bild);
        s.WertV = 7;
        LedSet on, off;
        Run(c.bild, on, off);
        LedSet distantOn, distantOff;
        // Keeps only the distant LEDs, as the main ones are compared in the table test.
        for (int led : distant) {
            if (on.count(led) != 0) {
                distantOn.insert(led);
            }
            if (off.count(led) != 0) {
                distantOff.insert(led);
            }
        }
        EXPECT_EQ(distantOn, c.distantOn);
        EXPECT_EQ(distantOff, c.distantOff);
        EXPECT_EQ(s.WertV, c.wertV);
    }
}

TEST_F(SignalAspectTest, LinkedDistantSignal) {
    const int linked = layout.Signal();
    SignalTab[sig].VLink = static_cast<std::int16_t>(linked);
    // LED 20 lies outside the fixture's 1 to 16, so it could only be lit through the linked
    // signal.
    SignalTab[linked].PVr1 = 20;
    for (int bild : {1, 2, 0, 3, 4, 10}) {
        SCOPED_TRACE(bild);
        SignalTab[linked].WertV = 7;
        SymSignale.At(linked).WertV = 7;
        Repainted(SymSignale.At(linked));
        Repainted(SymSignaleB.At(linked));
        SetSignalAspect(thread, bild, sig);
        // Only Hp0, Hp1 and Hp2 are passed on, as WertV 0, 1 and 2; the Sh aspects and the
        // signal's own distant aspect 10 leave the linked signal at 7.
        const bool main = bild <= 2;
        EXPECT_EQ(SignalTab[linked].WertV, main ? bild : 7);
        EXPECT_EQ(SymSignale.At(linked).WertV, main ? bild : 7);
        EXPECT_EQ(Repainted(SymSignale.At(linked)), main);
        EXPECT_FALSE(Repainted(SymSignaleB.At(linked))); // not its overview symbol
        EXPECT_EQ(hard.Led1Dat[20], 0);                  // nor its LEDs
    }
}

TEST_F(SignalAspectTest, OutsideTheContract) {
    EXPECT_THROW(SetSignalAspect(thread, 13, sig), RangeError);
    EXPECT_THROW(SetSignalAspect(thread, -1, sig), RangeError);
    // The fixture places a single signal, so sig + 1 is just past the last one.
    EXPECT_THROW(SetSignalAspect(thread, 1, sig + 1), RangeError);
}

} // namespace
} // namespace varex
