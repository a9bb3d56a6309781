// The graphical timetable's file under damaged inputs: a fixed-seed sequence of mutations of
// files that the row file's writer made, each checked by bildfpl_check.h.
#include "bildfpl_check.h"

#include <gtest/gtest.h>

namespace varex {
namespace {

TEST(BildfplMutations, Fahrplandatei) {
    auto check = test::MakeBildfplCheck();
    const test::MutationResult r = test::RunMutations(*check, 3000, 7104);
    EXPECT_TRUE(r.faults.empty()) << test::FaultReport(r);
    EXPECT_GT(r.accepted, r.inputs / 50) << test::FaultReport(r);
    EXPECT_GT(r.refused, r.inputs / 50) << test::FaultReport(r);
}

} // namespace
} // namespace varex
