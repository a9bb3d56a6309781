#pragma once
// The field table of each record of the layout: one row per field, in the order of the record,
// holding everything the program knows about the field:
// - its name, offset and size (checked by the compiler against the record: the rows must name
//   every byte once, in order), by which the self-check's reports name a byte ("Stat",
//   "Elemente[3].Bes");
// - its value by default (ClearLayoutData for the fixed tables and the desk, "Neu" of the editor
//   for the growable tables, the page reset of the editor), on a load without the operating
//   state, on every load, at the basic position ("&Grundstellen"), and whether a deleted train
//   takes its default again;
// - the range the editor's page lets the operator type (Range, or NoRange: any value), and what
//   the page shows in it when it is cleared (Cleared: the page's reset before "Neu" or when no
//   element is shown; the default unless the row says otherwise);
// - the kind of element or number it refers to, and the line that the cross-reference report,
//   the report of the users of a number and the delete's own search give it;
// - the range the consistency check "Fehler suchen" holds it to and the label of its fault;
// - its column in the element list of its kind;
// - whether the record of the previous file version lacks it (Added), with its value in a
//   converted record.
// The consumers (layoutdefaults, layout_tables, grundstellung, link_report, element_delete,
// element_lists, consistency, the editor's pages, the converter, the self-check) read the rows
// (field_rules.h does the work on one record); none of them lists fields of its own.
//
// A row is built typed by its record (TRow): a rule, a test or a cell of another record's type
// does not compile. Adding a field to a record is one row in its table (record_fields.cpp), for
// example in the table of the turnouts (kWeiche)
//     F(Farbe).Default(2).Load(0).Refers(TRefKind::Led).Checked(" Farb-Led")
//         .Users("Farbe in Weiche-Nr. ").List(28, "Fb"),
// for a new 16-bit field Farbe (taking two reserved bytes of TvarexWeiche): 2 in a new turnout,
// 0 after a load without the operating state, an LED number that the report of the users of an
// LED lists, that the free-LED list counts as used and that "Fehler suchen" reports when it lies
// beyond the LED cards ("Weiche 3 enthält eine ungültige Led in  Farb-Led"), shown in a last
// column of the turnouts' list (which tables a report searches is the report's own:
// link_report.cpp). Nothing else changes: the compiler refuses the table until the row names
// exactly the bytes the field takes. A rule that is not a plain value is a small function of the
// record (Load<ZugNrFromTrack>()), and a reference that depends on the record (a route element's
// letter, an uncoupler's type) names its test (RefersBy, When). tests/data/test_field_rules.cpp
// walks through a record with the row and without it; docs/ARCHITECTURE.md ("Adding a field of
// a record") through the whole layout.
//
// References to blocks, detectors, turnouts, lines, trains, separation points and switches hold
// the element's number (0 = none), references to signals, routes, other elements, level
// crossings and tracks the table index (-1 = none), LEDs, buttons and coils their number (0 =
// none).
#include "platform/checked.h"
#include "platform/pstring.h"

#include <climits>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <type_traits>

namespace varex {

struct TRecordField;
class TCheckOut;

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

// The occasions on which the rows give fields values.
enum class TOccasion : std::uint8_t {
    Default,   // TRecordField::deflt
    Load,      // TRecordField::load
    EveryLoad, // TRecordField::everyLoad
    Basic,     // TRecordField::basic (an LED that goes off is not written)
    Delete,    // the default, for the rows marked onDelete
    WholeLoad, // a load without the operating state: EveryLoad, then Load
};
inline constexpr int kOccasions = 6;

// A rule for one field that is not a plain value: it gets the record and the element's number
// (or table index) and writes the field. Made from a function of the record by the rows
// (TRow::Load<Fn>() and alike), which checks the record's type.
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
    // the delete's own search, for a reference that the cross-reference report does not search
    // (the delete lowers it with the others)
    TRefLabel deleteLine;
    // the row says what only a reference has (a line of a report, a test, numbers, a check in
    // the range of its kind): the table does not compile unless it says what it refers to
    bool lines = false;
};

// The range a reference must lie in, as the consistency check "Fehler suchen" holds it to
// (data/field_checks.h says what each is and the fault it reports).
enum class TCheckRange : std::uint8_t {
    OfKind,           // the range of the field's kind (a kind without one: not checked)
    None,             // not checked
    Block,            // a block 1..455 that exists
    BlockGiven,       // 0 and below pass, else as Block
    BlockAlle,        // a block 1..600 that exists; 0 and below: the entry is missing
    MBlock,           // up to the block cards' blocks
    HBlock,           // an auxiliary block on the cards
    BlockLink,        // up to 200 as MBlock, above as HBlock
    Melder,           // up to the detector cards' detectors
    Led,              // on one of the three LED chains
    Taster,           // on the block cards or the button chains
    TasterOrSchalter, // as Taster, or a switch 513..1000
    Signal,           // a signal index; -1: the entry is missing
    SignalGiven,      // below 0 passes, else as Signal
    Weiche,           // 0 and below, or a turnout in use 1..255
    Spule,            // up to the coil outputs
    Fst,              // a route index -1..the count
};

// The check of a field by "Fehler suchen": the range, the label of the fault (Entry: the entry's
// number behind the prefix; place as a report line's), only when the test holds for the record,
// or a check of the field's own that writes its lines itself.
struct TFieldCheck {
    TCheckRange range = TCheckRange::OfKind;
    TRefLabel label{};
    bool (*when)(const void* record) = nullptr;
    void (*own)(const void* record, int element, TCheckOut& out) = nullptr;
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

// The range an editor page lets the operator type into the field, in the record's units. A page
// shows a number field only when its row says its range: Range(min, max), or NoRange() (any value
// the member holds: 0 .. 0).
struct TInputRange {
    int min = 0;
    int max = 0;
    bool said = false;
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
    TInputRange input{};
    // what an editor page shows when it is cleared, where that is not the default (clearedOwn)
    TFieldValue cleared{};
    bool clearedOwn = false;
    TFieldRef ref{};
    TFieldCheck check{};
    // an array field whose list ends early: the entry that ends it
    bool (*ends)(const void* entry) = nullptr;
    TListColumn list{};
};

// ---- building a row, typed by its record

namespace field_detail {
template <typename M> struct EntryOf { using type = M; };
template <typename T, int Lo, int Hi> struct EntryOf<CheckedArray<T, Lo, Hi>> { using type = T; };
template <typename R, auto Fn> void RuleThunk(void* record, int slot) {
    if constexpr (std::is_invocable_v<decltype(Fn), R&, int>) {
        Fn(*static_cast<R*>(record), slot);
    } else {
        Fn(*static_cast<R*>(record));
    }
}
template <typename R, auto Fn> auto TestThunk(const void* record) {
    return Fn(*static_cast<const R*>(record));
}
template <typename R, auto Fn> void CheckThunk(const void* record, int element, TCheckOut& out) {
    Fn(*static_cast<const R*>(record), element, out);
}
} // namespace field_detail

// A rule of record R: Fn(record) or Fn(record, slot), writing the record.
template <auto Fn, typename R>
concept RuleOf = std::is_invocable_r_v<void, decltype(Fn), R&> ||
    std::is_invocable_r_v<void, decltype(Fn), R&, int>;
// A test, a kind or a text of a record R (or of an array's entry).
template <auto Fn, typename R, typename Result>
concept ReadOf = std::is_invocable_r_v<Result, decltype(Fn), const R&> &&
    !std::is_invocable_v<decltype(Fn), const void*>;
// A check of the field's own in record R: Fn(record, element, out) writes its faults.
template <auto Fn, typename R>
concept OwnCheckOf = std::is_invocable_r_v<void, decltype(Fn), const R&, int, TCheckOut&>;

// The row of a field of record R whose member has type M; converts to its TRecordField. Each
// function returns the row with one more property.
template <typename R, typename M> class TRow {
public:
    using Entry = typename field_detail::EntryOf<M>::type;

    constexpr explicit TRow(const TRecordField& field) : f_(field) {}
    constexpr operator TRecordField() const { return f_; }
    constexpr const TRecordField& Field() const { return f_; }

    // ---- values on the occasions

    constexpr TRow Default(int v) const { return With(&TRecordField::deflt, Number(v)); }
    constexpr TRow Default(const char* t) const { return With(&TRecordField::deflt, Text(t)); }
    constexpr TRow Default(TFieldValue v) const { return With(&TRecordField::deflt, v); }
    template <auto Fn>
    requires RuleOf<Fn, R>
    constexpr TRow Default() const { return With(&TRecordField::deflt, Of<Fn>()); }
    constexpr TRow Load(int v) const { return With(&TRecordField::load, Number(v)); }
    template <auto Fn>
    requires RuleOf<Fn, R>
    constexpr TRow Load() const { return With(&TRecordField::load, Of<Fn>()); }
    constexpr TRow EveryLoad(int v) const { return With(&TRecordField::everyLoad, Number(v)); }
    constexpr TRow EveryLoad(TFieldValue v) const { return With(&TRecordField::everyLoad, v); }
    template <auto Fn>
    requires RuleOf<Fn, R>
    constexpr TRow EveryLoad() const { return With(&TRecordField::everyLoad, Of<Fn>()); }
    constexpr TRow Basic(int v) const { return With(&TRecordField::basic, Number(v)); }
    constexpr TRow Basic(TFieldValue v) const { return With(&TRecordField::basic, v); }
    template <auto Fn>
    requires RuleOf<Fn, R>
    constexpr TRow Basic() const { return With(&TRecordField::basic, Of<Fn>()); }
    constexpr TRow Added(int v) const { return With(&TRecordField::added, Number(v)); }
    template <auto Fn>
    requires RuleOf<Fn, R>
    constexpr TRow Added() const { return With(&TRecordField::added, Of<Fn>()); }
    constexpr TRow OnDelete() const {
        return Changed([&](TRecordField& f) { f.onDelete = true; });
    }
    // What an editor page lets the operator type: min .. max, or any value the member holds.
    constexpr TRow Range(int min, int max) const {
        return Changed([&](TRecordField& f) { f.input = {min, max, true}; });
    }
    constexpr TRow NoRange() const {
        return Changed([&](TRecordField& f) { f.input = {0, 0, true}; });
    }
    // What an editor page shows when it is cleared, where that is not the default: a number, a
    // text (also "" in a number field: left empty), or the field as it stands (ClearKeeps).
    constexpr TRow Cleared(int v) const { return WithCleared(Number(v)); }
    constexpr TRow Cleared(const char* text) const { return WithCleared(Text(text)); }
    constexpr TRow ClearKeeps() const { return WithCleared({}); }

    // ---- the reference

    constexpr TRow Refers(TRefKind kind) const {
        return Changed([&](TRecordField& f) { f.ref.kind = kind; });
    }
    // The kind depends on the record: KindOf(record) among the kinds.
    template <auto KindOf>
    requires ReadOf<KindOf, R, TRefKind>
    constexpr TRow RefersBy(TRefKinds kinds) const {
        return Changed([&](TRecordField& f) {
            f.ref.kindOf = field_detail::TestThunk<R, KindOf>;
            f.ref.kindsOf = kinds;
        });
    }
    // A reference only while Test(record) holds.
    template <auto Test>
    requires ReadOf<Test, R, bool>
    constexpr TRow When() const {
        return Changed([&](TRecordField& f) {
            f.ref.when = field_detail::TestThunk<R, Test>;
            f.ref.lines = true;
        });
    }
    constexpr TRow Numbers(TTextNumbers numbers) const {
        return Changed([&](TRecordField& f) {
            f.ref.numbers = numbers;
            f.ref.lines = true;
        });
    }
    template <auto Line>
    requires ReadOf<Line, R, std::string>
    constexpr TRow UsersLine() const {
        return Changed([&](TRecordField& f) {
            f.ref.line = field_detail::TestThunk<R, Line>;
            f.ref.lines = true;
        });
    }
    constexpr TRow Links(const char* prefix, const char* suffix = "", int place = 0) const {
        return Links(TRefLabel{prefix, suffix, TLabelNumber::Element, place});
    }
    constexpr TRow Links(TRefLabel label) const {
        return Changed([&](TRecordField& f) {
            f.ref.links = label;
            f.ref.lines = true;
        });
    }
    constexpr TRow Users(const char* prefix, int place = 0) const {
        return Users(TRefLabel{prefix, "", TLabelNumber::Element, place});
    }
    constexpr TRow Users(TRefLabel label) const {
        return Changed([&](TRecordField& f) {
            f.ref.users = label;
            f.ref.lines = true;
        });
    }
    // The line of the delete's own search (a reference the cross-reference report does not
    // search): the delete refuses while it names the element, and lowers it with the others.
    constexpr TRow DeleteLine(const char* prefix, const char* suffix, int place = 0) const {
        return Changed([&](TRecordField& f) {
            f.ref.deleteLine = TRefLabel{prefix, suffix, TLabelNumber::Element, place};
            f.ref.lines = true;
        });
    }

    // ---- the consistency check

    // Checked in the range of its kind, with this label of the fault.
    constexpr TRow Checked(const char* label, int place = 0) const {
        return Checked(TCheckRange::OfKind, label, place);
    }
    constexpr TRow Checked(TCheckRange range, const char* label, int place = 0) const {
        return Checked(range, TRefLabel{label, "", TLabelNumber::None, place});
    }
    // An array's entries each (the label: the prefix, the entry's number, the suffix).
    constexpr TRow Checked(TCheckRange range, TRefLabel label) const {
        return Changed([&](TRecordField& f) {
            f.check.range = range;
            f.check.label = label;
            f.ref.lines = f.ref.lines || range == TCheckRange::OfKind;
        });
    }
    // Checked only while Test(record) holds.
    template <auto Test>
    requires ReadOf<Test, R, bool>
    constexpr TRow CheckedWhen() const {
        return Changed([&](TRecordField& f) { f.check.when = field_detail::TestThunk<R, Test>; });
    }
    // A check of the field's own: Check(record, element, out) writes its faults.
    template <auto Check>
    requires OwnCheckOf<Check, R>
    constexpr TRow CheckedBy(int place = 0) const {
        return Changed([&](TRecordField& f) {
            f.check.own = field_detail::CheckThunk<R, Check>;
            f.check.label.prefix = "";
            f.check.label.place = place;
        });
    }
    // A reference that "Fehler suchen" leaves alone.
    constexpr TRow Unchecked() const {
        return Changed([&](TRecordField& f) { f.check.range = TCheckRange::None; });
    }

    // ---- arrays

    // An array of records: the rows of one entry.
    constexpr TRow Entries(std::span<const TRecordField> entryFields) const {
        return Changed([&](TRecordField& f) { f.entryFields = entryFields; });
    }
    // The list of the array ends at the first entry for which Ends(entry) holds.
    template <auto Ends>
    requires ReadOf<Ends, Entry, bool>
    constexpr TRow EndsAt() const {
        return Changed([&](TRecordField& f) { f.ends = field_detail::TestThunk<Entry, Ends>; });
    }

    // ---- the element list

    constexpr TRow List(int place, const char* header) const { return Column({place, header}); }
    constexpr TRow ListFlag(int place, const char* header) const {
        return Column({place, header, TListColumn::Cell::Flag});
    }
    template <auto Cell>
    requires ReadOf<Cell, R, std::string>
    constexpr TRow List(int place, const char* header) const {
        return Column({place, header, TListColumn::Cell::Custom, field_detail::TestThunk<R, Cell>});
    }
    constexpr TRow ListEntries(int place) const {
        return Column({place, nullptr, TListColumn::Cell::Entries});
    }
    template <auto Cell>
    requires ReadOf<Cell, Entry, std::string>
    constexpr TRow ListEntries(int place) const {
        return Column({place, nullptr, TListColumn::Cell::Entries, nullptr,
                       field_detail::TestThunk<Entry, Cell>});
    }

private:
    static constexpr TFieldValue Number(int v) { return {TFieldValue::Kind::Number, v}; }
    static constexpr TFieldValue Text(const char* t) { return {TFieldValue::Kind::Text, 0, t}; }
    template <auto Fn> static constexpr TFieldValue Of() {
        return {TFieldValue::Kind::Rule, 0, "", field_detail::RuleThunk<R, Fn>};
    }
    // The row with the field changed by change(field).
    template <typename Change> constexpr TRow Changed(Change change) const {
        TRow r = *this;
        change(r.f_);
        return r;
    }
    constexpr TRow With(TFieldValue TRecordField::*slot, TFieldValue v) const {
        return Changed([&](TRecordField& f) { f.*slot = v; });
    }
    constexpr TRow WithCleared(TFieldValue v) const {
        return Changed([&](TRecordField& f) {
            f.cleared = v;
            f.clearedOwn = true;
        });
    }
    constexpr TRow Column(TListColumn column) const {
        return Changed([&](TRecordField& f) { f.list = column; });
    }
    TRecordField f_;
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
    ::varex::TRow<Record, decltype(Record::member)>(                                               \
        ::varex::TRecordField{offsetof(Record, member),                                            \
                              #member,                                                             \
                              sizeof(Record::member),                                              \
                              0,                                                                   \
                              0,                                                                   \
                              {},                                                                  \
                              ::varex::TFieldTraits<decltype(Record::member)>::type,               \
                              ::varex::TFieldTraits<decltype(Record::member)>::unit})
// An array member (a CheckedArray): where it lies, how long, and its entries.
#define VAREX_RECORD_ARRAY(Record, member)                                                         \
    ::varex::TRow<Record, decltype(Record::member)>(::varex::TRecordField{                         \
        offsetof(Record, member),                                                                  \
        #member,                                                                                   \
        sizeof(Record::member),                                                                    \
        sizeof(typename decltype(Record::member)::value_type),                                     \
        decltype(Record::member)::low,                                                             \
        {},                                                                                        \
        ::varex::TFieldTraits<decltype(Record::member)>::type,                                     \
        ::varex::TFieldTraits<decltype(Record::member)>::unit,                                     \
        ::varex::TFieldTraits<typename decltype(Record::member)::value_type>::low})
// A pad byte.
#define VAREX_RECORD_PAD(Record, member)                                                           \
    ::varex::TRow<Record, decltype(Record::member)>(                                               \
        ::varex::TRecordField{offsetof(Record, member),                                            \
                              #member,                                                             \
                              sizeof(Record::member),                                              \
                              0,                                                                   \
                              0,                                                                   \
                              {},                                                                  \
                              ::varex::TFieldType::Pad,                                            \
                              1})

// What an editor page shows in the field when it is cleared: its own cleared value, else the
// default.
constexpr const TFieldValue& ClearedValue(const TRecordField& f) {
    return f.clearedOwn ? f.cleared : f.deflt;
}

// ---- the check of a field table

// The first fault of a field table, as a text that names the record and the row ("TvarexBlock:
// bytes 24 to 25 have no row (after BPr, before Index)"); empty when there is none. The compiler
// checks every table with it (VAREX_CHECK_FIELDS) and shows the text in its message.
struct TTableFault {
    char text[240]{};
    constexpr bool None() const { return text[0] == '\0'; }
    constexpr std::string_view View() const {
        std::size_t n = 0;
        while (n < sizeof text && text[n] != '\0') {
            ++n;
        }
        return {text, n};
    }
};

namespace field_detail {
// A fault's text written piece by piece (cut to its room).
class TFaultText {
public:
    constexpr TFaultText& operator<<(std::string_view s) {
        for (const char c : s) {
            if (n_ + 1 < sizeof fault_.text) {
                fault_.text[n_++] = c;
            }
        }
        return *this;
    }
    constexpr TFaultText& operator<<(std::size_t v) {
        char digits[20]{};
        std::size_t k = 0;
        do {
            digits[k++] = static_cast<char>('0' + v % 10);
            v /= 10;
        } while (v > 0);
        while (k > 0) {
            *this << std::string_view(&digits[--k], 1);
        }
        return *this;
    }
    constexpr const TTableFault& Fault() const { return fault_; }

private:
    TTableFault fault_{};
    std::size_t n_ = 0;
};

// Whether the row says what it refers to (its kind, or the kinds it can be).
constexpr bool Refers(const TRecordField& f) {
    return f.ref.kind != TRefKind::None || f.ref.kindsOf != 0;
}
} // namespace field_detail

// Whether the rows name every byte of a record of `size` bytes exactly once: in the order of
// their offsets, each beginning where the one before it ends, the first at 0 and the last ending
// with the record; an array field's entries fill it. The first fault, or none.
constexpr TTableFault BytesFault(std::string_view record, std::span<const TRecordField> fields,
                                 std::size_t size) {
    field_detail::TFaultText out;
    std::size_t at = 0;
    const char* before = nullptr;
    for (const TRecordField& f : fields) {
        if (f.offset > at) {
            out << record << ": bytes " << at << " to " << f.offset - 1 << " have no row (";
            if (before != nullptr) {
                out << "after " << before << ", ";
            }
            out << "before " << f.name << ")";
            return out.Fault();
        }
        if (f.offset < at) {
            out << record << ": the row " << f.name << " begins at byte " << f.offset
                << ", within the row " << (before != nullptr ? before : "") << " before it";
            return out.Fault();
        }
        if (f.size == 0 || (f.elementSize != 0 && f.size % f.elementSize != 0)) {
            out << record << "." << f.name << ": its entries do not fill its bytes";
            return out.Fault();
        }
        at += f.size;
        before = f.name;
    }
    if (at < size) {
        out << record << ": bytes " << at << " to " << size - 1 << " have no row";
        if (before != nullptr) {
            out << " (after " << before << ")";
        }
    } else if (at > size) {
        out << record << ": the rows run to byte " << at - 1 << ", past the record's " << size
            << " bytes";
    }
    return out.Fault();
}

// The first fault of a field table: its bytes (BytesFault); a row whose values do not fill its
// bytes; an array of records without the rows of its entries, or with faulty ones; a row with the
// lines of a reference that does not say what it refers to (.Refers or .RefersBy).
constexpr TTableFault TableFault(std::string_view record, std::span<const TRecordField> fields,
                                 std::size_t size) {
    if (const TTableFault bytes = BytesFault(record, fields, size); !bytes.None()) {
        return bytes;
    }
    field_detail::TFaultText out;
    for (const TRecordField& f : fields) {
        if (f.ref.lines && !field_detail::Refers(f)) {
            out << record << "." << f.name
                << ": lines of a reference (Links, Users, DeleteLine, Checked, When, Numbers, "
                   "UsersLine) without what it refers to (Refers)";
            return out.Fault();
        }
        if (f.type == TFieldType::Bytes) {
            continue;
        }
        if (f.unit == 0 || f.size % f.unit != 0) {
            out << record << "." << f.name << ": its values do not fill its bytes";
            return out.Fault();
        }
        if (f.type == TFieldType::Record) {
            if (f.entryFields.empty()) {
                out << record << "." << f.name
                    << ": an array of records without the rows of its entries (Entries)";
                return out.Fault();
            }
            field_detail::TFaultText entry;
            entry << record << "." << f.name << "[]";
            if (const TTableFault inner = TableFault(entry.Fault().View(), f.entryFields, f.unit);
                !inner.None()) {
                return inner;
            }
        }
    }
    return out.Fault();
}

// Whether the rows name every byte of the record once, and whether the table has no fault.
constexpr bool NamesEveryByte(std::span<const TRecordField> fields, std::size_t size) {
    return BytesFault("", fields, size).None();
}

// The compiler's check of a field table: a table with a fault does not compile, and the message
// names the fault in the check's instantiation ("TFieldTableCheck<TTableFault{"TvarexBlock: bytes
// 24 to 25 have no row (after BPr, before Index)"}>").
template <TTableFault Fault> struct TFieldTableCheck {
    static_assert(Fault.None(), "the field table named above has a fault: see its text");
    static constexpr bool ok = true;
};
#define VAREX_CHECK_FIELDS(table, Record)                                                          \
    static_assert(                                                                                 \
        ::varex::TFieldTableCheck<::varex::TableFault(#Record, table, sizeof(Record))>::ok)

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

// The row of the field at byte offset `offset` of record type T (the field a page shows);
// nullptr when no row begins there.
template <typename T> const TRecordField* FieldAt(std::size_t offset) {
    for (const TRecordField& f : RecordFields<T>()) {
        if (f.offset == offset) {
            return &f;
        }
    }
    return nullptr;
}

// Writes the value of the occasion into every field of the record that has one, in the order of
// the record; slot is the element's number or table index. The writes of each occasion are
// worked out from the rows when the program is built (record_fields.cpp), so that a load applies
// them to thousands of records without reading the rows.
template <typename R> void ApplyFields(R& record, TOccasion occasion, int slot = 0);

// The name of the field that holds byte `offset` of a record ("Block[3]", "Elemente[2].Bes"),
// or "byte" and the offset when the fields are not named.
std::string FieldNameAt(std::span<const TRecordField> fields, std::size_t offset);

} // namespace varex
