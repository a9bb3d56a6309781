// The ini file: TIniFile, ReadConfig and ApplyConfig, and what "Config sichern" writes.
#include "fuzz_check.h"

VAREX_FUZZ_TARGET(varex::test::MakeIniFileCheck())
