// Plain-track symbols: creation, menu, placement from the track records and the drawing
// sequence of every kind.
#include "symbols/gleis.h"

#include "data/gleis_tab.h"
#include "platform/errors.h"
#include "support/recording_canvas.h"
#include "support/symbol_menu.h"
#include "symbols/framework.h"
#include "symbols/symbol_arrays.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace varex {
namespace {

using test::Captions;
using test::ColourHex;
using test::Paint;

// Track records, symbol arrays, ShowGleis, colours and the command line are global, so they are
// reset before and after a test. TearDown also withdraws the address of line, which dies with the
// fixture.
class GleisTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultColours();
        SetCommandLine(&line);
        ShowGleis = false;
        GleisTab.Clear();
        SymGleise.Clear();
        SymGleiseB.Clear();
    }
    void TearDown() override {
        SymGleise.Clear();
        SymGleiseB.Clear();
        GleisTab.Clear();
        SetCommandLine(nullptr);
        ShowGleis = false;
        SetDefaultColours();
    }

    // Track i of GleisTab with both symbols in slot i.
    TvarexGleis& Track(int i) {
        // The record table and both symbol arrays grow together, so one index reaches a track's
        // record and its two symbols. Slots passed over stay empty: Track(3) after Track(0) leaves
        // 1 and 2 without symbols.
        if (GleisTab.Length() <= i) {
            GleisTab.SetLength(i + 1);
            SymGleise.SetLength(i + 1);
            SymGleiseB.SetLength(i + 1);
        }
        TvarexGleis& r = GleisTab[i];
        r = TvarexGleis{};
        r.Index = static_cast<std::int16_t>(i);
        r.PosX = 100;
        r.PosY1 = 50;
        r.PosY2 = 50;
        r.Len = 20;
        r.Len1 = 60;
        r.PosXB = 40;
        r.PosY1B = 30;
        r.PosY2B = 30;
        r.LenB = 10;
        r.Len1B = 30;
        r.Bereich = "30";
        r.Bez = "2";
        // Emplace frees a symbol already in the slot, so earlier references to it are dead. The
        // info item finds its record through Index.
        SymGleise.Emplace(i).Index = i;
        SymGleiseB.Emplace(i);
        return r;
    }

    MemoryCommandLine line;
};

// ---------------------------------------------------------------------------------------
// Creation and menu

TEST_F(GleisTest, DefaultsAtCreation) {
    TGleis d;
    // These edges mean position (10,4) and size 80 x 56. The first menu caption stays empty until
    // the symbol is painted.
    EXPECT_EQ(d.BoundsRect(), Rect(10, 4, 90, 60));
    EXPECT_EQ(d.Index, 0);
    EXPECT_EQ(d.Status, 0);
    EXPECT_EQ(d.Bereich, "10");
    EXPECT_EQ(d.Bezeichnung, "1");
    EXPECT_EQ(d.PopupMenu, &d.Menu);
    EXPECT_EQ(Captions(d.Menu.Items), (std::vector<std::string>{"", "-", "FAE", "FHAE", "AZG"}));
    EXPECT_FALSE(d.Menu.OnPopup);

    TGleisB b;
    EXPECT_EQ(b.BoundsRect(), Rect(10, 4, 90, 60));
    EXPECT_EQ(b.Status, 0);
    EXPECT_EQ(b.Bereich, "10");
    EXPECT_EQ(b.Bezeichnung, "1");
    EXPECT_EQ(b.PopupMenu, nullptr);
}

TEST_F(GleisTest, CommandItemsAppendWordAndDesignationWithoutPrompt) {
    struct Case {
        std::string caption, appended;
    };
    for (const Case& c :
         std::vector<Case>{{"FAE", "FAE,30G2"}, {"FHAE", "FHAE,30G2"}, {"AZG", "AZG,30G2"}}) {
        SCOPED_TRACE(c.caption);
        TGleis d;
        d.Bereich = "30";
        d.Bezeichnung = "2";
        // Assigning a fresh value keeps the object at the address already registered, so commands
        // still arrive here. The text set next shows that a click appends rather than replaces.
        line = MemoryCommandLine{};
        line.text = "10G1 ";
        line.prompt = "vorher";
        d.Menu.Items.Find(c.caption)->Click();
        EXPECT_EQ(line.text, "10G1 " + c.appended);
        EXPECT_TRUE(line.verarbEnabled);
        EXPECT_TRUE(line.cancelEnabled);
        EXPECT_EQ(line.prompt, "vorher");
        d.Menu.Items.Find(c.caption)->Click();
        EXPECT_EQ(line.text, "10G1 " + c.appended + c.appended);
    }
}

TEST_F(GleisTest, InfoItemDescribesTheTrackOfItsIndex) {
    Track(0);
    // Index 3 instead of 0, so that a handler ignoring its symbol's Index would describe the wrong
    // track.
    TvarexGleis& r = Track(3);
    r.Block = 12;
    r.Melder = -1;
    SymGleise.At(3).miInfo->Click();
    EXPECT_EQ(line.info, "Gleis Index 3  Block 12  Melder -1");
    EXPECT_EQ(line.infoCounter, 8);
    EXPECT_EQ(line.text, "");
}

TEST_F(GleisTest, InfoCaptionSetAtEveryPaintAlsoWhenWidthIsZero) {
    TGleis d;
    d.Bereich = "30";
    d.Bezeichnung = "2";
    d.Typ = 1;
    // Zero width stops the drawing, but the caption must be set before painting gives up, as the
    // menu text depends on it.
    d.SetWidth(0);
    EXPECT_TRUE(Paint(d).empty());
    EXPECT_EQ(d.miInfo->Caption, "30G2");
    TGleisB b;
    b.Typ = 1;
    b.SetWidth(0);
    EXPECT_TRUE(Paint(b).empty());
}

// ---------------------------------------------------------------------------------------
// Placement

TEST_F(GleisTest, ArToGleisBoundsByKind) {
    // A level track (0, 3, 8) starts 8 rows above PosY1, is 20 high and ignores PosY2: 50 gives 42
    // to 62. For detail symbols of kinds 4 to 7 the smaller Y counts: 40 and 20 give top 12 and
    // height 20 + 14, so bottom 46. Widths are Len1 + 3 in the detail view and Len1B + 2 in the
    // overview, here 63 and 32. Kind 7 shifts the detail symbol 2 to the left. The overview top of
    // kind 6 depends on the direction: 30 for 40 to 30, but 28 for 30 to 40.
    struct Case {
        int typ, x, y1, y2, len1, xb, y1b, y2b, len1b;
        TRect detail, overview;
    };
    // Symbols start at (10, 4) 80 x 56: "unchanged" keeps that top and height.
    const std::vector<Case> cases{
        {0, 100, 50, 70, 60, 40, 30, 40, 30, Rect(100, 42, 163, 62), Rect(40, 22, 72, 42)},
        {3, 100, 50, 70, 60, 40, 30, 40, 30, Rect(100, 42, 163, 62), Rect(40, 22, 72, 42)},
        {8, 100, 50, 70, 60, 40, 30, 40, 30, Rect(100, 42, 163, 62), Rect(40, 22, 72, 42)},
        {4, 100, 40, 20, 60, 40, 30, 40, 30, Rect(100, 12, 163, 46), Rect(40, 21, 72, 47)},
        {5, 100, 20, 40, 60, 40, 40, 30, 30, Rect(100, 12, 163, 46), Rect(40, 21, 72, 47)},
        {6, 100, 20, 40, 60, 40, 40, 30, 30, Rect(100, 12, 163, 46), Rect(40, 30, 72, 56)},
        {6, 100, 20, 40, 60, 40, 30, 40, 30, Rect(100, 12, 163, 46), Rect(40, 28, 72, 54)},
        {7, 100, 40, 20, 60, 40, 30, 40, 30, Rect(98, 12, 161, 46), Rect(40, 28, 72, 54)},
        {9, 100, 50, 70, 60, 40, 30, 40, 30, Rect(100, 4, 163, 60), Rect(40, 4, 72, 60)},
        {-1, 100, 50, 70, 60, 40, 30, 40, 30, Rect(100, 4, 163, 60), Rect(40, 4, 72, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.typ);
        SymGleise.Clear();
        SymGleiseB.Clear();
        GleisTab.Clear();
        // Track puts new symbols into slot 0, so a case starts from the creation bounds. Kinds 9
        // and -1 rely on that, as they keep top 4 and height 56.
        TvarexGleis& r = Track(0);
        r.Typ = static_cast<std::int16_t>(c.typ);
        r.PosX = static_cast<std::int16_t>(c.x);
        r.PosY1 = static_cast<std::int16_t>(c.y1);
        r.PosY2 = static_cast<std::int16_t>(c.y2);
        r.Len1 = static_cast<std::int16_t>(c.len1);
        r.PosXB = static_cast<std::int16_t>(c.xb);
        r.PosY1B = static_cast<std::int16_t>(c.y1b);
        r.PosY2B = static_cast<std::int16_t>(c.y2b);
        r.Len1B = static_cast<std::int16_t>(c.len1b);
        ArToGleis(0);
        EXPECT_EQ(SymGleise.At(0).BoundsRect(), c.detail);
        EXPECT_EQ(SymGleiseB.At(0).BoundsRect(), c.overview);
    }
}

TEST_F(GleisTest, ArToGleisCopiesFieldsAndRefreshes) {
    TvarexGleis& r = Track(1);
    r.Typ = 5;
    r.Status = 9;
    r.PosX = 11;
    r.PosY1 = 22;
    r.PosY2 = 33;
    r.Len = 44;
    r.Len1 = 55;
    r.PosXB = 6;
    r.PosY1B = 7;
    r.PosY2B = 8;
    r.LenB = 9;
    r.Len1B = 10;
    // The byte 0xC4 is Ä in Latin-1, and the symbols must hold it as "Ä1", so the copy has to
    // convert record text. The literal is split because the escape would otherwise swallow the 1
    // as another hex digit.
    r.Bereich = "\xC4"
                "1";
    r.Bez = "2b";
    TGleis& d = SymGleise.At(1);
    TGleisB& b = SymGleiseB.At(1);
    d.TakeRefreshMark();
    b.TakeRefreshMark();
    ArToGleis(1);
    EXPECT_EQ((std::vector<int>{d.Typ, d.Status, d.PosX, d.PosY1, d.PosY2, d.Len, d.Len1}),
              (std::vector<int>{5, 9, 11, 22, 33, 44, 55}));
    EXPECT_EQ((std::vector<int>{b.Typ, b.Status, b.PosX, b.PosY1, b.PosY2, b.Len, b.Len1}),
              (std::vector<int>{5, 9, 6, 7, 8, 9, 10}));
    EXPECT_EQ(d.Bereich, "Ä1");
    EXPECT_EQ(d.Bezeichnung, "2b");
    EXPECT_EQ(b.Bereich, "Ä1");
    EXPECT_EQ(b.Bezeichnung, "2b");
    EXPECT_EQ(d.Designation(), "Ä1G2b");
    EXPECT_TRUE(d.RefreshMarked());
    EXPECT_TRUE(b.RefreshMarked());
}

TEST_F(GleisTest, ArToGleisOutsideTheTableOrArraysIsARangeError) {
    Track(0);
    Track(1);
    SymGleiseB.Free(1);
    GleisTab.SetLength(3); // a third track without symbols
    TGleis& d = SymGleise.At(1);
    d.Bezeichnung = "alt";
    // -1 and 3 lie outside the table, 2 has a record but no symbol slots, and 1 has lost its
    // overview symbol while the detail one is still there.
    for (int n : {-1, 1, 2, 3}) {
        SCOPED_TRACE(n);
        EXPECT_THROW(ArToGleis(n), RangeError);
    }
    // For track 1 the detail symbol exists and could have been filled before the error. The old
    // text shows that the missing partner is noticed before this field is written.
    EXPECT_EQ(d.Bezeichnung, "alt");
    EXPECT_NO_THROW(ArToGleis(0));
}

// ---------------------------------------------------------------------------------------
// Drawing

struct PictureCase {
    int typ, l, l1, y1, y2;
    std::vector<std::string> shapes; // Rectangle(...) / Polygon(...) without colours
    std::string label;               // "x,y" or empty
};

// Cuts after the first closing bracket, which drops the pen and brush that follow. Without a
// bracket, npos + 1 wraps to 0 and the result is empty.
std::string Shape(const std::string& op) {
    return op.substr(0, op.find(')') + 1);
}

// Sets up both symbol types alike, paints the one asked for and sorts the recorded operations into
// shapes and a label. Shapes are compared in drawing order; the label's text and colours are
// checked on the spot.
void CheckPictures(bool overview, const std::vector<PictureCase>& cases) {
    for (const PictureCase& c : cases) {
        SCOPED_TRACE(std::to_string(c.typ) + " y1 " + std::to_string(c.y1) + " y2 " +
                     std::to_string(c.y2));
        TGleis d;
        TGleisB b;
        TGraphicControl& s = overview ? static_cast<TGraphicControl&>(b) : d;
        d.Typ = b.Typ = c.typ;
        d.Len = b.Len = c.l;
        d.Len1 = b.Len1 = c.l1;
        d.PosY1 = b.PosY1 = c.y1;
        d.PosY2 = b.PosY2 = c.y2;
        d.Bezeichnung = b.Bezeichnung = "2";
        s.SetBounds(0, 0, c.l1 + 3, 60);
        std::vector<std::string> shapes;
        std::string label;
        for (const std::string& op : Paint(s)) {
            if (op.rfind("TextOut(", 0) == 0) {
                EXPECT_EQ(op.substr(op.find(",\"")), ",\" 2 \") font=" + ColourHex(FarbeText) +
                                                         " brush=" + ColourHex(FarbeHintergrund));
                // The 8 skips "TextOut(", and the comma followed by a quote marks the end of the
                // coordinates, which leaves for example "20,2".
                label = op.substr(8, op.find(",\"") - 8);
            } else {
                shapes.push_back(Shape(op));
            }
        }
        EXPECT_EQ(shapes, c.shapes);
        EXPECT_EQ(label, c.label);
    }
}

TEST_F(GleisTest, DetailPictureByKind) {
    // Take kind 4 with PosY1 40 and PosY2 20: the ends lie 20 apart, so the upper one is drawn in
    // row 6 and the lower in row 26. The track stays level up to x 20 (Len), crosses the 20 rows
    // within 10 columns and runs on to x 58, Len1 - 2. Level kinds end at Len1 - 1. The label of
    // kinds 1 and 3 stands at x Len, that of kind 5 at a third of it, 21 giving 7.
    CheckPictures(
        false,
        {
            {0, 20, 60, 50, 50, {"Rectangle(0,6,59,10)"}, ""},
            {1, 20, 60, 50, 50, {"Rectangle(0,6,59,10)"}, "20,2"},
            {2, 20, 60, 50, 50, {"Rectangle(0,4,2,10)", "Rectangle(2,6,59,10)"}, ""},
            {3, 20, 60, 50, 50, {"Rectangle(0,4,2,10)", "Rectangle(2,6,59,10)"}, "20,2"},
            // rising from row 26 on the left to row 6 on the right
            {4, 20, 60, 40, 20, {"Polygon(0,26 20,26 30,6 58,6 58,9 32,9 22,29 0,29)"}, ""},
            {4, 20, 60, 20, 40, {"Polygon(0,6 20,6 30,26 58,26 58,29 28,29 18,9 0,9)"}, ""},
            {5, 21, 60, 40, 20, {"Polygon(0,26 21,26 31,6 58,6 58,9 33,9 23,29 0,29)"}, "7,22"},
            {5, 21, 60, 20, 40, {"Polygon(0,6 21,6 31,26 58,26 58,29 29,29 19,9 0,9)"}, "7,2"},
            {6, 20, 30, 40, 20, {"Polygon(0,26 20,26 28,10 28,9 32,9 32,10 23,29 0,29)"}, ""},
            {6, 20, 30, 20, 40, {"Polygon(0,9 18,9 28,23 28,27 32,27 32,23 21,6 0,6)"}, ""},
            {7, 20, 30, 40, 20, {"Polygon(0,9 0,4 13,29 30,29 30,26 15,26 4,4 4,9)"}, "15,2"},
            {7, 20, 30, 20, 40, {"Polygon(0,27 0,32 13,6 30,6 30,9 15,9 4,32 4,27)"}, "15,2"},
            {8, 20, 60, 50, 50, {"Rectangle(0,6,59,10)"}, ""},
            {9, 20, 60, 50, 50, {}, ""},
            {-3, 20, 60, 50, 50, {}, ""},
        });
}

TEST_F(GleisTest, OverviewPictureByKind) {
    // Lines are thinner here: a level track takes rows 7 to 9 instead of 6 to 10. A slant of 10
    // rows is crossed in 5 columns, from x 10 to 15. Negative rows in kind 7 are expected, since
    // points are relative to the symbol's top and may lie above it.
    CheckPictures(
        true,
        {
            {0, 10, 30, 30, 30, {"Rectangle(0,7,29,9)"}, ""},
            {1, 10, 30, 30, 30, {"Rectangle(0,7,29,9)"}, "10,2"},
            // no end piece on the overview
            {2, 10, 30, 30, 30, {"Rectangle(0,7,29,9)"}, ""},
            {3, 10, 30, 30, 30, {"Rectangle(0,7,29,9)"}, "10,2"},
            {4, 10, 30, 40, 30, {"Polygon(0,18 10,18 15,8 29,8 29,9 16,9 11,19 0,19)"}, ""},
            {5, 10, 30, 30, 40, {"Polygon(0,8 10,8 15,18 29,18 29,19 14,19 9,9 0,9)"}, "3,2"},
            {5, 10, 30, 40, 30, {"Polygon(0,18 10,18 15,8 29,8 29,9 16,9 11,19 0,19)"}, "3,12"},
            {6, 10, 14, 40, 30, {"Polygon(0,10 10,10 14,2 14,0 15,0 15,2 11,9 0,9)"}, ""},
            {6, 10, 14, 30, 40, {"Polygon(0,2 10,2 14,9 14,11 15,11 15,9 11,1 0,1)"}, ""},
            {7, 10, 14, 40, 30, {"Polygon(0,0 0,-7 8,10 13,10 13,9 9,9 1,-6 1,0)"}, "9,4"},
            {7, 10, 14, 30, 40, {"Polygon(0,11 0,16 8,1 13,1 13,2 9,2 1,17 1,11)"}, "9,-5"},
            {8, 10, 30, 30, 30, {"Rectangle(0,7,29,9)"}, ""},
            {9, 10, 30, 30, 30, {}, ""},
        });
}

TEST_F(GleisTest, ColourFollowsTheStateExceptForKind8) {
    struct Case {
        int typ, status;
        TColor colour;
    };
    // Status 9 takes the text colour through bit 8, and 6 is green since bit 2 comes before 4.
    // Kind 8 has the text colour with status 1 as well as 0.
    const std::vector<Case> cases{
        {0, 0, FarbeGelb}, {1, 1, FarbeRot},   {4, 2, FarbeGruen}, {6, 4, FarbeBlau},
        {7, 9, FarbeText}, {2, 6, FarbeGruen}, {8, 1, FarbeText},  {8, 0, FarbeText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typ) + "/" + std::to_string(c.status));
        for (bool overview : {false, true}) {
            TGleis d;
            TGleisB b;
            TGraphicControl& s = overview ? static_cast<TGraphicControl&>(b) : d;
            d.Typ = b.Typ = c.typ;
            d.Status = b.Status = c.status;
            d.Len = b.Len = 20;
            d.Len1 = b.Len1 = 40;
            d.PosY2 = b.PosY2 = 20;
            const auto ops = Paint(s);
            ASSERT_FALSE(ops.empty());
            const std::string ink = ColourHex(c.colour);
            // The first operation belongs to the track itself, since SetUp has turned ShowGleis
            // off and no fill comes before it. Pen and brush must agree, or the outline would
            // differ from the inside.
            EXPECT_NE(ops[0].find("pen=" + ink + "/1 brush=" + ink), std::string::npos) << ops[0];
        }
    }
}

TEST_F(GleisTest, OperatingAreaFillWhileChecked) {
    ShowGleis = true;
    // Kind 0 has a track to draw after the fill and kind 9 has none, so the size checks below work
    // both ways.
    for (int typ : {0, 9}) {
        TGleis d;
        d.Typ = typ;
        d.Len1 = 40;
        d.SetBounds(0, 0, 43, 20);
        TGleisB b;
        b.Typ = typ;
        b.Len1 = 40;
        b.SetBounds(0, 0, 42, 20);
        const auto detail = Paint(d);
        const auto overview = Paint(b);
        ASSERT_FALSE(detail.empty());
        ASSERT_FALSE(overview.empty());
        // The fill spans the bounds set above, 43 and 42 wide, and has to come first, as it would
        // otherwise cover the track.
        EXPECT_EQ(detail[0], "FillRect(0,0,43,20) brush=" + ColourHex(clOlive));
        EXPECT_EQ(overview[0], "FillRect(0,0,42,20) brush=" + ColourHex(clOlive));
        // a kind above 8 draws nothing but the fill
        EXPECT_EQ(detail.size() == 1, typ == 9);
        EXPECT_EQ(overview.size() == 1, typ == 9);
    }
}

} // namespace
} // namespace varex
