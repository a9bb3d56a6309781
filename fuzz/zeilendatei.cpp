// The grid row text file (ReadZeilenDatei, the Qt-free reader the timetable layout and the
// automatic route table use; the grid's own LoadFromFile needs Qt and has its mutation test),
// with the automatic route table's lookup on what was read.
#include "fuzz_check.h"

VAREX_FUZZ_TARGET(varex::test::MakeZeilenDateiCheck())
