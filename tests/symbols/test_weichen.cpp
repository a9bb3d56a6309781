// Turnout symbols: creation, menu, placement from the records, drawing sequence.
#include "symbols/weichen.h"

#include "data/weichen_tab.h"
#include "platform/errors.h"
#include "support/recording_canvas.h"
#include "support/symbol_menu.h"
#include "symbols/framework.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

namespace varex {
namespace {

using test::Captions;
using test::RecordingCanvas;

// Gives each test a reset panel and its own command line, and undoes what the test put into the
// global table and arrays. Turnout() builds a matching record and symbol pair; tests that only
// need a symbol create a TWeiche or TWeicheB on the stack and leave the table alone.
class WeicheTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultColours();
        ResetSymbolPanelState();
        SetCommandLine(&line);
        // The edit-mode flag is global and read at every paint, so it is reset here and in
        // TearDown; left on, it would add a fill to the front of the drawing sequences.
        ShowWeiche = false;
    }
    void TearDown() override {
        SymWeichen.Clear();
        SymWeichenB.Clear();
        // Only the records a test touched are cleared. A number may be listed more than once,
        // which merely clears it again.
        for (int n : used) {
            // Clearing by bytes is valid only while TvarexWeiche stays trivially copyable, so it
            // must not gain members such as std::string.
            std::memset(&WeichenTab[n], 0, sizeof(TvarexWeiche));
        }
        SetCommandLine(nullptr);
        ShowWeiche = false;
        SetDefaultColours();
    }

    // Turnout n with its symbols in slot `slot` (1-based, as TvarexWeiche.Index).
    TvarexWeiche& Turnout(int n, int slot) {
        used.push_back(n);
        TvarexWeiche& r = WeichenTab[n];
        std::memset(&r, 0, sizeof r);
        r.Num = static_cast<std::int16_t>(n);
        r.Index = static_cast<std::int16_t>(slot);
        r.PosX = 200;
        r.PosY = 150;
        r.PosH = 1;
        r.LenM = 20;
        r.LenG = 60;
        r.LenA = 40;
        r.PosXB = 100;
        r.PosYB = 80;
        r.PosHB = 1;
        r.LenMB = 10;
        r.LenGB = 30;
        r.LenAB = 20;
        r.Fst = -1;
        r.Bereich = "30";
        r.Weiche = std::to_string(n);
        // The arrays only grow, and always together, so checking one length is enough. Slots below
        // the requested one may stay empty.
        if (SymWeichen.Length() < slot) {
            SymWeichen.SetLength(slot);
            SymWeichenB.SetLength(slot);
        }
        // Index means two things: in the record it is the 1-based slot, in the symbol it is the
        // turnout number. The symbol needs the number to find its record when the info item is
        // clicked.
        SymWeichen.Emplace(slot - 1).Index = n;
        SymWeichenB.Emplace(slot - 1).Index = n;
        return r;
    }

    MemoryCommandLine line;
    std::vector<int> used;
};

// ---------------------------------------------------------------------------------------
// Creation and menu

TEST_F(WeicheTest, DefaultsAtCreation) {
    TWeiche w;
    // 60 wide and 58 high, a starting size only; placement from a record replaces it.
    EXPECT_EQ(w.BoundsRect(), Rect(30, 34, 90, 92));
    EXPECT_EQ(w.Index, 1);
    EXPECT_EQ(w.PosX, 50);
    EXPECT_EQ(w.PosY, 50);
    EXPECT_EQ(w.LenM, 20);
    EXPECT_EQ(w.LenG, 60);
    EXPECT_EQ(w.LenA, 60);
    EXPECT_EQ(w.PosH, 1);
    EXPECT_EQ(w.Typ, 0);
    EXPECT_EQ(w.Links + w.Liegt + w.Verriegelt + w.bSpM + w.bShM, 0);
    EXPECT_EQ(w.Bereich, "30");
    EXPECT_EQ(w.Bezeichnung, "1");
    EXPECT_EQ(w.Status, 0);
    EXPECT_EQ(w.PopupMenu, &w.Menu);
    EXPECT_EQ(w.miInfo->Caption, "");

    TWeicheB b;
    EXPECT_EQ(b.BoundsRect(), Rect(30, 34, 90, 92));
    EXPECT_EQ(b.Index, 1);
    EXPECT_EQ(b.LenA, 60);
    EXPECT_EQ(b.PosH, 1);
    EXPECT_EQ(b.Bereich, "30");
    EXPECT_EQ(b.Bezeichnung, "1");
    EXPECT_EQ(b.PopupMenu, &b.Menu);
    EXPECT_EQ(b.Menu.Items.Count(), 1);
}

// Positions matter because the tests below reach submenus by index: 3 is FPÜ and 5 is Andere. FPÜ
// itself stays enabled although its three entries are greyed, so the submenu can still be opened.
TEST_F(WeicheTest, MenuItemsInDisplayOrder) {
    TWeiche w;
    const TMenuItem& items = w.Menu.Items;
    EXPECT_EQ(Captions(items), (std::vector<std::string>{"", "-", "WU", "FPÜ", "AZG", "Andere"}));
    EXPECT_EQ(Captions(items[3]), (std::vector<std::string>{"GHU", "THU", "FHU"}));
    EXPECT_EQ(Captions(items[5]),
              (std::vector<std::string>{"WUS", "WUE", "WHU", "AWU", "FAE", "FHAE"}));
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(items[3][i].Enabled) << items[3][i].Caption;
    }
    for (int i = 0; i < items[5].Count(); ++i) {
        EXPECT_EQ(items[5][i].Enabled, items[5][i].Caption != "AWU") << items[5][i].Caption;
    }
    for (int i = 0; i < items.Count(); ++i) {
        EXPECT_TRUE(items[i].Visible);
        EXPECT_TRUE(items[i].Enabled);
    }
}

// The text is the word, a comma, Bereich, "W" and Bezeichnung, as in "WU,30W5". It goes behind
// whatever the line already holds, and each command enables both buttons.
TEST_F(WeicheTest, CommandItemsAppendWordAndDesignation) {
    struct Case {
        std::string top, sub, appended;
        bool prompt;
    };
    const std::vector<Case> cases{
        {"WU", "", "WU,30W5", true},           {"AZG", "", "AZG,30W5", true},
        {"Andere", "WUS", "WUS,30W5", true},   {"Andere", "WUE", "WUE,30W5", true},
        {"Andere", "WHU", "WHU,30W5", false},  {"Andere", "FAE", "FAE,30W5", true},
        {"Andere", "FHAE", "FHAE,30W5", true},
    };
    for (const Case& c : cases) {
        TWeiche w;
        w.Bezeichnung = "5";
        // Assigning a fresh value resets the contents while the object keeps its address, so the
        // pointer registered in SetUp stays valid.
        line = MemoryCommandLine{};
        line.text = "ZN 1,";
        line.prompt = "vorher";
        TMenuItem* item = w.Menu.Items.Find(c.top);
        ASSERT_NE(item, nullptr);
        if (!c.sub.empty()) {
            item = item->Find(c.sub);
            ASSERT_NE(item, nullptr);
        }
        item->Click();
        EXPECT_EQ(line.text, "ZN 1," + c.appended) << c.appended;
        EXPECT_TRUE(line.verarbEnabled) << c.appended;
        EXPECT_TRUE(line.cancelEnabled) << c.appended;
        EXPECT_EQ(line.prompt, c.prompt ? "\"Verarbeiten\" BEDIENEN" : "vorher") << c.appended;
    }
}

TEST_F(WeicheTest, CommandChosenTwiceAppendsTwice) {
    TWeiche w;
    w.Bereich = "10";
    w.Bezeichnung = "-12";
    w.miWU->Click();
    w.miWU->Click();
    // No separator is added between commands, and the minus sign of the designation goes into the
    // text unchanged.
    EXPECT_EQ(line.text, "WU,10W-12WU,10W-12");
}

TEST_F(WeicheTest, DisabledItemsDoNothing) {
    TWeiche w;
    for (TMenuItem* item :
         {&(*w.miFPU)[0], &(*w.miFPU)[1], &(*w.miFPU)[2], w.miAndere->Find("AWU")}) {
        item->Click();
    }
    // The two submenu parents are enabled but have no command of their own, so clicking them
    // changes nothing either.
    w.miFPU->Click();
    w.miAndere->Click();
    EXPECT_EQ(line.text, "");
    EXPECT_FALSE(line.verarbEnabled);
    EXPECT_FALSE(line.cancelEnabled);
    EXPECT_EQ(line.prompt, "");
}

TEST_F(WeicheTest, InfoItemWritesTheTurnoutLine) {
    TvarexWeiche& r = Turnout(7, 1);
    r.Block = 12;
    r.Melder = 0;
    TWeiche& w = SymWeichen.At(0);
    line.text = "WU,";
    line.prompt = "vorher";
    w.miInfo->Click();
    // The symbol supplies the turnout number, the record its Block and Melder. Only the info line
    // and its counter change; a half-typed command stays as it was.
    EXPECT_EQ(line.info, "Weiche Nr.7 Block 12 Melder 0");
    EXPECT_EQ(line.infoCounter, 8);
    EXPECT_EQ(line.text, "WU,");
    EXPECT_EQ(line.prompt, "vorher");
    EXPECT_FALSE(line.verarbEnabled);
}

// The table takes numbers 1 to 256, so 0, 257 and -1 are refused. The old info text survives
// because the check comes before the write.
TEST_F(WeicheTest, InfoItemOfATurnoutNumberOutsideTheTableIsARangeError) {
    for (int index : {0, 257, -1}) {
        TWeiche w;
        w.Index = index;
        line.info = "alt";
        EXPECT_THROW(w.miInfo->OnClick(), RangeError) << index;
        EXPECT_EQ(line.info, "alt");
    }
}

TEST_F(WeicheTest, PaintSetsTheInfoCaptions) {
    TWeiche w;
    w.Bereich = "30";
    w.Bezeichnung = "5";
    RecordingCanvas canvas;
    w.Paint(canvas);
    // The caption is refreshed by painting, not by assigning the fields, so it is out of date
    // until the next paint.
    EXPECT_EQ(w.miInfo->Caption, "30W5");
    // a crossing label without its "-" still has it in the caption
    w.Typ = 9;
    w.Bezeichnung = "-12";
    w.Paint(canvas);
    EXPECT_EQ(w.miInfo->Caption, "30W-12");
    // The drawn label drops the minus sign and gets a blank on either side, so "-12" appears as "
    // 12 " while the caption keeps "30W-12".
    EXPECT_NE(std::find_if(canvas.ops.begin(), canvas.ops.end(),
                           [](const std::string& op) {
                               return op.find("TextOut(") == 0 &&
                                      op.find("\" 12 \"") != std::string::npos;
                           }),
              canvas.ops.end());

    TWeicheB b;
    b.Bereich = "31";
    b.Bezeichnung = "5";
    RecordingCanvas canvasB;
    b.Paint(canvasB);
    EXPECT_EQ(b.miInfo->Caption, "31W5");
    // The overview symbol is drawn without any text, so its caption is the only place that shows
    // the designation.
    for (const std::string& op : canvasB.ops) {
        EXPECT_EQ(op.find("TextOut"), std::string::npos) << op;
    }
}

// ---------------------------------------------------------------------------------------
// Drawing sequence

TEST_F(WeicheTest, DetailDrawsLegCommandedBranchPiecePartedBranchThenText) {
    TWeiche w;
    // Fixed bounds and LenA make the coordinates below predictable; drawing is relative to the
    // symbol's own corner.
    w.SetBounds(0, 0, 89, 58);
    w.LenA = 40;
    w.Links = 1;
    w.Liegt = 1;
    w.Bezeichnung = "5";
    RecordingCanvas canvas(w.CanvasState());
    w.Paint(canvas);
    // The order is part of the expectation. The yellow leg comes first, in two parts that leave x
    // from 19 to 29 open; the white piece from 20 to 28 fills that opening, then comes the branch.
    // The label is last, so no other shape covers it.
    const std::vector<std::string> expected{
        "Rectangle(0,14,19,18) pen=00FFFF/1 brush=00FFFF",
        "Rectangle(29,14,89,18) pen=00FFFF/1 brush=00FFFF",
        "Rectangle(20,14,28,18) pen=FFFFFF/1 brush=FFFFFF",
        "Polygon(27,26 31,26 45,54 68,54 68,57 43,57) pen=FFFFFF/1 brush=FFFFFF",
        "TextOut(17,0,\" 5 \") font=00FFFF brush=000000",
    };
    EXPECT_EQ(canvas.ops, expected);
}

TEST_F(WeicheTest, LabelShowsOperatorLockAndFlankProtection) {
    struct Case {
        std::uint8_t bSpM, bShM;
        std::string colours;
    };
    // The two flags act independently: bSpM turns the background red, bShM turns the lettering
    // green, and with both set the label is green on red.
    const std::vector<Case> cases{
        {0, 0, "font=00FFFF brush=000000"},
        {1, 0, "font=00FFFF brush=0000FF"},
        {0, 1, "font=008000 brush=000000"},
        {1, 1, "font=008000 brush=0000FF"},
    };
    for (const Case& c : cases) {
        TWeiche w;
        w.bSpM = c.bSpM;
        w.bShM = c.bShM;
        RecordingCanvas canvas;
        w.Paint(canvas);
        ASSERT_FALSE(canvas.ops.empty());
        // The label is the last operation for the default kind; kind 13 can draw a mark after it.
        const std::string& text = canvas.ops.back();
        EXPECT_EQ(text.substr(0, 8), "TextOut(");
        EXPECT_NE(text.find(c.colours), std::string::npos) << text;
    }
}

TEST_F(WeicheTest, EditModeFillsTheDetailSymbolInMaroonWithTextOutline) {
    ShowWeiche = true;
    TWeiche w;
    w.SetBounds(0, 0, 89, 58);
    RecordingCanvas canvas;
    w.Paint(canvas);
    // The fill covers the whole symbol and must be first, or it would hide the drawing. 000080 is
    // maroon, as the blue part is written first.
    EXPECT_EQ(canvas.ops.front(), "Rectangle(0,0,89,58) pen=FFFFFF/1 brush=000080");
    ShowWeiche = false;
    canvas.ClearOps();
    w.Paint(canvas);
    EXPECT_EQ(canvas.ops.front().find("Rectangle(0,0,"), std::string::npos);
}

// The detail symbol's fill comes out with a white pen of width 1, but the overview sets only the
// brush for its fill. Its outline therefore takes the colour and width the last paint left behind,
// here yellow and 2.
TEST_F(WeicheTest, EditModeFillOfTheOverviewKeepsThePenOfThePreviousPaint) {
    TWeicheB b;
    b.SetBounds(0, 0, 40, 36);
    b.Status = 2;
    RecordingCanvas canvas(b.CanvasState());
    b.Paint(canvas); // ends with the other branch in yellow, width 2
    ShowWeiche = true;
    canvas.ClearOps();
    b.Paint(canvas);
    EXPECT_EQ(canvas.ops.front(), "Rectangle(0,0,40,36) pen=00FFFF/2 brush=000080");
}

TEST_F(WeicheTest, CouplingMarkIsDrawnAfterTheText) {
    TWeiche w;
    w.Typ = 13;
    w.Status = 1;
    RecordingCanvas canvas;
    w.Paint(canvas);
    ASSERT_GE(canvas.ops.size(), 2u);
    EXPECT_EQ(canvas.ops[canvas.ops.size() - 2].substr(0, 8), "TextOut(");
    // Kind 13 with Status 1 adds one polygon behind the label, which makes the label the last but
    // one operation.
    EXPECT_NE(canvas.ops.back().find("Polygon("), std::string::npos);
    EXPECT_NE(canvas.ops.back().find("pen=00FFFF/1 brush=00FFFF"), std::string::npos);
}

// Field values come from records and are not limited beforehand, so painting has to cope with the
// ends of the int range, negative sizes and unknown kinds such as 99 and -5. The arithmetic in
// between must not overflow.
TEST_F(WeicheTest, DrawingNeverFailsOnFieldValues) {
    const int extremes[] = {0, -1, 11, 32767, -32768, 2147483647, -2147483647 - 1};
    for (int typ : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 99, -5}) {
        for (int v : extremes) {
            // The smallest int has no positive counterpart and negating it would itself overflow,
            // so the largest int stands in for it.
            const int neg = v == extremes[6] ? extremes[5] : -v;
            TWeiche w;
            w.Typ = typ;
            w.PosH = v;
            w.LenM = v;
            w.LenA = neg;
            w.Status = v;
            // A lone "-" becomes empty once the sign is dropped, and "" is empty from the start;
            // both labels must still draw.
            w.Bezeichnung = v < 0 ? "-" : "";
            w.SetBounds(0, 0, v, v);
            RecordingCanvas canvas;
            w.Paint(canvas);
            EXPECT_FALSE(canvas.ops.empty());
            TWeicheB b;
            b.Typ = typ;
            b.PosH = v;
            b.LenG = v;
            b.SetBounds(0, 0, neg, v);
            RecordingCanvas canvasB;
            b.Paint(canvasB); // no overflow on the way (the sanitizers stop the test)
            EXPECT_EQ(b.miInfo->Caption, "30W1");
        }
    }
}

// ---------------------------------------------------------------------------------------
// Placement

struct PlaceCase {
    int typ;
    TRect detail;
    TRect overview;
};

// Reuses the fixture's setup and Turnout() and runs once per table row, so a wrong kind is
// reported by itself.
class WeichePlacement : public WeicheTest, public ::testing::WithParamInterface<PlaceCase> {};

// Record: detail PosX 200, PosY 150, PosH 1, LenM 20, LenG 60, LenA 40; overview PosXB 100,
// PosYB 80, PosHB 1, LenMB 10, LenGB 30, LenAB 20.
TEST_P(WeichePlacement, BoundsOfBothSymbolsFromTheRecord) {
    const PlaceCase& c = GetParam();
    // Slot 2 leaves the first slot empty, so the bounds are right only if the record's Index, less
    // one, picks the symbol.
    TvarexWeiche& r = Turnout(9, 2);
    r.Typ = static_cast<std::int16_t>(c.typ);
    ArToWeiche(9);
    EXPECT_EQ(SymWeichen.At(1).BoundsRect(), c.detail) << "kind " << c.typ;
    EXPECT_EQ(SymWeichenB.At(1).BoundsRect(), c.overview) << "kind " << c.typ;
    EXPECT_EQ(SymWeichen.At(1).Typ, c.typ);
    EXPECT_EQ(SymWeichenB.At(1).Typ, c.typ);
}

// Lets the table give sizes as width and height: B(180, 134, 89, 58) is Rect(180, 134, 269, 192).
TRect B(int left, int top, int width, int height) {
    return Rect(left, top, left + width, top + height);
}

// Kind 0 starts at PosX - LenM = 200 - 20 = 180, and kind 2, which extends the other way, at PosX
// - LenG = 200 - 60 = 140. The overview does the same with its own lengths: 100 - 10 = 90 and 100
// - 30 = 70. Kinds 13 and 14 share the bounds of kind 0, and so does the unlisted kind 27.
INSTANTIATE_TEST_SUITE_P(EveryKind, WeichePlacement,
                         ::testing::Values(PlaceCase{0, B(180, 134, 89, 58), B(90, 78, 40, 36)},
                                           PlaceCase{1, B(180, 108, 89, 58), B(90, 48, 40, 34)},
                                           PlaceCase{2, B(140, 134, 89, 58), B(70, 78, 40, 34)},
                                           PlaceCase{3, B(140, 108, 89, 58), B(70, 48, 40, 34)},
                                           PlaceCase{4, B(180, 130, 89, 40), B(92, 65, 39, 33)},
                                           PlaceCase{5, B(180, 130, 89, 40), B(92, 62, 39, 33)},
                                           PlaceCase{6, B(140, 130, 89, 40), B(70, 65, 39, 33)},
                                           PlaceCase{7, B(140, 130, 89, 40), B(70, 65, 39, 30)},
                                           PlaceCase{8, B(140, 108, 129, 84), B(100, 50, 40, 60)},
                                           PlaceCase{9, B(140, 108, 129, 84), B(100, 50, 40, 60)},
                                           PlaceCase{10, B(180, 105, 89, 50), B(90, 48, 40, 34)},
                                           PlaceCase{11, B(140, 134, 89, 58), B(70, 78, 40, 34)},
                                           PlaceCase{12, B(140, 105, 89, 50), B(70, 48, 40, 34)},
                                           PlaceCase{13, B(180, 134, 89, 58), B(90, 78, 40, 36)},
                                           PlaceCase{14, B(180, 134, 89, 58), B(90, 78, 40, 36)},
                                           PlaceCase{27, B(180, 134, 89, 58), B(90, 78, 40, 36)}));

TEST_F(WeicheTest, ArToWeicheCopiesTheRecordIntoBothSymbols) {
    TvarexWeiche& r = Turnout(5, 1);
    r.Typ = 3;
    r.Links = 1;
    r.Liegt = 1;
    r.bSpM = 1;
    r.bShM = 1;
    r.VrMa = 2;
    r.Stat = -1;
    r.Bereich = "31";
    // The string is joined from two parts because a hex escape takes in every hex digit after it:
    // "\xC45" would be read as one number.
    r.Weiche = std::string("\xC4") + "5"; // Ä5 in Windows-1252
    // Differs from PosH, which is 1, so mixing up the detail and overview fields would be noticed.
    r.PosHB = 2;
    TWeiche& w = SymWeichen.At(0);
    TWeicheB& b = SymWeichenB.At(0);
    w.TakeRefreshMark();
    b.TakeRefreshMark();

    ArToWeiche(5);

    EXPECT_EQ(w.PosX, 200);
    EXPECT_EQ(w.PosY, 150);
    EXPECT_EQ(w.PosH, 1);
    EXPECT_EQ(w.LenM, 20);
    EXPECT_EQ(w.LenG, 60);
    EXPECT_EQ(w.LenA, 40);
    EXPECT_EQ(w.Typ, 3);
    EXPECT_EQ(w.Links, 1);
    EXPECT_EQ(w.Liegt, 1);
    // VrMa is a count of 2 in the record; the symbol keeps only whether it is above zero.
    EXPECT_EQ(w.Verriegelt, 1);
    EXPECT_EQ(w.bSpM, 1);
    EXPECT_EQ(w.bShM, 1);
    EXPECT_EQ(w.Status, -1);
    EXPECT_EQ(w.Bereich, "31");
    EXPECT_EQ(w.Bezeichnung, "Ä5");
    EXPECT_EQ(w.Designation(), "31WÄ5");
    EXPECT_EQ(w.Index, 5);
    EXPECT_TRUE(w.RefreshMarked());

    EXPECT_EQ(b.PosX, 100);
    EXPECT_EQ(b.PosY, 80);
    EXPECT_EQ(b.PosH, 2);
    EXPECT_EQ(b.LenM, 10);
    EXPECT_EQ(b.LenG, 30);
    EXPECT_EQ(b.LenA, 20);
    EXPECT_EQ(b.Typ, 3);
    EXPECT_EQ(b.Links, 1);
    EXPECT_EQ(b.Status, -1);
    EXPECT_EQ(b.Bereich, "31");
    EXPECT_EQ(b.Bezeichnung, "Ä5");
    EXPECT_TRUE(b.RefreshMarked());
}

// Any positive count gives 1, while zero and negative counts give 0. The 7 written beforehand is
// neither result, so it shows that the field is really set each time.
TEST_F(WeicheTest, RouteLockCountSetsVerriegelt) {
    struct Case {
        std::int16_t vrMa;
        std::uint8_t verriegelt;
    };
    for (const Case c : {Case{3, 1}, Case{1, 1}, Case{0, 0}, Case{-1, 0}, Case{-32768, 0}}) {
        TvarexWeiche& r = Turnout(4, 1);
        r.VrMa = c.vrMa;
        SymWeichen.At(0).Verriegelt = 7;
        ArToWeiche(4);
        EXPECT_EQ(SymWeichen.At(0).Verriegelt, c.verriegelt) << c.vrMa;
    }
}

// The record decides: values written straight into a symbol last only until the next ArToWeiche. A
// change that should stay has to go into the record too.
TEST_F(WeicheTest, ArToWeicheOverwritesStateWrittenDirectly) {
    Turnout(6, 1);
    TWeiche& w = SymWeichen.At(0);
    w.Links = 1;
    w.Liegt = 1;
    w.Status = 2;
    SymWeichenB.At(0).Links = 1;
    ArToWeiche(6);
    EXPECT_EQ(w.Links, 0);
    EXPECT_EQ(w.Liegt, 0);
    EXPECT_EQ(w.Status, 0);
    EXPECT_EQ(SymWeichenB.At(0).Links, 0);
}

// Both the turnout number and the slot are checked. With arrays of length 1, Index 0, 5 and -3 all
// miss, and 0, 257, -1 and 100000 are not turnout numbers.
TEST_F(WeicheTest, ArToWeicheRefusesBadNumbersAndSlotsBeforeWriting) {
    Turnout(3, 1); // slot 0 in use
    TvarexWeiche& noSymbols = Turnout(8, 1);
    noSymbols.Index = 0;
    TvarexWeiche& beyond = Turnout(9, 1);
    beyond.Index = 5;
    TvarexWeiche& negative = Turnout(10, 1);
    negative.Index = -3;
    for (int n : {0, 257, -1, 100000, 8, 9, 10}) {
        EXPECT_THROW(ArToWeiche(n), RangeError) << n;
    }
    // The records say 200 and 100, so the default of 50 in both symbols proves that nothing was
    // written before the error.
    EXPECT_EQ(SymWeichen.At(0).PosX, 50);
    EXPECT_EQ(SymWeichenB.At(0).PosX, 50);
    EXPECT_EQ(SymWeichen.At(0).BoundsRect(), Rect(30, 34, 90, 92));
}

TEST_F(WeicheTest, ArToWeicheRefusesAnEmptySlot) {
    Turnout(3, 2);
    // Only the overview symbol is removed; the slot number stays within the array. The detail
    // symbol must remain untouched, so both slots are checked before either is written.
    SymWeichenB.Free(1);
    EXPECT_THROW(ArToWeiche(3), RangeError);
    EXPECT_EQ(SymWeichen.At(1).PosX, 50);
}

} // namespace
} // namespace varex
