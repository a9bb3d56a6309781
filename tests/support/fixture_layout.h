#pragma once
// A small layout with elements of every kind, for the symbol creation and the track diagram
// tests: blocks 3 and 7, turnout 12, line 2, three signals (types 9, 1, 2), two routes, three
// other elements (kinds 0, 6, 3), two level crossings, two tracks, train 5 in shunting mode,
// separation points 1, 2 and 4 (3 free), switch 5; with run-time fields set as an operating
// state leaves them. Elements lie on several views.
#include "data/layout_record.h"

namespace varex::test {

// Frees every symbol and empties every table and count: the tables as the program holds them
// at start (every byte zero, then ClearLayoutData), whatever an earlier test left.
void EmptyLayout();
// EmptyLayout, then the fixture in the tables.
void FixtureLayout();

} // namespace varex::test
