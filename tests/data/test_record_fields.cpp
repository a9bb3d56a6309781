// The field names of the records name every byte by the field that holds it. The lists are made
// from the records (offsetof, sizeof) and the compiler refuses a list that misses or repeats a
// field (record_fields.cpp); here the rule itself is held to lists with a field left out, one
// twice, one too short at the end, and the names the self-check's reports give, byte by byte.
#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/gleis_tab.h"
#include "data/melder_tab.h"
#include "data/record_fields.h"
#include "data/schalter_tab.h"
#include "data/signal_tab.h"
#include "data/sonst_tab.h"
#include "data/strassen_tab.h"
#include "data/strecken_tab.h"
#include "data/trenn_tab.h"
#include "data/weichen_tab.h"
#include "data/zug_tab.h"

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

// A table that misses or repeats a field is refused with a text that names the record and the
// rows around the fault (the compiler shows it: VAREX_CHECK_FIELDS).
TEST(RecordFields, TheRuleRefusesAListThatMissesOrRepeatsAField) {
    const TRecordField whole[] = {
        {0, "a", 2}, {2, "b", 2}, {4, "c", 6, 2, 1}, {10, "d", 1}, {11, "pad", 1}};
    EXPECT_TRUE(NamesEveryByte(whole, sizeof(Sample)));
    EXPECT_TRUE(BytesFault("Sample", whole, sizeof(Sample)).None());
    struct Case {
        const char* name;
        std::vector<TRecordField> fields;
        const char* fault;
    };
    const Case cases[] = {
        {"a field left out",
         {{0, "a", 2}, {4, "c", 6, 2, 1}, {10, "d", 1}, {11, "pad", 1}},
         "Sample: bytes 2 to 3 have no row (after a, before c)"},
        {"the first field left out",
         {{2, "b", 2}, {4, "c", 6, 2, 1}, {10, "d", 1}, {11, "pad", 1}},
         "Sample: bytes 0 to 1 have no row (before b)"},
        {"a field twice",
         {{0, "a", 2}, {2, "b", 2}, {2, "b", 2}, {4, "c", 6, 2, 1}, {10, "d", 1}, {11, "pad", 1}},
         "Sample: the row b begins at byte 2, within the row b before it"},
        {"the last field left out",
         {{0, "a", 2}, {2, "b", 2}, {4, "c", 6, 2, 1}, {10, "d", 1}},
         "Sample: bytes 11 to 11 have no row (after d)"},
        {"a field too long",
         {{0, "a", 4}, {2, "b", 2}, {4, "c", 6, 2, 1}, {10, "d", 1}},
         "Sample: the row b begins at byte 2, within the row a before it"},
        {"a row past the end",
         {{0, "a", 2}, {2, "b", 2}, {4, "c", 6, 2, 1}, {10, "d", 1}, {11, "pad", 2}},
         "Sample: the rows run to byte 12, past the record's 12 bytes"},
        {"an array's entries not filling it",
         {{0, "a", 2}, {2, "b", 2}, {4, "c", 6, 4, 1}, {10, "d", 1}, {11, "pad", 1}},
         "Sample.c: its entries do not fill its bytes"},
    };
    for (const Case& c : cases) {
        EXPECT_FALSE(NamesEveryByte(c.fields, sizeof(Sample))) << c.name;
        EXPECT_EQ(BytesFault("Sample", c.fields, sizeof(Sample)).View(), c.fault) << c.name;
    }
}

// A row that says what only a reference has (a line of a report, a test, a check in the range of
// its kind) and not what it refers to is refused, named; so is a row whose values do not fill
// it, and an array of records without the rows of its entries. Worked out as the compiler does.
bool NoCheck(const Sample& s) {
    return s.a != 0;
}
struct Entry2 {
    std::int16_t x;
};
struct WithEntries {
    CheckedArray<Entry2, 0, 1> e;
};
constexpr TRecordField kEntry2[] = {VAREX_RECORD_FIELD(Entry2, x).Users("x in ")};
#define F(m) VAREX_RECORD_FIELD(Sample, m)
constexpr TTableFault FaultWithFirstRow(TRecordField first) {
    const TRecordField rows[] = {first, F(b), VAREX_RECORD_ARRAY(Sample, c), F(d),
                                 VAREX_RECORD_PAD(Sample, pad)};
    return TableFault("Sample", rows, sizeof(Sample));
}
constexpr const char* kNoRefers = "Sample.a: lines of a reference (Links, Users, DeleteLine, "
                                  "Checked, When, Numbers, UsersLine) without what it refers to "
                                  "(Refers)";
TEST(RecordFields, ARowThatLeavesOutWhatItRefersToIsNamed) {
    struct Case {
        const char* name;
        TTableFault fault;
        const char* text;
    };
    TRecordField bytes = F(a);
    bytes.unit = 4;
    constexpr TRecordField kArray[] = {VAREX_RECORD_ARRAY(WithEntries, e)};
    constexpr TRecordField kEntries[] = {VAREX_RECORD_ARRAY(WithEntries, e).Entries(kEntry2)};
    const Case cases[] = {
        {"users", FaultWithFirstRow(F(a).Default(0).Users("a in ")), kNoRefers},
        {"links", FaultWithFirstRow(F(a).Links("Probe ")), kNoRefers},
        {"the delete's line", FaultWithFirstRow(F(a).DeleteLine("Probe ", " a")), kNoRefers},
        {"checked in its kind's range", FaultWithFirstRow(F(a).Checked(" a")), kNoRefers},
        {"a test", FaultWithFirstRow(F(a).When<NoCheck>()), kNoRefers},
        {"checked in a range of its own", FaultWithFirstRow(F(a).Checked(TCheckRange::Led, " a")),
         ""},
        {"with what it refers to", FaultWithFirstRow(F(a).Refers(TRefKind::Led).Users("a in ")),
         ""},
        {"values not filling it", FaultWithFirstRow(bytes),
         "Sample.a: its values do not fill its bytes"},
        {"entries without rows", TableFault("WithEntries", kArray, sizeof(WithEntries)),
         "WithEntries.e: an array of records without the rows of its entries (Entries)"},
        {"an entry's row", TableFault("WithEntries", kEntries, sizeof(WithEntries)),
         "WithEntries.e[].x: lines of a reference (Links, Users, DeleteLine, Checked, When, "
         "Numbers, UsersLine) without what it refers to (Refers)"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.fault.View(), c.text) << c.name;
    }
    // The compiler works the faults out: the check of a table is a constant.
    static_assert(!FaultWithFirstRow(F(a).Users("a in ")).None());
    static_assert(FaultWithFirstRow(F(a)).None());
}
#undef F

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
