// The layout data file: LoadData with and without the run state, the symbols created and
// painted, the tables checked, saved and read again.
#include "fuzz_check.h"

VAREX_FUZZ_TARGET(varex::test::MakeLayoutFileCheck(true))
