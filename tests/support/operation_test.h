#pragma once
// The control thread running on the sample's layout under the self-check, as "Varex ein" runs
// it: the sample's two trains in 10B1 and 10B2 (kTrainBlocks), each held only by its stop
// detector (kStop; the block inputs stay free), the detector scan every 20 ms, the self-check's
// reports collected in `reports`. A test lays out its tables in Layout() (the stop detectors
// given to the trains' blocks there), before the thread starts; the thread runs its cycles only
// when the test calls Cycles.
#include "data/block_tab.h"
#include "data/config.h"
#include "engine/self_check.h"
#include "engine/vaction.h"
#include "platform/layout_lock.h"
#include "support/engine_test.h"
#include "support/fixture_layout.h"
#include "support/recording_layout_windows.h"
#include "support/sample_layout.h"
#include "symbols/hauptgleis.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace varex::test {

class OperationTest : public EngineTest {
public: // (the cases' changes reach the fixture)
    // The stop detectors of the trains' blocks, in the order of kTrainBlocks.
    static constexpr int kStop[] = {21, 22};
    static constexpr int kTrainBlocks[] = {sample::kBlockA1, sample::kBlockA2};

    OperationTest() {
        SetSelfCheckFailure([this](const std::string& text) { reports.push_back(text); });
    }
    ~OperationTest() override { SetSelfCheckFailure(nullptr); }

    void SetUp() override {
        Layout();
        SetChannelCounts(hard, SampleChannelCounts());
        HardwareAktiv = 0;
        MelderIntervall = 20;
        // The trains stand on their stop detectors; the block inputs show nothing.
        for (int d : kStop) {
            hard.MelderBelegt[d] = 1;
        }
        OperationSwitch = true;
        thread_ = std::make_unique<trdAction>(hard);
        thread_->Begin();
        SetTrainList({sample::kTrain1, sample::kTrain2});
    }
    void TearDown() override {
        thread_.reset();
        OperationSwitch = false;
        for (int d : kStop) {
            hard.MelderBelegt[d] = 0;
        }
        HardwareAktiv = 1;
        LayoutGuard guard(LayoutLock());
        windows_.DetachControls();
        EmptyLayout();
    }

    // The layout the thread starts on.
    virtual void Layout() = 0;

    // Control cycles 21 ms apart (each with a scan), for ms milliseconds of the clock.
    void Cycles(int ms) {
        for (int t = 0; t < ms; t += 21) {
            clock.Advance(1);
            thread_->Cycle();
        }
    }

    // Whether block b shows occupied in its record and on both its symbols; what it shows
    // instead, when not.
    static ::testing::AssertionResult ShowsOccupied(int b) {
        LayoutGuard guard(LayoutLock());
        const TvarexBlock& block = std::as_const(BlockTab)[b];
        if ((block.Stat & 1) == 0) {
            return ::testing::AssertionFailure() << "BlockTab[" << b << "].Stat " << block.Stat;
        }
        if (block.Index <= 0) {
            return ::testing::AssertionFailure() << "block " << b << " has no symbols";
        }
        const int detail = SymHGleise.At(block.Index - 1).Status;
        const int overview = SymHGleiseB.At(block.Index - 1).Status;
        if ((detail & 1) == 0 || (overview & 1) == 0) {
            return ::testing::AssertionFailure()
                   << "block " << b << "'s symbols show " << detail << " and " << overview;
        }
        return ::testing::AssertionSuccess();
    }

    std::vector<std::string> reports;
    RecordingLayoutWindows windows_;
    std::unique_ptr<trdAction> thread_;
};

} // namespace varex::test
