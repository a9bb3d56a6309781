#pragma once
// The row text file of the column grid, as the timetable layout ("*.fpl") and the automatic
// route table ("*.aur") keep their rows: plain Windows-1252 text, one line per data row (the
// title row is not written), each cell followed by the separator, lines ended by CR LF; no
// header, no quoting.
//
// Reading takes the lines as the grid does: field c of a line is what is left after c times
// removing the text up to and including the first separator (nothing is removed when none is
// left), cut before its next separator; so extra fields are ignored and the last field of a
// line without a trailing separator repeats into the remaining cells. Lines whose cells are all
// empty at the start of the file leave no row; later ones give empty rows. The result always
// holds at least one (possibly empty) row.
#include <string>
#include <string_view>
#include <vector>

namespace varex {

// Data rows of a grid, each with the grid's column count of cells (UTF-8).
using TZeilen = std::vector<std::vector<std::string>>;

// The most data rows a file may hold: a grid's row count, title row included, is a signed
// 16-bit number in the tables that follow it.
inline constexpr int kMaxZeilen = 32766;

// Reads a file image into rows of colCount cells. A file that is no text (a control character
// other than tab, CR and LF) or holds more than kMaxZeilen rows is refused with DataFileError
// "<what>: Die Datei ist beschädigt und wird nicht geladen. ...".
TZeilen ReadZeilenDatei(std::string_view bytes, int colCount, char separator,
                        const std::string& what);

// The file image of the rows: every row, empty ones too, with colCount cells each.
std::string BuildZeilenDatei(const TZeilen& rows, int colCount, char separator);

// The message beginning of a refused file.
std::string ZeilenDateiBeschaedigt(const std::string& what);

} // namespace varex
