// The turnout words "WU,", "WHU,", "WUS," and "WUE," on the tables: the designation, the
// conditions, the record, symbol and LED changes and the queued coil commands.
#include "commands/words_turnouts.h"

#include "data/weichen_tab.h"
#include "symbols/symbol_arrays.h"
#include "symbols/weichen.h"
#include "word_test.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace varex {
namespace {

using Queue = std::vector<std::string>;

class TurnoutWords : public test::WordTest {
protected:
    TurnoutWords() {
        for (int n : {5, 7, 12}) {
            TvarexWeiche& w = layout.Turnout(n);
            w.PosX = 100;
            w.Bereich = "30";
        }
        WeichenTab[5].Weiche = "5";
        WeichenTab[7].Weiche = "a";
        WeichenTab[12].Weiche = "a"; // a later turnout of the same designation
        WeichenTab[12].Bereich = "31";
        WeichenTab[5].WSpM = 40;
    }
    TWeiche& Symbol(int n) { return SymWeichen.At(WeichenTab[n].Index - 1); }
};

TEST_F(TurnoutWords, DesignationByNumberOrByAreaAndName) {
    struct Fall {
        const char* text;
        const char* wort;
        std::optional<int> weiche;
    };
    const std::vector<Fall> faelle = {
        // a whole number is the turnout's number, whatever the area
        {"WU,30W5", "WU", 5},
        {"WU,99W5", "WU", 5},
        {"WUS,30W007", "WUS", 7},
        {"WU,30W12", "WU", 12},
        {"WU,30W256", "WU", std::nullopt}, // not in use
        {"WU,10W256", "WU", std::nullopt},
        // a name: the first turnout of that area and name
        {"WU,30Wa", "WU", 7},
        {"WU,31Wa", "WU", 12},
        {"WHU,31Wa", "WHU", 12},
        {"WU,32Wa", "WU", std::nullopt},
        {"WU,30Wb", "WU", std::nullopt},
        // the name follows the first "W" behind the comma
        {"WU,3WWa", "WU", std::nullopt},
        {"WU;30Wa", "WU", 7},
        // numbers outside the table, texts without a "W"
        {"WU,30W0", "WU", std::nullopt},
        {"WU,30W257", "WU", std::nullopt},
        {"WU,30W-1", "WU", std::nullopt},
        {"WU,30W99999999999", "WU", std::nullopt},
        {"WU,305", "WU", std::nullopt},
        {"WU,", "WU", std::nullopt},
        {"WU", "WU", std::nullopt},
    };
    for (const Fall& f : faelle) {
        EXPECT_EQ(WeicheAus(f.text, f.wort), f.weiche) << f.text;
    }
}

TEST_F(TurnoutWords, WuThrowsAndQueuesTheCoilOfTheNewPosition) {
    TBefehl b = Exec("WU,30W5");
    EXPECT_TRUE(b.CmdOk);
    EXPECT_EQ(WeichenTab[5].Links, 1);
    EXPECT_EQ(WeichenTab[5].Liegt, 1);
    EXPECT_EQ(Queued(), Queue{"1025"});

    WeichenTab[5].Liegt = 0;
    EXPECT_TRUE(Exec("WU,30W5").CmdOk);
    EXPECT_EQ(WeichenTab[5].Links, 0);
    EXPECT_EQ(WeichenTab[5].Liegt, 1);
    EXPECT_EQ(Queued(), (Queue{"1025", "1015"}));

    // swapped coil connections: the other coil
    WeichenTab[7].Invert = 1;
    EXPECT_TRUE(Exec("WU,30Wa").CmdOk);
    EXPECT_EQ(WeichenTab[7].Links, 1);
    EXPECT_EQ(Queued(), (Queue{"1025", "1015", "1017"}));
}

TEST_F(TurnoutWords, RefusedThrowsChangeNothing) {
    struct Fall {
        const char* was;
        void (*setzen)(TvarexWeiche&);
        bool wu;
        bool whu;
    };
    const std::vector<Fall> faelle = {
        {"not placed", [](TvarexWeiche& w) { w.PosX = 0; }, false, false},
        {"locked", [](TvarexWeiche& w) { w.bSpM = 1; }, false, false},
        {"held by a route", [](TvarexWeiche& w) { w.VrMa = 1; }, false, true},
        {"held by two routes", [](TvarexWeiche& w) { w.VrMa = 2; }, false, false},
        {"free", [](TvarexWeiche&) {}, true, true},
    };
    for (const Fall& f : faelle) {
        for (const char* text : {"WU,30W5", "WHU,30W5"}) {
            SCOPED_TRACE(std::string(f.was) + " " + text);
            CloseCommandLists();
            OpenCommandLists();
            TvarexWeiche& w = layout.Turnout(5);
            w.PosX = 100;
            w.bSpM = 0;
            w.VrMa = 0;
            w.Links = 0;
            w.Liegt = 0;
            f.setzen(w);
            const bool accepted = text[1] == 'U' ? f.wu : f.whu;
            if (text[1] == 'H') {
                EXPECT_EQ(Check(text).CheckOk, accepted);
            }
            const TBefehl b = Exec(text);
            EXPECT_EQ(b.CmdOk, accepted);
            EXPECT_FALSE(b.StateThere);
            EXPECT_EQ(w.Links, accepted ? 1 : 0);
            EXPECT_EQ(w.Liegt, accepted ? 1 : 0);
            EXPECT_EQ(Queued(), accepted ? Queue{"1025"} : Queue{});
        }
    }
}

TEST_F(TurnoutWords, WusLocksOnceAndWueUnlocks) {
    (void)Symbol(5).TakeRefreshMark();
    TBefehl b = Exec("WUS,30W5");
    EXPECT_TRUE(b.CmdOk);
    EXPECT_EQ(WeichenTab[5].bSpM, 1);
    EXPECT_EQ(Symbol(5).bSpM, 1);
    EXPECT_TRUE(test::Repainted(Symbol(5)));
    EXPECT_EQ(Led(40), 1);

    // a locked turnout is refused, not "already there"
    b = Exec("WUS,30W5");
    EXPECT_FALSE(b.CmdOk);
    EXPECT_EQ(Reply(b), "WUS,30W5  abgewiesen");
    // and can be neither thrown nor thrown as an auxiliary operation
    EXPECT_FALSE(Exec("WU,30W5").CmdOk);
    EXPECT_FALSE(Check("WHU,30W5").CheckOk);

    b = Check("WUE,30W5");
    EXPECT_TRUE(b.CheckOk);
    b = Exec("WUE,30W5");
    EXPECT_TRUE(b.CmdOk);
    EXPECT_EQ(WeichenTab[5].bSpM, 0);
    EXPECT_EQ(Symbol(5).bSpM, 0);
    EXPECT_TRUE(test::Repainted(Symbol(5)));
    EXPECT_EQ(Led(40), 0);
    EXPECT_TRUE(Queued().empty());

    // not locked: "already there", at the check and at the execution
    b = Check("WUE,30W5");
    EXPECT_FALSE(b.CheckOk);
    EXPECT_EQ(Abweisung(b), "WUE,30W5  Zustand bereits vorhanden");
    b = Exec("WUE,30W5");
    EXPECT_FALSE(b.CmdOk);
    EXPECT_TRUE(b.StateThere);
}

TEST_F(TurnoutWords, WueNeedsADesignationAndAPlacedTurnout) {
    WeichenTab[5].bSpM = 1;
    WeichenTab[7].bSpM = 1;
    WeichenTab[7].PosX = 0;
    for (const char* text : {"WUE,", "WUE,30W7", "WUE,30W300", "WUE,30Wz"}) {
        const TBefehl b = Check(text);
        EXPECT_FALSE(b.CheckOk) << text;
        EXPECT_EQ(Abweisung(b), std::string(text) + "  abgewiesen");
        EXPECT_FALSE(Exec(text).CmdOk) << text;
    }
    EXPECT_EQ(WeichenTab[7].bSpM, 1);
}

TEST_F(TurnoutWords, LockWithAnLedOutsideTheChainsIsRefusedUnchanged) {
    WeichenTab[5].WSpM = 900;
    EXPECT_FALSE(Exec("WUS,30W5").CmdOk);
    EXPECT_EQ(WeichenTab[5].bSpM, 0);
    EXPECT_EQ(Symbol(5).bSpM, 0);

    WeichenTab[5].bSpM = 1;
    EXPECT_FALSE(Check("WUE,30W5").CheckOk);
    EXPECT_FALSE(Exec("WUE,30W5").CmdOk);
    EXPECT_EQ(WeichenTab[5].bSpM, 1);
}

TEST_F(TurnoutWords, TurnoutWithoutSymbolsIsStillLocked) {
    // A turnout whose symbol slot is missing changes its record and LED; there is nothing to
    // draw.
    WeichenTab[5].Index = 99;
    EXPECT_TRUE(Exec("WUS,30W5").CmdOk);
    EXPECT_EQ(WeichenTab[5].bSpM, 1);
    EXPECT_EQ(Led(40), 1);
    EXPECT_TRUE(Exec("WUE,30W5").CmdOk);
    EXPECT_EQ(WeichenTab[5].bSpM, 0);
}

TEST_F(TurnoutWords, NothingIsQueuedWhileOperationIsOff) {
    CloseCommandLists();
    EXPECT_TRUE(Exec("WU,30W5").CmdOk);
    EXPECT_EQ(WeichenTab[5].Links, 1);
    EXPECT_TRUE(Queued().empty());
}

} // namespace
} // namespace varex
