#include "engine/route_setting.h"

#include "engine/engine_state.h"

namespace varex {

int RouteReservation(const TvarexStrasse& route) {
    return (route.RS + 1) * 2;
}

void AbandonRouteSetting() {
    CurrentRoute = -1;
    TurnoutStep = 0;
    RouteStep = 0;
    RouteElement = 0;
    RouteReversed = 0;
}

void RouteAcceptance(trdAction&, int, int, int) {}
void RouteTurnoutStep(trdAction&) {}
void RouteSignalStep(trdAction&) {}

} // namespace varex
