// The column grid: sorting by a column, undoing it, and sorting by a click on a title.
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

// --- sorting ---

int TFinalGrid::DetectSortStyle(int col) const {
    // Both guesses start out true and the first cell that fails to convert strikes one out, so
    // number (2) wins over date (3) when the cells read as both, and text (1) is left once both
    // are gone. With no cell to look at the answer is 2.
    bool numeric = true;
    bool date = true;
    for (int r = fixedRows_; r <= RowCount() - 2; ++r) {
        const std::string& t = Cell(col, r);
        double v = 0;
        TDateTime d = 0;
        if (numeric && !TryStrToFloat(t, v)) {
            numeric = false;
        }
        if (date && !TryStrToDateTime(t, d)) {
            date = false;
        }
        if (!numeric && !date) {
            break;
        }
    }
    return numeric ? 2 : (date ? 3 : 1);
}

// Orders two entries by the style in sortOptions_, so SortRows must set that field before it calls
// MergeSort. If either key fails to convert, the pair counts as equal and the row numbers decide.
int TFinalGrid::CompareEntries(const TSortedListEntry& a, const TSortedListEntry& b) const {
    int result = 0;
    if (sortOptions_.Style == 2) {
        double x = 0;
        double y = 0;
        if (TryStrToFloat(a.Key, x) && TryStrToFloat(b.Key, y)) {
            result = x < y ? -1 : (x > y ? 1 : 0);
        }
    } else if (sortOptions_.Style == 3) {
        TDateTime x = 0;
        TDateTime y = 0;
        if (TryStrToDateTime(a.Key, x) && TryStrToDateTime(b.Key, y)) {
            result = x < y ? -1 : (x > y ? 1 : 0);
        }
    } else {
        // ordinal comparison of the Windows-1252 codes
        const int c = Utf8ToWin1252(a.Key).compare(Utf8ToWin1252(b.Key));
        result = c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    // Ties are settled by row number before the direction is applied, so equal keys from rows 3
    // and 5 come out as 3, 5 in a descending sort too.
    if (result == 0) {
        return a.Row < b.Row ? -1 : (a.Row > b.Row ? 1 : 0);
    }
    return sortOptions_.Direction == 1 ? -result : result;
}

void TFinalGrid::MergeSort(std::vector<TSortedListEntry>& list) const {
    // Bottom-up merge sort: well-defined for any comparison, stable by construction.
    std::vector<TSortedListEntry> buffer(list.size());
    const std::size_t n = list.size();
    // Each pass merges neighbouring runs of width entries and doubles the width; five entries take
    // passes of width 1, 2 and 4. Clamping mid and hi to n lets a last run without a partner be
    // copied through unchanged.
    for (std::size_t width = 1; width < n; width *= 2) {
        for (std::size_t lo = 0; lo < n; lo += 2 * width) {
            const std::size_t mid = std::min(lo + width, n);
            const std::size_t hi = std::min(lo + 2 * width, n);
            std::size_t i = lo;
            std::size_t j = mid;
            std::size_t k = lo;
            while (i < mid && j < hi) {
                if (CompareEntries(list[j], list[i]) < 0) {
                    buffer[k++] = list[j++];
                } else {
                    buffer[k++] = list[i++];
                }
            }
            while (i < mid) {
                buffer[k++] = list[i++];
            }
            while (j < hi) {
                buffer[k++] = list[j++];
            }
        }
        // The swap makes this pass's output the next pass's input and leaves the final order in
        // list, however many passes there were.
        list.swap(buffer);
    }
}

void TFinalGrid::SortRows(int col, TSortOptions options) {
    CheckCell(col, 0);
    sortList_.clear();
    sortOptions_ = options;
    std::vector<TSortedListEntry> list;
    for (int r = fixedRows_; r < RowCount(); ++r) {
        const std::string& t = Cell(col, r);
        list.push_back({options.CaseSensitive ? t : UpperCase(t), r});
    }
    MergeSort(list);
    // Rows are read from a copy, because writing in place would overwrite rows that later entries
    // still need.
    const auto old = cells_;
    for (std::size_t i = 0; i < list.size(); ++i) {
        cells_[static_cast<std::size_t>(fixedRows_) + i] =
            old[static_cast<std::size_t>(list[i].Row)];
    }
    // Kept for UndoSort: entry i names the row that now stands at data position i. A further sort
    // replaces the list, so undo reaches back only to the order before the latest sort.
    sortList_ = std::move(list);
    model_->Reset();
    // The current cell follows its data: the entry that came from row_ gives the new position. A
    // current row among the fixed rows has no entry and goes to MoveTo below.
    for (std::size_t i = 0; i < sortList_.size(); ++i) {
        if (sortList_[i].Row == row_) {
            GotoCell(col_, fixedRows_ + static_cast<int>(i));
            return;
        }
    }
    MoveTo(col_, row_);
}

void TFinalGrid::SortByColumn(int col, TSortOptions options) {
    if (editorShown_ || RowCount() <= fixedRows_ + 1) {
        return;
    }
    if (OnBeginSort) {
        OnBeginSort(this, col, options);
    }
    // Style 0 leaves the choice to the column's text, which is examined only after OnBeginSort has
    // run.
    if (options.Style == 0) {
        options.Style = static_cast<std::uint8_t>(DetectSortStyle(col));
    }
    SortRows(col, options);
    if (OnEndSort) {
        OnEndSort(this, col);
    }
}

// More than a query: a list whose length no longer matches the number of data rows is discarded
// here.
bool TFinalGrid::CanUndoSort() {
    if (static_cast<int>(sortList_.size()) == RowCount() - fixedRows_) {
        return true;
    }
    sortList_.clear();
    return false;
}

void TFinalGrid::UndoSort() {
    if (!CanUndoSort()) {
        return;
    }
    // Runs the permutation backwards. With one fixed row and entries from rows 2, 3, 1, the row
    // now at 1 returns to 2, the one at 2 to 3 and the one at 3 to 1.
    const auto old = cells_;
    for (std::size_t i = 0; i < sortList_.size(); ++i) {
        cells_[static_cast<std::size_t>(sortList_[i].Row)] =
            old[static_cast<std::size_t>(fixedRows_) + i];
    }
    // The current row's origin has to be looked up before the list is cleared below.
    const int pos = row_ - fixedRows_;
    int back = row_;
    if (pos >= 0 && pos < static_cast<int>(sortList_.size())) {
        back = sortList_[static_cast<std::size_t>(pos)].Row;
    }
    sortList_.clear();
    model_->Reset();
    MoveTo(col_, row_);
    GotoCell(col_, back);
}

void TFinalGrid::TitleRelease(QMouseEvent* event) {
    if (!hasFocus() || !clickSorting_ || fixedRows_ <= 0 || event->modifiers() != Qt::NoModifier ||
        event->buttons() != Qt::NoButton) {
        return;
    }
    const int col = horizontalHeader()->logicalIndexAt(event->position().toPoint());
    if (col < 0) {
        return;
    }
    // The left button sorts ascending and the right one descending; style 0 lets SortByColumn
    // detect the kind of data.
    TSortOptions options;
    options.Style = 0;
    options.Direction = event->button() == Qt::RightButton ? 1 : 0;
    options.CaseSensitive = true;
    if (OnClickSort) {
        OnClickSort(this, col, 0, options);
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        SortByColumn(col, options);
    } catch (const std::exception& e) {
        // The wait cursor is removed before the message box opens, so that the user does not
        // answer it under an hourglass.
        QApplication::restoreOverrideCursor();
        GetPrompter().MessageDlg(e.what(), MsgKind::Error, MsgButtons::Ok);
        return;
    }
    QApplication::restoreOverrideCursor();
}

} // namespace varex
