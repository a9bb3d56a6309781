/*
 * Shows the direction and use of a single-track line and offers its commands. ArToStrecke copies a
 * table record into the detail and overview symbols under the layout lock and refreshes them. Each
 * Paint then derives side and colour from VoRu and Invert through the same two functions, so equal
 * values look alike on both views. The menu handlers of the detail symbol append commands with the
 * line's designation to the command line.
 */
#include "symbols/strecke.h"

#include "data/strecken_tab.h"
#include "platform/layout_lock.h"
#include "platform/win1252.h"
#include "symbols/framework.h"
#include "symbols/symbol_arrays.h"

namespace varex {

bool StreckePointsLeft(int voRu, std::uint8_t invert) {
    // Comparing two booleans with != acts as an exclusive or, so a non-zero invert of whatever
    // value counts as one. A voRu of 3 points left with invert 0 and right with invert 1.
    return ((voRu & 1) != 0) != (invert != 0);
}

TColor StreckeColour(int voRu) {
    return voRu <= 1 ? FarbeGelb : FarbeRot;
}

TStrecke::TStrecke() {
    SetBounds(50, 41, 18, 16);
    mnuInfo = &Menu.Items.Add("", [] { ClearInfoLine(); });
    mnuLine = &Menu.Items.AddSeparator();
    mnuEA = &Menu.Items.Add("EA", [this] {
        std::string text;
        {
            LayoutGuard guard(LayoutLock());
            text = "EA," + Bezeichnung;
        }
        AppendCommand(text, SetPromptMode::Verarbeiten);
    });
    mnuEH = &Menu.Items.Add("EH");
    mnuEH->Enabled = false;
    mnuEL = &Menu.Items.Add("EL", [this] {
        std::string text;
        {
            LayoutGuard guard(LayoutLock());
            text = "EL," + Bezeichnung;
        }
        AppendCommand(text, SetPromptMode::Verarbeiten);
        // The lock is taken anew, since the block above released it before AppendCommand; holders
        // of the lock see both values change together.
        LayoutGuard guard(LayoutLock());
        KfRequired = 1;
        KfCounting = 1;
    });
    PopupMenu = &Menu;
}

TStrecke::~TStrecke() = default;

void TStrecke::Paint(TCanvas& canvas) {
    TGraphicControl::Paint(canvas);
    canvas.Pen.Color = FarbeHintergrund;
    canvas.Brush.Color = FarbeHintergrund;
    canvas.Rectangle(0, 0, 18, 18);
    const TColor colour = StreckeColour(VoRu);
    canvas.Pen.Color = colour;
    canvas.Brush.Color = colour;
    if (StreckePointsLeft(VoRu, Invert)) {
        canvas.Polygon({{2, 9}, {14, 2}, {14, 15}});
    } else {
        canvas.Polygon({{2, 2}, {2, 15}, {14, 9}});
    }
    mnuInfo->Caption = Bezeichnung;
}

TStreckeB::TStreckeB() {
    SetBounds(50, 41, 18, 16);
}

TStreckeB::~TStreckeB() = default;

void TStreckeB::Paint(TCanvas& canvas) {
    TGraphicControl::Paint(canvas);
    canvas.Pen.Color = FarbeHintergrund;
    canvas.Brush.Color = FarbeHintergrund;
    canvas.Rectangle(0, 0, 18, 18);
    canvas.Pen.Color = StreckeColour(VoRu);
    canvas.Pen.Width = 2;
    if (StreckePointsLeft(VoRu, Invert)) {
        canvas.MoveTo(2, 9);
        canvas.LineTo(14, 3);
        canvas.MoveTo(2, 8);
        canvas.LineTo(14, 14);
    } else {
        canvas.MoveTo(2, 3);
        canvas.LineTo(14, 9);
        canvas.MoveTo(2, 14);
        canvas.LineTo(14, 8);
    }
}

void ArToStrecke(int n) {
    LayoutGuard guard(LayoutLock());
    const TvarexStrecke& record = StreckenTab[n];
    // The record's own Index, not n, picks the slot, and it counts from 1: Index 3 goes to slot 2.
    const int k = record.Index - 1;
    TStrecke& detail = SymStrecken.At(k);
    TStreckeB& overview = SymStreckenB.At(k);

    detail.PosX = record.PosX;
    detail.PosY = record.PosY;
    // Raising the top by 9 puts the triangle's tip, drawn at y 9, on PosY.
    detail.SetBounds(record.PosX, record.PosY - 9, detail.Width(), detail.Height());
    detail.VoRu = record.VoRu;
    detail.Invert = record.Invert;
    detail.Bereich = Win1252ToUtf8(record.Bereich.view());
    detail.Bezeichnung = Win1252ToUtf8(record.Bez.view());

    overview.PosX = record.PosXB;
    overview.PosY = record.PosYB;
    overview.SetBounds(record.PosXB, record.PosYB - 9, overview.Width(), overview.Height());
    overview.VoRu = record.VoRu;
    overview.Invert = record.Invert;

    detail.Refresh();
    overview.Refresh();
}

} // namespace varex
