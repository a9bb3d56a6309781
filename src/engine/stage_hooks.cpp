// The stage routines of units that are not built yet; each goes when its unit lands.
#include "engine/stage_hooks.h"

namespace varex {

void ScanRoutes() {}

void EncoderReset(trdAction&) {}
void EncoderPoll(trdAction&) {}
void KeyStage(trdAction&) {}

} // namespace varex
