#pragma once
// The layout's tables as the consumers of the field tables walk them (the cross-reference
// report, the users of a number, the deletes): each table's field table, its element numbers
// and its records, whatever the table's own type.
#include "data/record_fields.h"

#include <cstdint>
#include <span>

namespace varex {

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
    Stellpult, // the one desk record, element 0
    Schalter,
};

struct TTableAccess {
    TRefKind kind; // the kind of its elements (None: its rows are not elements)
    std::span<const TRecordField> fields;
    int first;                 // the first element's number or index
    int (*last)();             // the last (a growable table: its length - 1)
    const std::int16_t* count; // a growable table: its count beside it (null: a fixed table)
    const void* (*read)(int i);
    void* (*write)(int i); // counts as a write of the element, as the table's own access

    // The last element: of a growable table the last counted one, else the last slot.
    int LastCounted() const { return count != nullptr ? *count - 1 : last(); }
};

const TTableAccess& Table(TLayoutTable table);

// Every table, in the order above.
std::span<const TLayoutTable> AllTables();

} // namespace varex
