// The track page through its widgets: "Neu" and its refusals, the guarded grid, storing and
// the grid rebuilt after a rename.
#include "data/gleis_tab.h"
#include "editor/page_track.h"
#include "page_test_env.h"
#include "symbols/gleis.h"
#include "symbols/symbol_arrays.h"

#include <QPushButton>

#include <cstring>

namespace varex {
namespace {

using test::PageTest;
using Rows2 = std::vector<std::array<std::string, 2>>;

// Helpers that drive the track page as an operator does. Text and Type reach a field by its
// control name, while the clicks are real mouse events, which do nothing on a disabled button.
class TrackPageTest : public PageTest {
protected:
    vedit::TTrackPage& Page() { return Editor().TrackPage(); }
    vedit::TFieldPage& F() { return Page().Fields(); }
    std::string Text(const char* control) { return F().Text(control); }
    void Type(const char* control, const std::string& text) { F().SetText(control, text); }
    QTableWidget* Grid() { return Editor().xGleis; }
    void ClickNeu() { QTest::mouseClick(Page().btnGleisCreate, Qt::LeftButton); }
    void ClickStore() { QTest::mouseClick(Page().btnGleisEdit, Qt::LeftButton); }
};

TEST_F(TrackPageTest, NeuRefusesAMissingNameADoubleAndAViewThatDoesNotExist) {
    LoadFixture(); // tracks 20G1 and 20G12
    ShowTab("Gleise");
    // Empties the layout while the tab stays open, so that zero records, symbols and rows can show
    // that a refused click left nothing behind.
    CloseAll();
    EXPECT_EQ(Text("gBez"), "");
    EXPECT_EQ(Text("gBereich"), "10");
    EXPECT_EQ(Text("gIndex"), "0");
    struct Case {
        const char* bereich;
        const char* bez;
        const char* beru;
        const char* message;
    } cases[] = {
        {"10", "", "1", "Ungültiger Wert oder Bezeichnungen ..."},
        {"1", "4", "1", "Ungültiger Wert oder Bezeichnungen ..."},
        {"10", "4", "6", "Fehler bei Bereichsprüfung"},
    };
    // The first case lacks a name, the second has an area of one digit where 10 is accepted, and
    // the third names view 6. A refusal must give exactly one message and leave record table,
    // symbols and grid untouched.
    for (const Case& c : cases) {
        Type("gBereich", c.bereich);
        Type("gBez", c.bez);
        Type("gBeru", c.beru);
        prompter_.messages.clear();
        ClickNeu();
        EXPECT_EQ(prompter_.messages, std::vector<std::string>{c.message}) << c.bez << c.beru;
        EXPECT_EQ(AnzGleise, 0);
        EXPECT_EQ(GleisTab.Length(), 0);
        EXPECT_EQ(SymGleise.Length(), 0);
        EXPECT_EQ(Grid()->rowCount(), 0);
    }
    // 10 and 4 are still in the fields from the last case, so view 1 in place of 6 is the only
    // change that turns the refusal into a success.
    Type("gBeru", "1");
    ClickNeu();
    ASSERT_EQ(AnzGleise, 1);
    prompter_.messages.clear();
    // Nothing is typed in between, so the second click asks for area 10 and name 4 again and meets
    // the record just created.
    ClickNeu();
    EXPECT_EQ(prompter_.messages, std::vector<std::string>{"Dieses Element gibt es bereits ..."});
    EXPECT_EQ(AnzGleise, 1);
}

TEST_F(TrackPageTest, NeuCreatesTheTrackAtTheFixedPlaceAndShowsIt) {
    LoadFixture();
    ShowTab("Gleise");
    ASSERT_EQ(Rows(Grid()), (Rows2{{"20G1", "000"}, {"20G12", "001"}}));
    Type("gBereich", "10");
    Type("gBez", "4");
    Type("gLupe", "3");
    Type("gBeru", "2");
    Type("gPosX", "300");
    Type("gLen1", "7");
    Type("gBlock", "5");
    ClickNeu();
    EXPECT_TRUE(prompter_.messages.empty());
    ASSERT_EQ(AnzGleise, 3);
    const TvarexGleis& r = GleisTab[2];
    EXPECT_EQ(r.Index, 2);
    EXPECT_EQ(r.Bereich, "10");
    EXPECT_EQ(r.Bez, "4");
    EXPECT_EQ(r.Lupe, 3);
    EXPECT_EQ(r.Beru, 2);
    // The typed 300 and 7 do not arrive: PosX is 10 and Len1 is 80, and the five values are the
    // same for both views.
    EXPECT_EQ((std::array<int, 10>{r.PosX, r.PosY1, r.PosY2, r.Len, r.Len1, r.PosXB, r.PosY1B,
                                   r.PosY2B, r.LenB, r.Len1B}),
              (std::array<int, 10>{10, 50, 10, 20, 80, 10, 50, 10, 20, 80}));
    EXPECT_EQ(r.Block, 0) << "the page's other fields are not stored";
    EXPECT_EQ(SymGleise.At(2).Parent(), &windows_.lupen[3]);
    EXPECT_EQ(SymGleiseB.At(2).Parent(), &windows_.berue[2]);
    EXPECT_EQ(SymGleise.At(2).Designation(), "10G4");
    const Rows2 rows{{"20G1", "000"}, {"20G12", "001"}, {"10G4", "002"}};
    EXPECT_EQ(Rows(Grid()), rows);
    EXPECT_EQ(test::GridRows(EditorGrid::xGleis), rows);
    EXPECT_EQ(Grid()->currentRow(), 2);
    // The page shows the new record, with nothing pending.
    EXPECT_EQ(Text("gIndex"), "2");
    EXPECT_EQ(Text("gPosX"), "10");
    EXPECT_EQ(Text("gLen1"), "80");
    EXPECT_EQ(Text("gBlock"), "0");
    EXPECT_EQ(EditGeaendert, 0);
    EXPECT_TRUE(Page().btnGleisEdit->isEnabled());
}

TEST_F(TrackPageTest, ARenameRebuildsTheGridInIndexOrder) {
    LoadFixture();
    ShowTab("Gleise");
    Type("gBereich", "10");
    Type("gBez", "4");
    ClickNeu(); // index 2
    // Sorts the grid by name: 10G4 moves from row 2 to row 0, and from here on a row number is no
    // longer a track index.
    QTest::mouseClick(Page().btnGleis, Qt::LeftButton);
    ASSERT_EQ(Rows(Grid()), (Rows2{{"10G4", "002"}, {"20G1", "000"}, {"20G12", "001"}}));
    EXPECT_EQ(Grid()->currentRow(), 0) << "the track shown stays selected";
    EXPECT_EQ(test::GridRows(EditorGrid::xGleis), Rows(Grid()));

    // Storing without a new name keeps the name order.
    ClickRow(Grid(), 2);
    // Row 2 holds 20G12, whose index is 1, so the page must find the record through the index
    // shown in the row and not through the row number.
    ASSERT_EQ(Text("gIndex"), "1");
    Type("gPosX", "77");
    ClickStore();
    EXPECT_EQ(GleisTab[1].PosX, 77);
    EXPECT_EQ(Rows(Grid()), (Rows2{{"10G4", "002"}, {"20G1", "000"}, {"20G12", "001"}}));

    // A new name: the grid in index order, the track still shown and selected.
    Type("gBez", "9");
    // Storing the new name drops the sorting by name: 20G12 becomes 20G9 and moves from row 2 to
    // row 1, its place by index. Selection and page have to follow it there.
    ClickStore();
    const Rows2 rows{{"20G1", "000"}, {"20G9", "001"}, {"10G4", "002"}};
    EXPECT_EQ(Rows(Grid()), rows);
    EXPECT_EQ(test::GridRows(EditorGrid::xGleis), rows);
    EXPECT_EQ(NameGrid(EditorGrid::xGleis).IndexOf("20G9"), 1);
    EXPECT_EQ(Grid()->currentRow(), 1);
    EXPECT_EQ(Text("gIndex"), "1");
    EXPECT_EQ(Text("gBez"), "9");
    EXPECT_EQ(SymGleise.At(1).Designation(), "20G9");
    EXPECT_EQ(EditGeaendert, 0);
}

TEST_F(TrackPageTest, SelectingAnotherRowAsksBeforeDroppingInput) {
    LoadFixture();
    ShowTab("Gleise");
    ClickRow(Grid(), 0);
    ASSERT_EQ(Text("gBez"), "1");
    Type("gMelder", "-1"); // a valid detector link
    // The answer is queued first because the question comes up, and is answered, during the click.
    prompter_.answers.push_back(MsgResult::No);
    ClickRow(Grid(), 1);
    EXPECT_EQ(prompter_.messages.back(),
              "Daten wurden noch nicht übernommen und gehen verloren! Weiter?");
    // No puts the selection back on row 0 and keeps the typed -1 pending, so the store that
    // follows still goes to track 0.
    EXPECT_EQ(Grid()->currentRow(), 0);
    EXPECT_EQ(Text("gMelder"), "-1");
    ClickStore();
    EXPECT_EQ(GleisTab[0].Melder, -1);
    EXPECT_EQ(EditGeaendert, 0);

    Type("gTyp", "5");
    prompter_.answers.push_back(MsgResult::Yes);
    ClickRow(Grid(), 1);
    EXPECT_EQ(Grid()->currentRow(), 1);
    EXPECT_EQ(Text("gBez"), "12");
    EXPECT_EQ(GleisTab[0].Typ, 0);
    EXPECT_EQ(EditGeaendert, 0);
}

TEST_F(TrackPageTest, ABadFieldStoresNothing) {
    LoadFixture();
    ShowTab("Gleise");
    ClickRow(Grid(), 1);
    const TvarexGleis before = GleisTab[1];
    TControlHost* view = SymGleise.At(1).Parent();
    // Name and view are valid and only the last entry is bad, so a store that wrote field by field
    // would be caught with a changed name or a moved symbol.
    Type("gBez", "3");
    Type("gLupe", "2");
    Type("gLen1B", "x1");
    prompter_.messages.clear();
    ClickStore();
    EXPECT_EQ(prompter_.messages,
              std::vector<std::string>{"'x1' ist kein gültiger ganzzahliger Wert"});
    EXPECT_EQ(std::memcmp(&before, &GleisTab[1], sizeof before), 0);
    EXPECT_EQ(SymGleise.At(1).Parent(), view);
    EXPECT_EQ(Rows(Grid()), (Rows2{{"20G1", "000"}, {"20G12", "001"}}));
    EXPECT_EQ(Editor().focusWidget(), F().Widget("gLen1B"));
}

TEST_F(TrackPageTest, NothingIsStoredForATrackThatIsGone) {
    LoadFixture();
    ShowTab("Gleise");
    ClickRow(Grid(), 1);
    CloseAll();
    // The index typed here points at a record that no longer exists. StorePage must report this
    // with false and a sound, and must not create the record.
    Type("gIndex", "1");
    EXPECT_FALSE(Page().StorePage());
    EXPECT_EQ(player_.played, std::vector<std::string>{"abgw.wav"});
    EXPECT_EQ(GleisTab.Length(), 0);
}

} // namespace
} // namespace varex
