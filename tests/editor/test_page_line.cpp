// The single-track line page through its widgets: "Neu" up to 16 lines, the views checked
// first, the block grid, the symbols moved, area and designation kept from "Neu".
#include "controls/numedit.h"
#include "data/strecken_tab.h"
#include "editor/page_line.h"
#include "page_round_trip.h"
#include "page_test_env.h"
#include "platform/layout_lock.h"
#include "symbols/strecke.h"
#include "symbols/symbol_arrays.h"

#include <QCheckBox>
#include <QPushButton>

#include <cstring>
#include <random>
#include <thread>

namespace varex {
namespace {

using test::PageTest;
using Strings = std::vector<std::string>;

class LinePageTest : public PageTest {
protected:
    vedit::TLinePage& Page() { return Editor().LinePage(); }
    vedit::TFieldPage& F() { return Page().Fields(); }
    std::string Text(const char* control) { return F().Text(control); }
    void Type(const char* control, const std::string& text) { F().SetText(control, text); }
    QListWidget* List() { return Editor().liStrecke; }
    void ClickNeu() { QTest::mouseClick(Page().btnStreckeCreate, Qt::LeftButton); }
    void ClickStore() { QTest::mouseClick(Page().btnStreckeEdit, Qt::LeftButton); }
    void TypeBlock(int row, const char* text) { Page().eBlock->item(row, 0)->setText(text); }
};

// On an empty layout number, slot and row run in step, so line n has Index n and row n - 1. The
// seventeenth click must find no free number and leave table, symbols and list at 16.
TEST_F(LinePageTest, NeuMakesUpTo16Lines) {
    ShowTab("Eingl.Str.");
    EXPECT_EQ(Text("eBez"), "1");
    EXPECT_EQ(Page().eNum->Text(), "1");
    for (int n = 1; n <= 16; ++n) {
        Type("eBez", "S" + std::to_string(n));
        Type("eTast1", "99"); // not kept: the page shows the new line's record
        ClickNeu();
        ASSERT_TRUE(prompter_.messages.empty()) << n;
        ASSERT_EQ(AnzStrecken, n);
        EXPECT_EQ(StreckenTab[n].Index, n);
        EXPECT_EQ(Page().eNum->Text(), std::to_string(n));
        EXPECT_EQ(Text("eIndex"), std::to_string(n));
        EXPECT_EQ(Text("eTast1"), "0");
        EXPECT_EQ(List()->currentRow(), n - 1);
    }
    EXPECT_EQ(NameList(EditorList::liStrecke).Item(15), "S16");
    EXPECT_TRUE(Page().btnStreckeEdit->isEnabled());
    ClickNeu();
    EXPECT_EQ(prompter_.messages, Strings{"Es ist keine Strecken-Nummer mehr frei"});
    EXPECT_EQ(AnzStrecken, 16);
    EXPECT_EQ(SymStrecken.Length(), 16);
    EXPECT_EQ(List()->count(), 16);
}

TEST_F(LinePageTest, AnOverviewAbove5IsRefusedBeforeAnythingIsMadeOrStored) {
    LoadFixture(); // line 2 "E1" (slot 1) on detail view 3, overview 1
    ShowTab("Eingl.Str.");
    ASSERT_EQ(Rows(List()), Strings{"E1"});
    ASSERT_EQ(Page().eNum->Text(), "2");
    // Overviews go up to 5. The names are left as they are, so the view is what gets refused.
    Type("eBeru", "6");
    ClickNeu();
    EXPECT_EQ(prompter_.messages, Strings{"Fehler bei Bereichsprüfung"});
    EXPECT_EQ(AnzStrecken, 1);
    EXPECT_EQ(SymStrecken.Length(), 1);
    // Number 1 is the one Neu would have taken, and an Index of 0 shows that it is still free.
    EXPECT_EQ(StreckenTab[1].Index, 0);

    // This must be a copy; a reference would compare the record with itself.
    const TvarexStrecke before = StreckenTab[2];
    // A valid change made along with the bad view, which a store writing before its check would
    // let through.
    Type("eTast1", "5");
    prompter_.messages.clear();
    ClickStore();
    EXPECT_EQ(prompter_.messages, Strings{"Fehler bei Bereichsprüfung"});
    EXPECT_EQ(std::memcmp(&before, &StreckenTab[2], sizeof before), 0);
    EXPECT_EQ(SymStreckenB.At(0).Parent(), &windows_.berue[1]);
}

TEST_F(LinePageTest, NeuTakesAFreeNumberAndKeepsTheListInNumberOrder) {
    LoadFixture(); // only line 2 is in use
    ShowTab("Eingl.Str.");
    Type("eBez", "Nord");
    Type("eLupe", "4");
    ClickNeu();
    ASSERT_EQ(AnzStrecken, 2);
    EXPECT_EQ(StreckenTab[1].Index, 2) << "line 1, in the next slot";
    EXPECT_EQ(StreckenTab[2].Bez, "E1") << "the line in use is left alone";
    EXPECT_EQ(StreckenTab[1].Lupe, 4) << "the record names the view its symbol is on";
    EXPECT_EQ(SymStrecken.At(1).Parent(), &windows_.lupen[4]);
    EXPECT_EQ(Rows(List()), (Strings{"Nord", "E1"}));
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_EQ(Page().eNum->Text(), "1");
    // The new line has pushed E1 down to row 1, so a row must be turned into a line number through
    // the list order and not by its position at creation.
    ClickRow(List(), 1);
    EXPECT_EQ(Page().eNum->Text(), "2");
    EXPECT_EQ(Text("eBez"), "E1");
}

TEST_F(LinePageTest, StoringMovesTheSymbolAndKeepsTheNameAndTheDirection) {
    LoadFixture();
    ShowTab("Eingl.Str.");
    Type("eLupe", "1");
    Type("eBez", "1");
    ClickNeu(); // line 1 on detail view 1
    ASSERT_EQ(Page().eNum->Text(), "1");
    // Index counts from 1 and the symbol array from 0. The reference stays in use across the
    // store, which moves this symbol and does not make a new one.
    TStrecke& d = SymStrecken.At(StreckenTab[1].Index - 1);
    ASSERT_EQ(d.Parent(), &windows_.lupen[1]);

    Type("eLupe", "3");
    Type("eLed2", "1012");
    Type("eLSpM", "7");
    Type("eBez", "Neu");
    F().Flag("eInvert")->setChecked(true);
    // Grid rows count from 0 and blocks from 1, so the first and the last row must end up in
    // Block[1] and Block[16].
    TypeBlock(0, "12");
    TypeBlock(15, "-3");
    Page().eBlock->item(0, 1)->setText("r"); // the direction column is not stored
    // The direction belongs to the control thread. It is set after the page was filled and must
    // come through the store unchanged, in the record and in the symbol.
    std::thread control([] {
        LayoutGuard guard(LayoutLock());
        StreckenTab[1].VoRu = 3;
    });
    control.join();
    ClickStore();
    EXPECT_TRUE(prompter_.messages.empty());
    const TvarexStrecke& r = StreckenTab[1];
    EXPECT_EQ(d.Parent(), &windows_.lupen[3]);
    EXPECT_EQ(r.Lupe, 3);
    EXPECT_EQ(r.Led2, 1012);
    EXPECT_EQ(r.LSpM, 7);
    EXPECT_EQ(r.Invert, 1);
    EXPECT_EQ(r.Block[1], 12);
    EXPECT_EQ(r.Block[16], -3);
    EXPECT_EQ(r.VoRu, 3) << "the direction as the control thread set it";
    EXPECT_EQ(d.VoRu, 3);
    // The typed text Neu is dropped and the page shows 1 again, so record, list entry and page
    // keep the same designation.
    EXPECT_EQ(r.Bez, "1") << "the designation is given by Neu alone";
    EXPECT_EQ(Rows(List()), (Strings{"1", "E1"}));
    EXPECT_EQ(Text("eBez"), "1");
    EXPECT_EQ(Page().eBlock->item(0, 1)->text(), "");
    EXPECT_EQ(EditGeaendert, 0);

    // Unchanged, the symbol stays where it is.
    const std::size_t insertions = windows_.insertions.size();
    ClickStore();
    EXPECT_EQ(windows_.insertions.size(), insertions);

    // A block cell that is no number stores nothing.
    TypeBlock(3, "x");
    // Led1 is valid but must stay 0, because the grid is checked together with the fields before
    // anything is written. The cursor goes to the bad row so that the operator finds it.
    Type("eLed1", "5");
    ClickStore();
    EXPECT_EQ(prompter_.messages, Strings{"'x' ist kein gültiger ganzzahliger Wert"});
    EXPECT_EQ(r.Led1, 0);
    EXPECT_EQ(Page().eBlock->currentRow(), 3);
}

TEST_F(LinePageTest, ChoosingAnotherLineAsksAndClosingClearsThePage) {
    LoadFixture();
    ShowTab("Eingl.Str.");
    Type("eLupe", "1");
    ClickNeu();
    // Typing into a grid cell must mark the page just as a field does, or changing the row would
    // lose the input without a question.
    TypeBlock(2, "44");
    ASSERT_EQ(EditGeaendert, 1);
    prompter_.answers.push_back(MsgResult::No);
    ClickRow(List(), 1);
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_EQ(Page().eNum->Text(), "1");
    EXPECT_EQ(Page().eBlock->item(2, 0)->text(), "44");

    CloseAll();
    EXPECT_EQ(Page().eNum->Text(), "1");
    EXPECT_EQ(Text("eIndex"), "");
    EXPECT_EQ(Text("eBez"), "1");
    EXPECT_EQ(Page().eBlock->item(2, 0)->text(), "");
    EXPECT_FALSE(Page().btnStreckeEdit->isEnabled());
}

TEST_F(LinePageTest, EveryFieldGoesRoundThePageUnchanged) {
    LoadFixture(); // line 2 in slot 0
    ShowTab("Eingl.Str.");
    std::mt19937 random(1520);
    for (int round = 0; round < 8; ++round) {
        TvarexStrecke r;
        test::RandomRecord(r, F().Fields(), random);
        r.Index = 1;
        r.Lupe = static_cast<std::int16_t>(random() % 9);
        r.Beru = static_cast<std::int16_t>(random() % 6);
        // The random fill goes by the field table, which does not contain the grid, so the blocks
        // get their values here.
        for (auto& b : r.Block) {
            b = static_cast<std::int16_t>(random());
        }
        StreckenTab[2] = r;
        // The list has a single row, which is already current, so the handler is called directly
        // to fill the page from the new record.
        Page().liStreckeClick(0);
        ClickStore();
        EXPECT_TRUE(prompter_.messages.empty()) << round << ": " << prompter_.messages.front();
        EXPECT_EQ(std::memcmp(&r, &StreckenTab[2], sizeof r), 0) << round;
        // Area and designation belong to "Neu": changed behind the page, they stay.
        test::ChangeStoredFields(StreckenTab[2], F().Fields(), {"eBereich", "eBez"});
        for (auto& b : StreckenTab[2].Block) {
            // The nonzero mask changes each block, so one that the store leaves out cannot match.
            b = static_cast<std::int16_t>(b ^ 0x55);
        }
        // The store leaves area and designation alone, so the expected record takes over their
        // changed values before the comparison.
        r.Bereich = StreckenTab[2].Bereich;
        r.Bez = StreckenTab[2].Bez;
        ClickStore();
        EXPECT_EQ(std::memcmp(&r, &StreckenTab[2], sizeof r), 0) << round;
    }
}

} // namespace
} // namespace varex
