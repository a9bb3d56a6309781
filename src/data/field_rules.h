#pragma once
// The work on one record by its field table (record_fields.h): the values of an occasion
// (defaults, the resets of a load, the basic position, a deleted train), the numbers its
// reference fields hold with the lines the reports give them, lowering references when a table
// closes up, and the cells of its element list.
//
// An array field counts as its values ("leaves"): every entry, for an array of arrays every inner
// entry. The occasions write every leaf of an array; a field of records (a route's elements)
// passes the occasion on to each entry's own rows.
#include "data/record_fields.h"

#include <functional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace varex {

// Writes the value of the occasion into every field that has one, in the order of the record;
// slot is the element's number or table index. (For the layout's records: ApplyFields<R> of
// record_fields.h, whose writes are worked out when the program is built.)
void ApplyFields(std::span<const TRecordField> fields, void* record, TOccasion occasion, int slot);
// One field given one value.
void ApplyValue(const TRecordField& field, const TFieldValue& value, void* record, int slot);

// Whether the occasion writes a value into any field of the record (a table it would leave
// alone need not be touched).
bool Writes(std::span<const TRecordField> fields, TOccasion occasion);

// The LED numbers that the basic position switches off (rows with basic kLedOff: every value of
// an array row, in the entries of a field of records too), in the order of the record.
std::vector<int> LedsOffAtBasic(std::span<const TRecordField> fields, const void* record);

// ---- values

// The number of values of a field (1 for a field that is not an array).
int Leaves(const TRecordField& f);
// Value `leaf` of a number field.
long long Number(const TRecordField& f, const void* record, int leaf = 0);
void SetNumber(const TRecordField& f, void* record, int leaf, long long value);
// Value `leaf` of a text field, as the record holds it (Windows-1252).
std::string_view Text(const TRecordField& f, const void* record, int leaf = 0);
// The record that is entry `leaf` of a field of records.
const void* Entry(const TRecordField& f, const void* record, int leaf);
void* Entry(const TRecordField& f, void* record, int leaf);

// ---- references

// The number of entry `leaf` of an array field as a line names it: the entry's index, for an
// array of arrays the outer and the inner index written one after the other ("12" for digit 1,
// segment 2).
std::string EntryNumber(const TRecordField& f, int leaf);

// The reports that list reference fields, each with its own label of a field: the
// cross-reference report, the users of a number, the delete's own search.
enum class TReport : std::uint8_t { Links, Users, Delete };

// One field of a record that a report lists for a kind: the row, and for a field of the entries
// of an array of records the array's row.
struct TReportField {
    const TRecordField* field;
    const TRecordField* array = nullptr;
    const TRefLabel* label;
};

// The fields of a record that a report lists for references to the kinds, in the report's order
// (record order, then the placed labels by place).
std::vector<TReportField> ReportFields(std::span<const TRecordField> fields, TRefKinds kinds,
                                       TReport report);

// One reference a field holds: its number (for a text that names none validly: `invalid`), and
// how the report names it.
struct TReference {
    int value = 0;
    bool invalid = false;
    const TReportField* at = nullptr;
    int element = 0; // the referring element's number or index
    int leaf = 0;    // the entry of an array field
    const void* record = nullptr;
    std::string_view text; // a text field: the text

    // "prefix" number "suffix" (and for an invalid text: " ungültiger Eintrag " and the text,
    // as UTF-8).
    std::string Line() const;
};

// Calls visit(reference) for every value that the field holds for the kinds in the record of
// element `element`: every leaf of an array (wholeList), or the leaves up to the end of its
// list. A text field that names a number not validly gives a reference with `invalid` set; one
// that names none gives none, or (strictTexts) an invalid one too.
void ForEachReference(const TReportField& rf, TRefKinds kinds, const void* record, int element,
                      bool wholeList, const std::function<void(const TReference&)>& visit,
                      bool strictTexts = false);

// Lowers by one every reference to the kind above n that the delete searches (a field with a
// cross-reference line or a line of the delete's own search), up to the end of each list: the
// element references still name the same element after element n has gone and the later ones moved
// down. Whether the record holds such a field (so that a table without one is not touched).
bool HasLoweredReferences(std::span<const TRecordField> fields, TRefKind kind);
void LowerReferences(std::span<const TRecordField> fields, void* record, TRefKind kind, int n);

// ---- element lists

// The cells of line `line` of the element list of a record, column by column (a column without
// a row: " "), and the header cells of that line (empty: the line has no header).
std::vector<std::string> ListCells(std::span<const TRecordField> fields, const void* record,
                                   int line);
std::vector<std::string> ListHeader(std::span<const TRecordField> fields, int line);
// The number of lines per element of the list.
int ListLines(std::span<const TRecordField> fields);

// ---- the converter

// Every text field of the record (also in the entries of its arrays of records) cleaned: its
// length cut to the capacity, the bytes behind the characters 0; every pad byte 0.
void CleanTextsAndPads(std::span<const TRecordField> fields, void* record);

// A record of the previous file version (PreviousSize bytes) made a record of today: each field
// the previous record has from its bytes, in order; each added field its value; then every
// text and pad cleaned. The record's other bytes must be 0.
void FromPrevious(std::span<const TRecordField> fields, const void* previous, void* record);
template <typename R> R FromPrevious(const void* previous) {
    R record{};
    FromPrevious(RecordFields<R>(), previous, &record);
    return record;
}

} // namespace varex
