// The switch page through its widgets: "Neu" with the number compared as a number, storing
// with the switch's push-button rows, the run-time state during operation, the empty list.
#include "data/schalter_tab.h"
#include "data/tastenbefehle.h"
#include "editor/page_switch.h"
#include "page_test_env.h"
#include "platform/layout_lock.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

#include <optional>
#include <thread>

namespace varex {
namespace {

using test::PageTest;

// Creates, stores and loses switches through the page and checks the record in SchalterTab, the
// list liSchalter and the push-button rows against each other. "Neu" asks for a number, and a
// valid free one puts that record in use and shows it. Storing writes the page into the record
// shown and makes its button rows. EditGeaendert follows typed input but not the switch state,
// which the control thread may change meanwhile.
class SwitchPageTest : public PageTest {
protected:
    vedit::TSwitchPage& Page() { return Editor().SwitchPage(); }
    vedit::TFieldPage& F() { return Page().Fields(); }
    // The answer is queued before the click, since the question comes up while the click is
    // handled. No value stands for Cancel, an empty string for OK with nothing typed.
    void ClickNeu(std::optional<std::string> answer) {
        prompter_.inputs.push_back(std::move(answer));
        QTest::mouseClick(Page().btnSchCreate, Qt::LeftButton);
    }
    void ClickStore() { QTest::mouseClick(Page().btnSchEdit, Qt::LeftButton); }
    std::string Num() { return Page().tNum->text().toStdString(); }
};

TEST_F(SwitchPageTest, NeuComparesTheNumberAsANumber) {
    LoadFixture(); // switch 5
    ShowTab("Tasten");
    EXPECT_EQ(Num(), "5");
    SchalterTab[17].Led = 99; // left over, not in use
    struct Step {
        std::optional<std::string> answer;
        const char* message; // "" none
        std::vector<std::string> list;
    };
    // The steps build on each other, so their order matters. Numbers from 1 to 2512 are accepted,
    // with 0 and 2513 as the refused neighbours. "0017", "00017" and "+17" all read as 17 and meet
    // the switch made first. Empty input and Cancel end without a message.
    const Step steps[] = {
        {"17", "", {"0005", "0017"}},
        {"17", "Schalter ist bereits vorhanden!", {"0005", "0017"}},
        {"0017", "Schalter ist bereits vorhanden!", {"0005", "0017"}},
        {"00017", "Schalter ist bereits vorhanden!", {"0005", "0017"}},
        {"+17", "Schalter ist bereits vorhanden!", {"0005", "0017"}},
        {"3", "", {"0003", "0005", "0017"}},
        {"2512", "", {"0003", "0005", "0017", "2512"}},
        {"0", "Falsche oder unzulässige Schalternummer", {"0003", "0005", "0017", "2512"}},
        {"2513", "Falsche oder unzulässige Schalternummer", {"0003", "0005", "0017", "2512"}},
        {"abc", "Falsche oder unzulässige Schalternummer", {"0003", "0005", "0017", "2512"}},
        {"", "", {"0003", "0005", "0017", "2512"}},
        {std::nullopt, "", {"0003", "0005", "0017", "2512"}},
    };
    for (const Step& s : steps) {
        const std::string label = s.answer.value_or("Abbrechen");
        prompter_.messages.clear();
        SchalterTab[17].Led = 42; // a created switch's record is not touched again
        ClickNeu(s.answer);
        EXPECT_EQ(prompter_.queries.back(),
                  "Neuen Schalter einrichten|Welche Nummer soll zugeordnet werden?");
        EXPECT_EQ(prompter_.messages, *s.message == '\0' ? std::vector<std::string>{}
                                                         : std::vector<std::string>{s.message})
            << label;
        // The list shows four digits in ascending order, so 3 is entered as "0003" ahead of "0005"
        // and not at the end.
        EXPECT_EQ(Rows(Editor().liSchalter), s.list) << label;
        EXPECT_EQ(test::ListTexts(EditorList::liSchalter), s.list) << label;
        EXPECT_EQ(EditGeaendert, 0) << label;
    }
    EXPECT_EQ(SchalterTab[17].Led, 42);
    // The new switch: cleared and in use, shown and selected.
    const TvarexSchalter& t = SchalterTab[2512];
    EXPECT_EQ(t.InUse, 1);
    EXPECT_EQ(t.Toggle, 1);
    EXPECT_EQ(t.bEin, 0);
    EXPECT_EQ(t.Led + t.Typ + t.TastA + t.TastEin + t.TastAus, 0);
    // The refused and cancelled attempts after 2512 must leave it shown and selected.
    EXPECT_EQ(Num(), "2512");
    EXPECT_EQ(Editor().liSchalter->currentItem()->text(), "2512");
    EXPECT_TRUE(Page().btnSchEdit->isEnabled());
}

// Starts without any switch, so the store button is disabled until "Neu" has made number 17.
TEST_F(SwitchPageTest, StoringMakesTheRowsOfASwitchWithAllThreeButtons) {
    ShowTab("Tasten");
    EXPECT_FALSE(Page().btnSchEdit->isEnabled());
    ClickNeu("17");
    F().SetText("tLed", "1005");
    F().SetText("tTastA", "70");
    F().SetText("tTastEin", "71");
    EXPECT_EQ(EditGeaendert, 1);
    ClickStore();
    EXPECT_EQ(EditGeaendert, 0);
    EXPECT_EQ(SchalterTab[17].Led, 1005);
    EXPECT_EQ(SchalterTab[17].TastEin, 71);
    // The remaining row is the heading. Rows are made only once the common, the on and the off
    // button are all set.
    EXPECT_EQ(Editor().tTaster->rowCount(), 1) << "no off button: no rows";
    F().SetText("tTastAus", "72");
    ClickStore();
    // Each key joins the common button 70 with the on button 71 or the off button 72, four digits
    // each, and the command ends in 1 for on and 0 for off.
    EXPECT_EQ(Rows(Editor().tTaster),
              (std::vector<std::array<std::string, 2>>{
                  {"Schlüssel", "Wert"}, {"00700071", "#S,17.1"}, {"00700072", "#S,17.0"}}));
    EXPECT_EQ(TastenBefehlZeile("00700072"), 2);
    EXPECT_EQ(SchalterTab[17].Toggle, 1);
    // The type, which the page only shows, decides Toggle.
    SchalterTab[17].Typ = 2;
    // Type 2 is written straight into the record while the page still shows 0. Storing must take
    // Toggle from the record's type and must not write the page's old type back.
    ClickStore();
    EXPECT_EQ(SchalterTab[17].Toggle, 0);
    EXPECT_EQ(SchalterTab[17].Typ, 2);
}

// The box was shown unchecked before the thread set the state. Storing it untouched must not
// switch the state off again, while the typed Led still goes in.
TEST_F(SwitchPageTest, StoringDuringOperationKeepsTheSwitchState) {
    LoadFixture();
    ShowTab("Tasten");
    ASSERT_EQ(Num(), "5");
    EXPECT_FALSE(F().Flag("tbEin")->isChecked());
    F().SetText("tLed", "12");
    std::thread control([] {
        LayoutGuard guard(LayoutLock());
        SchalterTab[5].bEin = 1; // pressed meanwhile
    });
    control.join();
    ClickStore();
    EXPECT_EQ(SchalterTab[5].bEin, 1);
    EXPECT_EQ(SchalterTab[5].Led, 12);
    // Changed on the page: stored.
    ShowTab("Block");
    ShowTab("Tasten");
    ASSERT_TRUE(F().Flag("tbEin")->isChecked());
    F().Flag("tbEin")->click();
    EXPECT_EQ(EditGeaendert, 0) << "the state does not mark the page";
    ClickStore();
    EXPECT_EQ(SchalterTab[5].bEin, 0);
}

TEST_F(SwitchPageTest, AnEmptyListShowsZerosAndAGoneSwitchIsNotStored) {
    ShowTab("Tasten");
    for (const char* control : {"tLed", "tTyp", "tTastA", "tTastEin", "tTastAus"}) {
        EXPECT_EQ(F().Text(control), "0") << control;
    }
    EXPECT_FALSE(F().Flag("tbEin")->isChecked());
    EXPECT_EQ(Num(), "0");

    LoadFixture();
    ShowTab("Block");
    ShowTab("Tasten");
    EXPECT_EQ(Num(), "5");
    // The question before a list click drops typed input only on Yes.
    ClickNeu("9");
    F().SetText("tLed", "3");
    prompter_.answers = {MsgResult::No};
    // Row 0 is switch 5. With No as the answer, the page, the selection and the typed 3 all stay
    // with switch 9.
    ClickRow(Editor().liSchalter, 0);
    EXPECT_EQ(Num(), "9");
    EXPECT_EQ(Editor().liSchalter->currentItem()->text(), "0009");
    EXPECT_EQ(F().Text("tLed"), "3");
    // The switch shown is no longer in use: refused.
    SchalterTab[9].InUse = 0;
    ClickStore();
    EXPECT_EQ(player_.played, (std::vector<std::string>{"abgw.wav"}));
    EXPECT_EQ(SchalterTab[9].Led, 0);

    // Closing the layout must clear the page by itself, without the tab being shown again.
    CloseAll();
    EXPECT_EQ(Num(), "0");
    EXPECT_EQ(F().Text("tLed"), "0");
    EXPECT_FALSE(Page().btnSchEdit->isEnabled());
}

} // namespace
} // namespace varex
