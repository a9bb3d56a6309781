#pragma once
// The symbol layer's part of each layout table (data/layout_tables.h), one row each in the order
// of TLayoutTable (checked by the compiler): how the table's symbols and its editor name table
// are built from its elements, how they are freed, and how an element's symbols are brought to
// its record. refresh places and draws them from the whole record (as at their creation and after
// an edit); refreshState only shows what operation changes (the state), where that is less than
// the whole refresh. A table without symbols has neither.
//
// create builds the table's symbols and fills its name table (one routine for every table,
// symbols/create_steps.h, instantiated by the row with what is the table's own); a load runs the
// rows' creations in the order of their steps, in which its views stack the symbols (the compiler
// checks that the steps run 0, 1, ... each once); a delete frees the table's symbols,
// empties its name table and runs its creation again (RebuildSymbols, symbols/create.h).
#include "data/layout_tables.h"
#include "data/layoutwindows.h"
#include "symbols/create_steps.h"

namespace varex {

// A creation of a table's symbols and names, and its step in a load's creation (0 first): the
// views stack their symbols in the order of the steps.
struct TCreation {
    void (*run)(LayoutWindows& w);
    int step; // -1: none
};
inline constexpr TCreation kNoCreation{nullptr, -1};

struct TSymbolTableRow {
    TLayoutTable table;
    void (*refresh)(int i);      // null: no symbols
    void (*refreshState)(int i); // null: as refresh
    // The table's symbols built and its name table filled from its elements (its arrays, the
    // count of its symbols and its name table empty before); none: it has neither.
    TCreation create;
    // Its overview symbols where a load builds them at a step of their own (the signals'): none,
    // create builds them.
    TCreation createOverview;
    // Its symbols freed (its arrays of length 0) and the count of its symbols 0; null: none.
    void (*free)();
    // Its name table in the editor, emptied before the creation.
    TNameTable names;
    // Whether slot k of its arrays holds its symbols (both, where it has two); null: no symbols.
    bool (*built)(long long k);
    // Element i's symbols built on the views given, as its creation builds them, in the slots its
    // arrays already have (the editor's "Neu"); null: no symbols.
    void (*createOne)(int i, TControlHost* lupe, TControlHost* beru);

    void RefreshState(int i) const {
        if (refreshState != nullptr) {
            refreshState(i);
        } else if (refresh != nullptr) {
            refresh(i);
        }
    }
};

const TSymbolTableRow& SymbolTable(TLayoutTable table);

// Whether element n of the table is counted (data/layout_tables.h: IsCounted) and its symbols
// stand built at its place (both, where it has two): an element an editor page stores.
bool SymbolsBuilt(TLayoutTable table, long long n);

// The number of steps of a load's creation: the rows' steps are 0 .. this - 1, each once.
int LoadCreationSteps();

} // namespace varex
