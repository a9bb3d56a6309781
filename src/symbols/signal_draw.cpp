// Drawing of the signal symbols: the detail symbol of every type by placement and aspect, and
// the overview marks.
#include "symbols/signal.h"

#include <array>
#include <vector>

namespace varex {

namespace {

void PenBrush(TCanvas& canvas, TColor c) {
    // Outline and fill get the same colour, so shapes come out solid. The brush also lies behind
    // text, which is why the painters put it back to the background colour before TextOut.
    canvas.Pen.Color = c;
    canvas.Brush.Color = c;
}

void DrawRect(TCanvas& canvas, const TRect& r) {
    canvas.Rectangle(r);
}

// The closed line through the four corners, pen width 2; the width goes back to 1.
void Frame(TCanvas& canvas, int x1, int y1, int x2, int y2, TColor colour) {
    // The brush is not used, so what lies inside stays visible. The pen keeps the frame colour
    // afterwards; only its width is restored.
    canvas.Pen.Color = colour;
    canvas.Pen.Width = 2;
    canvas.Polyline({{x1, y1}, {x2, y1}, {x2, y2}, {x1, y2}, {x1, y1}});
    canvas.Pen.Width = 1;
}

// A triangle's outline alone, pen width 2 (width back to 1 afterwards).
void OpenTriangle(TCanvas& canvas, const std::vector<TPoint>& pts) {
    // Draws in whatever pen colour the caller has set and needs three points. Repeating the first
    // one closes the outline.
    canvas.Pen.Width = 2;
    canvas.Polyline({pts[0], pts[1], pts[2], pts[0]});
    canvas.Pen.Width = 1;
}

// Open form for signals with Auto 2, solid form otherwise; the solid one takes both pen and brush
// as PenBrush left them.
void Triangle(TCanvas& canvas, const std::vector<TPoint>& pts, bool open) {
    if (open) {
        OpenTriangle(canvas, pts);
    } else {
        canvas.Polygon(pts);
    }
}

// One placement variant of a main signal (types 0 to 3 and any value other than 4 to 9).
struct MainVariant {
    // All coordinates count from the symbol's own top left corner, so they must fit the sizes that
    // SignalDetailBounds gives for the same placement.
    TRect mast;       // a: mast (its right or bottom edge follows from the length)
    bool foot;        // b: mast foot at footRect when the length is 2 or more
    TRect footRect;   //
    TRect monitor;    // c: route-monitoring lamp
    // Farbe 2 therefore shows the second arm in placement 0 but not in placements 1 to 3.
    bool farbeOne;    // d: the second arm needs Farbe = 1 (else Farbe > 0)
    TRect armA, armB; // e: second arm, rectangles
    std::array<TPoint, 6> armPoly;
    TRect headA, headB; // f: without second arm
    TRect lamp;         // g
    bool stopBar;       // h
    TRect stopRect;
    std::array<TPoint, 3> zs1, zs7; // i, j
    TRect frame;                    // l
};

// The mast, route-monitoring lamp and the variant-3 mark depend on the length L.
MainVariant Variant(int v, int len) {
    switch (v) {
    case 1:
        // A lying mast: length 30 runs from x 10 to 39, inside the width of 65. Head, lamp and
        // frame stay put whatever the length.
        return {{10, 24, len + 9, 28},
                true,
                {10, 22, 12, 24},
                {24, 22, 31, 30},
                true,
                {23, 8, 39, 12},
                {39, 5, 41, 15},
                {{{21, 8}, {21, 5}, {24, 5}, {30, 11}, {30, 14}, {27, 14}}},
                {21, 8, 39, 12},
                {39, 5, 41, 15},
                {11, 5, 21, 15},
                true,
                {21, 5, 28, 15},
                {{{30, 4}, {30, 14}, {23, 9}}},
                {{{23, 4}, {23, 14}, {30, 9}}},
                {11, 1, 41, 33}};
    case 2:
        // A standing mast that ends at y = len, which is why the placement makes the symbol at
        // least as high as the length.
        return {{3, 1, 8, len},
                false,
                {},
                {1, 11, 9, 18},
                true,
                {22, 14, 26, 28},
                {19, 28, 29, 30},
                {{{28, 14}, {28, 11}, {25, 11}, {19, 17}, {19, 20}, {22, 20}}},
                {22, 11, 26, 28},
                {19, 28, 29, 30},
                {19, 1, 29, 11},
                false,
                {},
                {{{19, 17}, {27, 17}, {23, 10}}},
                {{{19, 10}, {27, 10}, {23, 17}}},
                {1, 1, 33, 33}};
    case 3:
        // Here the lamp rides along with the mast: length 30 gives a mast from y 14 to 43 and a
        // lamp from 23 to 30.
        return {{36, 14, 41, len + 13},
                false,
                {},
                {34, len - 7, 43, len},
                true,
                {20, 14, 24, 31},
                {17, 14, 27, 16},
                {{{26, 27}, {26, 24}, {23, 24}, {17, 30}, {17, 33}, {20, 33}}},
                {20, 16, 24, 34},
                {17, 14, 27, 16},
                {17, 34, 27, 44},
                false,
                {},
                {{{17, 25}, {25, 25}, {21, 32}}},
                {{{17, 32}, {25, 32}, {21, 25}}},
                {10, 13, 42, 44}};
    default:
        // Placement 0 and every value not listed. Length 30 gives a mast from x 30 to 59, leaving
        // the space to its left for the name.
        return {{30, 6, len + 29, 10},
                true,
                {30, 4, 32, 6},
                {40, 4, 47, 12},
                false,
                {32, 22, 46, 26},
                {30, 19, 32, 29},
                {{{40, 22}, {40, 19}, {43, 19}, {49, 25}, {49, 29}, {46, 28}}},
                {32, 22, 50, 26},
                {30, 19, 32, 29},
                {50, 19, 60, 29},
                true,
                {43, 19, 50, 29},
                {{{41, 18}, {41, 28}, {48, 23}}},
                {{{48, 18}, {48, 28}, {41, 23}}},
                {29, 1, 59, 33}};
    }
}

// Takes the three-point and six-point arrays alike and makes the vector that Polygon is given.
std::vector<TPoint> Points(const auto& pts) {
    return std::vector<TPoint>(pts.begin(), pts.end());
}

} // namespace

// ---------------------------------------------------------------------------------------
// TSignal

void TSignal::Paint(TCanvas& canvas) {
    TGraphicControl::Paint(canvas);
    TCanvasLock lock(canvas);
    if (ShowSignal) {
        // Filled before anything else so that the signal is drawn on top of it.
        FillOperatingArea(canvas, Width(), Height(), kFillSignal, FarbeRot);
    }
    // Only PaintMain uses this colour, for the mast; the other painters set their own before their
    // first shape.
    PenBrush(canvas, StatusColour(Status));
    switch (Typ) {
    case 4:
    case 5:
        PaintBar(canvas);
        break;
    case 6:
    case 7:
        PaintTriangle(canvas);
        break;
    case 8:
        PaintGroup(canvas);
        break;
    case 9:
        PaintDistantMark(canvas);
        break;
    default:
        PaintMain(canvas);
        break;
    }
    // Renewed at every paint and for every type. RouteClick takes its designation from here, so a
    // changed name reaches the route text with the next paint.
    miInfo->Caption = Bereich + Bezeichnung;
}

void TSignal::PaintMain(TCanvas& canvas) {
    // Any PosGl outside 1 to 3 is drawn as placement 0, matching the default case of the bounds.
    const int v = PosGl >= 1 && PosGl <= 3 ? PosGl : 0;
    const MainVariant m = Variant(v, Len);

    // Mast and foot must come first: they use the status colour left by Paint, which the steps
    // below replace.
    DrawRect(canvas, m.mast);
    if (m.foot && Len > 1) {
        DrawRect(canvas, m.footRect);
    }
    if (Blinkphase != 0) {
        // Drawn over the mast; the outline in the background colour sets the lamp off from it.
        canvas.Pen.Color = FarbeHintergrund;
        canvas.Brush.Color = FarbeGruen;
        DrawRect(canvas, m.monitor);
    }
    // This colour holds for the head and, unless Wert is 2, for the lamp as well.
    PenBrush(canvas, Wert == 1 || Wert == 2 ? FarbeGruen : FarbeRot);
    // Example: Typ 1 with Wert 1 and Farbe 2 has a second arm in placement 0 and the plain head in
    // placement 2. Typ 0 never has one.
    const bool secondArm = Typ > 0 && Wert == 1 && (m.farbeOne ? Farbe == 1 : Farbe > 0);
    if (secondArm) {
        if (WertV == 0) {
            // Yellow while WertV is 0; with another value the arm keeps the green set above.
            PenBrush(canvas, FarbeGelb);
        }
        DrawRect(canvas, m.armA);
        DrawRect(canvas, m.armB);
        canvas.Polygon(Points(m.armPoly));
        // Back to green for the lamp, since the second arm appears only with Wert 1.
        PenBrush(canvas, FarbeGruen);
    } else {
        DrawRect(canvas, m.headA);
        DrawRect(canvas, m.headB);
    }
    if (Wert == 2) {
        // With Wert 2 the lamp alone changes colour. The head is already drawn in green, and the
        // stop bar is left out.
        PenBrush(canvas, FarbeText);
        canvas.Ellipse(m.lamp.Left, m.lamp.Top, m.lamp.Right, m.lamp.Bottom);
    } else {
        canvas.Ellipse(m.lamp.Left, m.lamp.Top, m.lamp.Right, m.lamp.Bottom);
        if (Wert == 3) {
            // Comes after the lamp on purpose: with Wert 3 the lamp stays red and only the stop
            // bar takes the text colour.
            PenBrush(canvas, FarbeText);
        }
        // The bar gives way to the Zs1M and Zs7M triangles, which cover the same place. In
        // placement 1 it spans x 21 to 28 and the triangles 23 to 30.
        if (m.stopBar && Typ == 0 && Wert != 1 && Zs1M != 2 && Zs7M != 2) {
            DrawRect(canvas, m.stopRect);
        }
    }
    // Only the value 2 draws the triangle; other values leave it out. If Zs7M is 2 as well, its
    // yellow triangle is painted over this one.
    if (Zs1M == 2) {
        PenBrush(canvas, FarbeText);
        canvas.Polygon(Points(m.zs1));
    }
    if (Zs7M == 2) {
        PenBrush(canvas, FarbeGelb);
        canvas.Polygon(Points(m.zs7));
    }

    canvas.Brush.Color = FarbeHintergrund;
    canvas.Font.Color = Auto == 2 ? FarbeGruen : FarbeRot;
    // SpM takes precedence over Auto and reverses the name: text colour on red.
    if (SpM != 0) {
        canvas.Brush.Color = FarbeRot;
        canvas.Font.Color = FarbeText;
    }
    // Measured because three of the four placements align the name by its width.
    const int tw = canvas.TextWidth(Bezeichnung);
    switch (v) {
    case 1:
        canvas.TextOut(43, 3, Bezeichnung);
        break;
    case 2:
        // Centred on x = 24, below the lamp: a name 10 pixels wide starts at 19.
        canvas.TextOut(24 - tw / 2, 30, Bezeichnung);
        break;
    case 3:
        canvas.TextOut(22 - tw / 2, 1, Bezeichnung);
        break;
    default:
        // Right-aligned to x = 28, just before the mast at 30: a name 12 pixels wide starts at 16.
        canvas.TextOut(28 - tw, 17, Bezeichnung);
        break;
    }
    if (Markiert != 0) {
        // Comes last so that no other part covers the frame.
        Frame(canvas, m.frame.Left, m.frame.Top, m.frame.Right, m.frame.Bottom,
              SignalFrameColour());
    }
}

void TSignal::PaintBar(TCanvas& canvas) {
    // The first half is green only for type 4 with Wert other than 3; type 5 always has it red.
    // With Wert 3 the first half is red and the second takes the text colour.
    const TColor first = Typ == 4 && Wert != 3 ? FarbeGruen : FarbeRot;
    const TColor second = Wert == 3 ? FarbeText : FarbeRot;
    PenBrush(canvas, first);
    canvas.Font.Color = FarbeRot;
    // Placement 1 is the mirrored form, with the second half on the left; all other values share
    // the form below.
    if (PosGl == 1) {
        canvas.Rectangle(30, 8, 39, 12);
        canvas.Rectangle(39, 5, 41, 15);
        PenBrush(canvas, second);
        canvas.Rectangle(28, 8, 30, 12);
        canvas.Rectangle(21, 5, 28, 15);
    } else {
        canvas.Rectangle(42, 22, 51, 26);
        canvas.Rectangle(40, 19, 42, 29);
        PenBrush(canvas, second);
        canvas.Rectangle(51, 22, 53, 26);
        canvas.Rectangle(53, 19, 60, 29);
    }
    // Without this the name would stand on the colour of the second half.
    canvas.Brush.Color = FarbeHintergrund;
    if (SpM != 0) {
        canvas.Brush.Color = FarbeRot;
        canvas.Font.Color = FarbeText;
    }
    if (PosGl == 1) {
        canvas.TextOut(44, 3, Bezeichnung);
    } else {
        canvas.TextOut(38 - canvas.TextWidth(Bezeichnung), 17, Bezeichnung);
    }
    if (Markiert != 0) {
        if (PosGl == 1) {
            Frame(canvas, 20, 1, 43, 33, SignalFrameColour());
        } else {
            Frame(canvas, 38, 1, 60, 33, SignalFrameColour());
        }
    }
}

void TSignal::PaintTriangle(TCanvas& canvas) {
    const int L = Len;
    // Replaces the status colour: the triangle is green whatever Status says.
    PenBrush(canvas, FarbeGruen);
    if (PosGl == 0) {
        // The far end moves with the length: 30 puts the triangle at x 50 to 62 and its frame at
        // 48 to 63.
        canvas.Polygon({{L + 20, 18}, {L + 20, 31}, {L + 32, 25}});
    } else {
        canvas.Polygon({{2, 9}, {14, 2}, {14, 15}});
    }
    bool framed = false;
    TColor frameColour = FarbeGruen;
    if (Typ == 6) {
        // Type 6 is framed only while the destination is still awaited, and always in green. Type
        // 7, which cannot start a route, is framed only once the entry is complete.
        framed = FstEingabe == 1 && Markiert != 0;
    } else {
        framed = FstEingabe == 2 && Markiert != 0;
        frameColour = SignalFrameColour();
    }
    if (framed) {
        if (PosGl == 0) {
            Frame(canvas, L + 18, 1, L + 33, 33, frameColour);
        } else {
            Frame(canvas, 1, 1, 17, 33, frameColour);
        }
    }
    canvas.Font.Color = TextColourByCode(Farbe);
    canvas.Brush.Color = FarbeHintergrund;
    // Farbe does two jobs: it chooses the text colour, and at 0 or below it suppresses the name.
    if (Farbe > 0) {
        const int tw = canvas.TextWidth(Bezeichnung);
        if (PosGl == 0) {
            canvas.TextOut((Width() - tw) / 2, 19, Bezeichnung);
        } else {
            // The shift of 2 moves the name away from the triangle at the left end.
            canvas.TextOut((Width() - tw) / 2 + 2, 3, Bezeichnung);
        }
    }
}

namespace {

// None is a regular result: the signal is marked but this end combination shows no frame.
enum class GroupFrame { None, Near, Far, Wide };

// Which end of a group signal carries the frame, by placement and entry state. Near is the
// left end, Far the right end.
GroupFrame GroupFrameFor(int posGl, bool destinationChosen) {
    // Used once the destination is chosen (FstEingabe 2), indexed by PosGl. The empty entries for
    // 2 and 3 fit TSignal::RouteClick, which refuses those as destinations.
    static constexpr std::array<GroupFrame, 8> chosen{
        GroupFrame::Far,  GroupFrame::Near, GroupFrame::None, GroupFrame::None,
        GroupFrame::Near, GroupFrame::Far,  GroupFrame::Far,  GroupFrame::Near};
    // Used in the other entry states. The empty entries are 0 and 1, which cannot start a route.
    // Example: PosGl 4 is framed at the far end as a start and at the near end once the
    // destination is chosen.
    static constexpr std::array<GroupFrame, 8> other{
        GroupFrame::None, GroupFrame::None, GroupFrame::Far, GroupFrame::Near,
        GroupFrame::Far,  GroupFrame::Near, GroupFrame::Far, GroupFrame::Near};
    // Also protects the table access below: the cast would turn a negative value into a huge
    // index.
    if (posGl < 0 || posGl > 7) {
        return GroupFrame::Wide;
    }
    return destinationChosen ? chosen[static_cast<std::size_t>(posGl)]
                             : other[static_cast<std::size_t>(posGl)];
}

// The same for the overview mark, whose single triangle always stands at the near end.
GroupFrame OverviewGroupFrameFor(int posGl, bool destinationChosen) {
    // PosGl 0 is Near here but Far on the detail view, because the overview draws its
    // right-pointing triangle at the left end.
    static constexpr std::array<GroupFrame, 8> chosen{
        GroupFrame::Near, GroupFrame::Near, GroupFrame::None, GroupFrame::None,
        GroupFrame::Near, GroupFrame::Far,  GroupFrame::Far,  GroupFrame::Near};
    static constexpr std::array<GroupFrame, 8> other{
        GroupFrame::None, GroupFrame::None, GroupFrame::Far, GroupFrame::Far,
        GroupFrame::Far,  GroupFrame::Near, GroupFrame::Far, GroupFrame::Near};
    if (posGl < 0 || posGl > 7) {
        return GroupFrame::Wide;
    }
    return destinationChosen ? chosen[static_cast<std::size_t>(posGl)]
                             : other[static_cast<std::size_t>(posGl)];
}

// Right triangle only for 0, 2, 6; left only for 1, 3, 7; both for the rest.
bool GroupRight(int posGl) {
    return posGl != 1 && posGl != 3 && posGl != 7;
}
// For 4, 5 and values outside 0 to 7 this and GroupRight are both true, so two triangles are
// drawn; outside the range that goes with the Wide frame.
bool GroupLeft(int posGl) {
    return posGl != 0 && posGl != 2 && posGl != 6;
}

} // namespace

void TSignal::PaintGroup(TCanvas& canvas) {
    const int L = Len;
    const int W = Width();
    const int H = Height();
    PenBrush(canvas, FarbeBlau);
    if (GroupRight(PosGl)) {
        // Ends at L + 32, one pixel inside the frame, which closes at W - 1; with the placed width
        // of L + 34 that is L + 33.
        canvas.Polygon({{L + 20, 2}, {L + 20, 15}, {L + 32, 9}});
    }
    if (GroupLeft(PosGl)) {
        canvas.Polygon({{2, 9}, {14, 2}, {14, 15}});
    }
    if (Markiert != 0) {
        // A marked group can still come out without a frame, depending on PosGl and the entry
        // state.
        switch (GroupFrameFor(PosGl, FstEingabe == 2)) {
        case GroupFrame::Far:
            Frame(canvas, L + 18, 1, W - 1, H - 1, FarbeBlau);
            break;
        case GroupFrame::Near:
            Frame(canvas, 1, 1, 16, H - 1, FarbeBlau);
            break;
        case GroupFrame::Wide:
            Frame(canvas, 1, 1, W - 1, H - 1, FarbeBlau);
            break;
        case GroupFrame::None:
            break;
        }
    }
    canvas.Font.Color = TextColourByCode(Farbe);
    canvas.Brush.Color = FarbeHintergrund;
    if (Farbe > 0) {
        // Centred on the whole width, which puts the name between the two triangles.
        canvas.TextOut((W - canvas.TextWidth(Bezeichnung)) / 2, 3, Bezeichnung);
    }
}

void TSignal::PaintDistantMark(TCanvas& canvas) {
    // Depends on WertV alone. This mark shows neither the name nor a frame, even when Markiert is
    // set.
    PenBrush(canvas, WertV > 0 ? FarbeGruen : FarbeGelb);
    // The shapes fit the small boxes of type 9 in SignalDetailBounds: 22 by 10 for placement 1 and
    // the default, 10 by 22 for 2 and 3. Change the two together.
    switch (PosGl) {
    case 1:
        canvas.Rectangle(6, 3, 19, 7);
        canvas.Rectangle(18, 0, 20, 10);
        canvas.Polygon({{1, 3}, {1, 0}, {4, 0}, {10, 6}, {10, 9}, {7, 9}});
        break;
    case 2:
        canvas.Rectangle(3, 6, 7, 19);
        canvas.Rectangle(0, 18, 10, 20);
        canvas.Polygon({{10, 4}, {10, 1}, {6, 1}, {0, 7}, {0, 10}, {4, 10}});
        break;
    case 3:
        canvas.Rectangle(3, 2, 7, 15);
        canvas.Rectangle(0, 0, 10, 2);
        canvas.Polygon({{10, 12}, {10, 9}, {6, 9}, {0, 15}, {0, 18}, {4, 18}});
        break;
    default:
        canvas.Rectangle(1, 3, 15, 7);
        canvas.Rectangle(1, 0, 3, 10);
        canvas.Polygon({{10, 3}, {10, 0}, {13, 0}, {19, 6}, {19, 9}, {16, 9}});
        break;
    }
}

// ---------------------------------------------------------------------------------------
// TSignalB

namespace {

// All five shapes keep to y 3 to 15, inside the frame that runs from 1 to 18.
const std::vector<TPoint> kLeft{{1, 9}, {13, 3}, {13, 15}};
const std::vector<TPoint> kRight{{2, 3}, {14, 9}, {2, 15}};
const std::vector<TPoint> kUp{{7, 3}, {1, 15}, {13, 15}};
const std::vector<TPoint> kDown{{1, 3}, {13, 3}, {7, 15}};
// Starts at x = 8 because the main signal's bar fills x 2 to 8 in front of it.
const std::vector<TPoint> kMainRight{{8, 3}, {20, 9}, {8, 15}};

void BarMark(TCanvas& canvas, int wert, int posGl) {
    // For other values the caller's red stays in force.
    if (wert == 3) {
        PenBrush(canvas, FarbeText);
    }
    if (posGl == 1) {
        canvas.Polygon({{4, 6}, {8, 3}, {13, 3}, {13, 15}, {8, 15}, {4, 12}});
    } else {
        canvas.Polygon({{2, 3}, {7, 3}, {11, 6}, {11, 12}, {7, 15}, {2, 15}});
    }
}

} // namespace

void TSignalB::Paint(TCanvas& canvas) {
    TGraphicControl::Paint(canvas);
    TCanvasLock lock(canvas);
    if (ShowSignal) {
        FillOperatingArea(canvas, Width(), Height(), kFillSignal, FarbeRot);
    }
    // Starting colour for every type; the cases below replace it only where the aspect or the type
    // asks for another.
    PenBrush(canvas, FarbeRot);
    // Types 4 to 8 do not look at this and are drawn solid even with Auto 2.
    const bool open = Auto == 2;
    switch (Typ) {
    case 1:
        if (Wert == 1) {
            PenBrush(canvas, FarbeGruen);
        }
        // Type 1 knows only left and right; types 2 and 3 below also point up and down.
        Triangle(canvas, PosGl == 1 ? kLeft : kRight, open);
        if (Markiert != 0) {
            Frame(canvas, 1, 1, 16, 18, SignalFrameColour());
        }
        break;
    case 2:
    case 3:
        if (Wert == 1) {
            PenBrush(canvas, FarbeGruen);
        }
        Triangle(canvas, PosGl == 1 ? kLeft : PosGl == 2 ? kUp : PosGl == 3 ? kDown : kRight, open);
        if (Markiert != 0) {
            Frame(canvas, 1, 1, 16, 18, SignalFrameColour());
        }
        break;
    case 4:
        BarMark(canvas, Wert, PosGl);
        if (Markiert != 0) {
            Frame(canvas, 1, 1, 20, 18, SignalFrameColour());
        }
        break;
    case 5:
        // With LSEin at 0 a type 5 signal appears only while Wert is 3, and its frame goes with
        // it.
        if (Wert == 3 || LSEin != 0) {
            BarMark(canvas, Wert, PosGl);
            if (Markiert != 0) {
                // A route started at a type 5 signal sets FstStrich, so this fixed blue is also
                // what SignalFrameColour gives then.
                Frame(canvas, 1, 1, 16, 18, FarbeBlau);
            }
        }
        break;
    case 6:
    case 7:
        PenBrush(canvas, FarbeBlau);
        canvas.Polygon(PosGl == 1 ? kLeft : kRight);
        if (Markiert != 0) {
            Frame(canvas, 1, 1, 16, 18, SignalFrameColour());
        }
        break;
    case 8:
        // With LSEin at 0 neither triangle nor frame is drawn, and RouteClick ignores the click
        // accordingly.
        if (LSEin != 0) {
            const int L = Len;
            PenBrush(canvas, FarbeBlau);
            if (PosGl == 0 || PosGl == 2 || PosGl == 6) {
                canvas.Polygon(kRight);
            } else if (PosGl == 1 || PosGl == 3 || PosGl == 7) {
                canvas.Polygon(kLeft);
            } else {
                canvas.Polygon(kLeft);
                // Len is the overview length here: 30 puts the second triangle at x 32 to 44 and
                // its frame at 31 to 46, inside the width of 47.
                canvas.Polygon({{L + 2, 3}, {L + 14, 9}, {L + 2, 15}});
            }
            if (Markiert != 0) {
                switch (OverviewGroupFrameFor(PosGl, FstEingabe == 2)) {
                case GroupFrame::Near:
                    Frame(canvas, 1, 1, 16, 18, FarbeBlau);
                    break;
                case GroupFrame::Far:
                    Frame(canvas, L + 1, 1, L + 16, 18, FarbeBlau);
                    break;
                case GroupFrame::Wide:
                    Frame(canvas, 1, 1, L + 16, 18, FarbeBlau);
                    break;
                case GroupFrame::None:
                    break;
                }
            }
        }
        break;
    default: {
        // Main signal: a triangle with a bar behind it.
        const bool left = PosGl == 1;
        const std::vector<TPoint>& tri = left ? kLeft : kMainRight;
        // Draws in the colours current at the call, so each branch below sets them first.
        const auto bar = [&] {
            if (left) {
                canvas.Rectangle(13, 3, 19, 16);
            } else {
                canvas.Rectangle(2, 3, 8, 16);
            }
        };
        const auto proceedForm = [&] {
            if (open) {
                // The solid form joins triangle and bar in one polygon. The open form cannot do
                // that, so it outlines the triangle and adds the bar as a filled rectangle.
                OpenTriangle(canvas, tri);
                bar();
            } else if (left) {
                canvas.Polygon({{1, 9}, {13, 3}, {19, 3}, {19, 15}, {13, 15}});
            } else {
                canvas.Polygon({{2, 3}, {8, 3}, {20, 9}, {8, 15}, {2, 15}});
            }
        };
        if (Wert == 1) {
            PenBrush(canvas, FarbeGruen);
            proceedForm();
        } else if (Wert == 2) {
            // Wert 2 leaves out the bar and keeps the red set at the top.
            Triangle(canvas, tri, open);
        } else if (Wert == 3) {
            Triangle(canvas, tri, open);
            // Set between the two shapes so that the triangle stays red and only the bar takes the
            // text colour.
            PenBrush(canvas, FarbeText);
            bar();
        } else if (Zs1M == 1 || Zs7M == 1) {
            // Reached when Wert is not 1 to 3. The value tested is 1, whereas the triangles of the
            // detail symbol appear with 2. The bar is left out.
            Triangle(canvas, tri, open);
        } else {
            // The same form as for Wert 1, but still in red.
            proceedForm();
        }
        if (Markiert != 0) {
            Frame(canvas, 1, 1, 20, 18, SignalFrameColour());
        }
        break;
    }
    }
    // Set even when nothing was drawn, so a hidden type 5 or 8 mark still has its designation in
    // the menu.
    miInfo->Caption = Bereich + Bezeichnung;
}

} // namespace varex
