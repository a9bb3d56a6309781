/*
 * Turns a track record into two drawn symbols, one for the detail view and one for the area
 * overview. ArToGleis works under the layout lock: it sets each symbol's bounds from the record,
 * copies the fields and ends with a refresh. Paint then passes those fields to GleisDetail or
 * GleisOverview, which compute a GleisPicture without touching a canvas, and Draw and DrawLabel
 * put it on the canvas in that order. The margins in ArToGleis and the coordinates in the two
 * picture functions belong together, so a change to one needs the matching change to the other.
 */
#include "symbols/gleis.h"

#include "data/gleis_tab.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"
#include "symbols/framework.h"
#include "symbols/symbol_arrays.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <utility>

namespace varex {

namespace {

GleisPicture::Shape Box(int x1, int y1, int x2, int y2) {
    return {false, {{x1, y1}, {x2, y2}}};
}

GleisPicture::Shape Poly(std::vector<TPoint> pts) {
    return {true, std::move(pts)};
}

void Draw(TCanvas& canvas, const GleisPicture& pic, int status) {
    // Pen and brush get the same colour, so outline and filling of a shape merge. With Ink::Text
    // the status is not consulted at all.
    const TColor c = pic.ink == GleisPicture::Ink::Text ? FarbeText : StatusColour(status);
    canvas.Pen.Color = c;
    canvas.Brush.Color = c;
    for (const GleisPicture::Shape& s : pic.shapes) {
        if (s.polygon) {
            canvas.Polygon(s.pts);
        } else {
            canvas.Rectangle(s.pts[0].x, s.pts[0].y, s.pts[1].x, s.pts[1].y);
        }
    }
}

void DrawLabel(TCanvas& canvas, const GleisPicture& pic, const std::string& name) {
    if (pic.designated) {
        // Must run after Draw, which leaves the brush in the track's colour; the label needs the
        // background colour behind its text and has to lie on top of the track.
        canvas.Font.Color = FarbeText;
        canvas.Brush.Color = FarbeHintergrund;
        canvas.TextOut(pic.label.x, pic.label.y, " " + name + " ");
    }
}

// The sizes of an offset track (kinds 4 and 5) on one kind of view: `top` is the upper edge of
// the track at its higher level, `kink` how far the lower edge's bends stand beside the upper
// edge's, `thick` the track's thickness and the right end stops `kink` short of l1.
struct OffsetSizes {
    int top;
    int kink;
    int thick;
};

// The offset track between the levels y1 and y2: level from 0 to l, a slant to the other
// level and level again to the end, as one polygon.
GleisPicture::Shape OffsetTrack(int l, int l1, int y1, int y2, OffsetSizes z) {
    // a and b are the upper edge's heights at the first and the second end, c is where its slant
    // ends, d and e are the lower edge's two bends. The slant covers two pixels of height per
    // pixel of width. With l = 20, l1 = 60, y1 = 30, y2 = 10 and the detail sizes 6, 2, 3: a = 26,
    // b = 6, c = 30, d = 32, e = 22 and end = 58.
    int a, b, c, d, e;
    if (y1 > y2) {
        a = y1 + z.top - y2;
        b = z.top;
        c = (y1 - y2) / 2 + l;
        d = c + z.kink;
        e = l + z.kink;
    } else {
        // Going down, the lower edge bends `kink` earlier instead of later; with the other sign
        // the slanted band would shrink to a sliver. For l = 20, y1 = 10, y2 = 30: c = 20 - (-20)
        // / 2 = 30, d = 28, e = 18. Equal levels also come here and give a = b, a flat band.
        a = z.top;
        b = y2 + z.top - y1;
        c = l - (y1 - y2) / 2;
        d = c - z.kink;
        e = l - z.kink;
    }
    const int end = l1 - z.kink;
    return Poly({{0, a},
                 {l, a},
                 {c, b},
                 {end, b},
                 {end, b + z.thick},
                 {d, b + z.thick},
                 {e, a + z.thick},
                 {0, a + z.thick}});
}

// Where the designation of kinds 1, 3, 5 and 7 stands (the same on both views but for kind 7,
// whose place the caller gives); other kinds have none.
void PlaceLabel(GleisPicture& pic, int typ, int l, int y1, int y2, TPoint kind7) {
    switch (typ) {
    case 1:
    case 3:
        pic.designated = true;
        pic.label = {l, 2};
        break;
    case 5:
        pic.designated = true;
        // The label follows the first end's level: y1 = 30, y2 = 10 puts it at y = 22, near that
        // end's track edge at 26, while a higher or equal first end puts it at 2.
        pic.label = {l / 3, y2 < y1 ? y1 - y2 + 2 : 2};
        break;
    case 7:
        pic.designated = true;
        pic.label = kind7;
        break;
    default:
        break;
    }
}

} // namespace

GleisPicture GleisDetail(int typ, int l, int l1, int y1, int y2) {
    GleisPicture pic;
    switch (typ) {
    case 0:
    case 1:
        // Kinds 0 and 1 share this bar and differ just in the designation that PlaceLabel adds;
        // the same holds for 2 and 3 and for 4 and 5.
        pic.shapes.push_back(Box(0, 6, l1 - 1, 10));
        break;
    case 2:
    case 3:
        pic.shapes.push_back(Box(0, 4, 2, 10));
        pic.shapes.push_back(Box(2, 6, l1 - 1, 10));
        break;
    case 4:
    case 5:
        pic.shapes.push_back(OffsetTrack(l, l1, y1, y2, {6, 2, 3}));
        break;
    case 6: {
        // a is the outer and b the inner edge of the horizontal part, e the height where the slant
        // meets the vertical arm, f the arm's free end. For l = 40, l1 = 52, y1 = 60, y2 = 10: a =
        // 59, b = 56, c = 40, d = 50, e = 56 - 20 = 36, f = 9. The arm spans x 50 to 54, so it is
        // centred on l1.
        int a, b, c, d, e, f;
        if (y1 > y2) {
            a = y1 - y2 + 9;
            b = a - 3;
            c = l;
            d = l1 - 2;
            e = b - 2 * (d - c);
            f = 9;
        } else {
            a = 6;
            b = 9;
            c = l - 2;
            d = l1 - 2;
            e = 2 * (d - c) + 3;
            f = y2 - y1 + 7;
        }
        pic.shapes.push_back(
            Poly({{0, b}, {c, b}, {d, e}, {d, f}, {d + 4, f}, {d + 4, e}, {c + 3, a}, {0, a}}));
        break;
    }
    case 7: {
        // Mirror image of kind 6: the arm stands at x 0 to 4 and the horizontal part runs to the
        // right end, with l measured back from there. For l1 = 52, l = 40 the inner edge starts at
        // c = 17; y1 = 60, y2 = 10 then gives a = 59, b = 56, e = 56 - 32 + 6 = 30.
        const int c = l1 - l + 5;
        const int d = l1;
        int a, b, e, f;
        if (y1 > y2) {
            a = y1 - y2 + 9;
            b = a - 3;
            e = b - 2 * (c - 1) + 6;
            f = 9;
        } else {
            a = 6;
            b = 9;
            e = 2 * (c - 1) + 4;
            f = y2 - y1 + 7;
        }
        pic.shapes.push_back(
            Poly({{0, f}, {0, e}, {c - 2, a}, {d, a}, {d, b}, {c, b}, {4, e}, {4, f}}));
        break;
    }
    case 8:
        pic.ink = GleisPicture::Ink::Text;
        pic.shapes.push_back(Box(0, 6, l1 - 1, 10));
        break;
    default:
        break;
    }
    // Kind 7: above the start of the horizontal part.
    PlaceLabel(pic, typ, l, y1, y2, {l1 - l + 5, 2});
    return pic;
}

GleisPicture GleisOverview(int typ, int l, int l1, int y1, int y2) {
    GleisPicture pic;
    // Both are declared outside the switch because PlaceLabel reads them after it; kinds that
    // leave them at 0 never use the place built from them.
    int a = 0; // kind 7's designation stands at y = a - 6
    int c = 0;
    switch (typ) {
    case 0:
    case 1:
    case 2:
    case 3:
        pic.shapes.push_back(Box(0, 7, l1 - 1, 9));
        break;
    case 4:
    case 5:
        pic.shapes.push_back(OffsetTrack(l, l1, y1, y2, {8, 1, 1}));
        break;
    case 6: {
        c = l;
        const int d = l1;
        int b, e, f;
        if (y1 > y2) {
            a = y1 - y2 - 1;
            b = a + 1;
            e = b - 2 * (d - c);
            f = 0;
        } else {
            a = 1;
            b = 2;
            e = 2 * (d - c) + 1;
            f = y2 - y1 + 1;
        }
        pic.shapes.push_back(
            Poly({{0, b}, {c, b}, {d, e}, {d, f}, {d + 1, f}, {d + 1, e}, {c + 1, a}, {0, a}}));
        break;
    }
    case 7: {
        c = l1 - l + 5;
        const int d = l1 - 1;
        int b, e, f;
        if (y1 > y2) {
            a = y1 - y2;
            b = a - 1;
            e = b - 2 * (c - 1);
            f = 0;
        } else {
            a = 1;
            b = 2;
            e = 2 * (c - 1);
            f = y2 - y1 + 1;
        }
        pic.shapes.push_back(
            Poly({{0, f}, {0, e}, {c - 1, a}, {d, a}, {d, b}, {c, b}, {1, e + 1}, {1, f}}));
        break;
    }
    case 8:
        pic.ink = GleisPicture::Ink::Text;
        pic.shapes.push_back(Box(0, 7, l1 - 1, 9));
        break;
    default:
        break;
    }
    // Kind 7: above the start of the horizontal part, as on the detail view.
    PlaceLabel(pic, typ, l, y1, y2, {c, a - 6});
    return pic;
}

// ---------------------------------------------------------------------------------------
// TGleis

TGleis::TGleis() {
    SetBounds(10, 4, 80, 56);
    // The kept pointers refer to items inside Menu while more items are being added, so they rely
    // on the list leaving its items in place. The handlers capture this, which ties them to the
    // symbol's address.
    miInfo = &Menu.Items.Add({}, [this] { InfoClick(); });
    miLine = &Menu.Items.AddSeparator();
    miFAE = &Menu.Items.Add("FAE", [this] { CommandClick("FAE,"); });
    miFHAE = &Menu.Items.Add("FHAE", [this] { CommandClick("FHAE,"); });
    miAZG = &Menu.Items.Add("AZG", [this] { CommandClick("AZG,"); });
    PopupMenu = &Menu;
}

TGleis::~TGleis() = default;

std::string TGleis::Designation() const {
    return varex::Designation(Bereich, "G", Bezeichnung);
}

void TGleis::CommandClick(const char* word) {
    AppendDesignatedCommand(word, SetPromptMode::Leave, [this] { return Designation(); });
}

void TGleis::InfoClick() {
    ShowInfoLineOf([this] {
        // Index is not among the fields that ArToGleis copies, so it has to be set separately for
        // this line to show the symbol's own record.
        const TvarexGleis& r = std::as_const(GleisTab)[Index];
        return "Gleis Index " + IntToStr(Index) + "  Block " + IntToStr(r.Block) + "  Melder " +
               IntToStr(r.Melder);
    });
}

void TGleis::Paint(TCanvas& canvas) {
    TGraphicControl::Paint(canvas);
    TCanvasLock lock(canvas);
    const int w = Width();
    if (w != 0) {
        if (ShowGleis) {
            FillOperatingArea(canvas, w, Height(), kFillGleis, FarbeGruen);
        }
        const GleisPicture pic = GleisDetail(Typ, Len, Len1, PosY1, PosY2);
        Draw(canvas, pic, Status);
        DrawLabel(canvas, pic, Bezeichnung);
    }
    // Stands outside the width test, so the menu caption follows the designation even when nothing
    // is drawn.
    miInfo->Caption = Designation();
}

// ---------------------------------------------------------------------------------------
// TGleisB

TGleisB::TGleisB() {
    SetBounds(10, 4, 80, 56);
}

TGleisB::~TGleisB() = default;

void TGleisB::Paint(TCanvas& canvas) {
    TGraphicControl::Paint(canvas);
    TCanvasLock lock(canvas);
    const int w = Width();
    if (w == 0) {
        return;
    }
    if (ShowGleis) {
        FillOperatingArea(canvas, w, Height(), kFillGleis, FarbeGruen);
    }
    const GleisPicture pic = GleisOverview(Typ, Len, Len1, PosY1, PosY2);
    Draw(canvas, pic, Status);
    DrawLabel(canvas, pic, Bezeichnung);
}

// ---------------------------------------------------------------------------------------
// Placement

namespace {

// Copies a track record into a detail or overview symbol, with the position and lengths of
// that view, and refreshes it.
template <class Symbol>
void CopyTrack(Symbol& s, const TvarexGleis& r, int posX, int y1, int y2, int len, int len1) {
    s.Bereich = Win1252ToUtf8(r.Bereich.view());
    s.Bezeichnung = Win1252ToUtf8(r.Bez.view());
    s.PosX = posX;
    s.PosY1 = y1;
    s.PosY2 = y2;
    s.Len = len;
    s.Len1 = len1;
    s.Typ = r.Typ;
    s.Status = r.Status;
    // Comes last, so that a repaint it causes finds the complete new set of fields.
    s.Refresh();
}

} // namespace

void ArToGleis(int n) {
    LayoutGuard guard(LayoutLock());
    // The record and both symbols are looked up before the first write; a lookup moved further
    // down could fail with one symbol already changed.
    const TvarexGleis& r = std::as_const(GleisTab)[n];
    TGleis& d = SymGleise.At(n);
    TGleisB& b = SymGleiseB.At(n);
    // The kind compared as an unsigned 16-bit value: a negative kind counts as large.
    const auto kind = static_cast<std::uint16_t>(r.Typ);

    {
        // Top and height start from the present bounds, so a kind that matches no branch keeps
        // them, while its left edge and width still follow the record.
        int left = r.PosX;
        int top = d.Top();
        int height = d.Height();
        if (kind <= 3 || kind == 8) {
            // The bar's middle lies at y = 8 in the symbol, so this margin centres it on the
            // level: PosY1 = 100 gives top 92 and a bar from 98 to 102.
            top = r.PosY1 - 8;
            height = 20;
        } else if (kind <= 7) {
            top = std::min(r.PosY1, r.PosY2) - 8;
            height = std::abs(r.PosY1 - r.PosY2) + 14;
            if (kind == 7) {
                // Moves the symbol left by half the arm's width of 4, so the vertical arm is
                // centred on PosX.
                left = r.PosX - 2;
            }
        }
        // The 3 extra pixels hold the vertical arm of kind 6, which reaches to Len1 + 2.
        d.SetBounds(left, top, r.Len1 + 3, height);
    }
    CopyTrack(d, r, r.PosX, r.PosY1, r.PosY2, r.Len, r.Len1);

    {
        int top = b.Top();
        int height = b.Height();
        if (kind <= 3 || kind == 8) {
            top = r.PosY1B - 8;
            height = 20;
        } else if (kind <= 5) {
            top = std::min(r.PosY1B, r.PosY2B) - 9;
            height = std::abs(r.PosY1B - r.PosY2B) + 16;
        } else if (kind <= 7) {
            // The margin depends on the direction. Upwards the arm's tip is drawn at y = 0, so the
            // top is the second level itself; downwards the horizontal part's edge is drawn at y =
            // 2, hence the 2 pixels above the first level.
            top = r.PosY1B > r.PosY2B ? r.PosY2B : r.PosY1B - 2;
            height = std::abs(r.PosY1B - r.PosY2B) + 16;
        }
        b.SetBounds(r.PosXB, top, r.Len1B + 2, height);
    }
    CopyTrack(b, r, r.PosXB, r.PosY1B, r.PosY2B, r.LenB, r.Len1B);
}

} // namespace varex
