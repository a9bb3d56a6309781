// The push-button tables of the layout data file (the two sections of push-button commands and
// special buttons, put into a layout file): LoadData into the editor's grids, the key lookup of
// the control thread, the editor's ordered insertion, saved from the grids and read again.
#include "fuzz_check.h"
#include "taster_check.h"

VAREX_FUZZ_TARGET(varex::test::MakeTasterCheck())
