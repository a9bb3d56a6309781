// The desk's words on the tables: train selection by block and by number, the storage-yard
// routes of the keypad, the speed presets with their limits, the desk on and off, and the
// switches.
#include "commands/words_keypad.h"

#include "commands/command_panel.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/schalter_tab.h"
#include "data/stellpult.h"
#include "data/strassen_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "engine/command_list.h"
#include "support/recording_layout_windows.h"
#include "symbols/create.h"
#include "word_test.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

namespace varex {
namespace {

using Texts = std::vector<std::string>;

// A command panel that records the rows selected in the train list.
class PanelProbe : public NoCommandPanel {
public:
    void SelectListRow(int train) override { rows.push_back(train); }
    std::vector<int> rows;
};

class KeypadWords : public test::WordTest {
protected:
    KeypadWords() {
        SetCommandPanel(&panel);
        for (int n : {5, 456, 457}) {
            layout.Block(n);
        }
        for (int n : {12, 399, 400}) {
            layout.Train(n);
        }
        TvarexZug& zug = ZugTab[12];
        zug.Min = 200;
        zug.Max = 1000;
        zug.Ort = 5;
    }
    ~KeypadWords() override {
        SetCommandPanel(nullptr);
        PaterBereich = "30";
        PaterESig = "PA";
        PaterASig = "PE";
    }
    PanelProbe panel;
};

TEST_F(KeypadWords, FBlockSelectsTheTrainStandingAnnouncedOrParkedThere) {
    struct Fall {
        const char* name;
        int zug, zugVor, zugParken;
        int shown; // 0: refused
    };
    const Fall faelle[] = {
        {"standing", 12, 399, 400, 12}, {"announced", 0, 12, 400, 12},
        {"parked", 0, 0, 12, 12},       {"train 400 is no desk train", 400, 0, 0, 0},
        {"no train", 0, 0, 0, 0},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        CabTrain = 0;
        panel.rows.clear();
        BlockTab[5].Zug = static_cast<std::int16_t>(f.zug);
        BlockTab[5].ZugVor = static_cast<std::int16_t>(f.zugVor);
        BlockTab[5].ZugParken = static_cast<std::int16_t>(f.zugParken);
        const TBefehl b = Exec("#F,5");
        EXPECT_EQ(b.CmdOk, f.shown != 0);
        EXPECT_EQ(CabTrain.load(), f.shown);
        EXPECT_EQ(panel.rows, f.shown != 0 ? std::vector<int>{f.shown} : std::vector<int>{});
    }
    EXPECT_EQ(sink.Text(PanelControl::ZugNr), "12");
    // numbers that name no block are refused without reading a table
    for (const char* text : {"#F,601", "#F,0", "#F,-5", "#F,x", "#F,"}) {
        EXPECT_EQ(Reply(Exec(text)), std::string(text) + "  abgewiesen");
    }
}

TEST_F(KeypadWords, FNumberSelectsATrainOrSetsAStorageYardRoute) {
    EXPECT_TRUE(Exec("#F012").CmdOk);
    EXPECT_EQ(CabTrain.load(), 12);
    EXPECT_EQ(panel.rows, std::vector<int>{12});
    EXPECT_EQ(sink.Text(PanelControl::ZugNr), "12");

    // the storage yard: signals "10PA" (in), "10456" and "10PE" (out), and its two routes
    PaterBereich = "10";
    const int ein = Signal("PA");
    const int lager = Signal("456");
    const int aus = Signal("PE");
    const int rein = layout.Route();
    const int raus = layout.Route();
    for (const auto& [r, name, von, nach, start, ziel] :
         {std::tuple{rein, "10PA.10456", 5, 456, ein, lager},
          std::tuple{raus, "10456.10PE", 456, 5, lager, aus}}) {
        TvarexStrasse& s = StrassenTab[r];
        s.Kennung = name;
        s.Von = static_cast<std::int16_t>(von);
        s.Nach = static_cast<std::int16_t>(nach);
        s.StartS = static_cast<std::int16_t>(start);
        s.ZielS = static_cast<std::int16_t>(ziel);
        s.VR = 1;
        s.RS = 1;
    }
    test::RecordingLayoutWindows windows;
    CreateSymbols(TLayoutTable::Strassen, windows);

    TBefehl b = Exec("#F456");
    EXPECT_EQ(Reply(b), "10PA.10456");
    EXPECT_EQ(Queued(), Texts{CommandText(CmdSetRoute, 1, rein)});
    CloseCommandLists();
    OpenCommandLists();
    BlockTab[456].Stat = 1;
    b = Exec("#F456");
    EXPECT_EQ(Reply(b), "10456.10PE");
    EXPECT_EQ(Queued(), Texts{CommandText(CmdSetRoute, 1, raus)});
    // a storage block without such a route: accepted all the same, nothing queued
    CloseCommandLists();
    OpenCommandLists();
    EXPECT_EQ(Reply(Exec("#F599")), "10PA.10599");
    EXPECT_EQ(Queued(), Texts{});

    // 400 to 455 and 600 up are refused; a text that is no number is train 1
    for (const char* text : {"#F400", "#F455", "#F600", "#F000"}) {
        EXPECT_EQ(Reply(Exec(text)), std::string(text) + "  abgewiesen");
    }
    EXPECT_TRUE(Exec("#Fxyz").CmdOk);
    EXPECT_EQ(CabTrain.load(), 1);
}

TEST_F(KeypadWords, PresetsAreKeptWithinTheirLimits) {
    struct Fall {
        const char* text;
        std::int16_t TvarexZug::*feld;
        int wert;
        PanelControl label;
        const char* shown;
    };
    const Fall faelle[] = {
        {"#A99", &TvarexZug::A, 30, PanelControl::lTempoA, "30"},
        {"#A00", &TvarexZug::A, 1, PanelControl::lTempoA, "1"},
        {"#Axy", &TvarexZug::A, 15, PanelControl::lTempoA, "15"},
        {"#A12", &TvarexZug::A, 12, PanelControl::lTempoA, "12"},
        {"#B31", &TvarexZug::B, 30, PanelControl::lTempoB, "30"},
        {"#C00", &TvarexZug::C, 0, PanelControl::lTempoC, "0"},
        {"#C25", &TvarexZug::C, 20, PanelControl::lTempoC, "20"},
        {"#C", &TvarexZug::C, 5, PanelControl::lTempoC, "5"},
        {"#S05", &TvarexZug::Sch, 10, PanelControl::lTempoS, "10"},
        {"#S95", &TvarexZug::Sch, 90, PanelControl::lTempoS, "90"},
        {"#H255", &TvarexZug::Hp2, 55, PanelControl::lTempoH2, "55"},
        {"#H2", &TvarexZug::Hp2, 70, PanelControl::lTempoH2, "70"},
        {"#H399", &TvarexZug::Hp3, 90, PanelControl::lTempoH2, "70"}, // no label of its own
        {"#H3", &TvarexZug::Hp3, 80, PanelControl::lTempoH2, "70"},
        // Min and Max in tens; Min stays 30 below Max, Max 30 above Min
        {"#U12", &TvarexZug::Min, 120, PanelControl::lTempoU, "12"},
        {"#U60", &TvarexZug::Min, 500, PanelControl::lTempoU, "50"},
        {"#O100", &TvarexZug::Max, 1000, PanelControl::lTempoO, "100"},
        {"#O5", &TvarexZug::Max, 300, PanelControl::lTempoO, "30"},
        {"#O130", &TvarexZug::Max, 1200, PanelControl::lTempoO, "120"},
        {"#Oab", &TvarexZug::Max, 1000, PanelControl::lTempoO, "100"},
    };
    CabTrain = 12;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        ZugTab[12].Min = 200;
        ZugTab[12].Max = 1000;
        const TBefehl b = Exec(f.text);
        EXPECT_EQ(Reply(b), f.text);
        EXPECT_EQ(ZugTab[12].*f.feld, f.wert);
        EXPECT_EQ(sink.Text(f.label), f.shown);
    }

    // "#U12" on a train whose Max is 100 (in tens: 10): 120 is not below 100, Min := 70
    ZugTab[12].Max = 100;
    EXPECT_TRUE(Exec("#U12").CmdOk);
    EXPECT_EQ(ZugTab[12].Min, 70);
    EXPECT_EQ(sink.Text(PanelControl::lTempoU), "7");
    // "#O3" on a train whose Min is 500: Max := 530
    ZugTab[12].Min = 500;
    EXPECT_TRUE(Exec("#O3").CmdOk);
    EXPECT_EQ(ZugTab[12].Max, 530);
    // Max 30 above a Min near the top of the field would not fit: refused, nothing changed
    ZugTab[12].Min = 32760;
    ZugTab[12].Max = 100;
    EXPECT_FALSE(Exec("#O100").CmdOk);
    EXPECT_EQ(ZugTab[12].Max, 100);

    // no train in the cab: refused
    CabTrain = 0;
    ZugTab[12].A = 3;
    EXPECT_EQ(Reply(Exec("#A12")), "#A12  abgewiesen");
    EXPECT_EQ(ZugTab[12].A, 3);
}

TEST_F(KeypadWords, DeskOnAndOff) {
    TvarexPult& p = Stellpult;
    p.Ein = 71;
    p.Aus = 72;
    TvarexWeiche& frei = layout.Turnout(3);
    frei.fLedR = 73;
    frei.fLedL = 74;
    TvarexWeiche& belegt = layout.Turnout(4);
    belegt.Stat = 1;
    belegt.fLedR = 75;
    for (int led : {72, 73, 74, 75}) {
        hard.SetLed(led, 1);
    }
    EXPECT_EQ(Reply(Exec("#stein")), "#stein"); // in lower case too
    EXPECT_EQ(STEin, 1);
    EXPECT_EQ(Led(71), 1);
    EXPECT_EQ(Led(72), 0);
    EXPECT_EQ(Reply(Exec("#STAUS")), "#STAUS");
    EXPECT_EQ(STEin, 0);
    EXPECT_EQ(Led(71), 0);
    EXPECT_EQ(Led(72), 1);
    EXPECT_EQ(Led(73) + Led(74), 0);
    EXPECT_EQ(Led(75), 1); // an occupied turnout keeps its route LED

    // an LED beyond its chain: refused before anything changes
    frei.fLedL = 850;
    STEin = 1;
    EXPECT_EQ(Reply(Exec("#STAUS")), "#STAUS  abgewiesen");
    EXPECT_EQ(STEin, 1);
    EXPECT_EQ(Led(72), 1);
}

TEST_F(KeypadWords, SwitchesOnAndOff) {
    TvarexSchalter& s = SchalterTab[2512];
    s.InUse = 1;
    s.Led = 81;
    EXPECT_EQ(Reply(Exec("#S,2512.1")), "#S,2512.1");
    EXPECT_EQ(s.bEin, 1);
    EXPECT_EQ(Led(81), 1);
    EXPECT_EQ(Reply(Exec("#S,2512.0")), "#S,2512.0");
    EXPECT_EQ(s.bEin, 0);
    EXPECT_EQ(Led(81), 0);
    EXPECT_TRUE(Exec("#S,2512.7").CmdOk);
    EXPECT_EQ(s.bEin, 1);
    EXPECT_TRUE(Exec("#S,2512.x").CmdOk); // not a digit 1..9: off
    EXPECT_EQ(s.bEin, 0);
    // beyond the table, 0, not defined, no "."
    SchalterTab[7].InUse = 0;
    for (const char* text : {"#S,2513.1", "#S,0.1", "#S,7.1", "#S,2512", "#S,.1"}) {
        EXPECT_EQ(Reply(Exec(text)), std::string(text) + "  abgewiesen");
    }
    EXPECT_EQ(s.bEin, 0);
    // "#S" with digits is the creep-speed preset, "#STEIN" the desk
    CabTrain = 12;
    EXPECT_TRUE(Exec("#S25").CmdOk);
    EXPECT_EQ(ZugTab[12].Sch, 25);
}

} // namespace
} // namespace varex
