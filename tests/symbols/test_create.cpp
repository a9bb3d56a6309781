// The symbol creation after loading: a fixture layout with elements of every kind, written as a
// layout file and loaded through the loader, builds exactly its symbols on their views in the
// loader's order, fills the editor's lists, resets the run-time fields of a load without the
// operating state; closing frees every symbol.
#include "symbols/create.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/datafile.h"
#include "data/gleis_tab.h"
#include "data/layout_tables.h"
#include "data/layoutdefaults.h"
#include "data/schalter_tab.h"
#include "data/signal_tab.h"
#include "data/sonst_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "platform/errors.h"
#include "support/fixture_layout.h"
#include "support/recording_layout_windows.h"
#include "symbols/bahnug.h"
#include "symbols/gleis.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/sonst.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"
#include "symbols/symbol_tables.h"
#include "symbols/trenn.h"
#include "symbols/weichen.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <unistd.h>
#include <vector>

namespace varex {
namespace {

namespace fs = std::filesystem;
using test::EmptyLayout;
using test::FixtureLayout;
using test::GridRows;
using test::ListTexts;
using test::RecordingLayoutWindows;

// The layout tables and symbol arrays are global, so the layout is emptied before and after each
// test. Most tests write the fixture to a file and load it, which runs the whole chain from the
// bytes to the symbols; a few fill the tables and call the creation routines directly.
class CreateTest : public ::testing::Test {
protected:
    void SetUp() override {
        EmptyLayout();
        // The process id keeps test processes running at the same time out of each other's
        // directory.
        dir = fs::temp_directory_path() / ("varex_create_" + std::to_string(getpid()));
        fs::create_directories(dir);
    }
    void TearDown() override {
        EmptyLayout();
        fs::remove_all(dir);
    }

    // The fixture as a layout file.
    std::string FixtureFile() {
        // The fixture is built in the global tables, since BuildLayoutFile takes its data from
        // there.
        FixtureLayout();
        const std::string path = (dir / "anlage.dat").string();
        // Binary mode keeps the bytes as they are; a newline conversion on some platforms would
        // alter the file.
        std::ofstream out(path, std::ios::binary);
        const std::string bytes = BuildLayoutFile();
        out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        // Closing writes out the buffered bytes before the loader opens the file.
        out.close();
        // Emptying the tables again makes sure that whatever a test finds after loading came from
        // the file. Callers must therefore not expect the tables to stay filled.
        EmptyLayout();
        return path;
    }

    // With keep set, the operating state stored in the file survives the load; without it the
    // run-time fields are reset.
    bool Load(const std::string& path, bool keep) { return LoadData(path, keep, w); }

    fs::path dir;
    // Stands in for the windows: it hands out the views and records insertions and calls in their
    // order.
    RecordingLayoutWindows w;
};

std::vector<TGraphicControl*> On(const test::RecordingView& v) {
    return v.controls;
}

TEST_F(CreateTest, LoadBuildsEverySymbolOnItsViewInTheLoadersOrder) {
    ASSERT_TRUE(Load(FixtureFile(), false));

    // Tracks (detail, overview), turnout, detail signals, blocks in number order, the line,
    // overview signals, level crossings, other elements, separation points 1 and 2.
    const std::vector<std::string> expected{
        "L6", "B2", "L6", "B2",             // tracks 0, 1
        "L1", "B2",                         // turnout 12
        "L1", "L1", "L1",                   // signals 0..2
        "L2", "B0", "L1", "B1",             // blocks 3, 7
        "L3", "B1",                         // line 2
        "B1", "B1", "B3",                   // overview signals
        "L5", "B5", "L5", "B5",             // level crossings
        "L4", "B4", "L4", "B4", "L4", "B4", // other elements
        "L7", "L7",                         // separation points 1, 2
    };
    // The names combine the kind of view, L for detail and B for overview, with its number. The
    // signals show why order matters: their overview symbols come in a later step than their
    // detail symbols, not directly after them.
    EXPECT_EQ(w.insertions, expected);
    // As many controls as insertions means that nothing inserted was taken off a view again during
    // the load.
    EXPECT_EQ(w.ControlCount(), static_cast<int>(expected.size()));

    // Arrays at their final lengths, each symbol in its slot on its view.
    EXPECT_EQ(AnzHGleise, 2);
    EXPECT_EQ(AnzWeichen, 1);
    EXPECT_EQ(AnzStrecken, 1);
    ASSERT_EQ(SymHGleise.Length(), 2);
    // Slots are filled without gaps while Index keeps the element number, so block 3 is in slot 0
    // and block 7 in slot 1. Code that looks for a block must not use its number as the slot.
    EXPECT_EQ(SymHGleise.At(0).Index, 3);
    EXPECT_EQ(SymHGleise.At(1).Index, 7);
    EXPECT_EQ(SymHGleise.At(0).Parent(), &w.lupen[2]);
    EXPECT_EQ(SymHGleiseB.At(0).Parent(), &w.berue[0]);
    EXPECT_EQ(SymHGleise.At(1).Bezeichnung, "7");
    ASSERT_EQ(SymWeichen.Length(), 1);
    // The same holds for turnouts: number 12 is the only one and sits in slot 0 of both arrays.
    EXPECT_EQ(SymWeichen.At(0).Index, 12);
    EXPECT_EQ(SymWeichenB.At(0).Index, 12);
    EXPECT_EQ(SymWeichenB.At(0).Parent(), &w.berue[2]);
    ASSERT_EQ(SymStrecken.Length(), 1);
    EXPECT_EQ(SymStrecken.At(0).Bezeichnung, "E1");
    ASSERT_EQ(SymSignale.Length(), 3);
    ASSERT_EQ(SymSignaleB.Length(), 3);
    // For signals the slot and the table index agree. The detail symbol is created early but gets
    // its type only when the overview step runs, so this can be checked only after the full load.
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(SymSignale.At(i).Index, i);
        EXPECT_EQ(SymSignale.At(i).Typ, SignalTab[i].Typ) << "filled by the overview step";
    }
    EXPECT_EQ(SymSignaleB.At(2).Parent(), &w.berue[3]);
    ASSERT_EQ(SymBahnUG.Length(), 2);
    EXPECT_EQ(SymBahnUG.At(1).Index, 1);
    EXPECT_EQ(SymBahnUG.At(0).Bezeichnung, "1A");
    const TvarexBahnUG& u0 = BahnUGTab[0];
    // Compared with the loaded record: 42 above PosY, 22 below it, and 60 wide.
    EXPECT_EQ(SymBahnUG.At(0).BoundsRect(),
              Rect(u0.PosX, u0.PosY - 42, u0.PosX + 60, u0.PosY + 22));
    EXPECT_EQ(SymBahnUGB.At(1).Parent(), &w.berue[5]);
    ASSERT_EQ(SymGleise.Length(), 2);
    EXPECT_EQ(SymGleise.At(1).Index, 1);
    ASSERT_EQ(SymSonstige.Length(), 3);
    EXPECT_EQ(SymSonstige.At(1).KeyText, "E1");
    EXPECT_EQ(SymSonstige.At(1).Typ, 6);
    // Separation points use the table's own numbers as slots, starting at 1, and unused slots hold
    // a null pointer.
    EXPECT_NE(SymTrenn[1], nullptr);
    EXPECT_NE(SymTrenn[2], nullptr);
    EXPECT_EQ(SymTrenn[3], nullptr);
    EXPECT_EQ(SymTrenn[4], nullptr) << "the first free slot ends the list";

    // The detail views are numbered 0 to 8, both ends included.
    for (int v = 0; v <= 8; ++v) {
        for (TGraphicControl* c : On(w.lupen[v])) {
            EXPECT_TRUE(c->Visible());
        }
    }
}

TEST_F(CreateTest, LoadFillsTheEditorsListsAndGrids) {
    ASSERT_TRUE(Load(FixtureFile(), false));
    using L = EditorList;
    using G = EditorGrid;
    // Element numbers, not index fields.
    EXPECT_EQ(ListTexts(L::liBlock), (std::vector<std::string>{"003", "007"}));
    // Block and turnout numbers are padded to three digits and switch numbers to four, so the
    // expected texts carry leading zeros.
    EXPECT_EQ(ListTexts(L::liWeiche), (std::vector<std::string>{"012"}));
    EXPECT_EQ(ListTexts(L::liStrecke), (std::vector<std::string>{"E1"}));
    EXPECT_EQ(ListTexts(L::liBahnUG), (std::vector<std::string>{"10U1A", "10U2"}));
    EXPECT_EQ(ListTexts(L::liZug), (std::vector<std::string>{"005  ICE"}));
    EXPECT_EQ(ListTexts(L::liSchalter), (std::vector<std::string>{"0005"}));
    EXPECT_EQ(ListTexts(L::liTrenn), (std::vector<std::string>{"01", "02"}));

    // Grids sorted by their index column.
    using Row = std::array<std::string, 2>;
    EXPECT_EQ(GridRows(G::xSignal),
              (std::vector<Row>{{"10A", "000"}, {"10B", "001"}, {"10C", "002"}}));
    // Sorting by name would put "10A-10B" first; the index column puts 001 before 005.
    EXPECT_EQ(GridRows(G::xStrasse), (std::vector<Row>{{"10B-10C", "001"}, {"10A-10B", "005"}}));
    // The name joins Bereich, KeyText and Typ: "10", "E1" and 6 make "10E16".
    EXPECT_EQ(GridRows(G::xSonst),
              (std::vector<Row>{{"10Bf0", "000"}, {"10E16", "001"}, {"10P3", "002"}}));
    EXPECT_EQ(GridRows(G::xGleis), (std::vector<Row>{{"20G1", "000"}, {"20G12", "001"}}));

    // The lookups the command words make.
    EXPECT_EQ(NameGrid(G::xSignal).IndexOf("10C"), 2);
    // A grid lookup returns the number in the index column, here 5, and not the row, which is 1.
    // An unknown name gives -1.
    EXPECT_EQ(NameGrid(G::xStrasse).IndexOf("10A-10B"), 5);
    EXPECT_EQ(NameGrid(G::xStrasse).IndexOf("10A-10C"), -1);
    // A list lookup returns the position in the list, so the second crossing gives 1.
    EXPECT_EQ(NameList(L::liBahnUG).Find("10U2"), 1);

    // The editor is told once, after the symbols.
    EXPECT_EQ(w.calls,
              (std::vector<std::string>{"load commands 0", "create symbols", "sb 1", "name tables",
                                        "save commands 1", "caption Varex-Rudova - anlage.dat"}));
}

TEST_F(CreateTest, SymbolsWithoutOperatorActions) {
    ASSERT_TRUE(Load(FixtureFile(), false));
    // A signal of type 9 has no click handler and no menu.
    EXPECT_EQ(SymSignale.At(0).PopupMenu, nullptr);
    EXPECT_FALSE(static_cast<bool>(SymSignale.At(0).OnClick));
    // Signal 1 is the counterpart, with both menu and handler, which shows that the type and not
    // the loading decides.
    EXPECT_NE(SymSignale.At(1).PopupMenu, nullptr);
    EXPECT_TRUE(static_cast<bool>(SymSignale.At(1).OnClick));
    // Other elements: kind 0 keeps both menus, an uncoupler (6) only the detail one, others
    // none.
    EXPECT_NE(SymSonstige.At(0).PopupMenu, nullptr);
    EXPECT_NE(SymSonstigeB.At(0).PopupMenu, nullptr);
    EXPECT_NE(SymSonstige.At(1).PopupMenu, nullptr);
    EXPECT_EQ(SymSonstigeB.At(1).PopupMenu, nullptr);
    EXPECT_EQ(SymSonstige.At(2).PopupMenu, nullptr);
    EXPECT_EQ(SymSonstigeB.At(2).PopupMenu, nullptr);
}

// The run-time fields of a load without the operating state, and what a load with it keeps.
TEST_F(CreateTest, RunTimeResetsOfALoad) {
    struct Field {
        const char* name;
        // A function and not a value, because the tables are filled again by each load and have to
        // be read afterwards.
        std::function<long long()> get;
        long long kept;  // value as stored
        long long reset; // after a load without the operating state
    };
    // References to a route, such as Fst, FstStart and FstZiel, are reset to -1, since 0 is a
    // valid table index; most other fields go to 0. Separation points take a status from their
    // type, 1 for Typ 0 and 2 for Typ 1. Rows marked "whatever the flag" have equal values in both
    // columns. Texts are compared inside the function and give 1 or 0.
    const std::vector<Field> fields{
        {"block 7 Zug", [] { return BlockTab[7].Zug; }, 5, 0},
        {"block 7 Stat", [] { return BlockTab[7].Stat; }, 3, 0},
        {"block 7 FstStart", [] { return BlockTab[7].FstStart; }, 4, -1},
        {"block 7 ZugNr is its track name",
         [] { return BlockTab[7].ZugNr == std::string_view("7") ? 1 : 0; }, 0, 1},
        {"block 3 (length 39) keeps ZugNr",
         [] { return BlockTab[3].ZugNr == std::string_view("815") ? 1 : 0; }, 1, 1},
        {"turnout Stat", [] { return WeichenTab[12].Stat; }, 1, 0},
        {"turnout bSpM", [] { return WeichenTab[12].bSpM; }, 1, 0},
        {"turnout Fst", [] { return WeichenTab[12].Fst; }, 3, -1},
        {"turnout Liegt, whatever the flag", [] { return WeichenTab[12].Liegt; }, 0, 0},
        {"line VoRu", [] { return StreckenTab[2].VoRu; }, 3, 0},
        {"signal Status", [] { return SignalTab[1].Status; }, 2, 0},
        {"signal FstZiel", [] { return SignalTab[1].FstZiel; }, 1, -1},
        {"signal Marke, whatever the flag", [] { return SignalTab[1].Marke; }, 0, 0},
        {"SBZaehler: signals with Auto above 0", [] { return SBZaehler; }, 0, 2},
        {"route Aktiv", [] { return StrassenTab[0].Aktiv; }, 1, 0},
        {"crossing Status", [] { return BahnUGTab[0].Status; }, 1, 0},
        {"crossing Sicher", [] { return BahnUGTab[0].Sicher; }, 4, 0},
        {"track Status", [] { return GleisTab[0].Status; }, 1, 0},
        {"track VsM", [] { return GleisTab[0].VsM; }, 1, 0},
        {"shunting train Vsoll = Min, whatever the flag", [] { return ZugTab[5].Vsoll; }, 10, 10},
        {"train Vist", [] { return ZugTab[5].Vist; }, 40, 10},
        {"train bRng", [] { return ZugTab[5].bRng; }, 1, 0},
        {"separation point 1 (Typ 0) Status", [] { return TrennTab[1].Status; }, 0, 1},
        {"separation point 2 (Typ 1) Status", [] { return TrennTab[2].Status; }, 0, 2},
        {"switch 0 off", [] { return SchalterTab[0].bEin; }, 0, 0},
        {"switch 1000 on", [] { return SchalterTab[1000].bEin; }, 1, 1},
    };
    // Both loads read the same file, so any difference comes from the flag.
    const std::string path = FixtureFile();
    for (bool keep : {true, false}) {
        // Emptied before each pass, so values of the first load cannot pass for results of the
        // second.
        EmptyLayout();
        ASSERT_TRUE(Load(path, keep));
        for (const Field& f : fields) {
            EXPECT_EQ(f.get(), keep ? f.kept : f.reset) << f.name << (keep ? " (kept)" : "");
        }
    }
}

TEST_F(CreateTest, SymbolsShowTheResetState) {
    ASSERT_TRUE(Load(FixtureFile(), false));
    // The stored value is 4, as the second load below shows, so 0 proves that the symbol was given
    // the record's state after the reset.
    EXPECT_EQ(SymBahnUG.At(0).Sicher, 0);
    EXPECT_EQ(SymBahnUG.At(0).Status, 0);
    EXPECT_EQ(SymWeichen.At(0).bSpM, 0);
    EmptyLayout();
    // FixtureFile writes the same path again, and this load keeps the state, so the symbols carry
    // the stored values.
    ASSERT_TRUE(Load(FixtureFile(), true));
    EXPECT_EQ(SymBahnUG.At(0).Sicher, 4);
    EXPECT_EQ(SymBahnUG.At(0).Status, 1);
    EXPECT_EQ(SymWeichen.At(0).bSpM, 1);
}

TEST_F(CreateTest, CloseFreesEverySymbolAndLoadingAgainBuildsTheSame) {
    const std::string path = FixtureFile();
    ASSERT_TRUE(Load(path, false));
    // A copy, because the recorder goes on collecting and is cleared before the second load.
    const auto first = w.insertions;
    const int controls = w.ControlCount();
    CloseAllSymbols();
    // Freeing a symbol also takes it off its view, so the views must be empty and not hold
    // dangling pointers.
    EXPECT_EQ(w.ControlCount(), 0);
    EXPECT_EQ(SymHGleise.Length(), 0);
    EXPECT_EQ(SymSignaleB.Length(), 0);
    EXPECT_EQ(SymBahnUG.Length(), 0);
    // The separation points have fixed slots, so closing shows as a null pointer where the other
    // arrays drop to length 0.
    EXPECT_EQ(SymTrenn[1], nullptr);
    // The counts must go back to 0 together with the arrays.
    EXPECT_EQ(AnzHGleise, 0);
    EXPECT_EQ(AnzWeichen, 0);
    EXPECT_EQ(AnzStrecken, 0);

    // "Alles schliessen" clears the lists too; then a second load builds the same again.
    ClearNameTables();
    // The recorder adds to its list, so without this the second load's insertions would follow
    // those of the first and the comparison would fail.
    w.insertions.clear();
    EmptyLayout();
    ASSERT_TRUE(Load(path, false));
    EXPECT_EQ(w.insertions, first);
    EXPECT_EQ(w.ControlCount(), controls);
}

TEST_F(CreateTest, LoadingTwiceDoesNotDuplicate) {
    const std::string path = FixtureFile();
    ASSERT_TRUE(Load(path, true));
    const int controls = w.ControlCount();
    const auto blocks = ListTexts(EditorList::liBlock);
    const auto signals = GridRows(EditorGrid::xSignal);
    // The second load comes without a close in between, so the loader itself has to remove the old
    // symbols, list entries and counts before it builds new ones.
    ASSERT_TRUE(Load(path, true));
    EXPECT_EQ(w.ControlCount(), controls);
    EXPECT_EQ(ListTexts(EditorList::liBlock), blocks);
    EXPECT_EQ(GridRows(EditorGrid::xSignal), signals);
    EXPECT_EQ(AnzHGleise, 2);
    EXPECT_EQ(AnzWeichen, 1);
    EXPECT_EQ(AnzStrecken, 1);
    EXPECT_EQ(SymHGleise.Length(), 2);
}

TEST_F(CreateTest, LayoutWithoutBlocksLeavesTheBlockListAlone) {
    ASSERT_TRUE(Load(FixtureFile(), false));
    CloseAllSymbols();
    NameList(EditorList::liBlock).Clear();
    // A marker that no block could produce shows whether the creation step touches the list.
    NameList(EditorList::liBlock).Add("keep");
    // Block numbers start at 1, and an Index of 0 marks a slot as not in use, so after this loop
    // the layout has no blocks.
    for (int n = 1; n <= MaxBloecke; ++n) {
        BlockTab[n].Index = 0;
    }
    CreateSymbols(TLayoutTable::Bloecke, w);
    EXPECT_EQ(SymHGleise.Length(), 0);
    EXPECT_EQ(ListTexts(EditorList::liBlock), (std::vector<std::string>{"keep"}));
}

TEST_F(CreateTest, RebuildOfOneKindAfterADelete) {
    ASSERT_TRUE(Load(FixtureFile(), false));
    // The editor deletes turnout 12: frees the kind's symbols, clears its index, sets the
    // count to 0, empties the list and builds the kind again.
    SymWeichen.Clear();
    // Detail and overview symbols are freed together; the two arrays must stay matched slot by
    // slot.
    SymWeichenB.Clear();
    WeichenTab[12].Index = 0;
    // Index counts from 1 and gives the place among the symbols, so turnout 30 with Index 1 goes
    // into slot 0.
    WeichenTab[30].Index = 1;
    WeichenTab[30].Lupe = 2;
    WeichenTab[30].Beru = 1;
    AnzWeichen = 0;
    NameList(EditorList::liWeiche).Clear();
    // Taken after the old symbols were freed, so the new turnout adds exactly its two symbols,
    // detail and overview.
    const int before = w.ControlCount();
    // The rules are applied before the symbols are created, so that the symbols are built from the
    // finished records.
    LoadRules(Table(TLayoutTable::Weichen), TLoadRules::WithoutState);
    CreateSymbols(TLayoutTable::Weichen, w);
    EXPECT_EQ(w.ControlCount(), before + 2);
    EXPECT_EQ(ListTexts(EditorList::liWeiche), (std::vector<std::string>{"030"}));
    EXPECT_EQ(SymWeichen.At(0).Index, 30);
    EXPECT_EQ(SymWeichen.At(0).Parent(), &w.lupen[2]);
}

TEST_F(CreateTest, ViewNumberOutOfRangeEndsTheRoutineKeepingWhatWasBuilt) {
    FixtureLayout();
    // Detail views end at 8, so 9 is the first number out of range.
    BahnUGTab[1].Lupe = 9;
    EXPECT_THROW(CreateSymbols(TLayoutTable::BahnUG, w), RangeError);
    // Crossing 0 was finished before the error and stays with its two symbols. Slot 1 stays empty,
    // so a failed element leaves no half-built symbol behind.
    EXPECT_NE(SymBahnUG[0], nullptr);
    EXPECT_EQ(SymBahnUG[1], nullptr);
    EXPECT_EQ(w.ControlCount(), 2);

    // The detail view is valid again, so this time the error can come only from the overview
    // number -1.
    BahnUGTab[1].Lupe = 5;
    BahnUGTab[1].Beru = -1;
    CloseAllSymbols();
    EXPECT_THROW(CreateSymbols(TLayoutTable::BahnUG, w), RangeError);

    // A block whose Index lies beyond the count.
    CloseAllSymbols();
    // With two blocks the highest usable Index is 2; 5 would point past the end of the symbol
    // arrays.
    BlockTab[7].Index = 5;
    EXPECT_THROW(CreateSymbols(TLayoutTable::Bloecke, w), RangeError);
}

TEST_F(CreateTest, SeparationPointsUpToTheFirstFreeSlot) {
    FixtureLayout();
    // Every slot from 4 on is filled while 3 stays free, which puts usable entries behind a gap.
    for (int i = 4; i <= MaxTrenn; ++i) {
        TrennTab[i].VBlock = 9;
        TrennTab[i].Lupe = 1;
    }
    CreateSymbols(TLayoutTable::Trenn, w);
    EXPECT_NE(SymTrenn[1], nullptr);
    EXPECT_NE(SymTrenn[2], nullptr);
    // None of the entries behind the gap gets a symbol: creation stops at slot 3 and does not
    // search on.
    for (int i = 3; i <= MaxTrenn; ++i) {
        EXPECT_EQ(SymTrenn[i], nullptr) << i;
    }
}

TEST_F(CreateTest, LongDesignationsAreCutInTheLists) {
    FixtureLayout();
    BahnUGTab[0].Bereich = "123";
    BahnUGTab[0].Bez = "ABC";
    GleisTab[0].Bereich = "123";
    GleisTab[0].Bez = "XYZ";
    SignalTab[0].Bereich = "123";
    SignalTab[0].Bez = "ABCDEF";
    SonstTab[0].Bereich = "123";
    SonstTab[0].KeyText = "abcdefghijklmnop";
    CreateSymbols(TLayoutTable::BahnUG, w);
    CreateSymbols(TLayoutTable::Gleise, w);
    CreateSymbols(TLayoutTable::Signale, w);
    CreateSymbols(TLayoutTable::Sonstige, w);
    // A crossing's name is Bereich, the letter U and Bez; a track has G in that place and a signal
    // no letter at all.
    EXPECT_EQ(NameList(EditorList::liBahnUG).Item(0), "123UABC");
    EXPECT_EQ(NameGrid(EditorGrid::xGleis).Row(0).Name, "123GXYZ");
    EXPECT_EQ(NameGrid(EditorGrid::xSignal).Row(0).Name, "123ABCDEF");
    // The 0 at the end is the element's type, which follows the key text as in "10E16".
    EXPECT_EQ(NameGrid(EditorGrid::xSonst).Row(0).Name, "123abcdefghijklmnop0");
}

// Every symbol of one array: its view, bounds, visibility, menu and click handler.
template <typename Array> void AddSymbols(std::string& out, const Array& a, int from, int to) {
    for (int i = from; i <= to; ++i) {
        const TGraphicControl* s = a[i];
        // An empty slot gets a line of its own, so a symbol that has vanished changes the text and
        // the lines after it stay in step.
        if (s == nullptr) {
            out += "-\n";
            continue;
        }
        // The views in these tests are all recording views, which makes the downcast valid; the
        // view's name then identifies the parent in the text.
        const auto* view = static_cast<const test::RecordingView*>(s->Parent());
        out += (view != nullptr ? view->name : std::string("?")) + " " + std::to_string(s->Left()) +
               "," + std::to_string(s->Top()) + " " + std::to_string(s->Width()) + "x" +
               std::to_string(s->Height()) + (s->Visible() ? "" : " hidden") +
               (s->PopupMenu != nullptr ? " menu" : "") + (s->OnClick ? " click" : "") + "\n";
    }
    // Marks the end of an array, so a symbol that moved from the end of one array to the start of
    // the next would be noticed.
    out += "--\n";
}
// For arrays that know their length and start at 0. An empty array gives the range 0 to -1 and so
// only the end mark.
template <typename Array> void AddSymbols(std::string& out, const Array& a) {
    AddSymbols(out, a, 0, a.Length() - 1);
}
// Puts all symbol arrays and the three counts into one text, so that two states can be compared
// with a single check.
std::string Symbols() {
    std::string out;
    AddSymbols(out, SymHGleise);
    AddSymbols(out, SymHGleiseB);
    AddSymbols(out, SymWeichen);
    AddSymbols(out, SymWeichenB);
    AddSymbols(out, SymStrecken);
    AddSymbols(out, SymStreckenB);
    AddSymbols(out, SymSignale);
    AddSymbols(out, SymSignaleB);
    AddSymbols(out, SymSonstige);
    AddSymbols(out, SymSonstigeB);
    AddSymbols(out, SymBahnUG);
    AddSymbols(out, SymBahnUGB);
    AddSymbols(out, SymGleise);
    AddSymbols(out, SymGleiseB);
    // The separation points need explicit limits because their slots start at 1.
    AddSymbols(out, SymTrenn, 1, 30);
    return out + std::to_string(AnzHGleise) + " " + std::to_string(AnzWeichen) + " " +
           std::to_string(AnzStrecken);
}

// A 16-bit member of element i's record by its row's name; -1 where the record has none.
int Member(const TTableRow& t, int i, std::string_view name) {
    // Finds the field by name and copies its two bytes from the record at the field's offset.
    // memcpy works whatever the alignment, but the result is right only for 16-bit fields.
    for (const TRecordField& f : t.Fields()) {
        if (f.name == name) {
            std::int16_t v = 0;
            std::memcpy(&v, static_cast<const char*>(t.read(i)) + f.offset, sizeof v);
            return v;
        }
    }
    return -1;
}

// The symbols of one element built for the editor's "Neu" are those a load builds: every
// element's symbols of every table built again alone, on the views its record names, leave every
// array as the load left it (views, bounds, the actions a symbol takes), and the counts too.
TEST_F(CreateTest, AnElementsSymbolsBuiltAloneAreThoseOfALoad) {
    FixtureLayout();
    // Builds from the tables directly, without a file, and serves as the reference for the
    // rebuilding below.
    CreateAllSymbols(w);
    const std::string loaded = Symbols();
    int tables = 0;
    for (const TTableRow& t : AllTables()) {
        // Tables without a function for single elements must accept the call with null views and
        // do nothing; anything they built would show in the final comparison.
        if (SymbolTable(t.table).createOne == nullptr) {
            CreateElementSymbols(t.table, t.first, nullptr, nullptr); // nothing to build
            continue;
        }
        SCOPED_TRACE(t.name);
        int built = 0;
        for (int i = t.first; i <= t.LastCounted(); ++i) {
            // Elements for which the load built nothing are skipped, since building them now would
            // add symbols the reference does not have.
            if (!SymbolsBuilt(t.table, i)) {
                continue;
            }
            // Gives -1 for records without an overview view, and the call below then passes a null
            // pointer for it.
            const int beru = Member(t, i, "Beru");
            CreateElementSymbols(t.table, i, w.LupenFlaeche(Member(t, i, "Lupe")),
                                 beru >= 0 ? w.BeruFlaeche(beru) : nullptr);
            ++built;
        }
        // Without this check a table whose elements were all skipped would pass unnoticed.
        EXPECT_GT(built, 0);
        ++tables;
    }
    // Main tracks, turnouts, lines, signals, other elements, crossings, tracks and separation
    // points make eight; a new kind with symbols has to be counted here.
    EXPECT_EQ(tables, 8);
    // Each element was built on top of an existing one, so equal texts show that the old symbol
    // was replaced in its slot and the counts did not grow.
    EXPECT_EQ(Symbols(), loaded);
}

} // namespace
} // namespace varex
