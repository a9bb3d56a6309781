// The flight recorder on the whole program, on the emulated board: a stretch of a day on the
// sample recorded while operation runs (the timetable starts train 1, whose route it sets and the
// train runs along, released behind it; a counted release with "KF1" and "KF2"; the editor's
// "Übernehmen" while operation runs; train 2's train run sets its route and sets off; the
// blinker's half seconds), saved through "Aufzeichnung sichern ..." and replayed: headless every
// cycle's outputs equal ("gleich"), and in the replay window of a program started afresh the
// panel (detail view 1) at three moments as the operator saw it. An error of the control thread
// offers the saving once.
#include "commands/flight_link.h"
#include "controls/finalgrid.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "editor/page_block.h"
#include "editor/vedit.h"
#include "engine/engine_state.h"
#include "engine/flight_recorder.h"
#include "engine/train_simulation.h"
#include "gui/first_use.h"
#include "gui/view_panel.h"
#include "panel/tolvane.h"
#include "panel/wiedergabe.h"
#include "platform/filereplace.h"
#include "platform/layout_lock.h"
#include "support/app/sample_program.h"
#include "support/emulated_board.h"
#include "support/sample_layout.h"
#include "support/stepped_clock.h"
#include "symbols/signal.h"
#include "symbols/symbol_arrays.h"
#include "timetable/fplzuege.h"
#include "timetable/zuglauf.h"

#include <QAction>
#include <QComboBox>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

namespace varex {
namespace {

using namespace test::sample;

class FlightRecorder : public ::testing::Test {
protected:
    void SetUp() override {
        SetPortIo(&board_);
        program_.recording = true;
        Start();
    }
    void TearDown() override {
        program_.Stop();
        SetPortIo(nullptr);
    }
    void Start() {
        program_.Start();
        main_ = &program_.Main();
        program_.SampleCards();
        // The blinker's half seconds on the layout's time (its timer runs on real time): each a
        // write of the window thread between two cycles.
        main_->Blinker->stop();
        nextBlink_ = program_.clock.TimeOfDayMs() + 500;
        program_.everyStep = [this] {
            if (program_.clock.TimeOfDayMs() >= nextBlink_) {
                nextBlink_ += 500;
                main_->BlinkerTimer();
            }
        };
    }

    bool PumpUntil(const std::function<bool()>& cond) { return program_.PumpUntil(cond); }
    std::string Reply() const { return main_->lbVQ->text().toStdString(); }

    // Moves train z one simulation step every 50 ms, its occupancy handed to the board, until
    // done holds; at holds once, where the train stands in block at.
    void Drive(int z, const std::function<bool()>& done, int at = 0,
               const std::function<void()>& there = {}) {
        TTrainSimulation sim(&images_);
        {
            LayoutGuard guard(LayoutLock());
            for (int b = 1; b <= program_.Hard().BlockAnzahl; ++b) {
                images_.BlockMel[b] = (BlockTab[b].Stat & 1) != 0 ? 1 : 0;
            }
            sim.Start(z);
        }
        for (int step = 0; step < 400; ++step) {
            {
                LayoutGuard guard(LayoutLock());
                if (done()) {
                    return;
                }
                sim.Step();
                for (int b = 1; b <= program_.Hard().BlockAnzahl; ++b) {
                    board_.SetBlockOccupied(b, images_.BlockMel[b] != 0);
                }
            }
            ASSERT_TRUE(program_.Pass(50));
            if (at != 0 && there && std::as_const(ZugTab)[z].Ort == at) {
                there();
                at = 0;
            }
        }
        FAIL() << "train " << z << " did not get there";
    }

    // Detail view 1 ("Lupe 1") as painted.
    QImage Look() {
        QCoreApplication::processEvents();
        return main_->LupenFlaechen[1]->grab().toImage();
    }
    // A moment of the recorded run: the cycle it came after, and what it showed.
    void Moment() {
        moments_.emplace_back(main_->Recording()->Recorder().Cycles(), Look());
        clocks_.push_back(Clocks());
    }
    // The model clock and "ZW" as the main window shows them.
    std::string Clocks() const {
        return main_->lbZeit->text().toStdString() + " ZW " + main_->lbZW->text().toStdString();
    }

    test::SampleProgram program_{"flight"};
    TvarexHard images_{nullptr};
    test::EmulatedBoard board_{test::ShapeFor(test::SampleChannelCounts())};
    TfTolvane* main_ = nullptr;
    std::int64_t nextBlink_ = 0;
    std::vector<std::pair<std::uint64_t, QImage>> moments_;
    std::vector<std::string> clocks_;
};

TEST_F(FlightRecorder, AStretchOfADayReplaysCycleForCycleAndShowsThePanelAsItWas) {
    program_.LoadAll();
    // The timetable: train 1 in Adorf track 1 gets its timetable run, the model clock 05:57.
    FirstUse(fZugLauf)->show();
    QTimer::singleShot(0, [] { fFplZuege->btnJa->click(); });
    fZugLauf->btnStartInit->click();
    fZugLauf->hide();
    ASSERT_EQ(std::as_const(ZugTab)[kTrain1].bFpl, 1);

    // "ZW" as an operating state left it.
    main_->ShowZw("0041");
    program_.OperationOn();
    ASSERT_NE(main_->Recording(), nullptr) << "recorded while operation runs";
    board_.SetBlockOccupied(kBlockA1, true);
    board_.SetBlockOccupied(kBlockA2, true);
    ASSERT_TRUE(PumpUntil(
        [] { return (BlockTab[kBlockA1].Stat & 1) != 0 && (BlockTab[kBlockA2].Stat & 1) != 0; }));
    ASSERT_TRUE(program_.Pass(100));
    Moment();

    // The model clock just before the departure at 06:04, at 5:1, the general stop released:
    // the timetable sets route 10N1.20N1 and train 1 sets off.
    program_.prompter.inputs.emplace_back("06:03:55");
    main_->mnuUhr->trigger();
    main_->mnuZeit[4]->trigger();
    main_->btnNotHalt->click();
    ASSERT_TRUE(PumpUntil([] { return StrassenTab[kRoute1].Aktiv != 0; })) << Reply();
    // Along the route: released behind the train once it is in Bstadt track 1.
    Drive(
        kTrain1, [] { return StrassenTab[kRoute1].Aktiv == 0 && ZugTab[kTrain1].Ort == kBlockB1; },
        kBlockL2, [this] { Moment(); });
    ASSERT_EQ(moments_.size(), 2u);

    // A counted release: "WHU,10W1" with "KF1" and "KF2" throws turnout 1 and counts.
    const QString counted = main_->lbZW->text();
    const std::uint8_t left = std::as_const(WeichenTab)[kTurnoutA].Links;
    QTest::keyClicks(main_, "WHU,10W1");
    main_->btnVerarb->click();
    ASSERT_EQ(main_->AwaitedKf(), 1) << Reply();
    main_->btnKF1->click();
    main_->btnKF2->click();
    ASSERT_TRUE(PumpUntil([left] { return WeichenTab[kTurnoutA].Links != left; })) << Reply();
    EXPECT_NE(main_->lbZW->text(), counted);

    // The editor's "Übernehmen" while operation runs: Bstadt track 2 slower.
    vedit::TBlockPage& page = fVedit->BlockPage();
    page.Fields().SetText("bNum", std::to_string(kBlockB2));
    page.bNumExit();
    page.Fields().SetText("bVmaxV", "40");
    QTest::mouseClick(page.btnBlockEdit, Qt::LeftButton);
    ASSERT_EQ(std::as_const(BlockTab)[kBlockB2].VmaxV, 40);

    // Train 2's train run: chosen in the train list, "Rte." at the cab; the run sets its route
    // 10N2.20N2 and the train sets off.
    program_.ChooseTrain(kTrain2);
    QTest::mouseClick(main_->lbRoute, Qt::LeftButton);
    ASSERT_TRUE(PumpUntil([] { return StrassenTab[kRoute2].Aktiv != 0; })) << Reply();
    Drive(
        kTrain2, [] { return ZugTab[kTrain2].Ort == kBlockL1; }, kBlockA3, [this] { Moment(); });
    ASSERT_EQ(moments_.size(), 3u);
    ASSERT_TRUE(program_.Pass(200));

    // Saved through the menu, with the summary line.
    const std::string file = (program_.Folder() / "tag.vaz").string();
    program_.prompter.files.push_back(file);
    main_->mnuAufzeichnung->trigger();
    ASSERT_FALSE(program_.prompter.messages.empty());
    const std::string saved = program_.prompter.messages.back();
    EXPECT_NE(saved.find("Aufzeichnung gesichert: " + file), std::string::npos) << saved;
    EXPECT_NE(saved.find("Anlage Beispiel.dat, 10:00:"), std::string::npos) << saved;
    main_->btnHardwareOff->click();
    ASSERT_TRUE(PumpUntil([this] { return !main_->BetriebAktiv(); }));

    // Headless: every cycle's outputs as recorded, to the last cycle the summary counts.
    {
        std::ostringstream out, err;
        EXPECT_EQ(ReplayHeadless(file, out, err), 0) << out.str() << err.str();
        EXPECT_NE(out.str().find("gleich: " + saved.substr(saved.rfind(", ") + 2)),
                  std::string::npos)
            << out.str();
    }

    // The three moments differ from each other: a replay that stood still would not pass.
    EXPECT_FALSE(moments_[0].second == moments_[1].second);
    EXPECT_FALSE(moments_[1].second == moments_[2].second);

    // In the replay window of a program started afresh (nothing loaded): the panel as it was.
    program_.Stop();
    Start();
    TfWiedergabe player(*main_, std::make_unique<TFlightReplay>(ReadWholeFile(file)));
    // Before the first cycle: the recording's model clock (the timetable's 05:5x, not this
    // program's time of day) and its "ZW".
    EXPECT_EQ(Clocks().rfind("05:5", 0), 0u) << Clocks();
    EXPECT_NE(Clocks().find(" ZW 0041"), std::string::npos) << Clocks();
    for (std::size_t m = 0; m < moments_.size(); ++m) {
        SCOPED_TRACE("moment " + std::to_string(m + 1));
        const auto& [cycle, recorded] = moments_[m];
        player.RunTo(cycle);
        ASSERT_EQ(player.Replay().Cycles(), cycle) << player.lbState->text().toStdString();
        EXPECT_TRUE(Look() == recorded) << "the detail view differs";
        EXPECT_EQ(Clocks(), clocks_[m]);
    }
    EXPECT_NE(clocks_[2].find(" ZW 0042"), std::string::npos) << "counted once: " << clocks_[2];
    player.RunTo(UINT64_MAX);
    EXPECT_FALSE(player.Replay().Difference().found) << player.Replay().Difference().Text();
    EXPECT_NE(player.lbState->text().toStdString().find("Ende der Aufzeichnung: gleich"),
              std::string::npos)
        << player.lbState->text().toStdString();
}

// An error of the control thread offers the saving of the recording once, however often it
// comes again; answered "Ja", the file is asked for and written.
TEST_F(FlightRecorder, AnErrorOfTheControlThreadOffersTheSavingOnce) {
    program_.LoadAll();
    ASSERT_TRUE(program_.OperationOnAndRunning());
    program_.prompter.messages.clear();
    const std::string file = (program_.Folder() / "fehler.vaz").string();
    program_.prompter.answers.push_back(MsgResult::Yes);
    program_.prompter.files.push_back(file);
    {
        // A train in a block beyond the table: the drive stage fails in every cycle.
        LayoutGuard guard(LayoutLock());
        ZugTab[kTrain1].Ort = 9999;
    }
    ASSERT_TRUE(PumpUntil([this] { return Reply().rfind("Fehler: ", 0) == 0; })) << Reply();
    ASSERT_TRUE(program_.Pass(1000));
    {
        LayoutGuard guard(LayoutLock());
        ZugTab[kTrain1].Ort = kBlockA1;
    }
    int asked = 0;
    for (const std::string& m : program_.prompter.messages) {
        asked += m.find("Aufzeichnung sichern?") != std::string::npos ? 1 : 0;
    }
    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(std::filesystem::exists(file));
    std::ostringstream out, err;
    main_->btnHardwareOff->click();
    ASSERT_TRUE(PumpUntil([this] { return !main_->BetriebAktiv(); }));
    EXPECT_NE(ReplayHeadless(file, out, err), 2) << err.str();
}

} // namespace
} // namespace varex
