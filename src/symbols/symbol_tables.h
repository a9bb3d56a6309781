#pragma once
// The symbol layer's part of each layout table (data/layout_tables.h), one row each in the order
// of TLayoutTable (checked by the compiler): how an element's symbols are brought to its record.
// refresh places and draws them from the whole record (as at their creation and after an edit);
// refreshState only shows what operation changes (the state), where that is less than the whole
// refresh. A table without symbols has neither.
#include "data/layout_tables.h"

namespace varex {

struct TSymbolTableRow {
    TLayoutTable table;
    void (*refresh)(int i);      // null: no symbols
    void (*refreshState)(int i); // null: as refresh
    void RefreshState(int i) const {
        if (refreshState != nullptr) {
            refreshState(i);
        } else if (refresh != nullptr) {
            refresh(i);
        }
    }
};

const TSymbolTableRow& SymbolTable(TLayoutTable table);

} // namespace varex
