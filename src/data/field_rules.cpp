#include "data/field_rules.h"

#include "platform/convert.h"
#include "platform/win1252.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <cstring>

namespace varex {

namespace {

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

const TFieldValue& ValueOf(const TRecordField& f, TOccasion occasion) {
    static constexpr TFieldValue kKeep{};
    switch (occasion) {
    case TOccasion::Default:
        return f.deflt;
    case TOccasion::Load:
        return f.load;
    case TOccasion::EveryLoad:
        return f.everyLoad;
    case TOccasion::Basic:
        return f.basic;
    case TOccasion::Delete:
        return f.onDelete ? f.deflt : kKeep;
    }
    return kKeep;
}

// A number as a field of the type stores it; false for a type that holds no number.
bool NumberBytes(TFieldType type, long long value, unsigned char (&bytes)[4], std::size_t& size) {
    switch (type) {
    case TFieldType::Int16: {
        const auto v = static_cast<std::int16_t>(value);
        std::memcpy(bytes, &v, size = sizeof v);
        return true;
    }
    case TFieldType::Int32: {
        const auto v = static_cast<std::int32_t>(value);
        std::memcpy(bytes, &v, size = sizeof v);
        return true;
    }
    case TFieldType::Byte:
    case TFieldType::Pad:
        bytes[0] = static_cast<unsigned char>(value);
        size = 1;
        return true;
    default:
        return false;
    }
}

bool HasKind(const TRecordField& f, TRefKinds kinds) {
    return ((f.ref.kindOf != nullptr ? f.ref.kindsOf : Kinds(f.ref.kind)) & kinds) != 0;
}

// Whether the value of the row in this record refers to one of the kinds.
bool RefersIn(const TRecordField& f, TRefKinds kinds, const void* record) {
    if (f.ref.when != nullptr && !f.ref.when(record)) {
        return false;
    }
    const TRefKind kind = f.ref.kindOf != nullptr ? f.ref.kindOf(record) : f.ref.kind;
    return (kinds & Kinds(kind)) != 0;
}

bool Lowered(const TRecordField& f, TRefKind kind) {
    return f.type != TFieldType::Text && HasKind(f, Kinds(kind)) &&
           (f.ref.links.Listed() || f.ref.check.Listed());
}

// The leaves of an array field up to its end (the first entry that ends its list), or all.
int LeavesInList(const TRecordField& f, const void* record) {
    const int leaves = Leaves(f);
    if (f.ends == nullptr) {
        return leaves;
    }
    for (int k = 0; k < leaves; ++k) {
        if (f.ends(At(f, record, k))) {
            return k;
        }
    }
    return leaves;
}

// The number of entry `leaf` as a line names it: the entry's index, for an array of arrays the
// outer and the inner index written one after the other ("12" for digit 1, segment 2).
std::string EntryNumber(const TRecordField& f, int leaf) {
    const int inner = f.elementSize == 0 ? 1 : static_cast<int>(f.elementSize / f.unit);
    if (inner <= 1) {
        return IntToStr(leaf + f.low);
    }
    return IntToStr(leaf / inner + f.low) + IntToStr(leaf % inner + f.innerLow);
}

// The label that a report gives a reference field.
const TRefLabel& LabelIn(const TFieldRef& ref, TReport report) {
    switch (report) {
    case TReport::Links:
        return ref.links;
    case TReport::Users:
        return ref.users;
    case TReport::Check:
        return ref.check;
    }
    return ref.links;
}

void LowerIn(const TRecordField& f, void* record, TRefKind kind, int n) {
    if (!RefersIn(f, Kinds(kind), record)) {
        return;
    }
    const int leaves = LeavesInList(f, record);
    for (int k = 0; k < leaves; ++k) {
        const long long value = Number(f, record, k);
        if (value > n) {
            SetNumber(f, record, k, value - 1);
        }
    }
}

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

TWritePlan::TWritePlan(std::span<const TRecordField> fields, TOccasion occasion) {
    Add(fields, 0, occasion);
    Blend();
}

void TWritePlan::Blend() {
    // A copy costs about as much as blending this many bytes.
    constexpr std::size_t kBytesPerCopy = 24;
    std::vector<Step> steps;
    std::vector<unsigned char> bytes;
    std::vector<unsigned char> mask;
    for (std::size_t i = 0; i < steps_.size();) {
        std::size_t j = i;
        std::size_t low = SIZE_MAX;
        std::size_t high = 0;
        while (j < steps_.size() && steps_[j].kind == Step::Kind::Bytes) {
            low = std::min(low, steps_[j].at);
            high = std::max(high, steps_[j].at + steps_[j].size);
            ++j;
        }
        if (j - i >= 3 && high - low <= (j - i) * kBytesPerCopy) {
            // Later writes of the run over earlier ones, as the copies would leave them.
            const std::size_t from = bytes.size();
            bytes.resize(from + (high - low), 0);
            mask.resize(from + (high - low), 0);
            for (std::size_t k = i; k < j; ++k) {
                std::memcpy(&bytes[from + steps_[k].at - low], &bytes_[steps_[k].from],
                            steps_[k].size);
                std::memset(&mask[from + steps_[k].at - low], 0xFF, steps_[k].size);
            }
            steps.push_back({Step::Kind::Blend, TFieldType::Bytes, low, high - low, from, nullptr});
            i = j;
            continue;
        }
        for (const std::size_t end = std::max(j, i + 1); i < end; ++i) {
            Step s = steps_[i];
            if (s.kind == Step::Kind::Bytes) {
                const std::size_t from = bytes.size();
                bytes.insert(bytes.end(), bytes_.begin() + static_cast<std::ptrdiff_t>(s.from),
                             bytes_.begin() + static_cast<std::ptrdiff_t>(s.from + s.size));
                mask.resize(bytes.size(), 0);
                s.from = from;
            }
            steps.push_back(s);
        }
    }
    steps_ = std::move(steps);
    bytes_ = std::move(bytes);
    mask_ = std::move(mask);
}

TWritePlan::TWritePlan(const TRecordField& field, const TFieldValue& value) {
    AddValue(field, 0, value);
}

void TWritePlan::AddBytes(std::size_t at, const unsigned char* bytes, std::size_t size) {
    if (!steps_.empty() && steps_.back().kind == Step::Kind::Bytes &&
        steps_.back().at + steps_.back().size == at) {
        steps_.back().size += size;
    } else {
        steps_.push_back({Step::Kind::Bytes, TFieldType::Bytes, at, size, bytes_.size(), nullptr});
    }
    bytes_.insert(bytes_.end(), bytes, bytes + size);
}

void TWritePlan::Add(std::span<const TRecordField> fields, std::size_t base, TOccasion occasion) {
    for (const TRecordField& f : fields) {
        if (f.type == TFieldType::Record) {
            for (int k = 0; k < Leaves(f); ++k) {
                Add(f.entryFields, base + f.offset + static_cast<std::size_t>(k) * f.unit,
                    occasion);
            }
            continue;
        }
        AddValue(f, base, ValueOf(f, occasion));
    }
}

void TWritePlan::AddValue(const TRecordField& f, std::size_t base, const TFieldValue& v) {
    using Kind = TFieldValue::Kind;
    if (v.kind == Kind::Rule) {
        steps_.push_back({Step::Kind::Rule, f.type, base, 0, 0, v.rule});
        return;
    }
    for (int k = 0; k < Leaves(f); ++k) {
        const std::size_t at = base + f.offset + static_cast<std::size_t>(k) * f.unit;
        unsigned char bytes[4];
        std::size_t size = 0;
        switch (v.kind) {
        case Kind::Number:
            if (NumberBytes(f.type, v.number, bytes, size)) {
                AddBytes(at, bytes, size);
            }
            break;
        case Kind::Slot:
            if (NumberBytes(f.type, 0, bytes, size)) {
                steps_.push_back({Step::Kind::Slot, f.type, at, size, 0, nullptr});
            }
            break;
        case Kind::Text: {
            // As PString assignment: the length and the characters; the bytes behind stay.
            const std::string_view text = v.text;
            const std::size_t n = std::min(text.size(), Capacity(f));
            std::vector<unsigned char> pstring(n + 1);
            pstring[0] = static_cast<unsigned char>(n);
            std::memcpy(pstring.data() + 1, text.data(), n);
            AddBytes(at, pstring.data(), pstring.size());
            break;
        }
        case Kind::SlotText:
            steps_.push_back({Step::Kind::SlotText, f.type, at, Capacity(f), 0, nullptr});
            break;
        default:
            break;
        }
    }
}

void TWritePlan::Apply(void* record, int slot) const {
    auto* r = static_cast<unsigned char*>(record);
    for (const Step& s : steps_) {
        switch (s.kind) {
        case Step::Kind::Bytes:
            std::memcpy(r + s.at, bytes_.data() + s.from, s.size);
            break;
        case Step::Kind::Blend: {
            const unsigned char* value = bytes_.data() + s.from;
            const unsigned char* mask = mask_.data() + s.from;
            unsigned char* to = r + s.at;
            std::size_t k = 0;
            for (; k + 8 <= s.size; k += 8) {
                std::uint64_t t = 0, v = 0, m = 0;
                std::memcpy(&t, to + k, 8);
                std::memcpy(&v, value + k, 8);
                std::memcpy(&m, mask + k, 8);
                t = (t & ~m) | (v & m);
                std::memcpy(to + k, &t, 8);
            }
            for (; k < s.size; ++k) {
                to[k] = static_cast<unsigned char>((to[k] & ~mask[k]) | (value[k] & mask[k]));
            }
            break;
        }
        case Step::Kind::Slot: {
            unsigned char bytes[4];
            std::size_t size = 0;
            NumberBytes(s.type, slot, bytes, size);
            std::memcpy(r + s.at, bytes, size);
            break;
        }
        case Step::Kind::SlotText: {
            char digits[16];
            const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, slot);
            const std::size_t n =
                std::min(static_cast<std::size_t>(end - digits), static_cast<std::size_t>(s.size));
            std::memcpy(r + s.at + 1, digits, n);
            r[s.at] = static_cast<unsigned char>(n);
            break;
        }
        case Step::Kind::Rule:
            s.rule(r + s.at, slot);
            break;
        }
    }
}

void ApplyFields(std::span<const TRecordField> fields, void* record, TOccasion occasion, int slot) {
    TWritePlan(fields, occasion).Apply(record, slot);
}

bool Writes(std::span<const TRecordField> fields, TOccasion occasion) {
    for (const TRecordField& f : fields) {
        if (f.type == TFieldType::Record
                ? Writes(f.entryFields, occasion)
                : ValueOf(f, occasion).kind != TFieldValue::Kind::Keep &&
                      ValueOf(f, occasion).kind != TFieldValue::Kind::LedOff) {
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
    return f.unit == 0 ? 1 : static_cast<int>(f.size / f.unit);
}

long long Number(const TRecordField& f, const void* record, int leaf) {
    const unsigned char* at = At(f, record, leaf);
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
    return {reinterpret_cast<const char*>(at + 1), std::min<std::size_t>(at[0], Capacity(f))};
}

const void* Entry(const TRecordField& f, const void* record, int leaf) {
    return At(f, record, leaf);
}
void* Entry(const TRecordField& f, void* record, int leaf) {
    return At(f, record, leaf);
}

// ---- references

std::vector<TReportField> ReportFields(std::span<const TRecordField> fields, TRefKinds kinds,
                                       TReport report) {
    std::vector<TReportField> out;
    auto take = [&](const TRecordField& f, const TRecordField* array) {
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
    std::stable_sort(out.begin(), out.end(), [](const TReportField& a, const TReportField& b) {
        return a.label->place < b.label->place;
    });
    return out;
}

std::string TReference::Line() const {
    const TRecordField& f = *at->field;
    const TRefLabel& label = *at->label;
    std::string line;
    if (f.ref.line != nullptr && at->label == &f.ref.users) {
        line = f.ref.line(record);
    } else {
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
    TReference r;
    r.at = &rf;
    r.element = element;
    r.record = record;
    if (rf.array != nullptr) {
        const TRecordField& array = *rf.array;
        const int leaves = wholeList ? Leaves(array) : LeavesInList(array, record);
        for (int k = 0; k < leaves; ++k) {
            const void* entry = Entry(array, record, k);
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
        if (InPrevious(f)) {
            std::memcpy(At(f, record, 0), from, f.size);
            from += f.size;
        }
    }
    // After the copy: an added field's rule may read the fields the previous record had.
    for (const TRecordField& f : fields) {
        if (!InPrevious(f)) {
            TWritePlan(f, f.added).Apply(record, 0);
        }
    }
    CleanTextsAndPads(fields, record);
}

} // namespace varex
