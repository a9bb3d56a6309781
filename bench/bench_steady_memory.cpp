// The memory of the whole program over a long day of operation: the program's windows offscreen
// on the sample layout in simulation, operation on, and 20,000 operator actions of every kind the
// memory test repeats (tests/support/app/operator_actions.h: commands accepted and refused, a
// counted release cancelled, a word typed and erased, push-button commands, routes set and
// released, train-run steps), drawn at random from a fixed seed. The control thread runs on the
// stepped clock, so the same actions see the same cycles on any machine (about 0.3 seconds of
// the layout's time per action).
//
// Reported after every 1,000 actions: the layout's time passed, the resident size, the heap in
// use (bytes allocated and not freed) and the growth of both since the first 1,000 (the warm-up).
// In a build with a sanitizer the heap in use is the sanitizer allocator's count and the
// resident size includes its quarantine of freed memory (16 MB in the test build,
// src/platform/sanitizer_options.cpp) and its shadow memory: run it in a release build.
//
// Run: build with the tests and benchmarks (e.g. -DCMAKE_BUILD_TYPE=RelWithDebInfo), then
//   build/rel/bench/bench_steady_memory [actions] [seed] [kind]   (defaults 20000, 1, all)
// With a kind (the number of an action in test::kActions, from 0) only that action is repeated:
// under heaptrack this gives the bytes each kind of action allocates.
// It needs no display (offscreen). Exit status 1 when an action did not go as it should.
#include "support/app/operator_actions.h"
#include "support/app/sample_program.h"
#include "support/memory_use.h"
#include "support/qt/qt_app.h"

#include <QElapsedTimer>

#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string>

using namespace varex;

namespace {

double Mb(std::int64_t bytes) {
    return static_cast<double>(bytes) / (1024.0 * 1024.0);
}

} // namespace

int main(int argc, char* argv[]) {
    const int actions = argc > 1 ? std::atoi(argv[1]) : 20000;
    const unsigned seed = argc > 2 ? static_cast<unsigned>(std::atoi(argv[2])) : 1U;
    const int only = argc > 3 ? std::atoi(argv[3]) : -1;
    if (actions <= 0 || only >= static_cast<int>(std::size(test::kActions))) {
        std::fprintf(stderr, "usage: bench_steady_memory [actions] [seed] [kind 0..%zu]\n",
                     std::size(test::kActions) - 1);
        return 2;
    }
    test::EnsureQApplication();

    test::SampleProgram program("bench_steady_memory");
    test::OperatorActions operatorActions(program);
    if (const std::string error = operatorActions.Start(); !error.empty()) {
        std::fprintf(stderr, "start: %s\n", error.c_str());
        return 1;
    }

    std::mt19937 random(seed);
    std::uniform_int_distribution<std::size_t> pick(0, std::size(test::kActions) - 1);
    std::array<int, std::size(test::kActions)> done{};
    const std::int64_t startMs = program.clock.TimeOfDayMs();
    std::int64_t residentAt1000 = 0;
    std::int64_t heapAt1000 = 0;
    QElapsedTimer watch;
    watch.start();

    std::printf("%d actions, seed %u; heap in use: %s count\n", actions, seed, test::HeapMeasure());
    std::printf("%8s %10s %12s %10s %14s %10s %8s\n", "actions", "layout s", "resident MB",
                "growth", "heap in use MB", "growth", "real s");
    for (int n = 1; n <= actions; ++n) {
        const std::size_t k = only >= 0 ? static_cast<std::size_t>(only) : pick(random);
        const std::string error = operatorActions.Do(test::kActions[k]);
        if (!error.empty()) {
            std::fprintf(stderr, "action %d: %s\n", n, error.c_str());
            return 1;
        }
        done[k] += 1;
        if (n % 1000 == 0 || n == actions) {
            test::TrimHeap();
            const std::int64_t resident = test::ResidentBytes();
            const std::int64_t heap = test::HeapInUse();
            if (n == 1000 || (n == actions && actions < 1000)) {
                residentAt1000 = resident;
                heapAt1000 = heap;
            }
            std::printf("%8d %10.0f %12.1f %+10.2f %14.2f %+10.3f %8.1f\n", n,
                        static_cast<double>(program.clock.TimeOfDayMs() - startMs) / 1000.0,
                        Mb(resident), Mb(resident - residentAt1000), Mb(heap),
                        Mb(heap - heapAt1000), static_cast<double>(watch.elapsed()) / 1000.0);
            std::fflush(stdout);
        }
    }
    std::printf("actions done:");
    for (std::size_t k = 0; k < done.size(); ++k) {
        std::printf(" %s %d%s", test::ActionName(test::kActions[k]), done[k],
                    k + 1 < done.size() ? "," : "\n");
    }
    program.Stop();
    return 0;
}
