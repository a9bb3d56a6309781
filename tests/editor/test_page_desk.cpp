// The control desk page through its widgets: show and store of the one desk record.
#include "data/stellpult.h"
#include "editor/page_desk.h"
#include "page_test_env.h"
#include "platform/layout_lock.h"

#include <QCheckBox>
#include <QPushButton>

#include <cstring>
#include <random>

namespace varex {
namespace {

using test::PageTest;

// Checks that the control desk page and the single record Stellpult agree entry by entry. Showing
// the tab fills the widgets from the record, and a click on the store button checks the fields and
// writes them back. The record is also treated as a plain row of 16-bit entries, so that a field
// wired to the wrong entry or a lost byte shows up in a comparison of the whole memory. The tests
// write straight into the global record, then show the page or store it.
class DeskPageTest : public PageTest {
protected:
    vedit::TDeskPage& Page() { return Editor().DeskPage(); }
    vedit::TFieldPage& F() { return Page().Fields(); }
    void ClickStore() { QTest::mouseClick(Page().btnPult, Qt::LeftButton); }
    // Every 16-bit entry of a desk record, in record order (the check box byte and the pad
    // byte follow).
    static std::int16_t* Entries(TvarexPult& p) { return reinterpret_cast<std::int16_t*>(&p); }
    // Entries 0 to 112 fill bytes 0 to 225; the check box byte and the pad byte come after them.
    static constexpr int kEntries = 113;
    // The block-free key lies at byte 182, which is entry 91 when counted in 16-bit steps.
    static constexpr int kBfrei = 182 / 2;
};

TEST_F(DeskPageTest, ShowingThenStoringLeavesTheRecordByteForByte) {
    std::mt19937 random(4711);
    for (int round = 0; round < 6; ++round) {
        TvarexPult r;
        auto* bytes = reinterpret_cast<unsigned char*>(&r);
        // The random values cover the pad byte too, so the comparison also notices a store that
        // touches bytes without a field.
        for (std::size_t i = 0; i < sizeof r; ++i) {
            bytes[i] = static_cast<unsigned char>(random());
        }
        // A check box can give back only 0 or 1, so another value could not survive the round
        // trip. The rounds alternate between the two.
        r.SigAnz = static_cast<std::uint8_t>(round & 1);
        // Round 0 puts the two ends of the 16-bit range into the first entries, to show that the
        // fields take them in full.
        Entries(r)[0] = round == 0 ? -32768 : Entries(r)[0];
        Entries(r)[1] = round == 0 ? 32767 : Entries(r)[1];
        Stellpult = r;
        // The desk tab is still open from the round before, so another tab is shown first to have
        // the page filled again.
        ShowTab("Block");
        ShowTab("Stellpult");
        EXPECT_EQ(F().Text("stDrehA"), std::to_string(r.DrehA)) << round;
        EXPECT_EQ(F().Text("stS13"), std::to_string(r.S[1][3])) << round;
        EXPECT_EQ(F().Text("stZBs"), std::to_string(r.ZB[10])) << round;
        EXPECT_EQ(F().Text("stBfrei"), std::to_string(r.Bfrei)) << round;
        EXPECT_EQ(F().Flag("stSigAnz")->isChecked(), r.SigAnz == 1) << round;
        ClickStore();
        EXPECT_TRUE(prompter_.messages.empty()) << round;
        EXPECT_EQ(std::memcmp(&r, &Stellpult, sizeof r), 0) << round;
        EXPECT_EQ(EditGeaendert, 0);

        // Every field goes into its own entry: the record changed behind the page takes the
        // page's values again, all but the block-free key, which the page only shows.
        for (int i = 0; i < kEntries; ++i) {
            // XOR with a nonzero mask changes whatever value is there: 5 becomes 672. An entry
            // that the store misses therefore cannot match by chance.
            Entries(Stellpult)[i] = static_cast<std::int16_t>(Entries(Stellpult)[i] ^ 0x2A5);
        }
        Stellpult.SigAnz ^= 1;
        ClickStore();
        // The expected record is the one shown on the page, except that the block-free key keeps
        // its changed value.
        TvarexPult expected = r;
        Entries(expected)[kBfrei] = static_cast<std::int16_t>(r.Bfrei ^ 0x2A5);
        EXPECT_EQ(std::memcmp(&expected, &Stellpult, sizeof r), 0) << round;
    }
}

TEST_F(DeskPageTest, FieldsNameTheirEntries) {
    ShowTab("Stellpult");
    struct Case {
        const char* control;
        std::int16_t* entry;
    };
    TvarexPult& p = Stellpult;
    const Case cases[] = {
        {"stS13", &p.S[1][3]}, {"stS38", &p.S[3][8]}, {"stS21", &p.S[2][1]}, {"stZBs", &p.ZB[10]},
        {"stZBk", &p.ZB[11]},  {"stZB0", &p.ZB[0]},   {"stV15", &p.V[15]},   {"stL00", &p.L[0]},
        {"stLRv", &p.LRv},     {"stVmax", &p.Vmax},   {"stVmin", &p.Vmin},   {"stlFpl", &p.lFpl},
        {"stRte", &p.Rte},     {"stVgu", &p.Vgu},     {"stInAct", &p.InAct},
    };
    // Each field gets its own number, 101 to 115, so two swapped fields cannot both pass.
    int value = 100;
    for (const Case& c : cases) {
        F().SetText(c.control, std::to_string(++value));
        EXPECT_EQ(EditGeaendert, 1) << c.control;
        ClickStore();
        EXPECT_EQ(*c.entry, value) << c.control;
        EXPECT_EQ(EditGeaendert, 0) << c.control;
    }
}

TEST_F(DeskPageTest, ABadFieldStoresNothing) {
    Stellpult.DrehA = 5;
    ShowTab("Stellpult");
    F().SetText("stDrehA", "7");
    // DrehA is valid and stS24 is not, so DrehA staying at 5 shows that all fields are checked
    // before the first is written.
    F().SetText("stS24", "abc");
    prompter_.messages.clear();
    ClickStore();
    EXPECT_EQ(prompter_.messages,
              (std::vector<std::string>{"'abc' ist kein gültiger ganzzahliger Wert"}));
    EXPECT_EQ(Stellpult.DrehA, 5);
    EXPECT_EQ(Editor().focusWidget(), F().Widget("stS24"));
    EXPECT_EQ(EditGeaendert, 1);
    prompter_.messages.clear();
    // This is a whole number but lies above 32767, so it passes the conversion and fails the range
    // check, with a different message.
    F().SetText("stS24", "40000");
    ClickStore();
    EXPECT_EQ(prompter_.messages, (std::vector<std::string>{"Fehler bei Bereichsprüfung"}));
    EXPECT_EQ(Stellpult.DrehA, 5);
    // Only the bad field is corrected. The 7 typed before both refusals must still be on the page
    // and is stored now.
    F().SetText("stS24", "12");
    ClickStore();
    EXPECT_EQ(Stellpult.DrehA, 7);
    EXPECT_EQ(Stellpult.S[2][4], 12);
    EXPECT_FALSE(F().Widget("stBfrei")->isEnabled());
    // A load shows the loaded record, "Alles schliessen" the cleared one.
    CloseAll();
    EXPECT_EQ(F().Text("stDrehA"), "0");
}

} // namespace
} // namespace varex
