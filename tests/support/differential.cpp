/*
 * Collects the snapshots of a run and compares two such runs. Snapshots calls the step function in
 * order and keeps what it returns; SameSnapshots then finds the first difference between two
 * lists.
 */
#include "support/differential.h"

#include <cstddef>

namespace varex::test {

std::vector<std::string> Snapshots(int steps, const std::function<std::string()>& step) {
    std::vector<std::string> snapshots;
    // The number of steps must not be negative: the cast would turn it into a huge size.
    snapshots.reserve(static_cast<std::size_t>(steps));
    for (int i = 0; i < steps; ++i) {
        snapshots.push_back(step());
    }
    return snapshots;
}

::testing::AssertionResult SameSnapshots(const std::vector<std::string>& snapshots,
                                         const std::vector<std::string>& expected) {
    // Checked first, since the loop below indexes both lists by the same i.
    if (snapshots.size() != expected.size()) {
        return ::testing::AssertionFailure()
               << snapshots.size() << " steps, expected " << expected.size();
    }
    for (std::size_t i = 0; i < snapshots.size(); ++i) {
        const std::string& now = snapshots[i];
        const std::string& was = expected[i];
        if (now != was) {
            // Stops at the end of the shorter text: "ab" against "abc" differs from byte 2, and
            // the two sizes in the message explain why.
            std::size_t at = 0;
            while (at < now.size() && at < was.size() && now[at] == was[at]) {
                ++at;
            }
            return ::testing::AssertionFailure()
                   << "step " << i << " differs from byte " << at << " (" << now.size() << " and "
                   << was.size() << " bytes)";
        }
    }
    return ::testing::AssertionSuccess();
}

} // namespace varex::test
