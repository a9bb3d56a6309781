// The column grid: its row text file.
#include "controls/finalgrid.h"
#include "controls/finalgrid_view.h"
#include "controls/inplaceedit.h"
#include "platform/convert.h"
#include "platform/datetime.h"
#include "platform/errors.h"
#include "platform/filereplace.h"
#include "platform/prompter.h"
#include "platform/win1252.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScrollBar>

#include <algorithm>

namespace varex {

// --- row text file ---

void TFinalGrid::SaveToFile(const std::string& fileName, char separator) const {
    // The whole text is built in memory first, so the file is touched by a single call, after
    // every cell has been converted.
    std::string out;
    for (int r = 1; r < RowCount(); ++r) {
        for (int c = 0; c < colCount_; ++c) {
            out += Utf8ToWin1252(Cell(c, r));
            // The last cell gets a separator too: two cells a and b with ';' give "a;b;". Nothing
            // is escaped, so a cell's text must not contain the separator.
            out += separator;
        }
        out += "\r\n";
    }
    ReplaceFile(fileName, out);
}

void TFinalGrid::LoadFromFile(const std::string& fileName, char separator) {
    // Tested before ClearRows, so that a missing file leaves the rows alone.
    if (!FileExists(fileName)) {
        return;
    }
    ClearRows();
    std::string content;
    try {
        content = ReadWholeFile(fileName);
    } catch (const FileError&) {
        return; // cannot be opened: the grid stays cleared
    }
    std::vector<std::string> lines;
    std::size_t i = 0;
    while (i < content.size()) {
        std::size_t e = i;
        while (e < content.size() && content[e] != '\r' && content[e] != '\n') {
            ++e;
        }
        lines.push_back(content.substr(i, e - i));
        // CR LF counts as one line end, and a lone CR or LF ends a line as well. An empty line in
        // between is kept, while a line end at the close of the file adds no further line.
        if (e < content.size() && content[e] == '\r' && e + 1 < content.size() &&
            content[e + 1] == '\n') {
            ++e;
        }
        i = e + 1;
    }
    for (const std::string& raw : lines) {
        const std::string line = Win1252ToUtf8(raw);
        int row = -1;
        // The first data row is filled if all its cells are empty; otherwise the line gets a new
        // row at the end.
        if (fixedRows_ < RowCount()) {
            const auto& first = cells_[static_cast<std::size_t>(fixedRows_)];
            if (std::all_of(first.begin(), first.end(),
                            [](const std::string& s) { return s.empty(); })) {
                row = fixedRows_;
            }
        }
        if (row < 0) {
            // Every new row is made colCount_ cells wide, which the indexing below relies on.
            cells_.emplace_back(static_cast<std::size_t>(colCount_));
            row = RowCount() - 1;
        }
        for (int c = 0; c < colCount_; ++c) {
            // Column c is found by cutting c fields off the front: for "a;b;" and c = 1, "a;" is
            // removed and "b" is taken up to the next separator. Fields beyond the last column are
            // ignored.
            std::string work = line;
            for (int k = 0; k < c; ++k) {
                const auto p = work.find(separator);
                if (p != std::string::npos) {
                    work.erase(0, p + 1);
                }
            }
            const auto p = work.find(separator);
            cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(c)] =
                p == std::string::npos ? work : work.substr(0, p);
        }
    }
    // The rows were changed directly in cells_, so the model is reset once after the last line.
    ResetModel();
}

} // namespace varex
