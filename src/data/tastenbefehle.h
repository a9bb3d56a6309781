#pragma once
// The push-button command table as the control thread searches it.
//
// The table TastenBefehlTab (row 0 the column titles, rows 1 .. AnzTastenBefehle - 1 a key of
// two four-digit button numbers and a command) is the layout's: the layout file loads and
// saves it as it stands, and the editor's grid only shows it. It is published as a whole: the
// editor puts a complete new table in under the layout lock, and the key stage reads it under
// the same lock, so a store during operation never resizes the table under the engine.
//
// Publishing also builds a sorted copy of the keys, which the lookup searches: a table loaded
// from a file whose keys are out of order or repeated still finds every key (of equal keys the
// first in table order), while the table itself stays in the order it was given, so that a
// loaded file saves byte for byte. The copy holds each key as integers in one pass over the
// table; a table already in ascending order without repeats, as the editor keeps it, needs no
// sorting.
//
// Everything here runs under the layout lock (the functions take it themselves where they
// change the table).
#include <string>
#include <string_view>
#include <vector>

namespace varex {

// One row of the table: key and command.
struct TTasterZeile {
    std::string Taste;
    std::string Befehl;
};

// The column titles that row 0 holds: key "Schlüssel", command "Wert" (Windows-1252). They
// are the titles of the editor's grid tTaster, which shows the table.
TTasterZeile TasterTitel();

// The rows of the table as they stand, Windows-1252, with row 0 the titles whatever it held (a
// table without rows gets the title row): what every edit of the table starts from, and so
// what it publishes again. Under the layout lock.
std::vector<TTasterZeile> TastenBefehlZeilen();

// Puts rows in as the new table (row 0 the titles), whole, and sets AnzTastenBefehle to their
// number: keys and commands are Windows-1252 bytes, cut to 10 and 25 characters; the bytes
// behind each string stay as the row of the same number held them. Then the sorted copy is
// built. RangeError, with the table unchanged, for more rows than a 16-bit count holds.
void PublishTastenBefehle(const std::vector<TTasterZeile>& rows);

// Builds the sorted copy for the table as it stands.
void IndexTastenBefehle();

// The table was filled in place (a load): the next lookup builds the sorted copy afresh.
void TastenBefehleChanged();

// The row of TastenBefehlTab, 1 .. AnzTastenBefehle - 1, whose key equals key byte for byte;
// of rows with equal keys the first in table order; -1 when there is none. Searches the sorted
// copy by halving. A table that was changed without being published (its length, place or
// count differ from the copy's, or the row found no longer holds the key) is indexed afresh
// first. Called under the layout lock.
int TastenBefehlZeile(std::string_view key);

} // namespace varex
