// The level-crossing page through its widgets: "Neu" with its refusals and defaults, the names
// cut as the record holds them, the list entry following a rename, storing during operation.
#include "data/bahnug_tab.h"
#include "editor/page_crossing.h"
#include "page_round_trip.h"
#include "page_test_env.h"
#include "platform/layout_lock.h"
#include "symbols/bahnug.h"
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

// Types into the crossing page's widgets, clicks its buttons and then compares the places that
// must agree: the record table with its count, the symbols on the detail and overview views, the
// name list and the visible rows. A crossing has one zero-based number, which is its row in the
// list, its entry in BahnUGTab and its place in the symbol arrays. The page is filled when the tab
// is shown or a row is chosen, so tests prepare the table before that step. Messages pile up in
// prompter_ until cleared, and EditGeaendert tells whether input is waiting to be stored.
class CrossingPageTest : public PageTest {
protected:
    vedit::TCrossingPage& Page() { return Editor().CrossingPage(); }
    vedit::TFieldPage& F() { return Page().Fields(); }
    std::string Text(const char* control) { return F().Text(control); }
    void Type(const char* control, const std::string& text) { F().SetText(control, text); }
    QListWidget* List() { return Editor().liBahnUG; }
    void ClickNeu() { QTest::mouseClick(Page().btnBahnUGCreate, Qt::LeftButton); }
    void ClickStore() { QTest::mouseClick(Page().btnBahnUGedit, Qt::LeftButton); }
};

// A refusal must leave no trace, so after each one the count, the records, the symbols and the
// name list are all checked to be empty.
TEST_F(CrossingPageTest, NeuRefusesShortNamesADoubleAndAViewThatDoesNotExist) {
    ShowTab(QString::fromUtf8("Bahnübg."));
    EXPECT_EQ(Text("uBez"), "1A") << "the form's text at start";
    EXPECT_EQ(Text("ukm"), "1,00");
    // Each case is wrong in one thing: a one-character designation, a one-character area, then
    // names that are long enough but with overview 6, where 5 is the highest.
    struct Case {
        const char* bereich;
        const char* bez;
        const char* beru;
        const char* message;
    } cases[] = {
        {"10", "1", "1", "Ungültiger Wert oder Bezeichnungen ..."},
        {"1", "1A", "1", "Ungültiger Wert oder Bezeichnungen ..."},
        {"10", "1A", "6", "Fehler bei Bereichsprüfung"},
    };
    for (const Case& c : cases) {
        Type("uBereich", c.bereich);
        Type("uBez", c.bez);
        Type("uBeru", c.beru);
        prompter_.messages.clear();
        ClickNeu();
        EXPECT_EQ(prompter_.messages, Strings{c.message}) << c.bez << c.beru;
        EXPECT_EQ(AnzBahnUG, 0);
        EXPECT_EQ(BahnUGTab.Length(), 0);
        EXPECT_EQ(SymBahnUG.Length(), 0);
        EXPECT_EQ(NameList(EditorList::liBahnUG).Count(), 0);
    }
    // The last case left 10 and 1A in the fields, so putting back the overview alone shows that
    // the view was the only obstacle.
    Type("uBeru", "1");
    ClickNeu();
    ASSERT_EQ(AnzBahnUG, 1);
    EXPECT_EQ(Rows(List()), Strings{"10U1A"});
    prompter_.messages.clear();
    // The page still holds the names just used, so the same click now asks for 10U1A a second
    // time.
    ClickNeu();
    EXPECT_EQ(prompter_.messages, Strings{"Dieses Element gibt es bereits ..."});
    EXPECT_EQ(AnzBahnUG, 1);
}

// Neu takes only the names and the two views from the page. Whatever else was typed gives way to
// the defaults of a new record, in the table and on the page alike.
TEST_F(CrossingPageTest, NeuGivesTheDefaultsWhateverThePageShowed) {
    LoadFixture(); // crossings 10U1A and 10U2 on views 5
    ShowTab(QString::fromUtf8("Bahnübg."));
    ASSERT_EQ(Rows(List()), (Strings{"10U1A", "10U2"}));
    EXPECT_EQ(Text("uIndex"), "0");
    EXPECT_EQ(Text("uSicher"), "4");
    // These texts differ from what a new crossing gets, so one carried over by mistake shows up
    // below: uLen holds 99 here and must read 60 after Neu.
    for (auto [control, text] : {std::pair{"uLen", "99"},
                                 {"uLenM", "9"},
                                 {"uLenB", "98"},
                                 {"uMaster", "3"},
                                 {"ukm", "7,5"},
                                 {"uTyp", "16"},
                                 {"uBlock", "7"},
                                 {"uStatus", "2"},
                                 {"uAnr", "1"}}) {
        Type(control, text);
    }
    F().Flag("uAuto")->setChecked(true);
    // These four inputs survive: area 20 and designation 3B make the entry 20U3B, and the symbols
    // go to detail view 2 and overview 3.
    Type("uBereich", "20");
    Type("uBez", "3B");
    Type("uLupe", "2");
    Type("uBeru", "3");
    ClickNeu();
    EXPECT_TRUE(prompter_.messages.empty());
    ASSERT_EQ(AnzBahnUG, 3);
    EXPECT_EQ(Rows(List()), (Strings{"10U1A", "10U2", "20U3B"}));
    EXPECT_EQ(List()->currentRow(), 2);
    EXPECT_EQ(EditGeaendert, 0);
    EXPECT_TRUE(Page().btnBahnUGedit->isEnabled());
    // The page is filled again from the new record, whose number 2 is the zero-based place after
    // the two crossings of the fixture.
    const struct {
        const char* control;
        const char* text;
    } shown[] = {{"uIndex", "2"},  {"uLupe", "2"},  {"uBeru", "3"},   {"uLen", "60"},
                 {"uLenM", "20"},  {"uLenB", "50"}, {"uLenMB", "20"}, {"uMaster", "-1"},
                 {"ukm", "1,000"}, {"uTyp", "0"},   {"uBlock", "0"},  {"uStatus", "0"},
                 {"uAnr", "0"},    {"uAuto", "0"},  {"uPosX", "50"},  {"uBereich", "20"}};
    for (const auto& s : shown) {
        EXPECT_EQ(Text(s.control), s.text) << s.control;
    }
    const TvarexBahnUG& r = BahnUGTab[2];
    EXPECT_EQ(r.Index, 2);
    EXPECT_EQ(r.Master, -1);
    EXPECT_EQ(r.km, "1,000");
    EXPECT_EQ(r.Block, 0);
    EXPECT_EQ(r.Auto, 0);
    // One crossing has two symbols, one for each kind of view, and both must sit on the view that
    // was typed.
    EXPECT_EQ(SymBahnUG.At(2).Parent(), &windows_.lupen[2]);
    EXPECT_EQ(SymBahnUGB.At(2).Parent(), &windows_.berue[3]);
    EXPECT_EQ(SymBahnUG.At(2).Index, 2);
    EXPECT_EQ(SymBahnUG.At(2).Designation(), "20U3B");
    EXPECT_EQ(SymBahnUG.At(2).Top(), 50 - 42) << "placed from the record";
}

// Area and designation keep three characters each, so 1020 and 1ABC become 102 and 1AB. List entry
// and duplicate check must use the cut names, or a crossing could not be found again by the names
// in its record.
TEST_F(CrossingPageTest, NamesAreCutAsTheRecordHoldsThem) {
    ShowTab(QString::fromUtf8("Bahnübg."));
    Type("uBereich", "1020");
    Type("uBez", "1ABC");
    ClickNeu();
    ASSERT_EQ(AnzBahnUG, 1);
    EXPECT_EQ(BahnUGTab[0].Bereich, "102");
    EXPECT_EQ(BahnUGTab[0].Bez, "1AB");
    EXPECT_EQ(Rows(List()), Strings{"102U1AB"}) << "the entry by which the crossing is found";
    // Another name that the record would hold the same way is the same crossing.
    Type("uBez", "1ABD");
    prompter_.messages.clear();
    ClickNeu();
    EXPECT_EQ(prompter_.messages, Strings{"Dieses Element gibt es bereits ..."});
}

TEST_F(CrossingPageTest, AStoredRenameChangesTheListEntry) {
    LoadFixture();
    ShowTab(QString::fromUtf8("Bahnübg."));
    std::vector<int> generated;
    // Replaces the page's callback with a recorder, so the test sees for which crossing the
    // push-button rows are requested and how often.
    Page().uTasterTab = [&](int n) { generated.push_back(n); };
    ClickRow(List(), 1); // 10U2
    Type("uBez", "2X");
    Type("uTaster", "33");
    ClickStore();
    EXPECT_TRUE(prompter_.messages.empty());
    EXPECT_EQ(BahnUGTab[1].Bez, "2X");
    EXPECT_EQ(BahnUGTab[1].Taster, 33);
    EXPECT_EQ(generated, std::vector<int>{1}) << "the crossing's push-button rows";
    EXPECT_EQ(Rows(List()), (Strings{"10U1A", "10U2X"}));
    EXPECT_EQ(NameList(EditorList::liBahnUG).Find("10U2"), -1) << "the old name finds nothing";
    EXPECT_EQ(List()->currentRow(), 1);
    EXPECT_EQ(SymBahnUG.At(1).Designation(), "10U2X");

    // The name of another crossing is refused, and nothing is stored.
    Type("uBez", "1A");
    // A good value is typed next to the refused name. Taster staying at 33 proves that the name is
    // checked before any field is written.
    Type("uTaster", "44");
    prompter_.messages.clear();
    ClickStore();
    EXPECT_EQ(prompter_.messages, Strings{"Dieses Element gibt es bereits ..."});
    EXPECT_EQ(BahnUGTab[1].Bez, "2X");
    EXPECT_EQ(BahnUGTab[1].Taster, 33);
    EXPECT_EQ(Rows(List()), (Strings{"10U1A", "10U2X"}));
}

// The page was filled before the control thread changed the record, so its run-time texts are out
// of date when it stores. Only those the operator typed into may be written; writing all of them
// would put Sicher back from 0 to 4.
TEST_F(CrossingPageTest, StoringDuringOperationKeepsWhatTheControlThreadSet) {
    LoadFixture();
    ShowTab(QString::fromUtf8("Bahnübg."));
    ClickRow(List(), 0); // crossing 0: closed (4), route mark 1
    ASSERT_EQ(Text("uSicher"), "4");
    Type("uLedFrei", "12");
    Type("uLupe", "3");
    Type("uStatus", "6"); // a run-time field the operator changed

    // The writes come after the page was filled and, as the table is shared, under the layout
    // lock.
    std::thread control([] {
        LayoutGuard guard(LayoutLock());
        BahnUGTab[0].Sicher = 0;
        BahnUGTab[0].Anr = 1;
        BahnUGTab[0].Auto = 1;
        BahnUGTab[0].VorsBlk = 1;
        BahnUGTab[0].Status = 2;
    });
    // Joining before the click fixes the order as fill, change, store, so the result does not
    // depend on thread timing.
    control.join();

    ClickStore();
    const TvarexBahnUG& r = BahnUGTab[0];
    EXPECT_EQ(r.LedFrei, 12);
    // Both sides changed this field, the thread to 2 and the page to 6, and the typed value wins.
    EXPECT_EQ(r.Status, 6) << "changed on the page: stored";
    EXPECT_EQ(r.Sicher, 0);
    EXPECT_EQ(r.Anr, 1);
    EXPECT_EQ(r.Auto, 1);
    EXPECT_EQ(r.VorsBlk, 1);
    EXPECT_EQ(SymBahnUG.At(0).Parent(), &windows_.lupen[3]);
    EXPECT_EQ(SymBahnUG.At(0).Auto, 1) << "the symbol follows the record";
    EXPECT_EQ(Text("uSicher"), "0") << "the page shows what was stored";
    EXPECT_EQ(EditGeaendert, 0);
    // Storing again without a change moves no symbol.
    const std::size_t insertions = windows_.insertions.size();
    ClickStore();
    EXPECT_EQ(windows_.insertions.size(), insertions);
}

TEST_F(CrossingPageTest, ChoosingAnotherCrossingAsksAndNoKeepsTheInput) {
    LoadFixture();
    ShowTab(QString::fromUtf8("Bahnübg."));
    Type("uLedErr", "9");
    ASSERT_EQ(EditGeaendert, 1);
    // The answer is queued before the click because the question is asked while the click is being
    // handled.
    prompter_.answers.push_back(MsgResult::No);
    ClickRow(List(), 1);
    EXPECT_EQ(prompter_.messages,
              Strings{"Daten wurden noch nicht übernommen und gehen verloren! Weiter?"});
    // After No the selection must return to row 0, otherwise the list would point at one crossing
    // while the page still holds the input for another.
    EXPECT_EQ(List()->currentRow(), 0);
    EXPECT_EQ(Text("uLedErr"), "9");
    EXPECT_EQ(Text("uIndex"), "0");
    prompter_.answers.push_back(MsgResult::Yes);
    ClickRow(List(), 1);
    EXPECT_EQ(Text("uIndex"), "1");
    EXPECT_EQ(Text("uLedErr"), "0");
    EXPECT_EQ(EditGeaendert, 0);

    // "Alles schliessen": the cleared page, nothing to store.
    CloseAll();
    EXPECT_EQ(Text("uBez"), "");
    EXPECT_EQ(Text("ukm"), "1,000");
    EXPECT_FALSE(Page().btnBahnUGedit->isEnabled());
    // The button is disabled now, so the store is called directly: it reports false and answers
    // with a sound instead of a message.
    EXPECT_FALSE(Page().StorePage());
    EXPECT_EQ(player_.played, Strings{"abgw.wav"});
}

TEST_F(CrossingPageTest, EveryFieldGoesRoundThePageUnchanged) {
    LoadFixture();
    ShowTab(QString::fromUtf8("Bahnübg."));
    // The fixed seed gives the same records on each run, so a failing round can be repeated.
    std::mt19937 random(4711);
    for (int round = 0; round < 8; ++round) {
        TvarexBahnUG r;
        test::RandomRecord(r, F().Fields(), random);
        // Random values will not do here: the number must match the table entry, and the views
        // must exist (0 to 8 for details, 0 to 5 for overviews) or the store would be refused.
        r.Index = 1;
        r.Lupe = static_cast<std::int16_t>(random() % 9);
        r.Beru = static_cast<std::int16_t>(random() % 6);
        BahnUGTab[1] = r;
        // From the second round on row 1 is already current. Going through row 0 makes the next
        // click a real change of row, which fills the page from the new record.
        ClickRow(List(), 0);
        ClickRow(List(), 1);
        ClickStore();
        // The streamed text is evaluated only when the check fails, so front() is not reached
        // while the list is empty.
        EXPECT_TRUE(prompter_.messages.empty()) << round << ": " << prompter_.messages.front();
        EXPECT_EQ(std::memcmp(&r, &BahnUGTab[1], sizeof r), 0) << round;
        // Each stored field goes into its own member: changed behind the page, the record
        // takes the page's values again.
        test::ChangeStoredFields(BahnUGTab[1], F().Fields());
        ClickStore();
        EXPECT_EQ(std::memcmp(&r, &BahnUGTab[1], sizeof r), 0) << round;
    }
}

} // namespace
} // namespace varex
