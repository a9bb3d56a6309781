/*
 * Pins down the rules of the checked base types: fixed-capacity strings, bounds-checked arrays,
 * growable tables and narrowing conversions. Bad indexes, lengths and values must end in
 * RangeError. The table types also count accesses that could change them, so a reader can compare
 * a remembered count with the current one to notice possible changes. The tests share no state and
 * can run in any order.
 */
#include "platform/checked.h"
#include "platform/pstring.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <utility>
#include <vector>

using namespace varex;

TEST(PString, AssignKeepsTailBytes) {
    PString<6> s;
    // Fills the object as raw memory, so the length byte must come first with the six characters
    // directly behind it. The literal is split because \x would otherwise take the letters A to F
    // as further hex digits.
    std::memcpy(&s,
                "\x06"
                "ABCDEF",
                7);
    s = "xy";
    EXPECT_EQ(s.len, 2);
    EXPECT_EQ(s.str(), "xy");
    EXPECT_EQ(std::string(s.chars, 6), "xyCDEF"); // the bytes behind the text stay
    s = "1234567890";                             // cut to the capacity
    EXPECT_EQ(s.str(), "123456");
    s.len = 200; // a damaged length byte reads as the capacity
    EXPECT_EQ(s.size(), 6u);
}

TEST(CheckedArray, RangeErrorBeforeAccess) {
    CheckedArray<int, 1, 600> a;
    a[1] = 5;
    a[600] = 7;
    EXPECT_EQ(a[1], 5);
    EXPECT_THROW(a[0], RangeError);
    EXPECT_THROW(a[601], RangeError);
    EXPECT_THROW(a[-1], RangeError);
    try {
        a[0];
        FAIL() << "no range error";
    } catch (const RangeError& e) {
        EXPECT_STREQ(e.what(), "Fehler bei Bereichsprüfung");
    }
}

TEST(GrowTable, IndexCheckedAgainstLength) {
    GrowTable<int> t;
    EXPECT_THROW(t[0], RangeError);
    t.SetLength(3);
    EXPECT_EQ(t[2], 0);
    EXPECT_THROW(t[3], RangeError);
    t[0] = 1;
    t[1] = 2;
    t[2] = 3;
    // Removing index 1 from {1, 2, 3} closes the gap and leaves {1, 3}, so index 1 now reads 3.
    t.Remove(1);
    EXPECT_EQ(t.Length(), 2);
    EXPECT_EQ(t[1], 3);
    EXPECT_THROW(t.SetLength(32768), RangeError);
    EXPECT_THROW(t.SetLength(-1), RangeError);
    EXPECT_EQ(t.Length(), 2);
}

// Every access that can change a table counts; reading through the const table does not.
TEST(GrowTable, WriteGenerationCountsWhatCanChangeTheTable) {
    GrowTable<int> t;
    std::uint64_t seen = t.Generation();
    // Each call also takes the current generation as the new reference, so every step is judged on
    // its own.
    auto changed = [&t, &seen] {
        const bool c = t.Generation() != seen;
        seen = t.Generation();
        return c;
    };
    const GrowTable<int>& reader = t;
    // The order matters: SetLength(4) must run first because later steps touch elements. Clear
    // meets an already empty table and must still count.
    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"SetLength", [&] { t.SetLength(4); }},
        {"element", [&] { t[1] = 5; }},
        {"Append", [&] { t.Append(7); }},
        {"data", [&] { t.data()[0] = 1; }},
        {"begin", [&] { *t.begin() = 2; }},
        {"Remove", [&] { t.Remove(0); }},
        {"assigned", [&] { t = GrowTable<int>(); }},
        {"Clear", [&] { t.Clear(); }},
    };
    for (const auto& [name, step] : steps) {
        step();
        EXPECT_TRUE(changed()) << name;
    }
    t.SetLength(2);
    // Called only to absorb the SetLength above, so that the check below sees the reads alone.
    changed();
    (void)reader[1];
    (void)reader.data();
    for (int v : reader) {
        (void)v;
    }
    (void)reader.Length();
    EXPECT_FALSE(changed());
    const GrowTable<int> copy = t; // a copy starts where its source stands
    EXPECT_EQ(copy.Generation(), t.Generation());
}

TEST(MarkedArray, CountsWhatCanChangeAnElement) {
    struct Rec {
        int a = 0;
        int b = 0;
    };
    MarkedArray<Rec, 1, 3> t;
    const MarkedArray<Rec, 1, 3>& reader = t;
    t[2].a = 5;
    EXPECT_EQ(t.Writes(2), 1u);
    EXPECT_EQ(reader[2].a, 5); // reading through the const table counts nothing
    EXPECT_EQ(t.Writes(2), 1u);
    SetIfDifferent(t, 2, &Rec::a, 5); // the same value: the element is not opened
    EXPECT_EQ(t.Writes(2), 1u);
    SetIfDifferent(t, 2, &Rec::b, 7);
    EXPECT_EQ(reader[2].b, 7);
    EXPECT_EQ(t.Writes(2), 2u);
    // Opening element 2 raises its own count only; the count for the whole array moves when data()
    // hands out all elements.
    EXPECT_EQ(t.Writes(1) + t.Writes(3) + t.AllWrites(), 0u);
    EXPECT_THROW(SetIfDifferent(t, 4, &Rec::a, 1), RangeError);
    EXPECT_THROW((void)t.Writes(0), RangeError);
    (void)t.data();
    EXPECT_EQ(t.AllWrites(), 1u);
}

// A kept count is never 0 ("nothing read"), also for the largest count.
TEST(MarkedArray, KeptWritesLeaveZeroFree) {
    EXPECT_EQ(KeptWrites(0), 1u);
    EXPECT_EQ(KeptWrites(41), 42u);
    // The kept value is the count plus one, which would wrap to 0 here, so 1 is used instead.
    EXPECT_EQ(KeptWrites(std::numeric_limits<std::uint32_t>::max()), 1u);
}

TEST(Narrow, Checked) {
    EXPECT_EQ(ToInt16(32767), 32767);
    EXPECT_EQ(ToInt16(-32768), -32768);
    EXPECT_THROW(ToInt16(32768), RangeError);
    EXPECT_EQ(ToByte(255), 255);
    EXPECT_THROW(ToByte(256), RangeError);
    EXPECT_THROW(ToByte(-1), RangeError);
}
