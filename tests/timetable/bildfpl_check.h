#pragma once
// The graphical timetable's file under any input, for the mutation test and the fuzz target:
// the rows as LoadFpl reads them (ReadZeilenDatei, then BuildFplTabelle), refused with the
// German message or made into a row table whose counts, texts and hours are within their
// fields, which draws (heading and diagram, with train runs that name its tracks) and which
// saved and read again gives the same table.
#include "support/reader_checks.h"

#include <memory>

namespace varex::test {

std::unique_ptr<ReaderCheck> MakeBildfplCheck();

} // namespace varex::test
