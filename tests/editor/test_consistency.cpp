// The consistency checks without their window: the check routines at their bounds and the
// sections with their exact report lines.
#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/layoutdefaults.h"
#include "data/melder_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "editor/consistency.h"
#include "support/fixture_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex {
namespace {

using enum ReportColour;

// Blocks 1..20 on cards, auxiliary blocks 201..208, detectors 1..24, signal coils 1..16,
// buttons 1001..1032 and 2001..2016, LEDs 1..800 and 1001..1032 (no third chain).
ChannelCounts Counts() {
    ChannelCounts c;
    c.blockAnzahl = 20;
    c.hBlockAnzahl = 8;
    c.melderAnzahl = 24;
    c.weichenAnzahl = 16;
    c.signalAnzahl = 16;
    c.taster1Anzahl = 32;
    c.taster2Anzahl = 16;
    c.led1Anzahl = 800;
    c.led2Anzahl = 32;
    c.led3Anzahl = 0;
    return c;
}

ReportLine Heading(const char* text) {
    return {Navy, true, text};
}

ReportLine Closing(const char* text) {
    return {Navy, false, text};
}

class ConsistencyTest : public ::testing::Test {
protected:
    void SetUp() override { test::EmptyLayout(); }
    void TearDown() override { test::EmptyLayout(); }

    // Blocks 7 and 456 exist, turnouts 12 and 256, line 2; three signals, two routes, two
    // tracks, one level crossing.
    static void SmallLayout() {
        for (int b : {7, 456}) {
            BlockTab[b].Index = static_cast<std::int16_t>(b == 7 ? 1 : 2);
            BlockTab[b].Num = static_cast<std::int16_t>(b);
        }
        WeichenTab[12].Index = 1;
        WeichenTab[256].Index = 2;
        StreckenTab[2].Index = 1;
        for (int i = 0; i < 3; ++i) {
            InitSignalNew(SignalTab.Append(), static_cast<std::int16_t>(i));
        }
        AnzSignale = 3;
        for (int i = 0; i < 2; ++i) {
            TvarexStrasse& r = StrassenTab.Append();
            InitStrasseNew(r, static_cast<std::int16_t>(i));
            r.Von = 7;
            r.Nach = 7;
            r.StartS = 0;
            r.ZielS = 1;
            r.Elemente[0].Num = -1;
        }
        AnzStrassen = 2;
        for (int i = 0; i < 2; ++i) {
            InitGleisNew(GleisTab.Append(), static_cast<std::int16_t>(i));
        }
        AnzGleise = 2;
        TvarexBahnUG& u = BahnUGTab.Append();
        InitBahnUGNew(u, 0);
        u.Block = 7;
        AnzBahnUG = 1;
    }

    // The findings of one section: its lines without heading and closing line.
    static std::vector<ReportLine> Findings(CheckSection section) {
        std::vector<ReportLine> lines = CheckReport(section, Counts());
        EXPECT_GE(lines.size(), 2u);
        EXPECT_EQ(lines.front(), Heading(SectionHeading(section).c_str()));
        EXPECT_EQ(lines.back(), Closing(SectionClosing(section).c_str()));
        return {lines.begin() + 1, lines.end() - 1};
    }
};

TEST_F(ConsistencyTest, AnEmptyLayoutGivesOnlyHeadingsAndClosingLines) {
    EXPECT_EQ(CheckAllReport(Counts()),
              (std::vector<ReportLine>{
                  Heading("Prüfung der Blöcke"),
                  Closing("Prüfung der Blöcke abgeschlossen"),
                  Heading("Prüfung der Gleise"),
                  Closing("Prüfung der Gleise abgeschlossen"),
                  Heading("Prüfung der Weichen"),
                  Closing("Prüfung der Weichen abgeschlossen"),
                  Heading("Prüfung der Belegtmelder"),
                  Closing("Prüfung der Belegtmelder abgeschlossen"),
                  Heading("Prüfung der Signale"),
                  Closing("Prüfung der Signale abgeschlossen"),
                  Heading("Prüfung der Fahrstrassen"),
                  Closing("Prüfung der Fahrstrassen abgeschlossen"),
                  Heading("Prüfung der Bahnübergänge"),
                  Closing("Prüfung der Bahnübergänge abgeschlossen"),
                  Heading("Prüfung der Eingleisige Strecken"),
                  Closing("Prüfung der Eingleisigen Strecken abgeschlossen"),
                  Heading("Prüfung der Trennstellen"),
                  Closing("Prüfung der Trennstellen abgeschlossen"),
              }));
}

TEST_F(ConsistencyTest, EachCheckRoutineAtItsBounds) {
    SmallLayout();
    enum Routine {
        Block,
        BlockAlle,
        MBlock,
        HBlock,
        Melder,
        Led,
        Taster,
        Signal,
        Weiche,
        Spule,
        Fst
    };
    struct Case {
        Routine routine;
        int value;
        bool schalter; // Taster only: a switch passes too (TasterOrSchalter)
        ReportColour colour;
        const char* text; // nullptr: no line
    };
    constexpr const char* kBlock = "Block 12 enthält einen ungültigen Block in  X";
    const Case cases[] = {
        {Block, 7, false, Red, nullptr},
        {Block, 0, false, Red, kBlock},
        {Block, 12, false, Red, kBlock},  // no such block
        {Block, 456, false, Red, kBlock}, // exists, but a storage-yard block
        {BlockAlle, 456, false, Red, nullptr},
        {BlockAlle, 0, false, Red, "Block 12 fehlt der Blockeintrag in  X"},
        {BlockAlle, -3, false, Red, "Block 12 fehlt der Blockeintrag in  X"},
        {BlockAlle, 601, false, Red, kBlock},
        {BlockAlle, 32767, false, Red, kBlock},
        {MBlock, 20, false, Maroon, nullptr},
        {MBlock, -5, false, Maroon, nullptr},
        {MBlock, 21, false, Maroon, kBlock},
        {HBlock, 200, false, Maroon, kBlock},
        {HBlock, 201, false, Maroon, nullptr},
        {HBlock, 208, false, Maroon, nullptr},
        {HBlock, 209, false, Maroon, kBlock},
        {Melder, 24, false, Maroon, nullptr},
        {Melder, -1, false, Maroon, nullptr},
        {Melder, 25, false, Maroon, "Block 12 enthält einen ungültigen Melder in  X"},
        {Led, 0, false, Fuchsia, nullptr},
        {Led, 800, false, Fuchsia, nullptr},
        {Led, 900, false, Fuchsia, "Block 12 enthält eine ungültige Led in  X"},
        {Led, 1000, false, Fuchsia, "Block 12 enthält eine ungültige Led in  X"},
        {Led, 1005, false, Fuchsia, nullptr},
        {Led, 1032, false, Fuchsia, nullptr},
        {Led, 1033, false, Fuchsia, "Block 12 enthält eine ungültige Led in  X"},
        {Led, 2001, false, Fuchsia, "Block 12 enthält eine ungültige Led in  X"},
        {Taster, 40, false, Purple, nullptr},
        {Taster, 41, false, Purple, "Block 12 enhält einen ungültigen Taster in  X"},
        {Taster, 257, false, Purple, nullptr},
        {Taster, 265, false, Purple, "Block 12 enhält einen ungültigen Taster in  X"},
        {Taster, 600, false, Purple, "Block 12 enhält einen ungültigen Taster in  X"},
        {Taster, 600, true, Purple, nullptr},
        {Taster, 1000, true, Purple, nullptr},
        {Taster, 1032, false, Purple, nullptr},
        {Taster, 1033, true, Purple, "Block 12 enhält einen ungültigen Taster in  X"},
        {Taster, 2016, false, Purple, nullptr},
        {Taster, 2017, false, Purple, "Block 12 enhält einen ungültigen Taster in  X"},
        {Signal, -2, false, Red, nullptr},
        {Signal, -1, false, Red, "Block 12 enthält keinen Signaleintrag in  X"},
        {Signal, 0, false, Red, nullptr},
        {Signal, 3, false, Red, nullptr}, // an index equal to the count passes
        {Signal, 4, false, Blue, "Block 12 enthält einen ungültiges Signal in  X"},
        {Weiche, 0, false, Red, nullptr},
        {Weiche, -7, false, Red, nullptr},
        {Weiche, 12, false, Red, nullptr},
        {Weiche, 13, false, Red, "Block 12 enthält eine ungültige Weiche in  X"},
        {Weiche, 256, false, Red, "Block 12 enthält eine ungültige Weiche in  X"},
        {Weiche, 300, false, Red, "Block 12 enthält eine ungültige Weiche in  X"},
        {Spule, 16, false, Red, nullptr},
        {Spule, 0, false, Red, nullptr},
        {Spule, 17, false, Red, "Block 12 enthält eine ungültige Spule in  X"},
        {Fst, -1, false, Red, nullptr},
        {Fst, 2, false, Red, nullptr}, // equal to the count passes
        {Fst, -2, false, Red, "Block 12 enthält ungültige Fst in  X"},
        {Fst, 3, false, Red, "Block 12 enthält ungültige Fst in  X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "routine " << c.routine << " value " << c.value);
        constexpr TCheckRange kRanges[] = {
            TCheckRange::Block,  TCheckRange::BlockAlle, TCheckRange::MBlock, TCheckRange::HBlock,
            TCheckRange::Melder, TCheckRange::Led,       TCheckRange::Taster, TCheckRange::Signal,
            TCheckRange::Weiche, TCheckRange::Spule,     TCheckRange::Fst,
        };
        const TCheckRange range =
            c.routine == Taster && c.schalter ? TCheckRange::TasterOrSchalter : kRanges[c.routine];
        TConsistencyCheck check(Counts());
        check.Check(range, c.value, 12, "Block ", " X");
        if (c.text == nullptr) {
            EXPECT_TRUE(check.Lines().empty());
        } else {
            EXPECT_EQ(check.Lines(), (std::vector<ReportLine>{{c.colour, false, c.text}}));
        }
    }
}

// The route check reads a setting's turnout as the cross-reference report does (one parser):
// a setting of one character or none names no turnout and is not checked.
TEST_F(ConsistencyTest, TurnoutNumberOfARouteSetting) {
    struct Case {
        const char* setting;
        bool number;
        int turnout;
    };
    const Case cases[] = {
        {"12L", true, 12}, {"12L1", true, 12}, {"12r9", true, 12}, {"256R", true, 256},
        {"7R0", false, 0}, {"12", false, 0},   {"L1", false, 0},   {"abcL", false, 0},
        {"", true, 0},     {"R", true, 0},     {" 5L", true, 5},   {"-3R", true, -3},
    };
    for (const Case& c : cases) {
        bool ok = !c.number;
        EXPECT_EQ(TurnoutOfSetting(c.setting, ok), c.turnout) << c.setting;
        EXPECT_EQ(ok, c.number) << c.setting;
    }
}

TEST_F(ConsistencyTest, BlockSection) {
    SmallLayout();
    auto block = [](int b, int hBlock, int typ = 0) -> TvarexBlock& {
        TvarexBlock& r = BlockTab[b];
        r.Index = static_cast<std::int16_t>(b);
        r.Num = static_cast<std::int16_t>(b);
        r.HBlock = static_cast<std::int16_t>(hBlock);
        r.Typ = static_cast<std::int16_t>(typ);
        return r;
    };
    block(12, 3);     // a card block with a main block
    block(25, 0);     // beyond the block cards
    block(203, 5);    // auxiliary block whose main block does not exist
    block(204, 30);   // auxiliary block whose main block is no card block
    block(205, 0);    // auxiliary block without main block
    block(206, 0, 1); // the same of another shape: no line
    block(207, 7);    // auxiliary block of block 7: no line
    block(215, 212);  // pseudo block whose main block is a pseudo block
    TvarexBlock& seven = BlockTab[7];
    seven.SigV = 3;      // equal to the count: passes
    seven.SigR = 4;      // one above
    seven.SAwFstV = 600; // a switch: passes
    seven.Tast = 600;    // the same as a button: reported
    seven.HPvK = 25;
    seven.BLed = 900;
    seven.AltBlk = 30;
    seven.FaFstR = 5;
    EXPECT_EQ(Findings(CheckSection::Bloecke),
              (std::vector<ReportLine>{
                  {Blue, false, "Block 7 enthält einen ungültiges Signal in  Signal rückw."},
                  {Maroon, false, "Block 7 enthält einen ungültigen Melder in  HPvK"},
                  {Fuchsia, false, "Block 7 enthält eine ungültige Led in  Belegt-Led"},
                  {Purple, false, "Block 7 enhält einen ungültigen Taster in  Taster"},
                  {Red, false, "Alt.-Block 7 exsistiert hardwaremäßig nicht"},
                  {Red, false, "Block 7 enthält ungültige Fst in  Ausf-FstR"},
                  {Black, false, "In Hauptblock 12 darf kein Hauptblock stehen"},
                  {Red, false, "Blocknummer 25 exsistiert hardwaremäßig nicht"},
                  {Red, false, "Der Hauptblock in Block 203 existiert nicht"},
                  {Red, false, "In Block 204 fehlt ein gültiger Hauptblock"},
                  {Red, false, "In Block 205 fehlt ein gültiger Hauptblock"},
                  {Red, false, "Der Hauptblock in Block 215 ist ein Pseudoblock"},
                  // a storage-yard block without a main block
                  {Red, false, "In Block 456 fehlt ein gültiger Hauptblock"},
              }));
}

TEST_F(ConsistencyTest, RouteSectionReadsEveryEntry) {
    SmallLayout();
    TvarexStrasse& r = StrassenTab[0];
    r.Nach = 601;
    r.StartS = -1;
    r.VrZw = 4;
    r.Tast2 = 41;
    r.BMr = 25;
    r.Trenn = 3; // not in use
    r.Strecke = 2;
    r.AnBU = 1; // equal to the count: passes
    const struct {
        int num;
        const char* typ;
    } elements[] = {{7, "B"}, {2, "G"}, {7, "X"},  {2, "U"}, {12, "H"},
                    {3, "G"}, {0, ""},  {-1, "B"}, {99, "Q"}};
    for (std::size_t k = 0; k < std::size(elements); ++k) {
        r.Elemente[static_cast<int>(k)].Num = static_cast<std::int16_t>(elements[k].num);
        r.Elemente[static_cast<int>(k)].Typ = elements[k].typ;
    }
    const char* settings[] = {"12L", "12L1", "256R", "ab", "X", "13r", "", "12l2"};
    for (std::size_t k = 0; k < std::size(settings); ++k) {
        r.Weiche[static_cast<int>(k)] = settings[k];
    }
    r.Weiche[19] = "0R";
    r.Led[3] = 900;
    StrassenTab[1].Trenn = 31;
    StrassenTab[1].Strecke = 3;
    StrassenTab[1].AnBU = 2;

    EXPECT_EQ(
        Findings(CheckSection::Fahrstrassen),
        (std::vector<ReportLine>{
            {Red, false, "Fahrstrasse 0 enthält einen ungültigen Block in  Nach Block (Ziel)"},
            {Purple, false, "Fahrstrasse 0 enhält einen ungültigen Taster in  Taster 2"},
            {Maroon, false, "Fahrstrasse 0 enthält einen ungültigen Melder in  BM rückw."},
            {Red, false, "Fahrstrasse 0 enthält keinen Signaleintrag in  Signal am Start"},
            {Blue, false, "Fahrstrasse 0 enthält einen ungültiges Signal in  Vorsignal Zwischen"},
            {Red, false, "Fahrstrasse 0 enthält eine ungültige Trennstelle"},
            {Red, false, "Fahrstrasse 0 Ungültiges Kennzeichen im Überblock fehlt in Pos 3"},
            {Teal, false, "Fahrstrasse 0 enthält einen ungültigen BÜ in Pos 4"},
            {Red, false, "Fahrstrasse 0 enthält einen ungültigen Block in  Überblock 5"},
            {Teal, false, "Fahrstrasse 0 enthält ein ungültiges Gleis in Pos 6"},
            {Red, false, "Fahrstrasse 0 Eintrag im Überblock fehlt in Pos 7"},
            // 12L and 12L1 are turnout 12; a number part that is no number is reported and
            // the check goes on.
            {Green, false, "Fahrstrasse 0 enthält eine ungültige Weiche in Pos 3"},
            {Green, false, "Fahrstrasse 0 enthält eine ungültige Weiche in Pos 4"},
            {Green, false, "Fahrstrasse 0 enthält eine ungültige Weiche in Pos 6"},
            {Green, false, "Fahrstrasse 0 enthält eine ungültige Weiche in Pos 20"},
            {Fuchsia, false, "Fahrstrasse 0 enthält eine ungültige Led in  Led 3"},
            {Red, false, "Fahrstrasse 1 enthält eine ungültige Trennstelle"},
            {Red, false, "Fahrstrasse 1 enthält eine ungültige Eingl. Strecke"},
            {Teal, false, "Fahrstrasse 1 enthält einen ungültigen Anrückmelder BÜ"},
        }));

    // A separation point in use checks the block of the direction change.
    TrennTab[3].VBlock = 7;
    TrennTab[3].NBlock = 7;
    r.RiWe = 456;
    const std::vector<ReportLine> lines = Findings(CheckSection::Fahrstrassen);
    EXPECT_EQ(lines.at(5),
              (ReportLine{Red, false, "Fahrstrasse 0 enthält einen ungültigen Block in  in RiWe"}));
}

TEST_F(ConsistencyTest, TheOtherSections) {
    SmallLayout();
    // Tracks: the line names the track's index.
    GleisTab[1].Block = 500;
    GleisTab[1].Melder = -1;
    GleisTab[0].Melder = 25;
    // Turnouts.
    TvarexWeiche& w = WeichenTab[12];
    w.Block = 210; // auxiliary block beyond the cards, no detector
    w.BlockD = 21;
    w.Typ = 8;
    w.MelderD = 0;
    w.WTl = 41;
    w.bgLedL = 801;
    TvarexWeiche& coupled = WeichenTab[256];
    coupled.Typ = 10; // the second block and detector are the partner turnout's number
    coupled.BlockD = 250;
    coupled.MelderD = 250;
    WeichenTab[100].Block = 999; // not in use: not checked
    // Detectors 1..24 only.
    MelderTab[24].Ledaus = 1040;
    MelderTab[25].Ledan = 1040;
    // Signals.
    TvarexSignal& s = SignalTab[0];
    s.Block = 700;
    s.PSh1 = 801;
    s.FVr2 = 17;
    s.VLink = 4;
    s.SBRT = 41;
    s.FstAuto = 2;
    s.FstAuB = 21;
    s.FstAuHB = 209;
    s.FstAuM = 25;
    // Level crossing.
    TvarexBahnUG& u = BahnUGTab[0];
    u.Block = 0;
    u.Wzu = 256;
    u.Szu = 17;
    u.ZuHBlock = 21;
    u.AMelder = 25;
    u.ABlockR = 999; // the backward fields are not checked
    // Line 2.
    StreckenTab[2].Block[3] = 8;
    StreckenTab[2].Led2 = 1033;
    // Separation points.
    TrennTab[5].NBlock = 7;
    TrennTab[6].VBlock = 7;
    TrennTab[6].NBlock = 601;

    EXPECT_EQ(Findings(CheckSection::Gleise),
              (std::vector<ReportLine>{
                  {Maroon, false, "Gleis 0 enthält einen ungültigen Melder in  Melder"},
                  {Red, false, "Blocknummer 1 exsistiert nicht"},
              }));
    EXPECT_EQ(
        Findings(CheckSection::Weichen),
        (std::vector<ReportLine>{
            {Maroon, false, "Weiche 12 enthält einen ungültigen Block in  Blocklink"},
            {Maroon, false, "Weiche 12 enthält einen ungültigen Block in  Blocklink D"},
            {Fuchsia, false, "Weiche 12 enthält eine ungültige Led in  Belegt Gleis Lage links"},
            {Purple, false, "Weiche 12 enhält einen ungültigen Taster in Taster links"},
        }));
    EXPECT_EQ(Findings(CheckSection::Belegtmelder),
              (std::vector<ReportLine>{
                  {Fuchsia, false, "Belegtmelder 24 enthält eine ungültige Led in  Ledaus"},
              }));
    EXPECT_EQ(Findings(CheckSection::Signale),
              (std::vector<ReportLine>{
                  {Red, false, "In Signal 0 existiert der Block nicht"},
                  {Fuchsia, false, "Signal 0 enthält eine ungültige Led in  Sh1-Led Pult"},
                  {Red, false, "Signal 0 enthält eine ungültige Spule in  Spule Vr2"},
                  {Blue, false, "Signal 0 enthält einen ungültiges Signal in  Vors.-Link"},
                  {Purple, false, "Signal 0 enhält einen ungültigen Taster in  SBRT"},
                  {Red, false, "In Signal 0 existiert die Auto-Fst. nicht"},
                  {Red, false, "In Signal 0 existiert der FstAuto-Block nicht"},
                  {Red, false, "In Signal 0 existiert der FstAuto-HBlock nicht"},
                  {Maroon, false, "Signal 0 enthält einen ungültigen Melder in  Fst-Auto-Melder"},
              }));
    EXPECT_EQ(
        Findings(CheckSection::Bahnuebergaenge),
        (std::vector<ReportLine>{
            {Red, false, "Bahnübergang 0 fehlt der Blockeintrag in  Block"},
            {Red, false, "Bahnübergang 0 enthält eine ungültige Weiche in  Zu-Weiche-Ausgang"},
            {Red, false, "Bahnübergang 0 enthält eine ungültige Spule in  Zu-Spule-Ausgang"},
            {Maroon, false, "Bahnübergang 0 enthält einen ungültigen Block in  Zu-HBlock"},
            {Maroon, false, "Bahnübergang 0 enthält einen ungültigen Melder in  Anrück-Melder"},
        }));
    EXPECT_EQ(Findings(CheckSection::EinglStrecken),
              (std::vector<ReportLine>{
                  {Fuchsia, false, "Eingl. Strecke 2 enthält eine ungültige Led in  Led 2"},
                  {Red, false, "Eingl. Strecke 2 enthält einen ungültigen Block in  Block Nr.3"},
              }));
    EXPECT_EQ(Findings(CheckSection::Trennstellen),
              (std::vector<ReportLine>{
                  {Red, false, "Trennstelle 5 fehlt der Blockeintrag in  von"},
                  {Red, false, "Trennstelle 6 enthält einen ungültigen Block in  nach"},
              }));
}

} // namespace
} // namespace varex
