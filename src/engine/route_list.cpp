#include "engine/route_list.h"

namespace varex {

void AdvanceRouteList(int, int, int, int) {}
void ApplyStopPoints(int, int, int) {}

} // namespace varex
