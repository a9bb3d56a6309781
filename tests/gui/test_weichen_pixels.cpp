// Turnout symbols drawn through the Qt canvas: pixels of every kind in both positions and in
// the states that change colour or shape.
#include "support/qt/qt_app.h"
#include "support/qt/render_symbol.h"
#include "symbols/framework.h"
#include "symbols/weichen.h"
#include "symbols/weichen_shapes.h"

#include <gtest/gtest.h>

#include <QImage>

#include <optional>
#include <string>
#include <vector>

namespace varex {
namespace {

using test::CountColour;
using test::PixelAt;
using test::RenderSymbol;

// The panel colours and ShowWeiche are globals that some tests change. They are reset before and
// after each test, so that neither the order of the tests nor a failed one affects the next.
class WeichePixels : public ::testing::Test {
protected:
    void SetUp() override {
        test::EnsureQApplication();
        SetDefaultColours();
        ShowWeiche = false;
    }
    void TearDown() override {
        SetDefaultColours();
        ShowWeiche = false;
    }
};

// A detail symbol of the kind with LenM 20, sized as the placement sizes it.
void Shape(TWeiche& w, int typ, int posH, int lenG, int lenA) {
    // Placing the box at (0,0) makes the probe points below coordinates within the symbol itself.
    // Links, Liegt, Status and Verriegelt keep their defaults, so a test sets what it needs
    // afterwards.
    w.Typ = typ;
    w.PosH = posH;
    w.LenM = 20;
    w.LenG = lenG;
    w.LenA = lenA;
    const WeicheBounds b = WeicheDetailBounds(typ, 0, 0, posH, 20, lenG, lenA);
    w.SetBounds(0, 0, b.Width, b.Height);
}

// Points inside the far part of each branch, inside the point piece, in the gap between the
// point piece and the parted straight branch (covered only when that branch is joined), on
// the point leg and on the coupling mark. Box: LenM 20, width 89.
struct KindProbes {
    int typ, posH, lenG, lenA;
    // True when Links = 1 commands the straight branch, false when it commands the diverging one.
    bool leftIsStraight;
    TPoint straight, diverging, piece, gap;
    // Each row of the table fills exactly one of these two: kinds 0 to 7 have a leg, kinds 10 to
    // 13 a coupling mark.
    std::optional<TPoint> leg, mark;
};

// Kinds 8, 9 and 14 are missing here because they lack this set of parts; they have tests of their
// own. The point piece is probed at x 24 for kinds 0, 1, 4, 5, 10 and 13 and at x 64 for the
// others, which face the other way. The points hold for these lengths and this PosH alone, so a
// change to either needs new points.
const std::vector<KindProbes>& Kinds() {
    static const std::vector<KindProbes> kinds{
        {0, 1, 60, 40, true, {60, 16}, {60, 55}, {24, 16}, {32, 16}, TPoint{10, 16}, {}},
        {1, 1, 60, 40, false, {60, 42}, {60, 1}, {24, 42}, {32, 42}, TPoint{10, 42}, {}},
        {2, 1, 60, 40, false, {25, 16}, {35, 55}, {64, 16}, {55, 16}, TPoint{80, 16}, {}},
        {3, 1, 60, 40, true, {25, 42}, {35, 1}, {64, 42}, {55, 42}, TPoint{80, 42}, {}},
        {4, 2, 60, 40, true, {60, 20}, {55, 59}, {24, 20}, {32, 20}, TPoint{18, 8}, {}},
        {5, 2, 60, 40, false, {60, 42}, {55, 1}, {24, 42}, {32, 42}, TPoint{18, 54}, {}},
        {6, 2, 60, 40, false, {25, 20}, {30, 59}, {64, 20}, {55, 20}, TPoint{70, 8}, {}},
        {7, 2, 60, 40, true, {25, 42}, {30, 1}, {64, 42}, {55, 42}, TPoint{70, 54}, {}},
        {10, 1, 60, 40, false, {60, 45}, {55, 4}, {24, 45}, {32, 45}, {}, TPoint{12, 38}},
        {11, 1, 60, 40, false, {25, 16}, {30, 55}, {64, 16}, {55, 16}, {}, TPoint{74, 23}},
        {12, 1, 60, 40, true, {25, 45}, {30, 4}, {64, 45}, {55, 45}, {}, TPoint{74, 38}},
        {13, 1, 60, 40, true, {60, 16}, {60, 55}, {24, 16}, {32, 16}, {}, TPoint{12, 23}},
    };
    return kinds;
}

TEST_F(WeichePixels, CommandedBranchInStateColourOtherBranchInTextColour) {
    for (const KindProbes& k : Kinds()) {
        for (int links : {0, 1}) {
            TWeiche w;
            Shape(w, k.typ, k.posH, k.lenG, k.lenA);
            w.Links = static_cast<std::uint8_t>(links);
            w.Liegt = 1;
            w.Status = 1;
            const QImage img = RenderSymbol(w);
            // Kind 1 has leftIsStraight false, so links 0 commands the straight branch: (60,42)
            // must be red and (60,1) white. With links 1 the two colours change places.
            const bool straightCommanded = (links != 0) == k.leftIsStraight;
            const std::string what =
                "kind " + std::to_string(k.typ) + " links " + std::to_string(links);
            EXPECT_EQ(PixelAt(img, k.straight.x, k.straight.y), straightCommanded ? clRed : clWhite)
                << what;
            EXPECT_EQ(PixelAt(img, k.diverging.x, k.diverging.y),
                      straightCommanded ? clWhite : clRed)
                << what;
            // The piece stays white although the turnout is occupied, since Verriegelt is not set.
            EXPECT_EQ(PixelAt(img, k.piece.x, k.piece.y), clWhite) << what;
            // The leg carries the state colour in both positions, as either branch is reached
            // through it.
            if (k.leg) {
                EXPECT_EQ(PixelAt(img, k.leg->x, k.leg->y), clRed) << what;
            }
            // The mark keeps its yellow whatever the state, here with a red one.
            if (k.mark) {
                EXPECT_EQ(PixelAt(img, k.mark->x, k.mark->y), clYellow) << what;
            }
        }
    }
}

// The far part of the commanded branch takes the state colour at once, while the gap next to the
// point piece is filled only when Liegt is 1. Until then the gap shows the black background.
TEST_F(WeichePixels, StraightBranchJoinsThePointPieceOnlyOnceLying) {
    for (const KindProbes& k : Kinds()) {
        for (int liegt : {0, 1}) {
            TWeiche w;
            Shape(w, k.typ, k.posH, k.lenG, k.lenA);
            // Commands the straight branch for either hand of turnout: kind 0 needs Links 1, kind
            // 1 needs Links 0.
            w.Links = k.leftIsStraight ? 1 : 0; // straight branch commanded
            w.Liegt = static_cast<std::uint8_t>(liegt);
            w.Status = 2;
            const QImage img = RenderSymbol(w);
            EXPECT_EQ(PixelAt(img, k.gap.x, k.gap.y), liegt ? clGreen : clBlack)
                << "kind " << k.typ << " liegt " << liegt;
            EXPECT_EQ(PixelAt(img, k.straight.x, k.straight.y), clGreen) << "kind " << k.typ;
        }
    }
}

// Links stays at its default, which is the right position and commands the diverging branch of
// kind 0.
TEST_F(WeichePixels, DivergingRootJoinsOnlyOnceLying) {
    // kind 0, right position: joined root (24..28, 19), parted root (27..31, 26)
    for (int liegt : {0, 1}) {
        TWeiche w;
        Shape(w, 0, 1, 60, 40);
        w.Liegt = static_cast<std::uint8_t>(liegt);
        w.Status = 4;
        const QImage img = RenderSymbol(w);
        // This point lies in the joined root alone, so it is blue only at Liegt 1. The next one
        // lies on the part of the branch that is drawn in both cases.
        EXPECT_EQ(PixelAt(img, 26, 20), liegt ? clBlue : clBlack) << liegt;
        EXPECT_EQ(PixelAt(img, 29, 27), clBlue) << liegt;
        // The branch not commanded stays apart from the point piece even when Liegt is 1; its far
        // part is still drawn, in the text colour.
        EXPECT_EQ(PixelAt(img, 32, 16), clBlack) << liegt; // straight branch parted
        EXPECT_EQ(PixelAt(img, 40, 16), clWhite) << liegt;
    }
}

TEST_F(WeichePixels, StateColourFromStatusBitsOneTwoFour) {
    struct Case {
        int status;
        TColor colour;
    };
    // The lowest of the bits 1, 2 and 4 that is set decides in these cases, and 8 is ignored: 9 is
    // 8 + 1 and gives red, 6 is 2 + 4 and gives green, 12 is 8 + 4 and gives blue. With none of
    // the three, as in 0 and 8, the colour is yellow.
    for (const Case c : {Case{0, clYellow}, Case{1, clRed}, Case{2, clGreen}, Case{4, clBlue},
                         Case{8, clYellow}, Case{9, clRed}, Case{6, clGreen}, Case{12, clBlue}}) {
        TWeiche w;
        Shape(w, 0, 1, 60, 40);
        w.Links = 1;
        w.Liegt = 1;
        w.Status = c.status;
        const QImage img = RenderSymbol(w);
        // The leg and the commanded straight branch must agree, while the diverging branch stays
        // white in every state.
        EXPECT_EQ(PixelAt(img, 10, 16), c.colour) << c.status;
        EXPECT_EQ(PixelAt(img, 60, 16), c.colour) << c.status;
        EXPECT_EQ(PixelAt(img, 60, 55), clWhite) << c.status;
    }
}

TEST_F(WeichePixels, PointPieceShowsTheRouteLock) {
    struct Case {
        std::uint8_t locked;
        int status;
        TColor colour;
    };
    // A locked piece at status 0 is green, although the branches are yellow at that status. With a
    // status bit set it follows the state colour, and without the lock it is white even when
    // occupied.
    const std::vector<Case> cases{
        {1, 0, clGreen}, {1, 1, clRed}, {1, 4, clBlue}, {0, 0, clWhite}, {0, 1, clWhite}};
    for (const KindProbes& k : Kinds()) {
        for (const Case& c : cases) {
            TWeiche w;
            Shape(w, k.typ, k.posH, k.lenG, k.lenA);
            w.Verriegelt = c.locked;
            w.Status = c.status;
            const QImage img = RenderSymbol(w);
            EXPECT_EQ(PixelAt(img, k.piece.x, k.piece.y), c.colour)
                << "kind " << k.typ << " locked " << int(c.locked) << " status " << c.status;
        }
    }
}

// Crossing kinds: box 129 x 84 (LenG = LenA = 60, spacing 1), centre piece x 60..67.
TEST_F(WeichePixels, CrossingUsesTheDiagonalPairWhenLeft) {
    // One point on each half of the diagonal: for kind 8 at the upper right and lower left, for
    // kind 9 at the upper left and lower right.
    struct Probes {
        int typ;
        TPoint upper, lower;
    };
    for (const Probes& p : {Probes{8, {110, 1}, {20, 81}}, Probes{9, {20, 1}, {110, 81}}}) {
        for (int links : {0, 1}) {
            // Liegt is varied but does not enter the expected colours: at these points a crossing
            // looks the same with it set or not.
            for (int liegt : {0, 1}) {
                TWeiche w;
                Shape(w, p.typ, 1, 60, 60);
                w.Links = static_cast<std::uint8_t>(links);
                w.Liegt = static_cast<std::uint8_t>(liegt);
                w.Status = 1;
                w.Verriegelt = 1;
                const QImage img = RenderSymbol(w);
                // Links 1 gives the diagonal pair the state colour and leaves the main line white;
                // Links 0 does the reverse. Both halves of a pair are checked, so a half drawn in
                // the wrong colour is noticed.
                const TColor diagonal = links ? clRed : clWhite;
                const TColor main = links ? clWhite : clRed;
                const std::string what =
                    "kind " + std::to_string(p.typ) + " links " + std::to_string(links);
                EXPECT_EQ(PixelAt(img, p.upper.x, p.upper.y), diagonal) << what;
                EXPECT_EQ(PixelAt(img, p.lower.x, p.lower.y), diagonal) << what;
                EXPECT_EQ(PixelAt(img, 30, 42), main) << what;
                EXPECT_EQ(PixelAt(img, 100, 42), main) << what;
                EXPECT_EQ(PixelAt(img, 63, 42), clRed) << what; // locked and occupied
            }
        }
    }
}

// With PosH 0 the diagonals have little height to cross and end close to the centre, so this case
// has its own points. Status 2 makes the commanded pair green.
TEST_F(WeichePixels, CrossingSpacingZeroShortDiagonals) {
    TWeiche w;
    Shape(w, 8, 0, 50, 50); // 109 x 40, C 59
    w.Links = 1;
    w.Status = 2;
    const QImage img = RenderSymbol(w);
    EXPECT_EQ(PixelAt(img, 60, 8), clGreen);  // upper diagonal (54..66, 0..16)
    EXPECT_EQ(PixelAt(img, 48, 32), clGreen); // lower diagonal (42..54, 23..40)
    EXPECT_EQ(PixelAt(img, 25, 20), clWhite); // left main piece
    EXPECT_EQ(PixelAt(img, 53, 20), clWhite); // centre piece, not locked
}

TEST_F(WeichePixels, Kind14IsOneSwitchablePiece) {
    struct Case {
        std::uint8_t links, liegt;
        TColor track;
    };
    // The track shows only when Links is 0 and Liegt is 1. In the other two cases nothing is drawn
    // in its place, not even in the text colour, so the probe finds the background.
    for (const Case c : {Case{0, 1, clRed}, Case{0, 0, clBlack}, Case{1, 1, clBlack}}) {
        TWeiche w;
        Shape(w, 14, 1, 60, 40);
        w.Links = c.links;
        w.Liegt = c.liegt;
        w.Status = 1;
        w.Verriegelt = 1;
        const QImage img = RenderSymbol(w);
        EXPECT_EQ(PixelAt(img, 60, 16), c.track) << int(c.links) << int(c.liegt);
        // The point piece remains visible in all three cases; it is red because it is locked at
        // status 1.
        EXPECT_EQ(PixelAt(img, 24, 16), clRed);
        EXPECT_EQ(PixelAt(img, 10, 16), clBlack);                   // no point leg
        // With Links 0 a turnout of kind 0 would show its commanded diverging branch in red in
        // these rows.
        EXPECT_EQ(CountColour(img, Rect(0, 20, 89, 58), clRed), 0); // no diverging branch
    }
}

TEST_F(WeichePixels, KindOutsideTheRangeDrawsAsKindZero) {
    // One value far above the range, one below it and the first past kind 14. Shape() passes the
    // value on to WeicheDetailBounds() too, so the size must fall back to that of kind 0 as well.
    for (int typ : {27, -1, 15}) {
        TWeiche a;
        TWeiche b;
        Shape(a, typ, 2, 60, 40);
        Shape(b, 0, 2, 60, 40);
        for (TWeiche* w : {&a, &b}) {
            w->Links = 1;
            w->Liegt = 1;
            w->Status = 1;
            w->Bezeichnung = "12";
        }
        // Compares whole pictures, label included, and not just chosen points.
        EXPECT_TRUE(RenderSymbol(a) == RenderSymbol(b)) << typ;
    }
}

TEST_F(WeichePixels, LabelBackgroundShowsOperatorLockLettersFlankProtection) {
    struct Case {
        std::uint8_t bSpM, bShM;
    };
    for (const Case c : {Case{0, 0}, Case{1, 0}, Case{0, 1}, Case{1, 1}}) {
        TWeiche w;
        Shape(w, 0, 1, 60, 40);
        w.Bezeichnung = "88";
        w.bSpM = c.bSpM;
        w.bShM = c.bShM;
        const QImage img = RenderSymbol(w);
        // The strip ends above the track. At status 0 the track has yellow parts, which would
        // otherwise be counted as yellow letters.
        const TRect label = Rect(0, 0, 89, 14);
        // Asks for more than 20 red pixels, as a filled background gives many; for the letters a
        // single pixel of the colour is enough. The two flags act independently, so all four
        // combinations are tried.
        EXPECT_EQ(CountColour(img, label, clRed) > 20, c.bSpM != 0) << int(c.bSpM);
        EXPECT_EQ(CountColour(img, label, clGreen) > 0, c.bShM != 0) << int(c.bShM);
        EXPECT_EQ(CountColour(img, label, clYellow) > 0, c.bShM == 0) << int(c.bShM);
    }
}

TEST_F(WeichePixels, EditModeFillsTheBoxInMaroon) {
    TWeiche w;
    Shape(w, 0, 1, 60, 40);
    ShowWeiche = true;
    QImage img = RenderSymbol(w);
    EXPECT_EQ(PixelAt(img, 5, 40), clMaroon);
    EXPECT_EQ(PixelAt(img, 0, 40), clWhite); // outline in the text colour
    // The track is painted over the fill; this branch is not commanded and so is white.
    EXPECT_EQ(PixelAt(img, 60, 16), clWhite);
    ShowWeiche = false;
    // The same symbol is drawn again without being touched, which shows that the flag is read at
    // each paint.
    img = RenderSymbol(w);
    EXPECT_EQ(PixelAt(img, 5, 40), clBlack);
}

TEST_F(WeichePixels, PanelColourChangeShowsAtTheNextPaint) {
    TWeiche w;
    Shape(w, 0, 1, 60, 40);
    w.Links = 1;
    w.Liegt = 1;
    w.Status = 1;
    // The colours change after the symbol has been set up, so it must look them up while painting
    // and may not keep a copy. FarbeRot is the state colour for status 1, FarbeText that of the
    // branch not commanded. TearDown() restores both.
    FarbeRot = RGB(200, 20, 20);
    FarbeText = RGB(10, 20, 30);
    const QImage img = RenderSymbol(w);
    EXPECT_EQ(PixelAt(img, 60, 16), RGB(200, 20, 20));
    EXPECT_EQ(PixelAt(img, 60, 55), RGB(10, 20, 30));
}

// ---------------------------------------------------------------------------------------
// Overview symbol: LenM 10, LenG 30, LenA 20; rectangles that only the named line crosses.

struct OverviewProbes {
    int typ, posH;
    bool leftIsStraight;
    // Areas and not points, because an overview branch is a thin line whose exact pixels are
    // awkward to name.
    TRect straight, diverging;
    // As in KindProbes, a row has either a leg or a mark. The last area must show nothing but
    // background.
    std::optional<TRect> leg, mark, empty;
};

const std::vector<OverviewProbes>& OverviewKinds() {
    // Kinds 10, 11 and 13 share the branch areas of kinds 1, 2 and 0, and their empty area is
    // exactly where that other kind has its point leg. Kind 12 names no empty area, so nothing is
    // checked there.
    static const std::vector<OverviewProbes> kinds{
        {0, 1, true, Rect(20, 1, 38, 3), Rect(26, 31, 30, 33), Rect(2, 1, 8, 3), {}, {}},
        {1, 1, false, Rect(20, 31, 38, 33), Rect(26, 1, 30, 3), Rect(2, 31, 8, 33), {}, {}},
        {2, 1, false, Rect(2, 1, 20, 3), Rect(9, 31, 14, 33), Rect(33, 1, 39, 3), {}, {}},
        {3, 1, true, Rect(2, 31, 20, 33), Rect(9, 1, 14, 3), Rect(33, 31, 39, 33), {}, {}},
        {4, 1, true, Rect(15, 14, 36, 16), Rect(11, 22, 17, 31), Rect(0, 0, 6, 10), {}, {}},
        {5, 1, false, Rect(15, 17, 36, 19), Rect(11, 2, 17, 11), Rect(0, 24, 6, 33), {}, {}},
        {6, 1, false, Rect(2, 14, 20, 16), Rect(22, 22, 28, 31), Rect(33, 0, 39, 9), {}, {}},
        {7, 1, true, Rect(2, 14, 20, 16), Rect(22, 0, 28, 10), Rect(33, 22, 39, 30), {}, {}},
        {10,
         1,
         false,
         Rect(20, 31, 38, 33),
         Rect(26, 1, 30, 3),
         {},
         Rect(0, 26, 6, 28),
         Rect(2, 31, 8, 33)},
        {11,
         1,
         false,
         Rect(2, 1, 20, 3),
         Rect(9, 31, 14, 33),
         {},
         Rect(34, 6, 39, 8),
         Rect(33, 1, 39, 3)},
        {12, 1, true, Rect(12, 31, 28, 33), Rect(9, 1, 14, 3), {}, Rect(33, 26, 39, 28), {}},
        {13,
         1,
         true,
         Rect(20, 1, 38, 3),
         Rect(26, 31, 30, 33),
         {},
         Rect(1, 6, 7, 8),
         Rect(2, 1, 8, 3)},
    };
    return kinds;
}

void OverviewShape(TWeicheB& b, int typ, int posH) {
    b.Typ = typ;
    b.PosH = posH;
    b.LenM = 10;
    b.LenG = 30;
    b.LenA = 20;
    // The size comes from the placement's own function, as in Shape(). The probe areas fit these
    // lengths alone.
    const WeicheBounds r = WeicheOverviewBounds(typ, 0, 0, posH, 10, 30, 20);
    b.SetBounds(0, 0, r.Width, r.Height);
}

// The area shows the colour and none of the other.
void ExpectOnly(const QImage& img, const TRect& area, TColor colour, TColor not_,
                const std::string& what) {
    // One pixel of the wanted colour is enough, since the line fills just part of the area.
    // Background pixels are allowed, and the second check rules out the colour of the other
    // branch.
    EXPECT_GT(CountColour(img, area, colour), 0) << what;
    EXPECT_EQ(CountColour(img, area, not_), 0) << what;
}

TEST_F(WeichePixels, OverviewCommandedBranchInStateColourOtherInYellow) {
    for (const OverviewProbes& k : OverviewKinds()) {
        for (int links : {0, 1}) {
            TWeicheB b;
            OverviewShape(b, k.typ, k.posH);
            b.Links = static_cast<std::uint8_t>(links);
            b.Status = 1;
            const QImage img = RenderSymbol(b);
            // For kind 2 with links 1 this is false: the straight area must show yellow without
            // red, and the diverging one red without yellow.
            const bool straightCommanded = (links != 0) == k.leftIsStraight;
            const std::string what =
                "kind " + std::to_string(k.typ) + " links " + std::to_string(links);
            ExpectOnly(img, k.straight, straightCommanded ? clRed : clYellow,
                       straightCommanded ? clYellow : clRed, what + " straight");
            ExpectOnly(img, k.diverging, straightCommanded ? clYellow : clRed,
                       straightCommanded ? clRed : clYellow, what + " diverging");
            if (k.leg) {
                // Red in both positions, while the mark below stays yellow, as on the detail
                // symbol.
                ExpectOnly(img, *k.leg, clRed, clYellow, what + " leg");
            }
            if (k.mark) {
                ExpectOnly(img, *k.mark, clYellow, clRed, what + " mark");
            }
            if (k.empty) {
                EXPECT_EQ(CountColour(img, *k.empty, clBlack), k.empty->Width() * k.empty->Height())
                    << what << " no point leg";
            }
        }
    }
}

TEST_F(WeichePixels, OverviewFreeTurnoutIsAllYellow) {
    for (const OverviewProbes& k : OverviewKinds()) {
        for (int links : {0, 1}) {
            TWeicheB b;
            OverviewShape(b, k.typ, k.posH);
            b.Links = static_cast<std::uint8_t>(links);
            b.Status = 8; // bit value 8 has no colour of its own
            const QImage img = RenderSymbol(b);
            // Yellow and background pixels together must make up the whole box, so a single pixel
            // of another colour fails the test. Both positions are tried, because with yellow as
            // the state colour the two branches look alike.
            const int all = b.Width() * b.Height();
            const int yellow = CountColour(img, Rect(0, 0, b.Width(), b.Height()), clYellow);
            EXPECT_GT(yellow, 0) << k.typ;
            EXPECT_EQ(yellow + CountColour(img, Rect(0, 0, b.Width(), b.Height()), clBlack), all)
                << k.typ;
        }
    }
}

TEST_F(WeichePixels, OverviewCrossingLinesSwapWithPosition) {
    struct Probes {
        int typ;
        TRect diagonal;
    };
    // The areas lie on the upper left stretch of each diagonal, further right for kind 8 than for
    // kind 9. The main line is checked in an area common to both kinds.
    for (const Probes& p : {Probes{8, Rect(13, 0, 19, 8)}, Probes{9, Rect(1, 0, 8, 8)}}) {
        for (int links : {0, 1}) {
            TWeicheB b;
            OverviewShape(b, p.typ, 0); // 40 x 30
            b.Links = static_cast<std::uint8_t>(links);
            b.Status = 2;
            const QImage img = RenderSymbol(b);
            const std::string what =
                "kind " + std::to_string(p.typ) + " links " + std::to_string(links);
            ExpectOnly(img, p.diagonal, links ? clGreen : clYellow, links ? clYellow : clGreen,
                       what + " diagonal");
            ExpectOnly(img, Rect(25, 14, 38, 16), links ? clYellow : clGreen,
                       links ? clGreen : clYellow, what + " main");
        }
    }
}

TEST_F(WeichePixels, OverviewKind14DrawsAsKind0) {
    // Unlike the detail symbol, which hides its track in some positions, the overview treats kind
    // 14 as an ordinary turnout of kind 0 in both positions.
    for (int links : {0, 1}) {
        TWeicheB a;
        TWeicheB b;
        OverviewShape(a, 14, 2);
        OverviewShape(b, 0, 2);
        a.Links = b.Links = static_cast<std::uint8_t>(links);
        a.Status = b.Status = 1;
        EXPECT_TRUE(RenderSymbol(a) == RenderSymbol(b)) << links;
    }
}

TEST_F(WeichePixels, OverviewEditModeFillsInMaroon) {
    TWeicheB b;
    OverviewShape(b, 0, 1);
    ShowWeiche = true;
    const QImage img = RenderSymbol(b);
    EXPECT_EQ(PixelAt(img, 5, 20), clMaroon);
    // This point is on the straight branch, which must remain visible over the fill.
    EXPECT_EQ(PixelAt(img, 30, 2), clYellow);
}

} // namespace
} // namespace varex
