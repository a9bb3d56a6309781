// The level-crossing words on the tables: closing and opening queued by the protection state,
// the automatic lock, and permanent closing with the barrier drive and the group's members.
#include "commands/words_crossings.h"

#include "data/bahnug_tab.h"
#include "data/weichen_tab.h"
#include "symbols/bahnug.h"
#include "symbols/symbol_arrays.h"
#include "word_test.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex {
namespace {

using Queue = std::vector<std::string>;

// LEDs of crossing 0.
enum Led : int { kAuto = 31, kUDE, kFrei, kAuf, kZu };

// Fixture for the crossing words. It names four crossings, so "40U1" to "40U4" stand for table
// entries 0 to 3, and gives entry 0 its LEDs, two barrier outputs and a group. Entry 3 belongs to
// no group, which lets the tests set its state without touching the others.
class CrossingWords : public test::WordTest {
protected:
    CrossingWords() {
        for (const char* bez : {"1", "2", "3", "4"}) {
            Crossing(bez);
        }
        TvarexBahnUG& u = BahnUGTab[0];
        u.LedAuto = kAuto;
        u.LedUDE = kUDE;
        u.LedFrei = kFrei;
        u.Lauf = kAuf;
        u.Lzu = kZu;
        u.Wzu = 9;
        u.Wauf = 10;
        // crossing 0 leads a group of 1 and 2; 3 stands alone
        u.Master = 0;
        BahnUGTab[1].Master = 0;
        BahnUGTab[2].Master = 0;
        BahnUGTab[1].Wzu = 11; // a member's barrier is not driven by the leader's command
        // The barrier outputs used here are turnout numbers, so each one needs its turnout in the
        // table.
        for (int n : {9, 10, 11}) {
            layout.Turnout(n);
        }
    }
    // One group of three digits per crossing: the table entry, then its symbol in SymBahnUG and in
    // SymBahnUGB. "111 111 111 000" therefore means that crossings 0 to 2 are permanently closed
    // everywhere and crossing 3 is not.
    static std::string Dauer() {
        std::string s;
        for (int i = 0; i < BahnUGTab.Length(); ++i) {
            s += std::to_string(BahnUGTab[i].Dauer);
            s += std::to_string(SymBahnUG.At(i).Dauer);
            s += std::to_string(SymBahnUGB.At(i).Dauer);
            s += i + 1 < BahnUGTab.Length() ? " " : "";
        }
        return s;
    }
    // The automatic lock's LED is left out; its own test reads it singly.
    std::string Leds() const {
        std::string s;
        for (int led : {kUDE, kFrei, kAuf, kZu}) {
            s += std::to_string(Led(led));
        }
        return s;
    }
};

TEST_F(CrossingWords, UeClosesOnlyWhenOpenClosedOrRising) {
    for (int sicher = 0; sicher <= 6; ++sicher) {
        SCOPED_TRACE(sicher);
        // Fresh lists for each state, otherwise an entry queued in an earlier round would still be
        // in Queued() and spoil the exact comparison.
        CloseCommandLists();
        OpenCommandLists();
        BahnUGTab[3].Sicher = static_cast<std::int16_t>(sicher);
        const TBefehl b = Exec("UE,40U4");
        const bool closes = sicher == 0 || sicher == 4 || sicher == 5;
        EXPECT_EQ(b.CmdOk, closes);
        EXPECT_EQ(Reply(b), closes ? "UE,40U4" : "UE,40U4  abgewiesen");
        // The queued text ends in the table index, not the name: "7013" closes "40U4", which is
        // entry 3. Opening the same crossing gives "7023".
        EXPECT_EQ(Queued(), closes ? Queue{"7013"} : Queue{});
    }
}

TEST_F(CrossingWords, UaOpensACrossingThatIsNotOpen) {
    TBefehl b = Check("UA,40U4");
    EXPECT_FALSE(b.CheckOk);
    EXPECT_EQ(Abweisung(b), "UA,40U4  Zustand bereits vorhanden");
    b = Exec("UA,40U4");
    EXPECT_FALSE(b.CmdOk);
    EXPECT_TRUE(Queued().empty());

    // State 4 accepts both words: "UE," closes from it as well.
    BahnUGTab[3].Sicher = 4;
    EXPECT_TRUE(Check("UA,40U4").CheckOk);
    EXPECT_TRUE(Exec("UA,40U4").CmdOk);
    EXPECT_EQ(Queued(), Queue{"7023"});
    // an unknown crossing is refused, not "already there"
    EXPECT_EQ(Abweisung(Check("UA,40U9")), "UA,40U9  abgewiesen");
}

TEST_F(CrossingWords, AutomaticLockOnAndOff) {
    EXPECT_TRUE(Check("UAS,40U1").CheckOk);
    EXPECT_EQ(Abweisung(Check("UAE,40U1")), "UAE,40U1  Zustand bereits vorhanden");
    EXPECT_TRUE(Exec("UAS,40U1").CmdOk);
    EXPECT_EQ(BahnUGTab[0].Auto, 1);
    EXPECT_EQ(SymBahnUG.At(0).Auto, 1);
    EXPECT_EQ(SymBahnUGB.At(0).Auto, 1);
    EXPECT_TRUE(test::Repainted(SymBahnUG.At(0)));
    EXPECT_EQ(Led(kAuto), 1);

    // No check runs before this call, so the execution has to detect the existing state by itself.
    TBefehl b = Exec("UAS,40U1");
    EXPECT_FALSE(b.CmdOk);
    EXPECT_TRUE(b.StateThere);

    EXPECT_TRUE(Check("UAE,40U1").CheckOk);
    EXPECT_TRUE(Exec("UAE,40U1").CmdOk);
    EXPECT_EQ(BahnUGTab[0].Auto, 0);
    EXPECT_EQ(SymBahnUG.At(0).Auto, 0);
    EXPECT_EQ(Led(kAuto), 0);
    b = Exec("UAE,40U1");
    EXPECT_FALSE(b.CmdOk);
    EXPECT_TRUE(b.StateThere);
    // The lock changes tables, symbols and its LED at once and queues no command.
    EXPECT_TRUE(Queued().empty());
}

TEST_F(CrossingWords, PermanentClosingCarriesToTheGroupsMembers) {
    // Lit beforehand, so that the 0 expected below shows the closing switching it off.
    hard.SetLed(kAuf, 1);
    EXPECT_TRUE(Exec("UDE,40U1").CmdOk);
    EXPECT_EQ(Dauer(), "111 111 111 000");
    EXPECT_TRUE(test::Repainted(SymBahnUG.At(1)));
    EXPECT_EQ(Leds(), "1101"); // UDE, Frei, barrier open, barrier closed
    // Output 9 is the leader's Wzu. Member 1 has output 11, yet nothing is queued for it.
    EXPECT_EQ(Queued(), Queue{"1019"});

    EXPECT_TRUE(Check("UDA,40U1").CheckOk);
    EXPECT_TRUE(Exec("UDA,40U1").CmdOk);
    EXPECT_EQ(Dauer(), "000 000 000 000");
    EXPECT_EQ(Leds(), "0010");
    // The lists are not reopened here, so the opening command for Wauf 10 follows the earlier
    // closing one.
    EXPECT_EQ(Queued(), (Queue{"1019", "10210"}));

    TBefehl b = Check("UDA,40U1");
    EXPECT_EQ(Abweisung(b), "UDA,40U1  Zustand bereits vorhanden");
    b = Exec("UDA,40U1");
    EXPECT_FALSE(b.CmdOk);
    EXPECT_TRUE(b.StateThere);

    // a member on its own: no members of its own, its barrier output queued
    EXPECT_TRUE(Exec("UDE,40U2").CmdOk);
    // Closing carries from the leader to its members only: neither the leader nor member 2 follows
    // member 1.
    EXPECT_EQ(Dauer(), "000 111 000 000");
    EXPECT_EQ(Queued(), (Queue{"1019", "10210", "10111"}));
}

TEST_F(CrossingWords, BrokenBarrierOutputOrLedRefusesUnchanged) {
    struct Fall {
        const char* was;
        const char* text;
        std::uint8_t dauer; // the state before: the word would change it
        std::uint8_t automatik;
        bool pruefung; // the word has a check step
        void (*setzen)(TvarexBahnUG&);
    };
    const std::vector<Fall> faelle = {
        {"closing output beyond the turnouts", "UDE,40U1", 0, 0, false,
         [](TvarexBahnUG& u) { u.Wzu = 257; }},
        {"opening output beyond the turnouts", "UDA,40U1", 1, 0, true,
         [](TvarexBahnUG& u) { u.Wauf = 300; }},
        {"LED of permanent closing", "UDE,40U1", 0, 0, false,
         [](TvarexBahnUG& u) { u.LedUDE = 1000; }},
        {"LED barrier open", "UDA,40U1", 1, 0, true, [](TvarexBahnUG& u) { u.Lauf = 2850; }},
        {"LED automatic lock on", "UAS,40U1", 0, 0, true, [](TvarexBahnUG& u) { u.LedAuto = 801; }},
        {"LED automatic lock off", "UAE,40U1", 0, 1, true,
         [](TvarexBahnUG& u) { u.LedAuto = 801; }},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.was);
        TvarexBahnUG& u = BahnUGTab[0];
        // Copy of the whole entry, put back at the end of the round so that one case's damage
        // cannot cause the next refusal.
        const TvarexBahnUG vorher = u;
        u.Dauer = f.dauer;
        u.Auto = f.automatik;
        f.setzen(u);
        // Taken after the state and the damage are set, so any difference later comes from the
        // word itself.
        const std::string dauer = Dauer();
        const std::string leds = Leds();
        if (f.pruefung) {
            EXPECT_FALSE(Check(f.text).CheckOk);
        }
        const TBefehl b = Exec(f.text);
        EXPECT_EQ(Reply(b), std::string(f.text) + "  abgewiesen");
        EXPECT_EQ(u.Dauer, f.dauer);
        EXPECT_EQ(u.Auto, f.automatik);
        // Covers the members and both symbol arrays too: a refusal must come before the first
        // write, not halfway through the group.
        EXPECT_EQ(Dauer(), dauer);
        EXPECT_EQ(Leds(), leds);
        EXPECT_TRUE(Queued().empty());
        u = vorher;
    }
}

TEST_F(CrossingWords, UnknownCrossingsAreRefused) {
    // In turn: a number not in the list, no number, nothing after the comma, no area, and a
    // trailing blank, which is not trimmed.
    for (const char* text : {"UE,40U9", "UDE,40U", "UAS,", "UDE,U1", "UE,40U1 "}) {
        const TBefehl b = Exec(text);
        EXPECT_FALSE(b.CmdOk) << text;
        EXPECT_FALSE(b.StateThere) << text;
    }
    // a list longer than the table
    NameList(EditorList::liBahnUG).Add("40U5");
    // "40U5" is found in the name list at position 4, but the table ends at 3, so the position
    // must be checked against the table as well.
    EXPECT_FALSE(Exec("UE,40U5").CmdOk);
    EXPECT_TRUE(Queued().empty());
}

} // namespace
} // namespace varex
