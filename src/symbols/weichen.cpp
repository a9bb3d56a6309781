/*
 * Carries a turnout record to the screen. ArToWeiche copies position, lengths, names and state
 * into the detail and the overview symbol under the layout lock, sets their boxes and refreshes
 * them. Each Paint condenses its symbol's fields into a look, lets weichen_shapes work out the
 * shapes for the current box size and draws them in the order returned, so a later shape covers an
 * earlier one. The detail symbol also has the menu whose items pass on a command word with the
 * turnout's designation.
 */
#include "symbols/weichen.h"

#include "data/weichen_tab.h"
#include "platform/convert.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"
#include "symbols/weichen_shapes.h"

#include <utility>

namespace varex {

namespace {

std::vector<TPoint> Points(const std::vector<WeichePoint>& pts) {
    std::vector<TPoint> out;
    out.reserve(pts.size());
    for (const auto& p : pts) {
        out.push_back({p.x, p.y});
    }
    return out;
}

// State stands for the colour the caller derived from Status; the other inks are fixed colours.
// The return after the switch serves a value outside the four named ones.
TColor InkColour(WeicheInk ink, TColor state) {
    switch (ink) {
    case WeicheInk::State:
        return state;
    case WeicheInk::Text:
        return FarbeText;
    case WeicheInk::Green:
        return FarbeGruen;
    case WeicheInk::Yellow:
        return FarbeGelb;
    }
    return state;
}

// Pen and brush carry one colour while tracks are drawn.
void DrawFilled(TCanvas& canvas, const WeicheShape& shape, TColor state) {
    const TColor c = InkColour(shape.ink, state);
    canvas.Pen.Color = c;
    canvas.Brush.Color = c;
    // A Rect holds two opposite corners, anything else a closed outline. The detail picture
    // contains no open lines, which would be filled here.
    if (shape.form == WeicheShape::Form::Rect) {
        canvas.Rectangle(shape.pts[0].x, shape.pts[0].y, shape.pts[1].x, shape.pts[1].y);
    } else {
        canvas.Polygon(Points(shape.pts));
    }
}

// The picture fields a detail and an overview symbol share, for a symbol of w x h pixels.
template <class Look, class Symbol> Look CommonLook(const Symbol& s, int w, int h) {
    // W and H are part of the look because the kinds with the point on the right measure x back
    // from the right edge.
    Look look;
    look.Typ = s.Typ;
    look.LenM = s.LenM;
    look.LenG = s.LenG;
    look.LenA = s.LenA;
    look.PosH = s.PosH;
    look.Links = s.Links != 0;
    look.W = w;
    look.H = h;
    return look;
}

} // namespace

// ---------------------------------------------------------------------------------------
// TWeiche

TWeiche::TWeiche() {
    // This box only serves until ArToWeiche sets the real one from the record.
    SetBounds(30, 34, 60, 58);
    miInfo = &Menu.Items.Add({}, [this] { InfoClick(); });
    Menu.Items.AddSeparator();
    miWU = &Menu.Items.Add("WU", [this] { CommandClick("WU,", SetPromptMode::Verarbeiten); });
    miFPU = &Menu.Items.Add("FPÜ");
    for (const char* caption : {"GHU", "THU", "FHU"}) {
        miFPU->Add(caption).Enabled = false;
    }
    miAZG = &Menu.Items.Add("AZG", [this] { CommandClick("AZG,", SetPromptMode::Verarbeiten); });
    miAndere = &Menu.Items.Add("Andere");
    miAndere->Add("WUS", [this] { CommandClick("WUS,", SetPromptMode::Verarbeiten); });
    miAndere->Add("WUE", [this] { CommandClick("WUE,", SetPromptMode::Verarbeiten); });
    // WHU is the one command here that passes Leave; the other enabled ones pass Verarbeiten.
    miAndere->Add("WHU", [this] { CommandClick("WHU,", SetPromptMode::Leave); });
    miAndere->Add("AWU").Enabled = false;
    miAndere->Add("FAE", [this] { CommandClick("FAE,", SetPromptMode::Verarbeiten); });
    miAndere->Add("FHAE", [this] { CommandClick("FHAE,", SetPromptMode::Verarbeiten); });
    PopupMenu = &Menu;
}

TWeiche::~TWeiche() = default;

std::string TWeiche::Designation() const {
    // The qualifier is needed: inside the class the plain name finds this member and not the free
    // function.
    return varex::Designation(Bereich, "W", Bezeichnung);
}

void TWeiche::CommandClick(const char* word, SetPromptMode prompt) {
    AppendDesignatedCommand(word, prompt, [this] { return Designation(); });
}

void TWeiche::InfoClick() {
    ShowInfoLineOf([this] {
        // Index is the turnout number and not the symbol slot, and the record is read at the
        // click, so the line shows current values.
        const TvarexWeiche& r = std::as_const(WeichenTab)[Index];
        return "Weiche Nr." + IntToStr(Index) + " Block " + IntToStr(r.Block) + " Melder " +
               IntToStr(r.Melder);
    });
}

void TWeiche::Paint(TCanvas& canvas) {
    TGraphicControl::Paint(canvas);
    TCanvasLock lock(canvas);
    const int w = Width();
    const int h = Height();

    if (ShowWeiche) {
        canvas.Brush.Color = kFillWeiche;
        canvas.Pen.Color = FarbeText;
        canvas.Rectangle(0, 0, w, h);
    }

    const TColor c = StatusColour124(Status);
    canvas.Pen.Width = 1;
    canvas.Pen.Color = c;
    canvas.Brush.Color = c;
    // Measured on the bare name; the blanks that the label gets on both sides are not part of this
    // width.
    const int textWidth = canvas.TextWidth(Bezeichnung);

    WeicheLook look = CommonLook<WeicheLook>(*this, w, h);
    look.Liegt = Liegt != 0;
    look.Verriegelt = Verriegelt != 0;
    look.Status = Status;
    const WeicheDetailPicture pic = WeicheDetail(look, Bezeichnung, textWidth);

    for (const WeicheShape& shape : pic.track) {
        DrawFilled(canvas, shape, c);
    }
    // Set after the track loop because DrawFilled changes the brush, which here colours the
    // background of the label.
    canvas.Brush.Color = bSpM != 0 ? FarbeRot : FarbeHintergrund;
    canvas.Font.Color = bShM != 0 ? FarbeGruen : FarbeGelb;
    canvas.TextOut(pic.label.at.x, pic.label.at.y, pic.label.text);
    // The coupling mark comes after the label, so the label's background cannot cover it.
    if (pic.coupling) {
        DrawFilled(canvas, *pic.coupling, c);
    }
    miInfo->Caption = Designation();
}

// ---------------------------------------------------------------------------------------
// TWeicheB

TWeicheB::TWeicheB() {
    SetBounds(30, 34, 60, 58);
    miInfo = &Menu.Items.Add({});
    PopupMenu = &Menu;
}

TWeicheB::~TWeicheB() = default;

void TWeicheB::Paint(TCanvas& canvas) {
    TGraphicControl::Paint(canvas);
    TCanvasLock lock(canvas);
    const int w = Width();
    const int h = Height();

    if (ShowWeiche) {
        // The pen keeps what the previous paint left.
        canvas.Brush.Color = kFillWeiche;
        canvas.Rectangle(0, 0, w, h);
    }

    const TColor c = StatusColour124(Status);
    canvas.Pen.Color = c;
    canvas.Pen.Width = 2;

    const WeicheBLook look = CommonLook<WeicheBLook>(*this, w, h);
    for (const WeicheShape& line : WeicheOverview(look)) {
        // The pen colour is set for each line, as the branch not commanded is yellow while the
        // commanded one shows the state.
        canvas.Pen.Color = InkColour(line.ink, c);
        canvas.Polyline(Points(line.pts));
    }
    miInfo->Caption = Designation(Bereich, "W", Bezeichnung);
}

// ---------------------------------------------------------------------------------------
// Placement

namespace {

// What both symbols take of the record's state and names.
void TakeRecord(TWeicheData& s, const TvarexWeiche& r, const std::string& bereich,
                const std::string& name) {
    // Only fields that both views share are copied here. Positions and lengths are left to
    // ArToWeiche, since the record has a separate set for the overview.
    s.Typ = r.Typ;
    s.Links = r.Links;
    s.Bereich = bereich;
    s.Bezeichnung = name;
    s.Status = r.Stat;
}

} // namespace

void ArToWeiche(int n) {
    LayoutGuard guard(LayoutLock());
    const TvarexWeiche& r = std::as_const(WeichenTab)[n];
    TWeiche& w = SymWeichen.At(r.Index - 1);
    TWeicheB& b = SymWeichenB.At(r.Index - 1);

    w.PosX = r.PosX;
    w.PosY = r.PosY;
    w.PosH = r.PosH;
    w.LenM = r.LenM;
    w.LenG = r.LenG;
    w.LenA = r.LenA;
    b.PosX = r.PosXB;
    b.PosY = r.PosYB;
    b.PosH = r.PosHB;
    b.LenM = r.LenMB;
    b.LenG = r.LenGB;
    b.LenA = r.LenAB;

    // The box must come from the same values as the fields copied above, because Paint computes
    // the shapes from those fields in coordinates of this box.
    const WeicheBounds wb =
        WeicheDetailBounds(r.Typ, r.PosX, r.PosY, r.PosH, r.LenM, r.LenG, r.LenA);
    w.SetBounds(wb.Left, wb.Top, wb.Width, wb.Height);
    const WeicheBounds bb =
        WeicheOverviewBounds(r.Typ, r.PosXB, r.PosYB, r.PosHB, r.LenMB, r.LenGB, r.LenAB);
    b.SetBounds(bb.Left, bb.Top, bb.Width, bb.Height);

    const std::string bereich = Win1252ToUtf8(r.Bereich.view());
    const std::string name = Win1252ToUtf8(r.Weiche.view());
    TakeRecord(w, r, bereich, name);
    // Any positive VrMa counts as locked by a route; the symbol keeps only yes or no.
    w.Verriegelt = r.VrMa > 0 ? 1 : 0;
    w.bSpM = r.bSpM;
    w.bShM = r.bShM;
    w.Liegt = r.Liegt;
    w.Refresh();

    TakeRecord(b, r, bereich, name);
    b.Refresh();
}

} // namespace varex
