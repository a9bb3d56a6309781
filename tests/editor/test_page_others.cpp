// The others page through its widgets: the key, "Neu" with the presets of each type, the
// uncoupler's rows and on state, the grid row following a stored key, the train storage list's
// placement.
#include "controls/numedit.h"
#include "data/sonst_tab.h"
#include "data/zugspeicher_pos.h"
#include "editor/page_others.h"
#include "page_round_trip.h"
#include "page_test_env.h"
#include "platform/layout_lock.h"
#include "symbols/sonst.h"
#include "symbols/symbol_arrays.h"

#include <QPushButton>

#include <cstring>
#include <random>
#include <thread>

namespace varex {
namespace {

using test::PageTest;
using Strings = std::vector<std::string>;
using Rows2 = std::vector<std::array<std::string, 2>>;

// Types into fields by control name, clicks the real buttons, and then compares four places that
// must agree: the message list of the prompter, the grid, the global record table and the symbol
// tables. Control texts go through the page's field object, so a test sees what the operator would
// see. The tables are globals, and a test that needs elements loads the fixture before it shows
// the tab. Where a value is changed behind the page, the order matters: show the element, change
// the record, then store.
class OthersPageTest : public PageTest {
protected:
    vedit::TOthersPage& Page() { return Editor().OthersPage(); }
    vedit::TFieldPage& F() { return Page().Fields(); }
    std::string Text(const char* control) { return F().Text(control); }
    void Type(const char* control, const std::string& text) { F().SetText(control, text); }
    QTableWidget* Grid() { return Editor().xSonst; }
    void ClickNeu() { QTest::mouseClick(Page().btnSonstCreate, Qt::LeftButton); }
    void ClickStore() { QTest::mouseClick(Page().btnSonstEdit, Qt::LeftButton); }
};

TEST_F(OthersPageTest, NeuNamesTheElementByAreaKeyTextAndType) {
    ShowTab("Sonstiges");
    EXPECT_EQ(Text("oBereich"), "10");
    EXPECT_EQ(Text("oBez1"), "Test");
    struct Case {
        const char* bereich;
        const char* key;
        const char* typ;
        const char* beru;
        const char* message;
    } refused[] = {
        {"10", "AB", "0", "1", "Ungültiger Wert oder Bezeichnungen ..."},
        {"1", "Test", "0", "1", "Ungültiger Wert oder Bezeichnungen ..."},
        {"10", "Test", "", "1", "Ungültiger Wert oder Bezeichnungen ..."},
        {"10", "Test", "9", "1", "Ungültiger Wert oder Bezeichnungen ..."},
        {"10", "Test", "x", "1", "'x' ist kein gültiger ganzzahliger Wert"},
        {"10", "Test", "0", "6", "Fehler bei Bereichsprüfung"},
    };
    // All four fields are typed for every case, so no case inherits a value from the one before
    // it. A refusal must leave the count, the records, the symbols and the grid empty together.
    for (const Case& c : refused) {
        Type("oBereich", c.bereich);
        Type("oBez1", c.key);
        Type("oTyp", c.typ);
        Type("oBeru", c.beru);
        prompter_.messages.clear();
        ClickNeu();
        EXPECT_EQ(prompter_.messages, Strings{c.message}) << c.key << c.typ << c.beru;
        EXPECT_EQ(AnzSonstige, 0);
        EXPECT_EQ(SonstTab.Length(), 0);
        EXPECT_EQ(SymSonstige.Length(), 0);
        EXPECT_EQ(Grid()->rowCount(), 0);
    }

    // Area 10 and key text Test still stand in the page from the last refused case, so type 0
    // gives the name 10Test0.
    Type("oTyp", "0");
    Type("oBeru", "1");
    ClickNeu();
    ASSERT_EQ(AnzSonstige, 1);
    EXPECT_EQ(Rows(Grid()), (Rows2{{"10Test0", "000"}}));
    prompter_.messages.clear();
    // Nothing is retyped, so the name is again 10Test0 and the click must be refused as a
    // duplicate.
    ClickNeu();
    EXPECT_EQ(prompter_.messages, Strings{"Dieses Element gibt es bereits ..."});
    // Another type is another key; an uncoupler takes no overview number from the page.
    Type("oTyp", "6");
    // For type 0 the number 6 was already out of range; for type 6 even 7 passes without a
    // message.
    Type("oBeru", "7");
    prompter_.messages.clear();
    ClickNeu();
    EXPECT_TRUE(prompter_.messages.empty());
    EXPECT_EQ(Rows(Grid()), (Rows2{{"10Test0", "000"}, {"10Test6", "001"}}));
    EXPECT_EQ(Grid()->currentRow(), 1);
    EXPECT_EQ(Text("oIndex"), "1");
    // A key text longer than the record holds names the element as stored.
    Type("oBez1", "Abcdefghijklmnopq");
    Type("oTyp", "1");
    ClickNeu();
    // The 17 letters typed lose their last, the q, and the grid name is joined from the shortened
    // text: 10, then 16 letters, then type 1.
    EXPECT_EQ(SonstTab[2].KeyText, "Abcdefghijklmnop");
    EXPECT_EQ(Grid()->item(2, 0)->text().toStdString(), "10Abcdefghijklmnop1");
}

TEST_F(OthersPageTest, NeuPresetsTheFieldsByType) {
    ShowTab("Sonstiges");
    struct Preset {
        int typ;
        // The value of posXB is checked for oPosYB as well. PosX and PosY need no column, being 50
        // for each type.
        int hoe, len, hoeB, lenB, posXB, beru;
        // Whether the symbol has a popup menu, first in the detail window, then in the overview
        // window.
        bool detailMenu, overviewMenu;
    } presets[] = {
        {0, 30, 30, 30, 30, 50, 2, true, true},   {1, 8, 30, 8, 30, 50, 2, false, false},
        {2, 10, 30, 10, 30, 50, 2, false, false}, {3, 12, 30, 12, 30, 50, 2, false, false},
        {4, 1, 30, 30, 30, 50, 2, false, false},  {5, 0, 30, 0, 30, 50, 2, false, false},
        {6, 0, 0, 0, 0, 0, 0, true, false},
    };
    // The typed values tell presets from kept input: 7, 99 and 77 must be overwritten, while view
    // 3 and the second text must survive. Overview 2 survives too, except for type 6, which gets
    // 0.
    for (const Preset& p : presets) {
        const std::string t = std::to_string(p.typ);
        Type("oBez1", "Key" + t);
        Type("oTyp", t);
        Type("oLupe", "3");
        Type("oBeru", "2");
        Type("oPosX", "7");
        Type("oLenB", "99");
        Type("oHoe", "77");
        Type("oBez2", "Text");
        ClickNeu();
        ASSERT_TRUE(prompter_.messages.empty()) << t;
        const int n = AnzSonstige - 1;
        // New elements are appended, and the presets run from type 0 upwards, so the index must
        // equal the type. Reordering the table would break this check.
        ASSERT_EQ(n, p.typ);
        const std::string shown[][2] = {
            {"oPosX", "50"},
            {"oPosY", "50"},
            {"oLen", std::to_string(p.len)},
            {"oHoe", std::to_string(p.hoe)},
            {"oPosXB", std::to_string(p.posXB)},
            {"oPosYB", std::to_string(p.posXB)},
            {"oLenB", std::to_string(p.lenB)},
            {"oHoeB", std::to_string(p.hoeB)},
            {"oBeru", std::to_string(p.beru)},
            {"oLupe", "3"},
            {"oBez2", "Text"},
        };
        for (const auto& s : shown) {
            EXPECT_EQ(Text(s[0].c_str()), s[1]) << t << " " << s[0];
        }
        const TvarexSonst& r = SonstTab[n];
        EXPECT_EQ(r.Typ, p.typ);
        EXPECT_EQ(r.Hoe, p.hoe) << t;
        EXPECT_EQ(r.HoeB, p.hoeB) << t;
        EXPECT_EQ(r.Len, p.len) << t;
        EXPECT_EQ(r.LenB, p.lenB) << t;
        EXPECT_EQ(r.PosXB, p.posXB) << t;
        EXPECT_EQ(r.Beru, p.beru) << t;
        EXPECT_EQ(r.Text1, "Text");
        // The detail symbol hangs in the window typed into oLupe, the overview symbol in the one
        // the record ended up with: number 2, or 0 for the uncoupler.
        EXPECT_EQ(SymSonstige.At(n).Parent(), &windows_.lupen[3]);
        EXPECT_EQ(SymSonstigeB.At(n).Parent(), &windows_.berue[static_cast<std::size_t>(p.beru)]);
        EXPECT_EQ(SymSonstige.At(n).Typ, p.typ);
        EXPECT_EQ(SymSonstige.At(n).PopupMenu != nullptr, p.detailMenu) << t;
        EXPECT_EQ(SymSonstigeB.At(n).PopupMenu != nullptr, p.overviewMenu) << t;
        // The typing before the click must not leave the page marked as modified.
        EXPECT_EQ(EditGeaendert, 0);
    }
}

TEST_F(OthersPageTest, StoringAnUncouplerMakesItsRowsAndKeepsItsOnState) {
    LoadFixture(); // 10Bf0, 10E16 (uncoupler), 10P3
    ShowTab("Sonstiges");
    ASSERT_EQ(Rows(Grid()), (Rows2{{"10Bf0", "000"}, {"10E16", "001"}, {"10P3", "002"}}));
    std::vector<int> generated;
    // The callback notes the element index each time push-button rows are requested, so the test
    // can count the requests and see whom they were for.
    Page().ekTasterTab = [&](int n) { generated.push_back(n); };
    ClickRow(Grid(), 1);
    ASSERT_EQ(Text("oIndex"), "1");
    Type("oPosXB", "17"); // its first button
    // The record is changed under the layout lock on another thread, after the page has shown the
    // element. The join before the click fixes the order, so the store meets a newer Len than the
    // page shows.
    std::thread panel([] {
        LayoutGuard guard(LayoutLock());
        SonstTab[1].Len = 1; // switched on by the panel
    });
    panel.join();
    ClickStore();
    EXPECT_TRUE(prompter_.messages.empty());
    EXPECT_EQ(SonstTab[1].PosXB, 17);
    EXPECT_EQ(SonstTab[1].Len, 1) << "the on state as the panel set it";
    EXPECT_EQ(generated, std::vector<int>{1});
    // Storing also refreshes the field, which until now showed the state from before the panel's
    // change.
    EXPECT_EQ(Text("oLen"), "1");
    // Typed, the on state is stored.
    Type("oLen", "0");
    // This time oLen itself was edited from 1 to 0, so the page's value wins over the record's.
    ClickStore();
    EXPECT_EQ(SonstTab[1].Len, 0);

    // Another type makes no push-button rows.
    ClickRow(Grid(), 2);
    Type("oLen", "40");
    ClickStore();
    EXPECT_EQ(SonstTab[2].Len, 40);
    // Both entries come from the two stores of element 1; storing element 2 added none.
    EXPECT_EQ(generated, (std::vector<int>{1, 1}));
}

TEST_F(OthersPageTest, AStoredKeyChangesTheGridRow) {
    LoadFixture();
    ShowTab("Sonstiges");
    QTest::mouseClick(Page().btnSoSonst, Qt::LeftButton);
    ASSERT_EQ(Rows(Grid()), (Rows2{{"10Bf0", "000"}, {"10E16", "001"}, {"10P3", "002"}}));
    ClickRow(Grid(), 2);
    Type("oBez1", "Prell");
    ClickStore();
    EXPECT_EQ(SonstTab[2].KeyText, "Prell");
    EXPECT_EQ(Rows(Grid()), (Rows2{{"10Bf0", "000"}, {"10E16", "001"}, {"10Prell3", "002"}}));
    // The name list behind the grid must be renamed along with the visible row, or lookups would
    // still find the old key.
    EXPECT_EQ(NameGrid(EditorGrid::xSonst).IndexOf("10P3"), -1) << "the old key finds nothing";
    EXPECT_EQ(NameGrid(EditorGrid::xSonst).IndexOf("10Prell3"), 2);
    EXPECT_EQ(SymSonstige.At(2).KeyText, "Prell");
    EXPECT_EQ(Grid()->currentRow(), 2);

    // A buffer stop made a station text: the key and the symbol's menu follow.
    Type("oTyp", "0");
    // The type is part of the name, so changing 3 to 0 turns 10Prell3 into 10Prell0. Type 0 has a
    // detail menu, which the symbol must gain.
    ClickStore();
    EXPECT_EQ(NameGrid(EditorGrid::xSonst).IndexOf("10Prell0"), 2);
    EXPECT_NE(SymSonstige.At(2).PopupMenu, nullptr);

    // The key of another element is refused, and nothing is stored.
    Type("oBez1", "Bf");
    // The position is valid on its own; it is typed along to show that a refused key holds back
    // the whole record. With type 0 the name becomes 10Bf0, which element 0 already has.
    Type("oPosX", "99");
    prompter_.messages.clear();
    ClickStore();
    EXPECT_EQ(prompter_.messages, Strings{"Dieses Element gibt es bereits ..."});
    EXPECT_EQ(SonstTab[2].KeyText, "Prell");
    EXPECT_NE(SonstTab[2].PosX, 99);

    // Sorted by key, the element shown stays selected.
    Type("oBez1", "Prell");
    // With its own name back the store goes through, as an element is no duplicate of itself.
    ClickStore();
    QTest::mouseClick(Page().btnSoSonst, Qt::LeftButton);
    EXPECT_EQ(Rows(Grid()), (Rows2{{"10Bf0", "000"}, {"10E16", "001"}, {"10Prell0", "002"}}));
    Type("oBez1", "AAA");
    ClickStore();
    QTest::mouseClick(Page().btnSoSonst, Qt::LeftButton);
    // Sorting moves element 2 to row 0 but keeps its index 002, so from here row and index differ.
    EXPECT_EQ(Rows(Grid()), (Rows2{{"10AAA0", "002"}, {"10Bf0", "000"}, {"10E16", "001"}}));
    EXPECT_EQ(Grid()->currentRow(), 0);
}

TEST_F(OthersPageTest, TheStorageListPlacementIsStoredByItsOwnButton) {
    LoadFixture();
    ShowTab("Sonstiges");
    // The placement has a field object of its own, apart from the element's fields.
    vedit::TFieldPage& zsp = Page().ZugSpeicherFields();
    EXPECT_EQ(zsp.Text("spLupe"), "0");
    EXPECT_EQ(zsp.Text("spX"), "10");
    EXPECT_EQ(zsp.Text("spY"), "10");
    EXPECT_EQ(zsp.Text("spH"), "300");
    // spY is left alone, so the move reported below must carry its old 10 between the new 120 and
    // 250.
    zsp.SetText("spLupe", "3");
    zsp.SetText("spX", "120");
    zsp.SetText("spH", "250");
    EXPECT_EQ(EditGeaendert, 1);
    QTest::mouseClick(Page().btnZspEdit, Qt::LeftButton);
    EXPECT_EQ(ZugSpeicherPos.Lupe, 3);
    EXPECT_EQ(ZugSpeicherPos.X, 120);
    EXPECT_EQ(ZugSpeicherPos.H, 250);
    EXPECT_EQ(EditGeaendert, 0);
    // The main window moved the list there from the view it was on.
    EXPECT_EQ(main_.storeMoves, (std::vector<std::vector<int>>{{3, 120, 10, 250}}));
    EXPECT_EQ(main_.storeShownOn, 0);
    // Its placement shown again leaves the group unmodified.
    ZugSpeicherPos.X = 77;
    // The record was changed directly, so showing it again fills the field by program; that must
    // not count as an edit.
    Editor().ShowTrainStorePlacement();
    EXPECT_EQ(zsp.Text("spX"), "77");
    EXPECT_EQ(EditGeaendert, 0);
    ZugSpeicherPos.X = 120;
    // A view that does not exist stores nothing.
    zsp.SetText("spLupe", "9");
    zsp.SetText("spY", "40");
    // Called directly to check the returned false. The message list was not cleared in this test,
    // so its single entry also shows that the earlier store raised no message.
    EXPECT_FALSE(Page().btnZspEditClick());
    EXPECT_EQ(prompter_.messages, Strings{"Fehler bei Bereichsprüfung"});
    EXPECT_EQ(ZugSpeicherPos.Lupe, 3);
    EXPECT_EQ(ZugSpeicherPos.Y, 10);
    // "Alles schliessen": the placement's defaults again.
    CloseAll();
    EXPECT_EQ(zsp.Text("spLupe"), "0");
    EXPECT_EQ(zsp.Text("spX"), "10");
}

TEST_F(OthersPageTest, EveryFieldGoesRoundThePageUnchanged) {
    LoadFixture();
    ShowTab("Sonstiges");
    // The fixed seed gives the same records on every run, so a failing round can be repeated.
    std::mt19937 random(815);
    for (int round = 0; round < 8; ++round) {
        TvarexSonst r;
        test::RandomRecord(r, F().Fields(), random);
        // Index has to match the record's place in the table. The remainders keep Lupe within 0 to
        // 8 and Beru within 0 to 5, as an overview number of 6 is refused.
        r.Index = 0;
        r.Lupe = static_cast<std::int16_t>(random() % 9);
        r.Beru = static_cast<std::int16_t>(random() % 6);
        r.Typ = static_cast<std::int16_t>(round % 6); // an uncoupler's Len is its on state
        SonstTab[0] = r;
        // Going to row 1 and back makes the page load the record just written to the table; a
        // store without this would write the old texts.
        ClickRow(Grid(), 1);
        ClickRow(Grid(), 0);
        ASSERT_EQ(Text("oIndex"), "0");
        ClickStore();
        // The text after the check is evaluated only on failure, when the list has an entry for
        // front().
        EXPECT_TRUE(prompter_.messages.empty()) << round << ": " << prompter_.messages.front();
        EXPECT_EQ(std::memcmp(&r, &SonstTab[0], sizeof r), 0) << round;
        // The record is altered behind the unchanged page, so the second store must write each of
        // these fields back to its own member for the bytes to match again.
        test::ChangeStoredFields(SonstTab[0], F().Fields());
        ClickStore();
        EXPECT_EQ(std::memcmp(&r, &SonstTab[0], sizeof r), 0) << round;
    }
}

} // namespace
} // namespace varex
