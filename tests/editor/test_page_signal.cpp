// The signal page through its widgets: "Neu" and its refusals, the grid's names and indices,
// storing with and without a new name, storing while the control thread works, the round trip
// of the record and the aspect labels.
#include "data/layoutdefaults.h"
#include "data/signal_tab.h"
#include "data/sondertasten_tab.h"
#include "editor/page_signal.h"
#include "engine/command_list.h"
#include "page_test_env.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>

#include <cstring>
#include <random>
#include <thread>

namespace varex {
namespace {

using test::PageTest;
using Rows2 = std::vector<std::array<std::string, 2>>;

// Drives the signal page as an operator would, typing into fields and clicking buttons, then
// compares every place a signal lives in: its record in SignalTab, the count AnzSignale, its
// symbols on the detail view and the overview, and the grid with the name table behind it. "Neu"
// appends a record and its symbols, while storing writes the page back into the record shown.
// EditGeaendert tells whether typed input is pending. Questions are answered from a queue filled
// before the click that raises them. Except on an empty layout, a test loads its layout and shows
// the tab before it touches the page.
class SignalPageTest : public PageTest {
protected:
    // The aspect test leaves the command lists open, so they are closed here, before the base
    // class takes the environment down.
    void TearDown() override {
        CloseCommandLists();
        PageTest::TearDown();
    }
    vedit::TSignalPage& Page() { return Editor().SignalPage(); }
    vedit::TFieldPage& F() { return Page().Fields(); }
    std::string Text(const char* control) { return F().Text(control); }
    void Type(const char* control, const std::string& text) { F().SetText(control, text); }
    QTableWidget* Grid() { return Editor().xSignal; }
    void ClickNeu() { QTest::mouseClick(Page().btnSignalCreate, Qt::LeftButton); }
    void ClickStore() { QTest::mouseClick(Page().btnSignalEdit, Qt::LeftButton); }
    std::string StatusPanel0() {
        return Editor().findChild<QLabel*>("StatBar0")->text().toStdString();
    }
    // Only the area and the name are typed. Every other field keeps what it held, so a test sets
    // the view or the type before this call.
    void NewSignal(const char* bereich, const char* bez) {
        Type("sBereich", bereich);
        Type("sSignal", bez);
        ClickNeu();
    }
};

// Runs on an empty layout: the first "Neu" must succeed, so that the cases after it have a signal
// to collide with.
TEST_F(SignalPageTest, NeuRefusesAMissingNameANameThatExistsAndAViewThatDoesNot) {
    ShowTab("Signal");
    // The form's texts at start, where they differ from the cleared page.
    for (const auto& [control, text] : {std::pair{"sBlock", "1"},
                                        {"sLen", "20"},
                                        {"sLenB", "20"},
                                        {"sFstAuB", "0"},
                                        {"sFstAuHB", "0"},
                                        {"sFstAuM", "0"},
                                        {"sSignal", "A"},
                                        {"sVLink", "-1"}}) {
        EXPECT_EQ(Text(control), text) << control;
    }
    // The grid joins area and name, so "1" and "0A" appear as "10A", the text the duplicate case
    // below meets again.
    NewSignal("1", "0A");
    ASSERT_EQ(AnzSignale, 1);
    EXPECT_EQ(SignalTab[0].Bereich, "1");
    EXPECT_EQ(SignalTab[0].Bez, "0A");
    ASSERT_EQ(Rows(Grid()), (Rows2{{"10A", "000"}}));
    struct Case {
        const char* bereich;
        const char* bez;
        const char* beru;
        const char* message;
    } cases[] = {
        {"", "B", "1",
         "Bitte erst eine gültige Bezeichnung für den Bereich und das Signal "
         "eingeben!"},
        {"10", "", "1",
         "Bitte erst eine gültige Bezeichnung für den Bereich und das Signal "
         "eingeben!"},
        // area 10 with A names the same signal as area 1 with 0A
        {"10", "A", "1", "Fehler: Signal existiert bereits ..."},
        {"10", "B", "6", "Fehler bei Bereichsprüfung"},
    };
    // The first signal stays in place through all cases, and each refusal must leave table, count,
    // both symbol arrays and grid at that one signal. A symbol appended before the check failed
    // would shift the arrays against the table.
    for (const Case& c : cases) {
        // Typed anew for each case, so that the view number alone decides the last one: 6 is
        // refused, while 1 lets the name checks speak.
        Type("sBeru", c.beru);
        prompter_.messages.clear();
        NewSignal(c.bereich, c.bez);
        EXPECT_EQ(prompter_.messages, std::vector<std::string>{c.message}) << c.bereich << c.bez;
        EXPECT_EQ(AnzSignale, 1);
        EXPECT_EQ(SignalTab.Length(), 1);
        EXPECT_EQ(SymSignale.Length(), 1);
        EXPECT_EQ(SymSignaleB.Length(), 1);
        EXPECT_EQ(Rows(Grid()), (Rows2{{"10A", "000"}}));
    }
}

// Tells apart what "Neu" takes from the page and what it sets itself: the area, the name and
// detail view 3 are taken, while the typed block 7 and position 300 give way to 0 and 50.
TEST_F(SignalPageTest, NeuCreatesTheSignalOnItsViewsAndShowsItsRecord) {
    LoadFixture(); // signals 10A, 10B, 10C
    ShowTab("Signal");
    ASSERT_EQ(Rows(Grid()), (Rows2{{"10A", "000"}, {"10B", "001"}, {"10C", "002"}}));
    QTest::mouseClick(Page().btnSSig, Qt::LeftButton); // a grid sorted by name is not re-sorted
    Type("sLupe", "3");
    Type("sBeru", "2");
    Type("sTyp", "9");
    Type("sBlock", "7");
    Type("sPosX", "300");
    NewSignal("11", "N1");
    EXPECT_TRUE(prompter_.messages.empty());
    ASSERT_EQ(AnzSignale, 4);
    const TvarexSignal& r = SignalTab[3];
    EXPECT_EQ(r.Index, 3);
    EXPECT_EQ(r.Bereich, "11");
    EXPECT_EQ(r.Bez, "N1");
    EXPECT_EQ(r.Lupe, 3);
    EXPECT_EQ(r.Beru, 0) << "a signal of type 9 goes on overview 0";
    EXPECT_EQ(r.Typ, 0) << "the type is stored by Übernehmen";
    EXPECT_EQ(r.Block, 0);
    EXPECT_EQ((std::array<int, 6>{r.PosX, r.PosY, r.Len, r.PosXB, r.PosYB, r.LenB}),
              (std::array<int, 6>{50, 50, 30, 50, 50, 30}));
    // A new signal has no route and no link yet, which these fields hold as -1, since 0 is a valid
    // index in the signal table.
    EXPECT_EQ((std::array<int, 7>{r.FstZiel, r.FstStart, r.FstAuto, r.FstAuB, r.FstAuHB, r.FstAuM,
                                  r.VLink}),
              (std::array<int, 7>{-1, -1, -1, -1, -1, -1, -1}));
    // The two symbols have different parents, detail view 3 and overview 0. The overview follows
    // the record's corrected value and not the 2 that was typed.
    EXPECT_EQ(SymSignale.At(3).Parent(), &windows_.lupen[3]);
    EXPECT_EQ(SymSignaleB.At(3).Parent(), &windows_.berue[0]);
    EXPECT_EQ(SymSignale.At(3).Designation(), "11N1");
    EXPECT_EQ(SymSignale.At(3).Index, 3);
    const Rows2 rows{{"10A", "000"}, {"10B", "001"}, {"10C", "002"}, {"11N1", "003"}};
    EXPECT_EQ(Rows(Grid()), rows);
    // The widget and the name table behind it are compared with the same rows, as a row added to
    // one alone would make a lookup by name miss.
    EXPECT_EQ(test::GridRows(EditorGrid::xSignal), rows);
    EXPECT_EQ(NameGrid(EditorGrid::xSignal).IndexOf("11N1"), 3);
    EXPECT_EQ(Grid()->currentRow(), 3);
    // The page shows the new record, with nothing pending and no push-button row made.
    EXPECT_EQ(Text("sIndex"), "3");
    EXPECT_EQ(Text("sBeru"), "0");
    EXPECT_EQ(Text("sTyp"), "0");
    EXPECT_EQ(Text("sBlock"), "0");
    EXPECT_EQ(Text("sPosX"), "50");
    EXPECT_EQ(EditGeaendert, 0);
    EXPECT_TRUE(Page().btnSignalEdit->isEnabled());
    // The one row counted is the table's heading.
    EXPECT_EQ(Editor().TasterRowCount(), 1);
}

// Stores the same signal twice, first with its name kept and then with a new one, since only a new
// name may rebuild the grid and raise the warning about dependent routes.
TEST_F(SignalPageTest, StoringKeepsOrRebuildsTheGridAsTheNameChanged) {
    LoadFixture();
    ShowTab("Signal");
    ClickRow(Grid(), 1);
    ASSERT_EQ(Text("sIndex"), "1");
    // Some text has to stand in the panel first, or the check that storing clears it would pass
    // without any clearing.
    Editor().SetStatusPanel(0, "alt");

    // Same name: the grid stays as sorted, the panel is cleared; type 1 knows placement
    // variants 0 and 1 only.
    QTest::mouseClick(Page().btnSSig, Qt::LeftButton);
    Type("sBeru", "4");
    Type("sTyp", "1");
    Type("sPosGl", "5");
    ClickStore();
    EXPECT_TRUE(prompter_.messages.empty());
    EXPECT_EQ(SignalTab[1].Beru, 4);
    // The 5 does not fit type 1, so the record gets 0, but the page goes on showing the typed 5.
    // The second store types type 2, which accepts the same 5.
    EXPECT_EQ(SignalTab[1].PosGl, 0);
    EXPECT_EQ(Text("sPosGl"), "5");
    EXPECT_EQ(SymSignaleB.At(1).Parent(), &windows_.berue[4]);
    EXPECT_EQ(StatusPanel0(), "");
    EXPECT_EQ(EditGeaendert, 0);

    // A new name: the grid from the table in index order, the signal still shown, the warning.
    QTest::mouseClick(Page().btnSSig, Qt::LeftButton);
    Type("sSignal", "Z");
    Type("sTyp", "2");
    Type("sPosGl", "5");
    ClickStore();
    const Rows2 rows{{"10A", "000"}, {"10Z", "001"}, {"10C", "002"}};
    EXPECT_EQ(Rows(Grid()), rows);
    EXPECT_EQ(test::GridRows(EditorGrid::xSignal), rows);
    EXPECT_EQ(NameGrid(EditorGrid::xSignal).IndexOf("10Z"), 1);
    // The old name must be gone from the name table, or a lookup of 10B would still lead to the
    // renamed signal.
    EXPECT_EQ(NameGrid(EditorGrid::xSignal).Find("10B"), -1);
    EXPECT_EQ(Grid()->currentRow(), 1);
    EXPECT_EQ(SignalTab[1].PosGl, 5);
    EXPECT_EQ(SymSignale.At(1).Designation(), "10Z");
    EXPECT_EQ(Text("sSignal"), "Z");
    EXPECT_EQ(StatusPanel0(), "ACHTUNG - Abhängige Fst. anpassen !!!");
    EXPECT_EQ(EditGeaendert, 0);
}

// Needs more than 100 signals, because only index 100 brings a third digit. As plain text "10" and
// "100" would sort before "7", whereas "007", "010" and "100" sort as their numbers do.
TEST_F(SignalPageTest, IndicesAreWrittenWithThreeDigitsSoThatTheirOrderIsNumeric) {
    test::EmptyLayout();
    for (int i = 0; i < 100; ++i) {
        TvarexSignal& s = SignalTab.Append();
        InitSignalNew(s, static_cast<std::int16_t>(i));
        s.Lupe = 1;
        s.Beru = 1;
        s.Bereich = "20";
        s.Bez = IntToStr(i);
    }
    // The records are appended directly and not by "Neu", so the count, the symbols and the name
    // tables have to be brought up to date by hand before the page is used.
    AnzSignale = 100;
    CreateAllSymbols(windows_);
    Editor().ShowNameTables();
    ShowTab("Signal");
    NewSignal("10", "X"); // index 100
    ASSERT_EQ(AnzSignale, 101);
    // The new signal is added at the end, although 10X comes before every name in area 20. Only
    // the sort button moves it to the top.
    EXPECT_EQ(Rows(Grid())[100], (std::array<std::string, 2>{"10X", "100"}));
    // Renaming 7 rebuilds the grid: by name, then by index.
    ClickRow(Grid(), 7);
    Type("sSignal", "Y");
    ClickStore();
    ASSERT_EQ(Grid()->rowCount(), 101);
    EXPECT_EQ(Rows(Grid())[7], (std::array<std::string, 2>{"20Y", "007"}));
    QTest::mouseClick(Page().btnSSig, Qt::LeftButton);
    EXPECT_EQ(Rows(Grid())[0], (std::array<std::string, 2>{"10X", "100"}));
    // Sorting moves the rows under the selection. The signal shown must stay 7, and the current
    // row must follow it to wherever 007 now stands.
    EXPECT_EQ(Text("sIndex"), "7");
    EXPECT_EQ(Grid()->item(Grid()->currentRow(), 1)->text(), "007");
    QTest::mouseClick(Page().btnSIdx, Qt::LeftButton);
    const Rows2 rows = Rows(Grid());
    EXPECT_EQ(rows[7][1], "007");
    EXPECT_EQ(rows[10][1], "010");
    EXPECT_EQ(rows[100][1], "100");
    EXPECT_EQ(Grid()->currentRow(), 7);
}

// Storing merges two writers. A run-time field the operator left alone keeps the control thread's
// value, as Status does with 5, and one changed on the page wins, as Wert does with 2 over the
// thread's 1.
TEST_F(SignalPageTest, StoringDuringOperationKeepsWhatTheControlThreadSet) {
    LoadFixture();
    ShowTab("Signal");
    ClickRow(Grid(), 1);
    ASSERT_EQ(Text("sStatus"), "2");
    Type("sBlock", "7");
    Type("sWert", "2"); // a run-time field the operator changed
    // The thread writes under the layout lock, after the page has shown the record and before it
    // is stored. The guard frees the lock when the thread's function ends, and the join makes the
    // order the same in every run.
    std::thread control([] {
        LayoutGuard guard(LayoutLock());
        TvarexSignal& s = SignalTab[1];
        s.Status = 5;
        s.Wert = 1;
        s.WertV = 2;
        s.Auto = 1;
        s.Zs1M = 1;
        s.Zs7M = 2;
        s.FstZiel = 3;
        s.FstStart = 4;
        s.FuM = 1;
        s.FuMb = 1;
        s.SpM = 1;
        s.Marke = 0;
    });
    control.join();
    ClickStore();
    const TvarexSignal& s = SignalTab[1];
    EXPECT_EQ(s.Block, 7);
    EXPECT_EQ(s.Wert, 2);
    EXPECT_EQ(
        (std::array<int, 7>{s.Status, s.WertV, s.Auto, s.Zs1M, s.Zs7M, s.FstZiel, s.FstStart}),
        (std::array<int, 7>{5, 2, 1, 1, 2, 3, 4}));
    EXPECT_EQ((std::array<int, 4>{s.FuM, s.FuMb, s.SpM, s.Marke}),
              (std::array<int, 4>{1, 1, 1, 0}));
    // Typing into run-time fields does not mark the page.
    EditGeaendert = 0;
    Type("sAuto", "2");
    Type("sFstZiel", "7");
    QTest::mouseClick(F().Flag("sMarke"), Qt::LeftButton);
    EXPECT_EQ(EditGeaendert, 0);
}

// Random records show fields that are swapped, cut short or dropped, which records full of zeros
// would hide.
TEST_F(SignalPageTest, EveryFieldGoesRoundThePageUnchanged) {
    LoadFixture();
    ShowTab("Signal");
    // The fixed seed gives the same eight records in every run, so a failure can be repeated by
    // its round number.
    std::mt19937 random(1120);
    for (int round = 0; round < 8; ++round) {
        TvarexSignal r;
        auto* bytes = reinterpret_cast<unsigned char*>(&r);
        // All bytes are filled, also those behind the end of the short strings, so that the
        // comparison notices a store that touches them.
        for (std::size_t i = 0; i < sizeof r; ++i) {
            bytes[i] = static_cast<unsigned char>(random());
        }
        // From here on the members that cannot take just any value are put back into range: the
        // index must match the slot, the views must exist, and flags are 0 or 1.
        r.Index = 2;
        r.Lupe = static_cast<std::int16_t>(random() % 9);
        r.Beru = static_cast<std::int16_t>(random() % 6);
        // Runs from 2 to 9 and so leaves out type 1, for which storing would replace most random
        // PosGl values by 0.
        r.Typ = static_cast<std::int16_t>(2 + round);
        for (std::uint8_t* flag : {&r.FuM, &r.FuMb, &r.SpM, &r.VsHp, &r.Marke}) {
            *flag = static_cast<std::uint8_t>(random() & 1);
        }
        // A random length byte could claim up to 255 characters. The remainders keep the area at 0
        // to 3 and the name at 0 to 6.
        r.Bereich.len = static_cast<std::uint8_t>(random() % 4);
        r.Bez.len = static_cast<std::uint8_t>(random() % 7);
        SignalTab[2] = r;
        // The record was replaced behind the page, so another row is clicked first. Signal 2 may
        // already be the one shown, and the page has to read it afresh.
        ClickRow(Grid(), 0);
        ClickRow(Grid(), 2);
        ASSERT_EQ(Text("sIndex"), "2");
        ClickStore();
        // The streamed text is evaluated only when the check fails, so front() is never called on
        // an empty list.
        EXPECT_TRUE(prompter_.messages.empty()) << round << ": " << prompter_.messages.front();
        EXPECT_EQ(std::memcmp(&r, &SignalTab[2], sizeof r), 0) << round;
        EXPECT_EQ(EditGeaendert, 0);

        // Every stored field goes into its own member: changed behind the page, the record
        // takes the page's values again (the run-time fields excepted).
        TvarexSignal& changed = SignalTab[2];
        // The XOR changes both bytes of each value and can never give the old value back: 50
        // becomes 359. A field the store forgets, or writes into its neighbour, therefore shows up
        // in the comparison.
        for (std::int16_t* f :
             {&changed.Block,  &changed.Taster,  &changed.LHp0,   &changed.LHp1,  &changed.LHp2,
              &changed.LSh0,   &changed.LSh1,    &changed.LVrRO,  &changed.LVrRU, &changed.LVrLO,
              &changed.LVrLU,  &changed.PHp0,    &changed.PHp1,   &changed.PHp2,  &changed.PSh0,
              &changed.PSh1,   &changed.PVr0,    &changed.PVr1,   &changed.FHp0,  &changed.FHp1,
              &changed.FHp2,   &changed.FSh0,    &changed.FSh1,   &changed.FVr0,  &changed.FVr1,
              &changed.FVr2,   &changed.SBET,    &changed.SBRT,   &changed.PAuto, &changed.PFuM,
              &changed.PsSpM,  &changed.PosX,    &changed.PosY,   &changed.Len,   &changed.PosXB,
              &changed.PosYB,  &changed.LenB,    &changed.PosGl,  &changed.Farbe, &changed.FstAuto,
              &changed.FstAuB, &changed.FstAuHB, &changed.FstAuM, &changed.VLink}) {
            *f = static_cast<std::int16_t>(*f ^ 0x155);
        }
        changed.Typ = static_cast<std::int16_t>(changed.Typ ^ 0x100);
        // Stepping with a remainder changes the view but keeps it in range: 8 goes to 0 here, and
        // 5 goes to 0 for the overview.
        changed.Lupe = static_cast<std::int16_t>((changed.Lupe + 1) % 9);
        changed.Beru = static_cast<std::int16_t>((changed.Beru + 1) % 6);
        changed.VsHp = static_cast<std::uint8_t>(changed.VsHp ^ 1);
        ClickStore();
        EXPECT_EQ(std::memcmp(&r, &SignalTab[2], sizeof r), 0) << round;
    }
}

TEST_F(SignalPageTest, TheAspectLabelsQueueTheAspectOfTheSignalShown) {
    LoadFixture();
    ShowTab("Signal");
    ClickRow(Grid(), 1);
    ASSERT_EQ(Text("sIndex"), "1");
    const char* texts[] = {"Hp0", "Hp1", "Hp2", "Sh0", "Sh1", "Vr li ob", "Vr re ob", "Vr li un"};
    for (std::size_t code = 0; code < 8; ++code) {
        QLabel* label = Page().aspectLabels[code];
        ASSERT_EQ(label->text().toStdString(), texts[code]);
        EXPECT_EQ(label->cursor().shape(), Qt::PointingHandCursor);
        // The lists are closed at the start of each round, so every label is tried with operation
        // off and then on, and the command of the round before is gone.
        CloseCommandLists();
        QTest::mouseClick(label, Qt::LeftButton);
        EXPECT_EQ(CommandList.Count(), 0) << "operation off: nothing queued";
        OpenCommandLists();
        QTest::mouseClick(label, Qt::LeftButton);
        // The code, which is the label's place in the array, stands in the middle of the command:
        // "Hp1" with code 1 gives "3011".
        EXPECT_EQ(CommandList.Items(), std::vector<std::string>{"30" + IntToStr(code) + "1"});
    }
    OpenCommandLists();
    ASSERT_EQ(Page().lbVr3->text(), "Vr re un");
    // This label stands outside the array of eight and queues nothing, even with the lists open.
    QTest::mouseClick(Page().lbVr3, Qt::LeftButton);
    EXPECT_EQ(CommandList.Count(), 0);
    EXPECT_TRUE(player_.played.empty());

    // A signal that is gone is not asked for an aspect.
    CloseAll();
    QTest::mouseClick(Page().aspectLabels[1], Qt::LeftButton);
    EXPECT_EQ(CommandList.Count(), 0);
    EXPECT_EQ(player_.played, std::vector<std::string>{"abgw.wav"});
}

// The answer goes into the queue before the click, because the question is asked while the click
// is handled. No must bring back both the selection and the typed text, and Yes drops the text
// without storing it.
TEST_F(SignalPageTest, AnotherRowIsShownOnlyAfterTheQuestion) {
    ShowTab("Signal");
    QTest::mouseClick(Grid()->viewport(), Qt::LeftButton);
    EXPECT_EQ(Text("sBereich"), "10") << "an empty grid shows nothing";
    CloseAll();
    LoadFixture();
    ShowTab("Signal");
    ClickRow(Grid(), 0);
    Type("sTaster", "12");
    prompter_.answers.push_back(MsgResult::No);
    ClickRow(Grid(), 2);
    EXPECT_EQ(prompter_.messages.back(),
              "Daten wurden noch nicht übernommen und gehen verloren! Weiter?");
    EXPECT_EQ(Grid()->currentRow(), 0);
    EXPECT_EQ(Text("sTaster"), "12");
    prompter_.answers.push_back(MsgResult::Yes);
    ClickRow(Grid(), 2);
    EXPECT_EQ(Text("sIndex"), "2");
    EXPECT_EQ(Text("sTaster"), "0");
    // The 12 typed for signal 0 was discarded, so its record still holds 0.
    EXPECT_EQ(SignalTab[0].Taster, 0);
    EXPECT_EQ(EditGeaendert, 0);

    // A stored signal with a button gets its push-button rows.
    SondertastenTab.SetLength(2);
    AnzSondertasten = 2;
    SondertastenTab[1].Bez = "FHT";
    SondertastenTab[1].Num = 900;
    Type("sTaster", "12");
    ClickStore();
    ASSERT_EQ(Editor().TasterRowCount(), 2);
    // The key is both button numbers with four digits each, 12 and 900, and the command names the
    // signal in row 2, 10C.
    EXPECT_EQ(Editor().TasterKey(1), "00120900");
    EXPECT_EQ(Editor().TasterCommand(1), "BHA,10C");
}

} // namespace
} // namespace varex
