// The column grid: cells, rows, counts, selection and moving.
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

// --- the grid ---

TFinalGrid::TFinalGrid(QWidget* parent) : QTableView(parent) {
    color_ = palette().color(QPalette::Base);
    rowColor_ = color_;
    cells_.assign(5, std::vector<std::string>(static_cast<std::size_t>(colCount_)));
    columns_ = std::make_unique<TFinalGridColumns>(this);
    for (int i = 0; i < colCount_; ++i) {
        columns_->items_.push_back(std::make_unique<TColumn>(columns_.get(), i));
    }
    options_ =
        goFixedVertLine | goFixedHorzLine | goVertLine | goHorzLine | goColSizing | goEditing;
    fixedColor_ = palette().color(QPalette::Button);
    model_ = new GridModel(this);
    setHorizontalHeader(new GridHeader(this));
    setModel(model_);
    setItemDelegate(new GridDelegate(this));
    setShowGrid(false);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(20);
    horizontalHeader()->setHighlightSections(false);
    horizontalHeader()->viewport()->installEventFilter(this);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setTabKeyNavigation(false);
    editor_ = new TFinalGridInplaceEdit(this);
    updateCount_ = 0;
    // Comes last because MoveTo needs the selection model, which setModel has created, and reads
    // the editor state.
    MoveTo(col_, row_);
}

TFinalGrid::~TFinalGrid() {
    // Any value above 0 makes SyncColumns and SetColCountFromColumns return at once, so the column
    // list and the cells no longer adjust each other during destruction.
    updateCount_ = 2;
    sortList_.clear();
    // the editor goes first, while the grid it commits to is still whole
    editorShown_ = false;
    editor_->SetModified(false);
    delete editor_;
    editor_ = nullptr;
}

QItemSelectionModel::SelectionFlags TFinalGrid::SelectionFlags() const {
    // with goRowSelect the current cell's whole row is selected
    QItemSelectionModel::SelectionFlags f = QItemSelectionModel::ClearAndSelect;
    if (options_ & goRowSelect) {
        f |= QItemSelectionModel::Rows;
    }
    return f;
}

void TFinalGrid::CheckCell(int col, int row) const {
    // Grid rows include the fixed ones, model rows do not: with fixedRows_ 1, grid row 3 is model
    // row 2. Code that builds a model index subtracts fixedRows_ for this reason.
    if (col < 0 || col >= colCount_ || row < 0 || row >= RowCount()) {
        throw RangeError();
    }
}

const std::string& TFinalGrid::Cell(int col, int row) const {
    CheckCell(col, row);
    return cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)];
}

void TFinalGrid::SetCell(int col, int row, const std::string& text) {
    CheckCell(col, row);
    cells_[static_cast<std::size_t>(row)][static_cast<std::size_t>(col)] = text;
    model_->CellChanged(col, row);
}

std::string TFinalGrid::DisplayText(int col, int row) const {
    std::string text = Cell(col, row);
    if (col >= columns_->Count()) {
        return text;
    }
    const TColumn& c = (*columns_)[col];
    // In the fixed rows a non-empty column title hides the cell's own text.
    if (row < fixedRows_) {
        return c.Title().Caption().empty() ? text : c.Title().Caption();
    }
    const std::string& mask = c.DisplayMask();
    if (!mask.empty()) {
        if (c.Format() == TColumnFormat::cfNumber) {
            double v = 0;
            // Formatting affects the returned text alone, not the stored cell. Text that does not
            // parse as a number falls through and is shown as it stands.
            if (TryStrToFloat(text, v)) {
                return FormatFloat(mask, v);
            }
        } else if (c.Format() == TColumnFormat::cfDate) {
            TDateTime v = 0;
            if (TryStrToDateTime(text, v)) {
                return FormatDateTime(mask, v);
            }
        }
    }
    return text;
}

void TFinalGrid::ResetModel() {
    model_->Reset();
    // The table may have shrunk, so the cursor is pulled back inside before the current index,
    // lost in the reset, is set again. As col_ and row_ already hold the target, currentChanged
    // returns without asking OnSelectCell.
    if (row_ >= RowCount()) {
        row_ = RowCount() - 1;
    }
    if (col_ >= colCount_) {
        col_ = colCount_ - 1;
    }
    if (row_ >= fixedRows_ && col_ >= 0) {
        const QModelIndex i = model_->index(row_ - fixedRows_, col_);
        selectionModel()->setCurrentIndex(i, SelectionFlags());
    }
    if (editorShown_) {
        editor_->Load();
        PlaceEditor();
    }
}

void TFinalGrid::SetColCount(int n) {
    n = std::max(n, 1);
    if (n == colCount_) {
        return;
    }
    // Must change before SyncColumns, which trims or fills the column list to this number. Cells
    // added to a row start empty.
    colCount_ = n;
    for (auto& row : cells_) {
        row.resize(static_cast<std::size_t>(n));
    }
    SyncColumns();
    ResetModel();
}

void TFinalGrid::SetColCountFromColumns(int n) {
    if (updateCount_ >= 1) {
        return;
    }
    // The change comes from the column list itself; the raised counter makes SyncColumns inside
    // SetColCount return, so the list is not altered a second time.
    ++updateCount_;
    SetColCount(n);
    --updateCount_;
}

void TFinalGrid::SyncColumns() {
    if (updateCount_ != 0) {
        return;
    }
    // Held while columns are added, so that a call back into SetColCountFromColumns has no effect.
    ++updateCount_;
    auto& items = columns_->items_;
    while (static_cast<int>(items.size()) > colCount_) {
        items.erase(items.begin() + colCount_);
    }
    while (static_cast<int>(items.size()) < colCount_) {
        columns_->Add();
    }
    --updateCount_;
}

void TFinalGrid::SetRowCount(int n) {
    // At least one row stays below the fixed ones: with fixedRows_ 1, a request for 0 gives 2
    // rows.
    n = std::max(n, fixedRows_ + 1);
    if (n == RowCount()) {
        return;
    }
    cells_.resize(static_cast<std::size_t>(n),
                  std::vector<std::string>(static_cast<std::size_t>(colCount_)));
    ResetModel();
}

void TFinalGrid::SetFixedRows(int n) {
    // Leaves at least one normal row: of 5 rows, at most 4 can be fixed. A cursor that would end
    // up in the fixed part moves to the first normal row.
    n = std::clamp(n, 0, RowCount() - 1);
    fixedRows_ = n;
    horizontalHeader()->setVisible(n > 0);
    if (row_ < n) {
        row_ = n;
    }
    ResetModel();
}

void TFinalGrid::SetOptions(std::uint32_t options) {
    options_ = options;
    if (!(options_ & goEditing) && editorShown_) {
        HideEditor();
    }
    setSelectionBehavior((options_ & goRowSelect) ? SelectRows : SelectItems);
    if (row_ >= fixedRows_ && row_ < RowCount() && col_ >= 0 && col_ < colCount_) {
        // The new behaviour does not alter an existing selection, so the current cell is selected
        // again, with or without its whole row.
        selectionModel()->select(model_->index(row_ - fixedRows_, col_), SelectionFlags());
    }
    viewport()->update();
}

void TFinalGrid::SetRowCountMin(int n) {
    // 0 or less switches the minimum off. DeleteRow reads it to decide between removing a row and
    // emptying it.
    rowCountMin_ = std::max(n, 0);
    if (rowCountMin_ > 0 && RowCount() < rowCountMin_) {
        SetRowCount(rowCountMin_);
    }
}

void TFinalGrid::SetRowColor(QColor c) {
    // Passing the colour already held, such as the initial base colour, does not set rowColorOn_.
    if (c != rowColor_) {
        rowColor_ = c;
        rowColorOn_ = true;
    }
    viewport()->update();
}

void TFinalGrid::SetFixedLineColor(QColor c) {
    fixedLineColor_ = c;
    viewport()->update();
}

void TFinalGrid::SetFixedColor(QColor c) {
    fixedColor_ = c;
    viewport()->update();
}

void TFinalGrid::SetGridLineWidth(int w) {
    gridLineWidth_ = std::max(w, 0);
    viewport()->update();
}

bool TFinalGrid::SelectCell(int col, int row) {
    bool can = true;
    if (OnSelectCell) {
        OnSelectCell(this, col, row, can);
    }
    return can;
}

void TFinalGrid::MoveTo(int col, int row) {
    if (col < 0 || col >= colCount_ || row < 0 || row >= RowCount()) {
        return;
    }
    // Stored before setCurrentIndex, so that currentChanged finds its own cell and returns. MoveTo
    // therefore moves without asking SelectCell; callers that need consent ask first, as GotoCell
    // does.
    col_ = col;
    row_ = row;
    if (row >= fixedRows_) {
        const QModelIndex i = model_->index(row - fixedRows_, col);
        selectionModel()->setCurrentIndex(i, SelectionFlags());
        scrollTo(i);
    }
    if (editorShown_) {
        editor_->Load();
        PlaceEditor();
    }
}

void TFinalGrid::currentChanged(const QModelIndex& current, const QModelIndex& previous) {
    QTableView::currentChanged(current, previous);
    if (!current.isValid()) {
        return;
    }
    const int col = current.column();
    const int row = current.row() + fixedRows_;
    if (col == col_ && row == row_) {
        return;
    }
    // A move the grid did not make itself (a click, a drag): the cell-select query decides.
    if (!SelectCell(col, row)) {
        // Refused: the view goes back to the stored cell. The nested currentChanged this causes
        // matches col_ and row_ and ends there, so there is no loop.
        if (row_ >= fixedRows_ && row_ < RowCount() && col_ >= 0 && col_ < colCount_) {
            selectionModel()->setCurrentIndex(model_->index(row_ - fixedRows_, col_),
                                              SelectionFlags());
        }
        return;
    }
    col_ = col;
    row_ = row;
    if (editorShown_) {
        editor_->Load();
        PlaceEditor();
    }
}

void TFinalGrid::MoveRow(int from, int to) {
    CheckCell(0, from);
    CheckCell(0, to);
    if (from == to) {
        return;
    }
    auto first = cells_.begin();
    // The rows between shift by one place. With rows A B C D, moving 0 to 2 gives B C A D, and
    // moving 2 to 0 gives C A B D.
    if (from < to) {
        std::rotate(first + from, first + from + 1, first + to + 1);
    } else {
        std::rotate(first + to, first + from, first + from + 1);
    }
    model_->Reset();
    // The cursor keeps its position and does not follow the moved row.
    MoveTo(col_, row_);
}

void TFinalGrid::AppendRow() {
    if (BeforeInsert) {
        BeforeInsert(this);
    }
    SetRowCount(RowCount() + 1);
    SelectCell(col_, RowCount() - 1); // asked, the answer is not used
}

void TFinalGrid::InsertRow(int row) {
    // The new row goes in front of an existing normal row; the place behind the last row is
    // refused here and belongs to AppendRow.
    if (row < fixedRows_ || row >= RowCount()) {
        throw RangeError();
    }
    if (BeforeInsert) {
        BeforeInsert(this);
    }
    cells_.insert(cells_.begin() + row,
                  std::vector<std::string>(static_cast<std::size_t>(colCount_)));
    ResetModel();
}

void TFinalGrid::DeleteRow(int row) {
    if (row < fixedRows_ || row >= RowCount()) {
        throw RangeError();
    }
    if (BeforeDelete) {
        BeforeDelete(this);
    }
    // At the minimum, or with one normal row left, the row is emptied instead of removed and its
    // fixed columns keep their text.
    if ((rowCountMin_ > 0 && RowCount() <= rowCountMin_) || RowCount() <= fixedRows_ + 1) {
        auto& cells = cells_[static_cast<std::size_t>(row)];
        for (int c = std::max(fixedCols_, 0); c < colCount_; ++c) {
            cells[static_cast<std::size_t>(c)].clear();
        }
    } else {
        cells_.erase(cells_.begin() + row);
    }
    ResetModel();
}

void TFinalGrid::ClearRows() {
    // Runs from the bottom so that a removal does not shift rows still to come. With 1 fixed row,
    // 4 rows and no minimum, rows 3 and 2 are removed and row 1 is emptied, which leaves 2 rows.
    for (int r = RowCount() - 1; r >= fixedRows_; --r) {
        if (r < RowCount()) {
            DeleteRow(r);
        }
    }
}

void TFinalGrid::GotoCell(int col, int row) {
    // Positions too low are raised to the first normal cell, while positions too high are ignored.
    col = std::max(col, fixedCols_);
    row = std::max(row, fixedRows_);
    if (col >= colCount_ || row >= RowCount()) {
        return;
    }
    if (SelectCell(col, row)) {
        MoveTo(col, row);
    }
}

void TFinalGrid::SwapRows(int fromIndex, int toIndex) {
    if (fromIndex < toIndex) {
        // With rows A B C D, swapping 0 and 2 first gives C A B D; A now stands at 1, hence
        // fromIndex + 1, and the second move gives C B A D. For neighbours the second move has
        // equal indexes and does nothing.
        MoveRow(toIndex, fromIndex);
        MoveRow(fromIndex + 1, toIndex);
    } else if (toIndex < fromIndex) {
        MoveRow(fromIndex, toIndex);
        MoveRow(toIndex + 1, fromIndex);
    }
}

} // namespace varex
