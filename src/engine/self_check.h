#pragma once
// The self-check of the control thread's memories (memory.h).
//
// In a build with VAREX_SELF_CHECK (the CMake option of that name, on in the Debug builds the
// tests run in, off in the release build) every memory is checked in every run: after a stage
// has run with its memory, its full pass runs on what the stage left (SelfCheckPass); where a
// memory passes over one element in the midst of a stage (a train at rest, a route whose states
// have not changed), the element's full handling runs right there (SelfCheckElement). What runs
// so must then change nothing, and whatever it could change is compared: by the write journal
// (platform/write_journal.h) the records of the counted and the plain record tables, the image
// bytes its writers note, the symbol arrays' slots and the symbols' repaints; by a snapshot
// taken before it the output images of the hardware component (whoever wrote them), the desk's
// records, the engine's and the layout's globals, the crossing jobs, the command lists and the
// noted writes; by the check's own panel sink what it would show (a value other than the one the
// thread last showed there, a handler, a message, a sound). It must raise no error either. The
// write counts it bumped are set back afterwards: the memories see nothing of the check.
//
// At the first change the check reports: it names the stage, the element and the field
// ("stage Gleise: the full pass changes GleisTab[12].Status (3, was 1)"), puts back what the
// full handling changed (as far as the journal and the snapshot hold it: the check never mends
// what the stage left) and ends the program, so that the test that runs the cycle fails right
// there. Without VAREX_SELF_CHECK the calls do nothing.
#include "platform/write_journal.h"

#include <atomic>
#include <cstdint>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

namespace varex {

inline constexpr bool kSelfCheck = VAREX_SELF_CHECK != 0;

// The self-check runs (in a build that has it): on unless a test switches it off, or the
// environment variable VAREX_SELF_CHECK is 0 as the program starts.
extern std::atomic<bool> SelfCheckOn;

inline bool SelfChecking() {
    return kSelfCheck && SelfCheckOn.load(std::memory_order_relaxed);
}

// What the check does with a difference: by default it writes the text to the error output and
// aborts. A test of the check itself puts its own in (null: the default again).
void SetSelfCheckFailure(std::function<void(const std::string&)> failure);

// The input images (detectors, blocks, auxiliary blocks) as they read now. The hardware monitor
// writes them from the GUI thread between cycles (under the layout lock); should one change
// while a stage runs all the same, the stage is not checked (the next scan's check finds what
// there is).
void SelfCheckInputs(std::vector<std::uint8_t>& inputs);

// After a stage's run with its memory (inputs: SelfCheckInputs() as it began): its full pass
// must change nothing.
void SelfCheckPass(const char* stage, void (*fullPass)(), const std::vector<std::uint8_t>& inputs);
// In the midst of a stage, where a memory passed over element `number` of kind `kind` ("Zug",
// 12) or handled it from what it kept: the element's full handling must change nothing.
void SelfCheckElement(const char* stage, const char* kind, int number,
                      const std::function<void()>& full);
// Raised by a full handling under the check for a difference outside what the check follows
// itself (a value kept outside the tables): its text says what differs.
class ESelfCheckDifference : public std::logic_error {
public:
    using std::logic_error::logic_error;
};

// The same for many elements a memory passed over in one stage, after the stage, under one
// journal: for elements whose handling reads nothing another element's handling writes.
void SelfCheckElements(const char* stage, const char* kind, const std::vector<int>& numbers,
                       const std::function<void(int)>& full);

// A value a memory keeps that differs from what it stands for.
void SelfCheckFailed(const char* stage, const std::string& what);

} // namespace varex
