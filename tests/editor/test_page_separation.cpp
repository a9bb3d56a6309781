// The separation-point half of the tab "Melder" through its widgets: "Neu" up to 30 points,
// the guarded list and the store with its symbol.
#include "controls/numedit.h"
#include "data/trenn_tab.h"
#include "editor/page_separation.h"
#include "page_test_env.h"
#include "symbols/symbol_arrays.h"
#include "symbols/trenn.h"

#include <QPushButton>

namespace varex {
namespace {

using test::PageTest;

class SeparationPageTest : public PageTest {
protected:
    vedit::TSeparationPage& Page() { return Editor().SeparationPage(); }
    vedit::TFieldPage& F() { return Page().Fields(); }
    std::string Text(const char* control) { return F().Text(control); }
    void Type(const char* control, const std::string& text) { F().SetText(control, text); }
    void ClickNeu() { QTest::mouseClick(Page().btnTrennNeu, Qt::LeftButton); }
    void ClickStore() { QTest::mouseClick(Page().btnTrennEdit, Qt::LeftButton); }
    // The fixture with its points 1 and 2 listed, as the layout file's loader lists them.
    void LoadFixtureListed() {
        LoadFixture();
        NameList(EditorList::liTrenn).Add("01");
        NameList(EditorList::liTrenn).Add("02");
        Editor().ShowNameTables();
    }
};

TEST_F(SeparationPageTest, NeuOnAnEmptyLayoutCreatesPointOne) {
    for (int typ : {0, 2}) {
        SCOPED_TRACE(typ);
        CloseAll();
        TrennTab[1].Typ = static_cast<std::int16_t>(typ);
        TrennTab[1].PosX = 40;
        TrennTab[1].PosY = 30;
        ShowTab("Block");
        ShowTab("Melder");
        Type("mtLupe", "4");
        Type("mtVBlock", "9"); // input pending: "Neu" does not ask, and drops it
        ClickNeu();
        EXPECT_TRUE(prompter_.messages.empty());
        EXPECT_EQ(Rows(Editor().liTrenn), std::vector<std::string>{"01"});
        EXPECT_EQ(NameList(EditorList::liTrenn).Items(), std::vector<std::string>{"01"});
        EXPECT_EQ(Editor().liTrenn->currentRow(), 0);
        EXPECT_EQ(AnzTrenn, 1);
        EXPECT_EQ(TrennTab[1].Lupe, 4);
        EXPECT_EQ(TrennTab[1].Status, typ == 0 ? 1 : 2);
        EXPECT_EQ(TrennTab[1].VBlock, 0);
        // Shown on the page, the symbol drawn on its view from the record.
        EXPECT_EQ(Page().mtNum->Text(), "1");
        EXPECT_EQ(Text("mtVBlock"), "0");
        EXPECT_EQ(Text("mtStatus"), typ == 0 ? "1" : "2");
        EXPECT_EQ(EditGeaendert, 0);
        const TTrenn& symbol = SymTrenn.At(1);
        EXPECT_EQ(symbol.Parent(), &windows_.lupen[4]);
        EXPECT_EQ(symbol.Status, typ == 0 ? 1 : 2);
        EXPECT_EQ(symbol.BoundsRect(), (TRect{33, 23, 47, 37}));
    }
}

TEST_F(SeparationPageTest, NoMoreThanThirtyPoints) {
    LoadFixtureListed();
    ShowTab("Melder");
    Type("mtLupe", "1");
    for (int p = 3; p <= 30; ++p) {
        ClickNeu();
        ASSERT_EQ(Page().mtNum->Text(), std::to_string(p));
    }
    ASSERT_EQ(Editor().liTrenn->count(), 30);
    EXPECT_EQ(Editor().liTrenn->item(29)->text(), "30");
    EXPECT_EQ(AnzTrenn, 30);
    prompter_.messages.clear();
    ClickNeu();
    EXPECT_EQ(prompter_.messages,
              std::vector<std::string>{"Mehr Trennstellen sind nicht erlaubt!"});
    EXPECT_EQ(Editor().liTrenn->count(), 30);
    EXPECT_EQ(AnzTrenn, 30);
}

TEST_F(SeparationPageTest, StoreMovesTheSymbolAndRefusesAPointNotInUse) {
    LoadFixtureListed(); // points 1 and 2 on detail view 7
    ShowTab("Melder");
    ClickRow(Editor().liTrenn, 1);
    ASSERT_EQ(Page().mtNum->Text(), "2");
    const TTrenn& symbol = SymTrenn.At(2);
    ASSERT_EQ(symbol.Parent(), &windows_.lupen[7]);
    Type("mtVBlock", "3");
    Type("mtNBlock", "7");
    Type("mtLupe", "2");
    Type("mtPosX", "100");
    Type("mtStatus", "2");
    ASSERT_EQ(EditGeaendert, 1);
    // Another row asks first; No returns to the point shown.
    prompter_.answers.push_back(MsgResult::No);
    ClickRow(Editor().liTrenn, 0);
    EXPECT_EQ(Editor().liTrenn->currentRow(), 1);
    EXPECT_EQ(Text("mtVBlock"), "3");

    ClickStore();
    const TvarexTrenn& r = TrennTab[2];
    EXPECT_EQ((std::vector<int>{r.VBlock, r.NBlock, r.Lupe, r.PosX, r.Status}),
              (std::vector<int>{3, 7, 2, 100, 2}));
    EXPECT_EQ(symbol.Parent(), &windows_.lupen[2]);
    EXPECT_EQ(symbol.Left(), 93);
    EXPECT_EQ(symbol.Status, 2);
    EXPECT_EQ(EditGeaendert, 0);

    // Point 4 holds a record but is not in use (point 3 is free).
    Page().mtNum->SetText("4");
    Page().mtNumExit();
    Type("mtNBlock", "9");
    EXPECT_FALSE(Page().StorePage());
    EXPECT_EQ(player_.played, std::vector<std::string>{"abgw.wav"});
    EXPECT_EQ(TrennTab[4].NBlock, 0);
}

} // namespace
} // namespace varex
