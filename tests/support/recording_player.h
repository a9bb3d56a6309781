#pragma once
// A sound player for tests: records the names of the files played, in order.
#include "platform/prompter.h"

#include <string>
#include <vector>

namespace varex::test {

class RecordingPlayer : public SoundPlayer {
public:
    void Play(const std::string& fileName) override { played.push_back(fileName); }
    std::vector<std::string> played;
};

} // namespace varex::test
