// The push-button rows of the elements, their ordered insertion, the commands taken for
// generated and the check of a key typed by hand, without a window.
#include "editor/taster_table.h"

#include "data/bahnug_tab.h"
#include "data/block_tab.h"
#include "data/layoutdefaults.h"
#include "data/schalter_tab.h"
#include "data/signal_tab.h"
#include "data/sondertasten_tab.h"
#include "data/sonst_tab.h"
#include "data/stellpult.h"
#include "data/strassen_tab.h"
#include "data/tastenbefehl_tab.h"
#include "data/weichen_tab.h"
#include "support/fixture_layout.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace varex {
namespace {

using namespace vedit;

using Rows = std::vector<std::pair<std::string, std::string>>;

// Reduces the rows to pairs of key and command, which can be compared with the expected lists in
// one check.
Rows Plain(const std::vector<TTasterZeile>& rows) {
    Rows plain;
    for (const TTasterZeile& r : rows) {
        plain.emplace_back(r.Taste, r.Befehl);
    }
    return plain;
}

// Replaces the whole table of special buttons. Row 0 is a filler that is not a button, so the
// names start at row 1 and the count includes the filler: 13 names give 14 rows.
void Sondertasten(const std::vector<std::pair<const char*, int>>& named) {
    SondertastenTab.SetLength(static_cast<long long>(named.size()) + 1);
    SondertastenTab[0].Bez = "0";
    for (std::size_t i = 0; i < named.size(); ++i) {
        SondertastenTab[static_cast<long long>(i) + 1].Bez = named[i].first;
        SondertastenTab[static_cast<long long>(i) + 1].Num =
            static_cast<std::int16_t>(named[i].second);
    }
    AnzSondertasten = static_cast<std::int16_t>(SondertastenTab.Length());
}

// Starts with an emptied layout in which the special buttons exist and the elements have no
// buttons yet. A test then sets just the members its rows depend on.
class TasterTableTest : public ::testing::Test {
protected:
    // Also called directly between the cases of a table, so it has to rebuild everything a case
    // may have changed.
    void SetUp() override {
        test::EmptyLayout();
        Sondertasten({{"WSpT", 901},
                      {"WESpT", 902},
                      {"HaGT", 903},
                      {"LsSpT", 904},
                      {"LsESpT", 905},
                      {"FRT", 906},
                      {"FHT", 907},
                      {"DET", 908},
                      {"DELT", 909},
                      {"AufT", 910},
                      {"ZuT", 911},
                      {"ASpT", 912},
                      {"LT", 913}});
        Stellpult.ZB[10] = 950; // the keypad key "*"
        SignalTab.SetLength(1);
        AnzSignale = 1;
        StrassenTab.SetLength(1);
        AnzStrassen = 1;
        // Crossings are used from row 1 on, while the signal, the route and the other element
        // above and below sit in row 0.
        BahnUGTab.SetLength(2);
        AnzBahnUG = 2;
        SonstTab.SetLength(1);
        AnzSonstige = 1;
    }
    void TearDown() override { test::EmptyLayout(); }

    // Gives a special button another number. The tests use 0 to take a button away, which has to
    // drop the rows that need it. A name that is not in the table changes nothing.
    static void Special(const char* name, int number) {
        for (int i = 1; i < SondertastenTab.Length(); ++i) {
            if (SondertastenTab[i].Bez.view() == name) {
                SondertastenTab[i].Num = static_cast<std::int16_t>(number);
            }
        }
    }
    // Sets up the one signal with all its buttons. With the default Auto of 2 the rows for SBET
    // and SBRT are generated, with 0 they are not. The reference lets a case change a member
    // afterwards.
    static TvarexSignal& Signal(int typ, int auto_ = 2) {
        TvarexSignal& s = SignalTab[0];
        s.Bereich = "10";
        s.Bez = "A";
        s.Taster = 7;
        s.SBET = 30;
        s.SBRT = 31;
        s.Auto = static_cast<std::int16_t>(auto_);
        s.Typ = static_cast<std::int16_t>(typ);
        return s;
    }
    // The crossing has Index 1, so a master of 1 means itself, 0 means another one and -1 means
    // none.
    static TvarexBahnUG& Crossing(int master) {
        TvarexBahnUG& u = BahnUGTab[1];
        u.Bereich = "10";
        u.Bez = "1A";
        u.Taster = 40;
        u.Index = 1;
        u.Master = static_cast<std::int16_t>(master);
        return u;
    }
};

// Each case starts from fresh tables, changes a few members, calls one generator and compares its
// rows including their order. A case with an empty list shows which missing button stops the
// generator.
TEST_F(TasterTableTest, EveryGeneratorMakesItsRows) {
    struct Case {
        const char* what;
        std::function<void()> setUp;
        std::function<std::vector<TTasterZeile>()> generate;
        Rows rows;
    };
    // The signal button 7 with the buttons 30 and 31. These two rows lead the list of a signal
    // that has a button and Auto 2.
    const Rows sb{{"00070030", "SBE,10A"}, {"00070031", "SBA,10A"}};
    // Takes the first list by value, so the shared rows stay unchanged for the next case.
    auto with = [](Rows a, const Rows& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    // A key is made of two button numbers with four digits each: block button 5 and keypad button
    // 950 give 00050950. A number that needs five digits gives no row. For signals, Typ decides
    // which rows follow: type 2 has its own commands, type 5 lacks FHA and FA, type 8 has only FA
    // and type 9 none.
    const Case cases[] = {
        {"block with button and keypad *",
         [] { BlockTab[12].Tast = 5; },
         [] { return bTasterZeilen(12); },
         {{"00050950", "#F,12"}}},
        {"block without button",
         [] { BlockTab[12].Tast = 0; },
         [] { return bTasterZeilen(12); },
         {}},
        {"block, no keypad *",
         [] {
             // The block has its button, so only the missing keypad number can be what stops the
             // row.
             BlockTab[12].Tast = 5;
             Stellpult.ZB[10] = 0;
         },
         [] { return bTasterZeilen(12); },
         {}},
        {"block button beyond four digits",
         [] { BlockTab[12].Tast = 10000; },
         [] { return bTasterZeilen(12); },
         {}},
        {"turnout, one throw button, group and lock buttons",
         [] {
             // The same button for both positions makes it a single throw button. It is paired
             // with the group button 20 and the lock buttons 901 and 902, and the command names
             // the turnout as Bereich, "W" and number: 10W5.
             TvarexWeiche& w = WeichenTab[5];
             w.Bereich = "10";
             w.WTr = w.WTl = 11;
             w.WGT = 20;
         },
         [] { return wTasterZeilen(5); },
         {{"00110020", "WU,10W5"}, {"00110901", "WUS,10W5"}, {"00110902", "WUE,10W5"}}},
        {"turnout, lock button only",
         [] {
             // The two lock rows depend on each other: without WESpT the row for WSpT goes as
             // well, although that button still exists.
             TvarexWeiche& w = WeichenTab[5];
             w.Bereich = "10";
             w.WTr = w.WTl = 11;
             w.WGT = 20;
             Special("WESpT", 0);
         },
         [] { return wTasterZeilen(5); },
         {{"00110020", "WU,10W5"}}},
        {"turnout, two throw buttons",
         [] {
             // With different buttons for right and left there is no single throw button to pair,
             // so even the group button gives no row.
             TvarexWeiche& w = WeichenTab[5];
             w.WTr = 11;
             w.WTl = 12;
             w.WGT = 20;
         },
         [] { return wTasterZeilen(5); },
         {}},
        {"turnout without group button",
         [] {
             // The lock buttons exist here, but without a group button their rows are not made
             // either.
             TvarexWeiche& w = WeichenTab[5];
             w.WTr = w.WTl = 11;
         },
         [] { return wTasterZeilen(5); },
         {}},
        {"signal type 0", [] { Signal(0); }, [] { return sTasterZeilen(0); },
         with(sb, {{"00070904", "SS,10A"},
                   {"00070905", "SE,10A"},
                   {"00070903", "HAGT,10A"},
                   {"00070907", "FHA,10A"},
                   {"00070906", "FA,10A"}})},
        {"signal type 2", [] { Signal(2); }, [] { return sTasterZeilen(0); },
         with(sb, {{"00070904", "BS,10A"},
                   {"00070905", "BE,10A"},
                   {"00070903", "HAGT,10A"},
                   {"00070907", "BHA,10A"}})},
        {"signal type 5", [] { Signal(5); }, [] { return sTasterZeilen(0); },
         with(sb, {{"00070904", "SS,10A"}, {"00070905", "SE,10A"}, {"00070903", "HAGT,10A"}})},
        {"signal type 8", [] { Signal(8); }, [] { return sTasterZeilen(0); },
         with(sb, {{"00070906", "FA,10A"}})},
        {"signal type 9", [] { Signal(9); }, [] { return sTasterZeilen(0); }, sb},
        {"signal type 1 not in automatic operation",
         [] { Signal(1, 0); },
         [] { return sTasterZeilen(0); },
         {{"00070904", "SS,10A"},
          {"00070905", "SE,10A"},
          {"00070903", "HAGT,10A"},
          {"00070907", "FHA,10A"},
          {"00070906", "FA,10A"}}},
        {"signal without button",
         [] { Signal(0).Taster = 0; },
         [] { return sTasterZeilen(0); },
         {}},
        {"signal, one lock button, HaGT beyond four digits",
         [] {
             // Two ways to lose a row: without LsESpT both SS and SE go, as with the turnout's
             // lock buttons, and 12000 does not fit into four digits, so HAGT goes. The rows after
             // them are still made.
             Signal(4);
             Special("LsESpT", 0);
             Special("HaGT", 12000);
         },
         [] { return sTasterZeilen(0); },
         with(sb, {{"00070907", "FHA,10A"}, {"00070906", "FA,10A"}})},
        {"route",
         [] {
             // The command of a route is its Kennung itself, with no prefix. The key takes the
             // buttons in their order: 3 and 1013 give 00031013.
             TvarexStrasse& f = StrassenTab[0];
             f.Tast1 = 3;
             f.Tast2 = 1013;
             f.Kennung = "10A.10B";
         },
         [] { return fTasterZeilen(0); },
         {{"00031013", "10A.10B"}}},
        {"route without second button",
         [] { StrassenTab[0].Tast1 = 3; },
         [] { return fTasterZeilen(0); },
         {}},
        {"crossing, its own master",
         [] { Crossing(1); },
         [] { return uTasterZeilen(1); },
         {{"00400908", "UDE,10U1A"},
          {"00400909", "UDA,10U1A"},
          {"00400910", "UA,10U1A"},
          {"00400911", "UE,10U1A"},
          {"00400912", "UAE,10U1A"},
          {"00400913", "UAS,10U1A"}}},
        {"crossing without master, no DELT",
         [] {
             // A crossing without a master gets the UDE row like one that is its own master.
             // Unlike the lock buttons, DELT takes only its own row with it. With another master
             // both UDE and UDA go.
             Crossing(-1);
             Special("DELT", 0);
         },
         [] { return uTasterZeilen(1); },
         {{"00400908", "UDE,10U1A"},
          {"00400910", "UA,10U1A"},
          {"00400911", "UE,10U1A"},
          {"00400912", "UAE,10U1A"},
          {"00400913", "UAS,10U1A"}}},
        {"crossing with another master",
         [] { Crossing(0); },
         [] { return uTasterZeilen(1); },
         {{"00400910", "UA,10U1A"},
          {"00400911", "UE,10U1A"},
          {"00400912", "UAE,10U1A"},
          {"00400913", "UAS,10U1A"}}},
        {"crossing without button",
         [] { Crossing(1).Taster = 0; },
         [] { return uTasterZeilen(1); },
         {}},
        {"uncoupler, first button only",
         [] {
             // For Typ 6 the members PosXB and PosYB hold the two button numbers. One of them is
             // enough, and the missing one is written as 0000 in its half of the key.
             TvarexSonst& o = SonstTab[0];
             o.Typ = 6;
             o.Bereich = "10";
             o.KeyText = "Ek3";
             o.PosXB = 60;
         },
         [] { return ekTasterZeilen(0); },
         {{"00600000", "EK,10Ek3"}}},
        {"uncoupler, second button only",
         [] {
             TvarexSonst& o = SonstTab[0];
             o.Typ = 6;
             o.Bereich = "10";
             o.KeyText = "Ek3";
             o.PosYB = 61;
         },
         [] { return ekTasterZeilen(0); },
         {{"00000061", "EK,10Ek3"}}},
        {"other element of another type",
         [] {
             // The same two members are filled, but with another Typ they are not read as buttons.
             TvarexSonst& o = SonstTab[0];
             o.Typ = 3;
             o.PosXB = 60;
             o.PosYB = 61;
         },
         [] { return ekTasterZeilen(0); },
         {}},
        {"switch with its three buttons",
         [] {
             // TastA is the first half of both keys; TastEin gives the command ending in 1 and
             // TastAus the one ending in 0.
             TvarexSchalter& t = SchalterTab[17];
             t.TastA = 70;
             t.TastEin = 71;
             t.TastAus = 72;
         },
         [] { return tTasterZeilen(17); },
         {{"00700071", "#S,17.1"}, {"00700072", "#S,17.0"}}},
        {"switch without off button",
         [] {
             // All three buttons are needed: without TastAus the row for switching on is not made
             // either.
             TvarexSchalter& t = SchalterTab[17];
             t.TastA = 70;
             t.TastEin = 71;
         },
         [] { return tTasterZeilen(17); },
         {}},
    };
    for (const Case& c : cases) {
        // Without this reset a case would inherit the changes of the one before, such as the
        // keypad number 0, and could return an empty list for the wrong reason.
        SetUp();
        c.setUp();
        EXPECT_EQ(Plain(c.generate()), c.rows) << c.what;
    }
}

// A name that is not found and a button with number 0 give the same result, 0, so a caller treats
// both as no button.
TEST_F(TasterTableTest, SpecialButtonsByName) {
    // Upper and lower case count: "frt" with 40 comes after both "FRT" rows, and still the search
    // for "FRT" ends at 31.
    Sondertasten({{"FRT", 30}, {"HaGT", 5}, {"FRT", 31}, {"frt", 40}, {"DET", 0}});
    EXPECT_EQ(SonderTaste("FRT"), 31); // the last of equal names
    EXPECT_EQ(SonderTaste("HaGT"), 5);
    EXPECT_EQ(SonderTaste("DET"), 0);
    EXPECT_EQ(SonderTaste("LT"), 0);
    EXPECT_EQ(SonderTaste("0"), 0); // row 0 is no button
    // Even with a matching name and a number, row 0 is not searched.
    SondertastenTab[0].Bez = "LT";
    SondertastenTab[0].Num = 9;
    EXPECT_EQ(SonderTaste("LT"), 0);
    // Rows beyond the count do not count.
    AnzSondertasten = 3;
    // A count of 3 covers the rows 1 and 2, so the second "FRT" in row 3 is out of reach and the
    // first one is found.
    EXPECT_EQ(SonderTaste("FRT"), 30);
    AnzSondertasten = 100;
    // A count beyond the real length must not lead past the end of the table; the search covers
    // the six rows that exist.
    EXPECT_EQ(SonderTaste("FRT"), 31);
    EXPECT_EQ(TasterSchluessel(12, 345), "00120345");
    EXPECT_EQ(TasterSchluessel(0, 9999), "00009999");
    // Numbers outside four digits give no key, because cut or widened halves would no longer form
    // an eight-digit key.
    EXPECT_EQ(TasterSchluessel(10000, 1), std::nullopt);
    EXPECT_EQ(TasterSchluessel(1, -1), std::nullopt);
}

// Checks which elements take part and in what order their rows come. The setup gives each kind few
// rows, so that the whole list can be compared at once.
TEST_F(TasterTableTest, AllElementsInTheirOrder) {
    // An Index other than 0 marks the block as in use. Block 4 below has a button but no Index and
    // must not appear.
    BlockTab[3].Index = 1;
    BlockTab[3].Tast = 5;
    BlockTab[4].Tast = 6; // not in use
    WeichenTab[2].Index = 1;
    WeichenTab[2].WTr = WeichenTab[2].WTl = 11;
    WeichenTab[2].WGT = 20;
    Signal(9);
    StrassenTab[0].Tast1 = 3;
    StrassenTab[0].Tast2 = 4;
    StrassenTab[0].Kennung = "10A-10B";
    // With another master there are no UDE and UDA rows. The three special buttons set to 0 below
    // take UA, UE and UAE away, so only UAS is left.
    Crossing(0);
    Special("AufT", 0);
    Special("ZuT", 0);
    Special("ASpT", 0);
    SonstTab[0].Typ = 6;
    SonstTab[0].KeyText = "E";
    SonstTab[0].PosXB = 60;
    SonstTab[0].PosYB = 61;
    SchalterTab[9].TastA = 1;
    SchalterTab[9].TastEin = 2;
    SchalterTab[9].TastAus = 3;
    SchalterTab[9].InUse = 1;
    // The copy has the same buttons as switch 9, so only InUse can keep its rows out.
    SchalterTab[10] = SchalterTab[9]; // not in use
    SchalterTab[10].InUse = 0;
    // The rows come grouped by kind of element: blocks, turnouts, signals, routes, crossings,
    // uncouplers, switches. They are not sorted by key, as 00030004 after 00070031 shows; sorting
    // is left to the insertion.
    EXPECT_EQ(Plain(AlleTasterZeilen()), (Rows{{"00050950", "#F,3"},
                                               {"00110020", "WU,10W2"},
                                               {"00110901", "WUS,10W2"},
                                               {"00110902", "WUE,10W2"},
                                               {"00070030", "SBE,10A"},
                                               {"00070031", "SBA,10A"},
                                               {"00030004", "10A-10B"},
                                               {"00400913", "UAS,10U1A"},
                                               {"00600061", "EK,E"},
                                               {"00010002", "#S,9.1"},
                                               {"00010003", "#S,9.0"}}));
}

// Insert returns the row at which the key now stands, counted from 1 because row 0 has the titles,
// or -1 if it was not taken.
TEST(TasterKeys, OrderedInsertion) {
    TTasterKeys none({});
    EXPECT_EQ(none.Insert("00050013"), 1);
    // A key that is already in the table is refused and the count stays as it was, which is why
    // the count is 3 after four calls.
    EXPECT_EQ(none.Insert("00050013"), -1);
    EXPECT_EQ(none.Insert("00010001"), 1);
    EXPECT_EQ(none.Insert("00100001"), 3); // greater than every key: the last row
    EXPECT_EQ(none.Count(), 3);
    // Among rows out of order: before the first greater one; keys that are no number are
    // passed over.
    TTasterKeys loaded({"00300001", "abc", "00100001", "00200001"});
    // The first row greater than 150001 is 300001 in row 1, so the key goes there although the
    // smaller 100001 stands further down. The loaded rows are not sorted again.
    EXPECT_EQ(loaded.Insert("00150001"), 1);
    // Four loaded rows and the one just inserted make five. None is greater than 400001, so it
    // becomes row 6.
    EXPECT_EQ(loaded.Insert("00400001"), 6);
    EXPECT_EQ(loaded.Insert("abc"), -1);
    EXPECT_EQ(loaded.Insert("00200001"), -1);
    // A key written otherwise is another key, placed by its number.
    TTasterKeys padded({"00050013", "00060001"});
    // As text it differs from 00050013, so it is no duplicate. As a number it is equal and not
    // smaller, so it goes behind that row and before 60001.
    EXPECT_EQ(padded.Insert("50013"), 2);
    // The table holds at most 32766 rows beside its titles.
    TTasterKeys full(std::vector<std::string>(32766, "x"));
    EXPECT_EQ(full.Insert("00010001"), -1);
    TTasterKeys nearlyFull(std::vector<std::string>(32765, "x"));
    // The last free row can still be filled. The "x" rows are no numbers, so none of them counts
    // as greater and the key goes to the end.
    EXPECT_EQ(nearlyFull.Insert("00010001"), 32766);
}

// An edit of the table: the rows go in and out of the table as the ordered insertion and the
// deletions say, cut to what the table holds, and a view that makes the same insertions and
// removals it reports shows the table row for row afterwards. Random edits on a fixed seed,
// each published and checked against such a view.
TEST_F(TasterTableTest, AnEditReportsWhatAViewMustFollow) {
    // Starts with an empty table, so that the keys inserted in order stay strictly ascending to
    // the end of the test.
    test::EmptyLayout();
    std::vector<TTasterZeile> view{{"", ""}}; // the view's row 0 has titles of its own
    std::mt19937 random(51);
    auto key = [&random] {
        // Only 90 different keys are possible, so in 300 steps many insertions meet a key that is
        // already there.
        return TasterPaarKey(static_cast<int>(random() % 30) + 1, static_cast<int>(random() % 3));
    };
    for (int step = 0; step < 300; ++step) {
        SCOPED_TRACE(step);
        // A new edit takes up the table as the last step published it, while the view is carried
        // on from step to step. An error in one step therefore also shows in the later ones.
        TTasterEdit edit;
        switch (random() % 5) {
        case 0:
        case 1: { // a generator's rows or a row typed by hand
            std::vector<TTasterZeile> rows;
            for (int n = static_cast<int>(random() % 4); n > 0; --n) {
                // "#STEIN" does not count as a generated command and has to survive the removal of
                // the generated rows, while "WU" goes. The umlaut takes two bytes here but one in
                // the table, so text that was not converted would show in the comparison.
                rows.push_back({key(), random() % 2 == 0 ? "#STEIN" : "WU,10W\xC3\xA4"});
            }
            // The edit reports only the rows it took. They have to be followed in this order,
            // because a row number counts the insertions before it. The view takes the reported
            // text, not the one handed in, since the table may hold it differently.
            for (const TTasterEinfuegung& e : edit.Insert(rows)) {
                view.insert(view.begin() + e.row, e.zeile);
            }
            break;
        }
        case 2:
        case 3: { // "Zeile löschen" on a row, the titles or a row beyond the table
            // The range runs from 0, the titles, to one past the last row. Both ends have to be
            // refused without a change.
            const int row = static_cast<int>(random() % (view.size() + 1));
            const bool removed = edit.Remove(row);
            EXPECT_EQ(removed, row >= 1 && row < static_cast<int>(view.size()));
            if (removed) {
                view.erase(view.begin() + row);
            }
            break;
        }
        default: // "Tastertabelle löschen"
            // As with the insertions, each row number is valid only once the removals reported
            // before it are done.
            for (int row : edit.RemoveGenerated()) {
                view.erase(view.begin() + row);
            }
        }
        // The checks below read the global table, so the edit has to be published first.
        edit.Publish();
        // The sizes have to agree before the loop below uses the same row number in both.
        ASSERT_EQ(TastenBefehlTab.Length(), static_cast<int>(view.size()));
        ASSERT_EQ(AnzTastenBefehle, TastenBefehlTab.Length());
        EXPECT_EQ(TastenBefehlTab[0].Taste.str(), TasterTitel().Taste);
        for (int r = 1; r < TastenBefehlTab.Length(); ++r) {
            EXPECT_EQ(TastenBefehlTab[r].Taste.str(), view[static_cast<std::size_t>(r)].Taste);
            EXPECT_EQ(TastenBefehlTab[r].Befehl.str(), view[static_cast<std::size_t>(r)].Befehl);
            // All keys here have eight digits, so comparing them as text gives the order by
            // number. Less-than without equality also rules out duplicates.
            if (r > 1) {
                EXPECT_LT(TastenBefehlTab[r - 1].Taste.str(), TastenBefehlTab[r].Taste.str());
            }
        }
    }
    // The commands as the table holds them: Windows-1252, cut to 25 characters.
    TTasterEdit edit;
    // Button 99 is beyond the random keys, so the row cannot be refused as a duplicate. The
    // literal is split after the escape because the next letter, e, would be read as a further hex
    // digit.
    const std::vector<TTasterEinfuegung> done = edit.Insert({{"00990001", "EK,10Weichenstra\xC3\x9F"
                                                                          "e mit Entkuppler"}});
    ASSERT_EQ(done.size(), 1u);
    // The first part has 16 characters, the sharp s is one more and the last eight fill the 25.
    // The cut is made after the conversion: counted in UTF-8 bytes, one letter less would fit.
    EXPECT_EQ(done[0].zeile.Befehl, "EK,10Weichenstra\xDF"
                                    "e mit En");
}

// Typed text is filled up with zeros to eight digits and then judged by its halves, which each
// have to lie between 1 and 2512.
TEST(TasterKeys, HandEnteredKeys) {
    // "10001" becomes 00010001 and passes. "12" becomes 00000012, whose first half is 0, and
    // "00010000" has 0 in the second. 2513 is refused in either half, and so is text with more
    // than eight characters, a sign or a point.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"50013", "00050013"},       {"00050013", "00050013"},   {"10010001", "10010001"},
        {"25122512", "25122512"},    {"10001", "00010001"},      {"12", std::nullopt},
        {"00010000", std::nullopt},  {"25132512", std::nullopt}, {"25122513", std::nullopt},
        {"123456789", std::nullopt}, {"-5", std::nullopt},       {"5.0013", std::nullopt},
        {"abc", std::nullopt},       {"", std::nullopt},         {"0", std::nullopt},
    };
    for (const auto& [text, key] : cases) {
        EXPECT_EQ(HandSchluessel(text), key) << text;
    }
}

// A command is recognised by its text alone, since a row does not record where it came from.
// Deleting the generated rows relies on this, so a wrong answer would either remove a row typed by
// hand or leave a generated one.
TEST(TasterKeys, GeneratedCommands) {
    // The prefix before the comma decides, whatever follows it. Routes have no prefix and are
    // known by the point or hyphen in their name, so even "X.Y" counts.
    for (const char* command :
         {"FA,10A", "SS,10A",  "SE,1",  "BS,1",  "BE,1",   "#F,12",   "WU,10W5", "WUE,1", "WUS,1",
          "BHA,1",  "SBE,1",   "SBA,1", "UE,1",  "UA,1",   "UAE,1",   "UAS,1",   "UDA,1", "UDE,1",
          "EK,1",   "#S,17.1", "FHA,1", "FAE,1", "HAGT,1", "10A.10B", "10A-10B", "X.Y"}) {
        EXPECT_TRUE(ErzeugterBefehl(command)) << command;
    }
    // These must be left alone: prefixes that only resemble generated ones, such as "WHU" and "F",
    // a prefix in lower case, a bare "U" without a comma, and an empty command.
    for (const char* command :
         {"#STEIN", "#STAUS", "WHU,10W5", "F,10A", "LSE", "ZN 12", "fa,1", "U", ""}) {
        EXPECT_FALSE(ErzeugterBefehl(command)) << command;
    }
}

} // namespace
} // namespace varex
