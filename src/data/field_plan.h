#pragma once
// The writes of an occasion on a record, worked out from its rows (record_fields.h): the
// constant bytes of plain values (adjacent ones joined, eight at a time), and in their places the
// writes that depend on the slot or run a rule, in the order of the record. The same steps serve
// twice: record_fields.cpp works them out when the program is built and writes each record by
// them without a loop or a branch (RunPlan, the steps as constants), and a field table given at
// run time (a test's record, one field of the converter) is written by them step by step.
#include "data/record_fields.h"

#include <array>
#include <charconv>
#include <cstdint>
#include <cstring>
#include <utility>

namespace varex::field_plan {

struct TStep {
    enum class Kind : std::uint8_t { Bytes, Slot, SlotText, Rule };
    Kind kind = Kind::Bytes;
    TFieldType type = TFieldType::Bytes; // Slot: how the number is stored
    std::uint8_t size = 0;               // Bytes: 1..8; Slot: the number's bytes; SlotText: room
    std::uint16_t at = 0;                // the offset in the record (Rule: of the record it gets)
    std::array<unsigned char, 8> bytes{};
    TFieldRule rule = nullptr;
};

inline constexpr TFieldValue kKeep{};

constexpr const TFieldValue& ValueOf(const TRecordField& f, TOccasion occasion) {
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
    case TOccasion::WholeLoad:
        break; // two occasions, each on its own
    }
    return kKeep;
}

// Whether the occasion gives the field a value of its own (an LED that goes off keeps its value).
constexpr bool Writes(const TFieldValue& v) {
    return v.kind != TFieldValue::Kind::Keep && v.kind != TFieldValue::Kind::LedOff;
}

// The number of values of a field (1 for a field that is not an array).
constexpr int Leaves(const TRecordField& f) {
    return f.unit == 0 ? 1 : static_cast<int>(f.size / f.unit);
}

// A number as a field of the type stores it, little-endian; 0 bytes for a type that holds none.
constexpr std::size_t NumberBytes(TFieldType type, long long value, unsigned char (&bytes)[4]) {
    const auto u = static_cast<unsigned long long>(value);
    std::size_t size = 0;
    switch (type) {
    case TFieldType::Int16:
        size = 2;
        break;
    case TFieldType::Int32:
        size = 4;
        break;
    case TFieldType::Byte:
    case TFieldType::Pad:
        size = 1;
        break;
    default:
        return 0;
    }
    for (std::size_t k = 0; k < size; ++k) {
        bytes[k] = static_cast<unsigned char>(u >> (8 * k));
    }
    return size;
}

// Collects the steps into any sink with Add(step) and Last() (the step before, or null).
template <class Sink> class TBuilder {
public:
    explicit constexpr TBuilder(Sink& out) : out_(out) {}

    constexpr void Fields(std::span<const TRecordField> fields, std::size_t base,
                          TOccasion occasion) {
        if (occasion == TOccasion::WholeLoad) {
            Fields(fields, base, TOccasion::EveryLoad);
            Fields(fields, base, TOccasion::Load);
            return;
        }
        for (const TRecordField& f : fields) {
            if (f.type == TFieldType::Record) {
                for (int k = 0; k < field_plan::Leaves(f); ++k) {
                    Fields(f.entryFields, base + f.offset + static_cast<std::size_t>(k) * f.unit,
                           occasion);
                }
                continue;
            }
            Value(f, base, ValueOf(f, occasion));
        }
    }

    constexpr void Value(const TRecordField& f, std::size_t base, const TFieldValue& v) {
        using Kind = TFieldValue::Kind;
        if (v.kind == Kind::Rule) {
            TStep s{TStep::Kind::Rule, f.type};
            s.at = static_cast<std::uint16_t>(base);
            s.rule = v.rule;
            out_.Add(s);
            return;
        }
        for (int k = 0; k < field_plan::Leaves(f); ++k) {
            const std::size_t at = base + f.offset + static_cast<std::size_t>(k) * f.unit;
            unsigned char bytes[4]{};
            switch (v.kind) {
            case Kind::Number:
                Bytes(at, bytes, NumberBytes(f.type, v.number, bytes));
                break;
            case Kind::Slot:
                if (const std::size_t size = NumberBytes(f.type, 0, bytes); size > 0) {
                    TStep s{TStep::Kind::Slot, f.type, static_cast<std::uint8_t>(size),
                            static_cast<std::uint16_t>(at)};
                    out_.Add(s);
                }
                break;
            case Kind::Text: {
                // As PString assignment: the length and the characters; the bytes behind stay.
                const std::string_view text = v.text;
                const std::size_t n = text.size() < f.unit - 1 ? text.size() : f.unit - 1;
                const unsigned char length[1] = {static_cast<unsigned char>(n)};
                Bytes(at, length, 1);
                for (std::size_t c = 0; c < n; ++c) {
                    const unsigned char ch[1] = {static_cast<unsigned char>(text[c])};
                    Bytes(at + 1 + c, ch, 1);
                }
                break;
            }
            case Kind::SlotText: {
                TStep s{TStep::Kind::SlotText, f.type, static_cast<std::uint8_t>(f.unit - 1),
                        static_cast<std::uint16_t>(at)};
                out_.Add(s);
                break;
            }
            default:
                break;
            }
        }
    }

private:
    // Constant bytes, joined to the step before them while it ends where they begin.
    constexpr void Bytes(std::size_t at, const unsigned char* bytes, std::size_t size) {
        for (std::size_t k = 0; k < size; ++k) {
            TStep* last = out_.Last();
            if (last != nullptr && last->kind == TStep::Kind::Bytes && last->size < 8 &&
                last->at + last->size == at + k) {
                last->bytes[last->size++] = bytes[k];
            } else {
                TStep s{TStep::Kind::Bytes, TFieldType::Bytes, 1,
                        static_cast<std::uint16_t>(at + k)};
                s.bytes[0] = bytes[k];
                out_.Add(s);
            }
        }
    }
    Sink& out_;
};

// A sink of a fixed room (for the steps worked out when the program is built).
template <std::size_t Room> struct TFixedSink {
    std::array<TStep, Room> steps{};
    std::size_t count = 0;
    constexpr void Add(const TStep& s) { steps[count++] = s; }
    constexpr TStep* Last() { return count > 0 ? &steps[count - 1] : nullptr; }
};

inline constexpr std::size_t kMostSteps = 320;

constexpr TFixedSink<kMostSteps> Build(std::span<const TRecordField> fields, TOccasion occasion) {
    TFixedSink<kMostSteps> sink;
    TBuilder<TFixedSink<kMostSteps>>(sink).Fields(fields, 0, occasion);
    return sink;
}

// The steps of an occasion on a field table, exactly as many as it takes.
template <const auto& Fields, TOccasion O> struct TPlan {
    static constexpr TFixedSink<kMostSteps> all = Build(Fields, O);
    static constexpr std::size_t count = all.count;
    static constexpr std::array<TStep, count> steps = [] {
        std::array<TStep, count> s{};
        for (std::size_t k = 0; k < count; ++k) {
            s[k] = all.steps[k];
        }
        return s;
    }();
};

// One step on a record.
[[gnu::always_inline]] inline void Run(const TStep& s, unsigned char* r, int slot) {
    switch (s.kind) {
    case TStep::Kind::Bytes:
        switch (s.size) {
        case 1:
            r[s.at] = s.bytes[0];
            return;
        case 2:
            std::memcpy(r + s.at, s.bytes.data(), 2);
            return;
        case 4:
            std::memcpy(r + s.at, s.bytes.data(), 4);
            return;
        case 8:
            std::memcpy(r + s.at, s.bytes.data(), 8);
            return;
        default:
            std::memcpy(r + s.at, s.bytes.data(), s.size);
            return;
        }
    case TStep::Kind::Slot: {
        unsigned char bytes[4]{};
        NumberBytes(s.type, slot, bytes);
        std::memcpy(r + s.at, bytes, s.size);
        return;
    }
    case TStep::Kind::SlotText: {
        char digits[16];
        const auto [end, ec] = std::to_chars(digits, digits + sizeof digits, slot);
        const std::size_t n =
            std::min(static_cast<std::size_t>(end - digits), static_cast<std::size_t>(s.size));
        std::memcpy(r + s.at + 1, digits, n);
        r[s.at] = static_cast<unsigned char>(n);
        return;
    }
    case TStep::Kind::Rule:
        s.rule(r + s.at, slot);
        return;
    }
}

template <const auto& Steps, std::size_t I>
[[gnu::always_inline]] inline void RunStep(unsigned char* r, int slot) {
    constexpr TStep s = Steps[I];
    Run(s, r, slot);
}

// The steps worked out when the program is built, each a constant: no loop, no branch.
template <const auto& Steps> inline void RunPlan(void* record, int slot) {
    auto* r = static_cast<unsigned char*>(record);
    [&]<std::size_t... I>(std::index_sequence<I...>) {
        (RunStep<Steps, I>(r, slot), ...);
    }
    (std::make_index_sequence<Steps.size()>{});
}

// Every occasion of record R by its field table Fields.
template <typename R, const auto& Fields> void ApplyPlans(R& record, TOccasion occasion, int slot) {
    switch (occasion) {
    case TOccasion::Default:
        RunPlan<TPlan<Fields, TOccasion::Default>::steps>(&record, slot);
        return;
    case TOccasion::Load:
        RunPlan<TPlan<Fields, TOccasion::Load>::steps>(&record, slot);
        return;
    case TOccasion::EveryLoad:
        RunPlan<TPlan<Fields, TOccasion::EveryLoad>::steps>(&record, slot);
        return;
    case TOccasion::Basic:
        RunPlan<TPlan<Fields, TOccasion::Basic>::steps>(&record, slot);
        return;
    case TOccasion::Delete:
        RunPlan<TPlan<Fields, TOccasion::Delete>::steps>(&record, slot);
        return;
    case TOccasion::WholeLoad:
        RunPlan<TPlan<Fields, TOccasion::WholeLoad>::steps>(&record, slot);
        return;
    }
}

} // namespace varex::field_plan
