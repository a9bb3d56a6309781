#include "engine/route_release.h"

namespace varex {

void ReleaseRoute(int) {}
void CancelRoute(int) {}

} // namespace varex
