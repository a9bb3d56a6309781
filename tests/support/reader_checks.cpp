#include "support/reader_checks.h"

#include <algorithm>
#include <cstdlib>

namespace varex::test {

namespace {

// The readers run on one thread; under ThreadSanitizer (the second pass of the tests, for the
// control thread) a tenth of the inputs is enough, at many times the cost.
#if defined(__SANITIZE_THREAD__)
constexpr int kShare = 10;
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
constexpr int kShare = 10;
#else
constexpr int kShare = 1;
#endif
#else
constexpr int kShare = 1;
#endif

} // namespace

MutationResult RunMutations(ReaderCheck& check, int count, std::uint32_t seed) {
    if (const char* factor = std::getenv("VAREX_MUTATIONS"); factor != nullptr) {
        count *= std::max(1, std::atoi(factor));
    }
    if (const char* more = std::getenv("VAREX_MUTATION_SEED"); more != nullptr) {
        seed += static_cast<std::uint32_t>(std::strtoul(more, nullptr, 10));
    }
    count /= kShare;
    MutationResult result;
    const std::vector<MutSeed> seeds = check.Seeds();
    auto run = [&](std::string_view input, const std::string& what, bool mustAccept) {
        ++result.inputs;
        Verdict v;
        try {
            v = check.Check(input);
        } catch (const std::exception& e) {
            v.fault = std::string("Ausnahme aus der Prüfung: ") + e.what();
        }
        if (v.fault.empty() && mustAccept && !v.accepted) {
            v.fault = "die gültige Vorlage wurde abgewiesen";
        }
        (v.accepted ? result.accepted : result.refused) += 1;
        if (!v.fault.empty()) {
            result.faults.push_back(what + " -> " + v.fault);
        }
    };
    for (const MutSeed& s : seeds) {
        run(s.bytes, s.name + ": unverändert", s.valid);
    }
    if (seeds.empty()) {
        return result;
    }
    Mutator m(seed, check.Text(), check.ManyLines());
    // One buffer for every input: under AddressSanitizer a fresh large block costs more than
    // many a check.
    std::string input;
    std::string what;
    for (int i = 0; i < count; ++i) {
        m.Mutate(seeds[static_cast<std::size_t>(i) % seeds.size()], input, what);
        run(input, "#" + std::to_string(i) + " " + what, false);
    }
    return result;
}

std::string FaultReport(const MutationResult& result, std::size_t max) {
    std::string out = std::to_string(result.faults.size()) + " Fehler in " +
                      std::to_string(result.inputs) + " Eingaben (" +
                      std::to_string(result.accepted) + " angenommen, " +
                      std::to_string(result.refused) + " abgewiesen)";
    for (std::size_t i = 0; i < result.faults.size() && i < max; ++i) {
        out += "\n  " + result.faults[i];
    }
    return out;
}

} // namespace varex::test
