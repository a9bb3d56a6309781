#pragma once
// One program per layout. The program holds the layout it has loaded (platform/held_files.h: a
// lock the kernel keeps for the process, so it goes with the program, also when the program ends
// without tidying up). A second program that loads the layout is told which program has it open
// and only looks at it: it does not operate ("Varex ein" refused, LayoutLookOnly) and no file of
// the layout is written (its saves, its journal), until it loads the layout again once the other
// has let go. Where no lock can be had (the lock file cannot be opened), the layout is not held.
#include <string>

namespace varex {

// Holds the layout at path for this program (the layout held before is given up; the same one
// stays held). Returns the message to show when another program has it open, "" otherwise.
std::string HoldLayout(const std::string& path);
// Gives the layout up ("Alles schliessen").
void ReleaseLayout();
// Why operation is refused while the program only looks at a layout another program has open;
// "" when it is not.
std::string LayoutLookOnly();

} // namespace varex
