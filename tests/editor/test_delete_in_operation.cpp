// The editor's deletes while operation runs: the tables they shorten and the symbols they build
// again reach the control thread's memories through the tables. On the sample, with its two
// trains held only by their stop detectors, under the self-check: after each delete the trains'
// blocks show occupied in their records and on their symbols from the first scan on, and the
// check finds nothing.
#include "data/config.h"
#include "data/varexallg.h"
#include "editor/element_delete.h"
#include "engine/self_check.h"
#include "engine/vaction.h"
#include "platform/layout_lock.h"
#include "support/engine_test.h"
#include "support/fixture_layout.h"
#include "support/recording_layout_windows.h"
#include "support/sample_layout.h"
#include "symbols/create.h"
#include "symbols/hauptgleis.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace varex {
namespace {

using namespace test::sample;

constexpr int kStop[] = {21, 22};
constexpr int kTrainBlocks[] = {kBlockA1, kBlockA2};

class DeleteInOperation : public test::EngineTest {
protected:
    DeleteInOperation() {
        SetSelfCheckFailure([this](const std::string& text) { reports.push_back(text); });
        test::SampleLayout();
        for (int k = 0; k < 2; ++k) {
            BlockTab[kTrainBlocks[k]].HPv = static_cast<std::int16_t>(kStop[k]);
            hard.MelderBelegt[kStop[k]] = 1;
        }
        CreateAllSymbols(windows_);
        SetChannelCounts(hard, test::SampleChannelCounts());
        HardwareAktiv = 0;
        MelderIntervall = 20;
        OperationSwitch = true;
        thread_ = std::make_unique<trdAction>(hard);
        thread_->Begin();
        SetTrainList({kTrain1, kTrain2});
    }
    ~DeleteInOperation() override {
        thread_.reset();
        OperationSwitch = false;
        for (int d : kStop) {
            hard.MelderBelegt[d] = 0;
        }
        HardwareAktiv = 1;
        {
            LayoutGuard guard(LayoutLock());
            windows_.DetachControls();
            test::EmptyLayout();
        }
        SetSelfCheckFailure(nullptr);
    }

    void Cycles(int ms) {
        for (int t = 0; t < ms; t += 21) {
            clock.Advance(1);
            thread_->Cycle();
        }
    }

    static bool ShowsOccupied(int b) {
        LayoutGuard guard(LayoutLock());
        const TvarexBlock& block = std::as_const(BlockTab)[b];
        return (block.Stat & 1) != 0 && block.Index > 0 &&
               (SymHGleise.At(block.Index - 1).Status & 1) != 0 &&
               (SymHGleiseB.At(block.Index - 1).Status & 1) != 0;
    }

    std::vector<std::string> reports;
    test::RecordingLayoutWindows windows_;
    std::unique_ptr<trdAction> thread_;
};

TEST_F(DeleteInOperation, TheTrainsBlocksShowOccupiedFromTheFirstScan) {
    const std::pair<const char*, std::function<TDeleteOutcome(LayoutWindows&)>> deletes[] = {
        {"the shunting route", [](LayoutWindows& w) { return LoescheStrasse(kRoute4, {}, w); }},
        {"the uncoupler", [](LayoutWindows& w) { return LoescheElement(kUncoupler, w); }},
    };
    Cycles(2000);
    for (int b : kTrainBlocks) {
        ASSERT_TRUE(ShowsOccupied(b)) << b;
    }
    for (const auto& [name, erase] : deletes) {
        SCOPED_TRACE(name);
        // (The delete takes the layout lock itself, as the editor's menu item runs it.)
        const TDeleteOutcome outcome = erase(windows_);
        ASSERT_EQ(outcome.Result, DeleteResult::Done) << outcome.Message;
        Cycles(1);
        for (int b : kTrainBlocks) {
            EXPECT_TRUE(ShowsOccupied(b)) << b;
        }
        Cycles(1000);
        for (int b : kTrainBlocks) {
            EXPECT_TRUE(ShowsOccupied(b)) << b;
        }
        EXPECT_TRUE(reports.empty()) << reports.front();
    }
}

} // namespace
} // namespace varex
