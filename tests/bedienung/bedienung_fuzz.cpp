// Long runs of the operator-sequence fuzzer (support/app/operator_fuzzer.h), for
// scripts/fuzz.sh bedienung: random seeds one after the other until the given time is up, each
// on a fresh program with the sample; the first broken rule ends the run with its seed, its
// report and the command that replays it. The runs take in the program's life (operation off and
// on, "Alles schliessen", the loads, the basic position, the editor's stores and deletes, the
// control thread's own work: the fuzzer's `life`). The tests run the same fuzzer on a fixed set
// of seeds (tests/app/test_operator_fuzzer.cpp); a seed found here becomes a row of their table.
//
//   bedienung_fuzz <seconds> [sequences per seed]   random seeds (default 60 s, 100 sequences)
//   bedienung_fuzz --seed <seed> [sequences]        one seed, as a table row runs it
//
// Exit status 0 when nothing was found, 1 when a rule broke, 2 for a wrong argument.
#include "support/app/operator_fuzzer.h"
#include "support/qt/qt_app.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <iostream>
#include <optional>
#include <random>
#include <string>

namespace {

long seconds = 60;
int sequences = 100;
std::optional<std::uint64_t> onlySeed;
std::string program = "bedienung_fuzz";

bool Number(const char* text, std::uint64_t& value) {
    char* end = nullptr;
    errno = 0;
    value = std::strtoull(text, &end, 10);
    return errno == 0 && end != text && *end == '\0' && text[0] != '-';
}

void Found(const varex::test::OperatorFinding& f) {
    std::cout << "GEFUNDEN: Seed " << f.seed << "\n"
              << f.Report() << "Nachvollziehen: " << program << " --seed " << f.seed << " "
              << sequences << "\n";
    ADD_FAILURE() << "Seed " << f.seed;
}

TEST(Bedienung, Lauf) {
    varex::test::OperatorFuzzer fuzzer("bedienung_lauf");
    fuzzer.life = true;
    const auto start = std::chrono::steady_clock::now();
    long seeds = 0;
    if (onlySeed) {
        if (const auto f = fuzzer.Run(*onlySeed, {sequences})) {
            Found(*f);
            return;
        }
        seeds = 1;
    } else {
        std::random_device device;
        const auto end = start + std::chrono::seconds(seconds);
        while (std::chrono::steady_clock::now() < end) {
            const std::uint64_t seed = (std::uint64_t{device()} << 32) | device();
            ++seeds;
            if (const auto f = fuzzer.Run(seed, {sequences})) {
                Found(*f);
                return;
            }
        }
    }
    const double s =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    const varex::test::OperatorStats& stats = fuzzer.Stats();
    std::cout << "bedienung: " << seeds << " Seeds mit je " << sequences << " Folgen, "
              << stats.actions << " Aktionen ("
              << static_cast<long>(static_cast<double>(stats.actions) / (s > 0 ? s : 1))
              << " je Sekunde), nichts gefunden\n"
              << stats.Summary() << "\n";
}

} // namespace

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    program = argv[0];
    int i = 1;
    std::uint64_t value = 0;
    if (i < argc && std::string(argv[i]) == "--seed") {
        if (i + 1 >= argc || !Number(argv[i + 1], value)) {
            std::cerr << "Kein Seed: " << (i + 1 < argc ? argv[i + 1] : "") << "\n";
            return 2;
        }
        onlySeed = value;
        i += 2;
    } else if (i < argc) {
        if (!Number(argv[i], value) || value == 0) {
            std::cerr << "Keine Sekundenzahl: " << argv[i] << " (eine ganze Zahl ab 1)\n";
            return 2;
        }
        seconds = static_cast<long>(value);
        ++i;
    }
    if (i < argc) {
        if (!Number(argv[i], value) || value == 0 || value > 100000) {
            std::cerr << "Keine Zahl der Folgen: " << argv[i] << " (1 bis 100000)\n";
            return 2;
        }
        sequences = static_cast<int>(value);
        ++i;
    }
    if (i < argc) {
        std::cerr << "Zu viele Angaben: " << argv[i] << "\n";
        return 2;
    }
    [[maybe_unused]] auto* environment = varex::test::AddQtAppEnvironment();
    return RUN_ALL_TESTS() == 0 ? 0 : 1;
}
