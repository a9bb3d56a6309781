// Every reader of the data layer under damaged files: a fixed-seed sequence of mutations of
// valid files from the program's writers (support/mutator.h), each input checked as
// support/reader_checks.h describes: no crash, a refused file changes nothing and says why in
// German, an accepted one leaves consistent tables and saves to a file that reads again. A
// failure names the input by its number and mutation, so that it can be made again.
#include "support/reader_checks.h"

#include <gtest/gtest.h>

namespace varex {
namespace {

using test::FaultReport;
using test::MutationResult;
using test::RunMutations;

// The mutations reached both of the reader's answers (unless it never refuses).
void ExpectSound(const MutationResult& r, bool refuses = true) {
    EXPECT_TRUE(r.faults.empty()) << FaultReport(r);
    EXPECT_GT(r.accepted, r.inputs / 50) << FaultReport(r);
    if (refuses) {
        EXPECT_GT(r.refused, r.inputs / 50) << FaultReport(r);
    }
}

TEST(ReaderMutations, LayoutFile) {
    auto check = test::MakeLayoutFileCheck();
    ExpectSound(RunMutations(*check, 600, 4201));
}

TEST(ReaderMutations, OperatingStateFile) {
    auto check = test::MakeBetriebsdatenCheck();
    ExpectSound(RunMutations(*check, 2000, 5111));
}

TEST(ReaderMutations, TrainRunFile) {
    auto check = test::MakeZuglaufCheck();
    ExpectSound(RunMutations(*check, 3000, 7101));
}

TEST(ReaderMutations, RowTextFile) {
    auto check = test::MakeZeilenDateiCheck();
    ExpectSound(RunMutations(*check, 3000, 4102));
}

TEST(ReaderMutations, IniFile) {
    auto check = test::MakeIniFileCheck();
    ExpectSound(RunMutations(*check, 400, 1108), false);
}

} // namespace
} // namespace varex
