// The desk's and the block words through the main window: "#F," selects the parked train's row
// and shows it in the cab with its own train number, "ZN," reports a block without a train in the
// reply line, and "EK," starts the window's uncoupler timer, whose handler switches the uncoupler
// off on the clock.
#include "cab_window_test.h"
#include "commands/timer_ek.h"
#include "data/block_tab.h"
#include "data/name_tables.h"
#include "data/sonst_tab.h"
#include "engine/command_list.h"
#include "symbols/framework.h"

#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QTimer>

#include <gtest/gtest.h>

#include <string>

namespace varex {
namespace {

class VerarbDesk : public test::CabWindowTest {
protected:
    VerarbDesk() {
        OpenCommandLists(); // operation on
        TimerEKReset();
    }
    ~VerarbDesk() override {
        TimerEKReset();
        CloseCommandLists();
    }
    // Types a command and presses "Verarbeiten"; returns the reply line.
    std::string Run(const std::string& text) {
        w->lbEin->clear();
        AppendCommand(text, SetPromptMode::Verarbeiten);
        w->btnVerarb->click();
        EXPECT_EQ(w->lbEin->text().toStdString(), "");
        return w->lbVQ->text().toStdString();
    }
};

TEST_F(VerarbDesk, FBlockSelectsTheParkedTrainsRowAndShowsItInTheCab) {
    Placed(3, 4).NrFpl = "815";
    Placed(12, 5).NrFpl = "4711";
    // train 12 is parked in block 5
    BlockTab[5].Zug = 0;
    BlockTab[5].ZugParken = 12;
    w->grdZug->setCurrentCell(1, 0);
    ASSERT_EQ(w->ZugNr->text(), "003");
    ASSERT_EQ(w->ZugFpl->text(), "815");
    EXPECT_EQ(Run("#F,5"), "");
    EXPECT_EQ(w->grdZug->currentRow(), 2);
    EXPECT_EQ(w->ZugNr->text(), "12"); // the desk's selection shows it without zeros
    EXPECT_EQ(w->ZugFpl->text(), "4711") << "its own train number, not that of train 3";
    EXPECT_EQ(CabTrain.load(), 12);
    EXPECT_EQ(Run("#F,601"), "#F,601  abgewiesen");
}

TEST_F(VerarbDesk, ZnReportsABlockWithoutATrainInTheReplyLine) {
    layout.Block(9);
    EXPECT_EQ(Run("ZN,30B9"), "Kein Fahrregler im Block-Nr. 9");
    EXPECT_FALSE(w->btnVerarb->isEnabled());
}

TEST_F(VerarbDesk, EkStartsTheUncouplerTimer) {
    TvarexSonst& r = SonstTab.Append();
    AnzSonstige = 1;
    r.Typ = 6;
    r.LenB = 60;
    r.HoeB = 1500;
    TNameGrid& grid = NameGrid(EditorGrid::xSonst);
    grid.SetCount(1);
    grid.Set(0, "30K16", "000");

    EXPECT_EQ(Run("EK,30K1"), "");
    EXPECT_EQ(r.Len, 1);
    EXPECT_TRUE(Lit(60));
    EXPECT_TRUE(w->TimerEK->isActive());
    EXPECT_EQ(w->TimerEK->interval(), 1500);
    EXPECT_EQ(Run("EK,30K1"), "EK,30K1  abgewiesen");

    // woken before the time is up (the clock stands still): it waits on
    w->TimerEK->stop();
    QMetaObject::invokeMethod(w->TimerEK, "timeout");
    EXPECT_EQ(r.Len, 1);
    EXPECT_TRUE(w->TimerEK->isActive());
    clock.Advance(1500);
    w->TimerEK->stop();
    QMetaObject::invokeMethod(w->TimerEK, "timeout");
    EXPECT_EQ(r.Len, 0);
    EXPECT_FALSE(Lit(60));
    EXPECT_FALSE(w->TimerEK->isActive());
}

} // namespace
} // namespace varex
