#pragma once
// The names of the fields of the layout's records, by their byte offset, for messages that name
// the field a byte of a record belongs to ("Stat", "Elemente[3].Bes").
#include <cstddef>
#include <span>
#include <string>

namespace varex {

struct TRecordField {
    std::size_t offset;
    const char* name;
    std::size_t elementSize = 0; // an array field: the size of one entry (0: not an array)
    int low = 0;                 // an array field: the index of its first entry
};

// The fields of a record type, in the order of their offsets (empty for a type without names).
template <typename T> std::span<const TRecordField> RecordFields();

// The name of the field that holds byte `offset` of a record ("Block[3]", "Elemente[2].Bes"),
// or "byte" and the offset when the fields are not named.
std::string FieldAt(std::span<const TRecordField> fields, std::size_t offset);

} // namespace varex
