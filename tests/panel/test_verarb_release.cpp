// A release with "KF1"/"KF2" cannot be skipped: every change of the command line while a command
// awaits "KF1" or "KF2" (a typed key, Backspace, a signal click, a symbol's menu item, a push
// button or the desk keypad) first ends that command as "Abbrechen" does; the change then acts
// on the idle line, and only the command that passed its check is released. Only "KF1" releases
// the first stage and only "KF2" the second: "Verarbeiten" never stands in for them, and an item
// that writes nothing leaves the buttons of a waiting release as they are.
#include "verarb_procedures.h"

#include "commands/command_record.h"
#include "data/config.h"
#include "data/layoutdefaults.h"
#include "data/program_events.h"
#include "data/stellpult.h"
#include "data/varexhard.h"
#include "engine/command_list.h"
#include "engine/panel_sink.h"
#include "gui/qt_menu.h"
#include "gui/view_panel.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"
#include "platform/convert.h"
#include "platform/portio.h"
#include "support/manual_clock.h"
#include "support/recording_player.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"
#include "support/simulated_program.h"
#include "support/symbol_menu.h"
#include "symbols/framework.h"
#include "symbols/hauptgleis.h"
#include "symbols/signal.h"
#include "symbols/strecke.h"

#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace varex {
namespace {

using test::CheckPasses;
using test::ExecOk;
using test::Flags;
using test::FromControlThread;
using test::ran;

class VerarbRelease : public ::testing::Test {
protected:
    void SetUp() override {
        SetVarex(&program_.hard);
        SetSoundPlayer(&player_);
        SetDefaultColours();
        ran.clear();
        w_ = std::make_unique<TfTolvane>();
        OpenCommandLists(); // operation on
        procs_.AllChecks(&CheckPasses);
        procs_.AllExecs(&ExecOk);
        // A signal "10A" and the single-track line "7" on the view shown.
        signal_.SetBounds(100, 100, 60, 34);
        signal_.SetParent(w_->LupenFlaeche(1));
        line_.Bezeichnung = "7";
        line_.SetBounds(300, 100, 18, 16);
        line_.SetParent(w_->LupenFlaeche(1));
        // The block "30B1", occupied: its "ZN" > "EIN" asks for a train number.
        block_.Bereich = "30";
        block_.Bezeichnung = "1";
        block_.Status = 1;
        block_.SetBounds(400, 100, 100, 12);
        block_.SetParent(w_->LupenFlaeche(1));
        // The item is named by its captions from the top, "ZN/EIN".
        SetPopupHook([this](TPopupMenu& menu, int, int) {
            TMenuItem* item = test::ItemAt(menu.Items, item_);
            ASSERT_NE(item, nullptr) << item_;
            item->Click();
        });
        w_->show();
    }
    void TearDown() override {
        SetPopupHook(nullptr);
        InstallQtPopupHook();
        signal_.SetParent(nullptr);
        line_.SetParent(nullptr);
        block_.SetParent(nullptr);
        CloseCommandLists();
        w_.reset();
        ResetSymbolPanelState();
        SetSoundPlayer(nullptr);
        SetVarex(nullptr);
    }

    // Right click on a symbol of the view; the popup chooses the item with that caption.
    void MenuItem(const TGraphicControl& symbol, const std::string& caption) {
        item_ = caption;
        const QPoint p(symbol.Left() + symbol.Width() / 2, symbol.Top() + symbol.Height() / 2);
        TViewPanel* view = w_->LupenFlaechen[1];
        QContextMenuEvent event(QContextMenuEvent::Mouse, p, view->mapToGlobal(p));
        QCoreApplication::sendEvent(view, &event);
    }
    void Click(const TGraphicControl& symbol) {
        QTest::mouseClick(
            w_->LupenFlaechen[1], Qt::LeftButton, {},
            QPoint(symbol.Left() + symbol.Width() / 2, symbol.Top() + symbol.Height() / 2));
    }
    void Key(Qt::Key key) {
        QWidget* target = w_->focusWidget() != nullptr ? w_->focusWidget() : w_.get();
        QTest::keyClick(target, key);
    }
    // A command written as a symbol's menu item writes it; "EL" from the line symbol's item.
    void Write(const std::string& text, bool fromLineSymbol) {
        if (fromLineSymbol) {
            MenuItem(line_, "EL");
        } else {
            AppendCommand(text, SetPromptMode::Verarbeiten);
        }
    }
    std::string Ein() const { return w_->lbEin->text().toStdString(); }
    std::string VQ() const { return w_->lbVQ->text().toStdString(); }
    std::string ZW() const { return w_->lbZW->text().toStdString(); }
    std::string Buttons() const { return test::Buttons(*w_); }
    static bool Ran(const std::string& what) {
        return std::find(ran.begin(), ran.end(), what) != ran.end();
    }

    test::SimulatedProgram program_;
    test::RecordingPlayer player_;
    test::Procedures procs_;
    std::unique_ptr<TfTolvane> w_;
    TSignal signal_;
    TStrecke line_;
    THauptgleis block_;
    std::string item_;
};

struct Word {
    const char* text;
    bool counted;
    bool fromLineSymbol = false;
};

// Every word with a release; the checks pass.
const std::vector<Word> kWords = {
    {"AZG,30B1", true},  {"BHA,10A", true},    {"FHA,10A", true},    {"FHAE,30W1", true},
    {"WHU,30W1", true},  {"EL,7", true, true}, {"F,10A.10B", false}, {"FA,10A", false},
    {"FAE,30W1", false}, {"BE,10A", false},    {"SE,10A", false},    {"SBE,10A", false},
    {"UA,30U1", false},  {"UAE,30U1", false},  {"UAS,30U1", false},  {"UDA,30U1", false},
    {"WUE,30W1", false}, {"EL,7", false},
};

// A change of the line, and the line and prompt it leaves ("Verarbeiten" BEDIENEN from a
// symbol's menu item).
struct Way {
    const char* name;
    std::function<void()> change;
    const char* line;
    const char* prompt;
};

TEST_F(VerarbRelease, EveryChangeOfTheLineEndsAPendingRelease) {
    const std::vector<Way> ways = {
        {"typed character", [this] { Key(Qt::Key_X); }, "X", ""},
        {"Backspace", [this] { Key(Qt::Key_Backspace); }, "", ""},
        {"signal click", [this] { Click(signal_); }, "10A.", ""},
        {"symbol menu item", [this] { MenuItem(signal_, "HaGT"); }, "HAGT,10A",
         "\"Verarbeiten\" BEDIENEN"},
        {"push button",
         [this] {
             FromControlThread([] { GetPanelSink().SetText(PanelControl::lbEin, "WU,30W2"); });
         },
         "WU,30W2", ""},
        {"desk keypad",
         [this] {
             FromControlThread([] {
                 GetPanelSink().SetText(PanelControl::lbEin, "#A12");
                 GetPanelSink().RunHandler(PanelHandler::btnVerarbClick);
             });
         },
         "", ""},
    };
    int counter = 0;
    for (const Word& word : kWords) {
        for (const Way& way : ways) {
            for (const bool kf2 : {false, true}) {
                SCOPED_TRACE(std::string(word.text) +
                             (word.fromLineSymbol ? " (line symbol)" : "") + ", " + way.name +
                             (kf2 ? ", KF2 awaited" : ", KF1 awaited"));
                w_->btnCancelClick();
                ran.clear();
                Write(word.text, word.fromLineSymbol);
                ASSERT_EQ(Ein(), word.text);
                w_->btnVerarb->click();
                counter += word.counted ? 1 : 0;
                ASSERT_EQ(ZW(), IntToStrZero(counter, 4));
                if (kf2) {
                    w_->btnKF1->click();
                    ASSERT_EQ(VQ(), "\"KF2\" BEDIENEN");
                }
                ASSERT_TRUE(w_->ReleasePending());

                way.change();
                EXPECT_FALSE(w_->ReleasePending());
                EXPECT_EQ(Ein(), way.line);
                EXPECT_EQ(VQ(), way.prompt);
                EXPECT_FALSE(w_->btnKF1->isEnabled());
                EXPECT_FALSE(w_->btnKF2->isEnabled());
                EXPECT_EQ(Flags(), "000");
                EXPECT_EQ(ZW(), IntToStrZero(counter, 4)) << "the count made stays made";

                // Whichever button is pressed now, the command is not carried out.
                w_->btnKF1->click();
                w_->btnKF2->click();
                w_->btnVerarbClick();
                w_->btnVerarbClick();
                EXPECT_FALSE(Ran(std::string("exec ") + word.text));
                EXPECT_EQ(ZW(), IntToStrZero(counter, 4));
            }
        }
    }
}

TEST_F(VerarbRelease, ATypedCounterWordAfterTheChangeIsCountedAndReleased) {
    // An uncounted command gives way to a counted one: "SBE," awaits "KF1"; the line is erased
    // and "FHA," typed.
    Write("SBE,10A", false);
    w_->btnVerarb->click();
    ASSERT_EQ(VQ(), "SBE,10A KF ohne Zählung - \"KF1\" BEDIENEN");
    Key(Qt::Key_Backspace);
    EXPECT_EQ(Ein(), "");
    EXPECT_EQ(Buttons(), "0000");
    for (Qt::Key key :
         {Qt::Key_F, Qt::Key_H, Qt::Key_A, Qt::Key_Comma, Qt::Key_1, Qt::Key_0, Qt::Key_A}) {
        Key(key);
    }
    EXPECT_EQ(Ein(), "FHA,10A");
    EXPECT_EQ(Buttons(), "1001");
    w_->btnVerarb->click();
    EXPECT_EQ(VQ(), "FHA,10A KF mit Zählung - \"KF1\" BEDIENEN");
    EXPECT_EQ(ZW(), "0001");
    w_->btnKF1->click();
    w_->btnKF2->click();
    EXPECT_EQ(ran, (std::vector<std::string>{"check SBE,10A", "check FHA,10A", "exec FHA,10A"}));
    EXPECT_EQ(ZW(), "0001");
}

TEST_F(VerarbRelease, ChangesOfAnIdleLineEndNothing) {
    // Before the check the line is the operator's to edit; the line symbol's release stays.
    Write("EL,7", true);
    Key(Qt::Key_Backspace);
    Key(Qt::Key_7);
    EXPECT_EQ(Flags(), "011");
    w_->btnVerarb->click();
    EXPECT_EQ(VQ(), "EL,7 KF mit Zählung - \"KF1\" BEDIENEN");

    // A refused check leaves nothing pending: a key after it just types.
    w_->btnCancelClick();
    Write("DHA,30B1", false); // no check: refused
    w_->btnVerarb->click();
    EXPECT_EQ(VQ(), "DHA,30B1  abgewiesen");
    EXPECT_EQ(ZW(), "0001");
    Key(Qt::Key_W);
    EXPECT_EQ(Ein(), "W");
    EXPECT_EQ(VQ(), "DHA,30B1  abgewiesen");

    // A menu item that does not write the line (the signal's route kind) ends nothing.
    w_->btnCancelClick();
    Write("WHU,30W1", false);
    w_->btnVerarb->click();
    MenuItem(signal_, "R");
    EXPECT_TRUE(w_->ReleasePending());
    w_->btnKF1->click();
    w_->btnKF2->click();
    EXPECT_TRUE(Ran("exec WHU,30W1"));
}

TEST_F(VerarbRelease, ALineChangedPastTheWritersReleasesNothing) {
    // A writer that would not end the release: the processor's own comparison refuses it.
    for (const bool kf2 : {false, true}) {
        SCOPED_TRACE(kf2 ? "KF2 awaited" : "KF1 awaited");
        ran.clear();
        Write("FHA,10A", false);
        w_->btnVerarb->click();
        if (kf2) {
            w_->btnKF1->click();
        }
        w_->lbEin->setText("FHA,10B");
        (kf2 ? w_->btnKF2 : w_->btnKF1)->click();
        if (!kf2) {
            w_->btnKF2->click();
        }
        EXPECT_EQ(ran, std::vector<std::string>{"check FHA,10A"});
        EXPECT_EQ(Ein(), "");
        EXPECT_EQ(VQ(), "");
        EXPECT_EQ(Buttons(), "0000");
        EXPECT_EQ(Flags(), "000");
    }
}

TEST_F(VerarbRelease, APushButtonCommandRunsOnlyAsItWasPlaced) {
    // The push button's command waits for its run; the operator changes the line meanwhile:
    // the run leaves the operator's line alone.
    FromControlThread([] { GetPanelSink().SetText(PanelControl::lbEin, "WU,30W2"); });
    Key(Qt::Key_Backspace);
    Key(Qt::Key_1);
    FromControlThread([] { GetPanelSink().RunHandler(PanelHandler::btnVerarbClick); });
    EXPECT_TRUE(ran.empty());
    EXPECT_EQ(Ein(), "WU,30W1");
    EXPECT_EQ(Flags(), "000");

    // Unchanged, it runs without a release.
    w_->btnCancelClick();
    FromControlThread([] { GetPanelSink().SetText(PanelControl::lbEin, "WHU,30W2"); });
    FromControlThread([] { GetPanelSink().RunHandler(PanelHandler::btnVerarbClick); });
    EXPECT_EQ(ran, std::vector<std::string>{"exec WHU,30W2"});
    EXPECT_EQ(ZW(), "0000");
}

// "Verarbeiten", however it became usable, ends a waiting release as "Abbrechen" does (the count
// made stays made) and takes the line as a new command: checked again, counted again for a word
// with counting, "KF1" asked for again. The command runs only after "KF1" and "KF2".
TEST_F(VerarbRelease, VerarbeitenEndsAWaitingReleaseAndChecksTheLineAfresh) {
    struct Case {
        const char* text;
        bool fromLineSymbol;
        bool counted;       // at the first check
        bool countedAfresh; // the line symbol's counting belonged to the command that ended
    };
    const Case cases[] = {{"FHA,10A", false, true, true},
                          {"SBE,10A", false, false, false},
                          {"EL,7", true, true, false}};
    int counter = 0;
    for (const Case& c : cases) {
        for (const int awaited : {1, 2}) {
            SCOPED_TRACE(std::string(c.text) + (awaited == 1 ? ", KF1 awaited" : ", KF2 awaited"));
            w_->btnCancelClick();
            ran.clear();
            Write(c.text, c.fromLineSymbol);
            w_->btnVerarb->click();
            counter += c.counted ? 1 : 0;
            if (awaited == 2) {
                w_->btnKF1->click();
            }
            ASSERT_EQ(w_->AwaitedKf(), awaited);
            ASSERT_EQ(ZW(), IntToStrZero(counter, 4));

            w_->btnVerarbClick();
            counter += c.countedAfresh ? 1 : 0;
            const std::string text = c.text;
            EXPECT_EQ(ran, (std::vector<std::string>{"check " + text, "check " + text}));
            EXPECT_EQ(Ein(), text);
            EXPECT_EQ(VQ(), text + (c.countedAfresh ? " KF mit Zählung - \"KF1\" BEDIENEN"
                                                    : " KF ohne Zählung - \"KF1\" BEDIENEN"));
            EXPECT_EQ(ZW(), IntToStrZero(counter, 4));
            EXPECT_EQ(Buttons(), "0101");
            EXPECT_EQ(Flags(), "101");
            EXPECT_EQ(w_->AwaitedKf(), 1);

            w_->btnKF1->click();
            EXPECT_FALSE(Ran("exec " + text));
            w_->btnKF2->click();
            EXPECT_EQ(ran.back(), "exec " + text);
            EXPECT_EQ(ZW(), IntToStrZero(counter, 4));
        }
    }
}

// Each button takes only its own step; called in another state (as no click on it can, since it
// is disabled then) it does nothing.
TEST_F(VerarbRelease, EachButtonTakesOnlyItsOwnStep) {
    Write("WHU,30W1", false);
    w_->btnKF1Click();
    w_->btnKF2Click();
    EXPECT_TRUE(ran.empty()) << "no release waits: KF1 and KF2 neither check nor carry out";
    EXPECT_EQ(Ein(), "WHU,30W1");
    EXPECT_EQ(Flags(), "000");

    w_->btnVerarb->click();
    w_->btnKF2Click();
    EXPECT_EQ(w_->AwaitedKf(), 1) << "KF2 does not take the step of KF1";
    w_->btnKF1Click();
    EXPECT_EQ(w_->AwaitedKf(), 2);
    w_->btnKF1Click();
    EXPECT_EQ(w_->AwaitedKf(), 2) << "KF1 does not take the step of KF2";
    EXPECT_EQ(VQ(), "\"KF2\" BEDIENEN");
    EXPECT_EQ(ran, std::vector<std::string>{"check WHU,30W1"});
    w_->btnKF2Click();
    EXPECT_EQ(ran, (std::vector<std::string>{"check WHU,30W1", "exec WHU,30W1"}));
    EXPECT_EQ(ZW(), "0001");
}

// The train-number box of a block's "ZN" > "EIN" cancelled, answered empty or with a comma
// writes nothing; so does the signal's route kind ("R" or "Z"). While a release waits, such an item
// leaves the buttons as they are: "Verarbeiten" stays disabled and the release goes on.
TEST_F(VerarbRelease, AnItemThatWritesNothingLeavesTheButtonsOfAWaitingRelease) {
    struct Item {
        const char* caption;
        std::optional<std::string> answer;
    };
    const Item items[] = {{"ZN/EIN", std::nullopt}, {"ZN/EIN", ""}, {"ZN/EIN", "12,3"}, {"R", {}}};
    for (const Item& item : items) {
        for (const int awaited : {1, 2}) {
            SCOPED_TRACE(std::string(item.caption) + ", " + item.answer.value_or("cancelled") +
                         (awaited == 1 ? ", KF1 awaited" : ", KF2 awaited"));
            w_->btnCancelClick();
            ran.clear();
            Write("AZG,30B1", false);
            w_->btnVerarb->click();
            if (awaited == 2) {
                w_->btnKF1->click();
            }
            const std::string buttons = awaited == 1 ? "0101" : "0011";
            ASSERT_EQ(Buttons(), buttons);
            const std::string prompt = VQ();

            program_.prompter.inputs = {item.answer};
            if (item.caption == std::string("R")) {
                MenuItem(signal_, FstArt != 0 ? "Z" : "R");
            } else {
                MenuItem(block_, item.caption);
            }
            EXPECT_EQ(Ein(), "AZG,30B1");
            EXPECT_EQ(Buttons(), buttons);
            EXPECT_EQ(VQ(), prompt);
            EXPECT_EQ(w_->AwaitedKf(), awaited);

            // Only the awaited buttons go on with it.
            w_->btnVerarb->click();
            EXPECT_EQ(w_->AwaitedKf(), awaited);
            if (awaited == 1) {
                w_->btnKF1->click();
            }
            w_->btnKF2->click();
            EXPECT_EQ(ran, (std::vector<std::string>{"check AZG,30B1", "exec AZG,30B1"}));
        }
    }
    EXPECT_EQ(program_.prompter.queries.size(), 6u);

    // With nothing waiting, the cancelled box makes "Verarbeiten" and "Abbrechen" usable, as
    // every command item does.
    w_->btnCancelClick();
    program_.prompter.inputs = {std::nullopt};
    MenuItem(block_, "ZN/EIN");
    EXPECT_EQ(Buttons(), "1001");
    EXPECT_EQ(Ein(), "");
}

// ---- the state the check read

// Every event of the program, and what it does to a release that waits: the reason the reply
// line gives, or none when the state the check read stays as it was.
struct StateEvent {
    ProgramEvent event;
    const char* why; // nullptr: the release stays
};
const std::vector<StateEvent> kStateEvents = {
    {ProgramEvent::OperationOn, "Betrieb eingeschaltet"},
    {ProgramEvent::OperationOff, "Betrieb ausgeschaltet"},
    {ProgramEvent::LayoutLoaded, "Anlage geladen"},
    {ProgramEvent::StateLoaded, "Betriebsdaten geladen"},
    {ProgramEvent::TrainRunsLoaded, "Zugläufe geladen"},
    {ProgramEvent::TimetableLoaded, "Bildfahrplan geladen"},
    {ProgramEvent::RouteTableLoaded, "Autorouten geladen"},
    {ProgramEvent::LayoutClosed, "Alles geschlossen"},
    {ProgramEvent::BasicPosition, "Grundstellung"},
    {ProgramEvent::ElementStored, "Element geändert"},
    {ProgramEvent::ElementDeleted, "Element gelöscht"},
    {ProgramEvent::Saved, nullptr},
    {ProgramEvent::Fault, nullptr},
    {ProgramEvent::ProgramStart, nullptr},
    {ProgramEvent::ProgramEnd, nullptr},
};

TEST_F(VerarbRelease, EveryChangeOfTheStateEndsAPendingRelease) {
    int counter = 0;
    for (const StateEvent& e : kStateEvents) {
        for (const bool counted : {false, true}) {
            for (const bool kf2 : {false, true}) {
                const std::string word = counted ? "AZG,30B1" : "SBE,10A";
                SCOPED_TRACE(word + ", " + ProgramEventName(e.event) +
                             (kf2 ? ", KF2 awaited" : ", KF1 awaited"));
                w_->btnCancelClick();
                ran.clear();
                Write(word, false);
                w_->btnVerarb->click();
                counter += counted ? 1 : 0;
                if (kf2) {
                    w_->btnKF1->click();
                }
                ASSERT_TRUE(w_->ReleasePending());

                NoteProgramEvent(e.event, "x");
                if (e.why == nullptr) {
                    EXPECT_TRUE(w_->ReleasePending());
                    EXPECT_EQ(Buttons(), kf2 ? "0011" : "0101");
                    continue;
                }
                EXPECT_FALSE(w_->ReleasePending());
                EXPECT_EQ(Ein(), "");
                EXPECT_EQ(VQ(), word + "  KF abgebrochen: " + e.why);
                EXPECT_EQ(Buttons(), "0000");
                EXPECT_EQ(Flags(), "000");
                EXPECT_EQ(ZW(), IntToStrZero(counter, 4)) << "the count made stays made";
                w_->btnKF1->click();
                w_->btnKF2->click();
                EXPECT_FALSE(Ran("exec " + word));
            }
        }
    }
}

TEST_F(VerarbRelease, AChangeOfTheStateLeavesAnIdleLineAlone) {
    Write("WU,30W1", false);
    NoteProgramEvent(ProgramEvent::OperationOff);
    EXPECT_EQ(Ein(), "WU,30W1");
    EXPECT_EQ(VQ(), "\"Verarbeiten\" BEDIENEN");
}

// ---- the processor's record

class RecordingRecorder : public CommandRecorder {
public:
    RecordingRecorder() { AddCommandRecorder(this); }
    ~RecordingRecorder() override { RemoveCommandRecorder(this); }
    RecordingRecorder(const RecordingRecorder&) = delete;
    RecordingRecorder& operator=(const RecordingRecorder&) = delete;

    std::string Record(const CommandEvent& e) override {
        if (e.kind == CommandEvent::Kind::LineChanged) {
            lines.push_back(std::string(CommandSourceName(e.source)) + ": " + e.line);
        } else {
            events.push_back(e);
        }
        return refuse;
    }
    // "Checked AZG,30B1 counted 0->1", ...
    std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const CommandEvent& e : events) {
            static const char* const kinds[] = {"Executed", "Refused", "Checked", "Kf1",
                                                "Cancelled"};
            std::string l = std::string(kinds[static_cast<int>(e.kind)]) + " " + e.line + " [" +
                            CommandSourceName(e.source) + "]";
            if (e.release) {
                l += e.counted ? " counted" : " uncounted";
            }
            if (e.counterBefore >= 0) {
                l += " " + std::to_string(e.counterBefore) + "->" + std::to_string(e.counterAfter);
            }
            if (e.kind == CommandEvent::Kind::Cancelled) {
                l += std::string(" by ") + ReleaseEndName(e.end);
            }
            l += " | " + e.reply;
            out.push_back(l);
        }
        return out;
    }

    std::vector<CommandEvent> events;
    std::vector<std::string> lines; // the writes of the line: "Symbol: AZG,30B1"
    std::string refuse;
};

TEST_F(VerarbRelease, TheRecordHoldsEveryDecisionAndEveryStepOfARelease) {
    RecordingRecorder r;
    // Counted, carried out by KF2.
    Write("AZG,30B1", false);
    w_->btnVerarb->click();
    w_->btnKF1->click();
    w_->btnKF2->click();
    // Uncounted, ended by a change of the line, then by "Verarbeiten" and by "Abbrechen".
    Write("SBE,10A", false);
    w_->btnVerarb->click();
    Key(Qt::Key_X);
    w_->btnCancelClick();
    Write("SBE,10A", false);
    w_->btnVerarb->click();
    w_->btnVerarbClick();
    w_->btnCancelClick();
    // Without release; then a refusal at the check.
    Write("WU,30W1", false);
    w_->btnVerarb->click();
    procs_.AllChecks([](TBefehl& b) { b.CheckOk = false; });
    Write("FA,10A", false);
    w_->btnVerarb->click();
    procs_.AllChecks(&CheckPasses);
    // The desk's keypad and a push-button pair name themselves.
    FromControlThread([] {
        GetPanelSink().PlaceCommand(CommandSource::Stellpult, "#A12");
        GetPanelSink().RunHandler(PanelHandler::btnVerarbClick);
    });
    FromControlThread([] {
        GetPanelSink().PlaceCommand(CommandSource::Tastenpaar, "WU,30W2");
        GetPanelSink().RunHandler(PanelHandler::btnVerarbClick);
    });
    const std::vector<std::string> expected = {
        "Checked AZG,30B1 [Symbol] counted 0->1 | AZG,30B1 KF mit Zählung - \"KF1\" BEDIENEN",
        "Kf1 AZG,30B1 [Symbol] counted | \"KF2\" BEDIENEN",
        "Executed AZG,30B1 [Symbol] counted | AZG,30B1",
        "Checked SBE,10A [Symbol] uncounted | SBE,10A KF ohne Zählung - \"KF1\" BEDIENEN",
        "Cancelled SBE,10A [Symbol] uncounted by Zeile geändert | ",
        "Checked SBE,10A [Symbol] uncounted | SBE,10A KF ohne Zählung - \"KF1\" BEDIENEN",
        "Cancelled SBE,10A [Symbol] uncounted by Verarbeiten | ",
        "Checked SBE,10A [Symbol] uncounted | SBE,10A KF ohne Zählung - \"KF1\" BEDIENEN",
        "Cancelled SBE,10A [Symbol] uncounted by Abbrechen | ",
        "Executed WU,30W1 [Symbol] | WU,30W1",
        "Refused FA,10A [Symbol] uncounted | FA,10A  abgewiesen",
        "Executed #A12 [Stellpult] | #A12",
        "Executed WU,30W2 [Tastenpaar] | WU,30W2",
    };
    EXPECT_EQ(r.Lines(), expected);
    // Every write of the line, with its writer.
    ASSERT_GE(r.lines.size(), 3u);
    EXPECT_EQ(r.lines.front(), "Symbol: AZG,30B1");
    EXPECT_EQ(r.lines[r.lines.size() - 2], "Stellpult: #A12");
    EXPECT_EQ(r.lines.back(), "Tastenpaar: WU,30W2");
}

TEST_F(VerarbRelease, ACountedReleaseThatCannotBeRecordedIsRefused) {
    RecordingRecorder r;
    r.refuse = "Betriebsprotokoll nicht beschreibbar";
    Write("AZG,30B1", false);
    w_->btnVerarb->click();
    EXPECT_FALSE(w_->ReleasePending());
    EXPECT_EQ(ZW(), "0000") << "no count without its record";
    EXPECT_EQ(VQ(), "AZG,30B1  abgewiesen: Betriebsprotokoll nicht beschreibbar");
    EXPECT_EQ(Buttons(), "0000");
    ASSERT_FALSE(player_.played.empty());
    EXPECT_EQ(player_.played.back(), "err2.wav");
    // Without counting, the release goes on whatever the recorder says.
    Write("SBE,10A", false);
    w_->btnVerarb->click();
    EXPECT_TRUE(w_->ReleasePending());
    w_->btnKF1->click();
    w_->btnKF2->click();
    EXPECT_TRUE(Ran("exec SBE,10A"));
}

} // namespace
} // namespace varex
