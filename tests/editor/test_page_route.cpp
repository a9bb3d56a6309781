// The route page through its widgets: the name rule of "Neu" and the copy of the route shown,
// storing the three grids, storing while the control thread works, the round trip of the
// record, the grid popup items and the signals found from the route's name.
#include "data/block_tab.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "editor/page_route.h"
#include "page_round_trip.h"
#include "page_test_env.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>

#include <cstring>
#include <random>
#include <thread>

namespace varex {
namespace {

using test::PageTest;
using Rows2 = std::vector<std::array<std::string, 2>>;

// Sets up routes whose signal names, grid rows and indices deliberately disagree, then drives the
// page by typing, clicking and triggering popup items. Results are read from the page, from the
// global route table and from the name grids, which have to stay in step. Part of a route record
// belongs to the control thread: the passage states, the train and the active flag may change
// while the page is open. Several tests therefore show a route, change its record, and only then
// store. Tests that load another row must leave the page unmodified first, or the page asks a
// question.
class RoutePageTest : public PageTest {
protected:
    vedit::TRoutePage& Page() { return Editor().RoutePage(); }
    vedit::TFieldPage& F() { return Page().Fields(); }
    std::string Text(const char* control) { return F().Text(control); }
    void Type(const char* control, const std::string& text) { F().SetText(control, text); }
    QTableWidget* Grid() { return Editor().xStrasse; }
    void ClickNeu() { QTest::mouseClick(Page().btnStrCreate, Qt::LeftButton); }
    void ClickStore() { QTest::mouseClick(Page().btnStrEdit, Qt::LeftButton); }
    std::string StatusPanel0() {
        return Editor().findChild<QLabel*>("StatBar0")->text().toStdString();
    }
    // A cell without an item reads as an empty text, so callers need not tell it from a cell with
    // an empty item.
    static std::string Cell(QTableWidget* grid, int row, int column) {
        const QTableWidgetItem* item = grid->item(row, column);
        return item == nullptr ? std::string() : item->text().toUtf8().toStdString();
    }
    // The operator types into a cell.
    static void Edit(QTableWidget* grid, int row, int column, const std::string& text) {
        // Setting the item's text raises the table's change signal, as typing does. The cell must
        // already have an item, since the pointer is used unchecked.
        grid->item(row, column)->setText(QString::fromUtf8(text));
    }
    static void DoubleClick(QWidget* w) { QTest::mouseDClick(w, Qt::LeftButton); }

    // The fixture with its signals named so that their name order is not their index order
    // (index 0 "10C" of type 9, 1 "10A" of type 1, 2 "10B" of type 2) and route 0 "10A-10B"
    // with its lists.
    void LoadRoutes() {
        // The fixture comes first, then the changes to it, and the symbols and name tables are
        // built last so that they take up the new names.
        test::FixtureLayout();
        SignalTab[0].Bez = "C";
        SignalTab[1].Bez = "A";
        SignalTab[2].Bez = "B";
        // A reference into the table, so the assignments below change the stored route itself.
        TvarexStrasse& r = StrassenTab[0];
        r.Num = 0;
        // -1 in Num marks an unused row of the element list; 0 would be an ordinary number.
        for (int k = 0; k < 20; ++k) {
            r.Elemente[k].Num = -1;
        }
        r.Elemente[0].Num = 12;
        r.Elemente[0].Typ = "B";
        r.Elemente[0].Bes = 1;
        r.Elemente[1].Num = 13;
        r.Elemente[1].Typ = "H";
        r.Elemente[1].Bes = 2;
        r.Weiche[0] = "12R";
        r.Weiche[1] = "7L";
        r.Led[0] = 100;
        r.Led[1] = 101;
        r.Von = 7;
        r.Nach = 3;
        r.Hp = 2;
        r.VR = 1;
        r.RS = 1;
        // The two button numbers later form the push-button key, four digits each: 3 and 4 give
        // 00030004.
        r.Tast1 = 3;
        r.Tast2 = 4;
        r.Bfrei1 = 5;
        r.Bfrei2 = 6;
        r.BMv = 7;
        r.BMr = 8;
        r.Zug = 5;
        r.Strecke = 2;
        r.Trenn = 1;
        r.AnBU = 1;
        // Both are indices into the signal table and fit the route's name: signal 1 is 10A, signal
        // 2 is 10B.
        r.StartS = 1;
        r.ZielS = 2;
        r.VrStart = 2;
        r.VrZiel = 1;
        CreateAllSymbols(windows_);
        Editor().ShowNameTables();
        // Cleared last, so that nothing done during setup counts as an edit by the operator.
        EditGeaendert = 0;
    }
};

TEST_F(RoutePageTest, NeuTakesANameOfSevenCharactersWithItsSeparatorAtPositionFourOrLater) {
    LoadRoutes();
    ShowTab("Strasse");
    ASSERT_EQ(Rows(Grid()), (Rows2{{"10A-10B", "000"}, {"10B-10C", "001"}}));
    struct Case {
        const char* name;
        bool valid;
    } cases[] = {
        {"1A-1B", false},  {"ABCDEFG", false},  {"10-AB-C", false}, {"10A-10B", true},
        {"10A.10B", true}, {"1-10A.10B", true}, {"", false},
    };
    // Follows the expected number of routes: it starts at the fixture's 2 and grows by one for
    // each accepted name, to 5 at the end.
    int count = AnzStrassen;
    // Positions count from 1. 10-AB-C is long enough, but its first dash is at position 3, and the
    // second at 6 does not help. 1-10A.10B passes although its dash is at position 2, because its
    // dot is at 6.
    for (const Case& c : cases) {
        prompter_.messages.clear();
        Type("fKennung", c.name);
        ClickNeu();
        if (c.valid) {
            ++count;
            EXPECT_TRUE(prompter_.messages.empty()) << c.name;
            EXPECT_EQ(StrassenTab[count - 1].Kennung.view(), c.name);
            EXPECT_EQ(NameGrid(EditorGrid::xStrasse).Row(count - 1).Name, c.name);
        } else {
            EXPECT_EQ(prompter_.messages, std::vector<std::string>{"Ungültige Bezeichnung"})
                << c.name;
        }
        EXPECT_EQ(AnzStrassen, count) << c.name;
        EXPECT_EQ(StrassenTab.Length(), count);
        EXPECT_EQ(Grid()->rowCount(), count);
    }
    // The same name twice is accepted: the command processor finds the first.
    EXPECT_EQ(NameGrid(EditorGrid::xStrasse).IndexOf("10A-10B"), 0);
}

TEST_F(RoutePageTest, NeuCopiesTheRouteShownButNotItsButtonsBlocksSignalsOrState) {
    LoadRoutes();
    ShowTab("Strasse");
    ASSERT_EQ(Text("fNum"), "0");
    ASSERT_EQ(Cell(Page().fuBlock, 1, 1), "H");
    // A full copy, compared byte by byte at the end to show that Neu leaves the source route
    // alone.
    const TvarexStrasse before = StrassenTab[0];
    // The old text makes sure that the warning found later was written by the click on Neu.
    Editor().SetStatusPanel(0, "alt");
    QTest::mouseClick(Page().btnStrStr, Qt::LeftButton);
    Type("fKennung", "10C-10A");
    ClickNeu();
    EXPECT_TRUE(prompter_.messages.empty());
    ASSERT_EQ(AnzStrassen, 3);
    const TvarexStrasse& r = StrassenTab[2];
    EXPECT_EQ(r.Kennung, "10C-10A");
    EXPECT_EQ(r.Num, 2);
    // The signals start at -1 because 0 is a real signal index, here that of 10C; the other fields
    // start at 0.
    EXPECT_EQ(
        (std::array<int, 8>{r.Tast1, r.Tast2, r.Von, r.Nach, r.Zug, r.StartS, r.ZielS, r.Aktiv}),
        (std::array<int, 8>{0, 0, 0, 0, 0, -1, -1, 0}));
    // These are taken over from the route shown. RiWe and VrStart to VrZiel are among them, while
    // Von and Nach above are not.
    EXPECT_EQ((std::array<int, 13>{r.Hp, r.VR, r.RS, r.Bfrei1, r.Bfrei2, r.BMv, r.BMr, r.Strecke,
                                   r.Trenn, r.RiWe, r.AnBU, r.VrStart, r.VrZiel}),
              (std::array<int, 13>{2, 1, 1, 5, 6, 7, 8, 2, 1, 0, 1, 2, 1}));
    EXPECT_EQ(r.Elemente[0].Num, 12);
    EXPECT_EQ(r.Elemente[0].Typ, "B");
    EXPECT_EQ(r.Elemente[1].Num, 13);
    EXPECT_EQ(r.Elemente[1].Typ, "H");
    EXPECT_EQ(r.Elemente[0].Bes, 0) << "a new route has no passage state";
    EXPECT_EQ(r.Elemente[1].Bes, 0);
    EXPECT_EQ(r.Elemente[2].Num, -1);
    EXPECT_EQ(r.Weiche[0], "12R");
    EXPECT_EQ(r.Weiche[1], "7L");
    EXPECT_EQ(r.Weiche[2], "");
    EXPECT_EQ(r.Led[0], 100);
    EXPECT_EQ(r.Led[1], 101);
    EXPECT_EQ(std::memcmp(&before, &StrassenTab[0], sizeof before), 0);
    // The grid in index order, the new route shown; no push-button row yet.
    const Rows2 rows{{"10A-10B", "000"}, {"10B-10C", "001"}, {"10C-10A", "002"}};
    EXPECT_EQ(Rows(Grid()), rows);
    EXPECT_EQ(test::GridRows(EditorGrid::xStrasse), rows);
    EXPECT_EQ(Grid()->currentRow(), 2);
    EXPECT_EQ(Text("fNum"), "2");
    EXPECT_EQ(Text("fStartS"), "-1");
    // The source route has 1 in this cell, so the 0 shows that the page has loaded the new record.
    EXPECT_EQ(Cell(Page().fuBlock, 0, 2), "0");
    EXPECT_EQ(StatusPanel0(), "ACHTUNG - Abhängige Signale anpassen !!!");
    EXPECT_EQ(EditGeaendert, 0);
    EXPECT_TRUE(Page().btnStrEdit->isEnabled());
    // The count is 1 without any button row; the first route stored with buttons gets row 1 and
    // raises it to 2.
    EXPECT_EQ(Editor().TasterRowCount(), 1);
}

TEST_F(RoutePageTest, TheGridsAreStoredRowByRowAndAnEmptyRowEndsTheLists) {
    LoadRoutes();
    ShowTab("Strasse");
    // Unused rows are shown differently: -1 in the element list, 0 in the Led list.
    ASSERT_EQ(Cell(Page().fuBlock, 2, 0), "-1");
    ASSERT_EQ(Cell(Page().fLed, 2, 0), "0");
    QTableWidget* block = Page().fuBlock;
    EditGeaendert = 0;
    Edit(block, 1, 0, "");
    EXPECT_EQ(EditGeaendert, 1) << "an edit of a cell marks the page";
    Edit(block, 1, 1, "");
    Edit(block, 1, 2, "");
    // Row 2 follows a row that was just emptied and must still be stored in its place. Its type Px
    // is cut to the one character P.
    Edit(block, 2, 0, "14");
    Edit(block, 2, 1, "Px");
    // Texts that are no numbers do not stop the store: x becomes -1 for the element number, y
    // becomes 0 for the passage state, and G is kept.
    Edit(block, 3, 0, "x");
    Edit(block, 3, 1, "G");
    Edit(block, 3, 2, "y");
    // A setting holds five characters, so 123456 is stored as 12345.
    Edit(Page().fWeiche, 1, 0, "123456");
    // In the Led list a text that is no number is stored as 0, while the -5 in the next row is a
    // valid value.
    Edit(Page().fLed, 1, 0, "abc");
    Edit(Page().fLed, 2, 0, "-5");
    // Meanwhile the control thread works on the route.
    std::thread control([] {
        LayoutGuard guard(LayoutLock());
        // The page still shows 1 for this passage state and 5 for the train. Neither was edited
        // there, so the store must not write the old values back.
        StrassenTab[0].Elemente[0].Bes = 2;
        StrassenTab[0].Zug = 9;
        StrassenTab[0].Aktiv = 0;
    });
    // Joining here puts the change after the page was loaded and before the store, without any
    // chance in the timing.
    control.join();
    ClickStore();
    EXPECT_TRUE(prompter_.messages.empty());
    const TvarexStrasse& r = StrassenTab[0];
    EXPECT_EQ(r.Elemente[0].Num, 12);
    EXPECT_EQ(r.Elemente[0].Bes, 2) << "kept as the control thread set it";
    EXPECT_EQ(r.Zug, 9);
    EXPECT_EQ(r.Aktiv, 0);
    EXPECT_EQ(r.Elemente[1].Num, -1);
    EXPECT_EQ(r.Elemente[1].Typ, "");
    EXPECT_EQ(r.Elemente[1].Bes, 0);
    EXPECT_EQ(r.Elemente[2].Num, 14);
    EXPECT_EQ(r.Elemente[2].Typ, "P");
    EXPECT_EQ(r.Elemente[2].Bes, 0);
    EXPECT_EQ(r.Elemente[3].Num, -1);
    EXPECT_EQ(r.Elemente[3].Typ, "G");
    EXPECT_EQ(r.Elemente[3].Bes, 0);
    EXPECT_EQ(r.Weiche[1], "12345");
    EXPECT_EQ(r.Led[1], 0);
    EXPECT_EQ(r.Led[2], -5);
    // Only a changed name raises the warning about dependent signals, so the panel stays empty.
    EXPECT_EQ(StatusPanel0(), "") << "the same name";
    EXPECT_EQ(EditGeaendert, 0);
    // Storing adds the push-button row for this route, with the key made from buttons 3 and 4 and
    // the route's name as its command.
    ASSERT_EQ(Editor().TasterRowCount(), 2);
    EXPECT_EQ(Editor().TasterKey(1), "00030004");
    EXPECT_EQ(Editor().TasterCommand(1), "10A-10B");

    // A number beyond 16 bits in a cell stores nothing and shows the cell.
    const TvarexStrasse stored = StrassenTab[0];
    // Von is a valid change that must be held back as well, because 40000 exceeds the 32767 a
    // signed 16-bit field can hold.
    Type("fVon", "9");
    Edit(Page().fLed, 3, 0, "40000");
    ClickStore();
    EXPECT_EQ(prompter_.messages, std::vector<std::string>{"Fehler bei Bereichsprüfung"});
    EXPECT_EQ(std::memcmp(&stored, &StrassenTab[0], sizeof stored), 0);
    // The current row moves to the offending cell so that the operator can find it.
    EXPECT_EQ(Page().fLed->currentRow(), 3);
}

TEST_F(RoutePageTest, EveryFieldGoesRoundThePageUnchanged) {
    LoadRoutes();
    ShowTab("Strasse");
    std::mt19937 random(1121);
    for (int round = 0; round < 6; ++round) {
        TvarexStrasse r;
        auto* bytes = reinterpret_cast<unsigned char*>(&r);
        // Filling raw bytes also covers padding and the characters behind a text's length, so the
        // later comparison shows whether a store touches those.
        for (std::size_t i = 0; i < sizeof r; ++i) {
            bytes[i] = static_cast<unsigned char>(random());
        }
        // Num must match the record's index and the name must stay a valid one, so these two are
        // not random.
        r.Num = 0;
        r.Kennung.assign(StrassenTab[0].Kennung.view());
        r.Aktiv = static_cast<std::uint8_t>(random() & 1);
        for (int k = 0; k < 20; ++k) {
            // A random length byte could exceed the text it belongs to. The remainders limit it to
            // 0 or 1 for Typ and 0 to 5 for Weiche.
            r.Elemente[k].Typ.len = static_cast<std::uint8_t>(random() % 2);
            r.Weiche[k].len = static_cast<std::uint8_t>(random() % 6);
        }
        StrassenTab[0] = r;
        // Leaving row 0 and returning loads the random record into the page. No question comes up,
        // as the page is unmodified at this point.
        ClickRow(Grid(), 1);
        ClickRow(Grid(), 0);
        ASSERT_EQ(Text("fNum"), "0");
        ClickStore();
        EXPECT_TRUE(prompter_.messages.empty()) << round << ": " << prompter_.messages.front();
        EXPECT_EQ(std::memcmp(&r, &StrassenTab[0], sizeof r), 0) << round;
        EXPECT_EQ(EditGeaendert, 0);

        // Every stored field goes into its own member: changed behind the page, the record
        // takes the page's values again (the run-time fields excepted).
        TvarexStrasse& changed = StrassenTab[0];
        // Flipping fixed bits changes each value for certain, 0 becoming 341 for example. Zug,
        // Aktiv and the passage states are left out, because a store keeps what the table holds
        // for them and would not undo the change.
        for (std::int16_t* f :
             {&changed.Von,    &changed.Nach,    &changed.Hp,    &changed.VR,
              &changed.RS,     &changed.Tast1,   &changed.Tast2, &changed.Bfrei1,
              &changed.Bfrei2, &changed.BMv,     &changed.BMr,   &changed.Strecke,
              &changed.Trenn,  &changed.RiWe,    &changed.ZielS, &changed.StartS,
              &changed.AnBU,   &changed.VrStart, &changed.VrZw,  &changed.VrZiel}) {
            *f = static_cast<std::int16_t>(*f ^ 0x155);
        }
        for (int k = 0; k < 20; ++k) {
            changed.Elemente[k].Num = static_cast<std::int16_t>(changed.Elemente[k].Num ^ 0x155);
            // (the bytes behind a text's length are not the page's)
            test::FlipChars(changed.Elemente[k].Typ);
            test::FlipChars(changed.Weiche[k]);
            changed.Led[k] = static_cast<std::int16_t>(changed.Led[k] ^ 0x155);
        }
        ClickStore();
        // The bytes match only if each page value went back to its own member; two swapped fields
        // would differ.
        EXPECT_EQ(std::memcmp(&r, &StrassenTab[0], sizeof r), 0) << round;
    }
}

TEST_F(RoutePageTest, EinfuegenAndEntfernenMoveTheRowsBelow) {
    LoadRoutes();
    ShowTab("Strasse");
    QTableWidget* weiche = Page().fWeiche;
    // All 20 rows are filled with 1R to 20R, so each row's origin can be read from its text.
    for (int r = 0; r < 20; ++r) {
        Edit(weiche, r, 0, IntToStr(r + 1) + "R");
    }
    weiche->setCurrentCell(1, 0);
    EditGeaendert = 0;
    // With row 1 current, 2R to 19R move down by one, row 1 becomes empty and 20R drops off the
    // end.
    Page().mnuEinWIns->trigger();
    EXPECT_EQ(Cell(weiche, 0, 0), "1R");
    EXPECT_EQ(Cell(weiche, 1, 0), "");
    EXPECT_EQ(Cell(weiche, 2, 0), "2R");
    EXPECT_EQ(Cell(weiche, 19, 0), "19R") << "the last setting is lost";
    EXPECT_EQ(EditGeaendert, 1) << "the grid no longer shows what is stored";
    // Deleting the empty row pulls the others back up. The last row becomes empty, since the lost
    // 20R is not restored.
    Page().mnuEinWDel->trigger();
    EXPECT_EQ(Cell(weiche, 1, 0), "2R");
    EXPECT_EQ(Cell(weiche, 18, 0), "19R");
    EXPECT_EQ(Cell(weiche, 19, 0), "");
    weiche->setCurrentCell(19, 0);
    Edit(weiche, 19, 0, "20R");
    // On the last row there is nothing below to move: its own text is dropped and row 18 stays as
    // it was.
    Page().mnuEinWIns->trigger();
    EXPECT_EQ(Cell(weiche, 18, 0), "19R");
    EXPECT_EQ(Cell(weiche, 19, 0), "");
    Edit(weiche, 19, 0, "20R");
    Page().mnuEinWDel->trigger();
    EXPECT_EQ(Cell(weiche, 18, 0), "19R");
    EXPECT_EQ(Cell(weiche, 19, 0), "");

    // The element list moves all three columns; the moved passage states are the page's.
    QTableWidget* block = Page().fuBlock;
    // The current column does not matter: although column 1 is chosen, the whole row moves.
    block->setCurrentCell(0, 1);
    Page().mnuEinBIns->trigger();
    EXPECT_EQ((std::array<std::string, 3>{Cell(block, 0, 0), Cell(block, 0, 1), Cell(block, 0, 2)}),
              (std::array<std::string, 3>{"", "", ""}));
    EXPECT_EQ((std::array<std::string, 3>{Cell(block, 2, 0), Cell(block, 2, 1), Cell(block, 2, 2)}),
              (std::array<std::string, 3>{"13", "H", "2"}));
    // The table now has 0 here, but the move changed this row's passage state on the page from 2
    // to 1. A changed cell counts as the operator's, so 1 is stored, unlike the untouched cell in
    // the earlier grid test.
    StrassenTab[0].Elemente[1].Bes = 0; // the control thread meanwhile
    ClickStore();
    const TvarexStrasse& r = StrassenTab[0];
    EXPECT_EQ(r.Elemente[0].Num, -1);
    EXPECT_EQ(r.Elemente[1].Num, 12);
    EXPECT_EQ(r.Elemente[1].Bes, 1);
    EXPECT_EQ(r.Elemente[2].Num, 13);
    EXPECT_EQ(r.Elemente[2].Bes, 2);
    EXPECT_EQ(r.Weiche[1], "2R");
    block->setCurrentCell(0, 0);
    // Removing the empty first row brings 12, B and 1 back to row 0.
    Page().mnuEinBDel->trigger();
    EXPECT_EQ((std::array<std::string, 3>{Cell(block, 0, 0), Cell(block, 0, 1), Cell(block, 0, 2)}),
              (std::array<std::string, 3>{"12", "B", "1"}));
    EXPECT_EQ(Cell(block, 19, 0), "");
}

TEST_F(RoutePageTest, DoubleClicksFindTheSignalsOfTheNameAndWriteTheirIndex) {
    LoadRoutes();
    ShowTab("Strasse");
    // The signal grid sorted by name: rows are not indices.
    NameGrid(EditorGrid::xSignal).SortByName();
    // After sorting, 10A is in row 0 with index 1. Writing the row instead of the index would show
    // up in the checks below.
    ASSERT_EQ(test::GridRows(EditorGrid::xSignal),
              (Rows2{{"10A", "001"}, {"10B", "002"}, {"10C", "000"}}));
    QWidget* start = F().Widget("fStartS");
    QWidget* ziel = F().Widget("fZielS");
    // The part up to the comma does not belong to the start signal: the text between comma and
    // dash is 10A, the text after the dash is 10B.
    Type("fKennung", "F,10A-10B");
    Type("fStartS", "-1");
    Type("fZielS", "-1");
    DoubleClick(start);
    DoubleClick(ziel);
    EXPECT_EQ(Text("fStartS"), "1");
    EXPECT_EQ(Text("fZielS"), "2");
    Type("fKennung", "10B.10C");
    // The dot separates as the dash does, so the start is 10B with index 2.
    DoubleClick(start);
    EXPECT_EQ(Text("fStartS"), "2");
    EXPECT_TRUE(prompter_.messages.empty());
    // No separator at position 4 or later: nothing.
    Type("fKennung", "1A-1B");
    // The dash is at position 3, so both fields keep their values and no message appears.
    DoubleClick(start);
    DoubleClick(ziel);
    EXPECT_EQ(Text("fStartS"), "2");
    EXPECT_EQ(Text("fZielS"), "2");
    EXPECT_TRUE(prompter_.messages.empty());
    // A name that is no signal: a message, the field unchanged.
    Type("fKennung", "10A-10X");
    DoubleClick(ziel);
    EXPECT_EQ(prompter_.messages,
              std::vector<std::string>{"Fehler: Signal \"10X\" existiert nicht ..."});
    EXPECT_EQ(Text("fZielS"), "2");
    EXPECT_EQ(StrassenTab[0].ZielS, 2) << "the double clicks change only the page";

    // A target of type 7: the target block's signal in the route's direction.
    SignalTab[2].Typ = 7;
    // SigV is the signal for the forward direction, SigR for the backward one. Index 0 counts as a
    // signal, only a negative value as none.
    BlockTab[7].SigV = 0;
    BlockTab[7].SigR = -1;
    Type("fKennung", "10A-10B");
    struct Case {
        const char* nach;
        const char* vr;
        const char* riwe;
        // The field's content before and after the double click. The 5 is none of the results
        // expected here, so a field left alone can be recognised.
        const char* before;
        const char* after;
    } cases[] = {
        {"7", "1", "0", "5", "0"}, // signal 0 is a signal
        {"7", "2", "0", "5", "5"}, // the block has no backward signal
        {"7", "2", "3", "5", "0"}, // the direction changes: forward
        {"0", "1", "0", "5", "5"}, // no target block
        {"7", "0", "0", "5", "5"}, // no direction
    };
    // With target 7 and direction 2 the double click looks at SigR, finds -1 and leaves the 5. A
    // RiWe of 3 turns the direction to forward, so SigV is used and 0 is written.
    for (const Case& c : cases) {
        Type("fNach", c.nach);
        Type("fVR", c.vr);
        Type("fRiWe", c.riwe);
        Type("fZielS", c.before);
        DoubleClick(ziel);
        EXPECT_EQ(Text("fZielS"), c.after) << c.nach << " " << c.vr << " " << c.riwe;
    }
    // With SigV at 1 the result differs from index 2 of the named signal 10B, which shows that the
    // block's signal takes its place.
    BlockTab[7].SigV = 1;
    Type("fNach", "7");
    Type("fVR", "1");
    Type("fRiWe", "0");
    DoubleClick(ziel);
    EXPECT_EQ(Text("fZielS"), "1");
    // Only now do the double clicks reach the record. StartS is 2 from the click on 10B.10C, as
    // the start field was not changed afterwards.
    ClickStore();
    EXPECT_EQ(StrassenTab[0].ZielS, 1);
    EXPECT_EQ(StrassenTab[0].StartS, 2);
}

TEST_F(RoutePageTest, ARenameWarnsAndAnotherRowIsShownOnlyAfterTheQuestion) {
    LoadRoutes();
    ShowTab("Strasse");
    Type("fVon", "8");
    // The answer must be queued before the click, because the question comes up while the click is
    // handled.
    prompter_.answers.push_back(MsgResult::No);
    ClickRow(Grid(), 1);
    EXPECT_EQ(Grid()->currentRow(), 0);
    EXPECT_EQ(Text("fVon"), "8");
    // 10Z names no signal, yet the store accepts it: the double click looks for signals, the store
    // does not.
    Type("fKennung", "10A-10Z");
    ClickStore();
    EXPECT_EQ(StrassenTab[0].Von, 8);
    EXPECT_EQ(NameGrid(EditorGrid::xStrasse).IndexOf("10A-10Z"), 0);
    EXPECT_EQ(Rows(Grid()), (Rows2{{"10A-10Z", "000"}, {"10B-10C", "001"}}));
    EXPECT_EQ(Grid()->currentRow(), 0);
    EXPECT_EQ(StatusPanel0(), "ACHTUNG - Abhängige Signale anpassen !!!");
    // The store cleared the modified state, so this click shows the other route without needing a
    // queued answer.
    ClickRow(Grid(), 1);
    EXPECT_EQ(Text("fKennung"), "10B-10C");
    EXPECT_EQ(Cell(Page().fLed, 0, 0), "0");

    // "Alles schliessen": the page cleared, nothing to store.
    CloseAll();
    EXPECT_EQ(Text("fKennung"), "");
    // Clearing does not empty every field: the number still reads 1, and fAnBU shows -1.
    EXPECT_EQ(Text("fNum"), "1");
    EXPECT_EQ(Text("fAnBU"), "-1");
    EXPECT_EQ(Cell(Page().fuBlock, 0, 0), "");
    EXPECT_FALSE(Page().btnStrEdit->isEnabled());
    // The button is disabled and would ignore a mouse click, so the method is called directly to
    // check that it refuses.
    EXPECT_FALSE(Page().StorePage());
    EXPECT_EQ(player_.played, std::vector<std::string>{"abgw.wav"});
}

} // namespace
} // namespace varex
