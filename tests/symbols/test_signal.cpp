// Signal symbols: creation, menus and their on-popup rules, command items, the route entry by
// clicking, placement from the records.
#include "symbols/signal.h"

#include "data/signal_tab.h"
#include "platform/errors.h"
#include "platform/win1252.h"
#include "support/recording_canvas.h"
#include "support/symbol_menu.h"
#include "symbols/framework.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

namespace varex {
namespace {

using test::Captions;
using test::CountItems;

// Signal symbols, their records and the state of the route entry are global, so the fixture resets
// them on both sides of a test. FstEingabe, for one, would otherwise turn the next test's start
// click into a destination click.
class SignalTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultColours();
        ResetSymbolPanelState();
        SetCommandLine(&line);
        ShowSignal = false;
    }
    void TearDown() override {
        SymSignale.Clear();
        SymSignaleB.Clear();
        SignalTab.Clear();
        // The count goes back together with the table; code that runs over AnzSignale must not
        // find a count without signals.
        AnzSignale = 0;
        ResetSymbolPanelState();
        SetCommandLine(nullptr);
    }

    // n signals in the table, each with its two symbols.
    void MakeSignals(int n) {
        // Table, count and both arrays get the same length, which is the normal state that the
        // placement and reset tests then disturb on purpose.
        SignalTab.SetLength(n);
        AnzSignale = static_cast<std::int16_t>(n);
        SymSignale.SetLength(n);
        SymSignaleB.SetLength(n);
        for (int i = 0; i < n; ++i) {
            // Signals count from 0 in the table as well as in the arrays, so Index equals the
            // position; block slots count from 1.
            SymSignale.Emplace(i).Index = i;
            SymSignaleB.Emplace(i);
        }
    }

    MemoryCommandLine line;
};

// A detail symbol with a designation and a caption as after its first paint.
void Name(TSignal& s, const std::string& bereich, const std::string& name, int typ = 0,
          int posGl = 0) {
    s.Bereich = bereich;
    s.Bezeichnung = name;
    s.Typ = typ;
    s.PosGl = posGl;
    // The clicks take the designation from this caption and fall back on the fields while it is
    // empty, so a test that wants the state after a paint has to set both.
    s.miInfo->Caption = bereich + name;
}

// Same preparation for the overview symbol, which is a separate type with its own menu.
void Name(TSignalB& s, const std::string& bereich, const std::string& name, int typ = 0,
          int posGl = 0) {
    s.Bereich = bereich;
    s.Bezeichnung = name;
    s.Typ = typ;
    s.PosGl = posGl;
    s.miInfo->Caption = bereich + name;
}

// ---------------------------------------------------------------------------------------
// Creation and menus

TEST_F(SignalTest, DefaultsAtCreation) {
    TSignal s;
    // Left, top, right, bottom: 60 wide and 34 high until the first placement.
    EXPECT_EQ(s.BoundsRect(), Rect(30, 42, 90, 76));
    EXPECT_EQ(s.Index, 0);
    EXPECT_EQ(s.PosX, 50);
    EXPECT_EQ(s.PosY, 50);
    EXPECT_EQ(s.Len, 30);
    EXPECT_EQ(s.PosGl + s.Typ + s.Status + s.Wert + s.WertV + s.Farbe + s.Auto + s.Zs1M + s.Zs7M,
              0);
    EXPECT_EQ(s.Blinkphase + s.SpM + s.Markiert, 0);
    EXPECT_EQ(s.Bereich, "10");
    EXPECT_EQ(s.Bezeichnung, "A");
    // Bereich and Bezeichnung follow each other directly, without the B that block designations
    // have between them.
    EXPECT_EQ(s.Designation(), "10A");
    EXPECT_EQ(s.PopupMenu, &s.Menu);
    // The click handler is connected at creation, so a symbol can take part in a route entry
    // before it has been placed.
    EXPECT_TRUE(s.OnClick);

    TSignalB b;
    EXPECT_EQ(b.BoundsRect(), Rect(30, 42, 90, 76));
    EXPECT_EQ(b.Len, 30);
    EXPECT_EQ(b.Bereich, "10");
    EXPECT_EQ(b.Bezeichnung, "A");
    EXPECT_EQ(b.PopupMenu, &b.Menu);
    EXPECT_TRUE(b.OnClick);
}

TEST_F(SignalTest, DetailMenuItemsInDisplayOrderWithStateAtCreation) {
    TSignal s;
    const TMenuItem& items = s.Menu.Items;
    // 15 items on the top level and 3 + 2 + 2 + 8 + 1 + 4 in the submenus make 35.
    EXPECT_EQ(CountItems(items), 35);
    // "Andere" appears twice on the top level, at positions 7 and 14, so the tests reach these
    // submenus by position or member and not by caption.
    EXPECT_EQ(Captions(items),
              (std::vector<std::string>{"", "-", "HaGT", "F", "FPÜ", "SB", "Stellen", "Andere",
                                        "FA", "FHA", "FP", "D-Weg", "U-Weg", "MW", "Andere"}));
    EXPECT_EQ(Captions(items[4]), (std::vector<std::string>{"GHU", "THU", "FHU"}));
    EXPECT_EQ(Captions(items[5]), (std::vector<std::string>{"SBE", "SBA"}));
    EXPECT_EQ(Captions(items[6]), (std::vector<std::string>{"EE1", "EE2"}));
    EXPECT_EQ(Captions(items[7]),
              (std::vector<std::string>{"FA", "FHA", "SS", "SE", "BS", "BE", "BHA", "DHA"}));
    EXPECT_EQ(Captions(items[13]), (std::vector<std::string>{"M"}));
    EXPECT_EQ(Captions(items[14]), (std::vector<std::string>{"F", "S", "FS", "ohne"}));

    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(items[4][i].Enabled);
    }
    EXPECT_FALSE(s.miSBE->Enabled);
    EXPECT_FALSE(s.miSBA->Enabled);
    EXPECT_FALSE(s.miEE1->Enabled);
    EXPECT_FALSE(s.miEE2->Enabled);
    EXPECT_FALSE(s.miAndereDHA->Enabled);
    EXPECT_TRUE(s.miAndereBHA->Enabled);
    // FA and FHA exist a second time on the top level; that pair is hidden here and appears for
    // the types 7 to 9.
    EXPECT_FALSE(s.miFA->Visible);
    EXPECT_FALSE(s.miFHA->Visible);
    // The items for the route being entered are disabled and also hidden until the on-popup
    // handler shows them.
    for (TMenuItem* item : {s.miFP, s.miDWeg, s.miUWeg, s.miMW}) {
        EXPECT_FALSE(item->Enabled) << item->Caption;
        EXPECT_FALSE(item->Visible) << item->Caption;
    }
    // Of the route options only F and ohne can be chosen; S and FS also have no handler.
    EXPECT_TRUE(s.miOptF->Enabled);
    EXPECT_FALSE(s.miOptS->Enabled);
    EXPECT_FALSE(s.miOptFS->Enabled);
    EXPECT_TRUE(s.miOptOhne->Enabled);
}

TEST_F(SignalTest, OverviewMenuItemsInDisplayOrder) {
    TSignalB b;
    const TMenuItem& items = b.Menu.Items;
    EXPECT_EQ(Captions(items),
              (std::vector<std::string>{"", "-", "HaGT", "F", "SB", "FA", "Andere"}));
    EXPECT_EQ(Captions(items[4]), (std::vector<std::string>{"SBE", "SBA"}));
    EXPECT_EQ(Captions(items[6]), (std::vector<std::string>{"F", "S", "FS", "ohne"}));
    EXPECT_FALSE(b.miSBE->Enabled);
    EXPECT_FALSE(b.miSBA->Enabled);
    EXPECT_FALSE(b.miOptS->Enabled);
    EXPECT_FALSE(b.miOptFS->Enabled);
    // The info item has no action.
    b.miInfo->Click();
    // The info line stays empty, where the detail symbol's info item writes one.
    EXPECT_EQ(line.info, "");
}

// Visibility of the detail menu after the on-popup handler, idle, by type and SB state.
TEST_F(SignalTest, DetailPopupWhileIdleByType) {
    // A digit string stands for the Visible flags of the items, one digit per item in the order
    // given.
    struct Case {
        int typ, autoState;
        // HaGT, R/Z, FPÜ, SB, Stellen, Andere, FA, FHA, FP, D-Weg, U-Weg, MW, options
        std::string top;
        // in "Andere": FA, FHA, SS, SE, BS, BE, BHA, DHA
        std::string andere;
    };
    // The SB submenu needs both a suitable type and Auto above 0: type 1 shows it with 2 but not
    // with -1, and type 7 hides it even with 2. Types 2 and 3 swap the contents of Andere to BS,
    // BE and BHA, and types 7 to 9 are left with FPÜ, FA and FHA. Type -1 behaves like type 0.
    const std::vector<Case> cases = {
        {0, 0, "1110110000000", "11110001"},  {1, 2, "1111110000000", "11110001"},
        {2, 2, "1011110000000", "00001110"},  {3, 0, "1010010000000", "00001110"},
        {4, 0, "1110010000000", "11110001"},  {5, 1, "1011010000000", "11110001"},
        {6, 0, "1110010000000", "11110001"},  {7, 2, "0010001100000", "11110001"},
        {8, 0, "0010001100000", "11110001"},  {9, 2, "0010001100000", "11110001"},
        {-1, 0, "1110110000000", "11110001"}, {1, -1, "1110110000000", "11110001"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Typ " << c.typ << " Auto " << c.autoState);
        TSignal s;
        s.Typ = c.typ;
        s.Auto = c.autoState;
        // Popup runs the on-popup handler, which works out visibility from Typ, Auto and the entry
        // state.
        s.Menu.Popup(0, 0);
        std::string top;
        for (TMenuItem* item : {s.miHaGT, s.miFst, s.miFPU, s.miSB, s.miStellen, s.miAndere, s.miFA,
                                s.miFHA, s.miFP, s.miDWeg, s.miUWeg, s.miMW, s.miOptionen}) {
            top += item->Visible ? '1' : '0';
        }
        std::string andere;
        for (int i = 0; i < s.miAndere->Count(); ++i) {
            andere += (*s.miAndere)[i].Visible ? '1' : '0';
        }
        EXPECT_EQ(top, c.top);
        EXPECT_EQ(andere, c.andere);
        // FstArt is 0 after SetUp, which gives R; 1 would give Z.
        EXPECT_EQ(s.miFst->Caption, "R");
        // SB items follow Auto not 0, even while the submenu is hidden (Auto -1).
        EXPECT_EQ(s.miSBE->Enabled, c.autoState != 0);
        EXPECT_EQ(s.miSBA->Enabled, c.autoState != 0);
    }
}

// While a route is entered, the command items give way to the route items. Both entry states,
// start chosen and destination chosen, lead to the same menu.
TEST_F(SignalTest, DetailPopupWhileRouteEntered) {
    TSignal s;
    s.Typ = 1;
    s.Auto = 2;
    s.Menu.Popup(0, 0); // idle first: HaGT, R/Z, SB, Stellen, first Andere shown
    for (int state : {1, 2}) {
        FstEingabe = static_cast<std::int16_t>(state);
        s.Menu.Popup(0, 0);
        for (TMenuItem* item :
             {s.miHaGT, s.miFst, s.miFPU, s.miSB, s.miStellen, s.miAndere, s.miFA, s.miFHA}) {
            EXPECT_FALSE(item->Visible) << item->Caption;
        }
        for (TMenuItem* item : {s.miFP, s.miDWeg, s.miUWeg, s.miMW, s.miOptionen}) {
            EXPECT_TRUE(item->Visible) << item->Caption;
            // The route items become visible but stay disabled; just the options submenu can be
            // opened.
            EXPECT_EQ(item->Enabled, item == s.miOptionen) << item->Caption;
        }
    }
    // Back to idle: the handler works the flags out afresh at each popup, so the route items must
    // disappear again.
    FstEingabe = 0;
    s.Menu.Popup(0, 0);
    EXPECT_TRUE(s.miHaGT->Visible);
    EXPECT_FALSE(s.miOptionen->Visible);
    EXPECT_FALSE(s.miFP->Visible);
}

// The caption of the route kind item comes from the global FstArt, the two EE items from the
// fields of the symbol itself.
TEST_F(SignalTest, DetailPopupCaptionAndEnablingFromFields) {
    struct Case {
        std::uint8_t fstArt;
        int zs1, zs7;
        const char* caption;
        bool ee1, ee2;
    };
    // A value other than 0 enables the item, negative ones included: Zs7M = -1 enables EE2.
    const std::vector<Case> cases = {
        {0, 0, 0, "R", false, false},
        {1, 2, 0, "Z", true, false},
        {1, 0, -1, "Z", false, true},
        {0, 1, 2, "R", true, true},
    };
    for (const Case& c : cases) {
        TSignal s;
        // Global, so it carries over to the next row unless set there.
        FstArt = c.fstArt;
        s.Zs1M = c.zs1;
        s.Zs7M = c.zs7;
        s.Menu.Popup(0, 0);
        EXPECT_EQ(s.miFst->Caption, c.caption);
        EXPECT_EQ(s.miEE1->Enabled, c.ee1);
        EXPECT_EQ(s.miEE2->Enabled, c.ee2);
    }
}

// Each row is opened twice on the same symbol, first idle and then during a route entry, to see
// what the second popup changes and what it leaves.
TEST_F(SignalTest, OverviewPopupByTypeAndEntryState) {
    struct Case {
        int typ, autoState;
        std::string visible; // HaGT, R/Z, SB, FA, Andere
    };
    // SB follows Auto for types 1, 2 and 4 in these rows, while types 7 to 9 keep FA alone even
    // with Auto at 1 or 2.
    const std::vector<Case> cases = {
        {0, 0, "11010"}, {1, 2, "11110"}, {2, 2, "10100"}, {3, 0, "10000"}, {4, 1, "11110"},
        {5, 0, "10010"}, {6, 0, "11010"}, {7, 2, "00010"}, {8, 0, "00010"}, {9, 1, "00010"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Typ " << c.typ);
        TSignalB b;
        b.Typ = c.typ;
        b.Auto = c.autoState;
        b.Menu.Popup(0, 0);
        std::string visible;
        for (TMenuItem* item : {b.miHaGT, b.miFst, b.miSB, b.miFA, b.miOptionen}) {
            visible += item->Visible ? '1' : '0';
        }
        EXPECT_EQ(visible, c.visible);
        EXPECT_EQ(b.miSBE->Enabled, c.autoState != 0);

        // While a route is entered: HaGT, R/Z and SB hidden, options shown, "FA" as the last
        // idle popup left it.
        FstEingabe = 1;
        b.Menu.Popup(0, 0);
        EXPECT_FALSE(b.miHaGT->Visible);
        EXPECT_FALSE(b.miFst->Visible);
        EXPECT_FALSE(b.miSB->Visible);
        EXPECT_TRUE(b.miOptionen->Visible);
        // Position 3 of the string is the digit for FA, which the handler does not touch during an
        // entry.
        EXPECT_EQ(b.miFA->Visible, c.visible[3] == '1');
        // Without this the next row's first popup would count as one during an entry.
        FstEingabe = 0;
    }
    TSignalB b;
    // The entry state is back at 0 here, so this shows the idle caption for the other route kind.
    FstArt = 1;
    b.Menu.Popup(0, 0);
    EXPECT_EQ(b.miFst->Caption, "Z");
}

// ---------------------------------------------------------------------------------------
// Command items

TEST_F(SignalTest, DetailCommandItemsAppendWordAndDesignation) {
    struct Case {
        int typ;
        const char* path; // top-level caption index / sub-item
        // Position on the top level and within its submenu; a `sub` of -1 means the top-level item
        // itself.
        int top, sub;
        const char* text;
    };
    // Items by position: 2 HaGT, 5 SB, 6 Stellen, 7 Andere, 8 FA, 9 FHA.
    const std::vector<Case> cases = {
        {0, "HaGT", 2, -1, "HAGT,30N1"},   {0, "SBE", 5, 0, "SBE,30N1"},
        {0, "SBA", 5, 1, "SBA,30N1"},      {0, "EE1", 6, 0, "EE1,30N1"},
        {0, "EE2", 6, 1, "EE2,30N1"},      {0, "FA", 7, 0, "FA,30N1"},
        {0, "FHA", 7, 1, "FHA,30N1"},      {0, "SS", 7, 2, "SS,30N1"},
        {1, "SE", 7, 3, "SE,30N1"},        {0, "BS", 7, 4, "SS,30N1"},
        {1, "BE", 7, 5, "SE,30N1"},        {2, "SS", 7, 2, "BS,30N1"},
        {4, "SS", 7, 2, "BS,30N1"},        {3, "SE", 7, 3, "BE,30N1"},
        {2, "BS", 7, 4, "BS,30N1"},        {9, "BE", 7, 5, "BE,30N1"},
        {0, "BHA", 7, 6, "BHA,30N1"},      {8, "FA top", 8, -1, "FA,30N1"},
        {8, "FHA top", 9, -1, "FHA,30N1"},
    };
    // For SS, SE, BS and BE the word follows the type and not the caption that was clicked: types
    // 0 and 1 write SS or SE, types 2, 3, 4 and 9 write BS or BE. So the item BS on type 0 appends
    // "SS,30N1" and the item SS on type 4 appends "BS,30N1".
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        line = MemoryCommandLine{};
        line.text = "X ";
        TSignal s;
        s.Bereich = "30";
        s.Bezeichnung = "N1";
        s.Typ = c.typ;
        s.Zs1M = 1;
        s.Zs7M = 1;
        s.Auto = 2;
        // Lets the on-popup handler run first, as it would before a real choice.
        s.Menu.Popup(0, 0);
        TMenuItem& item = c.sub < 0 ? s.Menu.Items[c.top] : s.Menu.Items[c.top][c.sub];
        item.OnClick(); // the handler itself, whatever the item's state
        EXPECT_EQ(line.text, std::string("X ") + c.text);
        EXPECT_TRUE(line.verarbEnabled);
        EXPECT_TRUE(line.cancelEnabled);
        // Signal commands also set the prompt, where the block symbols leave it alone.
        EXPECT_EQ(line.prompt, "\"Verarbeiten\" BEDIENEN");
    }
}

// These items are shown without a handler. Giving one of them a handler means moving it from this
// list to the command tests.
TEST_F(SignalTest, ItemsWithoutAction) {
    TSignal s;
    s.Menu.Popup(0, 0);
    for (TMenuItem* item : {&(*s.miFPU)[0], &(*s.miFPU)[1], &(*s.miFPU)[2], s.miAndereDHA, s.miFP,
                            s.miDWeg, s.miUWeg, &(*s.miMW)[0], s.miOptS, s.miOptFS}) {
        EXPECT_FALSE(item->OnClick) << item->Caption;
    }
}

TEST_F(SignalTest, OverviewCommandItems) {
    TSignalB b;
    b.Bereich = "12";
    b.Bezeichnung = "C";
    b.miHaGT->Click();
    EXPECT_EQ(line.text, "HAGT,12C");
    line.text.clear();
    b.miFA->Click();
    EXPECT_EQ(line.text, "FA,12C");
    line.text.clear();
    // The SB items are disabled at creation and the menu has not been opened, so Click() would do
    // nothing; the handlers are called directly.
    b.miSBE->OnClick();
    b.miSBA->OnClick();
    // As with the block symbols, two commands follow each other without a separator.
    EXPECT_EQ(line.text, "SBE,12CSBA,12C");
    EXPECT_EQ(line.prompt, "\"Verarbeiten\" BEDIENEN");
}

// No signal table is set up here: the line is built from the symbol's own fields, in contrast to
// the block line, which reads the record.
TEST_F(SignalTest, InfoItemWritesTheLineForEightSeconds) {
    TSignal s;
    s.Bereich = "10";
    s.Bezeichnung = "A";
    s.Index = 17;
    s.miInfo->Click();
    EXPECT_EQ(line.info, "Signal 10A  Index 17");
    EXPECT_EQ(line.infoCounter, 8);
}

// The route kind is one global setting, so a choice on one symbol changes the caption and the next
// separator for the whole panel.
TEST_F(SignalTest, RouteKindItemTogglesFstArtAndRedrawsTheSignals) {
    MakeSignals(2);
    for (int i = 0; i < 2; ++i) {
        // Takes the marks left from creation, otherwise the checks below would pass without a
        // redraw request.
        SymSignale.At(i).TakeRefreshMark();
        SymSignaleB.At(i).TakeRefreshMark();
    }
    SymSignale.At(0).miFst->Click();
    EXPECT_EQ(FstArt, 1);
    // Looks at a symbol other than the clicked one, and in the next check at the other array.
    EXPECT_TRUE(SymSignale.At(1).RefreshMarked());
    EXPECT_TRUE(SymSignaleB.At(0).RefreshMarked());
    // Toggled back from the overview side, which shows that both symbol kinds work on the same
    // FstArt.
    SymSignaleB.At(1).miFst->Click();
    EXPECT_EQ(FstArt, 0);
    EXPECT_EQ(line.text, ""); // the command line is left alone
}

// ---------------------------------------------------------------------------------------
// Route entry

TEST_F(SignalTest, DotRouteByStartAndDestinationClick) {
    TSignal start;
    TSignal dest;
    Name(start, "10", "A", 0);
    Name(dest, "10", "B", 1);
    // Clears the marks from creation, so that each click has to set its own.
    start.TakeRefreshMark();
    dest.TakeRefreshMark();

    // The first click writes the designation with the separator and moves FstEingabe from 0 to 1.
    // The separator is a dot because FstArt is 0.
    start.OnClick();
    EXPECT_EQ(line.text, "10A.");
    EXPECT_EQ(FstEingabe, 1);
    EXPECT_EQ(start.Markiert, 1);
    EXPECT_TRUE(start.RefreshMarked());
    // A started route can be cancelled but not processed yet, so one button is enabled and the
    // prompt stays empty.
    EXPECT_TRUE(line.cancelEnabled);
    EXPECT_FALSE(line.verarbEnabled);
    EXPECT_EQ(line.prompt, "");

    // The second click adds the designation alone, as the separator is already there, and moves
    // FstEingabe to 2; now the command is complete and can be processed.
    dest.OnClick();
    EXPECT_EQ(line.text, "10A.10B");
    EXPECT_EQ(FstEingabe, 2);
    EXPECT_EQ(dest.Markiert, 1);
    EXPECT_TRUE(dest.RefreshMarked());
    EXPECT_TRUE(line.verarbEnabled);
    EXPECT_EQ(line.prompt, "\"Verarbeiten\" BEDIENEN");

    // A third click only redraws the clicked signal.
    TSignal third;
    Name(third, "10", "C");
    third.TakeRefreshMark();
    // With FstEingabe at 2 the entry takes no more signals: text, state and mark stay as they are.
    third.OnClick();
    EXPECT_EQ(line.text, "10A.10B");
    EXPECT_EQ(FstEingabe, 2);
    EXPECT_EQ(third.Markiert, 0);
    EXPECT_TRUE(third.RefreshMarked());
}

// The start click by type and placement: accepted or not, the separator written, FstArt and
// FstStrich after it.
TEST_F(SignalTest, StartClickByTypeTable) {
    // Expected result per type, placement and previous route kind; FstArt matters both as input
    // and as output.
    struct Case {
        int typ, posGl;
        std::uint8_t fstArtBefore;
        const char* text; // "" = ignored
        std::uint8_t fstArt, fstStrich;
    };
    // A dash is written when FstArt is 1 or when the type is 5, 8 or 9, and the latter also set
    // FstStrich to 1. Types 1 to 3 first put FstArt back to 0, so {1, 0, 1} ends with a dot. Type
    // 7 cannot start a route, and type 8 cannot with placement 0 or 1.
    const std::vector<Case> cases = {
        {0, 0, 0, "10A.", 0, 0}, {0, 1, 1, "10A-", 1, 0}, {1, 0, 1, "10A.", 0, 0},
        {2, 2, 1, "10A.", 0, 0}, {3, 3, 1, "10A.", 0, 0}, {4, 0, 1, "10A-", 1, 0},
        {4, 0, 0, "10A.", 0, 0}, {5, 1, 0, "10A-", 0, 1}, {6, 0, 0, "10A.", 0, 0},
        {6, 1, 1, "10A-", 1, 0}, {7, 0, 0, "", 0, 0},     {7, 1, 1, "", 1, 0},
        {8, 0, 0, "", 0, 0},     {8, 1, 0, "", 0, 0},     {8, 2, 0, "10A-", 0, 1},
        {8, 5, 1, "10A-", 1, 1}, {9, 0, 0, "10A-", 0, 1}, {-2, 0, 1, "10A-", 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Typ " << c.typ << " PosGl " << c.posGl);
        // An accepted click leaves FstEingabe at 1; without the reset the next row would be tested
        // as a destination.
        ResetSymbolPanelState();
        line = MemoryCommandLine{};
        FstArt = c.fstArtBefore;
        // 7 is a value the click does not write, so finding it again proves that an ignored click
        // kept out of FstStrich.
        FstStrich = 7; // untouched when the click is ignored
        TSignal s;
        Name(s, "10", "A", c.typ, c.posGl);
        s.OnClick();
        EXPECT_EQ(line.text, c.text);
        // Wrapped in std::string to compare the text; comparing the two pointers would say nothing
        // about it.
        const bool accepted = std::string(c.text) != "";
        EXPECT_EQ(FstEingabe, accepted ? 1 : 0);
        EXPECT_EQ(s.Markiert, accepted ? 1 : 0);
        EXPECT_EQ(line.cancelEnabled, accepted);
        EXPECT_EQ(FstArt, c.fstArt);
        EXPECT_EQ(FstStrich, accepted ? c.fstStrich : 7);
    }
}

// The destination rules are wider than the start rules: type 7 and type 8 with placement 0 or 1
// are accepted here, and what is refused is type 8 with placement 2 or 3.
TEST_F(SignalTest, DestinationClickByTypeTable) {
    struct Case {
        int typ, posGl;
        bool accepted;
    };
    const std::vector<Case> cases = {
        {0, 0, true},  {7, 0, true},  {7, 1, true}, {8, 0, true}, {8, 1, true},
        {8, 2, false}, {8, 3, false}, {8, 4, true}, {8, 7, true}, {2, 2, true},
        {3, 3, true},  {9, 3, true},  {5, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Typ " << c.typ << " PosGl " << c.posGl);
        line = MemoryCommandLine{};
        // Puts the entry into the state after a start click by hand, so the rows do not depend on
        // the start rules.
        line.text = "10A.";
        FstEingabe = 1;
        TSignal s;
        Name(s, "12", "C", c.typ, c.posGl);
        s.OnClick();
        EXPECT_EQ(line.text, c.accepted ? "10A.12C" : "10A.");
        // A refused destination leaves the entry waiting at 1, so another signal can still be
        // clicked.
        EXPECT_EQ(FstEingabe, c.accepted ? 2 : 1);
        EXPECT_EQ(s.Markiert, c.accepted ? 1 : 0);
        EXPECT_EQ(line.verarbEnabled, c.accepted);
        EXPECT_EQ(line.prompt, c.accepted ? "\"Verarbeiten\" BEDIENEN" : "");
    }
}

TEST_F(SignalTest, DashRouteWithRouteKindAndFOption) {
    TSignal start;
    TSignal dest;
    Name(start, "10", "A", 0);
    Name(dest, "12", "C", 0);
    // Switches FstArt to 1, which is why the start click below writes a dash.
    start.miFst->Click(); // route kind Z
    start.OnClick();
    EXPECT_EQ(line.text, "10A-");
    // Route option "F" of the destination: "F," in front, then the destination click.
    FstEingabe = 1;
    // Opens the menu as the user would; the option submenu is shown only while a route is being
    // entered.
    dest.Menu.Popup(0, 0);
    dest.miOptF->Click();
    // "F," goes in front of the whole text, not to its end, and after that the option acts as a
    // click on the signal: "10A-" becomes "F,10A-12C".
    EXPECT_EQ(line.text, "F,10A-12C");
    EXPECT_EQ(FstEingabe, 2);
    // Used again after completion: another "F," and no further signal.
    dest.miOptF->Click();
    // The prefix is written without looking at the entry state, while the click behind it is
    // ignored at state 2.
    EXPECT_EQ(line.text, "F,F,10A-12C");
    EXPECT_EQ(FstEingabe, 2);
}

// The option ohne adds no prefix. The second half mixes both symbol kinds: the start comes from a
// detail symbol and the destination from an overview symbol, which works because they share
// FstEingabe and the command line.
TEST_F(SignalTest, OptionOhneActsAsClick) {
    TSignal s;
    Name(s, "10", "A");
    s.miOptOhne->Click();
    EXPECT_EQ(line.text, "10A.");
    EXPECT_EQ(FstEingabe, 1);
    TSignalB b;
    Name(b, "10", "B");
    // F on the overview symbol follows the same two steps, prefix first and then the click.
    b.miOptF->Click();
    EXPECT_EQ(line.text, "F,10A.10B");
    EXPECT_EQ(FstEingabe, 2);
}

TEST_F(SignalTest, AcceleratorMarkIsRemovedFromTheCaption) {
    TSignal s;
    Name(s, "10", "A");
    // A menu caption may contain & to mark the accelerator key. Since the clicks read the
    // designation from the caption, the mark would otherwise end up in the command.
    s.miInfo->Caption = "&10A";
    s.OnClick();
    EXPECT_EQ(line.text, "10A.");
    // The mark is taken out of the caption itself, not just out of the copied text.
    EXPECT_EQ(s.miInfo->Caption, "10A");

    TSignalB b;
    Name(b, "10", "B");
    b.miInfo->Caption = "&10B";
    b.OnClick();
    EXPECT_EQ(line.text, "10A.10B");
    EXPECT_EQ(b.miInfo->Caption, "10B");
}

TEST_F(SignalTest, DesignationBeforeTheFirstPaintComesFromTheFields) {
    // Name() is left out here on purpose: the caption is still empty, and without the fallback the
    // command would be a bare separator.
    TSignal s;
    s.Bereich = "20";
    s.Bezeichnung = "X";
    s.OnClick();
    EXPECT_EQ(line.text, "20X.");
}

// The same click on the overview symbol, for the rows where its rules differ from those of the
// detail symbol or need LSEin.
TEST_F(SignalTest, OverviewClickDifferences) {
    struct Case {
        int typ, posGl;
        std::uint8_t lsEin, fstArtBefore;
        int fstEingabe;
        const char* before;
        const char* after;
        std::uint8_t fstArt;
    };
    // A start of type 2 with FstArt 1 gives "10A-" here and "10A." on the detail symbol. Type 8
    // needs LSEin for the start as well as for the destination, and a start also needs a placement
    // such as 2; with LSEin on, placements 2 and 3 are taken as destination.
    const std::vector<Case> cases = {
        // A type-2 start keeps FstArt (unlike the detail symbol).
        {2, 0, 0, 1, 0, "", "10A-", 1},
        {1, 1, 0, 0, 0, "", "10A.", 0},
        {5, 0, 0, 0, 0, "", "10A-", 0},
        {7, 0, 1, 0, 0, "", "", 0},
        // Type 8 only with light-signal operation on.
        {8, 2, 0, 0, 0, "", "", 0},
        {8, 2, 1, 0, 0, "", "10A-", 0},
        {8, 1, 1, 0, 0, "", "", 0},
        {8, 2, 0, 0, 1, "12C.", "12C.", 0},
        // Destination accepted for every type and placement.
        {8, 2, 1, 0, 1, "12C.", "12C.10A", 0},
        {8, 3, 1, 0, 1, "12C.", "12C.10A", 0},
        {7, 1, 0, 0, 1, "12C.", "12C.10A", 0},
        // After the destination: nothing.
        {0, 0, 0, 0, 2, "12C.10B", "12C.10B", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Typ " << c.typ << " PosGl " << c.posGl << " LSEin "
                                        << int(c.lsEin) << " FstEingabe " << c.fstEingabe);
        line = MemoryCommandLine{};
        line.text = c.before;
        // All three globals are set per row, since a previous row may have changed them.
        LSEin = c.lsEin;
        FstArt = c.fstArtBefore;
        FstEingabe = static_cast<std::int16_t>(c.fstEingabe);
        TSignalB b;
        Name(b, "10", "A", c.typ, c.posGl);
        b.OnClick();
        EXPECT_EQ(line.text, c.after);
        EXPECT_EQ(FstArt, c.fstArt);
        // A click was taken exactly when the text has changed.
        const bool accepted = std::string(c.before) != c.after;
        EXPECT_EQ(b.Markiert, accepted ? 1 : 0);
        if (accepted) {
            // Each accepted click moves the entry on by one step, from 0 to 1 or from 1 to 2.
            EXPECT_EQ(FstEingabe, c.fstEingabe + 1);
        } else {
            EXPECT_EQ(FstEingabe, c.fstEingabe);
        }
    }
}

// The reset returns the entry to idle and clears the marks in both arrays, asking for a redraw
// just where a mark was removed.
TEST_F(SignalTest, ResetOfTheEntryStateClearsTheMarks) {
    MakeSignals(3);
    Name(SymSignale.At(0), "10", "A");
    Name(SymSignaleB.At(2), "10", "C");
    FstArt = 1;
    SymSignale.At(0).OnClick();
    SymSignaleB.At(2).OnClick();
    ASSERT_EQ(FstEingabe, 2);
    // Start on a detail symbol and destination on an overview symbol, so that both arrays hold one
    // marked signal.
    ASSERT_EQ(line.text, "10A-10C");
    for (int i = 0; i < 3; ++i) {
        // The clicks have asked for redraws themselves; these are taken away so that the marks
        // below come from the reset.
        SymSignale.At(i).TakeRefreshMark();
        SymSignaleB.At(i).TakeRefreshMark();
    }
    ResetRouteEntry();
    EXPECT_EQ(FstEingabe, 0);
    EXPECT_EQ(SymSignale.At(0).Markiert, 0);
    EXPECT_EQ(SymSignaleB.At(2).Markiert, 0);
    EXPECT_TRUE(SymSignale.At(0).RefreshMarked());
    EXPECT_TRUE(SymSignaleB.At(2).RefreshMarked());
    EXPECT_FALSE(SymSignale.At(1).RefreshMarked()); // not marked: not redrawn
    EXPECT_FALSE(SymSignaleB.At(0).RefreshMarked());
    EXPECT_EQ(FstArt, 1); // the route kind stays

    // A new entry starts from the start signal again.
    line.text.clear();
    // The signal that was the start before is accepted again, and the dash shows that the route
    // kind survived the reset.
    SymSignale.At(0).OnClick();
    EXPECT_EQ(line.text, "10A-");
    EXPECT_EQ(FstEingabe, 1);

    // Idle: nothing to reset, marks from elsewhere stay.
    ResetRouteEntry();
    // Set while FstEingabe is 0. The reset must return early then, because a mark can also come
    // from the record through ArToSignal.
    SymSignale.At(1).Markiert = 1;
    ResetRouteEntry();
    EXPECT_EQ(SymSignale.At(1).Markiert, 1);
}

// The reset runs over the signal count and has to cope with two kinds of gaps: positions beyond
// the arrays and empty slots within them.
TEST_F(SignalTest, ResetWithFewerSymbolsThanSignals) {
    MakeSignals(2);
    AnzSignale = 4; // arrays shorter than the count: the missing slots are skipped
    // Leaves detail position 1 empty, while the overview array keeps its symbol there.
    SymSignale.Free(1);
    SymSignale.At(0).Markiert = 1;
    // Needed for the reset to do anything; in the idle state it would leave the mark.
    FstEingabe = 1;
    EXPECT_NO_THROW(ResetRouteEntry());
    // The symbol ahead of the gaps is still handled in full.
    EXPECT_EQ(SymSignale.At(0).Markiert, 0);
    EXPECT_EQ(FstEingabe, 0);
}

// ---------------------------------------------------------------------------------------
// Placement

TEST_F(SignalTest, DetailBoundsByTypeAndPlacement) {
    // SignalBounds holds left, top, width and height, not the right and bottom edges that Rect
    // takes.
    struct Case {
        int typ, posGl, len;
        SignalBounds b;
    };
    // The offsets are written against X and Y, so a row shows directly how far the bounds reach
    // from the signal's position.
    const int X = 200;
    const int Y = 100;
    // For types 0 to 3 the width grows with Len: 35 + 30 = 65 for a horizontal placement and 14 +
    // 30 = 44 for placements 2 and 3. There the height is Len too, but at least 44 or 45, so Len
    // 60 gives 60. Types 7 and 8 use 34 + Len. Types 4, 5 and 6 stay at 65 even with Len 80, and
    // type 9 swaps 22 and 10 with the placement.
    const std::vector<Case> cases = {
        {0, 1, 30, {X - 10, Y - 26, 65, 34}},  {1, 1, 50, {X - 10, Y - 26, 85, 34}},
        {2, 2, 30, {X - 5, Y, 44, 44}},        {3, 2, 60, {X - 5, Y, 74, 60}},
        {0, 3, 30, {X - 38, Y - 13, 44, 45}},  {1, 3, 31, {X - 38, Y - 13, 45, 45}},
        {3, 3, 70, {X - 38, Y - 13, 84, 70}},  {0, 0, 30, {X - 30, Y - 8, 65, 34}},
        {2, 5, 40, {X - 30, Y - 8, 75, 34}},   {7, 1, 30, {X, Y - 26, 64, 34}},
        {7, 0, 50, {X, Y - 8, 84, 34}},        {8, 0, 30, {X, Y - 26, 64, 34}},
        {8, 3, 10, {X, Y - 26, 44, 34}},       {9, 1, 30, {X, Y - 21, 22, 10}},
        {9, 2, 30, {X + 14, Y - 21, 10, 22}},  {9, 3, 30, {X - 22, Y, 10, 22}},
        {9, 0, 30, {X, Y + 11, 22, 10}},       {4, 1, 80, {X - 30, Y - 26, 65, 34}},
        {5, 0, 80, {X - 30, Y - 8, 65, 34}},   {6, 2, 80, {X - 30, Y - 8, 65, 34}},
        {10, 1, 30, {X - 30, Y - 26, 65, 34}}, {-1, 0, 30, {X - 30, Y - 8, 65, 34}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Typ " << c.typ << " PosGl " << c.posGl);
        EXPECT_EQ(SignalDetailBounds(c.typ, c.posGl, X, Y, c.len), c.b);
    }
}

TEST_F(SignalTest, OverviewBoundsByType) {
    struct Case {
        int typ, posGl;
        SignalBounds b;
    };
    // The top is Y - 9 = 31. Types 2 and 3 move 6 to the left for placements 2 and 3, from 80 to
    // 74. The length counts for type 8 with placement 2, where 17 + 25 = 42, and type 9 gets empty
    // bounds.
    const std::vector<Case> cases = {
        {2, 1, {80, 31, 17, 19}}, {2, 2, {74, 31, 17, 19}},  {3, 1, {80, 31, 21, 19}},
        {3, 3, {74, 31, 21, 19}}, {7, 3, {80, 31, 17, 19}},  {8, 1, {80, 31, 17, 19}},
        {8, 2, {80, 31, 42, 19}}, {9, 0, {0, 0, 0, 0}},      {0, 2, {80, 31, 21, 19}},
        {5, 1, {80, 31, 21, 19}}, {12, 0, {80, 31, 21, 19}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "Typ " << c.typ << " PosGl " << c.posGl);
        EXPECT_EQ(SignalOverviewBounds(c.typ, c.posGl, 80, 40, 25), c.b);
    }
}

TEST_F(SignalTest, ArToSignalCopiesTheRecordIntoBothSymbols) {
    MakeSignals(3);
    // The last of three entries, so that a write to a wrong slot would show in the two others.
    TvarexSignal& r = SignalTab[2];
    r.PosX = 300;
    r.PosY = 120;
    r.Len = 40;
    // The overview has its own position and length in the record; they end up in the PosX, PosY
    // and Len of the overview symbol.
    r.PosXB = 90;
    r.PosYB = 60;
    r.LenB = 22;
    r.PosGl = 1;
    r.Typ = 1;
    r.Status = 2;
    r.Wert = 1;
    r.WertV = 1;
    r.Farbe = 2;
    r.Auto = 2;
    r.Zs1M = 1;
    r.Zs7M = 2;
    r.FuM = 1;
    r.SpM = 1;
    r.Marke = 1;
    r.Bereich = "30";
    // Stored in Windows-1252 as in the record; the symbols must show the UTF-8 text again.
    r.Bez = Utf8ToWin1252("Ü2");
    SymSignale.At(2).TakeRefreshMark();
    SymSignaleB.At(2).TakeRefreshMark();

    ArToSignal(2);
    const TSignal& d = SymSignale.At(2);
    // With type 1 and placement 1 the left edge is 300 - 10 = 290, the top 120 - 26 = 94 and the
    // width 35 + 40 = 75.
    EXPECT_EQ(d.BoundsRect(), Rect(290, 94, 290 + 75, 94 + 34));
    EXPECT_EQ(d.PosX, 300);
    EXPECT_EQ(d.PosY, 120);
    EXPECT_EQ(d.Len, 40);
    EXPECT_EQ(d.PosGl, 1);
    EXPECT_EQ(d.Typ, 1);
    EXPECT_EQ(d.Status, 2);
    EXPECT_EQ(d.Wert, 1);
    EXPECT_EQ(d.WertV, 1);
    EXPECT_EQ(d.Farbe, 2);
    EXPECT_EQ(d.Auto, 2);
    EXPECT_EQ(d.Zs1M, 1);
    EXPECT_EQ(d.Zs7M, 2);
    // Comes from FuM in the record, as Markiert comes from Marke; the names differ on the two
    // sides.
    EXPECT_EQ(d.Blinkphase, 1);
    EXPECT_EQ(d.SpM, 1);
    EXPECT_EQ(d.Markiert, 1);
    EXPECT_EQ(d.Bereich, "30");
    EXPECT_EQ(d.Bezeichnung, "Ü2");
    EXPECT_EQ(d.Index, 2); // not written by the placement
    EXPECT_TRUE(d.RefreshMarked());

    const TSignalB& b = SymSignaleB.At(2);
    // 60 - 9 = 51 for the top, then 21 wide and 19 high, giving 111 and 70 as right and bottom
    // edges.
    EXPECT_EQ(b.BoundsRect(), Rect(90, 51, 111, 70));
    EXPECT_EQ(b.PosX, 90);
    EXPECT_EQ(b.PosY, 60);
    EXPECT_EQ(b.Len, 22);
    EXPECT_EQ(b.PosGl, 1);
    EXPECT_EQ(b.Typ, 1);
    EXPECT_EQ(b.Status, 2);
    EXPECT_EQ(b.Wert, 1);
    EXPECT_EQ(b.Farbe, 2);
    EXPECT_EQ(b.Auto, 2);
    EXPECT_EQ(b.Zs1M, 1);
    EXPECT_EQ(b.Zs7M, 2);
    EXPECT_EQ(b.Markiert, 1);
    EXPECT_EQ(b.Bereich, "30");
    EXPECT_EQ(b.Bezeichnung, "Ü2");
    EXPECT_TRUE(b.RefreshMarked());

    // The other slots are untouched.
    EXPECT_EQ(SymSignale.At(1).PosX, 50);
    EXPECT_EQ(SymSignaleB.At(0).Bezeichnung, "A");
}

// Table and both symbol slots have to be checked before the first write, so a refused placement
// leaves neither symbol changed.
TEST_F(SignalTest, ArToSignalOutsideTheTablesWritesNothing) {
    MakeSignals(2);
    // Values other than the default 50, so that a symbol that had been written would be
    // recognised.
    SignalTab[0].PosX = 111;
    SignalTab[1].PosX = 222;
    EXPECT_THROW(ArToSignal(-1), RangeError);
    // 2 is the first position behind a table of two entries, the nearest one that must be refused.
    EXPECT_THROW(ArToSignal(2), RangeError);
    // A table longer than the arrays: the missing slot is found before anything is written.
    SignalTab.SetLength(3);
    SignalTab[2].PosX = 333;
    EXPECT_THROW(ArToSignal(2), RangeError);
    // An empty overview slot: the detail symbol stays as it was.
    SymSignaleB.Free(1);
    EXPECT_THROW(ArToSignal(1), RangeError);
    // Record 1 holds 222, so 50 proves that the detail symbol was not written before the missing
    // overview symbol was noticed.
    EXPECT_EQ(SymSignale.At(1).PosX, 50);
    EXPECT_EQ(SymSignale.At(0).PosX, 50);
}

// The whole drawing of a chosen main signal with its second arm in variant 1, as the canvas
// sees it: parts in order, colours, the frame with pen width 2 and the width back to 1.
TEST_F(SignalTest, MainSignalDrawingSequence) {
    TSignal s;
    // The size that placement gives for type 1, placement 1 and Len 30: 35 + 30 = 65 wide and 34
    // high.
    s.SetBounds(0, 0, 65, 34);
    s.Typ = 1;
    s.PosGl = 1;
    s.Len = 30;
    s.Status = 4;
    s.Wert = 1;
    s.Farbe = 1;
    s.WertV = 0;
    s.Blinkphase = 1;
    s.Zs1M = 2;
    s.Markiert = 1;
    s.Bezeichnung = "A";
    FstStrich = 1;
    // Painted on a canvas of its own instead of through the Paint helper, because the pen has to
    // be examined after the drawing.
    test::RecordingCanvas canvas(s.CanvasState());
    s.Paint(canvas);
    // The order matters since later parts cover earlier ones. The last four lines form the closed
    // frame from 11,1 to 41,33, drawn over the rest with pen width 2.
    EXPECT_EQ(canvas.ops, (std::vector<std::string>{
                              "Rectangle(10,24,39,28) pen=FF0000/1 brush=FF0000",
                              "Rectangle(10,22,12,24) pen=FF0000/1 brush=FF0000",
                              "Rectangle(24,22,31,30) pen=000000/1 brush=008000",
                              "Rectangle(23,8,39,12) pen=00FFFF/1 brush=00FFFF",
                              "Rectangle(39,5,41,15) pen=00FFFF/1 brush=00FFFF",
                              "Polygon(21,8 21,5 24,5 30,11 30,14 27,14) pen=00FFFF/1 brush=00FFFF",
                              "Ellipse(11,5,21,15) pen=008000/1 brush=008000",
                              "Polygon(30,4 30,14 23,9) pen=FFFFFF/1 brush=FFFFFF",
                              "TextOut(43,3,\"A\") font=0000FF brush=000000",
                              "Line(11,1-41,1) pen=FF0000/2",
                              "Line(41,1-41,33) pen=FF0000/2",
                              "Line(41,33-11,33) pen=FF0000/2",
                              "Line(11,33-11,1) pen=FF0000/2",
                          }));
    // The frame must hand the pen back with width 1, otherwise whatever is drawn next on this
    // canvas would get thick outlines.
    EXPECT_EQ(canvas.Pen.Width, 1);
    // Painting fills the info caption from the fields; Bereich still has its default "10".
    EXPECT_EQ(s.miInfo->Caption, "10A");
}

} // namespace
} // namespace varex
