#pragma once
// The layout's tables, one row each, in the order of the layout data file's sections: what each
// table is (its shape, the kind of its elements, its records' field table), where its elements
// run (first, last, its count), what "in use" means for an element, which of its records the
// rules of a load and of the basic position write, the designation by which the operator names
// an element, where its symbols stand, and what a load does beyond copying the records. The
// consumers walk the rows: the layout file's writer and reader, the resets of a load, the
// defaults of an empty layout, the basic position, the cross-reference reports, the deletes, the
// element lists and the consistency check; how the table's symbols are built and follow its
// records is the symbol layer's row of the same table (symbols/symbol_tables.h).
//
// Adding a table is one row here (in its section's place: the compiler checks that the rows stand
// in the order of TLayoutTable) besides its records' field table (record_fields.cpp) and its
// global (varexallg.h); docs/ARCHITECTURE.md walks through it.
#include "data/field_rules.h"
#include "data/record_fields.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace varex {

// The tables in the order of their sections in the layout data file (section 2 first).
enum class TLayoutTable : std::uint8_t {
    Bloecke,
    Melder,
    Weichen,
    Strecken,
    Zuege,
    Signale,
    Strassen,
    Sonstige,
    BahnUG,
    Gleise,
    Trenn,
    TastenBefehle,
    Sondertasten,
    Stellpult,   // the one desk record, element 0
    ZugSpeicher, // the one placement record of the train storage list, element 0
    Schalter,
};
inline constexpr int kLayoutTables = 16;

// The section of the layout data file that holds a table (the header is section 1).
constexpr int SectionOf(TLayoutTable table) {
    return static_cast<int>(table) + 2;
}

enum class TTableShape : std::uint8_t {
    Fixed,    // slots first..last, all of them in the file
    Growable, // elements 0 .. its length - 1, its count beside it; in the file: the count, then
              // the records
    Single,   // one record, element 0
};

// What "in use" means for the elements of a table, and where an element's symbols stand: one
// decision per table, made by one of the makers below in the table's row (layout_tables.cpp).
struct TInUse {
    // Whether a record is in use; null: every element (of a growable table: up to its length).
    bool (*test)(const void* record) = nullptr;
    // The elements in use are first .. first + count - 1, and a load counts them up to the first
    // slot not in use.
    bool gapless = false;
    // Where an element's symbols stand in its kind's symbol arrays, -1 for none (the symbol
    // layer's row says whether the table has symbols at all): null, at the element's own number
    // while it is in use; else the place its record names.
    int (*symbolPlace)(const void* record) = nullptr;
};

namespace in_use_detail {
template <typename R, bool (*Test)(const R&)> bool Is(const void* record) {
    return Test(*static_cast<const R*>(record));
}
template <typename R> bool HasIndex(const R& r) {
    return r.Index != 0;
}
template <typename R> int IndexPlace(const void* record) {
    const int index = static_cast<const R*>(record)->Index;
    return index > 0 ? index - 1 : -1;
}
} // namespace in_use_detail

// Every element is in use.
inline constexpr TInUse kEveryElement{};
// The elements whose record passes Test.
template <typename R, bool (*Test)(const R&)> constexpr TInUse InUseWhen() {
    return {in_use_detail::Is<R, Test>};
}
// The elements first .. first + count - 1, each passing Test (the first that does not ends them).
template <typename R, bool (*Test)(const R&)> constexpr TInUse InUseUpToTheFirstFree() {
    return {in_use_detail::Is<R, Test>, true};
}
// Blocks, turnouts and lines: in use while Index is not 0, their symbols at Index - 1 while Index
// is above 0. A negative Index, which a file may hold, is an element in use without symbols:
// every place that puts a symbol in or takes one out asks SymbolPlace (HasSymbol), every place
// that asks for the element InUse (IsElement).
template <typename R> constexpr TInUse InUseByIndex() {
    return {in_use_detail::Is<R, in_use_detail::HasIndex<R>>, false, in_use_detail::IndexPlace<R>};
}

// What a load applies to the records it copies: nothing (the image as it is), the rules of
// every load, or those and the run-time values of a load without the operating state.
enum class TLoadRules : std::uint8_t { None, EveryLoad, WithoutState };

struct TTableRow {
    TLayoutTable table; // its own place: the rows stand in the order of TLayoutTable
    const char* name;   // the global's name ("BlockTab"), as the reports name a table
    TTableShape shape;
    TRefKind kind; // the kind of its elements (None: its rows are not elements)
    std::span<const TRecordField> (*fields)();
    std::size_t recordSize;
    int first;     // the first element's number or index
    int (*last)(); // the last slot (a growable table: its length - 1)
    // A growable table: its count; a gapless fixed table: the number of its slots in use.
    std::int16_t* count;
    // What "in use" means, and where an element's symbols stand.
    TInUse inUse;
    // The records the rules of a load and of the basic position write: those in use, or every
    // slot (a train keeps run-time values whether it has a name or not).
    bool rulesOnEverySlot;
    // The designation of an element (UTF-8: "30B1"), null where the elements have none.
    std::string (*designation)(const void* record);
    // What a load does beyond copying the records and applying their rules, once the table is
    // in (counting, the count of signals in automatic operation, ...); null: nothing.
    void (*loaded)(TLoadRules rules);

    const void* (*read)(int i);
    void* (*write)(int i); // counts as a write of the element, as the table's own access
    // Every record as the table holds them, one behind the other.
    std::string_view (*image)();
    // The table replaced as a whole by the byte images of its records (a growable table takes
    // their number as its length and count), each record given the rules as soon as it is
    // copied when it is one they write (while it is in the cache); a gapless table's count is
    // counted. RangeError before anything changes when the bytes are not whole records of the
    // table.
    void (*replace)(std::string_view records, TLoadRules rules);
    // A growable table: element i (below its length, else RangeError) removed, the later ones
    // moving down one place, its count following its length; null for the other shapes.
    void (*remove)(int i);
    // The rows' values of an occasion written into a record of the table (field_rules.h).
    void (*apply)(void* record, TOccasion occasion, int slot);
    // The table as at the program's start: a growable one without elements and its count 0,
    // every byte of the other ones 0 (a gapless one's count 0 too).
    void (*empty)();

    std::span<const TRecordField> Fields() const { return fields(); }
    // The last element: of a growable table the last counted one, else the last slot.
    int LastCounted() const { return shape == TTableShape::Growable ? *count - 1 : last(); }
    // The last element in use, and whether element i (within first..last) is in use.
    int LastInUse() const;
    bool InUse(int i) const;
    bool RulesWrite(int i) const { return rulesOnEverySlot || InUse(i); }
    // The place of element i's symbols, -1 for none (also outside first..last); whether it has
    // symbols.
    int SymbolPlace(int i) const;
    bool HasSymbol(int i) const { return SymbolPlace(i) >= 0; }
    // f(i) for every element in use, in order.
    template <typename F> void ForEachInUse(F&& f) const {
        const int to = LastInUse();
        for (int i = first; i <= to; ++i) {
            if (inUse.test == nullptr || inUse.gapless || inUse.test(read(i))) {
                f(i);
            }
        }
    }
};

// Whether rows of tables (each with its `table`) stand one for each table in the order of
// TLayoutTable: the tables' rows of every layer are checked with it by the compiler.
template <typename Row, std::size_t N> constexpr bool OnePerTableInOrder(const Row (&rows)[N]) {
    for (std::size_t i = 0; i < N; ++i) {
        if (static_cast<std::size_t>(rows[i].table) != i) {
            return false;
        }
    }
    return N == static_cast<std::size_t>(kLayoutTables);
}

const TTableRow& Table(TLayoutTable table);

// Every table, in the order above.
std::span<const TTableRow> AllTables();

// The rules of a load over the records of the table they write, as it stands, then what the
// table's load does beyond them (loaded): a load does the same as it copies the records in.
void LoadRules(const TTableRow& table, TLoadRules rules);

// The rules of every load, with or without the operating state, over the whole layout, table
// by table (LoadRules): turnouts in use are not lying (Liegt 0); signals are unmarked; signals,
// other elements, level crossings and tracks take their position as Index; a train in shunting
// mode gets Min as target speed; switch 0 is off and switch 1000 on; the separation points in
// use are counted. Without the operating state
// (keepRunState false) the run-time fields of the blocks, turnouts and lines in use, of every
// train, signal, route, level crossing and track and of the separation points in use are reset,
// and SBZaehler counts the signals in automatic operation; with it SBZaehler is 0. (A load
// applies the same rules table by table as it fills the tables.)
void ApplyLoadResets(bool keepRunState);

// Whether element i of the table is in use; RangeError outside first..last.
bool InUse(TLayoutTable table, long long i);
// Whether i names an element in use of the table; false outside first..last.
bool IsElement(TLayoutTable table, long long i);

// The place of element i's symbols in its kind's symbol arrays, -1 for none, and whether it has
// symbols (TTableRow::SymbolPlace: for blocks, turnouts and lines Index - 1 while Index is above
// 0); RangeError outside first..last.
int SymbolPlace(TLayoutTable table, long long i);
bool HasSymbol(TLayoutTable table, long long i);

// Whether i names a counted element of the table: of a growable table one below its count (and
// its length), else as IsElement.
bool IsCounted(TLayoutTable table, long long i);

// The designation of element i of the table ("30B1"; UTF-8).
std::string Designation(TLayoutTable table, int i);

} // namespace varex
