// The editor's deletes while operation runs: the tables they shorten and the symbols they build
// again reach the control thread's memories through the tables. On the sample, with its two
// trains held only by their stop detectors, under the self-check: after each delete the trains'
// blocks show occupied in their records and on their symbols from the first scan on, and the
// check finds nothing.
#include "data/block_tab.h"
#include "data/config.h"
#include "editor/element_delete.h"
#include "engine/self_check.h"
#include "engine/vaction.h"
#include "platform/layout_lock.h"
#include "support/engine_test.h"
#include "support/fixture_layout.h"
#include "support/operation_test.h"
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

class DeleteInOperation : public test::OperationTest {
protected:
    void Layout() override {
        test::SampleLayout();
        for (int k = 0; k < 2; ++k) {
            BlockTab[kTrainBlocks[k]].HPv = static_cast<std::int16_t>(kStop[k]);
        }
        CreateAllSymbols(windows_);
    }
};

TEST_F(DeleteInOperation, TheTrainsBlocksShowOccupiedFromTheFirstScan) {
    const std::pair<const char*, std::function<TDeleteOutcome(LayoutWindows&)>> deletes[] = {
        {"the shunting route",
         [](LayoutWindows& w) { return Loesche(DeleteKind::Strasse, kRoute4, {}, w); }},
        {"the uncoupler",
         [](LayoutWindows& w) { return Loesche(DeleteKind::Element, kUncoupler, {}, w); }},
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
