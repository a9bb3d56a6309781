// The work on one record by its field table (field_rules.h), on a record of the test's own: the
// values of each occasion, the references with their lines and order, lowering them, the list
// cells, the converter's cleaning, the consistency check. The last test shows what adding a field
// is: one row, which every consumer then follows.
#include "data/field_checks.h"
#include "data/field_rules.h"
#include "data/layout_record.h"
#include "data/record_fields.h"
#include "support/fixture_layout.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

namespace varex {
namespace {

struct TProbeEntry {
    std::int16_t Num;
    PString<1> Typ;
};
static_assert(sizeof(TProbeEntry) == 4);

struct TProbe {
    std::int16_t Num;
    std::int16_t Block;
    std::int16_t Signal;
    PString<3> Name;
    std::uint8_t Flag;
    std::uint8_t Pad11;
    CheckedArray<std::int16_t, 1, 3> Leds;
    CheckedArray<TProbeEntry, 0, 2> Items;
    std::int16_t Status;
};
static_assert(sizeof(TProbe) == 32);

TRefKind KindOfProbeEntry(const TProbeEntry& e) {
    return e.Typ == "S" ? TRefKind::Signal : TRefKind::None;
}
bool EntryEnds(const TProbeEntry& e) {
    return e.Num < 0;
}
bool LedEnds(const std::int16_t& led) {
    return led == 0;
}
void StatusOfFlag(TProbe& p) {
    p.Status = p.Flag != 0 ? 7 : 8;
}
std::string EntryText(const TProbeEntry& e) {
    return std::to_string(e.Num) + e.Typ.str();
}

constexpr TRecordField kProbeEntry[] = {
    VAREX_RECORD_FIELD(TProbeEntry, Num)
        .RefersBy<KindOfProbeEntry>(Kinds(TRefKind::Signal))
        .Links("Probe ", " im Eintrag", 1),
    VAREX_RECORD_FIELD(TProbeEntry, Typ),
};

#define F(m) VAREX_RECORD_FIELD(TProbe, m)
constexpr TRecordField kBlockRow =
    F(Block).Default(0).Load(0).Refers(TRefKind::Block).Links("Probe ", " Block").List(3, "Blk");
constexpr TRecordField kPlainBlockRow = F(Block);

template <const TRecordField& BlockRow> struct ProbeTable {
    static constexpr TRecordField rows[] = {
        F(Num).Default(kSlotNumber).List(1, "Nr"),
        BlockRow,
        F(Signal)
            .Default(-1)
            .Load(-1)
            .Basic(-1)
            .Refers(TRefKind::Signal)
            .Links("Probe ", " Signal", 2)
            .List(103, "Sig"),
        F(Name).Default("ab").OnDelete().List(2, "Name"),
        F(Flag).Default(1).Basic(0).OnDelete().ListFlag(5, "F"),
        VAREX_RECORD_PAD(TProbe, Pad11),
        VAREX_RECORD_ARRAY(TProbe, Leds)
            .Default(0)
            .Refers(TRefKind::Led)
            .Users(EntryLine("Led ", " der Probe"))
            .EndsAt<LedEnds>()
            .ListEntries(201),
        VAREX_RECORD_ARRAY(TProbe, Items)
            .Entries(kProbeEntry)
            .EndsAt<EntryEnds>()
            .ListEntries<EntryText>(301),
        F(Status).Default(0).Load<StatusOfFlag>().EveryLoad(3),
    };
};
#undef F

constexpr std::span<const TRecordField> kProbe = ProbeTable<kBlockRow>::rows;
constexpr std::span<const TRecordField> kProbeWithoutBlockRow = ProbeTable<kPlainBlockRow>::rows;
VAREX_CHECK_FIELDS(ProbeTable<kBlockRow>::rows, TProbe);

// A rule, a test or a check is a function of the row's own record: one of another record's type
// does not compile (the rows are typed by their record).
struct TOtherRecord {
    std::int16_t Num;
};
void OtherRule(TOtherRecord& r) {
    r.Num = 0;
}
bool OtherTest(const TOtherRecord& r) {
    return r.Num != 0;
}
void OtherCheck(const TOtherRecord&, int, TCheckOut&) {}
void ProbeCheck(const TProbe&, int, TCheckOut&) {}
bool ProbeFlagged(const TProbe& p) {
    return p.Flag != 0;
}
using TProbeRow = TRow<TProbe, std::int16_t>;
template <auto Fn>
concept LoadRule = requires(TProbeRow row) {
    row.template Load<Fn>();
};
template <auto Fn>
concept CheckTest = requires(TProbeRow row) {
    row.template CheckedWhen<Fn>();
};
template <auto Fn>
concept OwnCheck = requires(TProbeRow row) {
    row.template CheckedBy<Fn>();
};
static_assert(LoadRule<StatusOfFlag> && !LoadRule<OtherRule>);
static_assert(CheckTest<ProbeFlagged> && !CheckTest<OtherTest> && OwnCheck<ProbeCheck> &&
              !OwnCheck<OtherCheck>);

TProbe Noise() {
    TProbe p;
    std::memset(static_cast<void*>(&p), 0x55, sizeof p);
    return p;
}

TEST(FieldRules, DefaultsWriteEveryFieldThatHasOneAndLeaveTheRest) {
    TProbe p = Noise();
    ApplyFields(kProbe, &p, TOccasion::Default, 9);
    EXPECT_EQ(p.Num, 9);
    EXPECT_EQ(p.Block, 0);
    EXPECT_EQ(p.Signal, -1);
    EXPECT_EQ(p.Name.view(), "ab");
    EXPECT_EQ(p.Name.chars[2], 0x55); // a text is assigned: the bytes behind it stay
    EXPECT_EQ(p.Flag, 1);
    EXPECT_EQ(p.Pad11, 0x55);
    for (std::int16_t led : p.Leds) {
        EXPECT_EQ(led, 0);
    }
    EXPECT_EQ(p.Items[1].Num, 0x5555); // no default in the entries' rows
    EXPECT_EQ(p.Status, 0);
}

TEST(FieldRules, EachOccasionWritesItsOwnValues) {
    struct Case {
        TOccasion occasion;
        std::int16_t block, signal, status;
        std::uint8_t flag;
        const char* name;
    };
    const Case cases[] = {
        {TOccasion::Load, 0, -1, 7, 0x55, "UUU"}, // the rule reads the record: Flag set
        {TOccasion::EveryLoad, 0x5555, 0x5555, 3, 0x55, "UUU"},
        {TOccasion::Basic, 0x5555, -1, 0x5555, 0, "UUU"},
        {TOccasion::Delete, 0x5555, 0x5555, 0x5555, 1, "ab"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.occasion));
        TProbe p = Noise();
        p.Name = "UUU";
        ApplyFields(kProbe, &p, c.occasion, 4);
        EXPECT_EQ(p.Block, c.block);
        EXPECT_EQ(p.Signal, c.signal);
        EXPECT_EQ(p.Status, c.status);
        EXPECT_EQ(p.Flag, c.flag);
        EXPECT_EQ(p.Name.view(), c.name);
        EXPECT_EQ(p.Num, 0x5555); // the slot number is a default only
    }
}

TProbe Referring() {
    TProbe p{};
    p.Block = 6;
    p.Signal = 6;
    p.Leds[1] = 6;
    p.Leds[2] = 0; // ends the LED list
    p.Leds[3] = 6;
    p.Items[0] = {6, {}};
    p.Items[0].Typ = "S";
    p.Items[1] = {-1, {}}; // ends the list
    p.Items[2] = {6, {}};
    p.Items[2].Typ = "S";
    return p;
}

std::vector<std::string> Lines(std::span<const TRecordField> fields, TRefKinds kinds,
                               TReport report, const TProbe& p, bool wholeList) {
    std::vector<std::string> lines;
    for (const TReportField& rf : ReportFields(fields, kinds, report)) {
        ForEachReference(rf, kinds, &p, 12, wholeList, [&](const TReference& r) {
            if (r.value == 6) {
                lines.push_back(r.Line());
            }
        });
    }
    return lines;
}

TEST(FieldRules, ReferencesComeInTheReportsOrderWithTheirLines) {
    const TProbe p = Referring();
    // The entry's row (place 1) before the signal's (place 2), the whole lists searched.
    EXPECT_EQ(Lines(kProbe, Kinds(TRefKind::Signal), TReport::Links, p, true),
              (std::vector<std::string>{"Probe 12 im Eintrag", "Probe 12 im Eintrag",
                                        "Probe 12 Signal"}));
    // Up to the ends of the lists only.
    EXPECT_EQ(Lines(kProbe, Kinds(TRefKind::Signal), TReport::Links, p, false),
              (std::vector<std::string>{"Probe 12 im Eintrag", "Probe 12 Signal"}));
    EXPECT_EQ(Lines(kProbe, Kinds(TRefKind::Led), TReport::Users, p, true),
              (std::vector<std::string>{"Led 1 der Probe", "Led 3 der Probe"}));
    EXPECT_TRUE(Lines(kProbe, Kinds(TRefKind::Led), TReport::Links, p, true).empty());
}

TEST(FieldRules, LoweringTakesTheReferencesAboveTheGoneElementDownToTheEndOfEachList) {
    TProbe p = Referring();
    p.Signal = 5;
    LowerReferences(kProbe, &p, TRefKind::Signal, 4);
    EXPECT_EQ(p.Signal, 4);
    EXPECT_EQ(p.Items[0].Num, 5);
    EXPECT_EQ(p.Items[2].Num, 6); // behind the end of the list
    EXPECT_EQ(p.Block, 6);        // another kind
    EXPECT_EQ(p.Leds[1], 6);      // a number kind has no line of the delete: never lowered
    p.Signal = -1;
    LowerReferences(kProbe, &p, TRefKind::Signal, 4);
    EXPECT_EQ(p.Signal, -1); // none stays none
    EXPECT_TRUE(HasLoweredReferences(kProbe, TRefKind::Signal));
    EXPECT_FALSE(HasLoweredReferences(kProbe, TRefKind::Led));
}

TEST(FieldRules, ListLinesByColumnWithGapsAndEntries) {
    TProbe p = Referring();
    p.Num = 3;
    p.Name = "xy";
    p.Flag = 0;
    EXPECT_EQ(ListLines(kProbe), 4);
    EXPECT_EQ(ListHeader(kProbe, 0), (std::vector<std::string>{"Nr", "Name", "Blk", " ", "F"}));
    EXPECT_EQ(ListCells(kProbe, &p, 0), (std::vector<std::string>{"3", "xy", "6", " ", " "}));
    EXPECT_EQ(ListCells(kProbe, &p, 1), (std::vector<std::string>{" ", " ", "6"}));
    EXPECT_TRUE(ListHeader(kProbe, 2).empty());
    EXPECT_EQ(ListCells(kProbe, &p, 2), (std::vector<std::string>{"", "6", ""}));
    EXPECT_EQ(ListCells(kProbe, &p, 3), (std::vector<std::string>{"", "6S", ""}));
}

TEST(FieldRules, TheConverterCleansTextsAndPads) {
    TProbe p = Noise();
    p.Name.len = 200; // a damaged length: cut to the capacity
    p.Items[1].Typ.len = 0;
    CleanTextsAndPads(kProbe, &p);
    EXPECT_EQ(p.Name.len, 3);
    EXPECT_EQ(p.Pad11, 0);
    EXPECT_EQ(p.Items[1].Typ.chars[0], 0);
    EXPECT_EQ(p.Items[0].Typ.len, 1);
    EXPECT_EQ(p.Block, 0x5555);
}

// A record that grew since the previous file version: Neu and Pad11 are new.
struct TGrown {
    std::int16_t Num;
    std::int16_t Neu;
    PString<3> Name;
    std::int16_t Signal;
    std::uint8_t Pad10;
    std::uint8_t Pad11;
};
static_assert(sizeof(TGrown) == 12);

void NeuOfSignal(TGrown& g) {
    g.Neu = static_cast<std::int16_t>(g.Signal + 100);
}

constexpr TRecordField kGrown[] = {
    VAREX_RECORD_FIELD(TGrown, Num),  VAREX_RECORD_FIELD(TGrown, Neu).Added<NeuOfSignal>(),
    VAREX_RECORD_FIELD(TGrown, Name), VAREX_RECORD_FIELD(TGrown, Signal),
    VAREX_RECORD_PAD(TGrown, Pad10),  VAREX_RECORD_PAD(TGrown, Pad11).Added(0),
};
static_assert(NamesEveryByte(kGrown, sizeof(TGrown)) && PreviousSize(kGrown) == 9 &&
              PreviousOffset(kGrown, "Name") == 2 && PreviousOffset(kGrown, "Signal") == 6);

// A rule, a test or a cell is typed by its record: one of another record's type does not make a
// row (the requirement of each builder refuses it, so that the table does not compile).
template <auto Fn> constexpr bool LoadRuleOfProbe = requires {
    VAREX_RECORD_FIELD(TProbe, Status).Load<Fn>();
};
template <auto Fn> constexpr bool EndsOfProbeLeds = requires {
    VAREX_RECORD_ARRAY(TProbe, Leds).EndsAt<Fn>();
};
void GrowthOfProbe(TProbe&) {}
void GrowthOfGrown(TGrown&) {}
bool EndsOfEntries(const TProbeEntry&) {
    return false;
}
static_assert(LoadRuleOfProbe<StatusOfFlag> && LoadRuleOfProbe<GrowthOfProbe>);
static_assert(!LoadRuleOfProbe<GrowthOfGrown>);
static_assert(EndsOfProbeLeds<LedEnds> && !EndsOfProbeLeds<EndsOfEntries>);

TEST(FieldRules, ARecordOfThePreviousVersionMovesFieldByFieldAndTheAddedOnesTakeTheirValues) {
    // Num 5, Name with a damaged length and a stray byte, Signal 7, a pad byte that is not 0.
    const unsigned char previous[9] = {5, 0, 200, 'a', 'b', 'c', 7, 0, 0x77};
    TGrown g{};
    FromPrevious(kGrown, previous, &g);
    EXPECT_EQ(g.Num, 5);
    EXPECT_EQ(g.Name.view(), "abc");
    EXPECT_EQ(g.Signal, 7);
    EXPECT_EQ(g.Neu, 107); // the rule runs after the move and reads the moved fields
    EXPECT_EQ(g.Pad10, 0);
    EXPECT_EQ(g.Pad11, 0);
}

// The lines of "Fehler suchen" on one probe (element 4): LEDs 1..10 on the cards, no signals,
// no block in use.
std::vector<std::string> CheckLines(std::span<const TRecordField> fields, const TProbe& p) {
    struct Out final : TCheckOut {
        using TCheckOut::TCheckOut;
        void Line(ReportColour, std::string text) override { lines.push_back(std::move(text)); }
        std::vector<std::string> lines;
    };
    ChannelCounts counts;
    counts.led1Anzahl = 10;
    Out out(counts, "Probe ");
    CheckRecord(fields, &p, 4, out);
    return out.lines;
}

// Every reference is checked in the range of its kind, labelled by its name (an array's entry
// with its number) unless the row gives a label; rows with a place come after those without.
TEST(FieldRules, TheConsistencyCheckHoldsEveryReferenceToItsRange) {
    test::EmptyLayout();
    TProbe p = Noise();
    ApplyFields(kProbe, &p, TOccasion::Default, 4);
    EXPECT_TRUE(CheckLines(kProbe, p).empty());
    p.Block = 6;
    p.Signal = 0; // the count (0) itself passes
    p.Leds[2] = 11;
    EXPECT_EQ(CheckLines(kProbe, p),
              (std::vector<std::string>{"Probe 4 enthält einen ungültigen Block in  Block",
                                        "Probe 4 enthält eine ungültige Led in  Leds2"}));
    p.Signal = 1;
    constexpr TRecordField kLabelled[] = {
        VAREX_RECORD_FIELD(TProbe, Signal).Refers(TRefKind::Signal).Checked(" Sig.", 1),
        VAREX_RECORD_FIELD(TProbe, Block).Refers(TRefKind::Block).Unchecked(),
        VAREX_RECORD_ARRAY(TProbe, Leds)
            .Refers(TRefKind::Led)
            .Checked(TCheckRange::Led, EntryLine(" Led-", "!")),
    };
    EXPECT_EQ(CheckLines(kLabelled, p),
              (std::vector<std::string>{"Probe 4 enthält eine ungültige Led in  Led-2!",
                                        "Probe 4 enthält einen ungültiges Signal in  Sig."}));
    test::EmptyLayout();
}

// Adding a field is one row: the same record without the row of Block and with it. Every
// consumer follows the row: the defaults, the resets, the reports, the delete's lowering, the
// element list and the consistency check.
TEST(FieldRules, ARowIsAllThatAFieldNeeds) {
    test::EmptyLayout();
    for (bool row : {false, true}) {
        SCOPED_TRACE(row);
        const std::span<const TRecordField> fields = row ? kProbe : kProbeWithoutBlockRow;
        TProbe p = Noise();
        ApplyFields(fields, &p, TOccasion::Default, 1);
        EXPECT_EQ(p.Block == 0, row);
        p.Block = 9;
        ApplyFields(fields, &p, TOccasion::Load, 1);
        EXPECT_EQ(p.Block == 0, row);
        p.Block = 6;
        EXPECT_EQ(Lines(fields, Kinds(TRefKind::Block), TReport::Links, p, true).size(),
                  row ? 1u : 0u);
        LowerReferences(fields, &p, TRefKind::Block, 2);
        EXPECT_EQ(p.Block == 5, row);
        EXPECT_EQ(ListHeader(fields, 0).at(2) == "Blk", row);
        EXPECT_EQ(CheckLines(fields, p).size(), row ? 1u : 0u); // block 5 is not in use
    }
}

} // namespace
} // namespace varex
