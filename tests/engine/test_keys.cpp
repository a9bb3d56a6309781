#include "engine/keys.h"

#include "data/schalter_tab.h"
#include "data/stellpult.h"
#include "data/tastenbefehl_tab.h"
#include "data/tastenbefehle.h"
#include "data/zug_tab.h"
#include "engine/vaction.h"
#include "support/engine_test.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>
#include <vector>

namespace varex {
namespace {

class KeysTest : public test::EngineTest {
protected:
    KeysTest() {
        // simulated inputs: the button image stays as the tests set it
        HardwareAktiv = 0;
        EncoderReset(thread);
    }
    // The push-button command table, published as the editor publishes it: the title row and
    // the rows.
    static void Table(const std::vector<std::pair<std::string, std::string>>& rows) {
        std::vector<TTasterZeile> table{{"Schl\xFC"
                                         "ssel",
                                         "Wert"}};
        for (const auto& [key, command] : rows) {
            table.push_back({key, command});
        }
        PublishTastenBefehle(table);
    }
    void Press(int number, bool on = true) { hard.TasterEin[ButtonIndex(number)] = on ? 1 : 0; }
    void ReleaseAll() {
        for (int i = 1; i <= 1536; ++i) {
            hard.TasterEin[i] = 0;
        }
    }
    void Keys(int runs = 1) {
        for (int i = 0; i < runs; ++i) {
            KeyStage(thread);
        }
    }

    trdAction thread{hard};
};

TEST_F(KeysTest, ButtonNumbersAndIndexes) {
    const std::pair<int, int> table[] = {{1, 1},       {512, 512},   {513, 1001}, {1024, 1512},
                                         {1025, 2001}, {1536, 2512}, {700, 1188}};
    for (const auto& [index, number] : table) {
        EXPECT_EQ(ButtonNumber(index), number) << index;
        EXPECT_EQ(ButtonIndex(number), index) << number;
    }
    // numbers that are no button read as not pressed
    for (int number : {0, -3, 513, 1000, 1513, 2000, 2513}) {
        EXPECT_EQ(ButtonIndex(number), 0) << number;
        EXPECT_FALSE(ButtonPressed(number));
    }
    EXPECT_EQ(ButtonPairKey(12, 12), "00120012");
    EXPECT_EQ(ButtonPairKey(12, 1005), "00121005");
}

TEST_F(KeysTest, LookupInTablesOfEverySize) {
    AnzTastenBefehle = 0;
    EXPECT_EQ(FindButtonPair("00120012"), -1);
    Table({});
    EXPECT_EQ(AnzTastenBefehle, 1); // the title row alone
    EXPECT_EQ(FindButtonPair("00120012"), -1);
    Table({{"00120012", "#F,012"}});
    EXPECT_EQ(FindButtonPair("00120012"), 1);
    EXPECT_EQ(FindButtonPair("00120013"), -1);
    std::vector<std::pair<std::string, std::string>> rows;
    for (int b = 1; b <= 300; ++b) {
        rows.emplace_back(ButtonPairKey(b, b + 7), "F,10A" + std::to_string(b));
    }
    Table(rows);
    for (int b = 1; b <= 300; ++b) {
        ASSERT_EQ(FindButtonPair(ButtonPairKey(b, b + 7)), b) << b;
    }
    EXPECT_EQ(FindButtonPair("00000000"), -1);
    EXPECT_EQ(FindButtonPair("99999999"), -1);
    // A table loaded out of order, with a key repeated: every key is found, of equal keys the
    // first row.
    Table({{"00300001", "A"}, {"00100001", "B"}, {"00200001", "C"}, {"00100001", "D"}});
    EXPECT_EQ(FindButtonPair("00300001"), 1);
    EXPECT_EQ(FindButtonPair("00100001"), 2);
    EXPECT_EQ(FindButtonPair("00200001"), 3);
}

TEST_F(KeysTest, PairKeyByPressOrder) {
    Table({{"00121005", "F,10A1-10B1"}, {"10050012", "#F,12"}});
    struct Case {
        int first, second;
        const char* command;
        const char* sound;
    };
    for (const Case& c : {Case{12, 1005, "F,10A1-10B1", "sound ding.wav"},
                          Case{1005, 12, "#F,12", "sound ping.wav"}}) {
        SCOPED_TRACE(c.command);
        ReleaseAll();
        Keys(); // no button: the press starts anew
        sink.Clear();
        Press(c.first);
        Keys(); // the single button has no row
        EXPECT_TRUE(sink.Calls().empty());
        Press(c.second);
        Keys();
        EXPECT_EQ(sink.Calls(),
                  (std::vector<std::string>{std::string("lbEin text=") + c.command, c.sound}));
        EXPECT_EQ(ArmedRounds, 1);
        ArmedRounds = 0;
    }
}

TEST_F(KeysTest, ArmedCommandRunsNineRunsLater) {
    Table({{"00120012", "FA,10A1"}});
    EditorVisible = true;
    Press(12);
    Keys();
    EXPECT_EQ(sink.Text(PanelControl::lbEin), "FA,10A1");
    EXPECT_EQ(sink.StatusPanel(3), "12");
    EXPECT_EQ(sink.StatusPanel(4), "");
    sink.Clear();
    ReleaseAll(); // released and pressed again while armed: not noticed
    Keys(8);
    EXPECT_TRUE(sink.Calls().empty());
    Keys();
    EXPECT_EQ(sink.Calls(), std::vector<std::string>{"run btnVerarbClick"});
    EXPECT_EQ(ArmedRounds, 0);
    sink.Clear();
    Press(12); // the key was found already: no second lookup while the button stays pressed
    Keys(3);
    EXPECT_TRUE(sink.Calls().empty());
}

TEST_F(KeysTest, DeskKeysOncePerPressInTheirOrder) {
    TvarexZug& zug = layout.Train(4);
    zug.Vsoll = 200;
    CabTrain = 4;
    Stellpult.Vplus = 30;
    Stellpult.V[3] = 31; // speed key 3
    Stellpult.Rv = 31;   // the same button: both run, the direction first
    Stellpult.EHalt = 32;
    Press(30);
    Keys(4);
    EXPECT_EQ(zug.Vsoll, 260); // once, however long it is held (266 on the slider's grid)
    ReleaseAll();
    Keys();
    Press(30);
    Keys();
    EXPECT_EQ(zug.Vsoll, 320);
    ReleaseAll();
    Keys();
    sink.Clear();
    Press(31);
    Keys(2);
    EXPECT_EQ(zug.Vsoll, 400); // Min + 3 x 1000 div 15
    EXPECT_EQ(sink.Calls().front(), "run btnVwClick(btnRw)");
    ReleaseAll();
    Keys();
    CabTrain = 0; // no train in the cab: the direction key does nothing, the stop key runs
    sink.Clear();
    Press(31);
    Keys();
    ReleaseAll();
    Keys();
    Press(32);
    Keys();
    EXPECT_EQ(sink.Calls(), std::vector<std::string>{"run lbNotHClick"});
}

// In simulation the button image is what the editor's pages (or a test) set: the key stage
// takes it as it is, in every group, and does not read the last real inputs over it.
TEST_F(KeysTest, SimulatedPressesInEveryGroupRunTheirCommand) {
    hard.BlockAnzahl = 8;  // block-card buttons 1 .. 16
    hard.HBlockAnzahl = 4; // auxiliary-card buttons 257 .. 260
    hard.Taster1Anzahl = 32;
    hard.Taster2Anzahl = 32;
    Table({{"00030003", "FA,10A1"},
           {"00051005", "F,10A1-10B1"},
           {"02580258", "#F,012"},
           {"10051005", "WU,7"},
           {"20022002", "SS,3"}});
    struct Case {
        std::vector<int> buttons; // pressed in this order
        const char* command;
    };
    const Case cases[] = {{{3}, "FA,10A1"},
                          {{5, 1005}, "F,10A1-10B1"},
                          {{258}, "#F,012"},
                          {{1005}, "WU,7"},
                          {{2002}, "SS,3"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        ReleaseAll();
        Keys(); // no button: the press starts anew
        for (int b : c.buttons) {
            Press(b);
            Keys();
        }
        EXPECT_EQ(sink.Text(PanelControl::lbEin), c.command);
        EXPECT_EQ(ArmedRounds, 1);
        sink.Clear();
        Keys(9);
        EXPECT_EQ(sink.Calls(), std::vector<std::string>{"run btnVerarbClick"});
    }
}

// The same press through whole control cycles in simulation: nothing else in the cycle
// overwrites the button image either.
TEST_F(KeysTest, SimulatedPressThroughTheCycle) {
    hard.BlockAnzahl = 8;
    Table({{"00030003", "FA,10A1"}});
    Press(3);
    bool ran = false;
    for (int i = 0; i < 100 && !ran; ++i) {
        clock.Advance(10);
        thread.Cycle();
        const std::vector<std::string> calls = sink.Calls();
        ran = std::find(calls.begin(), calls.end(), "run btnVerarbClick") != calls.end();
    }
    EXPECT_TRUE(ran);
    EXPECT_EQ(sink.Text(PanelControl::lbEin), "FA,10A1");
    EXPECT_EQ(hard.TasterEin[3], 1);
}

TEST_F(KeysTest, SwitchButtonsAreSwitchesOnly) {
    HardwareAktiv = 1; // the buttons are read from the (simulated) ports: nothing pressed
    Stellpult.Vplus = 40;
    Stellpult.DrehA = 41; // an encoder: the key stage does not read the buttons itself
    TvarexSchalter& s = SchalterTab[40];
    s.InUse = 1;
    s.Led = 5;
    TvarexSchalter& kept = SchalterTab[600];
    kept.InUse = 1;
    kept.bEin = 1;
    TvarexZug& zug = layout.Train(4);
    zug.Vsoll = 200;
    CabTrain = 4;
    Table({{"00400040", "#S,40.1"}});
    Press(40);
    Keys();
    EXPECT_EQ(s.bEin, 1);
    EXPECT_EQ(hard.Led1Dat[5], 1);
    EXPECT_EQ(zug.Vsoll, 200); // the desk key on the same button does not act
    EXPECT_EQ(ArmedRounds, 0); // nor does the pair lookup
    Press(40, false);
    Keys();
    EXPECT_EQ(s.bEin, 0);
    EXPECT_EQ(hard.Led1Dat[5], 0);
    EXPECT_EQ(kept.bEin, 1); // switches 512 .. 1000 keep their state
}

TEST_F(KeysTest, EncoderSequences) {
    Stellpult.DrehA = 1001;
    Stellpult.DrehB = 1002;
    Stellpult.DrehTast = 1003;
    TvarexZug& zug = layout.Train(4);
    CabTrain = 4;
    zug.Vsoll = 600;
    auto poll = [&](bool a, bool b) {
        Press(1001, a);
        Press(1002, b);
        EncoderPoll(thread);
        return zug.Vsoll;
    };
    // the first change after the start never acts
    EXPECT_EQ(poll(true, false), 600);
    EXPECT_EQ(poll(true, true), 600);  // B changed
    EXPECT_EQ(poll(false, true), 600); // A changed once
    EXPECT_EQ(poll(true, true), 640);  // A again: up by 1000 div 25
    EXPECT_EQ(poll(false, true), 680); // and every further change of A
    EXPECT_EQ(poll(false, false), 680);
    EXPECT_EQ(poll(false, true), 640); // B twice in a row: down
    EXPECT_EQ(poll(false, true), 640); // no change
    // the held push button keeps speed key 0
    Press(1003);
    EncoderPoll(thread);
    EXPECT_EQ(zug.Vsoll, 200);
    zug.Vsoll = 500;
    EncoderPoll(thread);
    EXPECT_EQ(zug.Vsoll, 200);
    // the encoder's inputs take no part in pairs
    Table({{"10011001", "F,10A1"}});
    Press(1003, false);
    Keys();
    EXPECT_EQ(ArmedRounds, 0);
}

} // namespace
} // namespace varex
