#include "engine/route_passage.h"

namespace varex {

void ScanRoutes() {}

} // namespace varex
