// The operating-state file: BLoad alone onto a loaded layout and with it.
#include "fuzz_check.h"

VAREX_FUZZ_TARGET(varex::test::MakeBetriebsdatenCheck())
