// The command processor through the main window's widgets: classification, the release with
// "KF1"/"KF2", the counter, replies and sound, "Abbrechen", operation off, and commands that
// the control thread places from push buttons and the desk keypad.
#include "commands/befehle.h"
#include "data/varexhard.h"
#include "engine/command_list.h"
#include "engine/panel_sink.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"
#include "platform/checked.h"
#include "platform/convert.h"
#include "platform/portio.h"
#include "support/manual_clock.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"
#include "support/simulated_program.h"
#include "symbols/framework.h"
#include "verarb_procedures.h"

#include <QCoreApplication>
#include <QLabel>
#include <QPushButton>

#include "support/recording_player.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace varex {
namespace {

using test::RecordingPlayer;

using test::CheckPasses;
using test::ExecOk;
using test::Flags;
using test::FromControlThread;
using test::ran;

void CheckStateThere(TBefehl& b) {
    ran.push_back("check " + b.Text);
    b.StateThere = true;
}
void ExecStateThere(TBefehl& b) {
    ran.push_back("exec " + b.Text);
    b.StateThere = true;
}
void ExecKeepEntry(TBefehl& b) {
    ran.push_back("exec " + b.Text);
    GetCommandLine().SetPrompt("Zug 12 gewählt");
    b.CmdOk = true;
    b.KeepEntry = true;
}

CheckedArray<std::uint8_t, 1, 256> gestellt{};
// A turnout procedure that indexes a table with the typed number, checked only by the table.
void ExecIndexes(TBefehl& b) {
    gestellt[StrToInt(Bezeichnung(b.Text, "WU"))] = 1;
    b.CmdOk = true;
}

using test::Procedures;

class Verarb : public ::testing::Test {
protected:
    void SetUp() override {
        SetVarex(&program_.hard);
        SetSoundPlayer(&player_);
        ran.clear();
        w_ = std::make_unique<TfTolvane>();
        OpenCommandLists(); // operation on
    }
    void TearDown() override {
        CloseCommandLists();
        w_.reset();
        SetSoundPlayer(nullptr);
        SetVarex(nullptr);
    }

    // A command written as a symbol writes it.
    void Write(const std::string& text) {
        w_->lbEin->clear();
        AppendCommand(text, SetPromptMode::Verarbeiten);
    }
    std::string Ein() const { return w_->lbEin->text().toStdString(); }
    std::string VQ() const { return w_->lbVQ->text().toStdString(); }
    std::string ZW() const { return w_->lbZW->text().toStdString(); }
    QColor VQColour() const { return w_->lbVQ->palette().color(QPalette::WindowText); }
    std::string Buttons() const { return test::Buttons(*w_); }

    test::SimulatedProgram program_;
    RecordingPlayer player_;
    Procedures procs_;
    std::unique_ptr<TfTolvane> w_;
};

TEST_F(Verarb, ClassificationTableOnTheFirstPress) {
    struct Fall {
        const char* text;
        bool required;
        bool counted;
    };
    const std::vector<Fall> faelle = {
        {"AZG,30B1", true, true},   {"BHA,30A", true, true},
        {"BE,30A", true, false},    {"EL,S1", true, false},
        {"F,30A.30B", true, false}, {"FA,30B", true, false},
        {"FHA,30B", true, true},    {"FAE,30W1", true, false},
        {"FHAE,30W1", true, true},  {"SBE,30A", true, false},
        {"SE,30A", true, false},    {"UA,30U1", true, false},
        {"UAE,30U1", true, false},  {"UAS,30U1", true, false},
        {"UDA,30U1", true, false},  {"WUE,30W1", true, false},
        {"WHU,30W1", true, true},   {"BS,30A", false, false},
        {"EA,S1", false, false},    {"EE1,30A", false, false},
        {"EK,30K1", false, false},  {"HAGT,30A", false, false},
        {"LSE", false, false},      {"LOE,30B1", false, false},
        {"SBA,30A", false, false},  {"SS,30A", false, false},
        {"UDE,30U1", false, false}, {"UE,30U1", false, false},
        {"WU,30W1", false, false},  {"WUS,30W1", false, false},
        {"ZN,30B1", false, false},  {"ZN 12,30B1 ZNS", false, false},
        {"#F047", false, false},    {"#A12", false, false},
        {"30A.30B", false, false},
    };
    procs_.AllChecks(&CheckPasses);
    procs_.AllExecs(&ExecOk);
    int counter = 0;
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        const std::string text = f.text;
        ran.clear();
        Write(text);
        w_->btnVerarb->click();
        if (f.required) {
            EXPECT_EQ(ran, std::vector<std::string>{"check " + text});
            EXPECT_EQ(VQ(), text + (f.counted ? " KF mit Zählung - \"KF1\" BEDIENEN"
                                              : " KF ohne Zählung - \"KF1\" BEDIENEN"));
            EXPECT_EQ(VQColour(), f.counted ? QColor(Qt::yellow) : QColor(Qt::white));
            counter += f.counted ? 1 : 0;
            EXPECT_EQ(Buttons(), "0101");
            EXPECT_EQ(Flags(), "101");
            EXPECT_EQ(Ein(), text);
            w_->btnCancel->click();
        } else {
            EXPECT_EQ(ran, std::vector<std::string>{"exec " + text});
            EXPECT_EQ(VQ(), ""); // the reply is the text, which the clean-up clears again
            EXPECT_EQ(Ein(), "");
            EXPECT_EQ(Buttons(), "0000");
            EXPECT_EQ(Flags(), "000");
        }
        EXPECT_EQ(ZW(), IntToStrZero(counter, 4));
    }
}

TEST_F(Verarb, ReleaseWithCountingKf1ThenKf2) {
    procs_.Exec("AZG,", &ExecOk); // its check is the processor's own: accepted at once
    w_->lbZW->setText("0041");
    Write("AZG,30B1");
    EXPECT_EQ(VQ(), "\"Verarbeiten\" BEDIENEN");
    w_->btnVerarb->click();
    EXPECT_EQ(VQ(), "AZG,30B1 KF mit Zählung - \"KF1\" BEDIENEN");
    EXPECT_EQ(ZW(), "0042");
    EXPECT_TRUE(w_->lbVA->isVisibleTo(w_.get()));
    EXPECT_EQ(Buttons(), "0101");

    // only the awaited button acts
    w_->btnVerarb->click();
    w_->btnKF2->click();
    EXPECT_EQ(VQ(), "AZG,30B1 KF mit Zählung - \"KF1\" BEDIENEN");
    w_->btnKF1->click();
    EXPECT_EQ(VQ(), "\"KF2\" BEDIENEN");
    EXPECT_EQ(Buttons(), "0011");
    EXPECT_EQ(Flags(), "100");
    EXPECT_TRUE(ran.empty());

    w_->btnKF2->click();
    EXPECT_EQ(ran, std::vector<std::string>{"exec AZG,30B1"});
    EXPECT_EQ(VQ(), "");
    EXPECT_EQ(VQColour(), QColor(Qt::white));
    EXPECT_EQ(Ein(), "");
    EXPECT_EQ(Buttons(), "0000");
    EXPECT_EQ(Flags(), "000");
    EXPECT_FALSE(w_->lbVA->isVisibleTo(w_.get()));
    EXPECT_EQ(ZW(), "0042"); // counted once, at the check
    EXPECT_TRUE(player_.played.empty());
}

TEST_F(Verarb, ReleaseWithoutCountingLeavesTheCounter) {
    procs_.Check("WUE", &CheckPasses);
    procs_.Exec("WUE", &ExecOk);
    Write("WUE,30W1");
    w_->btnVerarb->click();
    EXPECT_EQ(VQ(), "WUE,30W1 KF ohne Zählung - \"KF1\" BEDIENEN");
    w_->btnKF1->click();
    w_->btnKF2->click();
    EXPECT_EQ(ran, (std::vector<std::string>{"check WUE,30W1", "exec WUE,30W1"}));
    EXPECT_EQ(ZW(), "0000");
}

TEST_F(Verarb, ReleaseAskedForBySymbolStaysInForce) {
    // The line symbol's "EL" item asks for a release with counting before the first press.
    procs_.Check("EL", &CheckPasses);
    Write("EL,S1");
    KfRequired = 1;
    KfCounting = 1;
    w_->btnVerarb->click();
    EXPECT_EQ(VQ(), "EL,S1 KF mit Zählung - \"KF1\" BEDIENEN");
    EXPECT_EQ(ZW(), "0001");
}

TEST_F(Verarb, RefusalsWithTheirSound) {
    struct Fall {
        const char* text;
        TBefehlProc check;
        TBefehlProc exec;
        const char* reply;
        bool vaVisible;
    };
    const std::vector<Fall> faelle = {
        // checks not yet served, or failing
        {"WUE,30W1", nullptr, nullptr, "WUE,30W1  abgewiesen", true},
        {"BE,30A", &CheckStateThere, nullptr, "BE,30A  Zustand bereits vorhanden", true},
        {"DHA", &CheckPasses, &ExecOk, "DHA  abgewiesen", true}, // has no check at all
        // executions not yet served, or failing
        {"WU,30W1", nullptr, nullptr, "WU,30W1  abgewiesen", false},
        {"SS,30A", nullptr, &ExecStateThere, "SS,30A  Zustand bereits vorhanden", false},
        {"30A.30B", nullptr, nullptr, "30A.30B  abgewiesen", false},
        {"Fx", nullptr, &ExecOk, "Fx  abgewiesen", false}, // an "F" text of no word
    };
    w_->lbZW->setText("0007");
    for (const Fall& f : faelle) {
        SCOPED_TRACE(f.text);
        Procedures local;
        local.AllChecks(f.check);
        local.AllExecs(f.exec);
        player_.played.clear();
        Write(f.text);
        w_->btnVerarb->click();
        EXPECT_EQ(VQ(), f.reply);
        EXPECT_EQ(VQColour(), QColor(Qt::white));
        EXPECT_EQ(player_.played, std::vector<std::string>{"err2.wav"});
        EXPECT_EQ(Ein(), "");
        EXPECT_EQ(Buttons(), "0000");
        EXPECT_EQ(Flags(), "000");
        EXPECT_EQ(w_->lbVA->isVisibleTo(w_.get()), f.vaVisible);
        EXPECT_EQ(ZW(), "0007"); // a refused check is not counted
    }
}

TEST_F(Verarb, KeepEntryClearsTheLineAndKeepsTheReply) {
    procs_.Exec("#F", &ExecKeepEntry);
    Write("#F047");
    w_->btnVerarb->click();
    EXPECT_EQ(Ein(), "");
    EXPECT_EQ(VQ(), "Zug 12 gewählt");
    EXPECT_FALSE(w_->btnVerarb->isEnabled());
    EXPECT_TRUE(w_->btnCancel->isEnabled()); // left as its writer set it
    EXPECT_FALSE(w_->lbVA->isVisibleTo(w_.get()));
}

TEST_F(Verarb, TypedNumberOutsideTheTableIsRefused) {
    procs_.Exec("WU,", &ExecIndexes);
    for (const char* text : {"WU,257", "WU,0", "WU,99999999999", "WU,x"}) {
        SCOPED_TRACE(text);
        Write(text);
        EXPECT_NO_THROW(w_->btnVerarb->click());
        EXPECT_EQ(VQ(), std::string(text) + "  abgewiesen");
    }
    Write("WU,256");
    w_->btnVerarb->click();
    EXPECT_EQ(VQ(), "");
    EXPECT_EQ(gestellt[256], 1);
}

TEST_F(Verarb, CounterWrapsAndRestartsFromNonNumber) {
    struct Fall {
        const char* before;
        const char* after;
    };
    for (const Fall& f : std::vector<Fall>{
             {"9999", "0000"}, {"ZW", "0001"}, {"", "0001"}, {"0000", "0001"}, {"0998", "0999"}}) {
        SCOPED_TRACE(f.before);
        w_->lbZW->setText(f.before);
        Write("FHA,30B");
        Procedures local;
        local.Check("FHA,", &CheckPasses);
        w_->btnVerarb->click();
        EXPECT_EQ(ZW(), f.after);
        w_->btnCancel->click();
        // a command cancelled after the prompt stays counted
        EXPECT_EQ(ZW(), f.after);
    }
}

TEST_F(Verarb, CancelKeepsRefusalClearsPrompt) {
    Write("WU,30W1");
    w_->btnVerarb->click();
    EXPECT_EQ(VQ(), "WU,30W1  abgewiesen");
    // the refusal stays readable also when the next entry is discarded
    AppendCommand("SS,30A", SetPromptMode::Leave);
    EXPECT_EQ(VQ(), "WU,30W1  abgewiesen");
    w_->btnCancel->click();
    EXPECT_EQ(Ein(), "");
    EXPECT_EQ(VQ(), "WU,30W1  abgewiesen");

    procs_.Check("WHU", &CheckPasses);
    Write("WHU,30W1");
    w_->btnVerarb->click();
    EXPECT_EQ(VQColour(), QColor(Qt::yellow));
    w_->btnKF1->click();
    EXPECT_EQ(VQ(), "\"KF2\" BEDIENEN");
    w_->btnCancel->click();
    EXPECT_EQ(VQ(), "");
    EXPECT_EQ(Ein(), "");
    EXPECT_EQ(VQColour(), QColor(Qt::white));
    EXPECT_EQ(Buttons(), "0000");
    EXPECT_EQ(Flags(), "000");

    // a route being entered by clicking signals is ended too
    FstEingabe = 2;
    Write("30A.30B");
    w_->btnCancel->click();
    EXPECT_EQ(FstEingabe, 0);
}

TEST_F(Verarb, NothingHappensWhileOperationIsOff) {
    CloseCommandLists();
    procs_.AllChecks(&CheckPasses);
    procs_.AllExecs(&ExecOk);
    Write("AZG,30B1");
    w_->lbVQ->setText("alt");
    w_->btnVerarb->click();
    EXPECT_EQ(Ein(), "AZG,30B1");
    EXPECT_EQ(VQ(), "alt");
    EXPECT_EQ(Buttons(), "1001");
    EXPECT_EQ(Flags(), "000");
    EXPECT_EQ(ZW(), "0000");
    EXPECT_FALSE(w_->lbVA->isVisibleTo(w_.get()));
    EXPECT_TRUE(ran.empty());
    EXPECT_TRUE(player_.played.empty());

    // nor for a push-button command: it stays in the line, to be classified by a later press
    FromControlThread([] {
        GetPanelSink().SetText(PanelControl::lbEin, "WHU,30W1");
        GetPanelSink().RunHandler(PanelHandler::btnVerarbClick);
    });
    EXPECT_EQ(Ein(), "WHU,30W1");
    EXPECT_EQ(Flags(), "000");
    EXPECT_TRUE(ran.empty());
}

TEST_F(Verarb, PushButtonCommandRunsWithoutRelease) {
    procs_.AllChecks(&CheckPasses);
    procs_.Exec("WHU", &ExecOk);
    FromControlThread([] { GetPanelSink().SetText(PanelControl::lbEin, "WHU,30W1"); });
    EXPECT_EQ(Ein(), "WHU,30W1");
    EXPECT_TRUE(ran.empty());
    FromControlThread([] { GetPanelSink().RunHandler(PanelHandler::btnVerarbClick); });
    EXPECT_EQ(ran, std::vector<std::string>{"exec WHU,30W1"});
    EXPECT_EQ(Ein(), "");
    EXPECT_EQ(ZW(), "0000");
    EXPECT_EQ(Flags(), "000");
}

// An operator's command waits for "KF1" or for "KF2" when a push-button command arrives: the
// confirmation ends, the push-button command runs once on its own, the operator's never.
TEST_F(Verarb, PushButtonCommandDuringPendingConfirmation) {
    for (int awaited : {1, 2}) {
        SCOPED_TRACE(awaited);
        Procedures local;
        local.Exec("AZG,", &ExecOk);
        local.Exec("WU,", &ExecOk);
        ran.clear();
        Write("AZG,30B1");
        w_->btnVerarb->click();
        if (awaited == 2) {
            w_->btnKF1->click();
        }
        const std::string counter = ZW();
        FromControlThread([] { GetPanelSink().SetText(PanelControl::lbEin, "WU,30W1"); });
        // the pending confirmation has ended as the command arrived
        EXPECT_EQ(Ein(), "WU,30W1");
        EXPECT_EQ(Flags(), "000");
        EXPECT_FALSE(w_->btnKF1->isEnabled());
        EXPECT_FALSE(w_->btnKF2->isEnabled());
        EXPECT_EQ(VQ(), "");
        // the operator's late press of the released button does nothing
        w_->btnKF1->click();
        w_->btnKF2->click();
        EXPECT_TRUE(ran.empty());

        FromControlThread([] { GetPanelSink().RunHandler(PanelHandler::btnVerarbClick); });
        EXPECT_EQ(ran, std::vector<std::string>{"exec WU,30W1"});
        EXPECT_EQ(VQ(), "");
        EXPECT_EQ(Ein(), "");
        EXPECT_EQ(Buttons(), "0000");
        EXPECT_EQ(Flags(), "000");
        EXPECT_EQ(ZW(), counter);
    }
}

TEST_F(Verarb, KeypadCommandDuringPendingConfirmation) {
    // The keypad places its entry and runs the processor at once; a confirmation that the
    // operator started on the placed text in between is ended too.
    procs_.AllChecks(&CheckPasses);
    procs_.Exec("#A", &ExecOk);
    procs_.Exec("WHU", &ExecOk);
    FromControlThread([] { GetPanelSink().SetText(PanelControl::lbEin, "WHU,30W1"); });
    w_->btnVerarb->setEnabled(true);
    w_->btnVerarb->click(); // the operator asks for the release of the placed command
    EXPECT_EQ(Flags(), "101");
    FromControlThread([] { GetPanelSink().RunHandler(PanelHandler::btnVerarbClick); });
    EXPECT_EQ(ran, (std::vector<std::string>{"check WHU,30W1", "exec WHU,30W1"}));
    EXPECT_EQ(Buttons(), "0000");
    EXPECT_EQ(Flags(), "000");

    ran.clear();
    Write("FHA,30B");
    w_->btnVerarb->click();
    FromControlThread([] {
        GetPanelSink().SetText(PanelControl::lbEin, "#A12");
        GetPanelSink().RunHandler(PanelHandler::btnVerarbClick);
    });
    EXPECT_EQ(ran, (std::vector<std::string>{"check FHA,30B", "exec #A12"}));
    EXPECT_EQ(Ein(), "");
    EXPECT_EQ(Flags(), "000");
}

TEST_F(Verarb, ProcedureMayRewriteTheCommandLine) {
    procs_.Exec("#F", [](TBefehl& b) {
        b.Text = "30E1.30456"; // a storage-block number becomes its route, refused here
    });
    Write("#F456");
    w_->btnVerarb->click();
    EXPECT_EQ(VQ(), "30E1.30456  abgewiesen");
    EXPECT_EQ(Ein(), "");
}

} // namespace
} // namespace varex
