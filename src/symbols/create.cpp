/*
 * Creates, rebuilds and frees the track diagram symbols by running the functions that each table's
 * symbol row supplies. The code here sets the order around them: old symbols and name entries go
 * first, because a creation adds to what it finds. CreateAllSymbols and CloseLayout call
 * CloseAllSymbols with the layout lock already held, so one thread must be able to take that lock
 * again.
 */
#include "symbols/create.h"

#include "data/block_tab.h"
#include "data/layout_hold.h"
#include "data/layoutdefaults.h"
#include "data/program_events.h"
#include "data/strecken_tab.h"
#include "data/weichen_tab.h"
#include "platform/errors.h"
#include "platform/layout_lock.h"
#include "symbols/create_steps.h"
#include "symbols/symbol_arrays.h"
#include "symbols/symbol_tables.h"

#include <algorithm>
#include <vector>

namespace varex {

TControlHost* LupeView(LayoutWindows& w, long long i) {
    // Checked as long long before the cast, so a number too large for int cannot wrap into a valid
    // index.
    if (i < 0 || i > kLupeLast) {
        throw RangeError();
    }
    return w.LupenFlaeche(static_cast<int>(i));
}

TControlHost* BeruView(LayoutWindows& w, long long i) {
    if (i < 0 || i > kBeruLast) {
        throw RangeError();
    }
    return w.BeruFlaeche(static_cast<int>(i));
}

void RemoveActions(TGraphicControl& symbol) {
    symbol.OnClick = {};
    symbol.PopupMenu = nullptr;
}

namespace {

// The views of a creation, rebuilt in bulk: each repaints as a whole once at the end (also
// when a record out of range ends the creation), not once per symbol.
class ViewsRebuild {
public:
    explicit ViewsRebuild(LayoutWindows& w) {
        for (int i = 0; i <= kLupeLast; ++i) {
            Add(w.LupenFlaeche(i));
        }
        for (int i = 0; i <= kBeruLast; ++i) {
            Add(w.BeruFlaeche(i));
        }
    }
    ~ViewsRebuild() {
        for (TControlHost* view : views_) {
            view->EndRebuild();
        }
    }
    ViewsRebuild(const ViewsRebuild&) = delete;
    ViewsRebuild& operator=(const ViewsRebuild&) = delete;

private:
    void Add(TControlHost* view) {
        // A view found under two numbers is entered once, so it gets one BeginRebuild and one
        // EndRebuild.
        if (view != nullptr && std::find(views_.begin(), views_.end(), view) == views_.end()) {
            view->BeginRebuild();
            views_.push_back(view);
        }
    }
    std::vector<TControlHost*> views_;
};

} // namespace

void CreateSymbols(TLayoutTable table, LayoutWindows& w) {
    const TSymbolTableRow& row = SymbolTable(table);
    for (const TCreation& creation : {row.create, row.createOverview}) {
        if (creation.run != nullptr) {
            creation.run(w);
        }
    }
}

void CreateElementSymbols(TLayoutTable table, int i, TControlHost* lupe, TControlHost* beru) {
    if (const auto createOne = SymbolTable(table).createOne) {
        createOne(i, lupe, beru);
    }
}

void RebuildSymbols(TLayoutTable table, LayoutWindows& w) {
    LayoutGuard guard(LayoutLock());
    const TSymbolTableRow& row = SymbolTable(table);
    // Freed before creating because a counted creation adds to its count: 5 left over and 4
    // elements in use would give arrays of length 9.
    if (row.free != nullptr) {
        row.free();
    }
    row.names.Clear();
    CreateSymbols(table, w);
}

void CreateAllSymbols(LayoutWindows& w) {
    LayoutGuard guard(LayoutLock());
    // Declared after the guard and so destroyed before it: the views end their rebuild while the
    // lock is still held.
    ViewsRebuild rebuild(w);
    CloseAllSymbols();
    for (const TTableRow& table : AllTables()) {
        SymbolTable(table.table).names.Clear();
    }
    // The step is the outer loop, so the creations of step 0 from all tables are done before step
    // 1 begins. A creation whose step lies in this range must have a run function.
    for (int step = 0; step < LoadCreationSteps(); ++step) {
        for (const TTableRow& table : AllTables()) {
            const TSymbolTableRow& row = SymbolTable(table.table);
            for (const TCreation& creation : {row.create, row.createOverview}) {
                if (creation.step == step) {
                    creation.run(w);
                }
            }
        }
    }
}

void CloseAllSymbols() {
    LayoutGuard guard(LayoutLock());
    FreeAllSymbols();
    AnzHGleise = 0;
    AnzWeichen = 0;
    AnzStrecken = 0;
}

void CloseLayout(LayoutWindows& w) {
    LayoutGuard guard(LayoutLock());
    {
        // The inner block ends the bulk rebuild once the symbols are gone and before
        // CloseLayoutData resets the tables.
        ViewsRebuild rebuild(w);
        CloseAllSymbols();
    }
    CloseLayoutData();
    w.TasterTableClosed();
    w.SetSoTastRowCount(1);
    w.SetSoTastRow(0, "Bez.", " Num");
    w.NameTablesChanged();
    w.LayoutClosed();
    EditGeaendert = 0;
    ReleaseLayout();
    NoteProgramEvent(ProgramEvent::LayoutClosed);
}

} // namespace varex
