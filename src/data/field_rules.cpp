/*
 * Works on one raw record through a table of field rows, each giving a field's offset, unit, type
 * and rules. Apart from the occasions, which run as prepared steps, access goes through At, which
 * turns a row and a leaf number into an address; the value functions put a type on it. The walks
 * for LEDs, lowering and cleaning recurse into fields of records, with the entry's address in
 * place of the record's. For references, ReportFields picks rows and labels, ForEachReference
 * yields the values, and TReference::Line words them.
 */
#include "data/field_rules.h"

#include "data/field_plan.h"

#include "platform/convert.h"
#include "platform/win1252.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace varex {

namespace {

// Steps by unit, not by the size of an array element: with offset 10 and unit 2, leaf 3 lies at
// byte 16. The leaf is not checked here, so callers keep it below Leaves.
const unsigned char* At(const TRecordField& f, const void* record, int leaf) {
    return static_cast<const unsigned char*>(record) + f.offset +
           static_cast<std::size_t>(leaf) * f.unit;
}
unsigned char* At(const TRecordField& f, void* record, int leaf) {
    return static_cast<unsigned char*>(record) + f.offset + static_cast<std::size_t>(leaf) * f.unit;
}

// A PString's capacity: the characters behind its length byte.
std::size_t Capacity(const TRecordField& f) {
    return f.unit - 1;
}

// Answers from the table alone: a field whose kind is decided by kindOf counts for each kind in
// kindsOf. Whether a given record really refers to one is left to RefersIn.
bool HasKind(const TRecordField& f, TRefKinds kinds) {
    return ((f.ref.kindOf != nullptr ? f.ref.kindsOf : Kinds(f.ref.kind)) & kinds) != 0;
}

// Whether the value of the row in this record refers to one of the kinds.
bool RefersIn(const TRecordField& f, TRefKinds kinds, const void* record) {
    // The condition is asked first; where it does not hold, the number is no reference, whatever
    // its kind would be.
    if (f.ref.when != nullptr && !f.ref.when(record)) {
        return false;
    }
    const TRefKind kind = f.ref.kindOf != nullptr ? f.ref.kindOf(record) : f.ref.kind;
    return (kinds & Kinds(kind)) != 0;
}

// Text fields are left out because lowering writes through SetNumber, which does not change texts.
// The others qualify only if the cross-reference report or the delete's search lists them.
bool Lowered(const TRecordField& f, TRefKind kind) {
    return f.type != TFieldType::Text && HasKind(f, Kinds(kind)) &&
           (f.ref.links.Listed() || f.ref.deleteLine.Listed());
}

// The leaves of an array field up to its end (the first entry that ends its list), or all.
int LeavesInList(const TRecordField& f, const void* record) {
    const int leaves = Leaves(f);
    if (f.ends == nullptr) {
        return leaves;
    }
    // The ending entry does not belong to the list: if ends is first true at leaf 2 of 5 the
    // result is 2, and 0 if it is true at once.
    for (int k = 0; k < leaves; ++k) {
        if (f.ends(At(f, record, k))) {
            return k;
        }
    }
    return leaves;
}

// The label that a report gives a reference field.
const TRefLabel& LabelIn(const TFieldRef& ref, TReport report) {
    switch (report) {
    case TReport::Links:
        return ref.links;
    case TReport::Users:
        return ref.users;
    case TReport::Delete:
        return ref.deleteLine;
    }
    return ref.links;
}

// Moves down only what lies above n: with n 5, a 6 becomes 5 while 5 and 4 stay. A reference to n
// itself is therefore not cleared here.
void LowerIn(const TRecordField& f, void* record, TRefKind kind, int n) {
    if (!RefersIn(f, Kinds(kind), record)) {
        return;
    }
    // Taken once before the loop, because a lowered value could otherwise change where ends finds
    // the end of the list.
    const int leaves = LeavesInList(f, record);
    for (int k = 0; k < leaves; ++k) {
        const long long value = Number(f, record, k);
        if (value > n) {
            SetNumber(f, record, k, value - 1);
        }
    }
}

// Shows only leaf 0 of the field. An Entries column comes out empty here because ListCells spreads
// it over several cells itself.
std::string Cell(const TRecordField& f, const void* record) {
    switch (f.list.cell) {
    case TListColumn::Cell::Value:
        return f.type == TFieldType::Text ? std::string(Text(f, record))
                                          : IntToStr(Number(f, record));
    case TListColumn::Cell::Flag:
        return Number(f, record) != 0 ? "X" : " ";
    case TListColumn::Cell::Custom:
        return f.list.custom(record);
    case TListColumn::Cell::Entries:
        break;
    }
    return {};
}

// The rows of one list line, by column.
std::vector<const TRecordField*> LineColumns(std::span<const TRecordField> fields, int line) {
    std::vector<const TRecordField*> columns;
    for (const TRecordField& f : fields) {
        if (f.list.place > line * 100 && f.list.place < (line + 1) * 100) {
            const auto column = static_cast<std::size_t>(f.list.place - line * 100);
            if (columns.size() < column) {
                columns.resize(column, nullptr);
            }
            columns[column - 1] = &f;
        }
    }
    return columns;
}

} // namespace

// ---- occasions

namespace {

// The steps of an occasion for a field table given at run time.
struct TVectorSink {
    std::vector<field_plan::TStep> steps;
    void Add(const field_plan::TStep& s) { steps.push_back(s); }
    field_plan::TStep* Last() { return steps.empty() ? nullptr : &steps.back(); }
};

void RunSteps(const TVectorSink& sink, void* record, int slot) {
    for (const field_plan::TStep& s : sink.steps) {
        field_plan::Run(s, static_cast<unsigned char*>(record), slot);
    }
}

} // namespace

void ApplyFields(std::span<const TRecordField> fields, void* record, TOccasion occasion, int slot) {
    // The steps are worked out from the table before the first one runs, so which steps there are
    // does not depend on what the record holds.
    TVectorSink sink;
    field_plan::TBuilder<TVectorSink>(sink).Fields(fields, 0, occasion);
    RunSteps(sink, record, slot);
}

void ApplyValue(const TRecordField& field, const TFieldValue& value, void* record, int slot) {
    TVectorSink sink;
    field_plan::TBuilder<TVectorSink>(sink).Value(field, 0, value);
    RunSteps(sink, record, slot);
}

bool Writes(std::span<const TRecordField> fields, TOccasion occasion) {
    if (occasion == TOccasion::WholeLoad) {
        return Writes(fields, TOccasion::EveryLoad) || Writes(fields, TOccasion::Load);
    }
    for (const TRecordField& f : fields) {
        // The entries of a field of records share one table, so a single look at its rows answers
        // for all entries.
        if (f.type == TFieldType::Record ? Writes(f.entryFields, occasion)
                                         : field_plan::Writes(field_plan::ValueOf(f, occasion))) {
            return true;
        }
    }
    return false;
}

namespace {
void CollectLedsOff(std::span<const TRecordField> fields, const void* record,
                    std::vector<int>& leds) {
    for (const TRecordField& f : fields) {
        if (f.type == TFieldType::Record) {
            // Here and below, each leaf is taken without asking for an end of the list, and a 0 is
            // passed on like any other number.
            for (int k = 0; k < Leaves(f); ++k) {
                CollectLedsOff(f.entryFields, Entry(f, record, k), leds);
            }
        } else if (f.basic.kind == TFieldValue::Kind::LedOff) {
            for (int leaf = 0; leaf < Leaves(f); ++leaf) {
                leds.push_back(static_cast<int>(Number(f, record, leaf)));
            }
        }
    }
}
} // namespace

std::vector<int> LedsOffAtBasic(std::span<const TRecordField> fields, const void* record) {
    std::vector<int> leds;
    CollectLedsOff(fields, record, leds);
    return leds;
}

// ---- values

int Leaves(const TRecordField& f) {
    return field_plan::Leaves(f);
}

long long Number(const TRecordField& f, const void* record, int leaf) {
    const unsigned char* at = At(f, record, leaf);
    // The bytes are copied out, so the address need not be aligned for the type. Int16 and Int32
    // keep their sign (bytes FF FF read as -1), Byte and Pad give 0 to 255, and a Text or Record
    // field reads as 0.
    switch (f.type) {
    case TFieldType::Int16: {
        std::int16_t v = 0;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    case TFieldType::Int32: {
        std::int32_t v = 0;
        std::memcpy(&v, at, sizeof v);
        return v;
    }
    case TFieldType::Byte:
    case TFieldType::Pad:
        return *at;
    default:
        return 0;
    }
}

void SetNumber(const TRecordField& f, void* record, int leaf, long long value) {
    unsigned char* at = At(f, record, leaf);
    // The value is cut to the field's width without a check: 256 in a Byte becomes 0, 40000 in an
    // Int16 becomes -25536. Keeping it in range is up to the caller.
    switch (f.type) {
    case TFieldType::Int16: {
        const auto v = static_cast<std::int16_t>(value);
        std::memcpy(at, &v, sizeof v);
        return;
    }
    case TFieldType::Int32: {
        const auto v = static_cast<std::int32_t>(value);
        std::memcpy(at, &v, sizeof v);
        return;
    }
    case TFieldType::Byte:
    case TFieldType::Pad:
        *at = static_cast<unsigned char>(value);
        return;
    default:
        return;
    }
}

std::string_view Text(const TRecordField& f, const void* record, int leaf) {
    const unsigned char* at = At(f, record, leaf);
    // A length byte beyond the capacity is cut: with unit 4, a stored 200 gives 3 characters. The
    // view points into the record, so it holds only while the record stays in place and unchanged.
    return {reinterpret_cast<const char*>(at + 1), std::min<std::size_t>(at[0], Capacity(f))};
}

const void* Entry(const TRecordField& f, const void* record, int leaf) {
    return At(f, record, leaf);
}
void* Entry(const TRecordField& f, void* record, int leaf) {
    return At(f, record, leaf);
}

// ---- references

std::string EntryNumber(const TRecordField& f, int leaf) {
    // The inner entries per outer entry; an elementSize of 0 stands for a plain array. With 7
    // inner entries and both ranges starting at 1, leaf 8 gives 8 / 7 + 1 = 2 and 8 % 7 + 1 = 2,
    // so "22".
    const int inner = f.elementSize == 0 ? 1 : static_cast<int>(f.elementSize / f.unit);
    if (inner <= 1) {
        return IntToStr(leaf + f.low);
    }
    return IntToStr(leaf / inner + f.low) + IntToStr(leaf % inner + f.innerLow);
}

std::vector<TReportField> ReportFields(std::span<const TRecordField> fields, TRefKinds kinds,
                                       TReport report) {
    std::vector<TReportField> out;
    auto take = [&](const TRecordField& f, const TRecordField* array) {
        // This must stay a reference into the field's own row, because its address is handed out
        // and TReference::Line compares it with the row's users label. The field table has to
        // outlive the result.
        const TRefLabel& label = LabelIn(f.ref, report);
        if (label.Listed() && HasKind(f, kinds)) {
            out.push_back({&f, array, &label});
        }
    };
    for (const TRecordField& f : fields) {
        if (f.type == TFieldType::Record) {
            for (const TRecordField& e : f.entryFields) {
                take(e, &f);
            }
        } else {
            take(f, nullptr);
        }
    }
    // The sort is stable so that labels with the same place keep the order of the record.
    std::stable_sort(out.begin(), out.end(), [](const TReportField& a, const TReportField& b) {
        return a.label->place < b.label->place;
    });
    return out;
}

std::string TReference::Line() const {
    const TRecordField& f = *at->field;
    const TRefLabel& label = *at->label;
    std::string line;
    // A row's own line function serves the users report only, which is recognised by the address
    // of the label.
    if (f.ref.line != nullptr && at->label == &f.ref.users) {
        line = f.ref.line(record);
    } else {
        // For a field inside entries, leaf counts the array's entries, so the index ranges come
        // from the array's row.
        const TRecordField& array = at->array != nullptr ? *at->array : f;
        line = label.prefix;
        switch (label.number) {
        case TLabelNumber::Element:
            line += IntToStr(element);
            line += label.suffix;
            break;
        case TLabelNumber::Entry:
            line += EntryNumber(array, leaf);
            line += label.suffix;
            break;
        // Here the suffix stands between the two numbers: element 12, suffix "/" and entry 3 give
        // "12/3" behind the prefix.
        case TLabelNumber::ElementEntry:
            line += IntToStr(element);
            line += label.suffix;
            line += EntryNumber(array, leaf);
            break;
        case TLabelNumber::None:
            line += label.suffix;
            break;
        }
    }
    if (invalid) {
        line += " ungültiger Eintrag ";
        line += Win1252ToUtf8(text);
    }
    return line;
}

void ForEachReference(const TReportField& rf, TRefKinds kinds, const void* record, int element,
                      bool wholeList, const std::function<void(const TReference&)>& visit,
                      bool strictTexts) {
    // One TReference is reused for all visits. It points to rf and into the record, so a copy that
    // a visitor keeps is good only as long as both are.
    TReference r;
    r.at = &rf;
    r.element = element;
    r.record = record;
    if (rf.array != nullptr) {
        const TRecordField& array = *rf.array;
        const int leaves = wholeList ? Leaves(array) : LeavesInList(array, record);
        for (int k = 0; k < leaves; ++k) {
            const void* entry = Entry(array, record, k);
            // The entry takes the place of the record, so the condition and kindOf read that
            // entry's bytes and may differ from entry to entry.
            if (RefersIn(*rf.field, kinds, entry)) {
                r.leaf = k;
                r.value = static_cast<int>(Number(*rf.field, entry));
                visit(r);
            }
        }
        return;
    }
    const TRecordField& f = *rf.field;
    if (!RefersIn(f, kinds, record)) {
        return;
    }
    const int leaves = wholeList ? Leaves(f) : LeavesInList(f, record);
    for (int k = 0; k < leaves; ++k) {
        r.leaf = k;
        if (f.type != TFieldType::Text) {
            r.value = static_cast<int>(Number(f, record, k));
            visit(r);
            continue;
        }
        r.text = Text(f, record, k);
        int numbers[2] = {0, 0};
        // A negative count means a wrongly named number, 0 none, and 1 or 2 the numbers found, for
        // which the array has room. A field without this function counts as naming none. After an
        // invalid visit the loop below does not run, since count is then not above 0.
        const int count = f.ref.numbers != nullptr ? f.ref.numbers(r.text, numbers) : 0;
        r.invalid = count < 0 || (strictTexts && count == 0);
        if (r.invalid) {
            r.value = 0;
            visit(r);
            r.invalid = false;
        }
        for (int i = 0; i < count; ++i) {
            r.value = numbers[i];
            visit(r);
        }
    }
}

bool HasLoweredReferences(std::span<const TRecordField> fields, TRefKind kind) {
    for (const TRecordField& f : fields) {
        if (f.type == TFieldType::Record) {
            if (HasLoweredReferences(f.entryFields, kind)) {
                return true;
            }
        } else if (Lowered(f, kind)) {
            return true;
        }
    }
    return false;
}

void LowerReferences(std::span<const TRecordField> fields, void* record, TRefKind kind, int n) {
    for (const TRecordField& f : fields) {
        if (f.type == TFieldType::Record) {
            // Asked first so that the end of the list is not searched for in entries that hold
            // nothing to lower.
            if (!HasLoweredReferences(f.entryFields, kind)) {
                continue;
            }
            const int leaves = LeavesInList(f, record);
            for (int k = 0; k < leaves; ++k) {
                LowerReferences(f.entryFields, Entry(f, record, k), kind, n);
            }
        } else if (Lowered(f, kind)) {
            LowerIn(f, record, kind, n);
        }
    }
}

// ---- element lists

std::vector<std::string> ListCells(std::span<const TRecordField> fields, const void* record,
                                   int line) {
    std::vector<std::string> cells;
    for (const TRecordField* f : LineColumns(fields, line)) {
        if (f == nullptr) {
            cells.emplace_back(" ");
        } else if (f->list.cell == TListColumn::Cell::Entries) {
            // The entries are framed by an empty cell on each side: three leaves give five cells.
            // Behind such a column, a position in the result is no longer the column's number.
            cells.emplace_back();
            const int leaves = LeavesInList(*f, record);
            for (int k = 0; k < leaves; ++k) {
                if (f->list.entry != nullptr) {
                    cells.push_back(f->list.entry(Entry(*f, record, k)));
                } else if (f->type == TFieldType::Text) {
                    cells.emplace_back(Text(*f, record, k));
                } else {
                    cells.push_back(IntToStr(Number(*f, record, k)));
                }
            }
            cells.emplace_back();
        } else {
            cells.push_back(Cell(*f, record));
        }
    }
    return cells;
}

std::vector<std::string> ListHeader(std::span<const TRecordField> fields, int line) {
    std::vector<std::string> cells;
    bool any = false;
    for (const TRecordField* f : LineColumns(fields, line)) {
        if (f != nullptr && f->list.header != nullptr) {
            cells.emplace_back(f->list.header);
            any = true;
        } else {
            cells.emplace_back(" ");
        }
    }
    return any ? cells : std::vector<std::string>{};
}

int ListLines(std::span<const TRecordField> fields) {
    int lines = 0;
    for (const TRecordField& f : fields) {
        if (f.list.place > 0) {
            lines = std::max(lines, f.list.place / 100 + 1);
        }
    }
    return lines;
}

// ---- the converter

void CleanTextsAndPads(std::span<const TRecordField> fields, void* record) {
    for (const TRecordField& f : fields) {
        switch (f.type) {
        case TFieldType::Text:
            for (int k = 0; k < Leaves(f); ++k) {
                unsigned char* at = At(f, record, k);
                // The length is cut before the clearing, or the unsigned size for memset would
                // wrap. With unit 4, length 1 clears two bytes behind the character; length 9
                // becomes 3 and clears none.
                const std::size_t n = std::min<std::size_t>(at[0], Capacity(f));
                at[0] = static_cast<unsigned char>(n);
                std::memset(at + 1 + n, 0, Capacity(f) - n);
            }
            break;
        case TFieldType::Pad:
            std::memset(At(f, record, 0), 0, f.size);
            break;
        case TFieldType::Record:
            for (int k = 0; k < Leaves(f); ++k) {
                CleanTextsAndPads(f.entryFields, Entry(f, record, k));
            }
            break;
        default:
            break;
        }
    }
}

void FromPrevious(std::span<const TRecordField> fields, const void* previous, void* record) {
    const auto* from = static_cast<const unsigned char*>(previous);
    for (const TRecordField& f : fields) {
        // The source moves on only for fields the previous record had, so it is read without gaps:
        // with sizes 2, 4 (added) and 2, the third field comes from byte 2. The rows must
        // therefore keep the previous record's order.
        if (InPrevious(f)) {
            std::memcpy(At(f, record, 0), from, f.size);
            from += f.size;
        }
    }
    // After the copy: an added field's rule may read the fields the previous record had.
    for (const TRecordField& f : fields) {
        if (!InPrevious(f)) {
            ApplyValue(f, f.added, record, 0);
        }
    }
    // This comes last because copied texts and pads bring along whatever bytes lay behind their
    // characters.
    CleanTextsAndPads(fields, record);
}

} // namespace varex
