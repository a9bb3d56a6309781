#include "engine/route_choice.h"

namespace varex {

void FindStrasse(int) {}

} // namespace varex
