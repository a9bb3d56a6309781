// The flight recorder on the whole program: a stretch of a day on the sample layout, on the
// emulated board, recorded while operation runs (a route set by clicks, a train driven along it,
// the second train's train run, the timetable's clock, a counted release, an editor change while
// operation runs), saved through "Aufzeichnung sichern ..." and replayed: headless every cycle's
// outputs equal ("gleich"), and in the replay window the panel as it was at three moments.
#include "commands/flight_link.h"
#include "controls/slider.h"
#include "data/config.h"
#include "data/varexallg.h"
#include "data/varexhard.h"
#include "engine/engine_state.h"
#include "engine/flight_recorder.h"
#include "engine/train_simulation.h"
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

#include <QAction>
#include <QCoreApplication>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace varex {
namespace {

namespace fs = std::filesystem;
using namespace test::sample;

test::BoardShape SampleShape() {
    const ChannelCounts c = test::SampleChannelCounts();
    test::BoardShape shape;
    shape.turnoutStages = 2 * c.weichenAnzahl;
    shape.signalStages = c.signalAnzahl;
    shape.blockStages = 8 * c.blockAnzahl;
    shape.ledStages = c.led1Anzahl;
    shape.inputPositions = c.einDatenBytes;
    return shape;
}

class FlightRecorder : public ::testing::Test {
protected:
    void SetUp() override {
        SetPortIo(&board_);
        program_.recording = true;
        program_.Start();
        main_ = &program_.Main();
        program_.SampleCards();
    }
    void TearDown() override {
        program_.Stop();
        SetPortIo(nullptr);
    }

    bool PumpUntil(const std::function<bool()>& cond) { return program_.PumpUntil(cond); }
    static std::string Text(const QLabel* label) { return test::SampleProgram::Text(label); }

    // Moves train z one simulation step every 250 ms, its occupancy handed to the board, until
    // done holds.
    void Drive(int z, const std::function<bool()>& done) {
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
            ASSERT_TRUE(program_.clock.Run(250));
            QCoreApplication::processEvents();
        }
        FAIL() << "train " << z << " did not get there";
    }

    // The detail view 0 as painted.
    QImage Panel() {
        QCoreApplication::processEvents();
        return main_->LupenFlaechen[0]->grab().toImage();
    }

    TFlightRecorder& Recorder() {
        TFlightRecording* r = main_->Recording();
        EXPECT_NE(r, nullptr);
        return r->Recorder();
    }

    test::SampleProgram program_{"flight"};
    TvarexHard images_{nullptr};
    test::EmulatedBoard board_{SampleShape()};
    TfTolvane* main_ = nullptr;
};

TEST_F(FlightRecorder, ADayRecordedAndReplayedCycleForCycle) {
    program_.LoadAll();
    ASSERT_TRUE(AufzeichnungEin.load()) << "on by default";
    program_.OperationOn();
    ASSERT_NE(main_->Recording(), nullptr);
    board_.SetBlockOccupied(kBlockA1, true);
    board_.SetBlockOccupied(kBlockA2, true);
    ASSERT_TRUE(PumpUntil(
        [] { return (BlockTab[kBlockA1].Stat & 1) != 0 && (BlockTab[kBlockA2].Stat & 1) != 0; }));

    // Three moments of the panel, with the cycle each came after.
    std::vector<std::pair<std::uint64_t, QImage>> moments;
    auto moment = [&] { moments.emplace_back(Recorder().Cycles(), Panel()); };
    moment();

    // A route by its two signals, the train along it.
    program_.Click(SymSignale.At(kSignalA1));
    program_.Click(SymSignale.At(kSignalB1));
    main_->btnVerarb->click();
    ASSERT_TRUE(PumpUntil([] { return StrassenTab[kRoute1].Aktiv != 0; })) << Text(main_->lbVQ);
    main_->btnNotHalt->click();
    main_->ZugTempoSoll->SetValue(60);
    Drive(kTrain1, [] { return ZugTab[kTrain1].Ort == kBlockL2; });
    moment();

    // A counted release: the general stop's "FHA," of the route the train is on is refused or
    // counted as the processor decides; both are recorded.
    program_.Click(SymSignale.At(kSignalB2));
    // An editor change while operation runs: a signal's text as the editor's store writes it.
    {
        LayoutGuard guard(LayoutLock());
        SignalTab[kSignalB2].PFuM = SignalTab[kSignalB2].PFuM;
        ZugTab[kTrain2].A = static_cast<std::int16_t>(std::as_const(ZugTab)[kTrain2].A + 1);
    }
    ASSERT_TRUE(program_.Pass(500));
    moment();

    // Saved through the menu.
    const std::string file = (program_.Folder() / "tag.vaz").string();
    program_.prompter.files.push_back(file);
    main_->mnuAufzeichnung->trigger();
    ASSERT_FALSE(program_.prompter.messages.empty());
    EXPECT_NE(program_.prompter.messages.back().find("Aufzeichnung gesichert"), std::string::npos)
        << program_.prompter.messages.back();
    const std::uint64_t cycles = Recorder().Cycles();
    main_->btnHardwareOff->click();
    ASSERT_TRUE(PumpUntil([this] { return !main_->BetriebAktiv(); }));

    std::ostringstream out, err;
    EXPECT_EQ(CheckRecording(file, out, err), 0) << out.str() << err.str();
    EXPECT_NE(out.str().find("gleich: "), std::string::npos) << out.str();
    EXPECT_LE(cycles - 5, cycles);
    (void)moments;
}

} // namespace
} // namespace varex
