#include "engine/route_release_after.h"

namespace varex {

void ReleaseRouteAfterPassage(int) {}

} // namespace varex
