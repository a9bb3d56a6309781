// The push-button tables of the layout data file under mutated inputs (taster_check.h).
#include "taster_check.h"

#include <gtest/gtest.h>

namespace varex {
namespace {

TEST(ReaderMutations, PushButtonTables) {
    auto check = test::MakeTasterCheck();
    const test::MutationResult r = test::RunMutations(*check, 1000, 6140);
    EXPECT_TRUE(r.faults.empty()) << test::FaultReport(r);
    EXPECT_GT(r.accepted, r.inputs / 50) << test::FaultReport(r);
    EXPECT_GT(r.refused, r.inputs / 50) << test::FaultReport(r);
}

} // namespace
} // namespace varex
