/*
 * Computes turnout pictures as lists of inked shapes, and the boxes they are drawn in, without
 * touching a canvas. For the detail view each kind supplies its branches in a joined and a parted
 * form, and WeicheDetail picks form, ink and order from the commanded side and from whether it is
 * reached; WeicheOverview does the same with plain lines and without the parted forms. Shapes use
 * coordinates of the symbol's own box, so the constants of a kind and its case in the bounds
 * functions belong together and must be changed together. Arithmetic runs in long long and Pt
 * narrows the results to int.
 */
#include "symbols/weichen_shapes.h"

#include <algorithm>
#include <utility>

namespace varex {

namespace {

using I = long long;
using Form = WeicheShape::Form;

// Field values come from 16-bit record fields, but the symbol fields are plain integers that
// anyone may write; far-off coordinates are pulled in to a range every canvas handles. The box
// is never larger than a few thousand pixels, so the visible picture does not change.
constexpr I coordLimit = I{1} << 24;

// The clamp comes before the cast, so the cast cannot overflow. A PosH of 1000000 would give 40 *
// P = 40000000, which is pulled in to 16777216.
WeichePoint Pt(I x, I y) {
    return {static_cast<int>(std::clamp(x, -coordLimit, coordLimit)),
            static_cast<int>(std::clamp(y, -coordLimit, coordLimit))};
}

// The second corner lies just outside the area: y 14 to 18 covers the rows 14 to 17 that the
// kinds' comments name. The ink starts as State, and Inked changes it where needed.
WeicheShape Rect(I x1, I y1, I x2, I y2) {
    return {Form::Rect, WeicheInk::State, {Pt(x1, y1), Pt(x2, y2)}};
}

WeicheShape Poly(std::initializer_list<std::pair<I, I>> pts, Form form = Form::Polygon) {
    WeicheShape s{form, WeicheInk::State, {}};
    for (const auto& [x, y] : pts) {
        s.pts.push_back(Pt(x, y));
    }
    return s;
}

WeicheShape Line(std::initializer_list<std::pair<I, I>> pts) {
    return Poly(pts, Form::Polyline);
}

// A diverging branch: its two root vertices followed by the continuation.
WeicheShape Branch(std::pair<I, I> r1, std::pair<I, I> r2,
                   std::initializer_list<std::pair<I, I>> rest) {
    // The joined and the parted form of a branch differ only in the root, so a kind writes the
    // continuation once. The outline runs r1, r2, rest and back to r1; rest must therefore begin
    // on the side of r2, or the polygon crosses itself.
    WeicheShape s = Poly({r1, r2});
    for (const auto& [x, y] : rest) {
        s.pts.push_back(Pt(x, y));
    }
    return s;
}

// Takes the shape by value, so the kind's own shape keeps its ink and the coloured copy goes into
// the picture.
WeicheShape Inked(WeicheShape s, WeicheInk ink) {
    s.ink = ink;
    return s;
}

// Spacing classes of the plain and coupled kinds.
enum class Spacing { S1, S2, S3to10, Other };

// Other collects 0, negative values and everything above 10; the kinds draw a short stub for it in
// place of a full branch.
Spacing ClassOf(I posH) {
    if (posH == 1) {
        return Spacing::S1;
    }
    if (posH == 2) {
        return Spacing::S2;
    }
    if (posH >= 3 && posH <= 10) {
        return Spacing::S3to10;
    }
    return Spacing::Other;
}

// ---------------------------------------------------------------------------------------
// Detail symbol

struct Detail {
    // The half width comes from an integer division, so a text 15 pixels wide gives h = 7 and 2 *
    // h = 14.
    I L, G, A, P, W, H, h; // LenM, LenG, LenA, PosH, width, height, half the text width
    Spacing s;
};

// One kind's elements in both forms; the frame picks the forms by position and state.
struct DetailKind {
    // Empty for the coupled kinds 10 to 13, which are drawn without a point leg.
    std::optional<WeicheShape> leg;
    WeicheShape piece;
    // Joined begins right beside the point piece; parted begins 8 pixels further away, which shows
    // as a gap.
    WeicheShape straightJoined, straightParted;
    WeicheShape divJoined, divParted;
    // Tells which branch a left command (Links) selects: the straight one if true, else the
    // diverging one.
    bool leftIsStraight = true;
    WeichePoint text;
    // The coupling mark, set by kinds 10 to 13 only.
    std::optional<WeicheShape> mark;
};

// Kind 0 (and every kind outside 0..14): point on the left, main line at y 14..17, diverging
// branch downward; left branch straight.
DetailKind Kind0(const Detail& d) {
    const I L = d.L, G = d.G, A = d.A, P = d.P;
    // Gives the part of the branch beyond the root, one shape for each spacing class. Parallel
    // tracks lie 40 pixels apart: the far end is at rows 54 to 57 for P = 1 and 94 to 97 for P =
    // 2, the same as 40 * P + 14 in the general case.
    auto cont = [&](std::pair<I, I> r1, std::pair<I, I> r2) {
        switch (d.s) {
        case Spacing::S1:
            return Branch(r1, r2, {{L + 25, 54}, {A + L + 8, 54}, {A + L + 8, 57}, {L + 23, 57}});
        case Spacing::S2:
            return Branch(r1, r2, {{L + 45, 94}, {A + L + 28, 94}, {A + L + 28, 97}, {L + 43, 97}});
        case Spacing::S3to10:
            // Slants down to y 35, runs vertically, then slants into the far track. With P = 3 the
            // vertical part reaches from 35 to about 117 and the far track begins at 134.
            return Branch(r1, r2,
                          {{L + 16, 35},
                           {L + 16, 40 * P - 3},
                           {L + 25, 40 * P + 14},
                           {A + L + 8, 40 * P + 14},
                           {A + L + 8, 40 * P + 17},
                           {L + 22, 40 * P + 17},
                           {L + 12, 40 * P - 2},
                           {L + 12, 35}});
        case Spacing::Other:
            break;
        }
        // The stub stops at y 35, within the 36 rows that WeicheDetailBounds gives spacing 0.
        return Branch(r1, r2, {{L + 16, 35}, {L + 12, 35}});
    };
    DetailKind k;
    k.leg = Rect(0, 14, L - 1, 18);
    k.piece = Rect(L, 14, L + 8, 18);
    // With L = 20 the piece covers x 20 to 27. The joined branch starts at 29 and leaves one blank
    // column, the parted one at 37 and leaves nine. Both end at the same x, so a move of the
    // turnout changes only the gap.
    k.straightJoined = Rect(L + 9, 14, G + L + 9, 18);
    k.straightParted = Rect(L + 17, 14, G + L + 9, 18);
    k.divJoined = cont({L + 4, 19}, {L + 8, 19});
    // The parted root lies 7 rows further along the slant than the joined one, while the rest of
    // the branch stays where it is.
    k.divParted = cont({L + 7, 26}, {L + 11, 26});
    k.leftIsStraight = true;
    // Starts half the text width before L, which centres the name over the left edge of the point
    // piece, above the main line.
    k.text = Pt(L - d.h, 0);
    return k;
}

// Kind 1: point on the left, main line at Y..Y+3, diverging branch upward; left branch
// diverging. Kind 10 draws the same lower by dy pixels.
DetailKind Kind1(const Detail& d, I dy = 0) {
    const I L = d.L, G = d.G, A = d.A;
    // The branch rises here, so the main line moves down in the box as the spacing grows: Y is 18
    // for P = 0, 40 for P = 1 and 80 for P = 2. The far track stays at the top, at dy.
    const I Y = (d.P == 0 ? 18 : 40 * d.P) + dy;
    auto cont = [&](std::pair<I, I> r1, std::pair<I, I> r2) {
        switch (d.s) {
        case Spacing::S1:
            return Branch(r1, r2,
                          {{L + 25, dy + 3}, {A + L + 8, dy + 3}, {A + L + 8, dy}, {L + 23, dy}});
        case Spacing::S2:
            return Branch(r1, r2,
                          {{L + 45, dy + 3}, {A + L + 8, dy + 3}, {A + L + 8, dy}, {L + 43, dy}});
        case Spacing::S3to10:
            // The vertical part spans from Y - 18 up to dy + 17; with P = 3 and dy = 0 that is
            // from 102 to 17.
            return Branch(r1, r2,
                          {{L + 16, Y - 18},
                           {L + 16, dy + 17},
                           {L + 25, dy + 3},
                           {A + L + 8, dy + 3},
                           {A + L + 8, dy},
                           {L + 22, dy},
                           {L + 12, dy + 17},
                           {L + 12, Y - 18}});
        case Spacing::Other:
            break;
        }
        return Branch(r1, r2, {{L + 16, dy}, {L + 12, dy}});
    };
    DetailKind k;
    k.leg = Rect(0, Y, L - 1, Y + 4);
    k.piece = Rect(L, Y, L + 8, Y + 4);
    k.straightJoined = Rect(L + 9, Y, G + L + 9, Y + 4);
    k.straightParted = Rect(L + 17, Y, G + L + 9, Y + 4);
    // The roots lie above the main line, 2 rows for joined and 9 for parted, because this branch
    // goes upward.
    k.divJoined = cont({L + 4, Y - 2}, {L + 8, Y - 2});
    k.divParted = cont({L + 7, Y - 9}, {L + 11, Y - 9});
    k.leftIsStraight = false;
    // The name goes below the main line, since the branch takes the room above it.
    k.text = Pt(L - d.h, Y + 5);
    return k;
}

// Kind 2: mirror of kind 0, point on the right; left branch diverging.
DetailKind Kind2(const Detail& d) {
    const I L = d.L, G = d.G, A = d.A, P = d.P, W = d.W;
    // The x values count back from the right edge W. With L = 20 and G = A = 60 the box is 89
    // wide, so W - L - 9 = 60 is the left edge of the point piece and W - A - L - 9 = 0 the far
    // end of the branch.
    auto cont = [&](std::pair<I, I> r1, std::pair<I, I> r2) {
        switch (d.s) {
        case Spacing::S1:
            return Branch(
                r1, r2,
                {{W - L - 24, 57}, {W - A - L - 9, 57}, {W - A - L - 9, 54}, {W - L - 26, 54}});
        case Spacing::S2:
            return Branch(
                r1, r2,
                {{W - L - 44, 97}, {W - A - L - 9, 97}, {W - A - L - 9, 94}, {W - L - 46, 94}});
        case Spacing::S3to10:
            return Branch(r1, r2,
                          {{W - L - 13, 35},
                           {W - L - 13, 40 * P - 2},
                           {W - L - 23, 40 * P + 17},
                           {W - A - L - 9, 40 * P + 17},
                           {W - A - L - 9, 40 * P + 14},
                           {W - L - 26, 40 * P + 14},
                           {W - L - 17, 40 * P - 3},
                           {W - L - 17, 35}});
        case Spacing::Other:
            break;
        }
        return Branch(r1, r2, {{W - L - 13, 35}, {W - L - 17, 35}});
    };
    // For the short stub the joined root starts one row lower than for the full branches; the
    // parted root is at 26 in both cases.
    const I rootY = d.s == Spacing::Other ? 20 : 19;
    DetailKind k;
    k.leg = Rect(W - L, 14, W, 18);
    k.piece = Rect(W - L - 9, 14, W - L - 1, 18);
    // In the mirrored kinds the free end is on the left, so the parted form moves the right edge:
    // with W = 89 and L = 20 it ends at 51 where the joined one ends at 59.
    k.straightJoined = Rect(W - G - L - 9, 14, W - L - 10, 18);
    k.straightParted = Rect(W - G - L - 9, 14, W - L - 18, 18);
    k.divJoined = cont({W - L - 9, rootY}, {W - L - 5, rootY});
    k.divParted = cont({W - L - 12, 26}, {W - L - 8, 26});
    k.leftIsStraight = false;
    k.text = Pt(W - L - d.h - 9, 0);
    return k;
}

// Kind 3: mirror of kind 1, point on the right; left branch straight.
DetailKind Kind3(const Detail& d) {
    const I L = d.L, G = d.G, A = d.A, W = d.W;
    // The same rule as in Kind1 without dy: the line sinks with the spacing so that the rising
    // branch finds its far track at the top of the box.
    const I Y = d.P == 0 ? 18 : 40 * d.P;
    DetailKind k;
    k.leg = Rect(W - L, Y, W, Y + 4);
    k.piece = Rect(W - L - 9, Y, W - L - 1, Y + 4);
    k.straightJoined = Rect(W - G - L - 9, Y, W - L - 10, Y + 4);
    k.straightParted = Rect(W - G - L - 9, Y, W - L - 18, Y + 4);
    // The classes are split outside the continuation here, because for Other the joined and the
    // parted form also end differently.
    switch (d.s) {
    case Spacing::S1:
    case Spacing::S2: {
        // Spacings 1 and 2 share one outline. The steeper climb of spacing 2 needs a longer slant,
        // so n moves its far end 20 pixels to the left, from W - L - 26 to W - L - 46.
        const I n = d.s == Spacing::S1 ? 0 : 20;
        auto cont = [&](std::pair<I, I> r1, std::pair<I, I> r2) {
            return Branch(
                r1, r2,
                {{W - L - 26 - n, 3}, {W - A - L - 9, 3}, {W - A - L - 9, 0}, {W - L - 24 - n, 0}});
        };
        k.divJoined = cont({W - L - 5, Y - 2}, {W - L - 9, Y - 2});
        k.divParted = cont({W - L - 8, Y - 9}, {W - L - 12, Y - 9});
        break;
    }
    case Spacing::S3to10: {
        auto cont = [&](std::pair<I, I> r1, std::pair<I, I> r2) {
            return Branch(r1, r2,
                          {{W - L - 17, Y - 18},
                           {W - L - 17, 17},
                           {W - L - 26, 3},
                           {W - A - L - 9, 3},
                           {W - A - L - 9, 0},
                           {W - L - 23, 0},
                           {W - L - 13, 16},
                           {W - L - 13, Y - 18}});
        };
        k.divJoined = cont({W - L - 5, Y - 2}, {W - L - 9, Y - 2});
        k.divParted = cont({W - L - 8, Y - 9}, {W - L - 12, Y - 9});
        break;
    }
    case Spacing::Other:
        // The roots 16 and 9 equal Y - 2 and Y - 9 for spacing 0, where Y is 18.
        k.divJoined =
            Branch({W - L - 5, 16}, {W - L - 9, 16}, {{W - L - 17, -1}, {W - L - 13, -1}});
        k.divParted = Branch({W - L - 8, 9}, {W - L - 12, 9}, {{W - L - 17, 0}, {W - L - 13, 0}});
        break;
    }
    k.leftIsStraight = true;
    k.text = Pt(W - L - d.h - 9, Y + 5);
    return k;
}

// Kinds 4 to 7 know only the spacings 2 and 3; every other value takes the short stub.
I SlantZ(int typ, I posH) {
    // Returns the first row of the main line for the kinds whose branch rises. It belongs to
    // slantTop in WeicheDetailBounds, which lies Z + 2 above PosY: 42, 82 or 20 rows for Z = 40,
    // 80 or 18. Changing one alone would move the line away from its place in the layout.
    if (typ == 5 || typ == 7) {
        if (posH == 2) {
            return 40;
        }
        if (posH == 3) {
            return 80;
        }
    }
    return 18;
}

// Kind 4: point leg from the upper left, main line at y 18..21, diverging branch downward;
// left branch straight. The point piece sits at the fixed x 20.
DetailKind Kind4(const Detail& d) {
    const I G = d.G, A = d.A;
    // The lowest row decides the box height: 61, 101 and 39 here match the heights 62, 102 and 40
    // of slantH.
    auto cont = [&](std::pair<I, I> r1, std::pair<I, I> r2) {
        if (d.P == 2) {
            return Branch(r1, r2, {{45, 58}, {A + 28, 58}, {A + 28, 61}, {43, 61}});
        }
        if (d.P == 3) {
            return Branch(r1, r2, {{65, 98}, {A + 28, 98}, {A + 28, 101}, {63, 101}});
        }
        return Branch(r1, r2, {{36, 39}, {32, 39}});
    };
    DetailKind k;
    // The leg slants, so it is a polygon of its own and not a rectangle in line with the point
    // piece as in kinds 0 to 3.
    k.leg = Poly({{12, -1}, {16, -1}, {24, 16}, {20, 16}});
    k.piece = Rect(20, 18, 28, 22);
    k.straightJoined = Rect(29, 18, G + 29, 22);
    k.straightParted = Rect(37, 18, G + 29, 22);
    k.divJoined = cont({24, 23}, {28, 23});
    k.divParted = cont({27, 30}, {31, 30});
    k.leftIsStraight = true;
    // 2 * h is about the whole text width, so the bare name ends near x 15, left of the piece at
    // 20. A width of 14 gives x = 1.
    k.text = Pt(15 - 2 * d.h, 22);
    return k;
}

// Kind 5: point leg from the lower left, main line at Z..Z+3, diverging branch upward;
// left branch diverging.
DetailKind Kind5(const Detail& d) {
    const I G = d.G, A = d.A;
    const I Z = SlantZ(5, d.P);
    // The branch climbs to rows 0 to 3 for both known spacings; what differs is the length of the
    // slant, since Z is 40 or 80.
    auto cont = [&](std::pair<I, I> r1, std::pair<I, I> r2) {
        if (d.P == 2) {
            return Branch(r1, r2, {{45, 3}, {A + 28, 3}, {A + 28, 0}, {43, 0}});
        }
        if (d.P == 3) {
            return Branch(r1, r2, {{65, 3}, {A + 28, 3}, {A + 28, 0}, {63, 0}});
        }
        return Branch(r1, r2, {{36, 0}, {32, 0}});
    };
    DetailKind k;
    // The leg starts at Z + 22, which is the box height in each case: 62 for Z = 40, 102 for Z =
    // 80 and 40 for Z = 18.
    k.leg = Poly({{12, Z + 22}, {16, Z + 22}, {24, Z + 6}, {20, Z + 6}});
    k.piece = Rect(20, Z, 28, Z + 4);
    k.straightJoined = Rect(29, Z, G + 29, Z + 4);
    k.straightParted = Rect(37, Z, G + 29, Z + 4);
    k.divJoined = cont({24, Z - 2}, {28, Z - 2});
    k.divParted = cont({27, Z - 9}, {31, Z - 9});
    k.leftIsStraight = false;
    // Above the line and left of the point, as the leg comes in from below.
    k.text = Pt(15 - 2 * d.h, Z - 16);
    return k;
}

// Kind 6: mirror of kind 4, point on the right with the point leg from the upper right;
// left branch diverging.
DetailKind Kind6(const Detail& d) {
    const I L = d.L, G = d.G, A = d.A, W = d.W;
    // joined is passed in only for the short stub, which ends at y 40 in the joined form and at 39
    // in the parted one.
    auto cont = [&](std::pair<I, I> r1, std::pair<I, I> r2, bool joined) {
        if (d.P == 2) {
            return Branch(
                r1, r2,
                {{W - L - 26, 58}, {W - A - L - 9, 58}, {W - A - L - 9, 61}, {W - L - 24, 61}});
        }
        if (d.P == 3) {
            return Branch(
                r1, r2,
                {{W - L - 46, 98}, {W - A - L - 9, 98}, {W - A - L - 9, 101}, {W - L - 44, 101}});
        }
        const I y = joined ? 40 : 39;
        return Branch(r1, r2, {{W - L - 17, y}, {W - L - 13, y}});
    };
    DetailKind k;
    k.leg = Poly({{W - L + 3, 0}, {W - L + 7, 0}, {W - L - 1, 16}, {W - L - 5, 16}});
    // The box is M + 29 wide, where M is the longer branch. With LenM 20 the left edge W - L - 9
    // is then M, and as the box starts at PosX - M the piece stands at PosX.
    k.piece = Rect(W - L - 9, 18, W - L - 1, 22);
    k.straightJoined = Rect(W - G - L - 9, 18, W - L - 10, 22);
    k.straightParted = Rect(W - G - L - 9, 18, W - L - 18, 22);
    k.divJoined = cont({W - L - 5, 23}, {W - L - 9, 23}, true);
    k.divParted = cont({W - L - 8, 30}, {W - L - 12, 30}, false);
    k.leftIsStraight = false;
    // Placed to the right of the point, so the start does not depend on the text width.
    k.text = Pt(W - L - 4, 22);
    return k;
}

// Kind 7: mirror of kind 5, point on the right with the point leg from the lower right;
// left branch straight.
DetailKind Kind7(const Detail& d) {
    const I L = d.L, G = d.G, A = d.A, W = d.W;
    const I Z = SlantZ(7, d.P);
    auto cont = [&](std::pair<I, I> r1, std::pair<I, I> r2, bool joined) {
        // The joined form ends with a 2-pixel slant at the left, the parted form square.
        const I slant = joined ? 2 : 0;
        if (d.P == 2 || d.P == 3) {
            // Spacings 2 and 3 differ only in the slant, which is 20 pixels longer for 3; the
            // greater height comes from Z.
            const I n = d.P == 2 ? 0 : 20;
            return Branch(r1, r2,
                          {{W - L - 26 - n, 3},
                           {W - A - L - 9 - slant, 3},
                           {W - A - L - 9, 0},
                           {W - L - 24 - n, 0}});
        }
        return Branch(r1, r2, {{W - L - 17, 0}, {W - L - 13, 0}});
    };
    DetailKind k;
    // The leg climbs from the lower right to just under the main line, from row Z + 21 to Z + 6.
    k.leg =
        Poly({{W - L + 3, Z + 21}, {W - L + 7, Z + 21}, {W - L - 1, Z + 6}, {W - L - 5, Z + 6}});
    k.piece = Rect(W - L - 9, Z, W - L - 1, Z + 4);
    k.straightJoined = Rect(W - G - L - 9, Z, W - L - 10, Z + 4);
    k.straightParted = Rect(W - G - L - 9, Z, W - L - 18, Z + 4);
    k.divJoined = cont({W - L - 5, Z - 2}, {W - L - 9, Z - 2}, true);
    k.divParted = cont({W - L - 8, Z - 9}, {W - L - 12, Z - 9}, false);
    k.leftIsStraight = true;
    k.text = Pt(W - L - 4, Z - 16);
    return k;
}

// Kind 10: kind 1 moved down by 3 pixels, without point leg, with its own text position and
// the coupling mark; left branch diverging.
DetailKind Kind10(const Detail& d) {
    const I L = d.L;
    // Repeats the line position that Kind1 works out with dy = 3, because text and mark depend on
    // it. The two formulas must stay equal: both give 43 for P = 1.
    const I Y = d.P == 0 ? 21 : 40 * d.P + 3; // Y'
    DetailKind k = Kind1(d, 3);
    // Kind1 has set a leg; without this reset it would be drawn as well.
    k.leg.reset();
    k.text = Pt(L - 2 * d.h - 6, Y - 23);
    // A bent bar just above the main line, running in from the left and turning up at the point,
    // on the side where the leg is missing.
    k.mark = Poly({{L - 12, Y - 4},
                   {L, Y - 4},
                   {L + 4, Y - 13},
                   {L + 1, Y - 13},
                   {L - 2, Y - 6},
                   {L - 12, Y - 6}});
    return k;
}

// Kind 11: point on the right, main line at y 14..17, diverging branch downward; left branch
// diverging. Every non-zero spacing draws the branch of spacing 1.
DetailKind Kind11(const Detail& d) {
    const I L = d.L, G = d.G, A = d.A, W = d.W, P = d.P;
    DetailKind k;
    k.piece = Rect(W - L - 9, 14, W - L - 1, 18);
    k.straightJoined = Rect(W - G - L - 9, 14, W - L - 10, 18);
    k.straightParted = Rect(W - G - L - 9, 14, W - L - 18, 18);
    // Spacing 0 has its own branch, text and mark; the box is 36 rows high here and 58 for every
    // other spacing.
    if (P == 0) {
        k.divJoined = Poly({{W - L - 5, 20}, {W - L - 9, 20}, {W - L - 17, 35}, {W - L - 13, 35}});
        k.divParted = Poly({{W - L - 8, 26}, {W - L - 12, 26}, {W - L - 17, 35}, {W - L - 13, 35}});
        k.text = Pt(W - L - 1, 25);
        k.mark = Poly({{W - L - 6, 30},
                       {W - L - 2, 21},
                       {W - L + 9, 21},
                       {W - L + 9, 23},
                       {W - L, 23},
                       {W - L - 3, 30}});
    } else {
        // The far track lies at rows 54 to 57, the last ones of the 58-row box.
        auto cont = [&](std::pair<I, I> r1, std::pair<I, I> r2) {
            return Branch(
                r1, r2,
                {{W - L - 26, 54}, {W - A - L - 9, 54}, {W - A - L - 9, 57}, {W - L - 24, 57}});
        };
        k.divJoined = cont({W - L - 5, 19}, {W - L - 9, 19});
        k.divParted = cont({W - L - 8, 26}, {W - L - 12, 26});
        k.text = Pt(W - L - 1, 40 * P - 11);
        // For P = 1 the mark covers rows 22 to 32, beside the upper part of the branch and below
        // the main line at 14 to 17.
        k.mark = Poly({{W - L - 6, 40 * P - 8},
                       {W - L - 1, 40 * P - 18},
                       {W - L + 9, 40 * P - 18},
                       {W - L + 9, 40 * P - 16},
                       {W - L + 1, 40 * P - 16},
                       {W - L - 3, 40 * P - 8}});
    }
    k.leftIsStraight = false;
    return k;
}

// Kind 12: point on the right, main line at Y'..Y'+3, diverging branch upward; left branch
// straight. Every non-zero spacing draws the branch of spacing 1.
DetailKind Kind12(const Detail& d) {
    const I L = d.L, G = d.G, A = d.A, W = d.W;
    // 3 rows lower than in kind 3, as in kind 10; coupledTop in WeicheDetailBounds starts the box
    // 3 rows higher to make up for it.
    const I Y = d.P == 0 ? 21 : 40 * d.P + 3; // Y'
    DetailKind k;
    k.piece = Rect(W - L - 9, Y, W - L - 1, Y + 4);
    k.straightJoined = Rect(W - G - L - 9, Y, W - L - 10, Y + 4);
    k.straightParted = Rect(W - G - L - 9, Y, W - L - 18, Y + 4);
    if (d.P == 0) {
        // With Y = 21 the roots 19 and 12 are again 2 and 9 rows above the main line.
        k.divJoined = Poly({{W - L - 5, 19}, {W - L - 9, 19}, {W - L - 17, 2}, {W - L - 13, 2}});
        k.divParted = Poly({{W - L - 8, 12}, {W - L - 12, 12}, {W - L - 17, 3}, {W - L - 13, 3}});
    } else {
        auto cont = [&](std::pair<I, I> r1, std::pair<I, I> r2) {
            return Branch(
                r1, r2, {{W - L - 26, 6}, {W - A - L - 9, 6}, {W - A - L - 9, 3}, {W - L - 24, 3}});
        };
        // The roots 41 and 34 are Y - 2 and Y - 9 for spacing 1, where Y is 43.
        k.divJoined = cont({W - L - 5, 41}, {W - L - 9, 41});
        k.divParted = cont({W - L - 8, 34}, {W - L - 12, 34});
    }
    k.leftIsStraight = true;
    k.text = Pt(W - L - 1, Y - 23);
    k.mark = Poly({{W - L - 6, Y - 14},
                   {W - L - 1, Y - 4},
                   {W - L + 9, Y - 4},
                   {W - L + 9, Y - 6},
                   {W - L + 1, Y - 6},
                   {W - L - 3, Y - 14}});
    return k;
}

// Kind 13: kind 0 without the point leg, with its own text position and the coupling mark.
DetailKind Kind13(const Detail& d) {
    const I L = d.L, P = d.P;
    // Takes over both branches and their forms from kind 0, so a change there shows in this kind
    // too.
    DetailKind k = Kind0(d);
    k.leg.reset();
    k.text = P == 0 ? Pt(L - 2 * d.h - 6, 25) : Pt(L - 2 * d.h - 6, 40 * P - 11);
    // The mark has fixed rows because the main line stays at 14 to 17 whatever the spacing; only
    // the name moves with P.
    k.mark = Poly({{L - 12, 22}, {L, 22}, {L + 5, 32}, {L + 2, 32}, {L - 2, 24}, {L - 12, 24}});
    return k;
}

// The point piece shows the lock. Unlocked it has the text colour; locked it takes the state
// colour, except that Status 0 is drawn green.
WeicheInk PieceInk(const WeicheLook& look) {
    if (!look.Verriegelt) {
        return WeicheInk::Text;
    }
    return look.Status == 0 ? WeicheInk::Green : WeicheInk::State;
}

// The blanks widen the coloured label background by one character on each side of the name. They
// are added after the width was measured.
std::string Padded(const std::string& s) {
    return " " + s + " ";
}

// Kind 14: a single switchable piece on the main line of kind 0.
WeicheDetailPicture Kind14Picture(const WeicheLook& look, const Detail& d, const std::string& bez) {
    const I L = d.L, G = d.G;
    WeicheDetailPicture pic;
    // The track beyond the piece is drawn only when right is commanded and reached. In every other
    // case the picture is the piece alone.
    if (!look.Links && look.Liegt) {
        pic.track.push_back(Rect(L + 9, 14, G + L + 9, 18));
    }
    pic.track.push_back(Inked(Rect(L, 14, L + 8, 18), PieceInk(look)));
    pic.label = {Pt(L - d.h + 5, 0), Padded(bez)};
    return pic;
}

// Kinds 8 and 9: crossing turnouts. Left: the diagonal pair in use; right: the straight pair.
WeicheDetailPicture CrossingPicture(const WeicheLook& look, const Detail& d,
                                    const std::string& bez) {
    const I G = d.G, A = d.A, P = d.P;
    const I M = d.G > d.A ? d.G : d.A;
    // The box is 2 * M + 9 wide, so C = M + 9. With both branches 60 long W is 129 and C is 69;
    // the centre then starts at 60, the left main part at 0 and the right one at 69.
    const I C = d.W - M; // x just right of the centre piece
    const I Y = P == 0 ? 18 : 40 * P;
    const bool kind8 = look.Typ == 8;

    const WeicheShape centre = Rect(C - 9, Y, C - 1, Y + 4);
    const WeicheShape leftMain = Rect(C - G - 9, Y, C - 10, Y + 4);
    const WeicheShape rightMain = Rect(C, Y, C + G, Y + 4);
    WeicheShape upper, lower;
    // Kind 8 has its diagonal from lower left to upper right, kind 9 from upper left to lower
    // right.
    if (kind8) {
        if (P == 0) {
            upper = Poly({{C - 5, 16}, {C - 1, 16}, {C + 7, 0}, {C + 3, 0}});
            lower = Poly({{C - 5, 23}, {C - 9, 23}, {C - 17, 40}, {C - 13, 40}});
        } else {
            upper = Poly(
                {{C - 5, Y - 2}, {C - 1, Y - 2}, {C + 16, 3}, {C + A, 3}, {C + A, 0}, {C + 14, 0}});
            // The lower part has fixed rows that fit spacing 1: the root 46 lies 6 rows below Y =
            // 40, and the far end at 83 fits the box of 84 rows.
            lower = Poly({{C - 5, 46},
                          {C - 9, 46},
                          {C - 26, 80},
                          {C - A - 9, 80},
                          {C - A - 9, 83},
                          {C - 24, 83}});
        }
    } else {
        if (P == 0) {
            upper = Poly({{C - 17, 0}, {C - 13, 0}, {C - 5, 16}, {C - 9, 16}});
            lower = Poly({{C - 5, 23}, {C - 1, 23}, {C + 7, 40}, {C + 3, 40}});
        } else {
            upper = Poly({{C - 9, Y - 2},
                          {C - 5, Y - 2},
                          {C - 24, 0},
                          {C - A - 9, 0},
                          {C - A - 9, 3},
                          {C - 26, 3}});
            lower = Poly(
                {{C - 5, 46}, {C - 1, 46}, {C + 16, 80}, {C + A, 80}, {C + A, 83}, {C + 14, 83}});
        }
    }

    WeicheDetailPicture pic;
    // Liegt is not read for the crossings, so their parts have no parted form and the picture
    // follows the command at once.
    const bool diagonalInUse = look.Links;
    // The references only choose among the four local shapes; push_back copies them into the
    // picture. The pair in use keeps the State ink, the other pair gets the text colour.
    const WeicheShape& used1 = diagonalInUse ? upper : leftMain;
    const WeicheShape& used2 = diagonalInUse ? lower : rightMain;
    const WeicheShape& free1 = diagonalInUse ? leftMain : upper;
    const WeicheShape& free2 = diagonalInUse ? rightMain : lower;
    pic.track.push_back(used1);
    pic.track.push_back(used2);
    pic.track.push_back(Inked(centre, PieceInk(look)));
    pic.track.push_back(Inked(free1, WeicheInk::Text));
    pic.track.push_back(Inked(free2, WeicheInk::Text));

    // A designation beginning with "-" is written without it, to the left of the centre on
    // the other side of the main line; h is measured on the whole designation.
    const bool side = !bez.empty() && bez[0] == '-';
    const I h = d.h;
    WeichePoint at;
    if (kind8) {
        at = P == 0 ? (side ? Pt(C - 2 * h - 14, 3) : Pt(C - 4, 23))
                    : (side ? Pt(C - 2 * h - 14, Y - 15) : Pt(C - 4, Y + 5));
    } else {
        at = P == 0 ? (side ? Pt(C - 2 * h - 14, 24) : Pt(C - 4, 1))
                    : (side ? Pt(C - 2 * h - 14, Y + 6) : Pt(C - 4, Y - 17));
    }
    // "-5" is shown as " 5 " left of the centre, while "5" is shown as " 5 " near the centre.
    pic.label = {at, Padded(side ? bez.substr(1) : bez)};
    return pic;
}

} // namespace

WeicheDetailPicture WeicheDetail(const WeicheLook& look, const std::string& bezeichnung,
                                 int textWidth) {
    // Widening to long long happens here, before any kind multiplies or adds, so extreme int
    // fields cannot overflow in the kinds' formulas.
    const Detail d{look.LenM, look.LenG, look.LenA,        look.PosH,
                   look.W,    look.H,    I{textWidth} / 2, ClassOf(look.PosH)};
    // These kinds do not fit the pattern of leg, piece and two branches and build their picture
    // themselves.
    switch (look.Typ) {
    case 8:
    case 9:
        return CrossingPicture(look, d, bezeichnung);
    case 14:
        return Kind14Picture(look, d, bezeichnung);
    default:
        break;
    }
    DetailKind k;
    switch (look.Typ) {
    case 1:
        k = Kind1(d);
        break;
    case 2:
        k = Kind2(d);
        break;
    case 3:
        k = Kind3(d);
        break;
    case 4:
        k = Kind4(d);
        break;
    case 5:
        k = Kind5(d);
        break;
    case 6:
        k = Kind6(d);
        break;
    case 7:
        k = Kind7(d);
        break;
    case 10:
        k = Kind10(d);
        break;
    case 11:
        k = Kind11(d);
        break;
    case 12:
        k = Kind12(d);
        break;
    case 13:
        k = Kind13(d);
        break;
    default:
        k = Kind0(d);
        break;
    }

    // Which branch the position connects, and whether it reaches the point piece.
    const bool straightCommanded = look.Links == k.leftIsStraight;
    // At most one branch is joined: the commanded one, and only once Liegt is set. While the
    // turnout is still moving both are parted.
    const WeicheShape& straight =
        straightCommanded && look.Liegt ? k.straightJoined : k.straightParted;
    const WeicheShape& diverging = !straightCommanded && look.Liegt ? k.divJoined : k.divParted;

    WeicheDetailPicture pic;
    if (k.leg) {
        pic.track.push_back(*k.leg);
    }
    // The commanded branch carries the state colour and is drawn before the piece; the other
    // branch follows in the text colour.
    pic.track.push_back(straightCommanded ? straight : diverging);
    pic.track.push_back(Inked(k.piece, PieceInk(look)));
    pic.track.push_back(Inked(straightCommanded ? diverging : straight, WeicheInk::Text));
    pic.label = {k.text, Padded(bezeichnung)};
    if (k.mark) {
        pic.coupling = Inked(*k.mark, WeicheInk::Yellow);
    }
    return pic;
}

// ---------------------------------------------------------------------------------------
// Overview symbol

namespace {

// Has no text width, since the overview picture carries no name. H is needed because the kinds
// with a rising branch count y from the lower edge.
struct Overview {
    I L, G, A, P, W, H;
    Spacing s;
};

struct OverviewKind {
    std::optional<WeicheShape> leg;
    WeicheShape straight;                     // as the commanded branch
    std::optional<WeicheShape> straightOther; // where it differs as the other branch
    WeicheShape diverging;
    // Empty means the branch has the same shape in both roles. Only the short stub of kind 7 sets
    // it.
    std::optional<WeicheShape> divergingOther;
    std::optional<WeicheShape> mark;
    bool leftIsStraight = true;
};

OverviewKind OKind0(const Overview& o) {
    const I L = o.L, G = o.G, A = o.A, P = o.P;
    OverviewKind k;
    k.leg = Line({{-1, 2}, {L, 2}});
    k.straight = Line({{L, 2}, {G + L, 2}});
    // Tracks lie 30 pixels apart in the overview, so the far end is at y = 30 * P + 2: 32 for
    // spacing 1 and 62 for spacing 2.
    switch (o.s) {
    case Spacing::S1:
        k.diverging = Line({{L, 3}, {L + 15, 32}, {A + L, 32}});
        break;
    case Spacing::S2:
        k.diverging = Line({{L, 3}, {L + 30, 62}, {A + L, 62}});
        break;
    case Spacing::S3to10:
        // With P = 3 the line slants to y 18, runs down to 78 and slants on to the far track at
        // 92.
        k.diverging = Line(
            {{L, 3}, {L + 8, 18}, {L + 8, 30 * P - 12}, {L + 15, 30 * P + 2}, {A + L, 30 * P + 2}});
        break;
    case Spacing::Other:
        k.diverging = Line({{L, 2}, {L + 8, 17}});
        break;
    }
    k.leftIsStraight = true;
    return k;
}

OverviewKind OKind1(const Overview& o) {
    const I L = o.L, G = o.G, A = o.A, H = o.H;
    OverviewKind k;
    // Counting from H keeps the line on PosY: for P = 1 the box is 34 high and starts 32 rows
    // above PosY, and H - 2 is 32.
    k.leg = Line({{-1, H - 2}, {L, H - 2}});
    k.straight = Line({{L, H - 2}, {G + L, H - 2}});
    switch (o.s) {
    case Spacing::S1:
        k.diverging = Line({{L, H - 2}, {L + 15, 2}, {A + L, 2}});
        break;
    case Spacing::S2:
        k.diverging = Line({{L, H - 2}, {L + 30, 2}, {A + L, 2}});
        break;
    case Spacing::S3to10:
        // The vertical part is fixed at both ends by the slants, from H - 17 up to 16, and takes
        // up whatever height the spacing adds.
        k.diverging = Line({{L, H - 2}, {L + 8, H - 17}, {L + 8, 16}, {L + 15, 2}, {A + L, 2}});
        break;
    case Spacing::Other:
        k.diverging = Line({{L, H - 2}, {L + 8, 0}});
        break;
    }
    k.leftIsStraight = false;
    return k;
}

OverviewKind OKind2(const Overview& o) {
    const I L = o.L, G = o.G, A = o.A, P = o.P, W = o.W;
    OverviewKind k;
    k.leg = Line({{W - L, 2}, {W, 2}});
    // The box is M + L wide and starts at PosXB - M, so x = W - L is the point at PosXB. The
    // diverging line is listed from its far end to this point.
    k.straight = Line({{W - G - L - 1, 2}, {W - L, 2}});
    switch (o.s) {
    case Spacing::S1:
        k.diverging = Line({{W - A - L - 1, 32}, {W - L - 15, 32}, {W - L, 2}});
        break;
    case Spacing::S2:
        k.diverging = Line({{W - A - L - 1, 62}, {W - L - 30, 62}, {W - L, 2}});
        break;
    case Spacing::S3to10:
        k.diverging = Line({{W - A - L - 1, 30 * P + 2},
                            {W - L - 15, 30 * P + 2},
                            {W - L - 8, 30 * P - 12},
                            {W - L - 8, 18},
                            {W - L, 2}});
        break;
    case Spacing::Other:
        k.diverging = Line({{W - L - 8, 17}, {W - L, 2}});
        break;
    }
    k.leftIsStraight = false;
    return k;
}

OverviewKind OKind3(const Overview& o) {
    const I L = o.L, G = o.G, A = o.A, W = o.W, H = o.H;
    OverviewKind k;
    k.leg = Line({{W - L, H - 2}, {W, H - 2}});
    k.straight = Line({{W - G - L - 1, H - 2}, {W - L, H - 2}});
    switch (o.s) {
    case Spacing::S1:
        // The slant ends one row above the main line at H - 2, so the two lines do not start from
        // the very same pixel.
        k.diverging = Line({{W - A - L - 1, 2}, {W - L - 15, 2}, {W - L, H - 3}});
        break;
    case Spacing::S2:
        k.diverging = Line({{W - A - L - 1, 2}, {W - L - 30, 2}, {W - L, H - 3}});
        break;
    case Spacing::S3to10:
        k.diverging = Line({{W - A - L - 1, 2},
                            {W - L - 15, 2},
                            {W - L - 8, 17},
                            {W - L - 8, H - 20},
                            {W - L, H - 3}});
        break;
    case Spacing::Other:
        k.diverging = Line({{W - L - 10, 2}, {W - L, H - 3}});
        break;
    }
    k.leftIsStraight = true;
    return k;
}

OverviewKind OKind4(const Overview& o) {
    const I G = o.G, A = o.A, P = o.P;
    OverviewKind k;
    // The point is at the fixed x 8 and y 15, which is why the box starts 8 left of and 15 above
    // the position; LenM plays no part.
    k.leg = Line({{1, 0}, {8, 14}});
    k.straight = Line({{8, 15}, {G + 8, 15}});
    if (P == 2) {
        k.diverging = Line({{8, 15}, {23, 45}, {A + 8, 45}});
    } else if (P == 3) {
        k.diverging = Line({{8, 15}, {38, 75}, {A + 8, 75}});
    } else {
        k.diverging = Line({{8, 15}, {16, 30}});
    }
    k.leftIsStraight = true;
    return k;
}

OverviewKind OKind5(const Overview& o) {
    const I G = o.G, A = o.A, P = o.P, H = o.H;
    OverviewKind k;
    k.leg = Line({{0, H}, {8, H - 15}});
    k.straight = Line({{8, H - 15}, {G + 8, H - 15}});
    if (P == 2) {
        // With P = 2 the box is 48 high, so the main line is at 33 and the branch at 3, 30 rows
        // above it.
        k.diverging = Line({{8, H - 15}, {23, H - 45}, {A + 8, H - 45}});
    } else if (P == 3) {
        k.diverging = Line({{8, H - 15}, {38, H - 75}, {A + 8, H - 75}});
    } else {
        k.diverging = Line({{8, H - 15}, {16, H - 31}});
    }
    k.leftIsStraight = false;
    return k;
}

OverviewKind OKind6(const Overview& o) {
    const I G = o.G, A = o.A, P = o.P, W = o.W;
    OverviewKind k;
    k.leg = Line({{W - 9, 15}, {W - 2, 1}});
    k.straight = Line({{W - G - 10, 15}, {W - 10, 15}});
    if (P == 2) {
        // The far track lies 30 rows below the main line for P = 2 and 60 for P = 3, with a slant
        // of 15 and 30 pixels: the same slope in both.
        k.diverging = Line({{W - A - 10, 45}, {W - 25, 45}, {W - 10, 15}});
    } else if (P == 3) {
        k.diverging = Line({{W - A - 10, 75}, {W - 40, 75}, {W - 10, 15}});
    } else {
        k.diverging = Line({{W - 17, 30}, {W - 9, 15}});
    }
    k.leftIsStraight = false;
    return k;
}

OverviewKind OKind7(const Overview& o) {
    const I G = o.G, A = o.A, P = o.P, W = o.W, H = o.H;
    OverviewKind k;
    k.leg = Line({{W - 9, H - 15}, {W - 1, H}});
    k.straight = Line({{W - G - 10, H - 15}, {W - 9, H - 15}});
    if (P == 2) {
        k.diverging = Line({{W - A - 10, 1}, {W - 24, 1}, {W - 9, H - 15}});
    } else if (P == 3) {
        k.diverging = Line({{W - A - 10, 1}, {W - 39, 1}, {W - 9, H - 15}});
    } else {
        k.diverging = Line({{W - 17, H - 32}, {W - 9, H - 15}});
        // In the 30-row box the stub ends at y -2 when commanded and at -1 as the other branch.
        k.divergingOther = Line({{W - 17, -1}, {W - 9, H - 15}});
    }
    k.leftIsStraight = true;
    return k;
}

} // namespace

std::vector<WeicheShape> WeicheOverview(const WeicheBLook& look) {
    const Overview o{look.LenM, look.LenG, look.LenA,         look.PosH,
                     look.W,    look.H,    ClassOf(look.PosH)};
    const I L = o.L, W = o.W, H = o.H, G = o.G;
    std::vector<WeicheShape> out;

    if (look.Typ == 8 || look.Typ == 9) {
        const WeicheShape main = Line({{-1, 15}, {W, 15}});
        const WeicheShape diagonal =
            look.Typ == 8 ? Line({{L - 7, 30}, {L + 8, 0}}) : Line({{L - 7, 0}, {L + 8, 30}});
        // Unlike in the kinds below, the track not commanded is drawn first here. The two lines
        // cross, so the commanded one has to come last to run through unbroken.
        if (look.Links) {
            out.push_back(Inked(main, WeicheInk::Yellow));
            out.push_back(diagonal);
        } else {
            out.push_back(Inked(diagonal, WeicheInk::Yellow));
            out.push_back(main);
        }
        return out;
    }

    OverviewKind k;
    switch (look.Typ) {
    case 1:
        k = OKind1(o);
        break;
    case 2:
        k = OKind2(o);
        break;
    case 3:
        k = OKind3(o);
        break;
    case 4:
        k = OKind4(o);
        break;
    case 5:
        k = OKind5(o);
        break;
    case 6:
        k = OKind6(o);
        break;
    case 7:
        k = OKind7(o);
        break;
    case 10: // kind 1 without point leg
        // The coupled kinds reuse the lines of their plain kind, drop the leg and add a short bent
        // mark at the point.
        k = OKind1(o);
        k.leg.reset();
        k.mark = Line({{L - 10, H - 7}, {L - 3, H - 7}, {L, H - 13}});
        break;
    case 11: // kind 2 without point leg
        k = OKind2(o);
        k.leg.reset();
        k.mark = Line({{W - L, 12}, {W - L + 3, 7}, {W - L + 9, 7}});
        break;
    case 12: // kind 3 without point leg; its straight branch reaches further as commanded
        k = OKind3(o);
        k.leg.reset();
        k.straightOther = k.straight;
        k.straight = Line({{W - G - 1, H - 2}, {W - L, H - 2}});
        k.mark = Line({{G + 9, H - 7}, {G + 3, H - 7}, {G, H - 13}});
        break;
    case 13: // kind 0 without point leg
        k = OKind0(o);
        k.leg.reset();
        k.mark = Line({{L - 9, 7}, {L - 2, 7}, {L + 1, 13}});
        break;
    default:
        k = OKind0(o);
        break;
    }

    // The same test as in WeicheDetail. The look is not asked whether the position is reached, so
    // the overview shows the command only.
    const bool straightCommanded = look.Links == k.leftIsStraight;
    const WeicheShape& commanded = straightCommanded ? k.straight : k.diverging;
    // value_or returns a copy; binding it to the const reference keeps that copy alive until the
    // end of the function.
    const WeicheShape& other = straightCommanded ? k.divergingOther.value_or(k.diverging)
                                                 : k.straightOther.value_or(k.straight);
    if (k.leg) {
        out.push_back(*k.leg);
    }
    out.push_back(commanded);
    if (k.mark) {
        out.push_back(Inked(*k.mark, WeicheInk::Yellow));
    }
    // The branch not commanded comes last and in yellow, so at the point its pixels cover those of
    // the commanded branch.
    out.push_back(Inked(other, WeicheInk::Yellow));
    return out;
}

// ---------------------------------------------------------------------------------------
// Bounds

namespace {

// Width and height pass through Pt only for its clamp and cast, so the box stays within the same
// range as the shapes.
WeicheBounds Bounds(I left, I top, I width, I height) {
    const WeichePoint lt = Pt(left, top);
    const WeichePoint wh = Pt(width, height);
    return {lt.x, lt.y, wh.x, wh.y};
}

} // namespace

WeicheBounds WeicheDetailBounds(int typ, int posX, int posY, int posH, int lenM, int lenG,
                                int lenA) {
    const I X = posX, Y = posY, P = posH, L = lenM;
    // The longer branch sets the width, so the box holds both. In kind 0, L is the leg, 9 the
    // point piece with its gap and M the branch: 20 + 9 + 60 = 89.
    const I M = lenG > lenA ? lenG : lenA;
    const bool h0 = P == 0;
    // One row more than the last one drawn: with P = 1 the branch of kind 0 ends at row 57 and the
    // box is 58 high.
    const I plainH = h0 ? 36 : 40 * P + 18;
    // The kinds with a rising branch grow upward: each step of spacing moves the top up by 40
    // while the main line keeps its place, its first row at PosY - 2.
    const I risingTop = h0 ? Y - 20 : Y - 40 * P - 2;
    const I slantH = P == 2 ? 62 : P == 3 ? 102 : 40;
    const I slantTop = P == 2 ? Y - 42 : P == 3 ? Y - 82 : Y - 20;
    // 3 rows above risingTop, matching the 3 rows by which kinds 10 and 12 draw their main line
    // lower.
    const I coupledTop = h0 ? Y - 23 : Y - 40 * P - 5;
    const I coupledH = h0 ? 28 : 40 * P + 10;
    switch (typ) {
    case 1:
        return Bounds(X - L, risingTop, M + L + 9, plainH);
    case 2:
        return Bounds(X - M, Y - 16, M + L + 9, plainH);
    case 3:
        return Bounds(X - M, risingTop, M + L + 9, plainH);
    case 4:
        return Bounds(X - 20, Y - 20, M + 29, slantH);
    case 5:
        return Bounds(X - 20, slantTop, M + 29, slantH);
    case 6:
        return Bounds(X - M, Y - 20, M + 29, slantH);
    case 7:
        return Bounds(X - M, slantTop, M + 29, slantH);
    case 8:
    case 9:
        // M counts twice because the crossing has branches on both sides of its centre piece.
        return Bounds(X - M, h0 ? Y - 20 : Y - 42, 2 * M + 9, h0 ? 40 : 84);
    case 10:
        return Bounds(X - L, coupledTop, M + L + 9, coupledH);
    case 11:
        return Bounds(X - M, Y - 16, M + L + 9, h0 ? 36 : 58);
    case 12:
        return Bounds(X - M, coupledTop, M + L + 9, coupledH);
    default: // 0, 13 and every other value
        // With PosX = PosY = 100, LenM 20, LenG 60, LenA 40 and PosH 1 the box is at 80, 84 and
        // measures 89 by 58. The piece at x 20, y 14 then lands at 100, 98.
        return Bounds(X - L, Y - 16, M + L + 9, plainH);
    }
}

WeicheBounds WeicheOverviewBounds(int typ, int posXB, int posYB, int posHB, int lenMB, int lenGB,
                                  int lenAB) {
    const I X = posXB, Y = posYB, P = posHB, L = lenMB;
    const I M = lenGB > lenAB ? lenGB : lenAB;
    const bool h0 = P == 0;
    // Leaves 3 rows under the far track of kind 4, which is at y 45 for spacing 2 and 75 for
    // spacing 3.
    const I slantH = P == 2 ? 48 : P == 3 ? 78 : 33;
    switch (typ) {
    case 1:
    case 10:
        // For PosYB = 100 and P = 1 the top is 68 and the height 34; OKind1 draws the line at H -
        // 2 = 32, which is row 100.
        return Bounds(X - L, h0 ? Y - 16 : Y - 30 * P - 2, M + L, h0 ? 18 : 30 * P + 4);
    case 2:
    case 11:
        return Bounds(X - M, Y - 2, M + L, h0 ? 18 : 30 * P + 4);
    case 3:
    case 12:
        return Bounds(X - M, h0 ? Y - 22 : Y - 30 * P - 2, M + L, h0 ? 24 : 30 * P + 4);
    case 4:
        return Bounds(X - 8, Y - 15, M + 9, slantH);
    case 5:
        // The tops belong to the line at H - 15: the heights 48, 78 and 33 put it at 33, 63 and
        // 18, just the amounts taken off Y here.
        return Bounds(X - 8, P == 2 ? Y - 33 : P == 3 ? Y - 63 : Y - 18, M + 9, slantH);
    case 6:
        return Bounds(X - M, Y - 15, M + 9, slantH);
    case 7:
        // Kind 7 has heights of its own, 2 or 3 less than slantH, and its tops follow from them:
        // 46 - 15 = 31, 76 - 15 = 61 and 30 - 15 = 15.
        return Bounds(X - M,
                      P == 2   ? Y - 31
                      : P == 3 ? Y - 61
                               : Y - 15,
                      M + 9,
                      P == 2   ? 46
                      : P == 3 ? 76
                               : 30);
    case 8:
    case 9:
        return Bounds(X, h0 ? Y - 15 : Y - 30, M + L, h0 ? 30 : 60);
    default: // 0, 13 and every other value
        // The line at y 2 falls on PosYB. With P = 1 the box has 36 rows and the far track at 32
        // lies inside it.
        return Bounds(X - L, Y - 2, M + L, h0 ? 17 : 30 * P + 6);
    }
}

} // namespace varex
