#pragma once
// Waiting for a state while the control thread runs on a stepped clock: the GUI thread handles
// its events and lets the layout's time pass in small steps until the state holds.
#include "support/stepped_clock.h"

#include <cstdint>
#include <functional>

namespace varex::test {

// RunUntil with the GUI thread's events handled before every look at cond (see RunUntil for
// the bounds against a hang).
bool PumpUntil(SteppedClock& clock, const std::function<bool()>& cond, std::int64_t limitMs = 60000,
               std::int64_t stepMs = 10);

// PumpUntil for the end of operation (ended: the control thread has ended and the window has
// tidied up). When it does not get there, a failure is reported and the clock released, so
// that the window, which joins the thread as it goes, does not wait for the clock for ever.
void PumpUntilEnded(SteppedClock& clock, const std::function<bool()>& ended);

} // namespace varex::test
