/*
 * Shows each record of BahnUGTab as two controls, a road crossing a track and a smaller companion
 * picture, and turns menu clicks on the first into command texts. ArToBahnUG copies a record into
 * both controls under the layout lock and has them redrawn; the Paint methods then work from the
 * copied fields. A mouse press goes through MenuAt to one of two menus, whose items end in
 * CommandClick or InfoClick. Drawing and hit areas are both measured from LenM, so a change to one
 * has to be carried over to the other.
 */
#include "symbols/bahnug.h"

#include "data/bahnug_tab.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"
#include "symbols/symbol_arrays.h"

#include <utility>

namespace varex {

namespace {

void Line(TCanvas& canvas, int x1, int y1, int x2, int y2) {
    canvas.MoveTo(x1, y1);
    canvas.LineTo(x2, y2);
}

// The text with one blank before and after it. (Built by appending: GCC 12 warns falsely
// (-Wrestrict) on a literal added in front of a string.)
std::string Padded(const std::string& text) {
    std::string out(1, ' ');
    out += text;
    out += ' ';
    return out;
}

// Text centred on x: x - (width div 2).
int CentredX(TCanvas& canvas, int x, const std::string& text) {
    return x - static_cast<int>(Div(canvas.TextWidth(text), 2));
}

// The filled sign on the upper half of the road at x offset M: a block with a post up to a
// bar.
void UpperSign(TCanvas& canvas, int M) {
    canvas.Rectangle(M + 6, 30, M + 13, 36);
    Line(canvas, M + 6, 25, M + 11, 25);
    Line(canvas, M + 9, 30, M + 9, 25);
}

// The same sign on the lower half, its post pointing down.
void LowerSign(TCanvas& canvas, int M) {
    canvas.Rectangle(M + 6, 49, M + 13, 55);
    Line(canvas, M + 6, 59, M + 11, 59);
    Line(canvas, M + 9, 59, M + 9, 54);
}

// The dashed centre line of the road: dashes 4 pixels long every 8 pixels, the first at y
// `from`, the last at y `to`.
void CentreLine(TCanvas& canvas, int M, int from, int to) {
    // Both limits are starting points of dashes: 24 to 56 gives five dashes, and the last one ends
    // at 60.
    for (int y = from; y <= to; y += 8) {
        Line(canvas, M + 9, y, M + 9, y + 4);
    }
}

} // namespace

// With an odd typ just two pictures remain, 7 for the values 0 and 7 and 4 for everything else.
// Applying the function to its own result changes nothing, which matters because ArToBahnUG stores
// a converted value and Picture() converts it again.
int BahnUGPicture(int typ, int sicher) {
    if ((typ & 1) == 0) {
        return sicher;
    }
    return (sicher == 0 || sicher == 7) ? 7 : 4;
}

std::string BahnUGShortName(const std::string& name) {
    if (name.empty()) {
        return name;
    }
    // Drop the last character with its continuation bytes.
    std::size_t end = name.size() - 1;
    // Bytes of the form 10xxxxxx belong to the character before them. For "12ü" (31 32 C3 BC) the
    // end moves from BC to C3 and "12" is left; a name of one character becomes empty.
    while (end > 0 && (static_cast<unsigned char>(name[end]) & 0xC0) == 0x80) {
        --end;
    }
    return name.substr(0, end);
}

// ---------------------------------------------------------------------------------------
// TBahnUG

TBahnUG::TBahnUG() {
    // The captions "xx" stand only until the first Paint, which writes the designation into them.
    miInfo = &BarrierMenu.Items.Add("xx", [this] { InfoClick(); });
    miLine = &BarrierMenu.Items.AddSeparator();
    miUE = &BarrierMenu.Items.Add("UE", [this] { CommandClick("UE,"); });
    miUAS = &BarrierMenu.Items.Add("UAS", [this] { CommandClick("UAS,"); });
    miUAE = &BarrierMenu.Items.Add("UAE", [this] { CommandClick("UAE,"); });
    // This item and UHA get no click handler here, unlike the other commands of this menu.
    miUHF = &BarrierMenu.Items.Add("UHF");
    miUA = &BarrierMenu.Items.Add("UA", [this] { CommandClick("UA,"); });
    miUHA = &BarrierMenu.Items.Add("UHA");
    miAZG = &BarrierMenu.Items.Add("AZG", [this] { CommandClick("AZG,"); });

    miSideInfo = &SideMenu.Items.Add("xx");
    miSideLine = &SideMenu.Items.AddSeparator();
    miUDE = &SideMenu.Items.Add("UDE", [this] { CommandClick("UDE,"); });
    miUDA = &SideMenu.Items.Add("UDA", [this] { CommandClick("UDA,"); });

    // No context menu: the menus open on the mouse press, by where it hits.
    PopupMenu = nullptr;
    OnMouseDown = [this](TMouseButton, int x, int y) { MouseDown(x, y); };
}

TBahnUG::~TBahnUG() = default;

std::string TBahnUG::Designation() const {
    // The namespace is needed, since the method hides the free function of the same name.
    return varex::Designation(Bereich, "U", Bezeichnung);
}

int TBahnUG::Picture() const {
    return BahnUGPicture(Typ, Sicher);
}

// The limits themselves do not count as hits. With LenM 40, the barrier menu answers to x 41 to 59
// and y 31 to 49. The side menu covers the designation above the road and asks for the same types
// as Paint does when it draws that text. The cast is needed because a const method hands out a
// menu that will be changed.
TPopupMenu* TBahnUG::MenuAt(int x, int y) const {
    if (30 < y && y < 50 && LenM < x && x < LenM + 20) {
        return const_cast<TPopupMenu*>(&BarrierMenu);
    }
    if (y < 15 && LenM - 10 < x && x < LenM + 28 && (Typ & 15) < 4) {
        return const_cast<TPopupMenu*>(&SideMenu);
    }
    return nullptr;
}

void TBahnUG::MouseDown(int x, int y) {
    TPopupMenu* menu = nullptr;
    TPoint at;
    {
        // The lock covers only the reading of position and type. It is given up before the menu
        // opens, so that an open menu does not hold up a thread waiting for the layout.
        LayoutGuard guard(LayoutLock());
        menu = MenuAt(x, y);
        at = ClientToScreen(x, y);
    }
    if (menu != nullptr) {
        menu->PopupComponent = this;
        menu->Popup(at.x, at.y);
    }
}

void TBahnUG::InfoClick() {
    ShowInfoLineOf([this] {
        const TvarexBahnUG& r = std::as_const(BahnUGTab)[Index];
        return "BahnUG Idx." + IntToStr(Index) + " Block " + IntToStr(r.Block) + " Melder " +
               IntToStr(r.Melder);
    });
}

void TBahnUG::CommandClick(const char* word) {
    std::string text;
    {
        LayoutGuard guard(LayoutLock());
        // The word brings its own comma, so "UE," and the designation form one command. Building
        // it under the lock keeps area and name from the same state of the layout.
        text = word + Designation();
    }
    AppendCommand(text, SetPromptMode::Verarbeiten);
}

void TBahnUG::Paint(TCanvas& canvas) {
    TGraphicControl::Paint(canvas);
    TCanvasLock lock(canvas);
    const int M = LenM;
    const int L = Len;
    const int T = Typ;

    // Road: edges, ends and signs.
    const TColor road = Dauer != 0 ? FarbeRot : FarbeGelb;
    canvas.Pen.Color = road;
    canvas.Brush.Color = FarbeGelb;
    canvas.Pen.Width = 2;
    // Bit 0 is masked out here, so types 2 and 3 get the upper edge only, 8 and 9 the lower one
    // only, 4 and 5 none, and the others both.
    switch (T & 14) {
    case 2:
        Line(canvas, M + 1, 21, M + 17, 21);
        break;
    case 4:
        break;
    case 8:
        Line(canvas, M + 1, 63, M + 17, 63);
        break;
    default:
        Line(canvas, M + 1, 21, M + 17, 21);
        Line(canvas, M + 1, 63, M + 17, 63);
        break;
    }
    Line(canvas, M + 1, 20, M + 1, 63);
    Line(canvas, M + 17, 20, M + 17, 63);

    // Now bit 0 counts: types 1, 3 and 9 carry signs. A sign takes the place of the dashes on its
    // half, so type 3 keeps those at 48 and 56, and type 9 those at 24 and 32.
    switch (T & 15) {
    case 1:
        canvas.Brush.Color = canvas.Pen.Color;
        UpperSign(canvas, M);
        LowerSign(canvas, M);
        break;
    case 3:
        canvas.Brush.Color = canvas.Pen.Color;
        UpperSign(canvas, M);
        CentreLine(canvas, M, 48, 56);
        break;
    case 9:
        canvas.Brush.Color = canvas.Pen.Color;
        LowerSign(canvas, M);
        CentreLine(canvas, M, 24, 32);
        break;
    default:
        CentreLine(canvas, M, 24, 56);
        break;
    }

    // Track in the state colour, left and right of the road.
    const TColor state = StatusColour124(Status);
    canvas.Pen.Width = 1;
    canvas.Pen.Color = state;
    canvas.Brush.Color = state;
    canvas.Rectangle(0, 40, M, 44);
    canvas.Rectangle(M + 18, 40, L - 1, 44);

    // Protection picture.
    auto trackAcross = [&] {
        // This has to come after the road, because it paints the track over it. The two background
        // lines then cut the road's edges just above and below the track.
        canvas.Pen.Color = state;
        canvas.Brush.Color = state;
        canvas.Rectangle(M, 40, M + 20, 44);
        canvas.Pen.Color = FarbeHintergrund;
        canvas.Pen.Width = 2;
        Line(canvas, M - 2, 39, M + 21, 39);
        Line(canvas, M - 2, 45, M + 21, 45);
    };
    auto warning = [&] {
        canvas.Pen.Color = FarbeHintergrund;
        canvas.Brush.Color = FarbeText;
        canvas.Rectangle(M - 1, 39, M + 18, 45);
    };
    // Besides the picture, each case leaves a font colour behind that the designation further down
    // uses. Pictures 0, 5 and 6 set nothing but that colour, so the road stays open between the
    // two pieces of track. Values without a case of their own, 3 and 4 among them, are drawn as
    // track across with red text.
    switch (Picture()) {
    case 0:
        canvas.Font.Color = FarbeGelb;
        break;
    case 1:
        warning();
        canvas.Font.Color = FarbeRot;
        break;
    case 2:
        warning();
        canvas.Font.Color = FarbeHintergrund;
        break;
    case 5:
        canvas.Font.Color = FarbeRot;
        break;
    case 6:
        canvas.Font.Color = FarbeHintergrund;
        break;
    case 7:
        trackAcross();
        canvas.Font.Color = FarbeGelb;
        break;
    default:
        trackAcross();
        canvas.Font.Color = FarbeRot;
        break;
    }

    // Designation above the road.
    if ((T & 15) < 4) {
        // Both flags together override the colour chosen by the picture. Auto without Dauer is
        // shown by the "A" below instead, so the two marks do not appear together.
        if (Auto != 0 && Dauer != 0) {
            canvas.Brush.Color = FarbeText;
            canvas.Font.Color = FarbeRot;
        } else {
            canvas.Brush.Color = FarbeHintergrund;
        }
        canvas.Font.Name = "Arial";
        canvas.Font.Size = 10;
        canvas.Font.Style = fsBold;
        const std::string text = Padded(BahnUGShortName(Bezeichnung));
        // The font has to be set by now, as the centring measures the text with it. With M 40 and
        // a width of 31, the text starts at 49 - 15 = 34.
        canvas.TextOut(CentredX(canvas, M + 9, text), 3, text);
    }
    // Automatic lock.
    if (Auto != 0 && Dauer == 0) {
        canvas.Brush.Color = FarbeHintergrund;
        canvas.Font.Color = FarbeRot;
        canvas.Font.Name = "Arial";
        canvas.Font.Size = 10;
        canvas.Font.Style = fsBold;
        canvas.TextOut(M + 5, 23, "A");
    }
    // Crossing-monitoring indicators ("FÜ").
    auto monitoring = [&](std::vector<TPoint> triangle, int x, int y) {
        canvas.Pen.Color = FarbeGelb;
        canvas.Brush.Color = FarbeGelb;
        canvas.Font.Color = FarbeGelb;
        canvas.Pen.Width = 1;
        canvas.Font.Size = 8;
        canvas.Font.Style = 0;
        canvas.Polygon(triangle);
        canvas.Brush.Color = FarbeHintergrund;
        canvas.TextOut(x, y, "FÜ");
    };
    // Bits 16 and 32 are independent of each other and of the road type in the low four bits; type
    // 49 draws both indicators on a road of type 1.
    if ((T & 16) != 0) {
        monitoring({{M + 18, 30}, {M + 24, 26}, {M + 24, 34}}, M + 27, 23);
    }
    if ((T & 32) != 0) {
        monitoring({{M - 9, 49}, {M - 1, 53}, {M - 9, 57}}, M - 21, 47);
    }

    // Renewed at each painting, so that the menus follow a changed designation.
    miInfo->Caption = Designation();
    miSideInfo->Caption = varex::Designation(Bereich, "U", BahnUGShortName(Bezeichnung));
}

// ---------------------------------------------------------------------------------------
// TBahnUGB

TBahnUGB::TBahnUGB() = default;

TBahnUGB::~TBahnUGB() = default;

void TBahnUGB::Paint(TCanvas& canvas) {
    TGraphicControl::Paint(canvas);
    TCanvasLock lock(canvas);
    const int M = LenM;
    const int L = Len;

    canvas.Pen.Color = FarbeText;
    canvas.Brush.Color = FarbeText;
    canvas.Pen.Width = 2;
    Line(canvas, M + 1, 20, M + 1, 50);
    Line(canvas, M + 9, 20, M + 9, 50);
    for (int y : {22, 30, 38, 45}) {
        Line(canvas, M + 5, y, M + 5, y + 3);
    }

    const TColor state = StatusColour124(Status);
    canvas.Pen.Color = state;
    canvas.Brush.Color = state;
    Line(canvas, -1, 35, M, 35);
    Line(canvas, M + 9, 35, L, 35);

    canvas.Font.Color = FarbeGelb;
    canvas.Brush.Color = FarbeHintergrund;
    canvas.Font.Name = "Arial";
    canvas.Font.Size = 8;
    // True for types 0, 1, 8 and 9.
    if ((Typ & 14) == 0 || (Typ & 14) == 8) {
        const std::string text = " km " + km + " ";
        canvas.TextOut(CentredX(canvas, M + 5, text), 52, text);
    }

    // Types 8 and 9 stop here with their km text but without a name.
    if ((Typ & 15) >= 4) {
        return;
    }
    // Later tests override earlier ones: a Sicher of 2 turns red first and then takes the
    // background colour, which hides the name against its own ground, unless Auto and Dauer are
    // both set and make it red on FarbeText.
    if (Sicher > 0) {
        canvas.Font.Color = FarbeRot;
    }
    if (Sicher == 2 || Sicher == 6) {
        canvas.Font.Color = FarbeHintergrund;
    }
    if (Auto != 0 && Dauer != 0) {
        canvas.Brush.Color = FarbeText;
        canvas.Font.Color = FarbeRot;
    }
    canvas.Font.Style = 0;
    const std::string text = Padded(BahnUGShortName(Bezeichnung));
    canvas.TextOut(CentredX(canvas, M + 6, text), 5, text);
}

// ---------------------------------------------------------------------------------------
// Placement

void ArToBahnUG(int n) {
    LayoutGuard guard(LayoutLock());
    const TvarexBahnUG& r = std::as_const(BahnUGTab)[n];
    TBahnUG& u = SymBahnUG.At(n);
    TBahnUGB& b = SymBahnUGB.At(n);
    // The record holds Windows-1252 bytes, while the controls work with UTF-8, as BahnUGShortName
    // expects.
    const std::string bereich = Win1252ToUtf8(r.Bereich.view());
    const std::string bez = Win1252ToUtf8(r.Bez.view());
    const std::string km = Win1252ToUtf8(r.km.view());

    u.PosX = r.PosX;
    u.PosY = r.PosY;
    u.Len = r.Len;
    u.LenM = r.LenM;
    u.Status = r.Status;
    u.Typ = r.Typ;
    // The first control gets the converted picture number; the second gets the record's raw value,
    // which its Paint tests directly.
    u.Sicher = BahnUGPicture(r.Typ, r.Sicher);
    u.Bereich = bereich;
    u.Bezeichnung = bez;
    u.km = km;
    // PosY marks the middle of the track, which Paint draws from 40 to 44 within the control. With
    // PosY 200 the top is at 158 and the track lies around 200.
    u.SetBounds(r.PosX, r.PosY - 42, r.Len, 64);
    u.Dauer = r.Dauer;
    u.Auto = r.Auto;

    b.PosX = r.PosXB;
    b.PosY = r.PosYB;
    b.Len = r.LenB;
    b.LenM = r.LenMB;
    b.Status = r.Status;
    b.Sicher = r.Sicher;
    b.Typ = r.Typ;
    b.Bereich = bereich;
    b.Bezeichnung = bez;
    b.km = km;
    // Here the offset is 35, because this control draws its track as a line at y 35.
    b.SetBounds(r.PosXB, r.PosYB - 35, r.LenB, 64);
    b.Dauer = r.Dauer;
    b.Auto = r.Auto;

    // Asked for last, when all the fields that painting reads are in place.
    u.Refresh();
    b.Refresh();
}

} // namespace varex
