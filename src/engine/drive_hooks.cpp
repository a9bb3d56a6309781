// The drive stage's routines of units that are not built yet; each goes when its unit lands.
#include "engine/drive_hooks.h"

namespace varex {

void RunStep(int) {}
void TimetableStep(int) {}

} // namespace varex
