// The flight recorder's saved recording: the headless replay check over any input.
#include "fuzz_check.h"

VAREX_FUZZ_TARGET(varex::test::MakeRecordingCheck())
