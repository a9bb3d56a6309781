/*
 * Converts between a Windows-1252 file image and UTF-8 grid rows, working on bytes in memory only.
 * Reading checks the entire image for control characters first, then cuts it into lines and each
 * line into cells, so a refused file yields no rows. Writing puts out the same layout, and neither
 * direction keeps state between calls.
 */
#include "data/zeilendatei.h"

#include "data/datafile.h"
#include "platform/convert.h"
#include "platform/win1252.h"

#include <algorithm>
#include <cstddef>

namespace varex {

namespace {

// One line split into colCount cells by the grid's field rule.
std::vector<std::string> Fields(std::string_view line, int colCount, char separator) {
    std::vector<std::string> cells(static_cast<std::size_t>(std::max(colCount, 0)));
    std::string_view rest = line;
    for (std::string& cell : cells) {
        const auto p = rest.find(separator);
        // The rest shrinks only when a separator was found: with ';' and four columns, "A;B" gives
        // A, B, B, B, while "A;B;" gives A, B and two empty cells.
        cell = Win1252ToUtf8(p == std::string_view::npos ? rest : rest.substr(0, p));
        if (p != std::string_view::npos) {
            rest.remove_prefix(p + 1);
        }
    }
    return cells;
}

bool AllEmpty(const std::vector<std::string>& cells) {
    return std::all_of(cells.begin(), cells.end(), [](const std::string& s) { return s.empty(); });
}

} // namespace

std::string ZeilenDateiBeschaedigt(const std::string& what) {
    return what + ": Die Datei ist beschädigt und wird nicht geladen. ";
}

TZeilen ReadZeilenDatei(std::string_view bytes, int colCount, char separator,
                        const std::string& what) {
    long long lineNo = 1;
    for (const char c : bytes) {
        // Where char is signed, bytes from 0x80 up, such as umlauts, would be negative and count
        // as control characters without this cast.
        const auto u = static_cast<unsigned char>(c);
        if (c == '\n') {
            ++lineNo;
        } else if ((u < 0x20 && c != '\t' && c != '\r') || u == 0x7F) {
            throw DataFileError(ZeilenDateiBeschaedigt(what) + "Zeile " + IntToStr(lineNo) +
                                " enthält ein Steuerzeichen (Code " + IntToStr(u) +
                                "); die Datei ist keine Textdatei.");
        }
    }
    TZeilen rows;
    std::size_t i = 0;
    while (i < bytes.size()) {
        std::size_t e = i;
        while (e < bytes.size() && bytes[e] != '\r' && bytes[e] != '\n') {
            ++e;
        }
        std::vector<std::string> cells = Fields(bytes.substr(i, e - i), colCount, separator);
        // An empty first row is taken again by the next line.
        if (rows.size() == 1 && AllEmpty(rows.front())) {
            rows.front() = std::move(cells);
        } else {
            // Checked before appending, so exactly kMaxZeilen rows pass; replacing an empty first
            // row adds nothing to the count.
            if (static_cast<int>(rows.size()) >= kMaxZeilen) {
                throw DataFileError(ZeilenDateiBeschaedigt(what) + "Sie hat mehr als " +
                                    IntToStr(kMaxZeilen) + " Zeilen.");
            }
            rows.push_back(std::move(cells));
        }
        // CR LF ends one line; taken singly, the LF would add an empty row after each line. A lone
        // CR or LF ends a line too.
        if (e + 1 < bytes.size() && bytes[e] == '\r' && bytes[e + 1] == '\n') {
            ++e;
        }
        i = e + 1;
    }
    if (rows.empty()) {
        rows.emplace_back(static_cast<std::size_t>(std::max(colCount, 0)));
    }
    return rows;
}

std::string BuildZeilenDatei(const TZeilen& rows, int colCount, char separator) {
    std::string out;
    for (const auto& row : rows) {
        for (int c = 0; c < colCount; ++c) {
            if (static_cast<std::size_t>(c) < row.size()) {
                out += Utf8ToWin1252(row[static_cast<std::size_t>(c)]);
            }
            // Written after the last cell as well, since reading would otherwise repeat that cell
            // into any further columns.
            out += separator;
        }
        out += "\r\n";
    }
    return out;
}

} // namespace varex
