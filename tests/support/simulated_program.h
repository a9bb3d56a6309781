#pragma once
// What a test of the program's windows stands on: the manual clock installed, a scripted
// prompter for the message boxes, and the hardware component on the simulated ports (as on a PC
// without port access). Declare it before the windows, so that it outlives them.
#include "data/varexhard.h"
#include "platform/portio.h"
#include "support/manual_clock.h"
#include "support/recording_port.h"
#include "support/scripted_prompter.h"

namespace varex::test {

struct SimulatedProgram {
    ManualClock clock;
    ScopedClock scopedClock{clock};
    ScriptedPrompter prompter;
    SimulatedPortIo sim;
    ScopedPortIo scopedIo{sim};
    TvarexHard hard{&sim};
};

} // namespace varex::test
