// A release with "KF1"/"KF2" cannot be skipped: every change of the command line while a command
// awaits "KF1" or "KF2" (a typed key, Backspace, a signal click, a symbol's menu item, a push
// button or the desk keypad) first ends that command as "Abbrechen" does; the change then acts
// on the idle line, and only the command that passed its check is released.
#include "verarb_procedures.h"

#include "data/config.h"
#include "data/layoutdefaults.h"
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
#include "symbols/framework.h"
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
        SetPopupHook([this](TPopupMenu& menu, int, int) {
            TMenuItem* item = menu.Items.Find(item_);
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
    // The issue's way round: "SBE," awaits "KF1"; the line is erased and "FHA," typed.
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

} // namespace
} // namespace varex
