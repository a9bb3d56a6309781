/*
 * Draws the separation-point symbol and, under the layout lock, copies position and state from
 * record to symbol; a changed state becomes visible through the Refresh after it.
 */
#include "symbols/trenn.h"

#include "data/trenn_tab.h"
#include "platform/layout_lock.h"
#include "symbols/framework.h"
#include "symbols/symbol_arrays.h"

namespace varex {

TTrenn::TTrenn() = default;

TTrenn::~TTrenn() = default;

void TTrenn::Paint(TCanvas& canvas) {
    TGraphicControl::Paint(canvas);
    TCanvasLock lock(canvas);
    canvas.Pen.Color = FarbeHintergrund;
    canvas.Pen.Width = 1;
    canvas.Brush.Color = FarbeText;
    canvas.Rectangle(0, 3, 13, 11);
    canvas.Brush.Color = Status == 1 ? FarbeGelb : Status == 2 ? FarbeRot : FarbeGruen;
    // The outline crosses itself at (7, 7), leaving two triangles that meet there.
    canvas.Polygon({{0, 1}, {14, 13}, {14, 1}, {0, 13}});
}

void ArToTrenn(int n) {
    LayoutGuard guard(LayoutLock());
    const TvarexTrenn& record = TrennTab[n];
    TTrenn* symbol = SymTrenn[n];
    if (symbol == nullptr) {
        return;
    }
    // Subtracting half of 14 centres the box: PosX 100 gives 93 to 107.
    symbol->SetBounds(record.PosX - 7, record.PosY - 7, 14, 14);
    symbol->Status = record.Status;
    symbol->Refresh();
}

void SetTrennSymbolStatus(int n, int status) {
    LayoutGuard guard(LayoutLock());
    TTrenn* symbol = SymTrenn[n];
    if (symbol == nullptr) {
        return;
    }
    symbol->Status = status;
    symbol->Refresh();
}

} // namespace varex
