// The field-table machinery on a small record of its own: widgets by member type, colours and
// marking by role, the check, the store of run-time fields, the page reset and the hints.
#include "editor/page_fields.h"

#include "controls/numedit.h"
#include "page_test_env.h"
#include "platform/pstring.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QWidget>

#include <span>
#include <stdexcept>
#include <string>

namespace varex {
namespace {

struct TestRecord {
    std::int16_t A;
    std::int16_t B;
    std::uint8_t F;
    std::uint8_t N;
    PString<3> T;
    std::int16_t L;
    std::int16_t D;
};

struct OtherRecord {
    std::int16_t A;
};

// A record whose two members one row names (no row begins at B), and one whose field clears to
// the element's number.
struct PairRecord {
    std::int16_t A;
    std::int16_t B;
};
struct SlotRecord {
    std::int16_t N;
};

// The rows give the page its cleared texts and ranges: A clears to 1, not to its default; T and
// D have no default and keep their texts; B and N take any value.
#define F(member) VAREX_RECORD_FIELD(TestRecord, member)
constexpr TRecordField kTestRows[] = {
    F(A).Default(4).Cleared(1).Range(0, 9),
    F(B).Default(0).NoRange(),
    F(F).Default(0),
    F(N).Default(0).NoRange(),
    F(T),
    F(L).Default(1).Range(0, 8),
    F(D),
};
#undef F
static_assert(NamesEveryByte(kTestRows, sizeof(TestRecord)));
constexpr TRecordField kOtherRows[] = {VAREX_RECORD_FIELD(OtherRecord, A)};
constexpr TRecordField kPairRows[] = {{0, "AB", 4}};
constexpr TRecordField kSlotRows[] = {
    VAREX_RECORD_FIELD(SlotRecord, N).Default(kSlotNumber).NoRange()};

} // namespace

template <> std::span<const TRecordField> RecordFields<TestRecord>() {
    return kTestRows;
}
template <> std::span<const TRecordField> RecordFields<OtherRecord>() {
    return kOtherRows;
}
template <> std::span<const TRecordField> RecordFields<PairRecord>() {
    return kPairRows;
}
template <> std::span<const TRecordField> RecordFields<SlotRecord>() {
    return kSlotRows;
}

namespace vedit {
namespace {

using enum FieldRole;
using enum Hint;
using R = TestRecord;

// clang-format off
constexpr FieldSpec kFields[] = {
    {"tA", Field<&R::A>(),                  Input,     "##0", TastEnter,
        {-1, 60, 10, 50, "A"}},
    {"tB", Field<&R::B>(),                  RunTime,   "#",   Basis0Enter,
        {-1, 60, 40, 50, "B"}},
    {"tF", Field<&R::F>(),                  Input,     "",    AnzeigeExith,
        {-1, 10, 70, 80, "Flag"}},
    {"tN", Field<&R::N>(FieldKind::Number), Input,     "#",   None,
        {-1, 60, 100, 50, "N"}},
    {"tT", Field<&R::T>(),                  Input,     "",    Text0Enter,
        {-1, 60, 130, 50, "T"}},
    {"tL", Field<&R::L>(),                  Placement, "#0",  LupeEnter,
        {-1, 60, 160, 50, "Lupe"}, ViewKind::Lupe},
    {"tD", Field<&R::D>(),                  Display,   "#",   None,
        {-1, 60, 190, 50, "Index"}},
};
// clang-format on

class FieldPageTest : public test::PageTest {
protected:
    void SetUp() override {
        PageTest::SetUp();
        sheet_ = std::make_unique<QWidget>();
        page_ = std::make_unique<TFieldPage>(sheet_.get(), PageSpec{{}, {}, kFields});
        page_->OnDataChange = [this] { ++marks_; };
        sheet_->show();
    }
    void TearDown() override {
        page_.reset();
        sheet_.reset();
        PageTest::TearDown();
    }
    QColor Base(const char* control) {
        return page_->Widget(control)->palette().color(QPalette::Active, QPalette::Base);
    }

    std::unique_ptr<QWidget> sheet_;
    std::unique_ptr<TFieldPage> page_;
    int marks_ = 0;
};

TEST_F(FieldPageTest, WidgetsColoursAndMarkingFollowTheTable) {
    EXPECT_NE(page_->Number("tA"), nullptr);
    EXPECT_NE(page_->Number("tN"), nullptr) << "a byte shown as a number";
    EXPECT_NE(page_->Flag("tF"), nullptr);
    ASSERT_NE(page_->TextField("tT"), nullptr);
    EXPECT_EQ(page_->TextField("tT")->maxLength(), 3);
    EXPECT_EQ(page_->Flag("tF")->text(), "Flag");
    EXPECT_EQ(page_->Number("tA")->MaskEdit(), "##0");
    EXPECT_EQ(page_->Number("tA")->Max(), 9);
    EXPECT_EQ(Base("tL"), QColor(255, 255, 128));
    EXPECT_EQ(Base("tB"), QColor(166, 202, 240));
    EXPECT_EQ(Base("tD"), QColor(192, 192, 192));
    EXPECT_FALSE(page_->Widget("tD")->isEnabled());

    marks_ = 0;
    page_->SetText("tB", "5");
    page_->SetText("tF", "1"); // set by the program: no click
    EXPECT_EQ(marks_, 0) << "run-time fields and program-set check boxes do not mark";
    page_->SetText("tA", "3");
    page_->SetText("tT", "x");
    page_->SetText("tL", "2");
    EXPECT_EQ(marks_, 3);
    QTest::mouseClick(page_->Flag("tF"), Qt::LeftButton, {}, QPoint(6, 11));
    EXPECT_EQ(marks_, 4);
}

TEST_F(FieldPageTest, CheckFindsTheFirstBadFieldAndStoreLeavesUnchangedRunTimeFields) {
    TestRecord r{};
    r.A = 4;
    r.B = 7;
    r.N = 200;
    r.T = "\xC4x"; // Ä
    r.L = 1;
    r.D = 1;
    page_->Fill(r);
    EXPECT_EQ(page_->Text("tT"), "Äx");
    EXPECT_EQ(page_->Text("tD"), "1");

    struct Case {
        const char* a;
        const char* n;
        const char* l;
        std::optional<std::string> bad; // first bad field
        const char* message;
    } cases[] = {
        {"x", "256", "9", "tA", "'x' ist kein gültiger ganzzahliger Wert"},
        {"40000", "256", "9", "tA", "Fehler bei Bereichsprüfung"},
        {"5", "256", "9", "tN", "Fehler bei Bereichsprüfung"},
        {"5", "255", "9", "tL", "Fehler bei Bereichsprüfung"},
        {"5", "255", "8", std::nullopt, ""},
    };
    for (const Case& c : cases) {
        page_->SetText("tA", c.a);
        page_->SetText("tN", c.n);
        page_->SetText("tL", c.l);
        TPageValues values;
        const std::optional<FieldError> error = page_->Check(values);
        ASSERT_EQ(error.has_value(), c.bad.has_value()) << c.a << c.n << c.l;
        if (error) {
            EXPECT_EQ(kFields[error->row].control, *c.bad);
            EXPECT_EQ(error->message, c.message);
        }
    }
    // Without a main window no view exists.
    MainLink = nullptr;
    TPageValues refused;
    EXPECT_TRUE(page_->Check(refused).has_value());
    MainLink = &main_;

    TPageValues values;
    ASSERT_FALSE(page_->Check(values).has_value());
    EXPECT_EQ(values.Number("tN"), 255);
    EXPECT_EQ(values.Text("tT"), "\xC4x");
    r.B = 9; // the control thread, after the fill
    TestRecord stored = r;
    page_->Store(stored, values);
    EXPECT_EQ(stored.A, 5);
    EXPECT_EQ(stored.N, 255);
    EXPECT_EQ(stored.L, 8);
    EXPECT_EQ(stored.B, 9) << "not typed into: left as the control thread set it";
    page_->SetText("tB", "11");
    ASSERT_FALSE(page_->Check(values).has_value());
    page_->Store(stored, values);
    EXPECT_EQ(stored.B, 11);

    OtherRecord other{};
    EXPECT_THROW(page_->Store(other, values), std::logic_error);
}

// A value typed beyond the field's range is refused by the check also while the field has not
// been left; a text the program set is taken as it stands.
TEST_F(FieldPageTest, CheckRefusesATypedValueOutsideTheFieldsRange) {
    TestRecord r{};
    r.L = 1;
    page_->Fill(r);
    TNumEdit* a = page_->Number("tA");
    a->setFocus();
    a->selectAll();
    QTest::keyClicks(a, "12");
    TPageValues values;
    std::optional<FieldError> error = page_->Check(values);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(kFields[error->row].control, std::string("tA"));
    EXPECT_EQ(error->message, "'12' liegt nicht im zulässigen Bereich von 0 bis 9.");

    page_->SetText("tA", "12");
    error = page_->Check(values);
    EXPECT_FALSE(error.has_value());
    EXPECT_EQ(values.Number("tA"), 12);
}

TEST_F(FieldPageTest, ResetWritesItsTextsAndKeepsTheOthers) {
    TestRecord r{};
    r.A = 4;
    r.B = 7;
    r.T = "ab";
    r.L = 3;
    r.D = 3;
    page_->Fill(r);
    page_->Reset();
    EXPECT_EQ(page_->Text("tA"), "1");
    EXPECT_EQ(page_->Text("tB"), "0");
    EXPECT_EQ(page_->Text("tT"), "ab") << "kept";
    EXPECT_EQ(page_->Text("tD"), "3") << "kept";
    // The reset counts as set by the program: its run-time texts are not stored.
    TPageValues values;
    ASSERT_FALSE(page_->Check(values).has_value());
    page_->Store(r, values);
    EXPECT_EQ(r.B, 7);
    EXPECT_EQ(r.A, 1);
}

TEST_F(FieldPageTest, ATableNamesEachWidgetOnceForOneRecord) {
    constexpr FieldSpec twice[] = {
        {"x", Field<&TestRecord::A>(), Input, "#", Hint::None, {}},
        {"x", Field<&TestRecord::B>(), Input, "#", Hint::None, {}},
    };
    constexpr FieldSpec mixed[] = {
        {"x", Field<&TestRecord::A>(), Input, "#", Hint::None, {}},
        {"y", Field<&OtherRecord::A>(), Input, "#", Hint::None, {}},
    };
    QWidget sheet;
    EXPECT_THROW(TFieldPage(&sheet, PageSpec{{}, {}, twice}), std::logic_error);
    EXPECT_THROW(TFieldPage(&sheet, PageSpec{{}, {}, mixed}), std::logic_error);
}

// A field takes its range and its cleared text from its member's row: a member at which no row
// begins, a stored number field whose row does not say its range (Range, or NoRange for any
// value), or a row that clears to a value no page can show (the element's number), is a fault of
// the tables that names the field and its record.
std::string Refusal(std::span<const FieldSpec> fields) {
    QWidget sheet;
    try {
        TFieldPage page(&sheet, PageSpec{{}, {}, fields});
    } catch (const std::logic_error& e) {
        return e.what();
    }
    return "built";
}

TEST_F(FieldPageTest, AFieldTakesItsRangeAndClearedTextFromItsRow) {
    EXPECT_EQ(page_->Number("tA")->Min(), 0);
    EXPECT_EQ(page_->Number("tA")->Max(), 9);
    EXPECT_EQ(page_->Number("tB")->Max(), 0) << "no range of its own";
    constexpr FieldSpec noRow[] = {{"x", Field<&PairRecord::B>(), Input, "#", Hint::None, {}}};
    constexpr FieldSpec slot[] = {{"x", Field<&SlotRecord::N>(), Input, "#", Hint::None, {}}};
    constexpr FieldSpec noRange[] = {{"x", Field<&OtherRecord::A>(), RunTime, "#", Hint::None, {}}};
    constexpr FieldSpec shown[] = {{"x", Field<&OtherRecord::A>(), Display, "#", Hint::None, {}}};
    EXPECT_EQ(Refusal(noRow), "field table: x shows a member of PairRecord that has no row");
    EXPECT_EQ(Refusal(slot), "field table: a page cannot clear x");
    EXPECT_EQ(Refusal(noRange),
              "field table: x shows OtherRecord.A, whose row says no range (Range or NoRange)");
    EXPECT_EQ(Refusal(shown), "built") << "a display field is never stored";
}

// The fields named show a new element's values, their rows' defaults (tA's, not its cleared
// value); a field whose row gives none keeps its text.
TEST_F(FieldPageTest, FieldsShowANewElementsValuesFromTheirRows) {
    page_->SetText("tA", "7");
    page_->SetText("tF", "1");
    page_->SetText("tT", "ab");
    page_->ShowNew({"tA", "tF", "tT"});
    EXPECT_EQ(page_->Text("tA"), "4");
    EXPECT_EQ(page_->Text("tF"), "0");
    EXPECT_EQ(page_->Text("tT"), "ab");
    EXPECT_THROW(page_->ShowNew({"nope"}), RangeError);
}

TEST_F(FieldPageTest, EnteringAFieldNamesItsHint) {
    std::vector<Hint> hints;
    page_->OnHint = [&](Hint h) { hints.push_back(h); };
    sheet_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(sheet_.get()));
    page_->Widget("tA")->setFocus();
    page_->Widget("tF")->setFocus();
    EXPECT_EQ(hints, (std::vector<Hint>{Hint::TastEnter, Hint::AnzeigeExith}));
}

} // namespace
} // namespace vedit
} // namespace varex
