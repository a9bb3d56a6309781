#pragma once
// The route routines that the command dispatcher calls and that live in units not built yet:
// route setting (acceptance, turnout phase, signal sequence) and route release and cancel.
// Until a unit is built, its routines here do nothing (route_hooks.cpp), and the unit replaces
// them when it lands.
//
// All run on the control thread inside a dispatcher pass, with the layout lock held. A routine
// that starts a coil pulse records it in the thread's pulse state (through the turnout and
// signal switching of turnouts.h and signals.h), and the pass ends after it.
namespace varex {

class trdAction;

// Route setting: the acceptance of a CmdSetRoute command for route Strasse (kind and sub-code
// as taken off the CommandList, to park a refused request on the DeferredList).
void RouteAcceptance(trdAction& thread, int Art, int Zustand, int Strasse);
// One pass of the turnout phase: switches the turnout of entry TurnoutStep of CurrentRoute.
void RouteTurnoutStep(trdAction& thread);
// One pass of the signal sequence (`StrSig`): hides lbWL, finds the direction-change block and
// runs the step that RouteStep names.
void RouteSignalStep(trdAction& thread);

// Route release (CmdReleaseRoute) and cancel (CmdCancelRoute).
void ReleaseRoute(int Strasse);
void CancelRoute(int Strasse);

} // namespace varex
