// The cab routines of a unit that is not built yet; each goes when its unit lands.
#include "engine/cab_hooks.h"

namespace varex {

void ShowTrainInCab(int) {}

} // namespace varex
