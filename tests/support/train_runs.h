#pragma once
// Train runs for engine tests: a run is written as its number and a list of steps, each step
// naming only the fields it needs; AddRun puts it into ZugLaeufe the way the train-run window
// does (ChangeZugLaeufe).
#include "data/zuglaeufe_tab.h"

#include <vector>

namespace varex::test {

struct TStepSpec {
    const char* typ = "";
    int block = 0;
    int code = 0;
    int tempo = 0;
    int halt = 0;
    const char* ri = "";
    const char* zeit = "";
    const char* fpl = "";
    const char* bez = "";
    const char* gleis = "";
};

// Appends run num with the given steps (HaltRest 0); returns its index in ZugLaeufe.
int AddRun(int num, const std::vector<TStepSpec>& steps);

// Step i of the run at index r, as the table holds it now.
TvarexZLauf& RunStepAt(int r, int i);

} // namespace varex::test
