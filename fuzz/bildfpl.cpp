// The graphical timetable's file: its rows read, made into the row table and drawn.
#include "bildfpl_check.h"
#include "fuzz_check.h"

VAREX_FUZZ_TARGET(varex::test::MakeBildfplCheck())
