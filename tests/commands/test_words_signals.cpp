// The signal words on the tables: "HAGT," with its queued stop aspects, locking and unlocking,
// automatic operation with its counter and indicator, the substitute signals and the light of
// type 8.
#include "commands/words_signals.h"

#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "symbols/framework.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"
#include "word_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex {
namespace {

using Queue = std::vector<std::string>;

// Fixture with two signals, addressed in the command texts as "10A" and "10B". Signal a has
// separate desk LEDs for the lock (21) and for automatic operation (22), so a test can tell which
// of the two a word switched.
class SignalWords : public test::WordTest {
protected:
    SignalWords() {
        a = Signal("A");
        b = Signal("B");
        SignalTab[a].PsSpM = 21;
        SignalTab[a].PAuto = 22;
        LSEin = 0;
    }
    // LSEin is a global that outlives the fixture, so it is cleared on both sides; a light left on
    // by one test would otherwise carry over into the next.
    ~SignalWords() override { LSEin = 0; }

    // True only when both symbols of signal i were marked for repainting. Asking takes the mark
    // away, so both are read into locals first: a direct && would stop at an unmarked first symbol
    // and leave the second mark standing for a later check.
    static bool Repainted(int i) {
        const bool d = test::Repainted(SymSignale.At(i));
        const bool o = test::Repainted(SymSignaleB.At(i));
        return d && o;
    }

    int a = -1;
    int b = -1;
};

TEST_F(SignalWords, HagtQueuesTheStopAspectsInOrder) {
    const int v = Signal("V");  // linked semaphore distant signal
    const int vr = Signal("R"); // distant signal of the route that starts here
    TvarexSignal& s = SignalTab[a];
    s.Wert = 1;
    s.Zs1M = 2;
    s.Zs7M = 2;
    s.FSh0 = 3;
    s.FVr0 = 4;
    s.VLink = static_cast<std::int16_t>(v);
    SignalTab[v].FVr0 = 5;
    SignalTab[v].FSh0 = 6;
    const int route = layout.Route();
    // The second distant signal is reached only through the route: s.FstStart leads to the route,
    // and its VrStart to the signal.
    StrassenTab[route].VrStart = static_cast<std::int16_t>(vr);
    s.FstStart = static_cast<std::int16_t>(route);
    (void)Repainted(a);

    const TBefehl befehl = Exec("HAGT,10A");
    EXPECT_TRUE(befehl.CmdOk);
    EXPECT_EQ(s.Wert, 0);
    // An active 2 falls back to 1, not to 0; the next test shows that 1 and 0 stay as they are.
    EXPECT_EQ(s.Zs1M, 1);
    EXPECT_EQ(s.Zs7M, 1);
    EXPECT_EQ(SymSignale.At(a).Wert, 0);
    EXPECT_EQ(SymSignale.At(a).Zs1M, 1);
    EXPECT_TRUE(Repainted(a));
    const std::string sa = std::to_string(a);
    // The vectors are compared in order: first the signal's own commands, then the linked
    // signal's, last the route's distant signal. Each entry is a three-digit command followed by
    // the signal index, so index 2 for v would give "3052".
    EXPECT_EQ(Queued(), (Queue{"300" + sa, "308" + sa, "305" + sa, "305" + std::to_string(v),
                               "310" + std::to_string(vr)}));
}

TEST_F(SignalWords, HagtQueuesOnlyWhatTheSignalHas) {
    const int v = Signal("V");
    TvarexSignal& s = SignalTab[a];
    s.Zs1M = 1;
    s.Zs7M = 0;
    s.VLink = static_cast<std::int16_t>(v);
    SignalTab[v].FVr0 = 5; // the distant signal has no shunting coil: not queued
    EXPECT_TRUE(Exec("HAGT,10A").CmdOk);
    EXPECT_EQ(s.Zs1M, 1);
    EXPECT_EQ(s.Zs7M, 0);
    // The stop command is queued even though the signal's other coils were left unset; only the
    // additional commands depend on the data.
    EXPECT_EQ(Queued(), Queue{"300" + std::to_string(a)});
}

TEST_F(SignalWords, HagtWithOperationOffChangesTheSignalOnly) {
    SignalTab[a].Wert = 2;
    SignalTab[a].FSh0 = 3;
    // With the lists closed the word still succeeds, so record and symbol must change
    // independently of queueing.
    CloseCommandLists();
    EXPECT_TRUE(Exec("HAGT,10A").CmdOk);
    EXPECT_EQ(SignalTab[a].Wert, 0);
    EXPECT_EQ(SymSignale.At(a).Wert, 0);
    EXPECT_TRUE(Queued().empty());
}

TEST_F(SignalWords, HagtWithABrokenReferenceIsRefusedUnchanged) {
    const int route = layout.Route();
    // Each row breaks one link of the chain and leaves the unrelated references at -1. The third
    // needs a valid route, because its VrStart is reached only through it.
    struct Fall {
        const char* was;
        int vlink;
        int fstStart;
        int vrStart;
    };
    const std::vector<Fall> faelle = {
        {"linked signal beyond the table", 7, -1, -1},
        {"route beyond the table", -1, 5, -1},
        {"route's distant signal beyond the table", -1, route, 9},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        TvarexSignal& s = SignalTab[a];
        s.Wert = 1;
        s.Zs1M = 2;
        s.VLink = static_cast<std::int16_t>(f.vlink);
        s.FstStart = static_cast<std::int16_t>(f.fstStart);
        StrassenTab[route].VrStart = static_cast<std::int16_t>(f.vrStart);
        const TBefehl befehl = Exec("HAGT,10A");
        EXPECT_FALSE(befehl.CmdOk);
        EXPECT_EQ(Reply(befehl), "HAGT,10A  abgewiesen");
        // Wert and Zs1M keep their values only if all references are tested before the first
        // write.
        EXPECT_EQ(s.Wert, 1);
        EXPECT_EQ(s.Zs1M, 2);
        EXPECT_TRUE(Queued().empty());
    }
}

TEST_F(SignalWords, LockAgainWithoutComplaintUnlockOnlyALockedSignal) {
    for (const char* wort : {"SS", "BS"}) {
        SCOPED_TRACE(wort);
        const std::string lock = std::string(wort) + ",10A";
        // Picks the unlocking partner by the first letter: "SS" goes with "SE", "BS" with "BE".
        // Both pairs work on the same SpM and LED.
        const std::string unlock = std::string(wort[0] == 'S' ? "SE" : "BE") + ",10A";
        EXPECT_TRUE(Exec(lock).CmdOk);
        EXPECT_EQ(SignalTab[a].SpM, 1);
        EXPECT_EQ(SymSignale.At(a).SpM, 1);
        EXPECT_EQ(Led(21), 1);
        // Locking twice is accepted, unlike "WUS," on a turnout that is already locked.
        EXPECT_TRUE(Exec(lock).CmdOk);

        EXPECT_TRUE(Check(unlock).CheckOk);
        EXPECT_TRUE(Exec(unlock).CmdOk);
        EXPECT_EQ(SignalTab[a].SpM, 0);
        EXPECT_EQ(SymSignale.At(a).SpM, 0);
        EXPECT_EQ(Led(21), 0);

        TBefehl again = Check(unlock);
        EXPECT_FALSE(again.CheckOk);
        EXPECT_EQ(Abweisung(again), unlock + "  Zustand bereits vorhanden");
        again = Exec(unlock);
        EXPECT_FALSE(again.CmdOk);
        EXPECT_TRUE(again.StateThere);
    }
    // too short to name a signal
    SignalTab[a].SpM = 1;
    // The signal is locked here, so "already there" is ruled out as the reason and the refusal
    // comes from the designation alone.
    EXPECT_EQ(Abweisung(Check("SE,A")), "SE,A  abgewiesen");
}

TEST_F(SignalWords, SbeCountsOnceSbaCountsOffOnlyAnAutomaticSignal) {
    TBefehl befehl = Check("SBE,10A");
    EXPECT_TRUE(befehl.CheckOk);
    EXPECT_TRUE(Exec("SBE,10A").CmdOk);
    // Auto is 2 while automatic and 1 once switched off; 0 is the state before either word.
    EXPECT_EQ(SignalTab[a].Auto, 2);
    EXPECT_EQ(SymSignale.At(a).Auto, 2);
    EXPECT_EQ(SymSignaleB.At(a).Auto, 2);
    EXPECT_EQ(Led(22), 1);
    EXPECT_EQ(SBZaehler, 1);
    EXPECT_EQ(windows.calls, std::vector<std::string>{"sb 1"});

    // twice: "already there", at the check and at the execution, and not counted again
    befehl = Check("SBE,10A");
    EXPECT_EQ(Abweisung(befehl), "SBE,10A  Zustand bereits vorhanden");
    befehl = Exec("SBE,10A");
    EXPECT_FALSE(befehl.CmdOk);
    EXPECT_TRUE(befehl.StateThere);
    EXPECT_EQ(SBZaehler, 1);

    // off for a signal that is not automatic: not counted off, but switched off
    SignalTab[b].Auto = 0;
    SignalTab[b].PAuto = 23;
    // Lit by hand so that the LED going out can be seen.
    hard.SetLed(23, 1);
    EXPECT_TRUE(Exec("SBA,10B").CmdOk);
    EXPECT_EQ(SBZaehler, 1);
    EXPECT_EQ(SignalTab[b].Auto, 1);
    EXPECT_EQ(SymSignale.At(b).Auto, 1);
    EXPECT_EQ(Led(23), 0);
    EXPECT_EQ(windows.calls, std::vector<std::string>{"sb 1"});

    // the last automatic signal off: the indicator goes out
    EXPECT_TRUE(Exec("SBA,10A").CmdOk);
    EXPECT_EQ(SBZaehler, 0);
    EXPECT_EQ(SignalTab[a].Auto, 1);
    EXPECT_EQ(SymSignaleB.At(a).Auto, 1);
    EXPECT_EQ(Led(22), 0);
    EXPECT_EQ(windows.calls, (std::vector<std::string>{"sb 1", "sb 0"}));

    // a counter that went wrong does not go below 0
    SignalTab[a].Auto = 2;
    // Auto says 2 while the counter is already 0, so counting off would give -1 without a lower
    // limit.
    EXPECT_TRUE(Exec("SBA,10A").CmdOk);
    EXPECT_EQ(SBZaehler, 0);
}

TEST_F(SignalWords, SubstituteSignals) {
    EXPECT_TRUE(Exec("EE1,10A").CmdOk);
    EXPECT_EQ(SignalTab[a].Zs1M, 2);
    EXPECT_EQ(SymSignale.At(a).Zs1M, 2);
    EXPECT_TRUE(Exec("EE2,10B").CmdOk);
    EXPECT_EQ(SignalTab[b].Zs7M, 2);
    EXPECT_EQ(SymSignaleB.At(b).Zs7M, 2);
    // Signal a received only "EE1,", so its Zs7M must be untouched.
    EXPECT_EQ(SignalTab[a].Zs7M, 0);
}

TEST_F(SignalWords, LightRepaintsTheOverviewsOfType8) {
    SignalTab[b].Typ = 8;
    for (int i : {a, b}) {
        (void)Repainted(i);
        (void)test::Repainted(SymSignaleB.At(i));
    }
    EXPECT_TRUE(Exec("LSE").CmdOk);
    EXPECT_EQ(LSEin, 1);
    // This query also takes the mark, so the one after "LSA" passes only if that word repaints
    // again. Signal a, not of type 8, is the counter-check.
    EXPECT_TRUE(test::Repainted(SymSignaleB.At(b)));
    EXPECT_FALSE(test::Repainted(SymSignaleB.At(a)));
    EXPECT_TRUE(Exec("LSA").CmdOk);
    EXPECT_EQ(LSEin, 0);
    EXPECT_TRUE(test::Repainted(SymSignaleB.At(b)));
}

TEST_F(SignalWords, UnknownSignalsAndBrokenDataAreRefused) {
    // Covers an unknown name, an empty designation, an area without a name, a name without an
    // area, and a trailing blank, which is not trimmed.
    for (const char* text : {"HAGT,10X", "SS,10X", "BS,", "SBA,10", "EE1,A", "EE2,10A "}) {
        const TBefehl befehl = Exec(text);
        EXPECT_FALSE(befehl.CmdOk) << text;
        EXPECT_EQ(Abweisung(befehl), std::string(text) + "  abgewiesen");
    }
    for (const char* text : {"SE,10X", "BE,10X", "SBE,10X"}) {
        EXPECT_FALSE(Check(text).CheckOk) << text;
        // An unknown signal must not be reported as already being in the wanted state.
        EXPECT_FALSE(Check(text).StateThere) << text;
    }
    // a list row whose index lies beyond the table
    NameGrid(EditorGrid::xSignal).Set(1, "10B", "077");
    // The name is found, but its index 77 must still be tested against the table.
    EXPECT_FALSE(Exec("SS,10B").CmdOk);
    // desk LEDs outside the chains: refused before anything changes
    SignalTab[a].PsSpM = 1900;
    SignalTab[a].PAuto = 950;
    EXPECT_FALSE(Exec("SS,10A").CmdOk);
    EXPECT_EQ(SignalTab[a].SpM, 0);
    EXPECT_FALSE(Check("SBE,10A").CheckOk);
    EXPECT_FALSE(Exec("SBE,10A").CmdOk);
    EXPECT_FALSE(Exec("SBA,10A").CmdOk);
    // An accepted "SBA," would have left 1 here, even on a signal that was not automatic; 0 shows
    // that the refusal came before the write.
    EXPECT_EQ(SignalTab[a].Auto, 0);
    EXPECT_EQ(SBZaehler, 0);
}

} // namespace
} // namespace varex
