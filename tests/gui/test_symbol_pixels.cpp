// The drawings of the line, separation-point and grid symbols through the Qt canvas.
#include "gui/qt_canvas.h"
#include "gui/view_panel.h"
#include "support/qt/qt_app.h"
#include "support/qt/render_symbol.h"
#include "symbols/framework.h"
#include "symbols/raster.h"
#include "symbols/strecke.h"
#include "symbols/trenn.h"

#include <gtest/gtest.h>

namespace varex {
namespace {

using test::CountColour;
using test::PixelAt;
using test::RenderSymbol;

class SymbolPixelTest : public ::testing::Test {
protected:
    void SetUp() override {
        SetDefaultColours();
        FarbeHintergrund = clNavy; // distinct from the image's own background
    }
    void TearDown() override { SetDefaultColours(); }
};

TEST_F(SymbolPixelTest, StreckeTriangleByDirectionAndState) {
    struct Case {
        int voRu;
        int invert;
        bool left;
        TColor colour;
    };
    const std::vector<Case> cases = {
        {0, 0, false, clYellow}, {1, 0, true, clYellow}, {3, 0, true, clRed},
        {3, 1, false, clRed},    {2, 0, false, clRed},   {2, 1, true, clRed},
    };
    for (const Case& c : cases) {
        TStrecke s;
        s.VoRu = c.voRu;
        s.Invert = static_cast<std::uint8_t>(c.invert);
        const QImage img = RenderSymbol(s, clGray);
        SCOPED_TRACE(std::to_string(c.voRu) + "/" + std::to_string(c.invert));
        // background square over the whole 18 by 16 symbol
        EXPECT_EQ(PixelAt(img, 0, 0), clNavy);
        EXPECT_EQ(PixelAt(img, 17, 15), clNavy);
        // the triangle's tip and its base
        const TPoint tip = c.left ? TPoint{2, 9} : TPoint{14, 9};
        const TPoint outsideTip = c.left ? TPoint{1, 9} : TPoint{15, 9};
        EXPECT_EQ(PixelAt(img, tip.x, tip.y), c.colour);
        EXPECT_EQ(PixelAt(img, outsideTip.x, outsideTip.y), clNavy);
        EXPECT_EQ(PixelAt(img, c.left ? 12 : 4, 9), c.colour);
        // (4, 4) lies only in the right-pointing triangle, (12, 4) only in the left one
        EXPECT_EQ(PixelAt(img, 4, 4), c.left ? clNavy : c.colour);
        EXPECT_EQ(PixelAt(img, 12, 4), c.left ? c.colour : clNavy);
    }
}

TEST_F(SymbolPixelTest, StreckeColourChangeShowsAtTheNextPaint) {
    TStrecke s;
    s.VoRu = 2;
    EXPECT_EQ(PixelAt(RenderSymbol(s), 4, 9), clRed);
    FarbeRot = clFuchsia;
    EXPECT_EQ(PixelAt(RenderSymbol(s), 4, 9), clFuchsia);
}

TEST_F(SymbolPixelTest, StreckeOverviewChevron) {
    for (int voRu : {0, 1, 2, 3}) {
        TStreckeB s;
        s.VoRu = voRu;
        const bool left = StreckePointsLeft(voRu, 0);
        const TColor colour = voRu > 1 ? clRed : clYellow;
        const QImage img = RenderSymbol(s, clGray);
        SCOPED_TRACE(voRu);
        EXPECT_EQ(PixelAt(img, 0, 0), clNavy);
        // right: lines through about (4, 4) and (4, 13); left: through about (4, 8) and (4, 9)
        const int upperArm = CountColour(img, Rect(3, 2, 6, 6), colour);
        const int lowerArm = CountColour(img, Rect(3, 12, 6, 16), colour);
        const int middle = CountColour(img, Rect(3, 7, 6, 11), colour);
        if (left) {
            EXPECT_EQ(upperArm, 0);
            EXPECT_EQ(lowerArm, 0);
            EXPECT_GT(middle, 3);
        } else {
            EXPECT_GT(upperArm, 1);
            EXPECT_GT(lowerArm, 1);
            EXPECT_EQ(middle, 0);
        }
        // two pixels wide: a column crosses each arm in two or more pixels
        EXPECT_GE(CountColour(img, Rect(8, 0, 9, 16), colour), 4);
    }
}

TEST_F(SymbolPixelTest, TrennMarkColoursByState) {
    struct Case {
        int status;
        TColor colour;
    };
    for (const Case& c :
         std::vector<Case>{{0, clGreen}, {1, clYellow}, {2, clRed}, {5, clGreen}, {-1, clGreen}}) {
        TTrenn t;
        t.SetBounds(0, 0, 14, 14);
        t.Status = c.status;
        const QImage img = RenderSymbol(t, clGray);
        SCOPED_TRACE(c.status);
        EXPECT_EQ(PixelAt(img, 2, 7), c.colour);  // left triangle
        EXPECT_EQ(PixelAt(img, 12, 7), c.colour); // right triangle
        EXPECT_EQ(PixelAt(img, 13, 7), c.colour); // the mark reaches the symbol's edge
        EXPECT_EQ(PixelAt(img, 7, 5), clWhite);   // the square between the triangles
        EXPECT_EQ(PixelAt(img, 7, 7), clNavy);    // the crossing of the outlines
        EXPECT_EQ(PixelAt(img, 7, 3), clNavy);    // square's top edge in the background pen
        EXPECT_EQ(PixelAt(img, 6, 10), clNavy);   // its bottom edge
        EXPECT_EQ(PixelAt(img, 7, 11), clGray);   // below the square: not drawn
        EXPECT_EQ(PixelAt(img, 7, 2), clGray);    // above it
    }
}

TEST_F(SymbolPixelTest, GridLinesOnlyWithTheViewBetween) {
    FarbeHintergrund = clBlack;
    TRaster detail;
    const QImage img = RenderSymbol(detail, clNavy);
    EXPECT_EQ(PixelAt(img, 5, 5), clNavy); // between the lines: the view's background
    EXPECT_EQ(PixelAt(img, 10, 5), kRasterFine);
    EXPECT_EQ(PixelAt(img, 5, 10), kRasterFine);
    EXPECT_EQ(PixelAt(img, 40, 5), kRasterCoarse);
    EXPECT_EQ(PixelAt(img, 5, 880), kRasterCoarse);
    EXPECT_EQ(PixelAt(img, 1760, 5), kRasterCoarse);
    EXPECT_EQ(PixelAt(img, 1790, 5), kRasterFine);
    EXPECT_EQ(PixelAt(img, 5, 890), kRasterFine);
    EXPECT_EQ(PixelAt(img, 0, 5), clNavy); // no line at 0
    EXPECT_EQ(PixelAt(img, 1799, 899), clNavy);

    TRasterB overview;
    const QImage ov = RenderSymbol(overview, clNavy);
    EXPECT_EQ(PixelAt(ov, 30, 5), kRasterCoarse);
    EXPECT_EQ(PixelAt(ov, 1320, 5), kRasterCoarse);
    EXPECT_EQ(PixelAt(ov, 1350, 5), kRasterFine); // the coarse grid ends at x 1320
    EXPECT_EQ(PixelAt(ov, 5, 690), kRasterCoarse);
    EXPECT_EQ(PixelAt(ov, 5, 720), kRasterFine);
    EXPECT_EQ(PixelAt(ov, 40, 5), kRasterFine);
}

TEST_F(SymbolPixelTest, GridLiesBeneathTheSymbolsOfItsView) {
    test::EnsureQApplication();
    FarbeHintergrund = clBlack;
    TViewPanel view;
    view.resize(200, 100);
    TRaster grid;
    TStrecke line;
    grid.SetParent(&view);
    line.SetParent(&view);
    line.SetBounds(35, 31, 18, 16);
    const QImage img = view.grab().toImage();
    EXPECT_EQ(FromQColor(img.pixelColor(40, 32)), clBlack); // the line's square covers the grid
    EXPECT_EQ(FromQColor(img.pixelColor(40, 60)), kRasterCoarse);
    EXPECT_EQ(view.ControlAt(40, 35), &line);
    EXPECT_EQ(view.ControlAt(100, 60), &grid);
    line.SetParent(nullptr);
    grid.SetParent(nullptr);
}

} // namespace
} // namespace varex
