#pragma once
// The push-button tables of the layout data file under any input, for the mutation test and the
// fuzz target: the input is the file's two push-button sections (the count and rows of the
// push-button commands, then the count and rows of the special buttons), which the check puts
// into a layout file between the sections before and after them, so that every mutation lands
// in these tables.
// - A damaged input is refused by the loader with its German message and changes nothing.
// - An accepted one puts rows 1 and up into the editor's push-button grid in file order, as
//   their text, and the special buttons into theirs; the key lookup of the control thread finds
//   every key at its first row and a key that no row has nowhere; the editor's ordered
//   insertion ("Tastertabelle erstellen") puts keys among the keys read or refuses a key
//   already there; the grid's rows published and saved give a file that reads back to the
//   same rows.
#include "support/reader_checks.h"

#include <memory>

namespace varex::test {

std::unique_ptr<ReaderCheck> MakeTasterCheck();

} // namespace varex::test
