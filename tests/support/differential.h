#pragma once
// Differential tests of the stages that pass over what has not changed: such a stage runs step
// after step beside the stage that handles everything, through the same seeded changes, and the
// two must leave the same snapshots (the bytes of what the stage can change).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace varex::test {

// The snapshots of `steps` steps, each taken by step() (which makes the step's changes too).
std::vector<std::string> Snapshots(int steps, const std::function<std::string()>& step);

// Whether every snapshot is the expected one; a failure names the first step that differs and
// the byte from which it differs (the snapshots are too long to show).
::testing::AssertionResult SameSnapshots(const std::vector<std::string>& snapshots,
                                         const std::vector<std::string>& expected);

} // namespace varex::test
