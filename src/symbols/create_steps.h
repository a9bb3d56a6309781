#pragma once
// The one creation routine of a table's symbols and editor name table (symbols/create.h), a
// template that each table's row (symbol_tables.cpp) instantiates with what is its own: the
// symbols (on both views, on one of them, or none), the setup of a new symbol beyond its parent
// and its placement, and the name table with the text of an element's entry.
//
// The walk over the table's elements comes from the table's row (data/layout_tables.h): a fixed
// table's elements in use, a growable table's elements up to its count, a gapless table's up to
// the first slot not in use (whatever its count says). Symbols stand at the element's symbol
// place (TTableRow::SymbolPlace); an element in use without one (a negative Index) is a
// RangeError there, which ends the creation.
#include "data/layout_tables.h"
#include "data/layoutwindows.h"
#include "data/name_tables.h"
#include "platform/checked.h"
#include "platform/convert.h"
#include "platform/graphic_control.h"
#include "platform/layout_lock.h"
#include "symbols/symbol_arrays.h"

#include <cstdint>
#include <string>
#include <type_traits>
#include <utility>

namespace varex {

// The detail view i and the area overview i (RangeError outside their numbers).
TControlHost* LupeView(LayoutWindows& w, long long i);
TControlHost* BeruView(LayoutWindows& w, long long i);

// A symbol that takes no operator action: no click handler, no popup menu.
void RemoveActions(TGraphicControl& symbol);

// ---- the name table of a table

// The editor's name table of a table: a list or a grid, or none.
struct TNameTable {
    enum class Kind : std::uint8_t { None, List, Grid };
    Kind kind = Kind::None;
    EditorList list = EditorList::liBlock;
    EditorGrid grid = EditorGrid::xSignal;
    void Clear() const {
        if (kind == Kind::List) {
            NameList(list).Clear();
        } else if (kind == Kind::Grid) {
            NameGrid(grid).Clear();
        }
    }
};

struct NoNames {
    static constexpr TNameTable table{};
    static void Begin(int) {}
    template <typename R> static void Add(const R&, int, int) {}
    static void End() {}
};

// A list's entry per element: Text(record, number).
template <EditorList L, typename R, std::string (*Text)(const R&, int)> struct ToList {
    static constexpr TNameTable table{TNameTable::Kind::List, L};
    static void Begin(int) {}
    static void Add(const R& r, int i, int) { NameList(L).Add(Text(r, i)); }
    static void End() {}
};

// A grid of as many rows as the table counts, row k for the k-th element: Name(record), and its
// number Index(record) with three digits; sorted by that column at the end when Sorted.
template <EditorGrid G, bool Sorted, typename R, std::string (*Name)(const R&),
          std::int16_t R::*Index>
struct ToGrid {
    static constexpr TNameTable table{TNameTable::Kind::Grid, EditorList::liBlock, G};
    static void Begin(int count) { NameGrid(G).SetCount(count); }
    static void Add(const R& r, int, int row) {
        NameGrid(G).Set(row, Name(r), IntToStrZero(r.*Index, 3));
    }
    static void End() {
        if constexpr (Sorted) {
            NameGrid(G).SortByIndex();
        }
    }
};

// ---- the symbols of a table

// Each kind of symbols builds element i's symbols in slot k: Build on the views its record names
// (a load), BuildOn on the views given (the editor's "Neu", on the main window's views).
struct NoSymbols {
    static void Size(int) {}
    template <typename R> static void Build(LayoutWindows&, const R&, int, int) {}
    template <typename R> static void BuildOn(TControlHost*, TControlHost*, const R&, int, int) {}
};

// A detail symbol on the element's detail view and an overview symbol on its area overview,
// both in slot k, then Setup(detail, overview, record, number) and the placement (the symbol
// row's refresh).
template <auto& Detail, auto& Overview, auto Setup, void (*Place)(int)> struct Pair {
    static void Size(int n) {
        Detail.SetLength(n);
        Overview.SetLength(n);
    }
    template <typename R> static void Build(LayoutWindows& w, const R& r, int i, int k) {
        BuildOn(LupeView(w, r.Lupe), BeruView(w, r.Beru), r, i, k);
    }
    template <typename R>
    static void BuildOn(TControlHost* lupe, TControlHost* beru, const R& r, int i, int k) {
        auto& d = Detail.Emplace(k);
        d.SetParent(lupe);
        auto& o = Overview.Emplace(k);
        o.SetParent(beru);
        Setup(d, o, r, i);
        Place(i);
    }
};

// No placement (a step of its own places the symbols).
inline void NoPlace(int) {}

// A detail symbol alone, then Setup(detail, record, number) and the placement.
template <auto& Detail, auto Setup, void (*Place)(int)> struct DetailOnly {
    static void Size(int n) {
        if constexpr (requires { Detail.SetLength(n); }) {
            Detail.SetLength(n);
        }
    }
    template <typename R> static void Build(LayoutWindows& w, const R& r, int i, int k) {
        BuildOn(LupeView(w, r.Lupe), nullptr, r, i, k);
    }
    template <typename R>
    static void BuildOn(TControlHost* lupe, TControlHost*, const R& r, int i, int k) {
        auto& d = Detail.Emplace(k);
        d.SetParent(lupe);
        Setup(d, r, i);
        Place(i);
    }
};

// An overview symbol alone, then the placement.
template <auto& Overview, void (*Place)(int)> struct OverviewOnly {
    static void Size(int n) { Overview.SetLength(n); }
    template <typename R> static void Build(LayoutWindows& w, const R& r, int i, int k) {
        BuildOn(nullptr, BeruView(w, r.Beru), r, i, k);
    }
    template <typename R>
    static void BuildOn(TControlHost*, TControlHost* beru, const R&, int i, int k) {
        auto& o = Overview.Emplace(k);
        o.SetParent(beru);
        Place(i);
    }
};

// The detail symbols of one kind and the overview symbols of another, built one after the
// other (the signals': a load builds them at steps of their own).
template <typename First, typename Second> struct Both {
    template <typename R>
    static void BuildOn(TControlHost* lupe, TControlHost* beru, const R& r, int i, int k) {
        First::BuildOn(lupe, beru, r, i, k);
        Second::BuildOn(lupe, beru, r, i, k);
    }
};

// ---- the walk

// f(i) for every element a creation takes, in order, from element from (-1: the table's first).
template <typename F> void ForEachCreated(const TTableRow& t, int from, F&& f) {
    if (t.shape == TTableShape::Growable) {
        for (int i = 0; i < *t.count; ++i) {
            f(i);
        }
        return;
    }
    for (int i = from >= 0 ? from : t.first; i <= t.last(); ++i) {
        if (t.inUse.test != nullptr && !t.inUse.test(t.read(i))) {
            if (t.inUse.gapless) {
                return;
            }
            continue;
        }
        f(i);
    }
}

// How many symbols a creation builds: the table's count (a growable table's; the others are
// walked), or the count of the symbols of a fixed table whose symbols stand at a place of their
// own (SymbolCount), which the creation counts from the elements in use and adds to.
struct TableCount {};
template <std::int16_t& C> struct SymbolCount {
    static std::int16_t& Count() { return C; }
};

// The creation of table T's symbols (Symbols) and name table entries (Names), the records of
// type R. The arrays and a grid take the length that Counted gives (a growable table: its
// count), and nothing is built when it is below 1. From: the first element (-1: the table's
// first).
template <TLayoutTable T, typename R, typename Symbols, typename Names,
          typename Counted = TableCount, int From = -1>
void CreateTable(LayoutWindows& w) {
    LayoutGuard guard(LayoutLock());
    const TTableRow& t = Table(T);
    int length = -1; // the walk alone says how many
    if constexpr (!std::is_same_v<Counted, TableCount>) {
        int n = 0;
        ForEachCreated(t, From, [&n](int) { ++n; });
        std::int16_t& count = Counted::Count();
        count = Narrow<std::int16_t>(static_cast<long long>(count) + n);
        length = count;
    } else if (t.shape == TTableShape::Growable) {
        length = *t.count;
    }
    if (length >= 0) {
        if (length < 1) {
            return;
        }
        Symbols::Size(length);
        Names::Begin(length);
    }
    int row = 0;
    ForEachCreated(t, From, [&](int i) {
        const R& r = *static_cast<const R*>(t.read(i));
        Symbols::Build(w, r, i, t.inUse.symbolPlace != nullptr ? t.SymbolPlace(i) : i);
        Names::Add(r, i, row++);
    });
    Names::End();
}

// The symbols (Symbols) of element i of table T, the records of type R, built on the views
// given, in the slots that the table's symbol arrays already have: the editor's "Neu", after it
// appended the element and filled its record.
template <TLayoutTable T, typename R, typename Symbols>
void CreateOne(int i, TControlHost* lupe, TControlHost* beru) {
    LayoutGuard guard(LayoutLock());
    const TTableRow& t = Table(T);
    const R& r = *static_cast<const R*>(t.read(i));
    Symbols::BuildOn(lupe, beru, r, i, t.inUse.symbolPlace != nullptr ? t.SymbolPlace(i) : i);
}

} // namespace varex
