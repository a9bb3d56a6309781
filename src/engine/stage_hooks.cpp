// The stage routine of a unit that is not built yet; it goes when its unit lands.
#include "engine/stage_hooks.h"

namespace varex {

void ScanRoutes() {}

} // namespace varex
