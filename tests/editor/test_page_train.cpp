// The train page through its widgets: "Neu" choosing a number, the list entry replaced or put
// in number order, the speeds shown divided by 10, the properties stored during operation,
// the renumbering, the operating-hours counter and the photograph.
#include "controls/numedit.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/zug_tab.h"
#include "editor/page_train.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "page_round_trip.h"
#include "page_test_env.h"
#include "platform/layout_lock.h"
#include "support/recording_sink.h"

#include <QAction>
#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <random>
#include <thread>

namespace varex {
namespace {

using test::PageTest;
using Strings = std::vector<std::string>;

// Helpers that drive the train page. Those taking an answer queue it before they act, because the
// input box is opened and answered during the click or menu call itself; an answer of nullopt
// stands for Cancel.
class TrainPageTest : public PageTest {
protected:
    // These globals outlive the fixture object. TearDown also runs after a failed ASSERT, so a
    // test that stops early cannot hand a running operation, the photo option or a cab train on to
    // the next one.
    void TearDown() override {
        RunCount = 0;
        FotosEin = 0;
        CabTrain = 0;
        PageTest::TearDown();
    }
    vedit::TTrainPage& Page() { return Editor().TrainPage(); }
    vedit::TFieldPage& F() { return Page().Fields(); }
    std::string Text(const char* control) { return F().Text(control); }
    void Type(const char* control, const std::string& text) { F().SetText(control, text); }
    QListWidget* List() { return Editor().liZug; }
    void ClickNeu(std::optional<std::string> answer) {
        prompter_.inputs.push_back(std::move(answer));
        QTest::mouseClick(Page().btnZugCreate, Qt::LeftButton);
    }
    void ClickStore() { QTest::mouseClick(Page().btnZugEdit, Qt::LeftButton); }
    // Calls the handler for leaving the number field directly, so showing a train does not depend
    // on the window being active and receiving focus changes.
    void ShowTrain(int n) {
        Page().zNum->SetText(std::to_string(n));
        Page().zNumExit();
    }
    void Renumber(std::optional<std::string> answer) {
        prompter_.inputs.push_back(std::move(answer));
        Page().nmuZNr->trigger();
    }
    void SetCounter(std::optional<std::string> answer) {
        prompter_.inputs.push_back(std::move(answer));
        Page().mnuZbSet->trigger();
    }
};

TEST_F(TrainPageTest, NeuChoosesANumberAndListsItOnce) {
    LoadFixture(); // train 5 "ICE"
    ShowTab("Zug");
    ASSERT_EQ(Rows(List()), Strings{"005  ICE"});
    EXPECT_EQ(Text("zName"), "ICE");
    struct Refusal {
        std::optional<std::string> answer;
        const char* message; // "" none
    } refusals[] = {
        {"0", "Falsche oder unzulässige Zugnummer"},
        {"401", "Falsche oder unzulässige Zugnummer"},
        {"x7", "'x7' ist kein gültiger ganzzahliger Wert"},
        {std::nullopt, ""},
        {"", ""},
    };
    // 0 and 401 are refused as train numbers and x7 as a number at all, while Cancel and an empty
    // answer end without a message. In each case the page must stay on train 5.
    for (const Refusal& r : refusals) {
        prompter_.messages.clear();
        ClickNeu(r.answer);
        EXPECT_EQ(prompter_.queries.back(),
                  "Neue Zugnummer anlegen|Welche Zug-Nummer soll zugeordnet werden?");
        EXPECT_EQ(prompter_.messages, *r.message == '\0' ? Strings{} : Strings{r.message});
        EXPECT_EQ(Rows(List()), Strings{"005  ICE"});
        EXPECT_EQ(Page().zNum->Text(), "5");
    }

    // An unused number: its empty record, the name preset, an entry without a name.
    ClickNeu("7");
    EXPECT_EQ(Page().zNum->Text(), "7");
    EXPECT_EQ(Text("zName"), "Name");
    EXPECT_EQ(EditGeaendert, 1) << "the preset name marks the page";
    EXPECT_TRUE(ZugTab[7].Name.empty()) << "nothing stored before Übernehmen";
    EXPECT_EQ(Rows(List()), (Strings{"005  ICE", "007  "}));
    EXPECT_EQ(List()->currentRow(), 1);

    // A listed number keeps its one entry.
    EditGeaendert = 0;
    for (const char* again : {"007", "5"}) {
        ClickNeu(again);
        EXPECT_EQ(Rows(List()), (Strings{"005  ICE", "007  "})) << again;
    }
    EXPECT_EQ(Text("zName"), "ICE");
    EXPECT_EQ(List()->currentRow(), 0);
}

TEST_F(TrainPageTest, StoringPutsTheEntryInNumberOrderAndTheSpeedsTimesTen) {
    LoadFixture();
    ShowTab("Zug");
    ClickNeu("7");
    Type("zName", "Lok 7");
    Type("zNrFpl", "4711");
    // Max and Min are stored times 10, so 35 becomes 350 and 3 becomes 30; zVRk is stored as
    // typed.
    Type("zMax", "35");
    Type("zMin", "3");
    Type("zVRk", "-30");
    ClickStore();
    EXPECT_TRUE(prompter_.messages.empty());
    const TvarexZug& z = ZugTab[7];
    EXPECT_EQ(z.Name, "Lok 7");
    EXPECT_EQ(z.NrFpl, "4711");
    EXPECT_EQ(z.NrFplAlt, "4711");
    EXPECT_EQ(z.Max, 350);
    EXPECT_EQ(z.Min, 30);
    EXPECT_EQ(z.VRk, -30);
    EXPECT_EQ(EditGeaendert, 0);
    EXPECT_EQ(Rows(List()), (Strings{"005  ICE", "007  Lok 7"}));

    // A stored speed of 205 shows as 20; a speed whose tenfold does not fit is refused.
    ZugTab[9].Min = 205;
    ShowTrain(9);
    EXPECT_EQ(Text("zMin"), "20");
    // Times 10 this is 33000, more than the 32767 a signed 16-bit number can hold; the old 1200
    // must survive.
    Type("zMax", "3300");
    ClickStore();
    EXPECT_EQ(prompter_.messages, Strings{"Fehler bei Bereichsprüfung"});
    EXPECT_EQ(ZugTab[9].Max, 1200);

    // Trains not listed: before the first greater number, or at the end.
    for (auto [n, name] : {std::pair{300, "Z300"}, {2, "Zwei"}, {6, "Sechs"}}) {
        // 300 meets no greater number and goes to the end, 2 goes before 5, and 6 goes before 7.
        // Train 6 is stored last, which makes row 2 the current one.
        ShowTrain(n);
        Type("zName", name);
        ClickStore();
    }
    EXPECT_EQ(Rows(List()),
              (Strings{"002  Zwei", "005  ICE", "006  Sechs", "007  Lok 7", "300  Z300"}));
    EXPECT_EQ(List()->currentRow(), 2);
    // A train whose name is emptied is no longer listed.
    Type("zName", "");
    // Neu lists a number even without a name, but storing an empty name takes the entry out.
    ClickStore();
    EXPECT_EQ(Rows(List()), (Strings{"002  Zwei", "005  ICE", "007  Lok 7", "300  Z300"}));
}

TEST_F(TrainPageTest, StoringKeepsWhatTheControlThreadSetAndRefusesABadCell) {
    LoadFixture();
    ShowTab("Zug");
    ShowTrain(5);
    ASSERT_EQ(Text("zVist"), "4");
    ASSERT_TRUE(F().Flag("zbRng")->isChecked());
    Type("zOrt", "3");                        // typed: stored
    // Grid rows count from 0 and the arrays are used from 1, so row 0 is Block[1] and row 19 is
    // Korr[20].
    Page().zBlock->item(0, 0)->setText("12"); // typed: stored
    Page().zKorr->item(19, 0)->setText("-2"); // a row the grid does not show
    Type("zSch", "40");

    // A second thread changes the record under the layout lock while the page still shows the old
    // values; it is joined before the store, so the order is fixed. A store that wrote back every
    // field shown would undo these changes.
    std::thread control([] {
        LayoutGuard guard(LayoutLock());
        ZugTab[5].Vist = 990;
        ZugTab[5].Block[2] = 4;
        ZugTab[5].bRng = 0;
        ZugTab[5].Betr = 77;
    });
    control.join();

    // A cell that is no number stores nothing.
    Page().zStr->item(4, 0)->setText("x");
    ClickStore();
    EXPECT_EQ(prompter_.messages, Strings{"'x' ist kein gültiger ganzzahliger Wert"});
    // The 40 typed for Sch is valid but must not go in alone: one bad cell holds back the whole
    // page.
    EXPECT_EQ(ZugTab[5].Sch, 30);
    EXPECT_EQ(ZugTab[5].Ort, 0);

    Page().zStr->item(4, 0)->setText("-1");
    prompter_.messages.clear();
    ClickStore();
    EXPECT_TRUE(prompter_.messages.empty());
    const TvarexZug& z = ZugTab[5];
    EXPECT_EQ(z.Sch, 40);
    EXPECT_EQ(z.Ort, 3);
    EXPECT_EQ(z.Block[1], 12);
    EXPECT_EQ(z.Korr[20], -2);
    // Block[2], Vist and bRng were not typed, so they keep what the thread set, although Block[1]
    // from the same grid was stored.
    EXPECT_EQ(z.Block[2], 4);
    EXPECT_EQ(z.Vist, 990);
    EXPECT_EQ(z.bRng, 0);
    EXPECT_EQ(z.Betr, 77) << "the counter is not the page's to store";
    EXPECT_EQ(Text("zVist"), "99") << "the page shows what was stored";
}

TEST_F(TrainPageTest, DuringOperationOnlyThePropertiesAreStored) {
    LoadFixture();
    ShowTab("Zug");
    ShowTrain(5);
    Editor().SetOperationLocked(true);
    EXPECT_FALSE(Page().btnZugEdit->isEnabled());
    EXPECT_FALSE(Page().btnZugCreate->isEnabled());
    EXPECT_FALSE(Page().lBetrStd->isEnabled());
    EXPECT_TRUE(Page().btnZugEig->isEnabled());

    Type("zName", "ICE 2");
    Type("zMax", "90");
    Type("zSB1sig", "3");
    Type("zVist", "7"); // run-time: not a property
    F().Flag("zbKU")->setChecked(true);
    // The page is now out of date in Vist and Ort; storing the properties must overwrite neither
    // with an old or a typed value.
    std::thread control([] {
        LayoutGuard guard(LayoutLock());
        ZugTab[5].Vist = 80;
        ZugTab[5].Ort = 7;
    });
    control.join();

    QTest::mouseClick(Page().btnZugEig, Qt::LeftButton);
    EXPECT_TRUE(prompter_.messages.empty());
    const TvarexZug& z = ZugTab[5];
    EXPECT_EQ(z.Name, "ICE 2");
    EXPECT_EQ(z.Max, 900);
    EXPECT_EQ(z.SB1sig, 3);
    EXPECT_EQ(z.bKU, 1);
    EXPECT_EQ(z.Vist, 80);
    EXPECT_EQ(z.Ort, 7);
    EXPECT_EQ(EditGeaendert, 0);
    EXPECT_EQ(Rows(List()), Strings{"005  ICE 2"});

    // The whole page is not stored while operation runs, whichever way it is asked.
    RunCount = 1;
    Type("zVist", "7");
    // Called directly because the button is still disabled and a click would not reach the store.
    EXPECT_FALSE(Page().StorePage());
    EXPECT_EQ(ZugTab[5].Vist, 80);
    RunCount = 0;

    Editor().SetOperationLocked(false);
    EXPECT_TRUE(Page().btnZugEdit->isEnabled());
    EXPECT_TRUE(Page().lBetrStd->isEnabled());
}

TEST_F(TrainPageTest, RenumberingMovesTheTrainAndItsBlock) {
    // Symbols and lists are built by hand here, after the records are set, so that train 12 is in
    // the list from the start.
    test::FixtureLayout(); // train 5 "ICE" in block 7
    ZugTab[5].Ort = 7;
    ZugTab[5].A = 3;
    ZugTab[5].Betr = 100;
    ZugTab[5].NrFplAlt = "ALT";
    BlockTab[7].ZugVor = 5;
    ZugTab[12].Name = "X";
    CreateAllSymbols(windows_);
    Editor().ShowNameTables();
    ShowTab("Zug");
    ASSERT_EQ(Rows(List()), (Strings{"005  ICE", "012  X"}));
    ShowTrain(5);
    // The list's selection on another train: the entry of the train shown is the one moved.
    {
        // With signals blocked the row changes without the page switching to train 12, so list and
        // page disagree on purpose. The braces end the blocking before the renumbering.
        const QSignalBlocker quiet(List());
        List()->setCurrentRow(1);
    }

    // 12 belongs to another train and 5 to the shown train itself; both count as taken. A refusal
    // leaves train and block as they were.
    for (auto [answer, message] : {std::pair{"12", "Zugnummer ist bereits belegt, Übertragung "
                                                   "nicht möglich"},
                                   {"5", "Zugnummer ist bereits belegt, Übertragung nicht möglich"},
                                   {"401", "Falsche oder unzulässige Zugnummer"}}) {
        prompter_.messages.clear();
        Renumber(answer);
        EXPECT_EQ(prompter_.messages, Strings{message}) << answer;
        EXPECT_EQ(ZugTab[5].Name, "ICE");
        EXPECT_EQ(BlockTab[7].Zug, 5);
    }
    EXPECT_EQ(prompter_.queries.back(),
              "Neue Zugnummer zuordnen|ACTUNG! Alle Züge müssen in einem Block stehen!!! Neue "
              "Zug-Nummer für aktuellen Datensatz?");

    prompter_.messages.clear();
    prompter_.answers.push_back(MsgResult::No);
    Renumber("9");
    EXPECT_EQ(prompter_.messages,
              Strings{"Sollen die Zugeigenschaften zurückgesetzt werden ... ?"});
    // The record moves to 9 with its name, place and counter but takes the new number, and both
    // references in block 7, Zug and ZugVor, change from 5 to 9.
    const TvarexZug& t = ZugTab[9];
    EXPECT_EQ(t.Num, 9);
    EXPECT_EQ(t.Name, "ICE");
    EXPECT_EQ(t.Ort, 7);
    EXPECT_EQ(t.Betr, 100);
    EXPECT_EQ(BlockTab[7].Zug, 9);
    EXPECT_EQ(BlockTab[7].ZugVor, 9);
    // What stays under 5 has neither a name nor an NrFpl. Even with No, Ort, bHalt, bRng, SB1sig
    // and Str[1] are set back, while Betr and NrFplAlt stay.
    const TvarexZug& o = ZugTab[5];
    EXPECT_TRUE(o.Name.empty());
    EXPECT_TRUE(o.NrFpl.empty());
    EXPECT_EQ(o.NrFplAlt, "ALT");
    EXPECT_EQ(o.Num, 5);
    EXPECT_EQ(o.A, 3) << "No keeps the properties";
    EXPECT_EQ(o.Betr, 100);
    EXPECT_EQ(o.Ort, 0);
    EXPECT_EQ(o.bHalt, 1);
    EXPECT_EQ(o.bRng, 0);
    EXPECT_EQ(o.SB1sig, -1);
    EXPECT_EQ(o.Str[1], -1);
    EXPECT_EQ(Rows(List()), (Strings{"009  ICE", "012  X"}));
    EXPECT_EQ(Page().zNum->Text(), "9");
    EXPECT_EQ(List()->currentRow(), 0);

    // Back to 5, with the properties of 9 reset.
    prompter_.answers.push_back(MsgResult::Yes);
    // 5 was refused above while the train held it; now its name is empty and it is accepted. With
    // Yes the record left under 9 gets a Max of 800 and a counter of 0.
    Renumber("5");
    EXPECT_EQ(ZugTab[5].Name, "ICE");
    EXPECT_EQ(ZugTab[9].A, 10);
    EXPECT_EQ(ZugTab[9].Max, 800);
    EXPECT_EQ(ZugTab[9].Betr, 0);
    EXPECT_EQ(Rows(List()), (Strings{"005  ICE", "012  X"}));

    // Not while operation runs, nor from another tab: nothing is asked, the operator is told why.
    RunCount = 1;
    const std::size_t asked = prompter_.queries.size();
    prompter_.messages.clear();
    // Triggered without queuing an answer, since no input box may open; the unchanged number of
    // queries shows that none did.
    Page().nmuZNr->trigger();
    RunCount = 0;
    ShowTab("Block");
    Page().nmuZNr->trigger();
    EXPECT_EQ(prompter_.queries.size(), asked);
    EXPECT_EQ(prompter_.messages,
              (Strings{"Nicht möglich, solange der Zugbetrieb aktiv ist!",
                       "Zugnummer wechseln: zuerst die Seite \"Zug\" mit dem Zug öffnen."}));
}

TEST_F(TrainPageTest, TheCounterIsSetInMinutesAndKeptOnCancel) {
    LoadFixture();
    ZugTab[5].Betr = 3725;
    ShowTab("Zug");
    ShowTrain(5);
    // 3725 seconds are 1 hour, 2 minutes and 5 seconds.
    EXPECT_EQ(Page().zBetr->Text(), "1:02:05");

    // 90 minutes times 60 are 5400 seconds, shown as 1:30:00.
    SetCounter("90");
    EXPECT_EQ(prompter_.queries.back(), "Betriebsstunden setzten|Eingabe in Minuten");
    EXPECT_EQ(ZugTab[5].Betr, 5400);
    EXPECT_EQ(Page().zBetr->Text(), "1:30:00");

    struct Case {
        std::optional<std::string> answer;
        const char* message;
    } kept[] = {
        {std::nullopt, ""},
        {"abc", "'abc' ist kein gültiger ganzzahliger Wert"},
        {"40000000", "Fehler bei Bereichsprüfung"},
        {"-1", "Fehler bei Bereichsprüfung"},
    };
    // 40000000 minutes would be 2400000000 seconds, beyond the 2147483647 of a signed 32-bit
    // number, and a negative time is refused too. The counter keeps its 5400 seconds.
    for (const Case& c : kept) {
        prompter_.messages.clear();
        SetCounter(c.answer);
        EXPECT_EQ(prompter_.messages, *c.message == '\0' ? Strings{} : Strings{c.message});
        EXPECT_EQ(ZugTab[5].Betr, 5400) << c.answer.value_or("Abbrechen");
    }

    prompter_.messages.clear();
    prompter_.answers.push_back(MsgResult::No);
    Page().mnuZbReset->trigger();
    EXPECT_EQ(prompter_.messages, Strings{"Soll der Betriebsstundenzähler auf Null setzt werden?"});
    EXPECT_EQ(ZugTab[5].Betr, 5400);
    prompter_.answers.push_back(MsgResult::Yes);
    Page().mnuZbReset->trigger();
    EXPECT_EQ(ZugTab[5].Betr, 0);
    EXPECT_EQ(Page().zBetr->Text(), "0:00:00");
}

TEST_F(TrainPageTest, TheListShowsTheTrainsPhotographAndHidingGivesItBack) {
    test::RecordingSink sink;
    test::ScopedSink installed(sink);
    LoadFixture();
    ZugTab[12].Name = "X";
    {
        LayoutGuard guard(LayoutLock());
        NameList(EditorList::liZug).Add("012  X");
    }
    Editor().ShowNameList(EditorList::liZug);
    std::filesystem::create_directories(dir_ / "Fotos");
    // The file name carries the number without leading zeros. Only the path is checked, so three
    // letters serve as a picture; train 12 gets no file.
    std::ofstream(dir_ / "Fotos" / "Z5.jpg") << "jpg";
    ShowTab("Zug");

    ClickRow(List(), 1);
    const Strings calls = sink.Calls();
    EXPECT_EQ(std::count_if(calls.begin(), calls.end(),
                            [](const std::string& c) { return c.starts_with("iFoto"); }),
              0)
        << "without the photo option nothing is shown";
    FotosEin = 1;
    ClickRow(List(), 0);
    EXPECT_EQ(sink.State("iFoto photo"), (dir_ / "Fotos" / "Z5.jpg").string());
    ClickRow(List(), 1);
    EXPECT_TRUE(sink.Has("iFoto photo=")) << "no file: the photo box emptied";
    // Leaving the tab: the photograph of the cab's train again.
    CabTrain = 5;
    // Hiding the page hands the photo box back to the cab: it last stood empty for train 12 and
    // now shows train 5.
    ShowTab("Block");
    EXPECT_EQ(sink.State("iFoto photo"), (dir_ / "Fotos" / "Z5.jpg").string());
}

TEST_F(TrainPageTest, EveryFieldGoesRoundThePageUnchanged) {
    LoadFixture();
    ShowTab("Zug");
    std::mt19937 random(1899);
    for (int round = 0; round < 8; ++round) {
        TvarexZug r;
        test::RandomRecord(r, F().Fields(), random);
        r.Num = 5;
        r.NrFplAlt.assign(r.NrFpl.view()); // what a store makes of it
        ZugTab[5] = r;
        ShowTrain(5);
        ClickStore();
        // front() is reached only when the expectation fails, that is, when there is a message;
        // gtest does not evaluate the streamed text otherwise.
        EXPECT_TRUE(prompter_.messages.empty()) << round << ": " << prompter_.messages.front();
        EXPECT_EQ(std::memcmp(&r, &ZugTab[5], sizeof r), 0) << round;
        // Alters the table behind the page. The second store must bring r back from the page's
        // fields, which shows that the first match did not come from a store that wrote nothing.
        test::ChangeStoredFields(ZugTab[5], F().Fields());
        ClickStore();
        EXPECT_EQ(std::memcmp(&r, &ZugTab[5], sizeof r), 0) << round;
    }
}

} // namespace
} // namespace varex
