// The turnout pictures and bounds as shape lists: exact coordinates of the kinds' tables.
#include "symbols/weichen_shapes.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>

namespace varex {
namespace {

using Form = WeicheShape::Form;
using Ink = WeicheInk;

} // namespace

// GoogleTest finds PrintTo by argument-dependent lookup, which does not look into an unnamed
// namespace. That is why these two overloads stand between the two unnamed blocks; inside one of
// them a failed comparison would no longer print readable coordinates.
void PrintTo(const WeichePoint& p, std::ostream* os) {
    *os << "(" << p.x << ", " << p.y << ")";
}
void PrintTo(const WeicheShape& s, std::ostream* os) {
    // Both name tables are indexed by the enumerator's numeric value, so their order has to follow
    // the enumerators of Form and Ink. An enumerator added without a name here would read past the
    // end of the array.
    static const char* const forms[] = {"rect", "polygon", "polyline"};
    static const char* const inks[] = {"C", "text", "green", "yellow"};
    *os << forms[static_cast<int>(s.form)] << " " << inks[static_cast<int>(s.ink)];
    for (const auto& p : s.pts) {
        *os << " ";
        PrintTo(p, os);
    }
}

namespace {

// A rectangle is stored as two opposite corners, not as a corner and a size. R(ink, 20, 14, 28,
// 18) therefore has corner x values 8 apart, the property by which PointPieceShowsRouteLock
// recognises the point piece.
WeicheShape R(Ink ink, int x1, int y1, int x2, int y2) {
    return {Form::Rect, ink, {{x1, y1}, {x2, y2}}};
}
WeicheShape Poly(Ink ink, std::vector<WeichePoint> pts) {
    return {Form::Polygon, ink, std::move(pts)};
}
WeicheShape Line(Ink ink, std::vector<WeichePoint> pts) {
    return {Form::Polyline, ink, std::move(pts)};
}

// Sets the size as well as the record fields, because the pictures measure some coordinates from W
// and H. A test that changes Typ, PosH or a length afterwards keeps the old size unless it sets W
// and H itself. The flags and the status stay at their defaults, which the tests treat as right,
// not lying and unlocked.
WeicheLook Look(int typ, int posH, int lenM, int lenG, int lenA) {
    WeicheLook l;
    l.Typ = typ;
    l.PosH = posH;
    l.LenM = lenM;
    l.LenG = lenG;
    l.LenA = lenA;
    // The position 100, 100 is arbitrary: just Width and Height are taken over, and the shapes are
    // relative to the box.
    const WeicheBounds b = WeicheDetailBounds(typ, 100, 100, posH, lenM, lenG, lenA);
    l.W = b.Width;
    l.H = b.Height;
    return l;
}

// Needs at least one point, since pts[0] is read unchecked. Y grows downward, so the result is the
// highest edge of the shape.
int MinY(const WeicheShape& s) {
    int y = s.pts[0].y;
    for (const auto& p : s.pts) {
        y = std::min(y, p.y);
    }
    return y;
}
int MaxY(const WeicheShape& s) {
    int y = s.pts[0].y;
    for (const auto& p : s.pts) {
        y = std::max(y, p.y);
    }
    return y;
}

// ---------------------------------------------------------------------------------------
// Bounds

struct BoundsCase {
    // The expected box reads left, top, width, height. In the first detail row LenM 20 puts the
    // left edge at 100 - 20 = 80, and the width is 20 + 60 + 9 = 89. The same struct serves the
    // overview table, where the first width is 10 + 30 = 40 without the extra 9.
    int typ, posH, lenM, lenG, lenA;
    WeicheBounds expected;
};

class DetailBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(DetailBounds, FromRecordFields) {
    const BoundsCase& c = GetParam();
    // The position is fixed here and not part of the row, so the expected left and top are
    // absolute and can be negative: kind 1 at spacing 2 reaches 82 above PosY 50, which gives -32.
    EXPECT_EQ(WeicheDetailBounds(c.typ, 100, 50, c.posH, c.lenM, c.lenG, c.lenA), c.expected)
        << "kind " << c.typ << " spacing " << c.posH;
}

// PosX 100, PosY 50 throughout.
INSTANTIATE_TEST_SUITE_P(
    Kinds, DetailBounds,
    ::testing::Values(
        BoundsCase{0, 0, 20, 60, 40, {80, 34, 89, 36}},
        BoundsCase{0, 2, 20, 60, 40, {80, 34, 89, 98}},
        BoundsCase{13, 1, 20, 60, 40, {80, 34, 89, 58}},
        BoundsCase{14, 1, 20, 60, 40, {80, 34, 89, 58}}, // kind 14 placed like kind 0
        BoundsCase{27, 1, 20, 60, 40, {80, 34, 89, 58}}, // any kind above 13 too
        BoundsCase{-3, 1, 20, 60, 40, {80, 34, 89, 58}}, // and below 0
        BoundsCase{1, 0, 20, 60, 40, {80, 30, 89, 36}},
        BoundsCase{1, 2, 20, 60, 40, {80, -32, 89, 98}},
        BoundsCase{2, 1, 20, 60, 80, {20, 34, 109, 58}}, // left PosX - 80, width LenM + 89
        BoundsCase{3, 0, 20, 60, 80, {20, 30, 109, 36}},
        BoundsCase{3, 3, 20, 60, 80, {20, -72, 109, 138}},
        BoundsCase{4, 1, 20, 60, 40, {80, 30, 89, 40}},
        BoundsCase{4, 2, 20, 60, 40, {80, 30, 89, 62}},
        BoundsCase{4, 3, 20, 60, 40, {80, 30, 89, 102}},
        BoundsCase{5, 1, 20, 60, 40, {80, 30, 89, 40}},
        BoundsCase{5, 2, 20, 60, 40, {80, 8, 89, 62}},
        BoundsCase{5, 3, 20, 60, 40, {80, -32, 89, 102}},
        BoundsCase{6, 0, 20, 60, 40, {40, 30, 89, 40}},
        BoundsCase{7, 2, 20, 60, 40, {40, 8, 89, 62}},
        BoundsCase{7, 3, 20, 60, 40, {40, -32, 89, 102}},
        BoundsCase{8, 0, 20, 50, 50, {50, 30, 109, 40}},
        BoundsCase{9, 1, 20, 50, 50, {50, 8, 109, 84}},
        BoundsCase{8, 2, 20, 50, 50, {50, 8, 109, 84}}, // spacing 2 keeps the box of 1
        BoundsCase{10, 0, 20, 60, 40, {80, 27, 89, 28}},
        BoundsCase{10, 2, 20, 60, 40, {80, -35, 89, 90}},
        BoundsCase{11, 0, 20, 60, 40, {40, 34, 89, 36}},
        BoundsCase{11, 3, 20, 60, 40, {40, 34, 89, 58}},
        BoundsCase{12, 0, 20, 40, 60, {40, 27, 89, 28}},
        BoundsCase{12, 1, 20, 40, 60, {40, 5, 89, 50}}));

class OverviewBounds : public ::testing::TestWithParam<BoundsCase> {};

TEST_P(OverviewBounds, FromRecordFields) {
    const BoundsCase& c = GetParam();
    EXPECT_EQ(WeicheOverviewBounds(c.typ, 100, 50, c.posH, c.lenM, c.lenG, c.lenA), c.expected)
        << "kind " << c.typ << " spacing " << c.posH;
}

// LenM 10, LenG 30 and LenA 20 are also the lengths BLook uses, so these rows give the box sizes
// behind the overview pictures below.
INSTANTIATE_TEST_SUITE_P(Kinds, OverviewBounds,
                         ::testing::Values(BoundsCase{0, 0, 10, 30, 20, {90, 48, 40, 17}},
                                           BoundsCase{0, 2, 10, 30, 20, {90, 48, 40, 66}},
                                           BoundsCase{13, 1, 10, 30, 20, {90, 48, 40, 36}},
                                           BoundsCase{14, 1, 10, 30, 20, {90, 48, 40, 36}},
                                           BoundsCase{1, 0, 10, 30, 20, {90, 34, 40, 18}},
                                           BoundsCase{10, 1, 10, 30, 20, {90, 18, 40, 34}},
                                           BoundsCase{2, 0, 10, 30, 20, {70, 48, 40, 18}},
                                           BoundsCase{11, 2, 10, 30, 20, {70, 48, 40, 64}},
                                           BoundsCase{3, 0, 10, 30, 20, {70, 28, 40, 24}},
                                           BoundsCase{12, 1, 10, 30, 20, {70, 18, 40, 34}},
                                           BoundsCase{4, 1, 10, 30, 20, {92, 35, 39, 33}},
                                           BoundsCase{4, 3, 10, 30, 20, {92, 35, 39, 78}},
                                           BoundsCase{5, 2, 10, 30, 20, {92, 17, 39, 48}},
                                           BoundsCase{5, 0, 10, 30, 20, {92, 32, 39, 33}},
                                           BoundsCase{6, 2, 10, 30, 20, {70, 35, 39, 48}},
                                           BoundsCase{7, 0, 10, 30, 20, {70, 35, 39, 30}},
                                           BoundsCase{7, 2, 10, 30, 20, {70, 19, 39, 46}},
                                           BoundsCase{7, 3, 10, 30, 20, {70, -11, 39, 76}},
                                           BoundsCase{8, 0, 10, 30, 20, {100, 35, 40, 30}},
                                           BoundsCase{9, 2, 10, 30, 20, {100, 20, 40, 60}}));

// Kind 1 grows upward with its spacing, so the largest int drives both the top and the height to
// extremes. Plain int arithmetic would overflow, which is undefined in C++; the test pins the
// signs and leaves the exact values open.
TEST(WeicheBoundsTest, FarOffFieldsStayWithinIntegers) {
    const WeicheBounds b = WeicheDetailBounds(1, 0, 0, 2147483647, 0, 0, 0);
    EXPECT_GT(b.Height, 0);
    EXPECT_LT(b.Top, 0);
}

// ---------------------------------------------------------------------------------------
// Detail pictures

TEST(WeicheDetailTest, Kind0LeftAndLyingDrawsStraightJoinedAndDivergingParted) {
    WeicheLook l = Look(0, 1, 20, 60, 40);
    l.Links = true;
    l.Liegt = true;
    const auto pic = WeicheDetail(l, "5", 8);
    // The order of the list counts: leg, commanded branch, point piece, other branch. The
    // commanded branch lies, so it starts at x 29, right beside the piece that ends at 28. The
    // other branch is parted and starts at y 26, 8 below the piece's lower edge at 18.
    const std::vector<WeicheShape> expected{
        R(Ink::State, 0, 14, 19, 18),
        R(Ink::State, 29, 14, 89, 18),
        R(Ink::Text, 20, 14, 28, 18),
        Poly(Ink::Text, {{27, 26}, {31, 26}, {45, 54}, {68, 54}, {68, 57}, {43, 57}}),
    };
    EXPECT_EQ(pic.track, expected);
    // The label text is the number with a blank on each side, while the 8 passed in is the text
    // width that goes into the label's position.
    EXPECT_EQ(pic.label.text, " 5 ");
    EXPECT_EQ(pic.label.at, (WeichePoint{16, 0}));
    EXPECT_FALSE(pic.coupling);
}

TEST(WeicheDetailTest, Kind0MovingRightDrawsBothBranchesParted) {
    WeicheLook l = Look(0, 1, 20, 60, 40);
    const auto pic = WeicheDetail(l, "5", 8);
    // With Liegt unset neither branch touches the piece: the straight one starts at x 37 instead
    // of 29, the diverging one at y 26 instead of 19. Right makes the diverging branch the
    // commanded one, so it comes second and takes the state ink.
    const std::vector<WeicheShape> expected{
        R(Ink::State, 0, 14, 19, 18),
        Poly(Ink::State, {{27, 26}, {31, 26}, {45, 54}, {68, 54}, {68, 57}, {43, 57}}),
        R(Ink::Text, 20, 14, 28, 18),
        R(Ink::Text, 37, 14, 89, 18),
    };
    EXPECT_EQ(pic.track, expected);
}

TEST(WeicheDetailTest, PointPieceShowsRouteLock) {
    struct Case {
        bool locked;
        int status;
        Ink ink;
    };
    // Green needs both the lock and status 0. A locked turnout with status 1 or 8 shows the state
    // ink, and an unlocked one shows the text ink for both statuses tried.
    for (const Case c :
         {Case{true, 0, Ink::Green}, Case{true, 1, Ink::State}, Case{true, 8, Ink::State},
          Case{false, 0, Ink::Text}, Case{false, 1, Ink::Text}}) {
        for (int typ : {0, 5, 8, 11, 14}) {
            WeicheLook l = Look(typ, 1, 20, 60, 40);
            l.Verriegelt = c.locked;
            l.Status = c.status;
            l.Liegt = true;
            const auto pic = WeicheDetail(l, "1", 8);
            // The piece's index depends on the kind: 2 for kind 0, which has a leg, but 1 for kind
            // 11, which has none. It is therefore searched for as the rectangle 8 wide, which no
            // other rectangle is with these lengths.
            const auto piece = std::find_if(pic.track.begin(), pic.track.end(), [](auto& s) {
                return s.form == Form::Rect && s.pts[1].x - s.pts[0].x == 8;
            });
            // Has to stop the test, because the next line dereferences the iterator.
            ASSERT_NE(piece, pic.track.end()) << typ;
            EXPECT_EQ(piece->ink, c.ink) << "kind " << typ << " status " << c.status;
        }
    }
}

TEST(WeicheDetailTest, Kind1SpacingZeroStubRisesToTheTop) {
    const auto pic = WeicheDetail(Look(1, 0, 20, 60, 40), "1", 8);
    EXPECT_EQ(pic.track[0], R(Ink::State, 0, 18, 19, 22));
    // right position, not lying: diverging branch is the other branch, parted
    WeicheLook l = Look(1, 0, 20, 60, 40);
    l.Links = true;
    l.Liegt = true;
    const auto left = WeicheDetail(l, "1", 8);
    // Left selects the diverging branch in kind 1, whereas in kind 0 it selects the straight one,
    // so index 1 holds the stub in the state ink. It runs from y 16, just above the main line's
    // upper edge at 18, to the top of the box at 0.
    EXPECT_EQ(left.track[1], Poly(Ink::State, {{24, 16}, {28, 16}, {36, 0}, {32, 0}}));
}

TEST(WeicheDetailTest, KindsOutsideZeroToFourteenDrawAsKindZero) {
    for (int typ : {27, 15, -1}) {
        WeicheLook l = Look(typ, 2, 20, 60, 40);
        l.Links = true;
        l.Liegt = true;
        // The copy keeps the W and H that were computed for the odd kind number, so the comparison
        // concerns the drawing alone. That such kinds also get kind 0's box is checked in the
        // bounds table.
        WeicheLook k0 = l;
        k0.Typ = 0;
        const auto a = WeicheDetail(l, "7", 10);
        const auto b = WeicheDetail(k0, "7", 10);
        EXPECT_EQ(a.track, b.track) << typ;
        EXPECT_EQ(a.label.at, b.label.at) << typ;
    }
}

TEST(WeicheDetailTest, Kind14ShowsThePieceAndOnlyWhenLyingRightTheTrack) {
    WeicheLook l = Look(14, 1, 20, 60, 40);
    l.Links = true;
    l.Liegt = true;
    auto pic = WeicheDetail(l, "3", 10);
    EXPECT_EQ(pic.track, (std::vector<WeicheShape>{R(Ink::Text, 20, 14, 28, 18)}));
    EXPECT_EQ(pic.label.at, (WeichePoint{20, 0}));
    l.Links = false;
    pic = WeicheDetail(l, "3", 10);
    // The right position brings in the straight track here, while kind 0 draws its straight track
    // as commanded for left. There is no leg and no other branch in the list; once Liegt is
    // cleared, the piece alone remains.
    EXPECT_EQ(pic.track, (std::vector<WeicheShape>{R(Ink::State, 29, 14, 89, 18),
                                                   R(Ink::Text, 20, 14, 28, 18)}));
    l.Liegt = false;
    EXPECT_EQ(WeicheDetail(l, "3", 10).track.size(), 1u);
}

TEST(WeicheDetailTest, DivergingBranchBySpacingClass) {
    // kind 0, right position lying: the diverging branch is joined and drawn second
    struct Case {
        int posH;
        std::vector<WeichePoint> pts;
    };
    // Each unit of spacing lowers the far end by 40: its upper edge is at y 54 for 1, 94 for 2 and
    // 174 for 4. Spacings 1 and 2 use one slant, while 4 has a vertical run from y 35 between two
    // slants. The values 0, 11 and -2 share one short stub that ends at y 35 whatever the number.
    const std::vector<Case> cases{
        {1, {{24, 19}, {28, 19}, {45, 54}, {68, 54}, {68, 57}, {43, 57}}},
        {2, {{24, 19}, {28, 19}, {65, 94}, {88, 94}, {88, 97}, {63, 97}}},
        {4,
         {{24, 19},
          {28, 19},
          {36, 35},
          {36, 157},
          {45, 174},
          {68, 174},
          {68, 177},
          {42, 177},
          {32, 158},
          {32, 35}}},
        {0, {{24, 19}, {28, 19}, {36, 35}, {32, 35}}},
        {11, {{24, 19}, {28, 19}, {36, 35}, {32, 35}}},
        {-2, {{24, 19}, {28, 19}, {36, 35}, {32, 35}}},
    };
    for (const Case& c : cases) {
        WeicheLook l = Look(0, c.posH, 20, 60, 40);
        l.Liegt = true;
        // Links stays unset, and right means diverging for kind 0, so the branch under test is the
        // commanded one at index 1, after the leg.
        EXPECT_EQ(WeicheDetail(l, "1", 8).track[1], Poly(Ink::State, c.pts)) << c.posH;
    }
}

TEST(WeicheDetailTest, Kind2JoinedRootDropsOnePixelForClassOther) {
    WeicheLook l = Look(2, 0, 20, 60, 40); // W 89
    l.Links = true;
    l.Liegt = true;
    EXPECT_EQ(WeicheDetail(l, "1", 8).track[1],
              Poly(Ink::State, {{60, 20}, {64, 20}, {56, 35}, {52, 35}}));
    // Changing PosH does not recompute the box, so H is set by hand to 58, the height the bounds
    // table gives kind 2 at spacing 1. W needs no change, as the width does not depend on the
    // spacing. The joined root is at y 20 for spacing 0 and at y 19 for spacing 1.
    l.PosH = 1;
    l.H = 58;
    EXPECT_EQ(WeicheDetail(l, "1", 8).track[1],
              Poly(Ink::State, {{60, 19}, {64, 19}, {45, 57}, {20, 57}, {20, 54}, {43, 54}}));
}

TEST(WeicheDetailTest, Kind3ClassOtherKeepsRootsAndJoinedEndsAboveTheBox) {
    WeicheLook l = Look(3, 12, 20, 60, 40); // class other, main line at y 480
    l.Liegt = true;
    auto pic = WeicheDetail(l, "1", 8);
    // The main line is at 12 * 40 = 480, yet the stub stays at the top of the box. Joined it runs
    // from y 16 to -1, one pixel outside; parted, as checked below, it runs from y 9 to 0.
    EXPECT_EQ(pic.track[1], Poly(Ink::State, {{64, 16}, {60, 16}, {52, -1}, {56, -1}}));
    EXPECT_EQ(pic.track[3], R(Ink::Text, 0, 480, 51, 484));
    // Left makes the straight branch the commanded one, which moves the diverging stub from index
    // 1 to index 3 and gives it the text ink.
    l.Links = true;
    pic = WeicheDetail(l, "1", 8);
    EXPECT_EQ(pic.track[3], Poly(Ink::Text, {{61, 9}, {57, 9}, {52, 0}, {56, 0}}));
}

TEST(WeicheDetailTest, Kind4StubIsTheSameForSpacingZeroOneAndFive) {
    std::vector<WeicheShape> first;
    for (int posH : {1, 0, 5}) {
        WeicheLook l = Look(4, posH, 20, 60, 40);
        l.Liegt = true;
        const auto pic = WeicheDetail(l, "1", 8);
        // 39 is the last pixel row of the 40 high box that spacing 1 gives; the stub ends there
        // for the other two spacings as well.
        EXPECT_EQ(MaxY(pic.track[1]), 39);
        // The first pass stores its own picture and compares it with itself; the passes for
        // spacing 0 and 5 do the real comparison.
        if (first.empty()) {
            first = pic.track;
        }
        EXPECT_EQ(pic.track, first) << posH;
    }
}

TEST(WeicheDetailTest, Kind5SpacingThreeLiesLow) {
    WeicheLook l = Look(5, 3, 20, 60, 40);
    l.Liegt = true;
    const auto pic = WeicheDetail(l, "12", 14);
    // Kind 5 grows upward, so its parts move down inside the box and the leg ends at 102, the full
    // height. The main line keeps its place on the page: in the bounds table the top -32 plus y 80
    // gives 48, the same as 34 + 14 for kind 0.
    EXPECT_EQ(pic.track[0], Poly(Ink::State, {{12, 102}, {16, 102}, {24, 86}, {20, 86}}));
    EXPECT_EQ(pic.track[2], R(Ink::Text, 20, 80, 28, 84));
    // 14 is the text width passed in. Subtracting it fixes the right end of the label, so a longer
    // number starts further left.
    EXPECT_EQ(pic.label.at, (WeichePoint{15 - 14, 64}));
}

TEST(WeicheDetailTest, LenMMovesKind6ButNotKind4) {
    for (int typ : {4, 6}) {
        WeicheLook a = Look(typ, 1, 20, 60, 40);
        // The copy keeps W at 89, so LenM is the single difference. Kind 6 measures from the right
        // edge: the piece starts at 89 - 9 - 20 = 60, and with LenM 30 at 89 - 9 - 30 = 50.
        WeicheLook b = a;
        b.LenM = 30;
        const auto pa = WeicheDetail(a, "1", 8);
        const auto pb = WeicheDetail(b, "1", 8);
        if (typ == 4) {
            EXPECT_EQ(pa.track, pb.track);
        } else {
            EXPECT_EQ(pa.track[2], R(Ink::Text, 60, 18, 68, 22));
            EXPECT_EQ(pb.track[2], R(Ink::Text, 50, 18, 58, 22));
        }
    }
}

TEST(WeicheDetailTest, Kind7JoinedSpacingTwoEndsWithSlant) {
    WeicheLook l = Look(7, 2, 20, 60, 40); // W 89; left branch straight, so right = diverging
    l.Liegt = true;
    const int W = l.W;
    auto pic = WeicheDetail(l, "1", 8);
    // The far end is slanted: with W 89 its lower corner is at x 18 and its upper corner at x 20.
    // Parted, the lower corner moves to W - 69 = 20, and the root rises from y 38 to 31.
    EXPECT_EQ(pic.track[1], Poly(Ink::State, {{W - 25, 38},
                                              {W - 29, 38},
                                              {W - 46, 3},
                                              {W - 40 - 20 - 11, 3},
                                              {W - 40 - 20 - 9, 0},
                                              {W - 44, 0}}));
    l.Liegt = false;
    pic = WeicheDetail(l, "1", 8);
    EXPECT_EQ(pic.track[1].pts[3], (WeichePoint{W - 69, 3}));
    EXPECT_EQ(pic.track[1].pts[1], (WeichePoint{W - 32, 31}));
}

TEST(WeicheDetailTest, Kind8CentrePieceInTheMiddle) {
    WeicheLook l = Look(8, 0, 20, 50, 50);
    // The x values below hold for this width alone: two legs of 50 and the 9 for the centre give
    // 109, with the piece starting at 50.
    ASSERT_EQ(l.W, 109);
    const auto pic = WeicheDetail(l, "4", 8);
    // A crossing has five shapes and no separate leg: the commanded pair at 0 and 1, the centre
    // piece at 2, the other pair at 3 and 4.
    EXPECT_EQ(pic.track[2], R(Ink::Text, 50, 18, 58, 22));
    // right: main line pieces in C, diagonals in the text colour
    EXPECT_EQ(pic.track[0], R(Ink::State, 0, 18, 49, 22));
    EXPECT_EQ(pic.track[1], R(Ink::State, 59, 18, 109, 22));
    EXPECT_EQ(pic.track[3], Poly(Ink::Text, {{54, 16}, {58, 16}, {66, 0}, {62, 0}}));
    EXPECT_EQ(pic.label.at, (WeichePoint{55, 23}));
}

TEST(WeicheDetailTest, Kind8ShortStraightLegsAndLongDiagonal) {
    WeicheLook l = Look(8, 1, 20, 40, 60);
    // The box takes the longer length on both sides, 60 + 60 + 9 = 129, so the diagonals reach x 0
    // and x 129. The straight legs are 40 long and end short of the edges.
    ASSERT_EQ(l.W, 129);
    l.Links = true;
    const auto pic = WeicheDetail(l, "4", 8);
    EXPECT_EQ(pic.track[4], R(Ink::Text, 69, 40, 109, 44)); // 20 short of the right edge
    EXPECT_EQ(pic.track[0],
              Poly(Ink::State, {{64, 38}, {68, 38}, {85, 3}, {129, 3}, {129, 0}, {83, 0}}));
    EXPECT_EQ(pic.track[1],
              Poly(Ink::State, {{64, 46}, {60, 46}, {43, 80}, {0, 80}, {0, 83}, {45, 83}}));
}

TEST(WeicheDetailTest, CrossingIgnoresLiegtAndSwapsPairsWithLinks) {
    for (int typ : {8, 9}) {
        WeicheLook l = Look(typ, 0, 20, 50, 50);
        const auto right = WeicheDetail(l, "4", 8);
        l.Liegt = true;
        EXPECT_EQ(WeicheDetail(l, "4", 8).track, right.track);
        l.Links = true;
        const auto left = WeicheDetail(l, "4", 8);
        ASSERT_EQ(left.track.size(), 5u);
        // Points alone are compared, because the two pairs trade inks as well as places. The
        // vectors must match in point order too, so each polygon has to keep its starting corner.
        EXPECT_EQ(left.track[0].pts, right.track[3].pts);
        EXPECT_EQ(left.track[1].pts, right.track[4].pts);
        EXPECT_EQ(left.track[3].pts, right.track[0].pts);
        EXPECT_EQ(left.track[4].pts, right.track[1].pts);
        EXPECT_EQ(left.track[0].ink, Ink::State);
        EXPECT_EQ(left.track[3].ink, Ink::Text);
    }
}

TEST(WeicheDetailTest, CrossingLabelPositions) {
    struct Case {
        int typ, posH;
        std::string bez;
        int tw;
        std::string text;
        WeichePoint at;
    };
    // W 109, C 59; spacing 1: Y 40
    const std::vector<Case> cases{
        {8, 0, "4", 8, " 4 ", {55, 23}},     {8, 0, "-4", 12, " 4 ", {59 - 12 - 14, 3}},
        {8, 1, "4", 8, " 4 ", {55, 45}},     {8, 1, "-4", 12, " 4 ", {33, 25}},
        {9, 0, "12", 14, " 12 ", {55, 1}},   {9, 0, "-12", 19, " 12 ", {59 - 18 - 14, 24}},
        {9, 1, "12", 14, " 12 ", {55, 23}},  {9, 1, "-12", 19, " 12 ", {27, 46}},
        {9, 0, "1-2", 19, " 1-2 ", {55, 1}},
    };
    for (const Case& c : cases) {
        const auto pic = WeicheDetail(Look(c.typ, c.posH, 20, 50, 50), c.bez, c.tw);
        EXPECT_EQ(pic.label.text, c.text) << c.bez;
        EXPECT_EQ(pic.label.at, c.at) << c.typ << " " << c.posH << " " << c.bez;
    }
}

TEST(WeicheDetailTest, CrossingSpacingTwoMainLineLowLowerDiagonalFrom46) {
    WeicheLook l = Look(8, 2, 20, 50, 50);
    l.Links = true;
    const auto pic = WeicheDetail(l, "4", 8);
    // The box keeps its height of 84 from spacing 1, so the main line at 80 to 84 fills its last
    // rows. The lower diagonal still starts at y 46, as it does at spacing 1.
    EXPECT_EQ(pic.track[3], R(Ink::Text, 0, 80, 49, 84));
    EXPECT_EQ(MinY(pic.track[1]), 46);
}

TEST(WeicheDetailTest, CouplingMarkAlwaysYellow) {
    for (int typ : {10, 11, 12, 13}) {
        for (int status : {0, 1, 2, 4}) {
            WeicheLook l = Look(typ, 1, 20, 60, 40);
            l.Status = status;
            // A lock with status 0 turns the point piece green, so this setting shows that the
            // mark does not follow the lock or the status.
            l.Verriegelt = true;
            const auto pic = WeicheDetail(l, "1", 8);
            ASSERT_TRUE(pic.coupling) << typ;
            EXPECT_EQ(pic.coupling->ink, Ink::Yellow);
        }
    }
    for (int typ : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 14}) {
        EXPECT_FALSE(WeicheDetail(Look(typ, 1, 20, 60, 40), "1", 8).coupling) << typ;
    }
}

TEST(WeicheDetailTest, CoupledKindsHaveNoPointLeg) {
    for (int typ : {10, 11, 12, 13}) {
        const auto pic = WeicheDetail(Look(typ, 1, 20, 60, 40), "1", 8);
        EXPECT_EQ(pic.track.size(), 3u) << typ; // commanded branch, point piece, other branch
    }
    WeicheLook l = Look(13, 1, 20, 60, 40);
    l.Links = true;
    l.Liegt = true;
    WeicheLook k0 = l;
    k0.Typ = 0;
    auto pic13 = WeicheDetail(l, "1", 8).track;
    auto pic0 = WeicheDetail(k0, "1", 8).track;
    // Removing the first shape, the leg, from kind 0's picture must leave kind 13's picture, with
    // the same coordinates and order. Both looks share one box because k0 is a copy.
    pic0.erase(pic0.begin());
    EXPECT_EQ(pic13, pic0);
}

TEST(WeicheDetailTest, Kind11SpacingTwoDrawsBranchOfOneAndMovesTextAndMark) {
    WeicheLook one = Look(11, 1, 20, 60, 40);
    WeicheLook two = Look(11, 2, 20, 60, 40);
    // Spacing 2 keeps the 58 high box of spacing 1, which is why the tracks can be equal. The
    // label at y 69 and the mark from y 62 to 72 then lie below the box.
    ASSERT_EQ(two.H, 58);
    const auto p1 = WeicheDetail(one, "1", 8);
    const auto p2 = WeicheDetail(two, "1", 8);
    EXPECT_EQ(p1.track, p2.track);
    EXPECT_EQ(p2.label.at.y, 69);
    EXPECT_EQ(MinY(*p2.coupling), 62);
    EXPECT_EQ(MaxY(*p2.coupling), 72);
}

TEST(WeicheDetailTest, Kind10SpacingZeroMainLineAndTextAboveTheEdge) {
    WeicheLook l = Look(10, 0, 20, 60, 40);
    l.Links = true;
    l.Liegt = true;
    const auto pic = WeicheDetail(l, "1", 8);
    // The box is 28 high and starts at 27 for PosY 50, so the main line's y 21 lands at 48 on the
    // page, as for kind 0. The label's y of -2 lies above the box.
    EXPECT_EQ(pic.track[1], R(Ink::Text, 20, 21, 28, 25));
    EXPECT_EQ(pic.label.at, (WeichePoint{20 - 8 - 6, -2}));
    EXPECT_EQ(*pic.coupling,
              Poly(Ink::Yellow, {{8, 17}, {20, 17}, {24, 8}, {21, 8}, {18, 15}, {8, 15}}));
}

TEST(WeicheDetailTest, Kind12DivergingBySpacing) {
    WeicheLook l = Look(12, 0, 20, 40, 60); // W 89
    l.Liegt = true;
    EXPECT_EQ(WeicheDetail(l, "1", 8).track[0],
              Poly(Ink::State, {{64, 19}, {60, 19}, {52, 2}, {56, 2}}));
    // Assigning a fresh look also clears Liegt, so this second polygon is the parted form. Coupled
    // kinds have no leg, which puts the commanded branch at index 0.
    l = Look(12, 3, 20, 40, 60);
    EXPECT_EQ(WeicheDetail(l, "1", 8).track[0],
              Poly(Ink::State, {{61, 34}, {57, 34}, {43, 6}, {0, 6}, {0, 3}, {45, 3}}));
}

// ---------------------------------------------------------------------------------------
// Overview pictures

WeicheBLook BLook(int typ, int posH, int links) {
    WeicheBLook l;
    l.Typ = typ;
    l.PosH = posH;
    l.Links = links != 0;
    l.LenM = 10;
    l.LenG = 30;
    l.LenA = 20;
    // The lengths are repeated as literals and must stay equal to the fields set above, or the box
    // would not match the look.
    const WeicheBounds b = WeicheOverviewBounds(typ, 100, 100, posH, 10, 30, 20);
    l.W = b.Width;
    l.H = b.Height;
    return l;
}

TEST(WeicheOverviewTest, Kind0CommandedBranchFollowsTheLeg) {
    // Overview pictures have neither a point piece nor a parted form: leg, commanded branch and
    // other branch follow each other, and the leg takes the state ink of the commanded one. The
    // leg starts at x -1, one pixel outside the box.
    const std::vector<WeicheShape> left{
        Line(Ink::State, {{-1, 2}, {10, 2}}),
        Line(Ink::State, {{10, 2}, {40, 2}}),
        Line(Ink::Yellow, {{10, 3}, {25, 32}, {30, 32}}),
    };
    EXPECT_EQ(WeicheOverview(BLook(0, 1, 1)), left);
    const std::vector<WeicheShape> right{
        Line(Ink::State, {{-1, 2}, {10, 2}}),
        Line(Ink::State, {{10, 3}, {25, 32}, {30, 32}}),
        Line(Ink::Yellow, {{10, 2}, {40, 2}}),
    };
    EXPECT_EQ(WeicheOverview(BLook(0, 1, 0)), right);
}

TEST(WeicheOverviewTest, Kind14DrawsAsKind0) {
    EXPECT_EQ(WeicheOverview(BLook(14, 2, 1)), WeicheOverview(BLook(0, 2, 1)));
    EXPECT_EQ(WeicheOverview(BLook(99, 0, 0)), WeicheOverview(BLook(0, 0, 0)));
}

TEST(WeicheOverviewTest, CrossingDrawsTheUnusedPairFirst) {
    const WeicheBLook l = BLook(8, 0, 0); // W 40
    // Each pair is one line through the centre, so two shapes make the picture. The commanded line
    // comes last in the list, after the yellow one it crosses.
    const std::vector<WeicheShape> right{
        Line(Ink::Yellow, {{3, 30}, {18, 0}}),
        Line(Ink::State, {{-1, 15}, {40, 15}}),
    };
    EXPECT_EQ(WeicheOverview(l), right);
    const std::vector<WeicheShape> left{
        Line(Ink::Yellow, {{-1, 15}, {40, 15}}),
        Line(Ink::State, {{3, 0}, {18, 30}}),
    };
    EXPECT_EQ(WeicheOverview(BLook(9, 0, 1)), left);
}

TEST(WeicheOverviewTest, Kind7ClassOtherBranchDiffersAsOtherBranch) {
    const WeicheBLook l = BLook(7, 1, 1); // W 39, H 30; left = straight
    const auto left = WeicheOverview(l);
    // The branch's outer end depends on its role: y -1 as the other branch, last in the list, and
    // y -2 as the commanded branch, second after the leg.
    EXPECT_EQ(left.back(), Line(Ink::Yellow, {{22, -1}, {30, 15}}));
    const auto right = WeicheOverview(BLook(7, 1, 0));
    EXPECT_EQ(right[1], Line(Ink::State, {{22, -2}, {30, 15}}));
}

TEST(WeicheOverviewTest, Kind12StraightBranchReachesFurtherAsCommanded) {
    const WeicheBLook l = BLook(12, 1, 1); // W 40, H 34
    const std::vector<WeicheShape> expected{
        Line(Ink::State, {{9, 32}, {30, 32}}),
        Line(Ink::Yellow, {{39, 27}, {33, 27}, {30, 21}}),
        Line(Ink::Yellow, {{9, 2}, {15, 2}, {30, 31}}),
    };
    EXPECT_EQ(WeicheOverview(l), expected);
    const auto right = WeicheOverview(BLook(12, 1, 0));
    EXPECT_EQ(right.back(), Line(Ink::Yellow, {{-1, 32}, {30, 32}}));
}

TEST(WeicheOverviewTest, CoupledKindsDrawMarkBeforeOtherBranchWithoutLeg) {
    for (int typ : {10, 11, 13}) {
        const auto pic = WeicheOverview(BLook(typ, 1, 1));
        // Stops before the indexing below if the list is shorter. The order is commanded branch,
        // mark, other branch; kind 12 has its complete list compared in the test above.
        ASSERT_EQ(pic.size(), 3u) << typ;
        EXPECT_EQ(pic[0].ink, Ink::State);
        EXPECT_EQ(pic[1].ink, Ink::Yellow);
        EXPECT_EQ(pic[1].pts.size(), 3u);
    }
    EXPECT_EQ(WeicheOverview(BLook(13, 1, 0))[1], Line(Ink::Yellow, {{1, 7}, {8, 7}, {11, 13}}));
}

} // namespace
} // namespace varex
