// The lines of the cross-reference window without the window: cross references of elements,
// users of a number, the free lists and the browse steps.
#include "data/layoutdefaults.h"
#include "data/varexallg.h"
#include "editor/link_report.h"
#include "support/fixture_layout.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

namespace varex {
namespace {

using Lines = std::vector<std::string>;

// The reports read global layout tables, so the fixture empties the layout around each test. The
// New... helpers grow a table and return the fresh entry, letting a test set just the one field it
// is about; blocks, turnouts, detectors and trains are addressed directly by number.
class LinkReportTest : public ::testing::Test {
protected:
    void SetUp() override { test::EmptyLayout(); }
    // Emptying again afterwards keeps entries of the last test from reaching other tests that use
    // the same global tables.
    void TearDown() override { test::EmptyLayout(); }

    // The entry is appended first, so its index is the new length less one and the first signal
    // gets index 0. AnzSignale is then brought in line with the table length; appending without
    // this step would leave the two apart.
    static TvarexSignal& NewSignal() {
        TvarexSignal& s = SignalTab.Append();
        InitSignalNew(s, static_cast<std::int16_t>(SignalTab.Length() - 1));
        AnzSignale = static_cast<std::int16_t>(SignalTab.Length());
        return s;
    }
    // The same order as for signals: append, initialise with the index, then update AnzStrassen.
    // The first route of a test is route 0.
    static TvarexStrasse& NewRoute() {
        TvarexStrasse& s = StrassenTab.Append();
        InitStrasseNew(s, static_cast<std::int16_t>(StrassenTab.Length() - 1));
        AnzStrassen = static_cast<std::int16_t>(StrassenTab.Length());
        return s;
    }
    // Crossings count from 0 too, so a test that calls this twice finds its second one reported
    // under number 1.
    static TvarexBahnUG& NewCrossing() {
        TvarexBahnUG& u = BahnUGTab.Append();
        InitBahnUGNew(u, static_cast<std::int16_t>(BahnUGTab.Length() - 1));
        AnzBahnUG = static_cast<std::int16_t>(BahnUGTab.Length());
        return u;
    }
    // The first track is "Gleis 0" in the reports, and AnzGleise follows the table length.
    static TvarexGleis& NewTrack() {
        TvarexGleis& g = GleisTab.Append();
        InitGleisNew(g, static_cast<std::int16_t>(GleisTab.Length() - 1));
        AnzGleise = static_cast<std::int16_t>(GleisTab.Length());
        return g;
    }
    // A nonzero Index marks the block as in use; it is not the block's number. The cross
    // references to a main block skip blocks without this mark.
    static void UseBlock(int b) { BlockTab[b].Index = 1; }
    // Num alone is ambiguous, since blocks, tracks and crossings can share a number. The letter in
    // Typ decides which kind of cross reference the element counts for.
    static void Element(TvarexFstElement& e, int num, const char* typ) {
        e.Num = static_cast<std::int16_t>(num);
        e.Typ = typ;
    }

    // The reference lines of a report: without the first line, titles and empty lines.
    static Lines Hits(const LinkReport& report) {
        Lines hits;
        // Starting at 2 skips the first line and the empty line behind it, which are present even
        // when nothing was found.
        for (std::size_t i = 2; i < report.lines.size(); ++i) {
            const std::string& l = report.lines[i];
            // Titles are recognised by their opening words alone, so a new title with another
            // beginning would be counted as a hit here.
            if (!l.empty() && !l.starts_with("Es gibt ") && !l.starts_with("Die Weiche wird")) {
                hits.push_back(l);
            }
        }
        return hits;
    }
    // The whole line has to match; a line that merely contains the text does not count.
    static bool Has(const Lines& lines, const std::string& line) {
        return std::find(lines.begin(), lines.end(), line) != lines.end();
    }
};

// ---- Cross references

TEST_F(LinkReportTest, OneHitListsEverySectionTitleOfTheBlockReport) {
    // The only reference is track 0, yet the report has to show the titles of the eight other
    // sections too, with an empty line between sections and none at the end.
    NewTrack().Block = 12;
    const LinkReport r = CrossReferences(LinkKind::Block, 12, "");
    EXPECT_TRUE(r.found);
    EXPECT_EQ(r.lines, (Lines{"Prüfung von Block Nr. 12",
                              "",
                              "Es gibt folgende Verbindungen zu anderen Blöcken",
                              "",
                              "Es gibt folgende Verbindungen zu anderen Gleisen",
                              "Gleis 0",
                              "",
                              "Es gibt folgende Verbindungen zu Weichen",
                              "",
                              "Es gibt folgende Verbindungen zu Trennstellen",
                              "",
                              "Es gibt folgende Verbindungen zu Signalen",
                              "",
                              "Es gibt folgende Verbindungen zu Fahrstrassen",
                              "",
                              "Es gibt folgende Verbindungen zu Bahnübergängen",
                              "",
                              "Es gibt folgende Verbindungen zu Eingl. Strecken",
                              "",
                              "Es gibt folgende Verbindungen zu Zügen"}));
}

// Block 12 is in use and names itself, and the search makes no exception for that. The other
// entries name block 12 as well, but each fails a condition for being reported, so exactly one hit
// remains.
TEST_F(LinkReportTest, ABlockThatNamesItselfAsMainBlockIsItsOwnReference) {
    UseBlock(12);
    BlockTab[12].HBlock = 12;
    // Not reported: a block not in use, a storage-yard block, a turnout not in use.
    BlockTab[13].HBlock = 12;
    // Block 456 is marked as in use, so its being left out rests on its number and not on a
    // missing Index.
    UseBlock(456);
    BlockTab[456].HBlock = 12;
    WeichenTab[3].Block = 12;
    const LinkReport r = CrossReferences(LinkKind::Block, 12, "");
    EXPECT_TRUE(r.found);
    EXPECT_EQ(Hits(r), Lines{"Hauptblock 12"});
}

// The caller learns from found, not from the number of lines, whether there is a reference: 19
// lines come back although nothing names block 12.
TEST_F(LinkReportTest, NothingFoundKeepsTheTitlesAndReportsNoReference) {
    UseBlock(12);
    const LinkReport r = CrossReferences(LinkKind::Block, 12, "");
    EXPECT_FALSE(r.found);
    EXPECT_EQ(r.lines.size(), 2u + 9u + 8u); // first line, empty line, 9 titles, 8 partings
    EXPECT_TRUE(Hits(r).empty());
}

// Four hits are expected: the field Von, then the elements at positions 0, 1 and 3. Types B, H and
// P count as blocks. The -1 at position 2 does not stop the search, so position 3 is still
// reported.
TEST_F(LinkReportTest, RouteElementsCountEveryPositionEvenBehindTheEndOfTheList) {
    TvarexStrasse& s = NewRoute();
    Element(s.Elemente[0], 12, "B");
    Element(s.Elemente[1], 12, "H");
    Element(s.Elemente[2], -1, "B"); // the end of the list
    Element(s.Elemente[3], 12, "P");
    Element(s.Elemente[4], 12, "G"); // a track, not a block
    s.Von = 12;
    const LinkReport r = CrossReferences(LinkKind::Block, 12, "");
    EXPECT_EQ(Hits(r), (Lines{"Fahrstrasse 0 im Feld von", "Fahrstrasse 0 im Überblock",
                              "Fahrstrasse 0 im Überblock", "Fahrstrasse 0 im Überblock"}));
    // The same route searched for track 12 gives only the G element, although three other elements
    // carry the number 12.
    EXPECT_EQ(Hits(CrossReferences(LinkKind::Gleis, 12, "10G")),
              Lines{"Fahrstrasse 0 im Überblock"});
}

// Hits are compared in full and in order, so a row fails on a missing line, on an extra line and
// on a changed order of sections.
TEST_F(LinkReportTest, EachKindFindsItsFieldsWithTheirLines) {
    struct Case {
        LinkKind kind;
        int n;
        std::function<void()> setup;
        Lines hits;
    };
    const std::vector<Case> cases{
        {LinkKind::Block,
         9,
         [] {
             // Block 2 and turnout 4 need their Index to be reported. Train 7 appears twice, once
             // for its place and once for its block list, because each field gives a line of its
             // own.
             UseBlock(2);
             BlockTab[2].AltBlk = 9;
             WeichenTab[4].Index = 1;
             WeichenTab[4].BlockD = 9;
             TrennTab[3].NBlock = 9;
             NewSignal().FstAuHB = 9;
             NewCrossing().AufHBlockR = 9;
             StreckenTab[5].Block[16] = 9;
             ZugTab[7].Ort = 9;
             ZugTab[7].Block[20] = 9;
         },
         {"Alt-Block 2", "Weiche 4 im Feld Kreuzung", "Trennstelle 3 nach Block",
          "Signal 0 im Feld Auslöser HBlock", "Auf-Hilfsblock 0", "Eingl. Strecke 5",
          "Im Block steht Zug 7", "Block steht in der Blockliste von Zug 7"}},
        {LinkKind::Melder,
         30,
         [] {
             BlockTab[5].BPrK = 30; // a block not in use still counts here
             NewTrack().Melder = 30;
             NewSignal().FstAuM = 30;
             NewRoute().BMr = 30;
             TvarexBahnUG& u = NewCrossing();
             u.AMelder = 30;
             u.ZuMelderR = 30;
         },
         {"Bremsmelder rückw. kurz 5", "Gleis 0", "Signal 0 im Feld Auslöser Melder",
          "Melder rückw. bes. 0", "Anrückmelder 0", "Zu-Melder 0"}},
        {LinkKind::Signal,
         1,
         [] {
             // Two signals are made so that index 1 exists. The second one links to itself, and
             // that is reported like a link from another signal.
             UseBlock(8);
             BlockTab[8].SigR = 1;
             NewSignal();
             NewSignal().VLink = 1;
             NewRoute().VrZw = 1;
         },
         {"Block 8 in Rückwärtsrichtung", "Signal 1 im Feld Link (Vorsignal)",
          "Fahrstrasse 0 als Vorsignal Zw"}},
        {LinkKind::Strasse,
         0,
         [] {
             // Index 0 is a real route, so the search must not treat 0 as unset here. The first
             // signal is left as initialised and gives no hit, which shows that a fresh FstZiel is
             // not 0.
             UseBlock(8);
             TvarexBlock& b = BlockTab[8];
             b.FstStart = b.FstZiel = b.AusFstV = b.AusFstR = b.FaFstV = b.FaFstR = 0;
             NewSignal();
             NewSignal().FstZiel = 0;
             ZugTab[4].Str[3] = 0;
             NewRoute();
         },
         {"Block 8 Start Fst", "Block 8 Ziel Fst", "Block 8 Auto ausweichen vorw.",
          "Block 8 Auto ausweichen rückw.", "Block 8 Auto Ausfahrt vorw.",
          "Block 8 Auto Ausfahrt rückw.", "Fahrstrasse 1 ankommend", "Fahrstrasse 4 für Zug 3"}},
        {LinkKind::BahnUG,
         0,
         [] {
             // The element sits at position 5 behind five untouched ones and is still found. Both
             // hits name route 0, once for the element and once for the field AnBU.
             NewCrossing();
             TvarexStrasse& s = NewRoute();
             Element(s.Elemente[5], 0, "U");
             s.AnBU = 0;
         },
         {"Fahrstrasse 0 im Überblock", "Fahrstrasse 0 Anrückmelder"}},
        {LinkKind::Strecke, 3, [] { NewRoute().Strecke = 3; }, {"In Fahrstrasse 0"}},
    };
    for (const Case& c : cases) {
        // SetUp runs once for the whole test, so the layout is emptied again for each row;
        // otherwise entries of earlier rows would add hits.
        test::EmptyLayout();
        c.setup();
        const LinkReport r = CrossReferences(c.kind, c.n, "");
        EXPECT_EQ(Hits(r), c.hits) << r.lines.front();
        EXPECT_TRUE(r.found);
    }
}

// The texts are compared to the blank: "Idx. 1  Bez." has two blanks for tracks, signals have one.
// A detector's line leaves out the designation even when one is passed.
TEST_F(LinkReportTest, FirstLinesCarryTheNumberAndThePagesDesignation) {
    EXPECT_EQ(LinkFirstLine(LinkKind::Melder, 7, "x"), "Prüfung von Belegtmelder Nr. 7");
    EXPECT_EQ(LinkFirstLine(LinkKind::Signal, 2, "10A"), "Prüfung von Signal Idx. 2 Bez. 10A");
    EXPECT_EQ(LinkFirstLine(LinkKind::Strasse, 4, "10A-10B"),
              "Prüfung von Fahrstrasse Idx. 4 Kennung 10A-10B");
    EXPECT_EQ(LinkFirstLine(LinkKind::Gleis, 1, "10G"), "Prüfung von Gleis Idx. 1  Bez. 10G");
    EXPECT_EQ(LinkFirstLine(LinkKind::BahnUG, 0, "10B"), "Prüfung von BÜ Idx. 0  Bez. 10B");
    EXPECT_EQ(LinkFirstLine(LinkKind::Strecke, 3, "10E1"), "Prüfung von Strecke Nr. 3  Bez. 10E1");
    EXPECT_EQ(LinkFirstLine(LinkKind::Weiche, 12, ""), "Prüfung von Weiche Nr. 12");
}

// The number in front of the letter is the turnout, in either case of the letter, and what follows
// the letter is ignored. A setting without a letter loses its last character, so "120" names
// turnout 12. An empty setting and a bare "R" are accepted and give 0, while "xR" and "R2" are
// refused and give 0 as well; only ok tells these apart.
TEST_F(LinkReportTest, RouteTurnoutSettingsNameTheirTurnout) {
    struct Case {
        const char* setting;
        bool ok;
        int turnout;
    };
    for (const Case& c : {Case{"12R", true, 12}, Case{"12R2", true, 12}, Case{"120", true, 12},
                          Case{"12l", true, 12}, Case{"7L9", true, 7}, Case{"R", true, 0},
                          Case{"", true, 0}, Case{"xR", false, 0}, Case{"R2", false, 0}}) {
        // Starting with the opposite of the expected value makes the row fail if the function
        // leaves ok untouched.
        bool ok = !c.ok;
        EXPECT_EQ(TurnoutOfSetting(c.setting, ok), c.turnout) << c.setting;
        EXPECT_EQ(ok, c.ok) << c.setting;
    }
}

// The lines follow the order of the settings, so the invalid entry "xR" stands between the two
// hits of route 0. The later settings, the second route and the crossing are still searched after
// it.
TEST_F(LinkReportTest, ATurnoutSettingThatIsNoNumberIsAFindingAndTheCheckGoesOn) {
    TvarexStrasse& s0 = NewRoute();
    s0.Weiche[0] = "12R";
    s0.Weiche[1] = "xR";
    s0.Weiche[2] = "1";
    s0.Weiche[4] = "12l2"; // behind an empty setting: still searched
    // Position 19 checks that the search reaches far into the settings even though those before it
    // are empty.
    NewRoute().Weiche[19] = "12L";
    NewCrossing().Wzu = 12;
    const LinkReport r = CrossReferences(LinkKind::Weiche, 12, "");
    EXPECT_TRUE(r.found);
    EXPECT_EQ(
        r.lines,
        (Lines{"Prüfung von Weiche Nr. 12", "",
               "Die Weiche wird in folgenden Fahrstrassen geschaltet", "In Fahrstrasse 0",
               "In Fahrstrasse 0 ungültiger Eintrag xR", "In Fahrstrasse 0", "In Fahrstrasse 1", "",
               "Es gibt folgende Verbindungen zu Bahnübergängen", "Bahnübergang zu 0"}));
    // A finding alone keeps a delete from going ahead.
    EXPECT_TRUE(CrossReferences(LinkKind::Weiche, 99, "").found);
}

// ---- Users of a number

TEST_F(LinkReportTest, Led0ListsEveryUnsetLedField) {
    NewSignal();
    NewRoute();
    // This one field is now set, which takes a single line out of the blocks' 1200.
    BlockTab[600].FLed = 5;
    const Lines lines = LedEintraegeLines(0);
    EXPECT_EQ(lines.front(), "Die Led-Nr 0 hat folgende Einträge...");
    // blocks 2 x 600 less one, turnouts 12 x 256, detectors 2 x 512, a signal's 19, a route's
    // 20, lines 3 x 16, switches 2512, desk 16 + 24 + 21.
    EXPECT_EQ(lines.size() - 1, 1199u + 3072u + 1024u + 19u + 20u + 48u + 2512u + 61u);
    EXPECT_TRUE(Has(lines, "BLed in Block-Nr. 600"));
    EXPECT_FALSE(Has(lines, "FLed in Block-Nr. 600"));
    EXPECT_TRUE(Has(lines, "Led12 7-Segmentanzeige"));
    EXPECT_TRUE(Has(lines, "Led15 für Tempoanzeige"));
    EXPECT_TRUE(Has(lines, "In Strasse-Nr. 0"));
    EXPECT_TRUE(Has(lines, "Led für Schalter-Nr. 2512"));
    // The switch lines run from 1 to 2512, so entry 0 of the switch table is not listed here.
    EXPECT_FALSE(Has(lines, "Led für Schalter-Nr. 0"));
}

// The report and the free check have to agree. An LED named by a lit field gives exactly one line
// and is not free; a number found only in a state, a key or a length gives just the heading and
// stays free.
TEST_F(LinkReportTest, LedReportAndFreeListAgreeOnTheLedsThePanelLights) {
    TvarexSignal& s = NewSignal();
    s.PsSpM = 5;
    s.PAuto = 6;
    s.Auto = 7; // a state, not an LED
    s.PSpM = 8; // nothing lights it
    Stellpult.lRte = 9;
    Stellpult.LInAct = 10;
    Stellpult.Vgu = 11;
    Stellpult.Rte = 12; // a key, not an LED
    TvarexSonst& o = SonstTab.Append();
    o.Typ = 6;
    o.LenB = 13;
    // This entry holds 14 in the same field as the uncoupler before it, but without Typ 6 the
    // field is not read as an LED.
    SonstTab.Append().LenB = 14; // not an uncoupler: its length
    const std::vector<std::pair<int, std::string>> used{{5, "PsSpM in Signal-Nr. 0"},
                                                        {6, "PAuto in Signal-Nr. 0"},
                                                        {9, "Led für Route"},
                                                        {10, "Led für Zug inaktiv"},
                                                        {11, "Led Stelltisch Vorsignal Grün unten"},
                                                        {13, "Led für Entkuppler-Nr. 0"}};
    for (const auto& [led, line] : used) {
        EXPECT_EQ(LedEintraegeLines(led),
                  (Lines{"Die Led-Nr " + std::to_string(led) + " hat folgende Einträge...", line}));
        EXPECT_FALSE(IstLedFrei(led)) << led;
    }
    // A size of 1 means that only the heading came back.
    for (int led : {7, 8, 12, 14}) {
        EXPECT_EQ(LedEintraegeLines(led).size(), 1u) << led;
        EXPECT_TRUE(IstLedFrei(led)) << led;
    }
    ChannelCounts c;
    // The count is in LEDs, not in cards. Of 1 to 15 the six used ones, 5, 6, 9, 10, 11 and 13,
    // drop out, which leaves the nine lines below.
    c.led1Anzahl = 15;
    EXPECT_EQ(FreieLedsLines(c),
              (Lines{"Die folgenden Led der Kette 1 sind noch nicht belegt:", "Led-Nr.   1",
                     "Led-Nr.   2", "Led-Nr.   3", "Led-Nr.   4", "Led-Nr.   7", "Led-Nr.   8",
                     "Led-Nr.   12", "Led-Nr.   14", "Led-Nr.   15"}));
}

// The chains start at 1, 1001 and 2001. Two LEDs in chain 2 are 1001 and 1002, and the block takes
// 1001, so 1002 is left; in chain 3 the detector takes 2002 and leaves 2001.
TEST_F(LinkReportTest, FreeLedsListTheConfiguredChainsOnly) {
    BlockTab[1].BLed = 1001;
    MelderTab[4].Ledaus = 2002;
    ChannelCounts c;
    c.led1Anzahl = 1;
    c.led2Anzahl = 2;
    c.led3Anzahl = 2;
    EXPECT_EQ(FreieLedsLines(c),
              (Lines{"Die folgenden Led der Kette 1 sind noch nicht belegt:", "Led-Nr.   1", "",
                     "Die folgenden Led der Kette 2 sind noch nicht belegt:", "Led-Nr.   1002", "",
                     "Die folgenden Led der Kette 3 sind noch nicht belegt:", "Led-Nr.   2001"}));
    // A chain with a count of 0 loses its title and the parting empty line as well, not only its
    // entries.
    c.led2Anzahl = 0;
    c.led3Anzahl = 0;
    EXPECT_EQ(FreieLedsLines(c),
              (Lines{"Die folgenden Led der Kette 1 sind noch nicht belegt:", "Led-Nr.   1"}));
}

// Each button from 3 to 10 is named from one place only, so the report must hold exactly the line
// for that place and IstTasterFrei must say no.
TEST_F(LinkReportTest, ButtonsOfSwitchesCommandRowsAndDeskKeysAreInUse) {
    SchalterTab[0].TastAus = 3;
    TastenBefehlTab.Append(); // the title row
    TvarexTastenBefehl& row = TastenBefehlTab.Append();
    // The eight digits are two button numbers of four digits, 0004 and 0005. The row makes both
    // buttons used, and either one shows the same line with the command.
    row.Taste = "00040005";
    row.Befehl = "WUE,30W1";
    TvarexTastenBefehl& bad = TastenBefehlTab.Append();
    // A key text that holds no number adds no line to the buttons checked below and does not stop
    // the search.
    bad.Taste = "x";
    Stellpult.Rte = 6;
    Stellpult.InAct = 7;
    Stellpult.ZB[11] = 8;
    TvarexSondertaste& special = SondertastenTab.Append();
    special.Bez = "Wendel";
    special.Num = 9;
    BlockTab[600].SFaFstR = 10;
    const std::vector<std::pair<int, Lines>> used{{3, {"Taster aus für Schalter 0"}},
                                                  {4, {"Tastenkombi 0004 / 0005    WUE,30W1"}},
                                                  {5, {"Tastenkombi 0004 / 0005    WUE,30W1"}},
                                                  {6, {"Rte-Taste"}},
                                                  {7, {"InAct-Taste"}},
                                                  {8, {"Zehnerblock Taste 11"}},
                                                  {9, {"Sondertaste Wendel"}},
                                                  {10, {"Auto-Schalter rw in Block-Nr. 600"}}};
    for (const auto& [button, lines] : used) {
        Lines want{"Der Taster-Nr " + std::to_string(button) + " hat folgende Einträge..."};
        want.insert(want.end(), lines.begin(), lines.end());
        EXPECT_EQ(TasterEintraegeLines(button), want);
        EXPECT_FALSE(IstTasterFrei(button)) << button;
    }
    EXPECT_TRUE(IstTasterFrei(11));
}

// The counts of blocks and auxiliary blocks are used differently. Two blocks give buttons 1 to 4,
// two for each block, and with 2 taken 1, 3 and 4 are left. Two auxiliary blocks give just 257 and
// 258, and 258 is taken by the Strecke.
TEST_F(LinkReportTest, FreeButtonsCoverTwiceTheBlockCountAtMost256) {
    BlockTab[1].Tast = 2;
    StreckenTab[1].Tast2 = 258;
    ChannelCounts c;
    c.blockAnzahl = 2;
    c.hBlockAnzahl = 2;
    c.taster1Anzahl = 1;
    c.taster2Anzahl = 1;
    EXPECT_EQ(FreieTasterLines(c),
              (Lines{"Diese Taster der Blöcke sind noch nicht belegt:", "Taster-Nr:   1",
                     "Taster-Nr:   3", "Taster-Nr:   4", "",
                     "Diese Taster der Hilfsböcke sind noch nicht belegt:", "Taster-Nr.   257", "",
                     "Diese Taster der Kette 1 sind noch nicht belegt:", "Taster-Nr.   1001", "",
                     "Diese Taster der Kette 2 sind noch nicht belegt:", "Taster-Nr.   2001"}));
    c = {};
    // Twice 200 would be 400, but the list ends at 256. Button 2 is still taken by block 1, so 255
    // lines follow the title.
    c.blockAnzahl = 200;
    const Lines lines = FreieTasterLines(c);
    EXPECT_EQ(lines.size(), 1u + 255u);
    EXPECT_EQ(lines.back(), "Taster-Nr:   256");
}

// Detectors 6 and 7 are named by nothing but the crossing. Leaving its fields out of the free
// check would offer them for a second use.
TEST_F(LinkReportTest, ADetectorUsedOnlyByACrossingIsNeverFree) {
    TvarexBahnUG& u = NewCrossing();
    u.AMelderR = 6;
    u.AufMelder = 7;
    // AnBU holds 8, but as the index of a crossing, so detector 8 has to stay free.
    NewRoute().AnBU = 8; // a level crossing's index, not a detector
    for (int d : {6, 7}) {
        EXPECT_FALSE(IstMelderFrei(d)) << d;
    }
    EXPECT_EQ(MelderEintraegeLines(6),
              (Lines{"Der Melder-Nr 6 hat folgende Einträge...", "Melder Anr. rw in BÜ-Nr. 0"}));
    EXPECT_TRUE(IstMelderFrei(8));
}

// Of the five detectors, 2 and 3 drop out because their own LED is set, in either of the two LED
// fields, and 4 because a signal names it. That leaves 1 and 5.
TEST_F(LinkReportTest, ADetectorWithItsOwnLedIsNeverFree) {
    MelderTab[2].Ledan = 40;
    MelderTab[3].Ledaus = 41;
    NewSignal().FstAuM = 4;
    ChannelCounts c;
    c.melderAnzahl = 5;
    EXPECT_EQ(FreieMelderLines(c),
              (Lines{"Diese Melder kommen in keinem Fornular vor:", " 1", " 5"}));
    EXPECT_FALSE(IstMelderFrei(2));
    EXPECT_TRUE(IstMelderFrei(600)); // outside the table: nothing names it
}

// Block 600 and turnout 256 are the last entries the LED count reaches, so a loop that ends one
// short fails here. Neither has its Index set, and both are listed all the same, unlike in the
// cross references. The lines come in a fixed order of tables: blocks, tracks, turnouts, signals,
// routes, crossings.
TEST_F(LinkReportTest, DetectorReportListsEveryDetectorField) {
    BlockTab[600].BPvK = 5;
    WeichenTab[256].MelderD = 5;
    NewTrack().Melder = 5;
    NewSignal().FstAuM = 5;
    NewRoute().Bfrei2 = 5;
    TvarexBahnUG& u = NewCrossing();
    u.Melder = 5;
    u.ZuMelderR = 5;
    EXPECT_EQ(MelderEintraegeLines(5),
              (Lines{"Der Melder-Nr 5 hat folgende Einträge...", "Melder BPvK in Block-Nr. 600",
                     "Melder in Gleis-Nr. 0", "DMelder in Weiche-Nr. 256", "Melder in Signal-Nr. 0",
                     "Melder Bfrei2 in Fst. 0", "Melder in BÜ-Nr. 0", "Melder Zu rw in BÜ-Nr. 0"}));
}

TEST_F(LinkReportTest, CoilAndTurnoutReports) {
    TvarexSignal& s = NewSignal();
    // The fields are set in the opposite order to the lines, which shows that the report follows
    // its own field order. Coil 3 gives one line for each field that names it.
    s.FVr2 = 3;
    s.FHp0 = 3;
    NewCrossing().Szu = 3;
    EXPECT_EQ(SpuleEintraegeLines(3),
              (Lines{"Die Spule-Nr 3 hat folgende Einträge...", "Spule Hp0 in Signal-Nr. 0",
                     "Spule Vr2 in Signal-Nr. 0", "Spule ZU in BÜ-Nr. 0"}));

    TvarexStrasse& r = NewRoute();
    r.Weiche[0] = "12R";
    r.Weiche[1] = "a1";
    r.Weiche[2] = "12r2";
    // This report stops at the first empty setting, here position 3, so this entry gives no line.
    // CrossReferences goes on past such a gap, and the two must not be assumed to give the same
    // hits.
    r.Weiche[4] = "12L"; // behind the first empty setting
    // This is the second crossing of the test, so the line names number 1; the first one holds
    // only a coil.
    NewCrossing().Wauf = 12;
    EXPECT_EQ(WeicheEintraegeLines(12),
              (Lines{"Die Weiche-Nr 12 hat folgende Einträge...", "Weiche in Fst. 0",
                     "Weiche in Fst. 0 ungültiger Eintrag a1", "Weiche in Fst. 0",
                     "Weiche AUF in BÜ-Nr. 1"}));
}

// ---- Browsing

TEST_F(LinkReportTest, BrowsingStaysWithinTheConfiguredRanges) {
    ChannelCounts c;
    c.blockAnzahl = 10;
    c.hBlockAnzahl = 4;
    c.taster1Anzahl = 64;
    c.led1Anzahl = 800;
    c.led2Anzahl = 32;
    struct Step {
        BrowseKind kind;
        int from;
        int forward;
        int back;
    };
    using enum BrowseKind;
    // The ends follow from the counts: 10 blocks end at button 20, 4 auxiliary blocks at 260, 64
    // buttons of chain 1 at 1064. LED 1000 lies between two chains; forward enters chain 2 at
    // 1001, back simply gives 999. From 2001 nothing moves, since no third LED chain or second
    // button chain is configured.
    for (const Step& s :
         {Step{Led, 1, 2, 1}, Step{Led, 800, 800, 799}, Step{Led, 1000, 1001, 999},
          Step{Led, 1001, 1002, 1001}, Step{Led, 1032, 1032, 1031}, Step{Led, 2001, 2001, 2001},
          Step{Led, 0, 1, 0}, Step{Taster, 19, 20, 18}, Step{Taster, 20, 20, 19},
          Step{Taster, 257, 258, 257}, Step{Taster, 260, 260, 259}, Step{Taster, 1001, 1002, 1001},
          Step{Taster, 1064, 1064, 1063}, Step{Taster, 2001, 2001, 2001}}) {
        EXPECT_EQ(BrowseForward(s.kind, s.from, c), s.forward) << s.from;
        EXPECT_EQ(BrowseBack(s.kind, s.from), s.back) << s.from;
    }
    // With 200 blocks, twice the count would allow 400, but 256 remains the last block button,
    // because 257 already belongs to the auxiliary blocks.
    c.blockAnzahl = 200;
    EXPECT_EQ(BrowseForward(Taster, 256, c), 256);
}

} // namespace
} // namespace varex
