#include "data/name_tables.h"

#include "platform/convert.h"
#include "platform/errors.h"

#include <algorithm>
#include <array>

namespace varex {

namespace {

std::array<TNameList, kEditorLists> lists;
std::array<TNameGrid, kEditorGrids> grids;

} // namespace

const std::string& TNameList::Item(int row) const {
    if (row < 0 || row >= Count()) {
        throw RangeError();
    }
    return items_[static_cast<std::size_t>(row)];
}

int TNameList::Find(std::string_view text) const {
    const auto it = std::find(items_.begin(), items_.end(), text);
    return it == items_.end() ? -1 : static_cast<int>(it - items_.begin());
}

void TNameList::Set(int row, std::string text) {
    if (row < 0 || row >= Count()) {
        throw RangeError();
    }
    items_[static_cast<std::size_t>(row)] = std::move(text);
}

void TNameList::Insert(int row, std::string text) {
    if (row < 0 || row > Count()) {
        throw RangeError();
    }
    items_.insert(items_.begin() + row, std::move(text));
}

void TNameList::Remove(int row) {
    if (row < 0 || row >= Count()) {
        throw RangeError();
    }
    items_.erase(items_.begin() + row);
}

int TNameList::AddSorted(std::string text) {
    const auto it = std::upper_bound(items_.begin(), items_.end(), text);
    const auto pos = it - items_.begin();
    items_.insert(it, std::move(text));
    return static_cast<int>(pos);
}

const TNameRow& TNameGrid::Row(int row) const {
    if (row < 0 || row >= Count()) {
        throw RangeError();
    }
    return rows_[static_cast<std::size_t>(row)];
}

void TNameGrid::SetCount(int rows) {
    rows_.resize(static_cast<std::size_t>(std::max(rows, 0)));
}

void TNameGrid::Set(int row, std::string name, std::string index) {
    if (row < 0 || row >= Count()) {
        throw RangeError();
    }
    TNameRow& r = rows_[static_cast<std::size_t>(row)];
    r.Name = std::move(name);
    r.Index = std::move(index);
}

void TNameGrid::SortByIndex() {
    std::stable_sort(rows_.begin(), rows_.end(), [](const TNameRow& a, const TNameRow& b) {
        return UpperCase(a.Index) < UpperCase(b.Index);
    });
}

void TNameGrid::SortByName() {
    std::stable_sort(rows_.begin(), rows_.end(), [](const TNameRow& a, const TNameRow& b) {
        return UpperCase(a.Name) < UpperCase(b.Name);
    });
}

int TNameGrid::Find(std::string_view name) const {
    const auto it = std::find_if(rows_.begin(), rows_.end(),
                                 [name](const TNameRow& r) { return r.Name == name; });
    return it == rows_.end() ? -1 : static_cast<int>(it - rows_.begin());
}

int TNameGrid::IndexOf(std::string_view name) const {
    const int row = Find(name);
    int index = -1;
    if (row < 0 || !TryStrToInt(Row(row).Index, index)) {
        return -1;
    }
    return index;
}

int TNameGrid::RowOfIndex(long long i) const {
    const std::string index = IntToStrZero(i, 3);
    for (int r = 0; r < Count(); ++r) {
        if (rows_[static_cast<std::size_t>(r)].Index == index) {
            return r;
        }
    }
    return -1;
}

TNameList& NameList(EditorList list) {
    return lists.at(static_cast<std::size_t>(list));
}

TNameGrid& NameGrid(EditorGrid grid) {
    return grids.at(static_cast<std::size_t>(grid));
}

void ClearNameTables() {
    for (TNameList& l : lists) {
        l.Clear();
    }
    for (TNameGrid& g : grids) {
        g.Clear();
    }
}

} // namespace varex
