// The train-run file: LoadZlf over a table that holds runs.
#include "fuzz_check.h"

VAREX_FUZZ_TARGET(varex::test::MakeZuglaufCheck())
