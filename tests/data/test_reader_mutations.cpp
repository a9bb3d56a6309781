// Every reader of the data layer under damaged files: a fixed-seed sequence of mutations of
// valid files from the program's writers (support/mutator.h), each input checked as
// support/reader_checks.h describes: no crash, a refused file changes nothing and says why in
// German, an accepted one leaves consistent tables and saves to a file that reads again. A
// failure names the input by its number and mutation, so that it can be made again.
#include "data/datafile.h"
#include "data/zug_tab.h"
#include "support/mutator.h"
#include "support/reader_checks.h"

#include <gtest/gtest.h>

#include <cstddef>

namespace varex {
namespace {

using test::FaultReport;
using test::MutationResult;
using test::RunMutations;
using test::Verdict;

// A number of a seed changed, as an input that once went wrong had it.
struct Change {
    std::size_t offset;
    int width;
    long long value;
};

Verdict Changed(test::ReaderCheck& check, std::size_t seed, std::initializer_list<Change> changes) {
    std::string bytes = check.Seeds().at(seed).bytes;
    for (const Change& c : changes) {
        test::PutLe(bytes, c.offset, c.width, c.value);
    }
    return check.Check(bytes);
}

// Where a field of train zug lies in the layout file of the example layout.
std::size_t TrainField(test::ReaderCheck& check, int zug, std::size_t field) {
    const LayoutFileSections s = CheckLayoutFile(check.Seeds().at(1).bytes);
    return s.offset[6] + static_cast<std::size_t>(zug - 1) * sizeof(TvarexZug) + field;
}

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
    ExpectSound(RunMutations(*check, 500, 4201));
}

// Layout files that once went wrong, each loaded with and without the run state: a train
// beyond the blocks (the saved operating state could not be read again), two trains in one
// block, a number text whose length byte exceeds its capacity (the same).
TEST(ReaderMutations, LayoutFileFixtures) {
    auto check = test::MakeLayoutFileCheck(true);
    const std::size_t ort = offsetof(TvarexZug, Ort);
    const std::size_t nr = offsetof(TvarexZug, NrFpl);
    for (const Change& c :
         {Change{TrainField(*check, 385, ort), 2, 1024}, Change{TrainField(*check, 6, ort), 2, 7},
          Change{TrainField(*check, 5, nr), 1, 15}, Change{TrainField(*check, 6, nr), 1, 0xF0}}) {
        const Verdict v = Changed(*check, 1, {c});
        EXPECT_TRUE(v.fault.empty()) << c.offset << ": " << v.fault;
    }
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
    ExpectSound(RunMutations(*check, 300, 1108), false);
}

// Ini files that once went wrong: a value with a CR and control characters behind it (a name
// that "Config sichern" wrote back with a CR LF, and so lost its CR); a view name whose cut to
// five characters ended in a blank (which the ini value lost).
TEST(ReaderMutations, IniFileFixtures) {
    auto check = test::MakeIniFileCheck();
    for (const std::string text : {"[Lupen]\r\nLu7=LU7:\r\x16\x16\nLu8=LU8:\r\n",
                                   "[Lupen]\nBe1=ab\r\r\nBe2=\r\n", "[Lupen]\nLu2=BuLA f\n"}) {
        const Verdict v = check->Check(text);
        EXPECT_TRUE(v.fault.empty()) << test::Picture(text) << ": " << v.fault;
    }
}

} // namespace
} // namespace varex
