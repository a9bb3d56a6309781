#pragma once
// A prompter for the control tests and a counter of the default beeps.
#include "support/scripted_prompter.h"

#include <string>
#include <vector>

namespace varex::test {

// Records every message and answers OK.
class RecordingPrompter : public ScriptedPrompter {
public:
    RecordingPrompter() : ScriptedPrompter(MsgResult::Ok) {}
};

// Counts the default beeps while installed.
class BeepCounter {
public:
    BeepCounter();
    ~BeepCounter();
    BeepCounter(const BeepCounter&) = delete;
    BeepCounter& operator=(const BeepCounter&) = delete;
    int count = 0;
};

} // namespace varex::test
