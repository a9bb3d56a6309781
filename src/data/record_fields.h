#pragma once
// The field table of each record of the layout: one row per field, in the order of the record,
// holding everything the program knows about the field:
// - its name, offset and size (checked by the compiler against the record: the rows must name
//   every byte once, in order), by which the self-check's reports name a byte ("Stat",
//   "Elemente[3].Bes");
// - its value by default (ClearLayoutData for the fixed tables and the desk, "Neu" of the editor
//   for the growable tables), on a load without the operating state, on every load, at the
//   basic position ("&Grundstellen"), and whether a deleted train takes its default again;
// - the kind of element or number it refers to, and the line that the cross-reference report,
//   the report of the users of a number and the delete's own check give it;
// - its column in the element list of its kind;
// - whether the record of the previous file version lacks it (Added), with its value in a
//   converted record.
// The consumers (layoutdefaults, grundstellung, link_report, element_delete, element_lists, the
// converter, the self-check) read the rows (field_rules.h does the work on one record); none of
// them lists fields of its own.
//
// Adding a field to a record is one row in its table (record_fields.cpp), for example in the
// table of the turnouts (kWeiche)
//     F(Farbe).Default(2).Load(0).Refers(TRefKind::Led)
//         .Users("Farbe in Weiche-Nr. ").List(28, "Fb"),
// for a new 16-bit field Farbe (taking two reserved bytes of TvarexWeiche): 2 in a new turnout,
// 0 after a load without the operating state, an LED number that the report of the users of an
// LED lists and that the free-LED list counts as used, shown in a last column of the turnouts'
// list (which tables a report searches is the report's own: link_report.cpp). Nothing else
// changes: the compiler refuses the table until the row names exactly the bytes
// the field takes. A rule that is not a plain value is a small function (Rule<>), and a
// reference that depends on the record (a route element's letter, an uncoupler's type) names
// its test (RefersBy, When). tests/data/test_field_rules.cpp walks through a record with the
// row and without it.
//
// References to blocks, detectors, turnouts, lines, trains, separation points and switches hold
// the element's number (0 = none), references to signals, routes, other elements, level
// crossings and tracks the table index (-1 = none), LEDs, buttons and coils their number (0 =
// none).
#include "platform/checked.h"
#include "platform/pstring.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace varex {

struct TRecordField;

// What one value of a field is (of each entry, for an array field).
enum class TFieldType : std::uint8_t {
    Bytes,  // not interpreted (a field named by hand, reserved bytes)
    Int16,  // signed 16-bit
    Int32,  // signed 32-bit
    Byte,   // unsigned 8-bit
    Text,   // PString: a length byte and the characters
    Record, // an array of records with their own rows (entryFields)
    Pad,    // a pad byte that no field uses
};

// A rule for one field that is not a plain value: it gets the record and the element's number
// (or table index) and writes the field.
using TFieldRule = void (*)(void* record, int slot);

// The value a field takes on one occasion.
struct TFieldValue {
    enum class Kind : std::uint8_t {
        Keep,     // not written: the field keeps what it holds
        Number,   // number (every entry of an array)
        Text,     // text (as PString assignment: the bytes behind it stay)
        Slot,     // the element's number or table index
        SlotText, // the element's number as decimal text
        Rule,     // rule(record, slot)
        LedOff,   // the field keeps its value; the LED it names is switched off (basic position)
    };
    Kind kind = Kind::Keep;
    int number = 0;
    const char* text = "";
    TFieldRule rule = nullptr;
};

inline constexpr TFieldValue kSlotNumber{TFieldValue::Kind::Slot};
inline constexpr TFieldValue kSlotText{TFieldValue::Kind::SlotText};
inline constexpr TFieldValue kLedOff{TFieldValue::Kind::LedOff};

// A typed rule: Rule<TvarexBlock, &ZugNrFromTrack> calls ZugNrFromTrack(block).
template <typename R, void (*Fn)(R&)>
inline constexpr TFieldRule Rule = [](void* record, int) { Fn(*static_cast<R*>(record)); };

// What a field refers to.
enum class TRefKind : std::uint8_t {
    None,
    Block,
    Melder,
    Weiche,
    Strecke,
    Zug,
    Signal,
    Strasse,
    Sonst,
    BahnUG,
    Gleis,
    Trenn,
    Schalter,
    Led,
    Taster,
    Spule,
};

// A set of kinds.
using TRefKinds = std::uint32_t;
constexpr TRefKinds Kinds(TRefKind kind) {
    return TRefKinds{1} << static_cast<unsigned>(kind);
}

// How a line names the referring element: "prefix" number "suffix".
enum class TLabelNumber : std::uint8_t {
    Element,      // the element's number or index
    Entry,        // the entry's number within its array (for nested arrays the numbers in turn)
    ElementEntry, // the element's number, then the suffix, then the entry's number
    None,         // the prefix alone
};

// A line of a report. place: where the line stands among the lines of one element: lines
// without a place come first, in the order of the record, then those with a place, by place.
struct TRefLabel {
    const char* prefix = nullptr; // nullptr: the report lists no line for the field
    const char* suffix = "";
    TLabelNumber number = TLabelNumber::Element;
    int place = 0;
    constexpr bool Listed() const { return prefix != nullptr; }
};

constexpr TRefLabel EntryLine(const char* prefix, const char* suffix = "", int place = 0) {
    return {prefix, suffix, TLabelNumber::Entry, place};
}
constexpr TRefLabel ElementEntryLine(const char* prefix, const char* suffix) {
    return {prefix, suffix, TLabelNumber::ElementEntry, 0};
}
constexpr TRefLabel FixedLine(const char* text, int place) {
    return {text, "", TLabelNumber::None, place};
}

// The numbers a text field names (a route's turnout setting, a push-button key): their count,
// or -1 when the text is not what it should be.
using TTextNumbers = int (*)(std::string_view text, int numbers[2]);

// The reference of a field.
struct TFieldRef {
    TRefKind kind = TRefKind::None;
    // the kind, when it depends on the record (a route element: by its letter), and the kinds
    // it can be
    TRefKind (*kindOf)(const void* record) = nullptr;
    TRefKinds kindsOf = 0;
    // only when this holds for the record (the buttons and LED of an uncoupler)
    bool (*when)(const void* record) = nullptr;
    TTextNumbers numbers = nullptr; // a text field: the numbers it names
    // the users' line of a row that is not an element (a special button, a push-button key)
    std::string (*line)(const void* record) = nullptr;
    TRefLabel links; // the cross-reference report of the element referred to
    TRefLabel users; // the report of the users of a number
    // the delete's own check, for a reference that the cross-reference report does not search
    // (the delete lowers it with the others)
    TRefLabel check;
};

// A column of the element list of the record's kind. place: line * 100 + column (the first line
// is line 0); 0: not listed. A line whose columns have headers gets a header line.
struct TListColumn {
    enum class Cell : std::uint8_t {
        Value,   // the number, or the text as the record holds it
        Flag,    // "X" when set, " " when not
        Custom,  // custom(record)
        Entries, // a tab, then each entry up to the end of the list, each followed by a tab
    };
    int place = 0;
    const char* header = nullptr;
    Cell cell = Cell::Value;
    std::string (*custom)(const void* record) = nullptr;
    std::string (*entry)(const void* entry) =
        nullptr; // Entries: one entry's text (default: its value)
};

struct TRecordField {
    std::size_t offset;
    const char* name;
    std::size_t size;            // its bytes (an array field: all its entries)
    std::size_t elementSize = 0; // an array field: the size of one entry (0: not an array)
    int low = 0;                 // an array field: the index of its first entry
    // an array field of records: the fields of one entry (empty: not named)
    std::span<const TRecordField> entryFields{};

    TFieldType type = TFieldType::Bytes;
    std::size_t unit = 0; // bytes of one value (type Record: of one entry)
    int innerLow = 0;     // an array of arrays: the index of the first inner entry

    TFieldValue deflt{};     // ClearLayoutData (fixed tables, desk), "Neu" (growable tables)
    TFieldValue load{};      // a load without the operating state
    TFieldValue everyLoad{}; // every load, with or without the operating state (before load)
    TFieldValue basic{};     // the basic position
    bool onDelete = false;   // a deleted train takes the default again
    // the record of the previous file version lacks the field: its value in a converted record
    // (Keep: the previous record has it, right behind the fields before it)
    TFieldValue added{};
    TFieldRef ref{};
    // an array field whose list ends early: the entry that ends it
    bool (*ends)(const void* entry) = nullptr;
    TListColumn list{};

    // ---- building a row

    constexpr TRecordField Default(int v) const { return With(&TRecordField::deflt, Number(v)); }
    constexpr TRecordField Default(const char* t) const {
        return With(&TRecordField::deflt, Text(t));
    }
    constexpr TRecordField Default(TFieldValue v) const { return With(&TRecordField::deflt, v); }
    constexpr TRecordField Default(TFieldRule r) const { return With(&TRecordField::deflt, Of(r)); }
    constexpr TRecordField Load(int v) const { return With(&TRecordField::load, Number(v)); }
    constexpr TRecordField Load(TFieldRule r) const { return With(&TRecordField::load, Of(r)); }
    constexpr TRecordField EveryLoad(int v) const {
        return With(&TRecordField::everyLoad, Number(v));
    }
    constexpr TRecordField EveryLoad(TFieldValue v) const {
        return With(&TRecordField::everyLoad, v);
    }
    constexpr TRecordField EveryLoad(TFieldRule r) const {
        return With(&TRecordField::everyLoad, Of(r));
    }
    constexpr TRecordField Basic(int v) const { return With(&TRecordField::basic, Number(v)); }
    constexpr TRecordField Basic(TFieldValue v) const { return With(&TRecordField::basic, v); }
    constexpr TRecordField Basic(TFieldRule r) const { return With(&TRecordField::basic, Of(r)); }
    constexpr TRecordField Added(int v) const { return With(&TRecordField::added, Number(v)); }
    constexpr TRecordField Added(TFieldRule r) const { return With(&TRecordField::added, Of(r)); }
    constexpr TRecordField OnDelete() const {
        TRecordField f = *this;
        f.onDelete = true;
        return f;
    }

    constexpr TRecordField Refers(TRefKind kind) const {
        TRecordField f = *this;
        f.ref.kind = kind;
        return f;
    }
    constexpr TRecordField RefersBy(TRefKind (*kindOf)(const void*), TRefKinds kinds) const {
        TRecordField f = *this;
        f.ref.kindOf = kindOf;
        f.ref.kindsOf = kinds;
        return f;
    }
    constexpr TRecordField When(bool (*when)(const void*)) const {
        TRecordField f = *this;
        f.ref.when = when;
        return f;
    }
    constexpr TRecordField Numbers(TTextNumbers numbers) const {
        TRecordField f = *this;
        f.ref.numbers = numbers;
        return f;
    }
    constexpr TRecordField UsersLine(std::string (*line)(const void*)) const {
        TRecordField f = *this;
        f.ref.line = line;
        return f;
    }
    constexpr TRecordField Links(const char* prefix, const char* suffix = "", int place = 0) const {
        return Links(TRefLabel{prefix, suffix, TLabelNumber::Element, place});
    }
    constexpr TRecordField Links(TRefLabel label) const {
        TRecordField f = *this;
        f.ref.links = label;
        return f;
    }
    constexpr TRecordField Users(const char* prefix, int place = 0) const {
        return Users(TRefLabel{prefix, "", TLabelNumber::Element, place});
    }
    constexpr TRecordField Users(TRefLabel label) const {
        TRecordField f = *this;
        f.ref.users = label;
        return f;
    }
    constexpr TRecordField Check(const char* prefix, const char* suffix, int place = 0) const {
        TRecordField f = *this;
        f.ref.check = TRefLabel{prefix, suffix, TLabelNumber::Element, place};
        return f;
    }
    constexpr TRecordField EndsAt(bool (*ends)(const void*)) const {
        TRecordField f = *this;
        f.ends = ends;
        return f;
    }

    constexpr TRecordField List(int place, const char* header) const {
        return Column({place, header});
    }
    constexpr TRecordField ListFlag(int place, const char* header) const {
        return Column({place, header, TListColumn::Cell::Flag});
    }
    constexpr TRecordField List(int place, const char* header,
                                std::string (*custom)(const void*)) const {
        return Column({place, header, TListColumn::Cell::Custom, custom});
    }
    constexpr TRecordField ListEntries(int place,
                                       std::string (*entry)(const void*) = nullptr) const {
        return Column({place, nullptr, TListColumn::Cell::Entries, nullptr, entry});
    }

private:
    static constexpr TFieldValue Number(int v) { return {TFieldValue::Kind::Number, v}; }
    static constexpr TFieldValue Text(const char* t) { return {TFieldValue::Kind::Text, 0, t}; }
    static constexpr TFieldValue Of(TFieldRule r) { return {TFieldValue::Kind::Rule, 0, "", r}; }
    constexpr TRecordField With(TFieldValue TRecordField::*slot, TFieldValue v) const {
        TRecordField f = *this;
        f.*slot = v;
        return f;
    }
    constexpr TRecordField Column(TListColumn column) const {
        TRecordField f = *this;
        f.list = column;
        return f;
    }
};

// What a field's C++ type says about its values.
template <typename T> struct TFieldTraits {
    static constexpr TFieldType type = TFieldType::Record;
    static constexpr std::size_t unit = sizeof(T);
    static constexpr int low = 0;
};
template <> struct TFieldTraits<std::int16_t> {
    static constexpr TFieldType type = TFieldType::Int16;
    static constexpr std::size_t unit = 2;
    static constexpr int low = 0;
};
template <> struct TFieldTraits<std::int32_t> {
    static constexpr TFieldType type = TFieldType::Int32;
    static constexpr std::size_t unit = 4;
    static constexpr int low = 0;
};
template <> struct TFieldTraits<std::uint8_t> {
    static constexpr TFieldType type = TFieldType::Byte;
    static constexpr std::size_t unit = 1;
    static constexpr int low = 0;
};
template <std::size_t N> struct TFieldTraits<PString<N>> {
    static constexpr TFieldType type = TFieldType::Text;
    static constexpr std::size_t unit = N + 1;
    static constexpr int low = 0;
};
// An array: the values of its entries (an array of arrays: of the inner entries).
template <typename T, int Lo, int Hi> struct TFieldTraits<CheckedArray<T, Lo, Hi>> {
    static constexpr TFieldType type = TFieldTraits<T>::type;
    static constexpr std::size_t unit = TFieldTraits<T>::unit;
    static constexpr int low = Lo;
};

// A member of a record, by name: where it lies, how long it is, what its values are.
#define VAREX_RECORD_FIELD(Record, member)                                                         \
    ::varex::TRecordField {                                                                        \
        offsetof(Record, member), #member, sizeof(Record::member), 0, 0, {},                       \
            ::varex::TFieldTraits<decltype(Record::member)>::type,                                 \
            ::varex::TFieldTraits<decltype(Record::member)>::unit                                  \
    }
// An array member (a CheckedArray): where it lies, how long, and its entries.
#define VAREX_RECORD_ARRAY(Record, member)                                                         \
    ::varex::TRecordField {                                                                        \
        offsetof(Record, member), #member, sizeof(Record::member),                                 \
            sizeof(typename decltype(Record::member)::value_type), decltype(Record::member)::low,  \
            {}, ::varex::TFieldTraits<decltype(Record::member)>::type,                             \
            ::varex::TFieldTraits<decltype(Record::member)>::unit,                                 \
            ::varex::TFieldTraits<typename decltype(Record::member)::value_type>::low              \
    }
// A pad byte.
#define VAREX_RECORD_PAD(Record, member)                                                           \
    ::varex::TRecordField {                                                                        \
        offsetof(Record, member), #member, sizeof(Record::member), 0, 0, {},                       \
            ::varex::TFieldType::Pad, 1                                                            \
    }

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

// Whether every row that says what its values are fills its bytes with whole values, and an
// array of records names its entries' fields.
constexpr bool ValuesFit(std::span<const TRecordField> fields) {
    for (const TRecordField& f : fields) {
        if (f.type == TFieldType::Bytes) {
            continue;
        }
        if (f.unit == 0 || f.size % f.unit != 0) {
            return false;
        }
        if (f.type == TFieldType::Record &&
            (f.entryFields.empty() || !NamesEveryByte(f.entryFields, f.unit))) {
            return false;
        }
    }
    return true;
}

// The record of the previous file version: the rows it has (not added), one behind the other.
constexpr bool InPrevious(const TRecordField& f) {
    return f.added.kind == TFieldValue::Kind::Keep;
}
constexpr std::size_t PreviousSize(std::span<const TRecordField> fields) {
    std::size_t size = 0;
    for (const TRecordField& f : fields) {
        size += InPrevious(f) ? f.size : 0;
    }
    return size;
}
// The offset of field `name` in the previous version's record.
constexpr std::size_t PreviousOffset(std::span<const TRecordField> fields, std::string_view name) {
    std::size_t at = 0;
    for (const TRecordField& f : fields) {
        if (std::string_view(f.name) == name) {
            return at;
        }
        at += InPrevious(f) ? f.size : 0;
    }
    return at;
}

// The fields of a record type, in the order of their offsets (empty for a type without names).
template <typename T> std::span<const TRecordField> RecordFields();

// The name of the field that holds byte `offset` of a record ("Block[3]", "Elemente[2].Bes"),
// or "byte" and the offset when the fields are not named.
std::string FieldNameAt(std::span<const TRecordField> fields, std::size_t offset);

} // namespace varex
