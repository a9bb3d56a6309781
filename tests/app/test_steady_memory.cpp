// The memory of the whole program stays steady over a day of operation: each kind of operator
// action (support/app/operator_actions.h) is repeated 600 times on the sample, after a warm-up
// that lets the program reach its working size (caches of fonts and texts, the room of lists),
// and the heap in use may not grow by 10 MB or more over them. Outside the sanitizers the
// resident size is held to the same bound. In the test build only the sanitizer's count of the
// bytes in use tells: AddressSanitizer's quarantine of freed memory (16 MB,
// src/platform/sanitizer_options.cpp) fills during the repetitions when the test runs on its own,
// and with its shadow and its record of allocation stacks the resident size then grows by 3 to
// 17 MB while nothing is kept (emptying the quarantine before each reading still leaves up to
// 9.5 MB for a route set and released: too close to the bound to tell a leak).
//
// The measure must see what it is there for: a planted mistake that keeps 32 KB per action (a
// history never cut, an entry per command never dropped) is caught by it.
//
// The control thread runs on the stepped clock of the program fixture (support/app): each action
// waits for what it asked for on the layout's time, never on real time.
#include "support/app/operator_actions.h"
#include "support/app/sample_program.h"
#include "support/memory_use.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace varex {
namespace {

using test::Action;

constexpr int kRepetitions = 600;
constexpr std::int64_t kBound = 10 * 1024 * 1024;

struct Growth {
    std::int64_t heap = 0;
    std::int64_t resident = 0;
    std::string failure; // the first action that did not go as it should
};

std::string Mb(std::int64_t bytes) {
    return std::to_string(static_cast<double>(bytes) / (1024.0 * 1024.0)) + " MB";
}

class SteadyMemory : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_EQ(actions_.Start(), ""); }

    // What the memory grew by over `repetitions` of act, after `warmUp` of them.
    Growth Repeat(const std::function<std::string()>& act, int warmUp, int repetitions) {
        Growth growth;
        for (int i = 0; i < warmUp && growth.failure.empty(); ++i) {
            growth.failure = act();
        }
        test::TrimHeap();
        const std::int64_t heap = test::HeapInUse();
        const std::int64_t resident = test::ResidentBytes();
        for (int i = 0; i < repetitions && growth.failure.empty(); ++i) {
            growth.failure = act();
        }
        test::TrimHeap();
        growth.heap = test::HeapInUse() - heap;
        growth.resident = test::ResidentBytes() - resident;
        return growth;
    }

    // The bound holds for the growth measured.
    static void ExpectSteady(const Growth& growth) {
        EXPECT_LT(growth.heap, kBound)
            << "heap in use (" << test::HeapMeasure() << ") grew by " << Mb(growth.heap);
        if (test::ResidentFollowsHeap()) {
            EXPECT_LT(growth.resident, kBound) << "resident size grew by " << Mb(growth.resident);
        }
    }

    test::SampleProgram program_{"steady_memory"};
    test::OperatorActions actions_{program_};
};

// The warm-up of an action: long enough for the program to reach its working size (the
// repetitions after the first few add nothing to it); the slower actions take fewer.
struct Kind {
    Action action;
    int warmUp;
};

class EachAction : public SteadyMemory, public ::testing::WithParamInterface<Kind> {};

TEST_P(EachAction, SixHundredTimesKeepTheMemorySteady) {
    const Kind kind = GetParam();
    const Growth growth =
        Repeat([&] { return actions_.Do(kind.action); }, kind.warmUp, kRepetitions);
    ASSERT_EQ(growth.failure, "");
    ExpectSteady(growth);
}

INSTANTIATE_TEST_SUITE_P(Actions, EachAction,
                         ::testing::Values(Kind{Action::Accepted, 50}, Kind{Action::Refused, 50},
                                           Kind{Action::CountedCancelled, 50},
                                           Kind{Action::TypedErased, 50},
                                           Kind{Action::PushButton, 50},
                                           Kind{Action::RouteSetReleased, 30},
                                           Kind{Action::TrainRunStep, 20}),
                         [](const ::testing::TestParamInfo<Kind>& info) {
                             return std::string(test::ActionTag(info.param.action));
                         });

// A mistake that keeps 32 KB per action (a list that only grows) is seen by the same measure:
// 600 actions keep 18.75 MB.
TEST_F(SteadyMemory, AKeptPieceOfEveryActionIsSeen) {
    std::vector<std::string> kept;
    const Growth growth = Repeat(
        [&] {
            kept.emplace_back(32 * 1024, 'x');
            return actions_.Do(Action::TypedErased);
        },
        50, kRepetitions);
    ASSERT_EQ(growth.failure, "");
    EXPECT_GE(growth.heap, kBound) << Mb(growth.heap);
    if (test::ResidentFollowsHeap()) {
        EXPECT_GE(growth.resident, kBound) << Mb(growth.resident);
    }
}

} // namespace
} // namespace varex
