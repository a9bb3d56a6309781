// Level-crossing symbols: placement from the records, the two menus and where they open, and
// the drawing sequence through the recording canvas.
#include "symbols/bahnug.h"

#include "data/bahnug_tab.h"
#include "platform/errors.h"
#include "support/recording_canvas.h"
#include "symbols/framework.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace varex {
namespace {

using test::ColourHex;
using test::RecordingCanvas;

// The crossing table, symbol arrays, colours, command line and popup hook are global, so the
// fixture sets them to known values before a test and clears them after it. A record or symbol
// left over would otherwise show up in the next test. Tests either paint a stand-alone symbol or
// fill a record with Crossing() and place it with ArToBahnUG().
class BahnUGTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultColours();
        ResetSymbolPanelState();
        // Menu handlers then write into this fixture's own line, where a test can read the text,
        // prompt and button states back.
        SetCommandLine(&line);
        // Records the menu and its screen position in place of showing it. The lambda captures
        // this, so the hook must not outlive the fixture.
        SetPopupHook([this](TPopupMenu& menu, int x, int y) { opened.push_back({&menu, x, y}); });
        BahnUGTab.Clear();
        FreeAllSymbols();
    }
    void TearDown() override {
        // The hook and the command line both refer to members of the fixture, so they are detached
        // before those members are destroyed.
        SetPopupHook({});
        SetCommandLine(nullptr);
        FreeAllSymbols();
        BahnUGTab.Clear();
        SetDefaultColours();
    }

    // Crossing at table index n with both symbols.
    TvarexBahnUG& Crossing(int n) {
        // The table grows here but never shrinks, and both symbol arrays take its length.
        // Crossing(1) on an empty table gives three arrays of length 2, with symbols in slot 1 and
        // none in slot 0.
        if (BahnUGTab.Length() <= n) {
            BahnUGTab.SetLength(n + 1);
        }
        SymBahnUG.SetLength(BahnUGTab.Length());
        SymBahnUGB.SetLength(BahnUGTab.Length());
        // Both symbols are put in anew on each call, so a loop that calls Crossing(0) again starts
        // every case from default symbols and a refilled record.
        SymBahnUG.Emplace(n);
        SymBahnUGB.Emplace(n);
        TvarexBahnUG& r = BahnUGTab[n];
        r.Block = 12;
        r.Melder = 34;
        r.Index = static_cast<std::int16_t>(n);
        r.PosX = 200;
        r.PosY = 150;
        r.Len = 80;
        r.LenM = 30;
        // The fields for the overview symbol differ from their detail counterparts, so a placement
        // that mixed up the two sets would fail the comparison.
        r.PosXB = 90;
        r.PosYB = 60;
        r.LenB = 40;
        r.LenMB = 15;
        r.Status = 2;
        r.Sicher = 1;
        // Bit 0 is clear in 16, so the Sicher value 1 set above reaches the detail symbol
        // unchanged.
        r.Typ = 16;
        r.Dauer = 1;
        r.Auto = 0;
        r.Bereich = "10";
        r.Bez = "1A";
        r.km = "12,3";
        return r;
    }

    // One call of the popup hook: the menu that was opened and the point in screen coordinates.
    struct Opened {
        TPopupMenu* menu;
        int x, y;
    };
    MemoryCommandLine line;
    std::vector<Opened> opened;
};

// A view placed on the screen at (1000, 500).
class OffsetHost : public TControlHost {
public:
    // The host keeps no list of its children; the tests need it for the coordinate conversion
    // alone.
    void InsertControl(TGraphicControl&) override {}
    void RemoveControl(TGraphicControl&) override {}
    TPoint ClientToScreen(TPoint p) const override { return {p.x + 1000, p.y + 500}; }
};

// Paints into a recording canvas and returns the drawing operations as text, in drawing order. The
// fixed character width makes text positions predictable: three characters at 7 are 21 pixels
// wide.
std::vector<std::string> Paint(TGraphicControl& symbol, int charWidth = 7) {
    RecordingCanvas canvas(symbol.CanvasState());
    canvas.charWidth = charWidth;
    symbol.Paint(canvas);
    return canvas.ops;
}

// True if some operation starts with the prefix. rfind with position 0 compares at the start of
// the string only, so a test may leave off the pen and brush part, or include it when the colour
// matters.
bool Has(const std::vector<std::string>& ops, const std::string& prefix) {
    return std::any_of(ops.begin(), ops.end(),
                       [&](const std::string& op) { return op.rfind(prefix, 0) == 0; });
}

// Keeps the text outputs in drawing order, so comparing the whole list also proves that no other
// text was drawn.
std::vector<std::string> Texts(const std::vector<std::string>& ops) {
    std::vector<std::string> out;
    for (const auto& op : ops) {
        if (op.rfind("TextOut", 0) == 0) {
            out.push_back(op);
        }
    }
    return out;
}

// ---- defaults and placement

TEST_F(BahnUGTest, Defaults) {
    TBahnUG u;
    TBahnUGB b;
    // A new symbol has an empty rectangle; its position fields already hold 50, but the bounds are
    // set later, by placement.
    EXPECT_EQ(u.BoundsRect(), Rect(0, 0, 0, 0));
    EXPECT_EQ(u.PosX, 50);
    EXPECT_EQ(u.PosY, 50);
    EXPECT_EQ(u.Typ, 0);
    EXPECT_EQ(u.Bereich, "10");
    EXPECT_EQ(u.Bezeichnung, "1A");
    EXPECT_EQ(u.PopupMenu, nullptr);
    // There is no fixed popup menu, because the mouse handler picks one of two menus by the
    // position of the click.
    EXPECT_TRUE(static_cast<bool>(u.OnMouseDown));
    // The caption "xx" stands until the first paint replaces it with the crossing's designation.
    EXPECT_EQ(u.miInfo->Caption, "xx");
    EXPECT_EQ(u.miSideInfo->Caption, "xx");
    EXPECT_EQ(b.PosX, 50);
    EXPECT_EQ(b.PosY, 50);
    EXPECT_EQ(b.Bereich, "10");
    EXPECT_EQ(b.Bezeichnung, "1A");
    EXPECT_EQ(b.PopupMenu, nullptr);
}

TEST_F(BahnUGTest, PlacementCopiesTheRecordIntoBothSymbols) {
    Crossing(1);
    ArToBahnUG(1);
    const TBahnUG& u = SymBahnUG.At(1);
    const TBahnUGB& b = SymBahnUGB.At(1);
    // The left edge is PosX and the width is Len, 200 to 280. Vertically the symbol reaches from
    // PosY - 42 to PosY + 22, that is 108 to 172, a fixed height of 64.
    EXPECT_EQ(u.BoundsRect(), Rect(200, 108, 280, 172));
    EXPECT_EQ(u.PosX, 200);
    EXPECT_EQ(u.PosY, 150);
    EXPECT_EQ(u.Len, 80);
    EXPECT_EQ(u.LenM, 30);
    EXPECT_EQ(u.Status, 2);
    EXPECT_EQ(u.Sicher, 1);
    EXPECT_EQ(u.Typ, 16);
    EXPECT_EQ(u.Bereich, "10");
    EXPECT_EQ(u.Bezeichnung, "1A");
    EXPECT_EQ(u.km, "12,3");
    EXPECT_EQ(u.Dauer, 1);
    EXPECT_EQ(u.Auto, 0);
    EXPECT_TRUE(u.RefreshMarked());

    // The overview uses its own fields and another offset: 60 - 35 = 25 at the top and 60 + 29 =
    // 89 at the bottom, again 64 high, with LenB 40 as the width.
    EXPECT_EQ(b.BoundsRect(), Rect(90, 25, 130, 89));
    EXPECT_EQ(b.PosX, 90);
    EXPECT_EQ(b.PosY, 60);
    EXPECT_EQ(b.Len, 40);
    EXPECT_EQ(b.LenM, 15);
    EXPECT_EQ(b.Status, 2);
    EXPECT_EQ(b.Sicher, 1);
    EXPECT_EQ(b.Typ, 16);
    EXPECT_EQ(b.Bezeichnung, "1A");
    EXPECT_EQ(b.km, "12,3");
    EXPECT_EQ(b.Dauer, 1);
    EXPECT_TRUE(b.RefreshMarked());
}

TEST_F(BahnUGTest, PlacementTranslatesWindowsTexts) {
    TvarexBahnUG& r = Crossing(0);
    // The literal is split because a hex escape takes in every hex digit that follows, so the 5
    // would become part of the escape. Byte B0 is the degree sign in the Windows code page and has
    // to arrive in the symbol as UTF-8.
    r.km = std::string_view("\xB0"
                            "5");
    ArToBahnUG(0);
    EXPECT_EQ(SymBahnUG.At(0).km, "°5");
}

TEST_F(BahnUGTest, TypeBitZeroDerivesTheProtectionPictureAtPlacement) {
    struct Case {
        int sicher, detail;
    };
    // With bit 0 set, 0 and 7 become picture 7 and the other listed values become 4. The case 4 to
    // 4 shows that an already derived value is stable.
    for (const Case c : {Case{0, 7}, Case{7, 7}, Case{1, 4}, Case{2, 4}, Case{3, 4}, Case{5, 4},
                         Case{6, 4}, Case{4, 4}}) {
        TvarexBahnUG& r = Crossing(0);
        r.Typ = 1;
        r.Sicher = static_cast<std::int16_t>(c.sicher);
        ArToBahnUG(0);
        // Only the detail symbol gets the derived picture. The overview and the record keep the
        // raw value, so placing the same record again derives from the same input.
        EXPECT_EQ(SymBahnUG.At(0).Sicher, c.detail) << c.sicher;
        EXPECT_EQ(SymBahnUGB.At(0).Sicher, c.sicher) << "overview keeps the value";
        EXPECT_EQ(BahnUGTab[0].Sicher, c.sicher) << "the record is not touched";
    }
    // Without bit 0 the value is taken as it is.
    TvarexBahnUG& r = Crossing(0);
    r.Typ = 2;
    r.Sicher = 2;
    ArToBahnUG(0);
    EXPECT_EQ(SymBahnUG.At(0).Sicher, 2);
}

// Picture() works out the shown picture from Typ and Sicher at paint time, while the stored Sicher
// stays as it was. Here Typ 1 with Sicher 2 gives picture 4; with bit 0 clear the same Sicher
// would draw the warning block instead.
TEST_F(BahnUGTest, PaintDoesNotRewriteTheProtectionPicture) {
    TBahnUG u;
    u.Typ = 1;
    u.Sicher = 2; // as the blink timer writes it
    u.Len = 60;
    u.LenM = 20;
    const auto ops = Paint(u);
    EXPECT_EQ(u.Sicher, 2);
    // Drawn closed: the track crosses the road.
    EXPECT_TRUE(Has(ops, "Rectangle(20,40,40,44)"));
    EXPECT_EQ(u.Picture(), 4);
}

TEST_F(BahnUGTest, PlacementOutsideTheTableOrWithoutSymbolsIsARangeErrorBeforeWriting) {
    Crossing(0);
    // The table has length 1, so index 1 is the first one past the end; -1 checks the lower bound.
    EXPECT_THROW(ArToBahnUG(1), RangeError);
    EXPECT_THROW(ArToBahnUG(-1), RangeError);
    // The overview symbol is missing: the detail symbol stays untouched.
    SymBahnUGB.Free(0);
    EXPECT_THROW(ArToBahnUG(0), RangeError);
    // The record holds PosX 200, so the default 50 proves that the check for both symbols comes
    // before the first field is copied.
    EXPECT_EQ(SymBahnUG.At(0).PosX, 50);
    EXPECT_FALSE(SymBahnUG.At(0).RefreshMarked());
}

// ---- menus

TEST_F(BahnUGTest, MenuChoiceByMousePosition) {
    // A click position relative to the symbol, the type, and the menu expected there; an empty
    // string stands for no menu.
    struct Case {
        int typ, x, y;
        const char* menu; // "barrier", "side", ""
    };
    // LenM 30: the road spans x 31..49 over the track; the designation x 21..57 above y 15.
    const Case cases[] = {
        {0, 35, 35, "barrier"}, // 35 from the top over the road
        {0, 35, 30, ""},        // y = 30: nothing
        {0, 35, 31, "barrier"}, {0, 35, 49, "barrier"}, {0, 35, 50, ""},        {0, 30, 40, ""},
        {0, 31, 40, "barrier"}, {0, 49, 40, "barrier"}, {0, 50, 40, ""},        {0, 21, 10, "side"},
        {0, 20, 10, ""},        {0, 57, 0, "side"},     {0, 58, 0, ""},         {0, 40, 14, "side"},
        {0, 40, 15, ""},        {0, 40, 20, ""},        {3, 40, 5, "side"},     {4, 40, 5, ""},
        {9, 40, 5, ""},         {15, 40, 5, ""},        {4, 35, 35, "barrier"}, {16, 40, 5, "side"},
        {20, 40, 5, ""},
    };
    // The side menu depends on the low four bits of Typ being below 4: 16 leaves 0 and opens it,
    // 20 leaves 4 and does not. The barrier menu opens for type 4 just as for type 0. Edges are
    // tested on both sides, as with x 49 inside the road and 50 outside.
    for (const Case& c : cases) {
        TBahnUG u;
        u.LenM = 30;
        u.Typ = c.typ;
        const TPopupMenu* expected = std::string(c.menu) == "barrier" ? &u.BarrierMenu
                                     : std::string(c.menu) == "side"  ? &u.SideMenu
                                                                      : nullptr;
        EXPECT_EQ(u.MenuAt(c.x, c.y), expected) << c.typ << " " << c.x << "," << c.y;
    }
}

TEST_F(BahnUGTest, MenuOpensWhereTheMouseIs) {
    OffsetHost host;
    TBahnUG u;
    u.SetParent(&host);
    // The arguments are left, top, width and height, so the symbol's corner lies at (40, 60) in
    // the host.
    u.SetBounds(40, 60, 80, 64);
    u.LenM = 30;
    for (TMouseButton button : {TMouseButton::mbLeft, TMouseButton::mbRight}) {
        // The same symbol serves both buttons, so the record of the previous click has to go
        // before the count is checked.
        opened.clear();
        u.OnMouseDown(button, 35, 35);
        ASSERT_EQ(opened.size(), 1u);
        EXPECT_EQ(opened[0].menu, &u.BarrierMenu);
        // Mouse position, symbol position and screen offset add up: 35 + 40 + 1000 = 1075 across
        // and 35 + 60 + 500 = 595 down.
        EXPECT_EQ(opened[0].x, 1000 + 40 + 35);
        EXPECT_EQ(opened[0].y, 500 + 60 + 35);
        EXPECT_EQ(u.BarrierMenu.PopupComponent, &u);
    }
    opened.clear();
    // The point (33, 4) lies in the designation's area above the road, so the side menu opens
    // instead.
    u.OnMouseDown(TMouseButton::mbLeft, 33, 4);
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0].menu, &u.SideMenu);
    EXPECT_EQ(opened[0].x, 1000 + 40 + 33);
    EXPECT_EQ(opened[0].y, 500 + 60 + 4);
    opened.clear();
    // At x 5 the click is left of the road, on the track, where neither menu belongs.
    u.OnMouseDown(TMouseButton::mbLeft, 5, 40);
    EXPECT_TRUE(opened.empty());
    u.SetParent(nullptr);
}

// The order of the items is what the operator sees; "-" is a separator line and the first item is
// the information caption.
TEST_F(BahnUGTest, MenuItemsInOrder) {
    TBahnUG u;
    std::vector<std::string> barrier;
    for (int i = 0; i < u.BarrierMenu.Items.Count(); ++i) {
        barrier.push_back(u.BarrierMenu.Items[i].Caption);
    }
    EXPECT_EQ(barrier,
              (std::vector<std::string>{"xx", "-", "UE", "UAS", "UAE", "UHF", "UA", "UHA", "AZG"}));
    std::vector<std::string> side;
    for (int i = 0; i < u.SideMenu.Items.Count(); ++i) {
        side.push_back(u.SideMenu.Items[i].Caption);
    }
    EXPECT_EQ(side, (std::vector<std::string>{"xx", "-", "UDE", "UDA"}));
    // Items without a handler stay in the menus but have no effect. The information item of the
    // side menu is one of them, unlike miInfo in the barrier menu, which writes the info line.
    EXPECT_FALSE(static_cast<bool>(u.miUHF->OnClick));
    EXPECT_FALSE(static_cast<bool>(u.miUHA->OnClick));
    EXPECT_FALSE(static_cast<bool>(u.miSideInfo->OnClick));
}

TEST_F(BahnUGTest, CommandItemsCarryTheFullDesignation) {
    struct Case {
        const char* item;
        bool side;
        const char* text;
    };
    const Case cases[] = {
        {"UE", false, "UE,10U1A"},  {"UAS", false, "UAS,10U1A"}, {"UAE", false, "UAE,10U1A"},
        {"UA", false, "UA,10U1A"},  {"AZG", false, "AZG,10U1A"}, {"UDE", true, "UDE,10U1A"},
        {"UDA", true, "UDA,10U1A"},
    };
    for (const Case& c : cases) {
        TBahnUG u;
        // Assigning a fresh value resets the contents but keeps the object's address, so the
        // pointer given to SetCommandLine in SetUp stays valid.
        line = MemoryCommandLine{};
        // The text already on the line shows that a command is appended and does not replace it:
        // "X" becomes "XUE,10U1A".
        line.text = "X";
        TPopupMenu& menu = c.side ? u.SideMenu : u.BarrierMenu;
        menu.Items.Find(c.item)->Click();
        EXPECT_EQ(line.text, std::string("X") + c.text);
        EXPECT_TRUE(line.verarbEnabled);
        EXPECT_TRUE(line.cancelEnabled);
        EXPECT_EQ(line.prompt, kVerarbeitenBedienen);
    }
    // "UHF" and "UHA" do nothing.
    TBahnUG u;
    line = MemoryCommandLine{};
    // Clicking an item without a handler must be harmless and leave both the text and the button
    // state alone.
    u.miUHF->Click();
    u.miUHA->Click();
    EXPECT_EQ(line.text, "");
    EXPECT_FALSE(line.verarbEnabled);
}

TEST_F(BahnUGTest, InfoItemWritesTheInfoLine) {
    Crossing(2);
    ArToBahnUG(2);
    TBahnUG& u = SymBahnUG.At(2);
    // The symbol's Index is set by hand to match the record, whose Block 12 and Melder 34 appear
    // in the line.
    u.Index = 2;
    u.miInfo->Click();
    EXPECT_EQ(line.info, "BahnUG Idx.2 Block 12 Melder 34");
    EXPECT_EQ(line.infoCounter, 8);
}

TEST_F(BahnUGTest, InfoCaptionsAfterThePaint) {
    TBahnUG u;
    u.Bereich = "12";
    u.Bezeichnung = "7B";
    Paint(u);
    // Painting fills both captions: the barrier menu shows the full designation, the side menu the
    // one without its last character, so "7B" becomes "7".
    EXPECT_EQ(u.miInfo->Caption, "12U7B");
    EXPECT_EQ(u.miSideInfo->Caption, "12U7");
}

// ---- drawing sequence

TEST_F(BahnUGTest, RoadEndsByTypeBits) {
    struct Case {
        int typ;
        bool top, bottom;
    };
    // Bit 0 has no influence: 3 behaves like 2 and 9 like 8. Alone, 2 closes the road at the top,
    // 8 at the bottom and 4 at neither end; none of these bits, or two or more together, closes
    // both.
    for (const Case c : {Case{0, true, true}, Case{2, true, false}, Case{4, false, false},
                         Case{8, false, true}, Case{6, true, true}, Case{10, true, true},
                         Case{14, true, true}, Case{3, true, false}, Case{9, false, true}}) {
        TBahnUG u;
        u.LenM = 20;
        u.Len = 60;
        u.Typ = c.typ;
        const auto ops = Paint(u);
        // Comparing with the expected flag also checks that the end line is absent where it should
        // be. With LenM 20 the road's sides lie at x 21 and 37.
        EXPECT_EQ(Has(ops, "Line(21,21-37,21)"), c.top) << c.typ;
        EXPECT_EQ(Has(ops, "Line(21,63-37,63)"), c.bottom) << c.typ;
        EXPECT_TRUE(Has(ops, "Line(21,20-21,63)"));
        EXPECT_TRUE(Has(ops, "Line(37,20-37,63)"));
    }
}

TEST_F(BahnUGTest, RoadInRedWhenPermanentlyClosed) {
    TBahnUG u;
    u.LenM = 20;
    u.Len = 60;
    u.Dauer = 1;
    const auto ops = Paint(u);
    EXPECT_TRUE(Has(ops, "Line(21,20-21,63) pen=" + ColourHex(FarbeRot) + "/2"));
    // The same symbol is painted again after a change of field, so the colour must be chosen at
    // each paint.
    u.Dauer = 0;
    EXPECT_TRUE(Has(Paint(u), "Line(21,20-21,63) pen=" + ColourHex(FarbeGelb) + "/2"));
}

TEST_F(BahnUGTest, SignsInTheRoad) {
    struct Case {
        int typ;
        bool upperSign, lowerSign;
        // These dashes must be present; further ones are not ruled out, and the empty list of type
        // 1 checks nothing about the centre line.
        std::vector<std::string> centre;
    };
    const std::vector<Case> cases{
        {1, true, true, {}},
        {3, true, false, {"Line(29,48-29,52)", "Line(29,56-29,60)"}},
        {9, false, true, {"Line(29,24-29,28)", "Line(29,32-29,36)"}},
        {0,
         false,
         false,
         {"Line(29,24-29,28)", "Line(29,32-29,36)", "Line(29,40-29,44)", "Line(29,48-29,52)",
          "Line(29,56-29,60)"}},
        {5, false, false, {"Line(29,24-29,28)", "Line(29,56-29,60)"}},
    };
    for (const Case& c : cases) {
        TBahnUG u;
        u.LenM = 20;
        u.Len = 60;
        u.Typ = c.typ;
        const auto ops = Paint(u);
        // With bit 0 set the signs follow the road ends: type 1 has both, 3 only the upper, 9 only
        // the lower and 5 neither.
        EXPECT_EQ(Has(ops, "Rectangle(26,30,33,36)"), c.upperSign) << c.typ;
        EXPECT_EQ(Has(ops, "Rectangle(26,49,33,55)"), c.lowerSign) << c.typ;
        for (const auto& line : c.centre) {
            EXPECT_TRUE(Has(ops, line)) << c.typ << " " << line;
        }
    }
}

TEST_F(BahnUGTest, TrackInTheStateColour) {
    struct Case {
        int status;
        TColor colour;
    };
    // The lowest set bit wins: bit 0 is red, bit 1 green, bit 2 blue, and none of them yellow. So
    // 3 is red although bit 1 is set too, 6 is green, and 8 stays yellow.
    for (const Case c :
         {Case{0, FarbeGelb}, Case{1, FarbeRot}, Case{3, FarbeRot}, Case{2, FarbeGruen},
          Case{6, FarbeGruen}, Case{4, FarbeBlau}, Case{8, FarbeGelb}, Case{9, FarbeRot}}) {
        TBahnUG u;
        u.LenM = 20;
        u.Len = 60;
        u.Status = c.status;
        const auto ops = Paint(u);
        const std::string style = " pen=" + ColourHex(c.colour) + "/1 brush=" + ColourHex(c.colour);
        // The track is drawn in two pieces that leave the road free, 0 to 20 on the left and 38 to
        // 59 on the right for LenM 20 and Len 60.
        EXPECT_TRUE(Has(ops, "Rectangle(0,40,20,44)" + style)) << c.status;
        EXPECT_TRUE(Has(ops, "Rectangle(38,40,59,44)" + style)) << c.status;
    }
}

TEST_F(BahnUGTest, ProtectionPictures) {
    // Designation text colour afterwards, whether the warning block and the track across the
    // road are drawn.
    struct Case {
        int sicher;
        bool warning, across;
        TColor text;
    };
    const TColor bg = FarbeHintergrund;
    // Pictures 1 and 2, like 5 and 6, differ only in the text colour: red in one, background
    // colour in the other. Values without a picture of their own, such as 9 and -1, fall back to
    // the closed one with red text.
    for (const Case c : {Case{0, false, false, FarbeGelb}, Case{1, true, false, FarbeRot},
                         Case{2, true, false, bg}, Case{5, false, false, FarbeRot},
                         Case{6, false, false, bg}, Case{7, false, true, FarbeGelb},
                         Case{3, false, true, FarbeRot}, Case{4, false, true, FarbeRot},
                         Case{9, false, true, FarbeRot}, Case{-1, false, true, FarbeRot}}) {
        TBahnUG u;
        u.LenM = 20;
        u.Len = 60;
        // Status 1 makes the track red, which is the colour expected below for the piece across
        // the road.
        u.Status = 1;
        u.Sicher = c.sicher;
        const auto ops = Paint(u);
        EXPECT_EQ(Has(ops, "Rectangle(19,39,38,45) pen=" + ColourHex(bg) +
                               "/1 brush=" + ColourHex(FarbeText)),
                  c.warning)
            << c.sicher;
        EXPECT_EQ(Has(ops, "Rectangle(20,40,40,44) pen=" + ColourHex(FarbeRot) + "/1"), c.across)
            << c.sicher;
        EXPECT_EQ(Has(ops, "Line(18,39-41,39) pen=" + ColourHex(bg) + "/2"), c.across);
        EXPECT_EQ(Has(ops, "Line(18,45-41,45) pen=" + ColourHex(bg) + "/2"), c.across);
        const auto texts = Texts(ops);
        // A designation in the background colour is still drawn, so exactly one text is expected
        // for every picture.
        ASSERT_EQ(texts.size(), 1u);
        // The trailing space ends the colour value, so the match covers the whole number and not
        // just its beginning.
        EXPECT_NE(texts[0].find("font=" + ColourHex(c.text) + " "), std::string::npos)
            << c.sicher << " " << texts[0];
    }
}

TEST_F(BahnUGTest, DesignationAboveTheRoadShowsTheNumberOnly) {
    TBahnUG u;
    u.LenM = 20;
    u.Len = 60;
    u.Bezeichnung = "1A";
    // " 1 " is 21 pixels wide: x = 20 + 9 - 10.
    EXPECT_EQ(Texts(Paint(u)),
              (std::vector<std::string>{"TextOut(19,3,\" 1 \") font=" + ColourHex(FarbeGelb) +
                                        " brush=" + ColourHex(FarbeHintergrund)}));
    // Automatic lock and permanently closed: red on the text colour.
    u.Auto = 1;
    u.Dauer = 1;
    EXPECT_EQ(Texts(Paint(u)),
              (std::vector<std::string>{"TextOut(19,3,\" 1 \") font=" + ColourHex(FarbeRot) +
                                        " brush=" + ColourHex(FarbeText)}));
    // Typ 4 and more: no designation.
    for (int typ : {4, 5, 9, 15}) {
        // Auto has to go back to 0 along with Dauer, because Auto alone draws the mark "A", which
        // would count as a text here.
        u.Auto = 0;
        u.Dauer = 0;
        u.Typ = typ;
        EXPECT_TRUE(Texts(Paint(u)).empty()) << typ;
    }
}

TEST_F(BahnUGTest, AutomaticLockMark) {
    TBahnUG u;
    u.LenM = 20;
    u.Len = 60;
    // Type 4 has no designation, which leaves the mark as the only text.
    u.Typ = 4;
    u.Auto = 1;
    EXPECT_EQ(Texts(Paint(u)),
              (std::vector<std::string>{"TextOut(25,23,\"A\") font=" + ColourHex(FarbeRot) +
                                        " brush=" + ColourHex(FarbeHintergrund)}));
    // The mark disappears once the crossing is also permanently closed; that combination is shown
    // by the designation's colours, and type 4 has none.
    u.Dauer = 1;
    EXPECT_TRUE(Texts(Paint(u)).empty());
}

TEST_F(BahnUGTest, MonitoringIndicators) {
    TBahnUG u;
    u.LenM = 30;
    u.Len = 80;
    // The 4 suppresses the designation, so the two "FÜ" texts of the indicators are the only ones
    // left to compare.
    u.Typ = 4 | 16 | 32;
    const std::string yellow = ColourHex(FarbeGelb);
    const auto ops = Paint(u);
    // This triangle lies right of the road with its tip at x 48 pointing left; the other lies left
    // of it with its tip at x 29 pointing right.
    EXPECT_TRUE(Has(ops, "Polygon(48,30 54,26 54,34) pen=" + yellow + "/1 brush=" + yellow));
    EXPECT_TRUE(Has(ops, "Polygon(21,49 29,53 21,57) pen=" + yellow + "/1 brush=" + yellow));
    EXPECT_EQ(Texts(ops), (std::vector<std::string>{"TextOut(57,23,\"FÜ\") font=" + yellow +
                                                        " brush=" + ColourHex(FarbeHintergrund),
                                                    "TextOut(9,47,\"FÜ\") font=" + yellow +
                                                        " brush=" + ColourHex(FarbeHintergrund)}));
    EXPECT_EQ(u.CanvasState().Font.Size, 8);
    u.Typ = 4;
    EXPECT_FALSE(Has(Paint(u), "Polygon"));
}

// ---- overview

TEST_F(BahnUGTest, OverviewRoadTrackAndTexts) {
    TBahnUGB b;
    b.LenM = 15;
    b.Len = 40;
    b.Status = 4;
    b.km = "3,5";
    const auto ops = Paint(b);
    const std::string white = ColourHex(FarbeText);
    EXPECT_TRUE(Has(ops, "Line(16,20-16,50) pen=" + white + "/2"));
    EXPECT_TRUE(Has(ops, "Line(24,20-24,50) pen=" + white + "/2"));
    for (const char* dash :
         {"Line(20,22-20,25)", "Line(20,30-20,33)", "Line(20,38-20,41)", "Line(20,45-20,48)"}) {
        EXPECT_TRUE(Has(ops, dash)) << dash;
    }
    // Status 4 gives the track the same blue as in the detail symbol, here as lines of width 2 on
    // both sides of the road.
    EXPECT_TRUE(Has(ops, "Line(-1,35-15,35) pen=" + ColourHex(FarbeBlau) + "/2"));
    EXPECT_TRUE(Has(ops, "Line(24,35-40,35) pen=" + ColourHex(FarbeBlau) + "/2"));
    // " km 3,5 " is 56 wide: x = 15 + 5 - 28; " 1 " is 21: x = 15 + 6 - 10.
    EXPECT_EQ(Texts(ops),
              (std::vector<std::string>{"TextOut(-8,52,\" km 3,5 \") font=" + ColourHex(FarbeGelb) +
                                            " brush=" + ColourHex(FarbeHintergrund),
                                        "TextOut(11,5,\" 1 \") font=" + ColourHex(FarbeGelb) +
                                            " brush=" + ColourHex(FarbeHintergrund)}));
}

TEST_F(BahnUGTest, OverviewTextsByTypeAndProtection) {
    struct Case {
        int typ, sicher;
        bool km, name;
        // The colour is compared only when a name is drawn, so the 0 in the other cases has no
        // meaning.
        TColor nameColour;
    };
    const TColor bg = FarbeHintergrund;
    // Type 2 drops the kilometre text, 8 drops the name and 4 drops both, also when combined as in
    // 6 and 12. An unknown Sicher such as -3 gives yellow here, whereas the detail symbol shows
    // red for -1.
    for (const Case c : {Case{0, 0, true, true, FarbeGelb}, Case{8, 0, true, false, 0},
                         Case{2, 0, false, true, FarbeGelb}, Case{4, 0, false, false, 0},
                         Case{6, 0, false, false, 0}, Case{12, 0, false, false, 0},
                         Case{1, 1, true, true, FarbeRot}, Case{1, 4, true, true, FarbeRot},
                         Case{0, 2, true, true, bg}, Case{0, 6, true, true, bg},
                         Case{0, -3, true, true, FarbeGelb}}) {
        TBahnUGB b;
        b.LenM = 15;
        b.Len = 40;
        b.Typ = c.typ;
        b.Sicher = c.sicher;
        const auto texts = Texts(Paint(b));
        // The kilometre text is drawn before the name, so it is looked for first and the name
        // last; the check for an empty list keeps both accesses valid.
        const bool hasKm = !texts.empty() && texts[0].find(" km ") != std::string::npos;
        EXPECT_EQ(hasKm, c.km) << c.typ;
        const bool hasName = !texts.empty() && texts.back().find("\" 1 \"") != std::string::npos;
        EXPECT_EQ(hasName, c.name) << c.typ;
        if (hasName) {
            EXPECT_NE(texts.back().find("font=" + ColourHex(c.nameColour) + " "), std::string::npos)
                << c.typ << "/" << c.sicher;
        }
    }
    TBahnUGB b;
    b.LenM = 15;
    b.Auto = 1;
    b.Dauer = 1;
    // Sicher 2 alone would hide the name in the background colour; automatic lock with permanent
    // closure takes precedence and gives red on the text colour.
    b.Sicher = 2;
    const auto texts = Texts(Paint(b));
    EXPECT_EQ(texts.back(), "TextOut(11,5,\" 1 \") font=" + ColourHex(FarbeRot) +
                                " brush=" + ColourHex(FarbeText));
}

// A digit at the end goes as well, and one character or none gives an empty string. "3Ä" shows
// that a whole character is dropped: the umlaut takes two bytes in UTF-8, and cutting one would
// leave a broken text.
TEST(BahnUGShortNameTest, DropsTheLastCharacter) {
    EXPECT_EQ(BahnUGShortName("1A"), "1");
    EXPECT_EQ(BahnUGShortName("12"), "1");
    EXPECT_EQ(BahnUGShortName("A"), "");
    EXPECT_EQ(BahnUGShortName(""), "");
    EXPECT_EQ(BahnUGShortName("3Ä"), "3");
}

} // namespace
} // namespace varex
