// The control program's start, exactly as Tolvane0 runs it (RunProgram), watched by
// start_watch.h: the simulation message box is accepted when it shows, and the time the main
// window is mapped is written out. Run through bench/start_time.py, which compares it with
// bench_start_bare.
#include "app/program_start.h"
#include "start_watch.h"

int main(int argc, char* argv[]) {
    varex::bench::StartWatch watch;
    return varex::RunProgram(argc, argv, [&watch] { qApp->installEventFilter(&watch); });
}
