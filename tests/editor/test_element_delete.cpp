// Deleting elements: one table of cases over a small layout with symbols on recording views.
#include "editor/element_delete.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/layout_tables.h"
#include "data/layoutdefaults.h"
#include "data/name_tables.h"
#include "data/signal_tab.h"
#include "data/sonst_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "data/zuglaeufe_tab.h"
#include "platform/errors.h"
#include "support/fixture_layout.h"
#include "support/recording_layout_windows.h"
#include "symbols/create.h"
#include "symbols/hauptgleis.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace varex {
namespace {

using test::RecordingLayoutWindows;

// Appends the memory of the elements as it stands, so two snapshots are equal only if every byte
// agrees. Use it only for types whose value lies in their own bytes: a pointer would go in as an
// address, not as the data behind it.
template <typename T> void Bytes(std::string& out, const T* data, std::size_t count) {
    out.append(reinterpret_cast<const char*>(data), sizeof(T) * count);
}

// Every table of the layout by its row, byte for byte with its count, the train runs, the
// counts of the symbols and the count of the signals in automatic operation.
std::string LayoutBytes() {
    std::string b;
    for (const TTableRow& t : AllTables()) {
        // The name in front of each image marks where one table ends and the next begins, so bytes
        // missing in one table cannot be made up by the next.
        b += t.name;
        b += t.image();
        if (t.count != nullptr) {
            Bytes(b, t.count, 1);
        }
    }
    for (const TvarexZNummer& run : ZugLaeufe) {
        // The cast limits the copy to the image part of the run. The steps lie in ZLauf's own
        // storage and are appended from there by the next line.
        Bytes(b, static_cast<const TvarexZNummerImage*>(&run), 1);
        Bytes(b, run.ZLauf.data(), static_cast<std::size_t>(run.ZLauf.Length()));
    }
    for (std::int16_t c : {AnzHGleise, AnzWeichen, AnzStrecken, AnzZugLaeufe, SBZaehler}) {
        Bytes(b, &c, 1);
    }
    return b;
}

// Builds one step of a train run, with the fields not given here zeroed. Typ decides where a route
// is named: the cases put it in Code for "Fst" and "Fs2", and as text in Gleis for "FsU".
TvarexZLauf Step(const char* typ, int code, const char* gleis = "") {
    TvarexZLauf s{};
    s.Typ = typ;
    s.Code = static_cast<std::int16_t>(code);
    s.Gleis = gleis;
    return s;
}

// The layout of the cases: blocks 3, 5, 7 (Index 1, 2, 3), turnouts 1 and 2, six signals,
// three routes, three level crossings, three tracks, four lines, three other elements, train 5
// with its run 5.
void SmallLayout(RecordingLayoutWindows& w) {
    // The tables are globals, so whatever an earlier test left in them has to go before the counts
    // and indices below are right.
    test::EmptyLayout();
    ClearNameTables();
    for (int n : {3, 5, 7}) {
        // Integer division turns 3, 5 and 7 into 1, 2 and 3. An Index other than 0 marks the block
        // as in use, while its number stays its place in the table.
        BlockTab[n].Index = static_cast<std::int16_t>(n / 2);
    }
    WeichenTab[1].Index = 1;
    WeichenTab[2].Index = 2;
    for (int i = 0; i < 6; ++i) {
        InitSignalNew(SignalTab.Append(), static_cast<std::int16_t>(i));
        // Bez keeps the index the signal started with. After a delete it tells which record has
        // moved into a slot: with signal 3 gone, slot 4 holds "5".
        SignalTab[i].Bez = std::to_string(i);
    }
    // Appending does not set the separate counter here, so it is set by hand and has to match the
    // number of records appended.
    AnzSignale = 6;
    for (int i = 0; i < 3; ++i) {
        InitStrasseNew(StrassenTab.Append(), static_cast<std::int16_t>(i));
        // The names fall while the index rises, so order by name and order by index differ and a
        // case can tell them apart.
        StrassenTab[i].Kennung = std::string(1, static_cast<char>('C' - i)); // C, B, A
        InitBahnUGNew(BahnUGTab.Append(), static_cast<std::int16_t>(i));
        BahnUGTab[i].Bez = std::to_string(i);
        InitGleisNew(GleisTab.Append(), static_cast<std::int16_t>(i));
        GleisTab[i].Bez = std::to_string(i);
        InitSonstNew(SonstTab.Append(), static_cast<std::int16_t>(i));
    }
    AnzStrassen = AnzBahnUG = AnzGleise = AnzSonstige = 3;
    for (int n = 1; n <= 4; ++n) {
        StreckenTab[n].Index = static_cast<std::int16_t>(n);
        StreckenTab[n].Bez = "L" + std::to_string(n);
    }
    ZugTab[5].Name = "Lok";
    TvarexZNummer& run = ZugLaeufe.Append();
    run.Num = 5;
    run.ZLauf.Append(Step("Bhf", 0));
    AnzZugLaeufe = 1;
    // Comes last because the symbols and the name lists are made from the records filled above. A
    // record changed afterwards does not show up in them by itself.
    CreateAllSymbols(w);
}

std::vector<std::string> Items(EditorList list) {
    return NameList(list).Items();
}

// One row of the table. Either function may be null and is then skipped. The name becomes part of
// the test's name, so it has to be unique and made of letters and digits.
struct Case {
    const char* name;
    std::function<void()> setup; // after the layout, before the delete
    DeleteKind kind;
    int n;
    bool linksFound; // what the cross-reference test reports
    DeleteResult result;
    std::function<void()> check; // after the delete
};

class ElementDelete : public ::testing::TestWithParam<Case> {
protected:
    // Runs before the fixture's members are destroyed, so the layout is emptied while the
    // recording views still exist.
    void TearDown() override {
        test::EmptyLayout();
        ClearNameTables();
    }
    RecordingLayoutWindows w;
};

TEST_P(ElementDelete, Runs) {
    const Case& c = GetParam();
    SmallLayout(w);
    if (c.setup) {
        c.setup();
    }
    // Taken after the setup, so that the comparison below sees only what the delete changed and
    // not what the case prepared.
    const std::string before = LayoutBytes();
    // No case deletes element -1, so this value left standing means that the cross-reference test
    // was never called.
    int tested = -1;
    const TLinkTest links = [&](int n) {
        tested = n;
        return c.linksFound;
    };
    std::vector<bool> busy;
    // The last argument records each switch of the hourglass, which lets the order and the number
    // of the calls be checked as well as their values.
    const TDeleteOutcome out = Loesche(c.kind, c.n, links, w, [&](bool on) { busy.push_back(on); });
    EXPECT_EQ(out.Result, c.result) << out.Message;
    if (c.result == DeleteResult::Done) {
        EXPECT_EQ(busy, (std::vector<bool>{true, false})) << "the hourglass during the change";
    } else if (c.result == DeleteResult::Refused) {
        // A refusal has to be decided before the change begins, so the hourglass may not even have
        // been switched on. For a failure nothing is expected here, since it may come before the
        // change or in the middle of it.
        EXPECT_TRUE(busy.empty());
    }
    if (c.result != DeleteResult::Done) {
        EXPECT_EQ(LayoutBytes(), before) << "a refused or failed delete changes no table";
    }
    // Trains and other elements are left out because their result does not hang on the test.
    // Failures are left out because a number that names no element may end the delete before the
    // test is asked. A refusal that comes from a reference in the tables must still have asked it.
    if (c.kind != DeleteKind::Zug && c.kind != DeleteKind::Element &&
        c.result != DeleteResult::Failed) {
        EXPECT_EQ(tested, c.n) << "the cross-reference test ran on the element";
    }
    if (c.check) {
        c.check();
    }
}

// The array is filled at program start, but the lambdas run only inside the test. That is why they
// can read and write the layout tables, which SmallLayout has filled by then.
const Case kCases[] = {
    {"BlockIndexCloseUp", nullptr, DeleteKind::Block, 5, false, DeleteResult::Done,
     [] {
         // Blocks keep their slots, and only Index closes up. Block 5 had Index 2 and now has 0,
         // block 7 goes from 3 to 2, and block 3 lies below and keeps 1.
         EXPECT_EQ(BlockTab[5].Index, 0);
         EXPECT_EQ(BlockTab[3].Index, 1);
         EXPECT_EQ(BlockTab[7].Index, 2);
         ASSERT_EQ(AnzHGleise, 2);
         // The symbol array counts from 0 and its Index holds the block number here. Place 1
         // belonged to block 5 and now belongs to block 7. The assertion before it guards the
         // access.
         EXPECT_EQ(SymHGleise.At(1).Index, 7);
         EXPECT_EQ(Items(EditorList::liBlock), (std::vector<std::string>{"003", "007"}));
     }},
    {"BlockNotInUseFails", nullptr, DeleteKind::Block, 4, false, DeleteResult::Failed, nullptr},
    {"BlockOutsideTheTableFails", nullptr, DeleteKind::Block, 601, false, DeleteResult::Failed,
     nullptr},
    {"BlockNamedByAStorageBlockRefused", [] { BlockTab[500].HBlock = 5; }, DeleteKind::Block, 5,
     false, DeleteResult::Refused, nullptr},
    {"BlockNamedByAnUnusedBlockRefused", [] { BlockTab[9].AltBlk = 5; }, DeleteKind::Block, 5,
     false, DeleteResult::Refused, nullptr},
    {"TurnoutIndexCloseUp", nullptr, DeleteKind::Weiche, 1, false, DeleteResult::Done,
     [] {
         // Turnouts behave like blocks: turnout 2 stays in its slot and its Index falls from 2 to
         // 1. The name list goes on showing the number, "002".
         EXPECT_EQ(WeichenTab[1].Index, 0);
         EXPECT_EQ(WeichenTab[2].Index, 1);
         EXPECT_EQ(AnzWeichen, 1);
         EXPECT_EQ(Items(EditorList::liWeiche), (std::vector<std::string>{"002"}));
     }},
    {"Signal3Of6",
     [] {
         // References on both sides of the deleted signal 3. Those above it fall by one (5 to 4, 4
         // to 3), while the 2 below it and the -1 for no signal have to stay.
         BlockTab[3].SigV = 5;
         StrassenTab[0].VrZiel = -1;
         StrassenTab[1].StartS = 4;
         SignalTab[0].VLink = 2;
         ZugTab[5].SB1sig = 5;
         BlockTab[500].SigR = 4; // a storage block is lowered too
     },
     DeleteKind::Signal, 3, false, DeleteResult::Done,
     [] {
         EXPECT_EQ(BlockTab[3].SigV, 4);
         EXPECT_EQ(StrassenTab[0].VrZiel, -1);
         EXPECT_EQ(StrassenTab[1].StartS, 3);
         EXPECT_EQ(SignalTab[0].VLink, 2);
         EXPECT_EQ(ZugTab[5].SB1sig, 4);
         EXPECT_EQ(BlockTab[500].SigR, 3);
         ASSERT_EQ(AnzSignale, 5);
         // Signals do move up in their table. The record that was signal 5 now lies in slot 4, and
         // its Index has been rewritten to match the slot.
         EXPECT_EQ(SignalTab[4].Bez.str(), "5");
         EXPECT_EQ(SignalTab[4].Index, 4);
         EXPECT_EQ(SymSignale.Length(), 5);
         EXPECT_EQ(NameGrid(EditorGrid::xSignal).Count(), 5);
         EXPECT_EQ(NameGrid(EditorGrid::xSignal).Row(3).Index, "003");
     }},
    {"SignalOfAPreferredTrackRefused", [] { ZugTab[9].SB2sig = 3; }, DeleteKind::Signal, 3, false,
     DeleteResult::Refused, nullptr},
    {"SignalOfAnUnusedBlockRefused", [] { BlockTab[4].SigV = 3; }, DeleteKind::Signal, 3, false,
     DeleteResult::Refused, nullptr},
    {"LastSignal", [] { BlockTab[3].SigV = 4; }, DeleteKind::Signal, 5, false, DeleteResult::Done,
     [] {
         EXPECT_EQ(AnzSignale, 5);
         // Signal 5 was the highest, so no reference lies above it and the 4 must not be lowered.
         EXPECT_EQ(BlockTab[3].SigV, 4);
         EXPECT_EQ(SignalTab[4].Bez.str(), "4");
     }},
    {"LastRoute", nullptr, DeleteKind::Strasse, 2, false, DeleteResult::Done,
     [] {
         EXPECT_EQ(AnzStrassen, 2);
         EXPECT_EQ(NameGrid(EditorGrid::xStrasse).Count(), 2);
     }},
    {"RouteInATrainsRunRefused", [] { ZugTab[5].LaufFst = 1; }, DeleteKind::Strasse, 1, false,
     DeleteResult::Refused, nullptr},
    {"RouteOfAPreferredTrackRefused", [] { ZugTab[5].SB1str = 1; }, DeleteKind::Strasse, 1, false,
     DeleteResult::Refused, nullptr},
    {"RouteOfARunStepRefused", [] { ZugLaeufe[0].ZLauf.Append(Step("Fs2", 1)); },
     DeleteKind::Strasse, 1, false, DeleteResult::Refused, nullptr},
    {"RouteAsAlternativeRouteRefused", [] { ZugLaeufe[0].ZLauf.Append(Step("FsU", 0, " 1")); },
     DeleteKind::Strasse, 1, false, DeleteResult::Refused, nullptr},
    {"RouteInTheQueueRefusedByTheTest", [] { ZugTab[5].Str[2] = 1; }, DeleteKind::Strasse, 1, true,
     DeleteResult::Refused, nullptr},
    {"RouteLowersTheReferencesAbove",
     [] {
         // Route 1 is deleted, so each 2 that names a route becomes 1. The 0 in Str[2] names route
         // 0, lies below and stays.
         ZugTab[5].Str[1] = 2;
         ZugTab[5].Str[2] = 0;
         ZugTab[5].LaufFst = 2;
         ZugTab[5].SB2str = 2;
         BlockTab[3].FstStart = 2;
         // Block 600 is the last number of the table, 601 being outside it, so this reference
         // shows that the search goes right to the end.
         BlockTab[600].AusFstV = 2;
         SignalTab[1].FstAuto = 2;
         ZugLaeufe[0].ZLauf.Append(Step("Fst", 2));
         ZugLaeufe[0].ZLauf.Append(Step("FsU", 0, "2"));
         ZugLaeufe[0].ZLauf.Append(Step("Bh2", 7)); // a block, not a route
         // By name the rows stand as A, B, C, the reverse of the index order. If the delete only
         // took out one row, A would still stand first afterwards.
         NameGrid(EditorGrid::xStrasse).SortByName();
     },
     DeleteKind::Strasse, 1, false, DeleteResult::Done,
     [] {
         EXPECT_EQ(ZugTab[5].Str[1], 1);
         EXPECT_EQ(ZugTab[5].Str[2], 0);
         EXPECT_EQ(ZugTab[5].LaufFst, 1);
         EXPECT_EQ(ZugTab[5].SB2str, 1);
         EXPECT_EQ(BlockTab[3].FstStart, 1);
         EXPECT_EQ(BlockTab[600].AusFstV, 1);
         EXPECT_EQ(SignalTab[1].FstAuto, 1);
         EXPECT_EQ(ZugLaeufe[0].ZLauf[1].Code, 1);
         // A "FsU" step names its route as text in Gleis, so that text falls from "2" to "1" and
         // Code keeps its 0.
         EXPECT_EQ(ZugLaeufe[0].ZLauf[2].Code, 0);
         EXPECT_EQ(ZugLaeufe[0].ZLauf[2].Gleis.str(), "1");
         EXPECT_EQ(ZugLaeufe[0].ZLauf[3].Code, 7);
         // Route 2, named "A", has moved into slot 1 and carries the new number.
         EXPECT_EQ(StrassenTab[1].Num, 1);
         EXPECT_EQ(StrassenTab[1].Kennung.str(), "A");
         // The grid is built again from the routes, in index order.
         const TNameGrid& g = NameGrid(EditorGrid::xStrasse);
         ASSERT_EQ(g.Count(), 2);
         EXPECT_EQ(g.Row(0).Name, "C");
         EXPECT_EQ(g.Row(1).Name, "A");
         EXPECT_EQ(g.Row(1).Index, "001");
     }},
    {"CrossingNamedAsMasterRefused", [] { BahnUGTab[2].Master = 1; }, DeleteKind::BahnUG, 1, false,
     DeleteResult::Refused, nullptr},
    {"CrossingLeadingItselfAndLowering",
     [] {
         // A crossing that names itself as Master does not stand in the way of its own deletion,
         // while the case before is refused because crossing 2 names crossing 1.
         BahnUGTab[1].Master = 1;
         BahnUGTab[2].Master = 2;
         StrassenTab[0].AnBU = 2;
         StrassenTab[0].Elemente[0].Num = 2;
         StrassenTab[0].Elemente[0].Typ = "U";
         StrassenTab[0].Elemente[1].Num = -1;
     },
     DeleteKind::BahnUG, 1, false, DeleteResult::Done,
     [] {
         ASSERT_EQ(AnzBahnUG, 2);
         // The record is the former crossing 2, as Bez shows. Its Master pointed to itself as 2
         // and still points to itself as 1.
         EXPECT_EQ(BahnUGTab[1].Master, 1);
         EXPECT_EQ(BahnUGTab[1].Index, 1);
         EXPECT_EQ(BahnUGTab[1].Bez.str(), "2");
         EXPECT_EQ(StrassenTab[0].AnBU, 1);
         // The element has Typ "U", so its number is a crossing and is lowered along with AnBU.
         EXPECT_EQ(StrassenTab[0].Elemente[0].Num, 1);
         EXPECT_EQ(NameList(EditorList::liBahnUG).Count(), 2);
     }},
    {"TrackElementsUpToTheEnd",
     [] {
         TvarexStrasse& f = StrassenTab[0];
         // Typ decides what Num refers to, and -1 ends the list. Three entries hold the number 2,
         // but with track 0 deleted only the "G" in front of the end may fall to 1.
         f.Elemente[0].Num = 2;
         f.Elemente[0].Typ = "B";
         f.Elemente[1].Num = 2;
         f.Elemente[1].Typ = "G";
         f.Elemente[2].Num = -1;
         f.Elemente[3].Num = 2;
         f.Elemente[3].Typ = "G";
     },
     DeleteKind::Gleis, 0, false, DeleteResult::Done,
     [] {
         const TvarexStrasse& f = StrassenTab[0];
         EXPECT_EQ(f.Elemente[0].Num, 2); // a block number
         EXPECT_EQ(f.Elemente[1].Num, 1);
         EXPECT_EQ(f.Elemente[3].Num, 2); // behind the end
         EXPECT_EQ(AnzGleise, 2);
         // Track 0 was the first, so the remaining ones moved down by one slot: the track once
         // called "1" is now at index 0.
         EXPECT_EQ(GleisTab[0].Index, 0);
         EXPECT_EQ(GleisTab[0].Bez.str(), "1");
         EXPECT_EQ(NameGrid(EditorGrid::xGleis).Count(), 2);
     }},
    {"Line2Of4",
     [] {
         StrassenTab[0].Strecke = 3;
         StrassenTab[1].Strecke = 4;
         StrassenTab[2].Strecke = 1;
     },
     DeleteKind::Strecke, 2, false, DeleteResult::Done,
     [] {
         // Lines are kept by number like blocks, but here the records themselves move down. L3 now
         // lies in slot 2 and L4 in slot 3, each with the Index of its new slot.
         EXPECT_EQ(StreckenTab[2].Index, 2);
         EXPECT_EQ(StreckenTab[2].Bez.str(), "L3");
         EXPECT_EQ(StreckenTab[3].Index, 3);
         EXPECT_EQ(StreckenTab[3].Bez.str(), "L4");
         EXPECT_EQ(StreckenTab[4].Index, 0);
         EXPECT_EQ(StreckenTab[4].Bez.str(), "4"); // the freed slot holds an empty line
         EXPECT_EQ(StrassenTab[0].Strecke, 2);
         EXPECT_EQ(StrassenTab[1].Strecke, 3);
         EXPECT_EQ(StrassenTab[2].Strecke, 1);
         EXPECT_EQ(AnzStrecken, 3);
         EXPECT_EQ(NameList(EditorList::liStrecke).Count(), 3);
     }},
    {"LineBeyondTheCountFails", nullptr, DeleteKind::Strecke, 5, false, DeleteResult::Failed,
     nullptr},
    {"OtherElementNeverRefused", nullptr, DeleteKind::Element, 0, true, DeleteResult::Done,
     [] {
         // The delete goes through although the cross-reference test of this case would report
         // links.
         EXPECT_EQ(AnzSonstige, 2);
         EXPECT_EQ(SonstTab[1].Index, 1);
         EXPECT_EQ(NameGrid(EditorGrid::xSonst).Count(), 2);
     }},
    {"TrainOnTheLayoutRefused", [] { ZugTab[5].Ort = 3; }, DeleteKind::Zug, 5, false,
     DeleteResult::Refused, nullptr},
    {"TrainDeactivated",
     [] {
         ZugTab[5].Str[1] = 2;
         ZugTab[5].Max = 900;
         ZugTab[5].LaufFst = 1;
         ZugTab[6].Name = "Zwei";
         // The list was filled before train 6 had its name, so it is emptied and made again. A
         // setup takes no arguments and cannot reach the fixture's views, hence the local ones.
         NameList(EditorList::liZug).Clear();
         test::RecordingLayoutWindows windows;
         CreateSymbols(TLayoutTable::Zuege, windows);
     },
     DeleteKind::Zug, 5, false, DeleteResult::Done,
     [] {
         // A train is reset in its own slot and no other train is renumbered. Most of what the
         // setup wrote goes back to the values of an empty train, such as Max from 900 to 1200.
         EXPECT_TRUE(ZugTab[5].Name.empty());
         EXPECT_EQ(ZugTab[5].Str[1], -1);
         EXPECT_EQ(ZugTab[5].Max, 1200);
         EXPECT_EQ(ZugTab[5].bStop, 1);
         EXPECT_EQ(ZugTab[5].LaufFst, 1); // kept
         EXPECT_EQ(Items(EditorList::liZug), (std::vector<std::string>{"006  Zwei"}));
     }},
    {"ReferencesFoundLeaveEveryTable", nullptr, DeleteKind::Signal, 0, true, DeleteResult::Refused,
     nullptr},
    {"FailureWhileRebuildingRestoresEveryTable", [] { SignalTab[4].Lupe = 99; }, DeleteKind::Signal,
     1, false, DeleteResult::Failed,
     [] {
         // The failure comes only after signal 1 has been taken out, so the count has to return to
         // 6 and the last record to slot 5.
         EXPECT_EQ(AnzSignale, 6);
         EXPECT_EQ(SignalTab[5].Index, 5);
     }},
};

// The deletes follow one another on the same layout and compare whole messages, down to the order
// of the line break characters.
TEST(ElementDeleteTexts, CompletionRefusalAndFailure) {
    RecordingLayoutWindows w;
    SmallLayout(w);
    const TLinkTest none = [](int) { return false; };
    EXPECT_EQ(Loesche(DeleteKind::Block, 3, none, w).Message,
              "Block wurde deaktiviert, bitte unter anderem Namen sichern und prüfen!\n\rACHTUNG"
              "\n\r Vorher keine weiteren Aktionen durchführen - Programm muss erst reorganisiert "
              "werden\n\res können aber weitere Blöcke deaktiviert werden.");
    EXPECT_EQ(Loesche(DeleteKind::Zug, 5, none, w).Message, "Zug wurde deaktiviert!");
    // The layout has tracks 0 to 2, so 7 names none and gives the failure text.
    EXPECT_EQ(Loesche(DeleteKind::Gleis, 7, none, w).Message,
              "Fehler beim Löschen - Daten bitte nicht sichern ...");
    // A reference from a storage block. The refusal names the kind of reference and the block that
    // holds it in a line of its own after the general text.
    BlockTab[500].AltBlk = 5;
    const TDeleteOutcome refused = Loesche(DeleteKind::Block, 5, none, w);
    EXPECT_EQ(refused.Message,
              "Es gibt noch Links zu anderen Elementen - Löschen nicht erlaubt!\nAlt-Block 500");
    // This test has no fixture, so it has to empty the global tables itself.
    test::EmptyLayout();
    ClearNameTables();
}

// Views whose first symbol placement, once armed, changes every table of the layout by its row (a
// byte of a record, a growable table one record longer, every count) and the train runs, then
// fails: a delete that fails there must put back whatever it changed, in a table the delete
// itself never writes too.
class ScribblingWindows : public RecordingLayoutWindows {
public:
    // Stays off while SmallLayout places its symbols, so the layout is built normally and only the
    // rebuild inside the delete fails.
    bool armed = false;
    TControlHost* LupenFlaeche(int i) override {
        if (armed) {
            // Switched off before the throw, so that symbols placed again while the tables are
            // being put back get the normal views.
            armed = false;
            for (const TTableRow& t : AllTables()) {
                if (t.shape == TTableShape::Growable) {
                    // The count and the image grow together, here by one record filled with bytes
                    // of value 5. Growable rows are taken to have a count, so it is not tested for
                    // null.
                    ++*t.count;
                    t.replace(std::string(t.image()) + std::string(t.recordSize, '\x05'),
                              TLoadRules::None);
                } else {
                    // Exclusive or with a value other than 0 changes the byte whatever it held,
                    // for example 0x00 to 0x5a. The last byte of the last record also shows
                    // whether the copy reaches the end.
                    static_cast<unsigned char*>(t.write(t.last()))[t.recordSize - 1] ^= 0x5a;
                    if (t.count != nullptr) {
                        ++*t.count;
                    }
                }
            }
            // LayoutBytes appends the runs and these two counters apart from the table rows, so
            // they are changed apart from them too.
            ZugLaeufe.Append().Num = 77;
            ++AnzZugLaeufe;
            ++SBZaehler;
            throw RangeError();
        }
        return RecordingLayoutWindows::LupenFlaeche(i);
    }
};

TEST(ElementDeleteFailure, PutsBackEveryTableByItsRow) {
    ScribblingWindows w;
    SmallLayout(w);
    // Deleting signal 1 lowers this 5 to 4 before the rebuild, which gives the delete a change of
    // its own to put back.
    BlockTab[3].SigV = 5;
    // A start value other than 0 tells putting the counter back from merely clearing it.
    SBZaehler = 2;
    const std::string before = LayoutBytes();
    w.armed = true;
    const TDeleteOutcome out = Loesche(
        DeleteKind::Signal, 1, [](int) { return false; }, w);
    // Without this check a delete that failed before the rebuild would meet the expectations below
    // without having had anything to put back.
    EXPECT_FALSE(w.armed) << "the rebuild placed a symbol";
    EXPECT_EQ(out.Result, DeleteResult::Failed);
    EXPECT_EQ(LayoutBytes(), before) << "a failed delete leaves every table as it found it";
    EXPECT_EQ(BlockTab[3].SigV, 5) << "the lowered reference is put back";
    test::EmptyLayout();
    ClearNameTables();
}

// Takes the name of each test from its case, so that a failing row can be found and run by name.
INSTANTIATE_TEST_SUITE_P(Cases, ElementDelete, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
} // namespace varex
