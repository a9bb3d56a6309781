// The main window's menu "&Reset", "Quittieren" and the blink timer, through the window's
// menu items and widgets.
#include "commands/grundstellung.h"
#include "data/bahnug_tab.h"
#include "data/config.h"
#include "data/signal_tab.h"
#include "data/stellpult.h"
#include "data/varexhard.h"
#include "engine/command_list.h"
#include "gui/qt_canvas.h"
#include "panel/panelstate.h"
#include "panel/tolvane.h"
#include "platform/portio.h"
#include "support/engine_layout.h"
#include "support/manual_clock.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"
#include "support/simulated_program.h"
#include "symbols/bahnug.h"
#include "symbols/symbol_arrays.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace varex {
namespace {

using Queue = std::vector<std::string>;

// Triggers the main window's reset, stop, LED and blink actions and reads their effect back from
// the simulated hardware, the signal table, the command list and the label lbSS. The tests start
// from what SetUp builds: a window, open command lists, one block drive switched on and one signal
// at 1. lbSS appears when a menu item queues stops, and the blink handler hides it again; the
// tests call that handler directly instead of waiting for the interval. Much of this state is
// global, so TearDown has to put it back for the next test.
class ResetMenu : public ::testing::Test {
protected:
    void SetUp() override {
        // The simulated hardware goes in before the window is built and comes out after the window
        // is destroyed, so it is in place for the window's whole life.
        SetVarex(&program_.hard);
        w_ = std::make_unique<TfTolvane>();
        OpenCommandLists(); // operation on
        // block 1's drive on
        program_.hard.SetBlockDrive(1, true, 1, 5);
        sig_ = layout_.Signal();
        // A start value other than 0 lets a test tell a reset signal from an untouched one.
        SignalTab[sig_].Wert = 1;
        SignalTab[sig_].FHp0 = 4;
        SignalTab[sig_].FSh0 = 5;
        BetriebGeaendert = 0;
    }
    void TearDown() override {
        CloseCommandLists();
        w_.reset();
        layout_.Reset();
        // Needed because SSStillHidesAfterTheRedWasChanged overwrites the global colours.
        SetDefaultColours();
        SetVarex(nullptr);
    }
    TfTolvane& W() { return *w_; }
    QColor SsColour() { return W().lbSS->palette().color(QPalette::WindowText); }

    test::SimulatedProgram program_;
    test::EngineLayout layout_;
    std::unique_ptr<TfTolvane> w_;
    int sig_ = -1;
};

TEST_F(ResetMenu, GrundstellenAnsweredNoOnlySwitchesTheBlocksOff) {
    W().SetSaveCommandsEnabled(true);
    W().NoteSaved();
    // The answer has to be queued first: trigger() runs the menu handler before it returns, and
    // the handler asks its question there.
    program_.prompter.answers.push_back(MsgResult::No);
    W().mnuGrundstellen->trigger();
    EXPECT_EQ(program_.prompter.messages, std::vector<std::string>{kGrundstellenFrage});
    EXPECT_EQ(program_.hard.BlockEin[1].load(), 0);
    // Only bit 0x08 is checked; the other bits of BlockDat may hold anything.
    EXPECT_EQ(program_.hard.BlockDat[1].load() & 0x08, 0);
    EXPECT_EQ(SignalTab[sig_].Wert, 1);
    EXPECT_TRUE(CommandList.Items().empty());
    EXPECT_TRUE(W().lbSS->isHidden());
    EXPECT_FALSE(W().DatenGeaendert()) << "nothing a save writes";
}

TEST_F(ResetMenu, GrundstellenAnsweredYesResetsTheLayoutAndShowsSS) {
    W().SetSaveCommandsEnabled(true);
    W().NoteSaved();
    program_.prompter.answers.push_back(MsgResult::Yes);
    W().mnuGrundstellen->trigger();
    EXPECT_EQ(program_.hard.BlockEin[1].load(), 0);
    EXPECT_EQ(SignalTab[sig_].Wert, 0);
    EXPECT_EQ(CommandList.Items(), Queue{"3000"});
    EXPECT_FALSE(W().lbSS->isHidden());
    EXPECT_TRUE(W().DatenGeaendert()) << "the signals' aspects are saved";
    EXPECT_TRUE(program_.prompter.messages.size() == 1);
}

TEST_F(ResetMenu, FormsignaleHaltShowsSSAndQueuesTheStops) {
    W().mnuFormSigHalt->trigger();
    EXPECT_FALSE(W().lbSS->isHidden());
    EXPECT_EQ(CommandList.Items(), (Queue{"3000", "3080"}));
    EXPECT_EQ(SignalTab[sig_].Wert, 1); // the tables wait for the control thread
}

TEST_F(ResetMenu, SSBlinksUntilTheCommandListIsEmpty) {
    const QColor rot = ToQColor(FarbeRot);
    const QColor hintergrund = ToQColor(FarbeHintergrund);
    W().mnuFormSigHalt->trigger();
    ASSERT_EQ(SsColour(), rot);
    W().BlinkerTimer();
    EXPECT_EQ(SsColour(), hintergrund);
    W().BlinkerTimer();
    EXPECT_EQ(SsColour(), rot);
    EXPECT_FALSE(W().lbSS->isHidden()); // commands still queued
    // The menu item queued two entries, so two pops empty the list; the values popped do not
    // matter here.
    int art = 0, zustand = 0, nummer = 0;
    PopCommand(art, zustand, nummer);
    PopCommand(art, zustand, nummer);
    W().BlinkerTimer(); // the dark phase: still shown
    EXPECT_EQ(SsColour(), hintergrund);
    EXPECT_FALSE(W().lbSS->isHidden());
    W().BlinkerTimer(); // red and the list empty: hidden
    EXPECT_TRUE(W().lbSS->isHidden());
    // hidden: no more blinking
    W().BlinkerTimer();
    // lbSS was hidden while red, so a tick that still blinked would have left the background
    // colour here.
    EXPECT_EQ(SsColour(), rot);
}

TEST_F(ResetMenu, SSStillHidesAfterTheRedWasChanged) {
    FarbeRot = RGB(200, 0, 0);
    FarbeHintergrund = RGB(0, 0, 40);
    W().mnuFormSigHalt->trigger();
    CloseCommandLists();
    W().BlinkerTimer(); // from the design's red (not FarbeRot) to FarbeRot: hidden
    EXPECT_TRUE(W().lbSS->isHidden());
    W().mnuFormSigHalt->trigger();
    W().BlinkerTimer(); // FarbeRot to the background
    EXPECT_EQ(SsColour(), ToQColor(FarbeHintergrund));
    W().BlinkerTimer();
    EXPECT_TRUE(W().lbSS->isHidden());
}

TEST_F(ResetMenu, BlinkTimerBlinksTheCrossings) {
    const int c = layout_.Crossing();
    BahnUGTab[c].Master = -1;
    BahnUGTab[c].Sicher = 1;
    BahnUGTab[c].VorsBlk = 1;
    W().BlinkerTimer();
    EXPECT_EQ(BahnUGTab[c].Sicher, 2);
    EXPECT_EQ(SymBahnUG.At(c).Sicher, 2);
    EXPECT_TRUE(W().Blinker->isActive());
    EXPECT_EQ(W().Blinker->interval(), 500);
}

TEST_F(ResetMenu, LedMenuItems) {
    program_.hard.Led1Anzahl = 20;
    Stellpult.LGHalt = 3;
    SignalTab[sig_].LHp0 = 7;
    // LED 12 belongs to neither the desk nor the signal set up above, so it goes dark with
    // mnuLedaus and stays dark after the refresh, while 3 and 7 are lit from the tables.
    program_.hard.SetLed(12, 1);
    W().mnuLedaus->trigger();
    EXPECT_EQ(program_.hard.Led1Dat[12].load(), 0);
    W().mnuLedRefresh->trigger();
    EXPECT_EQ(program_.hard.Led1Dat[3].load(), 1);
    EXPECT_EQ(program_.hard.Led1Dat[7].load(), 1);
    EXPECT_EQ(program_.hard.Led1Dat[12].load(), 0);
}

TEST_F(ResetMenu, ZuegeStopAndQuittieren) {
    const bool stop = W().btnNotHalt->isChecked();
    W().mnuZugstop->trigger();
    EXPECT_EQ(program_.hard.BlockEin[1].load(), 0);
    EXPECT_EQ(W().btnNotHalt->isChecked(), stop);

    // Enabled by hand, since click() does nothing on a disabled button.
    W().btnQuit->setEnabled(true);
    W().lbVQ->setText("Fehler: Fahren Nummer 3");
    W().btnQuit->click();
    EXPECT_FALSE(W().btnQuit->isEnabled());
    EXPECT_TRUE(W().lbVQ->text().isEmpty());
}

} // namespace
} // namespace varex
