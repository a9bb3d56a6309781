#pragma once
// The names of the fields of the layout's records, by their byte offset, for messages that name
// the field a byte of a record belongs to ("Stat", "Elemente[3].Bes").
//
// Each record's list is made from the record itself (offsetof and sizeof of each named member,
// record_fields.cpp), and the compiler checks that it names every byte of the record once, in
// order: a field added to a record and not to its list, or a list that skips or repeats one,
// does not build.
#include <cstddef>
#include <span>
#include <string>

namespace varex {

struct TRecordField {
    std::size_t offset;
    const char* name;
    std::size_t size;            // its bytes (an array field: all its entries)
    std::size_t elementSize = 0; // an array field: the size of one entry (0: not an array)
    int low = 0;                 // an array field: the index of its first entry
    // an array field of records: the fields of one entry (empty: not named)
    std::span<const TRecordField> entryFields{};
};

// Whether the fields name every byte of a record of `size` bytes exactly once: in the order of
// their offsets, each beginning where the one before it ends, the first at 0 and the last ending
// with the record; an array field's entries fill it.
constexpr bool NamesEveryByte(std::span<const TRecordField> fields, std::size_t size) {
    std::size_t at = 0;
    for (const TRecordField& f : fields) {
        if (f.offset != at || f.size == 0) {
            return false;
        }
        if (f.elementSize != 0 && f.size % f.elementSize != 0) {
            return false;
        }
        at += f.size;
    }
    return at == size;
}

// The fields of a record type, in the order of their offsets (empty for a type without names).
template <typename T> std::span<const TRecordField> RecordFields();

// The name of the field that holds byte `offset` of a record ("Block[3]", "Elemente[2].Bes"),
// or "byte" and the offset when the fields are not named.
std::string FieldNameAt(std::span<const TRecordField> fields, std::size_t offset);

} // namespace varex
