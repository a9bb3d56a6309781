// The converter's reader under damaged previous-version files: a fixed-seed sequence of
// mutations of files that the previous version's writer (altdatei.h) made, each checked by
// umsetzen_check.h.
#include "umsetzen_check.h"

#include <gtest/gtest.h>

namespace varex {
namespace {

TEST(UmsetzenMutations, AlteDatei) {
    auto check = test::MakeUmsetzenCheck();
    const test::MutationResult r = test::RunMutations(*check, 500, 8101);
    EXPECT_TRUE(r.faults.empty()) << test::FaultReport(r);
    EXPECT_GT(r.accepted, r.inputs / 50) << test::FaultReport(r);
    EXPECT_GT(r.refused, r.inputs / 50) << test::FaultReport(r);
}

} // namespace
} // namespace varex
