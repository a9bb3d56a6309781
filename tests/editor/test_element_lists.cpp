// The element text lists and the train data export: the bytes of each file.
#include "editor/element_lists.h"

#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/melder_tab.h"
#include "data/name_tables.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/tastenbefehl_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "support/fixture_layout.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace varex {
namespace {

using test::EmptyLayout;

// Every test starts from empty tables and runs in a folder of its own, which becomes the
// current folder.
class ElementLists : public ::testing::Test {
protected:
    void SetUp() override {
        EmptyLayout();
        ClearNameTables();
        old_ = std::filesystem::current_path();
        // The test's own name is part of the folder name, so two tests of this fixture do not
        // write into the same folder.
        dir_ = std::filesystem::temp_directory_path() /
               ("varex_lists_" +
                std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Removes what a run that was broken off may have left, since one test expects its folder
        // to be empty.
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        std::filesystem::current_path(dir_);
    }
    void TearDown() override {
        // The old folder has to be current again before the removal, because Windows does not
        // delete a folder that a process is working in.
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
        EmptyLayout();
        ClearNameTables();
    }
    std::filesystem::path old_;
    std::filesystem::path dir_;
};

// Appends an empty record and brings the separate counter in line with the length of the table.
// The tests finish with one reference before they add the next record, as growing may move the
// storage.
template <typename T> T& Add(GrowTable<T>& table, std::int16_t& count) {
    T& r = table.Append(T{});
    count = static_cast<std::int16_t>(table.Length());
    return r;
}

TEST_F(ElementLists, BloeckeHeaderAndUsedBlocksOnly) {
    const std::string header =
        "Nr\tHBlk\tBez\tTyp\tIdx\tTa\tBLed\tFLed\tvKoV\tvKoR\tvMaxV\tvMaxR\tHPv\tHPr\tBPv\tBPr\t"
        "HPvK\tHPrK\tBPvK\tBPrK\tSigV\tSigR\tAFstV\tAFstR\tLupe\tBeru\tInv\tGls\tNoZ\r\n";
    // Index 0 marks a block as not in use. With no block in use, the list is the header alone.
    for (int n = 1; n <= MaxBloecke; ++n) {
        BlockTab[n].Index = 0;
    }
    EXPECT_EQ(ListeBloecke(), header);

    TvarexBlock b{};
    b.Num = 12;
    b.HBlock = 3;
    // Bereich, the letter G and Gleis are joined in one column, here to 10G, \xFC and b.
    b.Bereich = "10";
    // The literal is split because b is a hex digit: written in one piece, the escape would take
    // it in as part of the character code.
    b.Gleis = "\xFC"
              "b";
    b.Typ = 1;
    b.Index = -2; // negative: listed all the same
    b.Tast = 4;
    b.BLed = 5;
    b.FLed = 6;
    b.vKorrV = -1;
    b.vKorrR = 2;
    b.VmaxV = 50;
    b.VmaxR = 60;
    b.HPv = 7;
    b.HPr = 8;
    b.BPv = 9;
    b.BPr = 10;
    b.HPvK = 11;
    b.HPrK = 12;
    b.BPvK = 13;
    b.BPrK = 14;
    b.SigV = -1;
    b.SigR = 2;
    b.AusFstV = 3;
    b.AusFstR = -1;
    b.Lupe = 1;
    b.Beru = 2;
    // A set flag is written as X and one not set as a blank, so the line ends with X for Inv, a
    // blank for Gls and X for NoZ.
    b.Invert = 1;
    b.NoZNr = 1;
    BlockTab[12] = b;
    EXPECT_EQ(ListeBloecke(), header +
                                  "12\t3\t10G\xFC"
                                  "b\t1\t-2\t4\t5\t6\t-1\t2\t50\t60\t7\t8\t9\t10\t11\t12\t13\t14\t"
                                  "-1\t2\t3\t-1\t1\t2\tX\t \tX\r\n");
}

TEST_F(ElementLists, GleiseFollowTheGridOrder) {
    for (int i = 0; i < 2; ++i) {
        TvarexGleis& g = Add(GleisTab, AnzGleise);
        g.Index = static_cast<std::int16_t>(i);
        g.Bereich = "12";
        g.Bez = i == 0 ? "ABC" : "B";
        g.Typ = 3;
        g.Block = 7;
        g.Melder = -1;
        g.Lupe = 1;
        g.Beru = 0;
    }
    // The order comes from the grid passed in. The text in its second column picks the record, so
    // "001" in row 0 puts track 1 in the first line.
    TNameGrid grid;
    grid.SetCount(2);
    grid.Set(0, "12GB", "001"); // sorted by name: track 1 first
    grid.Set(1, "12GABC", "000");
    EXPECT_EQ(ListeGleise(grid), "Bez\tTyp\tIdx\tBlk\tMel\tLupe\tBeru\r\n"
                                 "12GB\t3\t1\t7\t-1\t1\t0\r\n"
                                 "12GABC\t3\t0\t7\t-1\t1\t0\r\n");
}

TEST_F(ElementLists, GridRowNamingNoElementRaisesBeforeAnyFile) {
    Add(GleisTab, AnzGleise);
    NameGrid(EditorGrid::xGleis).SetCount(1);
    // The table holds only track 0. "001" is a valid number that names no record, while "abc"
    // further down is not a number at all, and the two raise different errors.
    NameGrid(EditorGrid::xGleis).Set(0, "x", "001");
    EXPECT_THROW(ListeErstellen(ElementListKind::Gleise), RangeError);
    NameGrid(EditorGrid::xGleis).Set(0, "x", "abc");
    EXPECT_THROW(ListeErstellen(ElementListKind::Gleise), EConvertError);
    // The text is built completely before anything is written, so an error in the grid leaves no
    // half-written list.
    EXPECT_FALSE(FileExists("Gleise.txt"));
}

TEST_F(ElementLists, WeichenRowOfAllFields) {
    TvarexWeiche w{};
    w.Num = 5;
    w.Bereich = "3";
    w.Weiche = "5a";
    w.Typ = 2;
    w.Index = 1;
    std::int16_t v = 10;
    // The fields stand in the order of the columns and receive 10 to 28. As no number comes twice
    // among them, two swapped columns would show in the result.
    for (std::int16_t* f : {&w.Block, &w.Melder, &w.BlockD, &w.MelderD, &w.fLedR, &w.bLedR,
                            &w.fLedL, &w.bLedL, &w.fgLedR, &w.bgLedR, &w.fgLedL, &w.bgLedL,
                            &w.fLedS, &w.bLedS, &w.WSpM, &w.WVrM, &w.WGT, &w.WTr, &w.WTl}) {
        *f = v++;
    }
    w.Lupe = 2;
    w.Beru = 3;
    w.Mittel = 1;
    // Marks the turnouts as unused first. The prepared record is copied in afterwards, or the loop
    // would clear its Index as well.
    for (int n = 1; n <= MaxWeichen; ++n) {
        WeichenTab[n].Index = 0;
    }
    WeichenTab[5] = w;
    EXPECT_EQ(
        ListeWeichen(),
        "Nr\tBez\tTyp\tIdx\tBlk\tMel\tBlk\tMel\tFLre\tBLre\tFLli\tBLli\tFGre\tBGre\tFGli\tBGli"
        "\tFSp\tBSp\tWSp\tWVs\tWGT\tTre\tTli\tLupe\tBeru\tInv\tMit\r\n"
        "5\t3W5a\t2\t1\t10\t11\t12\t13\t14\t15\t16\t17\t18\t19\t20\t21\t22\t23\t24\t25\t26\t27"
        "\t28\t2\t3\t \tX\r\n");
}

TEST_F(ElementLists, MelderAndTrennListOnlyWhatIsSet) {
    // A detector is listed when either of its LED numbers is set. Detector 4 has only Ledaus,
    // which is enough, and shows 0 in the other column.
    for (int n = 1; n <= MaxMelder; ++n) {
        MelderTab[n].Ledan = 0;
        MelderTab[n].Ledaus = 0;
    }
    MelderTab[4].Num = 4;
    MelderTab[4].Ledaus = 1201;
    MelderTab[9].Num = 9; // no LED: not listed, whatever uses it
    for (int n = 1; n <= MaxTrenn; ++n) {
        TrennTab[n] = TvarexTrenn{};
    }
    TrennTab[2] = {3, 4, 1, 2, 0, 0, 0};
    // The entry is chosen by VBlock alone, so NBlock set to 8 does not bring it into the list.
    TrennTab[5].NBlock = 8; // VBlock 0: not listed
    // This one kind writes two files, the detectors and the separation points.
    ListeErstellen(ElementListKind::Melder);
    EXPECT_EQ(ReadWholeFile("Melder.txt"), "Nr\tNum\tLan\tLaus\r\n4\t4\t0\t1201\r\n");
    EXPECT_EQ(ReadWholeFile("Trenn.txt"), "Nr\tvonB\tnachB\tTyp\tLupe\r\n2\t3\t4\t1\t2\r\n");
}

TEST_F(ElementLists, SignaleTwoLinesPerSignal) {
    TvarexSignal s{};
    s.Index = 0;
    s.Bereich = "10";
    s.Bez = "A";
    s.Block = 7;
    s.Typ = 1;
    s.PosGl = 2;
    s.Taster = 3;
    s.PFuM = 4;
    s.PAuto = 5;
    // The numbers run in groups from 11, 21, 31, 41 and 51, so a value in the wrong column or on
    // the wrong line can be traced to its field.
    s.LHp0 = 11;
    s.LHp1 = 12;
    s.LHp2 = 13;
    s.LSh0 = 14;
    s.LSh1 = 15;
    s.LVrLO = 16;
    s.LVrRO = 17;
    s.LVrLU = 18;
    s.LVrRU = 19;
    s.FHp0 = 21;
    s.FHp1 = 22;
    s.FHp2 = 23;
    s.FSh0 = 24;
    s.Zs1M = 1;
    s.FstAuto = -1;
    s.FstAuB = 6;
    s.FstAuM = 8;
    s.Farbe = 2;
    s.SBET = 31;
    s.SBRT = 32;
    s.PSpM = 33;
    s.Auto = 2;
    s.PHp0 = 41;
    s.PHp1 = 42;
    s.PHp2 = 43;
    s.PSh0 = 44;
    s.PSh1 = 45;
    s.PVr0 = 46;
    s.PVr1 = 47;
    s.FVr0 = 51;
    s.FVr1 = 52;
    s.FVr2 = 53;
    s.FSh1 = 54;
    s.Zs7M = 0;
    s.VLink = -1;
    s.FstAuHB = 9;
    // The only one of these fields written as a flag: 1 gives X at the end of the second line. The
    // -1 in FstAuto and VLink is written as it is.
    s.VsHp = 1;
    Add(SignalTab, AnzSignale) = s;
    TNameGrid grid;
    grid.SetCount(1);
    grid.Set(0, "10A", "000");
    // A signal takes two lines, and so does the header. Columns that one line does not use hold a
    // blank, so that both lines stay aligned.
    EXPECT_EQ(ListeSignale(grid),
              "Bez\tBlk\tTyp\tRi\tTa\tFuM\tAuto\tLHp0\tLHp1\tLHp2\tLSh0\tLSh1\tLVrlo\tLVrro\tLVrlu"
              "\tLVrru\tFHp0\tFHp1\tFHp2\tFSh0\tZ1M\tFAuto\tB\tM\tVrAH\t\r\n"
              "Idx\t \t \tSBET\tSBRT\tSpM\tSBAu\tPHp0\tPHp1\tPHp2\tPSh0\tPSh1\tPVr0\tPVr1\t \t \t"
              "FVr0\tFVr1\tFVr2\tFSh1\tZ7M\tFlink\tHB\t \tVsHp\r\n"
              "10A\t7\t1\t2\t3\t4\t5\t11\t12\t13\t14\t15\t16\t17\t18\t19\t21\t22\t23\t24\t1\t-1\t6"
              "\t8\t2\r\n"
              "0\t \t \t31\t32\t33\t2\t41\t42\t43\t44\t45\t46\t47\t \t \t51\t52\t53\t54\t0\t-1\t9\t"
              " \tX\r\n");
}

TEST_F(ElementLists, StrassenFourLinesPerRoute) {
    TvarexStrasse& a = Add(StrassenTab, AnzStrassen);
    a.Kennung = "10A-10B";
    a.Num = 0;
    a.Von = 1;
    a.Nach = 2;
    a.Hp = 2;
    a.RS = 1;
    a.VR = 1;
    a.Tast1 = 3;
    a.Tast2 = 4;
    a.Bfrei1 = 5;
    a.Bfrei2 = 6;
    a.BMv = 7;
    a.BMr = 8;
    a.StartS = 0;
    a.ZielS = -1;
    a.Trenn = 0;
    a.RiWe = 0;
    a.Strecke = 2;
    a.AnBU = -1;
    // Each element is written as its number followed by its Typ, for example 12B. Index 0 is a
    // real track, so the end of the list needs -1.
    a.Elemente[0].Num = 12;
    a.Elemente[0].Typ = "B";
    a.Elemente[1].Num = 0; // a track of index 0
    a.Elemente[1].Typ = "G";
    a.Elemente[2].Num = -1;
    a.Elemente[3].Num = 9; // behind the end: not written
    a.Elemente[3].Typ = "B";
    // Turnout settings are written as they stand. Unused places after them and after the single
    // LED give no entries, only the closing tab.
    a.Weiche[0] = "12L";
    a.Weiche[1] = "3r2";
    a.Led[0] = 101;
    // A route without elements, settings or LEDs: lines of a single tab.
    TvarexStrasse& b = Add(StrassenTab, AnzStrassen);
    b.Kennung = "X";
    b.Num = 1;
    // Has to be set by hand: the new record is zeroed, and a 0 here would count as an element and
    // not as the end.
    b.Elemente[0].Num = -1;
    TNameGrid grid;
    grid.SetCount(2);
    grid.Set(0, "10A-10B", "000");
    grid.Set(1, "X", "001");
    EXPECT_EQ(ListeStrassen(grid),
              "Kennung\tIdx\tvonB\tnachB\tHp\tRng\tRi\tT1\tT2\tBMf\tBMf\tBMbV"
              "\tBMbR\tSiS\tSiZ\tTren\tRiW\tEinG\tB\xDC\r\n"
              "10A-10B\t0\t1\t2\t2\t1\t1\t3\t4\t5\t6\t7\t8\t0\t-1\t0\t0\t2\t-1\r\n"
              "\t12B\t0G\t\r\n"
              "\t12L\t3r2\t\r\n"
              "\t101\t\r\n"
              "X\t1\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\t0\r\n"
              "\t\r\n"
              "\t\r\n"
              "\t\r\n");
}

TEST_F(ElementLists, ZuegeKeepTheShiftedHeader) {
    for (int n = 1; n <= MaxZuege; ++n) {
        ZugTab[n].Name = "";
    }
    TvarexZug& z = ZugTab[7];
    z.Num = 7;
    z.Name = "M\xFC";
    z.NrFpl = "RE1";
    // Seconds, written as hours, minutes and seconds: 3725 is 1 hour, 2 minutes and 5 seconds, so
    // 1:02:05.
    z.Betr = 3725;
    // Max and Min are divided by ten in this list and the rest is dropped: 1209 gives 120 and 205
    // gives 20.
    z.Max = 1209;
    z.Min = 205;
    z.Sch = 30;
    z.Hp2 = 60;
    z.Hp3 = 70;
    z.A = 10;
    z.B = 5;
    z.C = 1;
    ZugTab[8].Name = "X"; // one character: not listed
    // NrFpl and the time have no headings of their own, so the values from there on do not stand
    // under their names: RE1 stands under Num, and the 1 from C under the last heading.
    EXPECT_EQ(ListeZuege(), "Regler\tName\tNum\tMax\tMin\tS\tHp2\tHp3\ta\tb\tc\tL\xE4nge\r\n"
                            "7\tM\xFC\tRE1\t1:02:05\t120\t20\t30\t60\t70\t10\t5\t1\r\n");
}

TEST_F(ElementLists, TastenWithTheTitleRow) {
    TvarexTastenBefehl title{};
    title.Taste = "Schl\xFCssel";
    title.Befehl = "Wert";
    TvarexTastenBefehl row{};
    row.Taste = "00120045";
    row.Befehl = "10A-10B";
    // The title is simply the first record of the table. The list adds no header, so both records
    // are written the same way.
    Add(TastenBefehlTab, AnzTastenBefehle) = title;
    Add(TastenBefehlTab, AnzTastenBefehle) = row;
    EXPECT_EQ(ListeErstellen(ElementListKind::Tasten),
              "Liste wurde als Datei Tasten.txt ausgegeben");
    EXPECT_EQ(ReadWholeFile("Tasten.txt"), "Schl\xFCssel\tWert\r\n00120045\t10A-10B\r\n");
}

TEST_F(ElementLists, ListsNotBuiltWriteNothing) {
    for (ElementListKind k : {ElementListKind::BahnUG, ElementListKind::Sonstige,
                              ElementListKind::Strecken, ElementListKind::Pult}) {
        EXPECT_EQ(ListeErstellen(k), "Noch nicht implementiert ...");
    }
    // These kinds return the message only. Not even an empty file may appear.
    EXPECT_TRUE(std::filesystem::is_empty(dir_));
}

TEST_F(ElementLists, MessageNamesTheFileAndOverwrites) {
    // The old content is there to be replaced. The new file has to begin with the list's header
    // and not with what stood there before.
    ReplaceFile("Bloecke.txt", "old");
    EXPECT_EQ(ListeErstellen(ElementListKind::Bloecke),
              "Liste wurde als Datei Bloecke.txt ausgegeben");
    EXPECT_EQ(ReadWholeFile("Bloecke.txt").substr(0, 3), "Nr\t");
    EXPECT_EQ(ListeErstellen(ElementListKind::Melder),
              "Liste wurde als Datei Melder.txt ausgegeben");
}

TEST_F(ElementLists, ExportNamesOfThreeCharactersAndMore) {
    for (int n = 1; n <= MaxZuege; ++n) {
        ZugTab[n].Name = "";
    }
    // The export asks for one character more than the train list, which already takes names of
    // two.
    ZugTab[3].Name = "IC"; // two characters: left out
    TvarexZug& z = ZugTab[4];
    z.Num = 4;
    z.Name = "ICE";
    z.NrFpl = "123";
    // An empty field still gets its place, so the line ends with a tab after 123.
    z.NrFplAlt = "";
    z.A = 10;
    z.B = 5;
    z.C = 1;
    z.Sch = 30;
    z.Hp2 = 60;
    z.Hp3 = 70;
    z.Min = 200;
    // Written in full here, 1200 and not 120 as the train list would show it.
    z.Max = 1200;
    VarexDatenExportieren();
    EXPECT_EQ(ReadWholeFile("Varexdaten.txt"),
              "4\t10\t5\t1\t30\t60\t70\t200\t1200\tICE\t123\t\r\n");
    // With no train left to export, the file is still written and ends up empty, so the old data
    // does not stay behind.
    ZugTab[4].Name = "";
    VarexDatenExportieren();
    EXPECT_EQ(ReadWholeFile("Varexdaten.txt"), "");
}

} // namespace
} // namespace varex
