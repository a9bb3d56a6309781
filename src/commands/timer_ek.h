#pragma once
// The main window's one-shot uncoupler timer `TimerEK`: "EK," switches an uncoupler on and
// starts it; when its time has run out, its handler `TimerEKTimer` switches that uncoupler off
// again. Only one uncoupler is on at a time: while the timer runs, "EK," is refused.
//
// The timer runs on the program's Clock. The window's own Qt timer only wakes the handler
// after the interval; the handler looks at the clock and asks to be woken again when the time
// is not up yet (tests run it on the manual clock). Layout lock held or taken by the callers;
// GUI thread.
#include <cstdint>

namespace varex {

// Whether an uncoupler is on and the timer runs.
bool TimerEKBusy();
// The uncoupler the timer switches off (index into SonstTab), -1 when it is idle.
int TimerEKUncoupler();
// Starts the timer for uncoupler e, which goes off after ms milliseconds.
void TimerEKStart(int e, int ms);
// The handler: when the time is up, the uncoupler gets `Len` 0 (off), its symbols are
// refreshed and its output `LenB` goes off, and the timer is idle. An element that the table
// no longer holds or that is no uncoupler (a layout closed or loaded meanwhile) is passed over.
// Returns the milliseconds still to wait, 0 when the timer is idle afterwards. Takes the layout
// lock.
std::int64_t TimerEKTimer();
// Idle without switching anything (start of the program, tests).
void TimerEKReset();

} // namespace varex
