// Block symbols drawn through the Qt canvas: the bar by shape and state, end piece, stop
// lamps, exit arrows, dashes, the train number's place and the overview line.
#include "gui/view_panel.h"
#include "support/qt/qt_app.h"
#include "support/qt/render_symbol.h"
#include "symbols/framework.h"
#include "symbols/hauptgleis.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

namespace varex {
namespace {

using test::CountColour;
using test::PixelAt;
using test::RenderSymbol;

constexpr TColor kImage = clTeal; // the image's own background, distinct from all panel colours

class HauptgleisPixels : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureQApplication();
        SetDefaultColours();
        // Gives the train number's background a colour of its own, different from both the bar and
        // the untouched image.
        FarbeHintergrund = clNavy;
        ShowBlock = false;
    }
    void TearDown() override {
        SetDefaultColours();
        ShowBlock = false;
    }
};

TEST_F(HauptgleisPixels, HorizontalBarByStateWithEndPiece) {
    struct Case {
        int typ, status, vsM;
        TColor bar, endPiece;
    };
    // The table copies the colour globals, so it has to be built here, after SetUp has given them
    // their values. The bar follows Status: 0 yellow, 1 red, 2 and 6 green, 4 blue, 9 text colour.
    // The end piece takes the bar's colour when VsM is 1 and the text colour when it is 0.
    const std::vector<Case> cases{
        {0, 0, 0, FarbeGelb, FarbeText},   {0, 1, 0, FarbeRot, FarbeText},
        {0, 2, 1, FarbeGruen, FarbeGruen}, {0, 4, 1, FarbeBlau, FarbeBlau},
        {0, 9, 1, FarbeText, FarbeText},   {5, 1, 1, FarbeRot, FarbeRot},
        {-2, 6, 0, FarbeGruen, FarbeText},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typ) + "/" + std::to_string(c.status));
        THauptgleis d;
        d.SetBounds(0, 0, 90, 12);
        d.Typ = c.typ;
        d.Status = c.status;
        d.VsM = static_cast<std::uint8_t>(c.vsM);
        // At width 90 a number would start at x 30, and its opaque background could cover the
        // probe at x 40.
        d.ZugNrText = "";
        const QImage img = RenderSymbol(d, kImage);
        EXPECT_EQ(PixelAt(img, 40, 5), c.bar);
        EXPECT_EQ(PixelAt(img, 88, 7), c.bar);
        EXPECT_EQ(PixelAt(img, 89, 5), kImage); // right edge left out
        // Rows 3 and 8 are empty, which bounds the bar to rows 4..7.
        EXPECT_EQ(PixelAt(img, 40, 3), kImage);
        EXPECT_EQ(PixelAt(img, 40, 8), kImage);
        // end piece: the post (0..1, 2..7) and its foot (0..6, 4..7)
        EXPECT_EQ(PixelAt(img, 0, 2), c.endPiece);
        EXPECT_EQ(PixelAt(img, 5, 6), c.endPiece);
        // Right of the post and above the foot, so this pixel tells the L shape from a filled
        // block.
        EXPECT_EQ(PixelAt(img, 5, 2), kImage);
        EXPECT_EQ(PixelAt(img, 7, 5), kImage); // gap between end piece and bar
    }
}

TEST_F(HauptgleisPixels, SolidAndDashedBarsInTextColour) {
    THauptgleis solid;
    solid.SetBounds(0, 0, 60, 12);
    solid.Typ = 1;
    solid.Status = 1;
    const QImage s = RenderSymbol(solid, kImage);
    // Four rows of 59 pixels: as with kind 0, the last column stays empty. Status 1 would make
    // kind 0 red, hence the check for no red at all.
    EXPECT_EQ(CountColour(s, Rect(0, 4, 59, 8), FarbeText), 59 * 4);
    EXPECT_EQ(CountColour(s, Rect(0, 0, 60, 12), FarbeRot), 0);

    struct Case {
        int w;
        std::vector<int> dashStarts;
    };
    // Dashes repeat every 15 pixels, 10 drawn and 5 left open. At width 100 the last one fills x
    // 90..99, at width 95 only x 90..94.
    for (const Case& c :
         std::vector<Case>{{100, {0, 15, 30, 45, 60, 75, 90}}, {95, {0, 15, 30, 45, 60, 75, 90}}}) {
        SCOPED_TRACE(c.w);
        THauptgleis d;
        d.SetBounds(0, 0, c.w, 12);
        d.Typ = 2;
        d.Status = 2;
        const QImage img = RenderSymbol(d, kImage);
        for (int x0 : c.dashStarts) {
            EXPECT_EQ(PixelAt(img, x0, 5), FarbeText) << x0;
            EXPECT_EQ(PixelAt(img, std::min(x0 + 9, c.w - 1), 6), FarbeText) << x0;
            // x0 + 12 lies in the gap after the dash; the last dash has no such column inside the
            // symbol, as 90 + 12 = 102 exceeds both widths.
            if (x0 + 12 < c.w) {
                EXPECT_EQ(PixelAt(img, x0 + 12, 5), kImage) << x0;
            }
        }
        // the last dash is cut at the symbol's edge
        EXPECT_EQ(CountColour(img, Rect(90, 4, c.w, 8), FarbeText), (c.w - 90) * 4);
        EXPECT_EQ(CountColour(img, Rect(0, 0, c.w, 12), FarbeGruen), 0);
    }
}

TEST_F(HauptgleisPixels, StopLampsAndExitArrows) {
    THauptgleis d;
    d.SetBounds(0, 0, 90, 12);
    d.Status = 1;
    d.ZugNrText = "";
    // Drawn before the flags are set, to show that the lamp's place is plain red bar without them.
    const QImage plain = RenderSymbol(d, kImage);
    d.ZFMvo = 1;
    d.ZFMru = 1;
    d.PfeilLinks = 1;
    d.PfeilRechts = 1;
    const QImage img = RenderSymbol(d, kImage);
    // lamps: green discs around (16, 6) and (W - 10, 6)
    EXPECT_EQ(PixelAt(img, 16, 6), FarbeGruen);
    // The right lamp and arrow move with the width: 90 - 10 = 80 for the lamp, 90 - 17 = 73 for
    // the arrow's tip. The probes at x 21 and 69 each lie 4 pixels inward from a tip.
    EXPECT_EQ(PixelAt(img, 80, 6), FarbeGruen);
    EXPECT_EQ(PixelAt(plain, 16, 6), FarbeRot);
    // arrows: silver triangles pointing outwards, tips at x 17 and W - 17
    EXPECT_EQ(PixelAt(img, 21, 6), clSilver);
    EXPECT_EQ(PixelAt(img, 69, 6), clSilver);
    // A minimum count, so that a silver line or a stray pixel does not pass as a triangle, while
    // the exact outline stays open.
    EXPECT_GT(CountColour(img, Rect(17, 2, 24, 10), clSilver), 10);
    EXPECT_GT(CountColour(img, Rect(67, 2, 74, 10), clSilver), 10);

    // only the left arrow
    d.PfeilRechts = 0;
    const QImage left = RenderSymbol(d, kImage);
    EXPECT_EQ(PixelAt(left, 21, 6), clSilver);
    EXPECT_EQ(CountColour(left, Rect(60, 0, 90, 12), clSilver), 0);
}

TEST_F(HauptgleisPixels, SimpleBarHasNoEndPieceOrLamps) {
    THauptgleis d;
    d.SetBounds(0, 0, 60, 12);
    d.Simple = 1;
    d.Status = 1;
    d.ZFMvo = 1;
    d.ZFMru = 1;
    d.ZugNrText = "";
    const QImage img = RenderSymbol(d, kImage);
    // Row 2 lies above the rows 4..7 of an ordinary bar, so the simple one reaches higher.
    EXPECT_EQ(PixelAt(img, 0, 2), FarbeRot);
    EXPECT_EQ(PixelAt(img, 7, 5), FarbeRot); // no gap
    // Both lamp flags are set, so the absence of green shows that Simple overrides them.
    EXPECT_EQ(CountColour(img, Rect(0, 0, 60, 12), FarbeGruen), 0);
    EXPECT_EQ(CountColour(img, Rect(0, 0, 60, 12), FarbeText), 0);
}

TEST_F(HauptgleisPixels, TrainNumberStartsAtAThirdOrAQuarter) {
    struct Case {
        int w, x;
    };
    // Up to width 81 the number starts at a quarter, from 82 on at a third, in whole-number
    // division: 81 / 4 = 20, 82 / 3 = 27, 120 / 3 = 40.
    for (const Case& c : std::vector<Case>{{81, 20}, {82, 27}, {120, 40}}) {
        SCOPED_TRACE(c.w);
        THauptgleis d;
        d.SetBounds(0, 0, c.w, 12);
        d.ZugNrText = "123";
        // Red digits over a yellow bar: red pixels can come from the number alone, so their
        // absence left of x proves where it starts.
        d.ZugNrFarbe = 1;
        const QImage img = RenderSymbol(d, kImage);
        // the text background covers the bar from x on
        EXPECT_EQ(PixelAt(img, c.x - 1, 5), FarbeGelb);
        EXPECT_EQ(PixelAt(img, c.x, 5), FarbeHintergrund);
        // the digits in red to the right of x
        EXPECT_GT(CountColour(img, Rect(c.x, 0, c.w, 12), FarbeRot), 5);
        EXPECT_EQ(CountColour(img, Rect(0, 0, c.x, 12), FarbeRot), 0);
    }
}

TEST_F(HauptgleisPixels, VerticalBarAndItsNumber) {
    struct Case {
        std::string number;
        bool shown;
    };
    // A vertical bar 12 pixels wide shows a number of one or two digits; one of three is left out
    // entirely, not cut.
    for (const Case& c : std::vector<Case>{{"7", true}, {"78", true}, {"789", false}}) {
        SCOPED_TRACE(c.number);
        THauptgleis d;
        d.SetBounds(0, 0, 12, 100);
        d.Typ = 3;
        d.Status = 2;
        d.ZugNrText = c.number;
        // The number is yellow on a green bar, so yellow between rows 30 and 59 can come from its
        // digits alone.
        d.ZugNrFarbe = 2;
        const QImage img = RenderSymbol(d, kImage);
        EXPECT_EQ(PixelAt(img, 6, 5), FarbeGruen);
        EXPECT_EQ(PixelAt(img, 6, 80), FarbeGruen);
        EXPECT_EQ(PixelAt(img, 3, 5), kImage);
        // end piece at the lower end in the text colour
        EXPECT_EQ(PixelAt(img, 2, 99), FarbeText);
        EXPECT_EQ(PixelAt(img, 6, 95), FarbeText);
        // The gap between bar and end piece, 7 pixels from the lower end as the horizontal bar has
        // it 7 pixels from the left.
        EXPECT_EQ(PixelAt(img, 6, 92), kImage);
        EXPECT_EQ(CountColour(img, Rect(0, 30, 12, 60), FarbeGelb) > 0, c.shown);
    }
}

TEST_F(HauptgleisPixels, OverviewLineTwoPixelsWide) {
    THauptgleisB b;
    b.SetBounds(0, 0, 50, 12);
    b.Status = 1;
    b.ZugNrText = "";
    const QImage img = RenderSymbol(b, kImage);
    EXPECT_EQ(PixelAt(img, 0, 5), FarbeRot);
    EXPECT_EQ(PixelAt(img, 49, 6), FarbeRot);
    // 50 columns times 2 rows. Unlike the bar of THauptgleis, the overview line also fills the
    // last column.
    EXPECT_EQ(CountColour(img, Rect(0, 0, 50, 12), FarbeRot), 100);

    THauptgleisB v;
    v.SetBounds(0, 0, 12, 40);
    v.Typ = 3;
    v.Status = 4;
    v.ZugNrText = "";
    const QImage vi = RenderSymbol(v, kImage);
    // 40 rows times 2 columns, x 5 and 6, from the first row to the last.
    EXPECT_EQ(CountColour(vi, Rect(0, 0, 12, 40), FarbeBlau), 80);
    EXPECT_EQ(PixelAt(vi, 5, 0), FarbeBlau);
    EXPECT_EQ(PixelAt(vi, 6, 39), FarbeBlau);
}

TEST_F(HauptgleisPixels, OperatingAreaFillShowsAtTheNextPaint) {
    THauptgleis d;
    d.SetBounds(0, 0, 60, 12);
    // At width 60 a number would start at x 15, and its background could cover the probe at x 30.
    d.ZugNrText = "";
    EXPECT_EQ(PixelAt(RenderSymbol(d, kImage), 30, 1), kImage);
    ShowBlock = true;
    // Row 1 lies above the bar, so the probe sees the fill itself. No setter is called on the
    // symbol between the paints; changing the global is enough.
    EXPECT_EQ(PixelAt(RenderSymbol(d, kImage), 30, 1), clGray);
    THauptgleisB b;
    b.SetBounds(0, 0, 60, 12);
    b.ZugNrText = "";
    EXPECT_EQ(PixelAt(RenderSymbol(b, kImage), 30, 1), clGray);
    ShowBlock = false;
    EXPECT_EQ(PixelAt(RenderSymbol(d, kImage), 30, 1), kImage);
}

} // namespace
} // namespace varex
