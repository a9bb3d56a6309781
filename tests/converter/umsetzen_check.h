#pragma once
// The converter's reader under any input, for the mutation test and the fuzz target: a file of
// the previous version that it refuses is named so in German and changes nothing; one that it
// takes becomes exactly the current file that the record layouts make of it (altdatei.h), which
// the control program's reader takes as far as its structure goes.
#include "support/reader_checks.h"

#include <memory>

namespace varex::test {

// filesEvery: every that many inputs the whole conversion of a file (UmsetzeDatei, with its
// ".old" file) is run as well; modelEvery: every that many converted inputs the result is
// compared byte for byte with the model of altdatei.h (every one is checked for its length and
// by the control program's reader); 1 for every input.
std::unique_ptr<ReaderCheck> MakeUmsetzenCheck(int filesEvery = 32, int modelEvery = 3);

} // namespace varex::test
