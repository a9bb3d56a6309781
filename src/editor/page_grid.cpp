// The grid pages' common routines: the grid's place and guard, the buttons, the fill, the
// showing, sorting and rebuilding of the grid, and the steps of "Neu".
#include "editor/page_grid.h"

#include "data/layout_record.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"

#include <QPushButton>
#include <QTableWidget>

#include <utility>

namespace varex::vedit {

// Connects a name table, the grid that shows it and the fields of the derived page. A chosen row
// reaches the fields through the guard and the virtual ShowCurrentRow, which is pure here, so the
// guard must not fire before the derived page is constructed. Sorting and renaming go the other
// way: the grid is shown again from the name table first, and the selection follows the index
// field. RebuildGrid and AddGridRow change the name table under a lock their caller holds, while
// NameTaken takes the lock itself.
TGridPage::TGridPage(TfVedit& editor, QWidget* sheet, const PageSpec& page, const TGridPlace& place)
    : TElementPage(editor, sheet, page), place_(place) {
    grid_ = editor_.Grid(place.grid);
    grid_->setGeometry(8, 36, 200, place.height);
    grid_->setColumnWidth(0, place.nameWidth);
    grid_->setColumnWidth(1, place.indexWidth);
    guard_ = new TGridGuard(grid_, [this](int) { ShowCurrentRow(); });
}

TGridPage::TButtons TGridPage::AddButtons(const TGridButtons& buttons, std::function<void()> create,
                                          std::function<void()> store) {
    TButtons b{};
    b.byName = AddButton(QString::fromUtf8(buttons.byNameCaption), buttons.byName, {8, 6, 96, 26},
                         [this] { SortClick(true); });
    b.byIndex = AddButton("Index", buttons.byIndex, {112, 6, 96, 26}, [this] { SortClick(false); });
    b.create = AddButton("Neu", buttons.create, {buttons.createX, buttons.y, buttons.w, 26},
                         std::move(create));
    // Unlike the other three, this button already belongs to the editor and is only placed and
    // connected here.
    b.store = PlaceButton(editor_.Button(buttons.store), {buttons.storeX, buttons.y, buttons.w, 26},
                          std::move(store));
    return b;
}

void TGridPage::NameTablesShown() {
    ShowFirstRow(
        grid_, *guard_, [this] { ShowCurrentRow(); }, [this] { ResetPage(); });
}

void TGridPage::FillFromGrid(const std::function<void(int)>& show) {
    if (EditGeaendert != 0 || grid_->rowCount() == 0 || grid_->currentRow() < 0) {
        return;
    }
    const QTableWidgetItem* cell = grid_->item(grid_->currentRow(), 1);
    const std::string text = cell == nullptr ? std::string() : S(cell->text());
    if (text.empty()) {
        return;
    }
    // The index is taken from the cell, not from the row number, because sorting by name separates
    // the two: row 0 may read "007" and leads to show(7).
    int i = -1;
    if (TryStrToInt(text, i)) {
        show(i);
    }
    // Undoes whatever show did to the flag; left set, it would make the first test refuse the next
    // fill.
    EditGeaendert = 0;
}

void TGridPage::ShowGrid() {
    ShowGridAt(place_.grid, place_.indexField, *guard_);
}

void TGridPage::ShowGridRow(int row) {
    editor_.ShowNameGrid(place_.grid);
    guard_->SelectQuietly(row);
}

void TGridPage::SortClick(bool byName) {
    SortGrid(place_.grid, byName);
    ShowGrid();
}

void TGridPage::ShowRenamed() {
    ShowGrid();
    // Must follow ShowGrid, which settles the current row that this call reads.
    ShowCurrentRow();
}

void TGridPage::RebuildGrid(int count, const std::function<TNameRow(int)>& row) const {
    TNameGrid& grid = NameGrid(place_.grid);
    grid.SetCount(count);
    for (int n = 0; n < count; ++n) {
        const TNameRow r = row(n);
        grid.Set(n, r.Name, r.Index);
    }
    // Sorted only once all rows are set, so row(n) may deliver the indices in any order.
    grid.SortByIndex();
}

bool TGridPage::NameTaken(const std::string& name) const {
    LayoutGuard guard(LayoutLock());
    return NameGrid(place_.grid).Find(name) >= 0;
}

void TGridPage::AddGridRow(int n, const std::string& name) const {
    TNameGrid& grid = NameGrid(place_.grid);
    // Rows count from 0, so element 7 needs 8 rows and gets the index text "007".
    grid.SetCount(n + 1);
    grid.Set(n, name, IntToStrZero(n, 3));
}

} // namespace varex::vedit
