// The text-to-number conversions: StrToInt and StrToFloat with their kin, the writers of
// numbers, Round, FormatFloat, Copy and Pos.
#include "fuzz_check.h"

VAREX_FUZZ_TARGET(varex::test::MakeConvertCheck())
