#pragma once
// The command dispatcher: the one routine in which queued command texts become coil pulses, LED
// changes and changes of the layout records. The cycle runs one pass of it while no coil pulse
// runs and the pause after the last one has passed. One pass, in this order:
// 1. every level-crossing job slot that holds a job gets the step of its state;
// 2. while a route is being set (CurrentRoute 0 or more), one step of it: the next turnout of
//    its turnout phase, or else the next step of its signal sequence; no command is taken;
// 3. otherwise one command is taken off the CommandList and executed by its kind and sub-code.
//
// At most one coil pulse starts per pass: once a step has started one, the pass ends there; the
// crossing slots after it keep their state, a route step waits and no command is taken, until
// the next pass after that pulse and the pause. (The coil chains carry one pulse at a time.)
//
// A crossing step that raises an error frees its slot (a job that cannot go on must not keep
// failing in every pass and hold the dispatcher up); the error ends the pass, and the cycle
// reports it with the element in TraceNummer: the crossing, the route being set or the
// command's number.
//
// Control thread, layout lock held.
namespace varex {

class TThreadState;

void ProcessCommands(TThreadState& thread);

} // namespace varex
