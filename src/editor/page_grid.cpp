// The grid pages' common routines: the grid's place and guard, the buttons, the fill, the
// showing, sorting and rebuilding of the grid, and the steps of "Neu".
#include "editor/page_grid.h"

#include "data/varexallg.h"
#include "editor/vedit.h"
#include "editor/vedit_widgets.h"

#include <QPushButton>
#include <QTableWidget>

#include <utility>

namespace varex::vedit {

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
    auto button = [this](const char* name, const QString& caption, int x, int y, int w) {
        auto* b = new QPushButton(caption, Sheet());
        b->setObjectName(name);
        b->setGeometry(x, y, w, 26);
        return b;
    };
    TButtons b{};
    b.byName = button(buttons.byName, QString::fromUtf8(buttons.byNameCaption), 8, 6, 96);
    b.byIndex = button(buttons.byIndex, "Index", 112, 6, 96);
    b.create = button(buttons.create, "Neu", buttons.createX, buttons.y, buttons.w);
    b.store = editor_.Button(buttons.store);
    b.store->setGeometry(buttons.storeX, buttons.y, buttons.w, 26);
    QObject::connect(b.byName, &QPushButton::clicked, &fields_, [this] { SortClick(true); });
    QObject::connect(b.byIndex, &QPushButton::clicked, &fields_, [this] { SortClick(false); });
    QObject::connect(b.create, &QPushButton::clicked, &fields_, std::move(create));
    QObject::connect(b.store, &QPushButton::clicked, &fields_, std::move(store));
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
    int i = -1;
    if (TryStrToInt(text, i)) {
        show(i);
    }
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
    ShowCurrentRow();
}

void TGridPage::RebuildGrid(int count, const std::function<TNameRow(int)>& row) const {
    TNameGrid& grid = NameGrid(place_.grid);
    grid.SetCount(count);
    for (int n = 0; n < count; ++n) {
        const TNameRow r = row(n);
        grid.Set(n, r.Name, r.Index);
    }
    grid.SortByIndex();
}

bool TGridPage::NameTaken(const std::string& name) const {
    LayoutGuard guard(LayoutLock());
    return NameGrid(place_.grid).Find(name) >= 0;
}

void TGridPage::AddGridRow(int n, const std::string& name) const {
    TNameGrid& grid = NameGrid(place_.grid);
    grid.SetCount(n + 1);
    grid.Set(n, name, IntToStrZero(n, 3));
}

} // namespace varex::vedit
