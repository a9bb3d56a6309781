// The converter's input: a layout data file of the previous version, checked, converted and
// read by the control program's reader; every sixteenth input also through the whole file
// conversion with its ".old" file.
#include "fuzz_check.h"
#include "umsetzen_check.h"

VAREX_FUZZ_TARGET(varex::test::MakeUmsetzenCheck(16, 1))
