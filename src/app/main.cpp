// Tolvane0: the control program. Creates the fourteen windows in their order, each kept for
// the whole run, and runs the message loop.
#include "app/program_start.h"

int main(int argc, char* argv[]) {
    return varex::RunProgram(argc, argv);
}
