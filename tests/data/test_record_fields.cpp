// The field names of the records name every byte by the field that holds it. The lists are made
// from the records (offsetof, sizeof) and the compiler refuses a list that misses or repeats a
// field (record_fields.cpp); here the rule itself is held to lists with a field left out, one
// twice, one too short at the end, and the names the self-check's reports give, byte by byte.
#include "data/record_fields.h"
#include "data/varexallg.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <vector>

namespace varex {
namespace {

struct Sample {
    std::int16_t a;
    std::int16_t b;
    CheckedArray<std::int16_t, 1, 3> c;
    std::uint8_t d;
    std::uint8_t pad;
};

TEST(RecordFields, TheRuleRefusesAListThatMissesOrRepeatsAField) {
    const TRecordField whole[] = {
        {0, "a", 2}, {2, "b", 2}, {4, "c", 6, 2, 1}, {10, "d", 1}, {11, "pad", 1}};
    EXPECT_TRUE(NamesEveryByte(whole, sizeof(Sample)));
    struct Case {
        const char* name;
        std::vector<TRecordField> fields;
    };
    const Case cases[] = {
        {"a field left out", {{0, "a", 2}, {4, "c", 6, 2, 1}, {10, "d", 1}, {11, "pad", 1}}},
        {"a field twice",
         {{0, "a", 2}, {2, "b", 2}, {2, "b", 2}, {4, "c", 6, 2, 1}, {10, "d", 1}, {11, "pad", 1}}},
        {"the last field left out", {{0, "a", 2}, {2, "b", 2}, {4, "c", 6, 2, 1}, {10, "d", 1}}},
        {"a field too long", {{0, "a", 4}, {2, "b", 2}, {4, "c", 6, 2, 1}, {10, "d", 1}}},
        {"an array's entries not filling it",
         {{0, "a", 2}, {2, "b", 2}, {4, "c", 6, 4, 1}, {10, "d", 1}, {11, "pad", 1}}},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(NamesEveryByte(c.fields, sizeof(Sample))) << c.name;
    }
}

// Every byte of every named record is named by the field it lies in.
template <typename T> void ExpectEveryByteNamed(const char* record) {
    SCOPED_TRACE(record);
    const auto fields = RecordFields<T>();
    ASSERT_FALSE(fields.empty());
    EXPECT_TRUE(NamesEveryByte(fields, sizeof(T)));
    for (const TRecordField& f : fields) {
        for (std::size_t at = f.offset; at < f.offset + f.size; ++at) {
            const std::string name = FieldNameAt(fields, at);
            EXPECT_EQ(name.substr(0, std::string(f.name).size()), f.name) << "byte " << at;
        }
    }
}

TEST(RecordFields, EveryByteOfEveryRecordIsNamed) {
    ExpectEveryByteNamed<TvarexBlock>("TvarexBlock");
    ExpectEveryByteNamed<TvarexMelder>("TvarexMelder");
    ExpectEveryByteNamed<TvarexWeiche>("TvarexWeiche");
    ExpectEveryByteNamed<TvarexStrecke>("TvarexStrecke");
    ExpectEveryByteNamed<TvarexZug>("TvarexZug");
    ExpectEveryByteNamed<TvarexSignal>("TvarexSignal");
    ExpectEveryByteNamed<TvarexFstElement>("TvarexFstElement");
    ExpectEveryByteNamed<TvarexStrasse>("TvarexStrasse");
    ExpectEveryByteNamed<TvarexSonst>("TvarexSonst");
    ExpectEveryByteNamed<TvarexBahnUG>("TvarexBahnUG");
    ExpectEveryByteNamed<TvarexGleis>("TvarexGleis");
    ExpectEveryByteNamed<TvarexTrenn>("TvarexTrenn");
    ExpectEveryByteNamed<TvarexSchalter>("TvarexSchalter");
}

TEST(RecordFields, NamesTheFieldOfAByte) {
    const struct {
        std::span<const TRecordField> fields;
        std::size_t offset;
        const char* name;
    } cases[] = {
        {RecordFields<TvarexBlock>(), offsetof(TvarexBlock, Stat), "Stat"},
        {RecordFields<TvarexBlock>(), offsetof(TvarexBlock, Stat) + 1, "Stat"},
        {RecordFields<TvarexBlock>(), offsetof(TvarexBlock, ZugNr) + 3, "ZugNr"},
        {RecordFields<TvarexBlock>(), sizeof(TvarexBlock) - 1, "Pad133"},
        {RecordFields<TvarexZug>(), offsetof(TvarexZug, Block) + 2 * 4 + 1, "Block[5]"},
        {RecordFields<TvarexStrasse>(), offsetof(TvarexStrasse, Elemente) + 6 * 3 + 4,
         "Elemente[3].Bes"},
        {RecordFields<TvarexStrasse>(), offsetof(TvarexStrasse, Weiche) + 6 * 2, "Weiche[2]"},
        {RecordFields<TvarexSchalter>(), offsetof(TvarexSchalter, bEin), "bEin"},
        {{}, 3, "byte 3"}, // a record without names
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FieldNameAt(c.fields, c.offset), c.name);
    }
}

} // namespace
} // namespace varex
