// The turnout page through its widgets: "Neu" storing at once, the throw labels while operation
// runs and while it is off, storing and its round trip, and the coil pulse times with their ini
// section.
#include "controls/numedit.h"
#include "data/config.h"
#include "data/weichen_tab.h"
#include "editor/page_turnout.h"
#include "engine/command_list.h"
#include "page_round_trip.h"
#include "page_test_env.h"
#include "platform/convert.h"
#include "platform/filereplace.h"
#include "platform/inifile.h"
#include "platform/layout_lock.h"
#include "symbols/symbol_arrays.h"
#include "symbols/weichen.h"

#include <QCheckBox>
#include <QFocusEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

#include <cstring>
#include <fstream>
#include <optional>
#include <random>
#include <thread>

namespace varex {
namespace {

using test::PageTest;

// Drives the page with mouse clicks and key events and then reads the outcome from the layout
// tables, the symbols, the command list and the ini file. These are globals or files outside the
// page, so a test sees what a click did and not only what the widgets show.
class TurnoutPageTest : public PageTest {
protected:
    // The command lists and the coil pulse times outlive a test. They are put back before the base
    // class takes the page down, so that the next test starts with the default times and without
    // operation running.
    void TearDown() override {
        CloseCommandLists();
        ApplyCoilPulses(ConfigValues{});
        PageTest::TearDown();
    }
    vedit::TTurnoutPage& Page() { return Editor().TurnoutPage(); }
    vedit::TFieldPage& F() { return Page().Fields(); }
    std::string Text(const char* control) { return F().Text(control); }
    void Type(const char* control, const std::string& text) { F().SetText(control, text); }
    // The answer has to be queued before the click, because the prompt is answered while the click
    // is being handled. An empty optional stands for a cancelled prompt, which is not the same
    // input as an empty string.
    void ClickNeu(std::optional<std::string> answer) {
        prompter_.inputs.push_back(std::move(answer));
        QTest::mouseClick(Page().btnWeicheCreate, Qt::LeftButton);
    }
    void ClickStore() { QTest::mouseClick(Page().btnWeicheEdit, Qt::LeftButton); }
    // The operator types into a time field and leaves it.
    static void TypeAndLeave(TNumEdit* field, const std::string& text) {
        // The focus events are sent straight to the field, so its handling on entry and on leaving
        // runs at once and does not depend on which window has the focus.
        QFocusEvent in(QEvent::FocusIn, Qt::TabFocusReason);
        QApplication::sendEvent(field, &in);
        // Key clicks add to the text that is there, so the old value has to go first.
        field->clear();
        QTest::keyClicks(field, QString::fromStdString(text));
        QFocusEvent out(QEvent::FocusOut, Qt::TabFocusReason);
        QApplication::sendEvent(field, &out);
    }
    std::string IniFile() const { return (dir_ / "Tolvane0.ini").string(); }
};

// Record 17 is filled with odd values beforehand. If the creation left any of them standing, LenA
// would read 7 instead of 60 and Bereich "77" instead of "10". The two view numbers typed here
// survive the page reset, while PosX does not.
TEST_F(TurnoutPageTest, NeuStoresTheNewTurnoutAtOnce) {
    ShowTab("Weiche");
    Type("wLupe", "3");
    Type("wBeru", "2");
    Type("wPosX", "99"); // the page reset writes 50 again
    WeichenTab[17].PosX = 5;
    WeichenTab[17].LenA = 7;
    WeichenTab[17].Bereich = "77";
    struct Step {
        std::optional<std::string> answer;
        const char* message; // "" none
        int created;         // turnout created, 0 none
        const char* name;    // its designation
    };
    // The steps build on each other: "017" is refused only because the first step created 17. The
    // answer is judged by its number, so 0 and 257 fall outside 1 to 256 while "0256" passes, but
    // the designation keeps the typed text, cut to six characters.
    const Step steps[] = {
        {"17", "", 17, "17"},
        {"017", "Fehler: Weiche existiert bereits ...", 0, ""},
        {"257", "Falsche oder unzulässige Weichen-Nummer", 0, ""},
        {"0", "Falsche oder unzulässige Weichen-Nummer", 0, ""},
        {"x1", "'x1' ist kein gültiger ganzzahliger Wert", 0, ""},
        {std::nullopt, "", 0, ""},
        {"", "", 0, ""},
        {"0256", "", 256, "0256"},
        {"+0000009", "", 9, "+00000"}, // as typed, as far as the record holds it
    };
    std::vector<std::string> rows;
    for (const Step& s : steps) {
        const std::string label = s.answer.value_or("Abbrechen");
        prompter_.messages.clear();
        const int before = AnzWeichen;
        ClickNeu(s.answer);
        EXPECT_EQ(prompter_.queries.back(),
                  "Neue Weiche anlegen|Welche Weichen-Nummer soll zugeordnet werden?");
        // An empty message text means that no message at all is expected, not a message without
        // text.
        EXPECT_EQ(prompter_.messages, *s.message == '\0' ? std::vector<std::string>{}
                                                         : std::vector<std::string>{s.message})
            << label;
        // A refused or cancelled creation must leave the count alone. The checks below need a new
        // record, so they are skipped.
        if (s.created == 0) {
            EXPECT_EQ(AnzWeichen, before) << label;
            continue;
        }
        const int a = s.created;
        // With three digits the order as text is the order by number: after 17, 256 and 9 the list
        // reads 009, 017, 256.
        rows.push_back(IntToStrZero(a, 3));
        std::sort(rows.begin(), rows.end());
        ASSERT_EQ(AnzWeichen, before + 1) << label;
        EXPECT_EQ(Rows(Editor().liWeiche), rows) << label;
        EXPECT_EQ(NameList(EditorList::liWeiche).Items(), rows) << label;
        EXPECT_EQ(Editor().liWeiche->currentItem()->text().toStdString(), IntToStrZero(a, 3));
        EXPECT_EQ(Text("wNum"), std::to_string(a)) << label;
        EXPECT_EQ(Text("wWeiche"), s.name) << label;
        // The index is the place in the order of creation, not the turnout number: 17 gets 1, 256
        // gets 2 and 9 gets 3.
        EXPECT_EQ(Text("wIndex"), std::to_string(AnzWeichen)) << label;
        // The creation has already stored the record, so no change may be left pending on the
        // page.
        EXPECT_EQ(EditGeaendert, 0) << label;
        EXPECT_TRUE(Page().btnWeicheEdit->isEnabled());
        // Stored with the page's reset values.
        const TvarexWeiche& r = WeichenTab[a];
        EXPECT_EQ(r.Index, AnzWeichen);
        EXPECT_EQ(r.Weiche, s.name);
        EXPECT_EQ(r.Bereich, "10");
        EXPECT_EQ((std::vector<int>{r.PosX, r.PosY, r.PosH, r.LenM, r.LenG, r.LenA, r.Lupe, r.Beru,
                                    r.PosXB, r.LenAB}),
                  (std::vector<int>{50, 50, 1, 20, 60, 60, 3, 2, 50, 60}))
            << label;
        // Both symbols on the page's views, drawn from the record.
        const TWeiche& d = SymWeichen.At(AnzWeichen - 1);
        // The symbols are counted from 0 and the record's Index from 1, hence the minus one. The
        // symbol's own Index holds the turnout number.
        EXPECT_EQ(d.Index, a);
        EXPECT_EQ(d.Bezeichnung, s.name);
        EXPECT_EQ(d.PosX, 50);
        // The parents follow the 3 and the 2 typed before the first creation, which shows that the
        // page kept both through all the steps.
        EXPECT_EQ(d.Parent(), &windows_.lupen[3]);
        EXPECT_EQ(SymWeichenB.At(AnzWeichen - 1).Parent(), &windows_.berue[2]);
    }
}

// A click on a label should do up to three things: queue a command, set Links in the record and
// set Links in the symbol. The cases separate them by switching operation, inversion and the
// operator's lock.
TEST_F(TurnoutPageTest, TheLabelsThrowTheTurnoutShown) {
    LoadFixture(); // turnout 12
    ShowTab("Weiche");
    ASSERT_EQ(Text("wNum"), "12");
    // This reference is good only while the layout stays loaded, so it is not used again after
    // CloseAll below.
    const TWeiche& symbol = SymWeichen.At(WeichenTab[12].Index - 1);
    // The member links is the position expected after the click, 1 for left.
    struct Case {
        bool running;
        int invert;
        int locked; // bSpM
        QLabel* label;
        const char* queued; // nullptr: nothing
        int links;
    };
    QLabel* right = Page().lbWre;
    QLabel* left = Page().lbWli;
    ASSERT_EQ(right->text(), "Lage rechts");
    ASSERT_EQ(left->text(), "Lage links");
    // Inversion swaps the command and the position together: "Lage rechts" queues 10112 and gives
    // Links 0 without it, but 10212 and Links 1 with it. With operation off nothing is queued, yet
    // the position still changes by the same rule.
    const Case cases[] = {
        {true, 0, 0, right, "10112", 0},  {true, 0, 0, left, "10212", 1},
        {true, 1, 0, right, "10212", 1},  {true, 1, 0, left, "10112", 0},
        {false, 1, 0, right, nullptr, 1}, {false, 0, 0, left, nullptr, 1},
        {true, 0, 1, right, nullptr, 0}, // locked by the operator: only the picture changes
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "running " << c.running << " invert " << c.invert << " "
                                        << c.label->text().toStdString());
        // Opening the lists anew for a case has to leave them empty, since the check below expects
        // exactly the one command of this click.
        if (c.running) {
            OpenCommandLists();
        } else {
            CloseCommandLists();
        }
        WeichenTab[12].Invert = static_cast<std::uint8_t>(c.invert);
        WeichenTab[12].bSpM = static_cast<std::uint8_t>(c.locked);
        // The record starts in the opposite position. Otherwise a click that did nothing would
        // pass whenever the position happened to be right already.
        WeichenTab[12].Links = static_cast<std::uint8_t>(1 - c.links);
        QTest::mouseClick(c.label, Qt::LeftButton);
        EXPECT_EQ(CommandList.Items(), c.queued == nullptr ? std::vector<std::string>{}
                                                           : std::vector<std::string>{c.queued});
        EXPECT_EQ(WeichenTab[12].Links, c.links);
        EXPECT_EQ(symbol.Links, c.links);
        EXPECT_FALSE(F().Flag("wLinks")->isChecked()) << "the check box stays";
    }
    EXPECT_TRUE(player_.played.empty());

    // The heading of the card pulse times throws nothing.
    OpenCommandLists();
    QTest::mouseClick(Page().btnWeiImp, Qt::LeftButton);
    // A click on a hidden label would prove nothing, so the panel has to be open first.
    ASSERT_TRUE(Page().lbWeiImp->isVisible());
    QTest::mouseClick(Page().lbWeiImp, Qt::LeftButton);
    EXPECT_EQ(CommandList.Count(), 0);
    // The last case left Links at 0, so a throw to the left would show here.
    EXPECT_EQ(WeichenTab[12].Links, 0);

    // A turnout that is gone is neither thrown nor drawn.
    CloseAll();
    // With the layout closed the page falls back to number 1, which has no turnout behind it. The
    // click on the left label would set Links to 1 if it were carried out; instead only the sound
    // is played.
    EXPECT_EQ(Text("wNum"), "1");
    OpenCommandLists();
    QTest::mouseClick(left, Qt::LeftButton);
    EXPECT_EQ(CommandList.Count(), 0);
    EXPECT_EQ(WeichenTab[1].Links, 0);
    EXPECT_EQ(player_.played, std::vector<std::string>{"abgw.wav"});
}

// The records are random bytes, so that a member the page drops, cuts or mixes up with another
// shows in the comparison. Storing must also keep the members that the page does not show.
TEST_F(TurnoutPageTest, EveryFieldGoesRoundThePageUnchanged) {
    LoadFixture();
    ShowTab("Weiche");
    // The fixed seed makes a failing round come back on the next run.
    std::mt19937 random(1204);
    for (int round = 0; round < 8; ++round) {
        TvarexWeiche r;
        auto* bytes = reinterpret_cast<unsigned char*>(&r);
        // Filling byte by byte also reaches padding and the unused ends of the strings, which the
        // comparison of the whole record includes.
        for (std::size_t i = 0; i < sizeof r; ++i) {
            bytes[i] = static_cast<unsigned char>(random());
        }
        // Random bytes would break the rules of the record, so these members are set to values the
        // page can hold: its own number and index, views 0 to 8 and 0 to 5, flags of 0 or 1, and
        // string lengths of at most 3 and 6.
        r.Num = 12;
        r.Index = WeichenTab[12].Index;
        r.Lupe = static_cast<std::int16_t>(random() % 9);
        r.Beru = static_cast<std::int16_t>(random() % 6);
        for (std::uint8_t* flag : {&r.Invert, &r.Mittel, &r.Links, &r.Liegt, &r.bSpM, &r.bShM}) {
            *flag = static_cast<std::uint8_t>(random() & 1);
        }
        r.Typ = static_cast<std::int16_t>(round % 14);
        r.Bereich.len = static_cast<std::uint8_t>(random() % 4);
        r.Weiche.len = static_cast<std::uint8_t>(random() % 7);
        WeichenTab[12] = r;
        // The record was put into the table behind the page's back. Leaving the tab and returning
        // makes the page load it; without that, the click would store the values of the round
        // before.
        ShowTab("Block");
        ShowTab("Weiche");
        ASSERT_EQ(Text("wNum"), "12");
        ClickStore();
        // The text after the check is built only when the check fails, so front is not called on
        // an empty list.
        EXPECT_TRUE(prompter_.messages.empty()) << round << ": " << prompter_.messages.front();
        EXPECT_EQ(std::memcmp(&r, &WeichenTab[12], sizeof r), 0) << round;
        EXPECT_EQ(EditGeaendert, 0);

        // Every stored field goes into its own member: changed behind the page, the record
        // takes the page's values again (the run-time fields excepted).
        TvarexWeiche& changed = WeichenTab[12];
        // Exclusive-or with 0x155 changes a value whatever it was and touches both of its bytes:
        // 50 becomes 359. A member that the page failed to write would keep the changed value.
        for (std::int16_t* f :
             {&changed.fLedR,  &changed.fLedL,  &changed.Block,   &changed.Melder, &changed.bLedR,
              &changed.bLedL,  &changed.BlockD, &changed.MelderD, &changed.fgLedR, &changed.fgLedL,
              &changed.bgLedR, &changed.bgLedL, &changed.fLedS,   &changed.bLedS,  &changed.WGT,
              &changed.WTr,    &changed.WTl,    &changed.WSpM,    &changed.WVrM,   &changed.PosX,
              &changed.PosY,   &changed.PosH,   &changed.LenM,    &changed.LenG,   &changed.LenA,
              &changed.PosXB,  &changed.PosYB,  &changed.PosHB,   &changed.LenMB,  &changed.LenGB,
              &changed.LenAB}) {
            *f = static_cast<std::int16_t>(*f ^ 0x155);
        }
        // The modulo keeps the new value different but within its range, so Typ 13 becomes 0.
        changed.Typ = static_cast<std::int16_t>((changed.Typ + 1) % 14);
        changed.Lupe = static_cast<std::int16_t>((changed.Lupe + 1) % 9);
        changed.Beru = static_cast<std::int16_t>((changed.Beru + 1) % 6);
        changed.Invert = static_cast<std::uint8_t>(changed.Invert ^ 1);
        changed.Mittel = static_cast<std::uint8_t>(changed.Mittel ^ 1);
        test::FlipChars(changed.Weiche);
        // The tab is not changed this time, so the page still holds the values of r and has to
        // write them over the changed ones.
        ClickStore();
        EXPECT_EQ(std::memcmp(&r, &WeichenTab[12], sizeof r), 0) << round;
    }
}

// A run-time field is written only if the operator changed it on the page since it was loaded.
// Otherwise the value in the record wins, because it may be newer than the one shown.
TEST_F(TurnoutPageTest, StoringDuringOperationKeepsWhatTheControlThreadSet) {
    LoadFixture();
    ShowTab("Weiche");
    // Shows that the page took its values before the control thread runs: it still holds 3 when
    // the record gets -1.
    ASSERT_EQ(Text("wFst"), "3");
    Type("wBlock", "4");
    Type("wStat", "9"); // a run-time field the operator changed
    // The change is made from a second thread under the layout lock, as during operation. Storing
    // must therefore not be called while this thread holds the lock.
    std::thread control([] {
        LayoutGuard guard(LayoutLock());
        WeichenTab[12].Links = 1;
        WeichenTab[12].Liegt = 0;
        WeichenTab[12].Fst = -1;
        WeichenTab[12].VrMa = 2;
        WeichenTab[12].Stat = 0;
    });
    // Waiting for the thread puts its changes between loading and storing on every run.
    control.join();
    ClickStore();
    const TvarexWeiche& r = WeichenTab[12];
    EXPECT_EQ(r.Block, 4);
    EXPECT_EQ(r.Stat, 9) << "changed on the page: stored";
    EXPECT_EQ(r.Links, 1);
    EXPECT_EQ(r.Liegt, 0);
    EXPECT_EQ(r.Fst, -1);
    EXPECT_EQ(r.VrMa, 2);
    EXPECT_EQ(SymWeichen.At(r.Index - 1).Links, 1) << "the symbol follows the record";
}

// The times pass through three places: the fields, the values in effect and the ini file. "Impuls
// übernehmen" reaches the first two for the cards, and only the group's "Übernehmen" also writes
// the file.
TEST_F(TurnoutPageTest, PulseTimesTakeEffectAndGoIntoTheIniFile) {
    ShowTab("Weiche");
    // The start-up filled the fields from the (missing) ini file, which enabled the group's
    // "Übernehmen".
    EXPECT_EQ(Page().wImpuls->Text(), "200");
    EXPECT_EQ(Page().wPause->Text(), "500");
    EXPECT_TRUE(Page().btnWzeit->isEnabled());
    EXPECT_FALSE(Page().pnlWeiImp->isVisible());

    // "Details" shows the card times; pressing "Impuls übernehmen" releases it.
    QTest::mouseClick(Page().btnWeiImp, Qt::LeftButton);
    EXPECT_TRUE(Page().pnlWeiImp->isVisible());
    TypeAndLeave(Page().wImpuls, "300");
    // A pause below the field's range is refused, not cut to it, and "Übernehmen" takes nothing
    // while the field holds it.
    TypeAndLeave(Page().wPause, "150");
    EXPECT_EQ(Page().wPause->Text(), "150");
    const std::vector<std::string> refused{
        "'150' liegt nicht im zulässigen Bereich von 200 bis 5000."};
    EXPECT_EQ(prompter_.messages, refused);
    // The click checks the range again and reports it a second time, so a refused field cannot get
    // through by being left.
    QTest::mouseClick(Page().btnWzeit, Qt::LeftButton);
    EXPECT_EQ(prompter_.messages, (std::vector<std::string>{refused[0], refused[0]}));
    // The valid 300 in the other field is not taken either: the group is applied as a whole or not
    // at all.
    EXPECT_EQ(ImpulsStandard.load(), 200);
    EXPECT_EQ(ImpulsPause.load(), 500);
    EXPECT_FALSE(std::filesystem::exists(IniFile()));
    prompter_.messages.clear();
    // 200 is the lower end of the range and still allowed.
    TypeAndLeave(Page().wPause, "200");
    EXPECT_TRUE(prompter_.messages.empty());
    QTest::mouseClick(Page().btnWeiImpU, Qt::LeftButton);
    EXPECT_FALSE(Page().btnWeiImp->isChecked());
    EXPECT_FALSE(Page().pnlWeiImp->isVisible());
    // The cards count from 1. The new time has to reach both the value in effect and the field, or
    // the next "Übernehmen" would write the old one back.
    for (int k = 1; k <= 32; ++k) {
        EXPECT_EQ(KartenImpulse[k].load(), 300) << k;
        EXPECT_EQ(Page().wWeiImp[k]->Text(), "300") << k;
    }
    EXPECT_EQ(ImpulsStandard.load(), 200) << "only the card times";
    EXPECT_FALSE(std::filesystem::exists(IniFile())) << "nothing written yet";

    // The group's "Übernehmen": the values in effect and in section "Weichen"; the rest of
    // the file stays.
    std::ofstream(IniFile(), std::ios::binary)
        << "[Weichen]\nImp07=90\nEigen=1\n[Aktuell]\nState=1\n";
    // Only card 7 now differs from the rest, so a shifted index would show at its neighbours 6 and
    // 8. The file already holds 90 for it, which has to be replaced.
    TypeAndLeave(Page().wWeiImp[7], "4000");
    QTest::mouseClick(Page().btnWzeit, Qt::LeftButton);
    EXPECT_TRUE(prompter_.messages.empty());
    EXPECT_EQ(ImpulsStandard.load(), 300);
    EXPECT_EQ(ImpulsPause.load(), 200);
    EXPECT_EQ(KartenImpulse[7].load(), 4000);
    EXPECT_EQ(KartenImpulse[8].load(), 300);
    // A new reader is opened after the click, so the checks see what is in the file. The default 0
    // makes a missing key fail.
    TIniFile ini(IniFile());
    EXPECT_EQ(ini.ReadSections(), (std::vector<std::string>{"Weichen", "Aktuell"}));
    EXPECT_EQ(ini.ReadInteger("Weichen", "Impuls", 0), 300);
    EXPECT_EQ(ini.ReadInteger("Weichen", "Pause", 0), 200);
    EXPECT_EQ(ini.ReadInteger("Weichen", "Imp07", 0), 4000);
    for (int k : {1, 6, 8, 32}) {
        EXPECT_EQ(ini.ReadInteger("Weichen", "Imp" + IntToStrZero(k, 2), 0), 300) << k;
    }
    EXPECT_EQ(ini.ReadString("Weichen", "Eigen", ""), "1");
    EXPECT_EQ(ini.ReadInteger("Aktuell", "State", 0), 1);

    // A field that is no number changes nothing.
    const std::string before = ReadWholeFile(IniFile());
    // Setting the text directly skips the check on leaving the field, so the one message below
    // comes from the button.
    Page().wWeiImp[3]->SetText("");
    Page().wImpuls->SetText("700");
    QTest::mouseClick(Page().btnWzeit, Qt::LeftButton);
    EXPECT_EQ(prompter_.messages,
              std::vector<std::string>{"'' ist kein gültiger ganzzahliger Wert"});
    EXPECT_EQ(ImpulsStandard.load(), 300);
    // Comparing the whole file shows that the write did not begin before the bad field was found.
    EXPECT_EQ(ReadWholeFile(IniFile()), before);
}

} // namespace
} // namespace varex
