/*
 * Checks what the layout module does to the global tables: emptying them, giving new elements
 * their fixed values, and putting run state back after a load. ClearLayoutData is compared byte
 * for byte: the fixed tables are first filled with a pattern, and an Image built by offset tells
 * which bytes the call writes and which it leaves. ApplyLoadResets is driven by a list of rules,
 * each run once with the run state dropped and once with it kept. The last tests cover
 * designations, number ranges and symbol places. The tables outlive a test, so tests that fill
 * them also have to prepare or empty them.
 */
#include "data/layout_tables.h"
#include "data/layoutdefaults.h"
#include "data/varexallg.h"
#include "support/fixture_layout.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <string>
#include <vector>

using namespace varex;

namespace {

// Expected record bytes, built by offset: untouched bytes keep the fill pattern.
struct Image {
    std::vector<std::uint8_t> bytes;
    Image(std::size_t size, std::uint8_t fill) : bytes(size, fill) {}
    // Low byte first: 300 gives 2C 01, and -1 gives FF FF. The setters return the image so that
    // calls chain, and a later call overwrites an earlier one; the tests rely on this when they
    // zero a range and then set single words inside it. An offset past the record throws from at()
    // instead of growing the image.
    Image& i16(std::size_t off, int v) {
        bytes.at(off) = static_cast<std::uint8_t>(v & 0xFF);
        bytes.at(off + 1) = static_cast<std::uint8_t>((v >> 8) & 0xFF);
        return *this;
    }
    // The end offset is that of the last word, not of the last byte: i16s(14, 20, 50) sets four
    // words and so covers bytes 14 to 21.
    Image& i16s(std::size_t from, std::size_t to, int v) { // offsets from..to inclusive
        for (std::size_t o = from; o <= to; o += 2) {
            i16(o, v);
        }
        return *this;
    }
    // Two words, the low half first: 300 becomes 2C 01 00 00.
    Image& i32(std::size_t off, int v) {
        i16(off, v & 0xFFFF);
        return i16(off + 2, (v >> 16) & 0xFFFF);
    }
    Image& u8s(std::size_t from, std::size_t to, std::uint8_t v) {
        for (std::size_t o = from; o <= to; ++o) {
            bytes.at(o) = v;
        }
        return *this;
    }
    // A short string: the length byte and the characters; the rest stays.
    Image& str(std::size_t off, const std::string& s) {
        // An empty text writes a length byte of 0 and nothing else. The characters are copied
        // without the range check of at(), so the caller has to pick an offset where the text
        // fits.
        bytes.at(off) = static_cast<std::uint8_t>(s.size());
        std::memcpy(bytes.data() + off + 1, s.data(), s.size());
        return *this;
    }
};

// The copy has sizeof(T) bytes, so comparing it with an Image pins the record's size as well as
// its values: a record that grows fails its test. Padding is copied too, which is why the images
// keep the pattern there.
template <typename T> std::vector<std::uint8_t> BytesOf(const T& rec) {
    std::vector<std::uint8_t> v(sizeof(T));
    std::memcpy(v.data(), &rec, sizeof(T));
    return v;
}

// Writes raw bytes over Table::length slots, so it suits the tables of fixed length. The cast to
// void* keeps compilers from warning about memset on a class type.
template <typename Table> void Fill(Table& t, std::uint8_t pattern) {
    std::memset(static_cast<void*>(t.data()), pattern, sizeof(*t.data()) * Table::length);
}

// As a 16-bit word this is ABAB, which equals none of the defaults expected below, so a default
// that was not written cannot pass by chance.
constexpr std::uint8_t F = 0xAB; // fill pattern: bytes the reset must not write

class ClearLayoutDataTest : public ::testing::Test {
protected:
    // The pattern goes in before the one call under test, which also wipes whatever an earlier
    // test left in these globals. A table missing here would still show old values, and its golden
    // bytes would depend on the order of the tests.
    void SetUp() override {
        Fill(BlockTab, F);
        Fill(MelderTab, F);
        Fill(WeichenTab, F);
        Fill(StreckenTab, F);
        Fill(ZugTab, F);
        Fill(TrennTab, F);
        Fill(SchalterTab, F);
        std::memset(static_cast<void*>(&Stellpult), F, sizeof Stellpult);
        std::memset(static_cast<void*>(&ZugSpeicherPos), F, sizeof ZugSpeicherPos);
        ClearLayoutData();
    }
};

} // namespace

TEST_F(ClearLayoutDataTest, BlockSlotGoldenBytes) {
    Image e(134, F);
    // Zeroes words up to byte 101, then puts the slot's own number over the first one; swapped,
    // the number would be lost.
    e.i16s(0, 100, 0).i16(0, 17);
    e.i16(28, 1).i16(30, 1).i16(32, 10).i16(34, 10).i16(36, 100).i16(38, 10).i16(40, 10);
    e.i16(42, 100);
    for (int off : {50, 52, 56, 58, 60, 62, 82, 84}) {
        e.i16(off, -1);
    }
    // Each text takes its length byte and its characters: "10" at 102 fills 102 to 104, and 105
    // keeps the pattern.
    e.str(102, "10").str(106, "1").str(113, "1");
    e.u8s(120, 132, 0);
    EXPECT_EQ(BytesOf(BlockTab[17]), e.bytes);
    // 600 is the highest block (601 is refused further down), so the numbering reaches the end of
    // the table.
    EXPECT_EQ(BlockTab[600].Num, 600);
}

TEST_F(ClearLayoutDataTest, DetectorSlotGoldenBytes) {
    Image e(8, F);
    e.i16(0, 5).i16(2, 0).i16(4, 0).u8s(6, 6, 0);
    EXPECT_EQ(BytesOf(MelderTab[5]), e.bytes);
}

TEST_F(ClearLayoutDataTest, TurnoutSlotGoldenBytes) {
    Image e(98, F);
    e.i16s(0, 78, 0).i16(0, 7);
    e.i16(42, 1).i16(44, 1).i16(46, 50).i16(48, 50).i16(50, 1).i16(52, 20).i16(54, 60);
    e.i16(56, 60).i16(58, 50).i16(60, 50).i16(62, 1).i16(64, 20).i16(66, 60).i16(68, 60);
    e.i16(78, -1);
    e.u8s(80, 85, 0).str(86, "10").str(90, "7");
    EXPECT_EQ(BytesOf(WeichenTab[7]), e.bytes);
    // The name is the slot number as plain decimal text without leading zeros: "7" above, "256"
    // here.
    EXPECT_EQ(WeichenTab[256].Weiche.str(), "256");
}

TEST_F(ClearLayoutDataTest, LineSlotGoldenBytes) {
    Image e(104, F);
    // Unlike a block or turnout, a line has no slot number in its first word, which stays 0; the
    // number appears as the text "12" at 94.
    e.i16s(0, 22, 0).i16(10, 1).i16(12, 1).i16s(14, 20, 50);
    e.u8s(24, 24, 0).i16s(26, 88, 0).str(90, "10").str(94, "12");
    EXPECT_EQ(BytesOf(StreckenTab[12]), e.bytes);
}

TEST_F(ClearLayoutDataTest, TrainSlotGoldenBytes) {
    Image e(212, F);
    // Both texts are emptied by their length byte alone, so the old characters behind it stay in
    // the record.
    e.i16(0, 3).str(2, "").str(19, ""); // NrFplAlt (26) and pad 33 not written
    e.i16(34, 10).i16(36, 5).i16(38, 1).i16(40, 30).i16(42, 60).i16(44, 70).i16(46, 200);
    e.i16(48, 1200);
    // Bytes 50 to 61 are cleared first, then 51 to 53 are set to 1 on top.
    e.u8s(50, 61, 0).u8s(51, 53, 1); // bFstH (62), 63, 64 and pad 65 not written
    e.i16s(66, 98, 0);               // Len, preferred tracks, reserved words not written
    e.i16s(114, 122, -1).i16s(124, 202, 0).i32(204, 0).i32(208, 0);
    EXPECT_EQ(BytesOf(ZugTab[3]), e.bytes);
}

TEST_F(ClearLayoutDataTest, SeparationPointSlotGoldenBytes) {
    Image e(14, F);
    // These calls cover all 14 bytes, so no pattern is left in this record.
    e.i16s(0, 4, 0).i16(6, 1).i16(8, 10).i16(10, 10).i16(12, 0);
    EXPECT_EQ(BytesOf(TrennTab[4]), e.bytes);
}

TEST_F(ClearLayoutDataTest, SwitchSlotGoldenBytesAndSwitchZeroUntouched) {
    Image e(14, F);
    e.i16s(0, 8, 0).u8s(10, 12, 0);
    EXPECT_EQ(BytesOf(SchalterTab[2512]), e.bytes);
    // Slot 0 is skipped by the clearing, which is why FreshLayout below has to set that switch by
    // hand.
    EXPECT_EQ(BytesOf(SchalterTab[0]), Image(14, F).bytes);
}

TEST_F(ClearLayoutDataTest, SingleRecordsGoldenBytes) {
    Image pult(228, F);
    pult.i16s(0, 224, 0).u8s(226, 226, 0);
    EXPECT_EQ(BytesOf(Stellpult), pult.bytes);
    Image pos(16, F);
    pos.i32(0, 0).i32(4, 10).i32(8, 10).i32(12, 300);
    EXPECT_EQ(BytesOf(ZugSpeicherPos), pos.bytes);
}

// Growable tables keep both their elements and their separate count. The fixture has no TearDown,
// so the test empties SignalTab and AnzSignale itself; EXPECT does not stop a test, so this
// happens after a failed check too.
TEST_F(ClearLayoutDataTest, LeavesGrowableTablesAndCountsAlone) {
    SignalTab.SetLength(1);
    AnzSignale = 1;
    SignalTab[0].Status = 5;
    ClearLayoutData();
    EXPECT_EQ(SignalTab.Length(), 1);
    EXPECT_EQ(SignalTab[0].Status, 5);
    EXPECT_EQ(AnzSignale, 1);
    SignalTab.Clear();
    AnzSignale = 0;
}

// The second argument comes back as the element's own number: in Index for a level crossing,
// signal or other element, in Num for a route.
TEST(NewElements, FixedValuesOfNeu) {
    TvarexBahnUG u{};
    InitBahnUGNew(u, 3);
    EXPECT_EQ(u.Index, 3);
    EXPECT_EQ(u.km.str(), "1,00");
    EXPECT_EQ(u.Master, -1);
    EXPECT_EQ(u.LenB, 50);
    TvarexGleis g{};
    InitGleisNew(g, 2);
    EXPECT_EQ(g.Melder, 0);
    EXPECT_EQ(g.PosY1, 50);
    EXPECT_EQ(g.Len1B, 80);
    TvarexSignal s{};
    InitSignalNew(s, 9);
    EXPECT_EQ(s.Index, 9);
    EXPECT_EQ(s.Len, 30);
    EXPECT_EQ(s.VLink, -1);
    EXPECT_EQ(s.FstAuM, -1);
    EXPECT_EQ(s.Wert, 0);
    TvarexStrasse r{};
    InitStrasseNew(r, 4);
    EXPECT_EQ(r.Num, 4);
    EXPECT_EQ(r.StartS, -1);
    EXPECT_EQ(r.ZielS, -1);
    TvarexSonst o{};
    InitSonstNew(o, 1);
    EXPECT_EQ(o.Index, 1);
    EXPECT_EQ(o.PosY, 50);
}

// One layout with a run state, loaded with and without keeping it: each case names one rule.
namespace {
// The rule text is printed with a failure. The arrange step sets the state before the load reset,
// and check gets the same keep flag as ApplyLoadResets, so one case states both outcomes.
struct ResetCase {
    const char* rule;
    std::function<void()> arrange;
    std::function<void(bool keep)> check;
};

// Starts each case from empty tables. Fields that ClearLayoutData does not write, such as a
// train's Len, survive from case to case, so a case has to set those it checks. AnzSignale is not
// set back here either.
void FreshLayout() {
    ClearLayoutData();
    SignalTab.Clear();
    StrassenTab.Clear();
    BahnUGTab.Clear();
    GleisTab.Clear();
    SonstTab.Clear();
    // Both switches get the opposite of what a load leaves (0 off, 1000 on), so the last case
    // cannot pass without the reset doing its work.
    SchalterTab[0].bEin = 1;
    SchalterTab[1000].bEin = 0;
}
} // namespace

TEST(RunStateReset, TableOfRules) {
    const std::vector<ResetCase> cases = {
        {"block in use: occupancy and marks cleared, routes -1, long block shows its name",
         [] {
             auto& b = BlockTab[7];
             b.Index = 1;
             // 40 is the shortest length that shows the name: on reset ZugNr "99" becomes the
             // Gleis text "12", while the next case with 39 keeps its "77".
             b.Len = 40;
             b.Gleis = "12";
             b.ZugNr = "99";
             b.Zug = 3, b.Stat = 3, b.ZugRi = 1, b.FstStart = 2, b.VsM = 1, b.ZPark = 1;
         },
         [](bool keep) {
             auto& b = BlockTab[7];
             EXPECT_EQ(b.Zug, keep ? 3 : 0);
             EXPECT_EQ(b.Stat, keep ? 3 : 0);
             EXPECT_EQ(b.ZugRi, keep ? 1 : 0);
             EXPECT_EQ(b.FstStart, keep ? 2 : -1);
             EXPECT_EQ(b.VsM, keep ? 1 : 0);
             EXPECT_EQ(b.ZPark, keep ? 1 : 0);
             EXPECT_EQ(b.ZugNr.str(), keep ? "99" : "12");
         }},
        {"short block keeps its train-number text",
         [] {
             auto& b = BlockTab[8];
             b.Index = 2;
             b.Len = 39;
             b.ZugNr = "77";
         },
         [](bool) { EXPECT_EQ(BlockTab[8].ZugNr.str(), "77"); }},
        {"block not in use is not reset", [] { BlockTab[9].Stat = 1; },
         [](bool) { EXPECT_EQ(BlockTab[9].Stat, 1); }},
        {"turnout in use: Liegt 0 always, locks and marks reset",
         [] {
             auto& w = WeichenTab[12];
             w.Index = 1;
             w.Liegt = 1, w.Links = 1, w.VrMa = 2, w.Fst = 4, w.bSpM = 1;
         },
         [](bool keep) {
             auto& w = WeichenTab[12];
             // The one turnout field here that ignores keep: 1 becomes 0 in both runs.
             EXPECT_EQ(w.Liegt, 0);
             EXPECT_EQ(w.Links, keep ? 1 : 0);
             EXPECT_EQ(w.VrMa, keep ? 2 : 0);
             EXPECT_EQ(w.Fst, keep ? 4 : -1);
             EXPECT_EQ(w.bSpM, keep ? 1 : 0);
         }},
        {"line in use: direction state cleared",
         [] {
             StreckenTab[2].Index = 1;
             StreckenTab[2].VoRu = 2;
         },
         [](bool keep) { EXPECT_EQ(StreckenTab[2].VoRu, keep ? 2 : 0); }},
        {"train: off the layout, speeds at Min, queues emptied; bFstH, Pos, LaufFst kept",
         [] {
             auto& z = ZugTab[5];
             z.Name = "BR 01";
             z.Min = 150;
             z.Ort = 7, z.Vist = 800, z.Vsoll = 900, z.RiSoll = 1, z.Pos = 3, z.LaufFst = 6;
             z.bFstH = 1;
             z.Str[1] = 4;
             z.Block[2] = 9;
             z.Korr[20] = 2;
             z.Len = 120;
             z.SB1sig = 5;
         },
         [](bool keep) {
             auto& z = ZugTab[5];
             EXPECT_EQ(z.Ort, keep ? 7 : 0);
             // The speeds fall back to the train's own Min, 150, not to 0. VSollK is not arranged,
             // so with the run state kept it still has the 0 from FreshLayout.
             EXPECT_EQ(z.Vist, keep ? 800 : 150);
             EXPECT_EQ(z.Vsoll, keep ? 900 : 150);
             EXPECT_EQ(z.VSollK, keep ? 0 : 150);
             EXPECT_EQ(z.RiSoll, keep ? 1 : 0);
             // One entry stands for each array. An emptied Str entry is -1, while Block and Korr
             // entries become 0.
             EXPECT_EQ(z.Str[1], keep ? 4 : -1);
             EXPECT_EQ(z.Block[2], keep ? 9 : 0);
             EXPECT_EQ(z.Korr[20], keep ? 2 : 0);
             EXPECT_EQ(z.Pos, 3);
             EXPECT_EQ(z.LaufFst, 6);
             EXPECT_EQ(z.bFstH, 1);
             EXPECT_EQ(z.Len, 120);
             EXPECT_EQ(z.SB1sig, 5);
         }},
        {"shunting train gets Min as target speed on every load",
         [] {
             auto& z = ZugTab[6];
             z.bRng = 1;
             z.Min = 300;
             z.Vsoll = 700;
         },
         [](bool keep) {
             // With bRng set, 700 drops to 300 even when the run state is kept; the train of the
             // case before, without it, keeps its 900.
             EXPECT_EQ(ZugTab[6].Vsoll, 300);
             EXPECT_EQ(ZugTab[6].bRng, keep ? 1 : 0);
         }},
        {"signal: Index and Marke always; substitute states to 1; SB counted only on reset",
         [] {
             SignalTab.SetLength(2);
             AnzSignale = 2;
             auto& s = SignalTab[1];
             s.Index = 42;
             s.Marke = 1, s.Zs1M = 2, s.Zs7M = 0, s.Wert = 3, s.FstZiel = 1, s.SpM = 1;
             s.Auto = 2;
         },
         [](bool keep) {
             auto& s = SignalTab[1];
             // The stored 42 is replaced by the signal's position in the table, 1, in both runs.
             EXPECT_EQ(s.Index, 1);
             EXPECT_EQ(s.Marke, 0);
             // Only a state that is set goes to 1: Zs1M falls from 2 to 1, while Zs7M stays at 0.
             EXPECT_EQ(s.Zs1M, keep ? 2 : 1);
             EXPECT_EQ(s.Zs7M, 0);
             EXPECT_EQ(s.Wert, keep ? 3 : 0);
             EXPECT_EQ(s.FstZiel, keep ? 1 : -1);
             EXPECT_EQ(s.SpM, keep ? 1 : 0);
             EXPECT_EQ(s.Auto, 2);
             EXPECT_EQ(SBZaehler, keep ? 0 : 1);
         }},
        {"route: set flag and owner cleared, element passage states kept",
         [] {
             StrassenTab.SetLength(1);
             auto& r = StrassenTab[0];
             r.Aktiv = 1, r.Zug = 3;
             r.Elemente[0].Bes = 2;
         },
         [](bool keep) {
             EXPECT_EQ(StrassenTab[0].Aktiv, keep ? 1 : 0);
             EXPECT_EQ(StrassenTab[0].Zug, keep ? 3 : 0);
             EXPECT_EQ(StrassenTab[0].Elemente[0].Bes, 2);
         }},
        {"level crossing, track, other element: position as Index, states cleared",
         [] {
             BahnUGTab.SetLength(1);
             BahnUGTab[0].Index = 9, BahnUGTab[0].Sicher = 4, BahnUGTab[0].Status = 2;
             GleisTab.SetLength(2);
             GleisTab[1].Index = 0, GleisTab[1].Status = 1, GleisTab[1].VsM = 1;
             SonstTab.SetLength(3);
             SonstTab[2].Index = 0;
         },
         [](bool keep) {
             // Index is rewritten from the position in both runs: 9 becomes 0 here, and the 0 in
             // the track and the other element becomes 1 and 2.
             EXPECT_EQ(BahnUGTab[0].Index, 0);
             EXPECT_EQ(BahnUGTab[0].Sicher, keep ? 4 : 0);
             EXPECT_EQ(BahnUGTab[0].Status, keep ? 2 : 0);
             EXPECT_EQ(GleisTab[1].Index, 1);
             EXPECT_EQ(GleisTab[1].Status, keep ? 1 : 0);
             EXPECT_EQ(GleisTab[1].VsM, keep ? 1 : 0);
             EXPECT_EQ(SonstTab[2].Index, 2);
         }},
        {"separation points up to the first free slot: 1 without change, 2 with",
         [] {
             TrennTab[1].VBlock = 1, TrennTab[1].Typ = 0;
             TrennTab[2].VBlock = 2, TrennTab[2].Typ = 2;
             TrennTab[4].VBlock = 4, TrennTab[4].Typ = 1; // behind the free slot 3
         },
         [](bool keep) {
             // The walk starts at slot 1 and ends at slot 3, whose VBlock is 0. Typ 0 gives Status
             // 1 and Typ 2 gives Status 2; slot 4 is filled but never reached, so its Status stays
             // 0.
             EXPECT_EQ(TrennTab[1].Status, keep ? 0 : 1);
             EXPECT_EQ(TrennTab[2].Status, keep ? 0 : 2);
             EXPECT_EQ(TrennTab[4].Status, 0);
         }},
        {"switch 0 off and switch 1000 on after every load", [] {},
         [](bool) {
             EXPECT_EQ(SchalterTab[0].bEin, 0);
             EXPECT_EQ(SchalterTab[1000].bEin, 1);
         }},
    };
    for (bool keep : {false, true}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.rule) + (keep ? " (run state kept)" : " (reset)"));
            FreshLayout();
            c.arrange();
            ApplyLoadResets(keep);
            c.check(keep);
        }
    }
    // Leaves empty tables for the next test; the signal case left AnzSignale at 2, and FreshLayout
    // does not touch it.
    FreshLayout();
    AnzSignale = 0;
}

// Every table's designation as its row gives it: area, kind letter and name (a signal's area
// and name, a line's and a route's name, an other element's key text).
TEST(Designations, AreaKindLetterAndName) {
    test::EmptyLayout();
    BlockTab[3].Bereich = "30";
    BlockTab[3].Gleis = "1";
    WeichenTab[4].Bereich = "12";
    // The record holds the single byte E4, and the designation gives the same letter as the two
    // UTF-8 bytes C3 A4.
    WeichenTab[4].Weiche = "\xE4"; // Windows-1252 a-umlaut
    StreckenTab[2].Bez = "A-B";
    TvarexSignal& s = SignalTab.Append();
    s.Bereich = "20";
    s.Bez = "A";
    StrassenTab.Append().Kennung = "10N1.20N1";
    SonstTab.Append().KeyText = "EK1";
    TvarexBahnUG& u = BahnUGTab.Append();
    u.Bereich = "10";
    u.Bez = "3";
    TvarexGleis& g = GleisTab.Append();
    g.Bereich = "10";
    g.Bez = "7";
    EXPECT_EQ(Designation(TLayoutTable::Bloecke, 3), "30B1");
    EXPECT_EQ(Designation(TLayoutTable::Weichen, 4), "12W\xC3\xA4");
    EXPECT_EQ(Designation(TLayoutTable::Strecken, 2), "A-B");
    EXPECT_EQ(Designation(TLayoutTable::Signale, 0), "20A");
    EXPECT_EQ(Designation(TLayoutTable::Strassen, 0), "10N1.20N1");
    EXPECT_EQ(Designation(TLayoutTable::Sonstige, 0), "EK1");
    EXPECT_EQ(Designation(TLayoutTable::BahnUG, 0), "10U3");
    EXPECT_EQ(Designation(TLayoutTable::Gleise, 0), "10G7");
    // Detectors have no designation, so the result is an empty text, not an error.
    EXPECT_EQ(Designation(TLayoutTable::Melder, 1), "");
    test::EmptyLayout();
}

TEST(Designations, AreasAndRanges) {
    EXPECT_TRUE(IsValidBereich("10"));
    EXPECT_TRUE(IsValidBereich("99"));
    EXPECT_FALSE(IsValidBereich("9"));
    EXPECT_FALSE(IsValidBereich("100"));
    EXPECT_FALSE(IsValidBereich("AB"));
    EXPECT_TRUE(IsPaternosterBlock(456));
    EXPECT_FALSE(IsPaternosterBlock(455));
    EXPECT_TRUE(IsPaternosterBlock(600));
    // Each number is padded to four digits, 0012 and 0345, so keys order by the first number and
    // then the second: 120345 is below 130001. A number of five digits would break this, hence the
    // RangeError for 10000.
    EXPECT_EQ(TasterPaarKey(12, 345), "00120345");
    EXPECT_LT(std::stoi(TasterPaarKey(12, 345)), std::stoi(TasterPaarKey(13, 1)));
    EXPECT_THROW(TasterPaarKey(10000, 1), RangeError);
    EXPECT_THROW(BlockInUse(601), RangeError);
    EXPECT_THROW(SchalterDefined(2513), RangeError);
}

// "In use" and "has symbols" are two questions: a block, turnout or line with a negative Index
// (a file may hold one) is in use but has no symbol slot; one with Index above 0 has its symbols
// at Index - 1; a growable table's elements at their own index while counted.
TEST(SymbolPlaces, InUseIsNotHavingSymbols) {
    test::EmptyLayout();
    BlockTab[3].Index = -2;
    BlockTab[4].Index = 2;
    WeichenTab[5].Index = -1;
    StreckenTab[6].Index = 1;
    SignalTab.Append();
    // The count is kept apart from the table's length, and an element has its symbols only while
    // it is counted; signal 1 below is outside it.
    AnzSignale = 1;
    EXPECT_TRUE(BlockInUse(3));
    EXPECT_FALSE(HasSymbol(TLayoutTable::Bloecke, 3));
    EXPECT_EQ(SymbolPlace(TLayoutTable::Bloecke, 4), 1);
    EXPECT_FALSE(HasSymbol(TLayoutTable::Bloecke, 5)) << "not in use";
    EXPECT_TRUE(WeicheInUse(5));
    EXPECT_FALSE(HasSymbol(TLayoutTable::Weichen, 5));
    EXPECT_EQ(SymbolPlace(TLayoutTable::Strecken, 6), 0);
    EXPECT_EQ(SymbolPlace(TLayoutTable::Signale, 0), 0);
    EXPECT_FALSE(Table(TLayoutTable::Signale).HasSymbol(1));
    EXPECT_FALSE(Table(TLayoutTable::Bloecke).HasSymbol(601)) << "outside: none";
    // The free function refuses a number outside the table, while the row's own HasSymbol just
    // above answers false for the same 601.
    EXPECT_THROW(HasSymbol(TLayoutTable::Bloecke, 601), RangeError);
    test::EmptyLayout();
}
