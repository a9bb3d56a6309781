// The route routines of units that are not built yet; each goes when its unit lands.
#include "engine/route_hooks.h"

namespace varex {

void RouteAcceptance(trdAction&, int, int, int) {}
void RouteTurnoutStep(trdAction&) {}
void RouteSignalStep(trdAction&) {}

void ReleaseRoute(int) {}
void CancelRoute(int) {}

} // namespace varex
