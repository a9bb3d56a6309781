// The block, line, uncoupler and train-number words on the tables: "AZG," on each kind of
// element, the line direction words "EA," and "EL,", the uncoupler "EK," with its timer on the
// manual clock, and the train-number words "ZN,", "ZN " and "LOE,".
#include "commands/words_blocks.h"

#include "commands/command_panel.h"
#include "commands/timer_ek.h"
#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/signal_tab.h"
#include "data/sonst_tab.h"
#include "data/strecken_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/sonst.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"
#include "symbols/weichen.h"
#include "word_test.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace varex {
namespace {

// Every byte of the tables a refused word could touch, to show that it touched none.
struct Abbild {
    std::vector<unsigned char> bytes;
    static Abbild Jetzt() {
        Abbild a;
        auto add = [&a](const void* p, std::size_t n) {
            const auto* b = static_cast<const unsigned char*>(p);
            a.bytes.insert(a.bytes.end(), b, b + n);
        };
        add(&BlockTab[1], sizeof(TvarexBlock) * MaxBloecke);
        add(&WeichenTab[1], sizeof(TvarexWeiche) * MaxWeichen);
        add(&StreckenTab[1], sizeof(TvarexStrecke) * MaxStrecken);
        add(&ZugTab[1], sizeof(TvarexZug) * MaxZuege);
        for (int i = 0; i < SignalTab.Length(); ++i) {
            add(&SignalTab[i], sizeof(TvarexSignal));
        }
        for (int i = 0; i < BahnUGTab.Length(); ++i) {
            add(&BahnUGTab[i], sizeof(TvarexBahnUG));
        }
        for (int i = 0; i < GleisTab.Length(); ++i) {
            add(&GleisTab[i], sizeof(TvarexGleis));
        }
        for (int i = 0; i < SonstTab.Length(); ++i) {
            add(&SonstTab[i], sizeof(TvarexSonst));
        }
        return a;
    }
    bool operator==(const Abbild&) const = default;
};

// A command panel that records the reply line and the timer's starts.
class PanelProbe : public NoCommandPanel {
public:
    void SetReply(const std::string& text) override { reply = text; }
    void StartUncouplerTimer(int ms) override { starts.push_back(ms); }
    std::string reply;
    std::vector<int> starts;
};

class BlockWords : public test::WordTest {
protected:
    BlockWords() {
        SetCommandPanel(&panel);
        TimerEKReset();
        for (int n : {5, 6, 7}) {
            layout.Block(n);
        }
        // train 3 stands in block 5
        TvarexZug& zug = layout.Train(3);
        zug.Ort = 5;
        zug.NrFpl = "00123";
        zug.NrFplAlt = "00099";
        zug.Pos = 4;
        zug.LaufFst = 2;
        BlockTab[5].Zug = 3;
        BlockTab[5].ZugNr = "00123";
    }
    ~BlockWords() override {
        TimerEKReset();
        SetCommandPanel(nullptr);
    }

    // Line n with the given designation at position n - 1 of the line list, LEDs 41 and 42.
    TvarexStrecke& Line(int n, const std::string& bez) {
        TvarexStrecke& l = layout.Line(n);
        TNameList& list = NameList(EditorList::liStrecke);
        while (list.Count() < n) {
            list.Add("");
        }
        list.Set(n - 1, bez);
        l.Led1 = 41;
        l.Led2 = 42;
        return l;
    }

    // An uncoupler "30K<n>" with symbols, listed in xSonst; its output is LED 50 + its index.
    int Uncoupler(const std::string& key, int hoeB) {
        TvarexSonst& r = SonstTab.Append();
        const int i = SonstTab.Length() - 1;
        AnzSonstige = static_cast<std::int16_t>(SonstTab.Length());
        r.Typ = 6;
        r.Bereich = "30";
        r.KeyText = key;
        r.HoeB = static_cast<std::int16_t>(hoeB);
        r.LenB = static_cast<std::int16_t>(50 + i);
        SymSonstige.SetLength(i + 1);
        SymSonstige.Emplace(i);
        SymSonstigeB.SetLength(i + 1);
        SymSonstigeB.Emplace(i);
        TNameGrid& grid = NameGrid(EditorGrid::xSonst);
        grid.SetCount(grid.Count() + 1);
        grid.Set(grid.Count() - 1, "30" + key + "6", IntToStrZero(i, 3));
        return i;
    }

    PanelProbe panel;
};

TEST_F(BlockWords, AzgOnABlockRefusesAPlacedTrainAndResetsTheRest) {
    // train 3 stands in block 5: refused, nothing changed
    const Abbild vorher = Abbild::Jetzt();
    TBefehl b = Exec("AZG,30B5");
    EXPECT_EQ(Reply(b), "AZG,30B5  abgewiesen");
    EXPECT_EQ(Abbild::Jetzt(), vorher);

    // block 6 keeps only the number text of a train that has gone on, and route marks
    const int sig = Signal("A");
    SignalTab[sig].Status = 5;
    TvarexBlock& b6 = BlockTab[6];
    b6.Zug = 3; // train 3's place is block 5
    b6.ZugVor = 3;
    b6.Stat = 2;
    b6.ZugStat = 1;
    b6.ZugRi = 1;
    b6.HBzug = 3;
    b6.RiSig = 3;
    b6.ZugNr = "00123";
    b6.VsM = 1;
    b6.ZFMvo = 1;
    b6.FstStart = 2;
    b6.FstZiel = 1;
    b6.SigV = static_cast<std::int16_t>(sig);
    b6.BLed = 21;
    b6.FLed = 22;
    hard.SetLed(21, 1);
    hard.SetLed(22, 1);
    THauptgleis& symbol = SymHGleise.At(b6.Index - 1);
    test::Repainted(symbol);
    b = Exec("AZG,30B6");
    EXPECT_EQ(Reply(b), "AZG,30B6");
    EXPECT_EQ(b6.Zug + b6.ZugVor + b6.Stat + b6.ZugStat + b6.ZugRi + b6.HBzug + b6.RiSig, 0);
    EXPECT_EQ(b6.ZugNr.str(), "6"); // its track name again
    EXPECT_EQ(b6.VsM + b6.ZFMvo + b6.ZFMru, 0);
    EXPECT_EQ(b6.FstStart, -1);
    EXPECT_EQ(b6.FstZiel, -1);
    EXPECT_EQ(SignalTab[sig].Status, 0);
    EXPECT_EQ(Led(21) + Led(22), 0);
    EXPECT_TRUE(test::Repainted(symbol));
    EXPECT_EQ(symbol.ZugNrText, "6");

    // a signal or LED number outside its table refuses before anything changes
    b6.Stat = 2;
    for (const auto& bad : std::vector<std::function<void()>>{
             [&] { b6.SigR = 77; }, [&] { b6.FLed = 900; }, [&] { BlockTab[5].Zug = 401; }}) {
        b6.SigR = -1;
        b6.FLed = 22;
        BlockTab[5].Zug = 3;
        bad();
        const Abbild jetzt = Abbild::Jetzt();
        const std::string text = BlockTab[5].Zug == 401 ? "AZG,30B5" : "AZG,30B6";
        EXPECT_EQ(Reply(Exec(text)), text + "  abgewiesen");
        EXPECT_EQ(Abbild::Jetzt(), jetzt);
    }
}

TEST_F(BlockWords, AzgOnTurnoutCrossingAndTrackTestsTheirBlock) {
    TvarexWeiche& w = layout.Turnout(9);
    const int u = Crossing("1");
    const int g = layout.Track();
    GleisTab[g].Bereich = "35";
    GleisTab[g].Bez = "G1";
    struct Fall {
        const char* name;
        int block;       // the element's block
        int zug, zugVor; // in block 7
        bool ok;
    };
    const Fall faelle[] = {
        {"block free", 7, 0, 0, true},
        {"train in the block", 7, 4, 0, false},
        {"train expected", 7, 0, 4, false},
        {"no block: no test", 0, 4, 4, true},
        {"block beyond the table", 601, 0, 0, false},
        {"negative block", -1, 0, 0, false},
    };
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.name);
        BlockTab[7].Zug = static_cast<std::int16_t>(f.zug);
        BlockTab[7].ZugVor = static_cast<std::int16_t>(f.zugVor);
        const auto block = static_cast<std::int16_t>(f.block);
        w.Block = block;
        BahnUGTab[u].Block = block;
        GleisTab[g].Block = block;

        w.Stat = 1;
        w.VrMa = 2;
        w.ShMa = 1;
        w.bShM = 1;
        w.fLedR = 61;
        w.WVrM = 62;
        hard.SetLed(61, 1);
        hard.SetLed(62, 1);
        Abbild vorher = Abbild::Jetzt();
        TBefehl b = Exec("AZG,20W9");
        EXPECT_EQ(b.CmdOk, f.ok);
        if (f.ok) {
            EXPECT_EQ(w.Stat + w.VrMa + w.ShMa + w.bShM, 0);
            EXPECT_EQ(Led(61) + Led(62), 0);
        } else {
            EXPECT_EQ(Abbild::Jetzt(), vorher);
        }

        TvarexBahnUG& c = BahnUGTab[u];
        c.Status = 3;
        c.Sicher = 4;
        c.Anr = 1;
        c.DauerBlk = 1;
        c.VorsBlk = 1;
        c.Auto = 0;
        c.Dauer = 1;
        c.LedUDE = 63;
        c.LedVors = 64;
        hard.SetLed(64, 1);
        vorher = Abbild::Jetzt();
        b = Exec("AZG,40U1");
        EXPECT_EQ(b.CmdOk, f.ok);
        if (f.ok) {
            EXPECT_EQ(c.Status + c.Sicher + c.Anr + c.DauerBlk + c.VorsBlk, 0);
            EXPECT_EQ(c.Auto, 1);  // the automatic lock stays on
            EXPECT_EQ(Led(63), 1); // permanently closed
            EXPECT_EQ(Led(64), 0);
        } else {
            EXPECT_EQ(Abbild::Jetzt(), vorher);
        }

        GleisTab[g].Status = 2;
        GleisTab[g].VsM = 1;
        vorher = Abbild::Jetzt();
        b = Exec("AZG,35GG1");
        EXPECT_EQ(b.CmdOk, f.ok);
        if (f.ok) {
            EXPECT_EQ(GleisTab[g].Status + GleisTab[g].VsM, 0);
        } else {
            EXPECT_EQ(Abbild::Jetzt(), vorher);
        }
    }
    // unknown kind letter, area no number, no such element
    for (const char* text : {"AZG,20X9", "AZG,2XW9", "AZG,20W8", "AZG,40U9", "AZG,35GG2"}) {
        EXPECT_EQ(Reply(Exec(text)), std::string(text) + "  abgewiesen");
    }
}

TEST_F(BlockWords, EaTogglesTheLineAndRefusesOneUsedByARoute) {
    TvarexStrecke& l = Line(2, "50L2");
    TStrecke& symbol = SymStrecken.At(l.Index - 1);
    EXPECT_EQ(Reply(Exec("EA,50L2")), "EA,50L2");
    EXPECT_EQ(l.VoRu, 1);
    EXPECT_EQ(Led(41), 0);
    EXPECT_EQ(Led(42), 1);
    EXPECT_TRUE(test::Repainted(symbol));
    EXPECT_EQ(Reply(Exec("EA,50L2")), "EA,50L2");
    EXPECT_EQ(l.VoRu, 0);
    EXPECT_EQ(Led(41), 1);
    EXPECT_EQ(Led(42), 0);
    for (const int voRu : {2, 3, -1}) {
        l.VoRu = static_cast<std::int16_t>(voRu);
        EXPECT_EQ(Reply(Exec("EA,50L2")), "EA,50L2  abgewiesen");
        EXPECT_EQ(l.VoRu, voRu);
    }
    EXPECT_EQ(Reply(Exec("EA,50L9")), "EA,50L9  abgewiesen");
}

TEST_F(BlockWords, ElNeedsExactlyOneOccupiedBlockOfTheLine) {
    TvarexStrecke& l = Line(1, "50L1");
    l.Block[1] = 5;
    l.Block[2] = 6;
    l.Block[3] = 0;
    l.Block[4] = 7; // behind the first 0: not the line's
    BlockTab[7].Stat = 1;
    struct Fall {
        int stat5, stat6;
        bool ok;
    };
    for (const Fall f : {Fall{1, 1, false}, Fall{0, 0, false}, Fall{0, 4, true}}) {
        BlockTab[5].Stat = static_cast<std::int16_t>(f.stat5);
        BlockTab[6].Stat = static_cast<std::int16_t>(f.stat6);
        const TBefehl check = Check("EL,50L1");
        EXPECT_EQ(check.CheckOk, f.ok);
        EXPECT_EQ(check.StateThere, !f.ok);
    }
    // execution: 2 becomes 0, every other state 1
    for (const auto& [vorher, nachher] : {std::pair{2, 0}, std::pair{0, 1}, std::pair{1, 1}}) {
        l.VoRu = static_cast<std::int16_t>(vorher);
        EXPECT_EQ(Reply(Exec("EL,50L1")), "EL,50L1");
        EXPECT_EQ(l.VoRu, nachher);
        EXPECT_EQ(Led(nachher == 1 ? 42 : 41), 1);
        EXPECT_EQ(Led(nachher == 1 ? 41 : 42), 0);
    }
    // a line that is not there is "already there"; a block beyond the table is refused
    EXPECT_EQ(Abweisung(Check("EL,50L7")), "EL,50L7  Zustand bereits vorhanden");
    l.Block[1] = 700;
    const Abbild vorher = Abbild::Jetzt();
    const TBefehl b = Exec("EL,50L1");
    EXPECT_EQ(Reply(b), "EL,50L1  abgewiesen");
    EXPECT_EQ(Abbild::Jetzt(), vorher);
}

TEST_F(BlockWords, EkSwitchesOneUncouplerOnUntilItsTimeRunsOut) {
    const int e0 = Uncoupler("K1", 500);  // uncoupler 0: its time is below a second
    const int e1 = Uncoupler("K2", 3500); // its own time
    EXPECT_EQ(e0, 0);
    TSonst& symbol = SymSonstige.At(e0);
    test::Repainted(symbol);

    EXPECT_EQ(Reply(Exec("EK,30K1")), "EK,30K1");
    EXPECT_EQ(SonstTab[e0].Len, 1);
    EXPECT_EQ(Led(50), 1);
    EXPECT_TRUE(test::Repainted(symbol));
    EXPECT_EQ(panel.starts, std::vector<int>{2000});
    EXPECT_TRUE(TimerEKBusy());
    EXPECT_EQ(TimerEKUncoupler(), 0);

    // a second "EK," while uncoupler 0 is on: refused, the other stays off
    EXPECT_EQ(Reply(Exec("EK,30K2")), "EK,30K2  abgewiesen");
    EXPECT_EQ(SonstTab[e1].Len, 0);
    EXPECT_EQ(Reply(Exec("EK,30K1")), "EK,30K1  abgewiesen");

    clock.Advance(1999);
    EXPECT_EQ(TimerEKTimer(), 1);
    EXPECT_EQ(SonstTab[e0].Len, 1);
    clock.Advance(1);
    EXPECT_EQ(TimerEKTimer(), 0);
    EXPECT_EQ(SonstTab[e0].Len, 0);
    EXPECT_EQ(Led(50), 0);
    EXPECT_FALSE(TimerEKBusy());

    // now the other one, for its own time
    EXPECT_EQ(Reply(Exec("EK,30K2")), "EK,30K2");
    EXPECT_EQ(panel.starts.back(), 3500);
    clock.Advance(3500);
    TimerEKTimer();
    EXPECT_EQ(SonstTab[e1].Len, 0);
    EXPECT_EQ(Led(51), 0);

    // unknown key, an output beyond its chain: refused, nothing on
    SonstTab[e1].LenB = 950;
    const Abbild vorher = Abbild::Jetzt();
    EXPECT_EQ(Reply(Exec("EK,30K2")), "EK,30K2  abgewiesen");
    EXPECT_EQ(Reply(Exec("EK,30K3")), "EK,30K3  abgewiesen");
    EXPECT_EQ(Abbild::Jetzt(), vorher);
    EXPECT_FALSE(TimerEKBusy());
}

TEST_F(BlockWords, TimerEkPassesOverAnUncouplerNoLongerInTheTable) {
    // another layout meanwhile: element 0 is a text now, whose Len is its length
    Uncoupler("K1", 0);
    Exec("EK,30K1");
    SonstTab[0].Typ = 1;
    SonstTab[0].Len = 80;
    clock.Advance(2000);
    EXPECT_EQ(TimerEKTimer(), 0);
    EXPECT_FALSE(TimerEKBusy());
    EXPECT_EQ(SonstTab[0].Len, 80);
    // the layout closed meanwhile
    SonstTab[0].Typ = 6;
    Exec("EK,30K1");
    SonstTab.Clear();
    clock.Advance(2000);
    EXPECT_EQ(TimerEKTimer(), 0);
    EXPECT_FALSE(TimerEKBusy());
}

TEST_F(BlockWords, ZnShowsTheTrainOfABlockInTheCab) {
    TBefehl b = Exec("ZN,30B5");
    EXPECT_TRUE(b.CmdOk);
    EXPECT_TRUE(b.KeepEntry);
    EXPECT_EQ(CabTrain.load(), 3);
    EXPECT_EQ(sink.Text(PanelControl::ZugNr), "3");
    // a parked train
    BlockTab[6].ZugParken = 3;
    CabTrain = 0;
    EXPECT_TRUE(Exec("ZN,30B6").CmdOk);
    EXPECT_EQ(CabTrain.load(), 3);
    // no train: the reply line says so, the command line is cleared all the same
    b = Exec("ZN,30B7");
    EXPECT_TRUE(b.CmdOk);
    EXPECT_TRUE(b.KeepEntry);
    EXPECT_EQ(panel.reply, "Kein Fahrregler im Block-Nr. 7");
    // no such block, another kind letter, a train beyond the table
    BlockTab[7].Zug = 401;
    for (const char* text : {"ZN,30B8", "ZN,30W5", "ZN,30B7"}) {
        EXPECT_EQ(Reply(Exec(text)), std::string(text) + "  abgewiesen");
    }
}

TEST_F(BlockWords, NewTrainNumberIsPaddedAndThePreviousOneComesBack) {
    EXPECT_EQ(NeueZugnummer("7"), "00007");
    EXPECT_EQ(NeueZugnummer("123"), "00123");
    EXPECT_EQ(NeueZugnummer("1234"), "01234");
    EXPECT_EQ(NeueZugnummer("12345"), "12345");
    EXPECT_EQ(NeueZugnummer("IC12"), "IC12");
    EXPECT_EQ(NeueZugnummer("0"), "0");

    CabTrain = 3;
    TvarexZug& zug = ZugTab[3];
    TBefehl b = Exec("ZN 7,30B5 ZNS");
    EXPECT_EQ(Reply(b), "ZN 7,30B5 ZNS");
    EXPECT_EQ(zug.NrFpl.str(), "00007");
    EXPECT_EQ(zug.NrFplAlt.str(), "00123");
    EXPECT_EQ(zug.Pos, 0);
    EXPECT_EQ(zug.LaufFst, -1);
    EXPECT_EQ(BlockTab[5].ZugNr.str(), "00007");
    EXPECT_EQ(SymHGleise.At(BlockTab[5].Index - 1).ZugNrText, "00007");
    EXPECT_EQ(sink.Text(PanelControl::ZugFpl), "00007");

    // six characters, as many as the record holds: taken whole
    Exec("ZN IC1234,30B5 ZNS");
    EXPECT_EQ(zug.NrFpl.str(), "IC1234");
    EXPECT_EQ(zug.NrFplAlt.str(), "00007");
    // more than the record holds: refused with the reason, nothing changed (not cut)
    {
        const Abbild vorher = Abbild::Jetzt();
        for (const char* text :
             {"ZN 1234567,30B5 ZNS", "ZN 99999999,30B5 ZNS", "ZN ÄÖÜäöüß,30B5 ZNS"}) {
            SCOPED_TRACE(text);
            const TBefehl zuLang = Exec(text);
            EXPECT_FALSE(zuLang.CmdOk);
            EXPECT_EQ(Reply(zuLang),
                      std::string(text) + "  abgewiesen: Die Zugnummer hat höchstens 6 Zeichen.");
        }
        EXPECT_EQ(Abbild::Jetzt(), vorher);
        EXPECT_EQ(zug.NrFpl.str(), "IC1234");
    }

    zug.Pos = 3;
    EXPECT_EQ(Reply(Exec("LOE,30B5")), "LOE,30B5");
    EXPECT_EQ(zug.NrFpl.str(), "00007");
    EXPECT_EQ(BlockTab[5].ZugNr.str(), "00007");
    EXPECT_EQ(zug.Pos, 0);
    EXPECT_EQ(sink.Text(PanelControl::ZugFpl), "00007");

    // a block without a train, an empty number, no such block
    const Abbild vorher = Abbild::Jetzt();
    for (const char* text :
         {"ZN 7,30B6 ZNS", "LOE,30B6", "ZN ,30B5 ZNS", "ZN 7,30B9 ZNS", "ZN 7", "LOE,30B9"}) {
        EXPECT_EQ(Reply(Exec(text)), std::string(text) + "  abgewiesen");
    }
    EXPECT_EQ(Abbild::Jetzt(), vorher);

    // six umlauts are six characters of the record (one byte each): taken whole
    EXPECT_EQ(Reply(Exec("ZN ÄÖÜäöü,30B5 ZNS")), "ZN ÄÖÜäöü,30B5 ZNS");
    EXPECT_EQ(zug.NrFpl.str(), "\xC4\xD6\xDC\xE4\xF6\xFC");
}

} // namespace
} // namespace varex
