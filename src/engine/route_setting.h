#pragma once
// Route setting: a route (an entry of StrassenTab) is set over many dispatcher passes.
// 1. Acceptance, in the pass that takes the route's CmdSetRoute command: the route check
//    decides; a refused route is parked on the DeferredList. An admitted route has all its
//    elements, blocks, signals, separation points, its single-track line and the wanted
//    positions of its turnouts marked at once, without any coil pulse.
// 2. Turnout phase: one turnout entry per pass, each thrown by one coil pulse and locked.
// 3. The signal sequence (`StrSig`): ten steps, one per pass, which set the signals along the
//    route, wait for the level crossings the route closes, clear the start signal, set the
//    distant signals and mark the route as set.
// The state of the route being set is CurrentRoute, TurnoutStep, RouteStep, RouteElement and
// RouteReversed (engine_state.h); only one route is set at a time.
//
// A step that cannot go on (a signal step outside 1 to 10, or an error raised by a step, such
// as an element number outside its table) abandons the route being set: the state goes back
// to idle, so that the dispatcher takes commands again and the operator can cancel the route;
// the marks made so far stay. An error is raised again after that, for the cycle to report.
//
// Control thread, inside a dispatcher pass, layout lock held.
#include "data/strassen_tab.h"

namespace varex {

class TThreadState;

// The text shown in lbVQ when the signal sequence has lost its place.
inline constexpr const char* kEndlosschleifeText = "ACHTUNG - Endlosschleife \"StrSig\"";

// The reservation value of a route: (RS + 1) * 2, ORed into the status words of what the
// route reserves: 2 train route, 4 shunting route, 6 route with early release.
int RouteReservation(const TvarexStrasse& route);

// Acceptance of a CmdSetRoute command for route Strasse (kind and sub-code as taken off the
// CommandList, to park a refused request). A route already set is left alone.
void RouteAcceptance(TThreadState& thread, int Art, int Zustand, int Strasse);
// One pass of the turnout phase: the turnout of entry TurnoutStep of CurrentRoute.
void RouteTurnoutStep(TThreadState& thread);
// One pass of the signal sequence: the step that RouteStep names.
void RouteSignalStep(TThreadState& thread);

// Back to idle: CurrentRoute -1, TurnoutStep, RouteStep, RouteElement, RouteReversed 0, and
// panel 1 of the editor's status bar "-1".
void AbandonRouteSetting();

} // namespace varex
