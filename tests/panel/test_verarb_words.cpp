// The turnout, signal and level-crossing words end to end: typed into the main window's command
// line and run by "Verarbeiten" (with "KF1"/"KF2" where the word needs the release), on a small
// layout; the reply line, the counter, the records and the queued commands.
#include "data/bahnug_tab.h"
#include "data/name_tables.h"
#include "data/signal_tab.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "engine/command_list.h"
#include "panel/tolvane.h"
#include "platform/convert.h"
#include "platform/portio.h"
#include "support/engine_layout.h"
#include "support/manual_clock.h"
#include "support/recording_player.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"
#include "support/simulated_program.h"
#include "symbols/framework.h"

#include <QLabel>
#include <QPushButton>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace varex {
namespace {

using Queue = std::vector<std::string>;

class VerarbWords : public ::testing::Test {
protected:
    void SetUp() override {
        SetVarex(&program_.hard);
        SetSoundPlayer(&player_);
        w_ = std::make_unique<TfTolvane>();
        OpenCommandLists(); // operation on

        // turnouts 5 ("30W5") and 12 ("31Wa")
        for (int n : {5, 12}) {
            layout_.Turnout(n).PosX = 100;
        }
        WeichenTab[5].Bereich = "30";
        WeichenTab[12].Bereich = "31";
        WeichenTab[12].Weiche = "a";
        // signals "10A" (index 0) and "10B" (index 1)
        for (const char* bez : {"A", "B"}) {
            const int i = layout_.Signal();
            SignalTab[i].Bez = bez;
            TNameGrid& grid = NameGrid(EditorGrid::xSignal);
            grid.SetCount(i + 1);
            grid.Set(i, std::string("10") + bez, IntToStrZero(i, 3));
        }
        // crossings "40U1" to "40U3" (indices 0 to 2); 0 leads a group with 1
        for (const char* bez : {"1", "2", "3"}) {
            const int i = layout_.Crossing();
            BahnUGTab[i].Bez = bez;
            NameList(EditorList::liBahnUG).Add(std::string("40U") + bez);
        }
        BahnUGTab[0].Master = 0;
        BahnUGTab[1].Master = 0;
    }
    void TearDown() override {
        CloseCommandLists();
        w_.reset();
        layout_.Reset();
        SetSoundPlayer(nullptr);
        SetVarex(nullptr);
    }

    // Types a command and runs it: "Verarbeiten", and "KF1" and "KF2" when they are asked for.
    // Returns the reply line.
    std::string Run(const std::string& text) {
        w_->lbEin->clear();
        AppendCommand(text, SetPromptMode::Verarbeiten);
        w_->btnVerarb->click();
        if (w_->btnKF1->isEnabled()) {
            w_->btnKF1->click();
            w_->btnKF2->click();
        }
        EXPECT_EQ(w_->lbEin->text().toStdString(), "");
        return w_->lbVQ->text().toStdString();
    }
    std::string ZW() const { return w_->lbZW->text().toStdString(); }
    static Queue Queued() { return CommandList.Items(); }

    test::SimulatedProgram program_;
    test::RecordingPlayer player_;
    test::EngineLayout layout_;
    std::unique_ptr<TfTolvane> w_;
};

TEST_F(VerarbWords, TurnoutByNumberOrByAreaAndName) {
    // a number after the "W" is the turnout's number, whatever the area
    EXPECT_EQ(Run("WU,77W5"), "");
    EXPECT_EQ(WeichenTab[5].Links, 1);
    // a name is looked up with its area
    EXPECT_EQ(Run("WU,31Wa"), "");
    EXPECT_EQ(WeichenTab[12].Links, 1);
    EXPECT_EQ(Queued(), (Queue{"1025", "10212"}));
    EXPECT_EQ(Run("WU,30Wa"), "WU,30Wa  abgewiesen");
    EXPECT_EQ(Run("WU,30W257"), "WU,30W257  abgewiesen");
    EXPECT_EQ(Queued(), (Queue{"1025", "10212"}));
    EXPECT_EQ(player_.played, (std::vector<std::string>{"err2.wav", "err2.wav"}));
}

TEST_F(VerarbWords, HeldTurnoutOnlyByTheCountedAuxiliaryThrow) {
    WeichenTab[5].VrMa = 1;
    EXPECT_EQ(Run("WU,30W5"), "WU,30W5  abgewiesen");
    EXPECT_EQ(WeichenTab[5].Links, 0);
    EXPECT_TRUE(Queued().empty());

    EXPECT_EQ(Run("WHU,30W5"), "");
    EXPECT_EQ(ZW(), "0001");
    EXPECT_EQ(WeichenTab[5].Links, 1);
    EXPECT_EQ(Queued(), Queue{"1025"});

    // held by two routes: no coil would follow, so the record must not change either
    WeichenTab[5].VrMa = 2;
    EXPECT_EQ(Run("WHU,30W5"), "WHU,30W5  abgewiesen");
    EXPECT_EQ(ZW(), "0001");
    EXPECT_EQ(WeichenTab[5].Links, 1);
    EXPECT_EQ(Queued(), Queue{"1025"});
}

TEST_F(VerarbWords, WusTwiceThenWue) {
    EXPECT_EQ(Run("WUS,30W5"), "");
    EXPECT_EQ(WeichenTab[5].bSpM, 1);
    EXPECT_EQ(Run("WUS,30W5"), "WUS,30W5  abgewiesen");
    EXPECT_EQ(Run("WU,30W5"), "WU,30W5  abgewiesen");
    EXPECT_EQ(Run("WUE,30W5"), "");
    EXPECT_EQ(WeichenTab[5].bSpM, 0);
    EXPECT_EQ(Run("WUE,30W5"), "WUE,30W5  Zustand bereits vorhanden");
    EXPECT_EQ(ZW(), "0000");
}

TEST_F(VerarbWords, HagtQueuesTheStopAspectsInOrder) {
    TvarexSignal& s = SignalTab[0];
    s.Wert = 1;
    s.FSh0 = 1;
    s.FVr0 = 2;
    s.VLink = 1;
    SignalTab[1].FVr0 = 3;
    SignalTab[1].FSh0 = 4;
    const int route = layout_.Route();
    StrassenTab[route].VrStart = 1;
    s.FstStart = static_cast<std::int16_t>(route);
    EXPECT_EQ(Run("HAGT,10A"), "");
    EXPECT_EQ(s.Wert, 0);
    EXPECT_EQ(Queued(), (Queue{"3000", "3080", "3050", "3051", "3101"}));
}

TEST_F(VerarbWords, SbeTwiceAndSbaOnASignalNotInAutomaticOperation) {
    EXPECT_EQ(Run("SBE,10A"), "");
    EXPECT_EQ(SignalTab[0].Auto, 2);
    EXPECT_EQ(SBZaehler, 1);
    // the second is refused at its check, before the release
    w_->lbEin->clear();
    AppendCommand("SBE,10A", SetPromptMode::Verarbeiten);
    w_->btnVerarb->click();
    EXPECT_EQ(w_->lbVQ->text().toStdString(), "SBE,10A  Zustand bereits vorhanden");
    EXPECT_FALSE(w_->btnKF1->isEnabled());
    EXPECT_EQ(SBZaehler, 1);

    EXPECT_EQ(Run("SBA,10B"), "");
    EXPECT_EQ(SignalTab[1].Auto, 1);
    EXPECT_EQ(SBZaehler, 1);
    EXPECT_EQ(Run("SBA,10A"), "");
    EXPECT_EQ(SBZaehler, 0);
}

TEST_F(VerarbWords, UeRefusedWhileTheCrossingWarnsOrLowers) {
    for (int sicher : {1, 2, 3}) {
        BahnUGTab[2].Sicher = static_cast<std::int16_t>(sicher);
        EXPECT_EQ(Run("UE,40U3"), "UE,40U3  abgewiesen") << sicher;
    }
    EXPECT_TRUE(Queued().empty());
    BahnUGTab[2].Sicher = 4;
    EXPECT_EQ(Run("UE,40U3"), "");
    EXPECT_EQ(Queued(), Queue{"7012"});
}

TEST_F(VerarbWords, PermanentClosingWithTheGroupsMembers) {
    BahnUGTab[0].Wzu = 5;
    BahnUGTab[0].Wauf = 12;
    EXPECT_EQ(Run("UDE,40U1"), "");
    EXPECT_EQ(BahnUGTab[0].Dauer, 1);
    EXPECT_EQ(BahnUGTab[1].Dauer, 1);
    EXPECT_EQ(BahnUGTab[2].Dauer, 0);
    EXPECT_EQ(Queued(), Queue{"1015"});

    EXPECT_EQ(Run("UDA,40U1"), "");
    EXPECT_EQ(BahnUGTab[0].Dauer, 0);
    EXPECT_EQ(BahnUGTab[1].Dauer, 0);
    EXPECT_EQ(Queued(), (Queue{"1015", "10212"}));
    EXPECT_EQ(Run("UDA,40U1"), "UDA,40U1  Zustand bereits vorhanden");
}

} // namespace
} // namespace varex
