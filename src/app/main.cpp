// Tolvane0: the control program. Creates its windows (the main window and the editor at start,
// the others on their first use), each kept for the whole run, and runs the message loop.
#include "app/program_start.h"

int main(int argc, char* argv[]) {
    return varex::RunProgram(argc, argv);
}
