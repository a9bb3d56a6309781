// The control thread's memories under their self-check on the largest layout
// (support/operation_layout.h): 600 blocks, 256 turnouts, 8,000 tracks, 400 routes of 20
// elements, level crossings, 16 trains running round the ring under automatic operation (moved by
// the train-movement simulation), 80 standing, routes set, released behind the trains and set
// again by an operator. Every cycle runs with the self-check (engine/self_check.h): beside every
// memory the full pass, which must change nothing. The operation runs long enough for the
// memories to settle into their quiet states (blocks, turnouts, crossings and trains passed over,
// routes watched with unchanged states) and goes on while an editor writes between the cycles:
// records one by one, a table as a whole, the settings the stages read, and the operating state
// loaded.
#include "data/bahnug_tab.h"
#include "data/betriebsdaten.h"
#include "data/block_tab.h"
#include "data/config.h"
#include "data/gleis_tab.h"
#include "data/strassen_tab.h"
#include "data/varexhard.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"
#include "engine/command_list.h"
#include "engine/element_occupancy.h"
#include "engine/engine_state.h"
#include "engine/memory.h"
#include "engine/route_passage.h"
#include "engine/self_check.h"
#include "engine/vaction.h"
#include "platform/layout_lock.h"
#include "support/engine_test.h"
#include "support/operation_layout.h"
#include "support/recording_layout_windows.h"
#include "support/self_check_guard.h"
#include "symbols/create.h"
#include "symbols/hauptgleis.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace varex {
namespace {

class MemoriesTest : public test::EngineTest {
protected:
    MemoriesTest() {
        SetSelfCheckFailure([this](const std::string& text) {
            if (failures_.empty()) {
                ADD_FAILURE() << text;
            }
            failures_.push_back(text);
        });
        const ChannelCounts counts = test::OperationCounts();
        SetChannelCounts(hard, counts);
        hard.EinDatenBytes = static_cast<std::uint16_t>(counts.einDatenBytes);
        {
            LayoutGuard guard(LayoutLock());
            test::OperationLayout();
            CreateAllSymbols(windows_);
            test::MarkTrainPlaces(hard);
        }
        // In simulation: the movers write the input images the scan reads.
        HardwareAktiv = 0;
        MelderIntervall = 20;
        // Short coil pulses, so that the routes are set in few cycles.
        ImpulsAktuell = 1;
        ImpulsPause = 1;
        ImpulsStandard = 1;
        for (auto& impulse : KartenImpulse) {
            impulse = 1;
        }
        OperationSwitch = true;
        GeneralStop = true;
        thread_ = std::make_unique<trdAction>(hard);
        thread_->Begin();
        LayoutGuard guard(LayoutLock());
        SetTrainList(test::OperationTrains());
        CabTrain = 1;
    }
    ~MemoriesTest() override {
        thread_.reset();
        OperationSwitch = false;
        {
            LayoutGuard guard(LayoutLock());
            windows_.DetachControls();
            CloseAllSymbols();
        }
        SetSelfCheckFailure(nullptr);
    }

    // One cycle, 21 ms after the last (20 of them the scan's pause); around it one simulation
    // step of one train and, once a second, the operator.
    void Step() {
        clock.Advance(1);
        thread_->Cycle();
        ++step_;
        movers_.StepOne(static_cast<int>(step_ % test::kMovingTrains));
        if (step_ % 48 == 0) {
            operator_.SetAgain(2);
        }
    }

    std::vector<std::string> failures_;
    test::RecordingLayoutWindows windows_;
    std::unique_ptr<trdAction> thread_;
    test::TrainMovers movers_{&hard};
    test::Operator operator_;
    long step_ = 0;
};

TEST_F(MemoriesTest, LargeLayoutInOperationKeepsEveryMemoryTrue) {
    // The test runs the cycle on this thread only: the ThreadSanitizer build, which is there for
    // the two threads, passes over it (the other test build runs it).
    if (test::kThreadSanitizer) {
        GTEST_SKIP() << "one thread only: run in the build without ThreadSanitizer";
    }
    // The routes ahead of the moving trains are set with the trains held (without the check, to
    // spare the test's time: the operator sets routes again under it), then the trains go.
    constexpr int kAhead = 3;
    std::optional<test::SelfCheckOff> off(std::in_place);
    {
        LayoutGuard guard(LayoutLock());
        for (int m = 0; m < test::kMovingTrains; ++m) {
            for (int k = 0; k < kAhead; ++k) {
                QueueRoute(CmdSetRoute, m * (test::kStations / test::kMovingTrains) + k);
            }
        }
    }
    for (int i = 0; i < 5000 && test::RoutesSet() < test::kMovingTrains * kAhead; ++i) {
        clock.Advance(1);
        thread_->Cycle();
    }
    off.reset();
    ASSERT_EQ(test::RoutesSet(), test::kMovingTrains * kAhead);
    GeneralStop = false;
    movers_.Start();

    int released = 0;
    int watchedUnchanged = 0;
    int crossingJobs = 0;
    std::vector<std::uint8_t> set(test::kRoutes);
    auto look = [&] {
        LayoutGuard guard(LayoutLock());
        for (int k = 0; k < test::kRoutes; ++k) {
            const std::uint8_t now = std::as_const(StrassenTab)[k].Aktiv;
            released += set[static_cast<std::size_t>(k)] != 0 && now == 0 ? 1 : 0;
            set[static_cast<std::size_t>(k)] = now;
        }
        watchedUnchanged += thread_->RouteWatch().WatchedUnchanged();
        for (const TCrossingJob& job : CrossingJobs) {
            crossingJobs += job.BahnUG >= 0 ? 1 : 0;
        }
    };
    // How often the memory of a stage was made to forget (once a second).
    auto forgotten = [this](const char* stage) {
        const TTrustLimit& limit = thread_->TrustLimit();
        for (int m = 0; m < limit.Members(); ++m) {
            if (std::string(limit.Stage(m)) == stage) {
                return static_cast<int>(limit.Forgotten(m));
            }
        }
        return -1;
    };
    const std::uint64_t handledBefore = thread_->BlocksHandled();
    const int fullTrackScans = thread_->TrackScan().FullScans() - forgotten("Gleise");
    const int fullRouteWatches = thread_->RouteWatch().FullPasses() - forgotten("Fahrstrassen");
    for (int i = 0; i < 1200 && failures_.empty(); ++i) {
        Step();
        look();
    }
    // Settled: most blocks passed over, routes in use watched from what they kept; the routes
    // set and released meanwhile (their tracks and records written as noted writes) are taken
    // in one by one, the whole track table and route table only when their memories are made
    // to forget (once a second).
    const std::uint64_t handled = thread_->BlocksHandled() - handledBefore;
    EXPECT_LT(handled, 1200U * 100U);
    EXPECT_GT(watchedUnchanged, 0);
    EXPECT_GT(released, 10);
    EXPECT_EQ(thread_->TrackScan().FullScans() - forgotten("Gleise"), fullTrackScans);
    EXPECT_EQ(thread_->RouteWatch().FullPasses() - forgotten("Fahrstrassen"), fullRouteWatches);

    // The block of a standing train.
    const int standingBlock = std::as_const(ZugTab)[test::kMovingTrains + 1].Ort;
    // An editor's writes between the cycles, each followed by operation under the check; last
    // the operating state loaded.
    const std::vector<std::pair<const char*, std::function<void()>>> writes = {
        {"a block's speed limit", [] { BlockTab[test::StationBlock(3)].VmaxV = 40; }},
        {"the block table as a whole", [] { (void)BlockTab.data(); }},
        {"a track's detector", [] { GleisTab[1200].Melder = 0; }},
        {"GleisBM", [] { GleisBM = GleisBM.load() == 0 ? 1 : 0; }},
        {"the desk (STEin)", [] { STEin = STEin == 0 ? 1 : 0; }},
        {"a turnout's detector", [] { WeichenTab[7].Melder = 1; }},
        {"the train table as a whole", [] { (void)ZugTab.begin(); }},
        {"a crossing's block",
         [] { BahnUGTab[2].Block = static_cast<std::int16_t>(test::StationBlock(9)); }},
        {"the auxiliary block count", [this] { hard.HBlockAnzahl = hard.HBlockAnzahl - 1; }},
        {"a standing train's block's speed limit (the train starts)",
         [&] { BlockTab[standingBlock].VmaxV = 40; }},
        {"the operating state loaded: a standing train placed in a station",
         [] {
             TBetriebsdaten daten = ReadBetriebsdaten(BuildBetriebsdaten(0));
             daten.zuege[test::kMovingTrains].Ort =
                 static_cast<std::int16_t>(test::StationBlock(5));
             for (int b : ApplyBetriebsdaten(daten, false).bloecke) {
                 ArToBlock(b);
             }
         }},
    };
    for (const auto& [what, write] : writes) {
        SCOPED_TRACE(what);
        {
            LayoutGuard guard(LayoutLock());
            write();
        }
        for (int i = 0; i < 150 && failures_.empty(); ++i) {
            Step();
            look();
        }
    }
    EXPECT_TRUE(failures_.empty());
    EXPECT_GT(crossingJobs, 0);
}

} // namespace
} // namespace varex
