// The text-to-number conversions under damaged texts: a fixed-seed sequence of mutations of
// numbers as the writers write them and as users type them, each checked by
// support/reader_checks.h (MakeConvertCheck).
#include "support/reader_checks.h"

#include <gtest/gtest.h>

namespace varex {
namespace {

TEST(ConvertMutations, Texte) {
    auto check = test::MakeConvertCheck();
    const test::MutationResult r = test::RunMutations(*check, 5000, 4242);
    EXPECT_TRUE(r.faults.empty()) << test::FaultReport(r);
    EXPECT_GT(r.accepted, r.inputs / 50) << test::FaultReport(r);
    EXPECT_GT(r.refused, r.inputs / 50) << test::FaultReport(r);
}

} // namespace
} // namespace varex
