// A train run and the operator setting the same route, on the sample layout (samples/): the
// second train's run 90002 asks for route 10N2.20N2 from the Adorf track it stands on, leaves at
// speed step 8 and ends in Bstadt. Whichever of the two asks first, the run goes on: a route
// that is already set with the train in its start block is the run's own.
//
// The control cycle runs as in simulation (the train-movement simulation moves the train's
// occupancy through the input images) on the manual clock; every scan sleeps its interval.
#include "data/block_tab.h"
#include "data/config.h"
#include "data/strassen_tab.h"
#include "data/zug_tab.h"
#include "engine/cab_switches.h"
#include "engine/command_list.h"
#include "engine/engine_state.h"
#include "engine/route_check.h"
#include "engine/route_labels.h"
#include "engine/run_step.h"
#include "engine/train_simulation.h"
#include "engine/vaction.h"
#include "platform/layout_lock.h"
#include "support/engine_test.h"
#include "support/fixture_layout.h"
#include "support/recording_layout_windows.h"
#include "support/sample_layout.h"
#include "symbols/create.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

namespace varex {
namespace {

using namespace test::sample;

class SampleRun : public test::EngineTest {
protected:
    SampleRun() {
        test::SampleLayout();
        CreateAllSymbols(windows_);
        SetChannelCounts(hard, test::SampleChannelCounts());
        // Simulation, as "Varex ein" starts it without ports: the placed trains occupy their
        // blocks in the input images.
        HardwareAktiv = 0;
        MelderIntervall = 20;
        hard.BlockMel[kBlockA1] = 1;
        hard.BlockMel[kBlockA2] = 1;
        Zeitfaktor = 1;
        SetTrainList({kTrain1, kTrain2});
        CabTrain = kTrain2; // chosen in the train list, so that "Rte." is its
        action_ = std::make_unique<trdAction>(hard);
        action_->Begin();
        Cycles(1000); // the scan has marked both trains' blocks
    }
    ~SampleRun() override {
        action_.reset();
        HardwareAktiv = 1;
        test::EmptyLayout();
    }

    // Control cycles for ms milliseconds of the layout's time, 5 ms apart (and the scan's
    // sleep).
    void Cycles(int ms) {
        const std::int64_t until = clock.TimeOfDayMs() + ms;
        while (clock.TimeOfDayMs() < until) {
            action_->Cycle();
            clock.Advance(5);
        }
    }
    // Control cycles until cond holds; false after a minute of the layout's time.
    bool CyclesUntil(const std::function<bool()>& cond) {
        for (int ms = 0; ms < 60000; ms += 100) {
            if (cond()) {
                return true;
            }
            Cycles(100);
        }
        return cond();
    }

    // The operator sets the route as the command word does.
    static void RouteByHand() { QueueRoute(CmdSetRoute, kRoute2); }
    // The operator switches the cab train's run on ("Rte.").
    static void StartRun() {
        CabRunSwitch(false);
        ASSERT_EQ(ZugTab[kTrain2].bRoute, 1);
    }

    // The train-movement simulation moves train 2 one step every 250 ms until its run has
    // ended; true when it stands in Bstadt track 2 then.
    bool DrivesToBstadt() {
        TTrainSimulation sim(&hard);
        sim.Start(kTrain2);
        for (int step = 0; step < 400; ++step) {
            const TvarexZug& t = ZugTab[kTrain2];
            if (t.bRoute == 0 && t.Ort == kBlockB2 && t.Vist <= t.Min) {
                return true;
            }
            EXPECT_NE(sim.Step(), SimStepResult::Stopped) << sim.Message();
            Cycles(250);
        }
        ADD_FAILURE() << "train 2 stands in block " << ZugTab[kTrain2].Ort << ", run step "
                      << ZugTab[kTrain2].Pos << ", " << sink.Text(PanelControl::lbInfo);
        return false;
    }

    // The route set, the run past its departure, the train in Bstadt and the route released
    // behind it.
    void RunGoesOnToBstadt() {
        ASSERT_TRUE(CyclesUntil([] { return StrassenTab[kRoute2].Aktiv != 0; }));
        ASSERT_TRUE(CyclesUntil([] { return ZugTab[kTrain2].Pos >= 2; }))
            << sink.Text(PanelControl::lbInfo);
        EXPECT_FALSE(RouteRequestShown());
        EXPECT_TRUE(DrivesToBstadt());
        EXPECT_EQ(StrassenTab[kRoute2].Aktiv, 0) << "released behind the train";
        EXPECT_EQ(BlockTab[kBlockB2].Zug, kTrain2);
    }

    test::RecordingLayoutWindows windows_;
    std::unique_ptr<trdAction> action_;
};

TEST_F(SampleRun, RouteSetByHandThenTheRunTakesIt) {
    RouteByHand();
    ASSERT_TRUE(CyclesUntil([] { return StrassenTab[kRoute2].Aktiv != 0; }));
    ASSERT_FALSE(CheckRoute(kRoute2)) << "the route check refuses a route that is set";
    StartRun();
    RunGoesOnToBstadt();
    EXPECT_EQ(sink.Text(PanelControl::lbInfo), "");
}

// The run is switched on, then the operator sets its route: before the run's first step (the
// dispatcher takes the command in the next cycle, the run asks once a second) or after the run
// has asked for it.
TEST_F(SampleRun, RunStartedThenTheOperatorSetsTheRouteBeforeItAsks) {
    StartRun();
    RouteByHand();
    RunGoesOnToBstadt();
}

TEST_F(SampleRun, RunStartedThenTheOperatorSetsTheRouteItHasAskedFor) {
    StartRun();
    ASSERT_TRUE(CyclesUntil([] { return ZugTab[kTrain2].Pos >= 1; }));
    RouteByHand();
    RunGoesOnToBstadt();
}

// A route set for another train, or set with the train elsewhere, is still refused: the run
// waits and says so.
TEST_F(SampleRun, RouteSetWithoutTheTrainAtItsStartIsStillRefused) {
    RouteByHand();
    ASSERT_TRUE(CyclesUntil([] { return StrassenTab[kRoute2].Aktiv != 0; }));
    // Train 2 is taken out of its block: the set route's start holds no train of this run.
    BlockTab[kBlockA2].Zug = 0;
    EXPECT_FALSE(RouteSetForTrain(kTrain2, kRoute2));
    StartRun();
    Cycles(3000);
    EXPECT_EQ(ZugTab[kTrain2].Pos, 0);
    EXPECT_TRUE(RouteRequestShown());
    EXPECT_EQ(sink.Text(PanelControl::lbInfo), "ZL Zug = 2 Strasse 1");
}

} // namespace
} // namespace varex
