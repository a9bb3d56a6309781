// The detector half of the tab "Melder" through its widgets: the list of the configured
// detectors, the fill, the guarded list and the store.
#include "controls/numedit.h"
#include "data/melder_tab.h"
#include "data/trenn_tab.h"
#include "editor/page_detector.h"
#include "editor/page_separation.h"
#include "page_test_env.h"

#include <QCheckBox>
#include <QPushButton>

namespace varex {
namespace {

using test::PageTest;

// Tests the detector half of the tab, where the chosen list row decides which MelderTab record is
// shown and stored. Rows count from 0 and detectors from 1, so row 4 stands for MelderTab[5]. The
// number field mNum carries the detector's number, and the store uses it to find the record.
// Unsaved input sets EditGeaendert, which makes a change of row ask first and is cleared by
// storing.
class DetectorPageTest : public PageTest {
protected:
    vedit::TDetectorPage& Page() { return Editor().DetectorPage(); }
    vedit::TFieldPage& F() { return Page().Fields(); }
    std::string Text(const char* control) { return F().Text(control); }
    void Type(const char* control, const std::string& text) { F().SetText(control, text); }
    void ClickStore() { QTest::mouseClick(Page().btnMelderEdit, Qt::LeftButton); }
};

TEST_F(DetectorPageTest, TheTabFillsBothHalvesFromTheirNumbers) {
    LoadFixture();
    // Both tables are changed before the tab is shown, because showing it is what fills the two
    // halves.
    MelderTab[1].Ledan = 11;
    TrennTab[1].NBlock = 3;
    ShowTab("Melder");
    EXPECT_EQ(Page().mNum->Text(), "1");
    EXPECT_EQ(Editor().liMelder->currentRow(), 0);
    EXPECT_EQ(Text("mLedan"), "11");
    EXPECT_EQ(Editor().SeparationPage().mtNum->Text(), "1");
    EXPECT_EQ(Editor().SeparationPage().Fields().Text("mtNBlock"), "3");
    EXPECT_EQ(EditGeaendert, 0);
    EXPECT_TRUE(Page().btnMelderEdit->isEnabled());
    EXPECT_FALSE(Page().mNum->isEnabled());
}

TEST_F(DetectorPageTest, ARowShowsItsDetectorAndTheStoreWritesIt) {
    ShowTab("Melder");
    // One row per configured detector (eight per card): row k is detector k + 1.
    ASSERT_EQ(Editor().liMelder->count(), 8);
    // The tab is already open, so these values reach the page only when the row is chosen.
    MelderTab[5].Ledan = 101;
    MelderTab[5].Ledaus = 102;
    ClickRow(Editor().liMelder, 4);
    EXPECT_EQ(Page().mNum->Text(), "5");
    EXPECT_EQ(Text("mLedan"), "101");
    EXPECT_EQ(Text("mLedaus"), "102");
    EXPECT_FALSE(F().Flag("mBelegt")->isChecked());

    Type("mLedan", "1001");
    F().Flag("mBelegt")->click();
    ASSERT_EQ(EditGeaendert, 1) << "typing an LED marks the page";
    // Another row asks first; No keeps the input.
    prompter_.answers.push_back(MsgResult::No);
    ClickRow(Editor().liMelder, 6);
    EXPECT_EQ(Editor().liMelder->currentRow(), 4);
    EXPECT_EQ(Text("mLedan"), "1001");

    // Changed behind the page after it was filled, so a store that wrote the shown number 5 back
    // into the record would be noticed.
    MelderTab[5].Num = 77;
    ClickStore();
    EXPECT_EQ(MelderTab[5].Ledan, 1001);
    EXPECT_EQ(MelderTab[5].Ledaus, 102);
    EXPECT_EQ(MelderTab[5].Belegt, 1) << "the run-time occupancy the operator set";
    EXPECT_EQ(MelderTab[5].Num, 77) << "the record's number is not written";
    EXPECT_EQ(EditGeaendert, 0);
    EXPECT_EQ(Editor().focusWidget(), F().Widget("mLedan"));

    // A bad field stores nothing.
    Type("mLedaus", "70000");
    // The question about the unsaved input is still in the list and would spoil the comparison.
    prompter_.messages.clear();
    ClickStore();
    EXPECT_EQ(prompter_.messages, std::vector<std::string>{"Fehler bei Bereichsprüfung"});
    EXPECT_EQ(MelderTab[5].Ledaus, 102);
}

TEST_F(DetectorPageTest, ANumberOutsideTheTableStoresNothing) {
    ShowTab("Melder");
    // The field is disabled for the operator, so the program sets it to reach a number that no row
    // can give.
    Page().mNum->SetText("513");
    Type("mLedan", "7");
    ASSERT_EQ(EditGeaendert, 1);
    EXPECT_FALSE(Page().StorePage());
    // The mark is cleared although nothing was stored, so the typed 7 no longer causes a question.
    // Neither a message nor a sound reports it.
    EXPECT_EQ(EditGeaendert, 0);
    EXPECT_TRUE(prompter_.messages.empty());
    EXPECT_TRUE(player_.played.empty());
}

} // namespace
} // namespace varex
