#pragma once
// The end of operation in the tests that run the control thread on a stepped clock.
#include "support/stepped_clock.h"

namespace varex {

class TfTolvane;

namespace test {

// "Varex aus" on the main window, when operation is on, and the wait for the end of operation
// (the control thread ended and the window's tidy-up done), handling the window's events and
// letting the clock's time pass.
void SwitchOperationOff(TfTolvane& main, SteppedClock& clock);

} // namespace test
} // namespace varex
