// Plain-track symbols drawn through the Qt canvas: shapes by kind, colours by state, the
// designation and the operating-area fill.
#include "support/qt/qt_app.h"
#include "support/qt/render_symbol.h"
#include "symbols/framework.h"
#include "symbols/gleis.h"

#include <gtest/gtest.h>

#include <QImage>

#include <string>
#include <vector>

namespace varex {
namespace {

using test::CountColour;
using test::PixelAt;
using test::RenderSymbol;

// Any pixel still in this colour after a render was not drawn on, so comparing with kImage proves
// that the symbol left that place empty.
constexpr TColor kImage = clTeal;

class GleisPixels : public ::testing::Test {
protected:
    void SetUp() override {
        // Qt needs its application object before fonts can be used, so this comes ahead of any
        // drawing.
        test::EnsureQApplication();
        SetDefaultColours();
        // Navy differs from kImage, which lets a text background painted by the symbol be told
        // from pixels it never touched. Set after SetDefaultColours so that the defaults cannot
        // replace it.
        FarbeHintergrund = clNavy;
        ShowGleis = false;
    }
    // The colours and ShowGleis are globals that outlive a test, so they are put back for whatever
    // runs next in the same program.
    void TearDown() override {
        SetDefaultColours();
        ShowGleis = false;
    }
};

// A template so that TGleis and TGleisB can share it. Placing the symbol at the origin makes the
// image coordinates in the checks the symbol's own.
template <typename S> void Shape(S& s, int typ, int l, int l1, int y1, int y2, int w, int h) {
    s.Typ = typ;
    s.Len = l;
    s.Len1 = l1;
    s.PosY1 = y1;
    s.PosY2 = y2;
    s.SetBounds(0, 0, w, h);
}

TEST_F(GleisPixels, OffsetRisesFromRow26ToRow6) {
    // kind 4, PosY1 40 and PosY2 20: placed 34 high
    TGleis d;
    Shape(d, 4, 20, 60, 40, 20, 63, 34);
    d.Status = 1;
    const QImage img = RenderSymbol(d, kImage);
    for (int y = 26; y <= 28; ++y) {
        EXPECT_EQ(PixelAt(img, 5, y), FarbeRot) << y;
    }
    // Rows 25 and 30 bound the left part from above and below; row 29 is not checked.
    EXPECT_EQ(PixelAt(img, 5, 25), kImage);
    EXPECT_EQ(PixelAt(img, 5, 30), kImage);
    for (int y = 6; y <= 8; ++y) {
        EXPECT_EQ(PixelAt(img, 50, y), FarbeRot) << y;
    }
    EXPECT_EQ(PixelAt(img, 50, 5), kImage);
    // Each level may appear at its own end only: row 27 is empty on the right, row 7 on the left.
    // The two levels lie 20 rows apart, as PosY1 - PosY2 = 40 - 20.
    EXPECT_EQ(PixelAt(img, 50, 27), kImage);
    EXPECT_EQ(PixelAt(img, 5, 7), kImage);
    // the slope in between
    EXPECT_EQ(PixelAt(img, 26, 17), FarbeRot);
}

TEST_F(GleisPixels, StraightKindsAndEndPiece) {
    struct Case {
        bool overview;
        int typ;
        bool endPiece;
        int top, bottom; // rows of the track
    };
    // TGleis draws four rows and TGleisB two, both centred between rows 7 and 8. The end piece is
    // expected from TGleis in kinds 2 and 3 alone.
    const std::vector<Case> cases{
        {false, 0, false, 6, 9}, {false, 2, true, 6, 9}, {false, 3, true, 6, 9},
        {true, 0, false, 7, 8},  {true, 2, false, 7, 8}, {true, 3, false, 7, 8},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.typ) + (c.overview ? " overview" : ""));
        TGleis d;
        TGleisB b;
        // Kind 3 writes its designation from x = Len on, and the opaque text background could hide
        // the track at the probed columns.
        d.Bezeichnung = b.Bezeichnung = "";
        Shape(d, c.typ, 20, 60, 50, 50, 63, 20);
        Shape(b, c.typ, 20, 60, 50, 50, 62, 20);
        d.Status = b.Status = 2;
        // The cast gives both branches the common base type, so the conditional yields a reference
        // to the chosen symbol without copying it.
        const QImage img = RenderSymbol(c.overview ? static_cast<TGraphicControl&>(b) : d, kImage);
        EXPECT_EQ(PixelAt(img, 30, c.top), FarbeGruen);
        EXPECT_EQ(PixelAt(img, 30, c.bottom), FarbeGruen);
        EXPECT_EQ(PixelAt(img, 30, c.top - 1), kImage);
        EXPECT_EQ(PixelAt(img, 30, c.bottom + 1), kImage);
        EXPECT_EQ(PixelAt(img, 58, c.top), FarbeGruen);
        EXPECT_EQ(PixelAt(img, 59, c.top), kImage);
        // Both probes lie above the track's top row. Comparing two bools also fails when an end
        // piece appears where none is expected.
        EXPECT_EQ(PixelAt(img, 0, 4) == FarbeGruen, c.endPiece);
        EXPECT_EQ(PixelAt(img, 1, 5) == FarbeGruen, c.endPiece);
    }
}

TEST_F(GleisPixels, Kind8StaysInTheTextColourWhileOccupied) {
    // Status 1, 2 and 4 turn other kinds red, green and blue in these tests; kind 8 must ignore
    // them.
    for (int status : {0, 1, 2, 4}) {
        TGleis d;
        Shape(d, 8, 20, 60, 50, 50, 63, 20);
        d.Status = status;
        TGleisB b;
        Shape(b, 8, 20, 60, 50, 50, 62, 20);
        b.Status = status;
        EXPECT_EQ(PixelAt(RenderSymbol(d, kImage), 30, 7), FarbeText) << status;
        EXPECT_EQ(PixelAt(RenderSymbol(b, kImage), 30, 7), FarbeText) << status;
    }
    // The counter-check: the same pixel and status in kind 0 give red, so the text colour above
    // comes from the kind.
    TGleis occupied;
    Shape(occupied, 0, 20, 60, 50, 50, 63, 20);
    occupied.Status = 1;
    EXPECT_EQ(PixelAt(RenderSymbol(occupied, kImage), 30, 7), FarbeRot);
}

TEST_F(GleisPixels, DesignationOnTheTrack) {
    struct Case {
        int typ;
        bool shown;
    };
    for (const Case& c : std::vector<Case>{{0, false}, {1, true}, {2, false}, {3, true}}) {
        SCOPED_TRACE(c.typ);
        TGleis d;
        Shape(d, c.typ, 20, 60, 50, 50, 63, 20);
        d.Bezeichnung = "2";
        const QImage img = RenderSymbol(d, kImage);
        // the text background interrupts the track from x = Len
        EXPECT_EQ(PixelAt(img, 19, 7), FarbeGelb);
        EXPECT_EQ(PixelAt(img, 20, 7) == FarbeHintergrund, c.shown);
        // Track and digits differ in colour, so a single pixel in the text colour proves that the
        // designation was written. Kinds 0 and 2 must give none although Bezeichnung is set.
        EXPECT_EQ(CountColour(img, Rect(20, 2, 40, 18), FarbeText) > 0, c.shown);
    }
}

TEST_F(GleisPixels, BendsIntoAndOutOfTheVertical) {
    // kind 6, Y1 20 < Y2 40: horizontal at rows 6..8 on the left, vertical at x 28..31 below
    TGleis d;
    Shape(d, 6, 20, 30, 20, 40, 33, 34);
    d.Status = 4;
    const QImage img = RenderSymbol(d, kImage);
    EXPECT_EQ(PixelAt(img, 5, 7), FarbeBlau);
    EXPECT_EQ(PixelAt(img, 30, 25), FarbeBlau);
    EXPECT_EQ(PixelAt(img, 5, 20), kImage);
    // kind 7, Y1 40 > Y2 20: a short vertical stub at the upper left, the horizontal part at
    // rows 26..28 on the right
    TGleis e;
    Shape(e, 7, 20, 30, 40, 20, 33, 34);
    e.Status = 4;
    e.Bezeichnung = "";
    const QImage img7 = RenderSymbol(e, kImage);
    EXPECT_EQ(PixelAt(img7, 0, 6), FarbeBlau);
    EXPECT_EQ(PixelAt(img7, 25, 27), FarbeBlau);
    EXPECT_EQ(PixelAt(img7, 25, 10), kImage);
}

TEST_F(GleisPixels, UnknownKindShowsOnlyTheOperatingAreaFill) {
    ShowGleis = true;
    TGleis d;
    Shape(d, 9, 20, 60, 50, 50, 63, 20);
    d.Status = 1;
    const QImage img = RenderSymbol(d, kImage);
    // The exact count of 63 * 20 = 1260 olive pixels leaves no room for a track, even with Status
    // 1.
    EXPECT_EQ(CountColour(img, Rect(0, 0, 63, 20), clOlive), 63 * 20);
    // The same symbol is drawn again with nothing but the flag changed, so the flag has to be read
    // at each paint.
    ShowGleis = false;
    const QImage none = RenderSymbol(d, kImage);
    EXPECT_EQ(CountColour(none, Rect(0, 0, 63, 20), kImage), 63 * 20);
}

} // namespace
} // namespace varex
